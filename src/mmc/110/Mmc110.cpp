/*
 * Connects the range's MMC numbers to the sheet, print-file and preview machinery. RegisterMmc110
 * hands over the entry functions, and each picks the code for the MMC it is called with: the
 * message and option families go to their own dispatchers, the other numbers through a local
 * switch. Loading and saving act on the sheet in front, printing on the table's rows and
 * previewing on a page built from the form.
 */
#include "mmc/110/Mmc110.h"

#include "mmc/110/Messages115.h"
#include "mmc/110/Options119.h"
#include "mmc/110/Stations110.h"

#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "print/PrintSection.h"
#include "sheet/MmcRanges.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

// The MMCs of the two sheet families with files of their own.
bool IsMessageSheet(int mmc)
{
    // Keep this list in step with the switches in Messages115.cpp. A number added here alone would
    // load nothing and still be reported as saved.
    return mmc == 115 || mmc == 1151 || mmc == 117 || mmc == 118;
}

bool IsOptionSheet(int mmc)
{
    return mmc == 119 || mmc == 120 || mmc == 121 || mmc == 122 || mmc == 125;
}

}  // namespace

void LoadSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    // The families are tested before the switch, so their numbers need no case below. The order of
    // the two tests is free, since no number is in both lists.
    if (IsMessageSheet(mmc))
        return LoadMessageSheet(*sheet, mmc, tenantIndex, groupIndex);
    if (IsOptionSheet(mmc))
        return LoadOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 110:
        LoadSettings110Sheet(grid, tenantIndex);
        break;
    case 111:
        LoadSetting111Sheet(grid, tenantIndex);
        break;
    case 112:
        LoadAlarms112Sheet(grid, tenantIndex);
        break;
    case 114:
        LoadSettings114Sheet(grid, tenantIndex);
        break;
    default:
        // 1101, 113, 116, 123, 124 and any other number: the sheet keeps its layout.
        break;
    }
}

bool SaveSheetMmc110(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    // With no sheet or grid the save fails, whereas an MMC without a case succeeds with nothing
    // written.
    if (!sheet || !sheet->grdForm)
        return false;
    if (IsMessageSheet(mmc))
        return SaveMessageSheet(*sheet, mmc, tenantIndex, groupIndex);
    if (IsOptionSheet(mmc))
        return SaveOptionSheet(*sheet, mmc, tenantIndex, groupIndex);
    FlexGrid& grid = *sheet->grdForm;
    switch (mmc) {
    case 110:
        return SaveSettings110Sheet(grid);
    case 111:
        return SaveSetting111Sheet(grid);
    case 112:
        return SaveAlarms112Sheet(grid);
    case 114:
        return SaveSettings114Sheet(grid);
    default:
        // 1101, 113, 116, 123, 124 and any other number: nothing to write.
        return true;
    }
}

void PrintFileMmc110(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        // The frame takes over texts by move, so everything below must reach the texts and the
        // plan through f, never through the moved-from texts.
        PrintFrame110 f(std::move(texts), plan);
        if (IsMessageSheet(mmc))
            return PrintMessageSection(f, f.plan, rows, mmc);
        switch (mmc) {
        case 110:
        case 1101:
            PrintSettings110(f, rows, mmc);
            break;
        case 111:
            PrintSetting111(f, rows);
            break;
        case 112:
            PrintAlarms112(f, rows);
            break;
        case 114:
            PrintSettings114(f, rows);
            break;
        // 119 is the one option sheet printed here; 120, 121, 122 and 125 go through
        // PrintFileMmc120.
        case 119:
            PrintOptionSection(f, f.plan, rows, mmc);
            break;
        default:
            break;
        }
    });
}

void PrintFileMmc120(Recordset& rows, std::int16_t& mmc)
{
    RunPrintSection(rows, mmc, [&rows, mmc](PrintTexts& texts, Recordset& plan) {
        switch (mmc) {
        case 120:
        case 121:
        case 122:
        case 125:
            PrintOptionSection(texts, plan, rows, mmc);
            break;
        default:
            break;
        }
    });
}

void PrintDataOfMmc_110(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    if (IsMessageSheet(mmc))
        return PreviewMessageSheet(p, mmc);
    if (IsOptionSheet(mmc))
        return PreviewOptionSheet(p, mmc);
    switch (mmc) {
    case 110:
    // 1101 shares the preview of 110 and is told apart by the number passed along.
    case 1101:
        PreviewSettings110(p, mmc);
        break;
    case 111:
        PreviewSetting111(p);
        break;
    case 112:
        PreviewAlarms112(p);
        break;
    case 114:
        PreviewSettings114(p);
        break;
    default:
        // 113, 116, 123, 124, 126-199: no line.
        break;
    }
}

void RegisterMmc110()
{
    RegisterSheetRange(110, LoadSheetMmc110, SaveSheetMmc110);
    // Print-file writers are split at 120, while the loader, saver and preview formatter
    // registered under 110 also handle 120 to 125. A new MMC from 120 up therefore needs its print
    // case in PrintFileMmc120.
    RegisterPrintFileWriter(110, PrintFileMmc110);
    RegisterPrintFileWriter(120, PrintFileMmc120);
    RegisterPreviewFormatter(110, PrintDataOfMmc_110);
}

}  // namespace tlm
