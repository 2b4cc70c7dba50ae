#pragma once
// The rows of the dial numbering plan (table "724" of gCustomerDb) held in memory beside the
// station numbers (GetStationNumber): read whole again only when the file may have changed
// since they were read, as the station numbers are (within a StationNumberScope the file is
// asked about other connections' commits once; the connection's own writes are always seen).

#include <QString>
#include <QVariant>
#include <QVector>

namespace tlm {

// One row of table "724", its values as a Recordset gives them (Null an invalid QVariant).
struct PlanRow {
    QVariant port;
    QVariant device;
    QVariant numbers[2];  // tenant1_no, tenant2_no
};

// Every row of table "724" of the open customer database in table order; none when no
// customer database is open or the table can't be read.
const QVector<PlanRow>& StationPlanRows();

// The rows of `rows` (StationPlanRows) whose device equals `device` as SQLite compares the column with a
// whole number, and whose number in the tenant (index 0 or 1) is set and not blank, in table
// order; none for another tenant index.
QVector<const PlanRow*> StationPlanRowsOfDevice(const QVector<PlanRow>& rows, int device, int tenantIndex);

// A value of a plan row as a Recordset's Text gives it ("" for Null).
QString PlanRowText(const QVariant& value);

}  // namespace tlm
