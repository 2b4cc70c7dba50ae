// MMC 204, 205, 207, 208 and 209: one record a station port (port_no, column 0), listed
// for the station rows of the sheet's tenant.
//
//   204, 207  column 1 an item code, shown in sheet column 2
//   208       column 2 an item code, shown in sheet column 2; column 1 is not the sheet's
//   205       column 1 a destination port, shown by its number in the tenant
//   209       column 1 a destination port (sheet column 2, its number as 724 holds it),
//             column 2 an item code (sheet column 3; language text 295 when unset)
//
// Saving edits the record of each listed port the user changed (its first), or adds one;
// records of ports the sheet does not list, and of rows left as loaded, stay as they are.

#include "mmc/200/Tenant201.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "print/PrintLines.h"
#include "sheet/StationRows.h"
#include "sheet/mduSheet.h"

#include <optional>

namespace tlm {

namespace {

constexpr int kUnsetOptionText = 295;

// The code the option cell (row, col) of 209 stores: the stored code while the cell is as
// loaded; the unset text typed over an unset code keeps it unset.
std::optional<QVariant> OptionToStore(FlexGrid& grid, int row, int col, const QVariant& stored)
{
    if (!grid.CellEdited(row, col))
        return stored;
    const QString cell = TrimBlanks(grid.TextMatrix(row, col));
    if (IsUnsetCode(stored) && !cell.isEmpty() && cell == TrimBlanks(GetLangText(kUnsetOptionText)))
        return QVariant(255);
    return CodeToStore(grid, row, col, 0, 0, stored);
}

}  // namespace

void LoadStationListSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    const QHash<qint64, QString> numbers = mmc == 209 ? StoredStationNumbers(tenantIndex) : QHash<qint64, QString>();
    // 209's option texts, each looked up once a load.
    std::optional<QString> unsetText;
    TextsById codeTexts(gLoadItemRs);
    const auto optionText = [&unsetText, &codeTexts](const QVariant& stored) {
        if (!IsUnsetCode(stored))
            return codeTexts.Of(int(*NumberFromValue(stored)));
        if (!unsetText)
            unsetText = GetLangText(kUnsetOptionText);
        return *unsetText;
    };
    LoadStationRows(grid, mmc, tenantIndex, [&grid, mmc, tenantIndex, &numbers, &optionText](int r, Recordset* record) {
        switch (mmc) {
        case 204:
        case 207:
        case 208:
            grid.SetTextMatrix(r, 2, CodeText(gLoadItemRs, record ? record->Value(mmc == 208 ? 2 : 1) : QVariant(), 0));
            break;
        case 205:
            grid.SetTextMatrix(r, 2, record ? TargetText(record->Value(1), tenantIndex) : QString());
            break;
        case 209:
            if (!record) {
                grid.SetTextMatrix(r, 2, QString());
                grid.SetTextMatrix(r, 3, QString());
                break;
            }
            grid.SetTextMatrix(r, 2, StationNumberAsStored(record->Value(1), numbers));
            grid.SetTextMatrix(r, 3, optionText(record->Value(2)));
            break;
        default:
            break;
        }
    });
}

bool SaveStationListSheet(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex)
{
    switch (mmc) {
    case 205:
        return SaveStationRows(grid, mmc, 1,
                               [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
                                   return record.SetValue(1, ValueToStore(grid, r, 2, stored[1], [&] {
                                       return StationPortToStore(grid.TextMatrix(r, 2), tenantIndex, stored[1]);
                                   }));
                               });
    case 204:
    case 207:
        return SaveStationRows(grid, mmc, 1, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
            const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored[1]);
            return code && record.SetValue(1, *code);
        });
    case 208:
        return SaveStationRows(grid, mmc, 2, [&grid](Recordset& record, int r, const QVector<QVariant>& stored) {
            const std::optional<QVariant> code = CodeToStore(grid, r, 2, 0, 0, stored[2]);
            return code && record.SetValue(2, *code);
        });
    case 209:
        return SaveStationRows(grid, mmc, 2,
                               [&grid, tenantIndex](Recordset& record, int r, const QVector<QVariant>& stored) {
                                   const std::optional<QVariant> option = OptionToStore(grid, r, 3, stored[2]);
                                   const QVariant port = ValueToStore(grid, r, 2, stored[1], [&] {
                                       return StationPortToStore(grid.TextMatrix(r, 2), tenantIndex, stored[1]);
                                   });
                                   return option && record.SetValue(1, port) && record.SetValue(2, *option);
                               });
    default:
        return true;
    }
}

}  // namespace tlm
