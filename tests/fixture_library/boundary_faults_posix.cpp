// The faults of the call boundary natively, where the errors are C++ exceptions that carry
// no flags, and a foreign exception comes out of the host's window as the platform layer's
// ForeignException.
#include <new>

#include "fixture_library/fixture_library.h"

namespace fixture {

void raiseContinuable(std::uint32_t code) { kovask::platform::raiseError(code); }

void convertingForeign(const std::function<void()>& call) {
    try {
        call();
    } catch (const kovask::platform::ForeignException&) {
        throw std::bad_alloc();
    }
}

}  // namespace fixture
