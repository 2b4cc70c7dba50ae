// The program message sheets 115 and 1151: the message number and its text (table 715, the
// default rows of 715, or the station's own texts of 1151), the five time or date entries
// split into cells and joined again, what a save keeps, and their print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "mmc/110/Messages115.h"
#include "mmc/110/Mmc110.h"

namespace tlm::test {
namespace {

// Puts rows into the customer and reference databases, then opens sheet 115 or 1151, edits its
// grid or builds its print lines, and compares the result with expected text. Data passes from
// table to cells on a load and back on a save, so most sheet tests check the grid after loading
// and the record after saving. The tests share gCustomerDb, gSheetInfoDb, gSystemKind and
// gTreeItems, which the SetUp methods bring to a known state. The sheet tests that change
// gSystemKind set it before loading, because the load decides what the grid shows for that kind.
// Message numbers on the sheet count from 1, while table 715 counts from 0.
constexpr int kStationDevice = 7;
// Two fixed columns, the number in column 2, its text in column 3, then five entries of three
// cells: 4 + 5 * 3 = 19. Entry i therefore has its mark in column 3 * i + 1 and its two parts in
// the next two columns.
constexpr int kCols = 19;

// Leaves the reference database with known rows for these sheets, so that what it held before
// cannot change an expected text. It returns void because ASSERT_TRUE leaves a function by a plain
// return. The caller passes an open database, which lets the sheet and the print fixture share it.
void ResetReferenceRows(Database& reference)
{
    for (int mmc : {115, 1151}) {
        for (const char* table : {"LineType", "sheet_draw", "item_english", "mmc_text"})
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = ?").arg(QLatin1String(table)),
                                          {mmc}));
    }
    ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM default_english WHERE mmc_no = 715")));
    // Here mmc_field_index is the message number as the sheet shows it: the row with 4 gives the
    // text of message 4. Table 715 differs by one, its number 2 being message 3.
    for (const auto& [index, text] : {std::pair{3, "Default three"}, {4, "Default four"}})
        ASSERT_TRUE(reference.Execute(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, "
                                                     "mmc_field_other, default_text, country, \"System\", "
                                                     "\"Version\") VALUES (715, ?, 1, ?, ?, ?, ?)"),
                                      {index, QString::fromLatin1(text), kAll, kAll, kVersions}));
    // A default row that applies to no system kind.
    ASSERT_TRUE(reference.Execute(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, "
                                                 "mmc_field_other, default_text, country, \"System\", \"Version\") "
                                                 "VALUES (715, 5, 1, 'Never', ?, ?, ?)"),
                                  {kAll, kNone, kVersions}));
}

// Gives the tests two sheets, 115 and 1151, over the same six stations. Tests add their own
// message records after SetUp and address a station by its grid row, which is its port plus 2.
class Mmc115SheetTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal failure in the base SetUp returns from that call alone, so this one has to look
        // for it and stop as well.
        if (HasFatalFailure())
            return;
        // Comes before the writes to the reference database that follow.
        MakeSheetInfoWritable();
        RegisterMmc110();
        // Under kind 35 all five entries are shown, so a test that does not set a kind can use
        // every entry cell.
        gSystemKind = 35;
        gTreeItems.clear();
        {
            // The block ends this connection's object before ExecReference writes to the same
            // tables below.
            Database reference;
            ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
            ResetReferenceRows(reference);
        }
        for (int mmc : {115, 1151}) {
            TreeItem item;
            // Taken before the append, so it equals the item's own position: 0 for sheet 115 and 1
            // for 1151.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 1;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            // Ties the sheet to one line type, the same kStationDevice that the station rows in
            // table 724 carry.
            ExecReference(QStringLiteral("INSERT INTO LineType (mmc_no, type_cnt, type_1, country, "
                                         "\"System\", \"Version\") VALUES (?, 1, ?, ?, ?, ?)"),
                          {mmc, kStationDevice, kAll, kAll, kVersions});
            // The stored row count of 2 covers the two heading rows. The station rows are added by
            // the load: six stations make a grid of 8 rows.
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', 2, 2, ?, 2, 1000, 300, 0, ?, ?, ?)"),
                          {mmc, kCols, kAll, kAll, kVersions});
        }
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"715\""));
        // Port 0 is 201 for tenant 1 and 301 for tenant 2, and so on up to port 5 with 206 and
        // 306. In the grid, port 0 is row 2 and port 5 is row 7.
        for (int port = 0; port < 6; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
    }

    // The cells of a data row from column 2 on, joined by "|".
    static QString Cells(const FlexGrid& grid, int r, int last = kCols - 1)
    {
        // A whole row gives 17 cells and so 16 bars, even when all are blank. A smaller last
        // column limits the check: with 3 the result is just "number|text".
        QStringList cells;
        for (int c = 2; c <= last; ++c)
            cells << grid.TextMatrix(r, c);
        return cells.join(QLatin1Char('|'));
    }

    // Reads the stored record of one port so that a test can compare it as one string. The table
    // name goes into the SQL text because a name cannot be a bound value.
    static QString Row(const QString& table, int port)
    {
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\" WHERE port_no = ?").arg(table),
                                             {port});
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        QStringList cells;
        // Starts at field 1, as the port in field 0 is already known from the call.
        for (int i = 1; i < rs.FieldCount(); ++i)
            cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
        return cells.join(QLatin1Char(','));
    }
};

