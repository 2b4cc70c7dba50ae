// The grid model without a window: shape, texts, sizes, clear, clip text, sort, search,
// selection, merges, combo lists and the edit events.
#include "platform/FlexGrid.h"

#include <gtest/gtest.h>

#include <QRect>
#include <QStringList>

#include <algorithm>
#include <ostream>

using namespace tlm;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

static void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace {

// A grid of the given shape whose cell (r, c) reads "r,c".
void Fill(FlexGrid& grid, int rows, int cols, int fixedRows, int fixedCols)
{
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    grid.SetRows(rows);
    grid.SetCols(cols);
    grid.SetFixedRows(fixedRows);
    grid.SetFixedCols(fixedCols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
}

QStringList Column(const FlexGrid& grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// Records the grid's events in the order they come.
struct EventLog {
    QStringList events;
    explicit EventLog(FlexGrid& grid)
    {
        QObject::connect(&grid, &FlexGrid::RowColChange, [this, &grid] {
            events << QStringLiteral("RowColChange %1,%2").arg(grid.Row()).arg(grid.Col());
        });
        QObject::connect(&grid, &FlexGrid::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(&grid, &FlexGrid::DblClick, [this] { events << QStringLiteral("DblClick"); });
        QObject::connect(&grid, &FlexGrid::BeforeEdit, [this](int r, int c, bool&) {
            events << QStringLiteral("BeforeEdit %1,%2").arg(r).arg(c);
        });
        QObject::connect(&grid, &FlexGrid::KeyPressEdit, [this](int, int, int& key) {
            events << QStringLiteral("KeyPressEdit %1").arg(key);
        });
        QObject::connect(&grid, &FlexGrid::AfterEdit, [this, &grid](int r, int c) {
            events << QStringLiteral("AfterEdit %1,%2 %3").arg(r).arg(c).arg(grid.TextMatrix(r, c));
        });
    }
};

}  // namespace

TEST(FlexGridShape, NewGridAndShapeRules)
{
    FlexGrid grid;
    EXPECT_EQ(grid.Rows(), 50);
    EXPECT_EQ(grid.Cols(), 10);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 1);

    grid.SetRows(3);
    grid.SetFixedRows(2);
    grid.SetTextMatrix(2, 3, QStringLiteral("kept"));
    grid.SetRows(5);  // growing keeps texts
    EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("kept"));
    EXPECT_EQ(grid.TextMatrix(4, 3), QString());

    grid.SetRows(1);  // below the fixed rows: they shrink with the grid
    EXPECT_EQ(grid.FixedRows(), 1);
    grid.SetFixedRows(4);  // more fixed rows than rows: the grid grows
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.FixedRows(), 4);

    // A grid of only fixed rows has no data cell; the current row stays inside the grid.
    EXPECT_FALSE(grid.IsDataCell(3, 3));
    EXPECT_LT(grid.Row(), grid.Rows());
}

TEST(FlexGridShape, OutsideTheGridIsHarmless)
{
    FlexGrid grid;
    Fill(grid, 3, 3, 1, 1);
    grid.SetTextMatrix(3, 0, QStringLiteral("x"));
    grid.SetTextMatrix(-1, 0, QStringLiteral("x"));
    grid.SetColWidth(7, 100);
    grid.SetRowHeight(-2, 100);
    grid.Select(5, 5);
    EXPECT_EQ(grid.TextMatrix(3, 0), QString());
    EXPECT_EQ(grid.TextMatrix(0, -1), QString());
    EXPECT_EQ(grid.ColWidth(9), 0);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.FindRow(QStringLiteral("1,1"), -1, 9), -1);

    grid.SetRows(0);
    EXPECT_EQ(grid.Row(), -1);
    EXPECT_EQ(grid.Clip(), QString());
    grid.Sort(FlexGrid::SortGenericAscending);
    grid.SetClip(QStringLiteral("a"));
    grid.Clear(FlexGrid::ClearSelection);
    grid.EditCell();
    EXPECT_FALSE(grid.IsEditing());
}

TEST(FlexGridSizes, WidthsHeightsAndMinimums)
{
    FlexGrid grid;
    EXPECT_EQ(grid.ColWidth(1), FlexGrid::DefaultColWidth);
    grid.SetColWidth(1, 2000);
    EXPECT_EQ(grid.ColWidth(1), 2000);
    grid.SetColWidth(1, -1);
    EXPECT_EQ(grid.ColWidth(1), FlexGrid::DefaultColWidth);

    // A height of 0 hides the row only while the minimum allows it; the row keeps its own
    // height, so lowering the minimum later hides it.
    grid.SetRowHeightMin(350);
    grid.SetRowHeight(2, 0);
    EXPECT_EQ(grid.RowHeight(2), 350);
    EXPECT_FALSE(grid.IsRowHidden(2));
    grid.SetRowHeightMin(0);
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_TRUE(grid.IsRowHidden(2));

    grid.SetColWidthMin(500);
    grid.SetColWidth(3, 0);
    EXPECT_EQ(grid.ColWidth(3), 500);
    grid.SetColWidthMin(0);
    EXPECT_TRUE(grid.IsColHidden(3));
}

