/*
 * Lets the user edit, store and print key label texts next to the key programming of the active
 * sheet. The constructor takes the form number, row count and selectors from that sheet, and these
 * decide whether labels are kept in stn_key under a port (form 722) or in sys_key under a keyset.
 * DataReadWriteToGrid loads grids and boxes for "Get" and writes the labels for any other mode.
 * Edits only set m_modified, and the database is written when the window closes and the user
 * agrees. Margins go a separate way, to the registry, and printing uses what the controls hold at
 * that moment, saved or not.
 */
#include "print/frmKeyPrint.h"

#include "print/KeyLabelLayout.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace tlm {

namespace {

constexpr int kTelNoLines = 4;
constexpr int kTelNoKey = 100;       // key_no of the first telephone number line
constexpr int kAddOnLabelSet = 10;   // sys_key keyset of the 14-key add-on strip
constexpr int kAddOnRows = 15;
constexpr int kKeyProgramWidth = 15; // the left grid's texts and stored labels are centred in 15
constexpr int kEditedWidth = 11;     // an edited label is centred in 11
constexpr int kMaxLabelEdit = 10;    // typing stops once the edit holds more than this

constexpr int kTextTitle = 310;
constexpr int kTextAddOnShown = 322;
constexpr int kTextDeleteAllQuestion = 2190;
constexpr int kTextDeleteAllTitle = 2191;
constexpr int kTextMarginNotNumber = 2192;
constexpr int kTextInputError = 2024;
constexpr int kTextTopMargin = 318;
constexpr int kTextLeftMargin = 319;
constexpr int kTextRangeError = 2028;
constexpr int kTextNotSaved = 2249;
constexpr int kTextNoStation = 2196;
constexpr int kTextNoLayout = 2197;
constexpr int kTextNotRead = 2198;
constexpr int kTextNotPrinted = 2199;

const QString kAddOnCaption = QStringLiteral("14B  AOM");

// Positions are given in twips at 15 to the pixel, so the window's 8625 twips become 575 pixels. A
// remainder is dropped.
int Px(int twips)
{
    return twips / 15;
}

QString OptionKey()
{
    return kRegKeyBase + kSectionOption;
}

// The two margins, by their setting names; a margin never stored reads as an empty box.
const char* const kMarginSettings[2] = {"TOPMARGIN", "LEFTMARGIN"};

QString StoredMargin(int margin)
{
    return GetRegString(RegRoot::LocalMachine, OptionKey(), QString::fromLatin1(kMarginSettings[margin]));
}

void StoreMargin(int margin, const QString& text)
{
    SaveRegString(RegRoot::LocalMachine, OptionKey(), QString::fromLatin1(kMarginSettings[margin]), text);
}

// Whether a margin box's number keeps the page of a label grid of that many rows on the paper.
bool MarginFits(int margin, const QString& text, int rows)
{
    // A negative result is refused as well as one too large. The limit depends on the row count
    // and differs between the top margin (0) and the left one (1).
    const int mm = MarginMm(text);
    return mm >= 0 && mm <= MostKeyLabelMargin(rows, margin == 0);
}

// The index of a selector, or 0 when its text is empty or nothing is chosen.
int SelectorIndex(const QComboBox* box)
{
    // A missing selector also gives 0, so a sheet without groups or tenants works as its first
    // group and tenant.
    if (!box || box->currentIndex() < 0 || box->currentText().isEmpty())
        return 0;
    return box->currentIndex();
}

// Definitions of the label tables, as the templates hold them, for a file made before
// they existed.
QString CreateStatement(const QString& table)
{
    // Both tables have the same three columns in the same order: owner, key_no, label_text.
    // ReadLabels reads them by position, so that order matters.
    if (table == QLatin1String("stn_key"))
        return QStringLiteral("CREATE TABLE stn_key (port_no SMALLINT NOT NULL, key_no SMALLINT NOT NULL, "
                              "label_text TEXT, PRIMARY KEY (port_no, key_no))");
    return QStringLiteral("CREATE TABLE sys_key (keyset TINYINT NOT NULL, key_no SMALLINT NOT NULL, "
                          "label_text TEXT, PRIMARY KEY (keyset, key_no))");
}

QString OwnerColumn(const QString& table)
{
    return table == QLatin1String("stn_key") ? QStringLiteral("port_no") : QStringLiteral("keyset");
}

}  // namespace

