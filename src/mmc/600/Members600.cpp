// The member lists of the groups and zones of the range: shown as the members' numbers in
// the sheet's tenant, stored as their ports from the first position on.

#include "mmc/600/Sheets600.h"

#include "mmc/600/PrintFrame600.h"

#include "mmc/500/EditedRows.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

// Marks a member position or station cell that holds no station.
constexpr qint64 kNoPort = -32768;

}  // namespace

// Returns the table's records keyed by the value in keyColumn. With skip255 the record under key
// 255 is left out, so that a sheet listing groups doesn't take it for one of them.
QHash<qint64, QVector<QVariant>> TenantRecords(int mmc, int tenantIndex, int keyColumn, bool skip255)
{
    QHash<qint64, TableRow> records = RecordsByKey(TableRecords(mmc, tenantIndex), keyColumn);
    if (skip255)
        records.remove(255);
    return records;
}

// A blank cell, or one outside the grid, gives the fallback as it is, without the shift. Otherwise
// the shift is added before the range check: with a shift of -1 the text 1 is stored as 0, and 0
// becomes -1 and is reported. 255 is refused too.
std::optional<QVariant> ByteCellToStore(FlexGrid& grid, int row, int col, const QVariant& fallback, int shift)
{
    const QString text = row < grid.Rows() && col < grid.Cols() ? TrimBlanks(grid.TextMatrix(row, col)) : QString();
    if (text.isEmpty())
        return fallback;
    const std::int32_t n = CellWholeNumber(text) + shift;
    if (n < 0 || n > 254) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(n);
}

// The stored code takes part only when the record exists; for a new record the cell's text alone
// decides.
std::optional<QVariant> CodeCellToStore(FlexGrid& grid, int row, int col, int offset, int blankId, bool hasRecord,
                                        const QVariant& stored)
{
    if (hasRecord)
        return CodeToStore(grid, row, col, offset, blankId, stored);
    return CodeOfCell(grid, row, col, offset, blankId, nullptr, 0);
}

// Lists the pilots of a device type that have a number in the tenant, with the group as port minus
// base. With base 48, port 50 is group 2, while port 47 is left out. Groups end at 254, the
// highest that SaveGroupSheet accepts. Without a base the list is empty. The query sets no order,
// so callers get the rows as the database returns them.
QVector<NumberedPilot> NumberedPilots(int device, std::optional<int> base, int tenantIndex)
{
    QVector<NumberedPilot> pilots;
    gSql = QStringLiteral("SELECT * FROM \"724\" WHERE device = ?");
    Recordset rs = gCustomerDb.OpenQuery(gSql, {device});
    const int numberColumn = 2 + tenantIndex;
    for (; base && rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        const std::optional<qint64> port = NumberAt(rs, 0);
        const QString number = rs.IsNull(numberColumn) ? QString() : TrimBlanks(rs.Text(numberColumn));
        if (port && !number.isEmpty() && *port >= *base && *port - *base <= 254)
            pilots.append({*port - *base, number});
    }
    return pilots;
}

QString MemberNumber(const QVariant& stored, int tenantIndex)
{
    const std::optional<qint64> port = StoredPort(stored);
    // The range is checked before the cast to 16 bits, which would otherwise turn 65537 into port
    // 1.
    if (!port || *port < -32768 || *port > 32767)
        return {};
    return TrimBlanks(GetStationNumber(std::uint8_t(tenantIndex), std::int16_t(*port)));
}

std::optional<QVariant> StationCellToStore(FlexGrid& grid, int row, int col, int tenantIndex, const QVariant& stored,
                                           const QHash<QString, qint64>& ports)
{
    const QString text = row < grid.Rows() && col < grid.Cols() ? TrimBlanks(grid.TextMatrix(row, col)) : QString();
    if (text.isEmpty()) {
        // A stored port without a number in this tenant was loaded as a blank cell, so a blank
        // here doesn't mean that the user removed it, and the port is kept. If the port does have
        // a number, the user emptied the cell and it becomes kNoPort.
        if (StoredPort(stored) && MemberNumber(stored, tenantIndex).isEmpty())
            return stored;
        return QVariant(kNoPort);
    }
    const auto found = ports.constFind(text);
    if (found == ports.constEnd()) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return QVariant(*found);
}

// Collects the ports from the top and closes gaps: cells 201, blank, 203 give the ports of 201 and
// 203, then kNoPort up to count. The stored list must begin with the first member, since it is
// indexed by row minus firstRow. An unknown number, or one beyond count, is reported and gives
// nothing.
std::optional<QVector<QVariant>> MembersToStore(FlexGrid& grid, int col, int firstRow, int lastRow, int count,
                                                int tenantIndex, const QVector<QVariant>& stored,
                                                const QHash<QString, qint64>& ports)
{
    QVector<QVariant> members;
    for (int r = firstRow; r <= lastRow && r < grid.Rows(); ++r) {
        const QString text = TrimBlanks(grid.TextMatrix(r, col));
        const QVariant before = stored.value(r - firstRow);
        if (text.isEmpty()) {
            // A member the sheet could not show keeps its port.
            if (StoredPort(before) && MemberNumber(before, tenantIndex).isEmpty())
                members.append(before);
            continue;
        }
        const auto found = ports.constFind(text);
        if (found == ports.constEnd() || members.size() >= count) {
            ReportUnstorableCell(grid, r, col);
            return std::nullopt;
        }
        members.append(*found);
    }
    // Ports kept from blank cells are appended without the limit check above, so the length is
    // tested again here.
    if (members.size() > count)
        return std::nullopt;
    while (members.size() < count)
        members.append(kNoPort);
    return members;
}

void PrintMemberList(Recordset& plan, Recordset& record, int firstColumn, int count, int tenantIndex,
                     const MemberListForm& form)
{
    QString line = form.opening;
    bool pending = false;
    for (int k = 1; k <= count; ++k) {
        const int column = firstColumn + k - 1;
        // A record with fewer columns than count prints the missing members as empty.
        const QVariant stored = column < record.FieldCount() ? record.Value(column) : QVariant();
        const std::optional<qint64> port = StoredPort(stored);
        const QString number = port ? PlanNumber(plan, *port, tenantIndex) : QString();
        const QString value = number.isEmpty() ? GetLangText(10000) : FillTo(number, 4);
        const QString index = form.twoDigits ? QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')) : QString::number(k);
        line += FillTo(index + QStringLiteral("(") + value + QStringLiteral(")"), 11);
        pending = true;
        // With perLine 5 and six members, five are printed here and the sixth by the check after
        // the loop. The pending flag prevents an extra line when count is a multiple of perLine;
        // with perLine 0 everything goes on one line.
        if (form.perLine > 0 && k % form.perLine == 0) {
            PrintLine(line);
            line = form.continuation;
            pending = false;
        }
    }
    if (pending)
        PrintLine(line);
}

}  // namespace tlm
