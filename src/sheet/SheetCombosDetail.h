#pragma once
// Internal to the sheet set-up (SheetCombos*.cpp): the reference rows the generic half
// hands to the per-MMC half, and small helpers both halves use.

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QComboBox;

namespace tlm {

class frmChild;

namespace combos {

// What the generic half found and opened for the MMC.
struct SetupRows {
    bool exceptionFound = false;  // an applicable excep_info row exists
    int listKind = -1;
    QString listRange;            // list_range of that row, untrimmed
    Recordset itemInfo;           // SELECT * FROM item_info WHERE mmc_no = MMC
    Recordset mmcText;            // SELECT * FROM mmc_text WHERE mmc_no = MMC
    bool groupListed = false;     // the group selector already holds FixedGroupList(MMC)
};

// True when the reference row the recordset stands on applies to the open data (its
// trimmed country, System and Version columns; a Null one never applies).
bool RowApplies(const Recordset& rs);
// Moves rs to the first row with mmc_no = mmc that applies; false (rs left where the
// search found nothing) when none does.
bool FindApplicableMmcRow(Recordset& rs, int mmc);
// The number a text begins with, blanks ignored, 0 when it begins with none.
int LeadingNumber(const QString& text);
// Number of characters from..from+count-1 (1-based) of a list_range text.
int RangePart(const QString& listRange, int from, int count);

// Empties a selector without raising its handlers.
void ClearSelector(QComboBox* box);
// Appends an entry without raising the selector's handlers.
void AddEntry(QComboBox* box, const QString& entry);
// Appends entries at once (one change of the list, not one per entry), as AddEntry would
// one after the other.
void AddEntries(QComboBox* box, const QStringList& entries);
// Leaves the selector holding these entries with none shown, as ClearSelector then
// AddEntries would; a selector that holds these entries already keeps them (the same list
// is set again at every opening of a sheet, and filling a long one costs more than reading
// it).
void SetEntries(QComboBox* box, const QStringList& entries);
// Shows the first entry (empty text when the list is empty) without raising handlers.
void ShowFirstEntry(QComboBox* box);

// The fixed group list of the MMCs whose group selector lists numbers and "All" (3041, 3141,
// 4331, 823) and of 701 (its five pages), empty for every other MMC.
QStringList FixedGroupList(std::int16_t mmc);

// The per-MMC half. False when the MMC's case ends the set-up by itself (the common end
// then does not run).
bool FillSheetCombosForMmc(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex,
                           std::int16_t& groupIndex, SetupRows& rows);

}  // namespace combos
}  // namespace tlm
