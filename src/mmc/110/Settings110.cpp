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

// The header texts of the setting at table position k: mmc_text 2k + 2 and 2k + 3.
int LabelIdOfField(int k)
{
    return 2 * k + 2;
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
            grid.SetTextMatrix(r, c, GetTextById(gLoadItemRs, int(*NumberFromValue(stored)) + OffsetOfColumn(c)));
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
    const QString indent(7, QLatin1Char(' '));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        PrintLine(StationTag(number) + QStringLiteral(" "));
        f.line.clear();
        // Two settings to a line by table position: an odd one starts the line, an even one
        // goes at character 40 and ends it. A setting without a first label is left out; its
        // partner keeps its place.
        for (int k = 1; k < rows.FieldCount(); ++k) {
            const int label = LabelIdOfField(k);
            const QString first = GetTextById(f.captions, label);
            if (first.isEmpty())
                continue;
            // An unset code prints the item text of code 0; the third setting's offset
            // holds for set codes only.
            const QVariant code = rows.Value(k);
            const int offset = k == kThirdSettingColumn - 1 && !IsUnsetCode(code) ? kThirdSettingOffset : 0;
            const QString item = FillTo(first + QStringLiteral("_") + GetTextById(f.captions, label + 1), 20)
                + QStringLiteral(" : ") + CodeText(f.items, code, offset);
            if (k % 2 == 1) {
                if (!f.line.isEmpty())
                    PrintLine(f.line);
                f.line = indent + item;
                continue;
            }
            PrintLine(FillTo(f.line, 40) + item);
            f.line.clear();
        }
        if (!f.line.isEmpty())
            PrintLine(f.line);
        f.line.clear();
    }
}

void PreviewSettings110(PreviewPage& p, int mmc)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {mmc});
    const FlexGrid& g = p.grid;
    const QString indent(7, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = StationTag(p.Cell(r, 1)) + QStringLiteral(" ");
        int count = 1;
        int label = 4;
        for (int c = g.FixedCols(); c < g.Cols(); ++c, label += 2) {
            // A hidden column keeps its header texts: the label id moves on all the same.
            if (g.ColWidth(c) == 0)
                continue;
            line += FillTo(FillTo(GetTextById(captions, label) + QStringLiteral(" ") + GetTextById(captions, label + 1), 16)
                               + QStringLiteral(": ") + p.Cell(r, c),
                           27);
            if (count % 3 == 0) {
                p.Out(line);
                line = indent;
            }
            ++count;
        }
        if (line.size() > indent.size())
            p.Out(line);
    }
}

}  // namespace tlm
