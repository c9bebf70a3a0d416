// Each command's result twice: readable text and JSON for machine use, built from the same
// facts the session read back from the host's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "json.h"
#include "session.h"
#include "truth.h"

namespace refhost {

struct Report {
    std::string text;
    Json json = Json::object();
};

Report attachReport(Session& session, std::uint16_t language);
Report identityReport(Session& session);
Report catalogueReport(Session& session, std::uint16_t language);
Report placeReport(Session& session, std::uint16_t kind, std::uint16_t language);
Report schemaReport(Session& session, std::uint16_t kind, std::uint16_t language);
Report checkReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language);
Report describeCheck(Session& session, std::uint16_t kind, const Checked& checked);
// `values`: a value list for the record's ParamTexts; empty: the schema's defaults.
Report expandReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t counter,
                    std::uint16_t slot, std::uint16_t language);
Report describeExpansion(std::uint16_t kind, const Expansion& expansion);
Report controlReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language);
// `all`: every setting, also for the DIL switch's 256.
Report truthReport(Session& session, std::uint16_t kind, bool all);

// The text after the first unit and before the ";" of a catalogue entry ("I1c 12p;").
std::string entryName(const std::string& entry);
// The values the expansion reads for `kind`: the given list, or the schema's defaults.
std::vector<std::string> paramTextsFor(Session& session, std::uint16_t kind, const std::string& values);
// A number as the tables show it: shortest form, 1e+37 for the large one.
std::string number(double value);
// The line shown for an error the plug-in raised.
std::string raisedLine(std::uint32_t code);
// A step that ended in an error the plug-in raised, and nothing more to show.
Report raisedReport(std::uint32_t code);
Json groupsJson(const PointGroups& groups);

}  // namespace refhost
