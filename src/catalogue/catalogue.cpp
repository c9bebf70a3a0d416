#include "catalogue/catalogue.h"

#include <string>

#include "base/host_text.h"
#include "kinds/kinds.h"
#include "plugin/lock.h"
#include "text/local_text.h"

namespace kovask {

void writeCatalogue(char16_t* buffer, std::int32_t capacity) {
    const std::u16string page = LocalText(kPageText);
    HostTextWriter writer(buffer, capacity);
    writer.append(page);
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) writer.append(LocalText(componentKind(kind)->itemText));
}

void catalogueStep(platform::UnwindFrame& frame, char16_t* buffer, std::int32_t capacity, std::uint16_t language) {
    const PluginLockGuard lock(frame);
    rememberLanguage(language);
    writeCatalogue(buffer, capacity);
}

}  // namespace kovask
