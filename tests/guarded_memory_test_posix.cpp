// Natively the guard page ends the process: the touch runs in a child that must die.
#include <gtest/gtest.h>

#include "tests/guarded_memory_test.h"

void guarded_memory_test::expectFaultAtTheGuard(const std::function<void()>& touch, const char* what) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(touch(), "") << what;
}
