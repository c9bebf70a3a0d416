#include "valuelib/value_library.h"

#include "plugin/globals.h"

namespace kovask {

// ValueLibrary is not tested first: with 0 the look-up is made all the same and finds
// nothing.
StrVumToFloatFn findStrVumToFloat() {
    return reinterpret_cast<StrVumToFloatFn::Pointer>(platform::findProcedure(ValueLibrary, "StrVumToFloat"));
}

StrToStrVumFn findStrToStrVum() {
    return reinterpret_cast<StrToStrVumFn::Pointer>(platform::findProcedure(ValueLibrary, "StrToStrVum"));
}

}  // namespace kovask
