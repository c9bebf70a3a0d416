// What the log says of the machine a run was made on, natively.
#include <sys/utsname.h>

#include <thread>

#include "refhost/validate/report/run.h"

namespace refhost::validate {

Machine thisMachine() {
    Machine machine;
    utsname names{};
    uname(&names);
    machine.system = std::string(names.sysname) + " " + names.release;
    machine.processor =
        std::string(names.machine) + ", " + std::to_string(std::thread::hardware_concurrency()) + " processors";
    return machine;
}

}  // namespace refhost::validate
