/*
 * Carries out one placing or renaming under the plug-in lock, from storing the language to the
 * last write in the record.
 */
#include "geometry/placing.h"

#include "base/counted_array.h"
#include "geometry/geometry.h"
#include "plugin/lock.h"
#include "records/component_record.h"
#include "text/local_text.h"

namespace kovask {

void placeAndName(platform::UnwindFrame& frame, std::uint16_t componentIndex, const void* components,
                  std::uint16_t language, Placing placing) {
    const PluginLockGuard lock(frame);
    // Stored before the index is checked, so it stays stored when at() raises a range error.
    rememberLanguage(language);
    const CountedArray array = CountedArray::byReference(components, component_record::kSize);
    std::byte* record = array.at(componentIndex);
    if (placing == Placing::WithGeometry) writeGeometry(record);
    writeNameAndFlag(record);
}

}  // namespace kovask
