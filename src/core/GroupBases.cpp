/*
 * Both lookups scan one table of inclusive kind ranges for the row holding the system kind and
 * return one of its two bases, or nullopt when no range holds it.
 */
#include "core/GroupBases.h"

namespace tlm {

namespace {

struct KindBases {
    int firstKind;
    int lastKind;
    int stationGroup;
    int groupPilot;
};

// No two ranges overlap, so row order doesn't matter. Kind 18 falls in 17 to 18 and gives 32 and
// 48.
constexpr KindBases kBases[] = {
    {1, 4, 296, 326},   {5, 8, 928, 978},   {9, 16, 182, 202},   {17, 18, 32, 48},
    {19, 21, 39, 49},   {30, 33, 672, 712}, {34, 37, 1512, 1592},
};

const KindBases* BasesOf(int systemKind)
{
    for (const KindBases& bases : kBases)
        if (systemKind >= bases.firstKind && systemKind <= bases.lastKind)
            return &bases;
    return nullptr;
}

}  // namespace

std::optional<int> StationGroupBase(int systemKind)
{
    const KindBases* bases = BasesOf(systemKind);
    return bases ? std::optional<int>(bases->stationGroup) : std::nullopt;
}

std::optional<int> GroupPilotBase(int systemKind)
{
    const KindBases* bases = BasesOf(systemKind);
    return bases ? std::optional<int>(bases->groupPilot) : std::nullopt;
}

}  // namespace tlm
