// The sheet commands of frmChild (ExcutetbrChildFunction), the moves to the neighbouring
// MMC (DirectMoveToMmc) and the mouse wheel (MouseWheel).

#include "sheet/frmChild.h"

#include "core/AppPaths.h"
#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/SheetDispatch.h"
#include "sheet/SheetOpener.h"
#include "sheet/mduSheet.h"

#if __has_include("sheet/frmFind.h")
#include "sheet/frmFind.h"
#define TLM_HAVE_FIND_DIALOG 1
#endif

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace tlm {

namespace {

// The sheet windows of the main window, as they are now.
QList<QPointer<frmChild>> OpenSheetWindows()
{
    QList<QPointer<frmChild>> sheets;
    MainFrame* main = TheMainFrame();
    if (!main || !main->MdiArea())
        return sheets;
    for (QMdiSubWindow* sub : main->MdiArea()->subWindowList()) {
        if (auto* sheet = qobject_cast<frmChild*>(sub->widget()); sheet && !sheet->IsUnloaded())
            sheets.append(sheet);
    }
    return sheets;
}

const QString kCrLf = QStringLiteral("\r\n");

// The clipboard text as rows of cells: cells by TAB, rows by CR, LF or CR LF; a break at
// the very end closes the last row.
QVector<QStringList> ClipRows(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    QVector<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\r')))
        rows.append(line.split(QLatin1Char('\t')));
    return rows;
}

}  // namespace

// ---- ExcutetbrChildFunction ------------------------------------------------------------------

void frmChild::ExcutetbrChildFunction(std::uint8_t command)
{
    QAction* button = ToolButton(command);
    if (!button || !button->isEnabled())
        return;
    // The commands work on the sheet in front: a command of another window brings it there.
    BringToFront();

    const std::int16_t mmc = Mmc();
    std::int16_t tenantIndex = 0;
    std::int16_t groupIndex = 0;
    ShownSlice(mmc, tenantIndex, groupIndex);

    try {
        RunCommand(command, mmc, tenantIndex, groupIndex);
    } catch (...) {
        // A command that fails ends quietly; what it did before stays done.
    }
}

void frmChild::ShownSlice(std::int16_t mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex) const
{
    tenantIndex = 0;
    groupIndex = 0;
    if (mmc == 324 || mmc == 803 || mmc == 862) {
        tenantIndex = TenantIndex();
        groupIndex = GroupIndex();
        return;
    }
    if (!cboTenant->currentText().isEmpty() && cboTenant->currentIndex() >= 0)
        tenantIndex = TenantIndex();
    if (!cboGroup->currentText().isEmpty() && cboGroup->currentIndex() >= 0)
        groupIndex = GroupIndex();
}

void frmChild::RunCommand(std::uint8_t command, std::int16_t mmc, std::int16_t tenantIndex,
                          std::int16_t groupIndex)
{
    switch (command) {
    case 1:
        SaveCommand(mmc, tenantIndex, groupIndex);
        break;
    case 3:
        PrintCommand(mmc);
        break;
    case 5:
        CutCopyCommand(true);
        break;
    case 6:
        CutCopyCommand(false);
        break;
    case 7:
        PasteCommand(mmc, groupIndex);
        break;
    case 9:
#ifdef TLM_HAVE_FIND_DIALOG
        ShowFindDialog(this);
#endif
        break;
    case 11:
    case 12:
        DirectMoveToMmc(command);
        break;
    case 14:
        HelpCommand(mmc);
        break;
    case 16:
        CloseCommand();
        break;
    case 18:
        ReloadCommand();
        break;
    case 20:
        RepeatCommand();
        break;
    default:
        break;
    }
}

void frmChild::BringToFront()
{
    if (ActiveSheet() == this)
        return;
    if (MainFrame* main = TheMainFrame()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            main->MdiArea()->setActiveSubWindow(sub);
    }
    TakeSheetState(this);
}

// ---- Save --------------------------------------------------------------------------------------

namespace {

constexpr int kTextSavedToFile = 6030;
constexpr int kTextSavedAndSent = 6031;

// The status bar's note that the save went through.
void ShowSaved(int text)
{
    if (MainFrame* main = TheMainFrame())
        main->ShowStatusMessage(GetLangText(text));
}

}  // namespace

void frmChild::SaveCommand(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex)
{
    SaveSheet(mmc, tenantIndex, groupIndex, SaveSending::SendOnLine);
}

frmChild::SaveOutcome frmChild::SaveSheet(std::int16_t mmc, std::int16_t tenantIndex, std::int16_t groupIndex,
                                          SaveSending sending)
{
    // An open cell editor puts the text being typed through its after-edit check; the
    // current cell stays where the technician left it.
    grdForm->CommitEdit();
    grdToll->CommitEdit();
    const bool sends = sending == SaveSending::SendOnLine;
    if (sends)
        ShowWaitMessage(GetLangText(6022), GetLangText(6020));
    std::int16_t saved = mmc;
    if (!SaveSheetData(saved, tenantIndex, groupIndex)) {
        // Nothing was written; the sheet keeps its changes and nothing goes to the system.
        HideWaitMessage();
        gSheetModified = true;
        return SaveOutcome::Failed;
    }
    gSheetModified = false;
    // A reset the save asked for is acted on once, here: a later save of another page or
    // sheet does not see it again.
    const bool resetRequired = std::exchange(gResetRequired, false);
    if (!sends && !resetRequired) {
        gSheetSent = false;  // kept in the file; Close offers to send it
        return SaveOutcome::Saved;
    }
    if (!sends)
        ShowWaitMessage(GetLangText(6022), GetLangText(6020));
    return FinishSave(mmc, saved, resetRequired);
}

frmChild::SaveOutcome frmChild::FinishSave(std::int16_t mmc, std::int16_t saved, bool resetRequired)
{
    if (!gOnLine) {
        HideWaitMessage();
        ShowSaved(kTextSavedToFile);
        if (mmc == 8455 && resetRequired) {
            ExcutetbrChildFunction(18);
            return SaveOutcome::WindowClosing;
        }
        return SaveOutcome::Saved;
    }

    bool sent = false;
    QVector<int> sendList;
    if (mmc == 750)
        sendList = {899, 750};
    else if (mmc == 999)
        sendList = {999, 9991};
    else if (saved == 8450 || saved == 8451)
        sendList = {845};  // both pages are table 845
    else
        sendList = {saved};

    for (int number : sendList) {
        gSql = QStringLiteral("SELECT * FROM tree_text WHERE mmc_no = ?");
        Recordset tree = gSheetInfoDb.OpenQuery(gSql, {number});
        if (!tree.IsOpen() || tree.Eof())
            continue;
        const auto msgId = static_cast<std::uint8_t>(tree.Value(0).toInt());
        tree.Close();
        SetLockOutTimer(false);
        UploadMmcTable(msgId, UPLOAD_ONLINE);
        if (gLinkState != LINK_STATE_OK) {
            // Written to the file, not sent: Close offers to send it.
            SetLockOutTimer(true);
            HideWaitMessage();
            gSheetSent = false;
            return SaveOutcome::Saved;
        }
        sent = true;
        if (mmc == 811 || mmc == 812 ||
            ((mmc == 830 || mmc == 8301 || mmc == 8455) && resetRequired)) {
            gOnLine = false;
            LinkOff();  // off-line now: the sheet windows are closed
            HideWaitMessage();
            ShowSaved(kTextSavedAndSent);
            return SaveOutcome::WindowClosing;
        }
        if (mmc == 315)
            RequestMsg(118, 255, QString());
        HideWaitMessage();
        ResetTransferState();
        SetLockOutTimer(true);
        gSheetSent = true;
    }
    HideWaitMessage();
    ShowSaved(sent ? kTextSavedAndSent : kTextSavedToFile);
    return sent ? SaveOutcome::SavedAndSent : SaveOutcome::Saved;
}

// ---- Print ---------------------------------------------------------------------------------------

void frmChild::PrintCommand(std::int16_t mmc)
{
    if ((mmc == 722 || mmc == 723) && (grdForm->Rows() == 45 || grdForm->Rows() == 9)) {
        ShowKeyPrintDialog(this);
        return;
    }
    if (mmc == 108 || mmc == 409 || mmc == 1081) {
        ExportSheetToExcel(mmc);
        return;
    }
    ShowPrintPreview(this);
}

// ---- Clipboard -----------------------------------------------------------------------------------

FlexGrid* frmChild::FocusedGrid() const
{
    QWidget* focus = focusWidget();
    if (!focus)
        return nullptr;
    if (focus == grdFormView || grdFormView->isAncestorOf(focus))
        return grdForm;
    if (grdTollView && (focus == grdTollView || grdTollView->isAncestorOf(focus)))
        return grdToll;
    return nullptr;
}

bool frmChild::CellIsEditable(FlexGrid& grid, int row, int col)
{
    if (!grid.IsDataCell(row, col))
        return false;
    // The cell is entered as the user enters it to paste into it, by a click: its handlers
    // set gOldCellValue and decide Editable (a click opens some cells the keys don't).
    grid.Select(row, col);
    if (&grid == grdForm)
        grdForm_Click();
    else
        grdToll_Click();
    gOldCellValue = grid.TextMatrix(row, col).trimmed();
    if (grid.Editable() == FlexGrid::EditNone)
        return false;
    // The cell's list, as its editor would open with it: the checks after the write judge
    // the text against it.
    bool cancel = false;
    if (&grid == grdForm)
        grdForm_BeforeEdit(row, col, cancel);
    else
        grdToll_BeforeEdit(row, col, cancel);
    return true;
}

frmChild::CellEdit frmChild::WriteCellAsEdit(FlexGrid& grid, int row, int col, const QString& text, bool keysAsTyped)
{
    if (!CellIsEditable(grid, row, col))
        return CellEdit::Closed;
    // A character the cell's keys refuse (a letter in a number or an address) can't come in
    // this way either: each is put to the cell's key rules as the key typed after the ones
    // taken before it would be. A key the rules refuse after those but take in an empty
    // editor is one typing drops without a word (the editor is full: a name stops at its
    // length); the cell then gets the keys taken, as typing leaves it. Not keysAsTyped, each
    // key is put as into an empty editor and the length is left to the checks after the
    // write. An entry of the cell's list passes as a pick does, and a list that takes no
    // typing judges the text itself.
    constexpr int kTextKeyNotTaken = 2548;
    constexpr int kTextInputError = 2024;
    const QString typed = TrimBlanks(text);
    const QString list = grid.ComboList();
    const bool picked = !list.isEmpty()
                        && (!FlexGrid::ComboAcceptsTyping(list)
                            || FlexGrid::ComboEntries(list).contains(typed, Qt::CaseInsensitive));
    const auto putKey = [&](const QString& before, QChar key) {
        int keyAscii = key.unicode();
        if (keyAscii < ' ')
            return 0;  // Enter, Tab and the other control keys don't edit a text
        grid.SetTextBeforeKeys(before);
        if (&grid == grdForm)
            grdForm_KeyPressEdit(row, col, keyAscii);
        else
            grdToll_KeyPressEdit(row, col, keyAscii);
        grid.SetTextBeforeKeys(QString());
        return keyAscii;
    };
    QString taken;         // the keys the rules took
    bool dropped = false;  // a key typing would have dropped
    for (qsizetype i = 0; !picked && i < typed.size(); ++i) {
        const QChar key = typed.at(i);
        if (putKey(keysAsTyped ? taken : QString(), key) != 0) {
            taken += key;
            continue;
        }
        if (keysAsTyped && !taken.isEmpty() && putKey(QString(), key) != 0) {
            dropped = true;
            continue;
        }
        ShowMessageBox(QMessageBox::Critical, GetLangText(kTextKeyNotTaken).arg(typed, QString(key)),
                       GetLangText(kTextInputError));
        gCellValid = false;
        return CellEdit::Refused;
    }
    const QString before = grid.TextMatrix(row, col);
    grid.SetTextMatrix(row, col, dropped ? taken : text);
    gCellValid = true;
    if (&grid == grdForm)
        grdForm_AfterEdit(row, col);
    else
        grdToll_AfterEdit(row, col);
    if (gCellValid)
        return CellEdit::Taken;
    // The rules said why; the cell is left as it was.
    grid.SetTextMatrix(row, col, before);
    return CellEdit::Refused;
}

void frmChild::CutCopyCommand(bool cut)
{
    FlexGrid* grid = FocusedGrid();
    if (!grid || !grid->IsDataCell(grid->Row(), grid->Col()))
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(grid->Clip());
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    grid->GetSelection(r1, c1, r2, c2);
    mCopyRowSpan = std::abs(r2 - r1);
    mCopyColSpan = std::abs(c2 - c1);
    if (!cut)
        return;

    // Cut empties the cells the user may change, each as his edit; the first refusal ends it.
    const int row = grid->Row(), col = grid->Col();
    const int rowSel = grid->RowSel(), colSel = grid->ColSel();
    bool refused = false;
    for (int r = r1; r <= r2 && !refused; ++r) {
        for (int c = c1; c <= c2 && !refused; ++c)
            refused = WriteCellAsEdit(*grid, r, c, QString()) == CellEdit::Refused;
    }
    grid->Select(row, col, rowSel, colSel);
}

void frmChild::PasteCommand(std::int16_t mmc, std::int16_t groupIndex)
{
    FlexGrid* grid = FocusedGrid();
    if (!grid || !grid->IsDataCell(grid->Row(), grid->Col()))
        return;
    // Only a text copied is pasted: with none on the clipboard (the sheet's set-up clears
    // it, and another program may have put a picture there) there is nothing to paste, and
    // the cells stay as they are rather than being emptied.
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    if (!copied || !copied->hasText())
        return;
    const QString text = copied->text();
    const int row = grid->Row(), col = grid->Col();
    int rowSel = grid->RowSel();
    const int colSel = grid->ColSel();

    // The cells to write and their texts.
    struct Target {
        int row;
        int col;
        QString text;
    };
    QVector<Target> targets;
    if (mCopyRowSpan != 0 || mCopyColSpan != 0) {
        if (std::abs(colSel - col) != mCopyColSpan || std::abs(rowSel - row) != mCopyRowSpan)
            return;
        int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
        grid->GetSelection(r1, c1, r2, c2);
        const QVector<QStringList> rows = ClipRows(text);
        for (int i = 0; i < rows.size() && r1 + i <= r2; ++i) {
            const QStringList& cells = rows.at(i);
            for (int j = 0; j < cells.size() && c1 + j <= c2; ++j)
                targets.append({r1 + i, c1 + j, cells.at(j)});
        }
    } else {
        if (mmc == 999 && grid == grdForm) {
            const bool smallCabinet =
                groupIndex == 0 && ((gSystemKind >= 5 && gSystemKind <= 8) ||
                                    (gSystemKind >= 34 && gSystemKind <= 37));
            const int lastRow = smallCabinet ? 8 : 9;
            if (row > lastRow)
                return;
            if (rowSel > lastRow)
                rowSel = lastRow;
        }
        for (int r = std::min(row, rowSel); r <= std::max(row, rowSel); ++r) {
            for (int c = std::min(col, colSel); c <= std::max(col, colSel); ++c)
                targets.append({r, c, text});
        }
    }

    // Each cell as the user's edit of it: its list and rules, and on the card sheet the card
    // rule, which places a card and its ports exactly. The first refusal ends the paste, so
    // it is said once; the cells before it keep their new texts.
    for (const Target& t : targets) {
        if (WriteCellAsEdit(*grid, t.row, t.col, t.text) == CellEdit::Refused)
            break;
    }
    grid->Select(row, col, rowSel, colSel);
}

// ---- Help, Close, Reload, Repeat ---------------------------------------------------------------

void frmChild::HelpCommand(std::int16_t mmc)
{
    const QString path = HelpFilePath();
    bool opened = false;
    if (gHelpHook)
        opened = gHelpHook(path, mmc);
    else if (QFileInfo::exists(path))
        opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened) {
        ShowMessageBox(QMessageBox::Information, QDir::toNativeSeparators(path) + kCrLf + GetLangText(9333),
                       QString(), QMessageBox::Ok, this);
    }
}

