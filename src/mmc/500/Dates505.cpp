// The sheets of dates and times: 505 (the system's date and time; empty cells take the
// PC's clock), 507 (a tenant's six time ranges per day of the week), 512 (a tenant's
// holidays and its group) and 515 (the system's date periods).

#include "mmc/500/Sheets500.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "print/ReportFrame.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QDateTime>
#include <QHash>
#include <QSignalBlocker>

namespace tlm {

namespace {

constexpr int kTextTenant = 8000;
constexpr int kTextNoData = 2247;
constexpr int kTextRange = 9225;
constexpr int kTextNone = 10000;
constexpr int kGroupEntry = 200;
constexpr int kYearBase = 2000;
constexpr int kWeekValues = 24;

// A stored number in two digits ("0" before a single digit); "" when unset.
QString TwoDigitText(const QVariant& value)
{
    const std::optional<qint64> n = StoredByte(value);
    return n ? TwoDigits(int(*n)) : QString();
}

// ---- 505: the PC's clock ----------------------------------------------------------------------

// The day code of a date: 0 Sunday, 1 Monday ... 6 Saturday.
int DayCode(const QDate& date)
{
    return date.dayOfWeek() % 7;
}

// What the clock gives for column c of the 505 sheet, as stored (the year minus 2000).
int ClockValue(const QDateTime& now, int c)
{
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
    const auto record = FirstRowValues(QStringLiteral("SELECT * FROM \"505\" ORDER BY rowid"), {}, 5);
    grid.Clear(FlexGrid::ClearScrollable);
    const int last = std::min(grid.Cols() - 1, 5);
    if (!record) {
        const QDateTime now = QDateTime::currentDateTime();
        const QStringList clock{now.toString(QStringLiteral("yyyy")), now.toString(QStringLiteral("MM")),
                                now.toString(QStringLiteral("dd")), QString(), now.toString(QStringLiteral("HH")),
                                now.toString(QStringLiteral("mm"))};
        for (int c = 0; c <= last; ++c)
            grid.SetTextMatrix(1, c, clock.at(c));
        if (last >= 3) {
            const int day = DayCode(now.date());
            grid.SetTextMatrix(1, 3, day == 0 ? QStringLiteral("SUN") : GetTextById(gLoadItemRs, day));
        }
        return;
    }
    for (int c = 0; c <= last; ++c) {
        const std::optional<qint64> v = StoredByte(ValueAt(record, c));
        QString text;
        if (v)
            text = c == 0 ? QString::number(*v + kYearBase) : c == 3 ? GetTextById(gLoadItemRs, int(*v)) : QString::number(*v);
        grid.SetTextMatrix(1, c, text);
    }
}

bool SaveDateTimeSheet(FlexGrid& grid)
{
    const QDateTime now = QDateTime::currentDateTime();
    SqlParams values;
    for (int c = 0; c <= 5; ++c) {
        if (CellText(grid, 1, c).isEmpty()) {
            values << ClockValue(now, c);
            continue;
        }
        if (c == 3) {
            const std::optional<int> day = CodedCellId(grid, 1, 3);
            if (!day)
                return false;
            values << *day;
            continue;
        }
        const std::optional<int> v = c == 0 ? NumberToStore(grid, 1, 0, kYearBase, kYearBase + 255) : NumberToStore(grid, 1, c);
        if (!v)
            return false;
        values << (c == 0 ? *v - kYearBase : *v);
    }
    return ReplaceRows(QStringLiteral("505"), {}, {}, {values});
}

void PrintDateTime(PrintTexts& texts, Recordset& rows)
{
    // One line; the frame's line ends close it.
    QString text;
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
    p.Out(p.Cell(1, 0) + QStringLiteral("-") + p.Cell(1, 1) + QStringLiteral("-") + p.Cell(1, 2) + Blanks(2)
          + p.Cell(1, 3) + Blanks(2) + p.Cell(1, 4) + QStringLiteral(":") + p.Cell(1, 5));
}

// ---- 507 ------------------------------------------------------------------------------------

void LoadWeekSheet(FlexGrid& grid, int tenantIndex)
{
    const auto days = QueryRowsByKey(QStringLiteral("SELECT * FROM \"507\" WHERE tenant_no = ? ORDER BY rowid"),
                                 {tenantIndex}, 1, 1 + kWeekValues);
    grid.Clear(FlexGrid::ClearScrollable);
    const int f = grid.FixedRows();
    for (int r = f; r < grid.Rows(); ++r) {
        const auto day = days.constFind(r - f);
        for (int c = grid.FixedCols(); c < grid.Cols() && c + 1 <= 1 + kWeekValues; ++c)
            grid.SetTextMatrix(r, c, day == days.constEnd() ? QString() : StoredByteText(day->at(c + 1)));
    }
    // Kinds 17-29 have five ranges.
    if (gSystemKind > 16 && gSystemKind < 30) {
        for (int c = 21; c <= 24 && c < grid.Cols(); ++c)
            grid.SetColWidth(c, 0);
        for (int c = 1; c <= 4 && c < grid.Cols(); ++c)
            grid.SetTextMatrix(0, c, GetLangText(kTextRange));
    }
}

bool SaveWeekSheet(FlexGrid& grid, int tenantIndex)
{
    QVector<SqlParams> rows;
    const int f = grid.FixedRows();
    for (int r = f; r < grid.Rows(); ++r) {
        SqlParams row{tenantIndex, r - f};
        for (int c = 1; c < 1 + kWeekValues; c += 2) {
            // Hour and minute are stored together, or neither.
            if (CellText(grid, r, c).isEmpty() || CellText(grid, r, c + 1).isEmpty()) {
                row << 255 << 255;
                continue;
            }
            const std::optional<int> hour = NumberToStore(grid, r, c);
            if (!hour)
                return false;
            const std::optional<int> minute = NumberToStore(grid, r, c + 1);
            if (!minute)
                return false;
            row << *hour << *minute;
        }
        rows << row;
    }
    return ReplaceRows(QStringLiteral("507"), QStringLiteral("tenant_no = ?"), {tenantIndex}, rows);
}

void PrintWeeks(PrintTexts& texts, Recordset& rows)
{
    const int last = IsSmallKind() ? 5 : 25;
    // The records by tenant and day (the first of each wins).
    QHash<qint64, QVector<QVariant>> days;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> tenant = NumberAt(rows, 0);
        const std::optional<qint64> day = NumberAt(rows, 1);
        if (!tenant || !day || days.contains(*tenant * 256 + *day))
            continue;
        QVector<QVariant> values(2 + kWeekValues);
        for (int p = 0; p < values.size() && p < rows.FieldCount(); ++p)
            values[p] = rows.Value(p);
        days.insert(*tenant * 256 + *day, values);
    }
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
                if (p == 5 || p == 9 || p == 17 || p == 21)
                    line += Blanks(2);
                if (p == 13) {
                    // Ranges 4-6 stand on a line of their own.
                    PrintLine(line);
                    line = Blanks(5);
                }
            }
            PrintLine(line);
        }
    }
}

