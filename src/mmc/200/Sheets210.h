#pragma once
// The sheets behind Options210.h, one function set per sheet shape:
//   Options210.cpp       210, 2101  tenant option list and option record
//   Destinations211.cpp  211, 212   destination stations (and a name) per station
//   Destinations214.cpp  214, 224   a tenant's destination record, its number and two
//                                   destinations
//   Pairs217.cpp         217        the partner station of each station
//
// A loader returns false when the stored data could not be read; the sheet is then
// emptied so that it is neither saved nor printed over the stored rows. A saver writes only
// the records of rows the user changed, in place, and returns false on the first failed
// write.

#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cstdint>

namespace tlm {

class FlexGrid;
struct PreviewPage;
struct PrintTexts;

// ---- 211, 212 -----------------------------------------------------------------------------
bool LoadDestinationRows(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SaveDestinationRows(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
void PrintDestinationRows(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewDestinationRows(PreviewPage& p, int mmc);

// The port a destination cell of 211 stores: the number searched in tenant 1, then in
// tenant 2. A blank cell whose stored port the sheet could not show (no number in either
// tenant) keeps that port, any other blank cell stores -32768; a number no port has stores
// -32768 too, never the port stored before (the cell's rule refuses such a number first).
QVariant AnyTenantPortToStore(const QString& cell, const QVariant& stored);

// ---- 214, 224 -----------------------------------------------------------------------------
bool LoadTenantDestinations(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
bool SaveTenantDestinations(FlexGrid& grid, int mmc, std::int16_t tenantIndex);
void PrintTenantDestinations(PrintTexts& texts, Recordset& plan, Recordset& rows, int mmc);
void PreviewTenantDestinations(PreviewPage& p, int mmc);

// ---- 217 ------------------------------------------------------------------------------------
bool LoadPairRows(FlexGrid& grid, std::int16_t tenantIndex);
bool SavePairRows(FlexGrid& grid, std::int16_t tenantIndex);
void PrintPairRows(Recordset& plan, Recordset& rows);

// ---- Shared by the sheets above ------------------------------------------------------------

// Kinds 17 and 18 keep table 214 per key (ring3) with two destinations.
bool IsTwoKeyKind(int systemKind);
// Kinds 17-29 label the destination columns of 211 and 214 with day and night.
bool HasDayNightLabels(int systemKind);
// The tenant's first record of rows (the one its sheet shows) opened for editing, or a new
// record with the tenant index in keyColumn when rows has none; stored: the values as they
// were (Null for a new record); added: whether the record is new. Other records of the
// tenant stay as they are. False when the record can't be edited.
bool EditFirstTenantRecord(Recordset& rows, int keyColumn, int tenantIndex, QVector<QVariant>& stored, bool& added);
// The record of the first row for which column `column` holds the value, in a recordset
// of the whole table; false when there is none.
bool FindKeyedRow(Recordset& rows, const QString& column, qint64 value);

}  // namespace tlm
