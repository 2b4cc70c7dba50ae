// The member tables (734): per tenant one grid row per table (two header rows; grid row r
// shows table r - 2, numbered r - 1) with up to five members, each stored one lower than
// shown (255 = no member). A table without a row shows its own number as its first
// member. A save writes the tables the user changed; the other tenant and tables past the
// sheet are not touched.

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kLastShownMember = 255;
constexpr int kMembers = 5;

}  // namespace

void LoadMemberSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> tables = RecordsByKey(TableRecords(734, tenantIndex), 1);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const auto found = tables.constFind(r - 2);
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            if (found != tables.constEnd())
                grid.SetTextMatrix(r, c, OneHigherText(ValueAt(*found, c + 1)));
            else
                grid.SetTextMatrix(r, c, c == grid.FixedCols() ? QString::number(r - 1) : QString());
        }
    }
}

bool SaveMemberSheet(FlexGrid& grid, int tenantIndex)
{
    // Only a table the user changed is written, in place (a new row for a table without one,
    // every member converted); a member left as loaded keeps its stored value.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("734"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byTable = FirstRecordsByKey(records, 1);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, grid.FixedCols(), grid.Cols() - 1))
            continue;
        const StoredRecord* record = byTable.value(r - grid.FixedRows(), nullptr);
        TableRow values = record ? record->values : TableRow{tenantIndex, r - grid.FixedRows()};
        if (values.size() < 2 + kMembers)
            values.resize(2 + kMembers);
        for (int m = 0; m < kMembers; ++m) {
            const int c = grid.FixedCols() + m;
            std::optional<QVariant> member = record ? values.at(2 + m) : QVariant(255);
            if (c < grid.Cols() && (!record || grid.CellEdited(r, c)))
                member = NumberToStore(grid, r, c, 1, kLastShownMember, 1, 255);
            if (!member)
                return false;
            values[2 + m] = *member;
        }
        if (record)
            values.resize(record->values.size());
        writes.append({record, values});
    }
    for (const auto& [record, values] : writes) {
        if (!WriteRecord(QStringLiteral("734"), record, values))
            return false;
    }
    return true;
}

void PrintMemberTables()
{
    PrintTenantEntries(734, QStringLiteral("table_no"), 3, [](Recordset& row, int) -> std::optional<QString> {
        if (IsUnsetCode(row.Value(1)))
            return std::nullopt;
        QStringList members;
        for (int position = 2; position <= 6; ++position) {
            const QString member = OneHigherText(row.Value(position));
            if (!member.isEmpty())
                members << member;
        }
        return QStringLiteral("(") + FillTo(GetLangText(8481) + QString::number(*NumberAt(row, 1) + 1), 7) + QStringLiteral(") ")
            + FillTo(members.join(QLatin1Char('+')), 15);
    });
}

}  // namespace tlm
