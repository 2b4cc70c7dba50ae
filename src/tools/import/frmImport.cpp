/*
 * Lets the user copy a rectangle of workbook cells into the rows of a chosen target. ReadRange
 * loads the cells into a preview grid, the user types a preview column number beside each wanted
 * field, and CreateRows checks those numbers and passes preview and mapping to WriteImportTable.
 * That call reports back through two callbacks, one for progress and one for overwrite questions.
 * A question runs a nested event loop, and mWaitLoop tells the closing handlers that one is open.
 * The preview must be read before rows can be created, since creation works from the grid and not
 * from the workbook.
 */
#include "tools/import/frmImport.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/SheetLayout.h"
#include "tools/import/Workbook.h"
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

namespace tlm {

namespace {

// Numbers of language texts, looked up when a control is localized or a message is built. Texts
// filled through arg() need place markers that fit the arguments given at their point of use, so a
// change to either side has to be made on both.
constexpr int kTextCaption = 280;
constexpr int kTextFileFrame = 281;
constexpr int kTextFilePath = 282;
constexpr int kTextSheet = 283;
constexpr int kTextStartCell = 284;
constexpr int kTextEndCell = 285;
constexpr int kTextImport = 286;
constexpr int kTextCreate = 287;
constexpr int kTextClose = 288;
constexpr int kTextFieldFrame = 289;
constexpr int kTextFieldHeader = 290;
constexpr int kTextColumnHeader = 291;
constexpr int kTextQuestionLast = 292;
constexpr int kTextAll = 293;
constexpr int kTextQuestionFirst = 296;
constexpr int kTextTenant = 8000;
constexpr int kTextStation = 8001;
constexpr int kTextAllFiles = 2151;
constexpr int kTextWorkbooks = 9187;
constexpr int kTextStartEmpty = 2170;
constexpr int kTextEndEmpty = 2171;
constexpr int kTextStartLetter = 2172;
constexpr int kTextEndLetter = 2173;
// The two halves of one sentence: CreateRows puts the title of the empty field between them.
constexpr int kTextRequired1 = 2174;
constexpr int kTextRequired2 = 2175;
// Four pieces of one message: the field title follows the first, a line break the second, and the
// preview's column count stands between the third and the fourth.
constexpr int kTextRange1 = 2176;
constexpr int kTextRange2 = 2177;
constexpr int kTextRange3 = 2178;
constexpr int kTextRange4 = 2179;
constexpr int kTextBadReference = 2180;
constexpr int kTextWritten = 2181;
constexpr int kTextDuplicate = 9185;
constexpr int kTextNotWorkbook = 2663;
constexpr int kTextCannotOpen = 2664;
constexpr int kTextRangeTooLarge = 2665;
constexpr int kTextWriteFailed = 2666;
constexpr int kTextRowNumber = 2667;
constexpr int kTextRowOrder = 2668;
constexpr int kTextCellPosition = 2669;
constexpr int kTextSharedText = 2670;
constexpr int kTextPartTooLarge = 2671;
constexpr int kTextReading = 2672;
constexpr int kTextWriting = 2673;
constexpr int kTextRowsWritten = 2674;
constexpr int kTextRowsSkipped = 2675;
constexpr int kTextSkipNoNumber = 2676;
constexpr int kTextSkipNoStation = 2677;
constexpr int kTextSkipDevice = 2678;
constexpr int kTextSkipRange = 2679;
constexpr int kTextSkipLimit = 2680;
constexpr int kTextSkipKept = 2681;
constexpr int kTextSkippedRow = 2682;
constexpr int kTextCancelled = 2683;
constexpr int kTextTextLength = 2684;
constexpr int kTextRowsCut = 2685;
constexpr int kTextAndMore = 2477;
constexpr int kTextCancel = 340;

// Rows named one by one in the closing message; the rest are counted.
constexpr int kMaxRowsNamed = 20;

// Section and value name under which the path of the last workbook read is kept. Form_Load reads
// it and ReadRange writes it, so both must use the same pair.
const QString kImportSection = QStringLiteral("FORMDEF");
const QString kValueImportPath = QStringLiteral("IMPORT_FILE_PATH");

// The targets, in the sorted order of the list.
const QStringList kTargets = {QStringLiteral("104"), QStringLiteral("105"), QStringLiteral("404"),
                              QStringLiteral("405"), QStringLiteral("705"), QStringLiteral("707"),
                              QStringLiteral("708"), QStringLiteral("714"), QStringLiteral("728")};

// Largest range read into the preview: the grid counts rows and columns in 16 bits, and a
// preview of millions of cells is no list anyone imports.
constexpr int kMaxRangeSide = 32767;
// Needed beside the limit on each side: 2000 rows by 600 columns pass that one, yet make 1,200,000
// cells and are refused here.
constexpr qint64 kMaxRangeCells = 1000000;

// The question frame's light blue.
const QColor kQuestionBack(0xC0, 0xC0, 0xFF);

// The progress of a read or a write that runs long: a window with Cancel, shown once the
// work has run for gImportProgressDelayMs. Tell returns false once Cancel was pressed.
class WorkProgress {
public:
    // The bar runs from 0 to 1000 whatever the size of the work, and Tell scales to it. Closing
    // and resetting by itself are switched off, so the window lasts until the object is destroyed.
    // Setting the value to 0 at the end starts the clock for the delay.
    WorkProgress(QWidget* parent, int labelText)
        : m_dialog(GetLangText(labelText), GetLangText(kTextCancel), 0, 1000, parent)
    {
        m_dialog.setWindowTitle(GetLangText(kTextCaption));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(gImportProgressDelayMs);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }

    bool Tell(qint64 done, qint64 total)
    {
        // Once cancelled, the answer stays false on later calls, and the value is no longer
        // touched.
        if (m_dialog.wasCanceled())
            return false;
        // Thousandths of the work: 3 of 8 gives 375. The cap of 999 keeps the bar short of its end
        // while work is still being reported, and a total of 0 shows as 0 instead of dividing by
        // it.
        const qint64 scaled = total > 0 ? std::clamp<qint64>(done * 1000 / total, 0, 999) : 0;
        m_dialog.setValue(int(scaled));
        // Asked a second time because setValue on a window-modal progress dialog handles pending
        // events, so the press on Cancel may arrive during the line above.
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

// The reason of a skipped row as the closing message names it.
int SkipText(ImportSkip reason)
{
    switch (reason) {
    case ImportSkip::NoNumber: return kTextSkipNoNumber;
    case ImportSkip::NoStation: return kTextSkipNoStation;
    case ImportSkip::WrongDevice: return kTextSkipDevice;
    case ImportSkip::OutOfRange: return kTextSkipRange;
    case ImportSkip::PastLimit: return kTextSkipLimit;
    case ImportSkip::Kept: return kTextSkipKept;
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new reason is added without its text.
    return kTextSkipNoNumber;
}

// Why a read of the workbook was refused, for its message.
QString ReadRefusal(const Workbook& book)
{
    // Reads the state the last call left in the workbook, so it must be called on the same
    // Workbook object that failed, before that object is used again.
    switch (book.LastStatus()) {
    case Workbook::Status::NotFound:
        return GetLangText(kTextCannotOpen);
    case Workbook::Status::BadReference:
        return GetLangText(kTextBadReference);
    case Workbook::Status::TooLarge:
        return GetLangText(kTextPartTooLarge).arg(book.TooLargePart());
    case Workbook::Status::BadCell: {
        const Workbook::Problem& p = book.CellRefusal();
        switch (p.what) {
        case Workbook::CellProblem::RowNumber: return GetLangText(kTextRowNumber).arg(p.sheet, p.cell);
        case Workbook::CellProblem::RowOrder: return GetLangText(kTextRowOrder).arg(p.sheet, p.cell);
        case Workbook::CellProblem::CellPosition: return GetLangText(kTextCellPosition).arg(p.sheet, p.cell);
        case Workbook::CellProblem::SharedText:
            // The sheet and the cell fill the first two places, the index of the shared text the
            // third. A negative index means there is no number to show, and a question mark stands
            // in.
            return GetLangText(kTextSharedText)
                .arg(p.sheet, p.cell, p.index >= 0 ? QString::number(p.index) : QStringLiteral("?"));
        case Workbook::CellProblem::TextLength:
            return GetLangText(kTextTextLength).arg(p.sheet, p.cell).arg(Workbook::kMaxCellChars);
        case Workbook::CellProblem::None: break;
        }
        // A bad cell without a named problem falls back to the general message.
        return GetLangText(kTextNotWorkbook);
    }
    default:
        return GetLangText(kTextNotWorkbook);
    }
}

// Field rows that must have a column, by target (row 1 always).
QVector<int> RequiredRows(std::int16_t mmc)
{
    // The numbers are rows of the field grid, where row 0 is the header, so they depend on the
    // order of titles in FillFieldGrid. For 105 that order is station, title 0, title 1, title 2,
    // title 3, and {1, 2, 5} asks for the station, title 0 and title 3. Reordering titles there
    // means changing the rows here.
    switch (mmc) {
    case 104:
    case 404:
    case 405:
    case 714:
        return {1, 2};
    case 105:
        return {1, 2, 5};
    case 705:
        return {1, 4};
    default:
        return {1};
    }
}

}  // namespace

frmImport::frmImport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);

    // Falls back to the usual 96 dots per inch when the screen reports nothing usable.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    auto px = [dpi](int twips) { return FlexGridView::TwipsToPixels(twips, dpi); };
    // All positions here are in twips, 1440 to the inch, and are relative to the widget's parent.
    // At 96 dpi 15 twips make one pixel, so the form of 10680 by 8280 becomes 712 by 552 pixels.
    auto place = [&px](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(px(left), px(top), px(width), px(height));
    };
    setFixedSize(px(10680), px(8280));

    // ---- The file, the sheet, the cells and the buttons --------------------------------
    fraFile = new QGroupBox(this);
    fraFile->setObjectName(QStringLiteral("fraFile"));
    SetLangTag(fraFile, kTextFileFrame);
    place(fraFile, 60, 30, 10560, 1020);

    auto* labelPath = new QLabel(fraFile);
    SetLangTag(labelPath, kTextFilePath);
    place(labelPath, 120, 285, 900, 255);
    lblFile = new QLabel(fraFile);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setFrameShape(QFrame::Panel);
    lblFile->setFrameShadow(QFrame::Sunken);
    place(lblFile, 1080, 240, 8760, 315);
    cmdFile = new QPushButton(QStringLiteral("...."), fraFile);
    cmdFile->setObjectName(QStringLiteral("cmdFile"));
    place(cmdFile, 9900, 240, 450, 315);

