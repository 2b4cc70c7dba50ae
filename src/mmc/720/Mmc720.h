#pragma once
// MMC 720-729 and 7261: the dial numbering plan (724), key programming per station (722)
// and per keyset type (723), the per-tenant tables (725, 726, 7261), the card and slot
// view (727), CLIP translation (728) and the rate table (729).
//
// LoadSheetMmc720 / SaveSheetMmc720 hand each MMC to the code of its sheet:
//   Mmc722.cpp  722, 723        Mmc724.cpp  724
//   Mmc725.cpp  725, 726, 7261  Mmc727.cpp  727     Mmc728.cpp  728, 729

#include <cstdint>

namespace tlm {

class frmChild;

void LoadSheetMmc720(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc720(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Registers the range's loader and saver, print-file writer and preview formatter and the
// set-up and command steps its sheets plug into the sheet frame. Called from the range
// list (mmc/RangeList.h).
void RegisterMmc720();

// The sheets of the range. A loader fills the sheet in front; a saver returns false when
// a write failed.
void LoadKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveKeySheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadNumberingPlanSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveNumberingPlanSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveTenantTableSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadCardViewSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveClipRateSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Set-up steps the sheets of the range give the sheet frame (SheetCombos.h,
// frmChild.h hooks); each sheet file installs its own.
void InstallKeySheetSteps();
void InstallNumberingPlanSteps();

// The numbering-plan step of the sheet set-up: appends the port groups to the sheet's group
// selector and makes the built copy gDialPlanPorts (TakeDialPlanCopy).
void FillNumberingPlanCombos(frmChild& sheet);
// Rebuilds gKeySetTypes from the applicable keyset types, adding each name to the sheet's
// group selector, and enables the selector.
void BuildKeySetTypes(frmChild& sheet);

}  // namespace tlm
