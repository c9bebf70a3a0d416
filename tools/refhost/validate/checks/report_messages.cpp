/*
 * Judges and words the messages a host window received. isReport checks number, order and
 * parameters of the messages and leaves the text to reportText; describe and reportExpected give
 * the two sides of a failed verdict.
 */
#include "refhost/validate/checks/report_messages.h"

#include "hostsim/text_conversion.h"
#include "refhost/host/library_texts.h"

namespace refhost::validate {
namespace {

// In "0101;lib.dll; Handle=0, error = 1" the name starts at 5 and the next ";" is at 12; all from
// there on must equal "; " and the condition. An empty name fails.
bool reportText(const std::string& text, std::string_view condition) {
    constexpr std::string_view kPrefix = "0101;";
    if (!text.starts_with(kPrefix)) return false;
    const std::size_t nameEnd = text.find(';', kPrefix.size());
    return nameEnd != std::string::npos && nameEnd > kPrefix.size() &&
           std::string_view(text).substr(nameEnd) == "; " + std::string(condition);
}

}  // namespace

std::string describe(const std::vector<hostsim::WindowMessage>& messages) {
    std::string out;
    for (const hostsim::WindowMessage& m : messages) {
        out += (out.empty() ? "" : ", ") + std::to_string(m.message);
        if (m.message == 1029) out += " (wParam " + std::to_string(m.wParam) + ")";
        if (!m.text.empty()) out += " " + shown(m.text);
        if (m.writtenPastText) out += " and unit " + std::to_string(*m.writtenPastText) + " written past its NUL";
    }
    return out.empty() ? "no message" : out;
}

bool isReport(const std::vector<hostsim::WindowMessage>& messages, const hostsim::HostWindow& window,
              std::string_view condition) {
    // Exactly three, so a report sent twice or a stray message beside it fails.
    if (messages.size() != 3) return false;
    const auto buffer = reinterpret_cast<std::uintptr_t>(window.buffer());
    // The text is judged in message 1028 alone; for 1030 the buffer's address is enough.
    return messages[0].message == 1029 && messages[0].wParam == 10000 && messages[0].lParam == 0 &&
           messages[1].message == 1028 && messages[1].wParam == buffer && messages[1].lParam == 0 &&
           messages[2].message == 1030 && messages[2].wParam == buffer && messages[2].lParam == 0 &&
           reportText(hostsim::utf8(messages[1].text), condition) && !messages[1].writtenPastText;
}

std::string reportExpected(std::string_view condition) {
    return "1029 (wParam 10000), 1028 and 1030 with \"0101;<file>; " + std::string(condition) +
           "\", nothing after its NUL";
}

}  // namespace refhost::validate
