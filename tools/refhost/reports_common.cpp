/*
 * Turns value lists, numbers, raised codes and point groups into the pieces of text and JSON that
 * the command reports share.
 */
#include <charconv>
#include <cstdio>

#include "reports.h"

namespace refhost {

// Only the first byte is dropped, so the entry must come already split: a ";" in it would stay in
// the name.
std::string entryName(const std::string& entry) { return entry.size() > 1 ? entry.substr(1) : ""; }

std::vector<std::string> paramTextsFor(Session& session, std::uint16_t kind, const std::string& values) {
    if (values.empty()) return session.defaults(kind);
    // The record holds texts, not a list: a last value without its ";" still counts.
    return splitValues(values.back() == ';' ? values : values + ";");
}

std::string number(double value) {
    char text[32];
    // The shortest form that reads back as the same double fits the buffer easily; no NUL is
    // written, so `result.ptr` marks the end.
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return {text, result.ptr};
}

std::string raisedLine(std::uint32_t code) { return "  the plug-in raised the " + raisedName(code) + "\n"; }

Report raisedReport(std::uint32_t code) {
    Report r;
    r.text = raisedLine(code);
    r.json.set("raised", raisedName(code));
    return r;
}

// Groups {1,2} and {3,4} become [[1,2],[3,4]].
Json groupsJson(const PointGroups& groups) {
    Json out = Json::array();
    for (const auto& group : groups) {
        Json points = Json::array();
        for (const int p : group) points.push(p);
        out.push(points);
    }
    return out;
}

}  // namespace refhost
