// What each parameter of a switch does, read from what the plug-in does with it rather than
// from a second description of the switches: the first value is the position where the
// switch has a position control; a Boolean value that alone opens one contact is that
// contact's; any other value is what it becomes in the elements, the value slot of every
// element that it fills.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/examine/sheet_words.h"
#include "refhost/examine/truth.h"
#include "refhost/host/session.h"

namespace refhost {

struct Meaning {
    Word meaning = Word::MeanOther;
    std::vector<std::string> values;  // the word's places: the contact it sets, or the label
};

// One meaning per parameter of `kind`, in schema order; `truth` is the kind's truth table
// in `language`, whose words the contacts are named in; `label` shows a parameter's label, a
// plug-in text, as the page marks it.
std::vector<Meaning> parameterMeanings(Session& session, std::uint16_t kind, const TruthTable& truth,
                                       std::uint16_t language,
                                       const std::function<std::string(std::string_view)>& label);

}  // namespace refhost
