#pragma once
// What the print-file sections of the 600 range share with those built the same way (the
// 610 range): the tenant headings, the station number of a port in a tenant, the rows of
// one tenant, the caption cells and the unset values. Each section runs in the frame of
// RunPrintSection (print/PrintSection.h), whose failing steps throw PrintStop; widths are
// those of FillTo and AlignRight (print/PrintFile.h), which never cut a value.

#include "platform/Database.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace tlm {

// "(" + text 8000 + the tenant number (tenantIndex + 1) + ")": the heading written alone on
// its line, above the tenant's groups. The heading that a line goes on after is TenantTag.
QString OwnTenantHeading(int tenantIndex);
// Writes the line of a tenant (or zone) without rows: the heading and text 2247.
void PrintNoDataLine(const QString& heading);

// The trimmed number of the port in the tenant (0 = tenant 1) from plan (table 724); ""
// when plan has no row for the port or the number is Null or blank.
QString PlanNumber(Recordset& plan, qint64 port, int tenantIndex);
// A stored port: nothing for Null, -32768 or a non-number.
std::optional<qint64> StoredPort(const QVariant& stored);
// What a stored port prints: text 10000 when unset, else its number in the tenant (maybe "").
QString PortNumberOrNone(Recordset& plan, const QVariant& stored, int tenantIndex);

// A stored byte in decimal; unsetText for Null, 255, a non-number or a number beyond a byte.
QString ByteOr(const QVariant& stored, const QString& unsetText);

// The caption filled to width, then ": ".
QString CaptionCell(const QString& caption, int width);

// The rows of one tenant of the MMC's table in the order of orderColumn (gSql), for a
// section; throws PrintStop when they can't be read.
Recordset OpenTenantRows(int mmc, int tenantIndex, const QString& orderColumn);

// Where a group section puts its tenant's heading: alone on a line above the groups
// (OwnTenantHeading), or in each group's own lines (TenantTag, on the no-data line only).
enum class GroupHeading { OwnLine, InBlock };

// The groups of both tenants in the order of groupColumn whose pilot (the group number in
// field 1 plus base, a port) has a number in the tenant: a tenant without rows writes its
// no-data line; then each(rows, pilot, tenantIndex) at every such group. Without a base
// no group prints.
void ForEachNumberedGroup(int mmc, const QString& groupColumn, Recordset& plan, std::optional<int> base,
                          GroupHeading heading,
                          const std::function<void(Recordset& rows, const QString& pilot, int tenantIndex)>& each);

}  // namespace tlm
