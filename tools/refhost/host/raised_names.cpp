/*
 * Turns exception codes into the words and sentences of the reports, and x87 extended floats into
 * doubles. Two tables hold the known codes: the errors of the host's contract and the processor's
 * faults. The text functions ask the first table, then the second, and fall back to the bare code
 * or a general word, so no code is left without a name. Nothing here keeps state between calls.
 */
#include "refhost/host/raised_names.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "hostsim/faults.h"

namespace refhost {

namespace {

struct RaisedKind {
    std::uint32_t code;
    const char* word;  // for JSON
    const char* name;  // for a sentence
};

// No row may have the word "unknown": hostError() takes that word as the sign that a code is not
// in this table.
constexpr RaisedKind kRaisedKinds[] = {
    {.code = hostsim::kRangeError, .word = "range", .name = "range error"},
    {.code = hostsim::kOverflowError, .word = "overflow", .name = "overflow error"},
    {.code = hostsim::kConversionError, .word = "conversion", .name = "conversion error"},
    {.code = hostsim::kListIndexError, .word = "listIndex", .name = "list-index error"},
    {.code = hostsim::kNoMemoryError, .word = "outOfMemory", .name = "out-of-memory error"},
};

// Returned by value, because the fallback is made here for the one call. Its pointers are to
// string literals, which outlive it.
RaisedKind raisedKind(std::uint32_t code) {
    for (const RaisedKind& kind : kRaisedKinds) {
        if (kind.code == code) return kind;
    }
    return {.code = code, .word = "unknown", .name = "unknown error"};
}

// The processor's faults, which no library raises on purpose.
struct Known {
    std::uint32_t code;
    const char* text;
    // The floating-point faults share one kind here, while `text` tells them apart.
    const char* kind;
};

constexpr Known kFaults[] = {
    {0xC0000005, "access violation", "accessViolation"},
    {0xC00000FD, "stack overflow", "stackOverflow"},
    {0xC000001D, "illegal instruction", "illegalInstruction"},
    {0xC0000094, "integer division by zero", "divisionByZero"},
    {0xC000008E, "floating-point division by zero", "floatingPoint"},
    {0xC000008F, "floating-point inexact result", "floatingPoint"},
    {0xC0000090, "floating-point invalid operation", "floatingPoint"},
    {0xC0000091, "floating-point overflow", "floatingPoint"},
    {0xC0000092, "floating-point stack check", "floatingPoint"},
    {0xC0000093, "floating-point underflow", "floatingPoint"},
};

// Points into the constant table, so the result stays valid; null when the code is not a listed
// fault.
const Known* knownFault(std::uint32_t code) {
    for (const Known& k : kFaults) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

std::string hex(std::uint32_t code) {
    char text[16];
    // "0x", eight digits and the NUL take 11 of the 16 chars, whatever the code.
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
    return text;
}

// One of the five errors the host's contract has.
bool hostError(std::uint32_t code) { return raisedKind(code).word != std::string_view("unknown"); }

}  // namespace

std::string raisedName(std::uint32_t code) { return std::string(raisedKind(code).name) + " (" + hex(code) + ")"; }

std::string raisedWord(std::uint32_t code) { return raisedKind(code).word; }

// The article is part of the text, as the result goes into a sentence. A code in neither table,
// say 0x12, gives "the exception 0x00000012".
std::string errorText(std::uint32_t code) {
    if (hostError(code)) return "the " + raisedName(code);
    if (const Known* k = knownFault(code)) return std::string(k->text) + " (" + hex(code) + ")";
    return "the exception " + hex(code);
}

std::string faultText(std::uint32_t code) {
    // Only the host's own errors get the addition: they are legal elsewhere, while a processor
    // fault needs no such explanation.
    return errorText(code) + (hostError(code) ? ", where none may be raised" : "");
}

std::string faultKind(std::uint32_t code) {
    if (hostError(code)) return raisedWord(code);
    const Known* k = knownFault(code);
    return k != nullptr ? k->kind : "exception";
}

double extendedToDouble(const std::uint8_t* bytes) {
    std::uint64_t significand = 0;
    // The significand is stored with its lowest byte first, so the bytes are taken from 7 down to
    // 0.
    for (int i = 7; i >= 0; --i) significand = (significand << 8) | bytes[i];
    const int signAndExponent = bytes[8] | (bytes[9] << 8);
    const int exponent = signAndExponent & 0x7FFF;
    const double sign = (signAndExponent & 0x8000) != 0 ? -1.0 : 1.0;
    if (exponent == 0 && significand == 0) return sign * 0.0;
    // The format stores the leading one of the significand as bit 63. The shift drops it, and what
    // is left tells infinity (zero) from NaN (anything else).
    if (exponent == 0x7FFF) return significand << 1 == 0 ? sign * HUGE_VAL : NAN;
    // 16383 is the exponent's bias, and 63 moves the binary point behind the top bit. For 1.0 the
    // significand is 2^63 and the exponent 16383, so 2^63 is scaled by 2^-63. The cast rounds the
    // 64 bits to the 53 a double holds.
    return sign * std::ldexp(static_cast<double>(significand), exponent - 16383 - 63);
}

}  // namespace refhost
