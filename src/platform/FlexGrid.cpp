/*
 * Holds a grid of cells as data, with the rules for editing, selecting, merging, sorting and
 * searching them; showing it is left to whoever listens to its signals. Texts, formats and the
 * texts as loaded sit in one row vector per grid row, with row and column properties in parallel
 * lists that SetRows and SetCols keep at the same sizes. User actions and program calls meet in
 * the same methods: a move or a resize first commits an open edit, whose handlers may change the
 * grid, so callers check their targets again afterwards. Changes are told through NotifyCells and
 * NotifyLayout, which stay silent while redrawing is off. Merged ranges are computed when asked
 * for and dropped when texts or settings change. Sorting takes the cells of the key columns as
 * texts, finds an order of row indexes, possibly one remembered from an earlier sort, and then
 * moves whole rows.
 */
#include "platform/FlexGrid.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace tlm {

namespace {

// Accepts 0 to 9 alone; QChar::isDigit would also accept the digits of other scripts, which the
// digit arithmetic in ReadNumber can't use.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A text that reads as a decimal number (blanks around it allowed): an optional sign, then
// digits with an optional point and digits after it, or a point and digits.
bool ReadNumber(const QString& text, double& value)
{
    // The range from first to end is the text without the blanks around it. For " -12 " first is 1
    // and end is 4, and i walks through that range to check its form.
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first).isSpace())
        ++first;
    while (end > first && text.at(end - 1).isSpace())
        --end;
    qsizetype i = first;
    if (i < end && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" each have one digit and
    // are numbers.
    qsizetype digits = 0;
    while (i < end && IsAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < end && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < end && IsAsciiDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    // A leftover character means the text is no number: "1e5" stops at the e and "1,5" at the
    // comma. Without a digit "", "-" and "." are refused too. Past this test first lies before
    // end, so reading the character at first is allowed.
    if (i != end || digits == 0)
        return false;
    // A whole number of up to 15 digits is exact as a double: read it without the general
    // conversion, which sorts of long numbered lists otherwise spend most of their time in.
    const qsizetype start = first + ((text.at(first) == QLatin1Char('+') || text.at(first) == QLatin1Char('-')) ? 1 : 0);
    // The length after the sign equals the digit count just when there is no point: "-12" has 2
    // and 2 and is read here, "1.5" has 3 and 2 and goes to the general conversion.
    if (end - start == digits && digits <= 15) {
        qint64 whole = 0;
        for (qsizetype d = start; d < end; ++d)
            whole = whole * 10 + (text.at(d).unicode() - u'0');
        value = text.at(first) == QLatin1Char('-') ? -double(whole) : double(whole);
        return true;
    }
    bool ok = false;
    value = QStringView(text).mid(first, end - first).toDouble(&ok);
    return ok;
}

// a.compare(b, Qt::CaseInsensitive), by its sign. Texts of ASCII characters (what sheets
// mostly sort) are compared here; from the first other character on, Qt's case folding
// decides over the whole texts.
int CompareNoCase(const QString& a, const QString& b)
{
    // The first differing character decides, with capitals made small: "Apple" against "apricot"
    // differs at p and r and gives -1. When the shorter text is the start of the longer one, the
    // shorter comes first.
    const qsizetype common = std::min(a.size(), b.size());
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    for (qsizetype i = 0; i < common; ++i) {
        char16_t ca = pa[i].unicode();
        char16_t cb = pb[i].unicode();
        if (ca >= 0x80 || cb >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (ca >= u'A' && ca <= u'Z')
            ca += u'a' - u'A';
        if (cb >= u'A' && cb <= u'Z')
            cb += u'a' - u'A';
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A text folded for CompareNoCase once for a whole sort: its ASCII characters with capitals
// made small, in a pool of the sort; a text with any other character is not folded (size
// -1) and is compared by CompareNoCase itself.
struct FoldedText {
    // An offset and not a pointer, because the pool grows with each further text and may move its
    // storage.
    qsizetype from = 0;
    qsizetype size = -1;
};

// Appends the small-letter form of text to the pool and returns where it lies. An empty text gives
// size 0, which still counts as folded; -1 is kept for a text with a character outside ASCII.
FoldedText FoldInto(std::string& pool, const QString& text)
{
    const qsizetype from = qsizetype(pool.size());
    const qsizetype size = text.size();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    // The pool is grown to the full length first, so the pointer taken next stays valid for the
    // whole loop.
    pool.resize(size_t(from + size));
    char* out = pool.data() + from;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = chars[i];
        if (u >= 0x80) {
            // Takes back the part already written, so that a text that can't be folded leaves
            // nothing behind in the pool.
            pool.resize(size_t(from));
            return {};
        }
        out[i] = char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
    }
    return {from, size};
}

// CompareNoCase of two texts, through their folded forms when both have one (the same
// answer: for ASCII texts it compares the small-letter forms character by character, then
// the lengths).
int CompareNoCaseFolded(const QString& a, const QString& b, const std::string* pool, const FoldedText* fa,
                        const FoldedText* fb)
{
    // Without a pool the two forms may be null, so the pool is tested before they are read. One
    // unfolded text is enough to send the pair to CompareNoCase.
    if (!pool || fa->size < 0 || fb->size < 0)
        return CompareNoCase(a, b);
    const qsizetype common = std::min(fa->size, fb->size);
    // The pool holds ASCII bytes, so the byte order of memcmp is the order of the character codes
    // that CompareNoCase uses.
    const int cmp = common > 0 ? std::memcmp(pool->data() + fa->from, pool->data() + fb->from, size_t(common)) : 0;
    if (cmp != 0)
        return cmp < 0 ? -1 : 1;
    return fa->size == fb->size ? 0 : (fa->size < fb->size ? -1 : 1);
}

// Compares instead of subtracting, so a small difference is not lost when the result becomes an
// int.
int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Two cells of a sort key in the given order; numberA and numberB are what the texts read as
// numbers (nothing when they are no number).
// The folded forms (pool, foldedA, foldedB) are given when the sort took them, else null.
int CompareTexts(const QString& a, const QString& b, int order, const std::optional<double>& numberA,
                 const std::optional<double>& numberB, const std::string* pool = nullptr,
                 const FoldedText* foldedA = nullptr, const FoldedText* foldedB = nullptr)
{
    int result = 0;
    switch (order) {
    case FlexGrid::SortGenericAscending:
    case FlexGrid::SortGenericDescending:
        // Numbers are compared as numbers only in pairs, so a mixed column need not have one
        // consistent order: 2 comes before 10 as a number, "10" before "1a" as text, and "1a"
        // before "2" as text. The sort has to end properly on such keys.
        if (numberA && numberB)
            result = CompareNumbers(*numberA, *numberB);
        else
            result = CompareNoCaseFolded(a, b, pool, foldedA, foldedB);
        break;
    case FlexGrid::SortNumericAscending:
    case FlexGrid::SortNumericDescending:
        // A text that is no number counts as 0 here: "abc" ties with "0", comes after "-1" and
        // before "1".
        result = CompareNumbers(numberA.value_or(0), numberB.value_or(0));
        break;
    case FlexGrid::SortStringNoCaseAscending:
    case FlexGrid::SortStringNoCaseDescending:
        result = CompareNoCaseFolded(a, b, pool, foldedA, foldedB);
        break;
    case FlexGrid::SortStringAscending:
    case FlexGrid::SortStringDescending:
        // Goes by character codes, so capitals come before small letters: "B" before "a".
        result = a.compare(b, Qt::CaseSensitive);
        break;
    default:
        // An unknown order makes the cells tie, which leaves the decision to the next key or to
        // the rows' present order.
        return 0;
    }
    const bool descending = order == FlexGrid::SortGenericDescending || order == FlexGrid::SortNumericDescending
                            || order == FlexGrid::SortStringNoCaseDescending || order == FlexGrid::SortStringDescending;
    // Turning the sign round leaves a tie at 0, so rows with equal keys keep their order in a
    // descending sort too. Reversing an ascending result would turn them round.
    return descending ? -result : result;
}

// Stable merge sort of indexes. It never reads outside its ranges, whatever the
// comparison answers (mixed number/text keys need not order consistently).
template <typename Less>
void StableSortIndexes(std::vector<int>& items, Less less)
{
    // Works bottom up: runs of 1 are merged to runs of 2, then 4 and so on, each pass from items
    // into buffer.
    std::vector<int> buffer(items.size());
    for (size_t width = 1; width < items.size(); width *= 2) {
        for (size_t lo = 0; lo < items.size(); lo += 2 * width) {
            // Both ends are cut at the item count. With 5 items and width 2 the last round starts
            // at 4 with mid and hi both 5, so its right run is empty and the single item is just
            // copied.
            const size_t mid = std::min(lo + width, items.size());
            const size_t hi = std::min(lo + 2 * width, items.size());
            size_t i = lo;
            size_t j = mid;
            size_t k = lo;
            // The right item is taken only when it is strictly less; on a tie the left one goes
            // first, and this is what makes the sort stable.
            while (i < mid && j < hi)
                buffer[k++] = less(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid)
                buffer[k++] = items[i++];
            while (j < hi)
                buffer[k++] = items[j++];
        }
        // Each pass has written the full length of buffer, leftover runs included, so after the
        // swap items holds the complete result of the pass.
        items.swap(buffer);
    }
}

// The rows of the key texts (by row) in the order of a stable sort by the keys, left to
// right: each key's cells are read as numbers and folded once for the whole sort.
std::vector<int> SortedRows(const std::vector<int>& orders, const std::vector<std::vector<const QString*>>& texts)
{
    // One key column made ready for comparing. The number and folded lists are either empty or
    // have one element per row, so a row index reaches into them directly; texts points into the
    // caller's lists, which must outlive the sort.
    struct SortKey {
        int order = 0;
        const std::vector<const QString*>* texts = nullptr;
        std::vector<std::optional<double>> numbers;  // empty: the order reads no numbers
        std::vector<FoldedText> folded;              // empty: the order compares no folded texts
    };
    // Needs at least one key, and the same number of rows in each key; Sort leaves before this
    // when no column gives a key.
    const std::size_t count = texts.front().size();
    std::string pool;  // the folded texts of every key
    std::vector<SortKey> keys;
    for (std::size_t k = 0; k < orders.size(); ++k) {
        const int o = orders[k];
        SortKey key{o, &texts[k], {}, {}};
        if (o == FlexGrid::SortGenericAscending || o == FlexGrid::SortGenericDescending
            || o == FlexGrid::SortNumericAscending || o == FlexGrid::SortNumericDescending) {
            key.numbers.reserve(count);
            for (const QString* text : texts[k]) {
                double value = 0;
                key.numbers.push_back(ReadNumber(*text, value) ? std::optional<double>(value) : std::nullopt);
            }
        }
        // A generic key whose cells all read as numbers compares no texts: nothing to fold.
        const bool textsCompared =
            o == FlexGrid::SortStringNoCaseAscending || o == FlexGrid::SortStringNoCaseDescending
            || ((o == FlexGrid::SortGenericAscending || o == FlexGrid::SortGenericDescending)
                && std::any_of(key.numbers.cbegin(), key.numbers.cend(),
                               [](const std::optional<double>& n) { return !n; }));
        // When one cell of a generic key is no number, the numeric cells are folded as well: they
        // are compared as texts against that cell, and the list must stay in step with the row
        // index.
        if (textsCompared) {
            key.folded.reserve(count);
            for (const QString* text : texts[k])
                key.folded.push_back(FoldInto(pool, *text));
        }
        keys.push_back(std::move(key));
    }

    std::vector<int> items;
    items.reserve(count);
    // Starts from the present order 0, 1, 2 and so on, which is the order that ties fall back to.
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(int(i));
    const std::optional<double> noNumber;
    // The first key that tells two rows apart decides, and later keys are looked at only on a tie.
    // With rows ("b","1"), ("a","2") and ("a","1") sorted ascending on both keys, the indexes come
    // out as 2, 1, 0.
    StableSortIndexes(items, [&](int i, int j) {
        for (const SortKey& key : keys) {
            const bool numbers = !key.numbers.empty();
            const bool folded = !key.folded.empty();
            const int cmp = CompareTexts(*(*key.texts)[i], *(*key.texts)[j], key.order,
                                         numbers ? key.numbers[i] : noNumber, numbers ? key.numbers[j] : noNumber,
                                         folded ? &pool : nullptr, folded ? &key.folded[i] : nullptr,
                                         folded ? &key.folded[j] : nullptr);
            if (cmp != 0)
                return cmp < 0;
        }
        // Rows that tie on each key are not less than one another, whichever way they are asked,
        // so they keep their order.
        return false;
    });
    return items;
}

// The order a stable sort gave rows of key texts, kept for the sorts that follow: the order
// depends on nothing but the keys' orders and texts, so rows whose key texts are the same
// again (a sheet opened anew, its rows written from the same texts) take the order found
// before without comparing them again. A few sorts are kept, the oldest going first.
class SortMemo {
public:
    // A key column as it was when sorted. The texts are QString copies, which share their
    // characters with the cells until one side changes, so keeping them costs little and later
    // changes of the cells don't reach them.
    struct Key {
        int order = 0;
        std::vector<QString> texts;  // by row - r1
    };

    // The order kept for the keys, or null.
    const std::vector<int>* Find(const std::vector<int>& orders, const std::vector<std::vector<const QString*>>& texts)
    {
        // The pointer returned leads into m_entries and holds until the next Keep, which may move
        // or drop entries.
        for (const Entry& entry : m_entries) {
            if (Same(entry, orders, texts))
                return &entry.items;
        }
        return nullptr;
    }

    // Stores a sorted order with copies of its texts, since the pointers passed in lead to cells
    // that change later. The reference returned holds until the next Keep.
    const std::vector<int>& Keep(const std::vector<int>& orders, const std::vector<std::vector<const QString*>>& texts,
                                 std::vector<int> items)
    {
        Entry entry;
        entry.keys.reserve(orders.size());
        for (std::size_t k = 0; k < orders.size(); ++k) {
            Key key{orders[k], {}};
            key.texts.reserve(texts[k].size());
            for (const QString* text : texts[k])
                key.texts.push_back(*text);
            entry.keys.push_back(std::move(key));
        }
        entry.items = std::move(items);
        // Goes by the order of storing: an entry that Find has just used is not renewed and can be
        // the next to go.
        if (m_entries.size() == kEntries)
            m_entries.erase(m_entries.begin());
        m_entries.push_back(std::move(entry));
        return m_entries.back().items;
    }

private:
    // One remembered sort: the keys it was made from and its result.
    struct Entry {
        std::vector<Key> keys;
        std::vector<int> items;  // the rows in sorted order, by row - r1
    };
    static constexpr std::size_t kEntries = 4;

    static bool SameText(const QString& kept, const QString& text)
    {
        // Texts that still share their characters are equal without a look at them, the usual case
        // for cells not written since the sort; others are compared in full.
        return (kept.constData() == text.constData() && kept.size() == text.size()) || kept == text;
    }

    static bool Same(const Entry& entry, const std::vector<int>& orders,
                     const std::vector<std::vector<const QString*>>& texts)
    {
        // The counts and orders are checked for each key before any text is compared, so a
        // different sort is mostly turned down cheaply. The checks also keep the indexes of the
        // text loop in range.
        if (entry.keys.size() != orders.size())
            return false;
        for (std::size_t k = 0; k < orders.size(); ++k) {
            const Key& key = entry.keys[k];
            if (key.order != orders[k] || key.texts.size() != texts[k].size())
                return false;
        }
        for (std::size_t k = 0; k < orders.size(); ++k) {
            const Key& key = entry.keys[k];
            for (std::size_t i = 0; i < key.texts.size(); ++i) {
                if (!SameText(key.texts[i], *texts[k][i]))
                    return false;
            }
        }
        return true;
    }

    std::vector<Entry> m_entries;
};

}  // namespace

FlexGrid::FlexGrid(QObject* parent) : QObject(parent)
{
    // A new grid has 50 rows and 10 columns, one of each fixed. From here on m_cells has m_rows
    // rows of m_cols cells, m_rowInfo has m_rows elements and m_colInfo has m_cols; code that has
    // checked a cell with ValidCell relies on this.
    m_rows = 50;
    m_cols = 10;
    m_fixedRows = 1;
    m_fixedCols = 1;
    m_cells = QVector<QVector<Cell>>(m_rows, QVector<Cell>(m_cols));
    m_rowInfo = QVector<RowInfo>(m_rows);
    m_colInfo = QVector<ColInfo>(m_cols);
    // The current cell, the other end of the selection and the top row start at the first data
    // cell, row 1 and column 1.
    m_row = m_rowSel = m_topRow = m_fixedRows;
    m_col = m_colSel = m_fixedCols;
}

FlexGrid::~FlexGrid() = default;

// ---- Size ------------------------------------------------------------------------------

void FlexGrid::SetRows(int rows)
{
    if (rows < 0 || rows == m_rows)
        return;
    // The edit is written while its row still exists. The old row count is read after this,
    // because an AfterEdit handler may resize the grid itself.
    CommitEdit();
    const int oldRows = m_rows;
    emit RowsAboutToChange(oldRows, rows);
    // The rows' storage is taken once, not checked for sharing row by row.
    if (rows < oldRows) {
        QVector<Cell>* const gone = m_cells.data();
        for (int r = rows; r < oldRows; ++r) {
            // A row taken away is emptied, texts, formats and load marks alike, and put aside with
            // its storage. Going from 50 rows to 1 and back to 50 then reuses 49 rows without
            // allocating them again, and nothing old shows up in them.
            QVector<Cell>& row = gone[r];
            for (Cell& cell : row)
                cell = Cell();
            m_spareRows.push_back(std::move(row));
        }
    }
    m_cells.resize(rows);
    if (rows > oldRows) {
        QVector<Cell>* const added = m_cells.data();
        for (int r = oldRows; r < rows; ++r) {
            // A spare row is used only when it has the grid's present width, as each row of
            // m_cells must have m_cols cells.
            if (!m_spareRows.isEmpty() && m_spareRows.constLast().size() == m_cols) {
                added[r] = std::move(m_spareRows.last());
                m_spareRows.removeLast();
            } else {
                added[r] = QVector<Cell>(m_cols);
            }
        }
    }
    m_rowInfo.resize(rows);
    m_rows = rows;
    if (m_fixedRows > rows)
        m_fixedRows = rows;
    // The merge index is laid out for the old number of rows and must not be read with the new
    // one.
    InvalidateMerges();
    // Sent when the cells, row properties and counts already agree with each other. The current
    // cell is brought into range after it, so listeners learn the new size before they hear of a
    // moved selection.
    emit RowsChanged(oldRows, rows);
    ClampCurrent();
    NotifyLayout();
}

// Changes the width of each row: columns are cut off or added at the right, and new cells are
// empty and unmarked. The order of steps and signals is that of SetRows.
void FlexGrid::SetCols(int cols)
{
    if (cols < 0 || cols == m_cols)
        return;
    CommitEdit();
    const int oldCols = m_cols;
    emit ColsAboutToChange(oldCols, cols);
    // The spare rows have the old width and are of no use any more.
    m_spareRows.clear();
    for (auto& row : m_cells)
        row.resize(cols);
    m_colInfo.resize(cols);
    m_cols = cols;
    if (m_fixedCols > cols)
        m_fixedCols = cols;
    InvalidateMerges();
    emit ColsChanged(oldCols, cols);
    ClampCurrent();
    NotifyLayout();
}

// Makes the first rows fixed, growing the grid when it has fewer: 3 fixed rows on a grid of 2 give
// 3 rows and no data row. The current cell is not moved, even when its row becomes a fixed one.
void FlexGrid::SetFixedRows(int fixedRows)
{
    if (fixedRows < 0)
        return;
    CommitEdit();
    if (fixedRows > m_rows)
        SetRows(fixedRows);
    m_fixedRows = fixedRows;
    InvalidateMerges();
    NotifyLayout();
}

// The counterpart of SetFixedRows for columns, growing the grid in the same way.
void FlexGrid::SetFixedCols(int fixedCols)
{
    if (fixedCols < 0)
        return;
    CommitEdit();
    if (fixedCols > m_cols)
        SetCols(fixedCols);
    m_fixedCols = fixedCols;
    InvalidateMerges();
    NotifyLayout();
}

bool FlexGrid::ValidCell(int row, int col) const
{
    // The current cell of a grid without rows or columns has the index -1, which fails here;
    // methods that test the current cell this way then do nothing.
    return row >= 0 && row < m_rows && col >= 0 && col < m_cols;
}

bool FlexGrid::IsFixedCell(int row, int col) const
{
    // A cell is fixed by its row or by its column, so the corner counts too; a data cell must lie
    // outside both. For a valid cell exactly one of IsFixedCell and IsDataCell is true.
    return ValidCell(row, col) && (row < m_fixedRows || col < m_fixedCols);
}

bool FlexGrid::IsDataCell(int row, int col) const
{
    return ValidCell(row, col) && row >= m_fixedRows && col >= m_fixedCols;
}

// ---- Cell text -------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int row, int col) const
{
    return ValidCell(row, col) ? m_cells[row][col].text : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text)
{
    if (!ValidCell(row, col))
        return;
    Cell& cell = m_cells[row][col];
    // Writing the same text again sends no signal and keeps the computed merges.
    if (cell.text == text)
        return;
    cell.text = text;
    // With merging off the texts have no part in the merges, and SetMergeCells drops them itself
    // when merging is turned on.
    if (m_mergeMode != MergeNever)
        InvalidateMerges();
    NotifyCells(row, col, row, col);
}

QString FlexGrid::Text() const
{
    return TextMatrix(m_row, m_col);
}

// Writes the current cell, or the whole selection when the fill style is FillRepeat. The text
// noted at loading stays, so a marked cell whose text now differs counts as edited.
void FlexGrid::SetText(const QString& text)
{
    ForTargetCells([&](Cell& cell) { cell.text = text; });
}

// Empties texts, formats or both. A value of where other than the two tested below means the whole
// grid, fixed cells included. Load marks are kept, so a marked cell that had a text at loading
// counts as edited afterwards.
void FlexGrid::Clear(int where, int what)
{
    CommitEdit();
    int r1 = 0, c1 = 0, r2 = m_rows - 1, c2 = m_cols - 1;
    if (where == ClearScrollable) {
        r1 = m_fixedRows;
        c1 = m_fixedCols;
    } else if (where == ClearSelection) {
        if (!ValidCell(m_row, m_col))
            return;
        GetSelection(r1, c1, r2, c2);
    }
    const bool text = what == ClearEverything || what == ClearText;
    const bool format = what == ClearEverything || what == ClearFormatting;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            Cell& cell = m_cells[r][c];
            if (text)
                cell.text.clear();
            if (format) {
                // -1 lets the column's alignment apply again, and an invalid colour means that the
                // cell has none of its own.
                cell.alignment = -1;
                cell.back = QColor();
                cell.fore = QColor();
            }
        }
    }
    // An area can be empty, as the scrollable part is when all rows are fixed: with 1 row, 1 of
    // them fixed, r1 is 1 and r2 is 0. The loops then did nothing and there is nothing to tell.
    if (r1 > r2 || c1 > c2)
        return;
    InvalidateMerges();
    NotifyCells(r1, c1, r2, c2);
    NotifyLayout();
}

