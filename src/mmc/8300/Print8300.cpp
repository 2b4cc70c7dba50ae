// The print-file sections of the VoIP tables: a block of five lines per card (8311), a block
// of six lines per entry of each direction (8321), and one line per setting of the first
// record of 8341, 8351 and 8361. A field that holds a secret (SecretColumns.h: the SIP
// password of 8361) prints the mark.

#include "mmc/8300/Sheets8300.h"

#include "core/SecretColumns.h"
#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <QHash>

namespace tlm {

namespace {

// Ids for GetLangText, not for the caption rows that Label reads.
constexpr int kTextCabinet = 227;
constexpr int kTextSlot = 228;

// The caption is padded before the colon is added, so lines given the same width have their colons
// under each other.
QString Label(PrintTexts& texts, int caption, int width)
{
    return FillTo(GetTextById(texts.captions, caption), width) + QStringLiteral(": ");
}

// A number plus add, "" when the field is Null or 255 or holds a number beyond its column
// (columns: those of the record's table).
QString Number(const StoredColumns& columns, const TableRow& record, int field, int add = 0)
{
    // The range check is made on the stored number and add is applied afterwards, so a stored 0
    // with add 1 prints "1". The unset test has to stay: 255 stands for no value here and would
    // otherwise print as a number wherever the column's range holds it.
    const QVariant v = ValueAt(record, field);
    const std::optional<qint64> number = NumberFromValue(v);
    if (IsUnsetCode(v) || !number || !columns.Range(field).Holds(*number))
        return QString();
    return QString::number(*number + add);
}

// A text of the record's table (columns) as its column holds it, trimmed.
QString Text(const StoredColumns& columns, const TableRow& record, int field)
{
    return TrimmedStoredText(ValueAt(record, field), columns.Width(field));
}

// The item text of the field's value + offset; item fallback when it is Null or 255.
QString ItemText(PrintTexts& texts, const TableRow& record, int field, int offset, int fallback)
{
    // The fallback is a complete item id and is not added to the offset: with offset 10 and
    // fallback 12, code 1 prints item 11 and Null prints item 12. A value that gives no item id is
    // looked up as -1.
    const QVariant v = ValueAt(record, field);
    return GetTextById(texts.items, IsUnsetCode(v) ? fallback : ItemIdOfCode(v, offset).value_or(-1));
}

// "V" and the high four bits of the version byte in decimal, for cards 56 and 57.
QString PrintedVersion(const QVariant& cardId, const QVariant& version)
{
    // The shift drops the low four bits: a version byte of 83 (0x53) prints "V5". Any other card,
    // or an unset version, leaves the field blank.
    const std::optional<qint64> card = NumberFromValue(cardId);
    if (!card || (*card != 56 && *card != 57) || IsUnsetCode(version))
        return {};
    return QStringLiteral("V") + QString::number(*NumberFromValue(version) >> 4);
}

}  // namespace

void PrintCards8311(PrintTexts& texts)
{
    // The card ids come from table 999 and are joined to the 8311 records by place. Rows are read
    // in rowid order and the first card of a place wins, so a later duplicate changes nothing;
    // rows that give no place are passed over.
    QHash<qint64, QVariant> cardIds;
    for (const TableRow& card : ReadTableRows(QStringLiteral("SELECT * FROM \"999\" ORDER BY rowid"))) {
        if (const std::optional<CardPlace> place = CardPlaceOf(card); place && !cardIds.contains(place->Key()))
            cardIds.insert(place->Key(), ValueAt(card, 2));
    }
    const QString cabinet = GetLangText(kTextCabinet);
    const QString slot = GetLangText(kTextSlot);
    const StoredColumns columns(QStringLiteral("8311"));
    for (const TableRow& record : ReadTableRows(QStringLiteral("SELECT * FROM \"8311\" ORDER BY cabinet_no, slot_no"))) {
        // Both halves of the place are dereferenced just below, so a record with an unset cabinet
        // or slot has to be skipped first.
        if (IsUnsetCode(ValueAt(record, 0)) || IsUnsetCode(ValueAt(record, 1)))
            continue;
        const CardPlace place{*NumberFromValue(ValueAt(record, 0)), *NumberFromValue(ValueAt(record, 1))};
        // Cabinet and slot are stored from 0 and printed from 1: cabinet 0, slot 2 prints as 1 and
        // 3. The lookup key further down uses the stored values.
        PrintLine(QStringLiteral("(") + cabinet + QString::number(place.cabinet + 1) + QStringLiteral(" - ") + slot +
                  QString::number(place.slot + 1) + QStringLiteral(")"));
        // An address takes four fields, so the three here and on the next line start at 2, 6 and
        // 10. The left value is padded to 22 to keep the second label in one column.
        PrintLine(QStringLiteral(" ") + Label(texts, 2, 11) + FillTo(AddressAt(record, 2), 22) + Label(texts, 3, 11) +
                  FillTo(AddressAt(record, 6), 22));
        PrintLine(QStringLiteral(" ") + Label(texts, 4, 11) + FillTo(AddressAt(record, 10), 22) + Label(texts, 5, 11) +
                  Number(columns, record, 14));
        // A place without a card in table 999 gives an empty variant as its card id.
        PrintLine(QStringLiteral(" ") + Label(texts, 6, 11) +
                  FillTo(PrintedVersion(cardIds.value(place.Key()), ValueAt(record, 15)), 22) + Label(texts, 7, 11) +
                  ItemText(texts, record, 16, 0, 0));
        // Offset and fallback are both 10, so an unset field prints the same text as code 0.
        PrintLine(QStringLiteral(" ") + Label(texts, 8, 11) + FillTo(ItemText(texts, record, 17, 10, 10), 22) +
                  Label(texts, 9, 11) + AddressAt(record, 18));
    }
}

void PrintLists8321(PrintTexts& texts)
{
    const QString heading = GetTextById(texts.captions, 301);
    const QString entry = GetTextById(texts.captions, 0);
    const StoredColumns columns(QStringLiteral("8321"));
    // Runs one query per direction, so the whole "Out" list (0) comes before the "In" list (1).
    // Ordering by rowid within table_no keeps records that share a table number in a fixed order,
    // and each of them is printed.
    for (int direction = 0; direction <= 1; ++direction) {
        const QVector<TableRow> records =
            ReadTableRows(QStringLiteral("SELECT * FROM \"8321\" WHERE in_out = ? ORDER BY table_no, rowid"), {direction});
        for (const TableRow& record : records) {
            if (IsUnsetCode(ValueAt(record, 0)))
                continue;
            // The table number is printed one higher than stored: 0 prints as 1.
            PrintLine(QStringLiteral("(") + heading + QStringLiteral(" : ") +
                      (direction == 0 ? QStringLiteral("Out  , ") : QStringLiteral("In  , ")) + entry +
                      QStringLiteral(" : ") + Number(columns, record, 0, 1) + QStringLiteral(")"));
            PrintLine(QStringLiteral(" ") + Label(texts, 1, 11) + FillTo(Text(columns, record, 2), 15) + Label(texts, 2, 11) +
                      FillTo(Text(columns, record, 3), 15));
            PrintLine(QStringLiteral(" ") + Label(texts, 3, 11) + FillTo(Number(columns, record, 4), 15) + Label(texts, 4, 11) +
                      FillTo(Number(columns, record, 5), 15));
            PrintLine(QStringLiteral(" ") + Label(texts, 5, 11) + FillTo(Number(columns, record, 6), 15) + Label(texts, 6, 11) +
                      FillTo(Number(columns, record, 7), 15));
            PrintLine(QStringLiteral(" ") + Label(texts, 7, 11) + FillTo(Number(columns, record, 8), 15) + Label(texts, 8, 11) +
                      FillTo(ItemText(texts, record, 9, 0, 0), 15));
            // The sixth line holds a single blank and separates this entry from the next.
            PrintLine(QStringLiteral(" "));
        }
    }
}

// Each caption id is the setting's grid row on the sheet plus 1, not its field plus a constant:
// the two 16-bit values take two fields each, so the distance between caption and field shrinks
// from 2 to 0 on the way down.
void PrintSettings8341(PrintTexts& texts, const TableRow& record)
{
    const StoredColumns columns(QStringLiteral("8341"));
    struct Item {
        int caption;
        int field;
        int offset;
        int fallback;
    };
    // The item rows; the sheet's offsets hold for fields 5 and 12.
    const auto item = [&](const Item& i) {
        PrintLine(Label(texts, i.caption, 22) + ItemText(texts, record, i.field, i.offset, i.fallback));
    };
    // A Null byte of a 16-bit value counts 0, as on the sheet.
    const auto word = [&](int caption, int high) {
        // Only the high byte's field is passed; the low byte is the field after it. Bytes 1 and 44
        // print as 300.
        PrintLine(Label(texts, caption, 22) + QString::number(WordOf(ValueAt(record, high), ValueAt(record, high + 1))));
    };
    PrintLine(Label(texts, 2, 22) + Text(columns, record, 0));
    // Most fallbacks equal the offset, so Null prints like code 0. Field 2 (offset 5, fallback 6)
    // prints like code 1 instead, and field 3 (10, 12) like code 2.
    for (const Item& i : {Item{3, 1, 0, 0}, Item{4, 2, 5, 6}, Item{5, 3, 10, 12}, Item{6, 4, 20, 20}, Item{7, 5, 25, 25},
                          Item{8, 6, 0, 0}})
        item(i);
    PrintLine(Label(texts, 9, 22) + Text(columns, record, 7));
    item({10, 8, 35, 35});
    PrintLine(Label(texts, 11, 22) + Number(columns, record, 9));
    for (const Item& i : {Item{12, 10, 40, 40}, Item{13, 11, 30, 30}, Item{14, 12, 30, 30}, Item{15, 13, 30, 30}})
        item(i);
    word(16, 14);
    word(17, 16);
    PrintLine(Label(texts, 18, 22) + Number(columns, record, 18));
    // Stored from 0 and printed from 1, in step with the NumberPlusOne row of the sheet.
    PrintLine(Label(texts, 19, 22) + Number(columns, record, 19, 1));
    item({20, 20, 45, 45});
}

void PrintCodec8351(PrintTexts& texts, const TableRow& record)
{
    const StoredColumns columns(QStringLiteral("8351"));
    struct Line {
        int caption;
        int field;
        int offset;    // -1: a number
        int fallback;
    };
    // One entry per printed line, in print order. An unset field 0 prints item 2, as code 2 would;
    // an unset field 19 prints item 31, as code 1 would. In the number lines the fallback is not
    // used, and an unset number prints blank.
    static const Line kLines[] = {
        {2, 0, 0, 2},   {3, 1, 10, 10},  {4, 2, 10, 10},  {5, 3, 10, 10}, {6, 4, 10, 10},
        {7, 5, -1, 0},  {8, 6, -1, 0},   {9, 7, -1, 0},   {11, 9, -1, 0}, {12, 10, -1, 0},
        {13, 11, -1, 0}, {18, 16, 10, 10}, {19, 17, -1, 0}, {20, 18, 0, 2}, {21, 19, 30, 31},
    };
    for (const Line& l : kLines) {
        PrintLine(Label(texts, l.caption, 23) +
                  (l.offset < 0 ? Number(columns, record, l.field) : ItemText(texts, record, l.field, l.offset, l.fallback)));
    }
}

// The captions are again the grid row plus 1. Captions 3, 4 and 14 get no line; they belong to
// rows 2, 3 and 13, which the sheet hides.
void PrintSettings8361(PrintTexts& texts, const TableRow& record)
{
    const StoredColumns columns(QStringLiteral("8361"));
    const auto line = [&](int caption, const QString& value) {
        PrintLine(QStringLiteral(" ") + FillTo(GetTextById(texts.captions, caption), 25) + QStringLiteral(": ") + value);
    };
    const TableSecrets secrets(QStringLiteral("8361"));
    const auto textOf = [&](int field) {
        // The mark is put in place before the text reaches PrintLine, so a secret is not written
        // to the print file. All three text fields go through here, and a text field added later
        // should too.
        const QString text = Text(columns, record, field);
        return secrets.Holds(field, record) ? SecretMark(text) : text;
    };
    line(2, ItemText(texts, record, 0, 0, 0));
    line(5, ItemText(texts, record, 3, 0, 0));
    line(6, AddressAt(record, 4));
    line(7, textOf(8));
    line(8, AddressAt(record, 9));
    line(9, textOf(13));
    line(10, textOf(14));
    line(11, Number(columns, record, 15));
    line(12, ItemText(texts, record, 16, 15, 15));
    line(13, ItemText(texts, record, 17, 20, 20));
    line(15, ItemText(texts, record, 19, 30, 30));
    line(16, Number(columns, record, 20));
    line(17, ItemText(texts, record, 21, 30, 30));
}

}  // namespace tlm
