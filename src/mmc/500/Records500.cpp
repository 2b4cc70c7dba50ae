// The sheets of one record: 500 (a tenant's nine settings, one per row), 504 and 508 (two
// values: the system's pulse value and speed; a tenant's two numbers), 511 (the system's
// mode and two numbers) and 513 (a tenant's three times of day).

#include "mmc/500/Sheets500.h"

#include "mmc/500/EditedRows.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <algorithm>

namespace tlm {

namespace {

// Loads, saves, prints and previews sheets that each show a single record. A loader reads the
// first matching row through FirstRowValues and shows a default or an empty cell for an unset
// value. A saver returns true at once when no cell was edited; otherwise it changes a copy of the
// row in memory and writes it once at the end through EditedRows, so a cell that can't be stored
// leaves the table as it was. The item and default recordsets have to hold the MMC's rows before a
// loader or saver runs. The printers read the stored rows, the previews only the grid.
constexpr int kTenantSettings = 9;
constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;
// Stands in for an unset value on the sheet and in print, and is what a blank cell stores, so that
// what is shown and what is saved agree. The next two constants work the same way for 508 and 511.
constexpr int kPulseDefault = 33;
constexpr int kTwoValueDefault = 100;
constexpr int kSettingDefault = 10;

// What the 500 sheet shows for setting n: the stored value of a tenant that has a record,
// else the setting's default text.
QString TenantSettingText(const std::optional<QVector<QVariant>>& record, int n, Recordset& defaults)
{
    // A record hides the defaults altogether: a setting stored as 255 or Null shows as an empty
    // cell even when a default text exists. The saver calls this again to learn whether a cell was
    // shown empty.
    if (record)
        return StoredByteText(ValueAt(record, n));
    return GetDefaultText(defaults, n, 1, 1, false);
}

// If a tenant has several rows, the one with the lowest rowid counts. The result covers positions
// 0 to last, with tenant_no at 0, so last must reach the highest position the caller reads.
std::optional<QVector<QVariant>> TenantRecord(int mmc, int tenantIndex, int last)
{
    return FirstRowValues(QStringLiteral("SELECT * FROM \"%1\" WHERE tenant_no = ? ORDER BY rowid").arg(mmc),
                          {tenantIndex}, last);
}

// These tables have no tenant column, so the first row is the record and its values start at
// position 0.
std::optional<QVector<QVariant>> SystemRecord(int mmc, int last)
{
    return FirstRowValues(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc), {}, last);
}

// A number cell that stores a fixed value when it is blank.
std::optional<int> NumberOrDefault(FlexGrid& grid, int row, int col, int blank, int last = 255)
{
    // The blank value is returned without a range check. No result means the typed number lies
    // outside 0..last and the user has been told, so the caller has to give up the save.
    if (CellText(grid, row, col).isEmpty())
        return blank;
    return NumberToStore(grid, row, col, 0, last);
}

// A 16-bit value as stored: nothing for Null, -32768 or a non-number.
QString StoredWordText(const QVariant& value)
{
    // A number beyond 16 bits reads as unset.
    const std::optional<qint64> n = NumberFromValue(value);
    // The range test keeps a number such as 40000 from being shown as if it fitted; it gives ""
    // like Null does, and OrDefault then puts the default in its place.
    return n && *n != -32768 && kWordColumn.Holds(*n) ? QString::number(*n) : QString();
}

// Works on text already formatted, so it must follow StoredByteText or StoredWordText, which turn
// every unset form into "".
QString OrDefault(const QString& text, int fallback)
{
    return text.isEmpty() ? QString::number(fallback) : text;
}

}  // namespace

// ---- 500 ------------------------------------------------------------------------------------

void LoadTenantRecordSheet(FlexGrid& grid, int tenantIndex)
{
    const auto record = TenantRecord(500, tenantIndex, kTenantSettings);
    // A sheet cut short for the tenant shown before gets its nine rows and their captions
    // back, so that every setting of this tenant has its row.
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {500});
    grid.SetRows(1 + kTenantSettings);
    // Caption ids run one ahead of the settings: setting 1 has text 2, setting 9 has text 10.
    for (int n = 1; n <= kTenantSettings; ++n)
        grid.SetTextMatrix(n, 0, GetTextById(captions, n + 1));
    grid.Clear(FlexGrid::ClearScrollable);
    AlignLabelsLeft(grid);
    // An unset setting before a set one keeps its row as an empty cell; the sheet ends
    // after the last setting that has a value.
    int last = 0;
    // With only settings 1 and 4 set, last ends at 4: the sheet keeps rows 1 to 4, with 2 and 3
    // empty, and drops 5 to 9. With nothing set only the heading row stays.
    for (int n = 1; n <= kTenantSettings; ++n) {
        const QString text = TenantSettingText(record, n, gLoadDefaultRs);
        grid.SetTextMatrix(n, 1, text);
        if (!text.isEmpty())
            last = n;
    }
    grid.SetRows(1 + last);
}

