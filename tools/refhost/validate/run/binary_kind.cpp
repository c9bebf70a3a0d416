/*
 * Reads at most the first 4096 bytes of a file and tells from the marks there whether it is PE or
 * ELF; the parser for that format then takes the machine, the width and the library flag from
 * fixed offsets. notLoadableHere does this for both the running program and the candidate and
 * compares the two, so the host's own file defines what is loadable. Nothing is loaded or run for
 * the answer.
 */
#include "refhost/validate/run/binary_kind.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <vector>

#include "refhost/validate/run/file_path.h"

namespace refhost::validate {
namespace {

// One bit among the PE characteristics, hence tested with a mask; the ELF type below is a whole
// value and is compared for equality.
constexpr std::uint16_t kDllCharacteristic = 0x2000;
constexpr std::uint16_t kElfSharedObject = 3;

// Starts at the last byte, the most significant one: the bytes 64 86 give 0x8664. The caller must
// have made sure that `size` bytes from `at` on are there.
std::uint32_t little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%X", static_cast<unsigned>(value));
    return text;
}

std::optional<BinaryKind> portableExecutable(const std::vector<unsigned char>& head, std::string& problem) {
    // The four bytes at 0x3C hold the offset of the PE header; 0 also serves as the mark for a
    // head too short to have them.
    const std::uint32_t header = head.size() >= 0x40 ? little(head, 0x3C, 4) : 0;
    if (header == 0 || header + 0x18 + 2 > head.size() || little(head, header, 4) != 0x00004550) {
        problem = "it has the MZ mark but no PE header";
        return std::nullopt;
    }
    BinaryKind kind;
    // Offsets count from the PE signature: 4 bytes of signature and 20 of file header put the
    // optional header at 0x18, and the characteristics are the file header's last two bytes, at
    // 0x16.
    kind.machine = little(head, header + 4, 2);
    kind.library = (little(head, header + 0x16, 2) & kDllCharacteristic) != 0;
    const std::uint32_t optionalMagic = little(head, header + 0x18, 2);
    kind.bits = optionalMagic == 0x20B ? 64 : 32;
    // Only the 32-bit layout has a four-byte base at 28. For a 64-bit file the base stays 0, which
    // describedModuleOffset takes as not known.
    if (kind.bits == 32 && header + 0x18 + 32 <= head.size()) kind.imageBase = little(head, header + 0x18 + 28, 4);
    return kind;
}

// The last field read ends at byte 20, the length binaryKind asks for before it calls this.
std::optional<BinaryKind> elf(const std::vector<unsigned char>& head) {
    BinaryKind kind;
    kind.format = BinaryKind::Format::ELF;
    kind.bits = head[4] == 2 ? 64 : 32;
    kind.library = little(head, 16, 2) == kElfSharedObject;
    kind.machine = little(head, 18, 2);
    return kind;
}

}  // namespace

std::string BinaryKind::described() const {
    const char* what = format == Format::PE ? (library ? "DLL" : "Windows program, not a DLL")
                                            : (library ? "shared object" : "ELF file, not a shared object");
    return "a " + std::to_string(bits) + "-bit " + what + " (machine " + hex(machine) + ")";
}

std::string unreadable(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(filePath(path), error);
    if (error) return "cannot be read: " + error.message() + " (error " + std::to_string(error.value()) + ")";
    return size == 0 ? "the file is empty" : "the file cannot be read";
}

std::optional<BinaryKind> binaryKind(const std::string& path, std::string& problem) {
    std::ifstream file(filePath(path), std::ios::binary);
    std::vector<unsigned char> head(4096);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer makes the read fail but still counts its bytes; one that did
    // not open counts 0. The size of `head` therefore tells all that the checks below need.
    head.resize(static_cast<std::size_t>(file.gcount()));
    if (head.size() >= 0x40 && head[0] == 'M' && head[1] == 'Z') return portableExecutable(head, problem);
    if (head.size() >= 20 && head[0] == 0x7F && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return elf(head);
    problem = head.empty() ? unreadable(path) : "it does not start with the MZ mark of a DLL";
    return std::nullopt;
}

std::optional<std::string> notLoadableHere(const std::string& path, const std::string& program) {
    std::string problem;
    // The order matters: both calls share `problem`, and the candidate's comes second so that its
    // reason is the one left to report.
    const std::optional<BinaryKind> own = binaryKind(program, problem);
    const std::optional<BinaryKind> kind = binaryKind(path, problem);
    if (!kind) return "is no library: " + problem;
    if (!own) return std::nullopt;  // nothing to compare with: the loader decides
    if (kind->format != own->format || kind->machine != own->machine || kind->bits != own->bits) {
        return "is " + kind->described() + "; this host loads " + std::to_string(own->bits) +
               "-bit libraries of machine " + hex(own->machine);
    }
    if (!kind->library) return "is " + kind->described();
    return std::nullopt;
}

}  // namespace refhost::validate
