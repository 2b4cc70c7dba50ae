/*
 * Drives the dialog that lists the program files stored on the system, deletes marked ones and
 * uploads a chosen file over LAN or the serial line. The connect request runs before the dialog is
 * shown: it leaves the received list in m_link for the first showing, or sets gFileListMode to 0,
 * and the dialog then works without a list. Opening a file reads its header and detects its kind;
 * the upload reads the file again, has it confirmed, sends the request, then the data, and follows
 * the writing on the system. Exchanges share the wait flags of m_link, so a receive state must be
 * reset and a wait armed before its result is read. The form is a single instance that unloads
 * itself.
 */
#include "link/frmFileUpload.h"

#include "core/AppPaths.h"
#include "core/DialogSupport.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "link/Link.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tlm {

namespace {

// The one form. The pointer empties itself if the form is destroyed some other way than by Unload,
// for instance with its parent window.
QPointer<frmFileUpload> gFileUploadForm;

// Column widths and row heights are kept in twips; 600 of them come to 40 pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kColumns = 5;
constexpr int kMarkColumn = 4;
// The largest files the window sends: the block counter stays within 16 bits.
constexpr qint64 kMaxLanFile = 33552384;
constexpr qint64 kMaxSerialFile = 7864079;

// The index is the file kind that goes into mFileKind. DispFileListIntoGrid replaces captions 0
// and 2 once the system's family is known.
const char* const kKindCaptions[4] = {"RWQ", "LAN", "DJX", "GRUMT"};
constexpr char kSameName[] = "Same the file name between upload program and stored program..";

void InfoBox(const QString& text, const QString& title = QString())
{
    ShowMessageBox(QMessageBox::Information, text, title);
}

void ErrorBox(int promptId, int titleId)
{
    LangMessageBox(QMessageBox::Critical, promptId, titleId);
}

// The delete mark: a check box in the middle of its cell; a click anywhere in the cell, or
// the space key, toggles it.
class CentredCheckDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws the cell in two steps: first the item without its own check indicator, which keeps
    // background and selection, then a check box in the middle.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Without this the style would draw a second indicator at its usual place beside the text.
        cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

        QStyleOptionButton box;
        box.rect = CheckRect(option);
        box.state = option.state & QStyle::State_Enabled;
        box.state |= index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
    }

    // Changes the mark through the model, so the check state of the table item is what
    // cmdDelete_Click later reads. The position of the click is not tested, which makes the whole
    // cell sensitive.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease)
            toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        else if (event->type() == QEvent::KeyPress)
            toggle = static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;  // no second toggle
        // Returning false hands the event back to the view, so selection and keyboard movement go
        // on working.
        if (!toggle || !(index.flags() & Qt::ItemIsUserCheckable))
            return false;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    }

private:
    // Takes the indicator's size from the style and centres it in the cell, so the box follows the
    // desktop theme.
    static QRect CheckRect(const QStyleOptionViewItem& option)
    {
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        QStyleOptionButton box;
        const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
        return QStyle::alignedRect(option.direction, Qt::AlignCenter, indicator.size(), option.rect);
    }
};

// Tells by the first three letters, in either case, whether a stored file is a main program;
// "rwq12.pgm" is one. cmdDelete_Click uses this to keep the last of them on the system.
bool IsMainProcessorName(const QString& name)
{
    return name.startsWith(QLatin1String("RWQ"), Qt::CaseInsensitive)
           || name.startsWith(QLatin1String("YQR"), Qt::CaseInsensitive);
}

}  // namespace

frmFileUpload::frmFileUpload(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    BuildControls();
    setWindowTitle(GetLangText(260));
    LocalizeForm(this);
    // Options 1 to 3 take texts 274 to 276, the same ids from which ConfirmUpload names the chosen
    // option.
    for (int i = 1; i <= 3; ++i)
        mnuSelect1[i]->setText(GetLangText(273 + i));
    mUploadOption = FILE_OPTION_UPLOAD_ONLY;
    // The list is not put into the grid here but at the first showing, when gFileListMode has been
    // settled by the connect request.
    mFirstActivate = true;
    adjustSize();
    CentreOnScreen(this);
}

// Unload has normally unregistered the form already; this covers a form that is destroyed without
// it.
frmFileUpload::~frmFileUpload()
{
    UnregisterDialog(DialogSlot::frmFileUpload, this);
}

frmFileUpload* frmFileUpload::Loaded()
{
    return gFileUploadForm.data();
}

// Creates the form on first use, without a parent; ShowFileUploadDialog gives it one later. After
// Unload the next call makes a fresh form.
frmFileUpload* frmFileUpload::Load()
{
    if (!gFileUploadForm)
        gFileUploadForm = new frmFileUpload();
    return gFileUploadForm.data();
}

