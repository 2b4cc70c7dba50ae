/*
 * Lets the user pick rows or columns by their key texts and hides the others in the preview's
 * grid. The constructor reads the texts into the left list and into m_items, whose flag records
 * which list each entry is in. The buttons move texts and flags together, and Ok passes the right
 * list to ApplyRange before the preview is rebuilt. Lists and m_items are matched by text, not by
 * position. Reading and hiding both rely on SelectsColumns and RangeKeyIndex, so they look at the
 * same key cells.
 */
#include "print/frmSelect.h"

#include "core/DialogSupport.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "print/frmPrint.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace tlm {

namespace {

constexpr int kTextCaption = 410;
// In the order of cmdButton: the constructor connects each button by the same index, so a text
// moved here ends up on a button with another action.
constexpr int kTextButtons[6] = {414, 415, 416, 417, 418, 419};

constexpr int kShownRowHeight = 300;
constexpr int kShownColWidth = 1400;

struct MmcRange {
    int first;
    int last;
};

// Both ends of a range count, so a single MMC is written with equal ends and {603, 605} covers
// 603, 604 and 605.
bool InRanges(int mmc, std::initializer_list<MmcRange> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [mmc](const MmcRange& range) { return mmc >= range.first && mmc <= range.last; });
}

}  // namespace

bool SelectsColumns(int mmc)
{
    return InRanges(mmc, {{324, 324}, {601, 601}, {603, 605}, {615, 615}, {807, 807}, {862, 862}, {8071, 8071}});
}

// Independent of SelectsColumns: 615 is in both lists, so its columns are named by row 0, while
// 324 is only in the other one and its columns are named by row 1.
int RangeKeyIndex(int mmc)
{
    const bool keyZero = InRanges(
        mmc, {{105, 105}, {117, 118}, {303, 303}, {432, 432}, {512, 512}, {515, 515}, {610, 610}, {615, 615},
              {702, 703}, {705, 705}, {707, 710}, {713, 734}, {760, 761}, {802, 804}, {820, 820}, {824, 824},
              {832, 832}, {848, 848}, {851, 852}, {997, 997}, {999, 999}, {3041, 3041}, {7091, 7092},
              {7131, 7131}, {8201, 8201}, {8321, 8321}, {8480, 8480}});
    return keyZero ? 0 : 1;
}

// Gives an empty list when the grid is too small to have the key row or column.
QStringList RangeKeyTexts(const FlexGrid& grid, int mmc)
{
    const int key = RangeKeyIndex(mmc);
    QStringList texts;
    if (SelectsColumns(mmc)) {
        if (key < grid.Rows())
            for (int c = grid.FixedCols(); c < grid.Cols(); ++c)
                texts << TrimBlanks(grid.TextMatrix(key, c));
    } else if (key < grid.Cols()) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            texts << TrimBlanks(grid.TextMatrix(r, key));
    }
    return texts;
}

// Works by text alone, so rows that repeat a key are shown or hidden together: with two rows
// "201", choosing one entry shows both. The key must be trimmed here just as in RangeKeyTexts, or
// nothing would match.
void ApplyRange(FlexGrid& grid, int mmc, const QStringList& chosen)
{
    const int key = RangeKeyIndex(mmc);
    if (SelectsColumns(mmc)) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            // Hidden first, so a column stays hidden when its text is not chosen or the key row
            // does not exist. With nothing chosen, only the fixed columns remain.
            grid.SetColWidth(c, 0);
            if (key < grid.Rows() && chosen.contains(TrimBlanks(grid.TextMatrix(key, c))))
                grid.SetColWidth(c, kShownColWidth);
        }
    } else {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            grid.SetRowHeight(r, 0);
            if (key < grid.Cols() && chosen.contains(TrimBlanks(grid.TextMatrix(r, key))))
                grid.SetRowHeight(r, kShownRowHeight);
        }
    }
}