    auto* labelSheet = new QLabel(fraFile);
    SetLangTag(labelSheet, kTextSheet);
    place(labelSheet, 120, 645, 600, 255);
    cboSheet = new QComboBox(fraFile);
    cboSheet->setObjectName(QStringLiteral("cboSheet"));
    place(cboSheet, 720, 600, 2100, 315);
    auto* labelStart = new QLabel(fraFile);
    SetLangTag(labelStart, kTextStartCell);
    place(labelStart, 2940, 645, 900, 255);
    auto* labelEnd = new QLabel(fraFile);
    SetLangTag(labelEnd, kTextEndCell);
    place(labelEnd, 4860, 645, 800, 255);
    // Index 0 is the start cell and index 1 the end cell; ReadRange picks its messages by the same
    // index.
    for (int i = 0; i < 2; ++i) {
        txtCell[i] = new QLineEdit(fraFile);
        txtCell[i]->setObjectName(QStringLiteral("txtCell_%1").arg(i));
        place(txtCell[i], i == 0 ? 3840 : 5660, 600, 900, 315);
    }
    // The order fixes the meaning of the index in cmdButton_Click: 0 reads the range, 1 creates
    // the rows, 2 closes.
    const int buttonTags[3] = {kTextImport, kTextCreate, kTextClose};
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = new QPushButton(fraFile);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        SetLangTag(cmdButton[i], buttonTags[i]);
        place(cmdButton[i], 6900 + i * 1160, 600, 1100, 315);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    // Both stay off until there is something to work on: Import needs a workbook path, Create
    // needs a preview that was read.
    cmdButton[0]->setEnabled(false);
    cmdButton[1]->setEnabled(false);
    // Enter reads the range (in the cell boxes, say); a focused button takes Enter itself.
    cmdButton[0]->setDefault(true);
    connect(cmdFile, &QPushButton::clicked, this, [this] { cmdFile_Click(); });

    // ---- The preview ----------------------------------------------------------------------
    grdFileView = new FlexGridView(this);
    grdFileView->setObjectName(QStringLiteral("grdFile"));
    grdFile = grdFileView->grid();
    place(grdFileView, 60, 1110, 7500, 7125);
    // The preview is for looking only; the texts in it are the ones the import later writes from,
    // so they must not be edited by hand.
    grdFile->SetEditable(FlexGrid::EditNone);
    grdFile->SetRows(2);
    grdFile->SetCols(2);
    grdFile->SetFixedRows(1);
    grdFile->SetFixedCols(0);

    // ---- The target and its fields ----------------------------------------------------------
    fraField = new QGroupBox(this);
    fraField->setObjectName(QStringLiteral("fraField"));
    SetLangTag(fraField, kTextFieldFrame);
    place(fraField, 7620, 1080, 3030, 7125);
    auto* labelMmc = new QLabel(QStringLiteral("MMC"), fraField);
    place(labelMmc, 120, 345, 450, 255);
    cboMmc = new QComboBox(fraField);
    cboMmc->setObjectName(QStringLiteral("cboMmc"));
    cboMmc->addItems(kTargets);
    place(cboMmc, 600, 300, 900, 315);
    fraTenant = new QGroupBox(fraField);
    fraTenant->setObjectName(QStringLiteral("fraTenant"));
    SetLangTag(fraTenant, kTextTenant);
    place(fraTenant, 1620, 210, 1320, 630);
    // The captions are 1 and 2, while the index handed on is 0 or 1.
    for (int i = 0; i < 2; ++i) {
        optTenant[i] = new QRadioButton(QString::number(i + 1), fraTenant);
        optTenant[i]->setObjectName(QStringLiteral("optTenant_%1").arg(i));
        place(optTenant[i], 120 + i * 600, 270, 540, 285);
        // Connected to clicked, which setChecked does not emit: the preset below does not reach
        // optTenant_Click, and Form_Load sets mTenantIndex itself.
        connect(optTenant[i], &QRadioButton::clicked, this, [this, i] { optTenant_Click(i); });
    }
    optTenant[0]->setChecked(true);

    grdDatabaseView = new FlexGridView(fraField);
    grdDatabaseView->setObjectName(QStringLiteral("grdDatabase"));
    grdDatabase = grdDatabaseView->grid();
    place(grdDatabaseView, 60, 870, 2880, 1000);
    grdDatabase->SetCols(2);
    grdDatabase->SetRows(2);
    grdDatabase->SetFixedRows(1);
    grdDatabase->SetFixedCols(1);
    grdDatabase->SetEditable(FlexGrid::EditKeyboardMouse);
    // One click opens the column number for typing, without a second click or a key to start the
    // edit.
    connect(grdDatabase, &FlexGrid::Click, this, [this] {
        if (grdDatabase->Editable() == FlexGrid::EditKeyboardMouse)
            grdDatabase->EditCell();
    });
    connect(grdDatabase, &FlexGrid::KeyPressEdit, this,
            [this](int row, int col, int& key) { grdDatabase_KeyPressEdit(row, col, key); });