TEST(FlexGridClear, WhereAndWhat)
{
    FlexGrid grid;
    Fill(grid, 4, 3, 1, 1);
    grid.Select(2, 1, 3, 2);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellBackColor(Qt::red);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    grid.Select(0, 0);
    grid.SetCellBackColor(Qt::blue);

    // Formatting only: texts stay.
    grid.Select(2, 1);
    grid.Clear(FlexGrid::ClearSelection, FlexGrid::ClearFormatting);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2,1"));
    EXPECT_FALSE(grid.CellBackColorAt(2, 1).isValid());
    EXPECT_EQ(grid.CellBackColorAt(3, 2), QColor(Qt::red));

    // The scrollable area: every non-fixed cell loses text and formatting; fixed rows and
    // fixed columns keep theirs.
    grid.Clear(FlexGrid::ClearScrollable);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const bool fixed = r == 0 || c == 0;
            EXPECT_EQ(grid.TextMatrix(r, c).isEmpty(), !fixed) << r << "," << c;
        }
    }
    EXPECT_FALSE(grid.CellBackColorAt(3, 2).isValid());
    EXPECT_EQ(grid.CellAlignmentAt(3, 2), FlexGrid::AlignGeneral);
    EXPECT_EQ(grid.CellBackColorAt(0, 0), QColor(Qt::blue));

    grid.Clear();
    EXPECT_EQ(grid.TextMatrix(0, 0), QString());
    EXPECT_FALSE(grid.CellBackColorAt(0, 0).isValid());
}

TEST(FlexGridFormat, FillStyleAppliesToSelectionOrCurrentCell)
{
    FlexGrid grid;
    Fill(grid, 5, 3, 1, 1);
    grid.SetColAlignment(1, FlexGrid::AlignCenterCenter);
    grid.Select(1, 0, 4, 0);
    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetCellAlignment(FlexGrid::AlignLeftCenter);
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(grid.CellAlignmentAt(r, 0), FlexGrid::AlignLeftCenter);
    EXPECT_EQ(grid.CellAlignmentAt(0, 0), FlexGrid::AlignGeneral);
    EXPECT_EQ(grid.CellAlignmentAt(2, 1), FlexGrid::AlignCenterCenter);  // the column's

    grid.SetFillStyle(FlexGrid::FillSingle);
    grid.Select(1, 1, 4, 2);
    grid.SetCellForeColor(Qt::green);
    EXPECT_EQ(grid.CellForeColorAt(1, 1), QColor(Qt::green));
    EXPECT_FALSE(grid.CellForeColorAt(2, 2).isValid());

    grid.SetFillStyle(FlexGrid::FillRepeat);
    grid.SetText(QStringLiteral("all"));
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("all"));
    EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("0,2"));
}

TEST(FlexGridSelection, NormalisedAndEvents)
{
    FlexGrid grid;
    Fill(grid, 6, 5, 1, 1);
    EventLog log(grid);

    grid.Select(4, 3, 2, 1);  // selected upwards and leftwards
    EXPECT_EQ(grid.Row(), 4);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.RowSel(), 2);
    EXPECT_EQ(grid.ColSel(), 1);
    int r1, c1, r2, c2;
    grid.GetSelection(r1, c1, r2, c2);
    EXPECT_EQ(QRect(QPoint(c1, r1), QPoint(c2, r2)), QRect(QPoint(1, 2), QPoint(3, 4)));
    EXPECT_TRUE(grid.IsSelected(3, 2));
    EXPECT_FALSE(grid.IsSelected(5, 2));

    grid.Select(4, 3, 4, 4);  // same current cell: no event
    grid.SetRowSel(5);        // extending: no event
    grid.SetRow(1);           // collapses the selection
    EXPECT_EQ(grid.RowSel(), 1);
    EXPECT_EQ(grid.ColSel(), 3);
    grid.Select(0, 0);
    EXPECT_EQ(log.events,
              QStringList({QStringLiteral("RowColChange 4,3"), QStringLiteral("RowColChange 1,3"),
                           QStringLiteral("RowColChange 0,0")}));

    // Shrinking the grid under the current cell moves it inside.
    grid.Select(5, 4);
    grid.SetRows(3);
    EXPECT_EQ(grid.Row(), 2);
}

