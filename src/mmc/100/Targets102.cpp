// MMC 102: nine target stations per station and a chosen option.
//
// Table 102 holds the option (choice_code, position 14) and targets 1-9 as ports, targets
// 6-9 each with a text of at most 18 bytes (positions 7, 9, 11, 13). Sheet column p + 2
// shows table position p; a target is shown as its port's number in the sheet's tenant.
// Column 6 (target 4) is always hidden, columns 10-15 (targets 7-9) on the kinds without
// them; for country 0 the headings of column 7 are language text 8112 and item text 5.

#include "mmc/100/Mmc100.h"
#include "mmc/100/Print100.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kChoicePosition = 14;
constexpr int kTargetTextBytes = 18;
constexpr int kHiddenTargetColumn = 6;
constexpr int kCountryColumn = 7;

bool IsTextPosition(int position)
{
    return position == 7 || position == 9 || position == 11 || position == 13;
}

bool ShowsTargets7To9(int systemKind)
{
    static constexpr int kinds[] = {2, 4, 6, 8, 10, 12, 14, 16, 31, 33, 35, 37};
    return std::find(std::begin(kinds), std::end(kinds), systemKind) != std::end(kinds);
}

// Item ids of the print-file labels of targets 1-9.
constexpr int kTargetLabels[] = {1, 2, 3, 5, 7, 6, 8, 9, 10};
// Table position of the port of target k (1-9).
int PortPosition(int target)
{
    return target <= 6 ? target : 6 + 2 * (target - 6);
}

}  // namespace

void LoadTargetSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    TargetTexts targets(tenantIndex);
    const StoredColumns columns(QStringLiteral("102"));
    ReadStationRows(
        grid, 102, tenantIndex,
        [&grid, &targets, &columns](int r, const QueryRow& record) {
            grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record.Value(kChoicePosition), 0));
            for (int p = 1; p <= 13 && p + 2 < grid.Cols(); ++p)
                grid.SetTextMatrix(r, p + 2, IsTextPosition(p) ? columns.Text(p, record.Value(p)) : targets.Of(record, p));
        },
        [&grid](int r) {
            grid.SetTextMatrix(r, 2, GetTextById(gLoadItemRs, 0));
            for (int c = 3; c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
        });

    if (!ShowsTargets7To9(gSystemKind))
        for (int c = 10; c <= 15 && c < grid.Cols(); ++c)
            grid.SetColWidth(c, 0);
    if (gCountryId == 0 && grid.Cols() > kCountryColumn && grid.FixedRows() > 1) {
        grid.SetTextMatrix(0, kCountryColumn, GetLangText(8112));
        grid.SetTextMatrix(1, kCountryColumn, GetTextById(gLoadItemRs, 5));
    }
    if (grid.Cols() > kHiddenTargetColumn)
        grid.SetColWidth(kHiddenTargetColumn, 0);
}

bool SaveTargetSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    return SaveStationRows(grid, 102, kChoicePosition, [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
        const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored[kChoicePosition]);
        bool ok = code && record.SetValue(kChoicePosition, *code);
        for (int p = 1; ok && p <= 13; ++p) {
            ok = record.SetValue(p, ValueToStore(grid, r, p + 2, stored[p], [&] {
                const QString cell = grid.TextMatrix(r, p + 2);
                return IsTextPosition(p) ? QVariant(CutToByteLength(TrimBlanks(cell), kTargetTextBytes))
                                         : PortToStore(cell, tenantIndex, stored[p]);
            }));
        }
        return ok;
    });
}

void PrintTargets(PrintFrame100& f, Recordset& rows)
{
    const QString title = GetTextById(f.captions, 2);
    // The item texts, each looked up once; the lead of each target's line (empty where its
    // label is blank), the same for every station.
    TextsById items(f.items);
    const StoredColumns columns(QStringLiteral("102"));
    QStringList leads;
    for (int target = 1; target <= 9; ++target) {
        const QString& label = items.Of(kTargetLabels[target - 1]);
        leads << (label.isEmpty() ? QString() : QString(7, QLatin1Char(' ')) + FillTo(label, 20) + QStringLiteral(" : "));
    }
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        if (number.isEmpty())
            continue;
        const QVariant choice = rows.Value(kChoicePosition);
        PrintLine(StationTag(number) + QStringLiteral(" ") + title + QStringLiteral(" : ")
                  + items.Of(StoredByteNumber(choice).value_or(0)));
        for (int target = 1; target <= 9; ++target) {
            const QString& lead = leads.at(target - 1);
            if (lead.isEmpty())
                continue;
            const int position = PortPosition(target);
            const QString station = TargetNumber(f, rows.Value(position));
            QString line = lead;
            if (target <= 5)
                line += station;
            else
                line += JoinNumberAndText(station, TrimmedStoredText(rows.ValueRef(position + 1), columns.Width(position + 1)));
            PrintLine(line);
        }
    }
}

void PreviewTargets(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral("   ") + p.Cell(0, 2)
              + QStringLiteral(" : ") + p.Cell(r, 2) + QStringLiteral(" ) "));
        PairLines lines(p);
        for (int c = 3; c <= 7 && c < g.Cols(); ++c) {
            if (g.ColWidth(c) == 0)
                continue;
            const QString value = p.Cell(r, c);
            lines.Add(p.Cell(1, c) + QStringLiteral(" ") + p.Cell(0, c), value.isEmpty() ? GetLangText(10000) : value);
        }
        lines.Flush();
        for (int c = 8; c <= 14 && c + 1 < g.Cols(); c += 2) {
            if (g.ColWidth(c) == 0)
                continue;
            lines.Add(p.Cell(0, c), JoinNumberAndText(p.Cell(r, c), p.Cell(r, c + 1)));
        }
        lines.Flush();
    }
}

}  // namespace tlm
