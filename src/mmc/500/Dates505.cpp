// The sheets of dates and times: 505 (the system's date and time; empty cells take the
// PC's clock), 507 (a tenant's six time ranges per day of the week), 512 (a tenant's
// holidays and its group) and 515 (the system's date periods).

#include "mmc/500/Sheets500.h"

#include "mmc/500/EditedRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QSignalBlocker>

namespace tlm {

namespace {

// Moves the values of four sheets between the grid, the tables "505", "507", "512" and "515", the
// print file and the preview. The loaders fill cells from records found by row, and the print
// functions read recordsets, while the previews take their values from the page's cells. The
// savers first ask whether cells were edited, then build records in an EditedRows and call Write
// as the last step, so a cell that cannot be converted returns false before Write is reached.
// Unset times, dates and groups are stored as 255, and years as their distance from 2000.
constexpr int kTextTenant = 8000;
constexpr int kTextNoData = 2247;
constexpr int kTextRange = 9225;
constexpr int kTextNone = 10000;
// The entry number in 512 of the record that holds the tenant's group instead of a date. Dates are
// numbered from 0 in the same column, so the sheet must have no more than 200 date rows, or a date
// would take this key.
constexpr int kGroupEntry = 200;
constexpr int kYearBase = 2000;
// Six ranges of four numbers (start hour, start minute, end hour, end minute). In a 507 record
// they follow the tenant and the day, at positions 2 to 25.
constexpr int kWeekValues = 24;

// A stored number in two digits ("0" before a single digit); "" when unset.
QString TwoDigitText(const QVariant& value)
{
    // The empty text keeps an unset number apart from a stored 0, which gives "00".
    const std::optional<qint64> n = StoredByte(value);
    return n ? TwoDigits(int(*n)) : QString();
}

// ---- 505: the PC's clock ----------------------------------------------------------------------

// The day code of a date: 0 Sunday, 1 Monday ... 6 Saturday.
int DayCode(const QDate& date)
{
    // Qt counts Monday as 1 up to Sunday as 7, so the remainder leaves Monday to Saturday as they
    // are and turns 7 into 0.
    return date.dayOfWeek() % 7;
}

// What the clock gives for column c of the 505 sheet, as stored (the year minus 2000).
int ClockValue(const QDateTime& now, int c)
{
    // The caller passes one clock reading for the whole row, so the parts belong to the same
    // moment. Column 5, the minute, falls to the default.
    switch (c) {
    case 0: return now.date().year() - kYearBase;
    case 1: return now.date().month();
    case 2: return now.date().day();
    case 3: return DayCode(now.date());
    case 4: return now.time().hour();
    default: return now.time().minute();
    }
}

}  // namespace

// ---- 505 ------------------------------------------------------------------------------------

void LoadDateTimeSheet(FlexGrid& grid)
{
    if (grid.Rows() < 2)
        return;
    // The sheet shows a single record, so the first by rowid counts; positions 0 to 5 match the
    // grid columns one to one.
    const auto record = FirstRowValues(QStringLiteral("SELECT * FROM \"505\" ORDER BY rowid"), {}, 5);
    grid.Clear(FlexGrid::ClearScrollable);
    const int last = std::min(grid.Cols() - 1, 5);
    // The clock fills the row when there is no record at all. A record with an unset value shows
    // an empty cell instead.
    if (!record) {
        const QDateTime now = QDateTime::currentDateTime();
        // The list is indexed by column. Column 3 stays empty here because the day needs a text
        // lookup, done below.
        const QStringList clock{now.toString(QStringLiteral("yyyy")), now.toString(QStringLiteral("MM")),
                                now.toString(QStringLiteral("dd")), QString(), now.toString(QStringLiteral("HH")),
                                now.toString(QStringLiteral("mm"))};
        for (int c = 0; c <= last; ++c)
            grid.SetTextMatrix(1, c, clock.at(c));
        if (last >= 3) {
            // Sunday, code 0, takes a fixed text on this path; codes 1 to 6 are looked up in
            // gLoadItemRs.
            const int day = DayCode(now.date());
            grid.SetTextMatrix(1, 3, day == 0 ? QStringLiteral("SUN") : GetTextById(gLoadItemRs, day));
        }
        return;
    }
    for (int c = 0; c <= last; ++c) {
        // The year gets its base back (a stored 24 shows as 2024), column 3 turns the day code
        // into its text, and the other columns show the plain number, so a month 5 is "5" here but
        // "05" when it comes from the clock.
        const std::optional<qint64> v = StoredByte(ValueAt(record, c));
        QString text;
        if (v)
            text = c == 0 ? QString::number(*v + kYearBase) : c == 3 ? GetTextById(gLoadItemRs, int(*v)) : QString::number(*v);
        grid.SetTextMatrix(1, c, text);
    }
}

bool SaveDateTimeSheet(FlexGrid& grid)
{
    // An unedited row counts as success without a write, so clock values that the loader showed
    // for a missing record are not stored by saving alone.
    if (!RowCellsEdited(grid, 1, 0, 5))
        return true;
    EditedRows rows(QStringLiteral("505"), {}, {}, -1);
    const TableRow* stored = rows.Record(0);
    // Starting from the stored record keeps the columns after the sixth as they were. The size
    // test that follows guards the indexing up to position 5.
    TableRow values = rows.RecordOrBlank(0);
    if (values.size() < 6)
        return false;
    // Read once, before the loop, so that an hour and a minute both taken from the clock cannot
    // fall on two sides of a change of hour.
    const QDateTime now = QDateTime::currentDateTime();
    for (int c = 0; c <= 5; ++c) {
        // Gives the value to store for the cell, or nothing when its text cannot be stored. An
        // empty cell counts as a request for the clock and is not an error.
        const auto convert = [&]() -> std::optional<QVariant> {
            if (CellText(grid, 1, c).isEmpty())
                return QVariant(ClockValue(now, c));
            if (c == 3) {
                const std::optional<int> day = CodedCellId(grid, 1, 3);
                return day ? std::optional<QVariant>(*day) : std::nullopt;
            }
            // The year is checked in its full form and then reduced: 2025 is stored as 25.
            const std::optional<int> v =
                c == 0 ? NumberToStore(grid, 1, 0, kYearBase, kYearBase + 255) : NumberToStore(grid, 1, c);
            return v ? std::optional<QVariant>(c == 0 ? *v - kYearBase : *v) : std::nullopt;
        };
        // With a stored record, ValueToStore gets the old value along with the conversion. Without
        // one there is no old value to keep, so the cell is converted directly.
        const std::optional<QVariant> v = stored ? ValueToStore(grid, 1, c, values.at(c), convert) : convert();
        if (!v)
            return false;
        values[c] = *v;
    }
    rows.Put(0, values);
    return rows.Write();
}

void PrintDateTime(PrintTexts& texts, Recordset& rows)
{
    // One line; the frame's line ends close it.
    QString text;
    // An unset part is replaced by blanks, four for the year, three for the day of the week and
    // two otherwise, so the parts after it keep their place. Stored values 24, 5, 7, 2, 9, 30
    // print as 2024-05-07-, the text of day 2, then -09-30.
    for (int p = 0; p <= 5; ++p) {
        const std::optional<qint64> v = StoredByte(rows.Value(p));
        if (!v)
            text += Blanks(p == 0 ? 4 : p == 3 ? 3 : 2);
        else if (p == 0)
            text += QString::number(*v + kYearBase);
        else if (p == 3)
            text += GetTextById(texts.items, int(*v));
        else
            text += TwoDigits(int(*v));
        if (p < 5)
            text += QStringLiteral("-");
    }
    PrintText(text);
}

void PreviewDateTime(PreviewPage& p)
{
    if (p.grid.Rows() < 2)
        return;
    // The cells go out without padding, so the preview shows the digits as they stand in the
    // sheet.
    p.Out(p.Cell(1, 0) + QStringLiteral("-") + p.Cell(1, 1) + QStringLiteral("-") + p.Cell(1, 2) + Blanks(2)
          + p.Cell(1, 3) + Blanks(2) + p.Cell(1, 4) + QStringLiteral(":") + p.Cell(1, 5));
}

// ---- 507 ------------------------------------------------------------------------------------

void LoadWeekSheet(FlexGrid& grid, int tenantIndex)
{
    // Records are keyed by position 1, the day, and read up to position 25. A row finds its record
    // by its distance from the first scrollable row, so the row order is the order of the day
    // numbers.
    const auto days = QueryRowsByKey(QStringLiteral("SELECT * FROM \"507\" WHERE tenant_no = ? ORDER BY rowid"),
                                 {tenantIndex}, 1, 1 + kWeekValues);
    grid.Clear(FlexGrid::ClearScrollable);
    const int f = grid.FixedRows();
    for (int r = f; r < grid.Rows(); ++r) {
        const auto day = days.constFind(r - f);
        // Column c shows position c + 1, from column 1 at position 2 to column 24 at position 25.
        // The second condition keeps a wider grid from reading past the fetched values.
        for (int c = grid.FixedCols(); c < grid.Cols() && c + 1 <= 1 + kWeekValues; ++c)
            grid.SetTextMatrix(r, c, day == days.constEnd() ? QString() : StoredByteText(day->at(c + 1)));
    }
    // Kinds 17-29 have five ranges.
    if (gSystemKind > 16 && gSystemKind < 30) {
        // Columns 21 to 24 are the sixth range. A width of 0 only hides them: their cells are
        // still filled above, and SaveWeekSheet still goes over them.
        for (int c = 21; c <= 24 && c < grid.Cols(); ++c)
            grid.SetColWidth(c, 0);
        for (int c = 1; c <= 4 && c < grid.Cols(); ++c)
            grid.SetTextMatrix(0, c, GetLangText(kTextRange));
    }
}

namespace {

// Hour and minute in cells c and c + 1 of the row into positions p and p + 1 of values:
// stored together, or neither (255 both when either cell is empty); a pair the user left
// as it was keeps its stored values, and so does each cell of it left as it was.
bool PutTime(FlexGrid& grid, int r, int c, TableRow& values, int p, bool stored)
{
    // The shortcut needs a stored record, since only then are there old values to leave in place.
    // A new day goes on to the tests below, even for untouched pairs.
    if (stored && !RowCellsEdited(grid, r, c, c + 1))
        return true;
    // Tested before any conversion, so half a time is not a failure: hour 9 with an empty minute
    // stores 255 and 255 and the save goes on.
    if (CellText(grid, r, c).isEmpty() || CellText(grid, r, c + 1).isEmpty()) {
        values[p] = 255;
        values[p + 1] = 255;
        return true;
    }
    // Cell and position advance together, the hour first. If the minute fails, the hour is already
    // in values, which does no harm because SaveWeekSheet then returns without putting the record.
    for (int k = 0; k <= 1; ++k) {
        const auto convert = [&]() -> std::optional<QVariant> {
            const std::optional<int> v = NumberToStore(grid, r, c + k);
            return v ? std::optional<QVariant>(*v) : std::nullopt;
        };
        const std::optional<QVariant> v = stored ? ValueToStore(grid, r, c + k, values.at(p + k), convert) : convert();
        if (!v)
            return false;
        values[p + k] = *v;
    }
    return true;
}

}  // namespace

bool SaveWeekSheet(FlexGrid& grid, int tenantIndex)
{
    // The condition limits the rows to one tenant, and the key is position 1, the day.
    EditedRows rows(QStringLiteral("507"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    const int f = grid.FixedRows();
    for (int r = f; r < grid.Rows(); ++r) {
        const int day = r - f;
        // A day the user left as it was keeps its record, or its lack of one.
        if (!RowCellsEdited(grid, r, 1, kWeekValues))
            continue;
        // Asked separately because RecordOrBlank returns a row either way, and PutTime has to know
        // whether its old values are real.
        const bool stored = rows.Record(day) != nullptr;
        TableRow values = rows.RecordOrBlank(day);
        // Tenant, day and 24 values need 26 columns.
        if (values.size() < 2 + kWeekValues)
            return false;
        if (!stored) {
            for (int p = 2; p < 2 + kWeekValues; ++p)
                values[p] = 255;
        }
        // A blank record has no key yet, so tenant and day are set in either case.
        values[0] = tenantIndex;
        values[1] = day;
        // Steps from one hour cell to the next, with the position one above the column: columns 1
        // and 2 go to positions 2 and 3, columns 23 and 24 to positions 24 and 25. Two such pairs
        // make one range.
        for (int c = 1; c < 1 + kWeekValues; c += 2) {
            if (!PutTime(grid, r, c, values, c + 1, stored))
                return false;
        }
        rows.Put(day, values);
    }
    // Reached after the last day, so a bad cell on any day leaves the whole week unwritten.
    return rows.Write();
}

void PrintWeeks(PrintTexts& texts, Recordset& rows)
{
    // Small kinds print one range, positions 2 to 5; the others print six, up to position 25.
    const int last = IsSmallKind() ? 5 : 25;
    // The records by tenant and day (the first of each wins).
    QHash<qint64, QVector<QVariant>> days;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(rows, 0);
        const std::optional<qint64> day = NumberAt(rows, 1);
        // Tenant and day are packed into one key, so tenant 1 with day 3 is 259. The lookup below
        // must build its key the same way. Records without a tenant or a day are passed over.
        if (!tenant || !day || days.contains(*tenant * 256 + *day))
            continue;
        QVector<QVariant> values(2 + kWeekValues);
        // Bounded by both sizes, so a recordset with fewer fields leaves the remaining values
        // null.
        for (int p = 0; p < values.size() && p < rows.FieldCount(); ++p)
            values[p] = rows.Value(p);
        days.insert(*tenant * 256 + *day, values);
    }
    // Tenants 0 and 1 are printed as 1 and 2 whether or not they have records; a day without one
    // gets the no-data text.
    for (int t = 0; t <= 1; ++t) {
        PrintLine(QStringLiteral("(") + GetLangText(kTextTenant) + QString::number(t + 1) + QStringLiteral(")"));
        for (int k = 0; k <= 6; ++k) {
            QString line = GetTextById(texts.captions, 75 + k) + QStringLiteral(": ");
            const auto day = days.constFind(t * 256 + k);
            if (day == days.constEnd()) {
                PrintLine(line + GetLangText(kTextNoData));
                continue;
            }
            int n = 1;
            // Builds a range from four positions: the first opens it with its number, even
            // positions are hours and end in a colon, and an odd position ends in a dash or closes
            // the range. Values 9, 0, 18, 30 at positions 2 to 5 give 1(09:00-18:30).
            for (int p = 2; p <= last; ++p) {
                if ((p - 2) % 4 == 0)
                    line += QString::number(n++) + QStringLiteral("(");
                const QString v = TwoDigitText(day->at(p));
                line += v.isEmpty() ? Blanks(2) : v;
                if (p % 2 == 0)
                    line += QStringLiteral(":");
                else if ((p - 1) % 4 == 0)
                    line += QStringLiteral(")");
                else
                    line += QStringLiteral("-");
                // These positions close ranges 1, 2, 4 and 5. Range 3 closes at 13, where the line
                // is broken instead, and range 6 at 25 ends the line.
                if (p == 5 || p == 9 || p == 17 || p == 21)
                    line += Blanks(2);
                if (p == 13) {
                    // Ranges 4-6 stand on a line of their own.
                    PrintLine(line);
                    // Indents the second line. Small kinds stop at position 5 and never get here.
                    line = Blanks(5);
                }
            }
            PrintLine(line);
        }
    }
}

void PreviewWeeks(PreviewPage& p)
{
    // The first column of the last range: ranges start at columns 1, 5, 9, 13, 17 and 21, and a
    // limit of 4 leaves just the first.
    const int lastStart = IsSmallKind() ? 4 : 21;
    // Pads a single digit with a zero, and turns an empty cell into two blanks so that the ranges
    // after it stay aligned.
    const auto value = [&p](int r, int c) {
        const QString cell = p.Cell(r, c);
        if (cell.isEmpty())
            return Blanks(2);
        return CellNumber(cell) < 10 ? QStringLiteral("0") + cell : cell;
    };
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = p.Cell(r, 0) + QStringLiteral(" : ");
        for (int n = 1, c = 1; c <= lastStart; ++n, c += 4) {
            line += QString::number(n) + QStringLiteral("(") + value(r, c) + QStringLiteral(":") + value(r, c + 1)
                    + QStringLiteral("-") + value(r, c + 2) + QStringLiteral(":") + value(r, c + 3)
                    + QStringLiteral(")") + Blanks(5);
            // A line goes out after every third range. With six ranges the second one leaves
            // nothing but the six blanks, and the length test after the loop keeps that remainder
            // from printing as an empty line. With one range, that test is what prints it.
            if (n % 3 == 0) {
                p.Out(line);
                line = Blanks(6);
            }
        }
        if (line.size() > 6)
            p.Out(line);
    }
}

// ---- 512 ------------------------------------------------------------------------------------

void LoadHolidaySheet(frmChild& sheet, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    // Keyed by position 1, the entry number. The month and the day of a date are at positions 2
    // and 3, and the group's record uses position 2 for its value.
    const auto entries = QueryRowsByKey(QStringLiteral("SELECT * FROM \"512\" WHERE tenant_no = ? ORDER BY rowid"),
                                    {tenantIndex}, 1, 3);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        // Row 1 shows entry 0, so rows and entries differ by one.
        const auto entry = entries.constFind(r - 1);
        grid.SetTextMatrix(r, 1, entry == entries.constEnd() ? QString() : StoredByteText(entry->at(2)));
        grid.SetTextMatrix(r, 2, entry == entries.constEnd() ? QString() : StoredByteText(entry->at(3)));
    }
    if (IsSmallKind() || !sheet.cboGroup)
        return;
    const auto group = entries.constFind(kGroupEntry);
    const std::optional<qint64> month = group == entries.constEnd() ? std::nullopt : StoredByte(group->at(2));
    // The group is stored from 0 and shown from 1, so a stored 4 selects "5". Without a stored
    // group the selector goes to "1".
    const QString text = month ? QString::number(*month + 1) : QStringLiteral("1");
    // Holds back the selector's signals, so that setting it from the record does not run handlers
    // meant for a choice by the user.
    const QSignalBlocker quiet(sheet.cboGroup);
    // A text that is not in the list gives index -1, which leaves nothing selected.
    // SaveHolidaySheet counts on this blank when it looks for a change.
    sheet.cboGroup->setCurrentIndex(sheet.cboGroup->findText(text));
}

