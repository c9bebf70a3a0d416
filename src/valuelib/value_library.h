// The two functions of the value-text library, looked up by name in ValueLibrary at
// every call that uses them (never cached: the host may load another library).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/abi.h"
#include "platform/platform.h"

namespace kovask {

// A function found in the value-text library. It is called like the function itself;
// whatever it raises is the library's and goes on to the host as it came.
template <class Raw>
class LibraryFunction {
public:
    using Pointer = Raw;
    LibraryFunction(Raw function) : function_(function) {}  // NOLINT: stands for the raw pointer
    bool operator==(std::nullptr_t) const { return function_ == nullptr; }
    template <class... Args>
    auto operator()(Args... args) const {
        return platform::callForeign([&] { return function_(args...); });
    }

private:
    Raw function_;
};

// The number a NUL-terminated value text stands for, as x87 extended; NaN for none.
using StrVumToFloatFn = LibraryFunction<long double(KOVASK_CALL*)(const char16_t* text)>;
// Rewrites the text in place into its normal form; nonzero when it is not a value.
using StrToStrVumFn = LibraryFunction<std::uint8_t(KOVASK_CALL*)(char16_t* buffer, std::int32_t capacity)>;

// Keeps the module handle that attach found in the host's table (under PluginLock).
void rememberValueLibrary(std::uintptr_t module);

StrVumToFloatFn findStrVumToFloat();
StrToStrVumFn findStrToStrVum();

}  // namespace kovask
