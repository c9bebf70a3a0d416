// The lingering process natively: sleep, with every descriptor the caller has.
#include <spawn.h>

#include "fixture_library/fixture_library.h"

extern char** environ;

namespace fixture {

void startLingeringProcess() {
    char program[] = "/bin/sleep";
    char seconds[] = "30";
    char* argv[] = {program, seconds, nullptr};
    pid_t child = 0;
    posix_spawn(&child, program, nullptr, nullptr, argv, environ);
}

}  // namespace fixture
