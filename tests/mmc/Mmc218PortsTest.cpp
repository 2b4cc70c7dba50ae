// The fixed-port sheet 218 and the tenant times 219: what the loaders show on each system
// kind and card set, what the savers write (table 218 with the devices and numbers of the
// numbering plan and the port map; the tenant's 219 record), and their print file and
// preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/ReferenceDatabases.h"
#include "mmc/200/Mmc200.h"
#include "core/DialPlan.h"
#include "sheet/SecondaryGrid.h"
#include "sheet/mduSheet.h"
#include "support/FailingCommit.h"

namespace tlm::test {
namespace {

// The language texts the sections print, with wordings of the test's own.
void UseLangTexts(const QList<std::pair<int, QString>>& texts)
{
    {
        // The rows are replaced through a second connection to the language file, and its block
        // ends before gLangRs is queried below. Each id is deleted before it is inserted, so its
        // text is the one given here.
        Database lang;
        ASSERT_TRUE(lang.Open(gLangDb.Path()));
        for (const auto& [id, text] : texts) {
            ASSERT_TRUE(lang.Execute(QStringLiteral("DELETE FROM lang_table WHERE lang_id = ?"), {id}));
            ASSERT_TRUE(lang.Execute(QStringLiteral("INSERT INTO lang_table (lang_id, english) VALUES (?, ?)"),
                                     {id, text}));
        }
    }
    // Queried again after the rows are replaced, so the recordset holds the test's wordings.
    gLangRs = gLangDb.OpenQuery(QStringLiteral("SELECT * FROM lang_table"));
}

// The expected print lines are put together from these wordings: 8000 gives the "Tenant" in
// "(Tenant1)", and 10000 the "--" that stands for a missing value, as in "Clock(--)" or
// "(---12:00)".
const QList<std::pair<int, QString>> kTexts = {{8000, "Tenant"}, {8490, "Range"},  {9320, "Option"},
                                               {9321, "Clock"},  {9322, "Value"},  {10000, "--"},
                                               {2247, "No data"}};

// Fixture for both sheets. The helpers fill the customer tables directly, the sheets load and save
// them, and the tests read them back with plain queries, so a saver is not checked through its own
// loader. SetUp empties 724, 9991 and 999 but not 218 or 219: tests that compare those two whole
// count on finding no rows there beyond their own.
class Mmc218PortsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // checked here before its databases are used.
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc200();
        UseLangTexts(kTexts);
        gTreeItems.clear();
        // Each sheet: MMC, fixed rows, fixed columns, columns, rows.
        const int sheets[][5] = {{218, 1, 2, 3, 4}, {219, 3, 0, 16, 4}};
        for (const auto& [mmc, fixedRows, fixedCols, cols, rows] : sheets) {
            TreeItem item;
            // The index is the item's position in gTreeItems, taken before the append: the list
            // was just cleared, so 218 gets 0 and 219 gets 1.
            item.index = static_cast<std::uint8_t>(gTreeItems.size());
            item.mmc_no = static_cast<std::int16_t>(mmc);
            item.mmc_group = 1;
            item.text = QStringLiteral("%1 Sheet").arg(mmc);
            gTreeItems.append(item);
            ExecReference(QStringLiteral("DELETE FROM sheet_draw WHERE mmc_no = ?"), {mmc});
            // The insert takes fixed_cols before fixed_rows, the reverse of the order in the table
            // above: 218 binds 2, 1, 3, 4. With the two swapped, the sheet would have another
            // number of data rows and editable columns.
            ExecReference(QStringLiteral("INSERT INTO sheet_draw (mmc_no, combo_flags, fixed_cols, "
                                         "fixed_rows, cols, rows, col_width, row_height, merge_flag, "
                                         "country, \"System\", \"Version\") "
                                         "VALUES (?, '10', ?, ?, ?, ?, 900, 300, 0, ?, ?, ?)"),
                          {mmc, fixedCols, fixedRows, cols, rows, kAll, kAll, kVersions});
            // Texts that came with the file are removed, so that the sheets show only the item
            // texts and the caption set below.
            ExecReference(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc});
            ExecReference(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc});
        }
        // The number before each text is the code the tables store: choosing "Music" on 218 stores
        // 2, and "Weekly" on 219 stores 2 as well. On 218 a stored 255 also reads as "None",
        // although that text has the code 3.
        Items(218, {{0, "Door"}, {1, "Alarm"}, {2, "Music"}, {3, "None"}});
        Items(219, {{0, "Off"}, {1, "Daily"}, {2, "Weekly"}, {3, "Ranges"}});
        Caption(218, 2, QStringLiteral("Use"));
        Exec(QStringLiteral("DELETE FROM \"724\""));
        Exec(QStringLiteral("DELETE FROM \"9991\""));
        Exec(QStringLiteral("DELETE FROM \"999\""));
    }

    // The device comes last among the parameters but second in table 724, so the values are bound
    // in another order than they are passed. A tenant left out gets Null, which differs from the
    // blank text some tests store.
    void Plan(int port, const QVariant& tenant1, const QVariant& tenant2 = QVariant(), int device = 255)
    {
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {port, device, tenant1, tenant2});
    }
    // Only the table is filled. gPortDevices is a separate copy in memory, and a test that checks
    // it sets its starting value itself.
    void PortMap(int port, int device = 255)
    {
        Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, ?)"), {port, device});
    }
    // Every card goes to the same cabinet and slot, and a second call adds a second row instead of
    // replacing the first. Tests that change the card set between cases therefore empty 999 first.
    void Card(int cardId)
    {
        Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 3, ?)"), {cardId});
    }

    // The data rows of the sheet as "cell|cell|...".
    static QStringList DataRows(const FlexGrid& grid)
    {
        QStringList rows;
        // Fixed rows are left out but fixed columns are kept, so a 218 row starts with its port
        // and number: "28|228|Music".
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The rows of a query as "value,value,..." (Null as <null>), in table order.
    static QStringList Rows(const QString& sql, const SqlParams& params = {})
    {
        QStringList rows;
        // A recordset that is not open gives an empty list, just as a table without rows does.
        // Values are not trimmed, so a stored " 361" keeps its blank in the result.
        Recordset rs = gCustomerDb.OpenQuery(sql, params);
        for (rs.MoveFirst(); rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QStringLiteral("<null>") : rs.Text(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }

    // The lines of the MMC's section between its title and the closing blank lines.
    static QStringList Body(int mmc)
    {
        // Blank lines are dropped only at the two ends; one between two printed lines stays and
        // would show in the comparison. A section without lines gives an empty list.
        QStringList lines = Section(mmc);
        if (!lines.isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// ---- 218 -----------------------------------------------------------------------------------

TEST_F(Mmc218PortsTest, FixedPortsFollowTheSystemKindAndThePortCard)
{
    // The plan covers the ways a number can be stored: blank for port 13, plain for 20, with
    // blanks around it for 28, and Null for 29; port 30 is not in the plan at all. Ports 13 and 29
    // have a tenant-2 number, which must not appear in place of the default.
    Plan(13, QStringLiteral("   "), QStringLiteral("313"));
    Plan(20, QStringLiteral("220"));
    Plan(28, QStringLiteral(" 228 "));
    Plan(29, QVariant(), QStringLiteral("329"));
    Exec(QStringLiteral("INSERT INTO \"218\" VALUES (20, 1), (28, 255), (29, 2)"));
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);

    struct Case {
        int kind;
        bool portCard;
        int tenant;
        QStringList rows;
    };
    const QStringList threePorts{"28|228|None", "29|364|Music", "30|365|None"};
    // Kinds 17, 18 and 20 have one fixed port and show it with or without card 3. Kinds 30 and 5
    // show ports 28 to 30, and kind 30 shows nothing while the card is absent. Ports 29 and 30
    // have no tenant-1 number and get the defaults 364 and 365.
    const Case cases[] = {
        {18, false, 0, {"13|361|Door"}},  // no record: the first use; blank number: the default
        {17, true, 1, {"13|361|Door"}},   // tenant 2 shows the tenant-1 numbers as well
        {20, false, 0, {"20|220|Alarm"}},
        {30, false, 0, {}},
        {30, true, 0, threePorts},  // no record, or 255: no use
        {5, true, 1, threePorts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", card " << c.portCard << ", tenant " << c.tenant);
        Exec(QStringLiteral("DELETE FROM \"999\""));
        if (c.portCard)
            Card(3);
        // Card 41 is present in every case, so the kind 30 case without card 3 shows that having
        // some card is not enough.
        Card(41);
        // The kind changes while the sheet stays open; each Load has to work out the ports anew
        // and replace the rows of the case before.
        gSystemKind = std::uint8_t(c.kind);
        Load(218, c.tenant);
        EXPECT_EQ(DataRows(*grid), c.rows);
    }

    // On a one-port kind, a missing record and a stored 255 differ: port 13 read "Door" above
    // without a record and reads "None" now. On the three-port kinds both read "None".
    Exec(QStringLiteral("INSERT INTO \"218\" VALUES (13, 255)"));
    gSystemKind = 18;
    Load(218, 0);
    EXPECT_EQ(DataRows(*grid), QStringList{"13|361|None"});
}

TEST_F(Mmc218PortsTest, SavingSetsTheUsesDevicesAndDefaultNumbersOfTheShownPortsOnly)
{
    Card(3);
    Plan(28, QStringLiteral("228"), QStringLiteral("328"), 7);
    Plan(29, QVariant(), QStringLiteral("329"), 7);  // no port 30 in the plan
    for (int port : {28, 29, 30}) {
        // The table and the copy in memory start with the same device, 7, so a change in either
        // one can be told from its starting value.
        PortMap(port, 7);
        gPortDevices[std::size_t(port)] = 7;  // the port map as the card layout read it
    }
    // Port 99 is not on the sheet, so its record has to survive the save. Port 28 has two records:
    // the first, code 0, is the one shown as "Door" and the one the save edits.
    Exec(QStringLiteral("INSERT INTO \"218\" VALUES (99, 1), (28, 0), (28, 1)"));
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);
    ASSERT_EQ(DataRows(*grid), (QStringList{"28|228|Door", "29|364|None", "30|365|None"}));
    grid->SetTextMatrix(1, 2, QStringLiteral("Music"));

    ASSERT_TRUE(Save(218));
    // Port 28's first record takes the use in place (its second stays). Ports 29 and 30
    // have no use of their own and were left as shown: they keep their devices and get no
    // record, and the default number shown for port 29 is not written.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\" ORDER BY port_no, rowid")),
              (QStringList{"28,2", "28,1", "99,1"}));
    // "Music" goes with device 14, written to 724 and 9991 alike, while port 28 keeps both its
    // numbers. Port 30 is in the port map only, and the save adds no plan row for it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"724\" ORDER BY port_no")),
              (QStringList{"28,14,228,328", "29,7,<null>,329"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"9991\" ORDER BY port_no")),
              (QStringList{"28,14", "29,7", "30,7"}));
    EXPECT_TRUE(Boxes().isEmpty());

    // The numbering plan's port copy has what was written.
    ASSERT_GT(gDialPlanPorts.size(), 29);
    // The list is indexed by port number, hence the size check before it. The device must be 14
    // here too, or code reading the copy would still see the 7 from before the save.
    EXPECT_EQ(gDialPlanPorts[28].tenant1_no, "228");
    EXPECT_EQ(gDialPlanPorts[28].device, 14);
    // So has the port map the rules read.
    EXPECT_EQ(gPortDevices[28], 14);
    EXPECT_EQ(gPortDevices[29], 7);

    // Once the port has a use of its own, "None" is stored like the other uses: device 255.
    grid->SetTextMatrix(2, 2, QStringLiteral("Door"));
    ASSERT_TRUE(Save(218));
    grid->SetTextMatrix(2, 2, QStringLiteral("None"));
    ASSERT_TRUE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\" ORDER BY port_no, rowid")),
              (QStringList{"28,2", "28,1", "29,3", "99,1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"9991\" ORDER BY port_no")),
              (QStringList{"28,14", "29,255", "30,7"}));
    EXPECT_EQ(gPortDevices[29], 255);

    // Ports 29 and 30 look the same after the reload although only 29 has a record now. The
    // sheet's text alone does not tell the two states apart, which is why the tables are compared
    // above.
    Load(218, 0);
    EXPECT_EQ(DataRows(*grid), (QStringList{"28|228|Music", "29|364|None", "30|365|None"}));
}

