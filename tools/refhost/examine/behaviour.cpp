/*
 * Turns a truth table into HTML that says how a switch behaves and, for a rotary switch, how its
 * points are numbered. Both builders derive the role of each point from the table first, then
 * count the common points or compare the roles with a formula. The control adds what the table
 * does not give here, namely the number of positions and the lowest one. The wording comes from
 * the word list of the requested language. Nothing here calls the plug-in or keeps state, so the
 * result depends on the arguments alone.
 */
#include "refhost/examine/behaviour.h"

#include <algorithm>

#include "refhost/examine/roles.h"
#include "refhost/examine/sheet_words.h"

namespace refhost {
namespace {

// Keeps the order of the roles, which wiringHtml relies on when it tests that the commons follow
// each other.
std::vector<int> commonPoints(const std::vector<PointRole>& roles) {
    std::vector<int> commons;
    for (const PointRole& role : roles) {
        if (role.what == PointRole::What::Common) commons.push_back(role.point);
    }
    return commons;
}

// The space at the end lets callers append sentence after sentence without a separator.
std::string sentence(std::uint16_t language, Word which, const std::vector<std::string>& values = {}) {
    return word(language, which, values) + " ";
}

// What each of the listed settings connects.
std::string settingsHtml(const TruthTable& truth, const std::vector<std::size_t>& rows, std::uint16_t language,
                         const PageLanguage& page) {
    std::string out;
    for (const std::size_t r : rows) {
        const TruthRow& row = truth.rows[r];
        out += sentence(language, Word::AtSetting,
                        {page.local(row.setting.label), joinedHtml(row.joined.groups, language)});
    }
    return out;
}

// Contact k joins the two points whose role names it.
std::string contactsHtml(const TruthTable& truth, const std::vector<PointRole>& roles, std::uint16_t language,
                         const PageLanguage& page) {
    std::string out;
    for (std::size_t k = 0; k < truth.labels.size(); ++k) {
        for (const PointRole& role : roles) {
            // Both points of a contact carry its role, so the pair would turn up twice. Only the
            // lower point writes it: points 2 and 3 give 2-3 once.
            if (role.what != PointRole::What::Contact || role.of != static_cast<int>(k) || role.point > role.with)
                continue;
            const std::string pair = std::to_string(role.point) + "-" + std::to_string(role.with);
            out += sentence(language, Word::AtSetting, {page.local(truth.labels[k]), leftToRight(pair)});
        }
    }
    return out;
}

}  // namespace

std::string joinedHtml(const PointGroups& groups, std::uint16_t language) {
    return groups.empty() ? escaped(word(language, Word::NoneJoined)) : leftToRight(groupsText(groups));
}

// A table that is not positional is described contact by contact. A positional one is described by
// its number of commons, which equals its poles or circuits, and by sample settings.
std::string behaviourHtml(const TruthTable& truth, const Control& control, std::uint16_t language,
                          const PageLanguage& page) {
    const std::vector<PointRole> roles = pointRoles(truth);
    const std::string count = std::to_string(commonPoints(roles).size());
    std::string out;
    if (!truth.positional()) {
        out = sentence(language, Word::CountContacts, {std::to_string(truth.labels.size())}) +
              sentence(language, Word::ContactsOwn) + contactsHtml(truth, roles, language, page);
    } else {
        const std::string setBy = truth.labels.empty() ? "" : page.local(truth.labels[0]);
        // The highest position serves as the number of positions and matters for type 3 alone. It
        // is 0 when the control gave no value.
        const int positions = truth.controlType == 3 && control.value ? static_cast<int>(*control.value) : 0;
        out = truth.controlType == 3 ? sentence(language, Word::CountCircuits, {count, std::to_string(positions)})
                                     : sentence(language, Word::CountPoles, {count});
        out += sentence(language, Word::SetTogether, {setBy});
        // A changeover switch's two settings, a rotary switch's first and last.
        std::vector<std::size_t> rows;
        // Twelve settings give rows 0 and 11. A single setting gives 0 twice, and the next line
        // removes the second so that it is not printed again.
        if (!truth.rows.empty()) rows = {0, truth.rows.size() - 1};
        if (rows.size() == 2 && rows[0] == rows[1]) rows.pop_back();
        out += settingsHtml(truth, rows, language, page);
    }
    return "<p class=\"behaviour\">" + out + escaped(word(language, Word::JoinedLegend)) + "</p>\n";
}

// States the formula only after each point has been checked against it. One mismatch leaves the
// note out, so a reader is not given a rule the switch breaks.
std::string wiringHtml(const TruthTable& truth, const Control& control, std::uint16_t language) {
    if (truth.controlType != 3 || !control.value || !control.low) return "";
    const int n = static_cast<int>(*control.value);
    const int low = static_cast<int>(*control.low);
    const std::vector<PointRole> roles = pointRoles(truth);
    const std::vector<int> commons = commonPoints(roles);
    // Without a common point the note is dropped, which also guarantees that front and back have
    // an element to return.
    bool formulaHolds = !commons.empty();
    for (const PointRole& role : roles) {
        for (const std::size_t row : role.rows) {
            // Rows count from 0 and positions from low, so row r is position low + r. With n 4 and
            // low 1, row 2 of circuit 1 is position 3 and must be point 1 × 4 + 1 + 2 - 1 = 6.
            formulaHolds = formulaHolds && role.point == role.of * n + low + static_cast<int>(row) - 1;
        }
    }
    // The note gives the common of circuit c as the first common plus c, so the commons must be
    // consecutive: 12, 13, 14 pass and 12, 14 do not.
    for (std::size_t c = 0; c < commons.size(); ++c) formulaHolds = formulaHolds && commons[c] == commons[0] + int(c);
    if (!formulaHolds) return "";
    const std::string first = std::to_string(commons.front());
    const std::string last = std::to_string(commons.back());
    // One letter for each common, starting at A: three commons give A-C.
    const std::string letters = commons.size() == 1 ? "A" : std::string("A-") + char('A' + commons.size() - 1);
    const std::string points = commons.size() == 1 ? first : first + "-" + last;
    return "<p class=\"wiring\">" +
           word(language, Word::Wiring,
                {leftToRight("c \u00d7 " + std::to_string(n) + " + p \u2212 1"), leftToRight(first + " + c"),
                 leftToRight(points), leftToRight(letters)}) +
           "</p>\n";
}

}  // namespace refhost
