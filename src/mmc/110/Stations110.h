#pragma once
// MMC 110, 1101, 111, 112 and 114: coded and numeric settings and alarm entries of every
// station.
//
//   Settings110.cpp  110, 1101  coded settings, one column per value field of the table
//                               (1101 is printed and previewed only)
//   Setting111.cpp   111        one number per station
//   Alarms112.cpp    112        up to three alarm entries per station
//   Settings114.cpp  114        six numbers per station

#include "platform/Database.h"
#include "print/PrintSection.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

namespace tlm {

class FlexGrid;
struct PreviewPage;

// What the print-file sections of PrintFileMmc110 read: the MMC's item texts and
// mmc_text captions, table 724, and the line being filled (empty at the start of a
// section).
struct PrintFrame110 : PrintTexts {
    PrintFrame110(PrintTexts texts, Recordset& plan) : PrintTexts(std::move(texts)), plan(plan) {}

    Recordset& plan;  // table 724, the section's
    QString line;
};

// 110 (1101 prints and previews as 110 with its own texts).
void LoadSettings110Sheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveSettings110Sheet(FlexGrid& grid);
void PrintSettings110(PrintFrame110& f, Recordset& rows, int mmc);
void PreviewSettings110(PreviewPage& p, int mmc);

// 111.
void LoadSetting111Sheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveSetting111Sheet(FlexGrid& grid);
void PrintSetting111(PrintFrame110& f, Recordset& rows);
void PreviewSetting111(PreviewPage& p);

// 112.
void LoadAlarms112Sheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveAlarms112Sheet(FlexGrid& grid);
void PrintAlarms112(PrintFrame110& f, Recordset& rows);
void PreviewAlarms112(PreviewPage& p);
// Entries a station has on the open data's system kind: 3, or 2 on kinds 17-29 and above
// 37.
int AlarmEntryCount();

// 114.
void LoadSettings114Sheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveSettings114Sheet(FlexGrid& grid);
void PrintSettings114(PrintFrame110& f, Recordset& rows);
void PreviewSettings114(PreviewPage& p);

}  // namespace tlm