// A keyset on a fixed port without a use of its own stays a keyset through the sheet's
// Save when the user changed nothing, on the kinds with a port card and the one-port kinds.
TEST_F(Mmc218PortsTest, AnUnchangedSaveChangesNoDevice)
{
    struct Case {
        int kind;
        int port;
    };
    // Without a record, port 28 shows "None" on kind 30 and port 13 shows "Door" on kind 18.
    // Storing either text as it is shown would replace the device, so the saver has to go by what
    // was changed and not by what the cell says.
    for (const Case c : {Case{30, 28}, Case{18, 13}}) {
        SCOPED_TRACE(c.kind);
        gSystemKind = std::uint8_t(c.kind);
        // Both cases run on the same database, so the second starts by clearing what the first put
        // in.
        for (const char* table : {"218", "724", "9991", "999"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        if (c.kind == 30)
            Card(3);
        Plan(c.port, QStringLiteral("228"), QStringLiteral("328"), 25);
        PortMap(c.port, 25);
        FlexGrid* grid = Open(218);
        ASSERT_TRUE(grid);
        // The save runs through the sheet's own tool function here, not through the Save helper.
        // Box 2249 is the one a failed write brings up, so its absence shows that the tables are
        // unchanged without an error having stopped the save.
        ActiveSheet()->ExcutetbrChildFunction(1);
        EXPECT_FALSE(BoxShown(2249));
        EXPECT_EQ(Rows(QStringLiteral("SELECT device, tenant1_no FROM \"724\" WHERE port_no = ?"), {c.port}),
                  QStringList{"25,228"});
        EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = ?"), {c.port}), QStringList{"25"});
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\" WHERE port_no = ?"), {c.port}), QStringList{});
        SheetCloseWithoutAsking quiet;
        // The sheet is closed so that the next case opens one under its own kind; the guard above
        // lives until the end of the loop body and so covers the closing.
        CloseAllSheets();
    }
}

