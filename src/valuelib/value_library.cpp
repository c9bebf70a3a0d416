#include "valuelib/value_library.h"

namespace kovask {
namespace {
// The value-text library's module handle, 0 until attach finds it. Written and read
// under PluginLock only.
std::uintptr_t ValueLibrary = 0;

// Each name starts a 128-byte block, so that no vector load of a loader's strcmp crosses a
// page: the look-up takes one path wherever the library's read-only data falls (natively
// the benchmarks' counts of every export that looks them up moved with unrelated code).
alignas(128) constexpr char kStrVumToFloatName[] = "StrVumToFloat";
alignas(128) constexpr char kStrToStrVumName[] = "StrToStrVum";
}  // namespace

void rememberValueLibrary(std::uintptr_t module) { ValueLibrary = module; }

// ValueLibrary is not tested first: with 0 the look-up is made all the same and finds
// nothing.
StrVumToFloatFn findStrVumToFloat() {
    return reinterpret_cast<StrVumToFloatFn::Pointer>(platform::findProcedure(ValueLibrary, kStrVumToFloatName));
}

StrToStrVumFn findStrToStrVum() {
    return reinterpret_cast<StrToStrVumFn::Pointer>(platform::findProcedure(ValueLibrary, kStrToStrVumName));
}

}  // namespace kovask