// Calls the two conversions directly, with no sheet open. EntryToCells takes a stored value apart
// and EntryToStore builds one from three cells.
TEST_F(Mmc115SheetTest, StoredEntriesSplitIntoMarkAndPartsAndJoinBack)
{
    struct Case {
        const char* stored;
        const char* cells;  // mark|first|second
    };
    // The last character of a time is its mark, so "09:30A" gives A, 09 and 30. With a slash the
    // slash itself is the mark and the text on both sides makes the parts. A value of blanks gives
    // three blank cells.
    for (const Case c : {Case{"09:30A", "A|09|30"}, {"9:30A", "A|9|30"}, {"XYZ/07", "/|XYZ|07"}, {"   ", "||"}}) {
        SCOPED_TRACE(c.stored);
        const EntryCells cells = EntryToCells(QString::fromLatin1(c.stored));
        EXPECT_EQ(cells.mark + "|" + cells.first + "|" + cells.second, QString::fromLatin1(c.cells));
    }
    // A Null field has to split like a blank one, since unset entries are stored as Null.
    EXPECT_TRUE(EntryToCells(QVariant()).mark.isEmpty());

    struct Save {
        QString mark, first, second;
        QVariant stored;
    };
    const QVariant null;
    // Short parts are filled with a zero, 9 and 5 becoming 09:05A, and the result is held to six
    // characters: 123 and 456 with mark A would be 123:456A and end as 123:45. A blank mark, the
    // Lang(10000) text as mark, or one blank part stores Null, so half an entry is never kept.
    for (const Save& s : {Save{"A", "9", "5", "09:05A"}, Save{"A", "12", "5", "12:05A"}, Save{"A", "9", "30", "09:30A"},
                          Save{"A", "9", "123", "9:123A"}, Save{"/", "XYZ", "7", "XYZ/07"}, Save{"/", "XYZ", "07", "XYZ/07"},
                          Save{Lang(10000), "9", "5", null}, Save{"", "9", "5", null}, Save{"A", "", "5", null},
                          Save{"A", "9", "", null}, Save{"A", "123", "456", "123:45"}}) {
        SCOPED_TRACE((s.mark + " " + s.first + " " + s.second).toStdString());
        EXPECT_EQ(EntryToStore(s.mark, s.first, s.second), s.stored);
    }
}

