#pragma once
// The sheet families behind Mmc300.h, one function set per family:
//   Stations300.cpp  300, 301, 302, 305, 306  one record a station port, rows of the
//                                            sheet's tenant
//   BitMaps304.cpp   304, 314, 433            a station's bit map over ports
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

// Hides the columns of the 300 sheet that the data's version, country and options leave
// out (width 0; they still load and save).
void ApplyColumnGates300(FlexGrid& grid);

}  // namespace tlm
