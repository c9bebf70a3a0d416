#include "valuelib/value_library.h"

namespace kovask {
namespace {
// The value-text library's module handle, 0 until attach finds it. Written and read
// under PluginLock only.
std::uintptr_t ValueLibrary = 0;
}  // namespace

void rememberValueLibrary(std::uintptr_t module) { ValueLibrary = module; }

// ValueLibrary is not tested first: with 0 the look-up is made all the same and finds
// nothing.
StrVumToFloatFn findStrVumToFloat() {
    return reinterpret_cast<StrVumToFloatFn::Pointer>(platform::findProcedure(ValueLibrary, "StrVumToFloat"));
}

StrToStrVumFn findStrToStrVum() {
    return reinterpret_cast<StrToStrVumFn::Pointer>(platform::findProcedure(ValueLibrary, "StrToStrVum"));
}

}  // namespace kovask
