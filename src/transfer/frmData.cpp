// frmData: loading both sides, pairing their rows, marking the cells, and the arrow search.

#include "transfer/frmData.h"

#include "core/CustomerFiles.h"
#include "core/DialogSupport.h"
#include "core/SecretColumns.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "transfer/Verify.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolButton>

namespace tlm {

namespace {

// The added colour is also the starting background of both grids in MarkDifferences, so a cell
// that no pass reaches already shows as added.
const QColor kAddedColour{255, 170, 170};
const QColor kModifiedColour{187, 187, 255};
const QColor kSameColour{255, 255, 255};

// Error numbers of LoadTableGrid.
constexpr std::int32_t kNoSuchTable = 3078;
// The constructor handles only the missing table specially. After this error or a failed query the
// grid keeps the single header row it was created with, which is enough to stop MarkDifferences
// and Search.
constexpr std::int32_t kCannotOpen = 3024;
constexpr std::int32_t kQueryFailed = 3061;

// Design sizes in twips.
constexpr int kInnerWidth = 14010;
constexpr int kInnerHeight = 5385;

// A QPointer turns null by itself once the window is deleted, so ShowTableCompare can test it
// without the window having to sign off.
QPointer<frmData> gOpenDataWindow;

// The key columns each MMC has besides TENANT_NO, PORT_NO and ITEM_NO.
QStringList ExtraKeyColumns(int mmc)
{
    // The names must be in upper case, because IsKeyColumn looks them up with an upper-cased name.
    // A table not listed is paired by the three common columns alone, or by row position if it has
    // none of those either.
    switch (mmc) {
    case 105: return {QStringLiteral("SPD_NO")};
    case 112: return {QStringLiteral("ALARM_NO")};
    case 321:
    case 734: return {QStringLiteral("TABLE_NO")};
    case 501: return {QStringLiteral("TIMER_NO")};
    case 507: return {QStringLiteral("WEEK_NO")};
    case 512:
    case 610:
    case 707:
    case 708:
    case 709:
    case 710:
    case 713:
    case 714:
    case 718: return {QStringLiteral("ENTRY_NO")};
    case 514: return {QStringLiteral("TONE_NO")};
    case 601: return {QStringLiteral("GRP_NO")};
    case 603: return {QStringLiteral("GROUP_NO")};
    case 604:
    case 605: return {QStringLiteral("ZONE_NO")};
    case 701: return {QStringLiteral("COS_NO"), QStringLiteral("FEAT_NO")};
    case 711: return {QStringLiteral("WEEK_NO"), QStringLiteral("TIME_NO")};
    case 712: return {QStringLiteral("ROUTE_NO"), QStringLiteral("ZONE_NO"), QStringLiteral("LCR_CLASS")};
    case 715: return {QStringLiteral("MSG_NO")};
    case 722: return {QStringLiteral("KEY_NO")};
    case 723: return {QStringLiteral("KEYSET"), QStringLiteral("KEY_NO")};
    case 729: return {QStringLiteral("RATE")};
    case 732: return {QStringLiteral("TABLE_NO"), QStringLiteral("ENTRY_NO")};
    case 733: return {QStringLiteral("PLAN_NO")};
    case 803: return {QStringLiteral("SLOT_NO")};
    case 853: return {QStringLiteral("TYPE")};
    case 999: return {QStringLiteral("CABINET_NO"), QStringLiteral("SLOT_NO")};
    default: return {};
    }
}

// Packs the row into the upper and the column into the lower 32 bits, so no two cells share a key:
// row 3, column 2 gives 3 * 2^32 + 2. The inner quint32 casts keep a sign from spreading into the
// other half.
quint64 CellKey(int row, int col)
{
    return (quint64(quint32(row)) << 32) | quint32(col);
}

// The path of the database of a side: 0 the customer file, 1 the work database.
QString SidePath(int index)
{
    return index == 0 ? gDbPath : WorkDatabasePath();
}

}  // namespace

frmData* ShowTableCompare(std::int16_t mmc, QWidget* opener)
{
    // Must be set before the window is created: the constructor loads, marks and titles itself
    // from gDataMmc.
    gDataMmc = mmc;
    if (opener)
        opener->setEnabled(false);
    if (gOpenDataWindow) {
        // The earlier window must not enable the opener on its way out.
        gOpenDataWindow->SetOpener(nullptr);
        // Deleted at once rather than closed, so the old window is gone before the new one is
        // built and the pointer above is null again.
        delete gOpenDataWindow.data();
    }
    auto* window = new frmData();
    window->SetOpener(opener);
    // A window opened from a modal one would be blocked by it; it takes the input then.
    if (opener && opener->window()->isModal())
        window->setWindowModality(Qt::ApplicationModal);
    gOpenDataWindow = window;
    window->show();
    return window;
}

frmData::frmData(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // The window frees itself on closing, so a pointer returned by ShowTableCompare is good only
    // until then.
    setAttribute(Qt::WA_DeleteOnClose);
    const int dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return FlexGridView::TwipsToPixels(twips, dpi); };

