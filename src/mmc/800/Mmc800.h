#pragma once
// MMC 800-809 and 8071: the system password (801), the MMC access list of the ADMIN mode
// (802), the tenants of card ports (803), the I/O ports (804), the system option record
// (805), the per-type values (807, 8071), the card settings (808) and a single setting
// (809). 800 and 806 have no sheet: their numbers reach the procedures and do nothing.
//
// The procedures of the range hand each MMC to the code of its sheet:
//   Access801.cpp   801, 802       the password (never shown) and the access list
//   Ports803.cpp    803            the tenant of each port of one card
//   IoPorts804.cpp  804            one row of settings per I/O port
//   Options805.cpp  805            the one option record, one sheet row per option
//   Values807.cpp   807, 8071      values per type, and the FX row on its own grid
//   Cards808.cpp    808, 809       settings per card; one setting (its print serves 812)
//   Preview800.cpp  the preview lines of every sheet of 800-829, 8071, 8201 and 8202
// The print-file writer also takes 810-819, of which only 812 writes lines.

#include "platform/Database.h"

#include <QString>

#include <cstdint>

namespace tlm {

struct PrintPreview;

// The OPTION setting that an emptied system password cell stores, and its default.
inline const QString kSystemPasswordValue = QStringLiteral("SYSTEM_PASSWORD");
inline const QString kDefaultSystemPassword = QStringLiteral("2697");
// The setting, trimmed and cut to the four bytes of the column; the default when unset.
QString DefaultSystemPassword();

// Fills the sheet in front from gCustomerDb (gLoadItemRs, gLoadDefaultRs: the MMC's item
// and default rows). 803 takes the cabinet as tenantIndex and the slot as groupIndex.
void LoadSheetMmc800(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// Writes the sheet in front into gCustomerDb (gSaveItemRs, gSaveDefaultRs); false on the
// first failed write or a cell that can't be stored.
bool SaveSheetMmc800(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The print-file section of 800-819 and 8071; rows: every row of the MMC's table (at
// least one).
void PrintFileMmc800(Recordset& rows, std::int16_t& mmc);
// The preview lines of the sheets of 800-829, 8071, 8201 and 8202.
void PrintDataOfMmc_800(PrintPreview& form, std::int16_t& mmc);

// Registers the range's loader, saver, print-file writer and preview formatter. Called from
// the range list (mmc/RangeList.h).
void RegisterMmc800();

}  // namespace tlm
