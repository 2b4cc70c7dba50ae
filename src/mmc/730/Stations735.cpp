// The station values (735): one row per station of the MMC's line types with a number in
// the tenant, then one per station group of type 3 of the tenant (its pilot port), each
// with a value stored one lower than shown (255 = none). A save writes only the tenant's
// rows of the stations the user changed.

#include "mmc/730/Sheets730.h"
#include "mmc/720/StoredRecords.h"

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
    // Only a station the user changed is written, into its first row in place (a new row
    // when it has none).
    const QVector<StoredRecord> records =
        ReadStoredRecords(QStringLiteral("735"), QStringLiteral("tenant_no = ?"), {tenantIndex});
    const QHash<qint64, const StoredRecord*> byPort = FirstRecordsByKey(records, 0);
    QVector<std::pair<const StoredRecord*, TableRow>> writes;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || !grid.CellEdited(r, 2))
            continue;
        const StoredRecord* record = byPort.value(*port, nullptr);
        TableRow values = record ? record->values : TableRow{*port, tenantIndex, 255};
        if (values.size() < 3)
            return false;
        const std::optional<QVariant> value = NumberToStore(grid, r, 2, 1, kLastShownValue, 1, 255);
        if (!value)
            return false;
        values[2] = *value;
        writes.append({record, values});
    }
    for (const auto& [record, values] : writes) {
        if (!WriteRecord(QStringLiteral("735"), record, values))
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