namespace {

// The text the loader gives the group selector of 512 for the tenant's entries.
QString ShownGroupText(const EditedRows& rows)
{
    // Must follow the same rule as LoadHolidaySheet, since SaveHolidaySheet compares this text
    // with the selector to find out whether the user moved it.
    const TableRow* group = rows.Record(kGroupEntry);
    const std::optional<qint64> month = group ? StoredByte(ValueAt(*group, 2)) : std::nullopt;
    return month ? QString::number(*month + 1) : QStringLiteral("1");
}

}  // namespace

bool SaveHolidaySheet(frmChild& sheet, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    EditedRows rows(QStringLiteral("512"), QStringLiteral("tenant_no = ?"), {tenantIndex}, 1);
    const bool hasGroup = !IsSmallKind();
    const QString groupText = sheet.cboGroup ? TrimBlanks(sheet.cboGroup->currentText()) : QString();
    // The selector as the loader left it: at the stored group's entry, or blank when the
    // stored month has no entry (a month out of the list's range then stays as stored).
    const QString shownGroup = ShownGroupText(rows);
    // Without the blank alternative, a stored group that has no entry in the list would look like
    // a change, and saving an untouched sheet would overwrite it.
    const bool groupChanged =
        hasGroup && sheet.cboGroup
        && groupText != (sheet.cboGroup->findText(shownGroup) >= 0 ? shownGroup : QString());
    // A changed group is enough to write the sheet, even when no date was touched.
    bool edited = groupChanged;
    for (int r = 1; r < grid.Rows() && !edited; ++r)
        edited = RowCellsEdited(grid, r, 1, 2);
    // A sheet the user left as it was writes nothing.
    if (!edited)
        return true;
    // Positions 0 to 3 are indexed below: tenant, entry number, month and day.
    if (rows.Width() < 4)
        return false;
    // The filled entries first, in sheet order, then the unfilled ones: a date the user left
    // as it was moves with its row, with its stored month and day.
    QVector<TableRow> entries;
    for (int r = 1; r < grid.Rows(); ++r) {
        // A row with only a month or only a day counts as unfilled and is not carried over.
        if (CellText(grid, r, 1).isEmpty() || CellText(grid, r, 2).isEmpty())
            continue;
        // Looked up by the row's present number, not by the place it moves to. With rows 1 and 3
        // filled and row 2 empty, row 3 takes its old values from entry 2 and is written as entry
        // 1.
        const TableRow* stored = rows.Record(r - 1);
        TableRow entry(rows.Width());
        for (int k = 0; k <= 1; ++k) {
            const int c = 1 + k;
            const auto convert = [&]() -> std::optional<QVariant> {
                const std::optional<int> v = NumberToStore(grid, r, c);
                return v ? std::optional<QVariant>(*v) : std::nullopt;
            };
            const std::optional<QVariant> v = stored ? ValueToStore(grid, r, c, ValueAt(*stored, 2 + k), convert) : convert();
            if (!v)
                return false;
            entry[2 + k] = *v;
        }
        entries << entry;
    }
    const int k = int(entries.size());
    // Adds one unset entry for each row not carried over, so the number of entries equals the
    // number of rows. With 20 date rows and 3 filled, 17 are added, and they overwrite dates that
    // moved up or were cleared.
    for (int r = k + 1; r < grid.Rows(); ++r) {
        TableRow entry(rows.Width());
        entry[2] = 255;
        entry[3] = 255;
        entries << entry;
    }
    for (int n = 0; n < entries.size(); ++n) {
        // Each entry edits the tenant's record of its number; the columns after day stay.
        TableRow values = rows.RecordOrBlank(n);
        values[0] = tenantIndex;
        values[1] = n;
        values[2] = entries[n][2];
        values[3] = entries[n][3];
        rows.Put(n, values);
    }
    if (hasGroup) {
        // Back to counting from 0, so "5" becomes 4. Without a selector the result is -1, which
        // the range test below turns into 255. A tenant with no filled date also gets 255,
        // whatever the selector shows.
        const int group = sheet.cboGroup ? CellWholeNumber(groupText) - 1 : -1;
        TableRow values = rows.RecordOrBlank(kGroupEntry);
        values[0] = tenantIndex;
        values[1] = kGroupEntry;
        // A group the user left as it was keeps its stored value.
        if (groupChanged || !rows.Record(kGroupEntry))
            values[2] = k > 0 && group >= 0 && group <= 254 ? group : 255;
        // Put on every save that gets this far, so a change to a date also gives the tenant a
        // group record if it had none.
        rows.Put(kGroupEntry, values);
    }
    return rows.Write();
}

