// Port settings (829): one record per port (prt_port), the sheet's group index g showing
// port 19 + g as 18 value rows in column 1: codes shown as item texts (code + the column's
// offset), an IPv4 address, 16-bit and byte numbers. A port without a record shows the
// default texts; saving it with an edit adds the record.

#include "mmc/810/Sheets810.h"

#include "mmc/800/KeptRows.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kFirstPort = 19;
constexpr int kColumns = 22;
constexpr int kAddressRow = 4;
constexpr int kFirstOctet = 4;
constexpr int kUnsetByte = 255;
constexpr int kUnsetNumber = -32768;
constexpr int kLastByte = 254;
constexpr int kLastNumber = 32767;
constexpr int kLastRow = 18;
constexpr int kDefaultLast = 60;
constexpr int kCodesPerList = 10;
constexpr int kPortNameBase = 100;

enum class Kind { Code, Address, Number16, Byte, LastByte };

struct Row {
    Kind kind;
    int position;  // in table 829
    int offset;    // item id of code 0
    int unsetId;   // item id a Null or 255 code shows
    int blankCode; // the code a blank cell stores
};

// Grid rows 1-18.
const Row kRows[kLastRow] = {
    {Kind::Code, 1, 10, 12, 2},     {Kind::Code, 2, 0, 0, 0},       {Kind::Code, 3, 0, 0, 0},
    {Kind::Address, 4, 0, 0, 0},    {Kind::Number16, 8, 0, 0, 0},   {Kind::Number16, 9, 0, 0, 0},
    {Kind::Code, 10, 10, 10, 0},    {Kind::Byte, 11, 0, 0, 0},      {Kind::Byte, 12, 0, 0, 0},
    {Kind::Code, 13, 20, -1, 0},    {Kind::Code, 14, 30, -1, 0},    {Kind::Code, 15, 40, -1, 0},
    {Kind::Code, 16, 50, -1, 0},    {Kind::Code, 17, 20, -1, 0},    {Kind::Code, 18, 60, -1, 0},
    {Kind::Code, 19, 70, -1, 0},    {Kind::Code, 20, 80, -1, 0},    {Kind::LastByte, 21, 0, 0, 0},
};

QString DefaultOfRow(int r)
{
    return GetDefaultText(gLoadDefaultRs, r, 1, 0, false);
}

QVector<TableRow> PortRecords(int port)
{
    return ReadTableRows(QStringLiteral("SELECT * FROM \"829\" WHERE prt_port = ? ORDER BY rowid"), {port});
}

// The item id of a stored code of a coded row; nothing for a code beyond the row's own
// list of ten ids.
std::optional<int> RowItemId(const Row& row, const QVariant& v)
{
    const std::optional<int> id = ItemIdOfCode(v, row.offset);
    return id && *id < row.offset + kCodesPerList ? id : std::nullopt;
}

QString LoadedText(const Row& row, int r, const TableRow& record)
{
    const QVariant v = ValueAt(record, row.position);
    switch (row.kind) {
    case Kind::Code:
        if (IsUnsetCode(v))
            return row.unsetId < 0 ? DefaultOfRow(r) : GetTextById(gLoadItemRs, row.unsetId);
        // A code beyond the row's own list of ten ids shows blank (and is kept by a save).
        return GetTextById(gLoadItemRs, RowItemId(row, v).value_or(-1));
    case Kind::Address: return DottedAddress(record, kFirstOctet);
    case Kind::Number16: {
        // A number beyond its 16-bit column reads as an unset one.
        const QString number = IsUnsetPort(v) ? QString() : StoredNumberText(v, kWordColumn);
        return number.isEmpty() ? DefaultOfRow(r) : number;
    }
    case Kind::Byte: return ByteNumberText(v, DefaultOfRow(r));
    case Kind::LastByte: return ByteNumberText(v, QString::number(kDefaultLast));
    }
    return {};
}

// Printed values: codes unset show the item of code 0, a code beyond the row's list
// nothing; numbers unset show nothing.
QString PrintedValue(PrintTexts& texts, const Row& row, const TableRow& record)
{
    const QVariant v = ValueAt(record, row.position);
    switch (row.kind) {
    case Kind::Code:
        if (IsUnsetCode(v))
            return CodeText(texts.items, v, row.offset);
        return GetTextById(texts.items, RowItemId(row, v).value_or(-1));
    case Kind::Address: return DottedAddress(record, kFirstOctet);
    case Kind::Number16: return IsUnsetPort(v) ? QString() : StoredNumberText(v, kWordColumn);
    default: return ByteNumberText(v, QString());
    }
}

}  // namespace

