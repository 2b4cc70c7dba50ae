// MMC 427: the device type of each pair of digital trunk ports (device 24 or 32 in 724): a
// row a pair, its first port in column 0, the numbers of both ports in the sheet's tenant,
// and a coded choice (code 0 device 32, any other device 24); a pair without a record shows
// the code of the device its ports have, so that an unchanged save keeps it. A pair is an
// even or odd port p and p + 1 when both are listed; a listed port whose next port isn't
// gets a row of its own with an empty partner.
//
// The saver writes the edited pairs only: the record of each of their ports edited in place
// or added (the pair's code), and the device of the ports set in 724 and 9991; a port without its 9991 or 724 row refuses
// the save before any write.

#include "mmc/420/Trunks420.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <QMessageBox>
#include <QSet>

namespace tlm {

namespace {

constexpr int kDevicePair = 24;
constexpr int kDevicePair2 = 32;
constexpr int kNoNumber = 10000;
constexpr int kCodeDevice32 = 0;
constexpr int kCodeDevice24 = 1;
constexpr int kTextNoPortRow = 24200;
constexpr int kTextSaveTitle = 2011;

// A pair of listed ports: first and second (-1 when the next port isn't listed), and
// whether the first port is of device 32 now.
struct ListedPair {
    qint64 first;
    qint64 second;
    bool device32;
};

// The listed ports in port order, as pairs.
QVector<ListedPair> ListedPairs()
{
    QVector<QPair<qint64, bool>> ports;
    gSql = QStringLiteral("SELECT port_no, device FROM \"724\" WHERE device = ? OR device = ? ORDER BY port_no");
    for (Recordset rows = gCustomerDb.OpenQuery(gSql, {kDevicePair, kDevicePair2}); rows.IsOpen() && !rows.Eof();
         rows.MoveNext())
        if (const std::optional<qint64> port = NumberAt(rows, 0))
            ports.append({*port, NumberAt(rows, 1) == kDevicePair2});
    QVector<ListedPair> pairs;
    for (int i = 0; i < ports.size(); ++i) {
        if (i + 1 < ports.size() && ports[i + 1].first == ports[i].first + 1) {
            pairs.append({ports[i].first, ports[i + 1].first, ports[i].second});
            ++i;
        } else {
            pairs.append({ports[i].first, -1, ports[i].second});
        }
    }
    return pairs;
}

QString NumberOrNone(qint64 port, int tenantIndex)
{
    const QString number = port < 0 ? QString() : TrimBlanks(TargetText(port, tenantIndex));
    return number.isEmpty() ? GetLangText(kNoNumber) : number;
}

// The ports whose row table holds none, by their numbers.
QStringList PortsWithoutRow(const QString& table, const QVector<qint64>& ports)
{
    QSet<qint64> held;
    gSql = QStringLiteral("SELECT port_no FROM %1").arg(Database::QuoteIdentifier(table));
    for (Recordset rows = gCustomerDb.OpenQuery(gSql); rows.IsOpen() && !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> port = NumberAt(rows, 0))
            held.insert(*port);
    QStringList missing;
    for (qint64 port : ports)
        if (!held.contains(port))
            missing << QString::number(port);
    return missing;
}

bool SetDevice(const QString& table, qint64 port, int device)
{
    gSql = QStringLiteral("UPDATE %1 SET device = ? WHERE port_no = ?").arg(Database::QuoteIdentifier(table));
    return gCustomerDb.Execute(gSql, {device, port});
}

}  // namespace

void LoadPairTypeSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    grid.SetRows(grid.FixedRows());
    QHash<qint64, QVariant> types;
    gSql = QStringLiteral("SELECT * FROM \"427\" ORDER BY rowid");
    for (Recordset rows = gCustomerDb.OpenQuery(gSql); rows.IsOpen() && !rows.Eof(); rows.MoveNext())
        if (const std::optional<qint64> port = NumberAt(rows, 0); port && !types.contains(*port))
            types.insert(*port, rows.Value(1));
    for (const auto& [first, second, device32] : ListedPairs()) {
        const int r = grid.Rows();
        grid.SetRows(r + 1);
        grid.SetTextMatrix(r, 0, QString::number(first));
        grid.SetTextMatrix(r, 1, NumberOrNone(first, tenantIndex));
        grid.SetTextMatrix(r, 2, second < 0 ? QString() : NumberOrNone(second, tenantIndex));
        const auto type = types.constFind(first);
        QString text;
        if (type == types.cend())
            text = GetTextById(gLoadItemRs, device32 ? kCodeDevice32 : kCodeDevice24);
        else if (!IsUnsetCode(*type))
            text = GetTextById(gLoadItemRs, int(*NumberFromValue(*type)));
        grid.SetTextMatrix(r, 3, text);
    }
}

