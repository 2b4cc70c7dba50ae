#pragma once
// The table from MMC number to the loader and saver of its range.
//
// Every MMC sheet is filled by the loader and written back by the saver of its range; a
// range is named after its first MMC number (100 for LoadSheetMmc100/SaveSheetMmc100,
// 8300 for LoadSheetMmc8300, 900 for everything no other range takes). The load and save
// dispatchers (SheetDispatch.h) find the procedures here.
//
// Each range registers its procedures in its RegisterMmc<range>(), which the range list
// (mmc/RangeList.h) calls when the program starts, so nothing depends on static
// initialisers that a static library may drop. A range that has not registered leaves its
// MMCs without a loader or saver; the dispatchers then take their "no data" path.

#include <QVector>

#include <cstdint>
#include <functional>

namespace tlm {

// A range loader: fills the grid(s) of the sheet in front from gCustomerDb.
using SheetLoader =
    std::function<void(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)>;
// A range saver: writes the sheet in front into gCustomerDb. True when every write it
// made succeeded (an MMC it has no case for counts as written: nothing to do); false makes
// the dispatcher roll the whole save back.
using SheetSaver =
    std::function<bool(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)>;

// The range whose loader fills the MMC's sheet: the first MMC number of the range
// (100, 110, 200, ..., 8300, 840, 8455, 850, or 900 for any other number).
std::int16_t LoaderRangeOfMmc(std::int16_t mmc);
// The range whose saver writes the MMC. The same as the loader's, except that the
// read-only overviews 1081 and 1082 fall to the last range (900) and are never written.
std::int16_t SaverRangeOfMmc(std::int16_t mmc);
// Every range, in the order the tables test them.
QVector<std::int16_t> SheetRanges();

// Registers the loader and saver of a range (its first MMC number, as SheetRanges()
// lists it). An empty procedure leaves that side unregistered; a second registration of
// the same range replaces the first.
void RegisterSheetRange(std::int16_t range, SheetLoader loader, SheetSaver saver);
// Registers procedures for one MMC of its own; they are found before its range's. Used
// for a single sheet handled apart from its range (and by the tests' fixture sheets).
void RegisterSheetMmc(std::int16_t mmc, SheetLoader loader, SheetSaver saver);
void UnregisterSheetMmc(std::int16_t mmc);

// The loader or saver of the MMC: its own, else its range's; empty when none is
// registered.
SheetLoader FindSheetLoader(std::int16_t mmc);
SheetSaver FindSheetSaver(std::int16_t mmc);

}  // namespace tlm