// Only leading blanks are added: a label of 4 characters in a width of 15 gets (15 - 4) / 2 = 5
// blanks in front. A text as long as the width or longer comes back unchanged.
QString CentreLabel(const QString& text, int width)
{
    const int blanks = text.size() < width ? (width - int(text.size())) / 2 : 0;
    return QString(blanks, QLatin1Char(' ')) + text;
}

// ---- Load ---------------------------------------------------------------------------------

frmKeyPrint::frmKeyPrint(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Closing the window also deletes it, so each opening starts from a fresh load.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmKeyPrint"));
    setWindowTitle(GetLangText(kTextTitle));

    m_sheet = ActiveSheet();
    if (m_sheet) {
        m_mmc = m_sheet->Mmc();
        m_sheetRows = m_sheet->grdForm ? m_sheet->grdForm->Rows() : 0;
        m_groupIndex = SelectorIndex(m_sheet->cboGroup);
        m_tenantIndex = SelectorIndex(m_sheet->cboTenant);
        // On form 722 the group selector's text is the station number, which FindStation looks up.
        if (m_sheet->cboGroup && m_groupIndex < m_sheet->cboGroup->count())
            m_stationNumber = TrimBlanks(m_sheet->cboGroup->itemText(m_groupIndex));
    }
    // The sheet's own keyset is its group index. Button 0 changes m_labelSet to the add-on strip
    // and back.
    m_labelSet = m_groupIndex;

    BuildControls();
    // The order matters from here: the load fills only rows that exist already, and it checks
    // m_stationFound before reading any labels.
    SizeGrids(m_sheetRows);
    if (m_mmc == 722)
        m_stationFound = FindStation();

    DataReadWriteToGrid(QStringLiteral("Get"));
    RegisterDialog(DialogSlot::frmKeyPrint, this);
}

// closeEvent has normally unregistered the window already. This covers a window destroyed without
// being closed, for example along with its parent.
frmKeyPrint::~frmKeyPrint()
{
    UnregisterDialog(DialogSlot::frmKeyPrint, this);
}

