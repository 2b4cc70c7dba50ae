// The grid on screen (offscreen platform): the order of the grid's events under mouse and
// keyboard, the editors, sizes, spans and the frozen fixed rows.
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>

#include <functional>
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

class FlexGridViewTest : public ::testing::Test {
protected:
    // A view of rows x cols cells, each reading "<row>,<col>", shown at its size.
    static void ShowGrid(FlexGridView& shown, int rows, int cols, int fixedCols, QSize size)
    {
        FlexGrid* g = shown.grid();
        g->SetRows(rows);
        g->SetCols(cols);
        g->SetFixedRows(1);
        g->SetFixedCols(fixedCols);
        for (int r = 0; r < g->Rows(); ++r)
            for (int c = 0; c < g->Cols(); ++c)
                g->SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
        shown.resize(size);
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    }

    void SetUp() override
    {
        grid = view.grid();
        ASSERT_NO_FATAL_FAILURE(ShowGrid(view, 30, 5, 1, QSize(420, 260)));
        view.activateWindow();
        view.setFocus();
        view.ApplyLayout();

        QObject::connect(grid, &FlexGrid::RowColChange, [this] {
            events << QStringLiteral("RowColChange %1,%2").arg(grid->Row()).arg(grid->Col());
        });
        QObject::connect(grid, &FlexGrid::Click, [this] { events << QStringLiteral("Click"); });
        QObject::connect(grid, &FlexGrid::DblClick, [this] { events << QStringLiteral("DblClick"); });
        QObject::connect(grid, &FlexGrid::KeyDown, [this](int& key, int) { events << QStringLiteral("KeyDown %1").arg(key); });
        QObject::connect(grid, &FlexGrid::BeforeEdit, [this](int r, int c, bool& cancel) {
            events << QStringLiteral("BeforeEdit %1,%2").arg(r).arg(c);
            cancel = cancelEdit;
            grid->SetComboList(comboList);
        });
        QObject::connect(grid, &FlexGrid::KeyPressEdit, [this](int, int, int& key) {
            events << QStringLiteral("KeyPressEdit %1").arg(key);
            if (key == swallowKey)
                key = 0;
        });
        QObject::connect(grid, &FlexGrid::AfterEdit, [this](int r, int c) {
            events << QStringLiteral("AfterEdit %1,%2 %3").arg(r).arg(c).arg(grid->TextMatrix(r, c));
        });
    }

    QPoint CellPoint(int row, int col) const
    {
        return view.visualRect(view.model()->index(row, col)).center();
    }
    void ClickCell(int row, int col) { QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, CellPoint(row, col)); }
    void DoubleClickCell(int row, int col)
    {
        ClickCell(row, col);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, CellPoint(row, col));
    }
    // The widget really under a point of the main view's viewport (an overlay, say).
    QWidget* WidgetAt(const QPoint& viewportPoint, QPoint& local) const
    {
        const QPoint inView = view.viewport()->mapTo(&view, viewportPoint);
        QWidget* w = view.childAt(inView);
        local = w ? w->mapFrom(&view, inView) : QPoint();
        return w;
    }

    FlexGridView view;
    FlexGrid* grid = nullptr;
    QStringList events;
    bool cancelEdit = false;
    QString comboList;
    int swallowKey = -1;
};

}  // namespace

TEST_F(FlexGridViewTest, ClickMovesThenClicks)
{
    ClickCell(3, 2);
    ClickCell(3, 2);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(view.currentIndex(), view.model()->index(3, 2));
    EXPECT_EQ(events, QStringList({QStringLiteral("RowColChange 3,2"), QStringLiteral("Click"), QStringLiteral("Click")}));

    // A click on a fixed cell lands on the frozen overlay: Click, no move.
    events.clear();
    QPoint local;
    QWidget* target = WidgetAt(CellPoint(0, 3), local);
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, view.viewport());
    QTest::mouseClick(target, Qt::LeftButton, {}, local);
    EXPECT_EQ(events, QStringList({QStringLiteral("Click")}));
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(FlexGridViewTest, DoubleClickOpensTextEditorAndEnterCommits)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    swallowKey = 'x';
    DoubleClickCell(2, 1);
    auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(editor->text(), QStringLiteral("2,1"));

    editor->end(false);
    QTest::keyClicks(editor, QStringLiteral("9x"));
    EXPECT_EQ(grid->EditText(), QStringLiteral("2,19"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2,1"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();

    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(view.editorWidget(), nullptr);
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2,19"));
    EXPECT_EQ(events, QStringList({QStringLiteral("RowColChange 2,1"), QStringLiteral("Click"), QStringLiteral("DblClick"),
                                   QStringLiteral("BeforeEdit 2,1"), QStringLiteral("KeyPressEdit 57"),
                                   QStringLiteral("KeyPressEdit 120"), QStringLiteral("KeyPressEdit 13"),
                                   QStringLiteral("AfterEdit 2,1 2,19")}));
}

TEST_F(FlexGridViewTest, KeyOverSelectedTextIsJudgedWithoutTheSelection)
{
    // A handler that takes no more than three characters, as a length rule does.
    QObject::connect(grid, &FlexGrid::KeyPressEdit, [this](int, int, int& key) {
        if (key != 8 && key != 13 && grid->EditText().size() >= 3)
            key = 0;
    });
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    DoubleClickCell(2, 1);
    auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);

    editor->end(false);
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_EQ(editor->text(), QStringLiteral("2,1"));  // full, nothing selected: refused

    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_7);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));  // replaces the whole text
    EXPECT_EQ(grid->EditText(), QStringLiteral("7"));

    QTest::keyClicks(editor, QStringLiteral("89"));
    editor->setSelection(1, 1);
    QTest::keyClick(editor, Qt::Key_5);
    EXPECT_EQ(editor->text(), QStringLiteral("759"));
    EXPECT_EQ(grid->EditText(), QStringLiteral("759"));
}

