// The validator's own value-text library: the two functions of the one the run was given,
// answering as a value-text library written in Pascal may. Its StrToStrVum returns the
// one-byte Boolean with the register's upper bytes set, and both leave the buffers they are
// handed filled to their ends, past the text's NUL. A library that reads the whole register,
// or takes a text from what follows its NUL, answers otherwise through it. For a text a
// check marks, it answers itself: any ten bytes as the number, a rejection, or a fault.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "hostsim/host_memory.h"
#include "refhost/host/library_host.h"
#include "refhost/pascal/marked_texts.h"

namespace refhost::validate {

// Why there is none on this platform, nullptr where there is one. Under Windows it is
// refhost_pascal_valuetext.dll beside refhost.exe (built with it, not in the release);
// natively the library calls the functions by the C++ convention, under which no caller
// reads more of a one-byte result than the byte.
const char* pascalValueTextUnavailable();

// The module handle to put in the library table in place of `host`'s value-text library,
// its functions forwarding to that library's; 0 when the file is not beside refhost.
std::uint32_t pascalValueText(LibraryHost& host);

// PElectro with `module` as pelmorad.dll, the one entry of the library table.
inline void attachAsValueText(LibraryHost& host, std::uint32_t module) {
    const hostsim::LibraryTable table({{u"pelmorad.dll", module}});
    host.api().PElectro(0, host.window().handle(), 9, table.reference(), 0);
}

// An 80-bit x87 value as its ten bytes, significand first.
using ExtendedBits = std::array<std::uint8_t, 10>;
constexpr ExtendedBits extendedBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    ExtendedBits bits{};
    for (std::size_t i = 0; i < 8; ++i) bits[i] = static_cast<std::uint8_t>(significand >> (8 * i));
    bits[8] = static_cast<std::uint8_t>(signAndExponent);
    bits[9] = static_cast<std::uint8_t>(signAndExponent >> 8);
    return bits;
}

// From now on the library pascalValueText loaded answers `answer` for `text` (`extended`
// the ten bytes StrVumToFloat returns for MarkedAnswer::Extended); forgetMarks: every text
// forwarded again. Natively, where there is no such library, nothing.
void markValueText(LibraryHost& host, const std::u16string& text, marking::MarkedAnswer answer,
                   const ExtendedBits& extended = {});
void forgetMarks(LibraryHost& host);

}  // namespace refhost::validate
