/*
 * Runs a modal text search over the grid of the sheet in front, with the sheet's MMC choosing the
 * kind of search. Each time the dialog is shown, FindFieldEntries fills the search field from the
 * grid's headers; cmdFind_Click later looks the chosen entry up among those headers again, so the
 * two must agree on the header row. Browse sheets and sheets searched by column header ignore the
 * field. A hit ends in ShowFound, which closes the dialog, a miss in NotFound, which keeps it
 * open.
 */
#include "sheet/frmFind.h"

#include "core/DialogSupport.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace tlm {

namespace {


constexpr int kTextSearch = 300;
constexpr int kTextFieldCaption = 301;
constexpr int kTextTextCaption = 302;
constexpr int kTextNotFound = 2247;
constexpr int kTextNotFoundTitle = 2013;
constexpr int kTextSearchNext = 2251;
constexpr int kTextNoField = 10000;

// Both ends belong to the range, so a single sheet is written with its number twice, as in {217,
// 217}.
struct MmcRange {
    int first;
    int last;
};

bool InRanges(int mmc, std::initializer_list<MmcRange> ranges)
{
    for (const MmcRange& range : ranges) {
        if (mmc >= range.first && mmc <= range.last)
            return true;
    }
    return false;
}

// Sheets searched in the header of column 1.
bool SearchesColumn1(int mmc)
{
    // 303 is left out between {300, 302} and {304, 419} because it is searched in column 0.
    // FindFieldEntries tests this list before that of column 0, so a number entered in both would
    // get column 1.
    return InRanges(mmc, {{100, 104}, {108, 115}, {119, 125}, {207, 210}, {217, 217},
                          {221, 223}, {300, 302}, {304, 419}, {421, 430}, {501, 503},
                          {606, 614}, {616, 616}, {701, 703}, {707, 708}, {710, 711},
                          {714, 714}, {718, 718}, {730, 730}, {732, 732}, {741, 741},
                          {743, 743}, {748, 749}, {823, 823}, {840, 840}, {846, 846},
                          {851, 851}, {853, 853}, {1021, 1021}, {1081, 1081}, {4251, 4251}});
}

// Sheets searched in the header of column 0.
bool SearchesColumn0(int mmc)
{
    return InRanges(mmc, {{303, 303}, {705, 705}, {713, 713}, {728, 728}, {734, 734},
                          {760, 760}, {802, 802}, {852, 852}, {3041, 3041}, {3141, 3141},
                          {4331, 4331}});
}

bool SearchesColumnHeaders(int mmc)
{
    return mmc == 601 || mmc == 603;
}

// Sheets whose search field offers every shown column by its header.
bool OffersShownColumns(int mmc)
{
    return mmc == 722 || mmc == 723 || mmc == 724 || mmc == 824;
}

// Browse sheets: the question shows columns 1 and 2, No shows column 2.
bool BrowsesNameInColumn2(int mmc)
{
    return mmc == 210 || mmc == 501 || mmc == 701 || mmc == 823;
}

// Browse sheets: the question shows columns 0 and 1, No shows column 1.
bool BrowsesNameInColumn1(int mmc)
{
    return InRanges(mmc, {{702, 703}, {707, 708}, {710, 710}, {714, 714}, {718, 718},
                          {730, 730}, {732, 732}, {851, 851}});
}

QString Header(const FlexGrid& grid, int row, int col)
{
    // Trimmed because cmdFind_Click compares headers with trimmed texts by plain equality; blanks
    // around a header would otherwise keep it from matching.
    return TrimBlanks(grid.TextMatrix(row, col));
}

}  // namespace