    // ---- The question frame ----------------------------------------------------------------
    fraMsg = new QFrame(fraField);
    fraMsg->setObjectName(QStringLiteral("fraMsg"));
    // A child widget does not paint its palette's background unless this is set; without it the
    // light blue would not show.
    fraMsg->setAutoFillBackground(true);
    QPalette back = fraMsg->palette();
    back.setColor(QPalette::Window, kQuestionBack);
    back.setColor(QPalette::Button, kQuestionBack);
    fraMsg->setPalette(back);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    fraMsg->setFont(font);
    place(fraMsg, 30, 5640, 2985, 1425);
    auto* label6 = new QLabel(fraMsg);
    SetLangTag(label6, kTextQuestionFirst);
    place(label6, 90, 210, 2865, 225);
    lblMsg = new QLabel(fraMsg);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    place(lblMsg, 90, 450, 2865, 225);
    auto* label5 = new QLabel(fraMsg);
    SetLangTag(label5, kTextQuestionLast);
    place(label5, 90, 720, 2865, 225);
    chkAll = new QCheckBox(fraMsg);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    SetLangTag(chkAll, kTextAll);
    place(chkAll, 90, 1140, 1035, 240);
    // The answers keep their own words: the language texts of these numbers name other
    // choices in this program.
    cmdYes = new QPushButton(QStringLiteral("Yes"), fraMsg);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    place(cmdYes, 1140, 1110, 825, 285);
    cmdNo = new QPushButton(QStringLiteral("No"), fraMsg);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    place(cmdNo, 2130, 1110, 825, 285);
    // Neither button closes the form: both end in EndQuestion, which lets the waiting AskOverwrite
    // go on.
    connect(cmdYes, &QPushButton::clicked, this, [this] { cmdYes_Click(); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { cmdNo_Click(); });
    fraMsg->hide();

    // Connected after the targets were added, since filling an empty list selects its first entry
    // and would already send the signal. The handler fills the field grid, so that grid must exist
    // by now.
    connect(cboMmc, &QComboBox::currentIndexChanged, this, [this] { cboMmc_Click(); });

    // The tab order follows the work: the workbook and its range, Import, the target and its
    // fields, Create and Close; the preview last.
    const QList<QWidget*> order = {cmdFile,      cboSheet, txtCell[0], txtCell[1],   cmdButton[0],
                                   cboMmc,       optTenant[0], optTenant[1], grdDatabaseView, cmdButton[1],
                                   cmdButton[2], grdFileView, chkAll, cmdYes, cmdNo};
    // setTabOrder links just two widgets, so the chain is built pair by pair, each starting where
    // the last one ended.
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    grdDatabaseView->installEventFilter(this);

    // Comes last because it uses the widgets, the language tags and the connections made above.
    Form_Load();
}

bool frmImport::eventFilter(QObject* watched, QEvent* event)
{
    // The field grid taking the focus from the keyboard with no field row current makes the
    // first one current, so the digits typed go into it.
    if (watched == grdDatabaseView && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason
        && !grdDatabase->IsDataCell(grdDatabase->Row(), grdDatabase->Col())
        && grdDatabase->Rows() > grdDatabase->FixedRows())
        grdDatabase->UserMoveTo(grdDatabase->FixedRows(), 1);
    // The event is passed on in either case, so the grid still handles the focus itself.
    return QDialog::eventFilter(watched, event);
}

frmImport::~frmImport()
{
    // A question may still be open when the form goes; its loop is told to end so that it does not
    // go on waiting for an answer.
    if (mWaitLoop)
        mWaitLoop->quit();
    UnregisterDialog(DialogSlot::frmImport, this);
}

void frmImport::Form_Load()
{
    setWindowTitle(GetLangText(kTextCaption));
    // The tagged labels, frames and buttons were built without words, only with a text number, so
    // this has to follow their creation.
    LocalizeForm(this);

    grdDatabase->SetColWidth(0, 1700);
    grdDatabase->SetColWidth(1, 1100);
    grdDatabase->SetColAlignment(1, FlexGrid::AlignCenterCenter);
    grdDatabase->SetTextMatrix(0, 0, GetLangText(kTextFieldHeader));
    grdDatabase->SetTextMatrix(0, 1, GetLangText(kTextColumnHeader));
    for (int col = 0; col < 2; ++col) {
        grdDatabase->Select(0, col);
        grdDatabase->SetCellAlignment(FlexGrid::AlignCenterCenter);
    }

    // Going to -1 first makes the step to 0 a real change, because the first target is already
    // selected after filling. At -1 the handler sees the number 0 and returns; at 0 it sees 104
    // and fills the field grid.
    cboMmc->setCurrentIndex(-1);
    cboMmc->setCurrentIndex(0);

    mFilePath = GetRegString(RegRoot::LocalMachine, SettingsKey(kImportSection), kValueImportPath);
    if (!mFilePath.isEmpty()) {
        // A stored workbook that is gone, or no longer one, is forgotten quietly.
        if (!QFileInfo(mFilePath).isFile() || !ListSheets(mFilePath))
            mFilePath.clear();
    }
    // An empty path is shown as an empty label, and the label's text then decides whether Import
    // is on, here and in cmdFile_Click.
    lblFile->setText(mFilePath);
    if (cboSheet->count() == 0) {
        cboSheet->setEnabled(false);
        cmdButton[0]->setEnabled(false);
        cmdButton[1]->setEnabled(false);
    } else {
        cboSheet->setCurrentIndex(0);
    }
    cmdButton[0]->setEnabled(!lblFile->text().isEmpty());
    if (lblFile->text().isEmpty())
        cmdButton[1]->setEnabled(false);

    mTenantIndex = 0;
    CentreOnScreen(this);
    RegisterDialog(DialogSlot::frmImport, this);
}

std::int16_t frmImport::CurrentMmc() const
{
    // The list holds the numbers as text, so "104" becomes 104. With nothing selected the text is
    // empty and the result is 0, which cboMmc_Click takes as no target.
    return static_cast<std::int16_t>(cboMmc->currentText().toInt());
}

void frmImport::cboMmc_Click()
{
    const std::int16_t mmc = CurrentMmc();
    if (mmc == 0)
        return;
    // Two targets are imported without a choice of tenant. Switching the frame off does not reset
    // mTenantIndex, which keeps the last choice and returns with it for the next target.
    fraTenant->setEnabled(mmc != 705 && mmc != 728);
    FillFieldGrid(mmc);
}

void frmImport::optTenant_Click(int index)
{
    if (optTenant[index]->isChecked())
        mTenantIndex = static_cast<std::uint8_t>(index);
}

// Builds one grid row per field of the target, with the title in column 0 and an empty place for
// the column number in column 1. Numbers typed for the previous target are therefore lost on every
// change. The order of the titles is a contract: RequiredRows and the mapping in mFieldColumns
// both address fields by their position here.
void frmImport::FillFieldGrid(std::int16_t mmc)
{
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset rows = gSheetInfoDb.OpenQuery(gSql, {mmc});
    // Reads from the open record set, so all titles must be collected before rows.Close() below.
    auto title = [&rows](int id) { return GetMmcText(rows, static_cast<std::int16_t>(id), false, 0); };
    QStringList titles;
    switch (mmc) {
    case 104:
    case 404:
    case 405:
    case 707:
    case 728:
        titles = {title(1), title(2)};
        break;
    case 105:
        titles = {GetLangText(kTextStation), title(0), title(1), title(2), title(3)};
        break;
    case 705:
        titles = {title(0), title(1), title(2), title(3)};
        break;
    case 708:
        titles = {title(1)};
        break;
    case 714:
        // Twelve fields: one title, then title 21 six times with the digits 1 to 6 added, then
        // titles 14 to 18.
        titles << title(1);
        for (int i = 1; i <= 6; ++i)
            titles << title(21) + QString::number(i);
        for (int id = 14; id <= 18; ++id)
            titles << title(id);
        break;
    default:
        break;
    }
    rows.Close();
    grdDatabase->SetRows(titles.size() + 1);
    for (int i = 0; i < titles.size(); ++i) {
        grdDatabase->SetTextMatrix(i + 1, 0, titles[i]);
        grdDatabase->SetTextMatrix(i + 1, 1, QString());
    }
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // In twips: 300 for each row with the header, and 100 to spare. Two fields give 1000, the
    // twelve of 714 give 4000. AskOverwrite places its frame below the resulting height.
    const int height = (titles.size() + 1) * 300 + 100;
    grdDatabaseView->resize(grdDatabaseView->width(), FlexGridView::TwipsToPixels(height, dpi));
}

// Opens the workbook just long enough to take its sheet names. On failure the sheet list is left
// untouched; ReadRange opens the file again when cells are wanted.
bool frmImport::ListSheets(const QString& path)
{
    Workbook book;
    if (!book.Open(path))
        return false;
    cboSheet->clear();
    cboSheet->addItems(book.SheetNames());
    return true;
}

void frmImport::cmdFile_Click()
{
    QString path;
    // When the hook is set it supplies the path in place of the file dialog; an empty path from it
    // counts as a cancelled choice.
    if (gImportFileHook) {
        path = gImportFileHook();
    } else {
        const QStringList filters = {GetLangText(kTextWorkbooks) + QStringLiteral(" (*.xlsx *.xls)"),
                                     GetLangText(kTextAllFiles) + QStringLiteral(" (*)")};
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.first());
        if (!mFilePath.isEmpty())
            dialog.setDirectory(QFileInfo(mFilePath).absolutePath());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    }
    if (!path.isEmpty()) {
        Workbook book;
        if (!book.Open(path)) {
            // The path and the sheet list stay as they were.
            ShowMessageBox(QMessageBox::Critical, ReadRefusal(book), GetLangText(kTextCaption),
                           QMessageBox::Ok, this);
        } else {
            // Changes only the choice of workbook. The preview keeps the cells already read, and
            // the path is not stored until a range from it has been read.
            mFilePath = path;
            cboSheet->clear();
            cboSheet->addItems(book.SheetNames());
            lblFile->setText(mFilePath);
        }
    }
    if (cboSheet->count() == 0) {
        cboSheet->setEnabled(false);
        cmdButton[0]->setEnabled(false);
        cmdButton[1]->setEnabled(false);
    } else {
        cboSheet->setCurrentIndex(0);
        cboSheet->setEnabled(true);
    }
    if (!lblFile->text().isEmpty()) {
        cmdButton[0]->setEnabled(true);
    } else {
        cmdButton[0]->setEnabled(false);
        cmdButton[1]->setEnabled(false);
    }
}

void frmImport::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        ReadRange();
        break;
    case 1:
        CreateRows();
        break;
    case 2:
        close();
        break;
    default:
        break;
    }
}

