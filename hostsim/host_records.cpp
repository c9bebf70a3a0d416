#include "hostsim/host_records.h"

#include <cstdio>
#include <cstring>

namespace hostsim {

namespace record {

void setParamText(void* component, std::size_t index, std::u16string_view text) {
    const std::size_t base = kParamTexts + index * 32;
    for (std::size_t u = 0; u < 16; ++u) write<char16_t>(component, base + u * 2, u < text.size() ? text[u] : u'\0');
}

void setParamTexts(void* component, std::u16string_view valueList) {
    std::size_t index = 0;
    for (std::size_t end = valueList.find(u';'); end != std::u16string_view::npos && index < 20;
         end = valueList.find(u';')) {
        setParamText(component, index++, valueList.substr(0, end));
        valueList.remove_prefix(end + 1);
    }
}

}  // namespace record

namespace element {

Fields readFields(const void* record) {
    Fields f;
    f.tag = read<std::uint32_t>(record, kTag);
    f.type = read<std::uint16_t>(record, kType);
    f.componentIndex = read<std::uint32_t>(record, kComponentIndex);
    f.reserved = read<std::uint32_t>(record, kReserved);
    f.number = read<std::uint16_t>(record, kNumber);
    f.pinCount = read<std::uint16_t>(record, kPinCount);
    f.pinTags[0] = read<std::uint32_t>(record, kPin0Tag);
    f.pinTags[1] = read<std::uint32_t>(record, kPin1Tag);
    f.pins[0] = {read<std::uint16_t>(record, kPin0Number), read<std::uint8_t>(record, kPin0Flag),
                 read<std::int16_t>(record, kPoint0)};
    f.pins[1] = {read<std::uint16_t>(record, kPin1Number), read<std::uint8_t>(record, kPin1Flag),
                 read<std::int16_t>(record, kPoint1)};
    for (std::size_t i = 0; i < kValueCount; ++i) f.values[i] = read<std::uint64_t>(record, kValues + i * 8);
    return f;
}

void writeFields(void* record, const Fields& f) {
    write<std::uint32_t>(record, kTag, f.tag);
    write<std::uint16_t>(record, kType, f.type);
    write<std::uint32_t>(record, kComponentIndex, f.componentIndex);
    write<std::uint32_t>(record, kReserved, f.reserved);
    write<std::uint16_t>(record, kNumber, f.number);
    write<std::uint16_t>(record, kPinCount, f.pinCount);
    write<std::uint32_t>(record, kPin0Tag, f.pinTags[0]);
    write<std::uint32_t>(record, kPin1Tag, f.pinTags[1]);
    write<std::uint16_t>(record, kPin0Number, f.pins[0].number);
    write<std::uint8_t>(record, kPin0Flag, f.pins[0].flag);
    write<std::int16_t>(record, kPoint0, f.pins[0].point);
    write<std::uint16_t>(record, kPin1Number, f.pins[1].number);
    write<std::uint8_t>(record, kPin1Flag, f.pins[1].flag);
    write<std::int16_t>(record, kPoint1, f.pins[1].point);
    for (std::size_t i = 0; i < kValueCount; ++i) write<std::uint64_t>(record, kValues + i * 8, f.values[i]);
}

std::string describe(const Fields& f) {
    char line[160];
    std::snprintf(line, sizeof(line), "#%u type %u comp %u tag %08x res %u pins %u: (%u,%u)@%d (%u,%u)@%d values",
                  f.number, f.type, static_cast<unsigned>(f.componentIndex), static_cast<unsigned>(f.tag),
                  static_cast<unsigned>(f.reserved), f.pinCount, f.pins[0].number, f.pins[0].flag, f.pins[0].point,
                  f.pins[1].number, f.pins[1].flag, f.pins[1].point);
    std::string out = line;
    for (const std::uint64_t bits : f.values) {
        // A NaN is shown by its bits: its payload matters, and loading a signalling one
        // would change it.
        if ((bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0) {
            std::snprintf(line, sizeof(line), " nan:%016llx", static_cast<unsigned long long>(bits));
        } else {
            double value = 0;
            std::memcpy(&value, &bits, sizeof(value));
            std::snprintf(line, sizeof(line), " %.17g", value);
        }
        out += line;
    }
    return out;
}

}  // namespace element

std::u16string descriptor::label(const void* descriptor) {
    std::u16string text;
    for (std::size_t i = 0; i < kLabelUnits; ++i) {
        const auto unit = read<char16_t>(descriptor, kLabel + 2 * i);
        if (unit == u'\0') break;
        text += unit;
    }
    return text;
}

}  // namespace hostsim
