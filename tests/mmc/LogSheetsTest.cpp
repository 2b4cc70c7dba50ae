// The restart timers (902), the hex dump (990) and the restart and exception logs (997):
// sheets opened from a file made from the template with the installed layouts, loaded,
// edited through the grid's events, saved and read back; and their print-file lines.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "rules/CellRules.h"

namespace tlm::test {
namespace {

// Each test inserts rows straight into the customer database, drives a sheet, and compares the
// grid's cells, the table's contents and the message boxes. The fixture empties the three tables
// before a test, so row counts follow from the test's own inserts. EditCell works on the active
// sheet, so a sheet has to be open before it is called. LoadLog and SaveLog take the number of a
// log, and a test saves with the number it last loaded. The print tests replace the captions
// first, then compare the lines that Section returns.
class LogSheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal assertion only leaves the function it stands in, so a failed base setup has to
        // be checked for here before its databases are used.
        if (HasFatalFailure())
            return;
        for (int mmc : {902, 990, 997}) {
            TreeItem item;
            // Taken before the append, the size equals the position the item is about to get in
            // the list.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 6;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
        }
        // The table names are all digits, which SQLite accepts as identifiers only inside double
        // quotes.
        for (const char* table : {"\"902\"", "\"990\"", "\"997\""})
            Exec(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    }

    void TearDown() override
    {
        // The pointer is global and would outlive the test, so it is reset before the base class
        // tears its own state down.
        gPrintFile = nullptr;
        TablesSheetFixture::TearDown();
    }

    // The group is matched against the item column: LoadLog(1) lists the rows inserted with item
    // 1. Opening sheet 997 already shows log 0.
    static void LoadLog(int group)
    {
        std::int16_t m = 997;
        std::int16_t t = 0;
        std::int16_t g = static_cast<std::int16_t>(group);
        LoadSheetData(m, t, g);
    }
    // The result is false when a listed mark is refused; nothing has been written in that case.
    static bool SaveLog(int group)
    {
        std::int16_t m = 997;
        std::int16_t t = 0;
        std::int16_t g = static_cast<std::int16_t>(group);
        return SaveSheetData(m, t, g);
    }

    // An entry of table 997: the named columns, every dump byte `fill`, then the changes.
    static void InsertEntry(int item, const QVariant& index, const QMap<QString, QVariant>& changes = {},
                            const QVariant& fill = 0)
    {
        // These defaults make one known entry. value_9 to value_7 give the date 2005-03-09,
        // value_6 to value_4 the time 08:05:30, value_10 the code 2 and value_11 the number 4. The
        // key for index carries its own quotes because INDEX is an SQL keyword, and the keys are
        // pasted into the statement as they are.
        QMap<QString, QVariant> values{{"item", item},       {"clear", 0},       {"spare_2", 0},
                                       {"\"index\"", index}, {"value_4", 30},    {"value_5", 5},
                                       {"value_6", 8},       {"value_7", 9},     {"value_8", 3},
                                       {"value_9", 5},       {"value_10", 2},    {"value_11", 4}};
        // Columns 12 to 139 hold 128 dump bytes, which the sheet shows as 16 cells of 8 bytes.
        for (int b = 12; b < 140; ++b)
            values.insert(QStringLiteral("dump_%1").arg(b), fill);
        // The changes go in last so that they replace both the defaults and the fill. A caller can
        // therefore set a single dump byte, as the print test does with dump_12.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            values.insert(it.key(), it.value());
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // QMap returns keys and values in the same ascending key order, so each bound value meets
        // its own column name although the order differs from the table's.
        const QList<QVariant> list = values.values();
        Exec(QStringLiteral("INSERT INTO \"997\" (%1) VALUES (%2)")
                 .arg(values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             SqlParams(list.begin(), list.end()));
    }

    // Both columns are needed to find an entry, because the same index can occur in more than one
    // log.
    static QVariant ClearOf(int item, int index)
    {
        return gCustomerDb.Scalar(QStringLiteral("SELECT clear FROM \"997\" WHERE item = ? AND \"index\" = ?"),
                                  {item, index});
    }

    // One edit as the grid's events make it; the verdict of the after-edit rules.
    static bool EditCell(int row, int col, const QString& text)
    {
        frmChild* sheet = ActiveSheet();
        FlexGrid& grid = *sheet->grdForm;
        // The steps keep the order of a real edit: select, before-edit, change of text,
        // after-edit. The after-edit rules read the new text from the grid, so it must be in the
        // cell before they run.
        grid.Select(row, col);
        bool cancel = false;
        sheet->grdForm_BeforeEdit(row, col, cancel);
        // The old text must be saved before the cell is overwritten. A refused edit ends with the
        // old text in the cell: 256 typed over 20 leaves 20.
        gOldCellValue = grid.TextMatrix(row, col).trimmed();
        // Set to true first, so that a false afterwards comes from this edit and not from an
        // earlier refused one.
        gCellValid = true;
        grid.SetTextMatrix(row, col, text);
        sheet->grdForm_AfterEdit(row, col);
        return gCellValid;
    }

    static QStringList Column(const FlexGrid& grid, int col)
    {
        // Header rows are skipped, so element 0 of the result is the first data row whatever the
        // sheet's number of fixed rows.
        QStringList texts;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            texts << grid.TextMatrix(r, col);
        return texts;
    }

    // Captions of the test's own for the print file, so the expected bytes don't follow
    // the installed wording.
    void UseCaptions(int mmc, const QMap<int, QString>& captions)
    {
        MakeSheetInfoWritable();
        // The installed captions of the sheet go first, so a caption the test doesn't supply can't
        // slip into the expected lines. A failed assertion ends this helper only.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
        for (auto it = captions.begin(); it != captions.end(); ++it)
            Caption(mmc, it.key(), it.value());
    }
};

// ---- 902 ----------------------------------------------------------------------------------

TEST_F(LogSheetsTest, TimersWithoutRowShowZeroAndFiveOnTheLastRow)
{
    FlexGrid* grid = Open(902);
    ASSERT_NE(grid, nullptr);
    // One header row and nine timers. Grid row r shows column value_(r-1), so row 9 is value_8,
    // the one timer whose default is 5 instead of 0.
    ASSERT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Restart Timer 1"));
    EXPECT_EQ(grid->TextMatrix(0, 1), QStringLiteral("Seconds"));
    EXPECT_EQ(Column(*grid, 1), (QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "5"}));

