// What each connection point is for, as the reference host reads it from the truth table,
// against the switches as they are built: a changeover pole p has its common point 3p and
// the contacts 3p + 1 (closed at Position 0) and 3p + 2 (at Position 1); position p of a
// rotary circuit c is point c * N + p - 1, its common point 12 + c; DIL contact k joins
// points k and k + 8.
#include "refhost/examine/roles.h"

#include <gtest/gtest.h>

#include "refhost/tests/attached.h"

using namespace refhost;

namespace {

struct Expected {
    PointRole::What what;
    int of;
    int with;
    std::string setting;  // the one setting where it closes, or ""
};

std::vector<Expected> changeover(int poles) {
    std::vector<Expected> roles;
    for (int p = 0; p < poles; ++p) {
        roles.push_back({PointRole::What::Common, p, -1, ""});
        roles.push_back({PointRole::What::Closes, p, 3 * p, "Position 0"});
        roles.push_back({PointRole::What::Closes, p, 3 * p, "Position 1"});
    }
    return roles;
}

std::vector<Expected> rotary(int circuits, int positions) {
    std::vector<Expected> roles;
    for (int c = 0; c < circuits; ++c) {
        for (int p = 1; p <= positions; ++p) {
            roles.push_back({PointRole::What::Closes, c, 12 + c, "Position " + std::to_string(p)});
        }
    }
    for (int c = 0; c < circuits; ++c) roles.push_back({PointRole::What::Common, c, -1, ""});
    return roles;
}

std::vector<Expected> dil() {
    std::vector<Expected> roles;
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < 8; ++k) roles.push_back({PointRole::What::Contact, k, side == 0 ? k + 8 : k, ""});
    }
    return roles;
}

struct Switch {
    std::uint16_t kind;
    std::vector<Expected> roles;
};

class EveryPoint : public ::testing::TestWithParam<Switch> {};

TEST_P(EveryPoint, HasTheRoleItHasInTheSwitch) {
    const TruthTable table = truthTable(attachedSession(), GetParam().kind);
    const std::vector<PointRole> roles = pointRoles(table);
    const std::vector<Expected>& expected = GetParam().roles;
    ASSERT_EQ(roles.size(), expected.size());
    for (std::size_t p = 0; p < roles.size(); ++p) {
        SCOPED_TRACE("point " + std::to_string(p));
        EXPECT_EQ(roles[p].point, static_cast<int>(p));
        EXPECT_EQ(roles[p].what, expected[p].what);
        EXPECT_EQ(roles[p].of, expected[p].of);
        EXPECT_EQ(roles[p].with, expected[p].with);
        const std::vector<std::string> settings =
            expected[p].setting.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected[p].setting};
        EXPECT_EQ(roles[p].settings, settings);
    }
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EveryPoint,
                         ::testing::Values(Switch{0, changeover(2)}, Switch{1, changeover(3)}, Switch{2, changeover(4)},
                                           Switch{3, dil()}, Switch{4, rotary(1, 12)}, Switch{5, rotary(2, 6)},
                                           Switch{6, rotary(3, 4)}, Switch{7, rotary(4, 3)}),
                         [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

}  // namespace