TEST_F(FlexGridViewTest, SecretCellsShowMarks)
{
    grid->SetMaskedEditing(true);
    grid->SetTextMatrix(2, 2, QString());
    const auto shown = [this](int r, int c) { return view.model()->index(r, c).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ(shown(2, 1), QStringLiteral("***"));
    EXPECT_EQ(shown(2, 2), QString());
    EXPECT_EQ(shown(0, 1), QStringLiteral("0,1"));  // headers stay readable
    EXPECT_EQ(shown(2, 0), QStringLiteral("2,0"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("2,1"));
}

// A text stored far beyond any column (a hostile file) is shown cut, on a character
// boundary, so painting it costs little; the cell itself keeps the whole text.
TEST_F(FlexGridViewTest, AHugeTextIsShownCut)
{
    const auto shown = [this](int r, int c) { return view.model()->index(r, c).data(Qt::DisplayRole).toString(); };
    const QString huge(2'000'000, QLatin1Char('W'));
    grid->SetTextMatrix(2, 1, huge);
    EXPECT_EQ(shown(2, 1), huge.left(1024));
    EXPECT_EQ(grid->TextMatrix(2, 1).size(), huge.size());
    // A pair of surrogates is never split: the cut falls before it.
    QString pairs = QString(1023, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("b");
    grid->SetTextMatrix(2, 2, pairs);
    EXPECT_EQ(shown(2, 2), QString(1023, QLatin1Char('a')));
    grid->SetMaskedEditing(true);
    EXPECT_EQ(shown(2, 1), QString(1024, QLatin1Char('*')));
    view.viewport()->repaint();
}

TEST_F(FlexGridViewTest, EnterHandlerMovingTheRowEndsTheEditOnce)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    QObject::connect(grid, &FlexGrid::KeyPressEdit, [this](int, int, int& key) {
        if (key == 13 && grid->Row() < grid->Rows() - 1)
            grid->SetRow(grid->Row() + 1);
    });
    DoubleClickCell(2, 1);
    auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("5"));
    events.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(events, QStringList({QStringLiteral("KeyPressEdit 13"), QStringLiteral("AfterEdit 2,1 5"),
                                   QStringLiteral("RowColChange 3,1")}));
    EXPECT_EQ(view.editorWidget(), nullptr);
    EXPECT_EQ(view.currentIndex(), view.model()->index(3, 1));
}

TEST_F(FlexGridViewTest, EditorStaysClosedWhenNotAllowed)
{
    grid->SetEditable(FlexGrid::EditNone);
    DoubleClickCell(2, 2);
    QTest::keyClick(&view, Qt::Key_5);
    EXPECT_EQ(view.editorWidget(), nullptr);
    EXPECT_FALSE(events.join(QLatin1Char(' ')).contains(QLatin1String("BeforeEdit")));

    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    cancelEdit = true;
    DoubleClickCell(2, 2);
    EXPECT_TRUE(events.contains(QStringLiteral("BeforeEdit 2,2")));
    EXPECT_EQ(view.editorWidget(), nullptr);
    EXPECT_FALSE(grid->IsEditing());
}

TEST_F(FlexGridViewTest, TypedKeyOpensEditorWithTheKey)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    ClickCell(4, 3);
    events.clear();
    QTest::keyClick(&view, Qt::Key_7);
    auto* editor = qobject_cast<QLineEdit*>(view.editorWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("7"));  // the key replaces the text
    EXPECT_EQ(events, QStringList({QStringLiteral("KeyDown 55"), QStringLiteral("BeforeEdit 4,3"),
                                   QStringLiteral("KeyPressEdit 55")}));

    // Escape cancels: no AfterEdit, the cell keeps its text.
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(view.editorWidget(), nullptr);
    EXPECT_EQ(grid->TextMatrix(4, 3), QStringLiteral("4,3"));
    EXPECT_FALSE(events.join(QLatin1Char(' ')).contains(QLatin1String("AfterEdit")));

    // A KeyDown handler that clears the key stops it before the grid sees it.
    auto stop = QObject::connect(grid, &FlexGrid::KeyDown, [](int& key, int) { key = 0; });
    QTest::keyClick(&view, Qt::Key_8);
    EXPECT_FALSE(grid->IsEditing());
    QObject::disconnect(stop);
}