void PrintHolidays(PrintTexts& texts)
{
    // The number of entries printed: ten full lines of six for 60, or three full lines and one of
    // two for 20.
    const int count = (gSystemKind >= 5 && gSystemKind <= 8) || (gSystemKind >= 34 && gSystemKind <= 37) ? 60 : 20;
    for (int t = 0; t <= 1; ++t) {
        Recordset rs = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"512\" WHERE tenant_no = ? ORDER BY entry_no"),
                                 {t});
        const QString heading = TenantTag(t);
        // A tenant without records gets its heading and the no-data text on one line, with no list
        // of numbers.
        if (rs.IsEmpty()) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        const auto entries = RowsByKey(rs, 1, 3);
        QString line = heading;
        if (!IsSmallKind()) {
            // A group record without a group value prints as a missing one.
            const auto group = entries.constFind(kGroupEntry);
            const std::optional<qint64> month = group == entries.constEnd() ? std::nullopt : StoredByte(group->at(2));
            line += GetTextById(texts.captions, 301) + QStringLiteral(" : ")
                    + (month ? QString::number(*month + 1) : GetLangText(kTextNone));
        }
        PrintLine(line);
        line.clear();
        for (int j = 1; j <= count; ++j) {
            // The number is printed even without a date, so an entry keeps its place in the line.
            // An entry 7 of 25 December gives "07: 12-25", padded to 12.
            QString item = TwoDigits(j) + QStringLiteral(": ");
            const auto entry = entries.constFind(j - 1);
            if (entry != entries.constEnd()) {
                const QString month = TwoDigitText(entry->at(2));
                const QString day = TwoDigitText(entry->at(3));
                if (!month.isEmpty() && !day.isEmpty())
                    item += month + QStringLiteral("-") + day;
            }
            line += PadTo(item, 12);
            if (j % 6 == 0) {
                PrintLine(line);
                line.clear();
            }
        }
        // Prints the rest of a list that does not divide by six, as with 20 entries.
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void PreviewHolidays(PreviewPage& p)
{
    // The captions are opened here for the sheet number 512; the statement goes through the shared
    // gSql and replaces what it held.
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {512});
    p.Out(GetTextById(captions, 301) + QStringLiteral(" : ") + TrimBlanks(p.form.groupText));
    QString line;
    // Counts complete dates, not rows: with rows 1 and 3 filled they are numbered 1 and 2, the
    // same order in which SaveHolidaySheet stores them.
    int n = 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        const QString month = p.Cell(r, 1);
        const QString day = p.Cell(r, 2);
        if (month.isEmpty() || day.isEmpty())
            continue;
        line += QStringLiteral("(") + AlignRight(QString::number(n), 3) + QStringLiteral(")")
                + TwoDigits(CellWholeNumber(month)) + QStringLiteral("-") + TwoDigits(CellWholeNumber(day)) + Blanks(5);
        // Tested before n is raised, so a line closes with its sixth date.
        if (n % 6 == 0) {
            p.Out(line);
            line.clear();
        }
        ++n;
    }
    if (!line.isEmpty())
        p.Out(line);
}

