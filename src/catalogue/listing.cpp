#include "catalogue/listing.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "base/errors.h"
#include "base/host_memory.h"
#include "base/host_text.h"
#include "base/x87.h"
#include "catalogue/catalogue.h"
#include "kinds/kinds.h"
#include "plugin/identity.h"
#include "text/local_text.h"

namespace kovask {
namespace {

// The block the catalogue is written into, and the capacity GetCompo is given for it.
constexpr std::int32_t kCatalogueBlockUnits = 300000;

void writeLine(const ListingLineTarget& target, std::initializer_list<std::u16string_view> pieces,
               const std::array<std::uint8_t, 10>& first) {
    HostTextWriter writer(target.text, target.capacity);
    for (const std::u16string_view piece : pieces) writer.append(piece);
    writeExtended(target.firstNumber, first);
    writeExtended(target.secondNumber, kExtendedMinusOne);
    storeField<std::uint8_t>(target.endFlag, 0, 0);
}

}  // namespace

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

// The block is taken and the listing built at every call; the listing refers into the
// block, which is given back when the call ends, on every path.
void writeListingLine(platform::UnwindFrame& frame, std::int32_t line, const ListingLineTarget& target) {
    const auto block = std::make_unique_for_overwrite<char16_t[]>(kCatalogueBlockUnits);
    catalogueStep(frame, block.get(), kCatalogueBlockUnits, rememberedLanguage());
    // The listing of this catalogue fits on the stack; a longer one would go on to the heap.
    alignas(std::max_align_t) std::byte room[256];
    std::pmr::monotonic_buffer_resource arena(room, sizeof room);
    std::pmr::vector<std::u16string_view> entries(&arena);
    listingEntries(block.get(), kCatalogueBlockUnits, entries);
    const auto count = static_cast<std::int32_t>(entries.size());
    if (line <= count - 1) {
        if (line < 0) throw ListIndexError();
        if (line == 0) {
            writeLine(target, {kListingPrefix, entries[0], u":"}, kExtendedMinusOne);
        } else {
            writeLine(target, {entries[static_cast<std::size_t>(line)]}, kExtendedZero);
        }
    } else if (line == count) {
        IdentityLineRoom identity;
        writeLine(target, {identityLine(identity)}, kExtendedZero);
    } else {
        storeField<std::uint8_t>(target.endFlag, 0, 1);
    }
}

}  // namespace kovask