bool SaveTenantRecordSheet(FlexGrid& grid, int tenantIndex)
{
    // The last argument is the position of the key in a row, here tenant_no at 0, which is why
    // Record, RecordOrBlank and Put take the tenant index.
    EditedRows rows(QStringLiteral("500"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 0);
    const TableRow* stored = rows.Record(tenantIndex);
    // The loader may have cut the sheet short, so only the rows present are read. Settings below
    // them keep their stored values, or the 255 filled in for a new record.
    const int lastRow = std::min(grid.Rows() - 1, kTenantSettings);
    if (!ColumnCellsEdited(grid, 1, 1, lastRow))
        return true;
    // A tenant without a record gets one: the settings its sheet doesn't show are unset.
    TableRow values = rows.RecordOrBlank(tenantIndex);
    if (!stored) {
        // The key must be set before Put, since a blank row doesn't carry the tenant yet. 255 is
        // what StoredByte reads as unset.
        values[0] = tenantIndex;
        for (int n = 1; n <= kTenantSettings && n < values.size(); ++n)
            values[n] = 255;
    }
    // A copy in the form TenantSettingText takes, so that the test for an emptied cell sees the
    // values as stored and not those changed in the loop.
    const std::optional<QVector<QVariant>> record =
        stored ? std::optional<QVector<QVariant>>(*stored) : std::nullopt;
    for (int n = 1; n <= lastRow && n < values.size(); ++n) {
        // A new record skips no row: defaults the user saw but left alone are stored too, because
        // once a record exists the defaults are no longer shown.
        if (stored && !grid.CellEdited(n, 1))
            continue;
        // A stored 30 whose cell was emptied becomes 0, while a stored 255, shown as an empty
        // cell, stays 255.
        if (CellText(grid, n, 1).isEmpty()) {
            // An empty cell the sheet showed empty keeps its value; one the user emptied
            // stores 0.
            if (!TenantSettingText(record, n, gSaveDefaultRs).isEmpty())
                values[n] = 0;
            continue;
        }
        const std::optional<int> v = NumberToStore(grid, n, 1);
        if (!v)
            return false;
        values[n] = *v;
    }
    rows.Put(tenantIndex, values);
    return rows.Write();
}

void PrintTenantRecord(PrintTexts& texts, Recordset& rows)
{
    // Kinds 17 and 18 print only settings 1 to 5.
    const int count = gSystemKind == 17 || gSystemKind == 18 ? 5 : kTenantSettings;
    for (int t = 0; t <= 1; ++t) {
        const QString heading = SpacedTenantTag(t);
        // Moves the recordset to the tenant's row as well as testing for it; the values read below
        // depend on that position.
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(heading);
        // Prints stored values without the default texts, so an unset setting leaves nothing after
        // the colon.
        for (int n = 1; n <= count; ++n)
            PrintLine(QStringLiteral(" ") + PadTo(GetTextById(texts.captions, n + 1), 16) + QStringLiteral(": ")
                      + StoredByteText(rows.Value(n)));
    }
}

void PreviewTenantRecord(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(PadTo(p.Cell(r, 0), 14) + QStringLiteral(": ") + p.Cell(r, 1));
    }
}

// ---- 504, 508 -------------------------------------------------------------------------------

void LoadTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    // Both MMCs show their values in row 1, columns 0 and 1; a grid without those cells is left
    // alone.
    if (grid.Rows() < 2 || grid.Cols() < 2)
        return;
    if (mmc == 504) {
        const auto record = SystemRecord(504, 1);
        const QString value = StoredByteText(ValueAt(record, 0));
        // The speed is stored as a code that serves as the id of its item text. An unset one has
        // no id to look up and gets a fixed text.
        const std::optional<qint64> speed = StoredByte(ValueAt(record, 1));
        grid.SetTextMatrix(1, 0, OrDefault(value, kPulseDefault));
        grid.SetTextMatrix(1, 1, speed ? GetTextById(gLoadItemRs, int(*speed)) : QStringLiteral("10 pps"));
        return;
    }
    const auto record = TenantRecord(508, tenantIndex, 2);
    grid.Clear(FlexGrid::ClearScrollable);
    // The cells stand in the opposite order to the columns: a record (0, 50, 300) shows 300 in
    // cell 0 and 50 in cell 1. Position 2 is a 16-bit value, position 1 a byte, so each needs its
    // own reader.
    grid.SetTextMatrix(1, 0, OrDefault(StoredWordText(ValueAt(record, 2)), kTwoValueDefault));
    grid.SetTextMatrix(1, 1, OrDefault(StoredByteText(ValueAt(record, 1)), kTwoValueDefault));
}

