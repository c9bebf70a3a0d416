// What a test can see of the plug-in's shared state from outside: whether PluginLock is
// free, and the language the text lookup uses now; and a way to keep the lock busy.
#pragma once

#include <future>
#include <string>
#include <thread>

#include "host_memory.h"
#include "host_window.h"

namespace host {

// True when another thread can take PluginLock (through a locking export) at once.
bool lockIsFree();

// The label of a rotary switch's position control: text 81 in CurrentLanguage, read
// through TypeCompoVisual, which takes no lock. "?" when no rotary control came back.
std::u16string rotaryLabel();

// Holds PluginLock from a thread of its own, from construction until release(): a
// PElectro call whose report of a zero handle waits in the host window's handler. The
// plug-in is left detached from any window afterwards.
class LockHolder {
public:
    LockHolder();
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    // Lets the report, and so the lock, go; returns once PElectro has returned.
    void release();

private:
    HostWindow window_{HostWindow::Thread::Own};
    const LibraryTable table_{{{u"x.dll", 0}}};
    std::promise<void> entered_;
    std::promise<void> release_;
    std::thread holder_;
};

}  // namespace host
