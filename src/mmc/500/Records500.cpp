// The sheets of one record: 500 (a tenant's nine settings, one per row), 504 and 508 (two
// values: the system's pulse value and speed; a tenant's two numbers), 511 (the system's
// mode and two numbers) and 513 (a tenant's three times of day).

#include "mmc/500/Sheets500.h"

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

namespace tlm {

namespace {

constexpr int kTenantSettings = 9;
constexpr int kTextNoData = 2247;
constexpr int kTextNone = 10000;
constexpr int kPulseDefault = 33;
constexpr int kTwoValueDefault = 100;
constexpr int kSettingDefault = 10;

// What the 500 sheet shows for setting n: the stored value of a tenant that has a record,
// else the setting's default text.
QString TenantSettingText(const std::optional<QVector<QVariant>>& record, int n, Recordset& defaults)
{
    if (record)
        return StoredByteText(ValueAt(record, n));
    return GetDefaultText(defaults, n, 1, 1, false);
}

std::optional<QVector<QVariant>> TenantRecord(int mmc, int tenantIndex, int last)
{
    return FirstRowValues(QStringLiteral("SELECT * FROM \"%1\" WHERE tenant_no = ? ORDER BY rowid").arg(mmc),
                          {tenantIndex}, last);
}

std::optional<QVector<QVariant>> SystemRecord(int mmc, int last)
{
    return FirstRowValues(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(mmc), {}, last);
}

// A number cell that stores a fixed value when it is blank.
std::optional<int> NumberOrDefault(FlexGrid& grid, int row, int col, int blank, int last = 255)
{
    if (CellText(grid, row, col).isEmpty())
        return blank;
    return NumberToStore(grid, row, col, 0, last);
}

// A 16-bit value as stored: nothing for Null, -32768 or a non-number.
QString StoredWordText(const QVariant& value)
{
    const std::optional<qint64> n = NumberFromValue(value);
    return n && *n != -32768 ? QString::number(*n) : QString();
}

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
    for (int n = 1; n <= kTenantSettings; ++n)
        grid.SetTextMatrix(n, 0, GetTextById(captions, n + 1));
    grid.Clear(FlexGrid::ClearScrollable);
    AlignLabelsLeft(grid);
    // An unset setting before a set one keeps its row as an empty cell; the sheet ends
    // after the last setting that has a value.
    int last = 0;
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
    const auto record = TenantRecord(500, tenantIndex, kTenantSettings);
    SqlParams values{tenantIndex};
    for (int n = 1; n <= kTenantSettings; ++n) {
        const std::optional<qint64> stored = StoredByte(ValueAt(record, n));
        values << (stored ? QVariant(*stored) : QVariant(255));
    }
    for (int n = 1; n < grid.Rows() && n <= kTenantSettings; ++n) {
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
    return ReplaceRows(QStringLiteral("500"), QStringLiteral("tenant_no = ?"), {tenantIndex}, {values});
}

void PrintTenantRecord(PrintTexts& texts, Recordset& rows)
{
    const int count = gSystemKind == 17 || gSystemKind == 18 ? 5 : kTenantSettings;
    for (int t = 0; t <= 1; ++t) {
        const QString heading = SpacedTenantTag(t);
        if (!FindTenantRow(rows, t)) {
            PrintLine(heading + GetLangText(kTextNoData));
            continue;
        }
        PrintLine(heading);
        for (int n = 1; n <= count; ++n)
            PrintLine(QStringLiteral(" ") + FillTo(GetTextById(texts.captions, n + 1), 16) + QStringLiteral(": ")
                      + StoredByteText(rows.Value(n)));
    }
}

void PreviewTenantRecord(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 0), 14) + QStringLiteral(": ") + p.Cell(r, 1));
    }
}

// ---- 504, 508 -------------------------------------------------------------------------------

void LoadTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    if (grid.Rows() < 2 || grid.Cols() < 2)
        return;
    if (mmc == 504) {
        const auto record = SystemRecord(504, 1);
        const QString value = StoredByteText(ValueAt(record, 0));
        const std::optional<qint64> speed = StoredByte(ValueAt(record, 1));
        grid.SetTextMatrix(1, 0, OrDefault(value, kPulseDefault));
        grid.SetTextMatrix(1, 1, speed ? GetTextById(gLoadItemRs, int(*speed)) : QStringLiteral("10 pps"));
        return;
    }
    const auto record = TenantRecord(508, tenantIndex, 2);
    grid.Clear(FlexGrid::ClearScrollable);
    grid.SetTextMatrix(1, 0, OrDefault(StoredWordText(ValueAt(record, 2)), kTwoValueDefault));
    grid.SetTextMatrix(1, 1, OrDefault(StoredByteText(ValueAt(record, 1)), kTwoValueDefault));
}

bool SaveTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex)
{
    if (mmc == 504) {
        const auto record = SystemRecord(504, 1);
        const std::optional<int> value = NumberOrDefault(grid, 1, 0, kPulseDefault);
        if (!value)
            return false;
        const std::optional<QVariant> speed = CodeToStore(grid, 1, 1, 0, 0, ValueAt(record, 1));
        if (!speed)
            return false;
        return ReplaceRows(QStringLiteral("504"), {}, {}, {{*value, *speed}});
    }
    const std::optional<int> second = NumberOrDefault(grid, 1, 0, kTwoValueDefault, 32767);
    if (!second)
        return false;
    const std::optional<int> first = NumberOrDefault(grid, 1, 1, kTwoValueDefault);
    if (!first)
        return false;
    return ReplaceRows(QStringLiteral("508"), QStringLiteral("tenant_no = ?"), {tenantIndex},
                       {{tenantIndex, *first, *second}});
}