TEST_F(FlexGridViewTest, ComboEditors)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    comboList = QStringLiteral("No|Yes");
    DoubleClickCell(5, 2);
    auto* combo = qobject_cast<QComboBox*>(view.editorWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);  // the cell's text is not in the list
    // Picking an entry ends the edit with it.
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    QApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("Yes"));
    EXPECT_TRUE(events.contains(QStringLiteral("AfterEdit 5,2 Yes")));

    // A list beginning with "|" takes typed text too.
    comboList = QStringLiteral("|10|20");
    DoubleClickCell(6, 2);
    combo = qobject_cast<QComboBox*>(view.editorWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    EXPECT_EQ(combo->itemText(0), QString());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("42"));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("42"));

    // An open list that takes typing starts on the cell's entry: Down steps to the next.
    comboList = QStringLiteral("|10|20|30");
    grid->SetTextMatrix(7, 2, QStringLiteral("20"));
    DoubleClickCell(7, 2);
    combo = qobject_cast<QComboBox*>(view.editorWidget());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("20"));
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentText(), QStringLiteral("30"));
    EXPECT_EQ(grid->EditText(), QStringLiteral("30"));
}

// Keys typed into a list that takes no typing name an entry only in full: a text that is no
// entry, or only begins one, is shown as typed and is what the edit ends with (the cell's
// handlers judge it), never another entry.
TEST_F(FlexGridViewTest, KeysTypedIntoAFixedListNameAnEntryOnlyInFull)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    comboList = QStringLiteral("None|RNG8|TRK8|DTI30");
    const struct {
        QString keys;  // '\b' stands for Backspace
        QString shown;
        bool entry;    // whether an entry of the list is the current one
        QString cell;  // what Enter leaves in the cell ("": what the editor shows)
    } cases[] = {
        {QStringLiteral("TRK8"), QStringLiteral("TRK8"), true},
        {QStringLiteral("DTI30"), QStringLiteral("DTI30"), true},
        {QStringLiteral("trk8"), QStringLiteral("TRK8"), true},   // letter case aside
        {QStringLiteral("trk"), QStringLiteral("trk"), false},    // only the start of an entry
        {QStringLiteral("N"), QStringLiteral("N"), false},
        {QStringLiteral("RX"), QStringLiteral("RX"), false},      // no key is left out
        {QStringLiteral("DTI24"), QStringLiteral("DTI24"), false},
        {QStringLiteral("XYZ9"), QStringLiteral("XYZ9"), false},
        {QStringLiteral("D\bTRK8"), QStringLiteral("TRK8"), true},  // Backspace takes a key back
        {QStringLiteral("TRK8\b"), QStringLiteral("TRK"), false},
        {QStringLiteral("X\b"), QString(), false, QStringLiteral("3,2")},  // nothing typed: the cell keeps its text
    };
    for (const auto& c : cases) {
        const std::string name = c.keys.toStdString();
        grid->SetTextMatrix(3, 2, QStringLiteral("3,2"));
        ClickCell(3, 2);
        events.clear();
        for (QChar key : c.keys) {
            // The first key opens the editor from the grid; the others go to the editor.
            QWidget* target = view.editorWidget() ? view.editorWidget() : static_cast<QWidget*>(&view);
            if (key == QLatin1Char('\b'))
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClick(target, key.toLatin1());
        }
        auto* combo = qobject_cast<QComboBox*>(view.editorWidget());
        ASSERT_NE(combo, nullptr) << name;
        EXPECT_TRUE(grid->IsEditing()) << name << ": the list stays open while typing";
        EXPECT_EQ(combo->currentIndex() >= 0, c.entry) << name;
        EXPECT_EQ(c.entry ? combo->currentText() : FlexGridDelegate::EditorText(combo), c.shown) << name;
        EXPECT_FALSE(events.join(QLatin1Char(' ')).contains(QLatin1String("AfterEdit"))) << name;
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(grid->IsEditing()) << name;
        EXPECT_EQ(grid->TextMatrix(3, 2), c.cell.isEmpty() ? c.shown : c.cell) << name;
    }

    // Tab and a click elsewhere end the edit with the typed text too.
    for (const Qt::Key leave : {Qt::Key_Tab, Qt::Key_unknown}) {
        grid->SetTextMatrix(3, 2, QStringLiteral("3,2"));
        ClickCell(3, 2);
        QTest::keyClicks(&view, QStringLiteral("T"));
        QWidget* editor = view.editorWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("RK"));
        if (leave == Qt::Key_Tab)
            QTest::keyClick(editor, Qt::Key_Tab);
        else
            ClickCell(5, 1);
        QApplication::processEvents();
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("TRK")) << (leave == Qt::Key_Tab ? "Tab" : "click");
    }

    // A list that takes typing shows what was typed, no entry completed into it, whichever
    // key ends the edit.
    comboList = QStringLiteral("|Denied|Allowed");
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        grid->SetTextMatrix(6, 2, QStringLiteral("Denied"));
        ClickCell(6, 2);
        QTest::keyClicks(&view, QStringLiteral("A"));
        auto* combo = qobject_cast<QComboBox*>(view.editorWidget());
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->currentText(), QStringLiteral("A"));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : combo, leave);
        QApplication::processEvents();
        EXPECT_FALSE(grid->IsEditing());
        EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("A")) << (leave == Qt::Key_Tab ? "Tab" : "Enter");
    }
}