// Creates the controls and connects them. It must run before the constructor localizes the form
// and sets the menu texts, as both work on what is made here.
void frmFileUpload::BuildControls()
{
    auto* top = new QVBoxLayout(this);
    top->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border; shorter without the list

    fraInfo = new QGroupBox(this);
    SetLangTag(fraInfo, 268);
    // Lets eventFilter catch the right click that opens the option menu.
    fraInfo->installEventFilter(this);
    auto* info = new QGridLayout(fraInfo);
    auto* kinds = new QHBoxLayout;
    for (int k = 0; k < 4; ++k) {
        lblFile[k] = new QLabel(QString::fromLatin1(kKindCaptions[k]), fraInfo);
        lblFile[k]->setAlignment(Qt::AlignCenter);
        lblFile[k]->setMinimumWidth(70);
        lblFile[k]->setAutoFillBackground(true);
        lblFile[k]->setStyleSheet(QStringLiteral("background-color: #C0C0C0;"));
        kinds->addWidget(lblFile[k]);
    }
    info->addLayout(kinds, 0, 0, 1, 3);
    lblPath = new QLabel(fraInfo);
    lblPath->setFrameShape(QFrame::Panel);
    lblPath->setFrameShadow(QFrame::Sunken);
    lblPath->setMinimumWidth(420);
    info->addWidget(lblPath, 1, 0, 1, 3);
    // The headings stand in the same order as the value labels in the array below, since one index
    // serves both.
    const int headings[3] = {271, 272, 273};
    QLabel** values[3] = {&lblName, &lblVersion, &lblDate};
    for (int i = 0; i < 3; ++i) {
        auto* heading = new QLabel(fraInfo);
        SetLangTag(heading, headings[i]);
        *values[i] = new QLabel(fraInfo);
        (*values[i])->setFrameShape(QFrame::Panel);
        (*values[i])->setFrameShadow(QFrame::Sunken);
        info->addWidget(heading, 2 + i, 0);
        info->addWidget(*values[i], 2 + i, 1);
    }
    // Never shown: it keeps the name from the file's header, which OpenProgramFile tests after
    // lblName may be due for a change.
    lblTemp = new QLabel(fraInfo);
    lblTemp->setVisible(false);
    auto* buttons = new QVBoxLayout;
    cmdOpen = new QPushButton(fraInfo);
    cmdUpload = new QPushButton(fraInfo);
    cmdClose = new QPushButton(fraInfo);
    SetLangTag(cmdOpen, 265);
    SetLangTag(cmdUpload, 266);
    SetLangTag(cmdClose, 267);
    // Stays off until OpenProgramFile has accepted a file, so an upload has a path and a file name
    // to work with.
    cmdUpload->setEnabled(false);
    buttons->addWidget(cmdOpen);
    buttons->addWidget(cmdUpload);
    buttons->addWidget(cmdClose);
    info->addLayout(buttons, 2, 2, 3, 1);
    top->addWidget(fraInfo);

    fraList = new QGroupBox(this);
    SetLangTag(fraList, 261);
    auto* list = new QGridLayout(fraList);
    auto* totalHeading = new QLabel(fraList);
    auto* usedHeading = new QLabel(fraList);
    auto* totalUnit = new QLabel(fraList);
    auto* usedUnit = new QLabel(fraList);
    SetLangTag(totalHeading, 262);
    SetLangTag(usedHeading, 264);
    SetLangTag(totalUnit, 263);
    SetLangTag(usedUnit, 263);
    lblTotal = new QLabel(fraList);
    lblUsed = new QLabel(fraList);
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblUsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list->addWidget(totalHeading, 0, 0);
    list->addWidget(lblTotal, 0, 1);
    list->addWidget(totalUnit, 0, 2);
    list->addWidget(usedHeading, 1, 0);
    list->addWidget(lblUsed, 1, 1);
    list->addWidget(usedUnit, 1, 2);
    cmdRefresh = new QPushButton(fraList);
    cmdDelete = new QPushButton(fraList);
    SetLangTag(cmdRefresh, 269);
    SetLangTag(cmdDelete, 270);
    list->addWidget(cmdRefresh, 0, 3);
    list->addWidget(cmdDelete, 1, 3);
    grdList = new QTableWidget(0, kColumns, fraList);
    grdList->verticalHeader()->setVisible(false);
    grdList->setSelectionMode(QAbstractItemView::SingleSelection);
    grdList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate, so the grid is made its parent and deletes
    // it.
    grdList->setItemDelegateForColumn(kMarkColumn, new CentredCheckDelegate(grdList));
    grdList->setMinimumHeight(180);
    // The sum of the widths FirstActivation sets, 7600 twips or 506 pixels, plus 24 for frame and
    // scroll bar; change both places together.
    grdList->setMinimumWidth((600 + 2200 + 1500 + 2300 + 1000) / kTwipsPerPixel + 24);
    list->addWidget(grdList, 2, 0, 1, 4);
    top->addWidget(fraList);

    mnuSelect = new QMenu(this);
    // Starts at 1 so that the index equals the option value; element 0 is not set here.
    for (int i = 1; i <= 3; ++i) {
        mnuSelect1[i] = mnuSelect->addAction(QString());
        mnuSelect1[i]->setCheckable(true);
        connect(mnuSelect1[i], &QAction::triggered, this, [this, i] { SelectUploadOption(i); });
    }

    connect(cmdOpen, &QPushButton::clicked, this, &frmFileUpload::cmdOpen_Click);
    connect(cmdUpload, &QPushButton::clicked, this, &frmFileUpload::cmdUpload_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmFileUpload::cmdClose_Click);
    connect(cmdRefresh, &QPushButton::clicked, this, &frmFileUpload::cmdRefresh_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmFileUpload::cmdDelete_Click);
}

// ---- Activation and unloading -------------------------------------------------------------

void frmFileUpload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A later showing of the same form keeps the grid as it is; cmdRefresh_Click fetches a new
    // list.
    if (mFirstActivate)
        FirstActivation();
    RegisterDialog(DialogSlot::frmFileUpload, this);
    m_link.progressSeen = false;
}

