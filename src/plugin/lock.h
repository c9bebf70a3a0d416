// PluginLock held for a scope. Each entry is counted on the call's unwind frame, so that
// an exception that skips C++ destructors still leaves the lock as often as it entered.
#pragma once

#include "platform/platform.h"

namespace kovask {

class PluginLockGuard {
public:
    explicit PluginLockGuard(platform::UnwindFrame& frame) : frame_(frame) {
        platform::lockEnter();
        ++frame_.lockDepth;
    }
    ~PluginLockGuard() {
        --frame_.lockDepth;
        platform::lockLeave();
    }
    PluginLockGuard(const PluginLockGuard&) = delete;
    PluginLockGuard& operator=(const PluginLockGuard&) = delete;

private:
    platform::UnwindFrame& frame_;
};

}  // namespace kovask
