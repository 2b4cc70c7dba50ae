// MMC 725, 726 and 7261: per-tenant records shown as vertical sheets. Grid row r shows
// table column r of the chosen tenant's row (column 0 is tenant_no); the labels stand in
// the fixed columns, the value in the last column.
//
//   725        coded rows, four number rows (2, 14, 21, 22), one name (row 12, 16 bytes)
//              and row 20 stored as its item code minus 10; value in column 1.
//   726, 7261  coded rows 1 .. K-1, character rows K and above; value in column 2.
//              K is 5 on system kinds 17 and 18, else 6 (726 has one coded row more).
//
// Text columns are tested as text: a stored name or character is shown and kept as it is,
// whatever it reads like. Number and code columns count as empty when Null, 255 or blank.

#include "mmc/720/Mmc720.h"
#include "mmc/720/StoredRecords.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <cmath>
#include <functional>
#include <optional>

namespace tlm {

namespace {

constexpr int kNameRow725 = 12;
constexpr int kNameBytes725 = 16;
constexpr int kShiftedCodeRow725 = 20;  // stored as item code - 10
constexpr int kCodeShift725 = 10;

bool IsNumberRow725(int row)
{
    return row == 2 || row == 14 || row == 21 || row == 22;
}

// First character row of the 726 and 7261 sheets on the current system kind.
int CharacterRowStart()
{
    return gSystemKind == 17 || gSystemKind == 18 ? 5 : 6;
}

// Number and code columns: Null, 255 or a blank text.
bool IsEmptyNumber(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return TrimBlanks(value.toString()).isEmpty() || TrimBlanks(value.toString()) == QLatin1String("255");
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && number == 255;
}

// Text columns: Null or blank after trimming. Nothing else counts as empty.
bool IsEmptyText(const QVariant& value)
{
    return !value.isValid() || value.isNull() || TrimBlanks(value.toString()).isEmpty();
}

// Column r of the row, or an invalid value when the table has no such column.
QVariant ColumnValue(const Recordset& rs, int column)
{
    if (column < 0 || column >= rs.FieldCount())
        return {};
    return rs.Value(column);
}

// A number for a 16-bit column: the whole value (half to even), or Null when it does not
// fit; the column then stays unset and the rest of the row is still stored.
QVariant SmallIntValue(double number)
{
    const double whole = std::nearbyint(number);
    if (!std::isfinite(whole) || whole < -32768 || whole > 32767)
        return {};
    return QVariant(static_cast<qlonglong>(whole));
}

// A default text stored into a number column: its number, or Null when it is none.
QVariant DefaultNumber(const QString& text)
{
    bool ok = false;
    const double number = TrimBlanks(text).toDouble(&ok);
    return ok ? SmallIntValue(number) : QVariant();
}

QString DefaultTextOfRow(Recordset& defaults, int row)
{
    return GetDefaultText(defaults, row, 1, 0, false);
}

QString TableName(std::int16_t mmc)
{
    return Database::QuoteIdentifier(QString::number(mmc));
}

// Opens the tenant's rows (editable) of table mmc.
Recordset OpenTenantRows(std::int16_t mmc, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ?").arg(TableName(mmc));
    return gCustomerDb.OpenQuery(gSql, {int(tenantIndex)});
}

// Writes the cells the user changed into the tenant's first row, in place (a new row of every
// cell when the tenant has none): grid row r is column r, its value convert(r) while the cell
// was edited, else the stored value as it is. A sheet the user left as loaded writes nothing.
// False when a cell is refused (convert gives nothing) or the table could not be written.
bool SaveTenantRow(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, int col,
                   const std::function<std::optional<QVariant>(int row)>& convert)
{
    bool edited = false;
    for (int r = grid.FixedRows(); r < grid.Rows() && !edited; ++r)
        edited = grid.CellEdited(r, col);
    if (!edited)
        return true;
    const QString table = QString::number(mmc);
    const QVector<StoredRecord> records =
        ReadStoredRecords(table, QStringLiteral("tenant_no = ?"), {int(tenantIndex)});
    const StoredRecord* record = records.isEmpty() ? nullptr : &records.first();
    const int width = record ? int(record->values.size()) : int(gCustomerDb.ColumnNames(table).size());
    if (width == 0)
        return false;
    TableRow values = record ? record->values : TableRow(width);
    values[0] = int(tenantIndex);
    // Columns beyond the table's last one have nowhere to go.
    // A new row stores every cell as it shows.
    for (int r = grid.FixedRows(); r < grid.Rows() && r < width; ++r) {
        if (record && !grid.CellEdited(r, col))
            continue;
        const std::optional<QVariant> value = convert(r);
        if (!value)
            return false;
        values[r] = *value;
    }
    return WriteRecord(table, record, values);
}

// ---- MMC 725 ---------------------------------------------------------------------------

void HideRows725(FlexGrid& grid)
{
    const int kind = gSystemKind;
    const int country = gCountryId;
    const bool inS = kind == 3 || kind == 4 || kind == 7 || kind == 8 || kind == 11 || kind == 12 ||
                     kind == 15 || kind == 16 || kind == 32 || kind == 33 || kind == 36 || kind == 37;
    auto hide = [&grid](int row) {
        if (row < grid.Rows())
            grid.SetRowHeight(row, 0);
    };
    grid.SetRowHeightMin(0);
    if (country != 0) {
        hide(13);
        hide(22);
    }
    if (!inS || country != 13)
        hide(18);
    if (!inS || (country != 1 && country != 13))
        hide(19);
    if (!inS) {
        hide(20);
        hide(21);
    }
    if (kind < 5 || (kind >= 9 && kind <= 29))
        hide(17);
    if (kind >= 17 && kind <= 29) {
        hide(15);
        hide(16);
    }
    if (country == 1)
        hide(23);
}

void Load725(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset rs = OpenTenantRows(725, tenantIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.Select(r, 0);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    }
    grid.Select(0, 0);

    const bool hasRow = rs.IsOpen() && !rs.IsEmpty();
    if (hasRow)
        rs.MoveFirst();
    const StoredColumns columns(QStringLiteral("725"));
    for (int r = hasRow ? 1 : grid.FixedRows(); r < grid.Rows(); ++r) {
        const QVariant v = hasRow ? ColumnValue(rs, r) : QVariant();
        QString text;
        // A value that reads as no number, or as a number beyond its column, shows as an unset
        // one.
        std::optional<qint64> number = NumberFromValue(v);
        if (number && !columns.Range(r).Holds(*number))
            number.reset();
        if (r == kNameRow725) {
            text = IsEmptyText(v) ? DefaultTextOfRow(gLoadDefaultRs, r) : columns.Text(r, v);
        } else if (IsEmptyNumber(v) || !number) {
            text = DefaultTextOfRow(gLoadDefaultRs, r);
        } else if (IsNumberRow725(r)) {
            text = QString::number(*number);
        } else {
            const std::optional<int> id = ItemIdOfCode(*number, r == kShiftedCodeRow725 ? kCodeShift725 : 0);
            text = id ? GetTextById(gLoadItemRs, *id) : QString();
        }
        grid.SetTextMatrix(r, 1, text);
    }
    HideRows725(grid);
    rs.Close();
}

bool Save725(FlexGrid& grid, std::int16_t tenantIndex)
{
    return SaveTenantRow(grid, 725, tenantIndex, 1, [&grid](int r) -> std::optional<QVariant> {
        const QString cell = grid.TextMatrix(r, 1);
        const QString s = TrimBlanks(cell);
        if (r == 2 || r == 14)
            return s.isEmpty() ? DefaultNumber(DefaultTextOfRow(gSaveDefaultRs, r)) : SmallIntValue(ReadLeadingNumber(cell));
        if (r == kNameRow725)
            return s.isEmpty() ? QVariant(DefaultTextOfRow(gSaveDefaultRs, r)) : QVariant(CutToByteLength(s, kNameBytes725));
        if (r == 21 || r == 22)
            return s.isEmpty() ? QVariant(0) : SmallIntValue(ReadLeadingNumber(cell));
        const int shift = r == kShiftedCodeRow725 ? kCodeShift725 : 0;
        const std::optional<int> id = CodedCellId(grid, r, 1, shift, shift + 254);
        if (!id)
            return std::nullopt;
        return QVariant(*id == kBlankCodedCell ? 0 : *id - shift);
    });
}

// ---- MMC 726 and 7261 --------------------------------------------------------------------

void LoadOptionTable(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    Recordset rs = OpenTenantRows(mmc, tenantIndex);
    const StoredColumns columns(QString::number(mmc));
    const int k = CharacterRowStart();
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c = 0; c <= 1 && c < grid.Cols(); ++c) {
            grid.Select(r, c);
            grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        }
    }
    grid.Select(0, 0);

