// Raised errors natively: C++ exceptions, the plug-in's platform layer's and the value-text
// library's among them.
#include <exception>

#include "hostsim/faults.h"
#include "pelmorad_fault.h"
#include "platform/raised.h"

namespace host {

namespace {
struct ForeignFault {
    std::uint32_t code;
};
}  // namespace

void raiseForeign(std::uint32_t code) { throw ForeignFault{code}; }

std::optional<std::uint32_t> catchRaised(const std::function<void()>& body) {
    try {
        body();
    } catch (const kovask::platform::RaisedError& error) {
        return error.code;
    } catch (const ForeignFault& fault) {
        return fault.code;
    } catch (const pelmorad::ValueTextFault& fault) {
        return fault.code();
    }
    return std::nullopt;
}

}  // namespace host
