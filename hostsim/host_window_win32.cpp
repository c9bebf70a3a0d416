// The host's window under Windows: a message-only window, on the caller's thread or on a
// pump thread of its own.
#include <windows.h>

#include <condition_variable>
#include <stdexcept>

#include "hostsim/bed_thread.h"
#include "hostsim/host_window.h"

namespace hostsim {

struct HostWindow::Native {};

struct HostWindow::Win32 {
    HWND window = nullptr;
    std::unique_ptr<BedThread> pump;
    DWORD pumpThread = 0;
};

namespace {

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<HostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (owner != nullptr && message >= WM_USER) return owner->receive(message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND createMessageWindow(HostWindow* owner) {
    static const wchar_t* const kClass = L"KovaskTestHost";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kClass;
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    HWND window =
        CreateWindowExW(0, kClass, L"host", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}

}  // namespace

HostWindow::HostWindow(Thread thread) : win32_(std::make_unique<Win32>()) {
    if (thread == Thread::Caller) {
        win32_->window = createMessageWindow(this);
        return;
    }
    // The pump's thread runs before the window is made on it; the window's creation is
    // waited for as long as any other thread that must get somewhere.
    std::mutex ready;
    std::condition_variable created;
    bool done = false;
    win32_->pump = std::make_unique<BedThread>("host window");
    win32_->pump->hand([&, this] {
        HWND window = createMessageWindow(this);
        {
            // Notified under the lock: once it is let go, the constructor may be gone.
            const std::lock_guard<std::mutex> guard(ready);
            win32_->window = window;
            win32_->pumpThread = GetCurrentThreadId();
            done = true;
            created.notify_one();
        }
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        DestroyWindow(window);
    });
    win32_->pump->takesUp();
    std::unique_lock<std::mutex> guard(ready);
    if (!created.wait_for(guard, kGetInTime, [&] { return done; })) {
        throw std::runtime_error("the host window was not made within 10 s of its thread's start");
    }
}

HostWindow::~HostWindow() {
    if (win32_->pump) {
        PostThreadMessageW(win32_->pumpThread, WM_QUIT, 0, 0);
        win32_->pump.reset();  // waits for the pump to end
    } else {
        DestroyWindow(win32_->window);
    }
}

std::uintptr_t HostWindow::handle() const { return reinterpret_cast<std::uintptr_t>(win32_->window); }

}  // namespace hostsim
