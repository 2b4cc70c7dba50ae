// System-wide wireless options (841): one record, rebuilt from the sheet's value column.
// Below data version 206 (layout A) the values stand in column 1 of rows 1-17, versions
// as major * 100 + minor; from 206 (layout B) in column 2 of the rows below, versions as
// their hexadecimal digits, some rows only from the data versions that show them. The
// columns no row writes (20, 72 and, in layout B, 5) keep what the record held.

#include "mmc/840/Save840.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"

namespace tlm {

namespace {

constexpr std::int16_t kUnsetVersion = -32768;
constexpr int kBlockSize = 10;  // a coded row takes the item ids base to base + 9

enum class Form {
    HundredsVersion,  // "V1.23" 123, "V1.5" 105
    HexVersion,       // "V3.05" 0x305
    Address,          // four columns
    Code,             // item id - base
    Number,           // a byte
    Number16,
    Tenths,
    Bits,
    Text,
    IdOrNumber,       // an item id of 10000 and above stored as it is, else the number
    NumberPair,       // two rows, two columns, both 0 unless both hold text
};

struct Value {
    int row;
    int position;
    Form form;
    int base = 0;
    int blank = 0;  // the value of a blank cell (a code, a number)
};

// Layout A, column 1.
const Value kLayoutA[] = {
    {1, 0, Form::HundredsVersion}, {2, 1, Form::HundredsVersion}, {3, 2, Form::HundredsVersion},
    {4, 3, Form::HundredsVersion}, {5, 4, Form::HundredsVersion}, {6, 5, Form::HundredsVersion},
    {7, 6, Form::HundredsVersion}, {8, 7, Form::HundredsVersion}, {9, 8, Form::HundredsVersion},
    {10, 9, Form::HundredsVersion}, {11, 10, Form::Address},      {12, 14, Form::Code, 10, 1},
    {13, 15, Form::Number},         {14, 16, Form::Text},         {15, 17, Form::Text},
    {16, 18, Form::Code, 0, 0},     {17, 19, Form::Code, 0, 0},
};

// Layout B, column 2, with the data version each row starts at.
struct VersionedValue {
    int from;
    Value value;
};

QVector<VersionedValue> LayoutB()
{
    QVector<VersionedValue> rows = {
        {0, {1, 0, Form::HexVersion}},  {0, {2, 1, Form::HexVersion}},  {0, {3, 2, Form::HexVersion}},
        {0, {4, 3, Form::HexVersion}},  {0, {5, 4, Form::HexVersion}},  {0, {6, 47, Form::Number}},
        {0, {7, 6, Form::HexVersion}},  {0, {8, 7, Form::HexVersion}},  {0, {9, 8, Form::HexVersion}},
        {0, {10, 9, Form::HexVersion}}, {0, {21, 10, Form::Address}},   {0, {27, 14, Form::Code, 10, 1}},
        {0, {28, 16, Form::Text}},      {0, {34, 17, Form::Text}},      {0, {35, 15, Form::Number}},
        {0, {41, 18, Form::Code, 50, 0}}, {0, {42, 19, Form::Code, 50, 0}}, {0, {43, 21, Form::Tenths}},
        {0, {49, 38, Form::Code, 20, 1}}, {0, {50, 39, Form::Code, 20, 1}}, {0, {51, 40, Form::Bits}},
        {0, {52, 41, Form::Code, 40, 0}},
    };
    for (int p = 22; p <= 29; ++p)
        rows.append({0, {p + 36, p, Form::Number}});
    for (int p = 30; p <= 37; ++p)
        rows.append({0, {p + 41, p, Form::Number}});
    rows.append({0, {84, 42, Form::Code, 60, 0}});
    rows.append({0, {85, 44, Form::NumberPair}});
    rows.append({0, {87, 43, Form::Number}});
    rows.append({209, {88, 46, Form::Number}});
    for (int p = 48; p <= 71; ++p)
        rows.append({214, {p + 41, p, Form::Number}});
    rows.append({304, {120, 73, Form::IdOrNumber}});
    rows.append({304, {121, 74, Form::Number16}});
    rows.append({304, {122, 75, Form::Number16}});
    rows.append({304, {123, 76, Form::Code, 50, 0}});
    rows.append({304, {124, 77, Form::Code, 0, 0}});
    return rows;
}

// The numeric columns are bytes; the versions and option_73-option_75 16-bit.
constexpr qint64 kLastNumber = 255;
constexpr qint64 kLastVersion = 32767;

// "V1.23" 123, "V1.5" 105: major * 100 + minor; nothing above the 16-bit field.
std::optional<qint64> HundredsVersion(const QString& text)
{
    const QString rest = text.mid(1);
    const int point = rest.indexOf(QLatin1Char('.'));
    const QString major = point < 0 ? rest : rest.left(point);
    const QString minor = point < 0 ? QString() : rest.mid(point + 1);
    const qint64 value = qint64(LeadingDigitsValue(major)) * 100 + LeadingDigitsValue(minor);
    return value <= kLastVersion ? std::optional<qint64>(value) : std::nullopt;
}

// "V3.05" 0x305: the digits after the "V", without the point, as hexadecimal digits (the
// loader shows the letters A-F too), kept as the field's 16-bit pattern the way the loader
// reads a negative value back ("V90.00" -28672). Nothing for another character, more than
// four digits, or V80.00, the pattern of the unset marker.
std::optional<qint64> HexVersion(const QString& text)
{
    QString digits = text.mid(1);
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0)
        digits.remove(point, 1);
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    int value = 0;
    for (QChar c : digits) {
        const int digit = int(QStringLiteral("0123456789ABCDEF").indexOf(c.toUpper()));
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + digit;
    }
    if (value == 0x8000)
        return std::nullopt;
    return std::int16_t(std::uint16_t(value));
}

// Writes the value of its row into record (positions of table 841); false when a cell
// can't be stored (reported).
bool TakeValue(FlexGrid& grid, int col, const Value& v, const TableRow& stored, TableRow& record, bool found)
{
    // A value left as loaded keeps what the record holds, all of its columns.
    const bool edited = grid.CellEdited(v.row, col) || (v.form == Form::NumberPair && grid.CellEdited(v.row + 1, col));
    if (found && !edited)
        return true;
    const QString text = Cell840(grid, v.row, col);
    switch (v.form) {
    case Form::HundredsVersion:
    case Form::HexVersion: {
        if (text.isEmpty()) {
            record[v.position] = kUnsetVersion;
            return true;
        }
        const std::optional<qint64> value = v.form == Form::HexVersion ? HexVersion(text) : HundredsVersion(text);
        if (!value) {
            ReportUnstorableCell(grid, v.row, col);
            return false;
        }
        record[v.position] = *value;
        return true;
    }
    case Form::Address: {
        const std::optional<QVector<QVariant>> octets = AddressCell840(grid, v.row, col, QVariant());
        if (!octets)
            return false;
        for (int k = 0; k < octets->size(); ++k)
            record[v.position + k] = octets->at(k);
        return true;
    }
    case Form::Code: {
        const std::optional<QVariant> code = found
            ? CodeToStore(grid, v.row, col, v.base, v.base + v.blank, ValueAt(stored, v.position), v.base + kBlockSize - 1)
            : CodeOfNewCell(grid, v.row, col, v.base, v.base + v.blank, v.base + kBlockSize - 1);
        if (!code)
            return false;
        record[v.position] = *code;
        return true;
    }
    case Form::Number:
    case Form::Number16:
    case Form::Tenths: {
        const qint64 scale = v.form == Form::Tenths ? 10 : 1;
        const qint64 last = v.form == Form::Number16 ? kLastVersion : kLastNumber * scale + scale - 1;
        const std::optional<QVariant> number = NumberCell840(grid, v.row, col, 0, last, 0);
        if (!number)
            return false;
        record[v.position] = number->toLongLong() / scale;
        return true;
    }
    case Form::Bits:
        record[v.position] = BitStringValue(text);
        return true;
    case Form::Text:
        record[v.position] = text.isEmpty() ? QVariant() : QVariant(CutToByteLength(text, 8));
        return true;
    case Form::IdOrNumber: {
        if (const std::optional<int> id = ItemIdOfText(text, 10000, 32767)) {
            record[v.position] = *id;
            return true;
        }
        const std::optional<QVariant> number = NumberCell840(grid, v.row, col, 0, kLastVersion, 0);
        if (!number)
            return false;
        record[v.position] = *number;
        return true;
    }
    case Form::NumberPair: {
        const QString second = Cell840(grid, v.row + 1, col);
        if (text.isEmpty() || second.isEmpty()) {
            record[v.position] = 0;
            record[v.position + 1] = 0;
            return true;
        }
        const std::optional<QVariant> a = NumberCell840(grid, v.row, col, 0, kLastNumber, 0);
        const std::optional<QVariant> b = a ? NumberCell840(grid, v.row + 1, col, 0, kLastNumber, 0) : std::nullopt;
        if (!b)
            return false;
        record[v.position] = *a;
        record[v.position + 1] = *b;
        return true;
    }
    }
    return false;
}

}  // namespace

