// The one-value station sheets 100, 103 and 104: what the loader shows from a small table,
// what the saver writes back (values the sheet could not show kept), and the entries of
// their print file and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "mmc/100/Mmc100.h"

#include <QComboBox>

namespace tlm::test {
namespace {

// Checks that the station sheets show stored codes and ports as texts and numbers, and that a save
// writes back what was edited and leaves the rest. Mmc100StationsTest builds small layouts and
// five stations in table 724; the speed dial class derives from it and adds helpers for sheet 105.
// These tests set grid cells directly and then save, so the edit rules don't run in between. The
// print tests fill tables and compare the print file's lines, and the preview tests fill a grid by
// hand and compare the text built from it. Stations in 724 carry kStationDevice as their device
// code.
constexpr int kStationDevice = 7;

class Mmc100StationsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // The code below writes to databases the base class opens, so it must not run after a
        // fatal failure there.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc100();
        // The inherited tree entries go before the test's own sheets are added, so each number has
        // a single layout here.
        gTreeItems.clear();
        // Each sheet: MMC, fixed rows, columns.
        const int sheets[][3] = {{100, 1, 4}, {101, 1, 3}, {102, 2, 16}, {103, 1, 3}, {104, 1, 3}, {105, 1, 4},
                                 {109, 1, 5}, {1021, 1, 12}, {1022, 2, 9}, {1031, 1, 4}};
        for (const auto& [mmc, fixedRows, cols] : sheets)
            AddOwnSheet({mmc, fixedRows, 2, cols, fixedRows}, 1, kStationDevice,
                        {QStringLiteral("item_english"), QStringLiteral("default_english")});
        // The two settings of sheet 100 share one list of texts. Ids from 10 belong to the second
        // setting, whose code is added to 10: code 1 reads id 11, On.
        for (const auto& [id, text] : {std::pair{0, "Normal"}, {1, "Quiet"}, {2, "Loud"}, {10, "Off"},
                                       {11, "On"}})
            AddItem(100, id, QString::fromLatin1(text));
        for (const auto& [id, text] : {std::pair{0, "Off"}, {1, "Busy"}, {2, "No answer"}, {5, "Night"},
                                       {7, "Label 7"}, {6, "Label 6"}})
            AddItem(102, id, QString::fromLatin1(text));
        AddItem(103, 0, QStringLiteral("None"));
        AddItem(103, 1, QStringLiteral("Ring"));
        Exec(QStringLiteral("DELETE FROM \"724\""));
        // Port p gets the number 201 + p in tenant 1 and 301 + p in tenant 2. Port 3 is thus 204
        // or 304, depending on the tenant a sheet is loaded for.
        for (int port = 0; port < 5; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                 {port, kStationDevice, QString::number(201 + port), QString::number(301 + port)});
    }

    static void AddItem(int mmc, int id, const QString& text, const QString& countries = kAll)
    {
        ExecReference(QStringLiteral("INSERT INTO item_english (mmc_no, text_id, text, country, "
                                     "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, ?)"),
                      {mmc, id, text, countries, kAll, kVersions});
    }

    // Column c of every data row, in the sheet's order.
    static QStringList Column(const FlexGrid& grid, int c)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    static QStringList RowTexts(const FlexGrid& grid, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    // Gives the first record of the port as one string in which a Null, an empty text and an
    // absent record look different. Most checks on what a save left alone depend on that
    // difference.
    static QString Row(const QString& table, int port)
    {
        QStringList cells;
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"%1\" WHERE port_no = ?").arg(table),
                                             {port});
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        for (int i = 0; i < rs.FieldCount(); ++i)
            cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
        return cells.join(QLatin1Char(','));
    }
};

TEST_F(Mmc100StationsTest, SettingsLoadAsItemTextsAndAnUnchangedSaveKeepsEveryRecord)
{
    Exec(QStringLiteral("INSERT INTO \"100\" VALUES (0, 2, 1)"));
    Exec(QStringLiteral("INSERT INTO \"100\" VALUES (1, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"100\" VALUES (2, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"100\" VALUES (3, 9, 7)"));  // codes no item text applies to
    FlexGrid* grid = Open(100);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"201", "202", "203", "204", "205"}));
    // An unset code, 255 or Null, shows the first text, and so does a station without a record. A
    // code without a text shows a blank, so row 4 can be told from an unset one.
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Loud", "Normal", "Normal", "", "Normal"}));
    EXPECT_EQ(Column(*grid, 3), (QStringList{"On", "Off", "Off", "", "Off"}));

    // Saved unchanged, every record keeps its stored codes (unset ones included) and a
    // station without a record gets none.
    ASSERT_TRUE(Save(100));
    EXPECT_EQ(Row("100", 0), "0,2,1");
    EXPECT_EQ(Row("100", 1), "1,255,255");
    EXPECT_EQ(Row("100", 2), "2,<null>,<null>");
    EXPECT_EQ(Row("100", 3), "3,9,7");
    EXPECT_EQ(Row("100", 4), "<none>");
}

TEST_F(Mmc100StationsTest, EditedSettingsAreStoredAndReloaded)
{
    FlexGrid* grid = Open(100);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("Quiet"));
    grid->SetTextMatrix(1, 3, QStringLiteral("On"));
    // Port 1 has no record yet, so this row also shows what a new record gets for a cell with no
    // valid text.
    grid->SetTextMatrix(2, 2, QString());  // a blank first setting stores code 0
    grid->SetTextMatrix(2, 3, QStringLiteral("Loud"));  // an id below 10: no text of this column
    const QString before = Row("100", 1);
    // One refused cell fails the save, and the valid blank in the same row isn't stored either.
    EXPECT_FALSE(Save(100));
    EXPECT_EQ(Row("100", 1), before);
    grid->SetTextMatrix(2, 3, QString());  // blank: nothing valid to store, the code stays unset
    ASSERT_TRUE(Save(100));
    EXPECT_EQ(Row("100", 0), "0,1,1");
    // The blank first setting became 0 and the blank second one became 255, its unset code.
    EXPECT_EQ(Row("100", 1), "1,0,255");
    Load(100, 0);
    EXPECT_EQ(grid->TextMatrix(1, 2), "Quiet");
    EXPECT_EQ(grid->TextMatrix(1, 3), "On");
}

TEST_F(Mmc100StationsTest, BeforeVersion214TheSecondSettingIsNeitherShownNorWritten)
{
    // Set before the sheet is opened, because the load and the save both depend on the version.
    gDbVersion = 213;
    Exec(QStringLiteral("INSERT INTO \"100\" VALUES (0, 1, 42)"));
    FlexGrid* grid = Open(100);
    ASSERT_TRUE(grid);
    // The column stays blank even for port 0, which has a 42 stored in it. The save must then
    // leave that 42 alone.
    EXPECT_EQ(Column(*grid, 3), (QStringList{"", "", "", "", ""}));
    grid->SetTextMatrix(2, 2, QStringLiteral("Loud"));
    ASSERT_TRUE(Save(100));
    EXPECT_EQ(Row("100", 0), "0,1,42");
    EXPECT_EQ(Row("100", 1), "1,2,<null>");  // a new record: the second setting not written
}