// ---- What the cells showed when they were loaded -----------------------------------------

void FlexGrid::MarkLoaded()
{
    MarkLoadedRows(0, m_rows - 1);
}

// Notes the present text of the data cells in these rows as the loaded one, so that CellEdited is
// false for them until the text differs. Row numbers beyond the data rows are cut off, not
// refused.
void FlexGrid::MarkLoadedRows(int row1, int row2)
{
    row1 = std::max(row1, m_fixedRows);
    row2 = std::min(row2, m_rows - 1);
    for (int r = row1; r <= row2; ++r) {
        QVector<Cell>& row = m_cells[r];
        for (int c = m_fixedCols; c < m_cols; ++c) {
            Cell& cell = row[c];
            cell.loaded = cell.text;
            cell.marked = true;
        }
    }
}

// Takes the marks away again, after which CellEdited is true for the data cells of these rows
// whatever they hold.
void FlexGrid::UnmarkLoadedRows(int row1, int row2)
{
    row1 = std::max(row1, m_fixedRows);
    row2 = std::min(row2, m_rows - 1);
    for (int r = row1; r <= row2; ++r) {
        for (Cell& cell : m_cells[r]) {
            cell.loaded.clear();
            cell.marked = false;
        }
    }
}

bool FlexGrid::IsCellMarked(int row, int col) const
{
    return IsDataCell(row, col) && m_cells[row][col].marked;
}

