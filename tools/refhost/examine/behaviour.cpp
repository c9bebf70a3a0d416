/*
 * Words a switch's behaviour as HTML from its truth table and the roles derived from it.
 * behaviourHtml works out the roles and hands them to positionsHtml for a positional table or to
 * contactsHtml for one of separate contacts. wiringHtml and numberingHtml both rest on
 * rotaryNumbering, which tests a formula against the table's points before either of them states
 * it. Texts from the plug-in pass through the page's local() on their way into a sentence, and the
 * sentences are joined in one place, which knows when a space is needed.
 */
#include "refhost/examine/behaviour.h"

#include <algorithm>
#include <optional>

#include "refhost/examine/roles.h"
#include "refhost/examine/sheet_words.h"

namespace refhost {
namespace {

// Keeps the order of the roles, on which rotaryNumbering depends when it asks for consecutive
// numbers; positionsHtml uses only how many there are.
std::vector<int> commonPoints(const std::vector<PointRole>& roles) {
    std::vector<int> commons;
    for (const PointRole& role : roles) {
        if (role.what == PointRole::What::Common) commons.push_back(role.point);
    }
    return commons;
}

// Sentences one after another: a space between two, none after a Chinese or Japanese full
// stop, which carries its own.
std::string sentences(const std::vector<std::string>& parts) {
    static const std::string kFullStop = "\u3002";
    std::string out;
    for (const std::string& part : parts) {
        // An empty part adds neither text nor space, so a caller can pass an empty string for a
        // sentence that does not apply.
        if (part.empty()) continue;
        const bool closed = out.size() >= kFullStop.size() && out.ends_with(kFullStop);
        out += (out.empty() || closed ? "" : " ") + part;
    }
    return out;
}

std::string paragraph(const std::vector<std::string>& parts) {
    return "<p class=\"behaviour\">" + sentences(parts) + "</p>\n";
}

// What the listed settings connect, each a sentence.
std::vector<std::string> settingSentences(const TruthTable& truth, const std::vector<std::size_t>& rows,
                                          std::uint16_t language, const PageLanguage& page) {
    const auto label = [&](std::string_view text) { return page.local(text); };
    std::vector<std::string> out;
    for (const std::size_t r : rows) {
        const TruthRow& row = truth.rows[r];
        out.push_back(word(language, Word::AtSetting,
                           {settingText(row.setting, label, language), joinedHtml(row.joined.groups, language)}));
    }
    // The legend comes once, after the last setting, and also when no rows were asked for.
    out.push_back(escaped(word(language, Word::JoinedLegend)));
    return out;
}

// The first row marked as the default, or nothing if no row is; the callers then leave out what
// depends on a default.
std::optional<std::size_t> defaultRow(const TruthTable& truth) {
    for (std::size_t r = 0; r < truth.rows.size(); ++r) {
        if (truth.rows[r].setting.isDefault) return r;
    }
    return std::nullopt;
}

// Contact k, first to last, between the two points its role names; closed by its value false,
// which is marked where it is the default.
std::string contactsHtml(const TruthTable& truth, const std::vector<PointRole>& roles, std::uint16_t language,
                         const PageLanguage& page) {
    const std::optional<std::size_t> defaults = defaultRow(truth);
    // Starts false without a default row, which drops the second sentence of the opening
    // paragraph; one contact that is open by default drops it as well.
    bool everyDefaultCloses = defaults.has_value();
    std::string items;
    for (std::size_t k = 0; k < truth.labels.size(); ++k) {
        // Letter k of the label is the value of contact k, so the label needs a letter for each
        // entry of truth.labels. F means closed.
        const bool closedByDefault = defaults && truth.rows[*defaults].setting.label[k] == 'F';
        everyDefaultCloses = everyDefaultCloses && closedByDefault;
        for (const PointRole& role : roles) {
            // A contact can be met from either of its points, each naming the other. Taking it
            // only from the lower one lists it once: for points 2 and 3, the role of 2 passes and
            // the role of 3 is skipped.
            if (role.what != PointRole::What::Contact || role.of != static_cast<int>(k) || role.point > role.with)
                continue;
            const std::string closedWhen =
                closedByDefault ? word(language, Word::DefaultMark, {leftToRight("false")}) : leftToRight("false");
            // Contacts count from 1 on the page and from 0 in the table, hence k + 1.
            items +=
                "<li>" +
                word(language, Word::ContactLine,
                     {word(language, Word::UnitContact, {std::to_string(k + 1)}), page.local(truth.labels[k]),
                      leftToRight(std::to_string(role.point)), leftToRight(std::to_string(role.with)), closedWhen}) +
                "</li>\n";
        }
    }
    const std::string count = std::to_string(truth.labels.size());
    return paragraph({word(language, Word::ContactsIntro, {count}),
                      everyDefaultCloses ? word(language, Word::SymbolOpen) : ""}) +
           "<ul class=\"contacts\">\n" + items + "</ul>\n" + paragraph({word(language, Word::OperateProperties)});
}

std::string positionsHtml(const TruthTable& truth, const std::vector<PointRole>& roles, const Control& control,
                          std::uint16_t language, const PageLanguage& page) {
    // One common point stands for one pole or circuit, so their number is the count the opening
    // sentence gives.
    const std::string count = std::to_string(commonPoints(roles).size());
    const std::string setBy = truth.labels.empty() ? "" : page.local(truth.labels[0]);
    // A changeover switch's two positions, a rotary switch's first and last.
    std::vector<std::size_t> rows;
    // Twelve rows give 0 and 11, two give 0 and 1. A single row would give 0 twice, so the second
    // is dropped and its sentence is not repeated.
    if (!truth.rows.empty()) rows = {0, truth.rows.size() - 1};
    if (rows.size() == 2 && rows[0] == rows[1]) rows.pop_back();
    std::vector<std::string> parts;
    std::string operate;
    if (truth.controlType == 3) {
        const std::string low = std::to_string(static_cast<int>(control.low.value_or(0)));
        const std::string high = std::to_string(static_cast<int>(control.value.value_or(0)));
        parts.push_back(word(language, Word::RotaryIntro, {count, high, setBy}));
        operate = word(language, Word::OperateRotary, {page.local(control.label.value_or("")), low, high, setBy});
    } else {
        parts.push_back(word(language, Word::ChangeoverIntro, {count, setBy}));
        const std::optional<std::size_t> closed = defaultRow(truth);
        // The sentence names the default side and then the other, so it needs a default row and
        // two rows to tell apart: with the default in row 0 the other is row 1, and the reverse.
        if (closed && rows.size() == 2) {
            const auto label = [&](std::string_view text) { return page.local(text); };
            const Setting& other = truth.rows[rows[0] == *closed ? rows[1] : rows[0]].setting;
            parts.push_back(
                word(language, Word::PoleSides, {label(truth.rows[*closed].setting.label), label(other.label)}));
        }
        operate = word(language, Word::OperateControl, {setBy});
    }
    for (std::string& s : settingSentences(truth, rows, language, page)) parts.push_back(std::move(s));
    return paragraph(parts) + paragraph({operate});
}

// A rotary switch's numbering, where every closing point and common point bears it out.
struct Numbering {
    // The n of the formula, positions per circuit. In a Numbering that rotaryNumbering returns,
    // commons has at least one entry.
    int positions = 0;
    std::vector<int> commons;
};

std::optional<Numbering> rotaryNumbering(const TruthTable& truth, const Control& control) {
    if (truth.controlType != 3 || !control.value || !control.low) return std::nullopt;
    const int n = static_cast<int>(*control.value);
    const int low = static_cast<int>(*control.low);
    const std::vector<PointRole> roles = pointRoles(truth);
    const std::vector<int> commons = commonPoints(roles);
    bool holds = !commons.empty();
    for (const PointRole& role : roles) {
        for (const std::size_t row : role.rows) {
            // Row r is position low + r, so position p of circuit c must close point c * n + p -
            // 1. With n 6 and low 1, row 0 of circuit 1 must be point 1 * 6 + 1 + 0 - 1 = 6. One
            // point out of place rejects the whole numbering.
            holds = holds && role.point == role.of * n + low + static_cast<int>(row) - 1;
        }
    }
    // Common points must run on without a gap, as 12, 13, 14, because numberingHtml states them as
    // the first one plus c.
    for (std::size_t c = 0; c < commons.size(); ++c) holds = holds && commons[c] == commons[0] + int(c);
    if (!holds) return std::nullopt;
    return Numbering{n, commons};
}

std::string letters(const Numbering& numbering) {
    const std::size_t count = numbering.commons.size();
    // Three common points give 'A' + 3 - 1, so A-C.
    return count == 1 ? "A" : std::string("A-") + char('A' + count - 1);
}

}  // namespace

std::string joinedHtml(const PointGroups& groups, std::uint16_t language) {
    return groups.empty() ? escaped(word(language, Word::NoneJoined)) : leftToRight(groupsText(groups));
}

std::string behaviourHtml(const TruthTable& truth, const Control& control, std::uint16_t language,
                          const PageLanguage& page) {
    const std::vector<PointRole> roles = pointRoles(truth);
    return truth.positional() ? positionsHtml(truth, roles, control, language, page)
                              : contactsHtml(truth, roles, language, page);
}

std::string wiringHtml(const TruthTable& truth, const Control& control, std::uint16_t language) {
    const std::optional<Numbering> numbering = rotaryNumbering(truth, control);
    // The same test as in numberingHtml, so the paragraph and the formula appear together or not
    // at all.
    if (!numbering) return "";
    return "<p class=\"wiring\">" +
           sentences({word(language, Word::WiringStubs, {leftToRight(letters(*numbering))}),
                      word(language, Word::WiringDigits)}) +
           "</p>\n";
}

std::string numberingHtml(const TruthTable& truth, const Control& control, std::uint16_t language) {
    const std::optional<Numbering> numbering = rotaryNumbering(truth, control);
    if (!numbering) return "";
    // Two circuits of six positions with common points 12 and 13 give the formulas c × 6 + p − 1
    // and 12 + c, the points 12-13 and the letters A-B.
    const std::string first = std::to_string(numbering->commons.front());
    const std::string last = std::to_string(numbering->commons.back());
    const std::string points = numbering->commons.size() == 1 ? first : first + "-" + last;
    // No paragraph around it, since the datasheet puts this text into a table cell.
    return sentences({word(language, Word::WiringFormula,
                           {leftToRight("c \u00d7 " + std::to_string(numbering->positions) + " + p \u2212 1"),
                            leftToRight(first + " + c"), leftToRight(points), leftToRight(letters(*numbering))}),
                      word(language, Word::WiringKept)});
}

}  // namespace refhost
