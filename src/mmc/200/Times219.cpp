// MMC 219: one record per tenant, shown in one grid row (the first below the fixed rows)
// of 16 columns: 0 the option as an item text, 1-2 hours and minutes of set_time, 3
// set_value, then start hours, start minutes, end hours and end minutes of each of the
// three ranges (4-7, 8-11, 12-15).
//
// Times are stored as four digits HHMM; older rows hold HMM, which reads the same.

#include "mmc/200/Ports218Steps.h"
#include "mmc/200/Sheets210.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <QMessageBox>

#include <algorithm>
#include <utility>

namespace tlm {

namespace {

constexpr int kFirstTimeField = 4;  // time1_start; the ranges' fields follow it
constexpr int kLastTimeField = 9;   // time3_end
constexpr int kTimeWidth = 4;
constexpr int kValueWidth = 2;
constexpr int kTimesCardId = 41;
constexpr int kTextNoData = 2247;
constexpr int kTextRange = 8490;
constexpr int kTextOption = 9320;
constexpr int kTextTime = 9321;
constexpr int kTextValue = 9322;
constexpr int kTextNone = 10000;

// n blanks; none for n below 1.
QString Spaces(int n)
{
    return QString(std::max(n, 0), QLatin1Char(' '));
}

bool IsKindWithoutTimes(int kind)
{
    return kind >= 9 && kind <= 12;
}

// Whether a tenant without a record gets a default row: a card of id 41 on kinds 1-8,
// any card on kinds 13-16 and 30-37; never on the other kinds.
bool HasServingCard(int kind)
{
    if (kind >= 1 && kind <= 8) {
        gSql = QStringLiteral("SELECT COUNT(*) FROM \"999\" WHERE card_id = ?");
        return gCustomerDb.Scalar(gSql, {kTimesCardId}).toInt() > 0;
    }
    if ((kind >= 13 && kind <= 16) || (kind >= 30 && kind <= 37)) {
        gSql = QStringLiteral("SELECT COUNT(*) FROM \"999\"");
        return gCustomerDb.Scalar(gSql).toInt() > 0;
    }
    return false;
}

// Hours and minutes of a stored time: HHMM split 2 + 2, any other length of at least
// three characters 1 + 2; blank or shorter: two empty cells.
std::pair<QString, QString> SplitTime(const QVariant& stored)
{
    const QString s = TrimmedStoredText(stored, kTimeWidth);
    if (s.size() < 3)
        return {};
    if (s.size() == 4)
        return {s.left(2), s.mid(2, 2)};
    return {s.left(1), s.mid(1, 2)};
}

// The time stored for hours and minutes: Null when either is empty; a part of one
// character gets a leading "0"; cut to the field's four characters.
QVariant TimeToStore(const QString& hoursCell, const QString& minutesCell)
{
    QString h = TrimBlanks(hoursCell);
    QString m = TrimBlanks(minutesCell);
    if (h.isEmpty() || m.isEmpty())
        return {};
    if (h.size() == 1)
        h.prepend(QLatin1Char('0'));
    if (m.size() == 1)
        m.prepend(QLatin1Char('0'));
    return CutToByteLength(h + m, kTimeWidth);
}

QVariant SetValueToStore(const QString& cell)
{
    const QString v = TrimBlanks(cell);
    if (v.isEmpty())
        return {};
    return CutToByteLength(v.size() == 1 ? QStringLiteral("0") + v : v, kValueWidth);
}

// A stored time as "HH:MM"; "" when blank. The three-digit form gets its leading "0".
QString PrintedTime(const QVariant& stored)
{
    QString s = TrimmedStoredText(stored, kTimeWidth);
    if (s.isEmpty())
        return {};
    if (s.size() == 3)
        s.prepend(QLatin1Char('0'));
    return s.left(2) + QStringLiteral(":") + s.right(2);
}

// A time of the preview from its two cells: "??:??" when either is empty, else both
// numbers in two digits.
QString PreviewTime(const QString& hours, const QString& minutes)
{
    if (hours.isEmpty() || minutes.isEmpty())
        return QStringLiteral("??:??");
    const auto twoDigits = [](const QString& cell) {
        return QStringLiteral("%1").arg(NumberFromValue(cell).value_or(0), 2, 10, QLatin1Char('0'));
    };
    return twoDigits(hours) + QStringLiteral(":") + twoDigits(minutes);
}

}  // namespace

void LoadTenantTimesSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    gSql = QStringLiteral("SELECT * FROM \"219\" WHERE tenant_no = ? ORDER BY rowid");
    Recordset record = gCustomerDb.OpenQuery(gSql, {int(tenantIndex)});
    if (IsKindWithoutTimes(gSystemKind)) {
        ShowMessageBox(QMessageBox::Information, GetLangText(kTextNoData), kProgramTitle);
        return;
    }
    grid.Clear(FlexGrid::ClearScrollable);
    const int f = grid.FixedRows();
    const bool stored = record.IsOpen() && !record.IsEmpty();
    if (!stored && !HasServingCard(gSystemKind)) {
        grid.SetRows(f);
        return;
    }
    if (grid.Rows() <= f)
        grid.SetRows(f + 1);
    if (!stored) {
        grid.SetTextMatrix(f, 0, GetTextById(gLoadItemRs, 0));
        return;
    }
    record.MoveFirst();
    grid.SetTextMatrix(f, 0, CodeText(gLoadItemRs, record.Value(1), 0));
    const auto [hours, minutes] = SplitTime(record.Value(2));
    grid.SetTextMatrix(f, 1, hours);
    grid.SetTextMatrix(f, 2, minutes);
    grid.SetTextMatrix(f, 3, TrimmedStoredText(record.Value(3), kValueWidth));
    for (int k = kFirstTimeField; k <= kLastTimeField && 2 * k - 3 < grid.Cols(); ++k) {
        const auto [h, m] = SplitTime(record.Value(k));
        grid.SetTextMatrix(f, 2 * k - 4, h);
        grid.SetTextMatrix(f, 2 * k - 3, m);
    }
}

