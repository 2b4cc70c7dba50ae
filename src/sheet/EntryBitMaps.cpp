/*
 * Fills the sheet grid of a bit map MMC from the customer database. The MMC's shape sets the row
 * count and where each map's bytes start; the selected entry's record is unpacked into one bit a
 * position, and each bit is then written as item text. gLoadItemRs must already hold the sheet's
 * items, since the texts come from it.
 */
#include "sheet/EntryBitMaps.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/GroupStationPort.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>

#include <vector>

namespace tlm {

EntryMapShape EntryMapShapeOf(int mmc)
{
    if (mmc == 3041)
        return {200, 2, 25, 100, 301};
    return {300, 1, 38, 38, 1};
}

int StoredEntryBits(const QVariant& stored)
{
    const std::optional<qint64> value = NumberFromValue(stored);
    // A value that does not read as a number counts like Null here.
    if (!value || *value == 255)
        return 0xFF;
    return int(*value) & 0xFF;
}

bool IsEntryBitMap(int mmc)
{
    return mmc == 3041 || mmc == 3141;
}

void LoadEntryBitMap(frmChild& sheet, int mmc, std::int16_t groupIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    const EntryMapShape shape = EntryMapShapeOf(mmc);
    const int first = grid.FixedRows();
    grid.SetRows(first + shape.positions);
    for (int p = 0; p < shape.positions; ++p)
        grid.SetTextMatrix(first + p, 0, QString::number(p + shape.firstNumber));

    // bits[m][p]: position p of map m; every position set unless a record says otherwise.
    std::vector<std::vector<int>> bits(shape.maps, std::vector<int>(shape.positions, 1));
    // The all entry reads no record, so its maps start with every position set.
    if (!IsAllEntry(sheet.cboGroup, groupIndex)) {
        gSql = QStringLiteral("SELECT * FROM %1 WHERE port_no = ?").arg(Database::QuoteIdentifier(QString::number(mmc)));
        Recordset record = gCustomerDb.OpenQuery(gSql, {int(groupIndex)});
        if (record.IsOpen() && !record.Eof()) {
            for (int m = 0; m < shape.maps; ++m) {
                for (int p = 0; p < shape.positions; ++p) {
                    // For 3041, position 10 of the second map is column 1 + 25 + 1 = 27, bit 2.
                    const int column = 1 + m * shape.mapBytes + p / 8;
                    const QVariant stored = column < record.FieldCount() ? record.Value(column) : QVariant();
                    bits[m][p] = (StoredEntryBits(stored) >> (p % 8)) & 1;
                }
            }
        }
    }
    const QString texts[2] = {GetTextById(gLoadItemRs, 0), GetTextById(gLoadItemRs, 1)};
    // Map m belongs in column 1 + m; maps beyond the grid's columns are not shown.
    for (int m = 0; m < shape.maps && 1 + m < grid.Cols(); ++m) {
        for (int p = 0; p < shape.positions; ++p)
            grid.SetTextMatrix(first + p, 1 + m, texts[bits[m][p]]);
    }
}

}  // namespace tlm
