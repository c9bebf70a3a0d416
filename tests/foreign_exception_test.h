// The host's side of the foreign exceptions, shared by the common cases and the Windows-only
// ones: the codes the host and the value-text library raise, and a host window that raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "hostsim/fixture.h"

namespace foreign_exception_test {

inline constexpr std::uint32_t kHostFault = 0xE0001028;
inline constexpr std::uint32_t kValueTextFault = 0xE0504C4D;

// A host window on the calling thread, as a host has it, whose procedure raises a fault
// of its own when it is asked to show a report.
class RaisingWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.setHandler([this](const hostsim::WindowMessage& m) {
            if (m.message == 1028 && raiseOnShow) hostsim::raiseForeign(kHostFault);
        });
        hostsim::plugin().api().PElectro(0, window.handle(), 9, 0, 0);
    }
    void TearDown() override { hostsim::detachWindow(); }

    hostsim::HostWindow window{hostsim::HostWindow::Thread::Caller};
    bool raiseOnShow = true;
};

}  // namespace foreign_exception_test
