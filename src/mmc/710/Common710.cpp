// What the sheets of the 710 range share: stored numbers as shown.

#include "mmc/710/Sheets710.h"

#include "core/mduLogic.h"
#include "sheet/StationRows.h"

namespace tlm {

QString ShownNumber(const QVariant& stored, int plus)
{
    if (IsUnsetCode(stored))
        return {};
    return QString::number(*NumberFromValue(stored) + plus);
}

}  // namespace tlm
