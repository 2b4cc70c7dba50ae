// The after-edit rules of the per-station sheets (102, 112, 115), the pairing and member
// sheets (217, 303) and the program message sheet (1151), reached through the sheet's
// after-edit event with the test's own AfterEdit rows.

#include "core/mduLogic.h"
#include "sheet/SheetEditFixture.h"

namespace tlm::test {
namespace {

// Name of the rule table given to AddRuleRow. The DELETE statements below spell the same name out
// in SQL, so a change here has to be made there too.
const QString kAfterEdit = QStringLiteral("AfterEdit");
// No generic check (rule character 4) at columns 0-12, so only the MMC's own rule speaks.
const QString kNoCheck = QStringLiteral("4444444444444");

// The tests work from outside in: they write rule rows and customer data, open a sheet, type into
// one cell through EditCell, and then compare the row's texts and the recorded message boxes. A
// refusal therefore has two halves to prove, the prompt that was shown and the old text standing
// in the cell again. The sheet reads the kind of system from the global gSystemKind, so a test
// whose result depends on it sets it before opening the sheet.
class StationRulesTest : public SheetEditFixture {
protected:
    // The base class sets up first because m_reference, used at the end, comes from it. The
    // customer tables are created empty, and each test adds just the rows it needs.
    void SetUp() override
    {
        SheetEditFixture::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/stations.tlm")));
        // Here msg_no is one less than the number a user types: the row with msg_no 2 supplies the
        // text for number 3.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"715\" (tenant_no SMALLINT, msg_no SMALLINT, msg_text TEXT)")));
        // Thirteen columns in this order. AddOwnTexts inserts without naming columns, so moving
        // one here would shift the own texts into the wrong fields.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"1151\" (port_no SMALLINT, c1 TINYINT, c2 TINYINT, c3 TINYINT, c4 TINYINT, "
            "c5 TINYINT, c6 TINYINT, c7 TINYINT, own1 TEXT, own2 TEXT, own3 TEXT, own4 TEXT, own5 TEXT)")));
        // The test's default messages stand in place of the installed ones.
        ASSERT_TRUE(m_reference.Execute(
            QStringLiteral("DELETE FROM %1 WHERE mmc_no = 715").arg(Database::QuoteIdentifier(gDefaultTable))));
    }

    // The test's rule rows of the MMC stand in place of the installed ones.
    void RemoveAfterEditRows(int mmc)
    {
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = ?"), {mmc}));
    }

    // A sheet of the MMC with no generic check on any cell, its rows filled from row 1.
    frmChild* Sheet(int mmc, const QVector<QStringList>& rows, int cols = 13)
    {
        // The old rows must go before the new one is added; in the other order the delete would
        // take the test's own row with it.
        RemoveAfterEditRows(mmc);
        AddRuleRow(kAfterEdit, mmc, 0, kNoCheck);
        // One row more than the data, because filling starts at row 1 and row 0 stays out of it. A
        // single data row thus gives a grid of two rows.
        frmChild* sheet = OpenSheet(mmc, int(rows.size()) + 1, cols);
        FillRows(*sheet->grdForm, 1, rows);
        return sheet;
    }

    // The number is the stored msg_no, one below the number typed in the sheet. The text is a
    // QVariant so that a test can store a database Null as well as a blank string, and tenants
    // count from 0.
    static void AddMessage(int number, const QVariant& text, int tenant = 0)
    {
        ASSERT_TRUE(
            gCustomerDb.Execute(QStringLiteral("INSERT INTO \"715\" VALUES (?, ?, ?)"), {tenant, number, text}));
    }

    // The port's own texts of table 1151 (fields 8-12).
    static void AddOwnTexts(int port, const QStringList& texts)
    {
        // The port and seven zeros for c1 to c7 fill fields 0-7, so the first own text lands in
        // field 8.
        SqlParams values{port, 0, 0, 0, 0, 0, 0, 0};
        // Always appends five values: a list that is too short is padded with Null, and texts past
        // the fifth are dropped. With the eight values above that makes the 13 the statement has
        // placeholders for.
        for (int i = 0; i < 5; ++i)
            values << (i < texts.size() ? QVariant(texts.at(i)) : QVariant());
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"1151\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), values));
    }

    // Unlike AddMessage, the number here is the one the user types, with nothing subtracted. The
    // system can be narrowed to make a row that must not be picked for the current kind.
    void AddDefaultText(int number, const QString& text, const QString& system = kAllSystems)
    {
        Insert(gDefaultTable,
               {QStringLiteral("mmc_no"), QStringLiteral("mmc_field_index"), QStringLiteral("mmc_field_other"),
                QStringLiteral("default_text"), QStringLiteral("country"), QStringLiteral("\"System\""),
                QStringLiteral("\"Version\"")},
               {715, number, 0, text, kAllCountries, system, kAllVersions});
    }

    // The edit, and whether the one message box it showed (if any) had this prompt.
    bool EditRefusedWith(frmChild& sheet, int row, int col, const QString& text, int promptId)
    {
        // Boxes from earlier edits stay in the list, so the checks below compare with the count
        // taken here and not with zero.
        const int boxes = Boxes().size();
        const bool accepted = EditCell(sheet, row, col, text);
        // An accepted edit must be silent. The prompt id is not looked at on this path, which is
        // why callers expecting acceptance may pass 0.
        if (accepted) {
            EXPECT_EQ(Boxes().size(), boxes);
            return false;
        }
        EXPECT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, Lang(promptId));
        // The title tells the sheet rules' own refusals from those titled with prompt 2028, which
        // the range checks and the date groups show. Tests expecting 2028 therefore check their
        // boxes themselves.
        EXPECT_EQ(Boxes().last().title, Lang(2024));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
        return true;
    }
};