// The port map and the numbering plan's port copy follow what the save wrote once it is
// committed; a commit that fails leaves them as the file is.
TEST_F(Mmc218PortsTest, AFailedCommitLeavesThePortCopiesAsTheFileIs)
{
    Card(3);
    Plan(28, QStringLiteral("228"), QStringLiteral("328"), 7);
    PortMap(28, 7);
    gPortDevices[28] = 7;
    // Built after the plan row is inserted, so the copy starts with device 7 and the check after
    // the failed commit has a known value to compare with.
    gDialPlanPorts = BuildDialPlan().ports;
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);
    ASSERT_GT(gDialPlanPorts.size(), 28);
    ASSERT_EQ(gDialPlanPorts[28].device, 7);
    grid->SetTextMatrix(1, 2, QStringLiteral("Music"));

    // Port 28 has no 218 record yet, so saving its use has to add one, and that is what makes the
    // commit fail. The refusal comes after the single writes have gone through, the point at which
    // copies updated too early would differ from the file.
    FailCommitsThatAddTo(gCustomerDb, QStringLiteral("218"));
    EXPECT_FALSE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = 28")), QStringList{"7"});
    EXPECT_EQ(gPortDevices[28], 7);
    EXPECT_EQ(gDialPlanPorts[28].device, 7);

    LetCommitsThrough(gCustomerDb);
    // Nothing is typed again: the failed save left the cell's change pending, and the second
    // attempt stores it.
    ASSERT_TRUE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"9991\" WHERE port_no = 28")), QStringList{"14"});
    EXPECT_EQ(gPortDevices[28], 14);
    EXPECT_EQ(gDialPlanPorts[28].device, 14);
}

