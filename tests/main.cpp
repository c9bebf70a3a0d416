#include <gtest/gtest.h>

#include "loader.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    host::plugin();  // stops here, with the reason, when the plug-in cannot be loaded
    return RUN_ALL_TESTS();
}
