// What a snapshot holds: the answers of a library, each a question asked of one export (for
// a kind, in a language, with what was handed over) and the facts the host read back from
// its own memory after the call, each a name and its value.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "refhost/output/json.h"

namespace refhost::compare {

// A fact's value as the JSON text of a scalar: "\"Int\"", "12", "null".
using Facts = std::vector<std::pair<std::string, std::string>>;

struct Answer {
    std::string call = {};             // the export asked: "MakeCompo"
    std::optional<int> kind = {};      // the component kind, where the call has one
    std::optional<int> language = {};  // the language code handed over, where the call takes one
    std::string question = {};         // what else was handed over: "the defaults", "capacity 1"
    Facts facts = {};
    // Not compared: what the platform calls the fault a crashed call died of.
    std::string note = {};
};

// The call of the answer a process gives when the library ended it while it loaded.
inline constexpr char kLoadingCall[] = "loading the library";

// The fact of a catalogue that names the language its text is in: a host's own reading.
inline constexpr char kLanguageFact[] = "the language of its text";

// The question of `answer` without its facts, the same for both libraries compared.
std::string keyOf(const Answer& answer);

// A fact's value, in the text form the snapshot keeps.
std::string factValue(const Json& scalar);

// Adds facts to an answer in the order they are read.
class FactList {
public:
    FactList& add(const std::string& name, const Json& value);
    [[nodiscard]] Facts take() { return std::move(facts_); }

private:
    Facts facts_;
};

}  // namespace refhost::compare