void frmKeyPrint::BuildControls()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    setFont(font);
    setFixedSize(Px(8625), Px(6960));

    for (int i = 0; i < 2; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->move(Px(i == 0 ? 90 : 5310), Px(30));
        grdPrintView[i] = new FlexGridView(this);
        grdPrintView[i]->setObjectName(QStringLiteral("grdPrint_%1").arg(i));
        grdPrintView[i]->setGeometry(Px(i == 0 ? 30 : 5250), Px(300), Px(3345), Px(6645));
        grdPrint[i] = grdPrintView[i]->grid();
        FlexGrid* grid = grdPrint[i];
        grid->SetCols(2);
        grid->SetFixedCols(1);
        grid->SetColWidth(0, 1000);
        grid->SetColWidth(1, 2000);
        // Only the right grid can be edited. The left one shows the sheet's programming and serves
        // as the source for copying.
        grid->SetEditable(i == 1 ? FlexGrid::EditKeyboardMouse : FlexGrid::EditNone);
        connect(grid, &FlexGrid::RowColChange, this, [this, i] { grdPrint_EnterCell(i); });
        connect(grid, &FlexGrid::Click, this, [this, i] { grdPrint_Click(i); });
        if (i == 1) {
            connect(grid, &FlexGrid::KeyPressEdit, this,
                    [this](int row, int col, int& keyAscii) { grdPrint_KeyPressEdit(1, row, col, keyAscii); });
            connect(grid, &FlexGrid::AfterEdit, this, [this](int row, int col) { grdPrint_AfterEdit(1, row, col); });
            // Keeps the text as it was when the edit began, for grdPrint_AfterEdit to compare
            // with.
            connect(grid, &FlexGrid::EditStarted, this,
                    [this](int row, int col) { m_textBeforeEdit = grdPrint[1]->TextMatrix(row, col); });
        }
    }
    SetLangTag(Label1[0], 311);
    SetLangTag(Label1[1], 312);

    // Tag 0 means no language tag: the text of button 0 is set directly, because cmdButton_Click
    // switches it between two captions.
    const int tags[6] = {0, 313, 314, 315, 320, 321};
    const int tops[6] = {330, 1230, 1710, 2400, 6000, 6510};
    for (int i = 0; i < 6; ++i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        cmdButton[i]->setGeometry(Px(3420), Px(tops[i]), Px(1815), Px(405));
        if (tags[i] != 0)
            SetLangTag(cmdButton[i], tags[i]);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    cmdButton[0]->setText(kAddOnCaption);
    cmdButton[0]->setEnabled(false);
    // Copying the selected rows stays off until a cell of the left grid is entered.
    cmdButton[2]->setEnabled(false);

    auto* telNoFrame = new QGroupBox(this);
    telNoFrame->setObjectName(QStringLiteral("fraTelNo"));
    SetLangTag(telNoFrame, 316);
    telNoFrame->setGeometry(Px(3450), Px(2940), Px(1725), Px(1515));
    for (int i = 0; i < kTelNoLines; ++i) {
        auto* number = new QLabel(QString::number(i + 1), telNoFrame);
        number->setObjectName(QStringLiteral("Label3_%1").arg(i));
        number->move(Px(90), Px(240 + 300 * i));
        txtInfo[i] = new QLineEdit(telNoFrame);
        txtInfo[i]->setGeometry(Px(300), Px(240 + 300 * i), Px(1305), Px(285));
        txtInfo[i]->setMaxLength(10);
    }
    auto* marginFrame = new QGroupBox(this);
    marginFrame->setObjectName(QStringLiteral("fraMargin"));
    SetLangTag(marginFrame, 317);
    marginFrame->setGeometry(Px(3450), Px(4710), Px(1725), Px(1035));
    for (int i = 0; i < 2; ++i) {
        auto* caption = new QLabel(marginFrame);
        caption->setObjectName(QStringLiteral("Label2_%1").arg(i));
        SetLangTag(caption, i == 0 ? 318 : 319);
        caption->setGeometry(Px(60), Px(270 + 390 * i), Px(1170), Px(300));
        // Two digits at most. The "0" shows only until the first load puts the stored margin in
        // its place.
        txtInfo[4 + i] = new QLineEdit(QStringLiteral("0"), marginFrame);
        txtInfo[4 + i]->setGeometry(Px(1245), Px(270 + 390 * i), Px(435), Px(300));
        txtInfo[4 + i]->setMaxLength(2);
    }
    for (int i = 0; i < 6; ++i) {
        txtInfo[i]->setObjectName(QStringLiteral("txtInfo_%1").arg(i));
        // textEdited reports typing but not setText, so filling the boxes during a load does not
        // count as a change.
        connect(txtInfo[i], &QLineEdit::textEdited, this, [this] { m_modified = true; });
    }
    LocalizeForm(this);
}

// Both grids get the row count, the header texts and the key numbers 1 to rows - 1.
void frmKeyPrint::SizeGrids(int rows)
{
    for (FlexGrid* grid : grdPrint) {
        // At least one row is kept, because the heading is a fixed row and needs a place even when
        // the sheet gives no rows.
        grid->SetRows(qMax(rows, 1));
        grid->SetFixedRows(1);
        grid->SetTextMatrix(0, 0, GetLangText(8294));
        grid->SetTextMatrix(0, 1, GetLangText(323));
        for (int r = 1; r < grid->Rows(); ++r)
            grid->SetTextMatrix(r, 0, QString::number(r));
    }
}

void frmKeyPrint::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    // Centred on the first show only, so a window brought back later stays where the user put it.
    m_centred = true;
    CentreOnScreen(this);
}

// ---- The label rows -----------------------------------------------------------------------

bool frmKeyPrint::FindStation()
{
    // Set first, so a lookup that fails cannot leave the port of another station behind.
    m_port = -1;
    if (m_stationNumber.isEmpty() || !gCustomerDb.IsOpen())
        return false;
    // Form 724 has one station number column per tenant: index 0 reads tenant1_no, index 1
    // tenant2_no. The number is compared without surrounding blanks on both sides.
    const QString column = QStringLiteral("tenant%1_no").arg(m_tenantIndex + 1);
    gSql = QStringLiteral("SELECT * FROM %1 WHERE TRIM(%2) = ?")
               .arg(Database::QuoteIdentifier(QStringLiteral("724")), Database::QuoteIdentifier(column));
    Recordset rs = gCustomerDb.OpenQuery(gSql, {m_stationNumber});
    if (!rs.IsOpen() || rs.Eof() || rs.IsNull(0))
        return false;
    // The first column of the row is the port number, under which the labels are kept.
    m_port = rs.Int(0);
    return true;
}