frmSelect::frmSelect(frmPrint& preview, QWidget* parent) : QDialog(parent), m_preview(preview)
{
    setWindowTitle(GetLangText(kTextCaption));
    setModal(true);

    lstInput = new QListWidget(this);
    lstOutput = new QListWidget(this);
    for (QListWidget* list : {lstInput, lstOutput}) {
        // Sorting is by text, so "10" stands before "9". The order has no effect on the result, as
        // ApplyRange only asks whether a text is in the list.
        list->setSortingEnabled(true);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    auto* buttons = new QVBoxLayout;
    for (int i = 0; i < 6; ++i) {
        cmdButton[i] = new QPushButton(GetLangText(kTextButtons[i]), this);
        buttons->addWidget(cmdButton[i]);
        if (i == 3)
            buttons->addStretch(1);
    }
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstInput, 1);
    layout->addLayout(buttons);
    layout->addWidget(lstOutput, 1);

    connect(cmdButton[0], &QPushButton::clicked, this, [this] { AddAll(); });
    connect(cmdButton[1], &QPushButton::clicked, this, [this] { Add(); });
    connect(cmdButton[2], &QPushButton::clicked, this, [this] { DeleteAll(); });
    connect(cmdButton[3], &QPushButton::clicked, this, [this] { Delete(); });
    connect(cmdButton[4], &QPushButton::clicked, this, [this] { Ok(); });
    connect(cmdButton[5], &QPushButton::clicked, this, &QDialog::reject);
    connect(lstInput, &QListWidget::itemDoubleClicked, this, [this] { Add(); });
    connect(lstOutput, &QListWidget::itemDoubleClicked, this, [this] { Delete(); });

    m_mmc = preview.Mmc();
    lstOutput->clear();
    lstInput->addItems(RangeKeyTexts(preview.Form().grdPrint, m_mmc));
    // Every entry starts unchosen, in step with the full left list and the empty right one.
    for (int i = 0; i < lstInput->count(); ++i)
        m_items.push_back({lstInput->item(i)->text(), 0});

    const int dpi = logicalDpiX();
    // Six by four inches at the screen's resolution: 576 x 384 pixels at 96 dpi.
    resize(dpi * 6, dpi * 4);
    CentreOnScreen(this);
    RegisterDialog(DialogSlot::frmSelect, this);
}

frmSelect::~frmSelect()
{
    // Covers a dialog destroyed without having gone through done.
    UnregisterDialog(DialogSlot::frmSelect, this);
}

// Accepting and rejecting both end here, so the slot is given up before the base class hides the
// dialog.
void frmSelect::done(int result)
{
    UnregisterDialog(DialogSlot::frmSelect, this);
    QDialog::done(result);
}

// Rebuilds one list from the flags, so the flags must be up to date before the call.
void frmSelect::Refill(QListWidget* list, std::uint8_t chosen)
{
    list->clear();
    for (const RangeItem& item : m_items)
        if (item.chosen == chosen)
            list->addItem(item.text);
}

// The texts are copied before clear, which deletes the entries that hold them. All flags can be
// set at once because the entries not in the left list are already chosen.
void frmSelect::AddAll()
{
    for (int i = 0; i < lstInput->count(); ++i)
        lstOutput->addItem(lstInput->item(i)->text());
    lstInput->clear();
    for (RangeItem& item : m_items)
        item.chosen = 1;
}

void frmSelect::Add()
{
    if (!lstInput->currentItem())
        return;
    // The left list stays untouched during the loop, so indexes and entry pointers remain valid;
    // Refill drops the moved entries afterwards. With "201", "201" and "305" and one "201"
    // selected, one flag is set and "201" and "305" remain.
    for (int i = 0; i < lstInput->count(); ++i) {
        const QListWidgetItem* entry = lstInput->item(i);
        if (!entry->isSelected())
            continue;
        lstOutput->addItem(entry->text());
        // The first unchosen item of that text: entries that repeat a text each take
        // their own item.
        for (RangeItem& item : m_items)
            if (item.chosen == 0 && item.text == entry->text()) {
                item.chosen = 1;
                break;
            }
    }
    Refill(lstInput, 0);
}

void frmSelect::DeleteAll()
{
    for (int i = 0; i < lstOutput->count(); ++i)
        lstInput->addItem(lstOutput->item(i)->text());
    lstOutput->clear();
    for (RangeItem& item : m_items)
        item.chosen = 0;
}

// The mirror of Add: it clears the first set flag with the same text, then rebuilds the right
// list.
void frmSelect::Delete()
{
    if (!lstOutput->currentItem())
        return;
    for (int i = 0; i < lstOutput->count(); ++i) {
        const QListWidgetItem* entry = lstOutput->item(i);
        if (!entry->isSelected())
            continue;
        lstInput->addItem(entry->text());
        for (RangeItem& item : m_items)
            if (item.chosen == 1 && item.text == entry->text()) {
                item.chosen = 0;
                break;
            }
    }
    Refill(lstOutput, 1);
}

void frmSelect::Ok()
{
    QStringList chosen;
    for (int i = 0; i < lstOutput->count(); ++i)
        chosen << lstOutput->item(i)->text();
    // The grid must be narrowed before PrintForEachMMC builds the preview from it. Accepting in
    // between hides the dialog and frees its slot before that rebuild starts.
    ApplyRange(m_preview.Form().grdPrint, m_mmc, chosen);
    accept();
    m_preview.PrintForEachMMC(m_mmc);
}

}  // namespace tlm
