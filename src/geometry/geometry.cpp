/*
 * Writes parts of a component record in place: one function copies the symbol's size and
 * connection points from the kind's row, the other sets a fixed name and one flag bit. They share
 * no state; placeAndName calls them in that order, or the second alone.
 */
#include "geometry/geometry.h"

#include <cstdint>

#include "kinds/kinds.h"
#include "records/component_record.h"

namespace kovask {

void writeGeometry(void* record) {
    using namespace component_record;
    const ComponentKindRow* const row = componentKind(recordKind(record));
    if (row == nullptr) return;
    storeField<std::int16_t>(record, kWidth, row->width);
    storeField<std::int16_t>(record, kHeight, row->height);
    storeField<std::int16_t>(record, kPointCount, static_cast<std::int16_t>(row->points.size()));
    // Point i starts at kPoints + i * kPointSize, so kind 0 fills entries 0 to 5.
    std::size_t offset = kPoints;
    for (const ConnectionPointXY& point : row->points) {
        storeField<std::int16_t>(record, offset + kPointX, point.x);
        storeField<std::int16_t>(record, offset + kPointY, point.y);
        storeField<std::uint8_t>(record, offset + kPointFlag, 0);
        offset += kPointSize;
    }
}

void writeNameAndFlag(void* record) {
    using namespace component_record;
    constexpr char16_t kName16[kNameUnits] = {u'I', u'n', u't'};  // the rest NUL
    for (std::size_t i = 0; i < kNameUnits; ++i) storeField<char16_t>(record, kName + i * 2, kName16[i]);
    constexpr std::uint16_t kPlacedByLibrary = 0x0080;
    // The OR keeps the other bits: 0x0003 becomes 0x0083, and a repeat changes nothing.
    storeField<std::uint16_t>(record, kFlags,
                              static_cast<std::uint16_t>(loadField<std::uint16_t>(record, kFlags) | kPlacedByLibrary));
}

}  // namespace kovask
