#include "plugin/channel.h"

#include <cstring>

#include "platform/platform.h"

namespace kovask {
namespace {
constexpr std::uint32_t kMessageGetBuffer = 1029;  // WM_USER + 5
constexpr std::uint32_t kMessageShow = 1028;       // WM_USER + 4
constexpr std::uint32_t kMessageShown = 1030;      // WM_USER + 6
constexpr std::uintptr_t kBufferRequest = 10000;

// The window that receives the reports: written and read under PluginLock only.
std::uintptr_t HostWindow = 0;
}  // namespace

void setHostWindow(std::uintptr_t window) { HostWindow = window; }

void reportToHost(std::u16string_view text) {
    const std::uintptr_t window = HostWindow;
    if (window == 0) return;
    const std::uintptr_t buffer = platform::sendMessage(window, kMessageGetBuffer, kBufferRequest, 0);
    if (buffer == 0) return;
    auto* target = reinterpret_cast<char16_t*>(buffer);  // NOLINT: the host hands out an address
    std::memcpy(target, text.data(), text.size() * sizeof(char16_t));
    target[text.size()] = u'\0';
    platform::sendMessage(window, kMessageShow, buffer, 0);
    platform::sendMessage(window, kMessageShown, buffer, 0);
}

}  // namespace kovask