    // An unchanged save adds no row; an edit adds it, every cell as the sheet shows it.
    ASSERT_TRUE(Save(902));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\"")), 0);
    EXPECT_TRUE(EditCell(2, 1, QStringLiteral("7")));
    ASSERT_TRUE(Save(902));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\"")), 1);
    // The 7 typed in grid row 2 lands in value_1. The untouched cells are stored with the defaults
    // they showed, 5 in value_8 included.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\" WHERE value_0 = 0 AND value_1 = 7 AND value_7 = 0 "
                                   "AND value_8 = 5")),
              1);
}

TEST_F(LogSheetsTest, TimersShowStoredValuesAndDefaultsForNull)
{
    // The Nulls stand in value_2 and value_8, one for each of the two defaults. The second row
    // holds ones throughout, so any value taken from it would show.
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (10, 20, NULL, 40, 50, 60, 70, 80, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    FlexGrid* grid = Open(902);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"10", "20", "0", "40", "50", "60", "70", "80", "5"}));
}

TEST_F(LogSheetsTest, TimerSaveWritesTheGridIntoTheFirstRow)
{
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (10, 20, 30, 40, 50, 60, 70, 80, 90)"));
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    FlexGrid* grid = Open(902);
    ASSERT_NE(grid, nullptr);
    // Emptied cells: the rules leave them blank, the save stores the row's default.
    EXPECT_TRUE(EditCell(3, 1, QStringLiteral("  ")));
    EXPECT_TRUE(EditCell(9, 1, QString()));
    EXPECT_TRUE(EditCell(4, 1, QStringLiteral("30")));
    // 255 is the largest value a byte holds, so it must pass; the next test has 256 refused.
    EXPECT_TRUE(EditCell(1, 1, QStringLiteral("255")));
    ASSERT_TRUE(Save(902));

    // The first row is edited in place; the row after it, which the sheet doesn't show, stays.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\"")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\" WHERE value_0 = 1 AND value_8 = 1")), 1);
    // Ordering by rowid puts the row inserted first, the one the sheet shows, at the front.
    Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"902\" ORDER BY rowid"));
    rs.MoveFirst();
    QList<qint64> stored;
    // The fallback -1 is a value no timer can hold, so a column left Null can't be mistaken for a
    // stored 0.
    for (int i = 0; i < 9; ++i)
        stored << rs.Int(i, -1);
    // The edits in order: 255 typed in row 1, row 3 emptied to its default 0, row 4 changed from
    // 40 to 30, and row 9 emptied to its default 5. The other five keep what was stored.
    EXPECT_EQ(stored, (QList<qint64>{255, 20, 0, 30, 50, 60, 70, 80, 5}));

    Load(902, 0);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"255", "20", "0", "30", "50", "60", "70", "80", "5"}));
}