// Empty both for a cell that was loaded empty and for one without a mark; IsCellMarked tells the
// two apart.
QString FlexGrid::LoadedText(int row, int col) const
{
    return IsCellMarked(row, col) ? m_cells[row][col].loaded : QString();
}

bool FlexGrid::CellEdited(int row, int col) const
{
    if (!IsDataCell(row, col))
        return false;
    const Cell& cell = m_cells[row][col];
    // A cell never marked, such as one in a row added after loading, counts as edited even when
    // empty. A marked cell compares its texts, so typing the loaded text back makes it unedited
    // again.
    return !cell.marked || cell.text != cell.loaded;
}

bool FlexGrid::RowEdited(int row) const
{
    // Fixed rows and rows outside the grid are never edited; fixed columns are left out by the
    // loop.
    if (row < m_fixedRows || row >= m_rows)
        return false;
    for (int c = m_fixedCols; c < m_cols; ++c) {
        if (CellEdited(row, c))
            return true;
    }
    return false;
}

// Goes through the data rows and stops at the first edited cell, so it takes longest on a grid
// without changes.
bool FlexGrid::AnyEdited() const
{
    for (int r = m_fixedRows; r < m_rows; ++r) {
        if (RowEdited(r))
            return true;
    }
    return false;
}

// ---- Sizes -----------------------------------------------------------------------------

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return 0;
    const int own = m_colInfo[col].width;
    // A negative own width stands for the default. The minimum is applied last and to each column,
    // so with a minimum of 300 a column set to 0 is 300 wide.
    return std::max(own < 0 ? DefaultColWidth : own, m_colWidthMin);
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= m_cols)
        return;
    // Any negative width is stored as -1. The minimum is not worked into the stored value, so
    // lowering it later brings the column's own width back.
    m_colInfo[col].width = twips < 0 ? -1 : twips;
    NotifyLayout();
}

