/*
 * Takes in the messages sent to the host's window, answers the request for the report buffer and
 * records each message with the text the buffer then held. On both platforms the window procedure
 * finds its HostWindow from the handle and passes the message to receive, where the two halves
 * meet. lock_ guards the message list and the handler, because the thread that delivers a message
 * may not be the one that reads the record. The Windows half also runs a pump thread when the
 * window is to have one of its own.
 */
#include "hostsim/host_window.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>

#include <condition_variable>
#include <stdexcept>

#include "hostsim/bed_thread.h"
#else
#include "platform/native_host.h"
#endif

namespace host {
namespace {
constexpr std::uint32_t kGetBuffer = 1029;
constexpr std::uint32_t kShow = 1028;
}  // namespace

// The message is recorded before the handler runs, so a handler that calls messages() finds the
// message it was called for.
std::intptr_t HostWindow::receive(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    WindowMessage received{message, wParam, lParam, {}};
    std::intptr_t result = 0;
    std::function<void(const WindowMessage&)> handler;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (message == kGetBuffer && givesBuffer_) result = reinterpret_cast<std::intptr_t>(buffer_);
        // A message other than 1029 counts as a report when its wParam is the buffer's address;
        // for the rest the text stays empty.
        if (message != kGetBuffer && wParam == reinterpret_cast<std::uintptr_t>(buffer_)) {
            // The search is bounded by the buffer's 10000 units: text without a terminator is
            // taken whole instead of being read on into the guard page.
            const auto end = std::find(buffer_, buffer_ + 10000, u'\0');
            received.text.assign(buffer_, end);
        }
        messages_.push_back(received);
        // The handler is copied here and called once the lock is released. Called under it, a
        // handler that uses messages(), clear() or setHandler() would deadlock, as the mutex is
        // not recursive.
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

#ifdef _WIN32

// Empty, yet it must be defined: unique_ptr needs the complete type where the destructor is
// compiled.
struct HostWindow::Native {};

struct HostWindow::Win32 {
    HWND window = nullptr;
    std::unique_ptr<BedThread> pump;
    DWORD pumpThread = 0;
};

namespace {

LRESULT CALLBACK hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The user data is 0 until createMessageWindow has stored the owner, so what the system sends
    // during creation goes to DefWindowProcW. So do messages below WM_USER (1024); 1028 to 1030
    // lie above it.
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
    // Windows ties a window to the thread that creates it, so here the caller's thread has to pump
    // messages for reports sent from other threads to be answered.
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
    // The predicate covers a window made before this wait begins as well as a spurious wake-up.
    if (!created.wait_for(guard, kGetInTime, [&] { return done; })) {
        throw std::runtime_error("the host window was not made within 10 s of its thread's start");
    }
}

HostWindow::~HostWindow() {
    if (win32_->pump) {
        // WM_QUIT makes GetMessageW return 0, which ends the loop; the pump thread then destroys
        // the window itself, as Windows lets no other thread do it.
        PostThreadMessageW(win32_->pumpThread, WM_QUIT, 0, 0);
        win32_->pump.reset();  // waits for the pump to end
    } else {
        // Without a pump the same rule binds the caller: the HostWindow must be destroyed on the
        // thread that made it.
        DestroyWindow(win32_->window);
    }
}

std::uintptr_t HostWindow::handle() const { return reinterpret_cast<std::uintptr_t>(win32_->window); }

#else

struct HostWindow::Native {
    kovask::platform::NativeWindow window;
    HostWindow* owner;
};

struct HostWindow::Win32 {};

namespace {
std::intptr_t nativeProc(kovask::platform::NativeWindow* self, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
    // The window record is the first member of Native, so the handle finds its owner.
    return reinterpret_cast<HostWindow::Native*>(self)->owner->receive(message, wParam, lParam);
}
}  // namespace

HostWindow::HostWindow(Thread /*thread*/) : native_(std::make_unique<Native>(Native{{&nativeProc}, this})) {}

HostWindow::~HostWindow() = default;

// The handle is the address of the record inside the heap-held Native, so it is valid for as long
// as this HostWindow lives.
std::uintptr_t HostWindow::handle() const { return reinterpret_cast<std::uintptr_t>(&native_->window); }

#endif

}  // namespace host
