// The frame's answers: the identity at every length a host may give, and the three small
// exports.
#include <array>

#include "refhost/compare/questions.h"
#include "refhost/validate/checks/floating_point.h"

namespace refhost::compare::groups {
namespace {

constexpr std::uint8_t kUntouched = 0xEE;

// Identity with every maximum length `length`: each string's length byte, its characters,
// and whether the byte after them was left as the host had it.
Facts identityAt(const hostsim::Exports& api, std::uint32_t length) {
    std::array<std::array<std::uint8_t, 258>, 5> buffers{};
    for (auto& b : buffers) b.fill(kUntouched);
    const auto at = [&](std::size_t i) { return reinterpret_cast<hostsim::Slot>(buffers[i].data()); };
    api.Identity(at(0), length, at(1), length, at(2), length, at(3), length, at(4), length);
    FactList facts;
    for (std::size_t i = 0; i < buffers.size(); ++i) {
        const std::uint8_t l = buffers[i][0];
        const std::string n = "string " + std::to_string(i + 1);
        facts.add(n + " length", static_cast<int>(l));
        facts.add(n, std::string(reinterpret_cast<const char*>(buffers[i].data() + 1), l));
        facts.add(n + ", the byte after it", buffers[i][l + 1u] == kUntouched ? "untouched" : "written");
    }
    return facts.take();
}

// `call`'s result, and whether it left the thread's floating-point state as it found it.
template <class Call>
Facts keepingFloatingPoint(Call call) {
    const validate::FloatingPoint before = validate::readFloatingPoint();
    const int result = call();
    const validate::FloatingPoint after = validate::readFloatingPoint();
    return FactList()
        .add("result", result)
        .add("floating-point state", validate::floatingPointProblems(before, after) == 0 ? "kept" : "changed")
        .take();
}

}  // namespace

std::vector<Question> frame(Session& session) {
    const hostsim::Exports& api = session.plugin().api();
    std::vector<Question> out;
    for (const std::uint32_t length : {0U, 1U, 255U, 256U}) {
        out.push_back({{.call = "Identity", .question = "maximum length " + std::to_string(length)},
                       [&api, length] { return identityAt(api, length); }});
    }
    out.push_back({{.call = "GetTypOp", .question = "no arguments"},
                   [&api] { return keepingFloatingPoint([&] { return static_cast<int>(api.GetTypOp()); }); }});
    out.push_back({{.call = "RInCompo", .question = "four zero slots"}, [&api] {
                       return keepingFloatingPoint([&] { return static_cast<int>(api.RInCompo(0, 0, 0, 0)); });
                   }});
    out.push_back({{.call = "CalCompo", .question = "29 zero slots"}, [&api] {
                       return keepingFloatingPoint([&] {
                           return static_cast<int>(api.CalCompo(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
                       });
                   }});
    return out;
}

}  // namespace refhost::compare::groups
