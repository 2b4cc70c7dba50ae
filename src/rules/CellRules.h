#pragma once
// The cell edit rules of the sheets: editability of a cell, the key filter of the cell
// editor, the drop-down list of a cell, and the checks after an edit. Every rule works on
// grdForm of the sheet in front (ActiveSheet()).

#include "platform/Database.h"

#include <QString>

#include <cstdint>

namespace tlm {

// Sets Editable of grdForm for cell (row, col): 0 not editable, 2 editable.
void SetCellEditable(std::int16_t mmc, int row, int col);
// Filters one key typed into the cell editor; a refused key becomes 0.
void FilterEditKey(std::int16_t mmc, int row, int col, int& keyAscii);
// Sets ComboList of grdForm for the cell from the BeforeEdit rule row the recordset
// stands on and the rule position.
void BuildCellComboList(std::int16_t mmc, Recordset& rule, int row, int col,
                        std::uint8_t position);
// The rules of the MMC 8455 sheet: event 0 cell entered, 1 key typed, 2 before edit,
// 3 after edit.
void HandleMmc8455Cell(std::uint8_t event, const QString& cellText, int row, int col,
                       int& keyAscii);
// Outside minimum..maximum: the range message, gOldCellValue back into the current cell
// of grdForm, gCellValid false.
void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value);
// The after-edit rules of the cell; a rejected text is replaced by gOldCellValue and
// gCellValid is set false.
void CheckAfterEdit(std::int16_t mmc, int row, int col);

}  // namespace tlm
