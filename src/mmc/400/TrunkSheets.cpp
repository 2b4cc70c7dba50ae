/*
 * Turns stored option codes into item texts for the trunk sheets, turns edited cells back into
 * codes, and packs trunk entries into print lines. The load and save halves mirror each other:
 * both pair sheet column c with table column c - 1, and a code shown as unset on load has to
 * survive an unchanged save. Loading reads gLoadItemRs, while saving compares defaults against
 * gSaveDefaultRs.
 */
#include "mmc/400/TrunkSheets.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/mduSheet.h"

namespace tlm {

void LoadTrunkRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationRowReader& fill)
{
    if (!LoadStationRows(grid, mmc, tenantIndex, fill))
        grid.SetRows(grid.FixedRows());
}

void ShowOptionColumns(FlexGrid& grid, int row, Recordset* record, int first,
                       const std::function<QString(int col)>& unsetText)
{
    for (int c = first; c < grid.Cols(); ++c) {
        // A port without record, or a column past the record's fields, yields an invalid value and
        // so takes the unset path; the dereference below relies on that test.
        const QVariant stored = record && c - 1 < record->FieldCount() ? record->Value(c - 1) : QVariant();
        grid.SetTextMatrix(row, c, IsUnsetCode(stored) ? unsetText(c)
                                                       : GetTextById(gLoadItemRs, int(*NumberFromValue(stored))));
    }
}

bool StoreOptionColumns(FlexGrid& grid, Recordset& record, int row, const QVector<QVariant>& stored, int first,
                        int blankCode)
{
    for (int c = first; c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
        const std::optional<QVariant> code =
            CodeToStore(grid, row, c, 0, blankCode, c - 1 < stored.size() ? stored[c - 1] : QVariant());
        // Stops at the first failing column; those before it are already set in record.
        if (!code || !record.SetValue(c - 1, *code))
            return false;
    }
    return true;
}

QString ColumnDefault(Recordset& defaults, int col)
{
    return GetDefaultText(defaults, col, 1, 1, false);
}

bool StoreDefaultedOptionColumns(FlexGrid& grid, Recordset& record, int row, const QVector<QVariant>& stored)
{
    for (int c = grid.FixedCols(); c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
        const QVariant was = c - 1 < stored.size() ? stored[c - 1] : QVariant();
        const QString cell = TrimBlanks(grid.TextMatrix(row, c));
        std::optional<QVariant> code;
        // A default that is no item text has no code to look up, so the old one is written back:
        // unset stays 255, a stored 7 stays 7. Blank cells go to CodeToStore instead.
        if (!cell.isEmpty() && cell == ColumnDefault(gSaveDefaultRs, c) && !ItemIdOfText(cell))
            code = IsUnsetCode(was) ? QVariant(255) : QVariant(*NumberFromValue(was));
        else
            code = CodeToStore(grid, row, c, 0, 0, was);
        if (!code || !record.SetValue(c - 1, *code))
            return false;
    }
    return true;
}

QString TrunkLead(const QString& number)
{
    return StationTag(number) + QStringLiteral(" ");
}

QString OptionText(Recordset& items, const QVariant& stored)
{
    return CodeText(items, stored, 0);
}

void PrintFlowingTrunks(Recordset& plan, Recordset& rows, int width, int n, const std::function<QString()>& entry)
{
    // Carried across ports: 10 trunks at n = 4 give lines of 4, 4 and 2, the last printed after
    // the loop.
    QString line;
    QString text;  // TrunkLead(number) + FillTo(entry(), width), built in place
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(text);
        AppendStationTag(text, number);
        text += QLatin1Char(' ');
        // entry takes no port, so it must be called here, while rows stands on this trunk.
        AppendFilled(text, entry(), width);
        AddPrintEntry(line, text, n);
    });
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
