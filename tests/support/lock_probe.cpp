/*
 * Runs GetCompo on a second thread and counts the lock as free only when the call returns in time
 * with the expected first entry.
 */
#include "lock_probe.h"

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

}  // namespace host
