// The truth tables the reference host reads from the plug-in's elements, against the
// switches as they are built: the expectations here come from the physical switches, not
// from the plug-in's tables.
#include "refhost/examine/truth.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "hostsim/host_records.h"
#include "refhost/tests/attached.h"

using namespace refhost;

namespace {

Session& session() { return attachedSession(); }

PointGroups sorted(PointGroups groups) {
    for (auto& group : groups) std::sort(group.begin(), group.end());
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Changeover switch with `poles`: pole p has its common point 3p and contacts 3p+1, 3p+2.
std::vector<PointGroups> changeover(int poles) {
    std::vector<PointGroups> rows(2);
    for (int position = 0; position < 2; ++position) {
        for (int p = 0; p < poles; ++p) rows[position].push_back({3 * p, 3 * p + 1 + position});
    }
    return rows;
}

// Rotary switch: position p of circuit c is point c*N + p - 1, its common point 12 + c.
std::vector<PointGroups> rotary(int circuits, int positions) {
    std::vector<PointGroups> rows(static_cast<std::size_t>(positions));
    for (int p = 1; p <= positions; ++p) {
        for (int c = 0; c < circuits; ++c) rows[p - 1].push_back({c * positions + p - 1, 12 + c});
    }
    return rows;
}

struct Physical {
    std::uint16_t kind;
    int points;
    std::vector<PointGroups> rows;  // in setting order
};

class PhysicalSwitch : public ::testing::TestWithParam<Physical> {};

TEST_P(PhysicalSwitch, EverySettingJoinsWhatTheSwitchJoins) {
    const Physical& expected = GetParam();
    const TruthTable table = truthTable(session(), expected.kind);
    EXPECT_EQ(table.pointCount, expected.points);
    ASSERT_EQ(table.rows.size(), expected.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        const TruthRow& row = table.rows[i];
        EXPECT_FALSE(row.raised) << row.setting.label;
        EXPECT_TRUE(row.joined.notes.empty()) << row.setting.label << ": " << row.joined.notes.front();
        EXPECT_EQ(row.joined.groups, sorted(expected.rows[i])) << row.setting.label;
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, PhysicalSwitch,
                         ::testing::Values(Physical{0, 6, changeover(2)}, Physical{1, 9, changeover(3)},
                                           Physical{2, 12, changeover(4)}, Physical{4, 13, rotary(1, 12)},
                                           Physical{5, 14, rotary(2, 6)}, Physical{6, 15, rotary(3, 4)},
                                           Physical{7, 16, rotary(4, 3)}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

// Each DIL contact k joins its left point k and its right point k + 8 exactly when it is
// closed (its "Open" parameter false), in all 256 settings.
TEST(PhysicalDilSwitch, EachContactJoinsItsRowExactlyWhenClosed) {
    const TruthTable table = truthTable(session(), 3);
    EXPECT_EQ(table.pointCount, 16);
    ASSERT_EQ(table.rows.size(), 256u);
    std::vector<std::string> labels;
    for (const TruthRow& row : table.rows) {
        labels.push_back(row.setting.label);
        ASSERT_EQ(row.setting.label.size(), 8u);
        PointGroups expected;
        for (int k = 0; k < 8; ++k) {
            if (row.setting.label[static_cast<std::size_t>(k)] == 'F') expected.push_back({k, k + 8});
        }
        EXPECT_FALSE(row.raised) << row.setting.label;
        EXPECT_EQ(row.joined.groups, expected) << row.setting.label;
    }
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::unique(labels.begin(), labels.end()), labels.end()) << "every setting once";
}

// The reading itself, on hand-made elements: it follows what was written, so a wrong pin,
// point or value shows in the table.
Element contact(std::uint16_t number, ElementPin pin0, ElementPin pin1, double state, std::uint16_t type = 11,
                double positionNumber = 0) {
    Element e;
    e.number = number;
    e.type = type;
    e.pinCount = 2;
    e.pins[0] = pin0;
    e.pins[1] = pin1;
    e.values[0] = state;
    e.values[4] = positionNumber;
    return e;
}

ElementPin pin(std::uint16_t number, std::uint8_t flag, std::int16_t point) {
    return {hostsim::element::kRecordTag, number, flag, point};
}

struct ReadingCase {
    const char* name;
    std::vector<Element> elements;
    PointGroups groups;
    std::size_t notes;
};

class Reading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(Reading, GroupsFollowTheWrittenPinsPointsAndValues) {
    const Joined joined = joinedPoints(GetParam().elements, 16);
    EXPECT_EQ(joined.groups, GetParam().groups);
    EXPECT_EQ(joined.notes.size(), GetParam().notes);
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, Reading,
    ::testing::Values(
        // A changeover pole at position 1: contact B closed, its -1 pin through contact A's pair.
        ReadingCase{"PoleThroughSharedPair",
                    {contact(1, pin(1, 1, 0), pin(1, 0, 1), 1.0), contact(2, pin(1, 1, -1), pin(2, 0, 2), 0.0)},
                    {{0, 2}},
                    0},
        // The same pole with contact B's shared pin carrying a pair no pin stands beside.
        ReadingCase{"UnresolvedPin",
                    {contact(1, pin(1, 1, 0), pin(1, 0, 1), 1.0), contact(2, pin(7, 1, -1), pin(2, 0, 2), 0.0)},
                    {},
                    1},
        // A state that is neither open nor closed closes nothing.
        ReadingCase{"HalfState", {contact(1, pin(1, 1, 3), pin(1, 0, 4), 0.5)}, {}, 0},
        // Rotary circuit: the element whose PositionNumber equals State joins the common point.
        ReadingCase{"RotaryPosition",
                    {contact(1, pin(1, 1, 12), pin(1, 0, 0), 2.0, 30000, 1.0),
                     contact(2, pin(1, 0, -1), pin(2, 0, 1), 2.0, 30000, 2.0)},
                    {{1, 12}},
                    0},
        // A position that matches no PositionNumber joins nothing.
        ReadingCase{"RotaryNoMatch",
                    {contact(1, pin(1, 1, 12), pin(1, 0, 0), 2.5, 30000, 1.0),
                     contact(2, pin(1, 0, -1), pin(2, 0, 1), 2.5, 30000, 2.0)},
                    {},
                    0},
        // An element of a circuit whose pin 0 names another pair is not in the circuit.
        ReadingCase{"RotaryStrangerElement",
                    {contact(1, pin(1, 1, 12), pin(1, 0, 0), 2.0, 30000, 1.0),
                     contact(2, pin(9, 0, -1), pin(2, 0, 1), 2.0, 30000, 2.0)},
                    {},
                    0},
        ReadingCase{"UnknownType", {contact(1, pin(1, 1, 0), pin(1, 0, 1), 0.0, 12)}, {}, 1},
        // One pair written beside two points is a contradiction the reading names.
        ReadingCase{"PairAtTwoPoints",
                    {contact(1, pin(1, 1, 0), pin(1, 0, 1), 1.0), contact(2, pin(1, 1, 5), pin(2, 0, 2), 1.0)},
                    {},
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
