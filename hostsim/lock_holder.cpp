#include "hostsim/lock_holder.h"

#include <stdexcept>

#include "hostsim/loader.h"

namespace hostsim {

LockHolder::LockHolder() : window_(HostWindow::Thread::Own), table_({{u"x.dll", 0}}) {
    auto released = release_.get_future().share();
    window_.setHandler([this, released](const WindowMessage& m) {
        // Only the first report may pass: a second set_value() on entered_ would throw.
        if (m.message != 1028 || reported_.exchange(true)) return;
        entered_.set_value();
        released.wait();
    });
    const auto& api = plugin().api();
    api.PElectro(1, window_.handle(), 9, 0, 0);
    holder_ = std::make_unique<BedThread>("lock holder");
    holder_->hand([this, &api] { api.PElectro(1, window_.handle(), 9, table_.reference(), 0); });
    try {
        holder_->takesUp();
        if (entered_.get_future().wait_for(kGetInTime) != std::future_status::ready) {
            throw std::runtime_error("the lock holder's attach did not report within 10 s");
        }
    } catch (...) {
        // No destructor runs after a throwing constructor.
        release();  // the attach, should it come late, is let through
        throw;
    }
}

LockHolder::~LockHolder() {
    release();
    plugin().api().PElectro(0, 0, 9, 0, 0);
}

void LockHolder::release() {
    if (released_) return;
    released_ = true;
    release_.set_value();
    holder_.reset();  // waits for the attach to come back
}

}  // namespace hostsim
