#include "hostsim/lock_probe.h"

#include <cstdio>

#include "hostsim/host_memory.h"
#include "hostsim/loader.h"

namespace hostsim {

// The host's variable SupImage is given; it outlives a thread left in SupImage.
struct LockProber::Variable {
    GuardedBlock block{sizeof(std::uintptr_t)};  // holds no bitmap
};

LockProber::LockProber(const Exports& api)
    : variable_(std::make_shared<Variable>()), api_(api), thread_("lock probe", BedThread::IfStuck::LeaveBehind) {}

void LockProber::ask() {
    // A thread still inside an earlier call gets no second one; the next answer() then judges the
    // earlier call.
    if (!thread_.returned(std::chrono::milliseconds(0))) return;
    // The copied pointer keeps the variable alive for a thread left behind after the prober is
    // gone.
    thread_.hand([variable = variable_, api = &api_] {
        variable->block.fill(std::byte{0});
        api->SupImage(variable->block.address());
    });
}

bool LockProber::answered() const { return thread_.returned(std::chrono::milliseconds(0)); }

LockAnswer LockProber::answer(std::chrono::milliseconds time) {
    if (!thread_.tookUp(kGetInTime)) return LockAnswer::NotAsked;
    return thread_.returned(time) ? LockAnswer::Got : LockAnswer::NotGot;
}

bool LockProber::through(std::chrono::milliseconds time) {
    ask();
    const LockAnswer got = answer(time);
    if (got == LockAnswer::NotAsked) throw TestBedFault(describe(got, "the probe", kGetInTime));
    return got == LockAnswer::Got;
}

std::string describe(LockAnswer answer, const std::string& when, std::chrono::milliseconds time) {
    // An untaken probe was waited for during kGetInTime, whatever `time` the caller gave.
    if (answer == LockAnswer::NotAsked) time = kGetInTime;
    char waited[32];
    // %g drops trailing zeros: 1500 ms reads "1.5 s", 2000 ms "2 s".
    std::snprintf(waited, sizeof(waited), "%g s", static_cast<double>(time.count()) / 1000.0);
    switch (answer) {
        case LockAnswer::Got:
            return "after " + when + " another thread got PluginLock";
        case LockAnswer::NotGot:
            return "after " + when + " another thread asked for PluginLock and did not get it within " +
                   std::string(waited);
        case LockAnswer::NotAsked:
            break;
    }
    return "after " + when + " the test bed's lock probe thread did not take up its probe within " +
           std::string(waited) + ": a fault of the machine running the tests, not of the plug-in";
}

}  // namespace hostsim