int FlexGrid::RowHeight(int row) const
{
    if (row < 0 || row >= m_rows)
        return 0;
    const int own = m_rowInfo[row].height;
    // Follows the rule of ColWidth: own height or default, then the minimum for rows.
    return std::max(own < 0 ? DefaultRowHeight : own, m_rowHeightMin);
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowInfo[row].height = twips < 0 ? -1 : twips;
    NotifyLayout();
}

void FlexGrid::SetColWidthMin(int twips)
{
    // A negative minimum becomes 0, which also keeps the widths that ColWidth returns from being
    // negative.
    m_colWidthMin = std::max(0, twips);
    NotifyLayout();
}

void FlexGrid::SetRowHeightMin(int twips)
{
    m_rowHeightMin = std::max(0, twips);
    NotifyLayout();
}

// ---- Alignment and cell formats --------------------------------------------------------

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].alignment : AlignGeneral;
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    if (col < 0 || col >= m_cols || alignment < AlignLeftTop || alignment > AlignGeneral)
        return;
    m_colInfo[col].alignment = alignment;
    NotifyLayout();
}

void FlexGrid::SetFillStyle(int fillStyle)
{
    // A value other than FillRepeat turns into FillSingle, so ForTargetCells has two cases to tell
    // apart.
    m_fillStyle = fillStyle == FillRepeat ? FillRepeat : FillSingle;
}

// Calls apply on the current cell, or on each cell of the selection with FillRepeat, and sends one
// notification for the whole range. The setters for the text, alignment and colours of the current
// cell go through here; as the text is one of them, merges are dropped when merging is on.
template <typename F>
void FlexGrid::ForTargetCells(F apply)
{
    if (!ValidCell(m_row, m_col))
        return;
    int r1 = m_row, c1 = m_col, r2 = m_row, c2 = m_col;
    if (m_fillStyle == FillRepeat)
        GetSelection(r1, c1, r2, c2);
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            apply(m_cells[r][c]);
    if (m_mergeMode != MergeNever)
        InvalidateMerges();
    NotifyCells(r1, c1, r2, c2);
}