// ---- 515 ------------------------------------------------------------------------------------

namespace {

// The date text of a month and a day of the print file.
QString PrintedDate(const QVariant& month, const QVariant& day)
{
    const QString m = TwoDigitText(month);
    const QString d = TwoDigitText(day);
    // Only a date with both parts unset is empty. A missing month leaves two blanks before the
    // dash, and a missing day leaves the dash at the end, as in "05-".
    if (m.isEmpty() && d.isEmpty())
        return {};
    return (m.isEmpty() ? Blanks(2) : m) + QStringLiteral("-") + d;
}

// A date of the preview: year, month and day, each separator ".0" before a value below 10.
QString PreviewDate(const QString& year, const QString& month, const QString& day)
{
    // The separator carries the padding: 7 gives ".07" and 12 gives ".12", so 2024, 3 and 15
    // become 2024.03.15.
    const auto part = [](const QString& cell) {
        const int n = CellWholeNumber(cell);
        return (n < 10 ? QStringLiteral(".0") : QStringLiteral(".")) + QString::number(n);
    };
    return year + part(month) + part(day);
}

}  // namespace

void LoadPeriodSheet(FlexGrid& grid)
{
    // Keyed by position 0, the entry number, for the system as a whole. Positions 1 to 5 are a
    // year and two pairs of month and day.
    const auto entries = QueryRowsByKey(QStringLiteral("SELECT * FROM \"515\" ORDER BY rowid"), {}, 0, 5);
    const int f = grid.FixedRows();
    const int fc = grid.FixedCols();
    for (int r = f; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - f + 1));
        const auto entry = entries.constFind(r - f);
        // Writes every scrollable cell, with an empty text where nothing is stored, which is why
        // no Clear comes first.
        for (int c = fc; c < grid.Cols(); ++c) {
            // The first scrollable column is position 1, the year. SavePeriodSheet uses columns 1
            // to 5 for the same positions, so the two agree as long as the grid has one fixed
            // column.
            const int p = c - fc + 1;
            const std::optional<qint64> v = entry == entries.constEnd() || p > 5 ? std::nullopt : StoredByte(entry->at(p));
            grid.SetTextMatrix(r, c, !v ? QString() : QString::number(c == fc ? *v + kYearBase : *v));
        }
    }
}

