// The one host session of the reference host's tests: the plug-in beside the test program,
// attached in English.
#pragma once

#include "refhost/host/session.h"

namespace refhost {

inline Session& attachedSession() {
    static Session attached("", 9);
    return attached;
}

}  // namespace refhost