QString frmKeyPrint::LabelTable() const
{
    return m_mmc == 722 ? QStringLiteral("stn_key") : QStringLiteral("sys_key");
}

qint64 frmKeyPrint::LabelOwner() const
{
    // The value that goes with OwnerColumn. LabelTable tests the same form number, so a change to
    // one must be made in both.
    return m_mmc == 722 ? m_port : m_labelSet;
}

void frmKeyPrint::DataReadWriteToGrid(const QString& mode)
{
    // Any mode other than "Get" writes. Without a station there is no port to store under, so the
    // write is refused before the database is touched.
    if (mode != QLatin1String("Get")) {
        if (!m_stationFound) {
            LangMessageBox(QMessageBox::Warning, kTextNoStation, kTextTitle, QMessageBox::Ok, this);
            return;
        }
        if (!WriteLabels())
            LangMessageBox(QMessageBox::Critical, kTextNotSaved, kTextTitle, QMessageBox::Ok, this);
        return;
    }
    // The programming and margins do not depend on the station, so they are shown even when it was
    // not found.
    FillKeyProgram();
    txtInfo[4]->setText(StoredMargin(0));
    txtInfo[5]->setText(StoredMargin(1));
    if (!m_stationFound) {
        for (int r = 1; r < grdPrint[1]->Rows(); ++r)
            grdPrint[1]->SetTextMatrix(r, 1, QString());
        LangMessageBox(QMessageBox::Warning, kTextNoStation, kTextTitle, QMessageBox::Ok, this);
        return;
    }
    ReadLabels();
}

// The left grid: the sheet's feature and argument of each key, centred in 15.
void frmKeyPrint::FillKeyProgram()
{
    FlexGrid& left = *grdPrint[0];
    const FlexGrid* sheetGrid = m_sheet ? m_sheet->grdForm : nullptr;
    for (int r = 1; r < left.Rows(); ++r) {
        QString text;
        // Rows the sheet does not have are blanked. The add-on strip always has 15 rows, which may
        // be more than the sheet.
        if (sheetGrid && r < sheetGrid->Rows() && sheetGrid->Cols() > 2)
            text = CentreLabel(TrimBlanks(sheetGrid->TextMatrix(r, 1)) + TrimBlanks(sheetGrid->TextMatrix(r, 2)),
                               kKeyProgramWidth);
        left.SetTextMatrix(r, 1, text);
    }
}

void frmKeyPrint::ReadLabels()
{
    const QString table = LabelTable();
    QHash<qint64, QString> stored;
    bool anyRow = false;
    // A customer file without the label table counts as one without labels, not as an error. The
    // table is created on the first save.
    if (gCustomerDb.IsOpen() && gCustomerDb.TableExists(table)) {
        gSql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, OwnerColumn(table));
        Recordset rs = gCustomerDb.OpenQuery(gSql, {LabelOwner()});
        if (!rs.IsOpen()) {
            // A failed query leaves the grid as it is, so unread labels are not shown as if they
            // were empty.
            LangMessageBox(QMessageBox::Warning, kTextNotRead, kTextTitle, QMessageBox::Ok, this);
            return;
        }
        for (; !rs.Eof(); rs.MoveNext()) {
            anyRow = true;
            if (rs.FieldCount() < 3 || rs.IsNull(1))
                continue;
            const qint64 keyNo = rs.Int(1);
            if (!stored.contains(keyNo))
                stored.insert(keyNo, rs.IsNull(2) ? QString() : TrimBlanks(rs.Text(2)));
        }
    }
    FlexGrid& labels = *grdPrint[1];
    if (!anyRow) {
        for (int r = 1; r < labels.Rows(); ++r)
            labels.SetTextMatrix(r, 1, QString());
        return;
    }
    for (int r = 1; r < labels.Rows(); ++r) {
        // key_no counts from 0 while grid rows count from 1 below the heading: row 1 shows key 0.
        // WriteLabels uses the same shift.
        const QString text = stored.value(r - 1);
        labels.SetTextMatrix(r, 1, text.isEmpty() ? QString() : CentreLabel(text, kKeyProgramWidth));
    }
    for (int i = 0; i < kTelNoLines; ++i)
        txtInfo[i]->setText(stored.value(kTelNoKey + i));
}