bool SavePeriodSheet(FlexGrid& grid)
{
    const int f = grid.FixedRows();
    bool edited = false;
    for (int r = f; r < grid.Rows() && !edited; ++r)
        edited = RowCellsEdited(grid, r, 1, 5);
    // A sheet the user left as it was writes nothing.
    if (!edited)
        return true;
    EditedRows rows(QStringLiteral("515"), {}, {}, 0);
    // The entry number and five values need six columns.
    if (rows.Width() < 6)
        return false;
    // The complete rows are numbered again from 0, each with the stored values of the cells
    // the user left as they were; empty entries fill the rest.
    QVector<TableRow> entries;
    for (int r = f; r < grid.Rows(); ++r) {
        bool complete = true;
        for (int c = 1; c <= 5; ++c)
            complete = complete && !CellText(grid, r, c).isEmpty();
        // A row with any of its five cells empty is left out, and its place is closed up: if the
        // first and third rows are complete, they become entries 0 and 1.
        if (!complete)
            continue;
        // Found by the row's present number, because the stored values belong to the row and not
        // to its new place.
        const TableRow* stored = rows.Record(r - f);
        TableRow entry(rows.Width());
        for (int c = 1; c <= 5; ++c) {
            const auto convert = [&]() -> std::optional<QVariant> {
                const std::optional<int> v = c == 1 ? NumberToStore(grid, r, 1, kYearBase, kYearBase + 255) : NumberToStore(grid, r, c);
                return v ? std::optional<QVariant>(c == 1 ? *v - kYearBase : *v) : std::nullopt;
            };
            const std::optional<QVariant> v = stored ? ValueToStore(grid, r, c, ValueAt(*stored, c), convert) : convert();
            if (!v)
                return false;
            entry[c] = *v;
        }
        entries << entry;
    }
    // Fills up to one entry a row with unset values, so that periods which moved up or were
    // removed do not stay behind under their old numbers.
    for (int r = f + int(entries.size()); r < grid.Rows(); ++r) {
        TableRow entry(rows.Width());
        for (int c = 1; c <= 5; ++c)
            entry[c] = 255;
        entries << entry;
    }
    for (int n = 0; n < entries.size(); ++n) {
        // The record already under number n supplies the columns after the fifth, so those stay
        // with the number and do not move with the period.
        TableRow values = rows.RecordOrBlank(n);
        values[0] = n;
        for (int c = 1; c <= 5; ++c)
            values[c] = entries[n][c];
        rows.Put(n, values);
    }
    return rows.Write();
}

