// Placing a component of the fixture: its symbol size, connection points, name and flag,
// and its position control.
#include <algorithm>

#include "base/counted_array.h"
#include "base/errors.h"
#include "base/host_memory.h"
#include "fixture_library/fixture_library.h"
#include "plugin/boundary.h"
#include "plugin/slots.h"
#include "records/component_record.h"

using namespace kovask;
using namespace fixture;
namespace cr = kovask::component_record;

namespace {

struct Point {
    std::int16_t x;
    std::int16_t y;
};

// Only the first pointCount entries of points are meaningful. The button gives two, and the other
// two are zero-initialised and not copied to a record.
struct Geometry {
    std::int16_t width;
    std::int16_t height;
    std::array<Point, 4> points;
    std::uint16_t pointCount;
};

// The button's two terminals left and right; the selector's three positions down the
// left edge and its common point on the top edge.
constexpr Geometry kButtonGeometry{16, 16, {{{0, 8}, {15, 8}}}, 2};
// kBreak is settled at compile time. Under Break::Point the common point's x is 32, equal to the
// width, instead of 4.
constexpr Geometry kSelectorGeometry{
    32, 32, {{{0, 4}, {0, 11}, {0, 18}, {kBreak == Break::Point ? std::int16_t{32} : std::int16_t{4}, 0}}}, 4};

// The unit of the name a fault writes in place of a NUL, if any.
std::size_t strayNameUnit() {
    // Both names take units 0 to 2 and end with a NUL at unit 3, so unit 4 lies behind the
    // terminator, in the padding.
    if (faulty(Fault::NameNotPadded)) return 4;
    if (faulty(Fault::NameTenthUnit)) return cr::kNameUnits - 1;
    // This index is one past the field, so writeName's loop does not normally reach it and every
    // pad is NUL. Under NameEleventhUnit the loop runs one unit further and writes the x there.
    return cr::kNameUnits;
}

void writeName(void* record, std::uint16_t kind) {
    const std::u16string_view name = kind == kSelector ? u"Sel" : u"Btn";
    const std::size_t units = cr::kNameUnits + (faulty(Fault::NameEleventhUnit) ? 1 : 0);
    // Runs over the whole field, not just the name, so that nothing of a longer earlier name stays
    // behind the new one.
    for (std::size_t u = 0; u < units; ++u) {
        const char16_t pad = u == strayNameUnit() ? u'x' : u'\0';
        storeField<char16_t>(record, cr::kName + u * 2, u < name.size() ? name[u] : pad);
    }
    // The flags are read first so that the host's other bits survive: 0x0003 becomes 0x0083, and a
    // second call changes nothing more.
    const std::uint16_t hostFlags = faulty(Fault::FlagsReplaced) ? 0 : loadField<std::uint16_t>(record, cr::kFlags);
    storeField<std::uint16_t>(record, cr::kFlags, hostFlags | 0x0080);
}

// The bytes of the record a fault writes besides the fields of placing.
void writeStrayBytes(void* record, std::uint16_t points) {
    if (faulty(Fault::ByteAfterHeight)) storeField<std::uint8_t>(record, cr::kHeight + 2, 0);
    if (faulty(Fault::PointSpareByte)) storeField<std::uint8_t>(record, cr::kPoints + 4, 0);
    // Entries count from 0, so index points is the first one placePoints left alone: with the
    // button's count of 2, the third entry.
    if (faulty(Fault::PointPastCount)) storeField<std::int16_t>(record, cr::kPoints + points * cr::kPointSize, 1);
}

std::byte* recordAt(Slot components, std::uint32_t index) {
    const CountedArray records = CountedArray::byReference(pointerSlot(components), cr::kSize);
    // Tested before WrongError, so silence wins if both faults are on. Both callers check for the
    // null.
    if (faulty(Fault::ChangePastArraySilent) && index >= records.count()) return nullptr;
    if (faulty(Fault::WrongError) && index >= records.count()) throw OverflowError();
    return records.at(index);
}

}  // namespace

namespace fixture {

void placePoints(void* record) {
    const std::uint16_t kind = recordKind(record);
    // Without this return, any kind other than the button's would get the selector's geometry
    // below.
    if (kind >= kComponents) return;
    const Geometry& g = kind == kButton ? kButtonGeometry : kSelectorGeometry;
    storeField<std::int16_t>(record, cr::kWidth, g.width);
    storeField<std::int16_t>(record, cr::kHeight, g.height);
    storeField<std::uint16_t>(record, cr::kPointCount, g.pointCount);
    // Entries past the count keep what the host had in them.
    for (std::size_t i = 0; i < g.pointCount; ++i) {
        const std::size_t entry = cr::kPoints + i * cr::kPointSize;
        storeField<std::int16_t>(record, entry + cr::kPointX, g.points[i].x);
        storeField<std::int16_t>(record, entry + cr::kPointY, g.points[i].y);
        storeField<std::uint8_t>(record, entry + cr::kPointFlag, 0);
    }
}

}  // namespace fixture

