/*
 * Declares the load, save and print functions of these sheets, which carry values between a grid
 * and the database or on to the print file. For 803, 807 and 8071 a save relies on the grid's
 * edited marks and on row and column positions to find records, so the layout made at load must
 * still stand.
 */
#pragma once
// The sheets of MMC 801-809 and 8071 (see Mmc800.h).

#include "platform/Database.h"

#include <QString>

namespace tlm {

class FlexGrid;
struct PrintTexts;
struct PreviewPage;
class frmChild;

// ---- Access801.cpp: 801, 802 ------------------------------------------------------------------

void LoadPasswordSheet(FlexGrid& grid);
bool SavePasswordSheet(FlexGrid& grid);
void LoadAccessListSheet(frmChild& sheet, int tenantIndex, int groupIndex);
bool SaveAccessListSheet(FlexGrid& grid);
void PrintAccessList(PrintTexts& texts);

// ---- Ports803.cpp: 803 ------------------------------------------------------------------------

void LoadPortTenantSheet(FlexGrid& grid, int cabinet, int slot);
// Needs the cabinet and slot used at load, since row 5 is simply stored as port 4 of that card.
// All edited cells are checked before the first write, so a bad tenant returns false with nothing
// stored; a blank becomes 0.
bool SavePortTenantSheet(FlexGrid& grid, int cabinet, int slot);
void PrintPortTenants();

// ---- IoPorts804.cpp: 804 ----------------------------------------------------------------------

void LoadIoPortSheet(FlexGrid& grid);
bool SaveIoPortSheet(FlexGrid& grid);
void PrintIoPorts(PrintTexts& texts, Recordset& rows);

// ---- Options805.cpp: 805 ----------------------------------------------------------------------

void LoadOptionRecordSheet(FlexGrid& grid);
bool SaveOptionRecordSheet(FlexGrid& grid);
void PrintOptionRecord(PrintTexts& texts, Recordset& rows);

// ---- Values807.cpp: 807, 8071 -----------------------------------------------------------------

void LoadTypeValueSheet(frmChild& sheet, int mmc, int groupIndex);
// groupIndex decides which grid is saved. A shown 10 is stored as 9, and text outside 1 to 255
// returns false before any write.
bool SaveTypeValueSheet(frmChild& sheet, int mmc, int groupIndex);
// Moves the cursor of rows: one pass notes each type's first position, then printing jumps back
// there, so later duplicates are ignored.
void PrintTypeValues(PrintTexts& texts, Recordset& rows, int mmc);

// ---- Cards808.cpp: 808, 809 (and the print of 812) --------------------------------------------

void LoadCardSettingSheet(FlexGrid& grid);
bool SaveCardSettingSheet(FlexGrid& grid);
void PrintCardSettings(PrintTexts& texts);
void LoadSingleSettingSheet(FlexGrid& grid);
bool SaveSingleSettingSheet(FlexGrid& grid);
void PrintSingleSetting(PrintTexts& texts, Recordset& rows);

}  // namespace tlm
