// What most tests start from: the plug-in attached to a host window on its own thread,
// with the stand-in value-text library in the host's table.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_window.h"
#include "hostsim/loader.h"
#include "hostsim/position_control.h"

namespace host {

// Sets HostWindow to 0 (an attach with no table changes nothing else).
inline void detachWindow() { plugin().api().PElectro(0, 0, 9, 0, 0); }

// True when another thread can take PluginLock (through a locking export) at once. The
// thread is left behind when the lock stays taken, so that the test fails instead of
// waiting for ever. It stores language 9 on the way.
inline bool lockIsFree() {
    auto answer = std::make_shared<std::promise<bool>>();
    auto future = answer->get_future();
    std::thread([answer] {
        const TextBuffer buffer(300);
        plugin().api().GetCompo(buffer.address(), 300, 9, 0);
        answer->set_value(buffer.text().substr(0, 13) == u"PCommutators;");
    }).detach();
    return future.wait_for(std::chrono::seconds(5)) == std::future_status::ready && future.get();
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

}  // namespace host
