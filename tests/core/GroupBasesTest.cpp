/*
 * Checks StationGroupBase and GroupPilotBase against one table of system kinds, chosen at the ends
 * of ranges that share a result. Kinds 5 and 8 both give 928 and 978, while 0, 22, 29 and 38 give
 * nullopt, meaning no base rather than zero.
 */
#include "core/GroupBases.h"

#include <gtest/gtest.h>

namespace tlm {
namespace {

TEST(GroupBasesTest, BasesFollowTheSystemKind)
{
    struct Case {
        int kind;
        std::optional<int> stationGroup;
        std::optional<int> groupPilot;
    };
    const Case cases[] = {
        {0, std::nullopt, std::nullopt}, {1, 296, 326},   {4, 296, 326},   {5, 928, 978},
        {8, 928, 978},   {9, 182, 202},   {16, 182, 202},  {17, 32, 48},    {18, 32, 48},
        {19, 39, 49},    {21, 39, 49},    {22, std::nullopt, std::nullopt},
        {29, std::nullopt, std::nullopt}, {30, 672, 712},  {33, 672, 712},  {34, 1512, 1592},
        {37, 1512, 1592}, {38, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StationGroupBase(c.kind), c.stationGroup) << "kind " << c.kind;
        EXPECT_EQ(GroupPilotBase(c.kind), c.groupPilot) << "kind " << c.kind;
    }
}

}  // namespace
}  // namespace tlm
