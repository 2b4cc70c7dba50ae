// MMC 1021 and 1022: the sub-tables of MMC 102, an option and five targets per station.
//
//   1021  targets 1-4 with a text (table positions 1-8 in pairs, sheet columns 3-10),
//         target 5 alone (position 9, column 11), the option at position 10
//   1022  targets 1-5 (positions 1-5, columns 3-7), the text of target 5 (position 6,
//         column 8), the option at position 7; column 6 (target 4) shows for country 1
//         only
//
// Sheet column = table position + 2. Texts hold at most 18 bytes.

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

namespace tlm {

namespace {

constexpr int kTargetTextBytes = 18;
// Table position 4 of MMC 1022, by the rule that column is position + 2.
constexpr int kCountryOnlyColumn = 6;

// The option sits directly behind the last target position, outside the position + 2 rule: its
// cell is column 2 in both sheets.
int ChoicePosition(int mmc)
{
    return mmc == 1021 ? 10 : 7;
}

// Bounds the loops over targets and texts, which must stop short of the option.
int LastPosition(int mmc)
{
    return mmc == 1021 ? 9 : 6;
}

// For 1021 the texts are positions 2, 4, 6 and 8. The option's position 10 is even too, so callers
// may ask only up to LastPosition.
bool IsTextPosition(int mmc, int position)
{
    return mmc == 1021 ? position % 2 == 0 : position == 6;
}

// The stored text a text position shows: trimmed for 1021, as stored for 1022.
QString TextOfPosition(int mmc, const QVariant& value)
{
    const QString text = StoredText(value, kTargetTextBytes);
    return mmc == 1021 ? TrimBlanks(text) : text;
}

}  // namespace

void LoadPartnerSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    // One object serves all rows of the load and turns stored ports into the numbers shown for
    // this tenant.
    TargetTexts targets(tenantIndex);
    ReadStationRows(
        grid, mmc, tenantIndex,
        [&grid, &targets, mmc](int r, const QueryRow& record) {
            grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record.Value(ChoicePosition(mmc)), 0));
            // The test against Cols keeps the loop inside a sheet that has fewer columns than the
            // table has positions.
            for (int p = 1; p <= LastPosition(mmc) && p + 2 < grid.Cols(); ++p)
                grid.SetTextMatrix(r, p + 2, IsTextPosition(mmc, p) ? TextOfPosition(mmc, record.Value(p))
                                                                    : targets.Of(record, p));
        },
        [&grid](int r) {
            // This callback has no record to read: the option shows the text of item 0 and the
            // other cells are cleared, so nothing from an earlier load stays in the row.
            grid.SetTextMatrix(r, 2, GetTextById(gLoadItemRs, 0));
            for (int c = 3; c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, QString());
        });
    // The column is hidden by width 0, not removed, so the later columns keep their places and
    // target 4 is still loaded and saved. The preview recognises it by that width.
    if (mmc == 1022 && gCountryId != 1 && grid.Cols() > kCountryOnlyColumn)
        grid.SetColWidth(kCountryOnlyColumn, 0);
}

bool SavePartnerSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    const int choice = ChoicePosition(mmc);
    // The option's position is also the highest one read from stored, 10 for 1021 and 7 for 1022.
    return SaveStationRows(grid, mmc, choice, [&grid, mmc, tenantIndex, choice](Recordset& record, int r, const QVector<QVariant>& stored) {
        const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored[choice]);
        // The option goes first; ok then ends the loop at the first value that can't be set, and
        // the row is reported as failed.
        bool ok = code && record.SetValue(choice, *code);
        for (int p = 1; ok && p <= LastPosition(mmc); ++p) {
            // The inner function derives the new value from the cell: a text is trimmed, then cut
            // to 18 bytes, while a target's number needs tenantIndex to become a port again.
            // Position 5, for example, comes from column 7.
            ok = record.SetValue(p, ValueToStore(grid, r, p + 2, stored[p], [&] {
                const QString cell = grid.TextMatrix(r, p + 2);
                return IsTextPosition(mmc, p) ? QVariant(CutToByteLength(TrimBlanks(cell), kTargetTextBytes))
                                              : PortToStore(cell, tenantIndex, stored[p]);
            }));
        }
        return ok;
    });
}

