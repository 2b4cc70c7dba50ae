#pragma once
// The sheet families of MMC 500-515 (see Mmc500.h) and what they share.

#include "platform/Database.h"
#include "sheet/TableRows.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <optional>

namespace tlm {

class FlexGrid;
class frmChild;
struct PreviewPage;
struct PrintTexts;

// ---- Shared by the families ---------------------------------------------------------------

// n blanks.
QString Blanks(int n);
// System kinds 17 and 18, whose sheets keep fewer values.
bool IsSmallKind();
// The rows of a recordset by the number in column keyColumn (the first row of a key wins),
// positions 0..last; and the same of a query on gCustomerDb.
QHash<qint64, QVector<QVariant>> RowsByKey(Recordset& rs, int keyColumn, int last);
QHash<qint64, QVector<QVariant>> QueryRowsByKey(const QString& sql, const SqlParams& params, int keyColumn, int last);

// A stored byte value: nothing for Null, 255, a non-number or a number beyond a byte.
std::optional<qint64> StoredByte(const QVariant& value);
// Its text: the number, "" when unset.
QString StoredByteText(const QVariant& value);
// The trimmed text of a cell; "" for a cell the grid doesn't have.
QString CellText(const FlexGrid& grid, int row, int col);
// The number a non-blank cell stores (its leading number, rounded): nothing, after telling
// the user (ReportUnstorableCell), when it lies outside first..last.
std::optional<int> NumberToStore(FlexGrid& grid, int row, int col, int first = 0, int last = 255);
// The stored values of the first row of the query, positions 0..last (Null where the
// column is missing); nothing when the query gives no row.
std::optional<QVector<QVariant>> FirstRowValues(const QString& sql, const SqlParams& params, int last);
// Position p of a row FirstRowValues gave; Null when there is no row.
QVariant ValueAt(const std::optional<QVector<QVariant>>& row, int p);
// Moves the rows of a per-tenant table (tenant_no in column 0) to the tenant's first row;
// false when it has none.
bool FindTenantRow(Recordset& rows, int tenantIndex);
// Left-aligns the labels of column 0 in the data rows.
void AlignLabelsLeft(FlexGrid& grid);
// The tenant heading "( " + text 8000 + (tenant + 1) + " ) ".
QString SpacedTenantTag(int tenantIndex);
// The tenant heading of the captions: "(" + caption 300 + (tenant + 1) + ")".
QString CaptionTenantTag(Recordset& captions, int tenantIndex);

// ---- Records500.cpp: 500, 504, 508, 511, 513 ------------------------------------------------

void LoadTenantRecordSheet(FlexGrid& grid, int tenantIndex);          // 500
bool SaveTenantRecordSheet(FlexGrid& grid, int tenantIndex);
void PrintTenantRecord(PrintTexts& texts, Recordset& rows);
void PreviewTenantRecord(PreviewPage& p);

void LoadTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex);     // 504, 508
bool SaveTwoValueSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintTwoValues(PrintTexts& texts, Recordset& rows, int mmc);
void PreviewTwoValues(PreviewPage& p);

void LoadSettingRecordSheet(FlexGrid& grid);                           // 511
bool SaveSettingRecordSheet(FlexGrid& grid);
void PrintSettingRecord(PrintTexts& texts, Recordset& rows);
void PreviewSettingRecord(PreviewPage& p);

void LoadTimesOfDaySheet(FlexGrid& grid, int tenantIndex);            // 513
bool SaveTimesOfDaySheet(FlexGrid& grid, int tenantIndex);
void PrintTimesOfDay(PrintTexts& texts, Recordset& rows);
void PreviewTimesOfDay(PreviewPage& p);

// ---- Lists501.cpp: 501, 506, 510 --------------------------------------------------------------

void LoadTimerSheet(FlexGrid& grid, int tenantIndex);                 // 501
bool SaveTimerSheet(FlexGrid& grid, int tenantIndex);
void PrintTimers(Recordset& rows);
void PreviewTimers(PreviewPage& p);

void LoadCadenceSheet(FlexGrid& grid, int mmc);                       // 506, 510
bool SaveCadenceSheet(FlexGrid& grid, int mmc);
void PrintCadences(PrintTexts& texts, Recordset& rows, int mmc);
void PreviewCadences(PreviewPage& p, int mmc);

// ---- Stations502.cpp: 502, 503, 514 -----------------------------------------------------------

void LoadStationTimerSheet(FlexGrid& grid, int mmc, int tenantIndex);  // 502, 503
bool SaveStationTimerSheet(FlexGrid& grid, int mmc, int tenantIndex);
void PrintStationTimers(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewStationTimers(PreviewPage& p, int mmc);

void LoadToneStationSheet(FlexGrid& grid, int tenantIndex);            // 514
bool SaveToneStationSheet(FlexGrid& grid, int tenantIndex);
void PrintToneStations(PrintTexts& texts, Recordset& rows);
void PreviewToneStations(PreviewPage& p);

// ---- Dates505.cpp: 505, 507, 512, 515 ----------------------------------------------------------

void LoadDateTimeSheet(FlexGrid& grid);                                // 505
bool SaveDateTimeSheet(FlexGrid& grid);
void PrintDateTime(PrintTexts& texts, Recordset& rows);
void PreviewDateTime(PreviewPage& p);

void LoadWeekSheet(FlexGrid& grid, int tenantIndex);                  // 507
bool SaveWeekSheet(FlexGrid& grid, int tenantIndex);
void PrintWeeks(PrintTexts& texts, Recordset& rows);
void PreviewWeeks(PreviewPage& p);

void LoadHolidaySheet(frmChild& sheet, int tenantIndex);              // 512
bool SaveHolidaySheet(frmChild& sheet, int tenantIndex);
void PrintHolidays(PrintTexts& texts);
void PreviewHolidays(PreviewPage& p);

void LoadPeriodSheet(FlexGrid& grid);                                  // 515
bool SavePeriodSheet(FlexGrid& grid);
void PrintPeriods(PrintTexts& texts, Recordset& rows);
void PreviewPeriods(PreviewPage& p);

}  // namespace tlm
