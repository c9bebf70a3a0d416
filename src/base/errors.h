// The errors a call can raise to its caller. Inside the plug-in each is a small C++
// exception; the call boundary turns it into the code the host sees.
#pragma once

#include <cstdint>

namespace kovask {

// The codes the host receives. The range and overflow codes are the ones a host's
// runtime maps to its own range and overflow errors; the other two are the plug-in's.
enum class ErrorCode : std::uint32_t {
    Range = 0xC000008C,       // STATUS_ARRAY_BOUNDS_EXCEEDED
    Overflow = 0xC0000095,    // STATUS_INTEGER_OVERFLOW
    Conversion = 0xE04B0001,  // a text that had to be a number is not one
    ListIndex = 0xE04B0002,   // an index past the end of a list built for the call
    NoMemory = 0xC0000017,    // STATUS_NO_MEMORY: an allocation failed
};

class PluginError {
public:
    explicit constexpr PluginError(ErrorCode code) : code_(code) {}
    [[nodiscard]] constexpr ErrorCode code() const { return code_; }

private:
    ErrorCode code_;
};

struct RangeError : PluginError {
    constexpr RangeError() : PluginError(ErrorCode::Range) {}
};
struct OverflowError : PluginError {
    constexpr OverflowError() : PluginError(ErrorCode::Overflow) {}
};
struct ConversionError : PluginError {
    constexpr ConversionError() : PluginError(ErrorCode::Conversion) {}
};
struct ListIndexError : PluginError {
    constexpr ListIndexError() : PluginError(ErrorCode::ListIndex) {}
};

}  // namespace kovask
