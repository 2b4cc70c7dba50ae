// The print-file writer of MMC 850-899 and 8511. 850, 851, 852, 853, 854, 856, 859 and
// 860 print their tables; every other MMC of the range writes nothing under its title.
//
// Each section reads the customer tables straight from gCustomerDb. A failing step (a
// query that can't be opened, a position the record lacks, a write to the file) ends the
// section of the MMC; the lines written so far stay. Fields are padded, never cut: a
// caption or value wider than its field is written whole and pushes the rest of the line.

#include "mmc/850/Print850.h"

#include "core/StoredNumber.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/850/Mmc850.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "print/TableOrder.h"
#include "sheet/SystemKinds.h"

#include <QString>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace tlm {

namespace {

// Position k of the current record; a position the record lacks ends the section.
QVariant Field(const Recordset& rs, int k)
{
    if (k < 0 || k >= rs.FieldCount())
        throw PrintStop{};
    return rs.Value(k);
}

// The whole number stored at position k; nothing for Null, for text that is no number
// and for the unset marker given.
std::optional<qint64> Stored(const Recordset& rs, int k, qint64 unset)
{
    const std::optional<qint64> n = NumberFromValue(Field(rs, k));
    if (!n || *n == unset)
        return std::nullopt;
    return n;
}

// The byte at position k as the sheets read it (255 unset).
std::optional<qint64> ByteAt(const Recordset& rs, int k)
{
    Field(rs, k);
    return StoredByte(rs, k);
}

// Trimmed text at position k as its column of `width` characters holds it; Null and blank
// give "".
QString TextAt(const Recordset& rs, int k, int width)
{
    return TrimmedStoredText(Field(rs, k), width);
}

// "0" in front of a number below 10.
QString TwoDigits(qint64 n)
{
    return n >= 0 && n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// The entry steps' recordsets: the MMC's item texts and captions, and table 724.
struct Frame : PrintTexts {
    explicit Frame(PrintTexts texts) : PrintTexts(std::move(texts)) {}

    Recordset* plan = nullptr;  // table 724, as the print file keeps it

    QString Caption(int textId) { return GetTextById(captions, textId); }
    QString Item(qint64 code) { return GetTextById(items, int(code)); }

    // Trimmed tenant 1 number of a port in table 724; "" when the port has no row or
    // the number is Null or blank.
    QString Tenant1Number(qint64 port)
    {
        plan->FindFirstKey(FirstColumnNumber, port);
        if (plan->NoMatch() || plan->FieldCount() < 3)
            return {};
        return TrimBlanks(plan->Text(2));
    }
};

// The card_define rows of the system's family.
Recordset OpenCardFamily()
{
    return PrintOpen(gSheetInfoDb, QStringLiteral("SELECT * FROM card_define WHERE syskind = ?"),
                {CardFamilyOfSystemKind(gSystemKind)});
}

// ---- 850: resource map ----------------------------------------------------------------

// The byte at position k as a bit map, as the sheet shows it: 255 has every bit set.
qint64 BitMap(const Recordset& rs, int k)
{
    Field(rs, k);
    return BitMapByte(rs, k);
}

// The presence text of the flag at position k, as the sheet shows it.
QString FlagText(const Recordset& rs, int k)
{
    Field(rs, k);
    return PresenceText(StoredByte(rs, k));
}

QString GroupHead(const QString& text)
{
    return QStringLiteral("(") + FillTo(text, 6) + QStringLiteral(") ");
}

QString Item(const QString& label, const QString& value, int width)
{
    return FillTo(label + QStringLiteral(": ") + value, width);
}

QString SlotText(qint64 cabinet, qint64 slot)
{
    return QStringLiteral("C") + QString::number(cabinet + 1) + QStringLiteral("-S")
        + QString::number(slot + 1);
}

// The rows of table 999 holding one of the cards, in table order; none for no card.
Recordset OpenCardsOf(const QVector<int>& cardIds)
{
    QStringList marks;
    SqlParams params;
    for (const int id : cardIds) {
        marks << QStringLiteral("?");
        params.push_back(id);
    }
    if (marks.isEmpty())
        marks << QStringLiteral("NULL");
    return PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(999) + QStringLiteral(" WHERE card_id IN (")
                                 + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                params);
}

void Page850(Frame& f, Recordset& record)
{
    Recordset cards = OpenCardFamily();
    const auto T = [&f](int textId) { return f.Caption(textId); };
    const auto number = [&record](int k) {
        const std::optional<qint64> n = ByteAt(record, k);
        return n ? QString::number(*n) : QString();
    };
    const auto card = [&record, &cards](int k) {
        const std::optional<qint64> id = ByteAt(record, k);
        if (!id)
            return GetLangText(10000);
        const std::optional<QString> name = CardName(cards, int(*id));
        return name.value_or(GetLangText(10000));
    };
    const auto flag = [&record](int k) { return FlagText(record, k); };
    const auto label8 = [&T](int textId) { return FillTo(T(textId), 8); };

    PrintLine(GroupHead(T(3)) + Item(T(4), number(0), 12) + Item(T(6), number(1), 22)
            + GroupHead(T(7)) + Item(T(8), number(2), 12) + Item(T(10), number(3), 22));
    PrintLine(GroupHead(T(11)) + Item(T(12), number(4), 12) + Item(T(14), number(5), 22)
            + GroupHead(T(15)) + Item(T(16), number(6), 12) + Item(T(18), number(7), 22));
    PrintLine(GroupHead(T(19)) + Item(T(20), card(8), 17) + Item(T(22), card(9), 17)
            + Item(T(24), card(10), 17) + Item(T(26), BitString(int(BitMap(record, 11))), 17));
    PrintLine(GroupHead(T(29)) + Item(T(30), card(13), 17) + Item(T(32), card(14), 17)
            + Item(T(34), card(15), 17));
    PrintLine(GroupHead(T(35)) + Item(label8(36), flag(16), 17) + Item(label8(38), card(17), 17)
            + Item(label8(40), card(18), 17) + Item(label8(42), card(19), 17));
    PrintLine(GroupHead(T(45)) + Item(label8(46), flag(21), 17) + Item(label8(48), card(22), 17)
            + Item(label8(50), card(23), 17) + Item(label8(52), card(24), 17));
    PrintLine(GroupHead(T(28)) + Item(T(27), flag(12), 17) + Item(T(43), flag(20), 17) + T(53)
            + QStringLiteral(": ") + flag(25));

    // Cards with UBJ modules, then GRUMT trunk cards, each in table order; kinds without
    // them stop here.
    const auto slotByte = [&record](const Recordset& slotRow) {
        return BitMap(record, SlotBytePosition850(int(slotRow.Int(0)), int(slotRow.Int(1))));
    };
    Recordset ubjCards = OpenCardsOf(UbjCardIds(gSystemKind));
    for (ubjCards.MoveFirst(); !ubjCards.Eof(); ubjCards.MoveNext()) {
        const qint64 modules = slotByte(ubjCards);
        QString line = GroupHead(SlotText(ubjCards.Int(0), ubjCards.Int(1)));
        for (int k = 1; k <= 2; ++k) {
            line += Item(FillTo(QStringLiteral("UBJ ") + QString::number(k), 8),
                         GetLangText((modules >> (k - 1)) & 1 ? 294 : 295), 17);
        }
        PrintLine(line);
    }
    Recordset grumtCards = OpenCardsOf(GrumtCardIds(gSystemKind));
    for (grumtCards.MoveFirst(); !grumtCards.Eof(); grumtCards.MoveNext()) {
        const std::optional<QString> name = CardName(cards, int(grumtCards.Int(2)));
        PrintLine(GroupHead(SlotText(grumtCards.Int(0), grumtCards.Int(1)))
                + FillTo(name.value_or(GetLangText(10000)), 8) + QStringLiteral(": ")
                + BitString(int(slotByte(grumtCards))));
    }
}

// ---- 851: entry list ------------------------------------------------------------------

void Page851(Frame& f)
{
    Recordset entries = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(851)
                                              + QStringLiteral(" ORDER BY entry_no"));
    entries.MoveLast();
    entries.MoveFirst();
    const QString t1 = f.Caption(1);
    const QString t2 = f.Caption(2);
    const QString t3 = f.Caption(3);
    const QString t4 = f.Caption(4);
    const QString t5 = f.Caption(5);
    const StoredColumns columns(QStringLiteral("851"));
    const auto text = [&entries, &columns](int k) { return TextAt(entries, k, columns.Width(k)); };
    for (; !entries.Eof(); entries.MoveNext()) {
        const std::optional<qint64> entry = ByteAt(entries, 0);
        if (!entry)
            continue;
        PrintLine(QStringLiteral("(") + AlignRight(QString::number(*entry + 1), 3) + QStringLiteral(") ")
                + Item(FillTo(t1, 4), text(1), 19) + Item(FillTo(t4, 10), text(4), 28)
                + t5 + QStringLiteral(": ") + text(5));
        PrintLine(QString(6, QLatin1Char(' ')) + Item(t2, text(2), 19) + FillTo(t3, 10)
                + QStringLiteral(": ") + text(3));
    }
}

