// Saving the card configuration sheet: the card of each slot whose card changed written
// into its row of table 999 from the card map, the device of each port whose device
// changed written into tables 9991 and 724 from the port map, the flags the user changed
// in the flag column stored as card_flag; everything else stays as stored. The station
// numbers of ports that a card change freed are emptied first, in the same transaction, and
// what the default rules say hangs on a card (the rows of its slot and ports, the plan
// devices those rows gave) goes with the card.

#include "mmc/900/CardSheet.h"

#include "core/DefaultRows.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CardLayoutRule.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QHash>
#include <QSet>

#include <map>
#include <optional>

namespace tlm {

namespace {

constexpr int kColFlag = 2;
constexpr int kFlagSet = 1;

// The last port whose device a save writes, by system kind.
int LastSavedPort(int systemKind)
{
    if ((systemKind >= 1 && systemKind <= 4) || (systemKind >= 30 && systemKind <= 33))
        return 199;
    if (IsThreeCabinetKind(systemKind))
        return 599;
    if (systemKind >= 9 && systemKind <= 16)
        return 117;
    if (systemKind == 17 || systemKind == 18)
        return 15;
    if (systemKind == 21)
        return 37;
    return 0;
}

int SlotKey(int cabinet, int slot) { return cabinet * 100 + slot; }

// A stored card or device id as the maps read it (CardMaps.cpp): Null, a text that is no
// number and values outside 0-255 are empty.
std::uint8_t MapIdOf(const QVariant& value)
{
    const std::optional<qint64> id = NumberFromValue(value);
    if (!id || *id < 0 || *id > 255)
        return 255;
    return static_cast<std::uint8_t>(*id);
}

// The first row (rowid and values) of each port 0..lastPort of a table with port_no and
// device, in table order.
struct PortRow {
    qint64 rowid = 0;
    QVariant device;
};
std::optional<QHash<int, PortRow>> FirstPortRows(const QString& table, int lastPort)
{
    QHash<int, PortRow> first;
    gSql = QStringLiteral("SELECT rowid, port_no, device FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(table));
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&first, lastPort](const QueryRow& row) {
        const std::optional<qint64> port = NumberFromValue(row.Value(1));
        if (port && *port >= 0 && *port <= lastPort && !first.contains(int(*port)))
            first.insert(int(*port), {row.Integer(0), row.Value(2)});
    });
    if (!read)
        return std::nullopt;
    return first;
}

}  // namespace