// Loads one grid for both tenants and compares whole rows. Ports 1 to 5 get a record each and port
// 0 gets none, which covers a row with nothing stored.
TEST_F(Mmc115SheetTest, MessagesShowTheirTenantsTextTheDefaultOrCancel)
{
    // The first field is the tenant counted from 0 and the second the message counted from 0, so
    // this is message 3 for tenant 1. The next row gives tenant 2 another text for the same
    // message.
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (0, 2, 'Tenant one')"));
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (1, 2, 'Tenant two')"));
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (0, 5, '   ')"));  // a row without text: no default
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (1, 0, NULL, NULL, NULL, NULL, NULL)"));
    // The number 255 means no message is set and shows a blank number and text, while the entries
    // of the same record still show.
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (2, 255, '09:30A', NULL, NULL, NULL, 'XYZ/07')"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (3, 3, '9:30A', NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (4, 4, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (5, 6, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(115);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 8);
    // One bar before each of the 15 entry cells, so a number and a text can be put in front.
    const QString noEntries = QStringLiteral("|||||||||||||||");
    struct Case {
        int tenant;
        int row;
        QString cells;
    };
    // Number 0 shows the cancel text and needs no row in 715. Number 3 follows the tenant, and 4
    // falls back on its default because neither tenant has a row for it.
    for (const Case& c : {Case{0, 2, "|" + noEntries},  // no record
                          Case{0, 3, "0|Cancel PGM MSG" + noEntries},
                          Case{0, 4, "||A|09|30||||||||||/|XYZ|07"},
                          Case{0, 5, "3|Tenant one|A|9|30||||||||||||"},
                          Case{1, 5, "3|Tenant two|A|9|30||||||||||||"},
                          Case{0, 6, "4|Default four" + noEntries},
                          Case{0, 7, "6|" + noEntries}}) {
        SCOPED_TRACE(testing::Message() << c.tenant << " row " << c.row);
        // Loads into the grid that is already open, so cells left from the case before would show
        // up as a mismatch.
        Load(115, c.tenant);
        EXPECT_EQ(Cells(*grid, c.row), c.cells);
    }
    Exec(QStringLiteral("UPDATE \"115\" SET pgm_msg = 5 WHERE port_no = 5"));  // its only default never applies
    // The record was changed behind the grid, so it has to be loaded again before the cell is
    // read.
    Load(115, 0);
    EXPECT_EQ(Cells(*grid, 7, 3), "5|");
}

