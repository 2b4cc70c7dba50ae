// 709, 7091 and 7092: three short per-tenant lists of one text each (at most 4 bytes, 14 for
// 7092), shown in one sheet window whose group selector picks the table. Grid row r shows
// entry r - 1; a save writes the entries whose text the user changed, each under its own
// number, a cleared text removing its entry. The rows left as loaded, those past the
// sheet's rows and the other tenant's rows stay.

#include "mmc/700/Sheets700.h"

#include "core/StoredNumber.h"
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
    const StoredColumns columns(QString::number(mmc));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, TrimmedStoredText(StoredAt(entries, r - 1, kText), columns.Width(kText)));
    }
}

bool SaveTenantListSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    const QVector<Record> rows = TableRecords(mmc, tenantIndex);
    const QHash<qint64, Record> before = RecordsByKey(rows, kEntry);
    const QString where = QStringLiteral("tenant_no = ? AND entry_no = ?");
    QVector<EntryWrite> writes;
    QSet<qint64> cleared;
    bool added = false;
    for (int r = grid.FixedRows(); r < grid.Rows() && grid.Cols() > 1; ++r) {
        if (!grid.CellEdited(r, 1))
            continue;
        const int entry = r - 1;
        const QVariant text = TextToStore(grid.TextMatrix(r, 1), TextBytes(mmc));
        if (!text.isValid()) {
            // A cleared text is no entry: its rows go.
            cleared.insert(entry);
            writes.append(EntryWrite{where, {tenantIndex, entry}, std::nullopt});
            continue;
        }
        added = added || !before.contains(entry);
        writes.append(EntryWrite{where, {tenantIndex, entry}, Record{tenantIndex, entry, text}});
    }
    if (ClearsEveryRow(rows, kEntry, cleared, added)) {
        // The tenant's list never stays empty: one entry without a text.
        writes.append(EntryWrite{where, {tenantIndex, 0}, Record{tenantIndex, 0, QVariant()}});
    }
    return WriteEntries(QString::number(mmc), writes);
}

void PrintTenantLists(int mmc)
{
    PrintTenantTexts(mmc, kEntry, kText);
}

}  // namespace tlm