bool frmKeyPrint::WriteLabels()
{
    if (!gCustomerDb.IsOpen())
        return false;
    const QString table = LabelTable();
    const QString owner = OwnerColumn(table);
    // One transaction covers the table's creation and every label, so a failure part way leaves
    // the stored labels as they were.
    if (!gCustomerDb.BeginTransaction())
        return false;
    bool ok = gCustomerDb.TableExists(table) || gCustomerDb.Execute(CreateStatement(table));

    // Each key and telephone number line: its row is edited, or added when there is none.
    const auto store = [&](qint64 keyNo, const QVariant& text) {
        // After the first failure the remaining calls do nothing, and the method goes on to the
        // rollback.
        if (!ok)
            return;
        gSql = QStringLiteral("UPDATE %1 SET label_text = ? WHERE %2 = ? AND key_no = ?").arg(table, owner);
        ok = gCustomerDb.Execute(gSql, {text, LabelOwner(), keyNo});
        // SQLite counts a matched row even when its text stays the same, so 0 means that the key
        // has no row yet.
        if (ok && gCustomerDb.RowsAffected() == 0) {
            gSql = QStringLiteral("INSERT INTO %1 (%2, key_no, label_text) VALUES (?, ?, ?)").arg(table, owner);
            ok = gCustomerDb.Execute(gSql, {LabelOwner(), keyNo, text});
        }
    };
    const FlexGrid& labels = *grdPrint[1];
    for (int r = 1; r < labels.Rows(); ++r)
        store(r - 1, TrimBlanks(labels.TextMatrix(r, 1)));
    for (int i = 0; i < kTelNoLines; ++i) {
        const QString line = TrimBlanks(txtInfo[i]->text());
        // An empty line is stored as Null, which ReadLabels turns back into an empty text.
        store(kTelNoKey + i, line.isEmpty() ? QVariant() : QVariant(line));
    }
    if (ok && gCustomerDb.Commit())
        return true;
    // Reached when a statement failed and also when the commit itself did.
    gCustomerDb.Rollback();
    return false;
}

// ---- Commands -----------------------------------------------------------------------------

