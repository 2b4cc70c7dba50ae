#pragma once
// The checks the cell rules share: the length check with the truncation question, the
// value domains of LineType, the partner-row check of the per-port sheets paired through
// table 217, and the wait codes of table 824. (The refusal and the range check are in
// sheet/SheetCells.h.)

#include "platform/LegacyText.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tlm {

class FlexGrid;

// More than maximum characters in text: the truncation question for the cell (row, col),
// and by the answer the shortened text in the cell or its refusal; else nothing.
void CheckValueLength(const QString& text, std::uint8_t maximum, int row, int col);

// The value domain of id domainId: a member leaves the current cell as it is; otherwise the
// value pop-up offers the members (the pick goes into the cell) or the cell is refused.
void CheckLineTypeValue(int domainId, const QString& text);

// The partner-row check of the per-port sheets paired through table 217: the value is
// tested and copied to the partner port's row.
void CheckPartnerRow(std::int16_t mmc, const QString& text, int row, int col);

// The dial numbers the wait entries of table 824 stand for, for tenant index tenant: the
// codes written into list, their number returned.
int CountWaitStations(QStringList& list, std::uint8_t tenant);

// The station of the partner row for tenant index tenant, and the domain check of value
// on the cell (row, col).
void FindTenantStation(int tenant, int row, int col, const QString& partner, const QString& value);

// ---- Prompts shared by the rules ---------------------------------------------------------

// The duplicate message: text 2038, title 2024, critical icon. No refusal.
void ShowDuplicateMessage();
// The duplicate message, then the refusal of the cell (row, col).
void RefuseDuplicate(FlexGrid& grid, int row, int col);
// The row-labelled duplicate message of the list sheets keyed by column 1: text 2038, text
// 2395 and the number in column 0 of clashRow (as digits: "007" shows 7, no number 0);
// title 2024, critical icon. Then the refusal of the cell (row, col).
void RefuseRowDuplicate(FlexGrid& grid, int clashRow, int row, int col);
// The value pop-up with the entries (shown sorted, letter case ignored). A pick goes into
// the cell (row, col) and is returned; leaving without a pick refuses the cell and returns
// "". An empty list of entries counts as no pick.
QString PickCellValue(FlexGrid& grid, int row, int col, const QStringList& entries);
// The device of the first port (table order) whose number in the tenant's column of table
// 724 is the station number, compared without regard to letter case; a port without a
// device, or with one outside 0-255, gives 255. Nothing when no port carries the number.
std::optional<int> StationDevice(int tenant, const QString& number);

}  // namespace tlm