void frmImport::ReadRange()
{
    const QString start = txtCell[0]->text();
    const QString end = txtCell[1]->text();
    // Blanks alone count as empty. These two checks also guarantee that the texts hold at least
    // one character, which at(0) below relies on.
    if (TrimBlanks(start).isEmpty()) {
        LangMessageBox(QMessageBox::Information, kTextStartEmpty, kTextCaption, QMessageBox::Ok, this);
        txtCell[0]->setFocus();
        return;
    }
    if (TrimBlanks(end).isEmpty()) {
        LangMessageBox(QMessageBox::Information, kTextEndEmpty, kTextCaption, QMessageBox::Ok, this);
        txtCell[1]->setFocus();
        return;
    }
    for (int i = 0; i < 2; ++i) {
        // Looks at the text as typed, so a leading blank is refused like a digit. Small letters
        // pass, and both references are turned to capitals before they are resolved: "b3" becomes
        // "B3".
        const QChar first = txtCell[i]->text().at(0).toUpper();
        if (first < QLatin1Char('A') || first > QLatin1Char('Z')) {
            LangMessageBox(QMessageBox::Critical, i == 0 ? kTextStartLetter : kTextEndLetter,
                           kTextCaption, QMessageBox::Ok, this);
            txtCell[i]->clear();
            txtCell[i]->setFocus();
            return;
        }
    }

    Workbook book;
    // Holds the workbook by reference and asks for its state when called, so it tells the reason
    // of whichever step failed last.
    const auto fail = [this, &book] {
        ShowMessageBox(QMessageBox::Critical, ReadRefusal(book), GetLangText(kTextCaption),
                       QMessageBox::Ok, this);
    };
    WorkbookRange range;
    bool resolved = false;
    {
        // The block ends the wait cursor before a message can appear.
        WaitCursor wait;
        resolved = book.Open(mFilePath)
                   && book.ResolveRange(TrimBlanks(cboSheet->currentText()), start.toUpper(), end.toUpper(), &range);
    }
    if (!resolved) {
        fail();
        return;
    }
    // Checked on the resolved range, before any cell is read, so an oversized range costs neither
    // the time nor the memory.
    if (range.rows > kMaxRangeSide || range.cols > kMaxRangeSide
        || qint64(range.rows) * range.cols > kMaxRangeCells) {
        ShowMessageBox(QMessageBox::Critical, GetLangText(kTextRangeTooLarge), GetLangText(kTextCaption),
                       QMessageBox::Ok, this);
        return;
    }
    // The cells are read whole before the preview changes: a read that fails or is
    // cancelled half-way leaves the preview as it was.
    QVector<QStringList> cells;
    bool read = false;
    {
        // The block closes the progress window before a failure message is shown over the form.
        WorkProgress progress(this, kTextReading);
        read = book.ReadRange(range, &cells,
                              [&progress](qint64 done, qint64 total) { return progress.Tell(done, total); });
    }
    if (!read) {
        // A cancelled read was the user's own wish and ends without a message.
        if (book.LastStatus() != Workbook::Status::Cancelled)
            fail();
        return;
    }
    grdFile->SetRedraw(false);
    // One row more than the range, for the header. Sheet row range.top thus lands in grid row 1,
    // which WrittenText relies on when it names rows.
    grdFile->SetRows(range.rows + 1);
    grdFile->SetCols(range.cols);
    // The headings count from 1, and they are the numbers the user types into the field grid;
    // CreateRows takes 1 off again.
    for (int k = 0; k < range.cols; ++k)
        grdFile->SetTextMatrix(0, k, QString::number(k + 1));
    grdFile->Select(0, 0, 0, range.cols - 1);
    // With this style one alignment call reaches the whole selected header row; the single style
    // is put back straight after, so later cell settings do not spread.
    grdFile->SetFillStyle(FlexGrid::FillRepeat);
    grdFile->SetCellAlignment(FlexGrid::AlignCenterCenter);
    grdFile->SetFillStyle(FlexGrid::FillSingle);
    for (int i = 0; i < range.rows; ++i) {
        // Relies on ReadRange having delivered range.rows lists of range.cols texts each.
        for (int k = 0; k < range.cols; ++k)
            grdFile->SetTextMatrix(i + 1, k, cells[i][k]);
    }
    grdFile->SetRedraw(true);
    // Kept with the preview, not with the boxes, so later edits of the cell references do not
    // shift the row numbers in the closing message.
    mPreviewTop = range.top;
    cmdButton[1]->setEnabled(true);
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kImportSection), kValueImportPath, mFilePath);
}

