// A UTF-8 path as the file streams take it: a wide one under Windows, whatever its
// letters (the narrow one would go through the ANSI code page). Kept apart from process.h,
// whose name the Windows headers also use.
#pragma once

#include <filesystem>
#include <string>

namespace refhost::validate {

inline std::filesystem::path filePath(const std::string& path) {
    return {std::u8string(reinterpret_cast<const char8_t*>(path.data()), path.size())};
}

}  // namespace refhost::validate
