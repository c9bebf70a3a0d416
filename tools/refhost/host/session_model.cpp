// The simulation side of the host session: the expansion into the host's element array,
// the position-control descriptor, and the value-text library asked directly.
#include <cstring>

#include "hostsim/faults.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"
#include "hostsim/text_conversion.h"
#include "hostsim/value_text_calls.h"
#include "refhost/host/host_reading.h"
#include "refhost/host/session.h"

namespace refhost {

using hostsim::read;
using hostsim::write;
using namespace reading;

Element elementAt(const std::byte* record, std::uint16_t slot) {
    const hostsim::element::Fields f = hostsim::element::readFields(record);
    Element out;
    out.slot = slot;
    out.tag = f.tag;
    out.type = f.type;
    out.componentIndex = f.componentIndex;
    out.reserved = f.reserved;
    out.number = f.number;
    out.pinCount = f.pinCount;
    for (std::size_t p = 0; p < 2; ++p) out.pins[p] = {f.pinTags[p], f.pins[p].number, f.pins[p].flag, f.pins[p].point};
    for (std::size_t v = 0; v < hostsim::element::kValueCount; ++v) {
        // Copies the bytes as they are, with no numeric conversion.
        std::memcpy(&out.values[v], &f.values[v], sizeof(double));
    }
    return out;
}

// Runs three stages on one record: MakeCompo fills it as for a placed component, the given texts
// replace its parameter texts, and InitParCompo expands it into the element array. `raised` and
// `result` speak of the last stage only.
Expansion Session::expand(std::uint16_t kind, const std::vector<std::string>& paramTexts, std::uint16_t counter,
                          std::uint16_t slot, std::uint16_t language, std::uint32_t entries) {
    const hostsim::HostArray components(hostsim::record::kSize, 1);
    std::byte* record = components.entry(0);
    write<std::uint16_t>(record, hostsim::record::kKind, kind);
    Expansion out;
    out.paramTexts = paramTexts;
    out.counterBefore = counter;
    out.slotBefore = slot;
    hostsim::catchRaised([&] { api().MakeCompo(0, 0, components.reference(), 0, 0, 0, language); });
    // Done after MakeCompo, so that the given texts stand over whatever it put there. A record has
    // 20 of them; further ones are ignored, and with fewer the rest stay as MakeCompo left them.
    for (std::size_t i = 0; i < paramTexts.size() && i < 20; ++i) {
        hostsim::record::setParamText(record, i, hostsim::utf16(paramTexts[i]));
    }
    // Room for the largest component from the host's slot on; the bytes the plug-in does
    // not write keep the host's pattern.
    const std::uint32_t slots = entries != 0 ? entries : static_cast<std::uint32_t>(slot) + 16;
    const hostsim::HostArray elements(hostsim::element::kSize, slots);
    std::memset(elements.first(), 0xCD, hostsim::element::kSize * slots);
    // The plug-in gets the addresses of these copies and may advance them; the caller's values
    // stay in counterBefore and slotBefore.
    std::uint16_t hostCounter = counter;
    std::uint16_t hostSlot = slot;
    out.raised = hostsim::catchRaised([&] {
        out.result = api().InitParCompo(0, 0, reinterpret_cast<hostsim::Slot>(&hostSlot), components.reference(),
                                        elements.reference(), 0, reinterpret_cast<hostsim::Slot>(&hostCounter), 0,
                                        language, 0, 0);
    });
    out.counterAfter = hostCounter;
    out.slotAfter = hostSlot;
    // Elements are collected from the host's slot up to the first entry without the record tag. If
    // `entries` puts the end of the array at or before the slot, none are read.
    for (std::uint32_t s = slot; s < slots; ++s) {
        const std::byte* e = elements.entry(s);
        if (read<std::uint32_t>(e, hostsim::element::kTag) != hostsim::element::kRecordTag) {
            // The entry that ends the run has to hold the fill pattern in every byte; one other
            // byte sets pastLastWritten. When the elements reach the end of the array, there is no
            // such entry and the flag stays false.
            for (std::size_t b = 0; b < hostsim::element::kSize; ++b) {
                out.pastLastWritten = out.pastLastWritten || e[b] != std::byte{0xCD};
            }
            break;
        }
        out.elements.push_back(elementAt(e, static_cast<std::uint16_t>(s)));
    }
    out.reports = takeReports();
    return out;
}

Control Session::control(std::uint16_t kind, const std::string& position) {
    hostsim::RecordByValue record{};
    write<std::uint16_t>(record.bytes, hostsim::record::kKind, kind);
    hostsim::record::setParamText(record.bytes, 0, hostsim::utf16(position));
    // The last field is the single byte at offset 98, which makes 99 bytes.
    hostsim::GuardedBlock descriptor(99);
    descriptor.fill(kUntouched);
    Control out;
    out.raised = hostsim::catchRaised([&] { out.type = api().TypeCompoVisual(record, descriptor.address(), 0); });
    const std::byte* d = descriptor.data();
    // The fill pattern decides: a field that still holds it comes back as nothing, so a number the
    // plug-in left out is not taken for a real one.
    out.low = written<double>(d, 0);
    out.value = written<double>(d, 8);
    out.colour = written<std::uint32_t>(d, 16);
    out.step = written<double>(d, 24);
    out.style = written<std::uint16_t>(d, 32);
    out.byte34 = written<std::uint8_t>(d, 34);
    out.byte98 = written<std::uint8_t>(d, 98);
    // The label's 62 bytes run from 36 to 97, right up to byte98.
    if (!untouched(d + 36, 62)) {
        out.label = hostsim::utf8(hostsim::descriptor::label(d));
    }
    return out;
}

ValueReading Session::readValue(const std::string& value) {
    auto toStrVum = reinterpret_cast<hostsim::StrToStrVumFunction>(strToStrVum_);
    auto vumToFloat = reinterpret_cast<hostsim::StrVumToFloatFunction>(strVumToFloat_);
    ValueReading out;
    if (toStrVum == nullptr || vumToFloat == nullptr) return out;
    std::vector<char16_t> scratch(kTextCapacity, u'\0');
    const std::u16string wide = hostsim::utf16(value);
    // One unit has to remain for the NUL, which the zero-filled scratch supplies: the longest text
    // accepted is kTextCapacity - 1 units.
    if (wide.size() >= kTextCapacity) return out;
    std::copy(wide.begin(), wide.end(), scratch.begin());
    // Zero means that the text is a value. The function works in place, so from here on scratch
    // holds the normal form, and it is this form that StrVumToFloat is given.
    if (toStrVum(scratch.data(), static_cast<std::int32_t>(kTextCapacity)) != 0) return out;
    out.valid = true;
    out.normalForm = hostsim::utf8(scratch.data());
    out.number = static_cast<double>(vumToFloat(scratch.data()));
    return out;
}

}  // namespace refhost
