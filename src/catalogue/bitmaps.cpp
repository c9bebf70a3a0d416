/*
 * Loads bitmaps by names built from numbers: entry 0 gives IMAG1 and kind 0 gives IMAGC2. An entry
 * index of INT32_MAX raises OverflowError instead of wrapping.
 */
#include "catalogue/bitmaps.h"

#include <string>

#include "base/checked.h"
#include "platform/platform.h"

namespace kovask {

std::uintptr_t paletteBitmap(std::int32_t entryIndex) {
    const std::string name = "IMAG" + std::to_string(checkedAdd(entryIndex, 1));
    return platform::loadBitmap(name.c_str());
}

std::uintptr_t symbolBitmap(std::uint16_t kind) {
    const std::string name = "IMAGC" + std::to_string(checkedAdd(kind, 2));
    return platform::loadBitmap(name.c_str());
}

}  // namespace kovask
