// MMC 860 and 8511: one-record settings.
//
//   860   the system options: grid row r shows one position of the record in column 1,
//         as the item text of the value plus the row's base (0, 5, 10 or 15), or as a
//         number (rows 7 and 8). Rows 6 and 33 are on/off flags over items 15 and 16.
//         Loading sets the program's option flags 25 and 33; saving sets 5 and 33 and
//         gives the fixed ports of rows 29-31 their device when the user changed them.
//   8511  two settings, always shown as item text 1 (rows 0 and 1, column 1).

#include "mmc/850/Mmc850.h"

#include "mmc/800/KeptRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/mduSheet.h"

#include <QVector>

namespace tlm {

namespace {

enum class OptionForm { Code, Number, Flag };

struct OptionRow {
    int position;
    int base;
    OptionForm form;
};

constexpr int kFlagOff = 15;
constexpr int kFlagOn = 16;

OptionRow OptionRowOf(int row)
{
    if (row == 3)
        return {2, 10, OptionForm::Code};
    if (row == 5)
        return {4, 5, OptionForm::Code};
    if (row == 6)
        return {5, kFlagOff, OptionForm::Flag};
    if (row == 7 || row == 8)
        return {row - 1, 0, OptionForm::Number};
    if (row == 4 || row == 25)
        return {row - 1, 15, OptionForm::Code};
    if (row <= 24)
        return {row - 1, 0, OptionForm::Code};
    if (row == 33)
        return {33, kFlagOff, OptionForm::Flag};
    if (row <= 35)
        return {row, 15, OptionForm::Code};
    return {row, 0, OptionForm::Code};
}

// The port whose device follows the option of grid rows 29-31.
std::optional<int> FixedPortOfRow(int row)
{
    if (row < 29 || row > 31)
        return std::nullopt;
    return 200 * (row - 29) + 195;
}

using Row = QVector<QVariant>;

void HideRow(FlexGrid& grid, int row)
{
    if (row >= grid.Rows())
        return;
    grid.SetRowHeightMin(0);
    grid.SetRowHeight(row, 0);
}

// Sets the device of the port in table 724 and 9991 where it has a row.
bool SetFixedPortDevice(int port, int device)
{
    for (const QString& table : {QStringLiteral("724"), QStringLiteral("9991")}) {
        gSql = QStringLiteral("UPDATE %1 SET device = ? WHERE port_no = ?")
                   .arg(Database::QuoteIdentifier(table));
        if (!gCustomerDb.Execute(gSql, {device, port}))
            return false;
    }
    return true;
}

}  // namespace

void LoadSystemOptions(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"860\"");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (grid.Rows() > grid.FixedRows()) {
        const int fillStyle = grid.FillStyle();
        grid.Select(grid.FixedRows(), 0, grid.Rows() - 1, 0);
        grid.SetFillStyle(FlexGrid::FillRepeat);
        grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
        grid.SetFillStyle(fillStyle);
    }
    const bool stored = rs.IsOpen() && !rs.IsEmpty();
    if (stored) {
        rs.MoveFirst();
        if (gDbVersion >= 304)
            gOption33 = NumberAt(rs, 33) != 0;  // a Null or missing column counts on
        if (gDbVersion >= 206)
            gOption25 = NumberAt(rs, 25) == 1;
    } else {
        gOption25 = false;
        gOption33 = true;
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const OptionRow option = OptionRowOf(r);
        const std::optional<int> value = stored ? StoredByte(rs, option.position) : std::nullopt;
        QString text;
        if (r == 33)
            text = GetTextById(gLoadItemRs, gOption33 ? kFlagOn : kFlagOff);
        else if (option.form == OptionForm::Number)
            text = value ? QString::number(*value) : QString();
        else
            text = GetTextById(gLoadItemRs, value.value_or(0) + option.base);
        grid.SetTextMatrix(r, 1, text);
    }
    for (int r = 18; r <= 24; ++r)
        HideRow(grid, r);
    if (gDbVersion >= 304) {
        if (gOnLine)
            HideRow(grid, 33);
        if (gCountryId == 0) {
            HideRow(grid, 34);
        } else if (gCountryId == 1) {
            HideRow(grid, 34);
            HideRow(grid, 35);
        } else {
            HideRow(grid, 35);
        }
    }
}