bool SaveTenantTimesSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    // Kinds 9-12 have no times, and a sheet without its row shows nothing to store; a row
    // left as loaded keeps the record, or its lack of one.
    const int f = grid.FixedRows();
    if (IsKindWithoutTimes(gSystemKind) || grid.Rows() <= f || !grid.RowEdited(f))
        return true;
    const auto cell = [&grid, f](int c) { return c < grid.Cols() ? grid.TextMatrix(f, c) : QString(); };

    Recordset rows = gCustomerDb.OpenTable(QStringLiteral("219"), QStringLiteral("tenant_no = ?"), {int(tenantIndex)});
    QVector<QVariant> stored;
    bool added = false;
    if (!rows.IsOpen() || rows.FieldCount() <= kLastTimeField
        || !EditFirstTenantRecord(rows, 0, tenantIndex, stored, added))
        return false;
    // A new record takes every value as shown; a record found keeps what was left as loaded
    // (a time as long as neither of its two cells changed).
    const auto write = [&](int c1, int c2) { return added || grid.CellEdited(f, c1) || grid.CellEdited(f, c2); };
    const std::optional<QVariant> code = CodeToStore(grid, f, 0, 0, 0, stored[1]);
    bool ok = code && rows.SetValue(1, *code);
    if (ok && write(1, 2))
        ok = rows.SetValue(2, TimeToStore(cell(1), cell(2)));
    if (ok && write(3, 3))
        ok = rows.SetValue(3, SetValueToStore(cell(3)));
    for (int k = kFirstTimeField; ok && k <= kLastTimeField; ++k) {
        if (write(2 * k - 4, 2 * k - 3))
            ok = rows.SetValue(k, TimeToStore(cell(2 * k - 4), cell(2 * k - 3)));
    }
    ok = ok && rows.Update();
    if (!ok)
        rows.CancelUpdate();
    return ok;
}

void PrintTenantTimes(PrintTexts& texts, Recordset& rows)
{
    const QString none = QStringLiteral("(") + GetLangText(kTextNone) + QStringLiteral(")");
    for (int t = 0; t <= 1; ++t) {
        rows.FindFirst([t](const Recordset& r) {
            const std::optional<qint64> tenant = NumberAt(r, 0);
            return tenant && *tenant == t;
        });
        const bool found = !rows.NoMatch();
        QString line = TenantTag(t);
        const QString option = CodeText(texts.items, found ? rows.Value(1) : QVariant(), 0);
        line += GetLangText(kTextOption) + QStringLiteral("(") + option + QStringLiteral(")")
                + Spaces(18 - int(option.size()));
        const QString time = found ? PrintedTime(rows.Value(2)) : QString();
        line += GetLangText(kTextTime)
                + (time.isEmpty() ? none + Spaces(3) : QStringLiteral("(") + time + QStringLiteral(")") + Spaces(2));
        const QString value = found ? TrimmedStoredText(rows.ValueRef(3), kValueWidth) : QString();
        line += GetLangText(kTextValue) + (value.isEmpty() ? none : QStringLiteral("(") + value + QStringLiteral(")"));
        PrintLine(line);

        // The ranges: "Time" for a stored record, the range label for a tenant without one.
        QString ranges = Spaces(10);
        const QString label = found ? QStringLiteral("Time") : GetLangText(kTextRange);
        for (int n = 1; n <= 3; ++n) {
            const auto timeText = [&](int field) {
                const QString printed = found ? PrintedTime(rows.Value(field)) : QString();
                return printed.isEmpty() ? GetLangText(kTextNone) : printed;
            };
            const int start = kFirstTimeField + 2 * (n - 1);
            ranges += label + QString::number(n) + QStringLiteral("(") + timeText(start) + QStringLiteral("-")
                      + timeText(start + 1) + QStringLiteral(")");
            ranges = FillTo(ranges, 23 * n + 10);
        }
        PrintLine(ranges);
    }
}

void PreviewTenantTimes(PreviewPage& p)
{
    const int r = p.FirstRow();
    if (r >= p.EndRow() || p.grid.Cols() < 16)
        return;
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(gItemTable) + QStringLiteral(" WHERE mmc_no = ?");
    Recordset items = gSheetInfoDb.OpenQuery(gSql, {219});
    const auto label = [](const QString& text) { return FillTo(text, 17) + QStringLiteral(" : "); };

    p.Out(label(p.Cell(0, 0)) + p.Cell(r, 0));
    const QString hours = p.Cell(r, 1);
    const QString minutes = p.Cell(r, 2);
    p.Out(label(GetTextById(items, 1))
          + (hours.isEmpty() || minutes.isEmpty() ? QString() : hours + QStringLiteral(":") + minutes));
    p.Out(label(GetTextById(items, 2)) + p.Cell(r, 3));
    QString ranges = label(GetTextById(items, 3));
    for (int n = 1; n <= 3; ++n) {
        const int c = 4 * n;
        ranges += QString::number(n) + QStringLiteral("(") + FillTo(PreviewTime(p.Cell(r, c), p.Cell(r, c + 1)), 5)
                  + QStringLiteral(" - ") + FillTo(PreviewTime(p.Cell(r, c + 2), p.Cell(r, c + 3)), 5)
                  + QStringLiteral(")") + Spaces(4);
    }
    p.Out(ranges);
}

}  // namespace tlm
