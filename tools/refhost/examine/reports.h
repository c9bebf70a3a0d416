// Each command's result twice: readable text and JSON for machine use, built from the same
// facts the session read back from the host's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "refhost/examine/truth.h"
#include "refhost/host/session.h"
#include "refhost/output/json.h"
#include "refhost/shell/options.h"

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
Report describeCheck(Session& session, std::uint16_t kind, std::uint16_t language, const Checked& checked);
// `values`: a value list for the record's ParamTexts; empty: the schema's defaults.
Report expandReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t counter,
                    std::uint16_t slot, std::uint16_t language);
Report describeExpansion(std::uint16_t kind, std::uint16_t language, const Expansion& expansion);
Report controlReport(Session& session, std::uint16_t kind, const std::string& values, std::uint16_t language);
// `all`: every setting, also for the DIL switch's 256.
Report truthReport(Session& session, std::uint16_t kind, std::uint16_t language, bool all);
// The commands that take their options whole: the demo's road, and the two that write files
// to `options.out` (their report is the text shown after the files).
Report demoReport(Session& session, const Options& options);
Report symbolsReport(Session& session, const Options& options);
Report datasheetReport(Session& session, const Options& options);

// The language asked for and the one the plug-in's texts come in: "12, French", or
// "999 → 9, English" with the fallback said; as JSON, an object of both.
std::string languageText(std::uint16_t language);
Json languageJson(std::uint16_t language);
// An error the plug-in raised, as JSON: its code, its kind in a word ("error") and the sentence; null
// when nothing was raised.
Json raisedJson(const std::optional<std::uint32_t>& code);
// The edge of the symbol a connection point lies on: "left", "right", "top", "bottom".
std::string edgeOf(const Point& point, int width, int height);
// A connection point as every command's JSON shows it.
Json pointJson(const Point& point, int width, int height);
// A Boolean result of an export, null when the export raised instead of returning.
Json resultJson(std::uint8_t result, const std::optional<std::uint32_t>& raised);
// The reports the host window was shown, as a JSON array.
Json reportsJson(const std::vector<std::string>& reports);

// The letter of a catalogue entry ("I1c 12p;" without its ";") as UTF-8: its first
// character, whatever its length; and the name after it.
std::string entryLetter(const std::string& entry);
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
