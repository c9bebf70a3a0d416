// The host's window natively: a window record of the plug-in's platform layer whose
// procedure hands each message to the HostWindow.
#include "hostsim/host_window.h"
#include "platform/native_host.h"

namespace hostsim {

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

std::uintptr_t HostWindow::handle() const { return reinterpret_cast<std::uintptr_t>(&native_->window); }

}  // namespace hostsim
