// MMC 851 and 856: read-only lists of the entries the system reports, in entry order.
//
//   851  one grid row per stored record; a record without an entry number keeps its row,
//        hidden. Column 0 the entry number from 1, the record's texts after it.
//   856  one grid row per record with an entry number: column 0 the entry number from 1,
//        column 1 the station of the entry's port (or "OMBRI" above the system's last
//        port), then the values of two date and time stamps.

#include "mmc/850/Mmc850.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"

#include <QHash>

namespace tlm {

namespace {

constexpr int kUnsetValueText = 9231;
constexpr int kNoValueText = 9183;
constexpr int kNoValueCode = 111;

struct StationNumbers {
    QString tenant1;
    QString tenant2;
};

// The numbers of every port of table 724, first row of a port first.
QHash<int, StationNumbers> ReadStationNumbers()
{
    QHash<int, StationNumbers> numbers;
    gSql = QStringLiteral("SELECT * FROM \"724\"");
    Recordset plan = gCustomerDb.OpenQuery(gSql);
    for (; plan.IsOpen() && !plan.Eof(); plan.MoveNext()) {
        const std::optional<qint64> port = NumberAt(plan, 0);
        if (!port || numbers.contains(int(*port)))
            continue;
        numbers.insert(int(*port), {TrimBlanks(plan.Text(2)), TrimBlanks(plan.Text(3))});
    }
    return numbers;
}

QString StationOfEntry(const QHash<int, StationNumbers>& numbers, std::optional<qint64> port)
{
    if (!port || *port == -32768)
        return {};
    const std::optional<int> lastPort = LastPortOfSystemKind(gSystemKind);
    if (lastPort && *port > *lastPort)
        return QStringLiteral("OMBRI");
    const auto found = numbers.constFind(int(*port));
    if (found == numbers.constEnd())
        return {};
    return found->tenant1.isEmpty() ? found->tenant2 : found->tenant1;
}

QString StampCell(const Recordset& rs, int position)
{
    if (position >= rs.FieldCount() || rs.IsNull(position))
        return GetLangText(kUnsetValueText);
    const std::optional<qint64> value = NumberAt(rs, position);
    if (value == 255)
        return GetLangText(kUnsetValueText);
    if (value == kNoValueCode)
        return GetLangText(kNoValueText);
    return value ? QString::number(*value) : TrimBlanks(rs.Text(position));
}

}  // namespace

void LoadEntryList(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"851\" ORDER BY entry_no");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (!rs.IsOpen() || rs.IsEmpty())
        return;
    grid.SetRows(rs.RecordCount() + 1);
    int row = 1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++row) {
        const std::optional<int> entry = StoredByte(rs, 0);
        if (!entry) {
            grid.SetRowHeightMin(0);
            grid.SetRowHeight(row, 0);
            continue;
        }
        grid.SetTextMatrix(row, 0, QString::number(*entry + 1));
        for (int c = 1; c < grid.Cols(); ++c) {
            const QString text = c < rs.FieldCount() ? TrimBlanks(rs.Text(c)) : QString();
            grid.SetTextMatrix(row, c, text.isEmpty() ? QString() : rs.Text(c));
        }
    }
}

void LoadStationEntries(FlexGrid& grid)
{
    gSql = QStringLiteral("SELECT * FROM \"856\" ORDER BY entry_no");
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    const QHash<int, StationNumbers> numbers = ReadStationNumbers();
    int row = grid.FixedRows();
    if (rs.IsOpen() && !rs.IsEmpty()) {
        grid.SetRows(grid.FixedRows() + rs.RecordCount());
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const std::optional<int> entry = StoredByte(rs, 1);
            if (!entry)
                continue;
            grid.SetTextMatrix(row, 0, QString::number(*entry + 1));
            grid.SetTextMatrix(row, 1, StationOfEntry(numbers, NumberAt(rs, 0)));
            for (int c = grid.FixedCols() + 1; c < grid.Cols(); ++c)
                grid.SetTextMatrix(row, c, StampCell(rs, c));
            ++row;
        }
    }
    grid.SetRows(row);
}

}  // namespace tlm