TEST(FlexGridClip, CopyTextAndPaste)
{
    FlexGrid grid;
    Fill(grid, 5, 4, 1, 1);
    grid.Select(1, 1, 2, 3);
    const QString block = grid.Clip();
    EXPECT_EQ(block, QStringLiteral("1,1\t1,2\t1,3\r2,1\t2,2\t2,3"));

    // Round trip into a selection of the same shape.
    grid.Select(3, 1, 4, 3);
    grid.SetClip(block);
    grid.Select(3, 1, 4, 3);
    EXPECT_EQ(grid.Clip(), block);

    // Pasting from a single cell runs as far as the text reaches and stops at the edge.
    grid.Select(4, 2);
    grid.SetClip(QStringLiteral("a\tb\tc\r\nd\te\tf\r\n"));
    EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("a"));
    EXPECT_EQ(grid.TextMatrix(4, 3), QStringLiteral("b"));
    EXPECT_EQ(grid.Rows(), 5);
    EXPECT_EQ(grid.Cols(), 4);

    // A larger selection bounds the paste; cells the text does not reach keep theirs.
    Fill(grid, 5, 4, 1, 1);
    grid.Select(1, 1, 2, 2);
    grid.SetClip(QStringLiteral("x\ty\tz\nw"));
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("y"));
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("1,3"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("w"));
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2,2"));

    // Empty cells survive the round trip.
    grid.Select(3, 1, 3, 3);
    grid.SetClip(QStringLiteral("\t\tq"));
    EXPECT_EQ(grid.Clip(), QStringLiteral("\t\tq"));
}

TEST(FlexGridSort, GenericNumbersTextAndStability)
{
    FlexGrid grid;
    Fill(grid, 8, 2, 1, 1);
    const QStringList keys = {QStringLiteral("title"), QStringLiteral("10"), QStringLiteral("9"),
                              QStringLiteral("b"),     QStringLiteral("A"),  QStringLiteral("9"),
                              QStringLiteral(" 2 "),   QStringLiteral("1.5")};
    for (int r = 0; r < 8; ++r)
        grid.SetTextMatrix(r, 1, keys[r]);
    grid.SetRowHeight(2, 600);  // travels with its row

    grid.SetColSort(1, FlexGrid::SortGenericAscending);
    grid.Select(1, 1, 7, 1);
    grid.Sort(FlexGrid::SortUseColSort);
    EXPECT_EQ(Column(grid, 1), QStringList({QStringLiteral("title"), QStringLiteral("1.5"), QStringLiteral(" 2 "),
                                            QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("10"),
                                            QStringLiteral("A"), QStringLiteral("b")}));
    // The two 9s keep their order (rows 2 and 5 before the sort).
    EXPECT_EQ(grid.TextMatrix(3, 0), QStringLiteral("2,0"));
    EXPECT_EQ(grid.TextMatrix(4, 0), QStringLiteral("5,0"));
    EXPECT_EQ(grid.RowHeight(3), 600);
    EXPECT_EQ(grid.RowHeight(4), FlexGrid::DefaultRowHeight);

    // Text order puts "10" before "9"; descending reverses; a one-row selection sorts all
    // scrollable rows and never the fixed row.
    grid.Select(2, 1);
    grid.Sort(FlexGrid::SortStringDescending);
    EXPECT_EQ(Column(grid, 1), QStringList({QStringLiteral("title"), QStringLiteral("b"), QStringLiteral("A"),
                                            QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("10"),
                                            QStringLiteral("1.5"), QStringLiteral(" 2 ")}));
}

TEST(FlexGridSort, GenericReadsSignsLeadingZerosAndLongNumbers)
{
    // Whole numbers, signed ones and those past fifteen digits all sort by value.
    const QStringList keys = {QStringLiteral("title"), QStringLiteral("1234567890123456"), QStringLiteral(" 007"),
                              QStringLiteral("+3"),    QStringLiteral("-12"),              QStringLiteral("2.5"),
                              QStringLiteral("-0"),    QStringLiteral("123456789012345"),  QStringLiteral("-3 "),
                              QStringLiteral("1234567890123455")};
    FlexGrid grid;
    Fill(grid, int(keys.size()), 2, 1, 1);
    for (int r = 0; r < keys.size(); ++r)
        grid.SetTextMatrix(r, 1, keys[r]);
    grid.Select(1, 1, int(keys.size()) - 1, 1);
    grid.Sort(FlexGrid::SortGenericAscending);
    EXPECT_EQ(Column(grid, 1),
              QStringList({QStringLiteral("title"), QStringLiteral("-12"), QStringLiteral("-3 "), QStringLiteral("-0"),
                           QStringLiteral("2.5"), QStringLiteral("+3"), QStringLiteral(" 007"),
                           QStringLiteral("123456789012345"), QStringLiteral("1234567890123455"),
                           QStringLiteral("1234567890123456")}));
}