void frmImport::CreateRows()
{
    const std::int16_t mmc = CurrentMmc();
    grdDatabase->Select(1, 1);
    // Required fields are checked before any number is read. The message stops at the first empty
    // one and leaves the selection on it.
    for (int row : RequiredRows(mmc)) {
        if (row < grdDatabase->Rows() && TrimBlanks(grdDatabase->TextMatrix(row, 1)).isEmpty()) {
            ShowMessageBox(QMessageBox::Information,
                           GetLangText(kTextRequired1) + grdDatabase->TextMatrix(row, 0)
                               + GetLangText(kTextRequired2),
                           GetLangText(kTextCaption), QMessageBox::Ok, this);
            grdDatabase->Select(row, 1);
            return;
        }
    }
    const int fields = grdDatabase->Rows() - 1;
    // One entry per field, holding a preview column counted from 0, or -1 for a field left empty.
    // It is rebuilt on each run, so nothing of an earlier mapping stays.
    mFieldColumns.fill(-1, fields);
    for (int m = 1; m <= fields; ++m) {
        const QString number = TrimBlanks(grdDatabase->TextMatrix(m, 1));
        if (number.isEmpty())
            continue;
        const int v = static_cast<int>(ReadLeadingNumber(number));
        // With five columns in the preview, 1 to 5 pass; 0 and 6 are refused, and the cell is
        // emptied for a new number.
        if (v > grdFile->Cols() || v < 1) {
            ShowMessageBox(QMessageBox::Critical,
                           GetLangText(kTextRange1) + grdDatabase->TextMatrix(m, 0)
                               + GetLangText(kTextRange2) + QStringLiteral("\r\n")
                               + GetLangText(kTextRange3) + QString::number(grdFile->Cols())
                               + GetLangText(kTextRange4),
                           GetLangText(kTextCaption), QMessageBox::Ok, this);
            grdDatabase->SetTextMatrix(m, 1, QString());
            mFieldColumns.clear();
            return;
        }
        // Grid row 2 with the number 3 becomes entry 1 with the value 2.
        mFieldColumns[m - 1] = v - 1;
    }
    // Compares every pair of fields, as no column may feed two of them. Empty fields are left out
    // by the test for 0 or more, otherwise two entries of -1 would count as a duplicate.
    for (int i = 0; i < fields; ++i) {
        for (int j = i + 1; j < fields; ++j) {
            if (mFieldColumns[i] >= 0 && mFieldColumns[i] == mFieldColumns[j]) {
                ShowMessageBox(QMessageBox::Critical,
                               QStringLiteral("[") + GetLangText(kTextColumnHeader)
                                   + QStringLiteral("]  ") + GetLangText(kTextDuplicate),
                               GetLangText(kTextCaption), QMessageBox::Ok, this);
                return;
            }
        }
    }
    bool written = false;
    {
        // Ends before the result is shown, so the message box does not appear under a wait cursor.
        WaitCursor wait;
        written = WriteImportRows(mmc);
    }
    if (written)
        ShowMessageBox(QMessageBox::Information, WrittenText(), GetLangText(kTextCaption), QMessageBox::Ok, this);
    else
        ShowMessageBox(QMessageBox::Critical, GetLangText(mRunStopped ? kTextCancelled : kTextWriteFailed),
                       GetLangText(kTextCaption), QMessageBox::Ok, this);
}

