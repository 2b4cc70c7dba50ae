// OpenMmcSheet: opens the sheet window of the item gCurItemIndex names.

#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetOpener.h"
#include "sheet/frmChild.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

namespace tlm {

namespace {

constexpr int kMaxSheets = 10;

// The window that gives its place to the sheet being opened (OpenMmcSheetInPlaceOf).
const frmChild* gLeavingSheet = nullptr;

// The message ids that read the item's MMC from the system, in order.
QVector<std::uint8_t> RequestList(std::uint8_t msgId)
{
    switch (msgId) {
    case 6: return {111, 6};
    case 173: return {111, 173};
    case 12: return {181, 12};
    case 41: return {206, 41};
    case 117: return {206, 117};
    case 46: return {228, 46};
    case 47: return {229, 47};
    case 62: return {57, 62};
    case 82: return {241, 82};
    case 89: return {88, 89};
    case 95: return {23, 95};
    case 144: return {144, 145};
    case 163: return {163, 15};
    default: return {msgId};
    }
}

// The sheets whose rows or texts come from another table: the one-station sheets list the
// stations 611 and 612 mark, 125 the ports of table 303, and the program messages show the
// texts of the tenants' message lists (715). On-line that table is read from the system
// first, by the message of its own item, or the sheet would read the work database's empty
// table.
std::optional<std::uint8_t> ListTableMessage(std::int16_t mmc)
{
    std::int16_t table = 0;
    switch (mmc) {
    case 117: table = 611; break;
    case 118: table = 612; break;
    case 125: table = 303; break;
    case 115:
    case 1151: table = 715; break;
    default: return std::nullopt;
    }
    for (const TreeItem& other : gTreeItems) {
        if (other.mmc_no == table && other.msg_id != 0)
            return other.msg_id;
    }
    return std::nullopt;
}

void ShowNoCorrespondingMmc()
{
    ShowMessageBox(QMessageBox::Information, QStringLiteral("No corresponding MMC...."), QString());
}

// The MMC whose table a sheet without a message of its own travels with: the SIP pages'
// table 837. None for the others.
std::optional<std::int16_t> TableTravelsWith(std::int16_t mmc)
{
    if (mmc >= 8370 && mmc <= 8375)
        return std::int16_t(837);
    return std::nullopt;
}

constexpr int kTextTravelsWith = 6032;

// On-line, the base-station type of 8455 is the one the system's table holds (option_56 of
// its record item 0 / base station 0), read with the table just now; the pages and the type
// row are made from it. A type the system leaves unset keeps the one of the link-on.
void TakeSystemWbsType()
{
    const QVariant stored = gCustomerDb.Scalar(
        QStringLiteral("SELECT option_56 FROM \"8455\" WHERE item_no = 0 AND wbs_no = 0 ORDER BY rowid LIMIT 1"));
    bool ok = false;
    const int type = stored.toInt(&ok);
    if (stored.isValid() && !stored.isNull() && ok && (type == 0 || type == 1))
        gWbsType = std::uint8_t(type);
}

// The sheet windows in the order they were opened.
QVector<frmChild*> OpenSheets(QMdiArea* area)
{
    QVector<frmChild*> sheets;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder)) {
        if (auto* sheet = qobject_cast<frmChild*>(sub->widget()); sheet && !sub->isHidden())
            sheets.append(sheet);
    }
    return sheets;
}

}  // namespace

