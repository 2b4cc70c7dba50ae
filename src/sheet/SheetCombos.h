#pragma once
// The set-up of a sheet before its loader runs: the group selector's entries (and for
// some MMCs the tenant selector's), the selectors' enabled state, and the in-memory
// tables the MMC's loader reads.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QComboBox;

namespace tlm {

class frmChild;

// Fills the selectors of the active sheet for the MMC. Works on ActiveSheet(); with no
// sheet in front it does nothing. MMC 324 and 862 write the group index they chose back
// into groupIndex (and lblIndex2); MMC 803 ends by choosing its first slot, which loads
// the sheet through the group selector's Click.
void FillSheetCombos(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// ---- Set-up steps that belong to the MMC ranges ---------------------------------------
// Each range that keeps an in-memory table for its loader installs its step here when it
// is built; until then the step is empty and the sheet is set up without it.
struct SheetSetupSteps {
    // MMC 722: the station key list, one element per station number listed in the group
    // selector (in list order) for the tenant index given.
    std::function<void(std::int16_t tenantIndex, const QStringList& stations)> stationKeySets;
    // MMC 723: appends the keyset types to the group selector of the sheet and builds the
    // keyset type list.
    std::function<void(frmChild& sheet)> keySetTypes;
    // MMC 724: appends one group entry per port group to the sheet's group selector and
    // rebuilds the port copy of the numbering plan.
    std::function<void(frmChild& sheet)> numberingPlan;
    // MMC 999: the card and port maps from tables 999 and 9991, for systems of one
    // cabinet (kinds 30-33) and of several cabinets (every other kind).
    std::function<void()> loadCardPortMapsSingleCabinet;
    std::function<void()> loadCardPortMapsMultiCabinet;
};
inline SheetSetupSteps gSheetSetupSteps;

// The dynamic property of a sheet of MMC 304, 314 or 433 that tells its loader the frame
// has just listed the sheet's positions in gPortBitTable: a number that grows with each
// listing.
inline constexpr char kPortBitListingProperty[] = "portBitListing";

// ---- Helpers shared with the selectors -------------------------------------------------

// Adds an entry to a list kept in ascending text order, case ignored; an entry equal to
// one already there goes after it.
void AddSortedEntry(QComboBox* list, const QString& entry);

// The group selector of MMC 324 (card 59) or 862 (card 23) for a cabinet: the slots that
// hold the card, as slot number + 1, in slot order. With slots: enabled, first entry shown,
// groupIndex and lblIndex2 set to that slot (from 0). Without: emptied and disabled, the
// group index left alone.
void FillCardSlotSelector(frmChild& sheet, std::int16_t mmc, std::int16_t cabinet,
                          std::int16_t& groupIndex);

// The MMC 803 slot list of a cabinet: the occupied slots 0-8 (slot 8 of cabinet 0 left
// out on system kinds 5-8 and 34-37), as slot number + 1. True when at least one slot was
// listed; the selector is emptied first, and its entries are left as found (no "1" added).
bool FillOccupiedSlotList(frmChild& sheet, std::int16_t cabinet);

}  // namespace tlm
