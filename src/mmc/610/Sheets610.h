/*
 * Declares the load, save, print and preview functions of three sheet families; the caller owns
 * the grid, recordsets, print texts and preview page and lends them by reference.
 */
#pragma once
// The sheet families of MMC 610-616 (see Mmc610.h).

#include "platform/Database.h"

#include <QString>
#include <QVariant>

namespace tlm {

// References need no full type, so a source file that uses members includes the headers itself.
class FlexGrid;
struct PreviewPage;
struct PrintTexts;

// ---- Entries610.cpp: 610 ----------------------------------------------------------------------

void LoadTenantEntrySheet(FlexGrid& grid, int tenantIndex);
bool SaveTenantEntrySheet(FlexGrid& grid, int tenantIndex);
void PrintTenantEntries(PrintTexts& texts);
void PreviewTenantEntries(PreviewPage& p);

// ---- Stations611.cpp: 611, 612, 614, 616 ------------------------------------------------------

void LoadStationValueSheet(FlexGrid& grid, int mmc, int tenantIndex, int groupIndex);
// Takes no groupIndex, unlike the load, as rows are found by the port in column 0. For 614, a
// shown 5 is stored as 4 and a blank as -32768.
bool SaveStationValueSheet(FlexGrid& grid, int mmc, int tenantIndex);
// Packs three entries a line for 611 and 612, otherwise five, then prints a last partly filled
// line.
void PrintStationValues(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewStationValues(PreviewPage& p, int mmc);

// ---- Members615.cpp: 615 ----------------------------------------------------------------------

void LoadGroupMemberSheet(FlexGrid& grid);
bool SaveGroupMemberSheet(FlexGrid& grid);
void PrintGroupMembers(PrintTexts& texts, Recordset& plan);
void PreviewGroupMembers(PreviewPage& p, Recordset& captions);

}  // namespace tlm