TEST_F(Mmc218PortsTest, ADefaultNumberAnotherPortHoldsIsNotWrittenAndTheSaveSaysSo)
{
    gSystemKind = 18;
    Plan(13, QVariant(), QVariant(), 7);
    // The number is stored with a leading blank, so it is found to be taken only if numbers are
    // compared trimmed. Port 13 has no number of its own and shows the default 361, the very
    // number port 5 holds.
    Plan(5, QStringLiteral(" 361"), QStringLiteral("305"), 7);
    PortMap(13, 7);
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);
    ASSERT_EQ(DataRows(*grid), QStringList{"13|361|Door"});
    grid->SetTextMatrix(1, 2, QStringLiteral("Alarm"));

    // The save succeeds although the number is held back: the use (code 1) and its device 13 are
    // stored, while port 13's tenant-1 number stays Null and port 5 keeps its own.
    ASSERT_TRUE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"724\" ORDER BY port_no")),
              (QStringList{"5,7, 361,305", "13,13,<null>,<null>"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\"")), QStringList{"13,1"});
    ASSERT_EQ(Boxes().size(), 1);
    // An empty language text would make both sides of the next comparison empty and let it pass,
    // so the text is checked first.
    EXPECT_FALSE(Lang(10002).isEmpty());
    EXPECT_EQ(Boxes().front().text, Lang(10002).arg(QStringLiteral("361")));

    // Once the other port gives the number up, the next save writes it.
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '205' WHERE port_no = 5"));
    // The use has to change again, because a port left as loaded is not written and its default
    // number would stay out as well.
    grid->SetTextMatrix(1, 2, QStringLiteral("Door"));
    ASSERT_TRUE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 13")), QStringList{"361"});
    // The list of boxes still holds the one from the first save, so a count of 1 means the second
    // save showed none.
    EXPECT_EQ(Boxes().size(), 1);
}

