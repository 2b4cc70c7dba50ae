// MMC 114: six numbers per station, each stored as the shown number - 1. Unset (Null or
// 255), or without a record, a setting shows its column's default text; a blank cell
// stores 4 in the first three settings and 13 in the last three.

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

constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 7;

// What a blank cell of grid column c stores.
int BlankValue(int c)
{
    return c <= 4 ? 4 : 13;
}

}  // namespace

void LoadSettings114Sheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, 114, tenantIndex, [&grid](int r, Recordset* record) {
        for (int c = kFirstColumn; c <= kLastColumn; ++c) {
            const QVariant stored = record ? record->Value(c - 1) : QVariant();
            grid.SetTextMatrix(r, c, ByteNumberText(stored, GetDefaultText(gLoadDefaultRs, c, 1, 1, false), 1));
        }
    });
}

bool SaveSettings114Sheet(FlexGrid& grid)
{
    return SaveStationRows(grid, 114, kLastColumn - 1, [&grid](Recordset& record, int r, const QVector<QVariant>&) {
        for (int c = kFirstColumn; c <= kLastColumn; ++c) {
            if (!grid.CellEdited(r, c))
                continue;  // left as loaded: the stored value stays
            const QString cell = TrimBlanks(grid.TextMatrix(r, c));
            if (cell.isEmpty()) {
                if (!record.SetValue(c - 1, BlankValue(c)))
                    return false;
                continue;
            }
            // 0, a text without digits or a number beyond the setting's range: the stored
            // value stays.
            const std::optional<int> shown = TypedNumber(cell);
            if (!shown || *shown < 1 || *shown > 255)
                continue;
            if (!record.SetValue(c - 1, *shown - 1))
                return false;
        }
        return true;
    });
}

void PrintSettings114(PrintFrame110& f, Recordset& rows)
{
    const QString heading = GetTextById(f.captions, 4);
    // The label of each value, the same for every station.
    QStringList labels;
    for (int k = 1; k <= 6; ++k)
        labels << GetTextById(f.captions, 2 * k + 3) + QStringLiteral(":");
    const QString indent(7, QLatin1Char(' '));
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        PrintLine(StationTag(number) + QStringLiteral(" ") + heading);
        // Each value takes three places: one- and two-digit numbers filled with blanks.
        QString line = indent;
        for (int k = 1; k <= 6; ++k) {
            const QVariant stored = rows.Value(k);
            line += labels.at(k - 1);
            const std::optional<int> number = StoredByteNumber(stored);
            if (!number) {
                line += QLatin1String("   ");
                continue;
            }
            const qint64 value = *number;
            line += QString::number(value + 1);
            line += value > 8 ? QLatin1String(" ") : QLatin1String("  ");
        }
        PrintLine(line);
    }
}

void PreviewSettings114(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = StationTag(p.Cell(r, 1)) + QStringLiteral(" ");
        for (int c = g.FixedCols(); c < g.Cols(); ++c) {
            if (g.ColWidth(c) == 0)
                continue;
            line += p.Cell(1, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 5);
        }
        p.Out(line);
    }
}

}  // namespace tlm