TEST_F(Mmc100StationsTest, TheTenant2SheetShowsTenant2NumbersOverTheSameRecords)
{
    // Port 4 loses its tenant 2 number, so the sheet for that tenant lists four stations instead
    // of five.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE port_no = 4"));
    Exec(QStringLiteral("INSERT INTO \"103\" VALUES (0, 1)"));
    FlexGrid* grid = Open(103);
    ASSERT_TRUE(grid);
    // The tenant argument counts from zero: 1 loads the second tenant.
    Load(103, 1);
    EXPECT_EQ(Column(*grid, 1), (QStringList{"301", "302", "303", "304"}));
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Ring", "None", "None", "None"}));
    for (int r = 1; r <= 4; ++r)
        grid->SetTextMatrix(r, 2, QStringLiteral("Ring"));
    ASSERT_TRUE(Save(103, 1));
    // Records are kept by port and not by tenant, so an edit made under 301 changes the same
    // record that 201 shows.
    EXPECT_EQ(Row("103", 0), "0,1");
    EXPECT_EQ(Row("103", 3), "3,1");
    EXPECT_EQ(Row("103", 4), "<none>");  // not listed in tenant 2: not written
}

TEST_F(Mmc100StationsTest, StationTextsAreStoredTrimmedAndCutTo11Bytes)
{
    Exec(QStringLiteral("INSERT INTO \"104\" VALUES (0, 'Reception')"));
    Exec(QStringLiteral("INSERT INTO \"104\" VALUES (1, '   ')"));
    FlexGrid* grid = Open(104);
    ASSERT_TRUE(grid);
    // A text of blanks shows as an empty cell. The cell then equals what was loaded, and the save
    // has no reason to touch the record.
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Reception", "", "", "", ""}));
    grid->SetTextMatrix(3, 2, QStringLiteral("  Front desk 12  "));  // 14 characters trimmed
    ASSERT_TRUE(Save(104));
    EXPECT_EQ(Row("104", 0), "0,Reception");
    EXPECT_EQ(Row("104", 1), "1,   ");  // left as loaded: the blanks stay
    // The text is trimmed first and cut to 11 afterwards. The eleventh character is the blank
    // before 12, so the stored text can end in a blank although it was trimmed.
    EXPECT_EQ(Row("104", 2), "2,Front desk ");
    EXPECT_EQ(Row("104", 4), "<none>");
}

TEST_F(Mmc100StationsTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    Exec(QStringLiteral("INSERT INTO \"103\" VALUES (0, 1)"));
    FlexGrid* grid = Open(103);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("None"));
    // The trigger is created after the load, so the sheet opens normally and it is the save's
    // UPDATE that SQLite aborts.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"103\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    // The answer has to be queued before the save, which puts up a box when the write fails.
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(Save(103));
    EXPECT_EQ(Row("103", 0), "0,1");
    // Port 1 had no record and its cell wasn't edited, so the failed save must not have added one.
    EXPECT_EQ(Row("103", 1), "<none>");
}

TEST_F(Mmc100StationsTest, OtherNumbersOfTheRangeLeaveTheGridAndTablesAlone)
{
    FlexGrid* grid = Open(100);
    ASSERT_TRUE(grid);
    const QStringList before = Column(*grid, 2);
    // These two numbers reach the loader and the saver without having a sheet there. Both calls do
    // nothing, and the save still reports success.
    for (std::int16_t mmc : {106, 107}) {
        std::int16_t tenant = 0;
        std::int16_t group = 0;
        LoadSheetMmc100(mmc, tenant, group);
        EXPECT_EQ(Column(*grid, 2), before);
        EXPECT_TRUE(SaveSheetMmc100(mmc, tenant, group));
    }
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"100\"")), 0);
}

// ---- 101: passcodes --------------------------------------------------------------------

TEST_F(Mmc100StationsTest, PasscodesShowAsAMaskAndOnlyChangedCellsAreWritten)
{
    // An empty setting makes the save use its built-in default passcode. It is cleared first
    // because a value already in the settings would be used instead.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kStationPasscodeValue, QString());
    Exec(QStringLiteral("INSERT INTO \"101\" VALUES (0, '1111')"));
    Exec(QStringLiteral("INSERT INTO \"101\" VALUES (1, '2222')"));
    Exec(QStringLiteral("INSERT INTO \"101\" VALUES (2, '3333')"));
    Exec(QStringLiteral("INSERT INTO \"101\" VALUES (3, '  ')"));
    FlexGrid* grid = Open(101);
    ASSERT_TRUE(grid);
    // Any stored passcode shows as the same four asterisks, while one made only of blanks shows as
    // an empty cell like a station without a record.
    EXPECT_EQ(Column(*grid, 2), (QStringList{"****", "****", "****", "", ""}));
    EXPECT_TRUE(grid->MaskedEditing());

    grid->SetTextMatrix(2, 2, QString());            // emptied: the default passcode
    grid->SetTextMatrix(3, 2, QStringLiteral(" 1234 "));  // typed: stored trimmed
    ASSERT_TRUE(Save(101));
    // The cell still holds the mask, which the save takes as unchanged. Without that rule the
    // asterisks would replace the stored passcode.
    EXPECT_EQ(Row("101", 0), "0,1111");  // the mask: untouched
    EXPECT_EQ(Row("101", 1), "1,6583");
    EXPECT_EQ(Row("101", 2), "2,1234");
    // Empty cells left as loaded write nothing: a blank passcode stays blank and a station
    // without a record gets none.
    EXPECT_EQ(Row("101", 3), "3,  ");
    EXPECT_EQ(Row("101", 4), "<none>");
    // Still the four records inserted above: the two edits updated theirs and the empty rows added
    // none.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"101\"")), 4);
    Load(101, 0);
    EXPECT_EQ(Column(*grid, 2), (QStringList{"****", "****", "****", "", ""}));
}

TEST_F(Mmc100StationsTest, TypingTheMaskItselfAddsNoRecordAndTheSettingGivesTheDefault)
{
    // The blanks around the setting are there to show that it is trimmed before it is cut to the
    // column's width.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kStationPasscodeValue,
                  QStringLiteral(" 90210 "));
    Exec(QStringLiteral("INSERT INTO \"101\" VALUES (1, '2222')"));
    FlexGrid* grid = Open(101);
    ASSERT_TRUE(grid);
    // Port 0 has no record, so its cell was empty. Typing the mask is still read as no change.
    grid->SetTextMatrix(1, 2, QStringLiteral("****"));
    grid->SetTextMatrix(2, 2, QString());  // the mask emptied
    ASSERT_TRUE(Save(101));
    // The save has used the setting by now. It is stored outside the test's database, so it is
    // emptied again to keep it from later tests.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionOption), kStationPasscodeValue, QString());
    EXPECT_EQ(Row("101", 0), "<none>");
    EXPECT_EQ(Row("101", 1), "1,9021");  // cut to the column's four characters
}

// ---- 102: targets ------------------------------------------------------------------------

