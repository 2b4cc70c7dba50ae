#pragma once
// What the trunk-port sheets of 400-419 share: the per-port frame of their loaders, the
// coded option columns, and the lines of their print-file sections.

#include "print/PrintSection.h"
#include "sheet/StationRows.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace tlm {

class FlexGrid;

// The per-port frame of the trunk loaders (LoadStationRows). A table that can't be read
// leaves the sheet without rows, so the frame reports it and Save stays off.
void LoadTrunkRows(FlexGrid& grid, std::int16_t mmc, std::int16_t tenantIndex, const StationRowReader& fill);

// The coded option columns first..Cols - 1 of a row from table columns c - 1: the item text
// of the stored code; unsetText(c) for an unset code or a port without record.
void ShowOptionColumns(FlexGrid& grid, int row, Recordset* record, int first,
                       const std::function<QString(int col)>& unsetText);
// Writes the option columns first..Cols - 1 of the row into table columns c - 1 that the
// table has; a blank cell stores blankCode, unless its stored code could not be shown.
// False for a cell that can't be stored (the user is told) or a failed write.
bool StoreOptionColumns(FlexGrid& grid, Recordset& record, int row, const QVector<QVariant>& stored, int first,
                        int blankCode = 0);
// The default text of sheet column col (400, 413): keyed (col, 1) in the default rows.
QString ColumnDefault(Recordset& defaults, int col);
// 400 and 413: the option columns after the fixed ones, whose unset codes show their
// column's default; a shown default that is no item text keeps the stored code.
bool StoreDefaultedOptionColumns(FlexGrid& grid, Recordset& record, int row, const QVector<QVariant>& stored);

// ---- Print file -------------------------------------------------------------------------

// "(" + the number right-aligned in four places + ") ".
QString TrunkLead(const QString& number);
// The item text of a stored code; that of code 0 when it is unset.
QString OptionText(Recordset& items, const QVariant& stored);
// The flowing lines: each numbered trunk's lead and entry padded to width, n a line.
void PrintFlowingTrunks(Recordset& plan, Recordset& rows, int width, int n,
                        const std::function<QString()>& entry);

}  // namespace tlm
