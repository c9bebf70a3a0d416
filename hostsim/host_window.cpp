#include "hostsim/host_window.h"

#include <algorithm>

namespace hostsim {
namespace {
constexpr std::uint32_t kGetBuffer = 1029;
constexpr std::uint32_t kShow = 1028;
}  // namespace

std::intptr_t HostWindow::receive(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowMessage received{message, wParam, lParam, {}, std::nullopt};
    std::intptr_t result = 0;
    std::function<void(const WindowMessage&)> handler;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (message == kGetBuffer && givesBuffer_) {
            std::fill(buffer_, buffer_ + kBufferUnits, TextBuffer::kMarker);
            result = reinterpret_cast<std::intptr_t>(buffer_);
        }
        if (message != kGetBuffer && wParam == reinterpret_cast<std::uintptr_t>(buffer_)) {
            const auto end = std::find(buffer_, buffer_ + kBufferUnits, u'\0');
            received.text.assign(buffer_, end);
            const auto stray = std::find_if(end + (end == buffer_ + kBufferUnits ? 0 : 1), buffer_ + kBufferUnits,
                                            [](char16_t unit) { return unit != TextBuffer::kMarker; });
            if (stray != buffer_ + kBufferUnits) received.writtenPastText = static_cast<std::size_t>(stray - buffer_);
        }
        messages_.push_back(received);
        handler = handler_;
    }
    if (handler) handler(received);
    return result;
}

void HostWindow::setHandler(std::function<void(const WindowMessage&)> handler) {
    const std::lock_guard<std::mutex> guard(lock_);
    handler_ = std::move(handler);
}

std::vector<WindowMessage> HostWindow::messages() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return messages_;
}

std::vector<std::u16string> HostWindow::reports() const {
    std::vector<std::u16string> shown;
    // messages() takes the lock and returns a copy, so the loop needs no lock of its own; holding
    // lock_ here would deadlock.
    for (const WindowMessage& m : messages()) {
        if (m.message == kShow) shown.push_back(m.text);
    }
    return shown;
}

void HostWindow::clear() {
    const std::lock_guard<std::mutex> guard(lock_);
    messages_.clear();
}

}  // namespace hostsim
