// The card and port maps of the card configuration sheet, read from tables 999 and 9991,
// and the rows the tables lack added on the way.

#include "mmc/900/CardSheet.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "sheet/SecondaryGrid.h"

#include <QHash>
#include <QVector>

#include <optional>

namespace tlm {

namespace {

// The language text that says the card tables could not be completed.
constexpr int kTextMapRepairFailed = 2566;
constexpr int kTextDatabaseFile = 2411;

// Size of a cabinet's block of card ports. Dividing a port number by it gives the cabinet, and the
// remainder gives the place inside the cabinet.
constexpr int kCardPortsPerCabinet = 200;
// The extra ports start right after the last card port: at 200 after one block of 200, at 600
// after three. The two ranges must not overlap, since card ports and extra ports get their missing
// rows by different rules.
constexpr int kSingleExtraFirst = 200;
constexpr int kSingleExtraLast = 383;
constexpr int kMultiExtraFirst = 600;
constexpr int kMultiExtraLast = 959;

// A stored card or device id as the maps hold it: Null, text that is no number and
// values outside 0-255 are empty.
std::uint8_t MapId(const QVariant& value)
{
    const std::optional<qint64> id = NumberFromValue(value);
    // The range is tested before the cast because a byte would wrap: 256 would turn into id 0.
    if (!id || *id < 0 || *id > 255)
        return 255;
    return static_cast<std::uint8_t>(*id);
}

const QString& SlotTable()
{
    static const QString name = Database::QuoteIdentifier(QStringLiteral("999"));
    return name;
}

const QString& PortTable()
{
    static const QString name = Database::QuoteIdentifier(QStringLiteral("9991"));
    return name;
}

// Slots of the kind's cabinets: the first row of each (cabinet, table slot) in the order
// of "ORDER BY cabinet_no,slot_no" fills the map element the slot is listed at; a missing
// row is added, a Null card_id rewritten.
bool LoadSlotCards()
{
    struct SlotRow {
        qint64 rowid = 0;
        QVariant card;
    };
    QHash<int, SlotRow> first;  // cabinet * 100 + slot
    // The rowid as last sort key settles which of several rows for the same slot counts as the
    // first.
    gSql = QStringLiteral("SELECT rowid, cabinet_no, slot_no, card_id FROM %1 "
                          "ORDER BY cabinet_no, slot_no, rowid")
               .arg(SlotTable());
    // All rows are collected before the loop below inserts or updates, so the table isn't changed
    // while it is being read.
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&first](const QueryRow& row) {
        const std::optional<qint64> cabinet = NumberFromValue(row.Value(1));
        const std::optional<qint64> slot = NumberFromValue(row.Value(2));
        // Rows outside cabinets 0-2 and slots 0-11 are passed over and stay in the table.
        if (!cabinet || !slot || *cabinet < 0 || *cabinet > 2 || *slot < 0 || *slot > 11)
            return;
        // Slots stay below 100, so no two places share a key: cabinet 1, slot 3 is 103.
        const int key = int(*cabinet) * 100 + int(*slot);
        if (!first.contains(key))
            first.insert(key, {row.Integer(0), row.Value(3)});
    });
    if (!read)
        return false;

    const int cabinets = CardCabinets(gSystemKind);
    for (int cabinet = 0; cabinet < cabinets; ++cabinet) {
        for (int slot = 0; slot < kSlotsPerCabinet; ++slot) {
            // The map is indexed by sheet slot and the rows by table slot. In cabinet 0 of a
            // three-cabinet kind, the card of table slot 8 goes into element 11.
            const int element = SheetSlotOfTableSlot(gSystemKind, cabinet, slot);
            const auto found = first.constFind(cabinet * 100 + slot);
            if (found == first.constEnd()) {
                gSql = QStringLiteral("INSERT INTO %1 (cabinet_no, slot_no, card_id) VALUES (?, ?, ?)")
                           .arg(SlotTable());
                if (!gCustomerDb.Execute(gSql, {cabinet, slot, int(kNoCard)}))
                    return false;
                gSlotCards[cabinet][element] = kNoCard;
            } else if (!found->card.isValid() || found->card.isNull()) {
                // The update goes by rowid, so further rows for the same slot keep their values.
                gSql = QStringLiteral("UPDATE %1 SET card_id = ? WHERE rowid = ?").arg(SlotTable());
                if (!gCustomerDb.Execute(gSql, {int(kNoCard), found->rowid}))
                    return false;
                gSlotCards[cabinet][element] = kNoCard;
            } else {
                // Text that is no number and values out of range count as empty in the map, but
                // unlike Null they aren't rewritten in the table.
                gSlotCards[cabinet][element] = MapId(found->card);
            }
        }
    }
    return true;
}

