// Port device types (822): one row per port of the system kind's range that has a number in
// the sheet's tenant; table 822 keeps the type's index 0-13 per port, and a save writes, for
// each type the user changed, its device id (gMmc822Values) into the port's rows of tables
// 724 and 9991, and adds the factory-default rows of those ports where their tables lack them.

#include "mmc/810/Sheets810.h"

#include "core/DefaultRows.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kLastIndex = 13;
constexpr int kTypeCol = 3;

struct PortRange {
    int first;
    int last;
};

PortRange PortsOfKind()
{
    const int k = gSystemKind;
    if (k >= 1 && k <= 4)
        return {202, 215};
    if (k >= 5 && k <= 8)
        return {602, 671};
    if (k >= 9 && k <= 16)
        return {119, 133};
    if (k >= 30 && k <= 33)
        return {202, 263};
    if (k >= 34 && k <= 37)
        return {602, 719};
    return {0, 0};
}

int DeviceOfIndex(int index)
{
    return gMmc822Values.at(std::size_t(index));
}

}  // namespace

void LoadDeviceTypeSheet822(FlexGrid& grid, int tenantIndex)
{
    const QHash<qint64, TableRow> types =
        RecordsByKey(ReadTableRows(QStringLiteral("SELECT * FROM \"822\" ORDER BY rowid")), 0);
    const PortRange range = PortsOfKind();
    grid.SetRows(range.last - range.first + 2);
    int r = 1;
    for (int p = range.first; p <= range.last; ++p) {
        const QString number = GetStationNumber(std::uint8_t(tenantIndex == 1 ? 1 : 0), std::int16_t(p));
        if (number.isEmpty())
            continue;
        grid.SetTextMatrix(r, 0, QString::number(p));
        grid.SetTextMatrix(r, 2, number);
        const std::optional<qint64> index = NumberFromValue(ValueAt(types.value(p), 1));
        const int shown = index && *index >= 0 && *index <= kLastIndex ? int(*index) : 0;
        grid.SetTextMatrix(r, 1, QString::number(DeviceOfIndex(shown)));
        grid.SetTextMatrix(r, kTypeCol, GetTextById(gLoadItemRs, shown));
        ++r;
    }
    grid.SetRows(r);
}

bool SaveDeviceTypeSheet822(FlexGrid& grid)
{
    // Every type is read before the first write: an item above 13 ends the save untouched.
    struct PortType {
        int row;
        int port;
        int index;
    };
    QVector<PortType> ports;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        // A type left as loaded writes nothing: its port keeps its rows and its device.
        if (!grid.CellEdited(r, kTypeCol))
            continue;
        const std::optional<int> port = TypedNumber(grid.TextMatrix(r, 0));
        if (!port)
            continue;
        const std::optional<int> id = CodedCellId(grid, r, kTypeCol, 0, kLastIndex);
        if (!id)
            return false;
        ports.append({r, *port, *id == kBlankCodedCell ? 0 : *id});
    }
    for (const PortType& type : ports) {
        gSql = QStringLiteral("UPDATE \"822\" SET device_index = ? WHERE port_no = ?");
        if (!gCustomerDb.Execute(gSql, {type.index, type.port}))
            return false;
        if (gCustomerDb.RowsAffected() == 0) {
            gSql = QStringLiteral("INSERT INTO \"822\" (port_no, device_index) VALUES (?, ?)");
            if (!gCustomerDb.Execute(gSql, {type.port, type.index}))
                return false;
        }
        for (const char* plan : {"724", "9991"}) {
            gSql = QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(plan));
            if (!gCustomerDb.Execute(gSql, {DeviceOfIndex(type.index), type.port}))
                return false;
        }
    }
    // The default rows of the ports whose device the save set (an IP or wireless phone's
    // sheets list them now), where their tables have none.
    QSet<int> changed;
    for (const PortType& type : ports)
        changed.insert(type.port);
    if (!changed.isEmpty() && !AddDefaultRowsOfPorts(gCustomerDb, changed))
        return false;
    for (const PortType& type : ports)
        grid.SetTextMatrix(type.row, 1, QString::number(DeviceOfIndex(type.index)));
    return true;
}

}  // namespace tlm
