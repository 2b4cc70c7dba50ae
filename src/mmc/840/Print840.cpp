// The print-file writer of the wireless range: 840 and 846 per port (Print840Ports.cpp), the
// options of 841, the interface card and base stations of 845, and the address lists of
// 848 and 8480. 842-844, 847 and 849 print only the frame's lines.

#include "mmc/840/Load840.h"
#include "mmc/840/Mmc840.h"
#include "mmc/840/Save840.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/ValueForms.h"
#include "sheet/SystemKinds.h"

namespace tlm {

namespace {

constexpr int kTextNoData = 2247;
constexpr std::int16_t kUnsetVersion = -32768;

// "( " + index + 1 right-aligned in three + ") ": the number of an entry of a list.
QString EntryTag(qint64 index)
{
    // Index 0 gives "(  1) " and index 11 gives "( 12) ", so the texts after the tags line up.
    return QStringLiteral("(") + AlignRight(QString::number(index + 1), 3) + QStringLiteral(") ");
}

// The entry index of a list record; nothing for Null or 255.
std::optional<qint64> EntryIndex(const TableRow& row, int p)
{
    const std::optional<qint64> index = NumberFromValue(ValueAt(row, p));
    if (!index || *index == 255)
        return std::nullopt;
    return index;
}

}  // namespace

QString PrintedItem840(Recordset& items, const QVariant& stored, int offset, int unsetId)
{
    // A code beyond its byte prints as an unset one.
    const std::optional<int> code = StoredByteNumber(stored);
    // With offset 10, code 3 takes the text of id 13. A code for which ItemIdOfCode gives no id
    // looks up id -1, while an unset code takes unsetId as it is, without the offset.
    return GetTextById(items, code ? ItemIdOfCode(qint64(*code), offset).value_or(-1) : unsetId);
}

void PrintOptions841(PrintTexts& texts, Recordset& rows)
{
    // The cursor stays on the first record from here on, so one record supplies all the values.
    rows.MoveFirst();
    const bool layoutA = gDbVersion < 206;
    const StoredColumns columns(QStringLiteral("841"));
    // A position past the table's last column reads as Null and prints like an unset value, so a
    // table with fewer columns still gives all twelve lines.
    const auto field = [&rows](int p) { return p < rows.FieldCount() ? rows.Value(p) : QVariant(); };
    const auto version = [&](int p) -> QString {
        // The unset test comes before the sign is dealt with: -32768 prints blank, while in the
        // later layout -32767 goes to VersionText as 32769 (0x8001) and a number above 65535
        // prints blank.
        const std::optional<qint64> v = NumberFromValue(field(p));
        if (!v || *v == kUnsetVersion)
            return {};
        if (!layoutA)  // a negative value prints as its 16-bit pattern, as the sheet shows it
            return *v < 0 ? VersionText(int(*v & 0xFFFF)) : *v > 0xFFFF ? QString() : VersionText(int(*v));
        // Before 2.06 the number is the version times 100: 305 gives V3.05 and 312 gives V3.12. A
        // remainder of one digit needs the extra 0, or 305 would read as V3.5.
        const qint64 rest = *v % 100;
        return QStringLiteral("V") + QString::number(*v / 100) + (rest <= 9 ? QStringLiteral(".0") : QStringLiteral("."))
            + QString::number(rest);
    };
    QVector<QVariant> address;
    for (int p = 10; p <= 13; ++p)
        address.append(field(p));
    // Each value goes under the caption of the sheet row that shows it. The layout before
    // 2.06 has one caption column (row r: text r + 1, the text N of the value), the later
    // layout two (row r: texts 2r + 1 and 2r + 2) and its values in other rows.
    const auto caption = [&texts, layoutA](int n) {
        if (layoutA)
            return GetTextById(texts.captions, n);
        // Value 12 is in row 21 and takes texts 43 and 44. Trimming removes the joining blank when
        // one of the two is empty. A value printed in the loop below needs an entry here, or it
        // gets the captions of row 0.
        static constexpr std::pair<int, int> kRowOfValue[] = {{2, 1},   {3, 2},   {4, 3},   {5, 4},
                                                               {6, 5},   {12, 21}, {13, 27}, {14, 35},
                                                               {15, 28}, {16, 34}, {17, 41}, {18, 42}};
        int row = 0;
        for (const auto& [value, r] : kRowOfValue) {
            if (value == n)
                row = r;
        }
        return TrimBlanks(GetTextById(texts.captions, 2 * row + 1) + QLatin1Char(' ')
                          + GetTextById(texts.captions, 2 * row + 2));
    };
    // These are value numbers, not columns: 2 to 6 read columns 0 to 4, 12 reads the address in
    // columns 10 to 13, and from 13 on value n is in column n + 1. In the later layout an unset 17
    // takes item 51 but an unset 18 takes item 50, the text of code 0; before 2.06 both take item
    // 0.
    for (int n : {2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17, 18}) {
        QString value;
        if (n <= 6)
            value = version(n - 2);
        else if (n == 12)
            value = DottedAddressText(address);
        else if (n == 13)
            value = PrintedItem840(texts.items, field(14), 10, 11);
        else if (n == 14)
            value = ByteNumberText(field(15), QString());
        else if (n == 15 || n == 16)
            value = TrimmedStoredText(field(n + 1), columns.Width(n + 1));
        else if (n == 17)
            value = layoutA ? PrintedItem840(texts.items, field(18), 0, 0) : PrintedItem840(texts.items, field(18), 50, 51);
        else
            value = layoutA ? PrintedItem840(texts.items, field(19), 0, 0) : PrintedItem840(texts.items, field(19), 50, 50);
        PrintLine(FillTo(QStringLiteral(" ") + caption(n), 26) + QStringLiteral(": ") + value);
    }
}

void PrintStations845()
{
    // One read serves the card and the stations: the record with 0 in its first column is the
    // card, 1 to 8 are the stations.
    const QHash<qint64, TableRow> rows = RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"845\" ORDER BY rowid")), 0);
    const auto valueLine = [](PrintTexts& texts, int r, const QString& value) {
        PrintLine(FillTo(QStringLiteral(" ") + GetTextById(texts.captions, r + 1), 23) + QStringLiteral(": ") + value);
    };

    // The captions and items of these lines belong to 8450 and 8451, so the function opens both
    // sets itself instead of taking the caller's texts.
    PrintTexts card = OpenPrintTexts(8450);
    const QString cardHead = QStringLiteral("( DUZ ) ");
    // A missing card record puts the no-data text on the heading line, and the stations still
    // follow.
    if (!rows.contains(0)) {
        PrintLine(cardHead + GetLangText(kTextNoData));
    } else {
        const TableRow& row = rows[0];
        PrintLine(cardHead);
        valueLine(card, 1, ByteRunText(ValuesAt(row, 2, 6)));
        valueLine(card, 2, ByteRunText(ValuesAt(row, 8, 5)));
        valueLine(card, 5, DottedAddressText(ValuesAt(row, 30, 4)));
        valueLine(card, 6, DottedAddressText(ValuesAt(row, 34, 4)));
        valueLine(card, 7, DottedAddressText(ValuesAt(row, 52, 4)));
        // Rows 9 to 12 read columns 48 to 51, so row 11 reads column 50. Offset and unset id are
        // both 20, so an unset value prints like code 0.
        for (int r = 9; r <= 12; ++r)
            valueLine(card, r, PrintedItem840(card.items, ValueAt(row, 48 + r - 9), 20, 20));
    }

    PrintTexts station = OpenPrintTexts(8451);
    for (int n = 1; n <= 8; ++n) {
        const QString head = QStringLiteral("( WBS") + QString::number(n) + QStringLiteral(" ) ");
        if (!rows.contains(n)) {
            PrintLine(head + GetLangText(kTextNoData));
            continue;
        }
        const TableRow& row = rows[n];
        PrintLine(head);
        valueLine(station, 1, DottedAddressText(ValuesAt(row, 2, 4)));
        valueLine(station, 2, DottedAddressText(ValuesAt(row, 6, 4)));
        valueLine(station, 3, DottedAddressText(ValuesAt(row, 10, 4)));
        valueLine(station, 4, HexByteText(ValuesAt(row, 14, 6)));
        valueLine(station, 5, ByteRunText(ValuesAt(row, 20, 20)));
        const QVariant value = ValueAt(row, 40);
        valueLine(station, 6, ByteNumberText(value, QString()));
    }
}