bool SavePairTypeSheet(FlexGrid& grid)
{
    QHash<qint64, qint64> partner;
    for (const ListedPair& pair : ListedPairs())
        partner.insert(pair.first, pair.second);

    // Every row turned first: the ports and codes it writes.
    QVector<QPair<qint64, int>> records;
    QVector<qint64> ports;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> first = NumberFromValue(TrimBlanks(grid.TextMatrix(r, 0)));
        // A row left as loaded writes nothing.
        if (!first || !partner.contains(*first) || !grid.CellEdited(r, 3))
            continue;
        const std::optional<int> id = CodedCellId(grid, r, 3);
        if (!id)
            return false;
        const int code = *id == kBlankCodedCell ? 0 : *id;
        for (qint64 port : {*first, partner.value(*first)}) {
            if (port < 0)
                continue;
            records.append({port, code});
            ports.append(port);
        }
    }
    for (const QString& table : {QStringLiteral("9991"), QStringLiteral("724")}) {
        const QStringList missing = PortsWithoutRow(table, ports);
        if (!missing.isEmpty()) {
            ShowMessageBox(QMessageBox::Critical, GetLangText(kTextNoPortRow).arg(missing.join(QStringLiteral(", ")), table),
                           GetLangText(kTextSaveTitle));
            return false;
        }
    }

    if (records.isEmpty())
        return true;
    // The records of the edited pairs' ports are edited in place, or added; the others stay.
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("427"));
    if (!table.IsOpen())
        return false;
    QHash<qint64, int> rowOfPort;
    for (int position = 0; !table.Eof(); table.MoveNext(), ++position)
        if (const std::optional<qint64> port = NumberAt(table, 0); port && !rowOfPort.contains(*port))
            rowOfPort.insert(*port, position);
    for (const auto& [port, code] : records) {
        const int device = code == 0 ? kDevicePair2 : kDevicePair;
        const auto found = rowOfPort.constFind(port);
        bool ok = false;
        if (found != rowOfPort.constEnd()) {
            table.SetAbsolutePosition(*found);
            ok = table.Edit();
        } else {
            ok = table.AddNew() && table.SetValue(0, port);
        }
        if (!ok || !table.SetValue(1, code) || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
        if (!SetDevice(QStringLiteral("9991"), port, device) || !SetDevice(QStringLiteral("724"), port, device))
            return false;
    }
    return true;
}

void PrintPairTypeSection(PrintTexts& texts, Recordset& plan)
{
    gSql = QStringLiteral("SELECT * FROM \"427\" ORDER BY port_no");
    Recordset rows = PrintOpen(gCustomerDb, gSql);
    QString line;
    for (int c = 1; !rows.Eof(); ++c) {
        const std::optional<qint64> first = NumberAt(rows, 0);
        rows.MoveNext();
        const bool hasSecond = !rows.Eof();
        const std::optional<qint64> second = hasSecond ? NumberAt(rows, 0) : std::nullopt;
        const QVariant type = hasSecond ? rows.Value(1) : QVariant();
        const QString n1 = first ? TenantOneNumber(plan, *first) : QString();
        if (!n1.isEmpty()) {
            const QString n2 = second ? TenantOneNumber(plan, *second) : QString();
            line += QStringLiteral("(") + AlignRight(n1, 4) + QStringLiteral(":")
                  + (n2.isEmpty() ? GetLangText(kNoNumber) : AlignRight(n2, 4)) + QStringLiteral(") ")
                  + FillTo(GetTextById(texts.items, StoredByteNumber(type).value_or(1)), 15);
            if (c % 2 == 0) {
                PrintLine(line);
                line.clear();
            }
        }
        if (hasSecond)
            rows.MoveNext();
    }
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