TEST_F(FlexGridViewTest, TabCommitsTheCellAndMovesToTheNextOne)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    // Keys go where the focus is: the editor while one is open, else the view.
    const auto type = [this](const QString& keys) {
        for (QChar key : keys) {
            QWidget* target = view.editorWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&view);
            if (!target)
                target = view.editorWidget();
            if (key == QLatin1Char('\t'))
                QTest::keyClick(target, Qt::Key_Tab);
            else if (key == QLatin1Char('<'))
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (key == QLatin1Char('\n'))
                QTest::keyClick(target, Qt::Key_Return);
            else
                QTest::keyClick(target, key.toLatin1());
            QApplication::processEvents();
        }
    };
    ClickCell(2, 1);
    type(QStringLiteral("8\t30\n"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("8"));
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("30"));

    // From the last column on to the next row's first; Shift+Tab back.
    ClickCell(2, 4);
    type(QStringLiteral("9\t"));
    EXPECT_EQ(grid->TextMatrix(2, 4), QStringLiteral("9"));
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
    type(QStringLiteral("7<"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("7"));
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 4);
    EXPECT_FALSE(grid->IsEditing());

    // A list that takes typing: the typed text is stored as well.
    comboList = QStringLiteral("|10|20");
    ClickCell(5, 2);
    type(QStringLiteral("15\t"));
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("15"));
    EXPECT_EQ(grid->Col(), 3);
}

TEST_F(FlexGridViewTest, PickInTheDropDownOfAListThatTakesTypingEndsTheEdit)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    comboList = QStringLiteral("|10|20|30");
    grid->SetTextMatrix(6, 2, QStringLiteral("10"));
    DoubleClickCell(6, 2);
    auto* combo = qobject_cast<QComboBox*>(view.editorWidget());
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(combo->isEditable());
    // An arrow key steps through the entries and the edit goes on.
    QTest::keyClick(combo, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(grid->IsEditing());
    EXPECT_EQ(grid->EditText(), QStringLiteral("20"));
    // A pick in the drop-down ends it with the entry, no Enter needed.
    events.clear();
    combo->showPopup();
    QApplication::processEvents();
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("30"));
    EXPECT_EQ(events.filter(QStringLiteral("AfterEdit")), QStringList({QStringLiteral("AfterEdit 6,2 30")}));
}

TEST_F(FlexGridViewTest, ClickElsewhereCommitsBeforeTheMove)
{
    grid->SetEditable(FlexGrid::EditKeyboardMouse);
    DoubleClickCell(2, 1);
    ASSERT_NE(view.editorWidget(), nullptr);
    grid->SetEditText(QStringLiteral("changed"));
    events.clear();
    ClickCell(7, 3);
    QApplication::processEvents();
    ASSERT_GE(events.size(), 2);
    EXPECT_EQ(events[0], QStringLiteral("AfterEdit 2,1 changed"));
    EXPECT_EQ(events[1], QStringLiteral("RowColChange 7,3"));
    EXPECT_EQ(view.editorWidget(), nullptr);
}

