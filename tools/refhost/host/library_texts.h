// The texts a library of this host hands over, read by the host's rules: the catalogue
// (a page entry, then its items), the parameter schema (label, type and default, unit for
// each parameter) and value lists (every value followed by ";").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "refhost/host/entries.h"

namespace refhost {

struct Catalogue {
    std::u16string page;                // the page entry without its letter and ";"
    std::vector<std::u16string> items;  // item k is the component of kind k
};

struct SchemaEntry {
    std::u16string label;
    std::u16string typeAndDefault;  // "ft0", "btfalse", "it1", ...
    std::u16string unit;
    [[nodiscard]] char16_t type() const { return typeAndDefault.empty() ? u'?' : typeAndDefault[0]; }
    [[nodiscard]] std::u16string defaultValue() const {
        return typeAndDefault.size() > 2 ? typeAndDefault.substr(2) : std::u16string();
    }
};

// Values joined into a value list, each followed by ";".
std::u16string joinValues(const std::vector<std::u16string>& values);

// The catalogue, or nothing with the reason in `problem`.
std::optional<Catalogue> parseCatalogue(std::u16string_view text, std::string& problem);
// The schema, or nothing with the reason in `problem`.
std::optional<std::vector<SchemaEntry>> parseSchema(std::u16string_view text, std::string& problem);

// A host text as the checks show it: in quotes, as UTF-8 with its lone surrogates as
// "\uD800" (a verdict names the units the library wrote), long ones cut.
std::string shown(std::u16string_view text);

}  // namespace refhost
