#pragma once
// Loading and saving a sheet: the dispatchers hand the sheet in front to the loader or
// saver of its MMC's range. Range code registers its loader and saver in MmcRanges.h.

#include <cstdint>
#include <functional>

namespace tlm {

// Fills the active sheet from gCustomerDb through the loader of the MMC's range, then
// shows its grid, reports an empty sheet (Save and Print follow), sets the hint line of
// MMC 117, 118 and 8351, sorts the data rows and makes cell (0, 0) current. An MMC without
// a loader gets the no-data notice with Save and Print disabled.
void LoadSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
// LoadSheetData of a sheet whose grid was just laid out with its redraw turned off: the
// redraw stays off through the load, so that the grid's view is told of the layout and the
// load together, and becomes `redraw` at the end (or before the grid's view is shown or the
// no-data notice stands over it).
void LoadLaidOutSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex, bool redraw);

// Writes the active sheet into gCustomerDb through the saver of the MMC's range, in one
// transaction. True when the tables hold what the sheet shows; false (rolled back, the
// user told) when the save failed. For MMC 845 the number becomes 8450 or 8451.
bool SaveSheetData(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// For a saver: runs `step` once the save in progress has committed, in the order given.
// Memory that mirrors a table (the port copy, the port map, the freed ports) changes
// there, so that a save that fails or rolls back leaves it as the file is. Outside a save
// the step runs at once.
void AfterSaveCommit(std::function<void()> step);

// The column whose values order the data rows of the MMC's sheet after loading (sorted
// ascending, numbers as numbers); -1 when the sheet keeps the loader's order.
int SheetSortColumn(std::int16_t mmc);

}  // namespace tlm
