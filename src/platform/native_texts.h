// The compiled string table of the native build, generated from res/texts.txt.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kovask::platform {

struct NativeText {
    std::uint32_t id;  // language * 1000 + text number
    const char16_t* text;
};

extern const NativeText kNativeTexts[];  // sorted by id
extern const std::size_t kNativeTextCount;

}  // namespace kovask::platform