// ---- 102 and 112: cells that need their neighbours --------------------------------------------

TEST_F(StationRulesTest, DestinationCellsOfTheStationSetting)
{
    // The rule is about item 4, but the cell holds the item's text. Without these two entries
    // "Both" could not be traced back to 4.
    AddItem(102, 0, QStringLiteral("Normal"));
    AddItem(102, 4, QStringLiteral("Both"));
    struct Case {
        const char* name;
        QStringList row;  // row 1 from column 0; column 2 holds "Normal" before the edit
        int col;
        const char* typed;
        int refusal;      // 0: accepted
    };
    // Column 1 holds the row's own number, 201. Typing 201 into column 3, 5 or 7 is refused with
    // prompt 2036, while 202 in column 5 passes. For item 4 both column 4 and column 5 must be
    // filled, and the single blank in the fourth case counts as empty.
    const Case cases[] = {
        {"item 4 with both destinations", {"0", "201", "Normal", "", "301", "302"}, 2, "Both", 0},
        {"item 4 matched without regard to case", {"0", "201", "Normal", "", "301", ""}, 2, "BOTH", 2035},
        {"item 4 without column 4", {"0", "201", "Normal", "", "", "302"}, 2, "Both", 2035},
        {"item 4 without column 5", {"0", "201", "Normal", "", "301", " "}, 2, "Both", 2035},
        {"another item needs no destinations", {"0", "201", "Both", "", "", ""}, 2, "Normal", 0},
        {"column 5 the row's own number", {"0", "201", "Normal", "", "", "302"}, 5, "201", 2036},
        {"column 3 the row's own number", {"0", "201", "Normal", "", "", ""}, 3, "201", 2036},
        {"column 7 the row's own number", {"0", "201", "Normal", "", "", "", "", ""}, 7, "201", 2036},
        {"column 5 another number", {"0", "201", "Normal", "", "", "302"}, 5, "202", 0},
        {"column 8 is not a destination", {"0", "201", "Normal", "", "", "", "", "", "9"}, 8, "201", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so that an accepted edit does not change the row the next
        // case starts from.
        frmChild* sheet = Sheet(102, {c.row});
        // Taken before the edit, since a refusal has to bring back exactly this text.
        const QString before = sheet->grdForm->TextMatrix(1, c.col);
        const QString typed = QString::fromLatin1(c.typed);
        if (c.refusal) {
            EXPECT_TRUE(EditRefusedWith(*sheet, 1, c.col, typed, c.refusal));
            EXPECT_EQ(sheet->grdForm->TextMatrix(1, c.col), before);
        } else {
            EXPECT_FALSE(EditRefusedWith(*sheet, 1, c.col, typed, 0));
            EXPECT_EQ(sheet->grdForm->TextMatrix(1, c.col), typed);
        }
        sheet->close();
        m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = 102"));
    }
}

// A cell is refused with prompt 2037 when the column it depends on, the one to its left, is empty.
// Columns 4, 8 and 12 carry this rule in the cases below.
TEST_F(StationRulesTest, EntryNeedsTheColumnBeforeIt)
{
    frmChild* sheet = Sheet(112, {{"0", "1", "2", "", "", "5", "6", "", "", "9", "10", "", ""}});
    // The order matters because all cases share one sheet and accepted entries stay. Column 12 has
    // to be tried before 11, and 8 before 7: once 11 or 7 holds "44", its right neighbour would no
    // longer be refused.
    const struct {
        int col;
        bool refused;
    } cases[] = {{4, true}, {8, true}, {12, true}, {11, false}, {5, false}, {7, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        FlexGrid& grid = *sheet->grdForm;
        // Gives the cell a known old text, so a refusal is seen as "3" coming back and not as a
        // cell that was empty anyway.
        grid.SetTextMatrix(1, c.col, QStringLiteral("3"));
        EXPECT_EQ(EditRefusedWith(*sheet, 1, c.col, QStringLiteral("44"), 2037), c.refused);
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.refused ? QStringLiteral("3") : QStringLiteral("44"));
    }
    // With the column before filled, the entry stands.
    EXPECT_FALSE(EditRefusedWith(*sheet, 1, 6, QStringLiteral("7"), 0));
    EXPECT_FALSE(EditRefusedWith(*sheet, 1, 7, QStringLiteral("7"), 0));
    // The loop had column 8 refused while column 7 was empty. Column 7 now holds "7", so the same
    // edit is accepted.
    EXPECT_FALSE(EditRefusedWith(*sheet, 1, 8, QStringLiteral("7"), 0));
}

// ---- The message text beside the message number (115, 1151) ------------------------------------

TEST_F(StationRulesTest, MessageTextOfTheChosenNumber)
{
    // Shown for typed number 3. The trailing blank is deliberate: stored texts are expected
    // unchanged, whereas own texts come out trimmed.
    AddMessage(2, QStringLiteral("Back at 3 "));
    // Belongs to typed number 4, for which a default is added below. The blank row must still win,
    // so the cell ends up empty and not with "Default 4".
    AddMessage(3, QStringLiteral("   "));
    // A Null text under typed number 5, which also has a default. The existence of the row
    // decides, not whether it has content.
    AddMessage(4, QVariant());
    // Typed number 26 is also the first own text on kind 35 ("k16" for port 10), so this row shows
    // which of the two sources comes first.
    AddMessage(25, QStringLiteral("Stored 26"));
    AddDefaultText(4, QStringLiteral("Default 4"));
    AddDefaultText(5, QStringLiteral("Not for this kind"), kNoSystem);
    AddDefaultText(5, QStringLiteral("Default 5"));
    AddDefaultText(17, QStringLiteral("Default 17"));
    AddDefaultText(21, QStringLiteral("Default 21"));
    AddDefaultText(27, QStringLiteral("Default 27"));
    // The five texts answer to numbers 16-20 on kind 31 and to 26-30 on kind 35. Number 17 and
    // number 27 thus both reach the second text of a port.
    AddOwnTexts(9, {"own 16", "  own 17  ", "own 18", "", "own 20"});
    AddOwnTexts(8, {"", " ", "x", "x", "x"});
    AddOwnTexts(10, {"k16", "k17", "k18", "k19", "k20"});
    struct Case {
        const char* name;
        int mmc;
        int kind;
        const char* port;
        const char* typed;
        const char* shown;
    };
    // The expected order of sources is: 0 gives the cancel text, then a stored row of number - 1,
    // then on 1151 the port's own text if the kind has one for that number, and last the default.
    // A source that applies but is blank ends the search: port 8 with number 17 shows nothing
    // although "Default 17" exists. Number 261 has 5 as its low byte, yet "Default 5" must not
    // appear.
    const Case cases[] = {
        {"0 cancels", 1151, 31, "9", "0", "Cancel PGM MSG"},
        {"0 cancels on 115", 115, 31, "9", "0", "Cancel PGM MSG"},
        {"stored text of number - 1, as stored", 1151, 31, "9", "3", "Back at 3 "},
        {"stored text on 115", 115, 5, "9", "3", "Back at 3 "},
        {"a blank stored text shows nothing, no default", 1151, 31, "9", "4", ""},
        {"a Null stored text shows nothing, no default", 115, 31, "9", "5", ""},
        {"own text of the port, trimmed", 1151, 31, "9", "17", "own 17"},
        {"own text of another port", 1151, 31, "10", "20", "k20"},
        {"own text blank: nothing, even with a default", 1151, 31, "8", "17", ""},
        {"no row for the port: nothing, even with a default", 1151, 31, "11", "17", ""},
        {"own text, the port's blank field: nothing", 1151, 31, "9", "19", ""},
        {"after the own texts: default", 1151, 31, "9", "21", "Default 21"},
        {"kinds without own texts: default", 1151, 5, "9", "17", "Default 17"},
        {"115 keeps no own texts", 115, 31, "9", "17", "Default 17"},
        {"own texts of kinds 34-37 from 26", 1151, 35, "10", "27", "k17"},
        {"a stored text wins over an own text", 1151, 35, "10", "26", "Stored 26"},
        {"kinds 30-33 have none at 27", 1151, 33, "10", "27", "Default 27"},
        {"a number without any text", 1151, 31, "9", "99", ""},
        {"a number beyond a byte finds nothing", 1151, 31, "9", "261", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the sheet is opened and the cell edited, since the kind decides which numbers
        // have own texts.
        gSystemKind = std::uint8_t(c.kind);
        // Column 0 is the port, column 2 the number and column 3 the text. The "old text" makes a
        // result of nothing visible as a cleared cell, not one left alone.
        frmChild* sheet = Sheet(c.mmc, {{QString::fromLatin1(c.port), "x", "1", "old text", "4", "5"}});
        const int boxes = Boxes().size();
        EXPECT_TRUE(EditCell(*sheet, 1, 2, QString::fromLatin1(c.typed)));
        // A number without any text is not an error, so no box may appear in any of these cases.
        EXPECT_EQ(Boxes().size(), boxes);
        // Comparing six columns also proves that the neighbours of the text, columns 4 and 5, keep
        // their contents.
        EXPECT_EQ(RowTexts(*sheet->grdForm, 1).mid(0, 6),
                  (QStringList{QString::fromLatin1(c.port), "x", QString::fromLatin1(c.typed),
                               QString::fromLatin1(c.shown), "4", "5"}));
        sheet->close();
        m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = ?"), {c.mmc});
    }
}

TEST_F(StationRulesTest, MessageTextOfTheSheetsTenant)
{
    // Each tenant has its own message list; the other tenant's row is not this one's.
    AddMessage(2, QStringLiteral("Tenant 1 text"), 0);
    // Tenants are stored from 0, so the second tenant's row has tenant_no 1, matching index 1 of
    // the tenant box.
    AddMessage(2, QStringLiteral("Tenant 2 text"), 1);
    // Typed number 7 on the second tenant must pass over this row and reach "Default 7".
    AddMessage(6, QStringLiteral("Only tenant 1"), 0);
    AddDefaultText(7, QStringLiteral("Default 7"));
    gSystemKind = 31;
    struct Case {
        int tenant;
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {{0, "3", "Tenant 1 text"}, {1, "3", "Tenant 2 text"}, {1, "7", "Default 7"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tenant " << c.tenant << " number " << c.typed);
        frmChild* sheet = Sheet(115, {{"9", "x", "1", "old text", "4", "5"}});
        {
            // Clearing and refilling a combo box emits index changes. They are held back until the
            // end of the block, so the sheet's handlers do not run on the half-filled list.
            const QSignalBlocker blocker(sheet->cboTenant);
            sheet->cboTenant->clear();
            sheet->cboTenant->addItems({QStringLiteral("T1"), QStringLiteral("T2")});
            sheet->cboTenant->setCurrentIndex(c.tenant);
        }
        EXPECT_TRUE(EditCell(*sheet, 1, 2, QString::fromLatin1(c.typed)));
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 3), QString::fromLatin1(c.shown));
        sheet->close();
        RemoveAfterEditRows(115);
    }
}

TEST_F(StationRulesTest, DefaultTextFoundByTheShownNumber)
{
    // Number 5 without a stored row: the default of field index 5, not of 4.
    AddDefaultText(4, QStringLiteral("Default 4"));
    // Inserted before the matching row on purpose: a lookup that ignored the system and took the
    // first row of index 5 would show this text.
    AddDefaultText(5, QStringLiteral("Not for this kind"), kNoSystem);
    AddDefaultText(5, QStringLiteral("Default 5"));
    // Both sheets must agree here, as number 5 lies outside the own texts that only 1151 has.
    for (const int mmc : {115, 1151}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = Sheet(mmc, {{"9", "x", "1", ""}});
        EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("5")));
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 3), QStringLiteral("Default 5"));
        sheet->close();
    }
}

