// MMC 101: the station passcodes. The sheet never shows a stored passcode: column 2 holds
// the mask "****" for a station that has one and is empty for a station that has none.
// Saving writes only the cells the user changed: one emptied stores the default passcode,
// one typed stores the passcode trimmed, and the mask typed again leaves the station alone.
// A cell left as loaded (the mask, or empty for a station without a passcode) writes
// nothing, so no record is added for it and a blank stored passcode stays as it is.
// Typing in the column is masked; passcodes are never printed or previewed.

#include "mmc/100/Mmc100.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/SheetLayout.h"

namespace tlm {

namespace {

const QString kPasscodeMask = QStringLiteral("****");
constexpr int kPasscodeBytes = 4;

}  // namespace

QString DefaultStationPasscode()
{
    const QString stored = TrimBlanks(GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption),
                                                   kStationPasscodeValue));
    return stored.isEmpty() ? kDefaultStationPasscode : CutToByteLength(stored, kPasscodeBytes);
}

void LoadPasscodeSheet(FlexGrid& grid, std::int16_t tenantIndex)
{
    LoadStationRows(grid, 101, tenantIndex, [&grid](int r, Recordset* record) {
        const bool set = record && !record->IsNull(1) && !TrimBlanks(record->Text(1)).isEmpty();
        grid.SetTextMatrix(r, 2, set ? kPasscodeMask : QString());
    });
    grid.SetMaskedEditing(true);
}

bool SavePasscodeSheet(FlexGrid& grid)
{
    Recordset table = gCustomerDb.OpenTable(QStringLiteral("101"));
    if (!table.IsOpen())
        return false;
    const QString fallback = DefaultStationPasscode();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const std::optional<qint64> port = NumberFromValue(grid.TextMatrix(r, 0));
        const QString cell = TrimBlanks(grid.TextMatrix(r, 2));
        if (!port || cell == kPasscodeMask || !grid.CellEdited(r, 2))
            continue;
        const QString passcode = cell.isEmpty() ? fallback : CutToByteLength(cell, kPasscodeBytes);
        if (!EditStationRecord(table, *port) || !table.SetValue(1, passcode) || !table.Update()) {
            table.CancelUpdate();
            return false;
        }
    }
    return true;
}

}  // namespace tlm
