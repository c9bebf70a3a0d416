// The DLL's export directory and imports, as a host's loader sees them.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "hostsim/loader.h"

using namespace hostsim;

namespace {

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
    ASSERT_EQ(directory->NumberOfNames, 18u);
    const auto* names = at<DWORD>(directory->AddressOfNames);
    const auto* ordinals = at<WORD>(directory->AddressOfNameOrdinals);
    std::map<std::string, unsigned> found;
    for (DWORD i = 0; i < directory->NumberOfNames; ++i) {
        found[at<char>(names[i])] = ordinals[i] + directory->Base;
    }
    for (unsigned ordinal = 1; ordinal <= 18; ++ordinal) {
        const std::string name = kExportNames[ordinal - 1];
        ASSERT_EQ(found.count(name), 1u) << name;
        EXPECT_EQ(found[name], ordinal) << name;
    }
}

namespace {

// Every function the plug-in takes from each system DLL. A new import is a decision, not
// an accident of the toolchain: it may need a newer Windows than README.txt names. The
// newest here is TryEnterCriticalSection (Windows NT 4.0), with which an unload finds the
// runtime's lock free to give back; the thread library, which brought GetTickCount64 (Vista)
// and the thread-manipulation calls, is not linked, and neither TlsAlloc nor a spin's
// SwitchToThread is left. By lower-case DLL name, the names separated by blanks.
const std::map<std::string, std::string> kPinnedImports = {
    {"gdi32.dll", "DeleteObject"},
    {"kernel32.dll",
     "DeleteCriticalSection EnterCriticalSection FreeLibrary GetLastError GetLocaleInfoW GetModuleHandleA "
     "GetProcAddress InitializeCriticalSection LeaveCriticalSection LoadLibraryA RaiseException Sleep TlsGetValue "
     "TryEnterCriticalSection VirtualProtect VirtualQuery"},
    {"msvcrt.dll",
     "_amsg_exit _initterm _iob _lock _unlock abort calloc free fwrite malloc memcpy memmove memset realloc strcmp "
     "strlen strncmp vfprintf"},
    {"user32.dll", "LoadImageW LoadStringW SendMessageW"},
};

std::set<std::string> names(const std::string& blankSeparated) {
    std::set<std::string> out;
    std::istringstream words(blankSeparated);
    for (std::string word; words >> word;) out.insert(word);
    return out;
}

// The functions named by the import directory, by lower-case DLL name; an import by
// ordinal appears as "#N".
std::map<std::string, std::set<std::string>> importedFunctions() {
    std::map<std::string, std::set<std::string>> imported;
    const auto& entry = ntHeaders()->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (entry.VirtualAddress == 0) return imported;
    for (const auto* descriptor = at<IMAGE_IMPORT_DESCRIPTOR>(entry.VirtualAddress); descriptor->Name != 0;
         ++descriptor) {
        std::string library = at<char>(descriptor->Name);
        std::transform(library.begin(), library.end(), library.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        auto& functions = imported[library];
        // The lookup table keeps the names; the loader overwrote the address table.
        for (const auto* thunk = at<IMAGE_THUNK_DATA32>(descriptor->OriginalFirstThunk); thunk->u1.AddressOfData != 0;
             ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) {
                functions.insert("#" + std::to_string(IMAGE_ORDINAL32(thunk->u1.Ordinal)));
            } else {
                functions.insert(at<IMAGE_IMPORT_BY_NAME>(thunk->u1.AddressOfData)->Name);
            }
        }
    }
    return imported;
}

// The names of `from` that `than` lacks, one line.
std::string missingFrom(const std::set<std::string>& from, const std::set<std::string>& than) {
    std::string out;
    for (const std::string& name : from) {
        if (than.count(name) == 0) out += " " + name;
    }
    return out;
}

}  // namespace

TEST(ExportDirectory, ImportsExactlyThePinnedFunctionsOfSystemLibraries) {
    const auto imported = importedFunctions();
    for (const auto& [library, functions] : imported) {
        const auto pinned = kPinnedImports.find(library);
        if (pinned == kPinnedImports.end()) {
            ADD_FAILURE() << library << " is imported, and it is no system DLL the plug-in may use";
            continue;
        }
        EXPECT_EQ(missingFrom(functions, names(pinned->second)), "") << "new imports from " << library;
        EXPECT_EQ(missingFrom(names(pinned->second), functions), "") << "imports from " << library << " no longer made";
    }
    for (const auto& [library, functions] : kPinnedImports) EXPECT_EQ(imported.count(library), 1u) << library;
}