void frmKeyPrint::cmdButton_Click(int index)
{
    FlexGrid& left = *grdPrint[0];
    FlexGrid& labels = *grdPrint[1];
    switch (index) {
    case 0: {
        // The caption is the only record of which keys are on show: text 322 means the add-on
        // strip, anything else the sheet's own keys.
        const bool showingKeys = cmdButton[0]->text() != GetLangText(kTextAddOnShown);
        if (showingKeys) {
            m_labelSet = kAddOnLabelSet;
            // The grids must be resized before the load, which fills as many rows as they have: 15
            // is the heading and 14 keys.
            SizeGrids(kAddOnRows);
            cmdButton[0]->setText(GetLangText(kTextAddOnShown));
        } else {
            m_labelSet = m_groupIndex;
            SizeGrids(m_sheetRows);
            cmdButton[0]->setText(kAddOnCaption);
        }
        const bool modified = m_modified;
        DataReadWriteToGrid(QStringLiteral("Get"));
        m_modified = modified;
        break;
    }
    case 1:
        // Ends an edit still open, so that its text cannot land on top of the copied label later.
        labels.CommitEdit();
        for (int r = 1; r < labels.Rows() && r < left.Rows(); ++r)
            labels.SetTextMatrix(r, 1, left.TextMatrix(r, 1));
        m_modified = true;
        break;
    case 2: {
        labels.CommitEdit();
        // A selection dragged upwards has RowSel above Row: from row 7 to row 3 it still copies
        // rows 3 to 7. The heading row is left out even when selected.
        const int from = qMin(left.Row(), left.RowSel());
        const int to = qMax(left.Row(), left.RowSel());
        for (int r = qMax(from, 1); r <= to && r < labels.Rows(); ++r)
            labels.SetTextMatrix(r, 1, left.TextMatrix(r, 1));
        m_modified = true;
        break;
    }
    case 3:
        if (LangMessageBox(QMessageBox::Question, kTextDeleteAllQuestion, kTextDeleteAllTitle,
                           QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
            break;
        // The open edit is dropped, not committed, since its text is to be deleted too. This comes
        // after the question, so answering No leaves the edit open.
        labels.CancelEdit();
        // Only the key labels are emptied. The telephone number lines stay, and the stored rows
        // are not changed until the window is saved on closing.
        for (int r = 1; r < labels.Rows(); ++r)
            labels.SetTextMatrix(r, 1, QString());
        m_modified = true;
        break;
    case 4:
        PrintPage();
        break;
    case 5:
        // Goes through closeEvent, so this button asks about unsaved changes just as the window's
        // own close button does.
        close();
        break;
    default:
        break;
    }
}

void frmKeyPrint::KeepMarginsThatFit()
{
    const int rows = grdPrint[1] ? grdPrint[1]->Rows() : 0;
    QString margins[2];
    // Both margins are checked before either is stored, so one bad box keeps the stored pair
    // unchanged. No message appears, because the window is already closing.
    for (int i = 0; i < 2; ++i) {
        margins[i] = TrimBlanks(txtInfo[4 + i]->text());
        if (!FlexGrid::IsNumberText(margins[i]) || !MarginFits(i, margins[i], rows))
            return;
    }
    StoreMargin(0, margins[0]);
    StoreMargin(1, margins[1]);
}

void frmKeyPrint::PrintPage()
{
    // Puts a label still being typed into the grid, where printing reads it.
    grdPrint[1]->CommitEdit();
    const QString top = TrimBlanks(txtInfo[4]->text());
    const QString left = TrimBlanks(txtInfo[5]->text());
    if (!FlexGrid::IsNumberText(top) || !FlexGrid::IsNumberText(left)) {
        LangMessageBox(QMessageBox::Critical, kTextMarginNotNumber, kTextInputError, QMessageBox::Ok, this);
        return;
    }
    // A label grid without a page layout prints nothing rather than labels over each other.
    if (!HasKeyLabelLayout(grdPrint[1]->Rows())) {
        LangMessageBox(QMessageBox::Information, kTextNoLayout, kTextTitle, QMessageBox::Ok, this);
        return;
    }
    // A margin that would put a label off the paper is refused, naming the margins it takes;
    // nothing is printed and the stored margins stay as they were.
    const QString margins[2] = {top, left};
    for (int i = 0; i < 2; ++i) {
        if (MarginFits(i, margins[i], grdPrint[1]->Rows()))
            continue;
        const QString prompt = GetLangText(i == 0 ? kTextTopMargin : kTextLeftMargin).simplified()
                               + QStringLiteral(": ") + RangePrompt(0, MostKeyLabelMargin(grdPrint[1]->Rows(), i == 0));
        ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(kTextRangeError), QMessageBox::Ok, this);
        // The refused number is selected, so typing replaces it at once.
        txtInfo[4 + i]->setFocus();
        txtInfo[4 + i]->selectAll();
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    // With the full page in use, positions count from the edge of the paper and not from the
    // printer's own margins, so the margins typed are the whole distance.
    printer.setFullPage(true);
    printer.setDocName(GetLangText(kTextTitle));
    bool go = false;
    // When a chooser is set it takes the place of the print dialog, and its answer decides whether
    // to print.
    if (gKeyPrintPrinterChooser) {
        go = gKeyPrintPrinterChooser(printer, this);
    } else {
        QPrintDialog dialog(&printer, this);
        go = dialog.exec() == QDialog::Accepted;
    }
    if (!go)
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPainter painter;
    // begin fails when the printer cannot be started, and end when the job cannot be finished.
    // Both lead to the same message.
    bool printed = painter.begin(&printer);
    if (printed) {
        ExcuteKeyProgramPrint(painter);
        printed = painter.end();
    }
    // Restored before any message, so the user does not answer it under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!printed) {
        LangMessageBox(QMessageBox::Critical, kTextNotPrinted, kTextTitle, QMessageBox::Ok, this);
        return;
    }
    // Margins are kept here only after a page was printed. A cancelled or failed print leaves the
    // stored ones alone.
    StoreMargin(0, top);
    StoreMargin(1, left);
}

void frmKeyPrint::ExcuteKeyProgramPrint(QPainter& painter)
{
    KeyLabelInput input;
    input.rows = grdPrint[1]->Rows();
    input.top = MarginMm(txtInfo[4]->text());
    input.left = MarginMm(txtInfo[5]->text());
    // Row 0 is the heading, so the first label in the list belongs to key 1. The texts keep their
    // centring blanks.
    for (int r = 1; r < input.rows; ++r)
        input.labels << grdPrint[1]->TextMatrix(r, 1);
    for (int i = 0; i < kTelNoLines; ++i)
        input.telNo << txtInfo[i]->text();
    DrawKeyLabelPage(painter, KeyLabelLayout(input));
}

// ---- Grid events --------------------------------------------------------------------------

void frmKeyPrint::grdPrint_EnterCell(int index)
{
    // Selecting in the other grid makes it report a cell change of its own, which comes back here.
    // Without this flag the two grids would call each other and the buttons would follow the wrong
    // grid.
    if (m_syncing)
        return;
    FlexGrid& here = *grdPrint[index];
    FlexGrid& other = *grdPrint[1 - index];
    m_syncing = true;
    if (here.Row() >= 0 && here.Row() < other.Rows() && here.Col() >= 0 && here.Col() < other.Cols()) {
        other.Select(here.Row(), here.Col());
        other.ShowCell(here.Row(), here.Col());
    }
    m_syncing = false;
    // Copying goes from left to right only, so both copy buttons are on while the user is in the
    // left grid and off in the right one.
    cmdButton[1]->setEnabled(index == 0);
    cmdButton[2]->setEnabled(index == 0);
}

void frmKeyPrint::grdPrint_Click(int index)
{
    // A click on the cell that is already current changes no cell and raises no RowColChange, so
    // the buttons are brought up to date here.
    if (index == 0) {
        grdPrint_EnterCell(0);
        return;
    }
    cmdButton[1]->setEnabled(false);
    cmdButton[2]->setEnabled(false);
    FlexGrid& labels = *grdPrint[1];
    // A single click opens the label for typing. One already being edited is left alone, so the
    // click does not restart it.
    if (labels.Editable() == FlexGrid::EditKeyboardMouse && !labels.IsEditing())
        labels.EditCell();
}

void frmKeyPrint::grdPrint_KeyPressEdit(int index, int, int, int& keyAscii)
{
    // 8 is Backspace, which must pass even when the label is full, or it could not be shortened.
    if (index != 1 || keyAscii == 8)
        return;
    m_modified = true;
    // The edit text does not include this key yet: at 10 characters one more is let in, and at 11
    // the key is dropped. That makes kEditedWidth the longest label typed.
    if (grdPrint[1]->EditText().size() > kMaxLabelEdit)
        keyAscii = 0;
}

void frmKeyPrint::grdPrint_AfterEdit(int index, int row, int col)
{
    if (index != 1)
        return;
    FlexGrid& labels = *grdPrint[1];
    // Blanks at the ends are ignored, so opening a centred label and leaving it as it was does not
    // mark the window as changed.
    const QString text = labels.TextMatrix(row, col);
    // A label changed without typing a character (erased with Backspace, pasted) is a
    // change too.
    if (TrimBlanks(text) != TrimBlanks(m_textBeforeEdit))
        m_modified = true;
    const int n = int(TrimBlanks(text).size());
    const int blanks = n < kEditedWidth ? (kEditedWidth - n) / 2 : 0;
    labels.SetTextMatrix(row, col, QString(blanks, QLatin1Char(' ')) + text);
}

// ---- Closing ------------------------------------------------------------------------------

void frmKeyPrint::closeEvent(QCloseEvent* event)
{
    // The work is done on the first close only, so a second close event does not ask the question
    // again.
    if (!m_closing) {
        m_closing = true;
        // Must come before m_modified is tested: committing an open edit can be what sets it.
        grdPrint[1]->CommitEdit();
        // Declining only skips the save. The event is accepted below in either case, and so is a
        // save that failed after its message.
        if (m_modified && AskToSaveChanges(UnsavedKind::Changed, this))
            DataReadWriteToGrid(QStringLiteral("Put"));
        // Margins typed are kept for the next window, printed or not, when Print would take
        // them.
        KeepMarginsThatFit();
        // Deletion follows only later, so the slot is freed now. Otherwise ShowKeyPrintDialog
        // could bring back a window that is about to go.
        UnregisterDialog(DialogSlot::frmKeyPrint, this);
    }
    event->accept();
}

// ---- Entry point ----------------------------------------------------------------------------

void ShowKeyPrintDialog(QWidget* parent)
{
    // One window at a time: an open one is brought to the front with its unsaved edits, and no
    // other is made. An empty slot casts to null and falls through.
    if (auto* open = qobject_cast<frmKeyPrint*>(gDialogs[DialogSlot::frmKeyPrint].data())) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    // Nothing keeps this pointer, because the window deletes itself when closed. Its parent is the
    // caller's top-level window, or none when the caller gives null.
    auto* window = new frmKeyPrint(parent ? parent->window() : nullptr);
    window->show();
}

}  // namespace tlm
