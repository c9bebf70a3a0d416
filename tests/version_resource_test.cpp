// The version resource, as Windows reads it for the file's properties: the project's
// version, the library's description as the host knows it, the licence's copyright line.
#include <gtest/gtest.h>

#include "hostsim/host_memory.h"
#include "hostsim/loader.h"

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

using namespace host;

namespace {

// The version information of the loaded plug-in's file, read as Explorer reads it.
std::vector<std::byte> versionInfo() {
    // The path is asked of the loaded module itself, so the resource read is that of the very file
    // the other tests call into, wherever the loader found it.
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(static_cast<HMODULE>(plugin().module()), path, MAX_PATH);
    const DWORD size = GetFileVersionInfoSizeW(path, nullptr);
    std::vector<std::byte> info(size);
    // An empty vector stands for every failure, a size of 0 included; the tests assert that it is
    // not empty before they query it.
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, info.data())) info.clear();
    return info;
}

// Characters outside ASCII become '?', so a resource string holding one fails its comparison with
// readable text.
std::string narrow(const wchar_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += static_cast<char>(*text < 0x80 ? *text : '?');
    return out;
}

// A string of the English (United States), Unicode table; "(missing)" when there is none.
std::string stringValue(std::vector<std::byte>& info, const std::string& name) {
    // The key joins language 0x0409 and code page 0x04B0, which is 1200 in decimal: the same pair
    // the translation test expects. Widening char by char is enough for the ASCII field names.
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + std::wstring(name.begin(), name.end());
    // VerQueryValueW points this into `info` and copies nothing; narrow() makes the copy that
    // outlives the block.
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return "(missing)";
    return narrow(value);
}

// The library's description, as Identity hands it to the host.
std::string identityDescription() {
    // 256 bytes hold one length byte and the 255 characters offered. The other four strings are
    // offered no characters, so they can share a single byte.
    GuardedBlock description(256);
    GuardedBlock others(1);
    plugin()->Identity(description.address(), 255, others.address(), 0, others.address(), 0, others.address(), 0,
                       others.address(), 0);
    // The length byte goes through unsigned char because a plain char may be signed, and a length
    // above 127 would turn negative.
    const auto* bytes = reinterpret_cast<const char*>(description.data());
    return {bytes + 1, static_cast<unsigned char>(bytes[0])};
}

// A licence that cannot be opened ends the loop at once and gives the fallback text, which then
// shows up in the failed comparison.
std::string licenceCopyrightLine() {
    std::ifstream licence(KOVASK_SOURCE_DIR "/LICENSE");
    for (std::string line; std::getline(licence, line);) {
        // Searching backwards from position 0 can match only at the start of the line.
        if (line.rfind("Copyright (c) ", 0) == 0) return line;
    }
    return "(no copyright line in LICENSE)";
}

}  // namespace

TEST(VersionResource, FixedPartCarriesTheProjectVersionOfADll) {
    std::vector<std::byte> info = versionInfo();
    ASSERT_FALSE(info.empty()) << "no version resource";
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    const std::string version =
        std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
        std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(version, KOVASK_VERSION ".0");
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // Only the bits set in the mask are valid flags, so the others are left out of the comparison.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched flags";
}

TEST(VersionResource, OneEnglishUnicodeTableNamingTheLibrary) {
    std::vector<std::byte> info = versionInfo();
    ASSERT_FALSE(info.empty()) << "no version resource";
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(
        VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length));
    // Four bytes are one pair of WORDs; the assertion stops the test before it reads a pair that
    // is absent.
    ASSERT_EQ(length, 4u) << "one language and code page";
    EXPECT_EQ(translation[0], 0x0409) << "English (United States)";
    EXPECT_EQ(translation[1], 1200) << "Unicode";
    // The description is expected as the running library gives it, so the resource and Identity
    // cannot drift apart unnoticed.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"ProductName", "Kovask"},
        {"OriginalFilename", "Kovask.dll"},
        {"FileVersion", KOVASK_VERSION ".0"},
        {"ProductVersion", KOVASK_VERSION ".0"},
        {"FileDescription", identityDescription()},
        {"LegalCopyright", licenceCopyrightLine()},
    };
    for (const auto& [name, expected] : strings) EXPECT_EQ(stringValue(info, name), expected) << name;
}

#endif
