// InitParCompo runs for every placed component before each simulation run: on its path
// nothing is taken from the heap beyond the parameter vector it builds. PrintCompo takes
// its large block at every call and writes no more of it than the catalogue. The text
// exports copy each text from where the system keeps it straight into the host's memory,
// and take nothing from the heap at all.
#include <gtest/gtest.h>

#include "hostsim/allocations.h"
#include "hostsim/expected_kinds.h"
#include "hostsim/fixture.h"
#include "hostsim/host_memory.h"
#include "hostsim/host_records.h"

using namespace hostsim;

namespace {

// The vector the expansion builds: 21 doubles, with the count and reference words.
constexpr std::size_t kVectorBytes = 8 + 21 * 8;

class CountedAllocations : public AttachedPlugin {
protected:
    void SetUp() override {
        if (!AllocationCount::available()) GTEST_SKIP() << "allocations cannot be counted in this build";
        AttachedPlugin::SetUp();
    }
};

class ExpansionAllocations : public CountedAllocations {
protected:
    // Expands component `index` of `components` from slot 0 with the counter at 0.
    std::uint8_t expand(const HostArray& components, std::uint16_t index, Slot vector, std::uint8_t useGiven) {
        write<std::uint16_t>(slot.data(), 0, 0);
        write<std::uint16_t>(counter.data(), 0, 0);
        return api().InitParCompo(0, index, slot.address(), components.reference(), elements.reference(), 0,
                                  counter.address(), 0, 9, vector, useGiven);
    }

    HostArray elements{element::kSize, 12};
    GuardedBlock slot{2};
    GuardedBlock counter{2};
};

}  // namespace

// PrintCompo takes its 600000-byte block at every call: the count must see it.
TEST_F(ExpansionAllocations, TheCountSeesTheBlockOfAListing) {
    TextBuffer line(100);
    GuardedBlock numbers(20);
    GuardedBlock endFlag(1);
    const AllocationCount count;
    api().PrintCompo(0, line.address(), 100, 11, 9, 0, numbers.address(), numbers.address() + 10, endFlag.address(), 0);
    EXPECT_GE(count.count(), 1U);
    EXPECT_EQ(count.largest(), 600000U);
}

TEST_F(ExpansionAllocations, NoKindAllocatesBeyondItsVector) {
    // A kind's values, by kind.
    const std::vector<std::u16string_view> texts = {
        u"1;2.5;230;10m;", u"0;0;48;2;",  u"1;1e-3;1k;5;", u"true;false;true;false;false;true;false;true;12;1;",
        u"3;24;500m;",     u"6;24;500m;", u"1;0;0;",       u"3;1.5k;2u;",
    };
    HostArray components(record::kSize, kindCount());
    // As many entries as the kind that reads the most reads: its number, then its values.
    std::size_t most = 0;
    for (const ExpectedKind& k : expectedKinds()) most = std::max(most, k.values() + 1);
    HostArray given(sizeof(double), static_cast<std::uint32_t>(most));
    for (const ExpectedKind& k : expectedKinds()) {
        const std::uint16_t kind = k.kind;
        write<std::uint16_t>(components.entry(kind), record::kKind, kind);
        record::setParamTexts(components.entry(kind), texts.at(kind));
        // The first call of a kind is left out: anything done once for good is not the path.
        ASSERT_EQ(expand(components, kind, 0, 0), 1);
        {
            const AllocationCount count;
            ASSERT_EQ(expand(components, kind, 0, 0), 1);
            EXPECT_LE(count.count(), 1U) << "kind " << kind;
            EXPECT_LE(count.largest(), kVectorBytes) << "kind " << kind;
        }
        write<double>(given.entry(0), 0, kind);
        for (std::uint32_t i = 1; i < most; ++i) write<double>(given.entry(i), 0, 1.0);
        const AllocationCount count;
        // A vector of the host's own: nothing to build, so nothing at all is taken.
        ASSERT_EQ(expand(components, kind, given.pointer(), 1), 1);
        EXPECT_EQ(count.count(), 0U) << "kind " << kind;
    }
}

// In every language (an unknown code reads as English), whole or cut at the capacity, and
// for every kind, the schema's of none included.
TEST_F(CountedAllocations, TheTextExportsTakeNothingFromTheHeap) {
    TextBuffer text(400);
    for (const Slot language : {9, 12, 22, 1036}) {
        for (const Slot capacity : {400, 14, 1}) {
            const AllocationCount count;
            api().GetCompo(text.address(), capacity, language, 0);
            for (Slot kind = 0; kind <= kindCount(); ++kind)
                api().GetValCompo(text.address(), capacity, kind, language);
            EXPECT_EQ(count.count(), 0U) << "language " << language << ", capacity " << capacity;
        }
    }
    // The position control's label of a rotary switch, and a changeover switch's position.
    GuardedBlock descriptor(99);
    for (const std::uint16_t kind : {5, 1}) {
        RecordByValue record{};
        write<std::uint16_t>(record.bytes, record::kKind, kind);
        record::setParamText(record.bytes, 0, u"1");
        const AllocationCount count;
        EXPECT_NE(api().TypeCompoVisual(record, descriptor.address(), 0), 0);
        EXPECT_EQ(count.count(), 0U) << "TypeCompoVisual, kind " << kind;
    }
}

TEST_F(AttachedPlugin, PrintCompoWritesOnlyTheCatalogueIntoItsBlock) {
    if (!AllocationCount::available()) GTEST_SKIP() << "blocks cannot be watched in this build";
    TextBuffer catalogue(1000);
    api().GetCompo(catalogue.address(), 1000, 9, 0);
    const std::size_t needed = (catalogue.text().size() + 1) * sizeof(char16_t);

    TextBuffer line(100);
    GuardedBlock first(10);
    GuardedBlock second(10);
    GuardedBlock endFlag(1);
    const BlockWatch watch(600000);
    for (const Slot index : {0, 9, 11}) {
        api().PrintCompo(0, line.address(), 100, index, 9, 0, first.address(), second.address(), endFlag.address(), 0);
    }
    EXPECT_EQ(watch.released(), 3U);
    EXPECT_EQ(watch.writtenBytes(), needed);
}
