/*
 * Builds the plain text forms by which answers are matched and their facts compared.
 */
#include "refhost/compare/answers.h"

namespace refhost::compare {

std::string keyOf(const Answer& answer) {
    // An absent number becomes "-", apart from kind 0: MakeCompo for kind 4 with no language gives
    // "MakeCompo|4|-|" and then the question.
    const auto number = [](const std::optional<int>& n) { return n ? std::to_string(*n) : std::string("-"); };
    return answer.call + "|" + number(answer.kind) + "|" + number(answer.language) + "|" + answer.question;
}

std::string factValue(const Json& scalar) {
    std::string text = scalar.dump();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

FactList& FactList::add(const std::string& name, const Json& value) {
    facts_.emplace_back(name, factValue(value));
    return *this;
}

}  // namespace refhost::compare