bool SaveSystemOptions(FlexGrid& grid)
{
    // A sheet left as loaded writes nothing (and gives no port a device). An edited one
    // writes its edited cells into the record, in place; the other values stay as stored.
    if (!grid.AnyEdited())
        return true;
    const QString table = QStringLiteral("860");
    const QVector<KeptRow> stored = ReadKeptRows(table);
    const KeptRow* old = stored.isEmpty() ? nullptr : &stored.first();
    const int width = int(gCustomerDb.ColumnNames(table).size());
    Row row = old ? old->values : Row(width);
    row.resize(width);

    // Every cell is read and checked before anything is written.
    bool option5 = gOption5;
    bool option33 = gOption33;
    QVector<QPair<int, int>> portDevices;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const OptionRow option = OptionRowOf(r);
        if (option.position >= width || (old && !grid.CellEdited(r, 1)))
            continue;
        const QString cell = grid.TextMatrix(r, 1);
        std::optional<int> value;
        if (option.form == OptionForm::Number) {
            if (cell.isEmpty()) {
                value = 255;
            } else {
                value = LeadingNumberOf(cell);
                if (!value || *value > 255) {
                    ReportUnstorableCell(grid, r, 1);
                    return false;
                }
            }
        } else {
            const std::optional<int> code = CodedCellId(grid, r, 1, option.base, option.base + 255);
            if (!code)
                return false;
            if (*code != kBlankCodedCell)
                value = option.form == OptionForm::Flag ? (*code == kFlagOff ? 0 : 1) : *code - option.base;
        }
        // A code the sheet had no text for keeps its stored value.
        if (value)
            row[option.position] = *value;
        if (r == 6 && value)
            option5 = *value != 0;
        if (r == 33 && value)
            option33 = *value != 0;
        if (const std::optional<int> port = FixedPortOfRow(r); port && grid.CellEdited(r, 1)) {
            const std::optional<qint64> byte = NumberFromValue(row.at(option.position));
            if (byte)
                portDevices.append({*port, *byte == 0 ? 14 : 12});
        }
    }
    // Option 25 is written when the program's flag no longer reads as the stored value.
    if (gDbVersion >= 206 && width > 25 && (!old || gOption25 != (NumberFromValue(row.at(25)) == 1)))
        row[25] = gOption25 ? 1 : 0;

    if (!PutKeptRow(table, old, row))
        return false;
    for (const auto& [port, device] : portDevices) {
        if (!SetFixedPortDevice(port, device))
            return false;
    }
    // The running program's flags follow the record once it is committed.
    AfterSaveCommit([option5, option33] {
        gOption5 = option5;
        gOption33 = option33;
    });
    return true;
}

void LoadTwoSettings(FlexGrid& grid)
{
    if (grid.Cols() < 2)
        return;
    const QString text = GetTextById(gLoadItemRs, 1);
    for (int r = 0; r <= 1 && r < grid.Rows(); ++r)
        grid.SetTextMatrix(r, 1, text);
}

bool SaveTwoSettings(FlexGrid& grid)
{
    // Only an edited setting is written, into the first row (added when there is none).
    if (grid.Cols() < 2 || (!grid.CellEdited(0, 1) && !grid.CellEdited(1, 1)))
        return true;
    const QString table = QStringLiteral("8511");
    const QVector<KeptRow> stored = ReadKeptRows(table);
    const KeptRow* old = stored.isEmpty() ? nullptr : &stored.first();
    const int width = int(gCustomerDb.ColumnNames(table).size());
    Row row(qMax(width, 2));
    if (old) {
        for (int i = 0; i < old->values.size() && i < row.size(); ++i)
            row[i] = old->values.at(i);
    }
    for (int r = 0; r <= 1; ++r) {
        if (old && !grid.CellEdited(r, 1))
            continue;
        const std::optional<int> code = CodedCellId(grid, r, 1, 0, 255);
        if (!code)
            return false;
        if (*code != kBlankCodedCell)
            row[r] = *code;
    }
    if (width > 0 && row.size() > width)
        row.resize(width);
    return PutKeptRow(table, old, row);
}

}  // namespace tlm
