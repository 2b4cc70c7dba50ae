// MMC 406, 407 and 408: trunk ports whose cells name other ports by their station
// numbers, or mark a trunk as listed.
//
//   406  destinations in columns 2 onward: a port of 724 (0-4096) shown and typed as its
//        tenant-1 number (else its tenant-2 number) whatever the sheet's tenant, also taken
//        as a number of the sheet's tenant, or a dial string of up to four digits, packed
//   407  the listed trunks: port, its number, the keep mark (item 1 of 407)
//   408  destinations in the columns after the fixed ones: a port shown by its number in
//        the tenant, 2000 the special destination (text 10001), unset the default port's
//        number (port 200 on kinds 30-33, else 600)
//
// A destination the sheet could not show (a port without a number) keeps its value when
// its cell is saved unchanged.

#include "mmc/400/Trunks400.h"

#include "mmc/400/TrunkSheets.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QSet>

namespace tlm {

namespace {

constexpr int kNoneText = 10000;
constexpr int kSpecialText = 10001;
constexpr qint64 kSpecialDestination = 2000;
constexpr qint64 kNoDestination = -32768;
constexpr qint64 kLastPort = 4096;
constexpr int kKeepMark = 1;

bool IsNoDestination406(const QVariant& stored)
{
    const std::optional<qint64> v = NumberFromValue(stored);
    return !v || *v == kNoDestination || *v == 32767;
}

// What a 406 cell shows for a stored destination.
QString Destination406Text(const QVariant& stored)
{
    if (IsNoDestination406(stored))
        return {};
    const qint64 v = *NumberFromValue(stored);
    if (v < 0 || v > kLastPort)
        return PackedDigitsToText(std::int16_t(v));
    return GetStationNumber(2, std::int16_t(v));
}

// The value a 406 cell stores; nothing for a text that would read back as another one
// (a dial string beginning with 0, 1000, 7, more than four characters), after telling the
// user.
// A number of the sheet's tenant (tenantPorts, what the cell's station list offers) that
// no port shows stores the port it names, not a dial string.
std::optional<QVariant> Destination406ToStore(FlexGrid& grid, int row, int col, const QVariant& stored,
                                              const QHash<QString, qint64>& ports,
                                              const QHash<QString, qint64>& tenantPorts)
{
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text == Destination406Text(stored))
        return IsNoDestination406(stored) ? QVariant(kNoDestination) : QVariant(*NumberFromValue(stored));
    if (text.isEmpty())
        return QVariant(kNoDestination);
    if (const auto port = ports.constFind(text); port != ports.constEnd())
        return QVariant(*port);
    if (const auto port = tenantPorts.constFind(text); port != tenantPorts.constEnd() && *port >= 0 && *port <= kLastPort)
        return QVariant(*port);
    const std::int16_t packed = TextToPackedDigits(text);
    const bool readsBack = (packed < 0 || packed > kLastPort) && packed != 32767 && PackedDigitsToText(packed) == text;
    if (!readsBack) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(int(packed));
}

// The ports of 724 by the number a 406 cell shows for them, whatever the sheet's tenant:
// the tenant-1 number, or the tenant-2 number of a port without one (the first port in
// table order when several show the same number).
QHash<QString, qint64> ShownPorts406()
{
    QHash<QString, qint64> ports;
    gSql = QStringLiteral("SELECT port_no, tenant1_no, tenant2_no FROM \"724\" ORDER BY rowid");
    for (Recordset plan = gCustomerDb.OpenQuery(gSql); plan.IsOpen() && !plan.Eof(); plan.MoveNext()) {
        const std::optional<qint64> port = NumberAt(plan, 0);
        if (!port || *port < 0 || *port > kLastPort)
            continue;
        const QString tenant1 = plan.IsNull(1) ? QString() : TrimBlanks(plan.Text(1));
        const QString shown = !tenant1.isEmpty() ? tenant1 : plan.IsNull(2) ? QString() : TrimBlanks(plan.Text(2));
        if (!shown.isEmpty() && !ports.contains(shown))
            ports.insert(shown, *port);
    }
    return ports;
}

qint64 DefaultPort408()
{
    return gSystemKind >= 30 && gSystemKind <= 33 ? 200 : 600;
}

QString Destination408Text(const QVariant& stored, int tenantIndex)
{
    const std::optional<qint64> v = NumberFromValue(stored);
    const std::uint8_t which = tenantIndex == 0 ? 0 : 1;
    if (!v || *v == kNoDestination)
        return GetStationNumber(which, std::int16_t(DefaultPort408()));
    if (*v == kSpecialDestination)
        return GetLangText(kSpecialText);
    return GetStationNumber(which, std::int16_t(*v));
}

QVariant Destination408ToStore(const QString& cell, int tenantIndex, const QVariant& stored,
                               const QHash<QString, qint64>& ports)
{
    const QString text = TrimBlanks(cell);
    if (text.isEmpty() || text == GetLangText(kNoneText)) {
        // A port the sheet could not show in its tenant keeps its value.
        const std::optional<qint64> v = NumberFromValue(stored);
        if (text.isEmpty() && v && *v != kNoDestination && *v != kSpecialDestination
            && Destination408Text(stored, tenantIndex).isEmpty())
            return QVariant(*v);
        return QVariant(kNoDestination);
    }
    if (text == GetLangText(kSpecialText))
        return QVariant(kSpecialDestination);
    const auto port = ports.constFind(text);
    return port == ports.constEnd() ? QVariant(kNoDestination) : QVariant(*port);
}

void LoadTrunkList(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"407\"");
    Recordset table = gCustomerDb.OpenQuery(gSql);
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    gLoadRow = grid.FixedRows();
    if (!table.IsOpen()) {
        grid.SetRows(grid.FixedRows());
        return;
    }
    grid.SetRows(grid.FixedRows() + std::max(0, table.RecordCount()));
    const QString mark = GetTextById(gLoadItemRs, kKeepMark);
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        const std::optional<qint64> port = NumberAt(table, 0);
        const QString number = port && *port >= -32768 && *port <= 32767 ? GetStationNumber(2, std::int16_t(*port))
                                                                          : QString();
        if (number.isEmpty())
            continue;
        grid.SetTextMatrix(gLoadRow, 0, QString::number(*port));
        grid.SetTextMatrix(gLoadRow, 1, number);
        grid.SetTextMatrix(gLoadRow, 2, mark);
        ++gLoadRow;
    }
    grid.SetRows(gLoadRow);
}