int FlexGrid::CellAlignment() const
{
    return CellAlignmentAt(m_row, m_col);
}

void FlexGrid::SetCellAlignment(int alignment)
{
    if (alignment < AlignLeftTop || alignment > AlignGeneral)
        return;
    ForTargetCells([&](Cell& cell) { cell.alignment = alignment; });
}

QColor FlexGrid::CellBackColor() const
{
    return CellBackColorAt(m_row, m_col);
}

// An invalid colour takes the cell's own colour away, as Clear does.
void FlexGrid::SetCellBackColor(const QColor& color)
{
    ForTargetCells([&](Cell& cell) { cell.back = color; });
}

QColor FlexGrid::CellForeColor() const
{
    return CellForeColorAt(m_row, m_col);
}

void FlexGrid::SetCellForeColor(const QColor& color)
{
    ForTargetCells([&](Cell& cell) { cell.fore = color; });
}

int FlexGrid::CellAlignmentAt(int row, int col) const
{
    if (!ValidCell(row, col))
        return AlignGeneral;
    const int own = m_cells[row][col].alignment;
    // The cell's own alignment goes before the column's; -1 in the cell means it has none.
    return own >= 0 ? own : m_colInfo[col].alignment;
}

// An invalid colour means that the cell has none of its own, or that there is no such cell.
QColor FlexGrid::CellBackColorAt(int row, int col) const
{
    return ValidCell(row, col) ? m_cells[row][col].back : QColor();
}

QColor FlexGrid::CellForeColorAt(int row, int col) const
{
    return ValidCell(row, col) ? m_cells[row][col].fore : QColor();
}

// ---- Merging ---------------------------------------------------------------------------

void FlexGrid::SetMergeCells(int mode)
{
    // Stored as given: ComputeMerges takes a mode outside its range as no merging.
    m_mergeMode = mode;
    InvalidateMerges();
    NotifyLayout();
}

bool FlexGrid::MergeRow(int row) const
{
    return row >= 0 && row < m_rows && m_rowInfo[row].merge;
}

// Allows merging along this row. It has an effect only while SetMergeCells has set a merging mode,
// and then only between neighbours with equal texts.
void FlexGrid::SetMergeRow(int row, bool merge)
{
    if (row < 0 || row >= m_rows)
        return;
    m_rowInfo[row].merge = merge;
    InvalidateMerges();
    NotifyLayout();
}

bool FlexGrid::MergeCol(int col) const
{
    return col >= 0 && col < m_cols && m_colInfo[col].merge;
}

void FlexGrid::SetMergeCol(int col, bool merge)
{
    if (col < 0 || col >= m_cols)
        return;
    m_colInfo[col].merge = merge;
    InvalidateMerges();
    NotifyLayout();
}

// Just marks the merges as out of date. They are computed at the next question about them, so
// filling a whole sheet costs one computation and not one per cell.
void FlexGrid::InvalidateMerges()
{
    m_mergesValid = false;
}

// Finds the merged rectangles in two steps: first which neighbouring cells may join, to the right
// and downwards, then the rectangles that these joins fill. It is const because it fills a cache;
// the questions about merges call it first.
void FlexGrid::ComputeMerges() const
{
    if (m_mergesValid)
        return;
    m_mergesValid = true;
    m_merges.clear();
    // Done before the mode is looked at, so the index has one element per cell, all -1, even when
    // nothing merges.
    m_mergeIndex.fill(-1, m_rows * m_cols);
    const int mode = m_mergeMode;
    if (mode < MergeFree || mode > MergeFixedOnly || m_rows == 0 || m_cols == 0)
        return;

    const auto at = [this](int r, int c) { return r * m_cols + c; };
    const auto mayMerge = [&](int r, int c) {
        return mode != MergeFixedOnly || r < m_fixedRows || c < m_fixedCols;
    };
    // A merge must not cross the line between fixed and scrolling cells, since the two parts
    // scroll apart from each other.
    const auto sameRowRegion = [&](int r1, int r2) { return (r1 < m_fixedRows) == (r2 < m_fixedRows); };
    const auto sameColRegion = [&](int c1, int c2) { return (c1 < m_fixedCols) == (c2 < m_fixedCols); };
    // Empty cells never join, otherwise the blank areas of a sheet would become large merged
    // blocks.
    const auto equalTexts = [&](int r1, int c1, int r2, int c2) {
        const QString& a = m_cells[r1][c1].text;
        return !a.isEmpty() && a == m_cells[r2][c2].text;
    };

    // right[i]: the cell joins its right neighbour; down[i]: the cell joins the one below.
    std::vector<char> right(size_t(m_rows) * m_cols, 0);
    std::vector<char> down(size_t(m_rows) * m_cols, 0);
    const bool restrictRows = mode == MergeRestrictRows || mode == MergeRestrictAll;
    const bool restrictCols = mode == MergeRestrictColumns || mode == MergeRestrictAll;
    for (int r = 0; r < m_rows; ++r) {
        if (!m_rowInfo[r].merge)
            continue;
        for (int c = 0; c + 1 < m_cols; ++c) {
            if (!sameColRegion(c, c + 1) || !mayMerge(r, c) || !mayMerge(r, c + 1)
                || !equalTexts(r, c, r, c + 1))
                continue;
            // In the restricted modes a pair joins only where the pair above it has joined, unless
            // the row is the first of its region. With "A","B" above "C","C" the two Cs stay
            // apart; with "A","A" above them they join. A row above that may not merge blocks the
            // pair too. This relies on rows being visited from the top.
            if (restrictRows && r > 0 && sameRowRegion(r - 1, r) && !right[at(r - 1, c)])
                continue;
            right[at(r, c)] = 1;
        }
    }
    for (int c = 0; c < m_cols; ++c) {
        if (!m_colInfo[c].merge)
            continue;
        for (int r = 0; r + 1 < m_rows; ++r) {
            if (!sameRowRegion(r, r + 1) || !mayMerge(r, c) || !mayMerge(r + 1, c)
                || !equalTexts(r, c, r + 1, c))
                continue;
            // The same rule turned by a quarter: the pair to the left in the same two rows must
            // have joined, which needs the columns visited from left to right.
            if (restrictCols && c > 0 && sameColRegion(c - 1, c) && !down[at(r, c - 1)])
                continue;
            down[at(r, c)] = 1;
        }
    }

    // Rectangles for the view, top to bottom and left to right: as wide as the row's run,
    // then as deep as whole runs of the same width continue below.
    std::vector<char> covered(size_t(m_rows) * m_cols, 0);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            if (covered[at(r, c)])
                continue;
            int w = 1;
            while (c + w < m_cols && right[at(r, c + w - 1)] && !covered[at(r, c + w)])
                ++w;
            int h = 1;
            for (;;) {
                const int nr = r + h;
                if (nr >= m_rows)
                    break;
                bool ok = true;
                // The rectangle grows by a row only if each of its columns joins downwards into
                // that row and no cell there belongs to an earlier rectangle.
                for (int x = c; x < c + w && ok; ++x)
                    ok = down[at(nr - 1, x)] && !covered[at(nr, x)];
                // The new row must also join across the full width. Four cells that all hold "A",
                // in rows and columns that may merge, give w 2 and h 2; if one of the lower two
                // held "B", the upper pair would stay a rectangle of height 1.
                for (int x = c; x + 1 < c + w && ok; ++x)
                    ok = right[at(nr, x)];
                if (!ok)
                    break;
                ++h;
            }
            // A cell on its own is not listed and keeps -1 in the index.
            if (w * h < 2)
                continue;
            const int index = int(m_merges.size());
            // QRect takes x before y, so the column comes first here and in MergedRange.
            m_merges.append(QRect(c, r, w, h));
            for (int y = r; y < r + h; ++y) {
                for (int x = c; x < c + w; ++x) {
                    // Covered cells are passed over by the search, so rectangles never overlap and
                    // each cell has at most one index.
                    covered[at(y, x)] = 1;
                    m_mergeIndex[at(y, x)] = index;
                }
            }
        }
    }
}