// Fills the grid from the list the connect request left in m_link, or removes the list part when
// there is none. gFileListMode must therefore have its value before the dialog is shown.
void frmFileUpload::FirstActivation()
{
    if (gFileListMode == 1) {
        const int widths[kColumns] = {600, 2200, 1500, 2300, 1000};
        const int headers[kColumns] = {8344, 2162, 9173, 273, 270};
        QStringList labels;
        for (int c = 0; c < kColumns; ++c) {
            grdList->setColumnWidth(c, widths[c] / kTwipsPerPixel);
            labels << GetLangText(headers[c]);
        }
        grdList->setHorizontalHeaderLabels(labels);
        DispFileListIntoGrid();
    } else {
        // The layout has a fixed size taken from its visible contents, so hiding the group makes
        // the window shorter.
        fraList->hide();
        adjustSize();
    }
    mFirstActivate = false;
}

void frmFileUpload::closeEvent(QCloseEvent* event)
{
    // The event is refused because Unload does the closing itself: it hides the form and has it
    // deleted later.
    event->ignore();
    cmdClose_Click();
}

// Escape arrives here and not in closeEvent, so it is sent the same way; otherwise the dialog
// would only hide, with the socket open and the form still loaded.
void frmFileUpload::reject()
{
    cmdClose_Click();
}

// Takes the form out of use: socket, registration and pointer go at once, the object itself later.
// Callers may finish their method after this call, as cmdUpload_Click does.
void frmFileUpload::Unload()
{
    m_link.CloseSocket();
    UnregisterDialog(DialogSlot::frmFileUpload, this);
    // Cleared before the object is gone, so a Load that comes before the deferred deletion makes a
    // new form instead of returning this one.
    if (gFileUploadForm == this)
        gFileUploadForm = nullptr;
    // Hiding also ends the exec() of ShowFileUploadDialog.
    hide();
    deleteLater();
}

void frmFileUpload::cmdClose_Click()
{
    Unload();
}

// ---- The list -------------------------------------------------------------------------------

bool frmFileUpload::ListRequestExchange()
{
    // Asks for the file list and waits for it; the result says whether it came. On the LAN this
    // needs a socket that is already up: it is not connected again here, so a lost connection
    // fails at once.
    const QByteArray request = BuildFileListRequest();
    if (ProgramFileLink::IsLan()) {
        const int state = m_link.SocketState();
        if (state != TCP_STATE_CONNECTED && state != TCP_STATE_OPEN)
            return false;
        // Old data and flags must be gone before the request leaves, or an earlier answer could be
        // taken for this one.
        m_link.ResetReceive();
        m_link.ArmWait(FILE_LIST_WAIT_MS);
        if (!m_link.SendMessage(request))
            return false;
        m_link.Wait();
        return m_link.waitOk;
    }
    if (!m_link.SendMessage(request))
        return false;
    m_link.ArmWait(FILE_LIST_WAIT_MS);
    return m_link.CollectSerialList();
}

// Opens the link and fetches the first list. True means that the link works, not that a list came:
// a system that does not answer sets gFileListMode to 0 and uploads go on without a list. False
// comes after an error message, for a missing address, a failed connection or a failed serial
// send.
bool frmFileUpload::RequestFileUploadConnect()
{
    int promptId = 2157;
    int titleId = 2158;
    if (ProgramFileLink::IsLan()) {
        // A socket left from an earlier attempt is dropped, so the connection starts anew.
        m_link.CloseSocket();
        if (gIpAddr.trimmed().isEmpty()) {
            promptId = 2150;
            titleId = 2024;
        } else if (m_link.ConnectLan(gIpAddr.trimmed())) {
            if (!ListRequestExchange())
                gFileListMode = 0;
            return true;
        }
    } else {
        // The steps of ListRequestExchange are written out here because its single result would
        // not tell a failed send, which is an error, from a missing answer, which only turns the
        // list off.
        const QByteArray request = BuildFileListRequest();
        if (m_link.SendMessage(request)) {
            m_link.ArmWait(FILE_LIST_WAIT_MS);
            if (!m_link.CollectSerialList())
                gFileListMode = 0;
            return true;
        }
    }
    // The wait box must go before the message box appears.
    HideWaitMessage();
    ErrorBox(promptId, titleId);
    return false;
}

// Unlike the first request, a missing answer is an error here, and gFileListMode stays as it is.
bool frmFileUpload::RequestFileUploadRefresh()
{
    if (ListRequestExchange())
        return true;
    ErrorBox(2157, 2158);
    return false;
}

void frmFileUpload::cmdRefresh_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // When the exchange fails, the rows on screen stay.
    if (RequestFileUploadRefresh() && gFileListMode == 1)
        DispFileListIntoGrid();
    QApplication::restoreOverrideCursor();
}

