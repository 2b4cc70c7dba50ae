#pragma once
// MMC 201-209 and 2021: the per-tenant records and the per-station lists.
//
//   Tenant201.cpp  201 (tenant passcodes), 202 and 2021 (seven values a tenant),
//                  203 (the tenant's station), 206 (one coded option a tenant)
//   Lists204.cpp   204, 207, 208 (a coded option a station), 205 (a destination a
//                  station), 209 (a destination and a coded option a station)
//   Print200.cpp   their print-file sections and preview lines, and the preview block the
//                  per-station lists share with 217, 218, 222 and 223

#include "platform/Database.h"

#include <QHash>
#include <QString>

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PreviewPage;
struct PrintTexts;

// The number of the port in the tenant (0 = tenant 1) as 724 holds it, blanks kept; ""
// for an unset port, a port without a row in 724 or a blank number.
QString StationNumberAsStored(const QVariant& port, int tenantIndex);
// The same for many ports: 724's numbers in the tenant, read once (a port takes its first
// row), and the number of a port among them.
QHash<qint64, QString> StoredStationNumbers(int tenantIndex);
QString StationNumberAsStored(const QVariant& port, const QHash<qint64, QString>& numbers);

// 201: "****" in cell (1, 0) for a tenant with a record, empty for one without; typing
// is masked.
void LoadTenantPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex);
// An emptied cell stores the default tenant passcode, the mask keeps the stored one, a
// typed passcode is stored trimmed and cut to the column's 4 characters.
bool SaveTenantPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex);

// The passcode an emptied MMC 201 cell stores: the setting TENANT_PASSCODE of the OPTION
// section, trimmed and cut to 4 bytes, or "6583" when it is not set.
inline const QString kTenantPasscodeValue = QStringLiteral("TENANT_PASSCODE");
inline const QString kDefaultTenantPasscode = QStringLiteral("6583");
QString DefaultTenantPasscode();

// 202, 2021: the tenant's values in column 1 of rows 1-7, the sheet's defaults for a
// tenant without a record; rows hidden by country, option and system kind.
void LoadTenantValuesSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
bool SaveTenantValuesSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);

// 203: the number of the tenant's station in cell (1, 0); 206: the tenant's option there.
void LoadTenantStationSheet(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveTenantStationSheet(FlexGrid& grid, std::int16_t tenantIndex);
void LoadTenantOptionCell(FlexGrid& grid, std::int16_t tenantIndex);
bool SaveTenantOptionCell(FlexGrid& grid, std::int16_t tenantIndex);

// 204, 205, 207, 208, 209: the stations of the tenant, column 2 (and 3 for 209) from the
// MMC's table.
void LoadStationListSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);
// Rows of ports the sheet does not list are left as they are.
bool SaveStationListSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex);

// The print-file section of 202-209 and 2021. texts: the MMC's item and mmc_text rows;
// plan: table 724; rows: the MMC's table. A failing step throws PrintStop.
void PrintTenantSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc);
// The preview lines of 202-209 and 2021, and of the station lists 217, 218, 222 and 223.
void PreviewTenantSheet(PreviewPage& page, std::int16_t mmc);

}  // namespace tlm