QVector<QRect> FlexGrid::MergedRanges() const
{
    ComputeMerges();
    return m_merges;
}

// The merged rectangle a cell belongs to, or a rectangle of 1 by 1 for a cell that isn't merged,
// so that callers needn't treat it apart. An empty QRect comes back for a cell outside the grid.
QRect FlexGrid::MergedRange(int row, int col) const
{
    if (!ValidCell(row, col))
        return QRect();
    ComputeMerges();
    const int index = m_mergeIndex.value(row * m_cols + col, -1);
    return index >= 0 ? m_merges[index] : QRect(col, row, 1, 1);
}

// ---- Colours ---------------------------------------------------------------------------

void FlexGrid::SetBackColor(const QColor& color)
{
    m_backColor = color;
    NotifyLayout();
}

void FlexGrid::SetForeColor(const QColor& color)
{
    m_foreColor = color;
    NotifyLayout();
}

void FlexGrid::SetBackColorFixed(const QColor& color)
{
    m_backColorFixed = color;
    NotifyLayout();
}

void FlexGrid::SetForeColorFixed(const QColor& color)
{
    m_foreColorFixed = color;
    NotifyLayout();
}

void FlexGrid::SetBackColorAlternate(const QColor& color)
{
    m_backColorAlternate = color;
    NotifyLayout();
}

// ---- Current cell and selection --------------------------------------------------------

void FlexGrid::SetCurrent(int row, int col, int rowSel, int colSel, bool raiseEvents)
{
    // The edit ends while the old current cell is still in place, so an AfterEdit handler sees the
    // position the user typed at.
    CommitEdit();
    // An AfterEdit handler may have reshaped the grid under the target.
    if (!ValidCell(row, col) || !ValidCell(rowSel, colSel))
        return;
    // Compared after the commit, because a handler may have moved the current cell.
    // SelectionChanged is sent in any case, RowColChange only for a real move, and both after the
    // four fields are set.
    const bool moved = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    emit SelectionChanged();
    if (moved && raiseEvents)
        emit RowColChange();
}

// Brings the current cell and the selection's other end back into the grid after a resize. It says
// nothing when they still fit.
void FlexGrid::ClampCurrent()
{
    // With no rows the index is -1: clamping into an empty range is not allowed. Row 9 becomes 4
    // when 5 rows are left; -1 becomes 0 once there are rows again.
    const auto clamp = [](int value, int count) { return count == 0 ? -1 : std::clamp(value, 0, count - 1); };
    const int row = clamp(m_row, m_rows);
    const int col = clamp(m_col, m_cols);
    const int rowSel = clamp(m_rowSel, m_rows);
    const int colSel = clamp(m_colSel, m_cols);
    if (row == m_row && col == m_col && rowSel == m_rowSel && colSel == m_colSel)
        return;
    const bool moved = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
    emit SelectionChanged();
    if (moved)
        emit RowColChange();
}

void FlexGrid::SetRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // Setting the row alone gives up a larger selection: both of its ends go to the new cell.
    SetCurrent(row, m_col, row, m_col, true);
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= m_cols)
        return;
    SetCurrent(m_row, col, m_row, col, true);
}

void FlexGrid::SetRowSel(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    CommitEdit();
    // Tested again because the AfterEdit handler of the edit just committed may have removed rows.
    if (row >= m_rows)
        return;
    m_rowSel = row;
    emit SelectionChanged();
}

void FlexGrid::SetColSel(int col)
{
    if (col < 0 || col >= m_cols)
        return;
    CommitEdit();
    if (col >= m_cols)
        return;
    m_colSel = col;
    emit SelectionChanged();
}

// The first corner becomes the current cell and the second the other end of the selection; a
// negative second row or column repeats the first. Neither corner has to be the upper left one.
void FlexGrid::Select(int row1, int col1, int row2, int col2)
{
    if (row2 < 0)
        row2 = row1;
    if (col2 < 0)
        col2 = col1;
    if (!ValidCell(row1, col1) || !ValidCell(row2, col2))
        return;
    SetCurrent(row1, col1, row2, col2, true);
}

// Puts the two ends in order: after Select(5, 3, 2, 1) the current cell is (5, 3) and the result
// is rows 2 to 5, columns 1 to 3.
void FlexGrid::GetSelection(int& row1, int& col1, int& row2, int& col2) const
{
    row1 = std::min(m_row, m_rowSel);
    row2 = std::max(m_row, m_rowSel);
    col1 = std::min(m_col, m_colSel);
    col2 = std::max(m_col, m_colSel);
}

bool FlexGrid::IsSelected(int row, int col) const
{
    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    // In an empty grid both ends are -1, so without the validity test the cell (-1, -1) would
    // count as selected.
    return ValidCell(row, col) && row >= r1 && row <= r2 && col >= c1 && col <= c2;
}

// ---- Scrolling -------------------------------------------------------------------------

int FlexGrid::TopRow() const
{
    // With no data rows the clamp below would have its limits the wrong way round. The result is
    // then the row count, which is no row of the grid.
    if (m_rows <= m_fixedRows)
        return m_fixedRows;
    // Limited on reading, because SetRows leaves m_topRow alone when rows go away.
    return std::clamp(m_topRow, m_fixedRows, m_rows - 1);
}

void FlexGrid::SetTopRow(int row)
{
    if (m_rows <= m_fixedRows)
        return;
    m_topRow = std::clamp(row, m_fixedRows, m_rows - 1);
    // Column -1 asks for no sideways scrolling. The last argument sets this request, for a row at
    // the top, apart from the one ShowCell sends for a cell to be seen.
    emit ScrollRequested(m_topRow, -1, true);
}

void FlexGrid::ShowCell(int row, int col)
{
    if (!ValidCell(row, col))
        return;
    // With nobody to ask what is visible, the grid keeps the top row itself. It moves it upwards
    // only, as RowIsVisible then takes each row from the top one on as visible unless hidden.
    if (!m_rowVisibleQuery && row >= m_fixedRows && row < TopRow())
        m_topRow = row;
    emit ScrollRequested(row, col, false);
}

bool FlexGrid::RowIsVisible(int row) const
{
    if (row < 0 || row >= m_rows)
        return false;
    // When a query function is set, its answer is final; the rule below is for a grid without one.
    if (m_rowVisibleQuery)
        return m_rowVisibleQuery(row);
    if (IsRowHidden(row))
        return false;
    return row < m_fixedRows || row >= TopRow();
}

// ---- Search, clipboard text, sorting ---------------------------------------------------

