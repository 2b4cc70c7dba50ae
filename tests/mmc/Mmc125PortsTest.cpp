// The sheet of the ports that table 303 lists: its rows from the port list and the
// numbering plan, the two settings and two texts written back, and its print file and
// preview lines.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/110/Mmc110.h"

namespace tlm::test {
namespace {

// Second column of every 724 row inserted in this file, so the ports of these tests differ in
// their numbers and not in their device.
constexpr int kStationDevice = 7;

// The tests work on three customer tables joined by port number: 303 says which ports are listed,
// 724 gives their numbers in the two tenants, 125 holds the two settings and two texts. SetUp
// leaves 303 empty and numbers five ports, so a test first fills 303, then opens the sheet, edits
// cells and saves. Results are read back from table 125 as text, because the grid shows several
// stored values alike and cannot tell them apart.
class Mmc125PortsTest : public TablesSheetFixture {
protected:
    // Replaces the layout and item texts of 125 in the reference database and the port tables of
    // the customer database. MakeSheetInfoWritable comes before the first ExecReference call,
    // since those calls change reference tables.
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal assertion in the base SetUp leaves that function but not this one. Without this
        // check the statements below would run on a fixture that was not fully set up.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc110();
        // The tree is a global list, so entries of an earlier test are dropped and 125 becomes its
        // single entry, at index 0.
        gTreeItems.clear();
        TreeItem item;
        item.index = 0;
        item.mmc_no = 125;
        item.mmc_group = 1;
        item.text = QStringLiteral("125 Sheet");
        gTreeItems.append(item);
        ExecReference(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = 125"));
        // Columns 0 and 1 are fixed and hold port and number; 2 to 5 are the edited ones. The
        // layout has the header row alone, and the loader adds a row for each listed port.
        ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, fixed_rows, cols, "
                                     "rows, col_width, row_height, merge_flag, country, \"System\", \"Version\") "
                                     "VALUES (125, '10', 2, 1, 6, 1, 1200, 300, 0, ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        // Texts already present for 125 are removed first, so that a code without a text in the
        // list below really has none.
        ExecReference(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 125"));
        // The two settings share one list of texts. The first uses its code as the id, the second
        // adds 20, so its code 1 is text 21, "Long". Text 22 differs from text 1 in case alone,
        // which shows whether a lookup stays within its own setting.
        for (const auto& [id, text] :
             {std::pair{0, "Low"}, {1, "High"}, {20, "Short"}, {21, "Long"}, {22, "high"}})
            ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, \"System\", "
                                         "\"Version\") VALUES (125, ?, ?, ?, ?, ?)"),
                          {id, QString::fromLatin1(text), kAll, kAll, kVersions});
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"303\""));
        // Port p gets 201 + p in tenant 1 and 301 + p in tenant 2, so port 2 is 203 and 303. Port
        // 3 has Null instead of 304 and therefore belongs to tenant 1 alone.
        for (int port = 0; port < 5; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port),
                  port == 3 ? QVariant() : QVariant(QString::number(301 + port))});
    }

    // Includes the fixed columns, so an expected list starts with the port and its number,
    // followed by the four editable cells.
    static QStringList RowTexts(const FlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    static QString Row(int port)
    {
        QStringList cells;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"125\" WHERE port_no = ?"), {port});
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        // Null gets a word of its own because an empty text would otherwise look the same in the
        // joined line, and the tests depend on that difference.
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
        return cells.join(QLatin1Char(','));
    }
};