TEST_F(FlexGridViewTest, ArrowKeysMoveAndExtend)
{
    ClickCell(1, 1);
    events.clear();
    QTest::keyClick(&view, Qt::Key_Up);  // stays on the first data row
    EXPECT_EQ(grid->Row(), 1);
    QTest::keyClick(&view, Qt::Key_Down);
    QTest::keyClick(&view, Qt::Key_Right);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), 2);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->RowSel(), 4);
    events.removeAll(QStringLiteral("KeyDown 16"));  // the Shift key itself
    EXPECT_EQ(events, QStringList({QStringLiteral("KeyDown 38"), QStringLiteral("KeyDown 40"),
                                   QStringLiteral("RowColChange 2,1"), QStringLiteral("KeyDown 39"),
                                   QStringLiteral("RowColChange 2,2"), QStringLiteral("KeyDown 40"),
                                   QStringLiteral("KeyDown 40")}));
    EXPECT_EQ(grid->Clip(), QStringLiteral("2,2\r3,2\r4,2"));
}

TEST_F(FlexGridViewTest, SizesHiddenCellsAndSpans)
{
    grid->SetColWidth(2, 1440);
    grid->SetColWidth(3, 0);
    grid->SetRowHeight(4, 0);
    grid->SetRowHeight(5, 720);
    grid->SetTextMatrix(0, 1, QStringLiteral("Title"));
    grid->SetTextMatrix(0, 2, QStringLiteral("Title"));
    grid->SetMergeCells(FlexGrid::MergeFree);
    grid->SetMergeRow(0, true);
    view.ApplyLayout();

    EXPECT_EQ(view.columnWidth(2), view.logicalDpiX());  // one inch
    EXPECT_EQ(view.rowHeight(5), FlexGridView::TwipsToPixels(720, view.logicalDpiY()));
    EXPECT_TRUE(view.isColumnHidden(3));
    EXPECT_TRUE(view.isRowHidden(4));
    EXPECT_FALSE(view.isRowHidden(3));
    EXPECT_EQ(view.columnSpan(0, 1), 2);
    EXPECT_EQ(view.columnSpan(1, 1), 1);

    // A later change of text undoes the merge once the view catches up.
    grid->SetTextMatrix(0, 2, QStringLiteral("Other"));
    QApplication::processEvents();
    EXPECT_EQ(view.columnSpan(0, 1), 1);
}

// A label wider than its column widens the column on screen only; a label spread over merged
// cells, a hidden column and the grid's own widths stay.
TEST_F(FlexGridViewTest, LabelsWiderThanTheirColumnsWidenThemOnScreen)
{
    const QString heading = QStringLiteral("A heading far wider than its column");
    const QString caption = QStringLiteral("A row caption wider than its column");
    // A label of two lines in one cell: as wide as its wider line.
    const QString firstLine = QStringLiteral("A first line wider than its column");
    grid->SetCols(7);
    for (int c = 0; c < grid->Cols(); ++c)
        grid->SetColWidth(c, 300);
    grid->SetColWidth(4, 0);
    grid->SetTextMatrix(0, 1, heading);
    grid->SetTextMatrix(0, 2, QStringLiteral("Spread heading over two"));
    grid->SetTextMatrix(0, 3, QStringLiteral("Spread heading over two"));
    grid->SetTextMatrix(0, 4, heading);
    grid->SetTextMatrix(7, 0, caption);
    grid->SetTextMatrix(8, 1, caption);  // a data cell: no label
    const QString greek = QStringLiteral("\u0395\u03c0\u03b9\u03ba\u03b5\u03c6\u03b1\u03bb\u03af\u03b4\u03b1 "
                                         "\u03c0\u03bb\u03b1\u03c4\u03b9\u03ac");
    grid->SetTextMatrix(0, 5, greek);  // beyond Latin-1: measured whole
    grid->SetTextMatrix(0, 6, firstLine + QStringLiteral("\r\n2"));
    grid->SetTextMatrix(9, 0, QStringLiteral("1\n") + caption + QStringLiteral(" and more"));
    grid->SetMergeCells(FlexGrid::MergeFree);
    grid->SetMergeRow(0, true);
    view.ApplyLayout();

    const int narrow = FlexGridView::TwipsToPixels(300, view.logicalDpiX());
    EXPECT_GE(view.columnWidth(1), view.fontMetrics().horizontalAdvance(heading));
    EXPECT_GE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(caption));
    EXPECT_GE(view.columnWidth(5), view.fontMetrics().horizontalAdvance(greek));
    EXPECT_GE(view.columnWidth(6), view.fontMetrics().horizontalAdvance(firstLine));
    EXPECT_GE(view.columnWidth(0), view.fontMetrics().horizontalAdvance(caption + QStringLiteral(" and more")));
    EXPECT_EQ(view.columnWidth(2), narrow);
    EXPECT_EQ(view.columnWidth(3), narrow);
    EXPECT_TRUE(view.isColumnHidden(4));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid->ColWidth(c), 300) << c;
}

