// The fixture's reports: the shared channel's, or, with a fault of the channel asked for,
// one that breaks the channel's rule.
#include <cstring>

#include "fixture_library/fixture_library.h"
#include "plugin/channel.h"

namespace fixture {
namespace {

// The window the reports go to, as the shared channel keeps it (under the lock).
std::uintptr_t reportWindow = 0;

bool channelFaulty() {
    return faulty(Fault::ReportPastNul) || faulty(Fault::ReportOrder) || faulty(Fault::ReportWithoutBuffer);
}

}  // namespace

void setReportWindow(std::uintptr_t window) {
    reportWindow = window;
    kovask::setHostWindow(window);
}

void report(std::u16string_view text) {
    if (faulty(Fault::ForeignConverted)) return convertingForeign([text] { kovask::reportToHost(text); });
    if (faulty(Fault::ForeignKeepsLock)) {
        // Taken and left by hand, not counted on the call's unwind frame: an exception out of
        // the host's window skips the leaving.
        kovask::platform::lockEnter();
        kovask::reportToHost(text);
        kovask::platform::lockLeave();
        return;
    }
    if (!channelFaulty()) return kovask::reportToHost(text);
    if (reportWindow == 0) return;
    const std::uintptr_t buffer = kovask::platform::sendMessage(reportWindow, 1029, 10000, 0);
    if (buffer != 0) {
        auto* target = reinterpret_cast<char16_t*>(buffer);  // NOLINT: the host hands out an address
        std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
        target[text.size()] = u'\0';
        if (faulty(Fault::ReportPastNul)) target[text.size() + 1] = u'x';
    } else if (!faulty(Fault::ReportWithoutBuffer)) {
        return;
    }
    const bool reversed = faulty(Fault::ReportOrder);
    kovask::platform::sendMessage(reportWindow, reversed ? 1030 : 1028, buffer, 0);
    kovask::platform::sendMessage(reportWindow, reversed ? 1028 : 1030, buffer, 0);
}

}  // namespace fixture
