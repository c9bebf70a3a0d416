// refhost_partial_valuetext: a value-text library of the validator's own that has
// StrVumToFloat and lacks StrToStrVum, so that the value check's report of the one function
// missing (and not of the other) can be asked of any library. A library of its own, so that
// no other module has the name that it lacks.
#include <cstdint>

// Every text stands for 0: a library looks StrToStrVum up before it converts anything, and
// a number it may read all the same traps under no control word.
extern "C" REFHOST_EXPORT long double KOVASK_STDCALL StrVumToFloat(const char16_t* /*text*/) { return 0.0L; }
