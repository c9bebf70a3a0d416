// The exports that write into component records: MakeCompo, ChangeCompo and NumChgCompo
// on any index into an array of any size (null included), PointCompo and DonneCompo on
// any record. The whole array, its count and reference words included, is compared with
// what the call may write: the name, bit 7 of the flags and, where asked, the geometry of
// the record's kind; an index outside the array raises the range error and writes
// nothing. ImagCompo gives the palette icons by entry number. Every bitmap handed out is
// freed again through SupImage. The handle itself differs between the builds and between
// runs, so the record keeps the bitmap's size and colours instead; under Windows no count of the live
// bitmaps can be read, so there the oracle checks that the handle dies with SupImage, and
// not that nothing else was left behind.
#include <cstring>

#include "fuzz/harness.h"
#include "hostsim/expected_geometry.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/host_bitmaps.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/host_resources.h"

using namespace fuzz;

namespace {

void placeGeometry(std::byte* record) {
    const auto layout = hostsim::expectedLayout(hostsim::read<std::uint16_t>(record, hostsim::record::kKind));
    if (layout) hostsim::writeLayout(record, *layout);
}

void placeName(std::byte* record) {
    for (std::size_t u = 0; u < 10; ++u)
        hostsim::write<char16_t>(record, hostsim::record::kName + u * 2, u"Int"[std::min<std::size_t>(u, 3)]);
    const auto flags = hostsim::read<std::uint16_t>(record, hostsim::record::kFlags);
    hostsim::write<std::uint16_t>(record, hostsim::record::kFlags, static_cast<std::uint16_t>(flags | 0x0080));
}

enum class Operation { Make, Change, NumChg, Point, Donne, Palette };

using Size = std::pair<int, int>;

// The handle in the host's variable is a live bitmap of `size` (0 when none is wanted);
// SupImage then frees it and clears the variable, and no bitmap is left behind.
void expectBitmapThenFree(const hostsim::GuardedBlock& variable, std::optional<Size> size,
                          std::optional<int> liveBefore) {
    const auto given = hostsim::read<std::uintptr_t>(variable.data(), 0);
    const std::optional<hostsim::Picture> bitmap = hostsim::readBitmap(given);
    const Size shown = bitmap ? Size{bitmap->width, bitmap->height} : Size{0, 0};
    note("bitmap size", std::vector<int>{shown.first, shown.second});
    note("bitmap colours", bitmap ? bitmap->pixels : std::vector<std::uint32_t>{});
    if (size) {
        expect(bitmap.has_value(), "no bitmap where the library has one");
        expect(shown == *size, "the bitmap's size is not the one asked for");
    } else {
        expect(given == 0, "a bitmap where the library has none");
    }
    expect(!call([&] { api().SupImage(variable.address()); }), "SupImage raised an error");
    expect(hostsim::read<std::uintptr_t>(variable.data(), 0) == 0, "SupImage did not clear the host's variable");
    expect(!hostsim::isLiveBitmap(given), "the bitmap lives on after SupImage");
    expect(hostsim::liveBitmaps() == liveBefore, "a bitmap was left behind");
}

// DonneCompo: the symbol of the record's kind, and its geometry when asked for.
void checkSymbol(std::byte* record, std::uint8_t withPoints, SlotNoise& slot) {
    const std::optional<int> before = hostsim::liveBitmaps();
    const hostsim::GuardedBlock handle(sizeof(std::uintptr_t));
    handle.fill(std::byte{0x77});
    const auto raised =
        call([&] { api().DonneCompo(handle.address(), reinterpret_cast<hostsim::Slot>(record), slot(withPoints)); });
    note("error", raised);
    expect(!raised, "DonneCompo raised an error");
    const auto layout = hostsim::expectedLayout(hostsim::read<std::uint16_t>(record, hostsim::record::kKind));
    expectBitmapThenFree(handle, layout ? std::optional<Size>({layout->width, layout->height}) : std::nullopt, before);
}

// ImagCompo: the 16 x 16 icon of catalogue entries 0 to the number of kinds (the page,
// then a kind an entry), none for any other entry, and the overflow error with nothing
// stored for the entry whose number + 1 does not fit.
void checkPaletteIcon(std::int32_t entry, SlotNoise& slot) {
    const std::optional<int> before = hostsim::liveBitmaps();
    const hostsim::GuardedBlock handle(sizeof(std::uintptr_t));
    handle.fill(std::byte{0x77});
    const std::vector<std::byte> untouched = handle.snapshot();
    const auto raised =
        call([&] { api().ImagCompo(slot(static_cast<std::uint32_t>(entry)), handle.address(), slot(0)); });
    note("error", raised);
    if (entry == INT32_MAX) {
        note("variable kept", handle.snapshot() == untouched);
        expect(raised == hostsim::kOverflowError, "entry 2147483647 did not raise the overflow error");
        expect(handle.snapshot() == untouched && hostsim::liveBitmaps() == before,
               "an overflowing entry stored a bitmap");
        return;
    }
    expect(!raised, "ImagCompo raised an error");
    const bool icon = entry >= 0 && entry <= static_cast<std::int32_t>(hostsim::kindCount());
    expectBitmapThenFree(handle, icon ? std::optional<Size>({16, 16}) : std::nullopt, before);
}

// What the input says, drawn in this order before the records' contents.
struct Input {
    Operation operation = Operation::Make;
    std::uint32_t entries = 0;
    std::uint32_t counted = 0;
    int arrayForm = 0;  // 6: null array, 7: no variable
    std::uint16_t index = 0;
    std::uint16_t language = 0;
    std::uint16_t earlierLanguage = 0;
    std::uint8_t withPoints = 0;
};

Input drawInput(FuzzedDataProvider& data) {
    Input in;
    in.operation = static_cast<Operation>(data.ConsumeIntegralInRange<int>(0, 5));
    in.entries = data.ConsumeIntegralInRange<std::uint32_t>(0, 4);
    in.counted = data.ConsumeIntegralInRange<std::uint32_t>(0, in.entries);
    in.arrayForm = data.ConsumeIntegralInRange<int>(0, 7);
    in.index =
        data.ConsumeBool() ? data.ConsumeIntegralInRange<std::uint16_t>(0, 5) : data.ConsumeIntegral<std::uint16_t>();
    in.language = anyLanguage(data);
    in.earlierLanguage = anyLanguage(data);
    in.withPoints = data.ConsumeIntegral<std::uint8_t>();
    return in;
}

// Each record filled with one byte drawn from the data, then given a kind.
void fillRecords(FuzzedDataProvider& data, const hostsim::HostArray& array, std::uint32_t entries) {
    for (std::uint32_t i = 0; i < entries; ++i) {
        std::byte* record = array.entry(i);
        const auto fill = data.ConsumeIntegral<std::uint8_t>();
        std::memset(record, fill, hostsim::record::kSize);
        const auto kind = anyKind<std::uint16_t>(data);
        hostsim::write<std::uint16_t>(record, hostsim::record::kKind, kind);
    }
}

// PointCompo and DonneCompo on any record the host hands over, in its array or on its
// own: only the geometry of its kind is written.
void checkRecordByAddress(const Input& in, const hostsim::HostArray& array, std::vector<std::byte>& expected,
                          SlotNoise& slot) {
    hostsim::GuardedBlock single(hostsim::record::kSize);
    single.fill(std::byte{0x3C});
    // A kind, or one of the three past them.
    hostsim::write<std::uint16_t>(single.data(), hostsim::record::kKind,
                                  static_cast<std::uint16_t>(in.index % (hostsim::kindCount() + 3)));
    std::byte* record = in.entries > 0 ? array.entry(in.index % in.entries) : single.data();
    std::vector<std::byte> expectedSingle = single.snapshot();
    std::byte* expectedRecord =
        in.entries > 0 ? expected.data() + 8 + (in.index % in.entries) * hostsim::record::kSize : expectedSingle.data();
    if (in.operation == Operation::Point) {
        expect(!call([&] { api().PointCompo(reinterpret_cast<hostsim::Slot>(record)); }), "PointCompo raised");
        placeGeometry(expectedRecord);
    } else {
        checkSymbol(record, in.withPoints, slot);
        if (in.withPoints != 0) placeGeometry(expectedRecord);
    }
    note("records", array.snapshot());
    note("record on its own", single.snapshot());
    expect(array.snapshot() == expected && single.snapshot() == expectedSingle,
           "the records hold other bytes than the geometry of their kind");
    expectLanguage(in.earlierLanguage);
}

// MakeCompo, ChangeCompo and NumChgCompo on the record at the index: the name (and for
// MakeCompo the geometry) written there, or the range error outside the array.
void checkRecordByIndex(const Input& in, const hostsim::HostArray& array, std::vector<std::byte>& expected,
                        SlotNoise& slot) {
    const hostsim::Slot components = in.arrayForm == 7 ? 0 : array.reference();
    const std::uint16_t index = in.index;
    const std::uint16_t language = in.language;
    std::uint8_t result = 0xEE;
    const auto raised = call([&] {
        switch (in.operation) {
            case Operation::Make:
                result = api().MakeCompo(slot(1), slot(index), components, slot(2), slot(3), slot(4), slot(language));
                break;
            case Operation::Change:
                result = api().ChangeCompo(slot(1), slot(index), slot(5), components, slot(2), slot(3), slot(language));
                break;
            default:
                result = api().NumChgCompo(slot(1), slot(index), slot(5), components, slot(2), slot(3), slot(language),
                                           slot(4), slot(6));
                break;
        }
    });
    note("error", raised);
    note("result", result);
    note("records", array.snapshot());
    const bool valid = in.arrayForm < 6 && index < in.counted;
    if (valid) {
        expect(!raised, "a valid index raised an error");
        expect(result == (in.operation == Operation::Make ? 1 : 0), "the result is not the export's fixed answer");
        std::byte* record = expected.data() + 8 + static_cast<std::size_t>(index) * hostsim::record::kSize;
        if (in.operation == Operation::Make) placeGeometry(record);
        placeName(record);
    } else {
        expect(raised == hostsim::kRangeError, "an index outside the array did not raise the range error");
    }
    expect(array.snapshot() == expected, "the array holds other bytes than the call may write");
    expectLanguage(in.operation == Operation::NumChg ? in.earlierLanguage : language);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const Input in = drawInput(data);
    SlotNoise slot(data);

    hostsim::HostArray array(hostsim::record::kSize, in.entries);
    array.setCount(in.counted);
    if (in.arrayForm == 6) array.setVariable(nullptr);
    fillRecords(data, array, in.entries);
    const std::int32_t entry = data.ConsumeBool() ? data.ConsumeIntegralInRange<std::int32_t>(
                                                        -2, static_cast<std::int32_t>(hostsim::kindCount()) + 2)
                                                  : data.ConsumeIntegral<std::int32_t>();
    if (in.operation == Operation::Palette) {
        checkPaletteIcon(entry, slot);
        return 0;
    }
    std::vector<std::byte> expected = array.snapshot();
    storeLanguage(in.earlierLanguage);
    if (in.operation == Operation::Point || in.operation == Operation::Donne) {
        checkRecordByAddress(in, array, expected, slot);
    } else {
        checkRecordByIndex(in, array, expected, slot);
    }
    return 0;
}
