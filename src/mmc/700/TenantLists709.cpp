// 709, 7091 and 7092: three short per-tenant lists of one text each (at most 4 bytes, 14 for
// 7092), shown in one sheet window whose group selector picks the table. Grid row r shows
// entry r - 1; a save keeps the filled rows only, numbered afresh from 0 in grid order.
// Entries past the sheet's rows and the other tenant's rows stay.

#include "mmc/700/Sheets700.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <algorithm>

namespace tlm {

namespace {

// Positions of the tables.
constexpr int kEntry = 1;
constexpr int kText = 2;

int TextBytes(int mmc)
{
    return mmc == 7092 ? 14 : 4;
}

}  // namespace

void LoadTenantListSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(mmc, tenantIndex), kEntry);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimBlanks(StoredText(StoredAt(entries, r - 1, kText))));
    }
}

bool SaveTenantListSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    QVector<Record> entries;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant text = TextToStore(grid.Cols() > 1 ? grid.TextMatrix(r, 1) : QString(), TextBytes(mmc));
        if (text.isValid())
            entries.append(Record{tenantIndex, int(entries.size()), text});
    }
    const int listed = std::max({int(entries.size()), grid.Rows() - grid.FixedRows(), 1});
    if (entries.isEmpty())
        entries.append(Record{tenantIndex, 0, QVariant()});
    return ReplaceRows(QString::number(mmc), QStringLiteral("tenant_no = ? AND entry_no >= 0 AND entry_no < ?"),
                       {tenantIndex, listed}, entries, RowColumns::ByName);
}

void PrintTenantLists(int mmc)
{
    PrintTenantTexts(mmc, kEntry, kText);
}

}  // namespace tlm
