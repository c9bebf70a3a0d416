/*
 * Names the groups of questions, finds a group's questions from its name, and gives the forms in
 * which answers are written down. Names made by groupsFor are read back by questionsOf, so the two
 * must change together.
 */
#include "refhost/compare/questions.h"

#include <cstdio>

namespace refhost::compare {

// Two kinds give frame, palette, kind 0, kind 1, errors, reports.
std::vector<std::string> groupsFor(std::uint32_t kinds) {
    std::vector<std::string> names{"frame", "palette"};
    for (std::uint32_t k = 0; k < kinds; ++k) names.push_back("kind " + std::to_string(k));
    names.emplace_back("errors");
    names.emplace_back("reports");
    return names;
}

bool readsValues(const std::string& group) { return group != "reports"; }

std::vector<Question> questionsOf(const std::string& group, Session& session) {
    if (group == "frame") return groups::frame(session);
    if (group == "palette") return groups::palette(session);
    if (group == "errors") return groups::errors(session);
    if (group == "reports") return groups::reports(session);
    unsigned kind = 0;
    char rest = 0;
    // The extra %c catches trailing characters: "kind 3x" yields 2 and is refused. The bound keeps
    // the cast to 16 bits from changing the number.
    if (std::sscanf(group.c_str(), "kind %u%c", &kind, &rest) == 1 && kind < 65536) {
        return groups::kind(session, static_cast<std::uint16_t>(kind));
    }
    return {};
}

std::uint32_t kindsOf(Session& session) {
    try {
        return session.kindCount();
    } catch (const SetupError&) {
        // With no kinds, groupsFor still gives the four fixed groups.
        return 0;
    }
}

std::string valueList(const std::vector<std::string>& values) {
    std::string list;
    for (const std::string& v : values) list += v + ";";
    return list;
}

Json raisedFact(const std::optional<std::uint32_t>& raised) {
    if (!raised) return {};
    char text[16];
    // Always ten characters, which raisedName in the comparison reads back as hexadecimal.
    std::snprintf(text, sizeof(text), "0x%08X", *raised);
    return std::string(text);
}

Json reportsFact(const std::vector<std::string>& reports) {
    if (reports.empty()) return {};
    std::string joined;
    for (const std::string& r : reports) joined += (joined.empty() ? "" : " | ") + r;
    return joined;
}

std::string relative(const char* name, int before, int after) {
    // From 10 to 7 gives the name and "-3"; no change gives "+0".
    const int added = after - before;
    return std::string(name) + (added < 0 ? "-" : "+") + std::to_string(added < 0 ? -added : added);
}

}  // namespace refhost::compare