bool SaveTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    // Leaving early also means that defaults merely shown don't create a record.
    if (!RowCellsEdited(grid, 1, 0, 1))
        return true;
    if (mmc == 504) {
        // Without a tenant column there is no key position, hence -1, and the one record is
        // addressed as 0.
        EditedRows rows(QStringLiteral("504"), {}, {}, -1);
        TableRow values = rows.RecordOrBlank(0);
        const auto convert = [&]() -> std::optional<QVariant> {
            const std::optional<int> n = NumberOrDefault(grid, 1, 0, kPulseDefault);
            return n ? std::optional<QVariant>(*n) : std::nullopt;
        };
        // Without a record there is no earlier value to pass on, so the cell is converted
        // directly. values.value(0) gives an invalid QVariant instead of failing when the row is
        // empty, as the width is checked only further down.
        const std::optional<QVariant> value = rows.Record(0) ? ValueToStore(grid, 1, 0, values.value(0), convert) : convert();
        if (!value)
            return false;
        // The cell holds a text and the table its code. The last two arguments are the stored
        // record and the speed's position in it.
        const std::optional<QVariant> speed = CodeOfCell(grid, 1, 1, 0, 0, rows.Record(0), 1);
        if (!speed)
            return false;
        if (values.size() < 2)
            return false;
        values[0] = *value;
        values[1] = *speed;
        rows.Put(0, values);
        return rows.Write();
    }
    EditedRows rows(QStringLiteral("508"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 0);
    const TableRow* stored = rows.Record(tenantIndex);
    TableRow values = rows.RecordOrBlank(tenantIndex);
    // Has to come before the lambda below runs, because values.at(p) requires the position to
    // exist.
    if (values.size() < 3)
        return false;
    values[0] = tenantIndex;
    // A tenant without a record stores what its sheet shows.
    const auto number = [&](int col, int p, int last) -> std::optional<QVariant> {
        const auto convert = [&]() -> std::optional<QVariant> {
            const std::optional<int> n = NumberOrDefault(grid, 1, col, kTwoValueDefault, last);
            return n ? std::optional<QVariant>(*n) : std::nullopt;
        };
        return stored ? ValueToStore(grid, 1, col, values.at(p), convert) : convert();
    };
    // Cell 0 goes to position 2 and may reach 32767; cell 1 goes to position 1 and is held to 255.
    // This mirrors the crossed order of the loader, and both have to change together.
    const std::optional<QVariant> second = number(0, 2, 32767);
    if (!second)
        return false;
    const std::optional<QVariant> first = number(1, 1, 255);
    if (!first)
        return false;
    values[1] = *first;
    values[2] = *second;
    rows.Put(tenantIndex, values);
    return rows.Write();
}

void PrintTwoValues(PrintTexts& texts, Recordset& rows, int mmc)
{
    const auto item = [&texts](int captionId, const QString& value) {
        return GetTextById(texts.captions, captionId) + QStringLiteral(" : ") + value;
    };
    if (mmc == 504) {
        const std::optional<qint64> speed = StoredByte(rows.Value(1));
        // Reads the row the recordset stands on, without moving it. An unset speed prints item
        // text 0.
        PrintLine(PadTo(item(0, OrDefault(StoredByteText(rows.Value(0)), kPulseDefault)), 30)
                  + item(1, GetTextById(texts.items, speed ? int(*speed) : 0)));
        return;
    }
    for (int t = 0; t <= 1; ++t) {
        const QString heading = CaptionTenantTag(texts.captions, t) + QStringLiteral(" ");
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        // As on the sheet: the second setting under caption 0, the first under caption 1.
        PrintLine(heading + PadTo(item(0, OrDefault(StoredWordText(rows.Value(2)), kTwoValueDefault)), 25)
                  + item(1, OrDefault(StoredByteText(rows.Value(1)), kTwoValueDefault)));
    }
}