void PreviewWeeks(PreviewPage& p)
{
    const int lastStart = IsSmallKind() ? 4 : 21;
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
    const auto entries = QueryRowsByKey(QStringLiteral("SELECT * FROM \"512\" WHERE tenant_no = ? ORDER BY rowid"),
                                    {tenantIndex}, 1, 3);
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 1; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r));
        const auto entry = entries.constFind(r - 1);
        grid.SetTextMatrix(r, 1, entry == entries.constEnd() ? QString() : StoredByteText(entry->at(2)));
        grid.SetTextMatrix(r, 2, entry == entries.constEnd() ? QString() : StoredByteText(entry->at(3)));
    }
    if (IsSmallKind() || !sheet.cboGroup)
        return;
    const auto group = entries.constFind(kGroupEntry);
    const std::optional<qint64> month = group == entries.constEnd() ? std::nullopt : StoredByte(group->at(2));
    const QString text = month ? QString::number(*month + 1) : QStringLiteral("1");
    const QSignalBlocker quiet(sheet.cboGroup);
    sheet.cboGroup->setCurrentIndex(sheet.cboGroup->findText(text));
}

bool SaveHolidaySheet(frmChild& sheet, int tenantIndex)
{
    FlexGrid& grid = *sheet.grdForm;
    QVector<SqlParams> rows;
    int k = 0;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (CellText(grid, r, 1).isEmpty() || CellText(grid, r, 2).isEmpty())
            continue;
        const std::optional<int> month = NumberToStore(grid, r, 1);
        if (!month)
            return false;
        const std::optional<int> day = NumberToStore(grid, r, 2);
        if (!day)
            return false;
        rows << SqlParams{tenantIndex, k++, *month, *day};
    }
    // The filled entries first, then the unfilled ones.
    for (int r = k + 1; r < grid.Rows(); ++r)
        rows << SqlParams{tenantIndex, r - 1, 255, 255};
    if (!IsSmallKind()) {
        const int group = sheet.cboGroup ? CellWholeNumber(TrimBlanks(sheet.cboGroup->currentText())) - 1 : -1;
        rows << SqlParams{tenantIndex, kGroupEntry, k > 0 && group >= 0 && group <= 254 ? group : 255, QVariant()};
    }
    return ReplaceRows(QStringLiteral("512"), QStringLiteral("tenant_no = ?"), {tenantIndex}, rows);
}