// Rows come out in port order and not in the order of entry: 2, 0, 2, -32768, 9, 3 gives 0, 2, 2,
// 3. A port entered twice keeps both rows, while the empty place and the port without a number
// give none.
TEST_F(Mmc125PortsTest, RowsAreThePortsOfTheListWithANumberInTheTenant)
{
    // Port 2 twice, an empty place, port 9 without a row in 724, port 3 without a tenant-2
    // number.
    for (int port : {2, 0, 2, -32768, 9, 3})
        Exec(QStringLiteral("INSERT INTO \"303\" VALUES (?, -32768, -32768, -32768, -32768)"), {port});
    // The stored values differ from what is shown: 255 appears as "Short", the text of code 0, the
    // blanks around the name are cut, and Null appears as an empty cell.
    Exec(QStringLiteral("INSERT INTO \"125\" VALUES (0, 1, 255, ' Front ', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"125\" VALUES (2, 7, 1, 'Lobby', '  ')"));  // code 7: no item text
    FlexGrid* grid = Open(125);
    ASSERT_TRUE(grid);
    // The header and the ports 0, 2, 2 and 3.
    ASSERT_EQ(grid->Rows(), 5);
    EXPECT_EQ(RowTexts(*grid, 1), (QStringList{"0", "201", "High", "Short", "Front", ""}));
    EXPECT_EQ(RowTexts(*grid, 2), (QStringList{"2", "203", "", "Long", "Lobby", ""}));
    EXPECT_EQ(RowTexts(*grid, 3), (QStringList{"2", "203", "", "Long", "Lobby", ""}));
    EXPECT_EQ(RowTexts(*grid, 4), (QStringList{"3", "204", "Low", "Short", "", ""}));  // no record
    // The second argument is the tenant index, so 1 takes the numbers from the 301 series. Port 3
    // has none there and drops out, which leaves three rows under the header.
    Load(125, 1);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(RowTexts(*grid, 3), (QStringList{"2", "303", "", "Long", "Lobby", ""}));

    // Back to the first tenant, so that the save below runs over port 3 as well, which has a row
    // but no record.
    Load(125, 0);
    ASSERT_TRUE(Save(125));  // unchanged: every record as stored, none added
    // The cells showed "Short" and "Front". That 255 and the blanks are still stored proves that
    // an unchanged cell is not written back from its shown text.
    EXPECT_EQ(Row(0), "0,1,255, Front ,<null>");
    EXPECT_EQ(Row(2), "2,7,1,Lobby,  ");
    EXPECT_EQ(Row(3), "<none>");
    // The two rows for port 2 stand for one record and must not turn into two.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"125\"")), 2);
}

// Port 0 has a record and takes the update path; port 1 has none and takes the insert path. The
// refused saves come first, while valid edits are already waiting in the grid, so they also show
// that nothing is written in part.
TEST_F(Mmc125PortsTest, EditedSettingsAndTextsAreStoredInTheirRanges)
{
    for (int port : {0, 1})
        Exec(QStringLiteral("INSERT INTO \"303\" VALUES (?, -32768, -32768, -32768, -32768)"), {port});
    Exec(QStringLiteral("INSERT INTO \"125\" VALUES (0, 1, 1, 'Front', 'Door')"));
    FlexGrid* grid = Open(125);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 3, QString());               // cleared: code 0
    // Blanks count as no text and are stored as Null, not as three blanks.
    grid->SetTextMatrix(1, 5, QStringLiteral("   "));
    grid->SetTextMatrix(2, 3, QStringLiteral("High"));  // the second setting's own "high"
    // Trimmed first and cut to 16 bytes afterwards, giving "A text of more t". Cutting first would
    // spend two of the 16 bytes on the leading blanks and end at "more".
    grid->SetTextMatrix(2, 4, QStringLiteral("  A text of more than sixteen bytes "));
    // A text of the second setting in the first one, or no item text at all, refuses the save.
    for (const auto& [row, text] : {std::pair{1, "Long"}, {2, "No such text"}}) {
        // The old text is kept so that it can be put back; each pass then has exactly one cell
        // that refuses the save.
        const QString shown = grid->TextMatrix(row, 2);
        // Column 2 accepts the texts of ids 0 and 1. "Long" exists, but as id 21 of the other
        // setting, so it has to fail just like an unknown text.
        grid->SetTextMatrix(row, 2, QString::fromLatin1(text));
        EXPECT_FALSE(Save(125)) << text;
        // Row 1 already carries valid edits in columns 3 and 5. In the second pass the bad cell is
        // in row 2, and the record of port 0 must still be untouched.
        EXPECT_EQ(Row(0), "0,1,1,Front,Door") << text;
        grid->SetTextMatrix(row, 2, shown);
    }
    ASSERT_TRUE(Save(125));
    // The two edited cells change to 0 and Null, and the two others keep their stored 1 and
    // "Front".
    EXPECT_EQ(Row(0), "0,1,0,Front,<null>");
    // A new record stores what every cell of its row shows: the default item of the first
    // setting as its code, the blank text as Null.
    EXPECT_EQ(Row(1), "1,0,2,A text of more t,<null>");
    Load(125, 0);
    // Code 0 has a text, so the cell that was emptied comes back filled.
    EXPECT_EQ(grid->TextMatrix(1, 3), "Short");
}