TEST_F(Mmc218PortsTest, AFailedWriteFailsTheSaveAndLeavesTheTables)
{
    Card(3);
    Plan(28, QStringLiteral("228"), QVariant(), 7);
    Exec(QStringLiteral("INSERT INTO \"218\" VALUES (28, 1)"));
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(1, 2, QStringLiteral("Music"));
    // The trigger refuses updates only, so the port map row can still be inserted after it. That
    // row is needed: a row trigger fires only when an update finds a row. The use and the device
    // in 724 must then both be back at their old values, whichever table was written before the
    // refusal.
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"9991\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    PortMap(28, 7);
    EXPECT_FALSE(Save(218));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\"")), QStringList{"28,1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"724\"")), QStringList{"7"});
}

TEST_F(Mmc218PortsTest, PrintFileListsThePortsWithATenant1Number)
{
    Plan(28, QStringLiteral("228"));
    Plan(29, QStringLiteral("  "));
    Plan(30, QStringLiteral("1230"));
    // The lines follow neither port nor insert order alone by design of the data: port 30 prints
    // before 28. Port 29 has a blank number and port 13 is not in the plan, so both are left out,
    // and the stored 255 prints as "None". No card is installed, and the section lists the ports
    // all the same.
    Exec(QStringLiteral("INSERT INTO \"218\" VALUES (30, 2), (29, 1), (13, 0), (28, 255)"));
    EXPECT_TEXT(Body(218), (QStringList{"(1230) Use : Music", "( 228) Use : None"}));
}

// ---- 219 -----------------------------------------------------------------------------------

