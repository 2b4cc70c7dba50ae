// 718: a tenant's entries pairing a station (a port, shown as its number in the tenant) with
// a text. Grid row r shows entry r - 1; a save writes the entry of each row the user
// changed in place under its own number, a cell left as loaded keeping its stored value,
// and a blank station whose stored port has no number in the tenant keeps that port.

#include "mmc/700/Sheets700.h"
#include "mmc/710/Sheets710.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/TableRows.h"

#include <algorithm>

namespace tlm {

namespace {

constexpr int kStationCodes = 718;
constexpr int kNoPort = -32768;
// The width of the text column.
constexpr int kTextBytes = 12;
// Positions of table 718.
constexpr int kEntry = 0;
// Here the tenant comes last, at position 3, after entry, station and text. The Record in
// SaveTenantStationSheet keeps that order, while its WHERE clause names the tenant first.
constexpr int kStation = 1;
constexpr int kText = 2;

}  // namespace

// Goes through the grid rows and looks each entry up, so stored entries beyond the last row aren't
// shown and rows without an entry are blank.
void LoadTenantStationSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> entries = RecordsByKey(TableRecords(kStationCodes, tenantIndex), kEntry);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Row 1 shows entry 0, whatever the number of fixed rows. The label in column 0 is
        // therefore always the entry plus one.
        const auto found = entries.constFind(r - 1);
        if (grid.Cols() > 1)
            grid.SetTextMatrix(r, 1, found != entries.constEnd() ? TargetText(ValueAt(*found, kStation), tenantIndex) : QString());
        if (grid.Cols() > 2)
            grid.SetTextMatrix(r, 2, found != entries.constEnd() ? TrimBlanks(StoredText(ValueAt(*found, kText))) : QString());
    }
}

// Gathers one complete record per edited row and writes them together at the end. An entry that
// can't be determined ends the save with nothing written.
bool SaveTenantStationSheet(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, Record> stored = RecordsByKey(TableRecords(kStationCodes, tenantIndex), kEntry);
    QHash<QString, qint64> ports;
    bool portsRead = false;
    QVector<EntryWrite> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // The test is for the whole row. Which of its cells take new values is settled afterwards,
        // cell by cell, in CellToStore.
        if (!grid.RowEdited(r))
            continue;
        const std::optional<int> entry = EntryToStore(grid, r, 0);
        if (!entry)
            return false;
        const Record* was = RecordOf(stored, *entry);
        const QVariant port = CellToStore(grid, r, 1, was, kStation, [&] {
            // The station numbers are read at the first cell that needs them and kept for the rest
            // of the save, so a save that only changes texts doesn't read them.
            if (!portsRead) {
                ports = StationPortsByNumber(tenantIndex);
                portsRead = true;
            }
            // The entry's stored port is passed on so that a blank cell can keep a port that has
            // no number. A grid without the column counts as blank.
            const QVariant typed = StationPortToStore(grid.Cols() > 1 ? grid.TextMatrix(r, 1) : QString(), tenantIndex,
                                                      StoredAt(stored, *entry, kStation), ports);
            // Text that yields no port is stored as kNoPort and doesn't stop the save.
            return typed.isValid() ? typed : QVariant(kNoPort);
        });
        const QVariant text = CellToStore(grid, r, 2, was, kText, [&] {
            return TextToStore(grid.Cols() > 2 ? grid.TextMatrix(r, 2) : QString(), kTextBytes);
        });
        // Key values in the order of the question marks, then the full row in table order.
        writes.append(EntryWrite{QStringLiteral("tenant_no = ? AND entry_no = ?"), {tenantIndex, *entry},
                                 Record{*entry, port, text, tenantIndex}});
    }
    return WriteEntries(QString::number(kStationCodes), writes);
}

void PrintStationCodes(PrintTexts& texts, Recordset& plan)
{
    const QString label1 = GetTextById(texts.captions, 1) + QStringLiteral(" : ");
    const QString label2 = GetTextById(texts.captions, 2) + QStringLiteral(" : ");
    const QString noStation = GetLangText(10000);
    for (int t = 0; t <= 1; ++t) {
        Recordset rows = OpenTenantRows(kStationCodes, t, QStringLiteral("entry_no"));
        // For a tenant without rows the heading call has already printed text 2247, so nothing
        // more is due.
        if (!TenantBlockHeading(rows, t, false))
            continue;
        // The print counter is global and would otherwise carry over from the block before. It is
        // set back together with the empty line, as AddPrintEntry works on a fresh line here.
        gPrintI = 1;
        QString line;
        for (; !rows.Eof(); rows.MoveNext()) {
            // Entries passing this test must have a number, since the value is dereferenced right
            // after it.
            if (!IsPrintedEntry(rows.Value(kEntry)))
                continue;
            const qint64 entry = *NumberAt(rows, kEntry);
            const QVariant port = rows.Value(kStation);
            QString station = IsUnsetPort(port) ? QString() : TenantOneNumber(plan, *NumberFromValue(port));
            // Covers two cases: an unset port, and a port for which no number is found. Both print
            // text 10000.
            if (station.isEmpty())
                station = noStation;
            // The entry is printed one higher than stored, as in column 0 of the sheet: entry 0
            // appears as 1.
            AddPrintEntry(line,
                          QStringLiteral("(") + FillTo(QString::number(entry + 1), 3) + QStringLiteral(") ")
                              + FillTo(label1 + station, 18)
                              + FillTo(label2 + TrimBlanks(StoredText(rows.Value(kText))), 15),
                          2);
        }
        // Prints what is still waiting in the line when the entries end before filling it.
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void PreviewStationCodes(PreviewPage& p, std::int16_t mmc)
{
    (void)mmc;
    // Columns 0 to 2 are read for each row, so a narrower grid gives no output at all.
    if (p.grid.Cols() < 3)
        return;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // The labels are the sheet's own headings from row 0, so they follow whatever the grid
        // shows there.
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ") + p.Cell(0, 1)
                     + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 9) + p.Cell(0, 2) + QStringLiteral(": ")
                     + FillTo(p.Cell(r, 2), 12),
                 2);
    }
}

}  // namespace tlm
