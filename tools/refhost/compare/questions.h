// The questions a snapshot asks a library, the same way every time, in groups: each group is
// asked in a process of its own, so that a crash or a hang takes one answer with it, not
// the snapshot, and no process meets more raised errors than a host thread survives.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "refhost/compare/answers.h"
#include "refhost/host/session.h"

namespace refhost::compare {

struct Question {
    Answer asked;  // the call, kind, language and question; no facts yet
    std::function<Facts()> ask;
};

// The groups in the order the snapshot lists them: the frame, the palette, each kind, the
// errors, and the reports of a library attached without the value-text library.
std::vector<std::string> groupsFor(std::uint32_t kinds);

// Whether `group` is asked with the value-text library in the library table.
bool readsValues(const std::string& group);

// The questions of `group`, asked of `session`; an unknown group has none.
std::vector<Question> questionsOf(const std::string& group, Session& session);

// The codes a snapshot asks beside the languages the host knows: ones no library has.
inline constexpr std::uint16_t kForeignCodes[] = {0, 1036, 65535};

namespace groups {
std::vector<Question> frame(Session& session);
std::vector<Question> palette(Session& session);
std::vector<Question> kind(Session& session, std::uint16_t kind);
std::vector<Question> errors(Session& session);
std::vector<Question> reports(Session& session);
}  // namespace groups

// The items of the library's catalogue; none when it gives no catalogue that parses.
std::uint32_t kindsOf(Session& session);
// Values joined into a value list, each followed by ";".
std::string valueList(const std::vector<std::string>& values);

// The facts every group reads the same way.
Json raisedFact(const std::optional<std::uint32_t>& raised);  // "0xC000008C", or null
Json reportsFact(const std::vector<std::string>& reports);    // the texts joined by " | ", or null
// `after` as `before` plus what the call added: "s+12", "s-1".
std::string relative(const char* name, int before, int after);

}  // namespace refhost::compare
