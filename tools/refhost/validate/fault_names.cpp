/*
 * Turns an exception code into a text for people and a one-word kind for the JSON. Each function
 * first asks whether the code is one of the host's own errors, then looks in a table of processor
 * faults, and otherwise falls back on a general answer.
 */
#include "refhost/validate/fault_names.h"

#include <cstdio>

#include "refhost/host/raised_names.h"

namespace refhost::validate {
namespace {

struct Known {
    std::uint32_t code;
    const char* text;
    const char* kind;
};

// Six codes share the kind floatingPoint, so only the text tells them apart.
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

const Known* knownFault(std::uint32_t code) {
    for (const Known& k : kFaults) {
        if (k.code == code) return &k;
    }
    return nullptr;
}

// One of the five errors the host's contract has.
bool hostError(std::uint32_t code) { return raisedWord(code) != "unknown"; }

// Eight digits with leading zeros: 5 gives 0x00000005, which takes 11 bytes with its NUL.
std::string hex(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

std::string errorText(std::uint32_t code) {
    if (hostError(code)) return "the " + raisedName(code);
    if (const Known* k = knownFault(code)) return std::string(k->text) + " (" + hex(code) + ")";
    return "the exception " + hex(code);
}

std::string faultText(std::uint32_t code) {
    // The suffix goes to host errors alone, since a processor fault is wrong wherever it happens.
    return errorText(code) + (hostError(code) ? ", where none may be raised" : "");
}

std::string faultKind(std::uint32_t code) {
    if (hostError(code)) return raisedWord(code);
    const Known* k = knownFault(code);
    return k != nullptr ? k->kind : "exception";
}

}  // namespace refhost::validate
