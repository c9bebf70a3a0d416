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
    std::optional<std::uint32_t> code;
    try {
        body();
    } catch (const kovask::platform::RaisedError& error) {
        code = error.code;
    } catch (const ForeignFault& fault) {
        code = fault.code;
    } catch (const pelmorad::ValueTextFault& fault) {
        code = fault.code();
    }
    if (!code) return std::nullopt;
    if (watch) watch(*code);
    Caught caught;
    caught.code = *code;
    return caught;
}

}  // namespace hostsim
