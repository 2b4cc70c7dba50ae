/*
 * Tests key arguments on two paths that end in the same refusal: CheckKeyArgument reads text and
 * feature name from the sheet in front, while the rule for code 55 passes its text and a known
 * code directly.
 */
#include "rules/KeyArgumentRule.h"

#include "core/KeyCodec.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "rules/CellRules.h"
#include "sheet/frmChild.h"

namespace tlm {

namespace {

constexpr int kFeatureCol = 1;
constexpr int kArgumentCol = 2;
constexpr int kTextNone = 10000;
constexpr int kTextNotStored = 2490;
constexpr int kTextWhatToType = 2491;
constexpr int kTextInputError = 2024;

}  // namespace

bool RefuseKeyArgumentNotStoredAsTyped(FlexGrid& grid, int row, int col, std::uint8_t featureCode,
                                       const QString& text)
{
    // The feature code is compared first, so the codec is asked about this one feature only.
    if (featureCode != kStationOrDigitsFeature || KeyArgumentStoredAsTyped(featureCode, text))
        return false;
    ShowMessageBox(QMessageBox::Critical,
                   GetLangText(kTextNotStored) + QStringLiteral("\r\n") + GetLangText(kTextWhatToType),
                   GetLangText(kTextInputError), QMessageBox::Ok, ActiveSheet());
    // The old text returns only after the message box has closed.
    RefuseCell(grid, row, col);
    return true;
}

void CheckKeyArgument(int row, int col)
{
    if (col != kArgumentCol)
        return;
    frmChild* sheet = ActiveSheet();
    if (!sheet)
        return;
    FlexGrid& grid = *sheet->grdForm;
    // This placeholder text counts as empty in both the argument and the feature column.
    const QString none = GetLangText(kTextNone);
    // The saver keeps no argument of an empty cell, nor of a key without a feature.
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty() || text == none)
        return;
    const QString feature = TrimBlanks(grid.TextMatrix(row, kFeatureCol));
    if (feature.isEmpty() || feature == none)
        return;
    // The result can be dropped because a refusal also shows in gCellValid.
    RefuseKeyArgumentNotStoredAsTyped(grid, row, col, KeyFeatureCodeOfName(feature), text);
}

}  // namespace tlm