// ---- 852, 853, 854: the alarm sheets ----------------------------------------------------

void Page852(Frame& f)
{
    Recordset alarms = PrintOpen(gCustomerDb, QStringLiteral("SELECT * FROM ") + PrintTable(852)
                                             + QStringLiteral(" ORDER BY alarm_ring"));
    alarms.MoveLast();
    alarms.MoveFirst();
    const auto setting = [&f, &alarms](int k) {
        return f.Item(ByteAt(alarms, k).value_or(0));
    };
    const StoredColumns columns(QStringLiteral("852"));
    for (; !alarms.Eof(); alarms.MoveNext()) {
        const std::optional<qint64> alarm = ByteAt(alarms, 0);
        if (!alarm)
            continue;
        PrintLine(QStringLiteral("(") + AlignRight(QString::number(*alarm + 1), 3) + QStringLiteral(") ")
                + Item(FillTo(f.Caption(3), 12), TextAt(alarms, 3, columns.Width(3)), 27) + FillTo(f.Caption(4), 12)
                + QStringLiteral(": ") + TextAt(alarms, 4, columns.Width(4)));
        PrintLine(QString(6, QLatin1Char(' ')) + Item(FillTo(f.Caption(1), 12), setting(1), 27)
                + FillTo(f.Caption(2), 12) + QStringLiteral(": ") + setting(2));
    }
}

