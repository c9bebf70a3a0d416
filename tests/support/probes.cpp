/*
 * Observes the plug-in's lock and label from outside, and can keep the lock busy. LockHolder
 * attaches its window, then makes a second PElectro call on another thread, which stops in the
 * window's handler. One promise tells the constructor that the handler was reached; the other lets
 * the handler return.
 */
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
    // The label starts at byte 36 and takes up to 30 units and a NUL: the last unit read, i = 30,
    // is at 36 + 60 = 96.
    for (std::size_t i = 0; i < 31; ++i) {
        const auto unit = read<char16_t>(descriptor.data(), 36 + 2 * i);
        if (unit == u'\0') break;
        label += unit;
    }
    return label;
}

LockHolder::LockHolder() {
    std::shared_future<void> released = release_.get_future().share();
    window_.setHandler([this, released](const WindowMessage& m) {
        if (m.message == 1028) {
            entered_.set_value();
            released.wait();
        }
    });
    const auto& api = plugin().api();
    api.PElectro(1, window_.handle(), 9, 0, 0);
    holder_ = std::thread([this, &api] { api.PElectro(1, window_.handle(), 9, table_.reference(), 0); });
    entered_.get_future().wait();
}

LockHolder::~LockHolder() { release(); }

void LockHolder::release() {
    // The destructor's call after an explicit release() ends here; setting the promise a second
    // time would throw.
    if (!holder_.joinable()) return;
    release_.set_value();
    holder_.join();
    plugin().api().PElectro(0, 0, 9, 0, 0);  // the window goes with this object
}

}  // namespace host