TEST_F(Mmc100StationsTest, TargetsShowAsNumbersOfTheSheetsTenantAndKeepWhatItCannotShow)
{
    // With this number gone, a target on port 3 can't be shown in tenant 2, which makes it a case
    // of a stored value the sheet must keep.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant2_no = NULL WHERE port_no = 3"));
    // Station 0: option 1, targets 1 and 2 on ports 3 and 4, target 6 with a 20-byte text,
    // target 4 (hidden) on port 2.
    Exec(QStringLiteral("INSERT INTO \"102\" VALUES (0, 3, 4, -32768, 2, NULL, -32768, "
                        "'abcdefghijklmnopqrst', -32768, NULL, -32768, '', -32768, ' ', 1)"));
    FlexGrid* grid = Open(102);
    ASSERT_TRUE(grid);
    Load(102, 1);
    ASSERT_EQ(grid->TextMatrix(2, 1), "301");
    EXPECT_EQ(grid->TextMatrix(2, 2), "Busy");
    EXPECT_EQ(grid->TextMatrix(2, 3), "");  // port 3 has no tenant-2 number
    // Column 4 is target 2: port 4 reads 305 in tenant 2, where tenant 1 would show 205.
    EXPECT_EQ(grid->TextMatrix(2, 4), "305");
    EXPECT_EQ(grid->TextMatrix(2, 6), "303");
    EXPECT_EQ(grid->TextMatrix(2, 9), "abcdefghijklmnopqr");  // as its 18-byte column holds it
    EXPECT_EQ(grid->TextMatrix(3, 2), "Off");  // no record
    // Saved unchanged: nothing is written, the 20-byte text and the Nulls included.
    const QString stored = "0,3,4,-32768,2,<null>,-32768,abcdefghijklmnopqrst,-32768,<null>,-32768,,-32768, ,1";
    ASSERT_TRUE(Save(102, 1));
    EXPECT_EQ(Row("102", 0), stored);
    EXPECT_EQ(Row("102", 1), "<none>");

    // The number is looked up in the loaded tenant and stored as a port: 302 becomes port 1.
    grid->SetTextMatrix(2, 3, QStringLiteral("302"));  // a number of tenant 2
    grid->SetTextMatrix(2, 4, QStringLiteral("999"));  // no port has it: the stored one stays
    // Emptying a target stores -32768, whereas an unknown number such as 999 leaves the old port
    // in place. An empty cell is therefore the way to remove a target.
    grid->SetTextMatrix(2, 6, QString());              // emptied
    grid->SetTextMatrix(2, 2, QString());              // a blank option stores 0
    ASSERT_TRUE(Save(102, 1));
    // Only the edited cells are written; the others keep their stored values.
    EXPECT_EQ(Row("102", 0), "0,1,4,-32768,-32768,<null>,-32768,abcdefghijklmnopqrst,-32768,<null>,-32768,,-32768, ,0");
}

TEST_F(Mmc100StationsTest, EachLoadShowsTheFirstRowOfAPortWithTheNumbersOf724AsTheyStandThen)
{
    // Two rows of port 0: the first in table order is shown; port 1's row has port 3 as its
    // target 1 too.
    Exec(QStringLiteral("INSERT INTO \"102\" VALUES (0, 3, 4, -32768, -32768, -32768, -32768, "
                        "'first', -32768, NULL, -32768, NULL, -32768, NULL, 1)"));
    // This second row of port 0 differs in target 1, text and option, so a load that took the last
    // match would fail three of the checks below.
    Exec(QStringLiteral("INSERT INTO \"102\" VALUES (0, 4, 4, -32768, -32768, -32768, -32768, "
                        "'second', -32768, NULL, -32768, NULL, -32768, NULL, 2)"));
    Exec(QStringLiteral("INSERT INTO \"102\" VALUES (1, 3, -32768, -32768, -32768, -32768, -32768, "
                        "NULL, -32768, NULL, -32768, NULL, -32768, NULL, 0)"));
    FlexGrid* grid = Open(102);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->TextMatrix(2, 0), "0");
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Busy", "Off", "Off", "Off", "Off"}));
    // Ports 0 and 1 both point at port 3, so one number has to appear in both rows.
    EXPECT_EQ(Column(*grid, 3), (QStringList{"204", "204", "", "", ""}));
    EXPECT_EQ(Column(*grid, 4), (QStringList{"205", "", "", "", ""}));
    EXPECT_EQ(grid->TextMatrix(2, 9), "first");

    // Numbers changed in 724 after the first load show on the next one, for every row of the
    // port; a row of 102 edited since shows too.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '290' WHERE port_no = 3"));
    // The blanks around the number must not reach the grid, which shows 295.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = ' 295 ' WHERE port_no = 4"));
    Exec(QStringLiteral("UPDATE \"102\" SET choice_code = 2 WHERE port_no = 1"));
    Load(102, 0);
    // Port 1 now shows its new option, and port 0 still takes Busy from the first of its two rows.
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Busy", "No answer", "Off", "Off", "Off"}));
    EXPECT_EQ(Column(*grid, 3), (QStringList{"290", "290", "", "", ""}));
    EXPECT_EQ(Column(*grid, 4), (QStringList{"295", "", "", "", ""}));

    // A table that can't be read shows every station as one without a record.
    Exec(QStringLiteral("ALTER TABLE \"102\" RENAME TO \"102 gone\""));
    // The load must also clear what the grid showed before, or the old targets would remain beside
    // stations that now count as having no record.
    Load(102, 0);
    EXPECT_EQ(Column(*grid, 2), (QStringList{"Off", "Off", "Off", "Off", "Off"}));
    EXPECT_EQ(Column(*grid, 3), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(grid->TextMatrix(2, 9), "");
    Exec(QStringLiteral("ALTER TABLE \"102 gone\" RENAME TO \"102\""));
}