TEST_F(LogSheetsTest, TimerBeyondAByteIsRefusedWhenTypedAndWhenSaved)
{
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (10, 20, 30, 40, 50, 60, 70, 80, 90)"));
    FlexGrid* grid = Open(902);
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(EditCell(2, 1, QStringLiteral("256")));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("20"));

    // A value that got past the rules (pasted) is named and nothing is written.
    for (const QString& text : {QStringLiteral("300"), QStringLiteral("-1")}) {
        // SetTextMatrix fires no edit event here, so the after-edit rules never see the value and
        // the save has to check the range itself. 300 lies above the byte's range and -1 below it.
        grid->SetTextMatrix(2, 1, text);
        const int boxes = Boxes().size();
        EXPECT_FALSE(Save(902)) << qPrintable(text);
        ASSERT_GE(Boxes().size(), boxes + 1);
        // The message gives the refused text, then the caption of its row and the caption of its
        // column. The box count taken before the save is the index of the first new box.
        EXPECT_EQ(Boxes().at(boxes).text,
                  Lang(2545).arg(text, QStringLiteral("Restart Timer 2"), QStringLiteral("Seconds")));
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT value_1 FROM \"902\"")).toInt(), 20);
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"902\"")), 1);
    }
}

// ---- 990 ----------------------------------------------------------------------------------

TEST_F(LogSheetsTest, DumpShowsTwoRowsPerRecordWithTheirAddresses)
{
    // Odd character columns get the letter and even ones a running digit, so each cell, made of
    // two characters, names itself: cell k reads the letter followed by k modulo 10. Cell 17, the
    // first of a record's second row, is A7, and cell 32 is A2.
    auto insert = [](const QString& address, QChar first) {
        QVariantList values{address};
        for (int i = 1; i <= 64; ++i)
            values << QString(i % 2 ? first : QChar(u'0' + (i / 2) % 10));
        // 65 placeholders: the address and 64 characters.
        QStringList marks(65, QStringLiteral("?"));
        Exec(QStringLiteral("INSERT INTO \"990\" VALUES (%1)").arg(marks.join(QLatin1Char(','))),
             SqlParams(values.begin(), values.end()));
    };
    // More records than the layout has rows: each still gets its two rows.
    insert(QStringLiteral("000AB0"), QLatin1Char('A'));
    // Addresses are read as hexadecimal whatever their case or length. The second row of this
    // record is 16 bytes on, where FFF0 + 10 carries over to 10000.
    insert(QStringLiteral("fff0"), QLatin1Char('B'));
    insert(QStringLiteral("1000"), QLatin1Char('C'));
    Exec(QStringLiteral("UPDATE \"990\" SET char_64 = NULL WHERE address = '1000'"));

    FlexGrid* grid = Open(990);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 6);
    // The records stay in table order, so 1000 follows FFF0. Addresses are shown in capitals,
    // filled up to eight digits.
    EXPECT_EQ(Column(*grid, 0), (QStringList{"00000AB0", "00000AC0", "0000FFF0", "00010000", "00001000",
                                             "00001010"}));
    const int first = grid->FixedRows();
    EXPECT_EQ(grid->TextMatrix(first, 1), QStringLiteral("A1"));
    EXPECT_EQ(grid->TextMatrix(first, 16), QStringLiteral("A6"));
    EXPECT_EQ(grid->TextMatrix(first + 1, 1), QStringLiteral("A7"));
    EXPECT_EQ(grid->TextMatrix(first + 1, 16), QStringLiteral("A2"));
    // Row 5 after the headers is the second row of the third record. Its last character was set to
    // Null, which leaves the letter alone in the cell.
    EXPECT_EQ(grid->TextMatrix(first + 5, 16), QStringLiteral("C"));
    // Column c is headed by the hexadecimal digit of c - 1, the offset of its cell in the row.
    EXPECT_EQ(grid->TextMatrix(0, 16), QStringLiteral("F"));
}