TEST_F(Mmc218PortsTest, StoredTimesAreSplitIntoHoursAndMinutes)
{
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    struct Case {
        QVariant stored;
        QString hours;
        QString minutes;
    };
    // The last two characters are the minutes and what precedes them the hours, after trimming: "
    // 830 " gives "8" and "30", with no zero added. "12" is too short to split and leaves both
    // cells empty. "12345" is first cut to "1234".
    const Case cases[] = {
        {QStringLiteral("0830"), "08", "30"}, {QStringLiteral(" 830 "), "8", "30"}, {QStringLiteral("12"), "", ""},
        // A time stored beyond its four-character column reads as the column holds it.
        {QStringLiteral("12345"), "12", "34"}, {QVariant(), "", ""},                 {QStringLiteral("   "), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        Exec(QStringLiteral("DELETE FROM \"219\""));
        // The same time as set_time and as time3_end, the last field.
        Exec(QStringLiteral("INSERT INTO \"219\" VALUES (0, 2, ?, ' 7 ', NULL, NULL, NULL, NULL, NULL, ?)"),
             {c.stored, c.stored});
        Load(219, 0);
        // The row has 16 cells: option, hours, minutes and value, then hours and minutes for the
        // start and end of three ranges. The time appears in the second and third cells and again
        // in the last two, so a shift in between would show.
        const QStringList expected{"Weekly", c.hours, c.minutes, "7", "", "", "", "", "", "", "", "", "", "",
                                   c.hours, c.minutes};
        EXPECT_EQ(DataRows(*grid), QStringList{expected.join(QLatin1Char('|'))});
    }
}

TEST_F(Mmc218PortsTest, ATenantWithoutARecordGetsADefaultRowOnlyWhereItsCardIsInstalled)
{
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    const QString defaultRow = QStringLiteral("Off") + QString(15, QLatin1Char('|'));
    struct Case {
        int kind;
        QList<int> cards;
        bool defaultShown;
    };
    // Which card counts depends on the kind: kind 5 gives the row for card 41 but not for card 3,
    // while kind 30 accepts card 3. Kind 20 gives none even with card 41.
    const Case cases[] = {
        {5, {41}, true}, {5, {3}, false}, {30, {3}, true}, {30, {}, false}, {14, {7}, true}, {20, {41}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        Exec(QStringLiteral("DELETE FROM \"999\""));
        for (int card : c.cards)
            Card(card);
        gSystemKind = std::uint8_t(c.kind);
        // A case without a default row leaves the grid with no data row. Setting four rows again,
        // three of them fixed, makes every case start alike, so that the missing row is the work
        // of its own Load.
        grid->SetRows(4);
        Load(219, 1);
        EXPECT_EQ(DataRows(*grid), c.defaultShown ? QStringList{defaultRow} : QStringList{});
    }
}

TEST_F(Mmc218PortsTest, OnKindsWithoutTimesTheSheetSaysSoAndNothingIsStored)
{
    Exec(QStringLiteral("INSERT INTO \"219\" (tenant_no, item_code) VALUES (0, 1)"));
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    gSystemKind = 10;
    // The text marks the data row: it stays only if the loader stops before touching the grid. It
    // is also no item text, yet the save below reports success, because on this kind nothing is
    // stored at all.
    grid->SetTextMatrix(3, 0, QStringLiteral("left alone"));
    Load(219, 0);
    EXPECT_TRUE(BoxShown(2247));
    EXPECT_EQ(grid->TextMatrix(3, 0), "left alone");
    ASSERT_TRUE(Save(219));
    EXPECT_EQ(Rows(QStringLiteral("SELECT tenant_no, item_code FROM \"219\"")), QStringList{"0,1"});
}

TEST_F(Mmc218PortsTest, SavingStoresTimesAsFourDigitsAndReplacesOnlyTheTenantsRecord)
{
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (0, 1, '0900', '05', NULL, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (1, 1, '1000', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (1, 2, '1100', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    Load(219, 1);
    // Hours and minutes of set_time and the six range times: one and two characters
    // padded, one empty part giving Null, parts too long cut to the field.
    const QStringList cells{"Weekly", "7", "5", " 3 ", "12", "30", "7", "", "7", "30", "12", "5", "", "", "123",
                            "456"};
    for (int c = 0; c < cells.size(); ++c)
        grid->SetTextMatrix(3, c, cells[c]);
    ASSERT_TRUE(Save(219, 1));
    // The tenant's first record is edited in place; its second stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"219\" ORDER BY tenant_no, rowid")),
              (QStringList{"0,1,0900,05,<null>,<null>,<null>,<null>,<null>,<null>",
                           "1,2,0705,03,1230,<null>,0730,1205,<null>,1234",
                           "1,2,1100,<null>,<null>,<null>,<null>,<null>,<null>,<null>"}));

    struct Case {
        QString option;
        QString value;
        QString stored;
    };
    const Case cases[] = {
        {"", "", "1,0,<null>"},          // an empty option stores code 0, an empty value Null
        {"Unknown", "42", {}},           // a text that is no item text: nothing is saved
        {"Daily", "123", "1,1,12"},      // a value cut to its two characters
    };
    // Holds what the last successful save stored. The rejected "Unknown" case must leave exactly
    // that row, "1,0,<null>", so the 42 typed beside it is not stored either.
    QString stored;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        grid->SetTextMatrix(3, 0, c.option);
        grid->SetTextMatrix(3, 3, c.value);
        if (c.stored.isEmpty()) {
            EXPECT_FALSE(Save(219, 1));
        } else {
            ASSERT_TRUE(Save(219, 1));
            stored = c.stored;
        }
        EXPECT_EQ(Rows(QStringLiteral("SELECT tenant_no, item_code, set_value FROM \"219\" WHERE tenant_no = 1 "
                                      "ORDER BY rowid")),
                  (QStringList{stored, "1,2,<null>"}));
    }
}

TEST_F(Mmc218PortsTest, AnOptionTheSheetCouldNotShowIsKeptThroughAnUnchangedSave)
{
    // Code 9 has no item text, so its cell is empty, and an emptied option is stored as code 0.
    // Only the fact that the cell was not changed keeps the 9.
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (0, 9, '0800', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(3, 0), "");
    ASSERT_TRUE(Save(219));
    EXPECT_EQ(Rows(QStringLiteral("SELECT item_code, set_time FROM \"219\"")), QStringList{"9,0800"});
}

TEST_F(Mmc218PortsTest, PrintFileWritesTwoLinesPerTenant)
{
    // The record mixes whole, missing and short times. A missing start prints as "--" before the
    // dash, for Null and blank alike, and '930' is padded to 09:30. Tenant 2 has no record and
    // gets the "Off" line with its values marked missing.
    Exec(QStringLiteral("INSERT INTO \"219\" VALUES (0, 1, '0705', '03', '0800', '1730', NULL, '1200', ' ', '930')"));
    const QString none = QStringLiteral("(--)");
    EXPECT_TEXT(Body(219),
                (QStringList{
                    "(Tenant1) Option(Daily)" + Blanks(13) + "Clock(07:05)  Value(03)",
                    FillTo(FillTo(FillTo(Blanks(10) + "Time1(08:00-17:30)", 33) + "Time2(--" + "-12:00)", 56)
                               + "Time3(---09:30)",
                           79),
                    "(Tenant2) Option(Off)" + Blanks(15) + "Clock" + none + Blanks(3) + "Value" + none,
                    FillTo(FillTo(FillTo(Blanks(10) + "Range1(-----)", 33) + "Range2(-----)", 56) + "Range3(-----)",
                           79),
                }));
}

// ---- Through the grid's editor ------------------------------------------------------------

class Mmc218EditTest : public Mmc218PortsTest {
protected:
    // Rule rows of the test's own: column 0 of 219 and column 2 of 218 lists of their item
    // texts, the 219 times two digits each.
    void SetUp() override
    {
        Mmc218PortsTest::SetUp();
        if (HasFatalFailure())
            return;
        // Rules that came with the file are removed first, so the editor follows only the rows
        // inserted below.
        for (const char* table : {"KeyPressEdit", "BeforeEdit", "AfterEdit"})
            ExecReference(QStringLiteral("DELETE FROM %1 WHERE mmc_no IN (218, 219)").arg(QString::fromLatin1(table)));
        ExecReference(QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_2, country, "
                                     "\"System\", \"Version\") VALUES (218, 0, '001', 16, ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        ExecReference(QStringLiteral("INSERT INTO BeforeEdit (mmc_no, by_row, edit_flags, list_param_2, country, "
                                     "\"System\", \"Version\") VALUES (218, 0, '002', '  0  3', ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        // The flags have one character for each of the 16 columns, and only the first four are
        // set. Tests can therefore type the option, the hours, the minutes and the value; the
        // range times have no rule here.
        ExecReference(QStringLiteral("INSERT INTO KeyPressEdit (mmc_no, by_row, edit_flags, max_len_0, max_len_1, "
                                     "max_len_2, max_len_3, country, \"System\", \"Version\") "
                                     "VALUES (219, 0, '1222000000000000', 16, 2, 2, 2, ?, ?, ?)"),
                      {kAll, kAll, kVersions});
        ExecReference(QStringLiteral("INSERT INTO BeforeEdit (mmc_no, by_row, edit_flags, list_param_0, country, "
                                     "\"System\", \"Version\") VALUES (219, 0, '2000000000000000', '  0  3', ?, ?, ?)"),
                      {kAll, kAll, kVersions});
    }

    static void Choose(FlexGrid& grid, int row, int col, const QString& text)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing());
        // The text is looked up in the drop-down list first, because setting the edit text
        // directly would not show whether a user could have picked it.
        EXPECT_TRUE(grid.ComboList().split(QLatin1Char('|')).contains(text)) << qPrintable(grid.ComboList());
        grid.SetEditText(text);
        grid.CommitEdit();
    }

    static void Type(FlexGrid& grid, int row, int col, const QString& keys)
    {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing());
        // Key 8 is backspace. The loop ends only when the text is empty, so the column's key rule
        // has to let backspace through. The new keys are then sent one at a time, which puts each
        // through that rule, and 13 (Enter) ends the edit.
        while (!grid.EditText().isEmpty())
            grid.SendEditKey(8);
        for (QChar key : keys)
            grid.SendEditKey(key.unicode());
        grid.SendEditKey(13);
    }
};

TEST_F(Mmc218EditTest, AUseChosenInTheGridIsSavedAndReloaded)
{
    gSystemKind = 20;
    Plan(20, QStringLiteral("220"), QVariant(), 7);
    PortMap(20, 7);
    FlexGrid* grid = Open(218);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    Choose(*grid, 1, 2, QStringLiteral("Music"));

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"218\"")), QStringList{"20,2"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"9991\"")), QStringList{"14"});
    // Function 18 loads the sheet again, and the events have to run before the result is there.
    // The active sheet is then asked for anew, since the pointer taken before may no longer be the
    // one on show.
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(DataRows(*reloaded->grdForm), QStringList{"20|220|Music"});
}