TEST_F(FlexGridViewTest, FrozenAreasTakeTheGridsShapeOnceLaidOut)
{
    // The frozen areas (the view's own table views) show the grid's rows and columns, its
    // hidden rows and its texts once the view has laid itself out, whatever the grid went
    // through in between.
    struct Case {
        const char* name;
        std::function<void(FlexGrid&)> change;
    };
    const Case cases[] = {
        {"shrunk and grown back while redraw is off",
         [](FlexGrid& g) {
             g.SetRedraw(false);
             g.SetRows(2);
             g.SetRows(40);
             g.SetTextMatrix(35, 0, QStringLiteral("back"));
             g.SetRowHeight(36, 0);
             g.SetRedraw(true);
         }},
        {"grown with redraw on",
         [](FlexGrid& g) {
             g.SetRows(45);
             g.SetTextMatrix(44, 0, QStringLiteral("last"));
         }},
        {"columns dropped and rows cut while redraw is off",
         [](FlexGrid& g) {
             g.SetRedraw(false);
             g.SetCols(3);
             g.SetRows(6);
             g.SetRowHeight(5, 0);
             g.SetRedraw(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*grid);
        QApplication::processEvents();
        const QList<QTableView*> areas = view.findChildren<QTableView*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(areas.size(), 3);
        for (QTableView* area : areas) {
            const QAbstractItemModel* shown = area->model();
            ASSERT_EQ(shown->rowCount(), grid->Rows());
            ASSERT_EQ(shown->columnCount(), grid->Cols());
            for (int r = 0; r < grid->Rows(); ++r) {
                EXPECT_EQ(area->isRowHidden(r), grid->RowHeight(r) == 0) << r;
                EXPECT_EQ(shown->data(shown->index(r, 0)).toString(), grid->TextMatrix(r, 0)) << r;
            }
        }
    }
}

// A frozen area is made for what the grid fixes: its top rows alone make one area; fixed
// columns added later make the left one and the corner, each showing the grid's shape.
TEST_F(FlexGridViewTest, FrozenAreasAreMadeForTheFixedRowsAndColumnsThereAre)
{
    FlexGridView other;
    FlexGrid* g = other.grid();
    ASSERT_NO_FATAL_FAILURE(ShowGrid(other, 20, 4, 0, QSize(300, 200)));
    other.ApplyLayout();
    EXPECT_EQ(other.findChildren<QTableView*>(Qt::FindDirectChildrenOnly).size(), 1);

    g->SetFixedCols(1);
    g->SetRows(25);
    other.ApplyLayout();
    const QList<QTableView*> areas = other.findChildren<QTableView*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(areas.size(), 3);
    for (QTableView* area : areas) {
        EXPECT_EQ(area->model()->rowCount(), 25);
        EXPECT_EQ(area->model()->columnCount(), 4);
    }
    // The fixed column is what is seen at the left of the scrolled rows.
    g->SetTopRow(15);
    QApplication::processEvents();
    const QPoint inView = other.viewport()->mapTo(&other, QPoint(2, other.viewport()->height() / 2));
    QWidget* hit = other.childAt(inView);
    ASSERT_NE(hit, nullptr);
    auto* pane = qobject_cast<QTableView*>(hit->parentWidget());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->indexAt(hit->mapFrom(&other, inView)).column(), 0);
}

TEST_F(FlexGridViewTest, FixedRowsStayWhileScrolling)
{
    grid->SetFixedRows(2);
    view.ApplyLayout();
    grid->SetTopRow(12);
    EXPECT_EQ(grid->TopRow(), 12);
    EXPECT_TRUE(grid->RowIsVisible(12));
    EXPECT_FALSE(grid->RowIsVisible(5));
    EXPECT_TRUE(grid->RowIsVisible(1));  // fixed rows are always on screen

    // The fixed rows are still what is seen at the top of the viewport.
    QPoint local;
    QWidget* top = WidgetAt(QPoint(view.viewport()->width() / 2, 2), local);
    ASSERT_NE(top, nullptr);
    auto* pane = qobject_cast<QTableView*>(top->parentWidget());
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->indexAt(local).row(), 0);
    // ... and row 12 is just below them.
    const int belowFixed = 2 * FlexGridView::TwipsToPixels(FlexGrid::DefaultRowHeight, view.logicalDpiY()) + 2;
    EXPECT_EQ(view.indexAt(QPoint(view.viewport()->width() / 2, belowFixed)).row(), 12);

    grid->ShowCell(3, 1);
    EXPECT_TRUE(grid->RowIsVisible(3));
    EXPECT_EQ(grid->TopRow(), 3);

    QImage image(view.size(), QImage::Format_ARGB32);
    view.render(&image);
    image.save(QStringLiteral("/tmp/flexgrid-view.png"));
}