// Every listed trunk shows the keep mark: a row whose mark was edited away loses one record
// of its trunk (the table may hold a trunk twice, each record a row), a row whose mark was put back keeps or gets one. Rows left as loaded,
// and records of trunks the sheet does not list, stay as they are.
bool SaveTrunkList(FlexGrid& grid)
{
    QHash<qint64, int> dropped;  // rows unmarked, by port: one record each
    QVector<qint64> kept;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        if (!port || !grid.CellEdited(r, 2))
            continue;
        const std::optional<int> id = CodedCellId(grid, r, 2, 0, kKeepMark);
        if (!id)
            return false;
        if (*id == kKeepMark)
            kept.append(*port);
        else
            ++dropped[*port];
    }
    if (dropped.isEmpty() && kept.isEmpty())
        return true;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("407"));
    if (!table.IsOpen())
        return false;
    QSet<qint64> present;
    for (table.MoveFirst(); !table.Eof(); table.MoveNext()) {
        const std::optional<qint64> port = NumberAt(table, 0);
        if (!port)
            continue;
        if (dropped.value(*port) > 0) {
            if (!table.Delete())
                return false;
            --dropped[*port];
        } else {
            present.insert(*port);
        }
    }
    for (qint64 port : kept) {
        if (present.contains(port))
            continue;
        if (!table.AddNew() || !table.SetValue(0, port) || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
        present.insert(port);
    }
    return true;
}

}  // namespace

void LoadTrunkDestinationSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    switch (mmc) {
    case 406:
        LoadTrunkRows(grid, mmc, tenantIndex, [&grid](int r, Recordset* record) {
            for (int c = 2; c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, record && c - 1 < record->FieldCount() ? Destination406Text(record->Value(c - 1))
                                                                                : QString());
        });
        break;
    case 407:
        LoadTrunkList(grid);
        break;
    case 408:
        LoadTrunkRows(grid, mmc, tenantIndex, [&grid, tenantIndex](int r, Recordset* record) {
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                grid.SetTextMatrix(r, c, Destination408Text(record && c - 1 < record->FieldCount() ? record->Value(c - 1)
                                                                                                  : QVariant(),
                                                            tenantIndex));
        });
        break;
    default:
        break;
    }
}

bool SaveTrunkDestinationSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    if (mmc == 407)
        return SaveTrunkList(grid);
    // 406 takes a number as its cells show one; 408 in the sheet's tenant.
    const QHash<QString, qint64> ports = mmc == 406 ? ShownPorts406() : StationPortsByNumber(tenantIndex);
    const QHash<QString, qint64> tenantPorts = mmc == 406 ? StationPortsByNumber(tenantIndex) : QHash<QString, qint64>();
    const int first = mmc == 406 ? 2 : grid.FixedCols();
    return SaveStationRows(grid, mmc, std::max(1, grid.Cols() - 1),
                           [&](Recordset& record, int r, const QVector<QVariant>& stored) {
                               for (int c = first; c < grid.Cols() && c - 1 < record.FieldCount(); ++c) {
                                   const QVariant was = c - 1 < stored.size() ? stored[c - 1] : QVariant();
                                   // A cell left as loaded keeps its stored value as it is.
                                   const std::optional<QVariant> value = ValueToStore(grid, r, c, was, [&]() -> std::optional<QVariant> {
                                       if (mmc == 406)
                                           return Destination406ToStore(grid, r, c, was, ports, tenantPorts);
                                       return Destination408ToStore(grid.TextMatrix(r, c), tenantIndex, was, ports);
                                   });
                                   if (!value || !record.SetValue(c - 1, *value))
                                       return false;
                               }
                               return true;
                           });
}

}  // namespace tlm
