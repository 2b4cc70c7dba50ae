// MMC 221, 222 and 223: per-station sheets.
//
//   221  the station's type, an item text (column 2)
//   223  the station's setting, an item text (column 2)
//   222  the destination station (column 2) of each station of type 1 or 2 (off-line; the
//        stations of table 222 while on-line) that has a number in the sheet's tenant
//
// Column 0 holds the port and column 1 the station's number in the sheet's tenant.

#include "mmc/200/Ports218Steps.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kTextNone = 10000;

}  // namespace

void LoadStationCodeSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    LoadStationRows(grid, mmc, tenantIndex, [&grid](int r, Recordset* record) {
        grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record ? record->Value(1) : QVariant(), 0));
    });
}

bool SaveStationCodeSheet(FlexGrid& grid, std::int16_t mmc)
{
    return SaveStationRows(grid, mmc, 1, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
        const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored[1]);
        return code && record.SetValue(1, *code);
    });
}

void LoadDestinationSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    const std::uint8_t tenant = tenantIndex == 0 ? 0 : 1;
    gSql = gOnLine ? QStringLiteral("SELECT port_no FROM \"222\" ORDER BY port_no")
                   : QStringLiteral("SELECT port_no FROM \"221\" WHERE type = 1 OR type = 2 ORDER BY port_no");
    Recordset source = gCustomerDb.OpenQuery(gSql);
    const int first = grid.FixedRows();
    if (!source.IsOpen() || source.IsEmpty()) {
        grid.SetRows(first);
        return;
    }
    gSql = QStringLiteral("SELECT * FROM \"222\"");
    Recordset table = gCustomerDb.OpenQuery(gSql);

    // The stations of the source that have a number in the tenant, in port order.
    QVector<std::pair<qint64, QString>> stations;
    for (source.MoveFirst(); !source.Eof(); source.MoveNext()) {
        const std::optional<qint64> port = NumberAt(source, 0);
        if (!port || *port < -32768 || *port > 32767)
            continue;
        const QString number = GetStationNumber(tenant, std::int16_t(*port));
        if (!number.isEmpty())
            stations.append({*port, number});
    }
    grid.SetRows(first + int(stations.size()));
    for (int i = 0; i < stations.size(); ++i) {
        const int r = first + i;
        grid.SetTextMatrix(r, 0, QString::number(stations.at(i).first));
        grid.SetTextMatrix(r, 1, stations.at(i).second);
        const bool found = FindStationRecord(table, stations.at(i).first);
        grid.SetTextMatrix(r, 2, found ? TargetText(table.Value(1), tenant) : QString());
    }
}

bool SaveDestinationSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    return SaveStationRows(grid, 222, 1, [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
        return record.SetValue(1, PortToStore(grid.TextMatrix(r, 2), tenantIndex, stored[1]));
    });
}

void PrintStationEntries(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    const int perLine = mmc == 221 ? 3 : mmc == 222 ? 5 : 4;
    QString line;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (number.isEmpty())
            continue;  // a station without a tenant-1 number is neither printed nor counted
        const QString tag = StationTag(number) + QStringLiteral(" ");
        const QVariant value = rows.Value(1);
        if (mmc == 221) {
            line += FillTo(tag + CodeText(texts.items, value, 0), 25);
        } else if (mmc == 222) {
            const QString target = IsUnsetPort(value) ? GetLangText(kTextNone)
                                                      : TenantOneNumber(plan, *NumberFromValue(value));
            line += FillTo(tag + target, 14);
        } else {
            line += tag + FillTo(CodeText(texts.items, value, 0), 12);
        }
        if (gPrintI % perLine == 0) {
            PrintLine(line);
            line.clear();
        }
        ++gPrintI;
    }
    if (!line.isEmpty())
        PrintLine(line);
}

void PreviewStationTypes(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(StationTag(p.Cell(r, 1)) + QStringLiteral(" ") + FillTo(p.Cell(r, 2), 21), 3);
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

}  // namespace tlm
