#include "hostsim/lock_probe.h"

#include <atomic>
#include <future>
#include <thread>

#include "hostsim/host_memory.h"
#include "hostsim/loader.h"

namespace host {

std::optional<std::uint32_t> lockDepth() {
#ifdef _WIN32
    return std::nullopt;
#else
    return plugin().system().lockDepth();
#endif
}

namespace {
constexpr auto kStartTime = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(1);
}  // namespace

struct LockProbe::State {
    GuardedBlock variable{sizeof(std::uintptr_t)};  // holds no bitmap
    std::promise<void> done;
    std::shared_future<void> finished = done.get_future().share();
};

LockProbe::LockProbe() : LockProbe(plugin().api()) {}

LockProbe::LockProbe(const Exports& api) : state_(std::make_shared<State>()) {
    state_->variable.fill(std::byte{0});
    auto started = std::make_shared<std::promise<void>>();
    std::future<void> onItsWay = started->get_future();
    std::thread([state = state_, &api, started] {
        started->set_value();
        api.SupImage(state->variable.address());
        state->done.set_value();
    }).detach();
    // A start that is lost makes through() say no; it must not hold the caller.
    (void)onItsWay.wait_for(kStartTime);
}

bool LockProbe::through(std::chrono::milliseconds time) {
    return state_->finished.wait_for(time) == std::future_status::ready;
}

struct LockProber::State {
    GuardedBlock variable{sizeof(std::uintptr_t)};  // holds no bitmap
    const Exports* api = nullptr;
    std::atomic<unsigned> asked{0};
    std::atomic<unsigned> answered{0};
    std::atomic<unsigned> serving{0};  // the thread that answers; one that starts late leaves
    std::atomic<bool> running{false};
};

LockProber::LockProber(const Exports& api) : state_(std::make_shared<State>()) {
    state_->variable.fill(std::byte{0});
    state_->api = &api;
    for (unsigned attempt = 1; !state_->running; ++attempt) {
        state_->serving = attempt;
        std::thread([state = state_, attempt] {
            if (state->serving != attempt) return;
            state->running = true;
            for (unsigned seen = 0; state->serving == attempt;) {
                const unsigned wanted = state->asked;
                if (wanted == seen) {
                    std::this_thread::sleep_for(kPoll);
                    continue;
                }
                state->api->SupImage(state->variable.address());
                state->answered = seen = wanted;
            }
        }).detach();
        const auto until = std::chrono::steady_clock::now() + kStartTime;
        while (!state_->running && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(kPoll);
    }
}

bool LockProber::through(std::chrono::milliseconds time) {
    const unsigned ticket = ++state_->asked;
    const auto until = std::chrono::steady_clock::now() + time;
    while (state_->answered < ticket) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(kPoll);
    }
    return true;
}

}  // namespace host