// The same record is loaded under several kinds: 20 shows no entry, 31 and 12 show the first, 35
// and 6 show all five. The message number shows under each of them.
TEST_F(Mmc115SheetTest, TheSystemKindSetsHowManyEntriesTheSheetKeeps)
{
    // Five different hours, so that the check of the record at the end would notice an entry that
    // moved to another field.
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (0, 1, '01:00A', '02:00A', '03:00A', '04:00A', '05:00A')"));
    struct Case {
        int kind;
        QString marks;  // mark cell of entries 1-5
    };
    FlexGrid* grid = Open(115);
    ASSERT_TRUE(grid);
    for (const Case& c : {Case{20, "||||"}, Case{31, "A||||"}, Case{12, "A||||"}, Case{35, "A|A|A|A|A"},
                          Case{6, "A|A|A|A|A"}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Load(115, 0);
        QStringList marks;
        // Steps through the mark columns 4, 7, 10, 13 and 16. A blank mark here stands for an
        // entry that the kind does not show.
        for (int i = 1; i <= 5; ++i)
            marks << grid->TextMatrix(2, 3 * i + 1);
        EXPECT_EQ(marks.join(QLatin1Char('|')), c.marks);
        EXPECT_EQ(grid->TextMatrix(2, 2), "1");
    }
    // Saved unchanged, the entries the kind does not show keep what they hold.
    gSystemKind = 31;
    Load(115, 0);
    ASSERT_TRUE(Save(115));
    EXPECT_EQ(Row("115", 0), "1,01:00A,02:00A,03:00A,04:00A,05:00A");
}

// One save covers several kinds of row: left as loaded, cleared, out of range, newly filled, and
// not on the sheet. What matters is that a blank cell is stored differently depending on whether
// the user made it blank.
TEST_F(Mmc115SheetTest, ASaveStoresTheCellsAndKeepsAnUnsetNumberItShowedBlank)
{
    // The marks of the mark cells' list.
    for (const auto& [id, text] : {std::pair{0, "None"}, {1, "A"}, {2, "P"}, {3, "/"}})
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, value, country, \"System\", "
                                     "\"Version\") VALUES (115, ?, ?, ?, ?, ?, ?)"),
                      {id, QString::fromLatin1(text), id, kAll, kAll, kVersions});
    // This number shows blank, and so does the 7 of the next port once it is cleared. The save
    // must tell them apart: the untouched one stays 255 and the cleared one becomes 0.
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (0, 255, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (1, 7, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (2, 9, '09:30A', NULL, NULL, NULL, NULL)"));
    // A Null number must stay Null when its row is not edited, and not turn into 0 or 255.
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (3, NULL, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (8, 4, 'keep', NULL, NULL, NULL, NULL)"));  // not listed
    FlexGrid* grid = Open(115);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(3, 2, QString());  // 202: a number cleared
    // The refused 300 must not disturb the rest of the row: the record keeps its 9 and still takes
    // the entries set below.
    grid->SetTextMatrix(4, 2, QStringLiteral("300"));  // 203: more than the column holds
    // Entry 4's mark is no mark of the list: the cell takes any character, and it is stored
    // as that time's mark.
    for (const auto& [col, text] : {std::pair{7, "/"}, {8, "ABC"}, {9, "7"}, {10, "P"}, {11, "8"}, {12, "5"},
                                    {13, "N"}, {14, "9"}, {15, "5"}})
        grid->SetTextMatrix(4, col, QString::fromLatin1(text));
    grid->SetTextMatrix(6, 2, QStringLiteral("12"));  // 205: no record before
    ASSERT_TRUE(Save(115));
    EXPECT_EQ(Row("115", 0), "255,<null>,<null>,<null>,<null>,<null>");
    EXPECT_EQ(Row("115", 1), "0,<null>,<null>,<null>,<null>,<null>");
    // The number is still 9 and entry 1 is as it was. The cells "/", "ABC", "7" became ABC/07,
    // while 8 and 5 with P became 08:05P and 9 and 5 with N became 09:05N.
    EXPECT_EQ(Row("115", 2), "9,09:30A,ABC/07,08:05P,09:05N,<null>");
    EXPECT_EQ(Row("115", 3), "<null>,<null>,<null>,<null>,<null>,<null>");
    EXPECT_EQ(Row("115", 4), "12,<null>,<null>,<null>,<null>,<null>");
    EXPECT_EQ(Row("115", 5), "<none>");  // no record and left as loaded: none added
    EXPECT_EQ(Row("115", 8), "4,keep,<null>,<null>,<null>,<null>");

    // After a reload the cleared number shows what was stored for it, which is 0 with the cancel
    // text.
    Load(115, 0);
    EXPECT_EQ(Cells(*grid, 3, 3), "0|Cancel PGM MSG");
    EXPECT_EQ(Cells(*grid, 7, 6), "||||");
}

// Goes the way a user does: opens the cell editor, types or picks a value, saves and reloads. The
// other save tests write cells directly and so do not pass through the editor.
TEST_F(Mmc115SheetTest, AnEntryRoundTripsThroughTheGridsEditor)
{
    // The installed rule rows: the number and the time parts typed, the mark from its list
    // of item rows (those of the installed data).
    for (const auto& [id, text] : {std::pair{0, "None"}, {1, "A"}, {2, "P"}, {3, "/"}})
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, value, country, \"System\", "
                                     "\"Version\") VALUES (115, ?, ?, ?, ?, ?, ?)"),
                      {id, QString::fromLatin1(text), id, kAll, kAll, kVersions});
    FlexGrid* grid = Open(115);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_EQ(grid->TextMatrix(2, 1), "201");
    // Moves to a cell of the first station's row and clicks and double-clicks it. The result tells
    // whether the editor opened, so a cell that refuses editing fails at the right step.
    const auto edit = [grid](int col) {
        grid->UserMoveTo(2, col);
        grid->UserClick();
        grid->UserDblClick();
        return grid->IsEditing();
    };
    // Sends the text key by key, as typing would, and ends with 13, the Enter key, which commits
    // the edit.
    const auto type = [grid](const QString& keys) {
        for (QChar key : keys)
            grid->SendEditKey(key.unicode());
        grid->SendEditKey(13);
    };
    ASSERT_TRUE(edit(2));
    type(QStringLiteral("6"));
    ASSERT_TRUE(edit(4));
    // The editor offers its choices as one string parted by bars. It is split first so that "A"
    // has to be a whole choice and not just a letter in another one.
    const QStringList marks = grid->ComboList().split(QLatin1Char('|'));
    ASSERT_TRUE(marks.contains(QStringLiteral("A"))) << qPrintable(grid->ComboList());
    // The mark comes from a list, so its text is set and committed here and not typed.
    grid->SetEditText(QStringLiteral("A"));
    grid->CommitEdit();
    ASSERT_TRUE(edit(5));
    type(QStringLiteral("9"));
    ASSERT_TRUE(edit(6));
    type(QStringLiteral("5"));
    // The parts still read 9 and 5, because the zeros are added when the entry is stored. The text
    // is blank as message 6 has neither a tenant text nor a default.
    EXPECT_EQ(Cells(*grid, 2, 6), "6||A|9|5");

    // Function 1 saves the sheet, which the record read just below confirms.
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(Row("115", 0), "6,09:05A,<null>,<null>,<null>,<null>");
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    // The active sheet is fetched again after function 18 and the pending events, and the old
    // pointer is no longer used.
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    // The cells now come from the stored 09:05A, so the parts read 09 and 05 where 9 and 5 were
    // typed.
    EXPECT_EQ(Cells(*reloaded->grdForm, 2, 9), "6||A|09|05|||");
}

