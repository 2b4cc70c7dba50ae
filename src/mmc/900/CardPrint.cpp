// The card configuration in the print file: a line per slot of table 999 with its card,
// and under a slot with a card the devices of its ports from table 9991, three to a line.

#include "mmc/900/CardSheet.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintFile.h"

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

constexpr int kTextCabinet = 227;
constexpr int kTextSlot = 228;
constexpr int kTextPortList = 9012;
constexpr int kTextNone = 10000;
constexpr int kEntryWidth = 22;
constexpr int kEntriesPerLine = 3;
// Counted from 0 as in table 999, so it is the slot printed as 10.
constexpr int kFirstOptionSlot = 9;
constexpr int kOptionPorts = 192;  // first option-card port of a cabinet's block
constexpr int kPortsPerCabinet = 200;

// Name (column 1) of the first row whose column 0 is the id; the id itself when no row
// has it.
QString NameOf(Recordset& rows, qint64 id)
{
    // Falling back to the id keeps a card or device that has no definition visible in the print.
    if (rows.IsOpen() && rows.RecordCount() > 0 &&
        rows.FindFirst([id](const Recordset& r) { return NumberAt(r, 0) == id; }))
        return rows.Text(1).trimmed();
    return QString::number(id);
}

// A card or device id that is set: not Null, not 255.
std::optional<qint64> SetId(const Recordset& row, int index)
{
    const std::optional<qint64> id = NumberAt(row, index);
    if (!id || *id == 255)
        return std::nullopt;
    return id;
}

// Writes the port list of a slot; nothing when the query yields no row. False when a
// write (or the query) failed.
bool WritePortList(Recordset& devices, const CardPortRows& query, int positionColumn)
{
    // An empty statement is how OwnPortRowsOfCard says there is nothing to list. It counts as
    // success, so the print goes on with the next slot.
    if (query.sql.isEmpty())
        return true;
    gSql = query.sql;
    Recordset ports = gCustomerDb.OpenQuery(gSql, query.params);
    if (!ports.IsOpen())
        return false;
    if (ports.RecordCount() == 0)
        return true;
    QString line = QStringLiteral(" ") + GetLangText(kTextPortList) + QStringLiteral(": ");
    int pending = 0;
    int k = 0;
    for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
        // Stored positions count from 0 and printed ones from 1, so 0 prints as (01) and 9 as
        // (10). The caller names the column because one kind of list numbers by port_no and the
        // other by the port within the slot.
        const qint64 number = NumberAt(ports, positionColumn).value_or(0) + 1;
        const std::optional<qint64> device = SetId(ports, 1);
        const QString name = device ? NameOf(devices, *device) : GetLangText(kTextNone);
        const QString prefix = (number < 10 ? QStringLiteral("(0") : QStringLiteral("("))
                               + QString::number(number) + QStringLiteral(") ");
        line += FillTo(prefix + name, kEntryWidth);
        ++pending;
        // The variable k counts all entries, pending those not yet written. Seven ports give lines
        // of three, three and one.
        if (++k % kEntriesPerLine == 0) {
            if (!PrintFileWriteLine(line))
                return false;
            // Later lines start with blanks in place of the heading.
            line = QString(7, QLatin1Char(' '));
            pending = 0;
        }
    }
    // With pending at 0 the line holds nothing but its indent or was never added to, so it isn't
    // written. Six ports therefore end after two lines.
    return pending == 0 || PrintFileWriteLine(line);
}

// "( CAB1-SLOT03 : name )" with the texts of the language in use.
bool WriteSlotLine(qint64 cabinet, const QString& slot, const QString& name)
{
    // The cabinet is passed as stored and raised by one here, while the slot arrives as finished
    // text, already counted from 1.
    return PrintFileWriteLine(QStringLiteral("( ") + GetLangText(kTextCabinet)
                              + QString::number(cabinet + 1) + QStringLiteral("-")
                              + GetLangText(kTextSlot) + slot + QStringLiteral(" : ") + name
                              + QStringLiteral(" )"));
}

}  // namespace

