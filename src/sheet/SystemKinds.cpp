#include "sheet/SystemKinds.h"

namespace tlm {

bool IsThreeCabinetKind(int systemKind)
{
    return (systemKind >= 5 && systemKind <= 8) || (systemKind >= 34 && systemKind <= 37);
}

}  // namespace tlm
