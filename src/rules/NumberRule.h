#pragma once
// The after-edit rule of the numbering plan sheet (MMC 724) for the dial numbers of
// tenant 1 (column 5) and tenant 2 (column 6).
//
// A number has at most four characters. Within one tenant no number may be the leading
// part of another (equal numbers included), over the whole plan: the conflicting ports
// are listed in the duplicate-number dialog, whose OverWrite clears them and whose Cancel
// refuses the edit. The group "N-LCR" takes no number beginning with 0, and a port of the
// groups "CABINET-1" to "CABINET-3" keeps a number in one tenant only. Every accepted
// number (and every cleared cell) goes into the port copy gDialPlanPorts at once; table
// 724 is written only by the sheet's Save.

#include <QString>

namespace tlm {

// Whether the new number n (trimmed, at most four characters) conflicts with the number
// e already held by another port in the same tenant (trimmed, not empty): one of them is a
// leading part of the other. With n of four characters a longer e that begins with n is
// no conflict.
bool DialNumbersConflict(const QString& n, const QString& e);

// The rule for cell (row, col) of the sheet in front; a refused number gives the cell its
// old text back (gOldCellValue) and leaves gCellValid false. Columns other than 5 and 6
// are left alone.
void CheckDialPlanNumber(int row, int col);

}  // namespace tlm
