// The reference host's readers of a library's texts, given any UTF-16 a library may write
// (lone surrogates, empty entries, names of thousands of units): the catalogue and schema
// readers, the conversion to UTF-8, the quoting of a text in a check's verdict and the
// text tables never throw, and everything they give is valid UTF-8. What parses gives
// back the text it was read from; the conversion keeps every unit but the lone
// surrogates, each of which becomes U+FFFD, and a verdict shows each as its unit.
#include "fuzz/harness.h"
#include "hostsim/text_conversion.h"
#include "refhost/examine/reports.h"
#include "refhost/host/library_texts.h"
#include "refhost/output/json.h"
#include "refhost/output/text_table.h"

using namespace fuzz;
using namespace refhost;

namespace {

void expectUtf8(const std::string& text, const char* what) {
    if (validUtf8(text) != text) fail(std::string(what) + " is not valid UTF-8");
}

void noteText(std::string_view name, const std::string& text) { note(name, text.data(), text.size()); }

bool high(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool low(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// `text` with each surrogate that is not half of a pair replaced by U+FFFD.
std::u16string paired(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (high(out[i]) && i + 1 < out.size() && low(out[i + 1])) {
            ++i;
        } else if (high(out[i]) || low(out[i])) {
            out[i] = u'\uFFFD';
        }
    }
    return out;
}

// A verdict's quoted text read back: its "\uXXXX" escapes as the units they name.
std::u16string unquoted(const std::string& quoted) {
    const std::string inner = quoted.substr(1, quoted.size() - 2);
    std::u16string out;
    std::size_t done = 0;
    for (std::size_t at = inner.find("\\u"); at != std::string::npos; at = inner.find("\\u", done)) {
        out += hostsim::utf16(inner.substr(done, at - done));
        out += static_cast<char16_t>(std::stoul(inner.substr(at + 2, 4), nullptr, 16));
        done = at + 6;
    }
    return out + hostsim::utf16(inner.substr(done));
}

void readCatalogue(std::u16string_view text) {
    std::string problem;
    const std::optional<Catalogue> catalogue = parseCatalogue(text, problem);
    expectUtf8(problem, "the catalogue's problem");
    expect(catalogue.has_value() == problem.empty(), "a catalogue that parses with a problem, or fails with none");
    noteText("catalogue problem", problem);
    if (!catalogue) return;
    std::u16string again = u"P" + catalogue->page + u";";
    for (const std::u16string& item : catalogue->items) again += u"I" + item + u";";
    expect(again == text, "the catalogue's page and items are not the text they were read from");
}

void readSchema(std::u16string_view text) {
    std::string problem;
    const auto schema = parseSchema(text, problem);
    expectUtf8(problem, "the schema's problem");
    expect(schema.has_value() == problem.empty(), "a schema that parses with a problem, or fails with none");
    noteText("schema problem", problem);
    if (!schema) return;
    std::u16string again;
    for (const SchemaEntry& e : *schema) again += e.label + u";" + e.typeAndDefault + u";" + e.unit + u";";
    expect(again == text, "the schema's entries are not the text they were read from");
}

// The entries as the catalogue report shows them: a table row each, and the whole text quoted.
void showEntries(const std::string& converted) {
    Table table({"entry", "letter", "name"});
    const std::vector<std::string> entries = splitEntries(converted);
    for (std::size_t e = 0; e < entries.size(); ++e)
        table.row({std::to_string(e), entryLetter(entries[e]), entryName(entries[e])});
    const std::string rendered = table.render() + quotedText(converted, 4);
    expectUtf8(rendered, "the table of entries");
    noteText("table", rendered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::u16string text = anyText(data, 8000);

    const std::string converted = hostsim::utf8(text);
    expectUtf8(converted, "the text as UTF-8");
    expect(hostsim::utf16(converted) == paired(text), "the UTF-8 does not hold the text's units");
    noteText("utf8", converted);
    const std::string quoted = shown(text);
    expectUtf8(quoted, "the text as a verdict shows it");
    // Whole when short; a library's own backslash would read as an escape.
    if (text.size() <= 160 && text.find(u'\\') == std::u16string::npos) {
        expect(unquoted(quoted) == text, "the verdict does not show the text's units");
    }
    noteText("shown", quoted);

    readCatalogue(text);
    readSchema(text);
    showEntries(converted);
    return 0;
}