QString frmImport::WrittenText() const
{
    QString text = GetLangText(kTextWritten) + QLatin1Char('\n') + GetLangText(kTextRowsWritten).arg(mRunWritten);
    // The row as the sheet numbers it, with its key.
    const auto rowName = [this](const SkippedRow& named) {
        // Grid row 1 is the first row of the range, so with a range starting at sheet row 5, grid
        // row 3 is named as row 7. The sum is made in 64 bits.
        QString row = QString::number(qint64(mPreviewTop) + named.row - 1);
        if (!named.key.isEmpty())
            row += QStringLiteral(" (") + named.key + QLatin1Char(')');
        return row;
    };
    if (!mRunSkipped.isEmpty()) {
        text += QStringLiteral("\n\n") + GetLangText(kTextRowsSkipped);
        for (int i = 0; i < mRunSkipped.size() && i < kMaxRowsNamed; ++i)
            text += QLatin1Char('\n')
                + GetLangText(kTextSkippedRow).arg(rowName(mRunSkipped[i]), GetLangText(SkipText(mRunSkipped[i].reason)));
        // With 25 skipped rows, 20 are named and this line counts the other 5.
        if (mRunSkipped.size() > kMaxRowsNamed)
            text += QLatin1Char('\n') + GetLangText(kTextAndMore).arg(mRunSkipped.size() - kMaxRowsNamed);
    }
    // Cut rows are listed apart from the skipped ones, on one line and without reasons, under the
    // same limit on names.
    if (!mRunCut.isEmpty()) {
        QStringList rows;
        for (int i = 0; i < mRunCut.size() && i < kMaxRowsNamed; ++i)
            rows << rowName(mRunCut[i]);
        text += QStringLiteral("\n\n") + GetLangText(kTextRowsCut) + QLatin1Char('\n') + rows.join(QStringLiteral(", "));
        if (mRunCut.size() > kMaxRowsNamed)
            text += QLatin1Char('\n') + GetLangText(kTextAndMore).arg(mRunCut.size() - kMaxRowsNamed);
    }
    return text;
}

// Packs the form's choices into an ImportRun, lets WriteImportTable work through it, and keeps the
// results in the mRun members. CreateRows must have filled mFieldColumns first, and WrittenText
// reads the results afterwards.
bool frmImport::WriteImportRows(std::int16_t mmc)
{
    // Answers from an earlier run must not carry over: a "Yes to all" given then would otherwise
    // still stand here.
    mOverwriteAnswer = kAnswerNo;
    mEnding = false;
    ImportRun run;
    run.rows = grdFile;
    run.fieldColumns = mFieldColumns;
    run.tenantIndex = mTenantIndex;
    run.fieldTitle1 = TrimBlanks(grdDatabase->TextMatrix(1, 0));
    run.fieldTitle2 = TrimBlanks(grdDatabase->TextMatrix(2, 0));
    // The progress window makes way for the question, and comes back after it only when
    // the rest runs long again.
    std::optional<WorkProgress> progress;
    run.progress = [this, &progress](int done, int total) {
        // Built at the first report and again at the first one after a question, so the delay
        // before the window shows starts anew each time.
        if (!progress)
            progress.emplace(this, kTextWriting);
        return progress->Tell(done, total);
    };
    run.ask = [this, &progress](const QString& detail, bool allowAll) {
        // The window is modal to this form and would block the answer buttons if it stayed open.
        progress.reset();
        AskOverwrite(detail, allowAll);
        // AskOverwrite returns nothing itself; it leaves the answer in this member by the time it
        // comes back.
        return mOverwriteAnswer;
    };
    const bool written = WriteImportTable(mmc, run);
    // Closes the progress window before the caller shows its message, also when the run ended
    // early.
    progress.reset();
    // Copied out on failure too, since run goes with this call and CreateRows needs mRunStopped to
    // tell a cancelled run from a failed one.
    mRunWritten = run.written;
    mRunSkipped = run.skipped;
    mRunCut = run.cut;
    mRunStopped = run.stopped;
    return written;
}