// The message text may follow only an accepted number. A range on column 2 refuses the 0 first,
// and the cancel text must then not be written.
TEST_F(StationRulesTest, RefusedMessageNumberLeavesTheTextAlone)
{
    AddMessage(6, QStringLiteral("Seven"));
    for (const int mmc : {115, 1151}) {
        SCOPED_TRACE(mmc);
        RemoveAfterEditRows(mmc);
        // Each character of the rule string is the check for the column at its position, and the
        // list holds that column's parameter at the same place. Column 2 gets check 2 with the
        // parameter read as two four-character numbers, 1 and 100.
        AddRuleRow(kAfterEdit, mmc, 0, QStringLiteral("002"), {QString(), QString(), QStringLiteral("   1 100")});
        // Opened directly and not through Sheet(), which would replace this rule row with the one
        // that checks nothing.
        frmChild* sheet = OpenSheet(mmc, 2, 7);
        FillRows(*sheet->grdForm, 1, {{"9", "x", "1", "old text"}});
        EXPECT_FALSE(EditCell(*sheet, 1, 2, QStringLiteral("0")));  // 0 would cancel
        EXPECT_EQ(RowTexts(*sheet->grdForm, 1).mid(0, 4), (QStringList{"9", "x", "1", "old text"}));
        // Number 7 is within 1-100 and reads the stored row 6, which shows that the refusal before
        // it did not block the sheet.
        EXPECT_TRUE(EditCell(*sheet, 1, 2, QStringLiteral("7")));
        EXPECT_EQ(sheet->grdForm->TextMatrix(1, 3), QStringLiteral("Seven"));
        sheet->close();
    }
}

