#include "plugin/attach.h"

#include <string_view>

#include "base/counted_array.h"
#include "base/host_memory.h"
#include "platform/platform.h"
#include "plugin/channel.h"
#include "text/local_text.h"
#include "valuelib/value_library.h"

namespace kovask {
namespace {

// LibraryEntry: 56 bytes; the name is 17 UTF-16 units at 0, the module handle at 36.
constexpr std::size_t kLibraryEntrySize = 56;
constexpr std::size_t kNameUnits = 17;
constexpr std::size_t kModuleHandleOffset = 36;

constexpr std::u16string_view kValueLibraryName = u"pelmorad.dll";

// The entry's name up to its first NUL (all 17 units when there is none), ASCII capitals
// folded to small letters, compared with the value-text library's file name.
bool namesValueLibrary(const std::byte* entry) {
    std::size_t length = 0;
    char16_t name[kNameUnits];
    for (; length < kNameUnits; ++length) {
        auto unit = loadField<char16_t>(entry, length * 2);
        if (unit == u'\0') break;
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
        name[length] = unit;
    }
    return std::u16string_view(name, length) == kValueLibraryName;
}

}  // namespace

void attachToHost(std::uintptr_t applicationWindow, std::uintptr_t hostWindow, std::uint16_t language,
                  const void* libraryTable) {
    const CountedArray table = CountedArray::byReference(libraryTable, kLibraryEntrySize);
    const std::uint32_t entries = table.count();
    for (std::uint32_t i = 0; i < entries; ++i) {
        const std::byte* entry = table.at(i);  // the table may have shrunk meanwhile
        // The handle is tested before the name: a zero handle in the value-text
        // library's own entry is an error too.
        const auto module = loadField<std::uint32_t>(entry, kModuleHandleOffset);
        if (module == 0) {
            reportToHost(kReportHandleZero);
            return;
        }
        if (namesValueLibrary(entry)) {
            rememberValueLibrary(module);
            break;
        }
    }
    platform::adoptApplicationWindow(applicationWindow);
    setHostWindow(hostWindow);
    rememberLanguage(language);
}

}  // namespace kovask
