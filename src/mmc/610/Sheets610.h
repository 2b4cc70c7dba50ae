#pragma once
// The sheet families of MMC 610-616 (see Mmc610.h).

#include "platform/Database.h"

#include <QString>
#include <QVariant>

namespace tlm {

class FlexGrid;
struct PreviewPage;
struct PrintTexts;

// ---- Entries610.cpp: 610 ----------------------------------------------------------------------

void LoadEntrySheet(FlexGrid& grid, int tenantIndex);
bool SaveEntrySheet(FlexGrid& grid, int tenantIndex);
void PrintEntries(PrintTexts& texts);
void PreviewEntries(PreviewPage& p);

// ---- Stations611.cpp: 611, 612, 614, 616 ------------------------------------------------------

void LoadStationSheet(FlexGrid& grid, int mmc, int tenantIndex, int groupIndex);
bool SaveStationSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintStations(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewStations(PreviewPage& p, int mmc);

// ---- Members615.cpp: 615 ----------------------------------------------------------------------

void LoadMemberSheet(FlexGrid& grid);
bool SaveMemberSheet(FlexGrid& grid);
void PrintMembers(PrintTexts& texts, Recordset& plan);
void PreviewMembers(PreviewPage& p, Recordset& captions);

}  // namespace tlm