int FlexGrid::FindRow(const QString& text, int startRow, int col, bool caseSensitive, bool fullMatch) const
{
    if (col < 0 || col >= m_cols)
        return -1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // A negative start means the first data row. A start of 0 searches the fixed rows as well.
    for (int r = startRow < 0 ? m_fixedRows : startRow; r < m_rows; ++r) {
        const QString& cell = m_cells[r][col].text;
        // Without fullMatch the cell need only begin with the text: "ab" finds "Abc" when case
        // doesn't count.
        if (fullMatch ? cell.compare(text, cs) == 0 : cell.startsWith(text, cs))
            return r;
    }
    return -1;
}

// The texts of the selection with tabs between columns and a carriage return between rows, none
// after the last: two by two cells give a, tab, b, return, c, tab, d. SetClip reads this form
// back.
QString FlexGrid::Clip() const
{
    if (!ValidCell(m_row, m_col))
        return QString();
    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    QStringList lines;
    for (int r = r1; r <= r2; ++r) {
        QStringList cells;
        for (int c = c1; c <= c2; ++c)
            cells << m_cells[r][c].text;
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\r'));
}

void FlexGrid::SetClip(const QString& text)
{
    if (!ValidCell(m_row, m_col))
        return;
    CommitEdit();
    QString normal = text;
    // The pair goes first: replacing line feeds alone before it would leave two returns for one
    // line end, and so an empty row between the lines.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    normal.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList lines = normal.split(QLatin1Char('\r'));
    // A line end after the last row doesn't start a new one. A single empty line is kept, so an
    // empty text empties one cell.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();

    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    // With one cell selected the text spreads from there as far as it reaches or the grid goes.
    // With a larger selection, what lies beyond it is dropped.
    if (r1 == r2 && c1 == c2) {
        r2 = m_rows - 1;
        c2 = m_cols - 1;
    }
    int lastRow = r1, lastCol = c1;
    for (int i = 0; i < lines.size() && r1 + i <= r2; ++i) {
        const QStringList cells = lines[i].split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && c1 + j <= c2; ++j) {
            // Written directly and told once after the loop, not per cell as SetTextMatrix would.
            // Cells for which a shorter line has no text keep theirs.
            m_cells[r1 + i][c1 + j].text = cells[j];
            lastCol = std::max(lastCol, c1 + j);
        }
        lastRow = r1 + i;
    }
    InvalidateMerges();
    NotifyCells(r1, c1, lastRow, lastCol);
    if (m_mergeMode != MergeNever)
        NotifyLayout();
}

int FlexGrid::ColSort(int col) const
{
    return col >= 0 && col < m_cols ? m_colInfo[col].sort : SortNone;
}

void FlexGrid::SetColSort(int col, int order)
{
    if (col < 0 || col >= m_cols)
        return;
    // Only remembers the order; it is used when Sort is called with SortUseColSort.
    m_colInfo[col].sort = order;
}

void FlexGrid::Sort(int order)
{
    if (!ValidCell(m_row, m_col))
        return;
    CommitEdit();
    int r1, c1, r2, c2;
    GetSelection(r1, c1, r2, c2);
    // A selection within one row means sorting all data rows; several selected rows are sorted
    // among themselves. The selected columns are the keys in either case, the leftmost first.
    if (r1 == r2) {
        r1 = m_fixedRows;
        r2 = m_rows - 1;
    }
    r1 = std::max(r1, m_fixedRows);
    if (r2 - r1 < 1)
        return;

    // Each key column's order and cell texts (by row - r1).
    std::vector<int> orders;
    std::vector<std::vector<const QString*>> texts;
    const QVector<QVector<Cell>>& cellRows = m_cells;  // read only: no copy-on-write checks
    for (int c = c1; c <= c2; ++c) {
        const int o = order == SortUseColSort ? m_colInfo[c].sort : order;
        // Such a column gives no key but still moves with its row.
        if (o == SortNone || o == 9 || o == SortUseColSort)
            continue;
        std::vector<const QString*> column;
        column.reserve(r2 - r1 + 1);
        // Pointers into the cells: nothing may write or move the rows until the order is found.
        for (int r = r1; r <= r2; ++r)
            column.push_back(&cellRows[r][c].text);
        orders.push_back(o);
        texts.push_back(std::move(column));
    }
    if (orders.empty())
        return;

    // Shared by the grids of a thread, so a second grid filled with the same texts can take the
    // order as well.
    static thread_local SortMemo memo;
    const std::vector<int>* known = memo.Find(orders, texts);
    if (!known)
        known = &memo.Keep(orders, texts, SortedRows(orders, texts));
    const std::vector<int>& items = *known;  // by row - r1

    // Rows already in order are left untouched, which spares moving each of them out and back.
    bool moved = false;
    for (int i = 0; i < int(items.size()) && !moved; ++i)
        moved = items[i] != i;
    if (moved) {
        // The rows' storage taken once, not checked for sharing row by row.
        QVector<Cell>* const rows = m_cells.data() + r1;
        RowInfo* const info = m_rowInfo.data() + r1;
        std::vector<QVector<Cell>> cells;
        std::vector<int> heights;
        cells.reserve(items.size());
        heights.reserve(items.size());
        // items[i] is the old place of the row that goes to place i: with {2, 0, 1} the third row
        // comes first. The rows are taken out completely before any is put back, or a row not yet
        // moved would be overwritten. Each index occurs once, so none is lost.
        for (int i : items) {
            cells.push_back(std::move(rows[i]));
            heights.push_back(info[i].height);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            rows[i] = std::move(cells[i]);
            // The height travels with its row, as formats and load marks do inside the cells. The
            // row's merge flag stays at its place, and so does the current cell.
            info[i].height = heights[i];
        }
    }
    InvalidateMerges();
    // Whole rows have moved, so the range covers each column and not just the keys.
    NotifyCells(r1, 0, r2, m_cols - 1);
    NotifyLayout();
}

// ---- Editing ---------------------------------------------------------------------------

void FlexGrid::SetEditable(int mode)
{
    // Any value but the two editing modes turns editing off.
    m_editable = (mode == EditKeyboard || mode == EditKeyboardMouse) ? mode : EditNone;
}

void FlexGrid::SetComboList(const QString& list)
{
    m_comboList = list;
}

QStringList FlexGrid::ComboEntries(const QString& list)
{
    if (list.isEmpty())
        return {};
    // Empty parts are kept, so a list that starts with a bar, such as "|a|b", has an empty first
    // entry; ComboAcceptsTyping reads that same bar as leave to type.
    return list.split(QLatin1Char('|'));
}

bool FlexGrid::ComboAcceptsTyping(const QString& list)
{
    return list.startsWith(QLatin1Char('|'));
}

void FlexGrid::EditCell()
{
    if (m_editing || m_editable == EditNone)
        return;
    // Remembered so that a move made by a BeforeEdit handler can be noticed below.
    const int row = m_row;
    const int col = m_col;
    if (!IsDataCell(row, col))
        return;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    // A handler may also have moved the cell, locked it or opened the editor itself.
    if (cancel || m_editing || m_editable == EditNone || row != m_row || col != m_col)
        return;
    // The editor's state is complete before EditStarted goes out. The typed text is kept apart in
    // m_editText and reaches the cell only through EndEdit.
    m_editing = true;
    m_editRow = row;
    m_editCol = col;
    m_editText = m_cells[row][col].text;
    emit EditStarted(row, col);
}

