#include "rules/CellRules.h"

// The rules of the base-station parameter sheet (MMC 8455), for all four grid events.
// Until they are built every cell follows the generic rules' results.

namespace tlm {

void HandleMmc8455Cell(std::uint8_t event, const QString& cellText, int row, int col,
                       int& keyAscii)
{
    (void)event;
    (void)cellText;
    (void)row;
    (void)col;
    (void)keyAscii;
}

}  // namespace tlm
