// The host window that receives the plug-in's reports: message 1029 hands out a buffer,
// 1028 and 1030 show it. Under Wine a message-only window, either on a thread of its own
// that pumps messages (so that reports sent from any thread are answered) or on the
// thread that creates it, as a host usually has it; natively the plug-in's window
// stand-in, called on the sending thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hostsim/host_memory.h"

namespace hostsim {

struct WindowMessage {
    std::uint32_t message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::u16string text;  // the text in the report buffer when the message arrived
};

class HostWindow {
public:
    enum class Thread { Own, Caller };
    explicit HostWindow(Thread thread = Thread::Own);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    // The handle the host passes to PElectro.
    [[nodiscard]] std::uintptr_t handle() const;

    // Whether message 1029 hands out the buffer (true) or 0.
    void setGivesBuffer(bool gives) { givesBuffer_ = gives; }
    // Called on the window's thread for every message after it is recorded.
    void setHandler(std::function<void(const WindowMessage&)> handler);

    [[nodiscard]] std::vector<WindowMessage> messages() const;
    // The texts shown through message 1028.
    [[nodiscard]] std::vector<std::u16string> reports() const;
    void clear();

    // The buffer message 1029 hands out.
    [[nodiscard]] const char16_t* buffer() const { return buffer_; }

    // Handles one message the way the window procedure does; the result of the message.
    std::intptr_t receive(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

    struct Native;
    struct Win32;

private:
    mutable std::mutex lock_;
    std::vector<WindowMessage> messages_;
    std::function<void(const WindowMessage&)> handler_;
    bool givesBuffer_ = true;
    // The host's buffer, 10000 units that end against a guard page.
    GuardedBlock bufferBlock_{10000 * sizeof(char16_t)};
    char16_t* buffer_ = reinterpret_cast<char16_t*>(bufferBlock_.data());
    std::unique_ptr<Native> native_;
    std::unique_ptr<Win32> win32_;
};

}  // namespace hostsim
