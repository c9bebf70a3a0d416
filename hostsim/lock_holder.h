// PluginLock held by another thread for as long as a test needs: an attach whose error
// report the host window keeps waiting in its handler until release().
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"

namespace host {

class LockHolder {
public:
    // Returns once the other thread holds the lock. HostWindow is the holder's window
    // until the holder goes, which leaves the plug-in attached to no window.
    LockHolder();
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Lets the report return, so that the attach leaves the lock; waits for that.
    void release();

private:
    HostWindow window_;
    LibraryTable table_;
    std::atomic<bool> reported_{false};
    std::promise<void> entered_;
    std::promise<void> release_;
    std::thread holder_;
};

}  // namespace host