bool frmChild::OfferToSaveBeforeClose()
{
    // A cell editor still open on the sheet in front puts its text through the checks.
    if (ActiveSheet() == this) {
        TakeSheetState(this);
        grdForm->Select(0, 0);
        grdToll->Select(0, 0);
    }
    if (!IsModified() && !(gOnLine && !IsSent()))
        return true;
    // The question is about this sheet: it comes to the front first.
    BringToFront();
    QPointer<frmChild> self(this);
    // Asks the question; Yes saves as the Save command does. False when the window must
    // stay (the save failed and keeps the sheet and its changes) or went away meanwhile.
    auto askAndSave = [this, &self](UnsavedKind kind) {
        if (!AskToSaveChanges(kind, this))
            return true;
        const std::int16_t mmc = Mmc();
        std::int16_t tenantIndex = 0;
        std::int16_t groupIndex = 0;
        ShownSlice(mmc, tenantIndex, groupIndex);
        const SaveOutcome outcome = SaveSheet(mmc, tenantIndex, groupIndex, SaveSending::SendOnLine);
        return self && outcome != SaveOutcome::Failed;
    };
    if (gSheetModified) {
        if (!askAndSave(UnsavedKind::Changed))
            return false;
        gSheetModified = false;
    } else if (gOnLine && !gSheetSent) {
        if (!askAndSave(UnsavedKind::NotSent))
            return false;
        gSheetSent = true;
    }
    return true;
}

