#include "hostsim/lock_holder.h"

#include "hostsim/loader.h"

namespace host {

LockHolder::LockHolder() : window_(HostWindow::Thread::Own), table_({{u"x.dll", 0}}) {
    auto released = release_.get_future().share();
    window_.setHandler([this, released](const WindowMessage& m) {
        if (m.message != 1028 || reported_.exchange(true)) return;
        entered_.set_value();
        released.wait();
    });
    const auto& api = plugin().api();
    api.PElectro(1, window_.handle(), 9, 0, 0);
    holder_ = std::thread([this, &api] { api.PElectro(1, window_.handle(), 9, table_.reference(), 0); });
    entered_.get_future().wait();
}

LockHolder::~LockHolder() {
    release();
    plugin().api().PElectro(0, 0, 9, 0, 0);
}

void LockHolder::release() {
    if (!holder_.joinable()) return;
    release_.set_value();
    holder_.join();
}

}  // namespace host
