#include "probes.h"

#include <chrono>
#include <future>

#include "host_memory.h"
#include "loader.h"

namespace host {

bool lockIsFree() {
    auto attempt = std::async(std::launch::async, [] {
        const TextBuffer buffer(300);
        plugin().api().GetCompo(buffer.address(), 300, 9, 0);
        return buffer.text().substr(0, 13) == u"PCommutators;";
    });
    return attempt.wait_for(std::chrono::seconds(5)) == std::future_status::ready && attempt.get();
}

std::u16string rotaryLabel() {
    RecordByValue record{};
    write<std::uint16_t>(record.bytes, record::kKind, 4);
    GuardedBlock descriptor(99);
    if (plugin().api().TypeCompoVisual(record, descriptor.address(), 0) != 3) return u"?";
    std::u16string label;
    for (std::size_t i = 0; i < 31; ++i) {
        const auto unit = read<char16_t>(descriptor.data(), 36 + 2 * i);
        if (unit == u'\0') break;
        label += unit;
    }
    return label;
}

}  // namespace host