TEST_F(Mmc218EditTest, TimesTypedInTheGridAreSavedAsFourDigitsAndReloaded)
{
    Card(7);  // kind 30: any card gives the tenant its default row
    FlexGrid* grid = Open(219);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    Choose(*grid, 3, 0, QStringLiteral("Daily"));
    Type(*grid, 3, 1, QStringLiteral("7"));
    Type(*grid, 3, 2, QStringLiteral("5x9"));  // a letter is refused, two digits at most
    Type(*grid, 3, 3, QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(3, 2), "59");

    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(BoxShown(2249));
    // "7" and "59" are stored as 0759 and "3" as 03. The reloaded row therefore shows "07" and
    // "03", not the single digits that were typed.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"219\"")),
              QStringList{"0,1,0759,03,<null>,<null>,<null>,<null>,<null>,<null>"});
    sheet->ExcutetbrChildFunction(18);
    QCoreApplication::processEvents();
    frmChild* reloaded = ActiveSheet();
    ASSERT_TRUE(reloaded);
    EXPECT_EQ(DataRows(*reloaded->grdForm),
              QStringList{QStringLiteral("Daily|07|59|03") + QString(12, QLatin1Char('|'))});
}

// ---- 219 preview --------------------------------------------------------------------------

class Mmc219PreviewTest : public PreviewFixture {
protected:
    void SetUp() override
    {
        PreviewFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 219")));
        // Texts 1 to 3 are the labels of the last three paragraphs, so they differ from the option
        // names of the other fixture. "Daily" is not among them: the first paragraph takes the
        // option from the cell as it stands.
        Items(219, {{0, "Off"}, {1, "Clock"}, {2, "Value"}, {3, "Ranges"}});
    }
};

