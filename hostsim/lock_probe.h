// PluginLock as a host sees it. Natively the plug-in's system table tells how often the
// calling thread holds it. Windows tells nobody, so there another thread tries to take
// it: through SupImage, which holds the lock for its whole call and, on a variable that
// holds no bitmap, changes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "hostsim/exports.h"

namespace host {

// How often the calling thread holds PluginLock now; nothing under Windows.
std::optional<std::uint32_t> lockDepth();

// Another thread that calls SupImage from the moment the probe is made.
class LockProbe {
public:
    // Returns once the other thread is on its way into the plug-in (the test program's,
    // or the library whose exports are `api`).
    LockProbe();
    explicit LockProbe(const Exports& api);

    // Whether the other thread has come back out of SupImage within `time`: not while
    // some other thread holds PluginLock. A thread that never gets the lock is left
    // waiting, so that the caller can fail instead of waiting with it.
    bool through(std::chrono::milliseconds time);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// A thread kept for probing PluginLock again and again, through SupImage as LockProbe
// does: one thread for all the probes of a program, where each LockProbe starts a thread
// of its own. Under Wine, now and then a thread's start is lost among many; a prober that
// does not start within 5 s is started again.
class LockProber {
public:
    explicit LockProber(const Exports& api);

    // Whether the thread's next SupImage comes back within `time`. Once one has not, the
    // thread stays in it, and every later probe says no.
    bool through(std::chrono::milliseconds time);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace host
