// MMC 100, 103 and 104: one value per station port.
//
//   100  column 2 the item text of setting1; from data version 214 column 3 the item text
//        of setting2 + 10 (the second setting's items begin at id 10)
//   103  column 2 the item text of setting1
//   104  column 2 the station's text, at most 11 bytes
//
// The three share their print-file and preview layout: entries of "(station) text",
// three to a line in the print file (text filled to 17), four in the preview (to 14).

#include "mmc/100/Mmc100.h"
#include "mmc/100/Print100.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// Added to a stored second setting to reach its item text, so stored 3 shows item 13. Load and
// save must pass the same offset, or the cell's text would turn back into a different code.
constexpr int kSecondSettingOffset = 10;
constexpr int kStationTextBytes = 11;

bool HasSecondSetting(int mmc)
{
    // Version 214 is the first that passes. Load and save both ask here before they touch column 3
    // or table position 2, so neither is used with older data.
    return mmc == 100 && gDbVersion > 213;
}

}  // namespace

void LoadStationSettingSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    const StoredColumns columns(QString::number(mmc));
    // The callback also runs with a null record; a text cell is then blank, and a code cell gets
    // whatever CodeText gives for an invalid value.
    LoadStationRows(grid, mmc, tenantIndex, [&grid, &columns, mmc](int r, Recordset* record) {
        if (mmc == 104) {
            grid.SetTextMatrix(r, 2, record ? columns.Text(1, record->ValueRef(1)) : QString());
            return;
        }
        grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record ? record->Value(1) : QVariant(), 0));
        if (HasSecondSetting(mmc))
            grid.SetTextMatrix(r, 3, CodeText(gLoadItemRs, record ? record->Value(2) : QVariant(),
                                              kSecondSettingOffset));
    });
}

bool SaveStationSettingSheet(FlexGrid& grid, std::int16_t mmc)
{
    return SaveStationRows(grid, mmc, 2, [&grid, mmc](Recordset& record, int r, const QVector<QVariant>& stored) {
        // Blanks are trimmed before the cut, so leading ones don't use up the 11 bytes.
        if (mmc == 104)
            return record.SetValue(1, CutToByteLength(TrimBlanks(grid.TextMatrix(r, 2)), kStationTextBytes));
        const std::optional<QVariant> first = CodeToStore(grid, r, 2, 0, 0, stored[1]);
        if (!first || !record.SetValue(1, *first))
            return false;
        if (!HasSecondSetting(mmc))
            return true;
        const std::optional<QVariant> second = CodeToStore(grid, r, 3, kSecondSettingOffset, 0, stored[2]);
        return second && record.SetValue(2, *second);
    });
}

// ---- Print file and preview ---------------------------------------------------------------

QString TargetNumber(PrintFrame100& f, const QVariant& stored)
{
    // The dereference relies on IsUnsetPort having turned away every value that holds no number.
    return IsUnsetPort(stored) ? QString() : TenantOneNumber(f.plan, *NumberFromValue(stored));
}

// "201" and "Desk" give "201-Desk"; with one part empty the other stands alone, without the dash.
QString JoinNumberAndText(const QString& number, const QString& text)
{
    if (!number.isEmpty() && !text.isEmpty())
        return number + QStringLiteral("-") + text;
    return number.isEmpty() ? text : number;
}

// An empty m_line means the next entry opens a line. That left half takes 1 + 17 + 2 + 26 = 46
// characters when its texts fit; the second entry adds 12 + 2 + 26 = 40 and writes the line.
void PairLines::Add(const QString& label, const QString& value)
{
    if (m_line.isEmpty()) {
        m_line = QStringLiteral(" ") + FillTo(label, 17) + QStringLiteral(": ") + FillTo(value, 26);
        return;
    }
    m_line += FillTo(label, 12) + QStringLiteral(": ") + FillTo(value, 26);
    Flush();
}

// Writes out a left half that got no partner. It does nothing when no entry is pending, so it can
// follow every group of entries.
void PairLines::Flush()
{
    if (!m_line.isEmpty())
        m_page.Out(m_line);
    m_line.clear();
}

void PrintStationSettings(PrintFrame100& f, Recordset& rows, int mmc)
{
    const StoredColumns columns(QString::number(mmc));
    QString line;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(f.plan, *port) : QString();
        // Skipped before gPrintI moves on, so a station without a number leaves no gap among the
        // three entries of a line.
        if (number.isEmpty())
            continue;
        const QString text = mmc == 104 ? TrimmedStoredText(rows.ValueRef(1), columns.Width(1))
                                        : CodeText(f.items, rows.Value(1), 0);
        line += StationTag(number) + QStringLiteral(" ") + FillTo(text, 17);
        // The counter is global and not reset here, and is tested before it is raised: entered at
        // 1, lines end after entries 3, 6 and 9.
        if (gPrintI % 3 == 0) {
            PrintLine(line);
            line.clear();
        }
        ++gPrintI;
    }
    // Writes the one or two entries left over from the last group of three.
    if (!TrimBlanks(line).isEmpty())
        PrintLine(line);
}

void PreviewStationSettings(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Append(StationTag(p.Cell(r, 1)) + QStringLiteral(" ") + FillTo(p.Cell(r, 2), 14), 4);
    }
    // Append leaves an incomplete last line in pending, which has to be written here with its own
    // line end.
    if (!TrimBlanks(p.pending).isEmpty())
        p.Out(p.pending + QLatin1String(kPrintLineEnd));
}

}  // namespace tlm