// Decodes the list in m_link and rebuilds the grid from it, along with what depends on the family:
// captions, the option menu and the delete controls. A list that cannot be decoded changes
// nothing.
void frmFileUpload::DispFileListIntoGrid()
{
    FileList list;
    if (!DecodeFileList(m_link.fileRxBuffer, &list))
        return;
    lblTotal->setText(QString::number(list.totalSize));
    lblUsed->setText(QString::number(list.usedSize));
    // A list that names no family leaves the one known before in force.
    if (list.family != FAMILY_NONE)
        mSystemFamily = std::uint8_t(list.family);
    if (list.family == FAMILY_K70 || list.family == FAMILY_K30) {
        lblFile[0]->setText(QStringLiteral("RWQ"));
        lblFile[2]->setText(QStringLiteral("DJX"));
    } else if (list.family == FAMILY_K70P) {
        lblFile[0]->setText(QStringLiteral("YQR"));
        lblFile[2]->setText(QStringLiteral("FXW"));
    }
    // Read by eventFilter, which offers the option menu only where the system allows it.
    mOptionAllowed = list.optionAllowed;

    QList<FileListEntry> entries = list.entries;
    // Sorted by name without regard to case; names that differ only in case keep the system's
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const FileListEntry& a, const FileListEntry& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    grdList->clearContents();
    grdList->setRowCount(int(entries.size()));
    for (int row = 0; row < entries.size(); ++row) {
        // The column order is relied on elsewhere: GridName reads column 1, RenumberRows columns 0
        // and 2.
        const QString texts[4] = {QString::number(row + 1), entries[row].name,
                                  QString::number(entries[row].size), entries[row].date};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grdList->setItem(row, c, item);
        }
        auto* mark = new QTableWidgetItem;
        // The delegate toggles a cell only if it carries the user-checkable flag, which the other
        // four columns lack.
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        mark->setCheckState(Qt::Unchecked);
        grdList->setItem(row, kMarkColumn, mark);
        // Rows are reused after a refresh, and one hidden by a deletion would otherwise stay
        // hidden with a new file in it.
        grdList->setRowHidden(row, false);
        grdList->setRowHeight(row, 300 / kTwipsPerPixel);
    }
    if (!entries.isEmpty())
        grdList->setCurrentCell(0, 0);
    // The K30 family gets no deletion: the button is off and the column of marks is hidden.
    cmdDelete->setEnabled(!entries.isEmpty() && mSystemFamily != FAMILY_K30);
    grdList->setColumnHidden(kMarkColumn, mSystemFamily == FAMILY_K30);
}

// The trimmed name of a row. It is empty for a missing cell and for a deleted file, whose row is
// blanked and hidden but not removed.
QString frmFileUpload::GridName(int row) const
{
    const QTableWidgetItem* item = grdList->item(row, 1);
    return item ? item->text().trimmed() : QString();
}

// Numbers the visible rows anew and adds up their sizes. With sizes 100, 200 and 300 and the
// second row hidden, the rows become 1 and 2 and the used size 400.
void frmFileUpload::RenumberRows()
{
    std::uint64_t used = 0;
    int number = 0;
    for (int row = 0; row < grdList->rowCount(); ++row) {
        if (grdList->isRowHidden(row))
            continue;
        if (QTableWidgetItem* size = grdList->item(row, 2))
            used += size->text().toULongLong();
        if (QTableWidgetItem* no = grdList->item(row, 0))
            no->setText(QString::number(++number));
    }
    lblUsed->setText(QString::number(used));
}

// ---- Delete -----------------------------------------------------------------------------------

void frmFileUpload::cmdDelete_Click()
{
    // Counts the main programs of the whole list, marked or not. Deleted rows have no name left
    // and do not count.
    int mainPrograms = 0;
    // The names are collected before anything is deleted, because DeleteStoredFile changes rows
    // while it runs.
    QStringList marked;
    for (int row = 0; row < grdList->rowCount(); ++row) {
        const QString name = GridName(row);
        if (IsMainProcessorName(name))
            ++mainPrograms;
        const QTableWidgetItem* mark = grdList->item(row, kMarkColumn);
        if (mark && mark->checkState() == Qt::Checked)
            marked << name;
    }
    for (const QString& name : marked) {
        bool keep = false;
        if (IsMainProcessorName(name)) {
            // The count is what remains without this file, and at 0 the file is kept. With two
            // main programs both marked, the first leaves 1 and may go, the second leaves 0 and is
            // refused with a message.
            --mainPrograms;
            keep = mainPrograms == 0;
        }
        if (keep)
            InfoBox(QStringLiteral("[") + name + QStringLiteral("] ") + GetLangText(2161));
        else
            DeleteStoredFile(name);
        // Takes the mark off a file that is still there because it was kept, the user said no or
        // the deletion failed. A deleted file is not found here, as its name is already blank.
        for (int row = 0; row < grdList->rowCount(); ++row) {
            if (GridName(row) == name) {
                if (QTableWidgetItem* mark = grdList->item(row, kMarkColumn))
                    mark->setCheckState(Qt::Unchecked);
                break;
            }
        }
    }
}