void PrintPeriods(PrintTexts& texts, Recordset& rows)
{
    const auto entries = RowsByKey(rows, 0, 5);
    // Prints entries 0 to 9 as 01 to 10. A number without a record gets no line, while a record
    // with unset values still prints its captions.
    for (int j = 0; j <= 9; ++j) {
        const auto entry = entries.constFind(j);
        if (entry == entries.constEnd())
            continue;
        const std::optional<qint64> year = StoredByte(entry->at(1));
        const QString lead = GetTextById(texts.captions, 0) + (j <= 8 ? QStringLiteral(" : 0") : QStringLiteral(" : "))
                             + QString::number(j + 1) + QStringLiteral(" ==> ");
        // The year is printed once and serves both dates. Each part is padded to 20 so that the
        // lines stand in columns.
        PrintLine(lead
                  + PadTo(GetTextById(texts.captions, 1) + QStringLiteral(": ")
                               + (year ? QString::number(*year + kYearBase) : QString()),
                           20)
                  + PadTo(GetTextById(texts.captions, 2) + QStringLiteral(": ") + PrintedDate(entry->at(2), entry->at(3)), 20)
                  + PadTo(GetTextById(texts.captions, 4) + QStringLiteral(": ") + PrintedDate(entry->at(4), entry->at(5)), 20));
    }
}

void PreviewPeriods(PreviewPage& p)
{
    int n = 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        bool complete = true;
        // A row missing any of its five values is passed over and uses up no number, in step with
        // how SavePeriodSheet numbers the rows.
        for (int c = 1; c <= 5; ++c)
            complete = complete && !p.Cell(r, c).isEmpty();
        if (!complete)
            continue;
        // Both dates take the same year: 2024, 3, 1, 4, 30 in the first complete row gives ( 1)
        // 2024.03.01 ~ 2024.04.30.
        const QString year = p.Cell(r, 1);
        p.Out(QStringLiteral("(") + AlignRight(QString::number(n), 2) + QStringLiteral(") ")
              + PreviewDate(year, p.Cell(r, 2), p.Cell(r, 3)) + QStringLiteral(" ~ ")
              + PreviewDate(year, p.Cell(r, 4), p.Cell(r, 5)));
        ++n;
    }
}

}  // namespace tlm
