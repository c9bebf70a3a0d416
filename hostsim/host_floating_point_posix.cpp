// Natively the Pascal host's setting is never taken for a whole run: a trap would end the
// test program with SIGFPE. HostControlWord takes it for one scope, on x86.
#include "hostsim/host_floating_point.h"
#include "hostsim/x87_setting.h"

namespace hostsim {

bool takeHostFloatingPointSetting() { return false; }

bool pascalFloatingPoint() { return false; }

HostControlWord::HostControlWord(std::uint16_t control) {
    x87_setting::store(control_, mxcsr_);
    x87_setting::load(control, kPascalMxcsr);
}

HostControlWord::~HostControlWord() {
    x87_setting::reset();
    x87_setting::load(control_, mxcsr_);
}

}  // namespace hostsim
