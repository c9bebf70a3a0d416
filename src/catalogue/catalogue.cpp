/*
 * Joins the page text and the item text of every kind, in kind order, into one host buffer,
 * cutting whatever exceeds its capacity.
 */
#include "catalogue/catalogue.h"

#include <string_view>

#include "base/host_text.h"
#include "kinds/kinds.h"
#include "plugin/lock.h"
#include "text/local_text.h"

namespace kovask {

std::int32_t writeCatalogue(char16_t* buffer, std::int32_t capacity) {
    const std::u16string_view page = LocalText(kPageText);
    // A capacity below 1 throws here, before the buffer is touched; capacity 1 yields just the
    // NUL.
    HostTextWriter writer(buffer, capacity);
    writer.append(page);
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) writer.append(LocalText(componentKind(kind)->itemText));
    return writer.length();
}

std::int32_t catalogueStep(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity,
                           std::uint16_t language) {
    const PluginLockGuard lock(frame);
    // Must precede the write, which looks its texts up in the current language.
    rememberLanguage(language);
    return writeCatalogue(buffer, capacity);
}

}  // namespace kovask
