// What a check's process says of a fault that ends it, before it ends: the code, the
// faulting instruction as module + offset (which the module's symbols file resolves), and
// when the address touched lies in the guard page after the buffer a check watches (the
// hook check.h owns), that the call wrote past that buffer's end. The runner reads the
// lines back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "refhost/validate/run/process.h"

namespace refhost::validate {

// Where a fault struck; its code the process's exit gives.
struct FaultSite {
    std::uintptr_t instruction = 0;  // 0 when not known
    std::optional<std::uintptr_t> accessed;
    bool write = false;
};

// "Fixture.dll+0x1A2B (file address 0x6E6C1A2B)": the module that holds `instruction`, the
// offset in it, and the address the module's debug information gives it; empty when no
// module holds it.
std::string moduleOffset(std::uintptr_t instruction);
// The same, given the module's file and the offset in it.
std::string describedModuleOffset(const std::string& module, std::uintptr_t offset);

// The lines "at" and "past" for `site`.
void writeFaultSite(const LineFile& file, const FaultSite& site);

// From now on a fault on any thread of this process writes its site to `file` and ends the
// process with it.
void watchFaults(const LineFile& file);

}  // namespace refhost::validate
