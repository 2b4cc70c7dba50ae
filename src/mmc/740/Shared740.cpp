// What the sheets of 740-765, 7511 and 7531 share.

#include "mmc/740/Sheets740.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

#include <limits>

namespace tlm {

bool IsSmallSystemKind()
{
    return gSystemKind >= 9 && gSystemKind <= 16;
}

QString ItemOfCode(Recordset& items, const QVariant& stored, int unsetId, int offset)
{
    // Unset is tested before the offset is added; with offset 10, a stored 255 would otherwise
    // look up item 265.
    if (IsUnsetCode(stored))
        return GetTextById(items, unsetId);
    return GetTextById(items, ItemIdOfCode(stored, offset).value_or(-1));
}

// An empty optional means refused and the caller must stop its save; a held but invalid QVariant
// is still a value to store.
std::optional<QVariant> WholeNumberToStore(FlexGrid& grid, int row, int col, int first, int last,
                                           const QVariant& blank)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return blank;
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < first || number > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(number);
}

std::optional<QVariant> ShownCode(FlexGrid& grid, int row, int col, int offset, const QVariant& blank)
{
    // The range spans 255 ids, so offset 10 takes ids 10 to 264 and stores 0 to 254, never the
    // unset code 255.
    const std::optional<int> id = CodedCellId(grid, row, col, offset, offset + 254);
    if (!id)
        return std::nullopt;
    return *id == kBlankCodedCell ? blank : QVariant(*id - offset);
}

std::optional<QVariant> PositionToStore(FlexGrid& grid, int row, int col)
{
    // The invalid QVariant marks a blank cell, which no accepted number can be mistaken for.
    const std::optional<QVariant> shown = WholeNumberToStore(grid, row, col, 1, 255, QVariant());
    if (!shown)
        return std::nullopt;
    // 1 stores 0 and 255 stores 254, which leaves 255 free for blank.
    return shown->isValid() ? QVariant(shown->toInt() - 1) : QVariant(255);
}

QString PortNumberText(const QVariant& port, int tenantIndex)
{
    if (IsUnsetPort(port))
        return {};
    const qint64 p = *NumberFromValue(port);
    // Checked before the narrowing cast, since 40000 would wrap to -25536 and name another port.
    if (p < std::numeric_limits<std::int16_t>::min() || p > std::numeric_limits<std::int16_t>::max())
        return {};
    return TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(p)));
}

// Unlike the helpers above, this one cannot refuse a cell.
QVariant DestinationPort(FlexGrid& grid, int row, int col, int tenantIndex, const QVariant& stored)
{
    return StationPortToStore(grid.TextMatrix(row, col), tenantIndex, stored);
}

}  // namespace tlm