// Ports 0 to lastCardPort fill gPortDevices (a row with a Null device stays as it is);
// the extra ports only get their rows when they have none.
bool LoadPortDevices(int lastCardPort, bool singleCabinet)
{
    QHash<int, QVariant> first;  // port -> device of its first row
    gSql = QStringLiteral("SELECT port_no, device FROM %1 ORDER BY port_no, rowid").arg(PortTable());
    const bool read = gCustomerDb.ReadRows(gSql, {}, [&first](const QueryRow& row) {
        const std::optional<qint64> port = NumberFromValue(row.Value(0));
        // The limit is the highest port of either layout, so this one lookup serves both the card
        // ports and the extra ports below.
        if (port && *port >= 0 && *port <= kMultiExtraLast && !first.contains(int(*port)))
            first.insert(int(*port), row.Value(1));
    });
    if (!read)
        return false;

    gSql = QStringLiteral("INSERT INTO %1 (port_no, device, cabinet, slot, port) VALUES (?, ?, ?, ?, ?)")
               .arg(PortTable());
    const QString insert = gSql;
    for (int port = 0; port <= lastCardPort; ++port) {
        const auto found = first.constFind(port);
        if (found == first.constEnd()) {
            const PortPlace place = DefaultCardPortPlace(port);
            if (!gCustomerDb.Execute(insert, {port, int(kNoDevice), place.cabinet, place.slot, place.port}))
                return false;
            gPortDevices[port] = kNoDevice;
        } else {
            gPortDevices[port] = MapId(found.value());
        }
    }
    const int firstExtra = singleCabinet ? kSingleExtraFirst : kMultiExtraFirst;
    const int lastExtra = singleCabinet ? kSingleExtraLast : kMultiExtraLast;
    // These ports don't go into gPortDevices; an existing row is kept whatever device it holds.
    for (int port = firstExtra; port <= lastExtra; ++port) {
        if (first.contains(port))
            continue;
        const PortPlace place = ExtraPortPlace(singleCabinet, port);
        if (!gCustomerDb.Execute(insert, {port, place.device, place.cabinet, place.slot, place.port}))
            return false;
    }
    return true;
}

// Both tables are completed in one transaction, so the added rows are kept together or not at all.
// A closed database returns false without a message, the other failures show one.
bool LoadCardPortMaps(bool singleCabinet)
{
    if (!gCustomerDb.IsOpen())
        return false;
    // Inside a transaction the caller has begun, nothing is committed or rolled back here; after a
    // false result that is up to the caller.
    const bool ownTransaction = !gCustomerDb.InTransaction();
    if (ownTransaction && !gCustomerDb.BeginTransaction()) {
        LangMessageBox(QMessageBox::Critical, kTextMapRepairFailed, kTextDatabaseFile);
        return false;
    }
    // The last card port is 199 for one cabinet and 599 for three.
    const int lastCardPort = singleCabinet ? kCardPortsPerCabinet - 1 : 3 * kCardPortsPerCabinet - 1;
    // When the slots fail, the ports aren't tried.
    bool ok = LoadSlotCards() && LoadPortDevices(lastCardPort, singleCabinet);
    if (ownTransaction) {
        // The result of the commit becomes the result of the load, so a failed commit also leads
        // to the rollback and the message below.
        if (ok)
            ok = gCustomerDb.Commit();
        if (!ok && gCustomerDb.InTransaction())
            gCustomerDb.Rollback();
    }
    if (!ok)
        LangMessageBox(QMessageBox::Critical, kTextMapRepairFailed, kTextDatabaseFile);
    return ok;
}

}  // namespace