// Takes no lock and does not go through callBoundary, unlike MakeCompo; placePoints works on the
// record and constants alone.
KOVASK_EXPORT void KOVASK_CALL PointCompo(Slot record) { placePoints(pointerSlot(record)); }

KOVASK_EXPORT std::uint8_t KOVASK_CALL MakeCompo(Slot, Slot index, Slot components, Slot, Slot, Slot, Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        rememberLanguage(languageSlot(language));
        // Only the low 16 bits of the slot count as the index: 0x00010002 selects record 2, but
        // 65538 under MakeIndexWholeSlot.
        std::byte* record =
            recordAt(components, faulty(Fault::MakeIndexWholeSlot) ? low32(index) : std::uint32_t{low16(index)});
        // Answers 1, as a successful call does, with no record touched.
        if (record == nullptr) return std::uint8_t{1};
        placePoints(record);
        writeName(record, recordKind(record));
        // Must follow placePoints, which stores the point count read here.
        writeStrayBytes(record, loadField<std::uint16_t>(record, cr::kPointCount));
        return faulty(Fault::MakeResult) ? std::uint8_t{2} : std::uint8_t{1};
    });
}

// The array comes in the fourth slot here, not the third as in MakeCompo. Only name and flag are
// rewritten; size and points stay as they are.
KOVASK_EXPORT std::uint8_t KOVASK_CALL ChangeCompo(Slot, Slot index, Slot, Slot components, Slot, Slot, Slot language) {
    return callBoundary<std::uint8_t>([&](platform::UnwindFrame& frame) {
        const FixtureLock lock(frame);
        rememberLanguage(languageSlot(language));
        std::byte* record = recordAt(components, low16(index));
        if (record != nullptr) writeName(record, recordKind(record));
        return faulty(Fault::ChangeResultFF) ? std::uint8_t{0xFF} : std::uint8_t{0};
    });
}

KOVASK_EXPORT std::uint8_t KOVASK_CALL NumChgCompo(Slot a, Slot index, Slot c, Slot components, Slot e, Slot f, Slot,
                                                   Slot, Slot) {
    // ChangeCompo stores whatever language it is given, so the remembered one is passed on to keep
    // it in force. The lock is also taken in there.
    const std::uint8_t changed = ChangeCompo(a, low16(index), c, components, e, f, rememberedLanguage());
    return faulty(Fault::NumChgResult2) ? std::uint8_t{2} : changed;
}

// Only the selector has a position control: positions 1 to 3, labelled.
KOVASK_EXPORT std::int32_t KOVASK_CALL TypeCompoVisual(ComponentRecordBytes record, Slot descriptor, Slot) {
    const std::uint16_t kind = recordKind(record.bytes);
    void* d = pointerSlot(descriptor);
    if (kind == kComponents && faulty(Fault::ControlPastTheItems)) {
        storeField<double>(d, 8, 1.0);
        return 1;
    }
    // The stray byte does not alter the answer: the button still returns 0 below, for no control.
    if (kind == kButton && faulty(Fault::DescriptorByte0)) storeField<std::uint8_t>(d, 0, 0);
    if (kind != kSelector) return 0;
    if (faulty(Fault::ControlType1Stray)) {
        // A control of type 1 with its fields, and one byte that is none of them.
        storeField<double>(d, 8, double{kSelectorPositions});
        storeField<std::uint32_t>(d, 16, 0x00FFFFFF);
        storeField<std::uint8_t>(d, 24, 0);
        return 1;
    }
    // The fields leave gaps at bytes 20 to 23 and at byte 35, which are not written unless a fault
    // asks for it.
    storeField<double>(d, 0, 1.0);
    storeField<double>(d, 8, double{kSelectorPositions});
    storeField<std::uint32_t>(d, 16, 0x00FFFFFF);
    storeField<double>(d, 24, 1.0);
    storeField<std::uint16_t>(d, 32, 3);
    storeField<std::uint8_t>(d, 34, 0);
    // In the language last given; a fault's fills all 31 units.
    const std::u16string_view label = faulty(Fault::LabelNoNul)      ? u"Position of the selector, 1 to 3"
                                      : french(rememberedLanguage()) ? u"Choix"
                                                                     : u"Position";
    // Counts the closing NUL, up to 31 units: "Position" writes 9, bytes 36 to 53, and leaves the
    // rest of the label area alone. The fault's text has 32 characters, so it is cut at 31 and no
    // NUL is written.
    const std::size_t units = std::min<std::size_t>(label.size() + 1, 31);
    for (std::size_t u = 0; u < units; ++u) {
        storeField<char16_t>(d, 36 + u * 2, u < label.size() ? label[u] : u'\0');
    }
    // The label area ends at 36 + 31 * 2 = 98, so this byte comes directly after it.
    storeField<std::uint8_t>(d, 98, 0);
    // Bytes 20 and 23 are the first and last of the gap between the 32-bit field at 16 and the
    // double at 24.
    if (faulty(Fault::DescriptorByte20)) storeField<std::uint8_t>(d, 20, 0);
    if (faulty(Fault::DescriptorByte23)) storeField<std::uint8_t>(d, 23, 0);
    return faulty(Fault::ControlType2) ? 2 : 3;
}