void PreviewTwoValues(PreviewPage& p)
{
    if (p.grid.Rows() < 2 || p.grid.Cols() < 2)
        return;
    p.Out(p.grid.TextMatrix(0, 0) + QStringLiteral(": ") + p.Cell(1, 0) + Blanks(5) + p.grid.TextMatrix(0, 1)
          + QStringLiteral(": ") + p.Cell(1, 1));
}

// ---- 511 ------------------------------------------------------------------------------------

void LoadSettingRecordSheet(FlexGrid& grid)
{
    // The sheet has two heading rows, so its single data row is row 2.
    if (grid.Rows() < 3 || grid.Cols() < 3)
        return;
    const auto record = SystemRecord(511, 2);
    grid.Clear(FlexGrid::ClearScrollable);
    const std::optional<qint64> mode = StoredByte(ValueAt(record, 0));
    // An unset mode is shown as code 0.
    grid.SetTextMatrix(2, 0, GetTextById(gLoadItemRs, mode ? int(*mode) : 0));
    // For the two numbers, the column on the sheet equals the position in the record.
    for (int c = 1; c <= 2; ++c)
        grid.SetTextMatrix(2, c, OrDefault(StoredByteText(ValueAt(record, c)), kSettingDefault));
}

bool SaveSettingRecordSheet(FlexGrid& grid)
{
    if (!RowCellsEdited(grid, 2, 0, 2))
        return true;
    EditedRows rows(QStringLiteral("511"), {}, {}, -1);
    const TableRow* stored = rows.Record(0);
    TableRow values = rows.RecordOrBlank(0);
    // Guards the positions 0 to 2 that are indexed below.
    if (values.size() < 3)
        return false;
    const std::optional<QVariant> mode = CodeOfCell(grid, 2, 0, 0, 0, stored, 0);
    if (!mode)
        return false;
    values[0] = *mode;
    // A blank cell stores 10, the same number the loader shows for an unset value. A failure in
    // the second number also discards the first, as nothing has been written yet.
    for (int c = 1; c <= 2; ++c) {
        const auto convert = [&]() -> std::optional<QVariant> {
            const std::optional<int> v = NumberOrDefault(grid, 2, c, kSettingDefault);
            return v ? std::optional<QVariant>(*v) : std::nullopt;
        };
        const std::optional<QVariant> v = stored ? ValueToStore(grid, 2, c, values.at(c), convert) : convert();
        if (!v)
            return false;
        values[c] = *v;
    }
    rows.Put(0, values);
    return rows.Write();
}

void PrintSettingRecord(PrintTexts& texts, Recordset& rows)
{
    const std::optional<qint64> mode = StoredByte(rows.Value(0));
    // Caption 1 is the heading shared by both numbers; captions 4 and 5 tell them apart.
    const QString valueLabel = GetTextById(texts.captions, 1) + QStringLiteral(" ");
    QString line = PadTo(GetTextById(texts.captions, 0) + QStringLiteral(": ")
                              + GetTextById(texts.items, mode ? int(*mode) : 0),
                          23);
    line += valueLabel + GetTextById(texts.captions, 4) + QStringLiteral(": ") + StoredByteText(rows.Value(1));
    // Padding the line as a whole, not the last item, lets the second number start in the same
    // column whatever the length of the first.
    line = PadTo(line, 50);
    line += valueLabel + GetTextById(texts.captions, 5) + QStringLiteral(": ") + StoredByteText(rows.Value(2));
    PrintLine(line);
}

void PreviewSettingRecord(PreviewPage& p)
{
    if (p.grid.Rows() < 3 || p.grid.Cols() < 3)
        return;
    // A number's heading is spread over rows 0 and 1 of its column, so both parts are joined in
    // front of the value from row 2.
    const auto number = [&p](int c) {
        return p.Cell(0, c) + QStringLiteral(" ") + p.Cell(1, c) + QStringLiteral(": ") + p.Cell(2, c);
    };
    p.Out(p.Cell(0, 0) + QStringLiteral(": ") + p.Cell(2, 0) + Blanks(5) + number(1) + Blanks(5) + number(2));
}

// ---- 513 ------------------------------------------------------------------------------------