void Page853(Frame& f, Recordset& ports)
{
    // The table's rows (read in table order) as "ORDER BY port_no" gives them; each type's
    // rows are those "type = <type>" finds, in that order.
    const QVector<int> order = RowsInOrderOf(ports, {ports.FieldIndex(QStringLiteral("port_no"))});
    const int typeColumn = ports.FieldIndex(QStringLiteral("type"));
    if (order.size() != ports.RecordCount() || typeColumn < 0)
        throw PrintStop{};
    for (int type = 0; type <= 8; ++type) {
        const QString heading = QStringLiteral("(") + f.Caption(301) + QStringLiteral(" : ")
            + f.Item(type) + QStringLiteral(") ");
        QVector<int> rowsOfType;
        for (const int position : order) {
            ports.SetAbsolutePosition(position);
            if (SqlWholeNumber(ports.Value(typeColumn)) == type)
                rowsOfType.push_back(position);
        }
        if (rowsOfType.isEmpty()) {
            PrintLine(heading + GetLangText(2247));
            continue;
        }
        PrintLine(heading);
        gPrintI = 1;
        QString line;
        for (const int position : rowsOfType) {
            ports.SetAbsolutePosition(position);
            const std::optional<qint64> port = Stored(ports, 0, -32768);
            if (!port)
                continue;
            const QString portText = IsPortType853(type) ? f.Tenant1Number(*port)
                                                          : QString::number(*port + 1);
            if (portText.isEmpty())
                continue;
            const std::optional<qint64> state = ByteAt(ports, 2);
            line += QStringLiteral("(") + AlignRight(portText, 4) + QStringLiteral(") ")
                + FillTo(f.Item(state ? *state + 10 : 10), 8);
            if (gPrintI % 5 == 0) {
                PrintLine(line);
                line.clear();
            }
            ++gPrintI;
        }
        if (!line.isEmpty())
            PrintLine(line);
    }
}

void Page854(Frame& f, Recordset& rows)
{
    QString line;
    int caption = 3;
    const int count = rows.RecordCount();
    rows.MoveFirst();
    for (int i = 0; i < count && !rows.Eof(); ++i, rows.MoveNext()) {
        const std::optional<qint64> hour = ByteAt(rows, 0);
        const std::optional<qint64> minute = ByteAt(rows, 1);
        const QString time = hour && minute ? TwoDigits(*hour) + QStringLiteral(":") + TwoDigits(*minute)
                                            : QString();
        line += f.Caption(caption++) + QStringLiteral("(") + FillTo(FillTo(time, 5) + QStringLiteral(")"), 7);
    }
    PrintLine(line);
}

// ---- 856, 859, 860 ------------------------------------------------------------------------

// One date-time group of 856: caption, month-day, hour:minute. The first unset value (255,
// or a number no byte holds, as the sheet reads it) ends the group with text 9231; a value
// out of its piece's range shows question marks.
QString DateTimeGroup(const Recordset& rs, const QString& caption, int first)
{
    QString text = caption + QStringLiteral(": ");
    struct Piece {
        qint64 highest;
        const char* after;
    };
    static constexpr Piece kPieces[] = {{12, "-"}, {31, "  "}, {23, ":"}, {59, ""}};
    for (int i = 0; i < 4; ++i) {
        const std::optional<qint64> value = NumberFromValue(Field(rs, first + i));
        if (value && (*value == 255 || !kByteColumn.Holds(*value)))
            return text + GetLangText(9231);
        const bool shown = value && *value >= 0 && *value <= kPieces[i].highest;
        text += shown ? TwoDigits(*value) : QStringLiteral("??");
        text += QLatin1String(kPieces[i].after);
    }
    return text + QString(5, QLatin1Char(' '));
}

