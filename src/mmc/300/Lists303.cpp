// MMC 303: lists of up to five stations, one sheet row a list, no key tying a record to a
// row. A station is shown by its tenant-1 number, or its tenant-2 number when it has none,
// whatever the sheet's tenant; a typed number is looked up the same way. A save rebuilds
// the whole table from the sheet: one record a row whose first cell holds a station, one
// record of five empty positions when there is none.
//
// The sheet has a row for every station of its line types numbered in the tenant, and one
// more for every stored list beyond them, so a save never drops a list the sheet could not
// show.

#include "mmc/300/Stations300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/PlanRows.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetLayout.h"
#include "sheet/StationRows.h"

#include <QHash>
#include <QMessageBox>

namespace tlm {

namespace {

constexpr int kPositions = 5;
constexpr int kNoPort = -32768;
constexpr int kNoValueText = 10000;
constexpr int kTextListWithoutFirst = 23000;
constexpr int kTextSaveTitle = 2011;

// Table 724 as its copy in memory holds it: the number each port shows, and the port of
// each number (tenant-1 numbers first, then tenant-2 numbers; the first port in table
// order). The ports of the numbers only when asked for.
struct Plan303 {
    QHash<qint64, QString> numberOfPort;
    QHash<QString, qint64> portOfTenant1;
    QHash<QString, qint64> portOfTenant2;
};

Plan303 ReadPlan(bool withPorts)
{
    Plan303 plan;
    const auto text = [](const QVariant& stored) { return stored.isValid() ? TrimBlanks(PlanRowText(stored)) : QString(); };
    for (const PlanRow& row : StationPlanRows()) {
        const std::optional<qint64> port = NumberFromValue(row.port);
        if (!port)
            continue;
        const QString one = text(row.numbers[0]);
        const QString two = text(row.numbers[1]);
        if (!plan.numberOfPort.contains(*port))
            plan.numberOfPort.insert(*port, one.isEmpty() ? two : one);
        if (!withPorts)
            continue;
        if (!one.isEmpty() && !plan.portOfTenant1.contains(one))
            plan.portOfTenant1.insert(one, *port);
        if (!two.isEmpty() && !plan.portOfTenant2.contains(two))
            plan.portOfTenant2.insert(two, *port);
    }
    return plan;
}

qint64 PortOf(const Plan303& plan, const QString& number)
{
    if (const auto one = plan.portOfTenant1.constFind(number); one != plan.portOfTenant1.constEnd())
        return *one;
    if (const auto two = plan.portOfTenant2.constFind(number); two != plan.portOfTenant2.constEnd())
        return *two;
    return kNoPort;
}

}  // namespace

void LoadStationLists303(FlexGrid& grid, std::int16_t tenantIndex)
{
    Recordset lists = ListStationsAndReadTable(303, tenantIndex);
    if (!lists.IsOpen() || lists.Eof())
        return;
    const Plan303 plan = ReadPlan(false);
    // A row for every stored list, the grid grown once.
    const int rows = grid.FixedRows() + lists.RecordCount();
    if (rows > grid.Rows())
        grid.SetRows(rows);
    int r = grid.FixedRows();
    for (lists.MoveFirst(); !lists.Eof(); lists.MoveNext(), ++r) {
        for (int j = 0; j < kPositions && j < grid.Cols(); ++j) {
            const QVariant port = j < lists.FieldCount() ? lists.Value(j) : QVariant();
            grid.SetTextMatrix(r, j, IsUnsetPort(port) ? QString() : plan.numberOfPort.value(*NumberFromValue(port)));
        }
    }
}

bool SaveStationLists303(FlexGrid& grid)
{
    const int positions = std::min(kPositions, grid.Cols());
    // A list with stations but no first station would be lost: refused before any write.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!TrimBlanks(grid.TextMatrix(r, 0)).isEmpty())
            continue;
        for (int j = 1; j < positions; ++j) {
            if (!TrimBlanks(grid.TextMatrix(r, j)).isEmpty()) {
                grid.Select(r, 0);
                ShowMessageBox(QMessageBox::Critical, GetLangText(kTextListWithoutFirst).arg(r - grid.FixedRows() + 1),
                               GetLangText(kTextSaveTitle));
                return false;
            }
        }
    }
    const Plan303 plan = ReadPlan(true);
    if (!gCustomerDb.Execute(QStringLiteral("DELETE FROM \"303\"")))
        return false;
    Recordset lists = gCustomerDb.OpenTable(QStringLiteral("303"));
    if (!lists.IsOpen())
        return false;
    const auto add = [&lists](const QVector<qint64>& ports) {
        if (!lists.AddNew())
            return false;
        for (int j = 0; j < ports.size(); ++j) {
            if (!lists.SetValue(j, ports.at(j))) {
                lists.CancelUpdate();
                return false;
            }
        }
        return lists.Update();
    };
    int added = 0;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (TrimBlanks(grid.TextMatrix(r, 0)).isEmpty())
            continue;
        QVector<qint64> ports(kPositions, kNoPort);
        for (int j = 0; j < positions; ++j) {
            const QString number = TrimBlanks(grid.TextMatrix(r, j));
            if (!number.isEmpty())
                ports[j] = PortOf(plan, number);
        }
        if (!add(ports))
            return false;
        ++added;
    }
    return added > 0 || add(QVector<qint64>(kPositions, kNoPort));
}

void PrintStationLists303(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    const int count = gSystemKind == 17 || gSystemKind == 18 ? 2 : 4;
    const QString label = GetTextById(texts.captions, 1);
    const QString noValue = GetLangText(kNoValueText);
    QString line;  // kept from line to line
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        line += label;
        line += QLatin1String(" : ");
        for (int j = 1; j <= count; ++j) {
            const QVariant member = j < rows.FieldCount() ? rows.Value(j) : QVariant();
            const QString station = IsUnsetPort(member) ? QString() : TenantOneNumber(plan, *NumberFromValue(member));
            const qsizetype start = line.size();
            line += QLatin1Char('(');
            AppendNumber(line, j);
            line += QLatin1String(") ");
            line += station.isEmpty() ? noValue : station;
            FillFrom(line, start, 12);
        }
        PrintLine(line);
    });
}

void PreviewStationLists303(PreviewPage& p)
{
    const FlexGrid& g = p.grid;
    // Every row with a first station, hidden or not.
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Cell(r, 0).isEmpty())
            continue;
        QString line = p.Cell(0, 0) + QStringLiteral(": ") + FillTo(p.Cell(r, 0), 6);
        for (int c = 1; c <= 4 && c < g.Cols(); ++c) {
            if (g.ColWidth(c) != 0)
                line += p.Cell(0, c) + QString::number(c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 6);
        }
        p.Out(line);
    }
}

}  // namespace tlm
