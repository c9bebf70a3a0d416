#include "hostsim/host_window.h"

#include <algorithm>

namespace hostsim {
namespace {
constexpr std::uint32_t kGetBuffer = 1029;
constexpr std::uint32_t kShow = 1028;
}  // namespace

std::intptr_t HostWindow::receive(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowMessage received{message, wParam, lParam, {}};
    std::intptr_t result = 0;
    std::function<void(const WindowMessage&)> handler;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (message == kGetBuffer && givesBuffer_) result = reinterpret_cast<std::intptr_t>(buffer_);
        if (message != kGetBuffer && wParam == reinterpret_cast<std::uintptr_t>(buffer_)) {
            const auto end = std::find(buffer_, buffer_ + 10000, u'\0');
            received.text.assign(buffer_, end);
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
