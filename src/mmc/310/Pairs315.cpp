// MMC 315 and 316: stations typed by their numbers in the sheet's tenant, stored as ports.
//
//   315  one record (port_a, port_b) or none: the pair of sheet rows 1 and 2, column 1.
//        A save edits the first record in place (or adds it) when both cells hold a
//        station, and deletes it when a cell is blank; records after it stay.
//   316  one record a port: target_port, a station (-32768 for none), and choice, an item
//        code (unset shows code 2)
//
// A sheet shows a stored port by its number in the sheet's tenant. A blank cell whose port
// has no number there (the sheet could not show it) keeps that port on save.

#include "mmc/310/Settings310.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintFile.h"
#include "print/PrintLines.h"
#include "print/PrintSection.h"
#include "sheet/SheetCells.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

namespace tlm {

namespace {

constexpr int kPairColumn = 1;
constexpr int kTargetColumn = 2;
constexpr int kChoiceColumn = 3;
constexpr int kUnsetChoice = 2;
constexpr int kNoValueText = 10000;

}  // namespace

void LoadPair315(FlexGrid& grid, std::int16_t tenantIndex)
{
    // The stored pair, so that Save on an unchanged sheet keeps it.
    QVariant stored[2];
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("315"));
    if (table.IsOpen() && !table.Eof()) {
        stored[0] = table.Value(0);
        stored[1] = table.Value(1);
    }
    for (int k = 0; k < 2 && 1 + k < grid.Rows(); ++k)
        grid.SetTextMatrix(1 + k, kPairColumn, TargetText(stored[k], tenantIndex));
}

bool SavePair315(FlexGrid& grid, std::int16_t tenantIndex)
{
    // The sheet shows the first record only: a save edits that one in place, and writes
    // nothing while both cells are as loaded.
    const bool edited = (1 < grid.Rows() && grid.CellEdited(1, kPairColumn))
        || (2 < grid.Rows() && grid.CellEdited(2, kPairColumn));
    if (!edited)
        return true;
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("315"));
    if (!table.IsOpen())
        return false;
    QVariant stored[2];
    const bool found = !table.Eof();
    if (found) {
        stored[0] = table.Value(0);
        stored[1] = table.Value(1);
    }
    QVariant ports[2];
    for (int k = 0; k < 2; ++k) {
        const int row = 1 + k;
        const QString cell = row < grid.Rows() ? TrimBlanks(grid.TextMatrix(row, kPairColumn)) : QString();
        ports[k] = row < grid.Rows() ? ValueToStore(grid, row, kPairColumn, stored[k], [&] {
            return StationPortToStore(cell, tenantIndex, stored[k]);
        })
                                     : stored[k];
        // A number no station has in the tenant is never stored as another port, nor drops
        // the pair.
        if (!cell.isEmpty() && IsUnsetPort(ports[k])) {
            ReportUnstorableCell(grid, row, kPairColumn);
            return false;
        }
    }
    // A pair with a blank station is no pair: the shown record goes.
    if (IsUnsetPort(ports[0]) || IsUnsetPort(ports[1]))
        return !found || table.Delete();
    const bool ready = found ? table.Edit() : table.AddNew();
    if (!ready || !table.SetValue(0, ports[0]) || !table.SetValue(1, ports[1]) || !table.Update()) {
        table.CancelUpdate();
        return false;
    }
    return true;
}

void LoadTargets316(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, 316, tenantIndex, [&grid, tenantIndex](int r, Recordset* record) {
        const QVariant target = record ? record->Value(1) : QVariant();
        const QVariant choice = record ? record->Value(2) : QVariant();
        grid.SetTextMatrix(r, kTargetColumn, TargetText(target, tenantIndex));
        grid.SetTextMatrix(r, kChoiceColumn,
                           GetTextById(gLoadItemRs, StoredByteNumber(choice).value_or(kUnsetChoice)));
    });
}

bool SaveTargets316(FlexGrid& grid, std::int16_t tenantIndex)
{
    return SaveStationRows(grid, 316, 2, [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
        const QVariant target = StationPortToStore(grid.TextMatrix(r, kTargetColumn), tenantIndex, stored[1]);
        const std::optional<QVariant> choice = CodeToStore(grid, r, kChoiceColumn, 0, kUnsetChoice, stored[2]);
        return choice && record.SetValue(1, target) && record.SetValue(2, *choice);
    });
}

void PrintTargets316(PrintTexts& texts, Recordset& plan, Recordset& rows)
{
    // The captions and the text of an unset target, the same for every station; each item
    // text looked up once.
    const QString targetCaption = GetTextById(texts.captions, 2);
    const QString choiceCaption = GetTextById(texts.captions, 3);
    const QString none = GetLangText(kNoValueText);
    TextsById items(texts.items);
    QString line;  // kept from line to line
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        const QVariant target = rows.Value(1);
        const QVariant choice = rows.Value(2);
        StartLine(line);
        AppendStationTag(line, number);
        line += QLatin1Char(' ');
        const qsizetype start = line.size();
        line += targetCaption;
        line += QLatin1String(" : ");
        line += IsUnsetPort(target) ? none : TenantOneNumber(plan, *NumberFromValue(target));
        FillFrom(line, start, 25);
        line += choiceCaption;
        line += QLatin1String(" : ");
        line += items.Of(StoredByteNumber(choice).value_or(kUnsetChoice));
        PrintLine(line);
    });
}

}  // namespace tlm
