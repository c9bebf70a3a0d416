/*
 * Each step takes the lock, stores the language and then writes its result, so a caller need not
 * hold the lock, and the lock is released when the step returns.
 */
#include "plugin/locked_steps.h"

#include "base/counted_array.h"
#include "catalogue/catalogue.h"
#include "catalogue/component_record.h"
#include "catalogue/geometry.h"
#include "plugin/globals.h"
#include "plugin/lock.h"

namespace kovask {

void catalogueStep(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity, std::uint16_t language) {
    const PluginLockGuard lock(frame);
    CurrentLanguage.store(language, std::memory_order_relaxed);
    writeCatalogue(buffer, capacity);
}

std::uint8_t renameStep(platform::UnwindFrame& frame, std::uint16_t componentIndex, const void* components,
                        std::uint16_t language) {
    const PluginLockGuard lock(frame);
    CurrentLanguage.store(language, std::memory_order_relaxed);
    const CountedArray array = CountedArray::byReference(components, component_record::kSize);
    // An index that fails the check leaves the record unwritten, though the new language stays
    // stored.
    writeNameAndFlag(array.at(componentIndex));
    return 0;
}

}  // namespace kovask