TEST(FlexGridSort, OrdersWithoutCaseAsQtFoldsTexts)
{
    // Texts that are no numbers, in the order Qt's case-insensitive comparison gives (case
    // folded, by code unit, a text before the longer one it begins): ASCII letters against
    // the marks between 'Z' and 'a', prefixes, and characters past ASCII, some of which fold
    // to an ASCII letter (the Kelvin sign to "k") or fold at all (an accented capital).
    const QStringList keys = {QStringLiteral("title"),
                              QStringLiteral("b"),
                              QStringLiteral("_b"),
                              QStringLiteral("Zeta"),
                              QStringLiteral("zet"),
                              QStringLiteral("ZET"),
                              QString::fromUtf8("\xE2\x84\xAA" "ey"),  // Kelvin sign, "ey"
                              QStringLiteral("KEY"),
                              QStringLiteral("kex"),
                              QString::fromUtf8("\xC3\x89t\xC3\xA9"),  // "Été"
                              QString::fromUtf8("\xC3\xA9t\xC3\xA9s"),  // "étés"
                              QStringLiteral("Et"),
                              QStringLiteral("[x]"),
                              QStringLiteral("a b"),
                              QStringLiteral("A"),
                              QStringLiteral("")};
    for (const int order : {int(FlexGrid::SortGenericAscending), int(FlexGrid::SortStringNoCaseAscending),
                            int(FlexGrid::SortStringNoCaseDescending)}) {
        SCOPED_TRACE(order);
        FlexGrid grid;
        Fill(grid, int(keys.size()), 2, 1, 1);
        for (int r = 0; r < keys.size(); ++r)
            grid.SetTextMatrix(r, 1, keys[r]);
        grid.Select(1, 1);
        grid.Sort(order);
        QStringList expected = keys.mid(1);
        const bool descending = order == FlexGrid::SortStringNoCaseDescending;
        std::stable_sort(expected.begin(), expected.end(), [descending](const QString& a, const QString& b) {
            const int cmp = a.compare(b, Qt::CaseInsensitive);
            return descending ? cmp > 0 : cmp < 0;
        });
        EXPECT_EQ(Column(grid, 1).mid(1), expected);
    }
}