void LoadTimesOfDaySheet(FlexGrid& grid, int tenantIndex)
{
    const auto record = TenantRecord(513, tenantIndex, 6);
    // Clearing comes before the test for a record, so that a tenant without one doesn't keep
    // showing the times of the tenant before.
    grid.Clear(FlexGrid::ClearScrollable);
    if (!record)
        return;
    for (int n = 1; n <= 3 && n < grid.Rows(); ++n) {
        // Time n takes two neighbouring positions after tenant_no: 1 and 2, 3 and 4, 5 and 6. A
        // stored hour 8 with minute 255 leaves both cells empty.
        const QString hour = StoredByteText(ValueAt(record, 2 * n - 1));
        const QString minute = StoredByteText(ValueAt(record, 2 * n));
        // A time with one part unset shows as unset.
        const bool whole = !hour.isEmpty() && !minute.isEmpty();
        grid.SetTextMatrix(n, 1, whole ? hour : QString());
        grid.SetTextMatrix(n, 2, whole ? minute : QString());
    }
}

bool SaveTimesOfDaySheet(FlexGrid& grid, int tenantIndex)
{
    EditedRows rows(QStringLiteral("513"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 0);
    const TableRow* stored = rows.Record(tenantIndex);
    bool edited = false;
    for (int n = 1; n <= 3; ++n)
        edited = edited || RowCellsEdited(grid, n, 1, 2);
    if (!edited)
        return true;
    TableRow values = rows.RecordOrBlank(tenantIndex);
    // The tenant and three pairs need seven positions.
    if (values.size() < 7)
        return false;
    values[0] = tenantIndex;
    for (int n = 1; n <= 3; ++n) {
        // A tenant without a record passes through all three times; those left untouched are empty
        // from the loader and become 255.
        const int hourAt = 2 * n - 1;
        // A time the user left as it was keeps its stored hour and minute.
        if (stored && !RowCellsEdited(grid, n, 1, 2))
            continue;
        // Hour and minute are stored together, or neither.
        if (CellText(grid, n, 1).isEmpty() || CellText(grid, n, 2).isEmpty()) {
            // Emptying just one of the two cells is therefore enough to remove the time.
            values[hourAt] = 255;
            values[hourAt + 1] = 255;
            continue;
        }
        // Part 0 is the hour, part 1 the minute: for time 2 the cells 1 and 2 go to positions 3
        // and 4.
        for (int part = 0; part <= 1; ++part) {
            const int c = 1 + part;
            const auto convert = [&]() -> std::optional<QVariant> {
                const std::optional<int> v = NumberToStore(grid, n, c);
                return v ? std::optional<QVariant>(*v) : std::nullopt;
            };
            const std::optional<QVariant> v = stored ? ValueToStore(grid, n, c, values.at(hourAt + part), convert) : convert();
            if (!v)
                return false;
            values[hourAt + part] = *v;
        }
    }
    rows.Put(tenantIndex, values);
    return rows.Write();
}

void PrintTimesOfDay(PrintTexts& texts, Recordset& rows)
{
    for (int t = 0; t <= 1; ++t) {
        const QString heading = CaptionTenantTag(texts.captions, t);
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + QStringLiteral(" ") + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(heading);
        QString line = Blanks(10);
        for (int n = 1; n <= 3; ++n) {
            // Print tells a half-set time from an unset one: hour 8 without a minute gives "08:"
            // and two blanks, and only when both are missing does the text for none appear.
            const std::optional<qint64> hour = StoredByte(rows.Value(2 * n - 1));
            const std::optional<qint64> minute = StoredByte(rows.Value(2 * n));
            QString time;
            if (!hour && !minute)
                time = GetLangText(kTextNone);
            else
                time = (hour ? TwoDigits(int(*hour)) : Blanks(2)) + QStringLiteral(":")
                       + (minute ? TwoDigits(int(*minute)) : Blanks(2));
            // The captions of the three times have the ids 3 to 5.
            line += PadTo(GetTextById(texts.captions, n + 2) + QStringLiteral("(") + time + QStringLiteral(")"), 20);
        }
        PrintLine(line);
    }
}

void PreviewTimesOfDay(PreviewPage& p)
{
    QString line;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        const QString hour = p.Cell(r, 1);
        const QString minute = p.Cell(r, 2);
        // Follows the sheet: a time with either cell empty counts as no time. Padding to the five
        // characters of "08:30" keeps the brackets the same width.
        const QString time = hour.isEmpty() || minute.isEmpty()
                                 ? QString()
                                 : TwoDigits(CellWholeNumber(hour)) + QStringLiteral(":") + TwoDigits(CellWholeNumber(minute));
        line += p.Cell(r, 0) + QStringLiteral(" (") + PadTo(time, 5) + QStringLiteral(")") + Blanks(10);
    }
    // All times share one line, so it goes out only after the last row.
    p.Out(line);
}

}  // namespace tlm
