#include "rules/CellRules.h"

namespace tlm {

void SetCellEditable(std::int16_t mmc, int row, int col)
{
    (void)mmc;
    (void)row;
    (void)col;
}

void FilterEditKey(std::int16_t mmc, int row, int col, int& keyAscii)
{
    (void)mmc;
    (void)row;
    (void)col;
    (void)keyAscii;
}

void BuildCellComboList(std::int16_t mmc, Recordset& rule, int row, int col,
                        std::uint8_t position)
{
    (void)mmc;
    (void)rule;
    (void)row;
    (void)col;
    (void)position;
}

void HandleMmc8455Cell(std::uint8_t event, const QString& cellText, int row, int col,
                       int& keyAscii)
{
    (void)event;
    (void)cellText;
    (void)row;
    (void)col;
    (void)keyAscii;
}

void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value)
{
    (void)minimum;
    (void)maximum;
    (void)value;
}

void CheckAfterEdit(std::int16_t mmc, int row, int col)
{
    (void)mmc;
    (void)row;
    (void)col;
}

}  // namespace tlm