TEST_F(LogSheetsTest, DumpCharactersShowAsTheirColumnsHoldThem)
{
    // Each character column holds one: a longer text shows its first, a control character
    // none.
    QStringList marks(65, QStringLiteral("NULL"));
    // The values are SQL expressions, not bound parameters, so that SQLite evaluates char(9) and
    // char(10) and stores real control characters.
    marks[0] = QStringLiteral("'0100'");
    marks[1] = QStringLiteral("'7QQ'");
    marks[2] = QStringLiteral("char(9) || 'Z'");
    marks[3] = QStringLiteral("'B' || char(10)");
    marks[4] = QStringLiteral("'4'");
    Exec(QStringLiteral("INSERT INTO \"990\" VALUES (%1)").arg(marks.join(QLatin1Char(','))));

    FlexGrid* grid = Open(990);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 2);
    // Cell 1 joins characters 1 and 2. The text 7QQ gives its first character, and the tab in
    // front of Z counts as that column's one character and shows as nothing.
    EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), 1), QStringLiteral("7"));
    EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), 2), QStringLiteral("B4"));
}

TEST_F(LogSheetsTest, EmptyDumpAndEmptyLogKeepTheirHeadersOnly)
{
    for (int mmc : {990, 997}) {
        const int boxes = Boxes().size();
        FlexGrid* grid = Open(mmc);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->Rows(), grid->FixedRows()) << mmc;
        // Opening a sheet whose table has no rows tells the user so in exactly one box.
        ASSERT_EQ(Boxes().size(), boxes + 1) << mmc;
        EXPECT_EQ(Boxes().at(boxes).text, Lang(2247)) << mmc;
    }
}

// ---- 997 ----------------------------------------------------------------------------------

TEST_F(LogSheetsTest, LogEntriesShowDateTimeCodeNumberAndDump)
{
    // The fill goes into all 128 dump bytes; an empty QVariant stores Null, which the dump shows
    // as zero.
    struct Case {
        const char* what;
        QMap<QString, QVariant> changes;
        QVariant fill;
        QStringList expected;  // columns 0-6
    };
    // Each dump byte shows as its high part and its low four bits, each behind a 0: 171 is AB in
    // hexadecimal and reads 0A0B. A value beyond a byte isn't cut: 300 is 12C and reads 0120C. For
    // the date and time parts both 255 and Null mean unset, while in value_11 the unset mark is
    // -32768 and 255 is an ordinary number.
    const Case cases[] = {
        {"all set", {}, 171, {"1", "NO", "2005-03-09", "08:05:30", "CODE 2", "4", "0A0B0A0B0A0B0A0B0A0B0A0B0A0B0A0B"}},
        {"year unset", {{"value_9", 255}}, QVariant(), {"1", "NO", "???\?-03-09", "08:05:30", "CODE 2", "4",
                                                       "00000000000000000000000000000000"}},
        {"every part unset",
         {{"value_4", 255}, {"value_5", QVariant()}, {"value_6", 255}, {"value_7", 255}, {"value_8", QVariant()},
          {"value_9", 255}},
         255,
         {"1", "NO", "???\?-?\?-??", "??:??:??", "CODE 2", "4", "0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F0F"}},
        {"code and number unset", {{"value_10", -32768}, {"value_11", -32768}}, 60,
         {"1", "NO", "2005-03-09", "08:05:30", "", "None", "030C030C030C030C030C030C030C030C"}},
        {"code and number Null, number 255 is a number", {{"value_10", QVariant()}, {"value_11", 255}}, 0,
         {"1", "NO", "2005-03-09", "08:05:30", "", "255", "00000000000000000000000000000000"}},
        {"wide values whole", {{"value_9", 120}, {"value_8", 123}, {"value_6", 100}}, 300,
         {"1", "NO", "2120-123-09", "100:05:30", "CODE 2", "4", "0120C0120C0120C0120C0120C0120C0120C0120C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Exec(QStringLiteral("DELETE FROM \"997\""));
        InsertEntry(0, 0, c.changes, c.fill);
        FlexGrid* grid = Open(997);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), grid->FixedRows() + 1);
        QStringList shown;
        for (int col = 0; col <= 6; ++col)
            shown << grid->TextMatrix(grid->FixedRows(), col);
        EXPECT_EQ(shown, c.expected);
        // Column 21 is the last of the 16 dump cells. With one fill for every byte it must read
        // the same as column 6.
        EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), 21), c.expected.at(6));
        // The guard has to be alive while the sheets close, and it ends with the loop's body.
        // Closing here makes the next case open and load the sheet anew.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(LogSheetsTest, LogListsTheChosenLogByIndex)
{
    // The rows go in out of order and with the two logs mixed, so the order and the choice must
    // come from the load. Shown numbers are the index plus one: 3 and 7 in log 1 appear as 4 and
    // 8.
    InsertEntry(0, 2);
    InsertEntry(1, 7, {{"value_10", 0}});
    InsertEntry(0, 0);
    InsertEntry(1, 3, {{"value_10", 1}});
    InsertEntry(0, 1);
    FlexGrid* grid = Open(997);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"1", "2", "3"}));
    LoadLog(1);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"4", "8"}));
    EXPECT_EQ(Column(*grid, 4), (QStringList{"CODE 1", "CODE 0"}));
}

