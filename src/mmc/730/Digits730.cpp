// The digit entries of a tenant (730): grid row r shows entry r - 1 with its digits (at
// most 10 bytes) and its number (stored one lower, 255 = none).

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"


namespace tlm {

namespace {

constexpr int kDigitBytes = 10;
constexpr int kLastShownNumber = 255;

QVector<TableRow> TenantEntries(int tenantIndex)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"730\" WHERE tenant_no = ? ORDER BY entry_no, rowid"),
                         {tenantIndex});
}

}  // namespace

void LoadDigitSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> entries = RecordsByKey(TenantEntries(tenantIndex), 0);
    const int digitsWidth = StoredColumns(QStringLiteral("730")).Width(2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto found = entries.constFind(r - 1);
        if (found == entries.constEnd()) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
            continue;
        }
        // An entry without digits shows neither its digits nor its number.
        const QString digits = StoredText(ValueAt(*found, 2), digitsWidth);
        const bool shown = !TrimBlanks(digits).isEmpty();
        grid.SetTextMatrix(r, 1, shown ? digits : QString());
        grid.SetTextMatrix(r, 2, shown ? OneHigherText(ValueAt(*found, 3)) : QString());
    }
}

bool SaveDigitSheet(FlexGrid& grid, int tenantIndex)
{
    // Only a row the user changed is written, into its entry in place (a new entry when it has
    // none); a row whose digits were cleared keeps its entry with nothing set. Every cell is
    // read before the first write, so a refused cell leaves the table whole.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("730"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 0);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    const int digitsWidth = StoredColumns(QStringLiteral("730")).Width(2);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, 2))
            continue;
        const StoredRecord* record = byEntry.value(r - 1, nullptr);
        const QString digits = TrimBlanks(grid.TextMatrix(r, 1));
        if (digits.isEmpty() && !record)
            continue;  // a number without digits is not stored
        TableRow values = record ? record->values : TableRow{r - 1, tenantIndex, QVariant(), 255};
        if (values.size() < 4)
            return false;
        if (digits.isEmpty()) {
            values[2] = QVariant();
            values[3] = 255;
        } else {
            // The number of an entry that had no digits was not shown: its blank cell is no
            // number, whatever the entry held.
            const bool numberShown = !TrimmedStoredText(values.at(2), digitsWidth).isEmpty();
            values[2] = ValueToStore(grid, r, 1, values.at(2),
                                     [&] { return QVariant(CutToByteLength(digits, kDigitBytes)); });
            const auto typedNumber = [&] { return NumberToStore(grid, r, 2, 1, kLastShownNumber, 1, 255); };
            const std::optional<QVariant> number =
                numberShown ? ValueToStore(grid, r, 2, values.at(3), typedNumber) : typedNumber();
            if (!number)
                return false;
            values[3] = *number;
        }
        writes.append({record, values});
    }
    for (const auto& [record, values] : writes) {
        if (!WriteRecord(QStringLiteral("730"), record, values))
            return false;
    }
    return true;
}

void PrintDigitEntries(PrintTexts& texts)
{
    const QString digitsLabel = GetTextById(texts.captions, 1) + QStringLiteral(":");
    const QString numberLabel = GetTextById(texts.captions, 2) + QStringLiteral(":");
    const int digitsWidth = StoredColumns(QStringLiteral("730")).Width(2);
    PrintTenantEntries(730, QStringLiteral("entry_no"), 2, [&](Recordset& row, int) -> std::optional<QString> {
        const std::optional<qint64> entry = NumberAt(row, 0);
        if (!entry || *entry == -32768)
            return std::nullopt;
        return QStringLiteral("(") + AlignRight(QString::number(*entry + 1), 3) + QStringLiteral(") ")
            + FillTo(digitsLabel + TrimmedStoredText(row.Value(2), digitsWidth), 20) + FillTo(numberLabel + OneHigherText(row.Value(3)), 13);
    });
}

}  // namespace tlm
