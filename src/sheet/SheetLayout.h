#pragma once
// The layout of a sheet from the reference tables sheet_draw and mmc_text: grid size,
// fixed rows and columns, header texts, merges, widths, heights, selector captions; and
// the rows of per-port sheets by line type.

#include "platform/Database.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tlm {

// Builds the layout of the active sheet for the MMC, fills its selectors
// (FillSheetCombos where the MMC has combos) and loads its data (LoadSheetData). For MMC
// 845 the number is changed to the sub-table 8450 or 8451 (by the group index).
void DrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// The same for a sheet whose layout depends on the selection; mmc is not changed.
void RedrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Adds one grid row per port of the MMC's line types to grdForm of the active sheet.
void FillRowsByLineType(std::int16_t& mmc, std::int16_t& tenantIndex);

// The number of columns of the MMC's applicable layout row; nothing when it has none.
std::optional<int> LayoutColumns(int mmc);

// Header text of index from one MMC's mmc_text rows (language text when the row names
// one); with join, the texts of both indexes on two lines.
QString GetMmcText(Recordset& rows, std::int16_t index, bool join, std::int16_t secondIndex);

}  // namespace tlm
