// The DLL's export directory and imports, as a host's loader sees them.
#include <gtest/gtest.h>

#include "loader.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

using namespace host;

namespace {

// Reads the loaded plug-in's headers in place, starting from its module handle, so the tests see
// the image as mapped into this process. An offset from that base becomes a typed pointer through
// at(), and ntHeaders() follows the DOS header to the 32-bit NT headers. Both tests begin at a
// data directory found there and walk its tables.
const auto* base() { return static_cast<const std::byte*>(plugin().module()); }

template <class T>
const T* at(std::size_t rva) {
    return reinterpret_cast<const T*>(base() + rva);
}

const IMAGE_NT_HEADERS32* ntHeaders() {
    const auto* dos = at<IMAGE_DOS_HEADER>(0);
    return at<IMAGE_NT_HEADERS32>(static_cast<std::size_t>(dos->e_lfanew));
}

}  // namespace

TEST(ExportDirectory, EighteenUndecoratedNamesWithTheirOrdinalsAndNothingElse) {
    const auto& entry = ntHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    const auto* directory = at<IMAGE_EXPORT_DIRECTORY>(entry.VirtualAddress);
    EXPECT_EQ(directory->Base, 1u);
    EXPECT_EQ(directory->NumberOfFunctions, 18u);
    // An assertion, since the loop below reads this many entries from both tables.
    ASSERT_EQ(directory->NumberOfNames, 18u);
    const auto* names = at<DWORD>(directory->AddressOfNames);
    const auto* ordinals = at<WORD>(directory->AddressOfNameOrdinals);
    std::map<std::string, unsigned> found;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        // The ordinal table holds zero-based indexes, so a stored 0 with Base 1 is ordinal 1.
        found[at<char>(names[i])] = ordinals[i] + directory->Base;
    }
    // Eighteen names found at eighteen different ordinals use up all the entries counted above,
    // which leaves no room for an extra export.
    for (unsigned ordinal = 1; ordinal <= 18; ++ordinal) {
        const std::string name = kExportNames[ordinal - 1];
        ASSERT_EQ(found.count(name), 1u) << name;
        EXPECT_EQ(found[name], ordinal) << name;
    }
}

TEST(ExportDirectory, ImportsOnlySystemLibraries) {
    const std::set<std::string> system = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "ntdll.dll",
                                          "advapi32.dll"};
    const auto& entry = ntHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    ASSERT_NE(entry.VirtualAddress, 0u);
    std::set<std::string> imported;
    // The import table carries no count; a descriptor whose Name is zero ends it.
    for (const auto* descriptor = at<IMAGE_IMPORT_DESCRIPTOR>(entry.VirtualAddress); descriptor->Name != 0;
         ++descriptor) {
        std::string name = at<char>(descriptor->Name);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        imported.insert(name);
    }
    // With nothing imported the loop below would pass without checking anything.
    EXPECT_FALSE(imported.empty());
    for (const std::string& name : imported) EXPECT_EQ(system.count(name), 1u) << name << " is not a system DLL";
}

#endif