TEST_F(Mmc100StationsTest, TargetColumnsFollowTheSystemKindAndTheCountry)
{
    struct Case {
        int kind;
        int country;
        bool targets7To9;
    };
    // System kinds 31 and 2 show columns 10 to 15, which hold targets 7 to 9 with their texts;
    // kinds 30 and 1 hide them. Column 6 is hidden in all four cases.
    for (const Case c : {Case{30, 0, false}, Case{31, 0, true}, Case{2, 1, true}, Case{1, 1, false}}) {
        SCOPED_TRACE(c.kind);
        // Kind and country are set before the open, since the column widths and headings checked
        // below are the ones the sheet opens with.
        gSystemKind = std::uint8_t(c.kind);
        gCountryId = std::uint8_t(c.country);
        FlexGrid* grid = Open(102);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->ColWidth(6), 0);
        for (int col = 10; col <= 15; ++col)
            EXPECT_EQ(grid->ColWidth(col) != 0, c.targets7To9) << col;
        EXPECT_NE(grid->ColWidth(7), 0);
        // Country 0 takes the upper heading of column 7 from the language texts and the lower one
        // from item 5 of the sheet. The other country heads it differently.
        if (c.country == 0) {
            EXPECT_EQ(grid->TextMatrix(0, 7), GetLangText(8112));
            EXPECT_EQ(grid->TextMatrix(1, 7), "Night");
        } else {
            EXPECT_NE(grid->TextMatrix(1, 7), "Night");
        }
        // Each case needs a newly opened sheet, and this guard keeps the close from asking about
        // it.
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 1021, 1022: targets of the sub-tables -------------------------------------------------

TEST_F(Mmc100StationsTest, SubTableTargetsAndTextsRoundTrip)
{
    AddItem(1021, 0, QStringLiteral("Zero"));
    AddItem(1021, 3, QStringLiteral("Three"));
    AddItem(1022, 0, QStringLiteral("Zero"));
    // The columns alternate between a target port and its text, with the option code last. The row
    // mixes a padded text, Nulls, a port without a station and a code without a text.
    Exec(QStringLiteral("INSERT INTO \"1021\" VALUES (0, 1, ' Desk ', NULL, NULL, 9, 'Far', -32768, '', 2, 7)"));
    Exec(QStringLiteral("INSERT INTO \"1022\" VALUES (0, 1, 2, -32768, 3, 4, ' Text5 ', 255)"));
    FlexGrid* grid = Open(1021);
    ASSERT_TRUE(grid);
    // port 9 has no row in 724; code 7 has no item text
    EXPECT_EQ(RowTexts(*grid, 1), (QStringList{"0", "201", "", "202", "Desk", "", "", "", "Far", "", "", "203"}));
    // Grid row 2 is port 1, which has no record, so the save has to build a whole one. The text
    // loses its leading blanks and is then cut at 18 characters.
    grid->SetTextMatrix(2, 4, QStringLiteral("  A text longer than 18 bytes"));
    grid->SetTextMatrix(2, 2, QStringLiteral("Three"));
    grid->SetTextMatrix(2, 3, QStringLiteral("205"));
    ASSERT_TRUE(Save(1021));
    EXPECT_EQ(Row("1021", 0), "0,1, Desk ,<null>,<null>,9,Far,-32768,,2,7");  // left as loaded
    // A new record stores what every cell of its row shows: the blank targets as no port,
    // the blank texts as ''.
    EXPECT_EQ(Row("1021", 1), "1,4,A text longer than,-32768,,-32768,,-32768,,-32768,3");

    // The country is set before the sheet is opened, because it decides whether column 6 is shown.
    gCountryId = 0;
    grid = Open(1022);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->ColWidth(6), 0);  // target 4 shows for country 1 only
    // Code 255 reads as the first text, Zero. Text5 keeps its blanks on this sheet, whereas sheet
    // 1021 shows its texts trimmed.
    EXPECT_EQ(RowTexts(*grid, 2), (QStringList{"0", "201", "Zero", "202", "203", "", "204", "205", " Text5 "}));
    ASSERT_TRUE(Save(1022));
    // Target 4 was in a hidden column during the save, and its stored port 3 is kept.
    EXPECT_EQ(Row("1022", 0), "0,1,2,-32768,3,4, Text5 ,255");  // saved unchanged: as stored
    gCountryId = 1;
    grid = Open(1022);
    ASSERT_TRUE(grid);
    EXPECT_NE(grid->ColWidth(6), 0);
}

// ---- 109, 1031: coded settings -------------------------------------------------------------

TEST_F(Mmc100StationsTest, ThreeSettingsShowTheirBandsAndBlankCellsStoreTheFirstOfEach)
{
    // The three settings share one list of six texts, two for each: ids 0 and 1, then 2 and 3,
    // then 4 and 5. A stored code is added to the first id of its band, so code 1 of the second
    // setting reads id 3, Three.
    for (const auto& [id, text] : {std::pair{0, "Zero"}, {1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"},
                                   {5, "Five"}})
        AddItem(109, id, QString::fromLatin1(text));
    // The field index is the grid column, 2 to 4. These texts are what a station without a record
    // shows.
    ExecReference(QStringLiteral("INSERT INTO default_english (mmc_no, mmc_field_index, mmc_field_other, "
                                 "default_text, option, country, \"System\", \"Version\") "
                                 "VALUES (109, 2, 1, 'Zero', 0, ?, ?, ?), (109, 3, 1, 'Three', 0, ?, ?, ?), "
                                 "(109, 4, 1, 'Five', 0, ?, ?, ?)"),
                  {kAll, kAll, kVersions, kAll, kAll, kVersions, kAll, kAll, kVersions});
    Exec(QStringLiteral("INSERT INTO \"109\" VALUES (0, 255, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"109\" VALUES (1, 0, 1, 1)"));
    Exec(QStringLiteral("INSERT INTO \"109\" VALUES (2, 1, 0, 0)"));
    FlexGrid* grid = Open(109);
    ASSERT_TRUE(grid);
    // Unset codes don't all read as the first text of their band: the first setting shows One, the
    // other two show Two and Four.
    EXPECT_EQ(RowTexts(*grid, 1).mid(2), (QStringList{"One", "Two", "Four"}));
    EXPECT_EQ(RowTexts(*grid, 2).mid(2), (QStringList{"Zero", "Three", "Five"}));
    EXPECT_EQ(RowTexts(*grid, 4).mid(2), (QStringList{"Zero", "Three", "Five"}));  // defaults
    for (int c = 2; c <= 4; ++c)
        grid->SetTextMatrix(3, c, QString());
    // One has id 1, which lies in the first setting's band, so it is no valid choice in the second
    // column and the save is refused.
    grid->SetTextMatrix(1, 3, QStringLiteral("One"));  // below the band of the second setting
    EXPECT_FALSE(Save(109));
    EXPECT_EQ(Row("109", 0), "0,255,255,255");
    grid->SetTextMatrix(1, 3, QStringLiteral("Two"));
    ASSERT_TRUE(Save(109));
    EXPECT_EQ(Row("109", 0), "0,255,255,255");  // typed back as loaded: the unset codes stay
    EXPECT_EQ(Row("109", 1), "1,0,1,1");
    // Blank cells store 1, 0 and 0, the same choices that an unset record shows.
    EXPECT_EQ(Row("109", 2), "2,1,0,0");  // blank cells
    EXPECT_EQ(Row("109", 3), "<none>");   // no record and left as loaded: none added
}

TEST_F(Mmc100StationsTest, TwoSettingsWithoutARecordShowOptions0And1)
{
    AddItem(1031, 0, QStringLiteral("No"));
    AddItem(1031, 1, QStringLiteral("Yes"));
    // Unset codes show No in both columns, but a station without a record shows No and Yes. Code
    // 12 has no text and leaves its cell blank.
    Exec(QStringLiteral("INSERT INTO \"1031\" VALUES (0, 255, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"1031\" VALUES (1, 1, 12)"));
    FlexGrid* grid = Open(1031);
    ASSERT_TRUE(grid);
    EXPECT_EQ(RowTexts(*grid, 1).mid(2), (QStringList{"No", "No"}));
    EXPECT_EQ(RowTexts(*grid, 2).mid(2), (QStringList{"Yes", ""}));
    EXPECT_EQ(RowTexts(*grid, 3).mid(2), (QStringList{"No", "Yes"}));
    // Saved unchanged: the unset codes stay unset and no record is added.
    ASSERT_TRUE(Save(1031));
    // The No shown for an unset code isn't written back as 0, so the record still differs from one
    // in which No was chosen.
    EXPECT_EQ(Row("1031", 0), "0,255,<null>");
    EXPECT_EQ(Row("1031", 1), "1,1,12");
    EXPECT_EQ(Row("1031", 2), "<none>");
}

// ---- 105: speed dials ------------------------------------------------------------------------

class Mmc100SpeedDialTest : public Mmc100StationsTest {
protected:
    // Opens the sheet with the stations given in its group selector, showing entry index.
    FlexGrid* OpenList(const QStringList& stations, int index, int tenant = 0)
    {
        FlexGrid* grid = Open(105);
        if (!grid)
            return nullptr;
        // The load finds its station by the position in this selector, so the list must be filled
        // before LoadList runs. The index is that position and not a port number.
        QComboBox* group = ActiveSheet()->cboGroup;
        group->clear();
        group->addItems(stations);
        LoadList(tenant, index);
        return grid;
    }
    static void LoadList(int tenant, int index)
    {
        std::int16_t m = 105;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        LoadSheetData(m, t, g);
    }
    // Takes the same tenant and index as the load before it, and returns false when a write
    // failed.
    static bool SaveList(int tenant, int index)
    {
        std::int16_t m = 105;
        std::int16_t t = static_cast<std::int16_t>(tenant);
        std::int16_t g = static_cast<std::int16_t>(index);
        return SaveSheetData(m, t, g);
    }
    static QString Entry(int port, int number)
    {
        // The port is left out of the result, which reads: entry count, entry number, name, target
        // port, digits.
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"105\" WHERE port_no = ? AND spd_no = ?"),
                                             {port, number});
        if (!rs.IsOpen() || rs.Eof())
            return QStringLiteral("<none>");
        QStringList cells;
        for (int i = 1; i < rs.FieldCount(); ++i)
            cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
        return cells.join(QLatin1Char(','));
    }
};