TEST_F(Mmc219PreviewTest, FourParagraphsFromTheDataRow)
{
    const QString heading = QStringLiteral("Mode") + QString(15, QLatin1Char('|'));
    struct Case {
        const char* row;
        QString clock;
        QString ranges;
    };
    // A range time lacking either part prints as question marks: 7 and 5 give 07:05, but 17
    // without minutes is missing. The clock is left empty instead when its minutes are absent. The
    // backslash in "?\?" keeps the question marks before a bracket from being read as a trigraph.
    const Case cases[] = {
        {"Daily|12|30|03|7|5|17||8|0|9|15|||| ", "12:30",
         "1(07:05 - ??:?\?)    2(08:00 - 09:15)    3(??:?? - ??:?\?)    "},
        {"Daily|12||03||||||||||||", "", "1(??:?? - ??:?\?)    2(??:?? - ??:?\?)    3(??:?? - ??:?\?)    "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // The heading fills the three fixed rows, so row 3 is the data row, as on the real sheet.
        SetGrid({heading, heading, heading, QString::fromLatin1(c.row)}, 3, 0);
        EXPECT_TEXT(Build(219), (QStringList{FillTo("Mode", 17) + " : Daily", FillTo("Clock", 17) + " : " + c.clock,
                                             FillTo("Value", 17) + " : 03", FillTo("Ranges", 17) + " : " + c.ranges}));
    }
}

}  // namespace
}  // namespace tlm::test