TEST_F(LogSheetsTest, LogSaveWritesTheMarksOfTheListedEntriesOnly)
{
    // The other log's entries come first in the table, under the same numbers.
    for (int index : {5, 6})
        InsertEntry(0, index, {{"clear", 1}});
    for (int index : {5, 6, 7})
        InsertEntry(1, index, {{"clear", 1}});
    FlexGrid* grid = Open(997);
    ASSERT_NE(grid, nullptr);
    LoadLog(1);
    ASSERT_EQ(Column(*grid, 0), (QStringList{"6", "7", "8"}));
    // The second listed entry has index 6 and shows as 7.
    const int row7 = grid->FixedRows() + 1;

    EXPECT_TRUE(EditCell(row7, 1, QStringLiteral("YES")));
    EXPECT_EQ(grid->ComboList(), QStringLiteral("|NO|YES"));
    // An entry gone from the table since the load changes nothing.
    Exec(QStringLiteral("DELETE FROM \"997\" WHERE item = 1 AND \"index\" = 7"));
    ASSERT_TRUE(SaveLog(1));

    EXPECT_EQ(ClearOf(1, 5).toInt(), 1);  // shown as NO, left as loaded: its mark stays
    EXPECT_EQ(ClearOf(1, 6).toInt(), 1);
    EXPECT_EQ(ClearOf(0, 5).toInt(), 1);  // the other log keeps its marks
    EXPECT_EQ(ClearOf(0, 6).toInt(), 1);
    // Five entries were inserted and one was deleted behind the sheet's back. Four prove that the
    // save updated rows and didn't add the deleted one again.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"997\"")), 4);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT value_4 FROM \"997\" WHERE item = 1 AND \"index\" = 6")).toInt(),
              30);
}

TEST_F(LogSheetsTest, LogMarkThatIsNoItemIsRefusedBeforeAnyWrite)
{
    InsertEntry(0, 0, {{"clear", 1}});
    InsertEntry(0, 1, {{"clear", 1}});
    FlexGrid* grid = Open(997);
    ASSERT_NE(grid, nullptr);
    const int last = grid->Rows() - 1;
    grid->SetTextMatrix(last, 1, QStringLiteral("MAYBE"));
    const int boxes = Boxes().size();
    EXPECT_FALSE(SaveLog(0));
    ASSERT_GE(Boxes().size(), boxes + 1);
    // The message names the entry by its shown number, 2 for index 1, and the column by its
    // caption.
    EXPECT_EQ(Boxes().at(boxes).text,
              Lang(2545).arg(QStringLiteral("MAYBE"), QStringLiteral("2"), QStringLiteral("Clear")));
    EXPECT_EQ(ClearOf(0, 0).toInt(), 1);
    EXPECT_EQ(ClearOf(0, 1).toInt(), 1);

    // Item texts compare without regard to case.
    grid->SetTextMatrix(last, 1, QStringLiteral(" yes "));
    // The blanks around the typed text are dropped as well before it is matched against the item
    // texts.
    ASSERT_TRUE(SaveLog(0));
    EXPECT_EQ(ClearOf(0, 0).toInt(), 1);  // left as loaded
    EXPECT_EQ(ClearOf(0, 1).toInt(), 1);
}

TEST_F(LogSheetsTest, OnlyTheTimerValuesAndTheClearMarksAreEditable)
{
    InsertEntry(0, 0);
    const struct {
        int mmc;
        int col;
        int editable;
    } cases[] = {{902, 1, FlexGrid::EditKeyboardMouse}, {997, 1, FlexGrid::EditKeyboardMouse},
                 {997, 0, FlexGrid::EditNone},          {997, 2, FlexGrid::EditNone},
                 {997, 5, FlexGrid::EditNone},          {997, 6, FlexGrid::EditNone}};
    for (const auto& c : cases) {
        FlexGrid* grid = Open(c.mmc);
        ASSERT_NE(grid, nullptr);
        const int row = grid->Rows() - 1;
        // The grid starts in the state opposite to the expected one, so the check can't pass
        // unless SetCellEditable changes it. The subtraction relies on EditNone being zero.
        grid->SetEditable(FlexGrid::EditKeyboardMouse - c.editable);
        SetCellEditable(std::int16_t(c.mmc), row, c.col);
        EXPECT_EQ(grid->Editable(), c.editable) << c.mmc << " column " << c.col;
    }
}

