// The host memory of the suite ends exactly at its stated size, against a page that
// cannot be touched: a read or write one unit past a buffer, record or array stops the
// test instead of passing unseen.
#include "tests/guarded_memory_test.h"

#include <gtest/gtest.h>

#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

using namespace hostsim;
using guarded_memory_test::expectFaultAtTheGuard;

namespace {

struct Past {
    const char* what;
    std::function<void()> touch;  // touches the first unit past the memory
};

std::vector<Past> onePastEach(const GuardedBlock& record, const TextBuffer& text, const HostArray& array) {
    return {
        {"a record of 6680 bytes", [&] { record.data()[record::kSize] = std::byte{1}; }},
        {"a text of 7 units", [&] { static_cast<void>(*static_cast<volatile char16_t*>(text.units() + 7)); }},
        {"an array of 3 elements", [&] { array.entry(3)[0] = std::byte{1}; }},
    };
}

}  // namespace

TEST(GuardedMemory, OneUnitPastTheStatedSizeFaults) {
    const GuardedBlock record(record::kSize);
    const TextBuffer text(7);
    const HostArray array(element::kSize, 3);
    // The last unit itself is there to use.
    record.data()[record::kSize - 1] = std::byte{1};
    text.units()[6] = u'x';
    array.entry(2)[element::kSize - 1] = std::byte{1};
    for (const Past& past : onePastEach(record, text, array)) {
        expectFaultAtTheGuard(past.touch, past.what);
    }
}