bool SaveCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    (void)mmc;
    (void)tenantIndex;
    if (!gCustomerDb.IsOpen())
        return false;

    const QString slotTable = Database::QuoteIdentifier(QStringLiteral("999"));
    const QStringList columns = gCustomerDb.ColumnNames(QStringLiteral("999"));
    const bool hasFlag = columns.contains(QStringLiteral("card_flag"), Qt::CaseInsensitive);

    // The first row of each slot as stored (the row the maps were read from).
    struct SlotRow {
        qint64 rowid = 0;
        QVariant card;
        QVariant flag;
    };
    QHash<int, SlotRow> stored;
    gSql = QStringLiteral("SELECT rowid, cabinet_no, slot_no, card_id, %1 FROM %2 ORDER BY rowid")
               .arg(hasFlag ? QStringLiteral("card_flag") : QStringLiteral("NULL"), slotTable);
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&stored](const QueryRow& row) {
        const std::optional<qint64> cabinet = NumberFromValue(row.Value(1));
        const std::optional<qint64> slot = NumberFromValue(row.Value(2));
        if (!cabinet || !slot || *cabinet < 0 || *cabinet >= kCabinets || *slot < 0 ||
            *slot >= kSlotsPerCabinet)
            return;
        const int key = SlotKey(int(*cabinet), int(*slot));
        if (!stored.contains(key))
            stored.insert(key, {row.Integer(0), row.Value(3), row.Value(4)});
    });
    if (!read)
        return false;

    // The flags the user changed in the flag column of the cabinet shown, in table
    // numbering. A flag that is no item text refuses the save before anything is written.
    const int cabinets = CardCabinets(gSystemKind);
    const int shown = groupIndex >= 0 && groupIndex < cabinets ? groupIndex : 0;
    const bool storeFlags = gDbVersion >= 209 && hasFlag;
    QHash<int, int> flags;  // table slot -> flag
    if (storeFlags) {
        const frmChild* sheet = ActiveSheet();
        if (sheet && sheet->grdForm && sheet->grdForm->Cols() > kColFlag) {
            FlexGrid& grid = *sheet->grdForm;
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row) {
                const int sheetSlot = row - 1;
                if (sheetSlot < 0 || sheetSlot >= kSlotsPerCabinet || !grid.CellEdited(row, kColFlag))
                    continue;
                const std::optional<int> flag = CodedCellId(grid, row, kColFlag, 0, kFlagSet);
                if (!flag)
                    return false;
                flags.insert(TableSlotOfSheetSlot(gSystemKind, shown, sheetSlot), *flag == kFlagSet ? 1 : 0);
            }
        }
    }

    // The station numbers of ports freed by card changes go first.
    if (!ApplyFreedPorts(gCustomerDb))
        return false;

    // A slot whose card (or flag) the user changed is written in its row, in place; the
    // other rows, and rows of places the sheet doesn't show, stay as they are.
    QSet<std::pair<int, int>> placedCards;  // places given a card by this save
    std::map<std::pair<int, int>, int> cardsBefore;  // places whose card this save changed, with the card before
    for (int cabinet = 0; cabinet < cabinets; ++cabinet) {
        for (int slot = 0; slot < kSlotsPerCabinet; ++slot) {
            const int card = gSlotCards[cabinet][SheetSlotOfTableSlot(gSystemKind, cabinet, slot)];
            const auto found = stored.constFind(SlotKey(cabinet, slot));
            const std::optional<int> flag =
                cabinet == shown && flags.contains(slot) ? std::optional<int>(flags.value(slot)) : std::nullopt;
            if (found == stored.constEnd()) {
                if (card == kNoCard && !flag)
                    continue;
                QString insert = QStringLiteral("INSERT INTO %1 (cabinet_no, slot_no, card_id").arg(slotTable);
                QString values = QStringLiteral("?, ?, ?");
                SqlParams params{cabinet, slot, card};
                if (flag) {
                    insert += QStringLiteral(", card_flag");
                    values += QStringLiteral(", ?");
                    params.append(*flag);
                }
                gSql = insert + QStringLiteral(") VALUES (") + values + QLatin1Char(')');
                if (!gCustomerDb.Execute(gSql, params))
                    return false;
                if (card != kNoCard) {
                    placedCards.insert({cabinet, slot});
                    cardsBefore.emplace(std::pair{cabinet, slot}, kNoCard);
                }
                continue;
            }
            if (card != MapIdOf(found->card)) {
                gSql = QStringLiteral("UPDATE %1 SET card_id = ? WHERE rowid = ?").arg(slotTable);
                if (!gCustomerDb.Execute(gSql, {card, found->rowid}))
                    return false;
                if (card != kNoCard)
                    placedCards.insert({cabinet, slot});
                cardsBefore.emplace(std::pair{cabinet, slot}, MapIdOf(found->card));
            }
            if (flag && NumberFromValue(found->flag) != std::optional<qint64>(*flag)) {
                gSql = QStringLiteral("UPDATE %1 SET card_flag = ? WHERE rowid = ?").arg(slotTable);
                if (!gCustomerDb.Execute(gSql, {*flag, found->rowid}))
                    return false;
            }
        }
    }

    // The device of each port whose device the sheet changed, in the first row of the port
    // in either table; a port without a row is passed over, and a port whose device is as
    // table 9991 gave it keeps its rows as they are.
    const int lastPort = LastSavedPort(gSystemKind);
    const std::optional<QHash<int, PortRow>> portRows = FirstPortRows(QStringLiteral("9991"), lastPort);
    const std::optional<QHash<int, PortRow>> stationRows = FirstPortRows(QStringLiteral("724"), lastPort);
    if (!portRows || !stationRows)
        return false;
    QSet<int> changedPorts;
    for (int port = 0; port <= lastPort; ++port) {
        const int device = gPortDevices[port];
        const auto found = portRows->constFind(port);
        if (found != portRows->constEnd() && device == MapIdOf(found->device))
            continue;
        if (found == portRows->constEnd() && device == kNoDevice)
            continue;
        changedPorts.insert(port);
        for (const auto& [table, rows] : {std::pair{QStringLiteral("9991"), &*portRows},
                                          std::pair{QStringLiteral("724"), &*stationRows}}) {
            const auto row = rows->constFind(port);
            if (row == rows->constEnd())
                continue;
            gSql = QStringLiteral("UPDATE %1 SET device = ? WHERE rowid = ?").arg(Database::QuoteIdentifier(table));
            if (!gCustomerDb.Execute(gSql, {device, row->rowid}))
                return false;
        }
    }

    // What hangs on the cards taken away goes: the rows of their slots and ports (those of
    // the ports a card keeps in 803 stay), and the plan devices their rows gave; then the
    // cards placed get their own default rows, and so do the ports whose device changed
    // (a new card's ports), where their tables have none.
    QSet<int> freedDevices;
    if (!RemoveDefaultRowsOfCards(gCustomerDb, cardsBefore, &freedDevices)
        || !AddDefaultRowsOfPorts(gCustomerDb, changedPorts, placedCards))
        return false;

    // Once committed, the freed ports are cleaned (a later save must not clean them again),
    // and the port map follows the devices the rows taken away gave.
    AfterSaveCommit([freedDevices] {
        ForgetFreedPorts();
        for (int port : freedDevices)
            if (port >= 0 && port < int(gPortDevices.size()))
                gPortDevices[std::size_t(port)] = kNoDevice;
    });
    return true;
}

}  // namespace tlm