void PrintPartners(PrintFrame100& f, Recordset& rows, int mmc)
{
    const QString title = GetTextById(f.captions, 2);
    const QString pad(7, QLatin1Char(' '));
    // Item ids of the labels of targets 1-4.
    const int labels[] = {1, 2, 3, mmc == 1021 ? 5 : 8};
    // The item texts, each looked up once; the lead of each target's line (empty where its
    // label is blank) and of target 5, the same for every station.
    TextsById items(f.items);
    // A blank label still gets an empty entry, so that index target - 1 stays right for the
    // targets after it.
    QStringList leads;
    for (int target = 1; target <= 4; ++target) {
        const QString& label = items.Of(labels[target - 1]);
        leads << (label.isEmpty() ? QString()
                  : mmc == 1021   ? pad + FillTo(label, 20) + QStringLiteral(" : ")
                                  : pad + FillTo(label, 16) + QStringLiteral(": "));
    }
    // The padding and colon are added even to a blank label, so this lead is never empty, unlike
    // those of targets 1-4.
    const QString fifthLead = pad + FillTo(items.Of(6), 16) + QStringLiteral(": ");
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        // A record without a port, or whose port has no number in the plan, prints nothing at all.
        if (number.isEmpty())
            continue;
        const QVariant stored = rows.Value(ChoicePosition(mmc));
        // An option that yields no byte number prints as item 0.
        const QString choice = items.Of(StoredByteNumber(stored).value_or(0));
        if (mmc == 1021)
            PrintLine(StationTag(number) + QStringLiteral(" ") + title + QStringLiteral(" : ") + choice);
        else
            PrintLine(StationTag(number) + QStringLiteral(" ") + FillTo(title, 16) + QStringLiteral(": ") + choice);
        for (int target = 1; target <= 4; ++target) {
            const QString& lead = leads.at(target - 1);
            if (lead.isEmpty())
                continue;
            QString line = lead;
            if (mmc == 1021) {
                // Target and text alternate in 1021: target 1 is at position 1 with its text at 2,
                // target 4 at 7 with its text at 8.
                const int position = 2 * target - 1;
                line += JoinNumberAndText(TargetNumber(f, rows.Value(position)),
                                          TrimmedStoredText(rows.ValueRef(position + 1), kTargetTextBytes));
            } else {
                // In 1022 the first five positions are the targets themselves, so the target
                // number serves as the position.
                line += TargetNumber(f, rows.Value(target));
            }
            PrintLine(line);
        }
        if (mmc == 1022) {
            // Target 5 is always written; its text only beside a number.
            const QString station = TargetNumber(f, rows.Value(5));
            const QString text = TrimmedStoredText(rows.ValueRef(6), kTargetTextBytes);
            PrintLine(fifthLead + (station.isEmpty() ? QString() : JoinNumberAndText(station, text)));
        }
    }
}

// Works from the sheet's cells and headings alone, not from the table, so it shows what the grid
// holds at that moment, and columns of width 0 are left out.
void PreviewPartners(PreviewPage& p, int mmc)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral("   ") + p.Cell(0, 2)
              + QStringLiteral(" : ") + p.Cell(r, 2) + QStringLiteral(" ) "));
        PairLines lines(p);
        if (mmc == 1021) {
            // Steps over the number columns 3, 5, 7 and 9, each joined with the text column to its
            // right; the bound makes sure that this neighbour exists.
            for (int c = 3; c <= 9 && c + 1 < g.Cols(); c += 2)
                if (g.ColWidth(c) != 0)
                    lines.Add(p.Cell(0, c), JoinNumberAndText(p.Cell(r, c), p.Cell(r, c + 1)));
            lines.Flush();
            continue;
        }
        for (int c = 3; c <= 6 && c < g.Cols(); ++c) {
            if (g.ColWidth(c) == 0)
                continue;
            const QString value = p.Cell(r, c);
            // The label joins both heading rows, the lower one first. An empty target shows
            // language text 10000 instead of a blank.
            lines.Add(p.Cell(1, c) + QStringLiteral(" ") + p.Cell(0, c), value.isEmpty() ? GetLangText(10000) : value);
        }
        // Must come before the direct Out below, or a pending left half would appear after the
        // line of target 5. That happens when column 6 is hidden, since three entries leave the
        // third alone.
        lines.Flush();
        // Needs columns 7 and 8, the number and text of target 5. The widths are those of a left
        // half in PairLines, so the line falls in with the ones above. A text without a number is
        // shown here, while the print file leaves it out.
        if (g.Cols() > 8)
            p.Out(QStringLiteral(" ") + FillTo(p.Cell(0, 8), 17) + QStringLiteral(": ")
                  + FillTo(JoinNumberAndText(p.Cell(r, 7), p.Cell(r, 8)), 26));
    }
}

}  // namespace tlm