void PrintAddresses848(PrintTexts& texts)
{
    const QString t1 = GetTextById(texts.captions, 1);
    const QString t2 = GetTextById(texts.captions, 2);
    for (const TableRow& row : ReadTableRows(QStringLiteral("SELECT * FROM \"848\" ORDER BY \"index\", rowid"))) {
        const std::optional<qint64> index = EntryIndex(row, 0);
        if (!index)
            continue;
        PrintLine(EntryTag(*index) + t1 + QStringLiteral(": ") + FillTo(PrintedItem840(texts.items, ValueAt(row, 1), 0, 0), 7)
                  + t2 + QStringLiteral(": ") + DottedAddressText(ValuesAt(row, 2, 4)));
    }
}

void PrintAddresses8480(PrintTexts& texts, Recordset& plan)
{
    const QString t1 = GetTextById(texts.captions, 1);
    // Codes count handsets from this port: were it 500, code 3 would mean port 503.
    const int firstPort = FirstHandsetPort(gSystemKind);

    // The IP Address page: the handset of each entry by its tenant-1 number.
    const QString ipHead = QStringLiteral("( ") + GetTextById(texts.captions, 2) + QStringLiteral(" )");
    // Both pages live in one table, told apart by item: 0 has four address octets from column 4
    // on, 1 has six Mac bytes from the same column.
    const QVector<TableRow> ip = ReadTableRows(QStringLiteral("SELECT * FROM \"8480\" WHERE item = 0 ORDER BY \"index\", rowid"));
    if (ip.isEmpty()) {
        PrintLine(ipHead + GetLangText(kTextNoData));
    } else {
        PrintLine(ipHead);
        QString line;
        for (const TableRow& row : ip) {
            const std::optional<qint64> index = EntryIndex(row, 1);
            if (!index)
                continue;
            const QVariant code = ValueAt(row, 2);
            // An unset code takes item text 0 and is tested first, since the other branch
            // dereferences the number without a check of its own.
            const QString handset = IsUnsetCode(code)
                ? GetTextById(texts.items, 0)
                : TenantOneNumber(plan, firstPort + *NumberFromValue(code));
            AddPrintEntry(line,
                          EntryTag(*index) + t1 + QStringLiteral(": ") + FillTo(handset, 5)
                              + FillTo(DottedAddressText(ValuesAt(row, 4, 4)), 20),
                          2);
        }
        // The line can still hold entries after the loop, and without this the end of the list
        // would be lost. If all records were skipped it is empty and nothing is printed.
        if (!line.isEmpty())
            PrintLine(line);
    }
    PrintLine(QString());

    // The Mac Address page.
    const QString macHead = QStringLiteral("( ") + GetTextById(texts.captions, 3) + QStringLiteral(" )");
    const QVector<TableRow> mac = ReadTableRows(QStringLiteral("SELECT * FROM \"8480\" WHERE item = 1 ORDER BY \"index\", rowid"));
    if (mac.isEmpty()) {
        PrintLine(macHead + GetLangText(kTextNoData));
        return;
    }
    PrintLine(macHead);
    gPrintI = 1;
    QString line;
    for (const TableRow& row : mac) {
        const std::optional<qint64> index = EntryIndex(row, 1);
        if (!index)
            continue;
        AddPrintEntry(line, EntryTag(*index) + FillTo(HexByteText(ValuesAt(row, 4, 6)), 20), 3);
    }
    if (!line.isEmpty())
        PrintLine(line);
}

void PrintFileMmc840(Recordset& rows, std::int16_t& mmc)
{
    const int number = mmc;
    // 840, 841 and 846 print from rows, while 845, 848 and 8480 query their tables themselves to
    // get them keyed or sorted. The lambda holds a reference to rows, so it must not outlive this
    // call.
    RunPrintSection(rows, number, [&rows, number](PrintTexts& texts, Recordset& plan) {
        switch (number) {
        case 840: PrintPorts840(texts, plan, rows); break;
        case 841: PrintOptions841(texts, rows); break;
        case 845: PrintStations845(); break;
        case 846: PrintPhones846(texts, plan, rows); break;
        case 848: PrintAddresses848(texts); break;
        case 8480: PrintAddresses8480(texts, plan); break;
        default: break;  // 842-844, 847, 849: the frame's lines only
        }
    });
}

}  // namespace tlm