QStringList FindFieldEntries(int mmc, const FlexGrid& grid, bool* enabled)
{
    if (enabled)
        *enabled = true;
    QStringList entries;
    // Tested before the MMC, so a grid that has only fixed columns gets the "no field" text and a
    // locked field even on a sheet that is otherwise searchable.
    if (grid.Cols() <= grid.FixedCols()) {
        entries << GetLangText(kTextNoField);
        if (enabled)
            *enabled = false;
    } else if (SearchesColumn1(mmc)) {
        entries << Header(grid, 0, 1);
    } else if (SearchesColumn0(mmc)) {
        entries << Header(grid, 0, 0);
    } else if (SearchesColumnHeaders(mmc)) {
        entries << Header(grid, 1, 0);
    } else if (mmc == 604) {
        // Starts at column 0, so visible fixed columns are offered too; a width of 0 marks a
        // hidden column. The names come from row 1, the row cmdFind_Click reads for MMC 604.
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.ColWidth(col) != 0)
                entries << Header(grid, 1, col);
        }
    } else if (OffersShownColumns(mmc)) {
        for (int col = 0; col < grid.Cols(); ++col) {
            if (grid.ColWidth(col) != 0)
                entries << Header(grid, 0, col);
        }
    } else if (mmc == 822) {
        entries << Header(grid, 0, 2);
    } else {
        // A sheet without a searchable column: the field says so and cannot be changed;
        // a search then finds no column and ends without a message.
        entries << GetLangText(kTextNoField);
        if (enabled)
            *enabled = false;
    }
    return entries;
}