// ---- Print file ---------------------------------------------------------------------------

TEST_F(LogSheetsTest, PrintTimersOfTheFirstRowWithUnitLabels)
{
    QMap<int, QString> captions;
    for (int i = 2; i <= 10; ++i)
        captions.insert(i, QStringLiteral("T%1").arg(i - 1));
    // Caption i belongs to value_(i-2), so this replaces the label of the third timer, T3.
    captions.insert(4, QStringLiteral("A label much longer than thirty"));
    UseCaptions(902, captions);
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (10, 20, 30, 40, NULL, 60, 70, 80, 12345)"));
    Exec(QStringLiteral("INSERT INTO \"902\" VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1)"));
    // The label with its unit is filled to 30 characters, and T1(sec) takes 7 of them. A label
    // that is longer already gets a single blank before the colon.
    const QString l = Blanks(30 - 7);
    // 12345 is no number a byte column holds: it prints as an unset value does.
    EXPECT_TEXT(Section(902), (QStringList{"[ MMC 902 ]", "T1(sec)" + l + ": 10", "T2(sec)" + l + ": 20",
                                            "A label much longer than thirty(sec) : 30", "T4(sec)" + l + ": 40",
                                            "T5(sec)" + l + ": ", "T6(sec)" + l + ": 60", "T7(sec)" + l + ": 70",
                                            "T8(sec)" + l + ": 80", "T9(sec)" + l + ": ", "", "", ""}));
}

TEST_F(LogSheetsTest, PrintLogsEntryByEntryWithTheirDumps)
{
    UseCaptions(997, {{4, "Date"}, {6, "Time"}, {8, "Code"}, {10, "Value"}, {12, "Dump Bytes"}});
    InsertEntry(1, 0,
                {{"value_4", 30}, {"value_5", 7}, {"value_6", 0}, {"value_7", 1}, {"value_8", 12}, {"value_9", 5},
                 {"value_10", 3}, {"value_11", 255}, {"dump_12", QVariant()}},
                0x3C);
    // An index of 255 marks an entry without a number, so it adds no lines to the section.
    InsertEntry(1, 255);  // no number: left out
    InsertEntry(1, 11, {{"value_8", QVariant()}, {"value_10", -32768}, {"value_11", QVariant()}});

    const QStringList lines = Section(997);
    // The heading, the line of the empty restart log, the title of the other log, two entries of
    // 18 lines each and three closing blank lines. An entry has its date line, its code line and
    // 16 dump lines of 8 bytes.
    ASSERT_EQ(lines.size(), 1 + 1 + 1 + 2 * 18 + 3) << Str(lines);
    EXPECT_EQ(lines.at(1).toStdString(), (QStringLiteral("( Restart ) ") + Lang(2247)).toStdString());
    EXPECT_EQ(lines.at(2).toStdString(), "( S/W Exception ) ");
    const QString dump = QStringLiteral("03 0C ").repeated(8);
    // The print writes value_11 one higher than the sheet shows it, so 255 comes out as 256. The
    // Null in dump_12 prints as 00 00 ahead of the seven filled bytes of its line.
    EXPECT_TEXT(lines.mid(3, 4),
                 (QStringList{"(  1) Date  : 2005-12-01     Time: 00:07:30       Value: 256",
                              "      Code  : CODE 3",
                              "      Dump Bytes: 00 00 " + QStringLiteral("03 0C ").repeated(7),
                              Blanks(26) + dump}));
    EXPECT_EQ(lines.at(3 + 17).toStdString(), (Blanks(26) + dump).toStdString());
    EXPECT_TEXT(lines.mid(21, 2), (QStringList{"( 12) Date  : 2005-?\?-09     Time: 08:05:30       Value: ",
                                                "      Code  : "}));
}

TEST_F(LogSheetsTest, PrintOfTheDumpAndOtherNumbersIsTheFrameOnly)
{
    Exec(QStringLiteral("INSERT INTO \"990\" (address) VALUES ('0100')"));
    EXPECT_TEXT(Section(990), (QStringList{"[ MMC 990 ]", "", "", ""}));
}

}  // namespace
}  // namespace tlm::test