bool SaveOptions841(FlexGrid& grid)
{
    const int columns = gCustomerDb.ColumnNames(QStringLiteral("841")).size();
    if (columns == 0)
        return false;
    if (!grid.AnyEdited())
        return true;  // an unchanged sheet stores nothing
    const QVector<TableRow> rows = ReadTableRows(QStringLiteral("SELECT * FROM \"841\" ORDER BY rowid"));
    const bool found = !rows.isEmpty();
    const TableRow stored = rows.isEmpty() ? TableRow(columns) : rows.first();
    TableRow record = stored;
    record.resize(columns);
    // What no row writes stays; a new record holds nothing there.
    const bool layoutA = gDbVersion < 206;
    if (layoutA) {
        for (const Value& v : kLayoutA) {
            if (v.position < columns && !TakeValue(grid, 1, v, stored, record, found))
                return false;
        }
    } else {
        for (const VersionedValue& v : LayoutB()) {
            if (gDbVersion >= v.from && v.value.position < columns && !TakeValue(grid, 2, v.value, stored, record, found))
                return false;
        }
    }
    record.resize(columns);
    return ReplaceRows(QStringLiteral("841"), QStringLiteral("rowid = (SELECT MIN(rowid) FROM \"841\")"), {}, {record});
}

}  // namespace tlm