// Shows the question inside the form and waits in a local event loop until EndQuestion supplies
// the answer. The writing code above it on the stack stands still meanwhile, while the form goes
// on handling events.
void frmImport::AskOverwrite(const QString& text, bool allowAll)
{
    // The form is already closing, so further rows are answered at once without showing anything.
    if (mEnding) {
        mOverwriteAnswer = kAnswerNoToAll;
        return;
    }
    mAnswerGiven = false;
    chkAll->setChecked(false);
    // Cleared and switched off when the answer may cover just this row, so the buttons then give a
    // plain Yes or No.
    chkAll->setEnabled(allowAll);
    lblMsg->setText(text);
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    // Directly under the field grid, whose height depends on the target. With two fields the grid
    // starts at 870 twips and is 1000 high, so the question stands at about 1970.
    fraMsg->move(fraMsg->x(), grdDatabaseView->y() + grdDatabaseView->height()
                                  + FlexGridView::TwipsToPixels(100, dpi));
    // The question waits alone: every other control is off until it is answered, and the
    // focus comes back to where it was.
    const QPointer<QWidget> focus = focusWidget();
    mDisabledForQuestion.clear();
    // The frame around the fields is not in this list although its contents are: it is the parent
    // of the question frame, and disabling it would disable the answers as well.
    for (QWidget* control : {static_cast<QWidget*>(fraFile), static_cast<QWidget*>(grdFileView),
                             static_cast<QWidget*>(cboMmc), static_cast<QWidget*>(fraTenant),
                             static_cast<QWidget*>(grdDatabaseView)}) {
        // Only controls that were on are noted, so a tenant frame that is off for its target stays
        // off after the answer.
        if (control->isEnabled()) {
            control->setEnabled(false);
            mDisabledForQuestion << control;
        }
    }
    fraMsg->show();
    fraMsg->raise();
    // The question is answered by keys too: Enter is Yes, Tab reaches "All" and No.
    cmdYes->setFocus(Qt::OtherFocusReason);
    // Creation runs under a wait cursor; the arrow is laid over it for the question and has to be
    // taken off again by the matching restore below.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QEventLoop loop;
    mWaitLoop = &loop;
    // Skips the wait if an answer is already there, since a quit sent before the loop starts would
    // have no effect and the loop would not end.
    if (!mAnswerGiven)
        loop.exec();
    // The loop is a local object, so the pointer must be cleared before it goes. A null pointer
    // also tells the closing handlers that no question is open.
    mWaitLoop = nullptr;
    QApplication::restoreOverrideCursor();
    for (QWidget* control : mDisabledForQuestion)
        control->setEnabled(true);
    mDisabledForQuestion.clear();
    fraMsg->hide();
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

// The single way out of a question, used by the buttons and by the closing handlers. It stores the
// answer before ending the loop; the controls and the focus are put back by AskOverwrite once its
// loop returns.
void frmImport::EndQuestion(std::uint8_t answer)
{
    mOverwriteAnswer = answer;
    fraMsg->hide();
    mAnswerGiven = true;
    if (mWaitLoop)
        mWaitLoop->quit();
}

void frmImport::cmdYes_Click()
{
    // The check box widens the answer from this row to the rest of the run.
    EndQuestion(chkAll->isChecked() ? kAnswerYesToAll : kAnswerYes);
}

void frmImport::cmdNo_Click()
{
    EndQuestion(chkAll->isChecked() ? kAnswerNoToAll : kAnswerNo);
}

void frmImport::grdDatabase_KeyPressEdit(int, int, int& keyAscii)
{
    // Backspace, and Enter, which ends the edit.
    if (keyAscii == 8 || keyAscii == 13)
        return;
    // Two digits, or as many as the preview's last column number has: every column the
    // preview heads can be named.
    const int digits = std::max(2, int(QString::number(grdFile->Cols()).size()));
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // Setting the key to 0 drops it, for anything but a digit and for a digit beyond the allowed
    // length.
    if (!digit || grdDatabase->EditText().size() >= digits)
        keyAscii = 0;
}

void frmImport::closeEvent(QCloseEvent* event)
{
    // While a question is open, closing the window answers No for that one row and the form stays.
    // The "All" box is not consulted.
    if (mWaitLoop) {
        EndQuestion(kAnswerNo);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmImport::done(int result)
{
    // The form really ends here, so the open question gets "No to all", and mEnding makes
    // AskOverwrite answer later ones the same way without waiting. The flag is cleared when the
    // next run starts.
    if (mWaitLoop) {
        mEnding = true;
        EndQuestion(kAnswerNoToAll);
    }
    QDialog::done(result);
}

void frmImport::reject()
{
    // Escape arrives here and is treated like the window's close button: a No to the open
    // question, and a closed form only when none is open.
    if (mWaitLoop) {
        EndQuestion(kAnswerNo);
        return;
    }
    QDialog::reject();
}

// ---- The menu's entry ---------------------------------------------------------------------

void ShowImportDialog(QWidget* parent)
{
    // The form lives on the stack for one modal session: exec returns when it is closed, and its
    // destructor then takes it out of the dialog register.
    frmImport dialog(parent);
    dialog.exec();
}

}  // namespace tlm
