// The system options sheet (841): one record of table 841 in the value column, column 2 of
// the layout of data version 2.06 on (rows 1-124 as the version has them), column 1 of the
// older layout (rows 1-17).

#include "mmc/840/Load840.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/mduSheet.h"

#include <array>

namespace tlm {

namespace {

constexpr int kValueCol = 2;     // layout of 2.06 on
constexpr int kOldValueCol = 1;  // layout before 2.06
const QString kDigitCode = QStringLiteral("6583");

// A 16-bit version field: nothing when Null or -32768.
std::optional<qint64> VersionField(const QVariant& value)
{
    const std::optional<qint64> v = NumberFromValue(value);
    if (!v || *v == -32768)
        return std::nullopt;
    return v;
}

// The version label of the hexadecimal digits of the stored value ("V3.05" for 0x305); a
// negative value reads as its 16-bit pattern.
QString HexVersionLabel(const QVariant& value)
{
    const std::optional<qint64> v = VersionField(value);
    if (!v)
        return QString();
    const qint64 held = *v < 0 ? (*v & 0xFFFF) : *v;
    return held > 0xFFFF ? QString() : VersionText(int(held));
}

// The version label of a stored major * 100 + minor ("V3.05" for 305).
QString DecimalVersionLabel(const QVariant& value)
{
    const std::optional<qint64> v = VersionField(value);
    if (!v)
        return QString();
    const qint64 major = *v >= 0 ? *v / 100 : -((-*v + 99) / 100);
    const qint64 minor = *v - major * 100;
    return QStringLiteral("V%1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

// A number field, or `unsetText` when it is Null, holds `unset` or a number beyond its column
// (range).
QString NumberOr(const QVariant& value, NumberRange range, const QString& unsetText, qint64 unset = 255)
{
    const std::optional<qint64> n = NumberFromValue(value);
    return n && *n != unset && range.Holds(*n) ? QString::number(*n) : unsetText;
}

// The rows every 2.06 layout hides.
constexpr std::array<std::pair<int, int>, 8> kHiddenRows{
    {{7, 20}, {22, 26}, {29, 33}, {36, 40}, {44, 48}, {53, 57}, {66, 70}, {79, 83}}};

class OptionsSheet {
public:
    OptionsSheet(FlexGrid& grid, int col) : m_grid(grid), m_col(col), m_columns(QStringLiteral("841")) {}
    void Set(int row, const QString& text) { m_grid.SetTextMatrix(row, m_col, text); }
    ItemTexts840 item;

    void WriteEmptyTable()
    {
        for (int r = 1; r <= 21; ++r)
            Set(r, QString());
        Set(27, item(11));
        Set(28, kDigitCode);
        Set(34, kDigitCode);
        Set(35, QStringLiteral("0"));
        Set(41, item(51));
        Set(42, item(50));
        Set(43, QStringLiteral("300"));
        Set(49, item(21));
        Set(50, item(22));
        Set(51, QStringLiteral("00000000"));
        Set(52, item(40));
        for (int r = 58; r <= 65; ++r)
            Set(r, QString::number(23 + (r - 58)));
        for (int r = 71; r <= 78; ++r)
            Set(r, QString::number(22 + 2 * (r - 71)));
        Set(84, item(61));
        Set(85, QString());
        Set(86, QString());
        Set(87, QStringLiteral("99"));
        WriteLaterRows(nullptr);
    }

    void WriteRecord(const TableRow& rec)
    {
        for (int r = 1; r <= 10; ++r)
            Set(r, r == 6 ? m_columns.NumberText(47, ValueAt(rec, 47))
                          : HexVersionLabel(ValueAt(rec, r - 1)));
        for (int r = 11; r <= 20; ++r)
            Set(r, QString());
        Set(21, DottedAddressText(ValuesAt(rec, 10, 4)));
        Set(27, item.Code(ValueAt(rec, 14), 10, 11));
        Set(28, DigitCodeText(ValueAt(rec, 16), 16));
        Set(34, DigitCodeText(ValueAt(rec, 17), 17));
        Set(35, NumberOr(ValueAt(rec, 15), m_columns.Range(15), QStringLiteral("0")));
        Set(41, item.Code(ValueAt(rec, 18), 50, 51));
        Set(42, item.Code(ValueAt(rec, 19), 50, 50));
        const std::optional<int> tens = StoredByteNumber(ValueAt(rec, 21));
        Set(43, tens ? QString::number(*tens * 10) : QStringLiteral("0"));
        Set(49, item.Code(ValueAt(rec, 38), 20, 21));
        Set(50, item.Code(ValueAt(rec, 39), 20, 22));
        Set(51, BitStringText(ValueAt(rec, 40)));
        Set(52, item.Code(ValueAt(rec, 41), 40, 40));
        for (int r = 58; r <= 65; ++r)
            Set(r, NumberOr(ValueAt(rec, r - 36), m_columns.Range(r - 36), QString::number(23 + (r - 58))));
        for (int r = 71; r <= 78; ++r)
            Set(r, NumberOr(ValueAt(rec, r - 41), m_columns.Range(r - 41), QString::number(22 + 2 * (r - 71))));
        Set(84, item.Code(ValueAt(rec, 42), 60, 61));
        Set(85, NumberOr(ValueAt(rec, 44), m_columns.Range(44), QString()));
        Set(86, NumberOr(ValueAt(rec, 45), m_columns.Range(45), QString()));
        Set(87, NumberOr(ValueAt(rec, 43), m_columns.Range(43), QString()));
        WriteLaterRows(&rec);
    }

    // Rows 88 on, as far as the data version has them; rec nullptr: the table is empty.
    void WriteLaterRows(const TableRow* rec)
    {
        const auto field = [rec](int p) { return rec ? ValueAt(*rec, p) : QVariant(); };
        if (gDbVersion > 208)
            Set(88, rec ? NumberOr(field(46), m_columns.Range(46), QString()) : QStringLiteral("5"));
        if (gDbVersion > 213) {
            for (int r = 89; r <= 96; ++r)
                Set(r, NumberOr(field(r - 41), m_columns.Range(r - 41), QString::number(23 + (r - 89))));
            for (int r = 97; r <= 112; ++r)
                Set(r, NumberOr(field(r - 41), m_columns.Range(r - 41), QString::number(16 + 2 * (r - 97))));
        }
        if (gDbVersion <= 303)
            return;
        Set(120, Row120Text(field(73)));
        Set(121, NumberOr(field(74), m_columns.Range(74), QStringLiteral("0"), -32768));
        Set(122, NumberOr(field(75), m_columns.Range(75), QStringLiteral("0"), -32768));
        Set(123, item.Code(field(76), 50, 50));
        Set(124, item.Code(field(77), 0, 0));
    }

    void WriteOldLayout(const TableRow* rec)
    {
        if (!rec) {
            for (int r = 1; r <= 11; ++r)
                Set(r, QString());
            Set(12, item(11));
            Set(13, QStringLiteral("0"));
            Set(14, kDigitCode);
            Set(15, kDigitCode);
            Set(16, item(0));
            Set(17, item(0));
            return;
        }
        for (int r = 1; r <= 10; ++r)
            Set(r, DecimalVersionLabel(ValueAt(*rec, r - 1)));
        Set(11, DottedAddressText(ValuesAt(*rec, 10, 4)));
        Set(12, item.Code(ValueAt(*rec, 14), 10, 11));
        Set(13, NumberOr(ValueAt(*rec, 15), m_columns.Range(15), QStringLiteral("0")));
        Set(14, DigitCodeText(ValueAt(*rec, 16), 16));
        Set(16, item.Code(ValueAt(*rec, 18), 0, 0));
        Set(15, DigitCodeText(ValueAt(*rec, 17), 17));
        Set(17, item.Code(ValueAt(*rec, 19), 0, 0));
    }

private:
    // Row 120: a number 0-9999, or an item id from 10000 on (10002 for 10002 and from 10005).
    QString Row120Text(const QVariant& value)
    {
        const std::optional<qint64> v = NumberFromValue(value);
        if (!v || *v == -32768 || !m_columns.Range(73).Holds(*v))
            return QStringLiteral("0");
        if (*v >= 0 && *v <= 9999)
            return QString::number(*v);
        if (*v == 10002 || *v >= 10005)
            return item(10002);
        return item(int(*v));
    }

    // A digit code as its column holds it, trimmed.
    QString DigitCodeText(const QVariant& value, int position) const
    {
        return TrimmedStoredText(value, m_columns.Width(position));
    }

    FlexGrid& m_grid;
    int m_col;
    StoredColumns m_columns;
};

// Hides the rows of the older layout whose caption, as the layout itself has it (not the
// language text shown), is "Reserved": they hide in every language.
void HideReservedRows(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {841});
    grid.SetRowHeightMin(0);
    // The caption of a data row's column 0 is header text number FixedRows * Cols + (row -
    // FixedRows) * FixedCols: the layout numbers the fixed rows' titles first.
    const int first = grid.FixedRows() * grid.Cols();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const int id = first + (r - grid.FixedRows()) * grid.FixedCols();
        if (TrimBlanks(GetTextById(captions, id)) == QLatin1String("Reserved"))
            grid.SetRowHeight(r, 0);
    }
    captions.Close();
}

}  // namespace

void LoadSystemOptions841(FlexGrid& grid)
{
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"841\""));
    const TableRow* rec = rows.isEmpty() ? nullptr : &rows.first();
    AlignLeft840(grid, 0, 1);
    if (gDbVersion < 206) {
        OptionsSheet(grid, kOldValueCol).WriteOldLayout(rec);
        HideReservedRows(grid);
        return;
    }
    OptionsSheet sheet(grid, kValueCol);
    if (rec)
        sheet.WriteRecord(*rec);
    else
        sheet.WriteEmptyTable();
    grid.SetRowHeightMin(0);
    for (const auto& [first, last] : kHiddenRows) {
        for (int r = first; r <= last; ++r)
            grid.SetRowHeight(r, 0);
    }
    if (gDbVersion > 303)
        grid.SetRowHeight(124, 0);
}

}  // namespace tlm