TEST(FlexGridSort, LaterSortsOfTheSameKeysOnly)
{
    // A sort that follows another of the same texts in another grid: the same key texts in
    // the same order sort alike, their rows moving whole in the grid sorted now; one changed
    // text, the same texts in another order, another sort order or one row more are sorted
    // anew.
    const auto list = [](std::initializer_list<const char*> texts) {
        QStringList out;
        for (const char* text : texts)
            out << QString::fromLatin1(text);
        return out;
    };
    const QStringList first = list({"delta", "Alpha", "charlie", "bravo", "echo"});
    struct Case {
        const char* name;
        QStringList keys;  // rows 1 on
        int order;
        QStringList expected;
    };
    const Case cases[] = {
        {"same texts", first, FlexGrid::SortStringNoCaseAscending,
         list({"Alpha", "bravo", "charlie", "delta", "echo"})},
        {"one text changed", list({"delta", "Alpha", "charlie", "bravo", "atlas"}), FlexGrid::SortStringNoCaseAscending,
         list({"Alpha", "atlas", "bravo", "charlie", "delta"})},
        {"same texts in another order", list({"echo", "bravo", "charlie", "Alpha", "delta"}),
         FlexGrid::SortStringNoCaseAscending, list({"Alpha", "bravo", "charlie", "delta", "echo"})},
        {"another sort order", first, FlexGrid::SortStringNoCaseDescending,
         list({"echo", "delta", "charlie", "bravo", "Alpha"})},
        {"one row more", first + list({"aardvark"}), FlexGrid::SortStringNoCaseAscending,
         list({"aardvark", "Alpha", "bravo", "charlie", "delta", "echo"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid earlier;
        Fill(earlier, int(first.size()) + 1, 2, 1, 1);
        for (int r = 1; r <= first.size(); ++r)
            earlier.SetTextMatrix(r, 1, first[r - 1]);
        earlier.Select(1, 1);
        earlier.Sort(FlexGrid::SortStringNoCaseAscending);

        FlexGrid grid;
        const int rows = int(c.keys.size()) + 1;
        Fill(grid, rows, 2, 1, 1);
        for (int r = 1; r < rows; ++r)
            grid.SetTextMatrix(r, 1, c.keys[r - 1]);
        grid.Select(1, 1);
        grid.Sort(c.order);
        EXPECT_EQ(Column(grid, 1).mid(1), c.expected);
        for (int r = 1; r < rows; ++r)
            EXPECT_EQ(grid.TextMatrix(r, 0), QStringLiteral("%1,0").arg(c.keys.indexOf(grid.TextMatrix(r, 1)) + 1));
    }
}

TEST(FlexGridSort, SeveralKeyColumnsAndPartialRange)
{
    FlexGrid grid;
    grid.SetFixedCols(0);
    grid.SetRows(6);
    grid.SetCols(2);
    const char* data[][2] = {{"h", "h"}, {"2", "b"}, {"1", "z"}, {"2", "a"}, {"1", "y"}, {"0", "x"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 2; ++c)
            grid.SetTextMatrix(r, c, QString::fromLatin1(data[r][c]));
    grid.Select(1, 0, 4, 1);  // rows 1-4 only, keys column 0 then 1
    grid.Sort(FlexGrid::SortGenericAscending);
    QStringList rows;
    for (int r = 0; r < 6; ++r)
        rows << grid.TextMatrix(r, 0) + grid.TextMatrix(r, 1);
    EXPECT_EQ(rows, QStringList({QStringLiteral("hh"), QStringLiteral("1y"), QStringLiteral("1z"),
                                 QStringLiteral("2a"), QStringLiteral("2b"), QStringLiteral("0x")}));
}

TEST(FlexGridSort, NumericOrderReadsTextsAsZeroAndSortedRowsStay)
{
    struct Case {
        const char* name;
        int order;
        QStringList keys;      // rows 1-5
        QStringList expected;  // rows 1-5 after the sort
    };
    const Case cases[] = {
        {"numeric ascending", FlexGrid::SortNumericAscending,
         {QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral(" 2.5")},
         {QStringLiteral("-1"), QStringLiteral("x"), QStringLiteral("0"), QStringLiteral(" 2.5"), QStringLiteral("3")}},
        {"numeric descending", FlexGrid::SortNumericDescending,
         {QStringLiteral("x"), QStringLiteral("7"), QStringLiteral(""), QStringLiteral("12"), QStringLiteral("0")},
         {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("x"), QStringLiteral(""), QStringLiteral("0")}},
        {"already in order", FlexGrid::SortGenericAscending,
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("a")},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("a")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid grid;
        Fill(grid, 6, 2, 1, 1);
        for (int r = 1; r < 6; ++r)
            grid.SetTextMatrix(r, 1, c.keys[r - 1]);
        grid.SetRowHeight(3, 600);
        grid.Select(1, 1);
        grid.Sort(c.order);
        EXPECT_EQ(Column(grid, 1).mid(1), c.expected);
        // Each row's other cells and height travel with it.
        for (int r = 1; r < 6; ++r) {
            const int from = int(c.keys.indexOf(grid.TextMatrix(r, 1))) + 1;
            if (c.keys.count(grid.TextMatrix(r, 1)) == 1) {
                EXPECT_EQ(grid.TextMatrix(r, 0), QStringLiteral("%1,0").arg(from));
                EXPECT_EQ(grid.RowHeight(r), from == 3 ? 600 : FlexGrid::DefaultRowHeight);
            }
        }
    }
}

TEST(FlexGridFind, FindRowMatching)
{
    FlexGrid grid;
    Fill(grid, 6, 2, 1, 1);
    const QStringList texts = {QStringLiteral("Port"), QStringLiteral("201"), QStringLiteral("2010"),
                               QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("201")};
    for (int r = 0; r < 6; ++r)
        grid.SetTextMatrix(r, 1, texts[r]);

    struct Case {
        const char* text;
        int start;
        bool caseSensitive;
        bool fullMatch;
        int expected;
    };
    const Case cases[] = {
        {"201", -1, true, true, 1},   {"201", 2, true, true, 5},    {"2010", -1, true, true, 2},
        {"ABC", -1, true, true, 4},   {"ABC", -1, false, true, 3},  {"20", -1, true, true, -1},
        {"20", -1, true, false, 1},   {"ab", -1, false, false, 3},  {"Port", -1, true, true, -1},
        {"Port", 0, true, true, 0},   {"201", 6, true, true, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grid.FindRow(QString::fromLatin1(c.text), c.start, 1, c.caseSensitive, c.fullMatch), c.expected)
            << c.text << " from " << c.start;
}

TEST(FlexGridMerge, EqualNeighboursHonourFlagsAndMode)
{
    struct Case {
        const char* name;
        int mode;
        bool mergeRow0;
        bool mergeCol0;
        QVector<QRect> expected;
    };
    // Layout (two fixed rows, one fixed column):
    //   row 0: Port | Group | Group | Group
    //   row 1: Port | A     | B     | B
    //   row 2: x    | same  | same  | 1
    //   row 3: x    | same  | ""    | ""
    const Case cases[] = {
        {"never", FlexGrid::MergeNever, true, true, {}},
        {"flags off", FlexGrid::MergeFree, false, false, {}},
        {"free, row 0 only", FlexGrid::MergeFree, true, false, {QRect(1, 0, 3, 1)}},
        {"free, column 0 only", FlexGrid::MergeFree, false, true, {QRect(0, 0, 1, 2), QRect(0, 2, 1, 2)}},
        {"fixed only", FlexGrid::MergeFixedOnly, true, true, {QRect(0, 0, 1, 2), QRect(1, 0, 3, 1), QRect(0, 2, 1, 2)}},
        {"unknown mode", 7, true, true, {}},
    };
    for (const Case& c : cases) {
        FlexGrid grid;
        grid.SetRows(4);
        grid.SetCols(4);
        grid.SetFixedRows(2);
        grid.SetFixedCols(1);
        const char* texts[4][4] = {{"Port", "Group", "Group", "Group"},
                                   {"Port", "A", "B", "B"},
                                   {"x", "same", "same", "1"},
                                   {"x", "same", "", ""}};
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                grid.SetTextMatrix(r, col, QString::fromLatin1(texts[r][col]));
        grid.SetMergeCells(c.mode);
        grid.SetMergeRow(0, c.mergeRow0);
        grid.SetMergeCol(0, c.mergeCol0);
        EXPECT_EQ(grid.MergedRanges(), c.expected) << c.name;
    }
}

TEST(FlexGridMerge, BlocksRestrictionsAndBorders)
{
    FlexGrid grid;
    grid.SetRows(4);
    grid.SetCols(3);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    // row 0 (fixed): T T T; rows 1-2: a a b; row 3: a c c
    const char* texts[4][3] = {{"T", "T", "T"}, {"a", "a", "b"}, {"a", "a", "b"}, {"a", "c", "c"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            grid.SetTextMatrix(r, c, QString::fromLatin1(texts[r][c]));
    grid.SetMergeCells(FlexGrid::MergeFree);
    for (int r = 0; r < 4; ++r)
        grid.SetMergeRow(r, true);
    for (int c = 0; c < 3; ++c)
        grid.SetMergeCol(c, true);
    // A 2 x 2 block of "a"; "T" never joins the data rows below it (fixed border).
    EXPECT_EQ(grid.MergedRanges(),
              QVector<QRect>({QRect(0, 0, 3, 1), QRect(0, 1, 2, 2), QRect(2, 1, 1, 2), QRect(1, 3, 2, 1)}));
    EXPECT_EQ(grid.MergedRange(2, 1), QRect(0, 1, 2, 2));
    EXPECT_EQ(grid.MergedRange(3, 0), QRect(0, 3, 1, 1));

    // Restricted rows: row 3's "c c" may merge only where row 2 merged above it (it did not).
    grid.SetMergeCells(FlexGrid::MergeRestrictRows);
    EXPECT_FALSE(grid.MergedRanges().contains(QRect(1, 3, 2, 1)));

    // Editing a text updates the merges.
    grid.SetMergeCells(FlexGrid::MergeFree);
    grid.SetTextMatrix(2, 2, QStringLiteral("z"));
    EXPECT_FALSE(grid.MergedRanges().contains(QRect(2, 1, 1, 2)));
}

TEST(FlexGridCombo, ListParsing)
{
    EXPECT_TRUE(FlexGrid::ComboEntries(QString()).isEmpty());
    EXPECT_EQ(FlexGrid::ComboEntries(QStringLiteral("No|Yes")), QStringList({QStringLiteral("No"), QStringLiteral("Yes")}));
    EXPECT_FALSE(FlexGrid::ComboAcceptsTyping(QStringLiteral("No|Yes")));
    EXPECT_EQ(FlexGrid::ComboEntries(QStringLiteral("|a|b")),
              QStringList({QString(), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(FlexGrid::ComboAcceptsTyping(QStringLiteral("|a|b")));
    EXPECT_EQ(FlexGrid::ComboEntries(QStringLiteral("a||b")).size(), 3);  // empty entries stay
}

TEST(FlexGridEdit, EventOrderWithoutView)
{
    FlexGrid grid;
    Fill(grid, 4, 3, 1, 1);
    EventLog log(grid);
    // The sheet's order: click decides Editable; BeforeEdit gives the list; keys are
    // filtered; AfterEdit sees the stored text.
    QObject::connect(&grid, &FlexGrid::Click, [&grid] { grid.SetEditable(FlexGrid::EditKeyboardMouse); });
    QObject::connect(&grid, &FlexGrid::BeforeEdit, [&grid](int, int, bool&) { grid.SetComboList(QStringLiteral("|1|2")); });
    QObject::connect(&grid, &FlexGrid::KeyPressEdit, [](int, int, int& key) {
        if (key == 'x')
            key = 0;  // swallowed
        else if (key == 'a')
            key = 'A';  // replaced
    });

    grid.UserMoveTo(2, 1);
    grid.UserClick();
    grid.UserDblClick();
    ASSERT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.ComboList(), QStringLiteral("|1|2"));
    EXPECT_EQ(grid.EditText(), QStringLiteral("2,1"));
    grid.SendEditKey(8);
    grid.SendEditKey('x');
    grid.SendEditKey('a');
    EXPECT_EQ(grid.EditText(), QStringLiteral("2,A"));
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("2,1"));  // not stored before the end
    grid.SendEditKey(13);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("RowColChange 2,1"), QStringLiteral("Click"),
                                       QStringLiteral("DblClick"), QStringLiteral("BeforeEdit 2,1"),
                                       QStringLiteral("KeyPressEdit 8"), QStringLiteral("KeyPressEdit 120"),
                                       QStringLiteral("KeyPressEdit 97"), QStringLiteral("KeyPressEdit 13"),
                                       QStringLiteral("AfterEdit 2,1 2,A")}));
}

TEST(FlexGridEdit, EditorOpensOnlyWhereAllowed)
{
    FlexGrid grid;
    Fill(grid, 4, 3, 1, 1);
    EventLog log(grid);
    grid.Select(2, 2);
    log.events.clear();

    grid.SetEditable(FlexGrid::EditNone);  // never opens, BeforeEdit not raised
    grid.EditCell();
    grid.UserDblClick();
    EXPECT_FALSE(grid.UserTypeKey('5'));
    EXPECT_FALSE(grid.IsEditing());

    grid.SetEditable(FlexGrid::EditKeyboard);  // keys open it, a double-click does not
    grid.UserDblClick();
    EXPECT_FALSE(grid.IsEditing());

    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    grid.Select(0, 2);  // fixed cell
    grid.EditCell();
    EXPECT_FALSE(grid.IsEditing());

    grid.Select(2, 2);
    bool cancel = true;
    auto veto = QObject::connect(&grid, &FlexGrid::BeforeEdit, [&cancel](int, int, bool& c) { c = cancel; });
    grid.EditCell();
    EXPECT_FALSE(grid.IsEditing());
    QObject::disconnect(veto);

    // A typed key opens the editor and replaces the text.
    EXPECT_TRUE(grid.UserTypeKey('7'));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.EditText(), QStringLiteral("7"));
    grid.CancelEdit();
    EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2,2"));
    EXPECT_FALSE(log.events.join(QLatin1Char(' ')).contains(QLatin1String("AfterEdit")));
}

TEST(FlexGridEdit, MovingTheCellEndsTheEditFirst)
{
    FlexGrid grid;
    Fill(grid, 4, 3, 1, 1);
    grid.SetEditable(FlexGrid::EditKeyboardMouse);
    grid.Select(1, 1);
    EventLog log(grid);
    // The Enter rule of the sheet: the key handler moves the row down while editing.
    QObject::connect(&grid, &FlexGrid::KeyPressEdit, [&grid](int, int, int& key) {
        if (key == 13 && grid.Row() < grid.Rows() - 1)
            grid.SetRow(grid.Row() + 1);
    });
    grid.EditCell();
    grid.SetEditText(QStringLiteral("new"));
    grid.SendEditKey(13);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(log.events, QStringList({QStringLiteral("BeforeEdit 1,1"), QStringLiteral("KeyPressEdit 13"),
                                       QStringLiteral("AfterEdit 1,1 new"), QStringLiteral("RowColChange 2,1")}));

    // An AfterEdit handler that shrinks the grid under the target cell: the move is
    // dropped and the current cell stays inside the grid.
    auto shrink = QObject::connect(&grid, &FlexGrid::AfterEdit, [&grid](int, int) { grid.SetRows(3); });
    grid.Select(2, 1);
    grid.EditCell();
    grid.Select(3, 2);
    EXPECT_LT(grid.Row(), grid.Rows());
    EXPECT_LT(grid.RowSel(), grid.Rows());
    QObject::disconnect(shrink);

    // A change of the grid's shape stores the open edit too.
    grid.EditCell();
    grid.SetEditText(QStringLiteral("kept"));
    grid.SetRows(10);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("kept"));
}

TEST(FlexGridEvents, KeyDownCancelAndKeyCodes)
{
    FlexGrid grid;
    QObject::connect(&grid, &FlexGrid::KeyDown, [](int& key, int shift) {
        if (key == 38 || shift != 0)
            key = 0;
    });
    EXPECT_EQ(grid.UserKeyDown(38, 0), 0);
    EXPECT_EQ(grid.UserKeyDown(37, 0), 37);
    EXPECT_EQ(grid.UserKeyDown(65, 2), 0);

    EXPECT_EQ(FlexGrid::KeyCodeFromQt(Qt::Key_Up), 38);
    EXPECT_EQ(FlexGrid::KeyCodeFromQt(Qt::Key_Down), 40);
    EXPECT_EQ(FlexGrid::KeyCodeFromQt(Qt::Key_A), 65);
    EXPECT_EQ(FlexGrid::KeyCodeFromQt(Qt::Key_7), 55);
    EXPECT_EQ(FlexGrid::KeyCodeFromQt(Qt::Key_F2), 113);
    EXPECT_EQ(FlexGrid::ShiftFromQt(Qt::ShiftModifier | Qt::AltModifier), 5);
}

TEST(FlexGridMisc, PageBreakQueryAndScrollingWithoutView)
{
    FlexGrid grid;
    Fill(grid, 10, 2, 1, 1);
    EXPECT_TRUE(grid.QueryPageBreak(3));
    grid.SetPageBreakHandler([](int row, bool& mayBreak) {
        if (row == 3)
            mayBreak = false;
    });
    EXPECT_FALSE(grid.QueryPageBreak(3));
    EXPECT_TRUE(grid.QueryPageBreak(4));

    grid.SetTopRow(6);
    EXPECT_EQ(grid.TopRow(), 6);
    EXPECT_FALSE(grid.RowIsVisible(5));
    EXPECT_TRUE(grid.RowIsVisible(0));
    grid.ShowCell(4, 1);
    EXPECT_EQ(grid.TopRow(), 4);
    grid.SetTopRow(0);  // never a fixed row
    EXPECT_EQ(grid.TopRow(), 1);
}

// The loaded texts: what a cell showed when the grid was marked, kept with the row the
// cell is in, so that a saver can tell the cells the user changed.
TEST(FlexGridLoaded, MarkedCellsKnowWhetherTheyWereChanged)
{
    FlexGrid grid;
    Fill(grid, 5, 4, 1, 1);
    // Never marked: every data cell counts as changed, a fixed cell never does.
    EXPECT_TRUE(grid.CellEdited(1, 1));
    EXPECT_FALSE(grid.CellEdited(0, 1));
    EXPECT_FALSE(grid.CellEdited(1, 0));
    EXPECT_TRUE(grid.AnyEdited());

    grid.MarkLoaded();
    EXPECT_FALSE(grid.AnyEdited());
    EXPECT_EQ(grid.LoadedText(2, 3), "2,3");

    // Typed again as it was, it is not changed; another text is, until marked again.
    grid.SetTextMatrix(2, 3, QStringLiteral("x"));
    EXPECT_TRUE(grid.CellEdited(2, 3));
    EXPECT_TRUE(grid.RowEdited(2));
    EXPECT_FALSE(grid.RowEdited(3));
    grid.SetTextMatrix(2, 3, QStringLiteral("2,3"));
    EXPECT_FALSE(grid.CellEdited(2, 3));
    grid.SetTextMatrix(2, 3, QString());
    EXPECT_TRUE(grid.CellEdited(2, 3));
    grid.MarkLoadedRows(2, 2);
    EXPECT_FALSE(grid.CellEdited(2, 3));
    EXPECT_EQ(grid.LoadedText(2, 3), QString());
    grid.UnmarkLoadedRows(2, 2);
    EXPECT_TRUE(grid.CellEdited(2, 1));
    EXPECT_FALSE(grid.RowEdited(3));
    grid.MarkLoadedRows(2, 2);

    // A sort moves the loaded texts with their rows; a cleared grid's cells are changed.
    grid.SetTextMatrix(4, 1, QStringLiteral("0"));
    grid.MarkLoaded();
    grid.SetColSort(1, FlexGrid::SortGenericAscending);
    grid.Select(1, 1, 4, 1);
    grid.Sort(FlexGrid::SortUseColSort);
    EXPECT_EQ(grid.TextMatrix(1, 1), "0");
    EXPECT_FALSE(grid.AnyEdited());
    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearText);
    EXPECT_TRUE(grid.CellEdited(1, 1));

    // Rows added after the marking have no loaded texts; rows taken off and added again
    // neither.
    grid.MarkLoaded();
    grid.SetRows(7);
    EXPECT_TRUE(grid.RowEdited(6));
    EXPECT_FALSE(grid.IsCellMarked(6, 1));
    grid.SetRows(3);
    grid.SetRows(5);
    EXPECT_FALSE(grid.IsCellMarked(4, 1));
    EXPECT_TRUE(grid.IsCellMarked(2, 1));
}