void FlexGrid::SetEditText(const QString& text)
{
    if (!m_editing)
        return;
    m_editText = text;
    emit EditTextSet(text);
}

// Lets the KeyPressEdit handlers see the key and returns it as they left it; 0 makes the callers
// ignore it.
int FlexGrid::RaiseKeyPressEdit(int keyAscii)
{
    if (!m_editing)
        return keyAscii;
    emit KeyPressEdit(m_editRow, m_editCol, keyAscii);
    return keyAscii;
}

// Control codes, 127 and numbers beyond Unicode give no text. The code is taken as UTF-32, so 65
// gives "A" and a code above 0xFFFF becomes a surrogate pair.
QString FlexGrid::KeyText(int keyAscii)
{
    if (keyAscii < 32 || keyAscii == 127 || keyAscii > 0x10FFFF)
        return QString();
    const char32_t code = char32_t(keyAscii);
    return QString::fromUcs4(&code, 1);
}

bool FlexGrid::IsNumberText(const QString& text)
{
    // The same test that sorting uses, so a text passes here just when a generic sort would
    // compare it as a number.
    double value = 0;
    return ReadNumber(text, value);
}

int FlexGrid::SendEditKey(int keyAscii)
{
    if (!m_editing)
        return 0;
    const int key = RaiseKeyPressEdit(keyAscii);
    // A handler may have closed the editor, and then there is no text left to change.
    if (!m_editing)
        return key;
    switch (key) {
    case 0:
        break;
    case 8:
        // On an empty text this is left(-1), for which Qt returns the whole text, still empty.
        SetEditText(m_editText.left(m_editText.size() - 1));
        break;
    case 13:
        CommitEdit();
        break;
    case 27:
        CancelEdit();
        break;
    default:
        SetEditText(m_editText + KeyText(key));
        break;
    }
    return key;
}

// Does nothing without an open editor, so methods that change the grid can call it without asking
// first.
void FlexGrid::CommitEdit()
{
    EndEdit(true, true);
}

void FlexGrid::CancelEdit()
{
    EndEdit(false, true);
}

void FlexGrid::EndEdit(bool commit, bool notifyView)
{
    if (!m_editing)
        return;
    // Cleared before any signal: a handler that moves the current cell or resizes the grid calls
    // CommitEdit again, which now returns at once instead of ending the same edit twice.
    m_editing = false;
    // Copies, so AfterEdit names the right cell even when a listener to the cell's change has
    // opened the editor elsewhere.
    const int row = m_editRow;
    const int col = m_editCol;
    if (notifyView)
        emit EditEnded();
    if (!commit)
        return;
    // Does nothing when the cell has gone meanwhile or its text is the same; AfterEdit is sent in
    // those cases too.
    SetTextMatrix(row, col, m_editText);
    emit AfterEdit(row, col);
}

// ---- User actions ----------------------------------------------------------------------

void FlexGrid::UserMoveTo(int row, int col)
{
    if (!ValidCell(row, col))
        return;
    SetCurrent(row, col, row, col, true);
}

// Moves the far end of the selection and leaves the current cell, so RowColChange is not sent.
void FlexGrid::UserExtendTo(int row, int col)
{
    if (!ValidCell(row, col))
        return;
    CommitEdit();
    // The target is tested again, as the commit may have led a handler to shrink the grid.
    if (!ValidCell(row, col))
        return;
    m_rowSel = row;
    m_colSel = col;
    emit SelectionChanged();
}

void FlexGrid::UserClick()
{
    emit Click();
}

void FlexGrid::UserDblClick(bool openEditor)
{
    emit DblClick();
    // Asked after the signal, whose handler may have changed the edit mode or opened the editor
    // itself. With EditKeyboard a double click doesn't open it.
    if (openEditor && m_editable == EditKeyboardMouse && !m_editing)
        EditCell();
}

int FlexGrid::UserKeyDown(int keyCode, int shift)
{
    emit KeyDown(keyCode, shift);
    // The key as the handlers left it, so the caller can go on with a replaced one.
    return keyCode;
}

// Passes a typed key to the open editor, or opens it with that key. True means the key was used
// here and the caller should do nothing more with it.
bool FlexGrid::UserTypeKey(int keyAscii)
{
    if (m_editing) {
        SendEditKey(keyAscii);
        return true;
    }
    if (m_editable == EditNone)
        return false;
    EditCell();
    // EditCell opens nothing on a fixed cell or when a BeforeEdit handler refuses; the key then
    // stays with the caller.
    if (!m_editing)
        return false;
    // The first key replaces the text the editor opened with, as a key typed over the
    // editor's whole selected text does.
    const int key = RaiseKeyPressEdit(keyAscii);
    if (!m_editing)
        return true;
    switch (key) {
    case 0:
        break;
    case 8:
        // Backspace as the first key empties the whole text, while SendEditKey takes away one
        // character.
        SetEditText(QString());
        break;
    case 13:
        CommitEdit();
        break;
    case 27:
        CancelEdit();
        break;
    default:
        SetEditText(KeyText(key));
        break;
    }
    return true;
}

// Turns Qt's key numbers into Windows virtual-key codes, the numbers that KeyDown handlers are
// given.
int FlexGrid::KeyCodeFromQt(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Asterisk: return 106;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    // The punctuation in this switch must be caught before the range test further down, which
    // would return the character's own code: for the point that is 46, the number used here for
    // Delete.
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Slash: return 191;
    default: break;
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;  // the same codes
    // The function keys follow one another in both systems: F1 is 112 and F5 is 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    if (qtKey > 32 && qtKey < 127)
        return qtKey;  // other characters: their own code
    // 0 stands for a key that has no code here.
    return 0;
}

int FlexGrid::ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
    // One bit for each key, so they add up: Shift with Ctrl gives 3, Shift with Alt gives 5.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier)
        shift |= 1;
    if (modifiers & Qt::ControlModifier)
        shift |= 2;
    if (modifiers & Qt::AltModifier)
        shift |= 4;
    return shift;
}

// ---- Visibility, batch changes, printing -----------------------------------------------

void FlexGrid::SetVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    emit VisibleChanged(visible);
}

void FlexGrid::SetRedraw(bool redraw)
{
    if (redraw == m_redraw)
        return;
    m_redraw = redraw;
    // Signals held back while redrawing was off are not sent later. This single one stands for
    // them, so listeners must read everything anew on it.
    if (redraw)
        emit LayoutChanged();
}

bool FlexGrid::QueryPageBreak(int row) const
{
    // A break is allowed before the handler is asked, so without a handler each row may break.
    bool mayBreak = true;
    if (m_pageBreakHandler)
        m_pageBreakHandler(row, mayBreak);
    return mayBreak;
}

// ---- Notifications ---------------------------------------------------------------------

void FlexGrid::NotifyCells(int row1, int col1, int row2, int col2)
{
    // Redrawing off silences the two Notify methods alone; signals about size, selection and
    // editing still go out at once.
    if (m_redraw)
        emit CellsChanged(row1, col1, row2, col2);
}

void FlexGrid::NotifyLayout()
{
    if (m_redraw)
        emit LayoutChanged();
}

}  // namespace tlm