    const bool hasRow = rs.IsOpen() && !rs.IsEmpty();
    if (hasRow)
        rs.MoveFirst();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        QString text;
        if (!hasRow) {
            text = DefaultTextOfRow(gLoadDefaultRs, r);
        } else {
            const QVariant v = ColumnValue(rs, r);
            if (r < k) {
                // A code that reads as no number shows as an unset one.
                const std::optional<qint64> code = NumberFromValue(v);
                const std::optional<int> id = code ? ItemIdOfCode(*code, 0) : std::nullopt;
                if (IsEmptyNumber(v) || !code)
                    text = DefaultTextOfRow(gLoadDefaultRs, r);
                else
                    text = id ? GetTextById(gLoadItemRs, *id) : QString();
            } else {
                text = TrimmedStoredText(v, columns.Width(r));
            }
        }
        grid.SetTextMatrix(r, 2, text);
    }
    if (gSystemKind >= 17 && gSystemKind <= 29) {
        grid.SetRowHeightMin(0);
        if (gSystemKind != 17 && gSystemKind != 18) {
            for (int row : {5, 15}) {
                if (row < grid.Rows())
                    grid.SetRowHeight(row, 0);
            }
        }
    }
    rs.Close();
}

bool SaveOptionTable(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    const int k = CharacterRowStart();
    return SaveTenantRow(grid, mmc, tenantIndex, 2, [&grid, k](int r) -> std::optional<QVariant> {
        if (r < k) {
            const std::optional<int> id = CodedCellId(grid, r, 2);
            if (!id)
                return std::nullopt;
            return QVariant(*id == kBlankCodedCell ? 0 : *id);
        }
        const QString s = TrimBlanks(grid.TextMatrix(r, 2));
        return s.isEmpty() ? QVariant() : QVariant(s);  // a blank character row is unset
    });
}

}  // namespace

void LoadTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    if (mmc == 725)
        Load725(*sheet->grdForm, tenantIndex);
    else
        LoadOptionTable(*sheet->grdForm, mmc, tenantIndex);
}

bool SaveTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)groupIndex;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return false;
    if (mmc == 725)
        return Save725(*sheet->grdForm, tenantIndex);
    return SaveOptionTable(*sheet->grdForm, mmc, tenantIndex);
}

}  // namespace tlm
