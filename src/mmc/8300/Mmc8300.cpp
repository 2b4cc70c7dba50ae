/*
 * Routes a load, save or print of this range to the functions of the sheet whose number arrives in
 * mmc. RegisterMmc8300 hands the three entry points to the range registries, and control then
 * comes in through those. Loading and saving both pass the HasSheet gate, take the grid of the
 * active sheet and switch on the number. Printing needs no grid: it works on the recordset it is
 * given, or lets the section query its own table.
 */
#include "mmc/8300/Mmc8300.h"

#include "mmc/8300/Sheets8300.h"
#include "mmc/800/WaitHint.h"

#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "sheet/SheetCells.h"

namespace tlm {

namespace {

bool IsSipSheet(int mmc)
{
    return mmc >= 8370 && mmc <= 8375;
}

// A number let through here without its own case in the load and save switches lands in their
// default branch, the SIP sheet, so a new number needs all three places.
bool HasSheet(int mmc)
{
    switch (mmc) {
    case 8301: case 8311: case 8321: case 8341: case 8351: case 8361: case 8362: return true;
    default: return IsSipSheet(mmc);
    }
}

// The first record of the dispatcher's rows, every field.
TableRow CurrentRecord(Recordset& rows)
{
    // Reads at the cursor without moving it; a closed or exhausted recordset gives an empty
    // record.
    TableRow record;
    if (!rows.IsOpen() || rows.Eof())
        return record;
    for (int i = 0; i < rows.FieldCount(); ++i)
        record.append(rows.Value(i));
    return record;
}

}  // namespace

void LoadSheetMmc8300(std::int16_t& mmc, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    if (!HasSheet(mmc))
        return;
    FlexGrid* grid = ActiveSheetGrid();
    if (!grid)
        return;
    switch (mmc) {
    case 8301: LoadAddressSheet8301(*grid); break;
    case 8311: LoadCardSheet8311(*grid); break;
    case 8321: LoadListSheet8321(*grid, groupIndex); break;
    case 8341: LoadSettingSheet8341(*grid); break;
    case 8351: LoadCodecSheet8351(*grid, groupIndex); break;
    case 8361: LoadSettingSheet8361(*grid); break;
    case 8362: LoadSettingSheet8362(*grid); break;
    default: LoadSipSheet837(*grid, groupIndex); break;  // 8370-8375
    }
    if (frmChild* sheet = ActiveSheet())
        ShowWhatToSetFirst800(*sheet, mmc);
}

bool SaveSheetMmc8300(std::int16_t& mmc, std::int16_t& /*tenantIndex*/, std::int16_t& groupIndex)
{
    if (!HasSheet(mmc))
        return true;  // no sheet: nothing to write
    FlexGrid* grid = ActiveSheetGrid();
    // Without a grid the cells can't be read, so this counts as a failed save, while the loader
    // just returns.
    if (!grid)
        return false;
    switch (mmc) {
    case 8301: return SaveAddressSheet8301(*grid);
    case 8311: return SaveCardSheet8311(*grid);
    case 8321: return SaveListSheet8321(*grid, groupIndex);
    case 8341: return SaveSettingSheet8341(*grid);
    case 8351: return SaveCodecSheet8351(*grid, groupIndex);
    case 8361: return SaveSettingSheet8361(*grid);
    case 8362: return SaveSettingSheet8362(*grid);
    default: return SaveSipSheet837(*grid, groupIndex);  // 8370-8375
    }
}

void PrintFileMmc8300(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& /*plan*/) {
        // 8311 and 8321 print many records and run their own queries; the others get one record.
        // Numbers without a case print nothing.
        switch (mmc) {
        case 8311: PrintCards8311(texts); break;
        case 8321: PrintLists8321(texts); break;
        case 8341: PrintSettings8341(texts, CurrentRecord(rows)); break;
        case 8351: PrintCodec8351(texts, CurrentRecord(rows)); break;
        case 8361: PrintSettings8361(texts, CurrentRecord(rows)); break;
        default: break;
        }
    });
}

void RegisterMmc8300()
{
    RegisterSheetRange(8300, LoadSheetMmc8300, SaveSheetMmc8300);
    RegisterPrintFileWriter(8300, PrintFileMmc8300);
}

}  // namespace tlm
