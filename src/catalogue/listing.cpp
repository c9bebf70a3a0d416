#include "catalogue/listing.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>

#include "base/errors.h"
#include "base/host_memory.h"
#include "base/host_text.h"
#include "base/unit_scan.h"
#include "base/x87.h"
#include "catalogue/catalogue.h"
#include "plugin/call_buffer.h"
#include "plugin/identity.h"
#include "text/local_text.h"

namespace kovask {
namespace {

// The block the catalogue is written into, and the capacity GetCompo is given for it.
constexpr std::int32_t kCatalogueBlockUnits = 300000;
// Room on the stack for the catalogue copied out of the block: the catalogue of every
// language of the plug-in fits, so that the copy costs no second block.
constexpr std::size_t kCatalogueRoomUnits = 512;

void writeLine(const ListingLineTarget& target, std::initializer_list<std::u16string_view> pieces,
               const std::array<std::uint8_t, 10>& first) {
    HostTextWriter writer(target.text, target.capacity);
    for (const std::u16string_view piece : pieces) writer.append(piece);
    writeExtended(target.firstNumber, first);
    writeExtended(target.secondNumber, kExtendedMinusOne);
    storeField<std::uint8_t>(target.endFlag, 0, 0);
}

// The listing as its entries' ends are found, in order: each entry runs up to its ";", and
// its first unit is the entry's letter.
class ListingScan {
public:
    ListingScan(std::u16string_view catalogue, std::int32_t line) : catalogue_(catalogue), line_(line) {}

    void entryEndsAt(std::size_t end) {
        if (count_ == line_) {
            lineStart_ = start_;
            lineEnd_ = end;
        }
        ++count_;
        start_ = end + 1;
    }

    [[nodiscard]] ListingLine listing() const {
        ListingLine listing{.count = count_, .entry = {}};
        if (lineEnd_ - lineStart_ >= 2) listing.entry = catalogue_.substr(lineStart_ + 1, lineEnd_ - lineStart_ - 1);
        return listing;
    }

private:
    std::u16string_view catalogue_;
    std::int32_t line_;
    std::int32_t count_ = 0;
    std::size_t start_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t lineEnd_ = 0;
};

}  // namespace

ListingLine listingLine(std::u16string_view catalogue, std::int32_t line) {
    ListingScan scan(catalogue, line);
    // Every PrintCompo call scans the whole catalogue, so this is the listing's hot loop;
    // the "PrintCompo line" and "PrintCompo floor" budgets in bench/baseline.tsv hold it
    // (./run test budgets fails a case that grows by more than 2 %).
    scanUnits<ScanEnd::AtLength>(catalogue.data(), catalogue.size(), u';',
                                 [&scan](std::size_t end) { scan.entryEndsAt(end); });
    return scan.listing();
}

std::u16string_view identityLine(IdentityLineRoom& room) {
    constexpr std::array<std::size_t, kIdentity.size()> kOrder = {4, 1, 2, 3, 0};
    std::size_t length = 0;
    // Unrolled, each string is one the compiler knows, and its widening is a few stores
    // rather than a pass through Identity's length-prefixed copies. The "PrintCompo line"
    // budgets in bench/baseline.tsv hold it (./run test budgets).
#pragma GCC unroll 5
    for (const std::size_t pair : kOrder) {
        if (length > 0) room[length++] = u' ';
        // The string as Identity hands it out with a maximum length of 255.
        const std::string_view text = kIdentity[pair].substr(0, 255);
        for (std::size_t i = 0; i < text.size(); ++i) room[length + i] = static_cast<unsigned char>(text[i]);
        length += text.size();
    }
    return {room.data(), length};
}

// The block is taken and the whole listing found again at every call. The catalogue is
// copied out of the block, and the block given back, before anything reaches the host's
// memory; the copy lives on the stack, or in memory of the call should it not fit there.
void writeListingLine(platform::UnwindFrame& frame, std::int32_t line, const ListingLineTarget& target) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): the copy fills what is read
    std::array<char16_t, kCatalogueRoomUnits> room;
    std::optional<CallBuffer<char16_t>> longCatalogue;
    std::u16string_view catalogue;
    {
        const CallBuffer<char16_t> block(frame, kCatalogueBlockUnits);
        const std::int32_t length = catalogueStep(frame, block.data(), kCatalogueBlockUnits, rememberedLanguage());
        const auto units = static_cast<std::size_t>(length);
        char16_t* copy = units <= room.size() ? room.data() : longCatalogue.emplace(frame, units).data();
        std::memcpy(copy, block.data(), units * sizeof(char16_t));
        catalogue = {copy, units};
    }
    const ListingLine listing = listingLine(catalogue, line);
    const std::int32_t count = listing.count;
    if (line <= count - 1) {
        if (line < 0) throw ListIndexError();
        if (line == 0) {
            writeLine(target, {kListingPrefix, listing.entry, u":"}, kExtendedMinusOne);
        } else {
            writeLine(target, {listing.entry}, kExtendedZero);
        }
    } else if (line == count) {
        IdentityLineRoom identity;
        writeLine(target, {identityLine(identity)}, kExtendedZero);
    } else {
        storeField<std::uint8_t>(target.endFlag, 0, 1);
    }
}

}  // namespace kovask
