// The version resources of the plug-in and of the reference host, as Windows reads them for
// a file's properties: the project's version, the licence's copyright line, and each file's
// own name and description (the plug-in's the library's, as the host knows it); and the
// reference host's application manifest.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "hostsim/host_memory.h"
#include "hostsim/loader.h"

using namespace hostsim;

namespace {

// The version information of the file at `path`, read as Explorer reads it.
std::vector<std::byte> versionInfo(const std::wstring& path) {
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
    std::vector<std::byte> info(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, info.data())) info.clear();
    return info;
}

std::wstring modulePath(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

// refhost.exe, which the build puts beside the test program.
std::wstring refhostPath() {
    std::wstring path = modulePath(nullptr);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"refhost.exe";
}

std::string narrow(const wchar_t* text) {
    std::string out;
    for (; *text != 0; ++text) out += static_cast<char>(*text < 0x80 ? *text : '?');
    return out;
}

// A string of the English (United States), Unicode table; "(missing)" when there is none.
std::string stringValue(std::vector<std::byte>& info, const std::string& name) {
    const std::wstring key = L"\\StringFileInfo\\040904B0\\" + std::wstring(name.begin(), name.end());
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return "(missing)";
    return narrow(value);
}

// The library's description, as Identity hands it to the host.
std::string identityDescription() {
    GuardedBlock description(256);
    GuardedBlock others(1);
    plugin()->Identity(description.address(), 255, others.address(), 0, others.address(), 0, others.address(), 0,
                       others.address(), 0);
    const auto* bytes = reinterpret_cast<const char*>(description.data());
    return {bytes + 1, static_cast<unsigned char>(bytes[0])};
}

std::string licenceCopyrightLine() {
    std::ifstream licence(KOVASK_SOURCE_DIR "/LICENSE");
    for (std::string line; std::getline(licence, line);) {
        if (line.rfind("Copyright (c) ", 0) == 0) return line;
    }
    return "(no copyright line in LICENSE)";
}

// The files that carry a version resource, with what their own fields say.
struct VersionedFile {
    std::wstring path;
    DWORD type;
    std::string originalName;
    std::string description;
};

std::vector<VersionedFile> versionedFiles() {
    return {{modulePath(static_cast<HMODULE>(plugin().module())), VFT_DLL, "Kovask.dll", identityDescription()},
            {refhostPath(), VFT_APP, "refhost.exe", "Kovask reference host"}};
}

}  // namespace

TEST(VersionResource, FixedPartCarriesTheProjectVersionAndTheFileType) {
    for (const VersionedFile& file : versionedFiles()) {
        SCOPED_TRACE(file.originalName);
        std::vector<std::byte> info = versionInfo(file.path);
        ASSERT_FALSE(info.empty()) << "no version resource";
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
        ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
        EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        const std::string version =
            std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) +
            "." + std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionLS));
        EXPECT_EQ(version, KOVASK_VERSION ".0");
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        EXPECT_EQ(fixed->dwFileType, file.type);
        EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "debug, pre-release or patched flags";
    }
}

TEST(VersionResource, OneEnglishUnicodeTableNamingTheFile) {
    for (const VersionedFile& file : versionedFiles()) {
        SCOPED_TRACE(file.originalName);
        std::vector<std::byte> info = versionInfo(file.path);
        ASSERT_FALSE(info.empty()) << "no version resource";
        WORD* translation = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                   &length));
        ASSERT_EQ(length, 4u) << "one language and code page";
        EXPECT_EQ(translation[0], 0x0409) << "English (United States)";
        EXPECT_EQ(translation[1], 1200) << "Unicode";
        const std::vector<std::pair<std::string, std::string>> strings = {
            {"ProductName", "Kovask"},
            {"OriginalFilename", file.originalName},
            {"FileVersion", KOVASK_VERSION ".0"},
            {"ProductVersion", KOVASK_VERSION ".0"},
            {"FileDescription", file.description},
            {"LegalCopyright", licenceCopyrightLine()},
        };
        for (const auto& [name, expected] : strings) EXPECT_EQ(stringValue(info, name), expected) << name;
    }
}

// refhost.exe writes files where a user tells it, Program Files included: with a manifest
// that declares its level and its Windows versions, those writes are not redirected.
TEST(VersionResource, TheReferenceHostCarriesItsManifest) {
    HMODULE exe = LoadLibraryExW(refhostPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << "refhost.exe not found beside the test program";
    HRSRC found = FindResourceW(exe, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(found, nullptr) << "no application manifest";
    const auto* text = static_cast<const char*>(LockResource(LoadResource(exe, found)));
    const std::string manifest(text, SizeofResource(exe, found));
    FreeLibrary(exe);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(manifest.find("version=\"" KOVASK_VERSION ".0\""), std::string::npos);
    for (const char* windows : {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                                "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"}) {
        EXPECT_NE(manifest.find(windows), std::string::npos) << "supportedOS " << windows;
    }
}