    QFont frameFont(QStringLiteral("Tahoma"), 9);
    frameFont.setBold(true);
    for (int i = 0; i < 2; ++i) {
        m_fileName[i] = new QLineEdit(this);
        m_fileName[i]->setReadOnly(true);
        m_grid[i] = new FlexGrid(this);
        m_grid[i]->SetRows(1);
        m_grid[i]->SetCols(2);
        m_grid[i]->SetFixedRows(1);
        m_grid[i]->SetFixedCols(1);
        m_view[i] = new FlexGridView(m_grid[i], this);

        const auto arrow = [this](Qt::ArrowType type) {
            auto* button = new QToolButton(this);
            button->setArrowType(type);
            button->setAutoRaise(true);
            return button;
        };
        m_up[i] = arrow(Qt::UpArrow);
        m_down[i] = arrow(Qt::DownArrow);
        m_left[i] = arrow(Qt::LeftArrow);
        m_right[i] = arrow(Qt::RightArrow);
        // The side number is captured by value, since the loop variable no longer exists when an
        // arrow is clicked.
        connect(m_up[i], &QToolButton::clicked, this, [this, i] { SearchUp(i); });
        connect(m_down[i], &QToolButton::clicked, this, [this, i] { SearchDown(i); });
        connect(m_left[i], &QToolButton::clicked, this, [this, i] { SearchLeft(i); });
        connect(m_right[i], &QToolButton::clicked, this, [this, i] { SearchRight(i); });

        m_search[i] = new QGroupBox(QStringLiteral("< Search Option >"), this);
        m_search[i]->setFont(frameFont);
        m_add[i] = new QCheckBox(QStringLiteral("Added"), m_search[i]);
        m_modify[i] = new QCheckBox(QStringLiteral("Modified"), m_search[i]);
        m_red[i] = new QWidget(m_search[i]);
        m_blue[i] = new QWidget(m_search[i]);
        for (auto [swatch, colour] : {std::pair{m_red[i], kAddedColour}, std::pair{m_blue[i], kModifiedColour}}) {
            // A plain child widget doesn't paint its palette's window colour unless it is told to
            // fill its background.
            swatch->setAutoFillBackground(true);
            QPalette palette = swatch->palette();
            palette.setColor(QPalette::Window, colour);
            swatch->setPalette(palette);
        }
        // The options are in the window's font, not the frame's bold one.
        QFont plain = font();
        plain.setBold(false);
        m_add[i]->setFont(plain);
        m_modify[i]->setFont(plain);
        // These positions are relative to the group box, so LayoutControls only has to move the
        // box and its contents follow.
        m_add[i]->setGeometry(px(240), px(240), px(1095), px(495));
        m_modify[i]->setGeometry(px(240), px(720), px(1095), px(495));
        m_red[i]->setGeometry(px(1440), px(360), px(255), px(255));
        m_blue[i]->setGeometry(px(1440), px(840), px(255), px(255));
    }