void PrintTwoValues(PrintTexts& texts, Recordset& rows, int mmc)
{
    const auto item = [&texts](int captionId, const QString& value) {
        return GetTextById(texts.captions, captionId) + QStringLiteral(" : ") + value;
    };
    if (mmc == 504) {
        const std::optional<qint64> speed = StoredByte(rows.Value(1));
        PrintLine(FillTo(item(0, OrDefault(StoredByteText(rows.Value(0)), kPulseDefault)), 30)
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
        PrintLine(heading + FillTo(item(0, OrDefault(StoredWordText(rows.Value(2)), kTwoValueDefault)), 25)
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
    if (grid.Rows() < 3 || grid.Cols() < 3)
        return;
    const auto record = SystemRecord(511, 2);
    grid.Clear(FlexGrid::ClearScrollable);
    const std::optional<qint64> mode = StoredByte(ValueAt(record, 0));
    grid.SetTextMatrix(2, 0, GetTextById(gLoadItemRs, mode ? int(*mode) : 0));
    for (int c = 1; c <= 2; ++c)
        grid.SetTextMatrix(2, c, OrDefault(StoredByteText(ValueAt(record, c)), kSettingDefault));
}

bool SaveSettingRecordSheet(FlexGrid& grid)
{
    const auto record = SystemRecord(511, 2);
    const std::optional<QVariant> mode = CodeToStore(grid, 2, 0, 0, 0, ValueAt(record, 0));
    if (!mode)
        return false;
    SqlParams values{*mode};
    for (int c = 1; c <= 2; ++c) {
        const std::optional<int> v = NumberOrDefault(grid, 2, c, kSettingDefault);
        if (!v)
            return false;
        values << *v;
    }
    return ReplaceRows(QStringLiteral("511"), {}, {}, {values});
}

void PrintSettingRecord(PrintTexts& texts, Recordset& rows)
{
    const std::optional<qint64> mode = StoredByte(rows.Value(0));
    const QString valueLabel = GetTextById(texts.captions, 1) + QStringLiteral(" ");
    QString line = FillTo(GetTextById(texts.captions, 0) + QStringLiteral(": ")
                              + GetTextById(texts.items, mode ? int(*mode) : 0),
                          23);
    line += valueLabel + GetTextById(texts.captions, 4) + QStringLiteral(": ") + StoredByteText(rows.Value(1));
    line = FillTo(line, 50);
    line += valueLabel + GetTextById(texts.captions, 5) + QStringLiteral(": ") + StoredByteText(rows.Value(2));
    PrintLine(line);
}

void PreviewSettingRecord(PreviewPage& p)
{
    if (p.grid.Rows() < 3 || p.grid.Cols() < 3)
        return;
    const auto number = [&p](int c) {
        return p.Cell(0, c) + QStringLiteral(" ") + p.Cell(1, c) + QStringLiteral(": ") + p.Cell(2, c);
    };
    p.Out(p.Cell(0, 0) + QStringLiteral(": ") + p.Cell(2, 0) + Blanks(5) + number(1) + Blanks(5) + number(2));
}

// ---- 513 ------------------------------------------------------------------------------------

void LoadTimesOfDaySheet(FlexGrid& grid, int tenantIndex)
{
    const auto record = TenantRecord(513, tenantIndex, 6);
    grid.Clear(FlexGrid::ClearScrollable);
    if (!record)
        return;
    for (int n = 1; n <= 3 && n < grid.Rows(); ++n) {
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
    SqlParams values{tenantIndex};
    for (int n = 1; n <= 3; ++n) {
        if (CellText(grid, n, 1).isEmpty() || CellText(grid, n, 2).isEmpty()) {
            values << 255 << 255;
            continue;
        }
        const std::optional<int> hour = NumberToStore(grid, n, 1);
        if (!hour)
            return false;
        const std::optional<int> minute = NumberToStore(grid, n, 2);
        if (!minute)
            return false;
        values << *hour << *minute;
    }
    return ReplaceRows(QStringLiteral("513"), QStringLiteral("tenant_no = ?"), {tenantIndex}, {values});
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
            const std::optional<qint64> hour = StoredByte(rows.Value(2 * n - 1));
            const std::optional<qint64> minute = StoredByte(rows.Value(2 * n));
            QString time;
            if (!hour && !minute)
                time = GetLangText(kTextNone);
            else
                time = (hour ? TwoDigits(int(*hour)) : Blanks(2)) + QStringLiteral(":")
                       + (minute ? TwoDigits(int(*minute)) : Blanks(2));
            line += FillTo(GetTextById(texts.captions, n + 2) + QStringLiteral("(") + time + QStringLiteral(")"), 20);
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
        const QString time = hour.isEmpty() || minute.isEmpty()
                                 ? QString()
                                 : TwoDigits(CellWholeNumber(hour)) + QStringLiteral(":") + TwoDigits(CellWholeNumber(minute));
        line += p.Cell(r, 0) + QStringLiteral(" (") + FillTo(time, 5) + QStringLiteral(")") + Blanks(10);
    }
    p.Out(line);
}

}  // namespace tlm
