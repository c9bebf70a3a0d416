// The validator's own value-text library: the two functions of the one the run was given,
// answering as a value-text library written in Pascal may. Its StrToStrVum returns the
// one-byte Boolean with the register's upper bytes set, and both leave the buffers they are
// handed filled to their ends, past the text's NUL. A library that reads the whole register,
// or takes a text from what follows its NUL, answers otherwise through it.
#pragma once

#include <cstdint>

#include "refhost/host/library_host.h"

namespace refhost::validate {

// Why there is none on this platform, nullptr where there is one. Under Windows it is
// refhost_pascal_valuetext.dll beside refhost.exe (built with it, not in the release);
// natively the library calls the functions by the C++ convention, under which no caller
// reads more of a one-byte result than the byte.
const char* pascalValueTextUnavailable();

// The module handle to put in the library table in place of `host`'s value-text library,
// its functions forwarding to that library's; 0 when the file is not beside refhost.
std::uint32_t pascalValueText(LibraryHost& host);

}  // namespace refhost::validate
