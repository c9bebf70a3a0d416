// Catching an error the plug-in raises to its caller: natively the C++ exception that
// stands for it, under Wine the structured exception, through a hand-registered SEH frame
// (gcc has no __try on i686) that unwinds with RtlUnwind and jumps back.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace host {

// The codes the plug-in raises.
inline constexpr std::uint32_t kRangeError = 0xC000008C;
inline constexpr std::uint32_t kOverflowError = 0xC0000095;
inline constexpr std::uint32_t kConversionError = 0xE04B0001;
inline constexpr std::uint32_t kListIndexError = 0xE04B0002;
inline constexpr std::uint32_t kNoMemoryError = 0xC0000017;

// Runs `body`; the code of the error it raised, or nothing when it returned normally.
std::optional<std::uint32_t> catchRaised(const std::function<void()>& body);

}  // namespace host
