// The station values (735): one row per station of the MMC's line types with a number in
// the tenant, then one per station group of type 3 of the tenant (its pilot port), each
// with a value stored one lower than shown (255 = none). A save replaces only the tenant's
// rows of the ports the sheet lists.

#include "mmc/730/Sheets730.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"

#include <QSet>

namespace tlm {

namespace {

constexpr int kLastShownValue = 255;

}  // namespace

void LoadStationValueSheet735(FlexGrid& grid, int tenantIndex)
{
    std::int16_t mmc = 735;
    std::int16_t tenant = std::int16_t(tenantIndex);
    FillRowsByLineType(mmc, tenant);
    QHash<qint64, QVariant> values;
    for (const TableRow& row :
         ReadTableRows(QStringLiteral("SELECT * FROM \"735\" WHERE tenant_no = ? ORDER BY rowid"), {tenantIndex})) {
        const std::optional<qint64> port = NumberFromValue(ValueAt(row, 0));
        if (port && !values.contains(*port))
            values.insert(*port, ValueAt(row, 2));
    }
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        grid.SetTextMatrix(r, 2, port ? OneHigherText(values.value(*port)) : QString());
    }
}

bool SaveStationValueSheet735(FlexGrid& grid, int tenantIndex)
{
    QVector<SqlParams> rows;
    QSet<qint64> listed;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        const std::optional<QVariant> value = NumberToStore(grid, r, 2, 1, kLastShownValue, 1, 255);
        if (!value)
            return false;
        listed.insert(*port);
        rows.append({*port, tenantIndex, *value});
    }
    gSql = QStringLiteral("DELETE FROM \"735\" WHERE tenant_no = ? AND port_no = ?");
    for (qint64 port : listed) {
        if (!gCustomerDb.Execute(gSql, {tenantIndex, port}))
            return false;
    }
    gSql = QStringLiteral("INSERT INTO \"735\" (port_no, tenant_no, value_2) VALUES (?, ?, ?)");
    for (const SqlParams& row : rows) {
        if (!gCustomerDb.Execute(gSql, row))
            return false;
    }
    return true;
}

void PrintStationValues735()
{
    PrintTenantEntries(735, QStringLiteral("port_no"), 6, [](Recordset& row, int tenantIndex) -> std::optional<QString> {
        const std::optional<qint64> port = NumberAt(row, 0);
        if (!port || *port < -32767 || *port > 32767)
            return std::nullopt;
        const QString number = TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(*port)));
        if (number.isEmpty())
            return std::nullopt;
        return StationTag(number) + QStringLiteral(" ") + FillTo(OneHigherText(row.Value(2)), 5);
    });
}

}  // namespace tlm
