// Raised errors natively: C++ exceptions, the plug-in's platform layer's and the value-text
// library's among them.
#include <exception>

#include "hostsim/faults.h"
#include "pelmorad_fault.h"
#include "platform/raised.h"

namespace hostsim {

namespace {
struct ForeignFault {
    std::uint32_t code;
};
}  // namespace

void raiseForeign(std::uint32_t code) { throw ForeignFault{code}; }

std::optional<Caught> catchFault(const std::function<void()>& body, const RaiseWatch& watch) {
    std::optional<Caught> caught;
    try {
        body();
    } catch (const kovask::platform::RaisedError& error) {
        caught = Caught{error.code, 0, std::nullopt, false};
    } catch (const ForeignFault& fault) {
        caught = Caught{fault.code, 0, std::nullopt, false};
    } catch (const pelmorad::ValueTextFault& fault) {
        caught = Caught{fault.code(), 0, std::nullopt, false};
    }
    if (caught && watch) watch(caught->code);
    return caught;
}

}  // namespace hostsim
