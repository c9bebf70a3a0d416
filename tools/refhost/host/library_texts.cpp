/*
 * Checks and splits the semicolon-terminated texts a library hands over, and builds such texts
 * from single values. Both parsers split the text first, then test its form, and put the first
 * reason they find into `problem`. That string also steers them: the per-entry loops run only
 * while it is empty, and text in it at the end makes the result nothing. Neither parser clears it,
 * so a caller has to pass it in empty.
 */
#include "refhost/host/library_texts.h"

#include "hostsim/text_conversion.h"

namespace refhost {
namespace {

// A ComponentRecord has twenty ParamTexts of 16 units, the NUL included.
constexpr std::size_t kParameters = 20;
// The 16 units of a parameter text less the NUL.
constexpr std::size_t kParamTextUnits = 15;

bool endsWithSemicolon(std::u16string_view text) { return !text.empty() && text.back() == u';'; }

}  // namespace

std::u16string joinValues(const std::vector<std::u16string>& values) {
    std::u16string list;
    for (const std::u16string& value : values) list += value + u';';
    return list;
}

std::optional<Catalogue> parseCatalogue(std::u16string_view text, std::string& problem) {
    const std::vector<std::u16string> entries = splitEntries(text);
    if (!endsWithSemicolon(text)) {
        problem = "the text does not end with \";\"";
    } else if (entries.size() < 2) {
        // This test comes before the next one, which reads entries[0].
        problem = "a page entry and at least one item";
    } else if (entries[0].size() < 2 || entries[0][0] != u'P') {
        problem = "the first entry is \"P\" and the page's name";
    }
    for (std::size_t i = 1; problem.empty() && i < entries.size(); ++i) {
        // The size test comes first, so that [0] is not read from an empty entry. A bare "I" fails
        // too, since an item needs a name.
        if (entries[i].size() < 2 || entries[i][0] != u'I') {
            problem = "entry " + std::to_string(i) + " is \"I\" and an item's name, not " + shown(entries[i]);
        }
    }
    if (!problem.empty()) return std::nullopt;
    // Every entry has its letter and at least one unit after it.
    Catalogue catalogue{entries[0].substr(1), {}};
    // Entry 0 is the page, so entry i becomes item i - 1: the entries "PTools", "IGain" and "IMix"
    // give the page "Tools", with "Gain" as item 0 and "Mix" as item 1.
    for (std::size_t i = 1; i < entries.size(); ++i) catalogue.items.push_back(entries[i].substr(1));
    return catalogue;
}

std::optional<std::vector<SchemaEntry>> parseSchema(std::u16string_view text, std::string& problem) {
    const std::vector<std::u16string> fields = splitEntries(text);
    // The loop below reads three fields at a time, so the count has to be a multiple of three
    // before it runs. Zero is such a multiple, hence the separate test for no fields.
    if (!endsWithSemicolon(text) || fields.size() % 3 != 0 || fields.empty()) {
        problem = "label, type and default, and unit for each parameter, each ending with \";\"";
        return std::nullopt;
    }
    std::vector<SchemaEntry> entries;
    for (std::size_t i = 0; i < fields.size(); i += 3) entries.push_back({fields[i], fields[i + 1], fields[i + 2]});
    if (entries.size() > kParameters) problem = "at most " + std::to_string(kParameters) + " parameters";
    for (std::size_t i = 0; problem.empty() && i < entries.size(); ++i) {
        const SchemaEntry& e = entries[i];
        // More than two units means that the default has at least one: "ft0" passes, "ft" does
        // not.
        const bool typed = e.typeAndDefault.size() > 2 && e.typeAndDefault[1] == u't' &&
                           (e.type() == u'f' || e.type() == u'b' || e.type() == u'i');
        if (!typed) {
            problem = "parameter " + std::to_string(i) + ": a type f, b or i, then \"t\" and a default, not " +
                      shown(e.typeAndDefault);
        } else if (e.defaultValue().size() > kParamTextUnits) {
            // The default is measured without the type and the "t": "ft" and 15 more units pass,
            // "ft" and 16 more do not.
            problem = "parameter " + std::to_string(i) + ": a default that fits a parameter text of 16 units";
        }
    }
    if (!problem.empty()) return std::nullopt;
    return entries;
}

std::string shown(std::u16string_view text) {
    constexpr std::size_t kShown = 160;
    constexpr auto kExact = hostsim::LoneSurrogate::Escaped;
    if (text.size() <= kShown) return "\"" + hostsim::utf8(text, kExact) + "\"";
    // The cut is counted in UTF-16 units, not in bytes of the result, and the number at the end is
    // the length of the whole text: 161 units show the first 160 and "(161 units)".
    return "\"" + hostsim::utf8(text.substr(0, kShown), kExact) + "…\" (" + std::to_string(text.size()) + " units)";
}

}  // namespace refhost