// One save has a record to change and a record to add, and the add is refused. The change must be
// undone too, so the test expects the old 3 and not the new 5.
TEST_F(Mmc115SheetTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    Exec(QStringLiteral("INSERT INTO \"115\" VALUES (0, 3, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(115);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(2, 2, QStringLiteral("5"));
    grid->SetTextMatrix(3, 2, QStringLiteral("6"));  // a new record, refused
    // Created after the test's own record is in, because it refuses any insert into the table.
    // Updates still pass, which is what makes the rollback visible.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"115\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The answer has to be ready before the save, as nobody is there to close a message box.
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(Save(115));
    EXPECT_EQ(Row("115", 0), "3,<null>,<null>,<null>,<null>,<null>");
    EXPECT_EQ(Row("115", 1), "<none>");
}

// Some numbers of sheet 1151 take their text from the station's own record and not from table 715.
// Which ones depends on the kind: 16 to 20 under kind 30, 26 to 30 under kind 34, and none under
// kind 10.
TEST_F(Mmc115SheetTest, OwnNumbersOf1151FollowTheModel)
{
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (0, 14, 'List 15')"));
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (0, 15, 'List 16')"));
    Exec(QStringLiteral("INSERT INTO \"715\" VALUES (0, 24, 'List 25')"));
    // After the number and five Null entries comes a field holding 9, then the five own texts. The
    // 9 is there to show later that a save leaves that field alone.
    Exec(QStringLiteral("INSERT INTO \"1151\" VALUES (0, 1, NULL, NULL, NULL, NULL, NULL, 9, "
                        "' Own 16 ', 'Own 17', 'Own 18', 'Own 19', 'Own 20')"));
    struct Case {
        int kind;
        int number;
        QString text;
    };
    FlexGrid* grid = Open(1151);
    ASSERT_TRUE(grid);
    // The cases sit on both sides of the border. Under kind 30, 15 is still a list message and 16
    // is the first own text; under kind 34 the same own text is reached by 26. Under kind 10, 16
    // is read from the list.
    for (const Case& c : {Case{30, 15, "List 15"}, Case{30, 16, "Own 16"}, Case{30, 20, "Own 20"},
                          Case{34, 25, "List 25"}, Case{34, 26, "Own 16"}, Case{34, 30, "Own 20"},
                          Case{10, 16, "List 16"}}) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.number);
        gSystemKind = c.kind;
        Exec(QStringLiteral("UPDATE \"1151\" SET pgm_msg = ?"), {c.number});
        Load(1151, 0);
        // The first own text is stored with blanks around it and shows without them.
        EXPECT_EQ(Cells(*grid, 2, 3), QString::number(c.number) + "|" + c.text);
    }

    // A typed own number stores its text cell, cut to the column; a blank one Null.
    gSystemKind = 30;
    Load(1151, 0);
    grid->SetTextMatrix(2, 2, QStringLiteral("17"));
    // Without its outer blanks the text has 17 characters, so the stored one loses the last "!"
    // and ends at 16.
    grid->SetTextMatrix(2, 3, QStringLiteral("  Seventeen chars!!  "));
    grid->SetTextMatrix(3, 2, QStringLiteral("20"));
    grid->SetTextMatrix(3, 3, QString());
    ASSERT_TRUE(Save(1151));
    // Number 17 is the second own number, so only the second own text changes. The others stay as
    // stored, down to the blanks around "Own 16".
    EXPECT_EQ(Row("1151", 0), "17,<null>,<null>,<null>,<null>,<null>,9, Own 16 ,Seventeen chars!,Own 18,Own 19,Own 20");
    // This port had no record before. The new one holds the number alone, with Null for the blank
    // text and for the fields that were not given.
    EXPECT_EQ(Row("1151", 1), "20,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>,<null>");

    // Where the model keeps no own texts, 16 is a message of the list and no text is written.
    gSystemKind = 10;
    Load(1151, 0);
    grid->SetTextMatrix(2, 2, QStringLiteral("16"));
    grid->SetTextMatrix(2, 3, QStringLiteral("Typed"));
    ASSERT_TRUE(Save(1151));
    EXPECT_EQ(Row("1151", 0), "16,<null>,<null>,<null>,<null>,<null>,9, Own 16 ,Seventeen chars!,Own 18,Own 19,Own 20");
}