frmFind::frmFind(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFind"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(GetLangText(kTextSearch));

    Label1[0] = new QLabel(this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    SetLangTag(Label1[0], kTextFieldCaption);
    cboFind = new QComboBox(this);
    cboFind->setObjectName(QStringLiteral("cboFind"));
    // A pick list only: the field's text is one of the entries or empty, which is what the lookup
    // in cmdFind_Click relies on.
    cboFind->setEditable(false);
    Label1[1] = new QLabel(this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    SetLangTag(Label1[1], kTextTextCaption);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    cmdFind = new QPushButton(this);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    SetLangTag(cmdFind, kTextSearch);
    // Enter in txtFind searches once, through returnPressed; the button takes no Enter.
    cmdFind->setAutoDefault(false);
    cmdFind->setDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label1[0], 0, 0);
    layout->addWidget(cboFind, 0, 1);
    layout->addWidget(Label1[1], 1, 0);
    layout->addWidget(txtFind, 1, 1);
    layout->addWidget(cmdFind, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(txtFind, &QLineEdit::returnPressed, this, [this] { cmdFind_Click(); });

    // Comes after the language tags are set and before the size is taken, because the texts decide
    // how much room the controls need. Centring comes last, as it depends on the final size.
    LocalizeForm(this);
    // The dialog is at least four inches wide: 384 pixels at 96 dpi, 480 at 120. A resolution of 0
    // counts as 96.
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    resize(std::max(sizeHint().width(), dpi * 4), sizeHint().height());
    CentreOnScreen(this);
}

frmFind::~frmFind() = default;

void frmFind::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmFind::Form_Activate()
{
    // Cleared first, since the window can be shown again for another sheet. Without a sheet the
    // list stays empty, and a search then just closes the dialog.
    cboFind->clear();
    frmChild* sheet = ActiveSheet();
    if (sheet && sheet->grdForm) {
        bool enabled = true;
        cboFind->addItems(FindFieldEntries(sheet->Mmc(), *sheet->grdForm, &enabled));
        cboFind->setEnabled(enabled);
    }
    if (cboFind->count() > 0)
        cboFind->setCurrentIndex(0);
    txtFind->setFocus();
}

void frmFind::ShowFound(FlexGrid& grid, int row, int col)
{
    grid.Select(row, col);
    grid.ShowCell(row, col);
    accept();
}

void frmFind::NotFound()
{
    LangMessageBox(QMessageBox::Information, kTextNotFound, kTextNotFoundTitle, QMessageBox::Ok,
                   this);
    txtFind->clear();
    txtFind->setFocus();
}

void frmFind::Browse(FlexGrid& grid, const QString& text, int questionCol1, int questionCol2,
                     int showCol)
{
    int start = 1;
    for (;;) {
        // The search is case-insensitive and accepts a cell that merely begins with the text. Row
        // 1 is the first row tried, whatever the number of fixed rows.
        const int row = grid.FindRow(text, start, 1, false, false);
        if (row < 0) {
            // Also reached when the user has answered Yes to the last match, so the message can
            // follow rows that were found and passed over.
            NotFound();
            return;
        }
        const QString question = grid.TextMatrix(row, questionCol1) + QStringLiteral(" : ") +
                                 grid.TextMatrix(row, questionCol2) + QStringLiteral("\r\n") +
                                 GetLangText(kTextSearchNext);
        const int answer = ShowMessageBox(QMessageBox::Question, question, kProgramTitle,
                                          QMessageBox::Yes | QMessageBox::No, this);
        // Yes means "search on"; any other answer settles on the row just offered.
        if (answer != QMessageBox::Yes) {
            ShowFound(grid, row, showCol);
            return;
        }
        // Goes on below the match: after a hit in row 5 the next search starts at row 6. Without
        // the step the same row would be offered forever.
        start = row + 1;
    }
}

void frmFind::cmdFind_Click()
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm) {
        reject();
        return;
    }
    FlexGrid& grid = *sheet->grdForm;
    const QString text = TrimBlanks(txtFind->text());
    if (text.isEmpty())
        return;
    const int mmc = sheet->Mmc();

    // The browse sheets must be taken out before the field is looked up. Their numbers are in
    // SearchesColumn1 as well, so further down they would get a single whole-cell search instead
    // of the row-by-row questions.
    if (BrowsesNameInColumn2(mmc)) {
        Browse(grid, text, 1, 2, 2);
        return;
    }
    if (BrowsesNameInColumn1(mmc)) {
        Browse(grid, text, 0, 1, 1);
        return;
    }
    if (SearchesColumnHeaders(mmc)) {
        // The header in row 1 must equal the typed text, including case. Fixed columns are
        // skipped, and the hit is shown in the first row below the fixed ones.
        for (int col = grid.FixedCols(); col < grid.Cols(); ++col) {
            if (Header(grid, 1, col) == text) {
                ShowFound(grid, grid.FixedRows(), col);
                return;
            }
        }
        NotFound();
        return;
    }

    // The column the search field names: by its row-1 text on MMC 604, else by its header.
    // An empty field names no column.
    const QString field = TrimBlanks(cboFind->currentText());
    // Must stay the row FindFieldEntries took the entries from, or no entry would find its column.
    // If several columns carry the same header, the leftmost is taken.
    const int headerRow = mmc == 604 ? 1 : 0;
    int col = -1;
    if (!field.isEmpty()) {
        for (int c = 0; c < grid.Cols(); ++c) {
            if (Header(grid, headerRow, c) == field) {
                col = c;
                break;
            }
        }
    }
    if (col < 0) {
        accept();
        return;
    }
    const bool caseSensitive = mmc == 604;
    // Unlike Browse, this asks for the whole cell to match: "12" does not find "123". Only MMC 604
    // distinguishes upper and lower case.
    const int row = grid.FindRow(text, grid.FixedRows(), col, caseSensitive, true);
    if (row < 0) {
        NotFound();
        return;
    }
    // A hit in a fixed column selects the first column that is not fixed, in the same row: with
    // two fixed columns, a match in column 1 puts the current cell in column 2.
    ShowFound(grid, row, col < grid.FixedCols() ? grid.FixedCols() : col);
}

void ShowFindDialog(QWidget* parent)
{
    if (!ActiveSheet())
        return;
    // A new dialog for every call, so the search text of an earlier search is not kept.
    frmFind dialog(parent);
    dialog.exec();
}

}  // namespace tlm
