// MMC 728, CLIP translation: one list for the whole system, entry_no 0, 1, 2 ... pairing a
// number (14 bytes) with a name (16 bytes). Grid row r shows entry r - 1.
//
// MMC 729, rate table: per tenant, one row per rate with five values (-32768 or Null =
// not set). Grid row r (two fixed rows) shows rate r - 2; an unset fifth value shows as
// "100".

#include "mmc/720/Mmc720.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <cmath>

namespace tlm {

namespace {

constexpr int kNumberBytes728 = 14;
constexpr int kNameBytes728 = 16;
constexpr qint64 kUnset16 = -32768;
constexpr int kPercentColumn729 = 5;  // its unset value shows as "100"

const QString kTable728 = QStringLiteral("\"728\"");
const QString kTable729 = QStringLiteral("\"729\"");

// A stored 16-bit value: nothing when Null or -32768.
bool IsUnsetValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == kUnset16;
}

// The leading number of a cell for a 16-bit column: Null when it does not fit, so the
// column stays unset and the record is still stored.
QVariant RateValue(const QString& cell)
{
    const double whole = std::nearbyint(ReadLeadingNumber(cell));
    if (!std::isfinite(whole) || whole < -32768 || whole > 32767)
        return {};
    return QVariant(static_cast<qlonglong>(whole));
}

// ---- MMC 728 ---------------------------------------------------------------------------

void Load728(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM %1").arg(kTable728);
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    const int entryColumn = rs.IsOpen() ? rs.FieldIndex(QStringLiteral("entry_no")) : -1;
    const StoredColumns columns(QStringLiteral("728"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const qint64 entry = r - 1;
        const bool found = entryColumn >= 0 && rs.FindFirst([entryColumn, entry](const Recordset& row) {
            return !row.IsNull(entryColumn) && row.Int(entryColumn, kUnset16 - 1) == entry;
        });
        for (int c = 1; c <= 2 && c < grid.Cols(); ++c) {
            const QString text = found && c < rs.FieldCount() ? TrimmedStoredText(rs.Value(c), columns.Width(c)) : QString();
            grid.SetTextMatrix(r, c, text);
        }
    }
    rs.Close();
}

bool Save728(FlexGrid& grid)
{
    // A row the user changed writes its cells into its entry in place (a new entry when it
    // has none); a row made blank keeps its entry with nothing set. Rows left as loaded keep
    // their entries as stored.
    const QVector<StoredRecord> records = ReadStoredRecords(QStringLiteral("728"));
    const QHash<qint64, const StoredRecord*> byEntry = FirstRecordsByKey(records, 0);
    const auto text = [&grid](int r, int c, int bytes) {
        const QString cell = CutToByteLength(TrimBlanks(grid.TextMatrix(r, c)), bytes);
        return cell.isEmpty() ? QVariant() : QVariant(cell);
    };
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, 1, 2))
            continue;
        const StoredRecord* record = byEntry.value(r - 1, nullptr);
        TableRow values = record ? record->values : TableRow{r - 1, QVariant(), QVariant()};
        if (values.size() < 3)
            return false;
        values[1] = ValueToStore(grid, r, 1, values.at(1), [&] { return text(r, 1, kNumberBytes728); });
        values[2] = ValueToStore(grid, r, 2, values.at(2), [&] { return text(r, 2, kNameBytes728); });
        if (!WriteRecord(QStringLiteral("728"), record, values))
            return false;
    }
    return true;
}

// ---- MMC 729 ---------------------------------------------------------------------------

void Load729(FlexGrid& grid, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ?").arg(kTable729);
    Recordset rs = gCustomerDb.OpenQuery(gSql, {int(tenantIndex)});
    const int rateColumn = rs.IsOpen() ? rs.FieldIndex(QStringLiteral("rate")) : -1;
    const StoredColumns columns(QStringLiteral("729"));
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - 1));
        const qint64 rate = r - 2;
        const bool found = rateColumn >= 0 && rs.FindFirst([rateColumn, rate](const Recordset& row) {
            return !row.IsNull(rateColumn) && row.Int(rateColumn, kUnset16 - 1) == rate;
        });
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const QVariant value = found && c + 1 < rs.FieldCount() ? rs.Value(c + 1) : QVariant();
            // A value beyond its column shows as an unset one.
            QString text = IsUnsetValue(value) ? QString() : columns.NumberText(c + 1, value);
            if (text.isEmpty() && c == kPercentColumn729)
                text = QStringLiteral("100");
            grid.SetTextMatrix(r, c, text);
        }
    }
    rs.Close();
}

bool Save729(FlexGrid& grid, std::int16_t tenantIndex)
{
    // Only a rate row the user changed is written, in place (a new row for a rate without
    // one); its cells left as loaded keep their stored values.
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("729"), QStringLiteral("tenant_no = ?"), {int(tenantIndex)});
    const QHash<qint64, const StoredRecord*> byRate = FirstRecordsByKey(records, 1);
    const int width = int(gCustomerDb.ColumnNames(QStringLiteral("729")).size());
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!RowEditedIn(grid, r, grid.FixedCols(), grid.Cols() - 1))
            continue;
        const StoredRecord* record = byRate.value(r - 2, nullptr);
        TableRow values = record ? record->values : TableRow(width);
        if (values.size() < 2)
            return false;
        values[0] = record ? values.at(0) : QVariant(int(tenantIndex));
        values[1] = record ? values.at(1) : QVariant(r - 2);
        for (int c = grid.FixedCols(); c < grid.Cols() && c + 1 < values.size(); ++c) {
            if (!record && !grid.CellEdited(r, c))
                values[c + 1] = kUnset16;
            values[c + 1] = ValueToStore(grid, r, c, values.at(c + 1), [&]() -> QVariant {
                const QString cell = grid.TextMatrix(r, c);
                return TrimBlanks(cell).isEmpty() ? QVariant(kUnset16) : RateValue(cell);
            });
        }
        if (!WriteRecord(QStringLiteral("729"), record, values))
            return false;
    }
    return true;
}

}  // namespace

void LoadClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    if (mmc == 728)
        Load728(*sheet->grdForm);
    else
        Load729(*sheet->grdForm, tenantIndex);
}

bool SaveClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    if (mmc == 728)
        return Save728(*sheet->grdForm);
    return Save729(*sheet->grdForm, tenantIndex);
}

}  // namespace tlm
