// The palette page: its name and its eight items, in one catalogue text.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace kovask {

// The page entry and the eight item entries in CurrentLanguage, each copied from where the
// platform keeps it straight into the host's buffer under its capacity; the units written
// before the NUL. The capacity is checked after the page text is looked up.
std::int32_t writeCatalogue(char16_t* buffer, std::int32_t capacity);

// GetCompo's step, also run inside PrintCompo: under PluginLock, store the language and
// write the catalogue; the units written before the NUL.
std::int32_t catalogueStep(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity,
                           std::uint16_t language);

}  // namespace kovask
