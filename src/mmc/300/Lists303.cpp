// MMC 303: lists of up to five stations, one sheet row a list, no key tying a record to a
// row. A station is shown by its tenant-1 number, or its tenant-2 number when it has none,
// whatever the sheet's tenant; a typed number is looked up the same way. Grid row k shows
// record k in table order; a save edits the record of an edited row in place (a cell left
// as loaded keeps its stored port), deletes it when its first station was cleared, and
// adds one for an edited row past the records; one record of five empty positions stays
// when every list was cleared. A sheet saved as loaded writes nothing.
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
#include "sheet/TableRows.h"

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
    // A list with stations but no first station would be lost: an edited row of that
    // shape is refused before any write (a row left as loaded keeps its record as it is).
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r) || !TrimBlanks(grid.TextMatrix(r, 0)).isEmpty())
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
    bool anyEdited = false;
    for (int r = grid.FixedRows(); r < grid.Rows() && !anyEdited; ++r)
        anyEdited = grid.RowEdited(r);
    if (!anyEdited)
        return true;

    // Grid row FixedRows + k shows record k in table order; an edited row edits its record
    // in place, clearing its first station deletes it, and an edited row past the records
    // adds one.
    const Plan303 plan = ReadPlan(true);
    Recordset lists = gCustomerDb.OpenTable(QStringLiteral("303"));
    if (!lists.IsOpen())
        return false;
    const int records = lists.RecordCount();
    QVector<TableRow> stored(records);
    for (int k = 0; k < records; ++k) {
        lists.SetAbsolutePosition(k);
        for (int j = 0; j < kPositions; ++j)
            stored[k].append(j < lists.FieldCount() ? lists.Value(j) : QVariant());
    }
    QVector<int> gone;
    QVector<QVector<QVariant>> added;
    QVector<std::pair<int, QVector<QVariant>>> changed;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (!grid.RowEdited(r))
            continue;
        const int k = r - grid.FixedRows();
        const bool listed = !TrimBlanks(grid.TextMatrix(r, 0)).isEmpty();
        if (!listed) {
            if (k < records)
                gone.append(k);
            continue;
        }
        QVector<QVariant> ports(kPositions);
        for (int j = 0; j < kPositions; ++j) {
            const QVariant was = k < records ? stored[k][j] : QVariant(kNoPort);
            ports[j] = j >= positions ? was : ValueToStore(grid, r, j, was, [&] {
                const QString number = TrimBlanks(grid.TextMatrix(r, j));
                return QVariant(number.isEmpty() ? qint64(kNoPort) : PortOf(plan, number));
            });
        }
        if (k < records)
            changed.append({k, ports});
        else
            added.append(ports);
    }
    for (const auto& [k, ports] : changed) {
        lists.SetAbsolutePosition(k);
        bool ok = lists.Edit();
        for (int j = 0; ok && j < kPositions && j < lists.FieldCount(); ++j)
            ok = lists.SetValue(j, ports[j]);
        if (!ok || !lists.Update()) {
            lists.CancelUpdate();
            return false;
        }
    }
    // From the last down, so the positions of the others stay.
    for (int i = gone.size() - 1; i >= 0; --i) {
        lists.SetAbsolutePosition(gone[i]);
        if (!lists.Delete())
            return false;
    }
    // A table without a list keeps one record of five empty positions.
    if (added.isEmpty() && records > 0 && gone.size() == records)
        added.append(QVector<QVariant>(kPositions, QVariant(kNoPort)));
    for (const QVector<QVariant>& ports : added) {
        bool ok = lists.AddNew();
        for (int j = 0; ok && j < kPositions && j < lists.FieldCount(); ++j)
            ok = lists.SetValue(j, ports[j]);
        if (!ok || !lists.Update()) {
            lists.CancelUpdate();
            return false;
        }
    }
    return true;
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
