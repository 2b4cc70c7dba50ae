/*
 * Reads a group selector entry's trimmed text, either to look up a port in table 724 or to
 * recognise the all entry.
 */
#include "sheet/GroupStationPort.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QComboBox>

namespace tlm {

std::optional<qint64> GroupStationPort(const QComboBox* group, int tenantIndex, int groupIndex)
{
    if (!group || groupIndex < 0 || groupIndex >= group->count())
        return std::nullopt;
    const QString number = TrimBlanks(group->itemText(groupIndex));
    // A placeholder can bind only a value, so the column name is inserted by arg; the rowid order
    // settles which port wins among duplicates.
    gSql = QStringLiteral("SELECT port_no FROM \"724\" WHERE %1 = ? ORDER BY rowid")
               .arg(tenantIndex == 0 ? QStringLiteral("tenant1_no") : QStringLiteral("tenant2_no"));
    return NumberFromValue(gCustomerDb.Scalar(gSql, {number}));
}

bool IsAllEntry(const QComboBox* group, int groupIndex)
{
    if (!group || groupIndex < 0 || groupIndex >= group->count())
        return false;
    return TrimBlanks(group->itemText(groupIndex)) == TrimBlanks(GetLangText(8612));
}

}  // namespace tlm
