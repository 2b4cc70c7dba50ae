// The tenant and group selectors of the sheet window: the offer to save the slice being
// left, the indexes the loaders and savers get, the per-MMC variants (sub-tables, slot
// lists, values chosen in the group selector, the MMC 606 budget), the reload, and a
// station number typed into the group selector.

#include "sheet/frmChild.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetCombos.h"
#include "sheet/SheetCombosDetail.h"
#include "sheet/SheetDispatch.h"
#include "sheet/SheetLayout.h"
#include "sheet/SpeedDialBlocks.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <utility>

namespace tlm {

using namespace combos;

namespace {

// Sets a flag for the life of the guard and puts the old value back.
class FlagGuard {
public:
    FlagGuard(bool& flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

bool HasSelection(const QComboBox* box)
{
    return !box->currentText().isEmpty() && box->currentIndex() >= 0;
}

std::int16_t LabelValue(const QLabel* label)
{
    return static_cast<std::int16_t>(LeadingNumber(label->text()));
}

// Selects an entry from code without running the selector's handler.
void SelectQuietly(QComboBox* box, int index)
{
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
    if (box->isEditable())
        box->setEditText(index >= 0 ? box->itemText(index) : QString());
}

bool IsSlotMmc(int mmc)
{
    return mmc == 324 || mmc == 803 || mmc == 862;
}

// Item code of a group text of MMC 853.
std::int16_t ItemCodeOf853(const QString& text)
{
    gSql = QStringLiteral("SELECT * FROM %1 WHERE mmc_no = 853").arg(Database::QuoteIdentifier(gItemTable));
    Recordset items = gSheetInfoDb.OpenQuery(gSql);
    return GetIdByText(items, text);
}

// The group index an entry of the group selector stands for.
std::int16_t GroupIndexOfEntry(int mmc, const QComboBox* group, int listIndex)
{
    const QString text = listIndex >= 0 ? group->itemText(listIndex) : group->currentText();
    if (IsSlotMmc(mmc))
        return static_cast<std::int16_t>(LeadingNumber(text) - 1);
    if (mmc == 853)
        return ItemCodeOf853(text);
    return static_cast<std::int16_t>(qMax(listIndex, 0));
}

// The list position of the entry that stands for a group index (-1 when none does).
int ListIndexOfGroup(int mmc, const QComboBox* group, std::int16_t groupIndex)
{
    if (!IsSlotMmc(mmc) && mmc != 853)
        return groupIndex >= 0 && groupIndex < group->count() ? groupIndex : -1;
    for (int i = 0; i < group->count(); ++i) {
        if (GroupIndexOfEntry(mmc, group, i) == groupIndex)
            return i;
    }
    return -1;
}

}  // namespace

void frmChild::cboGroup_Click()
{
    const std::int16_t mmcNumber = Mmc();
    if (mSettingUp && mmcNumber != 803)
        return;
    const WaitCursor wait;

    if (!HasSelection(cboTenant))
        lblIndex1->setText(QStringLiteral("0"));
    std::int16_t t = LabelValue(lblIndex1);
    if (!HasSelection(cboGroup))
        lblIndex2->setText(QStringLiteral("0"));
    std::int16_t g = LabelValue(lblIndex2);
    // A selector without a selection counts as its first entry.
    const int picked = qMax(cboGroup->currentIndex(), 0);

    // The entry of the slice being left, put back when that slice could not be saved.
    const auto stayOnSlice = [&] { SelectQuietly(cboGroup, ListIndexOfGroup(mmcNumber, cboGroup, g)); };

    switch (mmcNumber) {
    case 1081: {
        std::int16_t view = picked == 0 ? 1081 : 1082;
        std::int16_t index = static_cast<std::int16_t>(picked);
        RedrawSheetLayout(view, t, index);
        return;
    }
    case 512:
    case 816:
    case 849:
        gSheetModified = true;
        return;
    case 606: {
        int sum = 0;
        for (int row = grdForm->FixedRows(); row < grdForm->Rows(); ++row)
            sum += LeadingNumber(grdForm->TextMatrix(row, 3));
        if (SpeedDialBlocksFit(picked, sum)) {
            gSheetModified = true;
            lblIndex2->setText(QString::number(picked));
            return;
        }
        // A refused count is told once, and the count shown before comes back: it stands
        // when it fits, and is not refused a second time when it does not. The refusal is
        // the selector's: the grid and the verdict of its cell edits stay as they are.
        ShowSpeedDialBlocksRefusal(sum);
        const int previous = LabelValue(lblIndex2);
        if (previous != picked && previous >= 0 && previous < cboGroup->count()) {
            SelectQuietly(cboGroup, previous);
            if (SpeedDialBlocksFit(previous, sum))
                gSheetModified = true;
        }
        return;
    }
    case 709:
    case 7091:
    case 7092: {
        if (gSheetModified && AskToSaveChanges()) {
            const SaveOutcome outcome = SaveSheet(mmcNumber, t, g, SaveSending::SendOnLine);
            if (outcome == SaveOutcome::WindowClosing)
                return;
            if (outcome == SaveOutcome::Failed) {  // stay on the sub-table shown
                stayOnSlice();
                return;
            }
        }
        gSheetModified = false;
        const QString oldMmc = txtMmc->text();
        const QString oldGroup = lblIndex2->text();
        const int n = picked;
        lblIndex2->setText(QString::number(n));
        std::uint8_t msgId = 112;
        if (n == 1) {
            txtMmc->setText(QStringLiteral("7091"));
            msgId = 113;
        } else if (n == 2) {
            txtMmc->setText(QStringLiteral("7092"));
            msgId = 114;
        } else {
            txtMmc->setText(QStringLiteral("709"));
        }
        if (gOnLine) {
            RequestMsg(msgId, 255, QString());
            if (gLinkState != 1) {
                HideWaitMessage();
                if (gLinkState == 5)
                    ShowMessageBox(QMessageBox::Critical,
                                   GetLangText(2309) + QStringLiteral("\r\n") + GetLangText(9191),
                                   GetLangText(2308));
                else if (gLinkState == 4)
                    ShowMessageBox(QMessageBox::Critical, GetLangText(2247), QString());
                else
                    ShowMessageBox(QMessageBox::Critical, GetLangText(2309), GetLangText(2308));
                gCurItemIndex.clear();
                // The grid still holds the old sub-table: so must the sheet's number, its
                // group index and its selector, or a later Save would write one sub-table's
                // rows into another's table.
                txtMmc->setText(oldMmc);
                lblIndex2->setText(oldGroup);
                SelectQuietly(cboGroup, ListIndexOfGroup(mmcNumber, cboGroup, g));
                return;
            }
        }
        std::int16_t subTable = Mmc();
        std::int16_t zero = 0;
        RedrawSheetLayout(subTable, t, zero);
        // A completed request leaves its wait box up; the sub-table is shown now.
        if (gOnLine)
            HideWaitMessage();
        {
            const FlagGuard settingUp(mSettingUp, true);
            SelectQuietly(cboGroup, n);
        }
        return;
    }
    case 845: {
        if (gSheetModified && AskToSaveChanges()) {
            const SaveOutcome outcome = SaveSheet(mmcNumber, t, g, SaveSending::SendOnLine);
            if (outcome == SaveOutcome::WindowClosing)
                return;
            if (outcome == SaveOutcome::Failed) {
                stayOnSlice();
                return;
            }
        }
        gSheetModified = false;
        std::int16_t n = static_cast<std::int16_t>(picked);
        lblIndex2->setText(QString::number(n));
        std::int16_t table = Mmc();
        {
            // The layout refills the selectors; their changes must not reload the sheet.
            const FlagGuard settingUp(mSettingUp, true);
            DrawSheetLayout(table, t, n);
            SelectQuietly(cboGroup, picked);
        }
        return;
    }
    default:
        break;
    }

    // Standard reload: the slice left is kept in the file, not sent; a reset its save asked
    // for is carried out now, as Save does it.
    if (gSheetModified && AskToSaveChanges()) {
        const SaveOutcome outcome = SaveSheet(mmcNumber, t, g, SaveSending::FileOnly);
        if (outcome == SaveOutcome::WindowClosing)
            return;
        if (outcome == SaveOutcome::Failed) {
            stayOnSlice();
            return;
        }
    }
    gSheetModified = false;
    std::int16_t newGroup = GroupIndexOfEntry(mmcNumber, cboGroup, picked);
    lblIndex2->setText(QString::number(newGroup));
    std::int16_t mmc = mmcNumber;
    if (mmc == 999) {
        // Every cabinet is shown from the card and port maps as stored, so a change the
        // user chose not to save does not come back, and the port grid takes the
        // cabinet's port numbers.
        std::int16_t tenant = t;
        std::int16_t group = newGroup;
        FillSheetCombos(mmc, tenant, group);
        SelectQuietly(cboGroup, picked);
    }
    LoadSheetData(mmc, t, newGroup);
}

void frmChild::cboGroup_KeyDown(int& keyCode, int shift)
{
    (void)shift;
    const std::int16_t mmcNumber = Mmc();
    switch (mmcNumber) {
    case 105:
    case 304:
    case 314:
    case 433:
    case 722:
    case 3141:
        break;
    default:
        return;
    }
    if (keyCode != 13)
        return;
    // The Enter is taken here; the selector does nothing more with it.
    keyCode = 0;
    const QString typed = TrimBlanks(cboGroup->currentText());
    if (typed.isEmpty()) {
        cboGroup->setFocus();
        return;
    }
    for (int i = 0; i < cboGroup->count(); ++i) {
        if (cboGroup->itemText(i) == typed) {
            SelectQuietly(cboGroup, i);
            cboGroup_Click();
            return;
        }
    }
    LangMessageBox(QMessageBox::Information, 2012, 2013);
    cboGroup->setFocus();
}

void frmChild::cboTenant_Click()
{
    if (mSettingUp)
        return;
    const WaitCursor wait;
    const std::int16_t mmcNumber = Mmc();

    std::int16_t g = 0;
    if (HasSelection(cboGroup))
        g = GroupIndexOfEntry(mmcNumber, cboGroup, cboGroup->currentIndex());
    lblIndex2->setText(QString::number(g));

    if (!HasSelection(cboTenant))
        lblIndex1->setText(QStringLiteral("0"));
    std::int16_t t = LabelValue(lblIndex1);

    if (gSheetModified && AskToSaveChanges()) {
        // The sub-tables of 709 are saved as the Save command saves them; every other sheet
        // keeps the tenant left in the file, as the group selector does.
        const bool subTable = mmcNumber == 709 || mmcNumber == 7091 || mmcNumber == 7092;
        const SaveOutcome outcome =
            SaveSheet(mmcNumber, t, g, subTable ? SaveSending::SendOnLine : SaveSending::FileOnly);
        if (outcome == SaveOutcome::WindowClosing)
            return;
        if (outcome == SaveOutcome::Failed) {
            // The tenant shown keeps its unsaved changes.
            SelectQuietly(cboTenant, t < cboTenant->count() ? t : -1);
            return;
        }
    }
    gSheetModified = false;

    std::int16_t newTenant = static_cast<std::int16_t>(qMax(cboTenant->currentIndex(), 0));
    lblIndex1->setText(QString::number(newTenant));

    if (mmcNumber == 1081) {
        std::int16_t view = g == 0 ? 1081 : 1082;
        RedrawSheetLayout(view, newTenant, g);
        return;
    }

    switch (mmcNumber) {
    case 324:
    case 862:
        FillCardSlotSelector(*this, mmcNumber, newTenant, g);
        break;
    case 803:
        if (!FillOccupiedSlotList(*this, newTenant)) {
            ClearSelector(cboGroup);
            AddEntry(cboGroup, QStringLiteral("1"));
            cboGroup->setEnabled(false);
        } else {
            cboGroup->setEnabled(true);
        }
        ShowFirstEntry(cboGroup);
        g = static_cast<std::int16_t>(LeadingNumber(cboGroup->itemText(0)) - 1);
        lblIndex2->setText(QString::number(g));
        break;
    case 105:
    case 304:
    case 314:
    case 433:
    case 3141: {
        std::int16_t mmc = mmcNumber;
        std::int16_t tenant = LabelValue(lblIndex1);
        std::int16_t group = LabelValue(lblIndex2);
        FillSheetCombos(mmc, tenant, group);
        break;
    }
    case 117:
    case 118: {
        // The one-station sheets list the marked stations by their numbers in the tenant
        // shown: the new tenant's list starts again at its first station.
        std::int16_t mmc = mmcNumber;
        std::int16_t tenant = newTenant;
        std::int16_t group = 0;
        FillSheetCombos(mmc, tenant, group);
        g = 0;
        lblIndex2->setText(QStringLiteral("0"));
        break;
    }
    default:
        break;
    }

    std::int16_t mmc = mmcNumber;
    LoadSheetData(mmc, newTenant, g);
}

}  // namespace tlm
