/*
 * Routes the four operations on the option sheets to the code of each MMC, with 121 and 122
 * sharing functions that receive the number. It also holds the conversion of a typed number into
 * its stored value.
 */
#include "mmc/110/Options119.h"

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/StationRows.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

namespace tlm {

void LoadOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t tenantIndex, std::int16_t)
{
    if (!sheet.grdForm)
        return;
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 119:
        LoadSettings119(grid, tenantIndex);
        break;
    case 120:
        LoadOptions120(grid, tenantIndex);
        break;
    case 121:
    case 122:
        LoadValues121(grid, mmc, tenantIndex);
        break;
    case 125:
        LoadPorts125(grid, tenantIndex);
        break;
    default:
        break;
    }
}

bool SaveOptionSheet(frmChild& sheet, std::int16_t mmc, std::int16_t, std::int16_t)
{
    // A missing grid is a failed save, though the loader just returns.
    if (!sheet.grdForm)
        return false;
    FlexGrid& grid = *sheet.grdForm;
    switch (mmc) {
    case 119:
        return SaveSettings119(grid);
    case 120:
        return SaveOptions120(grid);
    case 121:
    case 122:
        return SaveValues121(grid, mmc);
    case 125:
        return SavePorts125(grid);
    default:
        return true;
    }
}

void PrintOptionSection(PrintTexts& texts, Recordset& plan, Recordset& rows, std::int16_t mmc)
{
    switch (mmc) {
    case 119:
        PrintSettings119(texts, plan, rows);
        break;
    case 120:
        PrintOptions120(texts, plan, rows);
        break;
    case 121:
    case 122:
        PrintValues121(texts, plan, rows, mmc);
        break;
    case 125:
        PrintPorts125(texts, plan, rows);
        break;
    default:
        break;
    }
}

void PreviewOptionSheet(PreviewPage& page, std::int16_t mmc)
{
    switch (mmc) {
    case 119:
        PreviewSettings119(page);
        break;
    case 120:
        PreviewOptions120(page);
        break;
    case 121:
    case 122:
        PreviewValues121(page, mmc);
        break;
    case 125:
        PreviewPorts125(page);
        break;
    default:
        break;
    }
}

// Reads the leading digits of the cell and ignores what follows: " 012x" is trimmed to "012x", has
// three digits, loses one zero and gives 12. "300" and "x12" both give back the stored value.
QVariant NumberToStore(const QString& cell, int blankValue, const QVariant& stored)
{
    const QString text = TrimBlanks(cell);
    if (text.isEmpty())
        return blankValue;
    // The unset test comes first because it guards the dereference of the number.
    const QVariant kept = IsUnsetCode(stored) ? QVariant(255) : QVariant(*NumberFromValue(stored));
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, which toInt does not convert, so the run is
    // limited to ASCII.
    while (digits < text.size() && text.at(digits).isDigit() && text.at(digits).unicode() < 0x80)
        ++digits;
    if (digits == 0)
        return kept;
    qsizetype first = 0;
    // Stopping before the last digit keeps one zero, so "000" gives 0 and not an empty text.
    while (first < digits - 1 && text.at(first) == QLatin1Char('0'))
        ++first;
    // More than three significant digits is out of range whatever they are.
    if (digits - first > 3)
        return kept;
    // At most three digits are left here, so the conversion cannot overflow.
    const int number = text.mid(first, digits - first).toInt();
    // 255 is the unset value, so typing it keeps the stored one.
    return number <= 254 ? QVariant(number) : kept;
}

}  // namespace tlm
