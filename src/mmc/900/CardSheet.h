#pragma once
// MMC 999: the card configuration sheet. The slot grid holds the card typed into each
// slot, the port grid the device of each port of the slot in focus. Tables 999 (slots)
// and 9991 (ports) keep them in the customer database; while the sheet is open the card
// and port maps of sheet/SecondaryGrid.h are its working copy.
//
//   CardMaps.cpp    the maps filled from the tables, missing rows added
//   CardLoad.cpp    LoadCardSheet, the set-up and command steps
//   CardSave.cpp    SaveCardSheet
//   CardPrint.cpp   PrintFileCardSheet
//
// Slot numbering: the map (and the sheet) list the slots of a cabinet as the table does,
// except in cabinet 0 of the three-cabinet kinds (5-8, 34-37), where table slot 8 is
// listed last (sheet slot 11) and table slots 9-11 are sheet slots 8-10. Every other
// kind has cabinet 0 alone.

#include "platform/Database.h"
#include "sheet/SystemKinds.h"

#include <cstdint>

namespace tlm {

void LoadCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// False when a write failed; the customer tables are then as they were.
bool SaveCardSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Writes MMC 999 into the open print file. rows: every row of table 999 (at least one).
// False when a step failed; what was written stays.
bool PrintFileCardSheet(Recordset& rows, std::int16_t& mmc);

// The rows of table 9991 that hold a card's own ports, ordered by their position on the
// card, for the print file and the preview alike: in slots 0-8 the rows of the card's
// cabinet and table slot at the positions below the card's port count; in the option
// slots 9-11 only a card named "MISC" has ports, the option ports of its cabinet (200 x
// cabinet + 192 on, as many as the card has), whichever option slot holds it. The port
// count is that of the card of the kind's family with the name (0 when there is none).
// An empty query: the card lists no port.
struct CardPortRows {
    QString sql;
    SqlParams params;
};
CardPortRows OwnPortRowsOfCard(int cabinet, int tableSlot, const QString& cardName);

// The set-up and command steps the sheet plugs into the sheet frame.
void InstallCardSheetSteps();

// ---- The maps and the tables behind them ----------------------------------------------

// The card_define family (syskind) of a system kind: 2 for 9-16, 3 for 17-18, 4 for
// 19-20, 5 for 21, else 1.
int CardFamily(int systemKind);
// The cabinets of table 999 for a kind: 3 or 1.
int CardCabinets(int systemKind);
// Sheet slot of a table slot, and the reverse, for a cabinet of the kind.
int SheetSlotOfTableSlot(int systemKind, int cabinet, int tableSlot);
int TableSlotOfSheetSlot(int systemKind, int cabinet, int sheetSlot);

// Where a port sits when table 9991 has no say: the card ports 200 x cabinet + q by q,
// the extra ports after the cabinets' blocks by their fixed rows.
struct PortPlace {
    int device = 255;
    int cabinet = 0;
    int slot = 0;
    int port = 0;
};
PortPlace DefaultCardPortPlace(int port);
// singleCabinet: the extra ports are 200-383, else 600-959. Ports outside give device 255
// at cabinet 0, slot 0, position 0.
PortPlace ExtraPortPlace(bool singleCabinet, int port);

// Fill gSlotCards and gPortDevices from tables 999 and 9991 of gCustomerDb and add the
// rows either table lacks (slots with no card, ports with no device, the extra ports with
// their fixed devices); a Null card_id is rewritten as 255. An id outside 0-255 (or not a
// number) is read as empty. The rows go in in one transaction of their own (or the
// caller's, when one is open); when a write fails they are all taken back, the failure is
// reported, and false is returned with the maps as far as they were read.
// Single: cabinet 0, ports 0-199 (kinds 30-33). Multi: the cabinets of the kind, ports
// 0-599.
bool LoadCardPortMapsSingleCabinet();
bool LoadCardPortMapsMultiCabinet();

}  // namespace tlm
