// MMC 217: the partner station of each station. Table 217 holds one row per port (not
// per tenant): port_no and pair_port (-32768 none). The sheet lists the stations of the
// tenant, column 2 the partner's number in the same tenant. The print file shows five
// pairs a line by their tenant-1 numbers and leaves out stations without one.

#include "mmc/200/Sheets210.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kPartnerColumn = 2;  // on the sheet
constexpr int kPairPort = 1;       // in the table
constexpr int kPairsPerLine = 5;

}  // namespace

bool LoadPairRows(FlexGrid& grid, std::int16_t tenantIndex)
{
    if (!gCustomerDb.TableExists(QString::number(217)) || grid.Cols() <= kPartnerColumn)
        return false;
    LoadStationRows(grid, 217, tenantIndex, [&grid, tenantIndex](int r, Recordset* record) {
        grid.SetTextMatrix(r, kPartnerColumn, record ? TargetText(record->Value(kPairPort), tenantIndex) : QString());
    });
    return true;
}

bool SavePairRows(FlexGrid& grid, std::int16_t tenantIndex)
{
    return SaveStationRows(grid, 217, kPairPort, [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
        return record.SetValue(kPairPort, ValueToStore(grid, r, kPartnerColumn, stored[kPairPort], [&] {
            return PortToStore(grid.TextMatrix(r, kPartnerColumn), tenantIndex, stored[kPairPort]);
        }));
    });
}

void PrintPairRows(Recordset& plan, Recordset& rows)
{
    const QString none = GetLangText(10000);
    QString line;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;
        const QVariant pair = rows.Value(kPairPort);
        const QString partner = IsUnsetPort(pair) ? QString() : TenantOneNumber(plan, *NumberFromValue(pair));
        line += StationTag(number) + QStringLiteral(" ") + FillTo(partner.isEmpty() ? none : partner, 8);
        if (gPrintI % kPairsPerLine == 0) {
            PrintLine(line);
            line.clear();
        }
        ++gPrintI;
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
