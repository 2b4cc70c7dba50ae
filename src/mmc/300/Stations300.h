#pragma once
// The sheet families behind Mmc300.h, one function set per family:
//   Stations300.cpp  300, 301, 302, 305, 306  one record a station port, rows of the
//                                            sheet's tenant
//   BitMaps304.cpp   304, 314, 433            a station's bit map over ports
//   Lists303.cpp     303                      lists of up to five stations
//   Destinations308.cpp  308, 309             a destination a port, or a fixed choice
//
// A saver returns false on the first failed write, or when a cell holds a value its
// column can't store (the user is told which).

#include "platform/Database.h"

#include <cstdint>

namespace tlm {

class FlexGrid;
class frmChild;
struct PreviewPage;
struct PrintTexts;

// ---- 300, 301, 302, 305, 306 --------------------------------------------------------------
bool IsStationSetting300(int mmc);
void LoadStationSettings300(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SaveStationSettings300(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
void PrintStationSettings300(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewStationSettings300(PreviewPage& p, int mmc);

// ---- 304, 314, 433 --------------------------------------------------------------------------
bool IsStationBitMap(int mmc);
void LoadStationBitMap(frmChild& sheet, int mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
bool SaveStationBitMap(frmChild& sheet, int mmc, std::int16_t tenantIndex, std::int16_t groupIndex);
void PreviewStationBitMap(PreviewPage& p, int mmc);

// ---- 303 ------------------------------------------------------------------------------------
void LoadStationLists303(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveStationLists303(FlexGrid& grid);
void PrintStationLists303(PrintTexts& texts, Recordset& plan, Recordset& rows);
void PreviewStationLists303(PreviewPage& p);

// ---- 308, 309 -------------------------------------------------------------------------------
void LoadDestinations308(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SaveDestinations308(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
void PrintDestinations308(Recordset& plan, Recordset& rows);

// ---- The per-port lists of 308-321 --------------------------------------------------------
// The preview of 308, 309, 310, 312, 316-321, 324 and 3041.
void PreviewPortSheet310(PreviewPage& p, int mmc);

// Hides the columns of the 300 sheet that the data's version, country and options leave
// out (width 0; they still load and save).
void ApplyColumnGates300(FlexGrid& grid);

}  // namespace tlm
