#include "catalogue/catalogue.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/checked.h"
#include "base/host_text.h"
#include "catalogue/kinds.h"
#include "platform/platform.h"
#include "plugin/identity.h"
#include "text/local_text.h"

namespace kovask {

void writeCatalogue(char16_t* buffer, std::int32_t capacity) {
    const std::u16string page = LocalText(kPageText);
    HostTextWriter writer(buffer, capacity);
    writer.append(page);
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) writer.append(LocalText(componentKind(kind)->itemText));
}

std::uintptr_t paletteBitmap(std::int32_t entryIndex) {
    const std::string name = "IMAG" + std::to_string(checkedAdd(entryIndex, 1));
    return platform::loadBitmap(name.c_str());
}

std::uintptr_t symbolBitmap(std::uint16_t kind) {
    const std::string name = "IMAGC" + std::to_string(checkedAdd(kind, 2));
    return platform::loadBitmap(name.c_str());
}

void listingEntries(const char16_t* text, std::size_t maxUnits, std::pmr::vector<std::u16string_view>& entries) {
    // The whole listing is built at every call of PrintCompo: room for the page and its
    // items at once.
    entries.reserve(kKindCount + 1);
    // Each entry runs up to its ";"; its first unit is the entry's letter. The text ends
    // at its NUL, found in the same pass.
    std::size_t start = 0;
    for (std::size_t end = 0; end < maxUnits && text[end] != u'\0'; ++end) {
        if (text[end] != u';') continue;
        entries.push_back(end - start < 2 ? std::u16string_view()
                                          : std::u16string_view(text + start + 1, end - start - 1));
        start = end + 1;
    }
}

std::u16string_view identityLine(IdentityLineRoom& room) {
    // The strings come as Identity hands them out, each with a maximum length of 255.
    constexpr std::array<std::size_t, kIdentity.size()> kOrder = {4, 1, 2, 3, 0};
    std::size_t length = 0;
    for (const std::size_t pair : kOrder) {
        if (length > 0) room[length++] = u' ';
        std::uint8_t text[256];
        writeIdentityString(pair, text, 255);
        std::copy(text + 1, text + 1 + text[0], room.begin() + static_cast<std::ptrdiff_t>(length));
        length += text[0];
    }
    return {room.data(), length};
}

}  // namespace kovask
