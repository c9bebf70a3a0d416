// The shared libraries the native build makes and its programs load (the plug-in, the
// value-text libraries): none has thread-local storage. glibc gives a loaded library's
// thread-locals blocks from malloc, and the sanitized build's leak checker (GCC 12's)
// misreads the range of a block that starts 16 bytes into a page; its scan at exit then
// faults whenever a live thread's block lands there, which turns on how much the program
// allocated before, so that one more test could make the whole suite fail.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <stdexcept>
#include <string>
#include <vector>

#include "hostsim/loader.h"

namespace {

// Whether the 64-bit ELF file at `path` has a TLS segment; throws when it is no such file.
bool hasTlsSegment(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof(header)) || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr)) {
        throw std::runtime_error("not a 64-bit ELF file: " + path.string());
    }
    for (unsigned i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        file.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof(segment)));
        if (!file.read(reinterpret_cast<char*>(&segment), sizeof(segment)))
            throw std::runtime_error("cut short: " + path.string());
        if (segment.p_type == PT_TLS) return true;
    }
    return false;
}

}  // namespace

TEST(SharedLibraries, NoneHasThreadLocalStorage) {
    std::vector<std::string> libraries;
    for (const auto& entry : std::filesystem::directory_iterator(hostsim::programFolder())) {
        if (entry.is_regular_file() && entry.path().extension() == ".so") libraries.push_back(entry.path().filename());
    }
    // Those the suite loads must be among them, or the check looked in the wrong place.
    for (const std::string& needed : {hostsim::pluginFile(), hostsim::valueLibraryFile("pelmorad")})
        ASSERT_NE(std::find(libraries.begin(), libraries.end(), needed), libraries.end()) << needed;
    for (const std::string& library : libraries)
        EXPECT_FALSE(hasTlsSegment(hostsim::programFolder() + library)) << library << " has thread-local storage";
}
