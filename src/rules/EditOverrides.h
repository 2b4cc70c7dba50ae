#pragma once
// The editability of the cells of single MMCs, on top of what the sheet's KeyPressEdit row
// says: cells that depend on other cells of their row, on the group selector, on the
// numbering plan, on the key feature, on the link, and the port list of the MMC 999 card
// layout sheet.

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;

// Editable (FlexGrid::EditNone or EditKeyboardMouse) of cell (row, col) of the MMC's sheet,
// given what the KeyPressEdit row decided (tableResult) and the MMC's item rows. An MMC or
// a cell without an override keeps tableResult. For MMC 999 it also fills grdToll with the
// ports of the slot of the row.
int ApplyEditOverride(std::int16_t mmc, FlexGrid& grid, int row, int col, int tableResult,
                      Recordset& items);

}  // namespace tlm
