// Catching an error the plug-in raises to its caller: natively the C++ exception that
// stands for it, under Wine the structured exception, through a hand-registered SEH frame
// (gcc has no __try on i686) that unwinds with RtlUnwind and jumps back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace hostsim {

// The codes the plug-in raises.
inline constexpr std::uint32_t kRangeError = 0xC000008C;
inline constexpr std::uint32_t kOverflowError = 0xC0000095;
inline constexpr std::uint32_t kConversionError = 0xE04B0001;
inline constexpr std::uint32_t kListIndexError = 0xE04B0002;
inline constexpr std::uint32_t kNoMemoryError = 0xC0000017;

// The flag of a structured exception that no handler may resume (EXCEPTION_NONCONTINUABLE),
// which every error the plug-in raises carries.
inline constexpr std::uint32_t kNonContinuable = 0x1;

// Raises `code` the way code that is not the plug-in's (the host's window procedure, a
// value-text library) raises a fault: under Wine a structured exception, natively a C++
// exception of the host's own that catchRaised knows.
[[noreturn]] void raiseForeign(std::uint32_t code);

// What the host is told of an exception as soon as it sees it: its code. Under Windows in
// the search for a handler, before anything between the raise and the host is unwound;
// natively once the C++ exception has come out.
using RaiseWatch = std::function<void(std::uint32_t code)>;

// Runs `body`; the code of what it raised, or nothing when it returned normally. Natively
// that includes the host's own faults (raiseForeign) and the value-text library's.
std::optional<std::uint32_t> catchRaised(const std::function<void()>& body, const RaiseWatch& watch = {});

// What was raised, with where: the instruction that raised it and, for an access
// violation, the address it touched; and the flags it was raised with (under Wine;
// natively a raised error has none of these, being a C++ exception).
struct Caught {
    std::uint32_t code = 0;
    std::uintptr_t instruction = 0;
    std::optional<std::uintptr_t> accessed;
    bool write = false;
    std::optional<std::uint32_t> flags;  // the structured exception's ExceptionFlags
};
std::optional<Caught> catchFault(const std::function<void()>& body, const RaiseWatch& watch = {});

// Windows only (faults_win32.cpp), from here to the end of the file.
// Raises `code` as a continuable structured exception; comes back when a handler resumes it.
void raiseResumable(std::uint32_t code);

// Runs `body` under a host handler that resumes every continuable exception `code` where
// it was raised, after telling `watch`; anything else is caught as catchRaised does.
struct ResumedRun {
    std::uint32_t resumed = 0;
    std::optional<std::uint32_t> caught;
};
ResumedRun resumeRaised(std::uint32_t code, const std::function<void()>& body, const RaiseWatch& watch = {});

}  // namespace hostsim
