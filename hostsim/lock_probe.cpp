#include "lock_probe.h"

#include <future>
#include <thread>

#include "host_memory.h"
#include "loader.h"

namespace host {

std::optional<std::uint32_t> lockDepth() {
#ifdef _WIN32
    return std::nullopt;
#else
    return plugin().system().lockDepth();
#endif
}

struct LockProbe::State {
    GuardedBlock variable{sizeof(std::uintptr_t)};  // holds no bitmap
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();
};

LockProbe::LockProbe() : state_(std::make_shared<State>()) {
    state_->variable.fill(std::byte{0});
    std::promise<void> started;
    std::future<void> onItsWay = started.get_future();
    std::thread([state = state_, started = std::move(started)]() mutable {
        started.set_value();
        plugin().api().SupImage(state->variable.address());
        state->done.set_value();
    }).detach();
    onItsWay.wait();
}

bool LockProbe::through(std::chrono::milliseconds time) {
    return state_->finished.wait_for(time) == std::future_status::ready;
}

}  // namespace host