void LoadPortSettingSheet829(FlexGrid& grid, int groupIndex)
{
    const QVector<TableRow> records = PortRecords(kFirstPort + groupIndex);
    grid.Clear(FlexGrid::ClearScrollable);
    if (grid.Rows() > 1) {
        grid.Select(1, 0, grid.Rows() - 1, 0);
        grid.SetFillStyle(1);
        grid.SetCellAlignment(1);
    }
    if (grid.Cols() < 2)
        return;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (records.isEmpty() || r < 1 || r > kLastRow)
            grid.SetTextMatrix(r, 1, DefaultOfRow(r));
        else
            grid.SetTextMatrix(r, 1, LoadedText(kRows[r - 1], r, records.first()));
    }
}

bool SavePortSettingSheet829(FlexGrid& grid, int groupIndex)
{
    // A sheet left as loaded writes nothing (a port without a record gets none); an edited
    // one writes its edited cells into the port's first record, or adds the record.
    if (!grid.AnyEdited())
        return true;
    const int port = kFirstPort + groupIndex;
    const QString table = QStringLiteral("829");
    const QVector<KeptRow> records = ReadKeptRows(table, QStringLiteral("prt_port = ?"), {port});
    const KeptRow* kept = records.isEmpty() ? nullptr : &records.first();
    TableRow record = kept ? kept->values : TableRow(kColumns);
    record.resize(kColumns);
    record[0] = port;
    const auto defaultNumber = [](int r) {
        return QVariant(qint64(CellNumber(GetDefaultText(gSaveDefaultRs, r, 1, 0, false))));
    };
    for (int r = 1; r <= kLastRow && r < grid.Rows(); ++r) {
        if (kept && !grid.CellEdited(r, 1))
            continue;
        const Row& row = kRows[r - 1];
        const QVariant old = ValueAt(record, row.position);
        std::optional<QVariant> value;
        switch (row.kind) {
        case Kind::Code:
            value = CodeToStore(grid, r, 1, row.offset, row.offset + row.blankCode, old, row.offset + kCodesPerList - 1);
            break;
        case Kind::Address: {
            const std::optional<QVector<QVariant>> octets = AddressToStore(grid, r, 1);
            if (!octets)
                return false;
            for (int k = 0; k < 4; ++k)
                record[kFirstOctet + k] = octets->at(k);
            continue;
        }
        case Kind::Number16: value = LeadingNumberToStore(grid, r, 1, 0, kLastNumber, defaultNumber(r)); break;
        case Kind::Byte: value = LeadingNumberToStore(grid, r, 1, 0, kLastByte, defaultNumber(r)); break;
        case Kind::LastByte: value = LeadingNumberToStore(grid, r, 1, 0, kLastByte, kDefaultLast); break;
        }
        if (!value)
            return false;
        record[row.position] = *value;
    }
    if (kept)
        record[0] = ValueAt(kept->values, 0);
    return PutKeptRow(table, kept, record);
}

void PrintPortSettings829(PrintTexts& texts)
{
    const QVector<TableRow> records = ReadTableRows(QStringLiteral("SELECT * FROM \"829\" ORDER BY prt_port, rowid"));
    const QString label = GetTextById(texts.captions, 301);
    // Line k pairs grid rows 2k - 1 and 2k (captions 2k and 2k + 1).
    for (const TableRow& record : records) {
        const std::optional<qint64> port = NumberFromValue(ValueAt(record, 0));
        const QString name = port ? GetTextById(texts.items, int(kPortNameBase + *port)) : QString();
        if (name.isEmpty())
            continue;
        PrintLine(QStringLiteral("(") + label + QStringLiteral(" : ") + name + QStringLiteral(" )"));
        for (int k = 1; k <= kLastRow / 2; ++k) {
            PrintLine(QStringLiteral(" ") + FillTo(GetTextById(texts.captions, 2 * k), 20) + QStringLiteral(": ")
                      + FillTo(PrintedValue(texts, kRows[2 * k - 2], record), 12)
                      + FillTo(GetTextById(texts.captions, 2 * k + 1), 22) + QStringLiteral(": ")
                      + PrintedValue(texts, kRows[2 * k - 1], record));
        }
    }
}

}  // namespace tlm
