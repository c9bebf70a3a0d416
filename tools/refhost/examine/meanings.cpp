/*
 * Finds out what parameters do by experiment. parameterMeanings expands the kind once with its
 * defaults, settles position and contacts from the truth table, and for each remaining parameter
 * expands again with one value changed. slotFilled compares the two expansions, and slotMeaning
 * turns the slot it finds into a word.
 */
#include "refhost/examine/meanings.h"

#include <algorithm>

#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"

namespace refhost {
namespace {

namespace element = hostsim::element;

// The value slot that `probe` fills in every element when the parameter holds it, and the
// defaults do not; nothing when there is no such slot.
std::optional<std::size_t> slotFilled(const Expansion& defaults, const Expansion& probed, double probe) {
    // An expansion that raised, came out empty or has another number of elements is not searched;
    // its parameter ends as MeanOther.
    if (probed.raised || probed.elements.empty() || probed.elements.size() != defaults.elements.size()) {
        return std::nullopt;
    }
    for (std::size_t slot = 0; slot < element::kValueCount; ++slot) {
        const auto holds = [&](const Element& e) { return e.values[slot] == probe; };
        // A slot that already holds the probe in every default element proves nothing, so it is
        // passed over. Defaults of 1 and 7 turning into 7 and 7 do count. The lowest matching slot
        // wins.
        if (std::all_of(probed.elements.begin(), probed.elements.end(), holds) &&
            !std::all_of(defaults.elements.begin(), defaults.elements.end(), holds)) {
            return slot;
        }
    }
    return std::nullopt;
}

// An empty slot equals none of the constants, so it falls through to MeanOther, as does a slot
// without a word of its own.
Word slotMeaning(std::optional<std::size_t> slot) {
    if (slot == element::kUntilValue) return Word::MeanUntil;
    if (slot == element::kMaxVoltageValue) return Word::MeanVoltage;
    if (slot == element::kMaxCurrentValue) return Word::MeanCurrent;
    return Word::MeanOther;
}

}  // namespace

std::vector<Meaning> parameterMeanings(Session& session, std::uint16_t kind, const TruthTable& truth,
                                       std::uint16_t language,
                                       const std::function<std::string(std::string_view)>& label) {
    const std::vector<std::string> defaults = session.defaults(kind);
    const Schema schema = session.schema(kind, language);
    const Expansion base = session.expand(kind, defaults, 0, 0, 9);
    std::vector<Meaning> meanings;
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        const std::string shown = i < schema.entries.size() ? hostsim::utf8(schema.entries[i].label) : "";
        // Contacts are recognised by exact label text, so truth has to be in the same language as
        // the schema.
        const auto contact = std::find(truth.labels.begin(), truth.labels.end(), shown);
        if (i == 0 && truth.positional()) {
            meanings.push_back({.meaning = Word::MeanPosition, .values = {}});
        } else if (!truth.positional() && contact != truth.labels.end()) {
            // Contacts count from 1: a match on the third label gives "3".
            const auto k = std::to_string(contact - truth.labels.begin() + 1);
            meanings.push_back({.meaning = Word::MeanContact, .values = {word(language, Word::UnitContact, {k})}});
        } else {
            constexpr double kProbe = 7;  // a number every value rule of a number keeps
            // Each probe starts from a fresh copy of the defaults, so a difference from base comes
            // from this one parameter.
            std::vector<std::string> probed = defaults;
            probed[i] = std::string(1, '7');  // moved in: gcc 12 misreads the copy of a literal (-Wrestrict)
            const auto slot = slotFilled(base, session.expand(kind, probed, 0, 0, 9), kProbe);
            meanings.push_back({.meaning = slotMeaning(slot), .values = {label(shown)}});
        }
    }
    return meanings;
}

}  // namespace refhost
