// What the C++ runtime calls when it fails, defined here instead of taken from libstdc++:
// its own versions pull in the verbose terminate handler with the demangler and printf
// behind it, and every string and exception class behind the __throw_* helpers, a third of
// the DLL. Nothing of the plug-in relies on them: no C++ exception leaves an export (the
// call boundary catches every one), and any the library would throw reaches the boundary
// as the no-memory error it turns every unknown one into.
//
// The runtime's exception data of a thread is also defined here: libstdc++ keeps it in an
// emulated thread-local, which takes a TLS index at the first throw of each loaded
// instance (and never gives it back) and aborts when a thread's first block cannot be had.
// Here it is the innermost call's, in its unwind frame: nothing to take, nothing to fail.
#include "platform/win32_runtime.h"

#include <bits/functexcept.h>
#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <new>

// The names are the runtime's own, declared by its headers; defining them here is what
// keeps the runtime's definitions out of the link.
// NOLINTBEGIN(cert-dcl58-cpp, bugprone-reserved-identifier, readability-identifier-naming)

namespace {
// A C++ exception that no handler takes, or an exception thrown while one unwinds: the
// process is in no state to go on, and a DLL has nowhere to print.
[[noreturn]] void abortWithoutMessage() noexcept { std::abort(); }
}  // namespace

namespace __cxxabiv1 {
[[noreturn]] void __terminate(std::terminate_handler /*handler*/) noexcept { abortWithoutMessage(); }
[[noreturn]] void __unexpected(std::terminate_handler /*handler*/) { abortWithoutMessage(); }
}  // namespace __cxxabiv1

namespace std {
[[noreturn]] void terminate() noexcept { abortWithoutMessage(); }
[[noreturn]] void unexpected() { abortWithoutMessage(); }
terminate_handler get_terminate() noexcept { return &abortWithoutMessage; }
terminate_handler get_unexpected() noexcept { return &abortWithoutMessage; }

void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_alloc(); }
void __throw_bad_typeid() { throw bad_alloc(); }
void __throw_bad_exception() { throw bad_alloc(); }
void __throw_logic_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_domain_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_invalid_argument(const char* /*what*/) { throw bad_alloc(); }
void __throw_length_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_out_of_range(const char* /*what*/) { throw bad_alloc(); }
void __throw_out_of_range_fmt(const char* /*format*/, ...) { throw bad_alloc(); }  // NOLINT(cert-dcl50-cpp)
void __throw_runtime_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_range_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_overflow_error(const char* /*what*/) { throw bad_alloc(); }
void __throw_underflow_error(const char* /*what*/) { throw bad_alloc(); }
}  // namespace std

namespace __cxxabiv1 {
namespace {
// The data of a throw outside every call (nothing of the plug-in's throws there).
void* outsideEveryCall[2] = {nullptr, nullptr};
}  // namespace

extern "C" __cxa_eh_globals* __cxa_get_globals() noexcept {
    void* data = kovask::platform::callExceptionData();
    return static_cast<__cxa_eh_globals*>(data != nullptr ? data : outsideEveryCall);
}
extern "C" __cxa_eh_globals* __cxa_get_globals_fast() noexcept { return __cxa_get_globals(); }
}  // namespace __cxxabiv1

// NOLINTEND(cert-dcl58-cpp, bugprone-reserved-identifier, readability-identifier-naming)

// libstdc++'s own (eh_alloc.cc), declared by none of its headers.
namespace __gnu_cxx {
void __freeres() noexcept;  // NOLINT(bugprone-reserved-identifier, readability-identifier-naming)
}  // namespace __gnu_cxx

namespace kovask::platform {

// libstdc++ frees its emergency pool here (it exists for tools that look for leaks at exit).
void releaseRuntime() noexcept { __gnu_cxx::__freeres(); }

}  // namespace kovask::platform
