#pragma once
// MMC 900 and above, every number no other range takes: the restart timers (902), the hex
// dump (990), the restart and software exception logs (997) and the card configuration
// (999, CardSheet.h). Any other number reaching the range loads, saves and prints nothing.
//
// LoadSheetMmc900 / SaveSheetMmc900 / PrintFileMmc900 hand each MMC to the code of its
// sheet:
//   Mmc902.cpp   902        Mmc997.cpp   990, 997        Card*.cpp   999
//   Print900.cpp the print-file lines of 902 and 997

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace tlm {

class FlexGrid;

void LoadSheetMmc900(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveSheetMmc900(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// Writes the lines of 902, 997 and 999 into the open print file (PrintFile.h); rows holds
// every row of the MMC's table (at least one). Any other MMC writes nothing. A failing
// step ends the section; what was written stays.
void PrintFileMmc900(Recordset& rows, std::int16_t& mmc);

// Registers the range's loader and saver, its print-file writer and the steps its sheets
// plug into the sheet frame (its preview is the 850 range's). Called from the range list
// (mmc/RangeList.h).
void RegisterMmc900();

// The sheets of the range. A loader fills the sheet in front; a saver returns false when
// a cell can't be stored (the user is told which) or a write failed.
void LoadTimerSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveTimerSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadDumpSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
void LoadLogSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);
bool SaveLogSheet(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex);

// ---- Shared by the range's sheets --------------------------------------------------------

// Null (or a value the recordset could not give).
bool IsNullValue(const QVariant& value);
// Columns of a log entry of table 997 the sheet and the print file read, and the item
// text of a code (code + 10).
inline constexpr int kLogIndexColumn = 3;
inline constexpr int kLogCodeColumn = 10;
inline constexpr int kLogNumberColumn = 11;
inline constexpr int kLogFirstDumpColumn = 12;
inline constexpr int kLogCodeTextBase = 10;
// A 16-bit value of a log entry (the code, the number): nothing when the column is
// missing, Null, -32768 or not a number.
std::optional<qint64> LogWord(const Recordset& entry, int column);

// The date and time of a log entry of table 997 (columns 4-9: second, minute, hour, day,
// month, year - 2000) as "2005-03-07" and "09:05:00"; a part that is Null or 255 shows as
// question marks ("????-??-??", "??:??:??"). Values below 10 get a leading 0; a value too
// wide for its place is shown whole.
QString LogDateText(const Recordset& entry);
QString LogTimeText(const Recordset& entry);
// A byte of a log entry's dump as its two hexadecimal places, each "0" and an upper-case
// digit: 0x3C gives "03" and "0C"; Null gives "00" and "00". A value beyond a byte keeps
// its higher digits in the first place.
void DumpByteHalves(const QVariant& value, QString& high, QString& low);

}  // namespace tlm