TEST_F(Mmc100SpeedDialTest, TheAllocationSetsTheEntriesAndASaveWritesTheEditedOnesOnly)
{
    // An allocation of 3 gives 30 entries, ten for each unit, which with the header makes the 31
    // rows expected below. The count of 40 in the stored records isn't used here.
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (1, 3)"));
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (1, 40, 7, 'Bob', 4, '77')"));
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (1, 40, 3, NULL, 9, NULL)"));  // port 9: not in 724
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (1, 40, 35, 'Gone', -32768, '1')"));
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (0, 10, 0, 'Other', -32768, '2')"));
    FlexGrid* grid = OpenList({"201", "202"}, 1);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 31);
    // Entry n is in grid row n + 1, so entry 7 is in row 8. Its target port 4 shows as the number
    // 205.
    EXPECT_EQ(RowTexts(*grid, 8), (QStringList{"7", "Bob", "205", "77"}));
    EXPECT_EQ(RowTexts(*grid, 4), (QStringList{"3", "", "", ""}));
    EXPECT_EQ(RowTexts(*grid, 30), (QStringList{"29", "", "", ""}));

    // The name has twelve characters and its column holds eleven, so it is stored as Twelve char.
    grid->SetTextMatrix(1, 1, QStringLiteral("Twelve chars"));
    grid->SetTextMatrix(1, 2, QStringLiteral("203"));
    // The number belongs to no port, so the target is stored as -32768. The entry counts as edited
    // all the same and gets a record.
    grid->SetTextMatrix(2, 2, QStringLiteral("999"));  // no station has it
    grid->SetTextMatrix(8, 3, QStringLiteral("78"));
    ASSERT_TRUE(SaveList(0, 1));
    // The two new entries and the edited one carry the sheet's entry count; the entries
    // left as loaded, and the one beyond the allocation, stay as stored.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"105\" WHERE port_no = 1")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"105\" WHERE port_no = 1 AND spd_count = 30")), 3);
    EXPECT_EQ(Entry(1, 0), "30,0,Twelve char,2,");
    EXPECT_EQ(Entry(1, 1), "30,1,,-32768,");
    // The cell for target port 9 was blank, but the entry wasn't edited, so the port, the Nulls
    // and the old count of 40 stay.
    EXPECT_EQ(Entry(1, 3), "40,3,<null>,9,<null>");
    EXPECT_EQ(Entry(1, 7), "30,7,Bob,4,78");
    EXPECT_EQ(Entry(1, 35), "40,35,Gone,-32768,1");
    EXPECT_EQ(Entry(0, 0), "10,0,Other,-32768,2");  // another station's list untouched
}

TEST_F(Mmc100SpeedDialTest, TextsShowAsTheirColumnsHoldThemAndAreKeptWhenLeft)
{
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (1, 10, 2, 'Al' || char(9) || 'Bob cut here', -32768, "
                        "'12' || char(10) || '3456789012345678901234567')"));
    FlexGrid* grid = OpenList({"201", "202"}, 1);
    ASSERT_TRUE(grid);
    // The tab and the line feed show as blanks. The name is cut to 11 characters and loses the
    // blank at its end, and the digits are cut to 24.
    EXPECT_EQ(RowTexts(*grid, 3), (QStringList{"2", "Al Bob cut", "", "12 345678901234567890123"}));
    ASSERT_TRUE(SaveList(0, 1));
    // The record still holds the full texts with their control characters, because the shortened
    // cells equal what was loaded.
    EXPECT_EQ(Entry(1, 2), "10,2,Al\tBob cut here,-32768,12\n3456789012345678901234567");
}

