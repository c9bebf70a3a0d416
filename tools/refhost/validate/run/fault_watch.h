// What a check's process says of a fault that ends it, before it ends: the code, the
// faulting instruction as module + offset (which the module's symbols file resolves), and
// when the address touched lies in the guard page after the buffer a check watches, that
// the call wrote past that buffer's end. The runner reads the lines back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "refhost/validate/run/process.h"

namespace refhost::validate {

struct FaultSite {
    std::uint32_t code = 0;          // the exception code; natively 0 for a signal
    std::optional<int> signal;       // natively, the signal
    std::uintptr_t instruction = 0;  // 0 when not known
    std::optional<std::uintptr_t> accessed;
    bool write = false;
};

// The buffer whose end the next calls must not pass: `end` is the first byte past it,
// where its guard page begins; `capacity` its size in the units the call was given.
void watchBufferEnd(std::uintptr_t end, std::int64_t capacity);
void watchNoBuffer();

// "wrote past the end of a buffer of capacity 7" when the fault touched the watched
// buffer's guard page; empty otherwise.
std::string pastWatchedEnd(const FaultSite& site);
// The same without taking memory, for a signal handler: the capacity of the watched
// buffer whose guard page `accessed` lies in, or -1.
std::int64_t capacityPassedAt(std::uintptr_t accessed);

// "Fixture.dll+0x1A2B (file address 0x6E6C1A2B)": the module that holds `instruction`, the
// offset in it, and the address the module's debug information gives it; empty when no
// module holds it.
std::string moduleOffset(std::uintptr_t instruction);
// The same, given the module's file and the offset in it.
std::string describedModuleOffset(const std::string& module, std::uintptr_t offset);

// The lines "fault", "signal", "at" and "past" for `site`.
void writeFaultSite(const LineFile& file, const FaultSite& site);

// From now on a fault on any thread of this process writes its site to `file` and ends the
// process with it.
void watchFaults(const LineFile& file);

}  // namespace refhost::validate