TEST_F(FlexGridViewTest, FixedRowsStayWhenTheyComeAfterTheViewIsShown)
{
    // A view shown without fixed rows or columns keeps those it gets later on screen while
    // the rest scrolls, whether they come while it is shown or while it is hidden.
    for (const bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "fixed cells set while hidden" : "fixed cells set while shown");
        FlexGridView other;
        FlexGrid* g = other.grid();
        g->SetRows(30);
        g->SetCols(5);
        g->SetFixedRows(0);
        g->SetFixedCols(0);
        other.resize(420, 260);
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        QApplication::processEvents();
        if (hiddenMeanwhile)
            other.hide();
        g->SetFixedRows(2);
        g->SetFixedCols(1);
        if (hiddenMeanwhile) {
            other.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        }
        QApplication::processEvents();
        g->SetTopRow(12);
        EXPECT_EQ(g->TopRow(), 12);

        for (const QPoint& at : {QPoint(other.viewport()->width() / 2, 2), QPoint(2, other.viewport()->height() / 2)}) {
            const QPoint inView = other.viewport()->mapTo(&other, at);
            QWidget* shown = other.childAt(inView);
            ASSERT_NE(shown, nullptr);
            auto* area = qobject_cast<QTableView*>(shown->parentWidget());
            ASSERT_NE(area, nullptr);
            EXPECT_NE(area, &other);  // a frozen area, not the scrolled cells
            const QModelIndex index = area->indexAt(shown->mapFrom(&other, inView));
            if (at.y() == 2)
                EXPECT_EQ(index.row(), 0);
            else
                EXPECT_EQ(index.column(), 0);
        }
    }
}

