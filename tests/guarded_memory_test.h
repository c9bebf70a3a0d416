// How a touch of the memory past a guarded block shows on each platform.
#pragma once

#include <functional>

namespace guarded_memory_test {

// Expects `touch` to stop at the guard page: a raised access violation under Windows, the
// death of the process natively (a child of the test, in the thread-safe style).
void expectFaultAtTheGuard(const std::function<void()>& touch, const char* what);

}  // namespace guarded_memory_test