// ---- Print file and preview -----------------------------------------------------------------

class Mmc115PrintTest : public PrintFileFixture {
protected:
    // Prepares the print tests, which write their records straight into the tables and open no
    // sheet.
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Under kind 30 the numbers 16 to 20 of sheet 1151 are the station's own texts.
        gSystemKind = 30;
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        ResetReferenceRows(reference);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"715\"")));
    }
    // Adds one station of the device type used here. A tenant number left out is a Null value,
    // which is how a station without a number in that tenant is stored.
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }
};

// Covers a number with text, number 0, a number with no text for tenant 1, and the unset 255. Each
// station takes two lines, the message and the entry slots.
TEST_F(Mmc115PrintTest, EachStationPrintsItsMessageAndFiveEntrySlots)
{
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Station(2, QVariant(), QStringLiteral("303"));  // tenant 2 only: left out
    Station(3, QStringLiteral("204"));
    Station(4, QStringLiteral("205"));
    Insert(gCustomerDb, QStringLiteral("715"), {0, 6, QStringLiteral(" HELLO ")});
    // This is message 12, but of tenant 2. Station 204 has number 12 and is printed by tenant 1's
    // list, so it must come out without a text.
    Insert(gCustomerDb, QStringLiteral("715"), {1, 11, QStringLiteral("Tenant two")});
    Insert(gCustomerDb, QStringLiteral("115"), {0, 7, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // The second entry holds just blanks and has to print like a Null one.
    Insert(gCustomerDb, QStringLiteral("115"), {1, 0, QStringLiteral("09:30A"), QStringLiteral("  "), QVariant(),
                                                QVariant(), QStringLiteral("XYZ/07")});
    Insert(gCustomerDb, QStringLiteral("115"), {2, 7, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    Insert(gCustomerDb, QStringLiteral("115"), {3, 12, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    Insert(gCustomerDb, QStringLiteral("115"), {4, 255, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    const QString label = " " + Lang(8676) + ": ";
    const QString none = Lang(10000);
    // An empty slot is seven blanks wide. A stored entry of six characters is followed by one
    // blank, so "09:30A " fills the same width and the slots stay in line.
    const QString empty = Blanks(7) + "Time/Date: (1)" + Blanks(7) + "(2)" + Blanks(7) + "(3)" + Blanks(7) + "(4)"
                          + Blanks(7) + "(5)" + Blanks(7);
    // Spells the line out once, so that a mistake in how it was put together above cannot hide in
    // the comparison.
    EXPECT_EQ(empty, "       Time/Date: (1)       (2)       (3)       (4)       (5)       ");
    // Numbers are printed with two digits, 7 as 07. Both 0 and 255 print the Lang(10000) text in
    // place of a number, and the section ends with three empty lines.
    EXPECT_TEXT(Section(115),
                (QStringList{QStringLiteral("[ MMC 115 ]"), "( 201)" + label + "07  " + Lang(8317) + " : HELLO", empty,
                             "( 202)" + label + none,
                             "       Time/Date: (1)09:30A (2)       (3)       (4)       (5)XYZ/07 ",
                             "( 204)" + label + "12  " + Lang(8317) + " : " + none, empty, "( 205)" + label + none,
                             empty, "", "", ""}));
}

TEST_F(Mmc115PrintTest, OwnNumbersOf1151PrintTheStationsText)
{
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Station(2, QStringLiteral("203"));
    // The same number also has a text in the list. Under kind 30 it must lose to the station's own
    // text, and under kind 10 it must win.
    Insert(gCustomerDb, QStringLiteral("715"), {0, 15, QStringLiteral("List 16")});
    // The fields after the number: five entries and one more field, all Null, then the five own
    // texts. Only the first and last are set, so number 17 has to print without a text.
    QVariantList own{QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral("Own 16"),
                     QVariant(), QVariant(), QVariant(), QStringLiteral("Own 20")};
    for (const auto& [port, number] : {std::pair{0, 16}, {1, 20}, {2, 17}})
        Insert(gCustomerDb, QStringLiteral("1151"), QVariantList{port, number} + own);
    const QString label = " " + Lang(8676) + ": ";
    const QString empty = "       Time/Date: (1)       (2)       (3)       (4)       (5)       ";
    const QString text = "  " + Lang(8317) + " : ";
    EXPECT_TEXT(Section(1151), (QStringList{QStringLiteral("[ MMC 1151 ]"), "( 201)" + label + "16" + text + "Own 16",
                                            empty, "( 202)" + label + "20" + text + "Own 20", empty,
                                            "( 203)" + label + "17" + text + Lang(10000), empty, "", "", ""}));
    gSystemKind = 10;  // no own texts: 16 is message 16 of tenant 1's list
    EXPECT_TEXT(Section(1151).mid(1, 1), (QStringList{"( 201)" + label + "16" + text + "List 16"}));
}

class Mmc115PreviewTest : public PreviewFixture {};

// Builds the preview from a grid given as text and not from the database, so the layout can be
// tested with cells of any content.
TEST_F(Mmc115PreviewTest, EntriesGoThreeToALineAndHiddenOnesCloseUp)
{
    // Two heading rows and two fixed columns, with row 4 hidden so that station 203 must not
    // appear. Entry 4 of the first station has no mark and entry 5 lacks its second part.
    SetGrid({"p|Stn|Msg|Text|E1|E1|E1|E2|E2|E2|E3|E3|E3|E4|E4|E4|E5|E5|E5",
             "p|Stn|No|Message|m|a|b|m|a|b|m|a|b|m|a|b|m|a|b",
             "0|201|3|Tenant one|A|09|30|A|9|5|/|XYZ|07||1|2|B|1|",
             "1|202||||||||||||||||||",
             "2|203|9|Hidden|A|1|1|||||||||||||"},
            2, 2, {4});
    const QString e = ": ";
    // A time gets a closing bracket before its mark, 9 and 5 with A becoming 09:05)A, while a
    // slash entry prints as XYZ/07. The incomplete entries 4 and 5 print as blanks, and every
    // value fills 12 characters.
    EXPECT_TEXT(Build(115), (QStringList{"( 201) No: 3      Message: Tenant one",
                                         "       E1: " + FillTo("09:30)A", 12) + "E2: " + FillTo("09:05)A", 12) + "E3: "
                                             + FillTo("XYZ/07", 12),
                                         "       E4: " + Blanks(12) + "E5: " + Blanks(12),
                                         "( 202) No:        Message: ",
                                         "       E1: " + Blanks(12) + "E2: " + Blanks(12) + "E3: " + Blanks(12),
                                         "       E4: " + Blanks(12) + "E5: " + Blanks(12)}));
    // Hidden entry columns are not counted: the rest close up, three to a line.
    form.grdPrint.SetColWidth(4, 0);
    // Columns 4 and 13 are the mark cells of entries 1 and 4. Hiding the mark column is enough to
    // drop the whole entry, which leaves E2, E3 and E5 on one line.
    form.grdPrint.SetColWidth(13, 0);
    const QStringList lines = Build(1151);
    // Stops here if the preview came out too short, before a line of it is taken.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TEXT(lines.mid(1, 1), (QStringList{"       E2: " + FillTo("09:05)A", 12) + "E3: " + FillTo("XYZ/07", 12)
                                                  + "E5: " + Blanks(12)}));
}

}  // namespace
}  // namespace tlm::test
