// MMC 125: two coded settings and two texts for each port that table 303 lists.
//
// The sheet's rows are the ports of table 303 in port order (a port listed twice shows
// twice), each with its number in the sheet's tenant; ports without one, and empty
// places (-32768), leave no row. Table 125 after port_no:
//
//   position  column  grid  stored
//   1         code_1  2     item id; unset (Null or 255) shows item 0
//   2         code_2  3     item id - 20; unset shows item 20
//   3         text_3  4     trimmed, at most 16 bytes; Null when blank
//   4         text_4  5     as text_3
//
// The print file walks table 125 itself (ports table 303 no longer lists included): a
// line of the two settings, then one of the two texts.

#include "mmc/110/Options119.h"

#include "core/mduDefine.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr std::int16_t kMmc = 125;
constexpr int kLastPosition = 4;
constexpr int kSecondCodeOffset = 20;
constexpr int kTextBytes = 16;  // text_3 and text_4 in the template
constexpr int kFirstTextCol = 4;
constexpr int kLastTextCol = 5;
constexpr int kPrintCodeWidth = 23;
constexpr int kPrintTextWidth = 31;
constexpr int kPreviewOddHeadingWidth = 9;
constexpr int kPreviewEvenHeadingWidth = 16;
constexpr int kPreviewCellWidth = 21;

QString Indent()
{
    return QString(7, QLatin1Char(' '));
}

}  // namespace

void LoadPorts125(FlexGrid& grid, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"125\"");
    Recordset table = gCustomerDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT port_no FROM \"303\" ORDER BY port_no");
    Recordset ports = gCustomerDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT * FROM \"724\"");
    Recordset plan = gCustomerDb.OpenQuery(gSql);

    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearText);
    if (!ports.IsOpen() || ports.IsEmpty()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    ports.MoveLast();
    ports.MoveFirst();
    grid.SetRows(grid.FixedRows() + ports.RecordCount());
    const int numberColumn = tenantIndex == 0 ? 2 : 3;
    int row = grid.FixedRows();
    for (; !ports.Eof(); ports.MoveNext()) {
        const std::optional<qint64> port = NumberAt(ports, 0);
        if (!port || IsUnsetPort(*port) || !plan.IsOpen() || !FindStationRecord(plan, *port))
            continue;
        const QString number = plan.IsNull(numberColumn) ? QString() : TrimBlanks(plan.Text(numberColumn));
        if (number.isEmpty())
            continue;
        grid.SetTextMatrix(row, 0, QString::number(*port));
        grid.SetTextMatrix(row, 1, number);
        Recordset* record = FindStationRecord(table, *port) ? &table : nullptr;
        grid.SetTextMatrix(row, 2, CodeText(gLoadItemRs, record ? record->Value(1) : QVariant(), 0));
        grid.SetTextMatrix(row, 3, CodeText(gLoadItemRs, record ? record->Value(2) : QVariant(), kSecondCodeOffset));
        for (int c = kFirstTextCol; c <= kLastTextCol; ++c)
            grid.SetTextMatrix(row, c, record ? TrimmedStoredText(record->ValueRef(c - 1), kTextBytes) : QString());
        ++row;
    }
    grid.SetRows(row);
}

bool SavePorts125(FlexGrid& grid)
{
    return SaveStationRows(grid, kMmc, kLastPosition, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        const std::optional<QVariant> first = CodeToStore(grid, r, 2, 0, 0, stored[1], kSecondCodeOffset - 1);
        const std::optional<QVariant> second =
            first ? CodeToStore(grid, r, 3, kSecondCodeOffset, kSecondCodeOffset, stored[2]) : std::nullopt;
        if (!second || !record.SetValue(1, *first) || !record.SetValue(2, *second))
            return false;
        for (int c = kFirstTextCol; c <= kLastTextCol; ++c) {
            if (!grid.CellEdited(r, c))
                continue;  // left as loaded: the stored text stays
            const QString text = CutToByteLength(TrimBlanks(grid.TextMatrix(r, c)), kTextBytes);
            if (!record.SetValue(c - 1, text.isEmpty() ? QVariant() : QVariant(text)))
                return false;
        }
        return true;
    });
}

void PrintPorts125(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    QString captions[4];
    for (int n = 2; n <= 5; ++n)
        captions[n - 2] = GetTextById(texts.captions, n);
    // CodeText(texts.items, ...) with each item text looked up once.
    TextsById items(texts.items);
    const auto code = [&items](const QVariant& stored, int offset) -> const QString& {
        return items.Of(ItemIdOfCode(IsUnsetCode(stored) ? QVariant(0) : stored, offset).value_or(-1));
    };
    QString line;  // kept from line to line
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        StartLine(line);
        AppendStationLabel(line, number);
        line += captions[0];
        line += QLatin1String(" : ");
        AppendFilled(line, code(rows.Value(1), 0), kPrintCodeWidth);
        line += captions[1];
        line += QLatin1String(" : ");
        line += code(rows.Value(2), kSecondCodeOffset);
        PrintLine(line);
        StartLine(line, 7);
        for (int position = 3; position <= 4; ++position) {
            const qsizetype start = line.size();
            line += captions[position - 1];
            line += QLatin1String(" : ");
            line += TrimmedStoredText(rows.ValueRef(position), kTextBytes);
            FillFrom(line, start, kPrintTextWidth);
        }
        PrintLine(line);
    }
}

void PreviewPorts125(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = StationLabel(p.Cell(r, 1));
        // Every column, hidden or not: two entries a line.
        for (int c = g.FixedCols(), counter = 1; c < g.Cols(); ++c, ++counter) {
            const bool even = counter % 2 == 0;
            line += FillTo(p.Cell(0, c), even ? kPreviewEvenHeadingWidth : kPreviewOddHeadingWidth)
                + QStringLiteral(": ") + FillTo(p.Cell(r, c), kPreviewCellWidth);
            if (even) {
                p.Out(line);
                line = Indent();
            }
        }
        if (line.size() > 7)
            p.Out(line);
    }
}

}  // namespace tlm