int CardCabinets(int systemKind)
{
    return IsThreeCabinetKind(systemKind) ? kCabinets : 1;
}

// In cabinet 0 of a three-cabinet kind, the last four slots are rotated: table slots 8, 9, 10, 11
// become sheet slots 11, 8, 9, 10. Other slots, cabinets and kinds keep their number.
// TableSlotOfSheetSlot is the exact inverse, and the two must change together, or cards would be
// loaded and saved in different slots.
int SheetSlotOfTableSlot(int systemKind, int cabinet, int tableSlot)
{
    if (cabinet != 0 || !IsThreeCabinetKind(systemKind) || tableSlot < 8 || tableSlot > 11)
        return tableSlot;
    return tableSlot == 8 ? 11 : tableSlot - 1;
}

int TableSlotOfSheetSlot(int systemKind, int cabinet, int sheetSlot)
{
    if (cabinet != 0 || !IsThreeCabinetKind(systemKind) || sheetSlot < 8 || sheetSlot > 11)
        return sheetSlot;
    // Undoes the rotation: sheet slot 11 goes back to 8, and 8, 9, 10 to 9, 10, 11.
    return sheetSlot == 11 ? 8 : sheetSlot + 1;
}

// Splits a cabinet's 200 ports into slots 0-2 with 32 ports each, slots 3-8 with 16 each, and 8
// ports in slot 10. Port 317 is cabinet 1 with remainder 117, which gives slot (117 - 48) / 16 = 4
// and port 117 % 16 = 5.
PortPlace DefaultCardPortPlace(int port)
{
    PortPlace place;
    place.device = kNoDevice;
    place.cabinet = port / kCardPortsPerCabinet;
    const int q = port % kCardPortsPerCabinet;
    if (q < 96) {
        place.slot = q / 32;
        place.port = q % 32;
    } else if (q < 192) {
        // The first three slots fill 96 ports, the space of six 16-port slots. Taking off 48 makes
        // up for the three too many, so remainder 96 starts slot 3 and 191 ends slot 8.
        place.slot = (q - 48) / 16;
        place.port = q % 16;
    } else {
        place.slot = 10;
        place.port = q - 192;
    }
    return place;
}

PortPlace ExtraPortPlace(bool singleCabinet, int port)
{
    const int base = singleCabinet ? kSingleExtraFirst : kMultiExtraFirst;
    // Where device 5 gives way to 58, and the first handset port.
    const int firstAnnouncement = singleCabinet ? 224 : 640;
    const int firstHandset = singleCabinet ? 264 : 720;
    const int last = singleCabinet ? kSingleExtraLast : kMultiExtraLast;
    PortPlace place;
    place.device = kNoDevice;
    // A port outside the layout's range comes back with no device.
    if (port < base || port > last)
        return place;
    if (port == base) {
        place = {15, 0, 10, 8};
    } else if (port == base + 1) {
        place = {34, 0, 10, 9};
    } else if (port < firstHandset) {
        // The port within the slot runs on across the change of device: with a single cabinet,
        // port 202 gets 0, port 223 gets 21 with device 5, and port 224 gets 22 with device 58.
        place = {port < firstAnnouncement ? 5 : 58, 0, 12, port - (base + 2)};
    } else {
        // The port within the slot starts again every 32 ports: with a single cabinet, 264 gives
        // 0, 295 gives 31 and 296 gives 0 again.
        place = {65, 0, 11, (port - firstHandset) % 32};
    }
    return place;
}

bool LoadCardPortMapsSingleCabinet()
{
    return LoadCardPortMaps(true);
}

bool LoadCardPortMapsMultiCabinet()
{
    return LoadCardPortMaps(false);
}

}  // namespace tlm
