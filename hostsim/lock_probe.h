// PluginLock as a host sees it. Natively the plug-in's system table tells how often the
// calling thread holds it. Windows tells nobody, so there another thread tries to take
// it: through SupImage, which holds the lock for its whole call and, on a variable that
// holds no bitmap, changes nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "hostsim/bed_thread.h"
#include "hostsim/exports.h"

namespace hostsim {

// How often the calling thread holds PluginLock now; nothing under Windows.
std::optional<std::uint32_t> lockDepth();

// What became of a probe: its thread asked for PluginLock and got it; asked and did not
// get it in the time given; or did not even take up the probe (the test bed's fault).
enum class LockAnswer { Got, NotGot, NotAsked };

// A thread kept for probing PluginLock again and again, started before the calls it
// watches: a probe then waits for the plug-in, never for a thread to start.
class LockProber {
public:
    // Throws TestBedFault when the thread does not start (two tries).
    explicit LockProber(const Exports& api);

    // The thread calls SupImage now. While an earlier SupImage has not come back, the
    // thread stays in that one, which answers the same question.
    void ask();
    // Whether the SupImage asked for last has come back, at once: for a check that
    // another thread must still be waiting.
    [[nodiscard]] bool answered() const;
    // What became of the last ask, waiting up to kGetInTime for the thread to take it up
    // (into SupImage, where it asks for the lock) and then up to `time` for SupImage to
    // come back. A short `time` checks that the lock is still held.
    LockAnswer answer(std::chrono::milliseconds time);
    // ask() and answer(); whether the lock was got. A probe the thread did not take up
    // throws TestBedFault.
    bool through(std::chrono::milliseconds time);

private:
    struct Variable;
    std::shared_ptr<Variable> variable_;
    const Exports& api_;
    BedThread thread_;
};

// A sentence about a probe that did not get the lock in `time`, `when` saying after what:
// the plug-in's fault or the test bed's, with the time waited.
std::string describe(LockAnswer answer, const std::string& when, std::chrono::milliseconds time);

}  // namespace hostsim
