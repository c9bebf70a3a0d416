// PluginLock held by another thread for as long as a test needs: an attach whose error
// report the host window keeps waiting in its handler until release().
#pragma once

#include <atomic>
#include <future>
#include <memory>

#include "hostsim/bed_thread.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"

namespace hostsim {

class LockHolder {
public:
    // Returns once the other thread holds the lock; throws TestBedFault when a thread of
    // the test bed does not start or take up the attach, and std::runtime_error when the
    // attach's report does not arrive within kGetInTime. HostWindow is the holder's
    // window until the holder goes, which leaves the plug-in attached to no window.
    LockHolder();
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Lets the report return, so that the attach leaves the lock; waits for that (an
    // attach that does not come back within kGetInTime stops the program).
    void release();

private:
    HostWindow window_;
    LibraryTable table_;
    std::atomic<bool> reported_{false};
    std::promise<void> entered_;
    std::promise<void> release_;
    bool released_ = false;
    std::unique_ptr<BedThread> holder_;
};

}  // namespace hostsim
