#include "refhost/host/raised_names.h"

#include <cmath>
#include <cstdio>

#include "hostsim/faults.h"

namespace refhost {

namespace {

struct RaisedKind {
    std::uint32_t code;
    const char* word;  // for JSON
    const char* name;  // for a sentence
};

constexpr RaisedKind kRaisedKinds[] = {
    {.code = host::kRangeError, .word = "range", .name = "range error"},
    {.code = host::kOverflowError, .word = "overflow", .name = "overflow error"},
    {.code = host::kConversionError, .word = "conversion", .name = "conversion error"},
    {.code = host::kListIndexError, .word = "listIndex", .name = "list-index error"},
    {.code = host::kNoMemoryError, .word = "outOfMemory", .name = "out-of-memory error"},
};

RaisedKind raisedKind(std::uint32_t code) {
    for (const RaisedKind& kind : kRaisedKinds) {
        if (kind.code == code) return kind;
    }
    return {.code = code, .word = "unknown", .name = "unknown error"};
}

}  // namespace

std::string raisedName(std::uint32_t code) {
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%08X", static_cast<unsigned>(code));
    return std::string(raisedKind(code).name) + " (" + hex + ")";
}

std::string raisedWord(std::uint32_t code) { return raisedKind(code).word; }

double extendedToDouble(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const int exponent = signAndExponent & 0x7FFF;
    const double sign = (signAndExponent & 0x8000) != 0 ? -1.0 : 1.0;
    if (exponent == 0 && significand == 0) return sign * 0.0;
    if (exponent == 0x7FFF) return significand << 1 == 0 ? sign * HUGE_VAL : NAN;
    return sign * std::ldexp(static_cast<double>(significand), exponent - 16383 - 63);
}

}  // namespace refhost