void PrintHolidays(PrintTexts& texts)
{
    const int count = (gSystemKind >= 5 && gSystemKind <= 8) || (gSystemKind >= 34 && gSystemKind <= 37) ? 60 : 20;
    for (int t = 0; t <= 1; ++t) {
        Recordset rs = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM \"512\" WHERE tenant_no = ? ORDER BY entry_no"),
                                 {t});
        const QString heading = TenantTag(t);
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
            QString item = TwoDigits(j) + QStringLiteral(": ");
            const auto entry = entries.constFind(j - 1);
            if (entry != entries.constEnd()) {
                const QString month = TwoDigitText(entry->at(2));
                const QString day = TwoDigitText(entry->at(3));
                if (!month.isEmpty() && !day.isEmpty())
                    item += month + QStringLiteral("-") + day;
            }
            line += FillTo(item, 12);
            if (j % 6 == 0) {
                PrintLine(line);
                line.clear();
            }
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void PreviewHolidays(PreviewPage& p)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {512});
    p.Out(GetTextById(captions, 301) + QStringLiteral(" : ") + TrimBlanks(p.form.groupText));
    QString line;
    int n = 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        const QString month = p.Cell(r, 1);
        const QString day = p.Cell(r, 2);
        if (month.isEmpty() || day.isEmpty())
            continue;
        line += QStringLiteral("(") + AlignRight(QString::number(n), 3) + QStringLiteral(")")
                + TwoDigits(CellWholeNumber(month)) + QStringLiteral("-") + TwoDigits(CellWholeNumber(day)) + Blanks(5);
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
    if (m.isEmpty() && d.isEmpty())
        return {};
    return (m.isEmpty() ? Blanks(2) : m) + QStringLiteral("-") + d;
}

// A date of the preview: year, month and day, each separator ".0" before a value below 10.
QString PreviewDate(const QString& year, const QString& month, const QString& day)
{
    const auto part = [](const QString& cell) {
        const int n = CellWholeNumber(cell);
        return (n < 10 ? QStringLiteral(".0") : QStringLiteral(".")) + QString::number(n);
    };
    return year + part(month) + part(day);
}

}  // namespace

void LoadPeriodSheet(FlexGrid& grid)
{
    const auto entries = QueryRowsByKey(QStringLiteral("SELECT * FROM \"515\" ORDER BY rowid"), {}, 0, 5);
    const int f = grid.FixedRows();
    const int fc = grid.FixedCols();
    for (int r = f; r < grid.Rows(); ++r) {
        grid.SetTextMatrix(r, 0, QString::number(r - f + 1));
        const auto entry = entries.constFind(r - f);
        for (int c = fc; c < grid.Cols(); ++c) {
            const int p = c - fc + 1;
            const std::optional<qint64> v = entry == entries.constEnd() || p > 5 ? std::nullopt : StoredByte(entry->at(p));
            grid.SetTextMatrix(r, c, !v ? QString() : QString::number(c == fc ? *v + kYearBase : *v));
        }
    }
}

bool SavePeriodSheet(FlexGrid& grid)
{
    QVector<SqlParams> rows;
    const int f = grid.FixedRows();
    int k = 0;
    for (int r = f; r < grid.Rows(); ++r) {
        bool complete = true;
        for (int c = 1; c <= 5; ++c)
            complete = complete && !CellText(grid, r, c).isEmpty();
        if (!complete)
            continue;
        const std::optional<int> year = NumberToStore(grid, r, 1, kYearBase, kYearBase + 255);
        if (!year)
            return false;
        SqlParams row{k, *year - kYearBase};
        for (int c = 2; c <= 5; ++c) {
            const std::optional<int> v = NumberToStore(grid, r, c);
            if (!v)
                return false;
            row << *v;
        }
        rows << row;
        ++k;
    }
    // The complete rows are numbered again from 0; empty entries fill the rest.
    for (int r = f + k; r < grid.Rows(); ++r)
        rows << SqlParams{r - f, 255, 255, 255, 255, 255};
    return ReplaceRows(QStringLiteral("515"), {}, {}, rows);
}

void PrintPeriods(PrintTexts& texts, Recordset& rows)
{
    const auto entries = RowsByKey(rows, 0, 5);
    for (int j = 0; j <= 9; ++j) {
        const auto entry = entries.constFind(j);
        if (entry == entries.constEnd())
            continue;
        const std::optional<qint64> year = StoredByte(entry->at(1));
        const QString lead = GetTextById(texts.captions, 0) + (j <= 8 ? QStringLiteral(" : 0") : QStringLiteral(" : "))
                             + QString::number(j + 1) + QStringLiteral(" ==> ");
        PrintLine(lead
                  + FillTo(GetTextById(texts.captions, 1) + QStringLiteral(": ")
                               + (year ? QString::number(*year + kYearBase) : QString()),
                           20)
                  + FillTo(GetTextById(texts.captions, 2) + QStringLiteral(": ") + PrintedDate(entry->at(2), entry->at(3)), 20)
                  + FillTo(GetTextById(texts.captions, 4) + QStringLiteral(": ") + PrintedDate(entry->at(4), entry->at(5)), 20));
    }
}

void PreviewPeriods(PreviewPage& p)
{
    int n = 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        bool complete = true;
        for (int c = 1; c <= 5; ++c)
            complete = complete && !p.Cell(r, c).isEmpty();
        if (!complete)
            continue;
        const QString year = p.Cell(r, 1);
        p.Out(QStringLiteral("(") + AlignRight(QString::number(n), 2) + QStringLiteral(") ")
              + PreviewDate(year, p.Cell(r, 2), p.Cell(r, 3)) + QStringLiteral(" ~ ")
              + PreviewDate(year, p.Cell(r, 4), p.Cell(r, 5)));
        ++n;
    }
}

}  // namespace tlm