// ---- Date groups of 115 and 1151 -------------------------------------------------------------

TEST_F(StationRulesTest, DateGroupsOfTheMessageSheets)
{
    struct Case {
        const char* name;
        int col;
        const char* typed;
        bool refused;
        QStringList after;   // columns 1-9 afterwards
    };
    // Columns 1-3, 4-6 and 7-9 form three groups. The second group starts with "x" and the third
    // with "/", so one row serves both ways of checking.
    const QStringList row{"9", "a", "1", "t", "x", "11", "21", "/", "12", "22"};
    // Changing a group's first column empties its other two. Otherwise the first column picks the
    // check: under "/" the third column is a day, so 31 passes and 32 does not, while the second
    // is free and takes 45. In the group without "/" the second column is a month from 1 to 12 and
    // the third is free, so 32 passes.
    const Case cases[] = {
        {"a new first column empties the group", 4, "y", false, {"a", "1", "t", "y", "", "", "/", "12", "22"}},
        {"the next group's first column", 7, "z", false, {"a", "1", "t", "x", "11", "21", "z", "", ""}},
        {"column 1 empties columns 2 and 3", 1, "b", false, {"b", "", "", "x", "11", "21", "/", "12", "22"}},
        {"a month", 5, "12", false, {"a", "1", "t", "x", "12", "21", "/", "12", "22"}},
        {"month 13", 5, "13", true, {"a", "1", "t", "x", "11", "21", "/", "12", "22"}},
        {"month 0", 5, "0", true, {"a", "1", "t", "x", "11", "21", "/", "12", "22"}},
        {"no month under /", 8, "45", false, {"a", "1", "t", "x", "11", "21", "/", "45", "22"}},
        {"a day under /", 9, "31", false, {"a", "1", "t", "x", "11", "21", "/", "12", "31"}},
        {"day 32 under /", 9, "32", true, {"a", "1", "t", "x", "11", "21", "/", "12", "22"}},
        {"no day without /", 6, "32", false, {"a", "1", "t", "x", "11", "32", "/", "12", "22"}},
        {"column 3 has no rule", 3, "anything", false, {"a", "1", "anything", "x", "11", "21", "/", "12", "22"}},
    };
    for (const int mmc : {115, 1151}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(mmc) + ": " + c.name);
            // Ten columns, so the grid ends exactly with the third group and the comparison below
            // covers all three.
            frmChild* sheet = Sheet(mmc, {row}, 10);
            const int boxes = Boxes().size();
            EXPECT_EQ(EditCell(*sheet, 1, c.col, QString::fromLatin1(c.typed)), !c.refused);
            EXPECT_EQ(RowTexts(*sheet->grdForm, 1).mid(1), c.after);
            EXPECT_EQ(Boxes().size(), boxes + (c.refused ? 1 : 0));
            // The date rule titles its box with prompt 2028 and not 2024, so EditRefusedWith
            // cannot be used here.
            if (c.refused) {
                EXPECT_EQ(Boxes().last().title, Lang(2028));
            }
            sheet->close();
            m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = ?"), {mmc});
        }
    }
}

