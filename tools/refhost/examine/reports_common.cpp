/*
 * Shared helpers that turn facts from the session into the pieces of text and JSON the reports are
 * built from. Only paramTextsFor takes a session; the others work from their arguments alone. A
 * default-made Json serves as null where there is no value to show.
 */
#include <charconv>
#include <cstdio>

#include "hostsim/language_names.h"
#include "refhost/examine/reports.h"

namespace refhost {

std::string entryLetter(const std::string& entry) {
    // Takes the first byte, then the UTF-8 continuation bytes (10xxxxxx) that follow it, so "é",
    // stored as C3 A9, has length 2. An empty entry gives an empty letter.
    std::size_t length = entry.empty() ? 0 : 1;
    while (length < entry.size() && (static_cast<unsigned char>(entry[length]) & 0xC0) == 0x80) ++length;
    return entry.substr(0, length);
}

std::string entryName(const std::string& entry) { return entry.substr(entryLetter(entry).size()); }

std::vector<std::string> paramTextsFor(Session& session, std::uint16_t kind, const std::string& values) {
    // Returning here for an empty list also keeps back() below valid.
    if (values.empty()) return session.defaults(kind);
    // The record holds texts, not a list: a last value without its ";" still counts.
    return splitEntries(values.back() == ';' ? values : values + ";");
}

// to_chars gives the shortest text that reads back as the same double, whatever the locale. It
// writes no terminating zero, so the string is built from both ends. The longest such text has 24
// characters, which fits the 32.
std::string number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return {text, result.ptr};
}

std::string languageText(std::uint16_t language) {
    const hostsim::LanguageFacts& facts = hostsim::languageFacts(language);
    const std::uint16_t used = hostsim::effectiveLanguage(language);
    if (used == language) return std::to_string(language) + ", " + facts.name;
    return std::to_string(language) + " → " + std::to_string(used) + ", " + facts.name +
           " (no language of the plug-in's: it fell back to English)";
}

// For 12 both numbers are 12 and fellBack is false; 999 gives used 9 and fellBack true.
Json languageJson(std::uint16_t language) {
    const std::uint16_t used = hostsim::effectiveLanguage(language);
    return Json::object()
        .set("asked", language)
        .set("used", used)
        .set("name", hostsim::languageFacts(language).name)
        .set("fellBack", used != language);
}

Json raisedJson(const std::optional<std::uint32_t>& code) {
    if (!code) return {};
    // The code is widened to 64 bits so that one above 0x7FFFFFFF stays positive.
    return Json::object()
        .set("code", Json(static_cast<std::int64_t>(*code)))
        .set("error", raisedWord(*code))
        .set("message", "the plug-in raised the " + raisedName(*code));
}

// The order decides corners: (0, 0) is "left", not "top". Coordinates start at 0, so in a bitmap
// 32 wide the right edge is x = 31. A point on no edge gives "inside".
std::string edgeOf(const Point& point, int width, int height) {
    return point.x == 0            ? "left"
           : point.x == width - 1  ? "right"
           : point.y == 0          ? "top"
           : point.y == height - 1 ? "bottom"
                                   : "inside";
}

Json pointJson(const Point& point, int width, int height) {
    return Json::object()
        .set("point", point.number)
        .set("x", point.x)
        .set("y", point.y)
        .set("edge", edgeOf(point, width, height));
}

Json resultJson(std::uint8_t result, const std::optional<std::uint32_t>& raised) {
    // After a raise the result byte is not shown at all, so a failed call cannot be mistaken for
    // false. Any byte other than 0 counts as true.
    return raised ? Json() : Json(result != 0);
}

Json reportsJson(const std::vector<std::string>& reports) {
    Json out = Json::array();
    for (const std::string& report : reports) out.push(report);
    return out;
}

std::string raisedLine(std::uint32_t code) { return "  the plug-in raised the " + raisedName(code) + "\n"; }

Report raisedReport(std::uint32_t code) {
    Report r;
    r.text = raisedLine(code);
    r.json.set("raised", raisedJson(code));
    return r;
}

// Keeps the order of groups and points: {1, 2} and {3} become [[1,2],[3]].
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