void OpenMmcSheet()
{
    MainFrame* main = TheMainFrame();
    bool ok = false;
    const int index = gCurItemIndex.trimmed().toInt(&ok);
    if (!main || !ok || index < 0 || index >= gTreeItems.size()) {
        gCurItemIndex.clear();
        return;
    }
    const TreeItem item = gTreeItems.at(index);
    QMdiArea* area = main->MdiArea();

    // 1. A window already showing the MMC is replaced. Closing it offers to save its
    // changes; when that save fails, it stays open and nothing else is opened.
    for (frmChild* sheet : OpenSheets(area)) {
        if (sheet->Mmc() != item.mmc_no)
            continue;
        auto* sub = qobject_cast<QMdiSubWindow*>(sheet->parentWidget());
        area->setActiveSubWindow(sub);
        TakeSheetState(sheet);
        if (!sub->close()) {
            gCurItemIndex.clear();
            return;
        }
        break;
    }

    // 2. At most ten sheets; a window giving its place to this one doesn't count.
    bool leavingOpen = false;
    for (const frmChild* sheet : OpenSheets(area))
        leavingOpen = leavingOpen || (gLeavingSheet && sheet == gLeavingSheet);
    if (gSheetCount - (leavingOpen ? 1 : 0) >= kMaxSheets) {
        LangMessageBox(QMessageBox::Information, 2320, 2321);
        gCurItemIndex.clear();
        return;
    }

    // 3. The sheet in front may keep its changes.
    if (gSheetCount != 0) {
        if (frmChild* front = ActiveSheet()) {
            front->grdForm->Select(0, 0);
            front->grdToll->Select(0, 0);
            if (gSheetModified) {
                if (AskToSaveChanges())
                    front->ExcutetbrChildFunction(1);
                else
                    gSheetModified = false;
            }
        }
    }

    // 4-5. Items the open data doesn't allow.
    if (item.mmc_group == 7 && !gOption5) {
        ShowMessageBox(QMessageBox::Information,
                       GetLangText(2322) + QStringLiteral("\r\n") + GetLangText(2323), QString());
        gCurItemIndex.clear();
        return;
    }
    if ((item.msg_id == 244 || (item.msg_id >= 155 && item.msg_id <= 159)) && !gOption33) {
        ShowMessageBox(QMessageBox::Information, GetLangText(2408), QString());
        gCurItemIndex.clear();
        return;
    }

    // 6. On-line the sheet shows what the system holds. An item without a message id has
    // nothing to read: the system has no such MMC, and a sheet of the work database
    // would show what it doesn't hold.
    if (gOnLine && item.msg_id == 0) {
        if (const std::optional<std::int16_t> with = TableTravelsWith(item.mmc_no))
            ShowMessageBox(QMessageBox::Information,
                           GetLangText(kTextTravelsWith).arg(item.mmc_no).arg(*with), QString());
        else
            ShowNoCorrespondingMmc();
        gCurItemIndex.clear();
        return;
    }
    bool open = true;
    if (gOnLine) {
        QVector<std::uint8_t> requests;
        QString text;
        if (item.msg_id == 237) {
            const QString answer = InputBox(GetLangText(2362), GetLangText(2363));
            if (answer.isEmpty()) {
                ShowMessageBox(QMessageBox::Information, GetLangText(2306) + GetLangText(2324),
                               GetLangText(2024));
                gCurItemIndex.clear();
                return;
            }
            text = answer.size() < 6 ? answer.rightJustified(6, QLatin1Char('0')) : answer.left(6);
            requests = {237};
        } else {
            requests = RequestList(item.msg_id);
            if (const std::optional<std::uint8_t> list = ListTableMessage(item.mmc_no))
                requests.prepend(*list);
        }
        SetLockOutTimer(false);
        ShowWaitMessage(item.text, GetLangText(6028));
        for (std::uint8_t id : requests) {
            RequestMsg(id, 255, text);
            if (gLinkState == LINK_STATE_FAILED) {
                open = false;
                break;
            }
            if (gLinkState == LINK_STATE_NO_MMC) {
                ShowNoCorrespondingMmc();
                open = false;
                break;
            }
        }
    }

    if (open && gOnLine && item.mmc_no == 8455)
        TakeSystemWbsType();

    // 7. The new window; its set-up reads the current item.
    if (open) {
        auto* sheet = new frmChild;
        // The main window is usable again before the sheet comes to its front.
        HideWaitMessage();
        QMdiSubWindow* sub = area->addSubWindow(sheet);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(sheet->windowTitle());
        sub->showMaximized();
        area->setActiveSubWindow(sub);
        TakeSheetState(sheet);
        ++gSheetCount;
    }

    // 8.
    gCurItemIndex.clear();
    HideWaitMessage();
    if (gOnLine)
        SetLockOutTimer(true);
}

void OpenMmcSheetInPlaceOf(const frmChild* leaving)
{
    const frmChild* outer = gLeavingSheet;
    gLeavingSheet = leaving;
    OpenMmcSheet();
    gLeavingSheet = outer;
}

}  // namespace tlm