// Asks the user, sends the delete request and waits for the answer. The row goes only when the
// system has confirmed; after a failure the grid stays unchanged.
void frmFileUpload::DeleteStoredFile(const QString& storedName)
{
    const QString question = GetLangText(2162) + QStringLiteral(" ") + storedName + QStringLiteral("\n\n")
                             + GetLangText(2163);
    if (ShowMessageBox(QMessageBox::Question, question, GetLangText(2246), QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_link.ArmWait(FILE_LIST_WAIT_MS);
    m_link.ResetReceive();
    const QByteArray request = BuildFileDeleteRequest(mFileKind, storedName);
    if (ProgramFileLink::IsLan()) {
        // A LAN answer is awaited with Wait, while on the serial line the reply frame has to be
        // read by an explicit call. A request that could not be sent clears waitOk, so that the
        // one test below covers both kinds of failure.
        if (m_link.SendMessage(request))
            m_link.Wait();
        else
            m_link.waitOk = false;
    } else if (m_link.SendMessage(request)) {
        m_link.RxMsgForFileUpload(FILE_REPLY_FRAME);
    } else {
        m_link.waitOk = false;
    }
    QApplication::restoreOverrideCursor();

    // Trimmed to match GridName, which trims as well.
    const QString name = storedName.trimmed();
    if (!m_link.waitOk) {
        InfoBox(GetLangText(2166) + QStringLiteral(" [") + name + QStringLiteral("] ") + GetLangText(2167));
        return;
    }
    InfoBox(GetLangText(2164) + QStringLiteral(" [") + name + QStringLiteral("] ") + GetLangText(2165));
    for (int row = 0; row < grdList->rowCount(); ++row) {
        if (GridName(row) != name)
            continue;
        // The row is blanked and hidden, not removed, so row numbers stay valid; blank names keep
        // it out of later searches by name.
        for (int c = 0; c < 4; ++c) {
            if (QTableWidgetItem* item = grdList->item(row, c))
                item->setText(QString());
        }
        if (QTableWidgetItem* mark = grdList->item(row, kMarkColumn))
            mark->setCheckState(Qt::Unchecked);
        grdList->setRowHidden(row, true);
        break;
    }
    RenumberRows();
}

// ---- Opening a program file -------------------------------------------------------------------

void frmFileUpload::cmdOpen_Click()
{
    const QString filter = GetLangText(2151) + QStringLiteral(" (*.*);;") + GetLangText(2152)
                           + QStringLiteral(" (*.pgm *.PGM)");
    QString selected = GetLangText(2152) + QStringLiteral(" (*.pgm *.PGM)");
    const QString folder = QDir(InstallDir()).filePath(QStringLiteral("Program"));
    const QString path = QFileDialog::getOpenFileName(this, QString(), folder, filter, &selected);
    // An empty path means that the user cancelled; the file chosen before stays chosen.
    if (path.isEmpty())
        return;
    OpenProgramFile(path);
}

// Checks a file, shows its header fields and detects its kind. A file that is not readable or is
// shorter than a header is refused before any field changes, so the earlier choice survives.
bool frmFileUpload::OpenProgramFile(const QString& path)
{
    const QFileInfo info(path);
    QFile probe(path);
    if (!info.isFile() || !probe.open(QIODevice::ReadOnly)) {
        LangMessageBox(QMessageBox::Critical, 2447, 2160, QMessageBox::Ok, this);
        return false;
    }
    probe.close();
    if (info.size() < PGM_HEADER_SIZE) {
        LangMessageBox(QMessageBox::Critical, 2445, 2160, QMessageBox::Ok, this);
        return false;
    }
    // Must be set before FetchUploadFile, which reads the file from the path in this label.
    lblPath->setText(path);
    mChosenFileName = info.fileName().trimmed();
    QString name = mChosenFileName;
    // The request made in this call still carries the kind of the previous choice; ConfirmUpload
    // makes it again once the kind below is known.
    FetchUploadFile(name);
    // With this name in the header, the program name is derived from the file name and the family
    // instead. If that gives nothing, the header's name stays.
    if (lblTemp->text().trimmed() == QLatin1String("ORV PLUS")) {
        const QString older = OlderFileProgramName(mChosenFileName, mSystemFamily);
        if (!older.isEmpty())
            lblName->setText(older);
    }
    // The kind is the index whose program name for this family ends in the same three characters.
    // If none matches, no caption is highlighted and mFileKind keeps its value.
    const QString suffix = lblName->text().trimmed().right(3);
    for (int k = 0; k < 4; ++k) {
        const bool selected = suffix == ProgramName(k, mSystemFamily).right(3);
        lblFile[k]->setStyleSheet(selected ? QStringLiteral("background-color: #00FFFF; font-weight: bold;")
                                           : QStringLiteral("background-color: #C0C0C0;"));
        if (selected)
            mFileKind = std::uint8_t(k);
    }
    cmdUpload->setEnabled(true);
    return true;
}

// Reads the header of the file in lblPath into the labels and prepares the upload request. The
// caller's name is padded with blanks to the fixed field size; mChosenFileName, from which it was
// copied, stays unpadded for comparison with the grid.
void frmFileUpload::FetchUploadFile(QString& name)
{
    QByteArray header;
    QFile file(lblPath->text());
    if (file.open(QIODevice::ReadOnly)) {
        mFileLength = double(file.size());
        header = file.read(PGM_HEADER_SIZE);
        file.close();
    }
    const ProgramFileHeader fields = ReadProgramFileHeader(header);
    lblName->setText(fields.name);
    lblTemp->setText(fields.name.trimmed());
    // A blank version or date is replaced by text 9183, so the field does not look empty.
    lblVersion->setText(fields.version.trimmed().isEmpty() ? GetLangText(9183) : fields.version);
    lblDate->setText(fields.date.trimmed().isEmpty() ? GetLangText(9183) : fields.date);
    name = name.leftJustified(FILE_UPLOAD_NAME_SIZE, QLatin1Char(' '));
    mUploadRequest = BuildFileUploadRequest(header, name, std::uint32_t(mFileLength), mFileKind, mUploadOption);
}

// ---- Upload options -----------------------------------------------------------------------------

bool frmFileUpload::eventFilter(QObject* watched, QEvent* event)
{
    // The menu opens for the K30 family alone, and there if the list allowed options or if there
    // is no list to ask.
    if (watched == fraInfo && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton && mSystemFamily == FAMILY_K30
            && (mOptionAllowed || gFileListMode == 0)) {
            // The ticks are set from mUploadOption each time, because a click on a checkable entry
            // toggles its tick by itself.
            for (int i = 1; i <= 3; ++i)
                mnuSelect1[i]->setChecked(i == mUploadOption);
            mnuSelect->popup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmFileUpload::SelectUploadOption(int option)
{
    if (option < 1 || option > 3)
        return;
    mUploadOption = std::uint8_t(option);
    // Makes the entries exclusive. Choosing the ticked entry again would otherwise leave none
    // ticked.
    for (int i = 1; i <= 3; ++i)
        mnuSelect1[i]->setChecked(i == option);
}

// ---- Upload -----------------------------------------------------------------------------------

void frmFileUpload::SetProgress(int value, int maximum)
{
    // Without a wait box, or with one that has no bar, nothing happens. A negative maximum leaves
    // the range as it is.
    if (frmDispMsg* box = frmDispMsg::Current(); box && box->prgLoad) {
        if (maximum >= 0)
            box->prgLoad->setMaximum(maximum);
        // QProgressBar ignores a value above its maximum, so the value is limited to it and the
        // bar fills instead of standing still.
        box->prgLoad->setValue(std::min(value, box->prgLoad->maximum()));
    }
}

void frmFileUpload::SetFirstLine(const QString& text)
{
    if (frmDispMsg* box = frmDispMsg::Current(); box && box->lblDispMsg[0])
        box->lblDispMsg[0]->setText(QStringLiteral("  ") + text);
}

// Reads the whole file, shows name, size, SHA-256 and option, and keeps the bytes only after a
// yes. Everything is checked again because the file may have changed on disk since it was opened.
bool frmFileUpload::ConfirmUpload()
{
    QFile file(lblPath->text());
    if (!file.open(QIODevice::ReadOnly)) {
        LangMessageBox(QMessageBox::Critical, 2447, 2160, QMessageBox::Ok, this);
        return false;
    }
    // The limit depends on the link, since the block size does; a file of exactly the limit is
    // still accepted.
    const qint64 limit = ProgramFileLink::IsLan() ? kMaxLanFile : kMaxSerialFile;
    if (file.size() > limit) {
        LangMessageBox(QMessageBox::Critical, 2446, 2160, QMessageBox::Ok, this);
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll returns what it got before an error, so a partly read file is recognised only by
    // this test.
    if (file.error() != QFileDevice::NoError) {
        LangMessageBox(QMessageBox::Critical, 2447, 2160, QMessageBox::Ok, this);
        return false;
    }
    if (data.size() < PGM_HEADER_SIZE) {
        LangMessageBox(QMessageBox::Critical, 2445, 2160, QMessageBox::Ok, this);
        return false;
    }
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    const QString question = GetLangText(2440) + QStringLiteral("\n\n") + GetLangText(2441) + QStringLiteral(": ")
                             + mChosenFileName + QStringLiteral("\n") + GetLangText(2442) + QStringLiteral(": ")
                             + QString::number(data.size()) + QStringLiteral("\n") + GetLangText(2443)
                             + QStringLiteral(": ") + sha + QStringLiteral("\n") + GetLangText(2444)
                             + QStringLiteral(": ") + GetLangText(273 + mUploadOption);
    if (ShowMessageBox(QMessageBox::Question, question, GetLangText(260), QMessageBox::Yes | QMessageBox::No, this)
        != QMessageBox::Yes)
        return false;
    // What goes is what was shown: the request is made again from these bytes.
    m_fileData = data;
    // The length is kept with the bytes; ShowFileWriteProgress measures the written amount against
    // it.
    mFileLength = double(data.size());
    mUploadRequest = BuildFileUploadRequest(data.left(PGM_HEADER_SIZE),
                                            mChosenFileName.leftJustified(FILE_UPLOAD_NAME_SIZE, QLatin1Char(' ')),
                                            std::uint32_t(data.size()), mFileKind, mUploadOption);
    return true;
}

// Ends an upload whose request got no good answer. The form stays loaded but hidden, so the option
// goes back to its default for the next showing, and the lock-out timer that cmdUpload_Click
// stopped runs again while on-line.
void frmFileUpload::FailBeforeTransmission()
{
    HideWaitMessage();
    ErrorBox(2155, 2156);
    mUploadOption = FILE_OPTION_UPLOAD_ONLY;
    if (gOnLine)
        SetLockOutTimer(true);
}

// Tells the system that the main link ends. On the LAN this goes out on the main link's socket,
// not on the one of m_link, and only while that socket is up; on the serial line it is sent in any
// case.
void frmFileUpload::SendLinkOff()
{
    QByteArray logOff;
    BuildGenerationRequest(logOff, MSG_ID_LINK, SUB_LINK_OFF, 0, gNewProtocol);
    if (!ProgramFileLink::IsLan()) {
        SendSerialFrame(logOff);  // counts as sent whatever the answer
        return;
    }
    if (!gOnLine)
        return;
    LinkPort& port = LinkPort::Instance();
    const int state = port.TcpState();
    if (state == TCP_STATE_CONNECTED || state == TCP_STATE_OPEN)
        port.SendTcp(logOff);
}

// Runs the whole upload: checks against the list, confirmation, request, link-off, data and the
// system's writing. Once the request has been answered, the form is unloaded at the end whether
// the transfer succeeded or not.
void frmFileUpload::cmdUpload_Click()
{
    const QString programName = lblName->text().trimmed();
    // Family and duplicate names can be checked only against a list; without one the upload goes
    // straight to the confirmation.
    if (gFileListMode == 1) {
        if (!FamilyAcceptsProgram(programName, mSystemFamily)) {
            if (mSystemFamily == FAMILY_K30) {
                InfoBox(GetLangText(9171));
                return;
            }
            if (mSystemFamily == FAMILY_K70) {
                InfoBox(GetLangText(2169));
                return;
            }
        }
        for (int row = 0; row < grdList->rowCount(); ++row) {
            // Names are compared without regard to case, and a file deleted in this session no
            // longer blocks its name.
            if (!grdList->isRowHidden(row) && GridName(row).compare(mChosenFileName, Qt::CaseInsensitive) == 0) {
                InfoBox(QString::fromLatin1(kSameName));
                return;
            }
        }
    }
    if (!ConfirmUpload())
        return;

    hide();
    ShowWaitMessage(GetLangText(341), GetLangText(343));
    // The transfer takes longer than idle time may last, and the timer must not end the link in
    // the middle of it.
    SetLockOutTimer(false);
    // Bytes 2 and 3 of the request carry the kind and the option.
    mUploadRequest[2] = char(mFileKind);
    mUploadRequest[3] = char(mUploadOption);

    // The request.
    bool answered = false;
    if (ProgramFileLink::IsLan()) {
        bool connected = true;
        // With a list, the socket that fetched it is still in use; without one, the LAN connection
        // is made anew for this request.
        if (gFileListMode == 0) {
            m_link.CloseSocket();
            connected = m_link.ConnectLan(gIpAddr.trimmed());
        }
        if (connected) {
            m_link.ResetReceive();
            m_link.ArmWait(FILE_REPLY_WAIT_MS);
            if (m_link.SendMessage(mUploadRequest)) {
                m_link.Wait();
                answered = m_link.waitOk;
            }
        }
    } else if (m_link.SendMessage(mUploadRequest)) {
        m_link.ArmWait(FILE_REPLY_WAIT_MS);
        m_link.RxMsgForFileUpload(FILE_REPLY_FRAME);
        answered = m_link.waitOk;
    }
    if (!answered) {
        FailBeforeTransmission();
        return;
    }

    // Sent only after the request has been answered, so a failure before this point leaves the
    // main link as it was.
    SendLinkOff();

    QElapsedTimer clock;
    clock.start();
    const bool accepted = UploadToSystemForProgFile();
    qint64 transmissionMs = 0;
    qint64 writingMs = 0;
    if (accepted) {
        // Includes the wait for the system's final answer, not just the sending.
        transmissionMs = clock.elapsed();
        if (gFileListMode == 1) {
            const qint64 t2 = clock.elapsed();
            ShowFileWriteProgress();
            writingMs = clock.elapsed() - t2;
        } else {
            // Without a list it is not known whether the system reports its writing, so one wait
            // finds out. If a progress record comes, the progress is followed; if not, the upload
            // counts as finished with the final answer already received.
            m_link.StartCheck();
            if (ProgramFileLink::IsLan()) {
                // A record may have come in during the transfer; waiting for another would then be
                // pointless.
                if (!m_link.progressUnread)
                    m_link.Wait();
                else
                    m_link.progressSeen = true;
            } else {
                // The serial line is read up to three times for a first progress frame, ending
                // early once the wait is over.
                m_link.progressSeen = false;
                m_link.waitOk = false;
                for (int i = 0; i < 3 && !m_link.waitDone; ++i) {
                    m_link.RxMsgForFileUpload(FILE_PROGRESS_FRAME);
                    if (m_link.waitOk && m_link.progressUnread) {
                        m_link.progressSeen = true;
                        break;
                    }
                }
            }
            m_link.StopCheck();
            if (m_link.progressSeen) {
                ShowFileWriteProgress();
            } else {
                HideWaitMessage();
                LangMessageBox(QMessageBox::Information, 2159, 2160, QMessageBox::Ok, this);
            }
        }
    } else {
        HideWaitMessage();
        ErrorBox(2155, 2156);
    }

    if (gFileListMode == 1 && accepted) {
        // Whole seconds, split into minutes and seconds: 125000 ms give 125 s, shown as 2 : 5
        // without a leading zero.
        const qint64 s1 = transmissionMs / 1000;
        const qint64 s2 = writingMs / 1000;
        const QString text = QStringLiteral("Elapsed time for file transmission  [ ") + QString::number(s1 / 60)
                             + QStringLiteral(" : ") + QString::number(s1 % 60) + QStringLiteral(" ]\n")
                             + QStringLiteral("Elapsed time for file writting [ ") + QString::number(s2 / 60)
                             + QStringLiteral(" : ") + QString::number(s2 % 60) + QStringLiteral(" ]");
        InfoBox(text, GetLangText(2261));
    }
    Unload();
    if (gOnLine)
        SetMainState(3);
}

// Sends the confirmed bytes in chunks and returns whether the system accepted them all in its
// final answer. On the LAN the chunks go out bare; on the serial line each is wrapped in a block
// with kind, number and status. Failures are only returned, and cmdUpload_Click reports them.
bool frmFileUpload::UploadToSystemForProgFile()
{
    const bool lan = ProgramFileLink::IsLan();
    const int chunk = lan ? FILE_LAN_CHUNK : FILE_SERIAL_CHUNK;
    const QByteArray& data = m_fileData;
    const qsizetype length = data.size();
    // One more than the number of full chunks, to cover a remainder: 250 bytes in chunks of 100
    // give 3. An exact 200 also gives 3, and the call after the loop fills the bar.
    const int maximum = int(length / chunk) + 1;
    SetLockOutTimer(false);
    // Done before the first chunk and not again before the final wait, so what arrives during the
    // sending is kept.
    m_link.ResetReceive();
    ShowWaitMessage(GetLangText(9184) + QStringLiteral("    [0/") + QString::number(length) + QStringLiteral("]"),
                    GetLangText(343));
    SetProgress(0, maximum);
    qsizetype sent = 0;
    // Counted from 1 and sent as 16 bits; the size limit in ConfirmUpload keeps it in range.
    int block = 1;
    for (const FileChunk& piece : CutFileIntoChunks(data, chunk)) {
        sent += piece.bytes.size();
        SetFirstLine(GetLangText(9184) + QStringLiteral("    [") + QString::number(sent) + QStringLiteral("/")
                     + QString::number(length) + QStringLiteral("]"));
        SetProgress(block);
        if (lan) {
            if (!m_link.SendMessage(piece.bytes))
                return false;  // the caller reports the failure
        } else {
            if (!SendSerialFrame(BuildFileDataBlock(mFileKind, std::uint16_t(block), piece.status, piece.bytes)))
                return false;
            if (piece.status == STATUS_LAST_BLOCK)
                break;
        }
        // Spaces the chunks out; the events handled afterwards let the wait box repaint and the
        // socket work.
        PauseMs(FILE_CHUNK_DELAY_MS);
        ++block;
        QCoreApplication::processEvents();
    }
    SetProgress(maximum);
    m_link.ArmWait(FILE_FINAL_WAIT_MS);
    if (lan)
        m_link.Wait();
    else
        m_link.RxMsgForFileUpload(FILE_REPLY_FRAME);
    return m_link.waitOk;
}

// Follows the system's writing until it reports the end or an error, or until a wait runs out;
// each of these closes the wait box and tells the user. There is no limit on the total time, only
// on the gap between records.
void frmFileUpload::ShowFileWriteProgress()
{
    const QString total = QString::number(qint64(mFileLength));
    ShowWaitMessage(GetLangText(9172) + QStringLiteral("     [0/") + total + QStringLiteral("]"), GetLangText(343));
    constexpr int kMaximum = 100;
    SetProgress(0, kMaximum);
    for (;;) {
        // A record that came before this wait is taken first.
        if (!m_link.progressUnread) {
            m_link.ArmWait(FILE_LIST_WAIT_MS);
            if (ProgramFileLink::IsLan())
                m_link.Wait();
            else
                m_link.RxMsgForFileUpload(FILE_PROGRESS_FRAME);
            if (!m_link.waitOk) {
                HideWaitMessage();
                ErrorBox(2155, 2156);
                return;
            }
        }
        // Several records may have gathered, and they are handled in order; the first that ends
        // the writing ends the method.
        for (const FileWriteProgress& record : m_link.TakeProgress()) {
            if (record.state == FILE_WRITE_FINISHED) {
                SetProgress(kMaximum);
                HideWaitMessage();
                LangMessageBox(QMessageBox::Information, 2159, 2160, QMessageBox::Ok, this);
                return;
            }
            // The state selects the message, counted from text 9174. States above this range mean
            // that writing goes on.
            if (record.state <= FILE_WRITE_LAST_ERROR) {
                HideWaitMessage();
                LangMessageBox(QMessageBox::Information, 9174 + record.state, 2160, QMessageBox::Ok, this);
                return;
            }
            // A record that already covers the whole file is not drawn; the finished state
            // completes the bar. For 25000 of 100000 bytes the bar stands at 25.
            if (double(record.written) < mFileLength) {
                ShowWaitMessage(GetLangText(9172) + QStringLiteral("     [") + QString::number(record.written)
                                    + QStringLiteral("/") + total + QStringLiteral("]"),
                                GetLangText(343));
                SetProgress(int(kMaximum * double(record.written) / mFileLength), kMaximum);
            }
        }
    }
}

// ---- Services -------------------------------------------------------------------------------

bool RequestFileUploadConnect()
{
    // Loads the form without showing it, so that the list is there when ShowFileUploadDialog opens
    // it.
    return frmFileUpload::Load()->RequestFileUploadConnect();
}

void ShowFileUploadDialog(QWidget* parent)
{
    frmFileUpload* form = frmFileUpload::Load();
    // setParent without flags would turn the dialog into a plain child widget, so its window flags
    // are passed along.
    if (parent && form->parentWidget() != parent)
        form->setParent(parent, form->windowFlags());
    // Returns when the form is hidden, which an upload does before its transfer starts; by then
    // the form may be due for deletion and is not used again here.
    form->exec();
}

void UnloadFileUploadDialog()
{
    // Uses Loaded and not Load, which would create a form just to unload it.
    if (frmFileUpload* form = frmFileUpload::Loaded())
        form->Unload();
}

}  // namespace tlm
