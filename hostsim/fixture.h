// What most tests start from: the plug-in attached to a host window on its own thread,
// with the stand-in value-text library in the host's table.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "hostsim/lock_probe.h"
#include "hostsim/position_control.h"

namespace hostsim {

// Sets HostWindow to 0 (an attach with no table changes nothing else).
inline void detachWindow() { plugin().api().PElectro(0, 0, 9, 0, 0); }

// The thread that probes PluginLock for every test, started before the first test (main
// asks for it) so that a probe waits only for the plug-in.
inline LockProber& lockProber() {
    // Made after the plug-in is loaded, so gone (its thread joined) before it is unloaded.
    static LockProber prober(plugin().api());
    return prober;
}

// Whether another thread gets PluginLock (through SupImage, which changes nothing here)
// within kGetInTime; a probe its thread did not take up fails as the test bed's fault.
inline ::testing::AssertionResult lockIsFree() {
    LockProber& prober = lockProber();
    prober.ask();
    const LockAnswer answer = prober.answer(kGetInTime);
    if (answer == LockAnswer::Got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(answer, "the test's calls", kGetInTime);
}

// The label of a rotary switch's position control: text 81 in CurrentLanguage, which
// shows the language that the plug-in holds without changing it (an unknown code reads
// as English).
inline std::u16string positionControlLabel() {
    const PositionControl control = positionControl(plugin().api());
    EXPECT_EQ(control.type, 3);
    return control.label;
}

class AttachedPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<HostWindow>();
        attach(u"pelmorad.dll", plugin().loadValueLibrary("pelmorad"), 9);
    }

    // The window dies with the test: the plug-in must not keep reporting to it.
    void TearDown() override { detachWindow(); }

    // Attaches with a table that holds only the value-text library `name` at `handle`.
    void attach(const std::u16string& name, std::uint32_t handle, std::uint16_t language) {
        const LibraryTable table({{name, handle}});
        api().PElectro(0x1234, window->handle(), language, table.reference(), 0);
    }

    static const Exports& api() { return plugin().api(); }

    std::unique_ptr<HostWindow> window;
};

}  // namespace hostsim
