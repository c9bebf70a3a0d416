// What kind of program file a path holds, read from its header alone: a Windows PE or an
// ELF file, its machine and width, and whether it is a library. A library the host cannot
// load is told apart from one that fails while loading before anything runs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace refhost::validate {

struct BinaryKind {
    enum class Format { PE, ELF };
    Format format = Format::PE;
    std::uint32_t machine = 0;  // the PE or ELF machine number
    int bits = 32;
    bool library = false;         // a DLL, or an ELF shared object
    std::uint64_t imageBase = 0;  // a PE file's preferred address, which its debug information counts from

    [[nodiscard]] std::string described() const;  // "a 64-bit DLL (machine 0x8664)"
};

// Why the file at `path` gives no bytes, in the system's words: "cannot be read: No such
// file or directory (error 2)", or "the file is empty".
std::string unreadable(const std::string& path);

// The kind of the file at `path`; nothing when it is neither format (or cannot be read),
// with the reason in `problem`.
std::optional<BinaryKind> binaryKind(const std::string& path, std::string& problem);

// Why the file at `path` is no library that this program can load ("is no DLL: it does
// not start with the MZ mark"), or nothing when it is one of this program's own kind.
std::optional<std::string> notLoadableHere(const std::string& path, const std::string& program);

}  // namespace refhost::validate
