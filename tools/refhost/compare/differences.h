// Two snapshots answer by answer: every fact that differs, and the report a plug-in author
// reads, grouped by what a user sees — one line per change, said once for the languages and
// cases it holds in ("kind 3, the DIL switch, every language: MakeCompo: connection point 15
// moved from (23, 14) to (24, 14)").
#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "refhost/compare/snapshot_file.h"
#include "refhost/output/json.h"

namespace refhost::compare {

// One change, and where it holds.
struct Change {
    std::string subject = {};  // "kind 3, the DIL switch", "the library"
    std::optional<int> kind = {};
    std::set<int> languageCodes = {};  // the languages it holds in; none for a call without one
    std::string where = {};            // "every language", "language 1036", "languages 1, 4", "" (no language)
    std::string call = {};
    std::vector<std::string> questions = {};  // the cases it holds in, in the order asked
    std::string fact = {};
    std::string before = {};  // the fact's value in the old library; empty: it had none
    std::string after = {};
    std::string note = {};  // how a crash or hang came about, where one did
    std::string line = {};  // the whole line the report shows
};

struct Comparison {
    std::size_t questions = 0;  // asked of both
    std::size_t facts = 0;      // compared
    std::size_t differing = 0;  // facts that differ, or answered by one library only
    std::vector<Change> changes;
};

Comparison compareSnapshots(const Snapshot& before, const Snapshot& after);

// The report as text: the counts, then a line per change.
std::string comparisonText(const Comparison& comparison, const std::string& before, const std::string& after);
Json comparisonJson(const Comparison& comparison);

}  // namespace refhost::compare