// The save writes the entries of the port the sheet loaded, whatever 724 says of its station
// by then: renumbered or numbered away, the station's typed entry is stored for its port.
TEST_F(Mmc100SpeedDialTest, TheSaveWritesThePortTheSheetLoaded)
{
    // Port 1's station 202 renumbered 299; then 202 also given to port 2.
    for (const bool numberTaken : {false, true}) {
        SCOPED_TRACE(numberTaken);
        Exec(QStringLiteral("DELETE FROM \"105\""));
        // Puts the numbers back to 201 + port, since the pass before this one has changed them.
        Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = CAST(201 + port_no AS TEXT)"));
        FlexGrid* grid = OpenList({"201", "202"}, 1);
        ASSERT_TRUE(grid);
        // The renumbering comes after the load. If the save looked for the station's number again,
        // it would find no port in the first pass and port 2 in the second.
        Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '299' WHERE port_no = 1"));
        if (numberTaken)
            Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '202' WHERE port_no = 2"));
        grid->SetTextMatrix(1, 3, QStringLiteral("77"));
        ASSERT_TRUE(SaveList(0, 1));
        const QString entry = Entry(1, 0);
        // Fields 0, 1 and 4 are the entry count, the entry number and the digits. Name and target
        // weren't typed and are left out of the comparison.
        EXPECT_EQ(entry.section(QLatin1Char(','), 0, 1) + "," + entry.section(QLatin1Char(','), 4, 4), "10,0,77");
        // A single record in the table proves that nothing went to port 2, even when it holds the
        // number 202.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"105\"")), 1);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc100SpeedDialTest, TheEntryCountFollowsTheLinkTheAllocationOrTen)
{
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (0, 20, 0, 'A', -32768, '')"));
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (0, 1)"));
    struct Case {
        bool online;
        int station;
        int rows;
    };
    FlexGrid* grid = OpenList({"201", "202"}, 0);
    ASSERT_TRUE(grid);
    // Offline, the allocation of 1 gives port 0 ten entries, so 11 rows with the header. Online,
    // the 20 stored in its record counts and gives 21. Port 1 has neither a record nor an
    // allocation and falls back to ten.
    for (const Case c : {Case{false, 0, 11}, Case{true, 0, 21}, Case{true, 1, 11}}) {
        SCOPED_TRACE(testing::Message() << c.online << " " << c.station);
        gOnLine = c.online;  // the list as the system's copy of the table gives it
        LoadList(0, c.station);
        // The flag is global, so it is on for the load alone.
        gOnLine = false;
        EXPECT_EQ(grid->Rows(), c.rows);
    }
}

TEST_F(Mmc100SpeedDialTest, AFailedAddRollsTheEditBeforeItBack)
{
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (0, 10, 4, 'Kept', -32768, '5')"));
    FlexGrid* grid = OpenList({"201"}, 0);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(5, 3, QStringLiteral("55"));  // entry 4, written before entry 6
    grid->SetTextMatrix(7, 3, QStringLiteral("66"));
    // The trigger refuses the INSERT of entry 6 only, so the UPDATE of entry 4 has already gone
    // through when the save fails.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"105\" WHEN NEW.spd_no = 6 "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    AnswerBoxes({QMessageBox::Ok});
    EXPECT_FALSE(SaveList(0, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"105\"")), 1);
    // The digits are 5 again and not 55: all entries of one save go in together or not at all.
    EXPECT_EQ(Entry(0, 4), "10,4,Kept,-32768,5");
}

TEST_F(Mmc100SpeedDialTest, ATenantWithoutStationsHasNoEntriesAndSavesNothing)
{
    Exec(QStringLiteral("INSERT INTO \"105\" VALUES (0, 10, 0, 'A', -32768, '')"));
    FlexGrid* grid = OpenList({}, 0);
    ASSERT_TRUE(grid);
    // With an empty selector there is no station to list, so only the header row is left.
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    grid = OpenList({"999"}, 0);  // a number no port has
    ASSERT_TRUE(grid);
    std::int16_t m = 105;
    std::int16_t t = 0;
    std::int16_t g = 0;
    // The saver is called directly here. With no port behind the number it has nothing to write,
    // which counts as success.
    EXPECT_TRUE(SaveSheetMmc100(m, t, g));
    EXPECT_EQ(Entry(0, 0), "10,0,A,-32768,");
}

// ---- Print file and preview ---------------------------------------------------------------

class Mmc100StationsPrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Fixes the system kind, on which the shown columns of sheet 102 depend, so that these
        // tests don't inherit another value.
        gSystemKind = 30;
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        // The installed texts and captions of all ten sheets are removed, so the lines below
        // contain only wording that a test has put in.
        for (int mmc : {100, 101, 102, 103, 104, 105, 109, 1021, 1022, 1031}) {
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc}));
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
        }
        Items(100, {{0, QStringLiteral("Normal")}, {2, QStringLiteral("Loud")}});
        Items(103, {{0, QStringLiteral("None")}, {1, QStringLiteral("A seventeen+ text")}});
        // The template's stations go too. A test adds its own with Station, whose second tenant
        // number is Null unless it is given.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }
    static void Station(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kStationDevice, tenant1, tenant2});
    }
};