// Unlike the tests above, this one sends keys to the cell editor, so the key rules of the
// reference database take part as well as the saver.
TEST_F(Mmc125PortsTest, ATextTypedIntoTheGridIsSavedAndReloaded)
{
    // Rules already present for 125 in the three edit tables would act on the typed keys too, so
    // they are removed before the one rule below is added.
    for (const char* table : {"KeyPressEdit", "BeforeEdit", "AfterEdit"})
        ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no = 125").arg(QString::fromLatin1(table)));
    // Limits the two text columns, 4 and 5, to 16 characters while typing.
    ExecReference(QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_4, max_len_5, "
                                 "country, \"System\", \"Version\") VALUES (125, 0, '000011', 16, 16, ?, ?, ?)"),
                  {kAll, kAll, kVersions});
    Exec(QStringLiteral("INSERT INTO \"303\" VALUES (1, -32768, -32768, -32768, -32768)"));
    FlexGrid* grid = Open(125);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    grid->UserMoveTo(1, 5);
    grid->UserClick();
    grid->UserDblClick();
    // Without an open editor the keys below would not reach the cell, so the test stops here
    // instead of failing later on the stored text.
    ASSERT_TRUE(grid->IsEditing());
    // The leading blank counts towards the limit: " Reception desk " is 16 characters long, and
    // "east" no longer fits. Trimming on save then leaves "Reception desk".
    for (QChar key : QStringLiteral(" Reception desk east"))
        grid->SendEditKey(key.unicode());
    // Enter ends the edit, so the text is in the cell before the save reads it.
    grid->SendEditKey(13);

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    // Typed up to 16, stored trimmed; the new record stores the shown defaults as their codes.
    EXPECT_EQ(Row(1), "1,0,0,<null>,Reception desk");
    // Loads the sheet again through its own command. The pending events are processed and the
    // active sheet is asked for anew, so the comparison does not rely on the earlier pointer.
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(RowTexts(*reloaded->grdForm, 1), (QStringList{"1", "202", "Low", "Short", "", "Reception desk"}));
}

// SetUp has numbered five ports in 724, but 303 is empty. The numbering plan alone gives no rows.
TEST_F(Mmc125PortsTest, AnEmptyPortListGivesAnEmptySheetAndSavesNothing)
{
    FlexGrid* grid = Open(125);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    // The empty list is reported to the user by message 2247 and not shown as a silent blank
    // sheet.
    EXPECT_TRUE(BoxShown(2247));
    std::int16_t mmc = 125;
    std::int16_t tenant = 0;
    std::int16_t group = 0;
    // Calls the saver directly with tenant 0. Having no rows to save counts as success, not as a
    // failure.
    EXPECT_TRUE(SaveSheetMmc110(mmc, tenant, group));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"125\"")), 0);
}

// ---- Print file and preview ---------------------------------------------------------------------

class Mmc125PortsPrintTest : public PrintFileFixture {
protected:
    // The print file is written from the tables, so no sheet is opened here. Captions, item texts,
    // 724 and 303 are emptied, and the test adds the ones it expects to see.
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The system kind is a global that the print code may depend on, so it is set for each
        // test.
        gSystemKind = 30;
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 125")));
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 125")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"303\"")));
    }
};