void frmChild::CloseCommand()
{
    QPointer<frmChild> self(this);
    if (!OfferToSaveBeforeClose() || !self)
        return;
    // A save that ended the link has closed the sheets already.
    if (gSheetCount > 0 && !m_unloaded)
        UnloadWindow();
    gSheetModified = false;
}

void frmChild::ReloadCommand()
{
    const int mmc = txtMmc->text().trimmed().toInt();
    for (const TreeItem& item : gTreeItems) {
        if (item.mmc_no == mmc) {
            gCurItemIndex = QString::number(item.index);
            if (!gCurItemIndex.isEmpty())
                OpenMmcSheet();
            return;
        }
    }
}

void frmChild::RepeatCommand()
{
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    grdForm->GetSelection(r1, c1, r2, c2);
    if (r1 == r2) {
        ShowMessageBox(QMessageBox::Information, GetLangText(9323), QString(), QMessageBox::Ok, this);
        return;
    }
    const QString answer = InputBox(GetLangText(9324), GetLangText(9325), this);
    if (answer.isEmpty())
        return;
    QString prefix;
    QString value = answer;
    const int dash = answer.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        prefix = answer.left(dash + 1);
        value = answer.mid(dash + 1);
    }
    // A start value that is a number runs on by one a row; any other text (a list entry, a
    // name) goes into every row as it is.
    bool counts = false;
    qlonglong number = value.trimmed().toLongLong(&counts);
    // The texts go into the column of the current cell, each as the user's edit; rows
    // hidden or closed to edits are passed over and use up no number. The first refused row
    // ends the command; the rows before it keep their texts.
    const int col = grdForm->Col();
    const int row = grdForm->Row(), rowSel = grdForm->RowSel(), colSel = grdForm->ColSel();
    for (int r = r1; r <= r2; ++r) {
        if (grdForm->RowHeight(r) == 0)
            continue;
        // A number counting on is judged whole by the checks after the edit, which say when it
        // outgrows the cell, rather than cut without a word.
        const CellEdit edit = WriteCellAsEdit(*grdForm, r, col, prefix + value, !counts);
        if (edit == CellEdit::Refused)
            break;
        if (edit == CellEdit::Taken && counts && number < std::numeric_limits<qlonglong>::max())
            value = QString::number(++number);
    }
    grdForm->Select(row, col, rowSel, colSel);
}

