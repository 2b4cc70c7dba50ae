// MMC 110 and 1101: coded settings per station, each shown as an item text.
//
// Grid column c shows the code at table position c - 1, one column per value field of the
// table (the layout follows the table's data version). The items of the third setting have
// ids from 5 up: code_3 stores the id - 5. An unset code (Null or 255), or a station
// without a record, shows the column's default text.
//
// 1101 has the shape of 110 and is never loaded or saved; its print file and preview are
// those of 110, with the texts of 1101.

#include "mmc/110/Stations110.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kThirdSettingColumn = 4;
constexpr int kThirdSettingOffset = 5;

// Item id = code + offset for the setting in grid column c.
int OffsetOfColumn(int c)
{
    return c == kThirdSettingColumn ? kThirdSettingOffset : 0;
}

}  // namespace

void LoadSettings110Sheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, 110, tenantIndex, [&grid](int r, Recordset* record) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const QVariant stored = record ? record->Value(c - 1) : QVariant();
            if (IsUnsetCode(stored)) {
                grid.SetTextMatrix(r, c, GetDefaultText(gLoadDefaultRs, c, 1, 1, false));
                continue;
            }
            // A code without an applicable item row gives an empty cell.
            grid.SetTextMatrix(r, c, GetTextById(gLoadItemRs, ItemIdOfCode(stored, OffsetOfColumn(c)).value_or(-1)));
        }
    });
}

bool SaveSettings110Sheet(FlexGrid& grid)
{
    const int last = grid.Cols() - 1;
    return SaveStationRows(grid, 110, last, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        for (int c = grid.FixedCols(); c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
            // A blank third setting would store id 0, which it can't hold: its stored code stays.
            const std::optional<QVariant> code = CodeToStore(grid, r, c, OffsetOfColumn(c), 0, stored[c - 1]);
            if (!code || !record.SetValue(c - 1, *code))
                return false;
        }
        return true;
    });
}

void PrintSettings110(PrintFrame110& f, Recordset& rows, int mmc)
{
    Q_UNUSED(mmc);
    const QStringList heads = LabelPairHeads(f.captions, rows.FieldCount());
    // CodeText(f.items, ...) with each item text looked up once.
    TextsById items(f.items);
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        PrintLine(StationTag(number) + QStringLiteral(" "));
        // An unset code prints the item text of code 0; the third setting's offset holds for
        // set codes only.
        PrintLabelPairs(heads, rows, [&items, &rows](int k) {
            const QVariant code = rows.Value(k);
            const int offset = k == kThirdSettingColumn - 1 && !IsUnsetCode(code) ? kThirdSettingOffset : 0;
            const std::optional<int> id = ItemIdOfCode(IsUnsetCode(code) ? QVariant(0) : code, offset);
            return id ? QString(items.Of(*id)) : QString();
        });
    }
}

void PreviewSettings110(PreviewPage& p, int mmc)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {mmc});
    p.LabelledColumns(captions, 16, 27);
}

}  // namespace tlm
