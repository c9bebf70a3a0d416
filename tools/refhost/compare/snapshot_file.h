// A snapshot as a file: one JSON document, an answer a line, in the order asked. The
// languages that give the same answer to a question share its line, so that thirteen
// languages take little more room than one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/compare/answers.h"

namespace refhost::compare {

struct Snapshot {
    std::uint32_t kinds = 0;  // the items the library's catalogue lists
    std::vector<Answer> answers;
};

// The document of `snapshot`; the same snapshot gives the same bytes.
std::string snapshotDocument(const Snapshot& snapshot);

// The snapshot a document holds; a std::runtime_error that says where it does not parse.
Snapshot readSnapshot(std::string_view document);

// The text a fact's value stands for: a JSON string decoded, anything else as it is.
std::string factText(const std::string& value);

// One answer as one line of JSON (the child's report of it), and back.
std::string answerLine(const Answer& answer);
Answer readAnswerLine(std::string_view line);

}  // namespace refhost::compare
