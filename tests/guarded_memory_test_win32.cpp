// Under Windows the guard page raises an access violation, which the host catches.
#include <gtest/gtest.h>

#include "hostsim/faults.h"
#include "tests/guarded_memory_test.h"

void guarded_memory_test::expectFaultAtTheGuard(const std::function<void()>& touch, const char* what) {
    EXPECT_EQ(hostsim::catchRaised(touch), 0xC0000005u) << what;
}