// Finds the card's port count by its name, then builds the query for the ports that belong to the
// card. The result is empty when the name is unknown, the count isn't positive, or the card is an
// option card without ports of its own.
CardPortRows OwnPortRowsOfCard(int cabinet, int tableSlot, const QString& cardName)
{
    qint64 count = 0;
    gSql = QStringLiteral("SELECT card_name, port_count FROM card_define WHERE syskind = ? ORDER BY rowid");
    gSheetInfoDb.ReadRows(gSql, {CardFamily(gSystemKind)}, [&](const QueryRow& row) {
        // The first card of that name with a count above 0 decides. A Null or negative count
        // becomes 0, which leaves the search open for a later row.
        if (count == 0 && row.Text(0).trimmed().compare(cardName.trimmed(), Qt::CaseInsensitive) == 0)
            count = std::max<qint64>(NumberFromValue(row.Value(1)).value_or(0), 0);
    });
    if (count == 0)
        return {};
    const QString portTable = Database::QuoteIdentifier(QStringLiteral("9991"));
    // Below the option slots, the cabinet and slot columns tell whose port a row is. The count
    // limits the list: a card with 16 ports gets ports 0 to 15, and rows beyond that aren't
    // listed.
    if (tableSlot < kFirstOptionSlot)
        return {QStringLiteral("SELECT * FROM %1 WHERE cabinet = ? AND slot = ? AND port < ? ORDER BY port").arg(portTable),
                {cabinet, tableSlot, count}};
    // In the option slots, a card of another name gets its slot line but no port list.
    if (cardName.trimmed() != QLatin1String("MISC"))
        return {};
    const qint64 first = qint64(kPortsPerCabinet) * cabinet + kOptionPorts;
    // The range stops at the end of the cabinet's block. In cabinet 1 it starts at 392, so 8 ports
    // end at 399, and 12 ports would end there as well instead of running into cabinet 2.
    const qint64 last = std::min(first + count, qint64(kPortsPerCabinet) * (cabinet + 1)) - 1;
    return {QStringLiteral("SELECT * FROM %1 WHERE port_no >= ? AND port_no <= ? ORDER BY port, port_no").arg(portTable),
            {first, last}};
}

// Reads rows by position: column 0 is the cabinet, 1 the slot, 2 the card. The first failed write
// or port query ends the print with false.
bool PrintFileCardSheet(Recordset& rows, std::int16_t& mmc)
{
    (void)mmc;
    gSql = QStringLiteral("SELECT * FROM card_define WHERE syskind = ?");
    Recordset cards = gSheetInfoDb.OpenQuery(gSql, {CardFamily(gSystemKind)});
    gSql = QStringLiteral("SELECT * FROM device_define");
    Recordset devices = gSheetInfoDb.OpenQuery(gSql);
    const QString portTable = Database::QuoteIdentifier(QStringLiteral("9991"));

    if (gSystemKind == 17 || gSystemKind == 18) {
        // Four slots of four ports, whatever the cabinet.
        for (int slot = 0; slot <= 3; ++slot) {
            // The search starts anew for each slot, so the lines come out in slot order whatever
            // the order of the rows.
            if (!rows.FindFirst([slot](const Recordset& r) { return NumberAt(r, 1) == slot; }))
                continue;
            const std::optional<qint64> card = SetId(rows, 2);
            const QString name = card ? NameOf(cards, *card) : GetLangText(kTextNone);
            if (!WriteSlotLine(NumberAt(rows, 0).value_or(0), QString::number(slot + 1), name))
                return false;
            if (!card)
                continue;
            // Slot 2 covers ports 8 to 11. They are numbered by column 0, port_no, so they print
            // as (09) to (12) and the numbers run on from slot to slot.
            const CardPortRows query{
                QStringLiteral("SELECT * FROM %1 WHERE port_no >= ? AND port_no <= ? ORDER BY port_no")
                    .arg(portTable),
                {4 * slot, 4 * slot + 3}};
            if (!WritePortList(devices, query, 0))
                return false;
        }
        return true;
    }

    // All three cabinets are tried whatever the kind; a place without a row prints nothing. Slots
    // are in table numbering, not in the order of the sheet.
    for (int cabinet = 0; cabinet <= 2; ++cabinet) {
        for (int slot = 0; slot <= 11; ++slot) {
            if (!rows.FindFirst([cabinet, slot](const Recordset& r) {
                    return NumberAt(r, 0) == cabinet && NumberAt(r, 1) == slot;
                }))
                continue;
            const std::optional<qint64> card = SetId(rows, 2);
            const QString name = card ? NameOf(cards, *card) : GetLangText(kTextNone);
            // Two digits with a leading zero: slot 2 prints as 03.
            const QString number = QStringLiteral("%1").arg(slot + 1, 2, 10, QLatin1Char('0'));
            if (!WriteSlotLine(cabinet, number, name))
                return false;
            // An empty slot still has its line, with the text for none, but no port list.
            if (!card)
                continue;
            // The card is looked up again by the name just printed. One missing from card_define
            // was printed as its number, so it gets no port list unless a card bears that number
            // as its name. Column 4 is the port within the slot, so outside the option slots the
            // numbers start afresh for each card.
            if (!WritePortList(devices, OwnPortRowsOfCard(cabinet, slot, name), 4))
                return false;
        }
    }
    return true;
}

}  // namespace tlm
