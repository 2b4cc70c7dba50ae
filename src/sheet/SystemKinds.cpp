/*
 * Answers questions about a system kind by comparing its number with fixed ranges, holding no
 * state; the halt level builds on the three-cabinet test, so changing that range changes both.
 */
#include "sheet/SystemKinds.h"

namespace tlm {

bool IsThreeCabinetKind(int systemKind)
{
    return (systemKind >= 5 && systemKind <= 8) || (systemKind >= 34 && systemKind <= 37);
}

int HaltLevelOfGroup(int systemKind, int groupIndex)
{
    if (IsThreeCabinetKind(systemKind))
        return groupIndex == 1 || groupIndex == 2 ? groupIndex : 0;
    return groupIndex == 1 ? 2 : 0;
}

int FirstHandsetPort(int systemKind)
{
    return systemKind >= 30 && systemKind <= 33 ? 264 : 720;
}

int LastHandsetPort(int systemKind)
{
    return systemKind >= 30 && systemKind <= 33 ? 383 : 959;
}

}  // namespace tlm
