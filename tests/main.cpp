#include <gtest/gtest.h>

#include <cstdio>

#include "hostsim/fixture.h"
#include "hostsim/host_floating_point.h"
#include "hostsim/loader.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (hostsim::takeHostFloatingPointSetting()) {
        std::printf("host floating point: x87 control word 0x%04X, MXCSR 0x%04X on every thread\n",
                    hostsim::kPascalControlWord, hostsim::kPascalMxcsr);
    }
    hostsim::plugin();  // stops here, with the reason, when the plug-in cannot be loaded
    try {
        hostsim::lockProber();  // its thread runs before the first test's calls
    } catch (const hostsim::TestBedFault& fault) {
        std::fprintf(stderr, "%s\n", fault.what());
        return 1;
    }
    return RUN_ALL_TESTS();
}
