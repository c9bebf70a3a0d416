// SHA-256 of a file, so that a log names exactly the libraries it checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace refhost::validate {

struct FileDigest {
    std::uint64_t size = 0;
    std::string sha256;  // 64 lowercase hexadecimal digits
};

// Nothing when the file cannot be read.
std::optional<FileDigest> fileDigest(const std::string& path);

}  // namespace refhost::validate
