#pragma once
// The twelve-digit address rule, shared by the entry checks of the wireless and
// voice-over-IP sheets, the address and network setting cells, the address and port-number
// cells and the base-station parameter sheet.
//
// An IPv4 address is typed as twelve digits without dots, three per octet ("192168001010"),
// and shown after the edit in dotted form ("192.168.1.10").

#include <QString>

namespace tlm {

class FlexGrid;

// Which text the length step measures.
enum class AddressLength {
    CellText,     // the untrimmed text of the cell
    TypedValue,   // the trimmed value handed to the rule
};

// The twelve-digit address rule on cell (row, col) of grid with value, the trimmed text of
// the cell:
//  1. fewer than 12 characters (measured as length says): text 2033 " (12) " text 2034,
//     title 2024, refused;
//  2. a "." anywhere in value: text 2390, CR LF, text 2391, title 2024, refused;
//  3. characters 1-3, 4-6, 7-9 and 10-12 each read as a number (a group without digits
//     reads 0; characters after the twelfth are ignored): at the first group outside
//     0-255, text 2025 " 0 " text 2026 " 255 " text 2027, title 2028, refused;
//  4. otherwise, while gCellValid holds (an earlier check of the same edit may have refused
//     it), the cell gets the dotted address.
// A refusal puts gOldCellValue back into the cell and makes gCellValid false. Returns false
// when this rule refused the value.
bool CheckTwelveDigitAddress(FlexGrid& grid, int row, int col, const QString& value,
                             AddressLength length = AddressLength::CellText);

}  // namespace tlm