void Page856(Frame& f, Recordset& entries)
{
    const std::optional<int> lastPort = LastPortOfSystemKind(gSystemKind);
    const QString startCaption = f.Caption(2);
    const QString endCaption = f.Caption(6);
    // The table's rows (read in table order) as "ORDER BY entry_no" gives them.
    const QVector<int> order = RowsInOrderOf(entries, {entries.FieldIndex(QStringLiteral("entry_no"))});
    if (order.size() != entries.RecordCount())
        throw PrintStop{};
    for (const int position : order) {
        entries.SetAbsolutePosition(position);
        const std::optional<qint64> port = Stored(entries, 0, -32768);
        if (!port)
            continue;
        const std::optional<qint64> entry = NumberFromValue(Field(entries, 1));
        QString who;
        if (lastPort && *port > *lastPort) {
            who = QStringLiteral("OMBRI");
        } else {
            who = f.Tenant1Number(*port);
            if (who.isEmpty())
                who = GetLangText(9183);
        }
        PrintLine(QStringLiteral("(") + AlignRight(entry ? QString::number(*entry + 1) : QString(), 2)
                + QStringLiteral(": ") + who + QStringLiteral(" )"));
        PrintLine(QString(5, QLatin1Char(' ')) + DateTimeGroup(entries, startCaption, 2)
                + DateTimeGroup(entries, endCaption, 6));
    }
}

void Page859(Frame& f, Recordset& record)
{
    Recordset cards = OpenCardFamily();
    record.MoveFirst();
    static constexpr int kNoCardPart[] = {0, 1, 6, 10, 11, 15, 16};
    for (int p = 0; p < 20; ++p) {
        if (p == 5)
            continue;
        QString cardPart;
        if (std::find(std::begin(kNoCardPart), std::end(kNoCardPart), p) != std::end(kNoCardPart)) {
            cardPart = QString(10, QLatin1Char(' '));
        } else {
            const std::optional<qint64> id = ByteAt(record, p);
            const std::optional<QString> name = id ? CardName(cards, int(*id)) : std::nullopt;
            cardPart = FillTo(name.value_or(GetLangText(10000)), 10);
        }
        const int versionAt = p == 0 && IsThreeCabinetKind(gSystemKind) ? 25 : p + 20;
        const std::optional<qint64> version = ByteAt(record, versionAt);
        QString versionText = GetLangText(9183);
        if (version)
            versionText = (*version >= 0 && *version < 10 ? QStringLiteral("V0") : QStringLiteral("V"))
                + QString::number(*version);
        PrintLine(FillTo(f.Caption(5 + 3 * p), 17) + QStringLiteral(": ") + cardPart + f.Caption(3)
                + QStringLiteral(": ") + versionText);
    }
}

void Page860(Frame& f, Recordset& record)
{
    record.MoveFirst();
    // Item offset of the value in columns 0-5, and the item of an unset value.
    static constexpr int kItemBase[] = {0, 0, 10, 15, 5, 15};
    for (int k = 2; k <= 9; ++k) {
        const int column = k - 2;
        const std::optional<qint64> value = ByteAt(record, column);
        QString text;
        if (column < 6)
            text = f.Item(value ? *value + kItemBase[column] : kItemBase[column]);
        else if (value)
            text = QString::number(*value);
        PrintLine(FillTo(QStringLiteral(" ") + f.Caption(k), 38) + QStringLiteral(": ") + text);
    }
}

}  // namespace

void PrintFileMmc850(Recordset& rows, std::int16_t& mmc)
{
    try {
        Frame f(OpenPrintTexts(mmc));
        f.plan = &KeptPrintPlan();
        rows.MoveLast();
        rows.MoveFirst();
        gPrintI = 1;
        switch (mmc) {
        case 850: Page850(f, rows); break;
        case 851: Page851(f); break;
        case 852: Page852(f); break;
        case 853: Page853(f, rows); break;
        case 854: Page854(f, rows); break;
        case 856: Page856(f, rows); break;
        case 859: Page859(f, rows); break;
        case 860: Page860(f, rows); break;
        default: break;
        }
    } catch (const PrintStop&) {
        // The section ends here; what was written stays.
    }
}

}  // namespace tlm
