#include "catalogue/catalogue.h"

#include <array>
#include <string>

#include "base/checked.h"
#include "base/host_text.h"
#include "catalogue/kinds.h"
#include "platform/platform.h"
#include "plugin/identity.h"
#include "text/local_text.h"

namespace kovask {

void writeCatalogue(char16_t* buffer, std::int32_t capacity) {
    const std::u16string page = LocalText(kPageText);
    HostTextWriter writer(buffer, capacity);
    writer.append(page);
    for (std::uint32_t kind = 0; kind < kKindCount; ++kind) writer.append(LocalText(componentKind(kind)->itemText));
}

std::uintptr_t paletteBitmap(std::int32_t entryIndex) {
    const std::string name = "IMAG" + std::to_string(checkedAdd(entryIndex, 1));
    return platform::loadBitmap(name.c_str());
}

std::uintptr_t symbolBitmap(std::uint16_t kind) {
    const std::string name = "IMAGC" + std::to_string(checkedAdd(kind, 2));
    return platform::loadBitmap(name.c_str());
}

std::vector<std::u16string> listingLines(std::u16string_view catalogue) {
    std::vector<std::u16string> lines;
    // Each entry runs up to its ";"; its first unit is the entry's letter.
    const auto entryBody = [](std::u16string_view entry) {
        return entry.size() < 2 ? std::u16string_view() : entry.substr(1, entry.size() - 1);
    };
    std::size_t end = catalogue.find(u';');
    if (end == std::u16string_view::npos) return lines;
    std::u16string line = u"Components Kovask: ";
    line += entryBody(catalogue.substr(0, end));
    line += u':';
    std::u16string_view rest = catalogue.substr(end + 1);
    while (true) {
        lines.push_back(std::move(line));
        end = rest.find(u';');
        if (end == std::u16string_view::npos) break;
        line = entryBody(rest.substr(0, end));
        rest = rest.substr(end + 1);
    }
    return lines;
}

std::u16string identityLine() {
    // The strings come as Identity hands them out, each with a maximum length of 255.
    std::array<std::u16string, kIdentity.size()> parts;
    for (std::size_t pair = 0; pair < kIdentity.size(); ++pair) {
        std::uint8_t text[256];
        writeIdentityString(pair, text, 255);
        parts[pair].assign(text + 1, text + 1 + text[0]);
    }
    return parts[4] + u' ' + parts[1] + u' ' + parts[2] + u' ' + parts[3] + u' ' + parts[0];
}

}  // namespace kovask