TEST_F(Mmc100StationsPrintTest, EntriesGoThreeToALineUnderTenant1Numbers)
{
    for (int port = 0; port < 5; ++port) {
        Station(port, QString::number(201 + port));
        Insert(gCustomerDb, QStringLiteral("100"), {port, port == 2 ? 2 : 255, 255});
    }
    // A setting fills 17 characters after the station number. Loud with 13 blanks has the same
    // width, and the last entry of a line keeps its blanks as well.
    const QString normal = QStringLiteral("Normal") + Blanks(11);
    EXPECT_TEXT(Section(100), (QStringList{
                                  QStringLiteral("[ MMC 100 ]"),
                                  "( 201) " + normal + "( 202) " + normal + "( 203) Loud" + Blanks(13),
                                  "( 204) " + normal + "( 205) " + normal,
                                  "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, RecordsWithoutATenant1NumberAreLeftOutAndTheRestCloseUp)
{
    Station(0, QStringLiteral("201"));
    Station(1, QVariant(), QStringLiteral("302"));  // tenant 2 only
    Station(2, QStringLiteral("  "));
    Station(3, QStringLiteral("204"));
    Station(4, QStringLiteral("20005"));  // wider than its field: written whole
    for (int port : {0, 1, 2, 3, 4, 9})  // port 9 has no row in 724
        Insert(gCustomerDb, QStringLiteral("104"), {port, port == 3 ? QVariant() : QVariant(QStringLiteral("T%1").arg(port))});
    // Ports 1 and 2 have no usable tenant 1 number and port 9 has no station, so three of the six
    // records remain and share one line. The Null text of port 3 still takes up its 17 blanks.
    EXPECT_TEXT(Section(104), (QStringList{QStringLiteral("[ MMC 104 ]"),
                                           "( 201) T0" + Blanks(15) + "( 204) " + Blanks(17) + "(20005) T4"
                                               + Blanks(15),
                                           "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, AnItemTextWiderThanItsFieldIsWrittenWhole)
{
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Insert(gCustomerDb, QStringLiteral("103"), {0, 1});
    Insert(gCustomerDb, QStringLiteral("103"), {1, 0});
    // The text is exactly 17 characters long. It fills the field, so the next station number
    // follows without a blank between them.
    EXPECT_TEXT(Section(103), (QStringList{QStringLiteral("[ MMC 103 ]"),
                                           "( 201) A seventeen+ text( 202) None" + Blanks(13), "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, PasscodesAndTheNumbersWithoutACaseWriteOnlyTheFrame)
{
    Station(0, QStringLiteral("201"));
    Insert(gCustomerDb, QStringLiteral("101"), {0, QStringLiteral("1234")});
    // The section has its heading and closing lines, but neither the station nor its passcode
    // appears in the print file.
    EXPECT_TEXT(Section(101), (QStringList{QStringLiteral("[ MMC 101 ]"), "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, TargetsPrintUnderTheirLabelsWithTenant1Numbers)
{
    Captions(102, {{2, QStringLiteral("Option")}});
    Items(102, {{0, QStringLiteral("Off")}, {1, QStringLiteral("Busy")}, {2, QStringLiteral("No answer")},
                {5, QStringLiteral("Hidden one")}, {6, QStringLiteral("Six")}, {8, QStringLiteral("Seven")},
                {9, QStringLiteral("Eight")}});
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"), QStringLiteral("302"));
    Station(2, QVariant(), QStringLiteral("303"));
    // The row covers each way a target can print. A port with a text gives 202-Desk, a text
    // without a port gives Door, and a port with a Null text gives 202. Port 2 has no tenant 1
    // number, so the value after the label stays empty. The option 255 prints as Off, the first
    // text.
    Insert(gCustomerDb, QStringLiteral("102"),
           {0, 1, 2, -32768, 1, 1, 1, QStringLiteral(" Desk "), -32768, QStringLiteral("Door"), 1, QVariant(),
            -32768, QStringLiteral("x"), 255});
    Insert(gCustomerDb, QStringLiteral("102"),  // no tenant-1 number: left out
           {2, 1, 1, 1, 1, 1, 1, QVariant(), 1, QVariant(), 1, QVariant(), 1, QVariant(), 1});
    const QString pad = Blanks(7);
    // Six labels were set up and six target lines come out: a target without a label text gets no
    // line.
    EXPECT_TEXT(Section(102), (QStringList{QStringLiteral("[ MMC 102 ]"), QStringLiteral("( 201) Option : Off"),
                                           pad + FillTo(QStringLiteral("Busy"), 20) + " : 202",
                                           pad + FillTo(QStringLiteral("No answer"), 20) + " : ",
                                           pad + FillTo(QStringLiteral("Hidden one"), 20) + " : 202",
                                           pad + FillTo(QStringLiteral("Six"), 20) + " : 202-Desk",
                                           pad + FillTo(QStringLiteral("Seven"), 20) + " : Door",
                                           pad + FillTo(QStringLiteral("Eight"), 20) + " : 202",
                                           "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, SubTableTargetsPrintUnderTheirLabels)
{
    Captions(1021, {{2, QStringLiteral("Mode")}});
    Items(1021, {{0, QStringLiteral("Zero")}, {1, QStringLiteral("First")}, {5, QStringLiteral("Fourth")}});
    Captions(1022, {{2, QStringLiteral("Mode")}});
    Items(1022, {{0, QStringLiteral("Zero")}, {2, QStringLiteral("Second")}, {6, QStringLiteral("Fifth")}});
    Station(0, QStringLiteral("201"));
    Station(1, QStringLiteral("202"));
    Insert(gCustomerDb, QStringLiteral("1021"), {0, 1, QStringLiteral("Desk"), 1, QVariant(), 1, QVariant(), -32768,
                                                 QStringLiteral(" Far "), 1, 255});
    // The fifth target has a text but no port. Sheet 1022 prints nothing after the label then,
    // whereas sheet 1021 prints such a text alone, as the line with Far shows.
    Insert(gCustomerDb, QStringLiteral("1022"), {0, -32768, 1, 1, 1, -32768, QStringLiteral("Lost"), 0});
    Insert(gCustomerDb, QStringLiteral("1022"), {1, 1, 1, 1, 1, 0, QStringLiteral("Text"), 0});
    const QString pad = Blanks(7);
    EXPECT_TEXT(Section(1021), (QStringList{QStringLiteral("[ MMC 1021 ]"), QStringLiteral("( 201) Mode : Zero"),
                                            pad + FillTo(QStringLiteral("First"), 20) + " : 202-Desk",
                                            pad + FillTo(QStringLiteral("Fourth"), 20) + " : Far", "", "", ""}));
    // The labels are filled to 16 characters here, against 20 with a blank before the colon on
    // sheet 1021.
    EXPECT_TEXT(Section(1022), (QStringList{QStringLiteral("[ MMC 1022 ]"), "( 201) " + FillTo("Mode", 16) + ": Zero",
                                            pad + FillTo(QStringLiteral("Second"), 16) + ": 202",
                                            pad + FillTo(QStringLiteral("Fifth"), 16) + ": ",  // a text without a number
                                            "( 202) " + FillTo("Mode", 16) + ": Zero",
                                            pad + FillTo(QStringLiteral("Second"), 16) + ": 202",
                                            pad + FillTo(QStringLiteral("Fifth"), 16) + ": 201-Text", "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, SettingsPrintOneLineAStation)
{
    Items(109, {{0, QStringLiteral("Zero")}, {1, QStringLiteral("One")}, {2, QStringLiteral("Two")},
                {4, QStringLiteral("Four")}, {5, QStringLiteral("Five")}});
    Captions(1031, {{2, QStringLiteral("Left")}, {3, QStringLiteral("Right")}});
    Items(1031, {{0, QStringLiteral("No")}, {1, QStringLiteral("Yes")}});
    Station(0, QStringLiteral("201"));
    // The unset codes print as One, Two and Four, the same texts the sheet shows for such a
    // record.
    Insert(gCustomerDb, QStringLiteral("109"), {0, 255, 255, 255});
    Insert(gCustomerDb, QStringLiteral("109"), {3, 0, 0, 1});  // no row in 724
    Insert(gCustomerDb, QStringLiteral("1031"), {0, 255, 255});
    EXPECT_TEXT(Section(109), (QStringList{QStringLiteral("[ MMC 109 ]"),
                                           "( 201) " + FillTo("One", 10) + FillTo("Two", 10) + FillTo("Four", 10),
                                           "", "", ""}));
    // An unset second setting prints as option 1, as a station without a record shows it.
    EXPECT_TEXT(Section(1031), (QStringList{QStringLiteral("[ MMC 1031 ]"),
                                            FillTo(QStringLiteral("( 201) Left : No"), 40) + "Right : Yes", "", "",
                                            ""}));
}

TEST_F(Mmc100StationsPrintTest, SpeedDialsPrintEveryStationsEntriesInPortOrder)
{
    Captions(105, {{3, QStringLiteral("Dest")}});
    Station(0, QStringLiteral("201"));
    Station(1, QVariant(), QStringLiteral("302"));  // tenant 2 only: left out
    Station(4, QStringLiteral("205"));
    // This record goes in first but belongs to the last port, which shows that the print sorts by
    // port and then by entry number. Its target is port 0, an ordinary station: only -32768 means
    // none.
    Insert(gCustomerDb, QStringLiteral("105"), {4, 20, 12, QVariant(), 0, QVariant()});
    Insert(gCustomerDb, QStringLiteral("105"), {0, 10, 7, QStringLiteral("Bob"), 4, QStringLiteral("77")});
    // Entry number 255 marks a record without a number and is left out, although its name and
    // digits are filled.
    Insert(gCustomerDb, QStringLiteral("105"), {0, 10, 255, QStringLiteral("Skip"), -32768, QStringLiteral("1")});
    Insert(gCustomerDb, QStringLiteral("105"), {0, 10, 2, QStringLiteral(" Al "), -32768, QStringLiteral("0123")});
    Insert(gCustomerDb, QStringLiteral("105"), {1, 10, 0, QStringLiteral("Nope"), -32768, QStringLiteral("9")});
    // The station number stands on its first entry only, and seven blanks take its place below.
    // The name field has 11 characters and the target field 29: the 6 characters of 205-77 are
    // followed by 23 blanks.
    EXPECT_TEXT(Section(105), (QStringList{QStringLiteral("[ MMC 105 ]"),
                                           "( 201) 02 : (Al         )    Dest(0123" + Blanks(25) + ")",
                                           "       07 : (Bob        )    Dest(205-77" + Blanks(23) + ")",
                                           "( 205) 12 : (           )    Dest(201" + Blanks(26) + ")",
                                           "", "", ""}));
}

TEST_F(Mmc100StationsPrintTest, SpeedDialsPrintWithinTheirColumns)
{
    Captions(105, {{3, QStringLiteral("Dest")}});
    Station(0, QStringLiteral("201"));
    // Entry numbers beyond their byte leave the entry out; texts beyond their columns print
    // as the columns hold them, control characters as blanks.
    Insert(gCustomerDb, QStringLiteral("105"), {0, 10, 300, QStringLiteral("Over"), -32768, QStringLiteral("1")});
    Insert(gCustomerDb, QStringLiteral("105"), {0, 10, -1, QStringLiteral("Under"), -32768, QStringLiteral("2")});
    Insert(gCustomerDb, QStringLiteral("105"),
           {0, 10, 4, QStringLiteral("Al\tBob cut here"), -32768, QStringLiteral("12\n3456789012345678901234567")});
    // The cut name ends in a blank, which the name field keeps. The 24 characters of the digits
    // and 5 blanks fill the 29 places.
    EXPECT_TEXT(Section(105), (QStringList{QStringLiteral("[ MMC 105 ]"),
                                           "( 201) 04 : (Al Bob cut )    Dest(12 345678901234567890123"
                                               + Blanks(5) + ")",
                                           "", "", ""}));
}

class Mmc100StationsPreviewTest : public PreviewFixture {};

TEST_F(Mmc100StationsPreviewTest, EntriesGoFourToALineAndHiddenRowsDoNotCount)
{
    // The list at the end names the grid rows to hide, counted with the header, so row 3 is
    // station 299.
    SetGrid({"port|Stn|Setting", "0|201|Normal", "1|202|Loud", "2|299|Hidden", "3|203|Normal",
             "4|204|A text wider than 14", "5|205|Normal"},
            1, 2, {3});
    const QString normal = QStringLiteral("Normal") + Blanks(8);
    // The hidden station takes none of the four places, so 204 still fits on the first line. Its
    // text is wider than the field of 14 and is followed by one blank instead of being cut.
    EXPECT_TEXT(Build(100), (QStringList{"( 201) " + normal + "( 202) Loud" + Blanks(10) + "( 203) " + normal
                                             + "( 204) A text wider than 14 ",
                                         "( 205) " + normal, ""}));
}

TEST_F(Mmc100StationsPreviewTest, PasscodesHaveNoPreview)
{
    // The grid holds only the mask, and even so nothing is built for sheet 101. Number 106 gives
    // an empty result in the same way.
    SetGrid({"port|Stn|Passcode", "0|201|****"}, 1, 2);
    EXPECT_TRUE(Build(101).isEmpty());
    EXPECT_TRUE(Build(106).isEmpty());
}

TEST_F(Mmc100StationsPreviewTest, TargetsGoTwoToALineAndHiddenColumnsAreLeftOut)
{
    SetGrid({"p|Stn|Option|T1|T2|T3|T4|T5|T6|Text6|T7|Text7|T8|Text8|T9|Text9",
             "p|Stn|Kind|Busy|NoAns|Both|Hid|Night|Six|t|Seven|t|Eight|t|Nine|t",
             "0|201|Off|202||204|205|206||Desk|207||||||"},
            2, 2);
    // The preview reads the width of a column to decide whether it belongs in the text. Column 6
    // has the value 205, so that number would turn up below if the width were ignored.
    form.grdPrint.SetColWidth(6, 0);
    for (int c : {12, 13, 14, 15})
        form.grdPrint.SetColWidth(c, 0);
    const QString none = GetLangText(10000);
    // A label is filled to 17 characters in the left half of a line and to 12 in the right half; a
    // value always gets 26.
    const auto entry = [](const QString& label, int width, const QString& value) {
        return FillTo(label, width) + QStringLiteral(": ") + FillTo(value, 26);
    };
    // A label joins the lower heading with the upper one, as in Busy T1. An empty target shows the
    // text kept in none, while T6 has no number and shows its text alone.
    EXPECT_TEXT(Build(102), (QStringList{
                                QStringLiteral("( 201   Option : Off ) "),
                                " " + entry("Busy T1", 17, "202") + entry("NoAns T2", 12, none),
                                " " + entry("Both T3", 17, "204") + entry("Night T5", 12, "206"),
                                " " + entry("T6", 17, "Desk") + entry("T7", 12, "207")}));
}

TEST_F(Mmc100StationsPreviewTest, SubTablesAndSettingsLayTheirCellsOut)
{
    SetGrid({"p|Stn|Mode|T1|T2|T3|T4|T5|Text5", "p|Stn|Kind|a|b|c|d|e|t", "0|201|Zero|202||204|205||Desk"}, 2, 2);
    // Hides the fourth target, so the 205 in that column must not appear.
    form.grdPrint.SetColWidth(6, 0);
    const auto entry = [](const QString& label, int width, const QString& value) {
        return FillTo(label, width) + QStringLiteral(": ") + FillTo(value, 26);
    };
    // With the fourth target hidden, the third stands alone on its line, and the text gets a new
    // line under its own heading.
    EXPECT_TEXT(Build(1022), (QStringList{QStringLiteral("( 201   Mode : Zero ) "),
                                          " " + entry("a T1", 17, "202") + entry("b T2", 12, GetLangText(10000)),
                                          " " + entry("c T3", 17, "204"), " " + entry("Text5", 17, "Desk")}));
    // Grid row 2, station 202, is hidden, so one line is expected for two stations in the grid.
    SetGrid({"p|Stn|First|Second|Third", "0|201|One|Two|Four", "1|202|A|B|C"}, 1, 2, {2});
    EXPECT_TEXT(Build(109), (QStringList{"( 201) " + FillTo("First : One", 25) + FillTo("Second : Two", 25)
                                         + FillTo("Third : Four", 25)}));
    SetGrid({"p|Stn|Left|Right", "0|201|No|Yes"}, 1, 2);
    EXPECT_TEXT(Build(1031), (QStringList{"( 201) " + FillTo("Left : No", 40) + "Right : Yes"}));
}

TEST_F(Mmc100StationsPreviewTest, SpeedDialsShowTheStationAndEachShownEntry)
{
    // The grid of sheet 105 has no station column, so the heading takes the number from the group
    // text, trimmed.
    form.groupText = QStringLiteral(" 201 ");
    SetGrid({"No|Name|Dest|Digits", "0|Bob|205|77", "1|Ann|205|", "2|Cy||77", "3|Hidden|1|2"}, 1, 0, {4});
    // Target and digits are joined by a hyphen when both are there, and either one stands alone
    // without it. Entry 3, in grid row 4, is hidden and gets no line.
    EXPECT_TEXT(Build(105), (QStringList{QStringLiteral("( 201) "), "( 0) Name : " + FillTo("Bob", 18) + "Digits : 205-77",
                                         "( 1) Name : " + FillTo("Ann", 18) + "Digits : 205",
                                         "( 2) Name : " + FillTo("Cy", 18) + "Digits : 77"}));
}

}  // namespace
}  // namespace tlm::test