TEST_F(StationRulesTest, GroupsOfTheLastColumnsStayInTheGrid)
{
    // A first column whose group runs past the grid empties what the grid has.
    frmChild* sheet = Sheet(1151, {{"9", "a", "1", "t", "x", "11"}}, 6);
    // The group of column 4 would be columns 4-6, but a grid of six columns ends at 5. Only column
    // 5 can be emptied, and column 6 must not be touched.
    EXPECT_TRUE(EditCell(*sheet, 1, 4, QStringLiteral("y")));
    EXPECT_EQ(RowTexts(*sheet->grdForm, 1), (QStringList{"9", "a", "1", "t", "y", ""}));
}

// ---- 217: partners -----------------------------------------------------------------------------

TEST_F(StationRulesTest, PartnersAreMutual)
{
    struct Case {
        const char* name;
        const char* typed;
        bool refused;
        QVector<QStringList> after;  // columns 1 and 2 of rows 1-5
    };
    // Row 1 is A (201); C and D both had B (202) as partner.
    const QVector<QStringList> rows{{"0", "201", "209"}, {"1", "202", ""}, {"2", "203", "202"},
                                    {"3", "204", "202"}, {"4", "205", "205 "}};
    // Typing 202 in row 1 does three things: row 1 keeps 202, row 3 as the first row holding 202
    // loses it, and row 2, which is 202, gets 201. Row 4 still holds 202 because only the first
    // holder is cleared. In the last case "205 " in row 5 matches 205 once trimmed, so that row is
    // found as holder and as partner, and ends with 201.
    const Case cases[] = {
        {"own number", "201", true, {{"201", "209"}, {"202", ""}, {"203", "202"}, {"204", "202"}, {"205", "205 "}}},
        {"B taken from the first row holding it, pointed back at A", "202", false,
         {{"201", "202"}, {"202", "201"}, {"203", ""}, {"204", "202"}, {"205", "205 "}}},
        {"a partner no row carries", "299", false,
         {{"201", "299"}, {"202", ""}, {"203", "202"}, {"204", "202"}, {"205", "205 "}}},
        {"texts compare trimmed", "205", false,
         {{"201", "205"}, {"202", ""}, {"203", "202"}, {"204", "202"}, {"205", "201"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmChild* sheet = Sheet(217, rows, 3);
        EXPECT_EQ(EditRefusedWith(*sheet, 1, 2, QString::fromLatin1(c.typed), 2036), c.refused);
        // Entry r of the expected list is grid row r + 1. All rows are compared, since the rule
        // writes to rows other than the edited one.
        for (int r = 0; r < c.after.size(); ++r)
            EXPECT_EQ(RowTexts(*sheet->grdForm, r + 1).mid(1), c.after.at(r)) << "row " << r + 1;
        sheet->close();
        m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = 217"));
    }
}

TEST_F(StationRulesTest, PartnerRuleRunsAfterARefusedGenericCheck)
{
    // Column 2 takes 1-250 only; 300 is refused by the range and the partner rule then works
    // on the partner the row keeps (203).
    RemoveAfterEditRows(217);
    AddRuleRow(kAfterEdit, 217, 0, QStringLiteral("002"), {QString(), QString(), QStringLiteral("   1 250")});
    frmChild* sheet = OpenSheet(217, 4, 3);
    FillRows(*sheet->grdForm, 1, {{"0", "201", "203"}, {"1", "202", "203"}, {"2", "203", ""}});
    EXPECT_FALSE(EditCell(*sheet, 1, 2, QStringLiteral("300")));
    EXPECT_EQ(Boxes().last().title, Lang(2028));
    EXPECT_EQ(RowTexts(*sheet->grdForm, 1), (QStringList{"0", "201", "203"}));
    // Row 2 held 203, the partner row 1 keeps, and loses it; row 3, whose number is 203, is
    // pointed back at 201. Both changes happen although the edit itself was refused.
    EXPECT_EQ(RowTexts(*sheet->grdForm, 2), (QStringList{"1", "202", ""}));
    EXPECT_EQ(RowTexts(*sheet->grdForm, 3), (QStringList{"2", "203", "201"}));
}

// ---- 303: members ------------------------------------------------------------------------------

TEST_F(StationRulesTest, MembersMayNotCollide)
{
    struct Case {
        const char* name;
        QVector<QStringList> rows;  // rows 1-4, columns 0-4
        int row;
        int col;
        const char* typed;
        bool refused;
    };
    // Columns 1-4 are the members. An edit of column 0 searches from the top and stops at the
    // first row holding the number; if that is the edited row, as with 30 in row 2, the edit
    // stands even though row 3 has it too. A member is also refused when the number is in column 0
    // of any row, its own included. The same member column of an earlier row is no collision.
    const Case cases[] = {
        {"column 0: held in an earlier row's member column", {{"10", "21", "22", "23", ""}, {"11", "", "", "", ""}},
         2, 0, "23", true},
        {"column 0: held in an earlier row's column 0", {{"10", "", "", "", ""}, {"11", "", "", "", ""}, {"12"}}, 3, 0,
         "10", true},
        {"column 0: first held in the edited row, later rows not looked at",
         {{"10", "", "", "", ""}, {"11", "30", "", "", ""}, {"12", "30", "", "", ""}}, 2, 0, "30", false},
        {"column 0: a new number", {{"10", "21", "", "", ""}, {"11", "", "", "", ""}}, 2, 0, "13", false},
        {"member: column 0 of another row", {{"10", "", "", "", ""}, {"11", "", "", "", ""}}, 2, 1, "10", true},
        {"member: column 0 of the edited row", {{"10", "", "", "", ""}, {"11", "", "", "", ""}}, 2, 2, "11", true},
        {"member: another column of the edited row", {{"10", "", "", "", ""}, {"11", "", "", "40", ""}}, 2, 1, "40",
         true},
        {"member: another column of a row below", {{"10", "", "", "", ""}, {"11", "", "", "", ""}, {"12", "", "", "", "40"}},
         2, 1, "40", true},
        {"member: three other rows hold it",
         {{"10", "40", "", "", ""}, {"11", "", "40", "", ""}, {"12", "", "", "40", ""}, {"13", "", "", "", ""}}, 4, 1,
         "40", false},
        {"member: a fourth cell holds it",
         {{"10", "40", "", "", "40"}, {"11", "", "40", "", ""}, {"12", "", "", "40", ""}, {"13", "", "", "", ""}}, 4, 1,
         "40", true},
        {"member: the same column of an earlier row", {{"10", "", "40", "", ""}, {"11", "", "", "", ""}}, 2, 2, "40",
         false},
    };
    // The installed rules of 303 give way to the test's own.
    m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = 303"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddRuleRow(kAfterEdit, 303, 0, kNoCheck);
        // Fixed at rows 1-4 whatever the number of rows in the case, which is why Sheet() is not
        // used: it would size the grid to the data.
        frmChild* sheet = OpenSheet(303, 5, 5);
        FillRows(*sheet->grdForm, 1, c.rows);
        // Written after the fill, so it replaces what the case lists for the edited cell. A
        // refusal must bring back this "99".
        sheet->grdForm->SetTextMatrix(c.row, c.col, QStringLiteral("99"));
        EXPECT_EQ(EditRefusedWith(*sheet, c.row, c.col, QString::fromLatin1(c.typed), 2036), c.refused);
        EXPECT_EQ(sheet->grdForm->TextMatrix(c.row, c.col), c.refused ? QStringLiteral("99") : QString::fromLatin1(c.typed));
        sheet->close();
        m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = 303"));
    }
}

TEST_F(StationRulesTest, MemberRuleRunsAfterARefusedGenericCheck)
{
    m_reference.Execute(QStringLiteral("DELETE FROM AfterEdit WHERE mmc_no = 303"));
    // Column 1 gets the range 1-500; the string is two characters long because only columns 0 and
    // 1 are given a check.
    AddRuleRow(kAfterEdit, 303, 0, QStringLiteral("02"), {QString(), QStringLiteral("   1 500")});
    frmChild* sheet = OpenSheet(303, 3, 5);
    // The 600 in column 0 of row 2 lies outside the range and is also a collision, so one edit
    // breaks both rules.
    FillRows(*sheet->grdForm, 1, {{"10", "", "", "", ""}, {"600", "", "", "", ""}});
    const int boxes = Boxes().size();
    EXPECT_FALSE(EditCell(*sheet, 1, 1, QStringLiteral("600")));
    // Two boxes are expected, the range refusal first and the member refusal second. The count is
    // asserted because the lines below index into the list.
    ASSERT_EQ(Boxes().size(), boxes + 2);
    EXPECT_EQ(Boxes().at(boxes).title, Lang(2028));
    EXPECT_EQ(Boxes().at(boxes + 1).text, Lang(2036));
    EXPECT_EQ(sheet->grdForm->TextMatrix(1, 1), QString());
}

}  // namespace
}  // namespace tlm::test