// The records of 125 drive the section, not the port list, which stays empty here. Port 1 has a
// record, but its single number is in tenant 2, so it is left out.
TEST_F(Mmc125PortsPrintTest, EveryRecordWithATenant1NumberPrintsTwoLines)
{
    // Captions are keyed by the column of the sheet they head, 2 to 5.
    Captions(125, {{2, QStringLiteral("Mode")}, {3, QStringLiteral("Length")}, {4, QStringLiteral("Name")},
                   {5, QStringLiteral("Note")}});
    Items(125, {{0, QStringLiteral("Low")}, {1, QStringLiteral("High")}, {20, QStringLiteral("Short")},
                {21, QStringLiteral("Long")}});
    Insert(gCustomerDb, QStringLiteral("724"), {0, kStationDevice, QStringLiteral("201"), QVariant()});
    Insert(gCustomerDb, QStringLiteral("724"), {1, kStationDevice, QVariant(), QStringLiteral("302")});
    Insert(gCustomerDb, QStringLiteral("724"), {5, kStationDevice, QStringLiteral("205"), QVariant()});
    Insert(gCustomerDb, QStringLiteral("125"), {0, 1, 1, QStringLiteral(" Front "), QVariant()});
    Insert(gCustomerDb, QStringLiteral("125"), {1, 0, 0, QStringLiteral("x"), QStringLiteral("y")});
    // Null and 255 print as the texts of code 0, "Low" and "Short", and the Null name leaves its
    // field blank.
    Insert(gCustomerDb, QStringLiteral("125"), {5, QVariant(), 255, QVariant(), QStringLiteral("A note wider than its field")});
    // As wide as "( 201) ", so the second line of a record starts under the first caption.
    const QString indent = Blanks(7);
    // The note stored wider than its 16-byte column prints as the column holds it.
    EXPECT_TEXT(Section(125),
                (QStringList{"[ MMC 125 ]", "( 201) Mode : " + FillTo("High", 23) + "Length : Long",
                             indent + FillTo("Name : Front", 31) + FillTo("Note : ", 31),
                             "( 205) Mode : " + FillTo("Low", 23) + "Length : Short",
                             indent + FillTo("Name : ", 31) + FillTo("Note : A note wider tha", 31), "", "", ""}));
}

// Preview lines are built from the cells of a grid, not from the tables, so the test fills the
// grid by hand and needs no stored records.
class Mmc125PortsPreviewTest : public PreviewFixture {};

TEST_F(Mmc125PortsPreviewTest, TwoEntriesALineAndHiddenColumnsStillShown)
{
    // One fixed row, two fixed columns, and grid row 2 hidden. That is the row of 202, which is
    // why 202 does not appear in the expected lines.
    SetGrid({"Port|Station|Mode|Length|Name|Note", "0|201|High|Long|Front|", "1|202|Low|Short||Back", "2|203|Low|Short||"},
            1, 2, {2});
    // A hidden row is left out, but a column of width 0 is not: "Name" must still be printed.
    form.grdPrint.SetColWidth(4, 0);
    // A row takes two lines. The label fields are 9 and 16 characters wide and the values 21, and
    // an empty value keeps its blanks so that the second label stays in place.
    EXPECT_TEXT(Build(125), (QStringList{"( 201) " + FillTo("Mode", 9) + ": " + FillTo("High", 21) + FillTo("Length", 16)
                                             + ": " + FillTo("Long", 21),
                                         Blanks(7) + FillTo("Name", 9) + ": " + FillTo("Front", 21) + FillTo("Note", 16)
                                             + ": " + Blanks(21),
                                         "( 203) " + FillTo("Mode", 9) + ": " + FillTo("Low", 21) + FillTo("Length", 16)
                                             + ": " + FillTo("Short", 21),
                                         Blanks(7) + FillTo("Name", 9) + ": " + Blanks(21) + FillTo("Note", 16) + ": "
                                             + Blanks(21)}));
}

}  // namespace
}  // namespace tlm::test
