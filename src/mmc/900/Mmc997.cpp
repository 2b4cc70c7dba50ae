// MMC 990, the hex dump received from the system, and MMC 997, the restart log (item 0)
// and the software exception log (item 1).
//
// 990: two grid rows per record of the table, in table order: column 0 the record's start
//      address plus 16 per row as eight hex digits, columns 1-16 two stored characters
//      each. Read only.
// 997: one grid row per entry of the log chosen in the group selector, by index: column 0
//      index + 1, column 1 the clear mark (always opening at item text 0), the date and
//      time, the code's item text (code + 10), the number, and the 128 dump bytes in
//      columns 6-21, eight to a cell, each as "0A0B" for 0xAB. Saving writes the clear
//      mark of the listed entries the user changed and nothing else.

#include "mmc/900/Mmc900.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

#include <optional>

namespace tlm {

namespace {

// ---- 990 ----------------------------------------------------------------------------------

constexpr int kDumpCellsPerRow = 16;
constexpr int kDumpCharsPerRow = 2 * kDumpCellsPerRow;

// A stored character as its column holds it, a control character as a blank; nothing for
// Null and for a column the record lacks.
QString CharAt(const Recordset& rs, const StoredColumns& columns, int column)
{
    if (column >= rs.FieldCount())
        return {};
    return columns.Text(column, rs.Value(column));
}

// ---- 997 ----------------------------------------------------------------------------------

constexpr int kDumpCells = 16;
constexpr int kBytesPerCell = 8;
constexpr int kTextNone = 10000;
constexpr int kFlagColumn = 1;
constexpr int kFirstDumpGridColumn = 6;

Recordset OpenLog(std::int16_t log, bool editable)
{
    gSql = editable ? QStringLiteral("SELECT * FROM \"997\" WHERE item = ?")
                    : QStringLiteral("SELECT * FROM \"997\" WHERE item = ? ORDER BY \"index\"");
    return gCustomerDb.OpenQuery(gSql, {int(log)});
}

QString DumpCell(const Recordset& rs, int cell)
{
    QString text;
    for (int b = 0; b < kBytesPerCell; ++b) {
        const int column = kLogFirstDumpColumn + cell * kBytesPerCell + b;
        QString high;
        QString low;
        DumpByteHalves(column < rs.FieldCount() ? rs.Value(column) : QVariant(), high, low);
        text += high + low;
    }
    return text;
}

void FillLogRow(FlexGrid& grid, int row, const Recordset& rs, const QString& flagText)
{
    const std::optional<qint64> index = NumberFromValue(rs.Value(kLogIndexColumn));
    grid.SetTextMatrix(row, 0, index ? QString::number(*index + 1) : QString());
    grid.SetTextMatrix(row, kFlagColumn, flagText);
    grid.SetTextMatrix(row, 2, LogDateText(rs));
    grid.SetTextMatrix(row, 3, LogTimeText(rs));
    const std::optional<qint64> code = LogWord(rs, kLogCodeColumn);
    grid.SetTextMatrix(row, 4, code ? GetTextById(gLoadItemRs, int(*code + kLogCodeTextBase)) : QString());
    const std::optional<qint64> number = LogWord(rs, kLogNumberColumn);
    grid.SetTextMatrix(row, 5, number ? QString::number(*number) : GetLangText(kTextNone));
    for (int cell = 0; cell < kDumpCells && kFirstDumpGridColumn + cell < grid.Cols(); ++cell)
        grid.SetTextMatrix(row, kFirstDumpGridColumn + cell, DumpCell(rs, cell));
}

}  // namespace

void LoadDumpSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& /*groupIndex*/)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return;
    FlexGrid& grid = *active;
    gSql = QStringLiteral("SELECT * FROM \"990\" ORDER BY rowid");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (!rs.IsOpen() || rs.IsEmpty()) {
        grid.SetRows(grid.FixedRows());
        rs.Close();
        return;
    }
    // Every record gets its two rows, however many the layout gave.
    grid.SetRows(grid.FixedRows() + 2 * rs.RecordCount());
    const StoredColumns columns(QStringLiteral("990"));
    int row = grid.FixedRows();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString address = TrimmedStoredText(rs.Value(0), columns.Width(0));
        for (int h = 0; h <= 1; ++h, ++row) {
            grid.SetTextMatrix(row, 0, AddHexOffset(address, std::int16_t(h)));
            for (int k = 1; k <= kDumpCellsPerRow && k < grid.Cols(); ++k) {
                const int first = kDumpCharsPerRow * h + 2 * k - 1;
                grid.SetTextMatrix(row, k, CharAt(rs, columns, first) + CharAt(rs, columns, first + 1));
            }
        }
    }
    rs.Close();
}

void LoadLogSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return;
    FlexGrid& grid = *active;
    Recordset rs = OpenLog(groupIndex, false);
    if (!rs.IsOpen() || rs.IsEmpty()) {
        grid.SetRows(grid.FixedRows());
        rs.Close();
        return;
    }
    grid.SetRows(grid.FixedRows() + rs.RecordCount());
    const QString flagText = GetTextById(gLoadItemRs, 0);
    int row = grid.FixedRows();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row)
        FillLogRow(grid, row, rs, flagText);
    rs.Close();
}

bool SaveLogSheet(std::int16_t& /*mmc*/, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    FlexGrid* active = ActiveSheetGrid();
    if (!active)
        return false;
    FlexGrid& grid = *active;

    // Every mark is read and checked before an entry is written.
    struct Mark {
        double index;
        int code;
    };
    QVector<Mark> marks;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A mark left as loaded writes nothing (the mark always opens at item text 0 and
        // doesn't show the stored one). A blank mark stores 0.
        if (!grid.CellEdited(r, kFlagColumn))
            continue;
        const std::optional<int> code = CodedCellId(grid, r, kFlagColumn, 0, 255);
        if (!code)
            return false;
        marks.append({ReadLeadingNumber(grid.TextMatrix(r, 0)) - 1, *code == kBlankCodedCell ? 0 : *code});
    }

    if (marks.isEmpty())
        return true;
    Recordset rs = OpenLog(groupIndex, true);
    if (!rs.IsOpen())
        return false;
    const int clearColumn = rs.FieldIndex(QStringLiteral("clear"));
    if (clearColumn < 0)
        return false;
    for (const Mark& mark : marks) {
        const double wanted = mark.index;
        rs.FindFirst([wanted](const Recordset& entry) {
            const QVariant value = entry.Value(kLogIndexColumn);
            bool ok = false;
            const double index = value.toDouble(&ok);
            return !IsNullValue(value) && ok && index == wanted;
        });
        if (rs.NoMatch())
            continue;  // a row whose entry is gone changes nothing
        if (!rs.Edit() || !rs.SetValue(clearColumn, mark.code) || !rs.Update())
            return false;
    }
    rs.Close();
    return true;
}

}  // namespace tlm
