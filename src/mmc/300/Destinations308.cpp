// MMC 308 and 309: one destination a port (position 1), a station shown by its number in
// the sheet's tenant, or one of two fixed choices: language text 10000 (stored as unset,
// -32768) and language text 10001 (stored as 2000). Records are per port; a save edits or
// adds the listed ports' records and deletes none.
//
// A port without a record shows, in countries 5 and 18, the number of port 200 (kinds
// 30-33) or 600 (other kinds); elsewhere text 10000 on 308 and text 10001 on 309. A record
// holding the unset destination shows text 10000, what it stores.

#include "mmc/300/Stations300.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm {

namespace {

constexpr int kValueColumn = 2;
constexpr int kFixedDestination = 2000;
constexpr int kNoValueText = 10000;
constexpr int kFixedText = 10001;

QString UnsetDestinationText(int mmc, int tenantIndex)
{
    if (gCountryId == 5 || gCountryId == 18) {
        const int port = gSystemKind >= 30 && gSystemKind <= 33 ? 200 : 600;
        return GetStationNumber(std::uint8_t(tenantIndex == 0 ? 0 : 1), std::int16_t(port));
    }
    return GetLangText(mmc == 308 ? kNoValueText : kFixedText);
}

bool IsFixedDestination(const QVariant& stored)
{
    return !IsUnsetPort(stored) && *NumberFromValue(stored) == kFixedDestination;
}

}  // namespace

void LoadDestinations308(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    const QString unset = UnsetDestinationText(mmc, tenantIndex);
    LoadStationRows(grid, std::int16_t(mmc), tenantIndex, [&grid, &unset, tenantIndex](int r, Recordset* record) {
        const QVariant stored = record ? record->Value(1) : QVariant();
        if (IsUnsetPort(stored))
            grid.SetTextMatrix(r, kValueColumn, record ? GetLangText(kNoValueText) : unset);
        else if (IsFixedDestination(stored))
            grid.SetTextMatrix(r, kValueColumn, GetLangText(kFixedText));
        else
            grid.SetTextMatrix(r, kValueColumn, TargetText(stored, tenantIndex));
    });
}

bool SaveDestinations308(FlexGrid& grid, int mmc, std::int16_t tenantIndex)
{
    const QString none = TrimBlanks(GetLangText(kNoValueText));
    const QString fixed = TrimBlanks(GetLangText(kFixedText));
    return SaveStationRows(grid, std::int16_t(mmc), 1,
                           [&](Recordset& record, int r, const QVector<QVariant>& stored) {
                               // A cell left as loaded keeps its stored value.
                               const QVariant port = ValueToStore(grid, r, kValueColumn, stored[1], [&] {
                                   const QString cell = TrimBlanks(grid.TextMatrix(r, kValueColumn));
                                   if (cell == fixed)
                                       return QVariant(kFixedDestination);
                                   if (cell == none || (cell.isEmpty() && IsFixedDestination(stored[1])))
                                       return QVariant(-32768);
                                   return StationPortToStore(cell, tenantIndex, stored[1]);
                               });
                               return record.SetValue(1, port);
                           });
}

void PrintDestinations308(Recordset& plan, Recordset& rows)
{
    QString line;
    ForEachPrintedPort(plan, rows, [&](const QString& number) {
        const QVariant stored = rows.Value(1);
        QString value;
        if (IsFixedDestination(stored))
            value = GetLangText(kFixedText);
        else if (!IsUnsetPort(stored))
            value = TenantOneNumber(plan, *NumberFromValue(stored));
        if (value.isEmpty())
            value = GetLangText(kNoValueText);
        AddPrintEntry(line, StationTag(number) + QStringLiteral(" ") + FillTo(value, 8), 5);
    });
    if (!line.isEmpty())
        PrintLine(line);
}

}  // namespace tlm