TEST_F(FlexGridViewTest, ColoursOfFixedAlternateAndOwnCells)
{
    grid->SetBackColorFixed(QColor(200, 200, 200));
    grid->SetForeColorFixed(Qt::darkBlue);
    grid->SetBackColor(Qt::white);
    grid->SetBackColorAlternate(QColor(230, 240, 255));
    grid->Select(3, 3);
    grid->SetCellBackColor(Qt::yellow);
    grid->Select(0, 0);
    const QAbstractItemModel* model = view.model();
    const auto back = [model](int r, int c) { return model->data(model->index(r, c), Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(back(0, 2), QColor(200, 200, 200));
    EXPECT_EQ(back(2, 0), QColor(200, 200, 200));
    EXPECT_EQ(model->data(model->index(0, 2), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkBlue));
    EXPECT_EQ(back(1, 2), QColor(Qt::white));
    EXPECT_EQ(back(2, 2), QColor(230, 240, 255));
    EXPECT_EQ(back(3, 3), QColor(Qt::yellow));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("0,0"));
}

TEST_F(FlexGridViewTest, RedrawWaitsAndVisibleFollows)
{
    grid->SetRedraw(false);
    grid->SetColWidth(2, 0);
    grid->SetRows(40);
    QApplication::processEvents();
    EXPECT_FALSE(view.isColumnHidden(2));  // nothing applied while redraw is off
    EXPECT_EQ(view.model()->rowCount(), 40);  // the shape is always current
    grid->SetRedraw(true);
    QApplication::processEvents();
    EXPECT_TRUE(view.isColumnHidden(2));

    grid->SetVisible(false);
    EXPECT_FALSE(view.isVisible());
    grid->SetVisible(true);
    EXPECT_TRUE(view.isVisible());
}

TEST_F(FlexGridViewTest, ShiftKeyAloneReportsItsMask)
{
    int seenShift = -1;
    QObject::connect(grid, &FlexGrid::KeyDown, [&seenShift](int& key, int shift) {
        if (key == 16)
            seenShift = shift;
    });
    QTest::keyPress(&view, Qt::Key_Shift);
    QTest::keyRelease(&view, Qt::Key_Shift);
    EXPECT_EQ(seenShift, 1);
}

TEST_F(FlexGridViewTest, ScrolledColumnsTheirTitlesAndTheBarAgree)
{
    // A grid wider than its view, sized before it is first shown (as a loaded sheet is), with
    // a fixed column and a fixed title row. However the columns are scrolled, the bar's value
    // is how far the scrolled columns have moved under the fixed one, and the title above any
    // point is that of the cell below it.
    FlexGridView wide;
    FlexGrid* g = wide.grid();
    g->SetFixedRows(1);
    g->SetFixedCols(1);
    g->SetCols(12);
    g->SetRows(20);
    g->SetColWidth(0, 800);
    g->SetColWidth(4, 2200);
    for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            g->SetTextMatrix(r, c, QStringLiteral("%1,%2").arg(r).arg(c));
    wide.resize(420, 260);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    wide.setFocus();
    QApplication::processEvents();

    QScrollBar* bar = wide.horizontalScrollBar();
    const int fixedWidth = wide.columnWidth(0);
    const int titleY = wide.rowHeight(0) / 2;
    const int cellY = wide.rowHeight(0) + wide.rowHeight(1) / 2;
    const auto columnSeenAt = [&](int x, int y) {
        const QPoint inView = wide.viewport()->mapTo(&wide, QPoint(x, y));
        QWidget* shown = wide.childAt(inView);
        auto* table = shown ? qobject_cast<QTableView*>(shown->parentWidget()) : nullptr;
        return table ? table->indexAt(shown->mapFrom(&wide, inView)).column() : -1;
    };
    const auto expectAgreement = [&](const char* step) {
        SCOPED_TRACE(step);
        for (int c = 1; c < g->Cols(); ++c) {
            EXPECT_EQ(wide.columnViewportPosition(c), wide.horizontalHeader()->sectionPosition(c) - bar->value())
                << "column " << c;
        }
        for (int x = 1; x < wide.viewport()->width(); x += 17) {
            const int column = columnSeenAt(x, cellY);
            EXPECT_EQ(columnSeenAt(x, titleY), column) << "x " << x;
            if (x < fixedWidth)
                EXPECT_EQ(column, 0) << "x " << x;
        }
    };

    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(columnSeenAt(fixedWidth, cellY), 1);  // the first scrolled column at the fixed one's edge
    expectAgreement("opened");

    g->Select(1, 1);
    for (int c = 1; c < g->Cols(); ++c)
        QTest::keyClick(&wide, Qt::Key_Right);
    EXPECT_EQ(g->Col(), g->Cols() - 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    const int last = g->Cols() - 1;
    EXPECT_EQ(wide.columnViewportPosition(last) + wide.columnWidth(last), wide.viewport()->width());
    expectAgreement("arrow keys to the last column");

    const int beforeWheel = bar->value();
    const QPointF at(wide.viewport()->width() / 2.0, cellY);
    QWheelEvent turn(at, wide.viewport()->mapToGlobal(at), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(wide.viewport(), &turn);
    EXPECT_LT(bar->value(), beforeWheel);
    expectAgreement("wheel turned left");

    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(bar->value(), 0);
    expectAgreement("bar to its start");
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    expectAgreement("bar paged");
}

TEST_F(FlexGridViewTest, TitlesMergedDownTheFixedRowsShowNoGridLineInside)
{
    // Titles merged down both fixed rows: the line between the two rows doesn't show inside
    // the merged title, not even in its first pixel column (nor the fixed column's).
    grid->SetFixedRows(2);
    grid->SetMergeCells(FlexGrid::MergeFixedOnly);
    for (int c = 0; c < grid->Cols(); ++c) {
        grid->SetMergeCol(c, true);
        grid->SetTextMatrix(0, c, QStringLiteral("Title %1").arg(c));
        grid->SetTextMatrix(1, c, QStringLiteral("Title %1").arg(c));
    }
    view.ApplyLayout();
    QApplication::processEvents();
    ASSERT_EQ(view.rowSpan(0, 2), 2);

    const int lineY = view.rowHeight(0) - 1;  // the line between the rows, were they not merged
    for (int c = 0; c <= 2; ++c) {
        SCOPED_TRACE(c);
        QPoint local;
        QWidget* shown = WidgetAt(QPoint(view.columnViewportPosition(c) + 3, 2), local);
        ASSERT_NE(shown, nullptr);
        auto* area = qobject_cast<QTableView*>(shown->parentWidget());
        ASSERT_NE(area, nullptr);
        ASSERT_NE(area, &view);  // a frozen area shows the titles
        const QImage image = shown->grab().toImage();
        const int left = area->columnViewportPosition(c);
        const QString inside = image.pixelColor(left + 3, lineY).name();
        for (int x = left; x < left + 3; ++x)
            EXPECT_EQ(image.pixelColor(x, lineY).name(), inside) << "x " << x;
    }
}