    setMinimumSize(px(kInnerWidth), px(kInnerHeight));
    resize(px(kInnerWidth), px(kInnerHeight));

    setWindowTitle(QStringLiteral("Table : ") + QString::number(gDataMmc));
    m_fileName[0]->setText(SidePath(0));
    m_fileName[1]->setText(SidePath(1));
    // Both sides must be loaded before MarkDifferences, which looks up each column in the other
    // grid. A missing table leaves a grid with no rows or columns at all, while an empty one keeps
    // its header row.
    for (std::uint8_t i = 0; i < 2; ++i) {
        if (LoadTableGrid(i) == kNoSuchTable) {
            m_grid[i]->SetRows(0);
            m_grid[i]->SetCols(0);
        }
    }
    MarkDifferences();
    for (int i = 0; i < 2; ++i) {
        m_add[i]->setChecked(true);
        m_modify[i]->setChecked(true);
    }
    LayoutControls();
}

frmData::~frmData()
{
    // Covers a window that is deleted without being closed. After closeEvent m_opener is already
    // null and nothing happens here; it also reads as null if the opener itself was deleted.
    if (m_opener)
        m_opener->setEnabled(true);
}

void frmData::SetOpener(QWidget* opener)
{
    m_opener = opener;
}

FlexGrid* frmData::Grid(int index) const { return m_grid[index]; }
FlexGridView* frmData::GridView(int index) const { return m_view[index]; }
QCheckBox* frmData::AddedOption(int index) const { return m_add[index]; }
QCheckBox* frmData::ModifiedOption(int index) const { return m_modify[index]; }
const QVector<std::uint8_t>& frmData::CellStates(int index) const { return m_states[index]; }

std::int32_t frmData::LoadTableGrid(std::uint8_t index)
{
    FlexGrid* grid = m_grid[index];
    Database db;
    if (!db.Open(SidePath(index), true))
        return kCannotOpen;
    const QString table = QString::number(gDataMmc);
    if (!db.TableExists(table))
        return kNoSuchTable;
    // Each side is ordered by its own leading columns, so both come in key order even
    // where one table lacks a column of the other.
    gSql = MakeSQL(gDataMmc, db);
    // gSql is shared, so loading the second side replaces the statement of the first.
    if (gSql.isEmpty())
        return kQueryFailed;
    Recordset rs = db.OpenQuery(gSql);
    if (!rs.IsOpen())
        return kQueryFailed;

    const int fields = rs.FieldCount();
    // Grid column 0 holds the row number, so field i of the recordset stands in grid column i + 1.
    // The header texts written below are what FindColumnByName searches later.
    grid->SetCols(fields + 1);
    grid->SetColWidth(0, 500);
    QStringList names;
    for (int i = 0; i < fields; ++i) {
        names << rs.FieldName(i);
        grid->SetTextMatrix(0, i + 1, rs.FieldName(i));
        grid->SetColWidth(i + 1, 1000);
    }
    const TableSecrets secrets(table, names);
    // Lets the secrets check look at other fields of the record rs stands on at that moment. An
    // index outside the fields gives an invalid QVariant instead of reading past the record.
    const auto valueAt = [&rs, fields](int c) { return c >= 0 && c < fields ? rs.Value(c) : QVariant(); };
    // Cleared before the test for an empty table, so that an early return can't leave values of an
    // earlier load behind.
    m_secrets[index].clear();
    // A table without records counts as loaded: the result is 0 and the grid has its header row
    // only.
    if (rs.IsEmpty())
        return 0;
    grid->SetRows(rs.RecordCount() + 1);
    int k = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++k) {
        grid->SetTextMatrix(k + 1, 0, QString::number(k + 1));
        for (int j = 0; j < fields; ++j) {
            // A null writes nothing: the cell stays as it was and no secret is stored for it.
            if (rs.IsNull(j))
                continue;
            if (secrets.MayHold(j) && secrets.Holds(j, valueAt)) {
                // The grid gets the mark and m_secrets the real text under the same row and
                // column. Both are needed: CellValue compares the real text, so two different
                // secrets still count as modified even if their marks look alike.
                grid->SetTextMatrix(k + 1, j + 1, SecretMark(rs.Text(j)));
                m_secrets[index].insert(CellKey(k + 1, j + 1), rs.Text(j));
            } else {
                grid->SetTextMatrix(k + 1, j + 1, rs.Text(j));
            }
        }
    }
    return 0;
}

