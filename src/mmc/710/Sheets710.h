#pragma once
// The sheet families of the 710 range (see Mmc710.h) and what they share. The number
// cells store through NumberToStore (mmc/730/Sheets730.h) and the print sections open a
// tenant's rows through OpenTenantRows (mmc/600/PrintFrame600.h).

#include "mmc/600/PrintFrame600.h"
#include "mmc/700/Sheets700.h"
#include "mmc/730/Sheets730.h"

#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>

namespace tlm {

class FlexGrid;
struct PreviewPage;
struct PrintTexts;

// ---- Shared (Common710.cpp) -----------------------------------------------------------------

// A stored byte as shown: "" when unset (Null, blank or 255) or beyond a byte, else the value
// plus plus.
QString ShownNumber(const QVariant& stored, int plus = 0);
// The values of the record rows stands on, in position order.
Record CurrentRecord(const Recordset& rows);
// The records from the one rows stands on to its last, read in order.
QVector<Record> RemainingRecords(Recordset& rows);
// Writes the heading of a tenant's block: "(" + text 8000 + the tenant number + ")" and, when
// spaced, a blank. A tenant without rows gets text 2247 on the same line (then false).
bool TenantBlockHeading(Recordset& rows, int tenantIndex, bool spaced);
// Both tenants' blocks of the table in entry order: each block's heading (as
// TenantBlockHeading), then print(rows, entry) on every entry that prints (its number at
// position entryPosition).
void ForEachPrintedEntry(int table, bool spaced, int entryPosition,
                         const std::function<void(Recordset& rows, qint64 entry)>& print);

// ---- 710, 713, 7131, 715, 717, 719 (Lists710.cpp) ---------------------------------------------

void LoadCodeTableSheet(FlexGrid& grid, int tenantIndex);
bool SaveCodeTableSheet(FlexGrid& grid, int tenantIndex);
void PrintCodeTables(PrintTexts& texts);
void PreviewCodeTable(PreviewPage& p, std::int16_t mmc);

void LoadEntryListSheet(FlexGrid& grid, int mmc, int tenantIndex);
bool SaveEntryListSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintEntryLists(int mmc);
void PreviewEntryList(PreviewPage& p, std::int16_t mmc);

void LoadMessageTextSheet(FlexGrid& grid, int tenantIndex);
bool SaveMessageTextSheet(FlexGrid& grid, int tenantIndex);
void PrintMessages();
// The preview of 715 and 719: three numbered texts a line.
void PreviewNumberedTexts(PreviewPage& p, std::int16_t mmc);

void LoadSingleRecordSheet(FlexGrid& grid);
bool SaveSingleRecordSheet(FlexGrid& grid);
void PrintSingleRecord(PrintTexts& texts, Recordset& rows);
void PreviewSingleRecord(PreviewPage& p, std::int16_t mmc);

void LoadNumberedTextSheet(FlexGrid& grid);
bool SaveNumberedTextSheet(FlexGrid& grid);
void PrintNumberedTexts();

// ---- 711 (Times711.cpp) ------------------------------------------------------------------------

void LoadTimeTableSheet(FlexGrid& grid, int tenantIndex);
bool SaveTimeTableSheet(FlexGrid& grid, int tenantIndex);
void PrintTimeTables(PrintTexts& texts);
void PreviewTimeTable(PreviewPage& p, std::int16_t mmc);

// ---- 712 (Routes712.cpp) -----------------------------------------------------------------------

void LoadRouteSheet(FlexGrid& grid, int tenantIndex, int route);
bool SaveRouteSheet(FlexGrid& grid, int tenantIndex, int route);
void PrintRoutes(PrintTexts& texts, Recordset& plan);
void PreviewRoute(PreviewPage& p, std::int16_t mmc);

// ---- 714, 7141 (Did714.cpp) --------------------------------------------------------------------

void LoadDidSheet(FlexGrid& grid, int tenantIndex);
bool SaveDidSheet(FlexGrid& grid, int tenantIndex);
void PrintDidTranslations(PrintTexts& texts, Recordset& plan);
void LoadDidSheet7141(FlexGrid& grid, int tenantIndex);
bool SaveDidSheet7141(FlexGrid& grid, int tenantIndex);
void PrintDidTranslations7141(PrintTexts& texts, Recordset& plan);
// The preview of 714 and 7141: the digits and the name, then four labelled items a line.
void PreviewDidTranslations(PreviewPage& p, std::int16_t mmc);

// ---- 716 (Pins716.cpp) -------------------------------------------------------------------------

void LoadPinPage(FlexGrid& grid, int tenantIndex, int page);
bool SavePinPage(FlexGrid& grid, int tenantIndex, int page);
void PrintPinPages(PrintTexts& texts, Recordset& plan);
void PreviewPinPage(PreviewPage& p, std::int16_t mmc);

// ---- 718 (Stations718.cpp) ---------------------------------------------------------------------

void LoadTenantStationSheet(FlexGrid& grid, int tenantIndex);
bool SaveTenantStationSheet(FlexGrid& grid, int tenantIndex);
void PrintStationCodes(PrintTexts& texts, Recordset& plan);
void PreviewStationCodes(PreviewPage& p, std::int16_t mmc);

}  // namespace tlm
