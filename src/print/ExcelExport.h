#pragma once
// Export of the overview sheets to a workbook: the station overview (MMC 108 and its
// sub-table 1081) and the trunk overview (MMC 409). Their Print command writes the sheet
// into MMC108.xlsx or MMC409.xlsx in the user's data folder and opens it with the
// desktop's spreadsheet application (ExportSheetToExcel in core/Services.h).
//
// The workbook holds one worksheet: the MMC's header texts in row 1 (and, for each column of
// the sheet past them, the sheet's own heading of it), then every grid row from 2 on in the
// worksheet row of the same number, each cell trimmed of blanks; a plain decimal number (no
// leading zero) is written as a number, every other text as text. Grid rows 0 and 1 are not
// exported as rows.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace tlm {

class FlexGrid;

// The header row of the MMC's workbook, column 1 first; empty for an MMC without one. 1082
// stands for the group view of the 1081 sheet: "Station", then "Stn GRP0" .. "Stn GRP79".
QStringList ExcelHeaderTexts(std::int16_t mmc);

// The overview a sheet of the MMC shows: 1082 for the 1081 sheet whose group selector is on
// its second entry ("STN Group"; groupEntry is the entry's index, -1 for none), else mmc.
std::int16_t OverviewShown(std::int16_t mmc, int groupEntry);

// "MMC108.xlsx" for 108, 1081 and 1082, "MMC409.xlsx" for 409, "" for any other MMC.
QString ExcelWorkbookName(std::int16_t mmc);

// Writes the workbook of the MMC from the grid to path. It is written to a new file in the
// same folder and renamed over path only when complete, so a failure leaves an earlier
// workbook of that name as it was. On failure returns false and, when error is given,
// says why in a line of its own.
bool WriteOverviewWorkbook(std::int16_t mmc, const FlexGrid& grid, const QString& path,
                           QString* error = nullptr);

// Opens a written workbook; true when the desktop took it. Opens it with the desktop's
// application for .xlsx files unless a test has put its own function here.
using OpenWorkbookFunction = std::function<bool(const QString& path)>;
inline OpenWorkbookFunction gOpenWorkbook;

}  // namespace tlm
