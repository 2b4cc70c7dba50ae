// The events of the secondary grid grdToll: the eight numbered values of MMC 807 and
// 8071 (group "FX"), and the ports of the chosen slot on the MMC 999 card layout sheet,
// whose device column edits the port map gPortDevices.

#include "sheet/SecondaryGrid.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/GridEvents.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm {

namespace {

constexpr int kKeyBackspace = 8;
constexpr int kKeyEnter = 13;

bool IsValueSheet(std::int16_t mmc) { return mmc == 807 || mmc == 8071; }

// The card of the slot chosen in the card grid: the cabinet is the group selector's
// entry (0 when none is chosen), the slot the window's mCardSlot.
std::uint8_t ChosenSlotCard(const frmChild& sheet)
{
    const QComboBox* group = sheet.cboGroup;
    const int cabinet =
        !group->currentText().isEmpty() && group->currentIndex() >= 0 ? group->currentIndex() : 0;
    return SlotCard(cabinet, sheet.mCardSlot);
}

// Ports of these cards take a device chosen from a list.
bool CardTakesDevices(std::uint8_t card)
{
    return card == 0 || card == 23 || card == 24 || card == 29;
}

// Highest value of a row of the 807/8071 grid.
int ValueLimit(int row) { return row == 2 ? 16 : 8; }

}  // namespace

void frmChild::grdToll_Click()
{
    if (ActiveSheet() != this)
        return;
    FlexGrid& grid = *grdToll;
    gOldCellValue = grid.TextMatrix(grid.Row(), grid.Col());
    const std::int16_t mmc = Mmc();
    if (IsValueSheet(mmc)) {
        const bool valueCell =
            grid.Row() >= grid.FixedRows() && grid.Row() < grid.Rows() && grid.Col() == 1;
        grid.SetEditable(valueCell ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone);
    } else if (mmc == 999) {
        grid.SetEditable(CardTakesDevices(ChosenSlotCard(*this)) ? FlexGrid::EditKeyboardMouse
                                                                 : FlexGrid::EditNone);
    }
}

void frmChild::grdToll_DblClick()
{
    if (grdToll->Editable() == FlexGrid::EditKeyboardMouse)
        grdToll->EditCell();
}

void frmChild::grdToll_KeyDown(int& keyCode, int shift)
{
    (void)keyCode;
    (void)shift;
    if (ActiveSheet() != this || !IsValueSheet(Mmc()))
        return;
    gOldCellValue = TrimBlanks(grdToll->TextMatrix(grdToll->Row(), grdToll->Col()));
}

void frmChild::grdToll_BeforeEdit(int row, int col, bool& cancel)
{
    (void)row;
    (void)cancel;  // the editor always opens
    FlexGrid& grid = *grdToll;
    grid.SetComboList(QString());
    if (Mmc() != 999 || col != 2)
        return;
    const std::uint8_t card = ChosenSlotCard(*this);
    if (card == 0 || card == 23) {
        QString list = QStringLiteral("None");
        Recordset devices = gSheetInfoDb.OpenTable(QStringLiteral("device_define"), QStringLiteral("kind = 1"));
        for (devices.MoveFirst(); devices.IsOpen() && !devices.Eof(); devices.MoveNext()) {
            if (CurrentRowApplies(devices))
                list += QLatin1Char('|') + devices.Text(1);
        }
        grid.SetComboList(list);
    } else if (card == 24 || card == 29) {
        grid.SetComboList(QStringLiteral("PORUX|MOH"));
    }
}

void frmChild::grdToll_KeyPressEdit(int row, int col, int& keyAscii)
{
    (void)col;
    const std::int16_t mmc = Mmc();
    if (IsValueSheet(mmc)) {
        if (keyAscii == kKeyEnter || keyAscii == kKeyBackspace)
            return;
        // Two digits, three in row 2 (values up to 16); the range check follows the edit.
        const int digits = row == 2 ? 3 : 2;
        if (!(keyAscii >= '0' && keyAscii <= '9' && grdToll->EditText().size() < digits))
            keyAscii = 0;
    } else if (mmc == 999) {
        // The device is chosen from the list.
        if (keyAscii != kKeyEnter)
            keyAscii = 0;
    } else {
        keyAscii = 0;
    }
}

void frmChild::grdToll_AfterEdit(int row, int col)
{
    if (ActiveSheet() != this)
        return;
    FlexGrid& grid = *grdToll;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text == gOldCellValue)
        return;
    gCellValid = true;
    const std::int16_t mmc = Mmc();
    if (IsValueSheet(mmc)) {
        const int limit = ValueLimit(row);
        if (text.isEmpty()) {
            grid.SetTextMatrix(row, col, gOldCellValue);
        } else {
            const double value = CellNumber(text);
            if (value < 1 || value > limit) {
                ShowMessageBox(QMessageBox::Critical, RangePrompt(1, limit), GetLangText(2028));
                grid.SetTextMatrix(row, col, gOldCellValue);
                gCellValid = false;
            }
        }
    } else if (mmc == 999 && col == 2) {
        // A text that names no device of the port's list places none: refused, and the port
        // keeps its device.
        if (RefusedAsNoEntry(grid, row, col, text, mmc))
            return;
        const QString device = TrimBlanks(grid.TextMatrix(row, col));
        const int port = CellWholeNumber(grid.TextMatrix(row, 0));
        if (port >= 0 && port < kPorts) {
            if (device.isEmpty() || device == QLatin1String("None")) {
                gPortDevices[port] = kNoDevice;
            } else {
                // The last applicable row of that name gives the device; a name no
                // applicable row carries leaves the port as it was.
                Recordset devices = gSheetInfoDb.OpenTable(QStringLiteral("device_define"),
                                                           QStringLiteral("name = ?"), {device});
                for (devices.MoveFirst(); devices.IsOpen() && !devices.Eof(); devices.MoveNext()) {
                    if (CurrentRowApplies(devices))
                        gPortDevices[port] = static_cast<std::uint8_t>(devices.Int(0, kNoDevice));
                }
            }
        }
    }
    // The sheet counts as changed even when the value was put back.
    gSheetModified = true;
}

}  // namespace tlm