// ---- Previous and Next --------------------------------------------------------------------------

void frmChild::DirectMoveToMmc(std::uint8_t command)
{
    BringToFront();
    // The move replaces this window: its changes are saved or given up first, as on
    // Close. A save that fails keeps the window, and nothing is opened.
    const bool wasOnLine = gOnLine;
    QPointer<frmChild> self(this);
    if (!OfferToSaveBeforeClose() || !self || (wasOnLine && !gOnLine)) {
        gCurItemIndex.clear();
        return;
    }
    gSheetModified = false;

    frmChild* front = ActiveSheet();
    const int current = (front ? front : this)->txtMmc->text().trimmed().toInt();
    int i = -1;
    for (int k = 0; k < gTreeItems.size(); ++k) {
        if (gTreeItems.at(k).mmc_no == current) {
            i = k;
            break;
        }
    }
    const int upper = int(gTreeItems.size()) - 1;
    auto skipped = [](const TreeItem& item) { return item.mmc_group == 8 || item.mmc_group == 6; };
    auto edgeMessage = [this, current](int textId, int titleId) {
        ShowMessageBox(QMessageBox::Information,
                       GetLangText(2016) + QString::number(current) + GetLangText(textId),
                       GetLangText(titleId), QMessageBox::Ok, this);
    };

    if (i >= 0 && command == 11) {
        if (i == 0) {
            ShowMessageBox(QMessageBox::Information,
                           GetLangText(2016) + QString::number(gTreeItems.at(0).mmc_no) + GetLangText(2017),
                           GetLangText(2018), QMessageBox::Ok, this);
            return;
        }
        if (gOnLine) {
            gCurItemIndex = QString::number(i - 1);
        } else {
            for (int j = i - 1; j >= 0; --j) {
                if (!skipped(gTreeItems.at(j))) {
                    gCurItemIndex = QString::number(j);
                    break;
                }
            }
        }
    } else if (i >= 0 && command == 12) {
        if (i == upper && gOnLine) {
            edgeMessage(2019, 2020);
            return;
        }
        if (gOnLine) {
            gCurItemIndex = QString::number(i + 1);
        } else if (i < upper) {
            bool found = false;
            for (int j = i + 1; j <= upper; ++j) {
                if (!skipped(gTreeItems.at(j))) {
                    gCurItemIndex = QString::number(j);
                    found = true;
                    break;
                }
            }
            if (!found) {
                edgeMessage(2019, 2020);
                return;
            }
        }
    }

    if (gCurItemIndex.isEmpty())
        return;
    const QList<QPointer<frmChild>> before = OpenSheetWindows();
    OpenMmcSheetInPlaceOf(this);
    // Paging through the sheets keeps one window: once the neighbour is open, the window
    // the move started from goes. When nothing opened, it stays.
    if (!self || self->IsUnloaded())
        return;
    for (const QPointer<frmChild>& sheet : OpenSheetWindows()) {
        const bool opened = std::none_of(before.begin(), before.end(),
                                         [&sheet](const QPointer<frmChild>& old) { return old == sheet; });
        if (opened && sheet != self) {
            self->UnloadWindow();
            return;
        }
    }
}

// ---- Mouse wheel -----------------------------------------------------------------------------------

void frmChild::MouseWheel(int keys, int delta, int x, int y)
{
    (void)keys;
    (void)x;
    (void)y;
    int row = 0;
    if (delta > 0)
        row = grdForm->Row() - 10 > grdForm->FixedRows() ? grdForm->Row() - 10 : grdForm->FixedRows();
    else
        row = grdForm->Row() + 10 < grdForm->Rows() ? grdForm->Row() + 10 : grdForm->Rows() - 1;
    grdForm->SetRow(row);
    if (!grdForm->RowIsVisible(row))
        grdForm->SetTopRow(row);
}

}  // namespace tlm