QString frmData::CellValue(int index, int row, int col) const
{
    const auto secret = m_secrets[index].constFind(CellKey(row, col));
    return secret != m_secrets[index].constEnd() ? *secret : m_grid[index]->TextMatrix(row, col);
}

bool frmData::IsKeyColumn(const QString& name) const
{
    // Upper-casing makes the test ignore case, as FindColumnByName does. The answer depends on
    // gDataMmc at the time of the call.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("TENANT_NO") || upper == QLatin1String("PORT_NO")
        || upper == QLatin1String("ITEM_NO"))
        return true;
    return ExtraKeyColumns(gDataMmc).contains(upper);
}

std::int32_t frmData::FindColumnByName(const QString& name, std::uint8_t index) const
{
    const FlexGrid* grid = m_grid[index];
    // Starts at 1 because column 0 holds the row numbers; that leaves 0 free to mean that the
    // other grid has no such column.
    for (int c = 1; c < grid->Cols(); ++c) {
        if (grid->TextMatrix(0, c).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    return 0;
}

void frmData::MarkDifferences()
{
    // Both sides need at least one data row. Otherwise nothing is coloured and m_states stays
    // unfilled, even for the side that has rows.
    if (m_grid[0]->Rows() < 2 || m_grid[1]->Rows() < 2)
        return;
    for (std::uint8_t g = 0; g < 2; ++g) {
        m_keys[g].clear();
        m_others[g].clear();
        const FlexGrid* grid = m_grid[g];
        for (int c = 1; c < grid->Cols(); ++c) {
            // Pairs are built from both sides because the column order may differ: a column at 1
            // on the left and 3 on the right is kept as (1, 3) for side 0 and as (3, 1) for side
            // 1.
            ColumnPair pair{grid->TextMatrix(0, c), c, FindColumnByName(grid->TextMatrix(0, c), 1 - g)};
            (IsKeyColumn(pair.name) ? m_keys[g] : m_others[g]).append(pair);
        }
    }
    for (int g = 0; g < 2; ++g) {
        m_grid[g]->SetBackColor(kAddedColour);
        // One state for each data cell, row after row, without the header row and number column: 5
        // columns and 11 rows give 4 * 10 = 40 states. All start as added, and the passes
        // overwrite those that find a counterpart.
        m_states[g].fill(kAdded, (m_grid[g]->Cols() - 1) * (m_grid[g]->Rows() - 1));
        m_grid[g]->SetRedraw(false);
    }
    // A pass marks only the grid named second, so it takes both directions to mark both grids.
    // They read cell values and never states, so neither depends on the other's result.
    Pass(0, 1);
    Pass(1, 0);
    for (int g = 0; g < 2; ++g) {
        m_grid[g]->SetRedraw(true);
        // The passes move the current cell while colouring. It goes back to the first data cell,
        // from where the arrows start.
        m_grid[g]->SetCol(1);
        m_grid[g]->SetRow(1);
    }
}

// Walks the data rows of grid `from`, pairs each with a row of grid `to` and marks the
// cells of the partner row in `to`.
void frmData::Pass(int from, int to)
{
    FlexGrid* a = m_grid[from];
    FlexGrid* b = m_grid[to];
    QVector<std::uint8_t>& states = m_states[to];
    const int bCols = b->Cols() - 1;
    // A key column without a counterpart can't take part in the pairing; when none has
    // one, rows pair by position as in a table without keys.
    QVector<ColumnPair> keys;
    for (const ColumnPair& key : m_keys[from]) {
        if (key.other_column != 0)
            keys.append(key);
    }
    const bool byKey = !keys.isEmpty();

    // The colour goes to the current cell, hence the Select first. Colour and state are set
    // together so that the arrows stop where the colours say. With 4 data columns, row 3, column 2
    // has the index 1 + 4 * 2 = 9.
    const auto mark = [&](int row, int col, std::uint8_t state) {
        b->Select(row, col);
        b->SetCellBackColor(state == kModified ? kModifiedColour : kSameColour);
        states[(col - 1) + bCols * (row - 1)] = state;
    };

    // The first row of `to` for each combination of key texts (compared exactly), so a
    // row of `from` finds the topmost row with the same keys without walking them all.
    QHash<QStringList, int> firstRowOfKeys;
    // Both sides list their key texts in the order of `keys`, with `own` choosing which column
    // number of the pair applies. Without that common order equal rows would give different lists.
    const auto keyTexts = [this, &keys](int side, int row, bool own) {
        QStringList texts;
        texts.reserve(keys.size());
        for (const ColumnPair& key : keys)
            texts << CellValue(side, row, own ? key.column : key.other_column);
        return texts;
    };
    if (byKey) {
        // Bottom to top: the topmost row of equal keys is inserted last and stays.
        for (int r = b->Rows() - 1; r >= 1; --r)
            firstRowOfKeys.insert(keyTexts(to, r, false), r);
    }

    for (int i = 1; i < a->Rows(); ++i) {
        // 0 means no partner, as row 0 is the header. Rows of `to` that are never chosen keep the
        // added state, among them the lower ones of several rows with equal keys.
        int j = 0;
        if (byKey)
            j = firstRowOfKeys.value(keyTexts(from, i, true), 0);
        else if (i < b->Rows())
            j = i;
        if (j != 0) {
            for (const ColumnPair& key : keys)
                mark(j, key.other_column, kSame);
            for (const ColumnPair& other : m_others[from]) {
                if (other.other_column == 0)
                    continue;
                // The texts are compared exactly, so a difference in case or number format counts
                // as modified. Columns that exist only in `to` are never visited here and stay
                // added.
                const bool same = CellValue(from, i, other.column) == CellValue(to, j, other.other_column);
                mark(j, other.other_column, same ? kSame : kModified);
            }
        }
        // Keeps the program painting during long tables. User input is held back until later, so
        // no arrow or close button can act on half-marked grids.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void frmData::SearchDown(int index) { Search(index, Arrow::Down); }
void frmData::SearchUp(int index) { Search(index, Arrow::Up); }
void frmData::SearchLeft(int index) { Search(index, Arrow::Left); }
void frmData::SearchRight(int index) { Search(index, Arrow::Right); }

void frmData::Search(int index, Arrow arrow)
{
    if (m_grid[0]->Rows() < 2 || m_grid[1]->Rows() < 2)
        return;
    if (!m_add[index]->isChecked() && !m_modify[index]->isChecked()) {
        ShowMessageBox(QMessageBox::NoIcon, QStringLiteral("Select Search Option"), kProgramTitle,
                       QMessageBox::Ok, this);
        return;
    }
    FlexGrid* grid = m_grid[index];
    const QVector<std::uint8_t>& states = m_states[index];
    const int cols = grid->Cols() - 1;
    const int last = cols * (grid->Rows() - 1) - 1;
    const int r = grid->Row();
    const int c = grid->Col();
    int first = 0;
    int step = 1;
    int end = last;
    // The search runs over the linear cell index and leaves out the current cell. With 4 data
    // columns and the current cell at row 3, column 2 (index 9), Down starts at 12, the first cell
    // of row 4; Up goes back from 7, the last cell of row 2; Right starts at 10 and Left at 8.
    // Right and Left run on across row ends, and nothing wraps around at the ends of the table.
    switch (arrow) {
    case Arrow::Down: first = cols * r; break;
    case Arrow::Up: first = cols * (r - 1) - 1; step = -1; end = 0; break;
    case Arrow::Right: first = cols * (r - 1) + c; break;
    case Arrow::Left: first = cols * (r - 1) + c - 2; step = -1; end = 0; break;
    }
    const bool wantAdded = m_add[index]->isChecked();
    const bool wantModified = m_modify[index]->isChecked();
    int found = -1;
    // The size test holds only when the states were filled for the grid's present size, and a grid
    // without data columns must not reach the division below.
    if (cols > 0 && states.size() == last + 1) {
        for (int n = first; step > 0 ? n <= end : n >= end; n += step) {
            if (n < 0 || n > last)
                break;
            if ((states[n] == kAdded && wantAdded) || (states[n] == kModified && wantModified)) {
                found = n;
                break;
            }
        }
    }
    if (found < 0) {
        ShowMessageBox(QMessageBox::NoIcon, QStringLiteral("Can't Find the Result"), kProgramTitle,
                       QMessageBox::Ok, this);
        return;
    }
    // Turns the index back into a cell: 9 with 4 data columns is row 9 / 4 + 1 = 3 and column 9 %
    // 4 + 1 = 2.
    const int row = found / cols + 1;
    const int col = found % cols + 1;
    // The cell found becomes the current one, so the next click on an arrow carries on from it.
    grid->Select(row, col);
    grid->ShowCell(row, col);
}

void frmData::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutControls();
}

void frmData::LayoutControls()
{
    if (isMinimized())
        return;
    const int dpi = logicalDpiX();
    const auto px = [dpi](int twips) { return FlexGridView::TwipsToPixels(twips, dpi); };
    // Width beyond the design size is split between the two grids, and the controls on the right
    // move by all of it: 600 pixels more widen each grid by 300, shift the right grid by 300 and
    // the right arrows by 600. Below the design size dw stays 0.
    const int dw = std::max(0, width() - px(kInnerWidth));
    // The 570 twips taken off are the 480 above the grids and a margin of 90 below them.
    const int gridHeight = std::max(0, height() - px(kInnerHeight - 4815));
    const int half = px(4695) + dw / 2;
    m_fileName[0]->setGeometry(px(2280), px(120), half, px(270));
    m_view[0]->setGeometry(px(2280), px(480), half, gridHeight);
    m_fileName[1]->setGeometry(px(7080) + dw / 2, px(120), half, px(270));
    m_view[1]->setGeometry(px(7080) + dw / 2, px(480), half, gridHeight);

    const int size = px(255);
    m_up[0]->setGeometry(px(1680), px(120), size, size);
    m_left[0]->setGeometry(px(1440), px(360), size, size);
    m_right[0]->setGeometry(px(1920), px(360), size, size);
    m_down[0]->setGeometry(px(1680), px(600), size, size);
    m_search[0]->setGeometry(px(120), px(1080), px(2055), px(1335));
    m_up[1]->setGeometry(px(12120) + dw, px(120), size, size);
    m_left[1]->setGeometry(px(11880) + dw, px(360), size, size);
    m_right[1]->setGeometry(px(12360) + dw, px(360), size, size);
    m_down[1]->setGeometry(px(12120) + dw, px(600), size, size);
    m_search[1]->setGeometry(px(11880) + dw, px(1080), px(2055), px(1335));
}

void frmData::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again when a hidden window is shown once more; centring only the first time
    // keeps the place the user moved it to.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
    }
}

void frmData::closeEvent(QCloseEvent* event)
{
    if (m_opener)
        m_opener->setEnabled(true);
    // Cleared so that the destructor, which runs after closing, doesn't enable the opener a second
    // time when something else may have disabled it since.
    m_opener = nullptr;
    QWidget::closeEvent(event);
}

}  // namespace tlm
