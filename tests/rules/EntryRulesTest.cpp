// The entry checks of single sheets: conference lists (118), partner rows (315), system
// timers (501), the per-tenant destination table (607), the code and plan tables (732, 733,
// 759, 7141), the station group sheet (6011), the partner-code sheet (852), and the block
// copy of the 853 sheet.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "rules/CellRules.h"
#include "rules/RuleFamilies.h"
#include "sheet/frmCellSelection.h"
#include "sheet/SheetEditFixture.h"

#include <QListWidget>
#include <QTest>

namespace tlm::test {
namespace {

using EntryRule = void (*)(RuleCell&);

// Fixture for the cases below. A case opens a sheet, passes one typed cell to a rule through
// Enter, then reads the outcome from gCellValid, the grid and the list of message boxes. The
// customer database made here holds tables 724 and 824 and no rows, so a number is known to a case
// after that case, or the SetUp of its derived fixture, has added its port.
class EntryRulesTest : public SheetEditFixture {
protected:
    void SetUp() override
    {
        SheetEditFixture::SetUp();
        // Saved ahead of the assertions below, which can end this function early. TearDown runs
        // even then, and would otherwise put back an empty list.
        m_partnerCodes = gPartnerCodes;
        // The option moves the lowest speed-dial bin from 500 to 50 in the 732 case, so it is
        // cleared before and after each test to keep one test from changing the range of the next.
        gOption25 = false;
        ASSERT_TRUE(gCustomerDb.Create(UserDir() + QStringLiteral("/entry.tlm")));
        // A port has one number column per tenant; the tenant being edited decides which of the
        // two a lookup reads.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"824\" (entry_no TINYINT, entry_name VARCHAR(8), entry_code TINYINT, "
            "wait_len TINYINT, entry_value TINYINT, stn_disp TINYINT)")));
    }
    void TearDown() override
    {
        // The globals are put back before the base tears down, the reverse of the order in SetUp.
        gOption25 = false;
        gPartnerCodes = m_partnerCodes;
        SheetEditFixture::TearDown();
    }

    static void AddPort(int port, int device, const QString& tenant1, const QString& tenant2 = {})
    {
        // An empty second number is bound as a null QVariant, so the column holds SQL NULL and not
        // an empty text that could match an empty cell. The assertion ends this helper alone; the
        // calling test goes on after a failed insert.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                                        {port, device, tenant1, tenant2.isEmpty() ? QVariant() : tenant2}));
    }

    // The LineType row of a domain id listing the devices given, in place of the installed one.
    void AddDomain(int id, std::initializer_list<int> devices)
    {
        // Deleting by id first leaves exactly one row for the domain, so the devices of the
        // installed row cannot mix with those given.
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {id}));
        QStringList columns{QStringLiteral("mmc_no"), QStringLiteral("type_cnt")};
        // The count goes in first and has to agree with the numbered columns that follow. The list
        // {5, 102} gives type_cnt 2, type_1 5 and type_2 102.
        SqlParams values{id, int(devices.size())};
        int i = 1;
        for (int device : devices) {
            columns << QStringLiteral("type_%1").arg(i++);
            values << device;
        }
        // The quotes belong to the SQL spelling of these two column names. The three values keep
        // the row from being tied to one country, system or version.
        columns << QStringLiteral("country") << QStringLiteral("\"System\"") << QStringLiteral("\"Version\"");
        values << kAllCountries << kAllSystems << kAllVersions;
        Insert(QStringLiteral("LineType"), columns, values);
    }

    // A wait entry of table 824 whose port (904 + entry on kind 30) has the station number.
    static void AddWaitEntry(int entry, const QString& station, int waitLength)
    {
        // The port row supplies the leading digits and the table 824 row the length. Station "6"
        // with a wait length of 2 stands for 60 to 69, which is why later cases can type 61, 65 or
        // 66 without adding such a port.
        AddPort(904 + entry, 7, station);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"824\" VALUES (?, 'Wait', 0, ?, 0, 1)"),
                                        {entry, waitLength}));
    }

    // Runs the rule on cell (row, col) as the entry checks hand it over: the cell current,
    // holding the typed text, its old text in gOldCellValue, gCellValid true, the item rows
    // of the sheet's MMC open.
    static void Enter(EntryRule rule, frmChild& sheet, int row, int col, const QString& typed,
                      const QString& old = QString(), int tenant = 0)
    {
        FlexGrid& grid = *sheet.grdForm;
        // The number is read back from the sheet, so the rule and the item rows below get the same
        // MMC the sheet was opened with.
        const auto mmc = std::int16_t(sheet.txtMmc->text().toInt());
        grid.Select(row, col);
        grid.SetTextMatrix(row, col, typed);
        // The rule reads the old text from this global when it refuses, so it must be set before
        // the call. A case that leaves it out expects an empty cell after a refusal.
        gOldCellValue = old;
        // The flag starts true because the rules report a refusal by clearing it; a false left by
        // the previous entry would otherwise look like a refusal of this one.
        gCellValid = true;
        // The recordset and the cell live on this stack frame and the cell holds plain pointers to
        // the recordset and the grid, so they are good for the duration of the rule call and no
        // longer.
        Recordset items = OpenItemRows(mmc);
        RuleCell cell;
        cell.mmc = mmc;
        cell.row = row;
        cell.col = col;
        // The value is trimmed while the grid keeps the text as typed. The two differ for " 7 " on
        // sheet 852 and "x " on sheet 853, where the copies must carry the blanks.
        cell.value = TrimBlanks(typed);
        // Counted from zero like the index of cboTenant: 1 means the second tenant.
        cell.tenant = tenant;
        cell.grid = &grid;
        cell.items = &items;
        rule(cell);
    }

    // Enter with the pop-up of picks answered by closing it: the rule shows it once, refuses
    // the entry and puts the old text back.
    static void EnterRefusedAtThePicks(EntryRule rule, frmChild& sheet, int row, int col, const QString& typed,
                                       const QString& old)
    {
        {
            // The braces around QString() matter: with round ones the line would declare a
            // function named answer instead of an object. The inner block ends the prepared answer
            // before the sheet is checked.
            PopupAnswer answer{QString()};
            Enter(rule, sheet, row, col, typed, old);
            EXPECT_EQ(answer.Shown(), 1);
        }
        // Closing the pop-up counts as a refusal, so the flag is cleared and the cell shows the
        // old text, not the typed one and not an empty one.
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(sheet.grdForm->TextMatrix(row, col), old);
    }

    // The range message of min..max as CheckValueRange shows it.
    static QString RangeText(int minimum, int maximum)
    {
        // The words come from the language table, so a case compares whole messages without fixing
        // their wording. There is no blank before the last piece; one added here would break every
        // range comparison.
        return Lang(2025) + ' ' + QString::number(minimum) + ' ' + Lang(2026) + ' ' + QString::number(maximum)
               + Lang(2027);
    }

    // Leaves the group box with the given text as its single, current entry. The 118 case puts the
    // station being edited there, and the 853 cases the entry type.
    static void SetSelector(frmChild& sheet, const QString& text)
    {
        // Clearing and refilling would each signal a change of the index. With signals blocked, no
        // handler of the sheet reacts and alters the grid under test.
        const QSignalBlocker blocker(sheet.cboGroup);
        sheet.cboGroup->clear();
        sheet.cboGroup->addItem(text);
        sheet.cboGroup->setCurrentIndex(0);
    }

    // The partner list as it stood before the test; the 852 case replaces the global one with its
    // own pairs.
    QVector<CodePair> m_partnerCodes;
};

// The twelve picks offered for a page code, in the order of the pop-up.
QStringList PageCodes()
{
    QStringList codes;
    // Width 2 with a zero as fill gives P01 to P09 and then P10 to P12, the stored form of the
    // codes.
    for (int n = 1; n <= 12; ++n)
        codes << QStringLiteral("P%1").arg(n, 2, 10, QLatin1Char('0'));
    return codes;
}

// ---- 501 -------------------------------------------------------------------------------------

TEST_F(EntryRulesTest, SystemTimersTakeTheRangeOfTheirNumber)
{
    frmChild* sheet = OpenSheet(501, 4, 3);
    FlexGrid& grid = *sheet->grdForm;
    // The range follows the timer number in column 0, read as a number: "02" has the range of "2".
    // The fraction counts, since "2.5" takes 251 as its first refused value where "2" takes 26.
    // Most cases sit on a bound or one step past it, such as 250 and 251 for timer 19.
    const struct {
        const char* timer;
        const char* typed;
        int minimum;  // the range the message names when refused
        int maximum;
        bool accepted;
    } cases[] = {
        {"2", "0", 0, 25, true},     {"2", "25", 0, 25, true},    {"2", "26", 0, 25, false},
        {"0", "0", 1, 25, false},    {"0", "1", 1, 25, true},     {"19", "250", 0, 250, true},
        {"19", "251", 0, 250, false}, {"70", "255", 2, 255, true}, {"70", "1", 2, 255, false},
        {"2.5", "250", 0, 250, true}, {"2.5", "251", 0, 250, false}, {"41", "9", 10, 250, false},
        {"44", "9", 1, 8, false},    {"52", "2", 3, 99, false},   {"73", "120", 0, 120, true},
        {"02", "26", 0, 25, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timer) + " " + c.typed);
        grid.SetTextMatrix(2, 0, QString::fromLatin1(c.timer));
        // The boxes pile up over the loop, so each round compares with the count at its own start:
        // one more for a refused value, none for an accepted one.
        const int boxes = Boxes().size();
        Enter(CheckConferenceTimerEntry, *sheet, 2, 1, QString::fromLatin1(c.typed), QStringLiteral("7"));
        EXPECT_EQ(gCellValid, c.accepted);
        // The "7" handed over as old text is what a refused cell must show again.
        EXPECT_EQ(grid.TextMatrix(2, 1), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("7"));
        ASSERT_EQ(Boxes().size(), boxes + (c.accepted ? 0 : 1));
        if (!c.accepted) {
            // The message must name the range of this very timer, which shows that the right range
            // was chosen and not just that the value was refused.
            EXPECT_EQ(Boxes().last().text, RangeText(c.minimum, c.maximum));
        }
    }
}

// ---- 118 -------------------------------------------------------------------------------------

TEST_F(EntryRulesTest, ConferenceNamesAndTextsAreCutOnYes)
{
    frmChild* sheet = OpenSheet(118, 4, 10);
    FlexGrid& grid = *sheet->grdForm;
    // The text may be 16 characters long in column 1 and 18 in columns 3 and 9. A text of exactly
    // the limit raises no question; one more character does.
    const struct {
        int col;
        int length;
        int limit;  // 0: no question
    } cases[] = {{1, 16, 0}, {1, 17, 16}, {3, 18, 0}, {3, 19, 18}, {9, 19, 18}};
    for (const auto& c : cases) {
        // Column and length packed in one number for the trace: 19 characters in column 3 show as
        // 319.
        SCOPED_TRACE(c.col * 100 + c.length);
        const int boxes = Boxes().size();
        const QString typed(c.length, QLatin1Char('n'));
        Enter(CheckConferenceTimerEntry, *sheet, 1, c.col, typed, QStringLiteral("old"));
        // No answer is queued in this loop, and the question then counts as answered with Yes: the
        // entry stays valid and the text is shortened.
        EXPECT_TRUE(gCellValid);
        if (c.limit == 0) {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(grid.TextMatrix(1, c.col), typed);
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            // The limit stands in brackets in the question, so the number shown to the user is
            // checked together with the cut.
            EXPECT_TRUE(Boxes().last().text.contains(QStringLiteral(" (%1) ").arg(c.limit)));
            EXPECT_EQ(grid.TextMatrix(1, c.col), typed.left(c.limit));
        }
    }
    // With No the text is not cut but given up, and the old text returns. That makes No a refusal,
    // although the entry was merely too long.
    AnswerBoxes({QMessageBox::No});
    Enter(CheckConferenceTimerEntry, *sheet, 2, 1, QString(17, QLatin1Char('n')), QStringLiteral("old"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("old"));
}

TEST_F(EntryRulesTest, ConferenceMemberIsNeverTheStationItself)
{
    // Both stations are on device 5, so the domain holds 201 as well. Its refusal further down
    // therefore comes from the selector and not from the domain.
    AddDomain(0, {5});
    AddPort(1, 5, QStringLiteral("201"));
    AddPort(2, 5, QStringLiteral("202"));
    frmChild* sheet = OpenSheet(118, 4, 10);
    // The selector names the station whose list is being edited; the rule compares each member
    // typed in column 4 with it.
    SetSelector(*sheet, QStringLiteral("201"));
    FlexGrid& grid = *sheet->grdForm;

    Enter(CheckConferenceTimerEntry, *sheet, 1, 4, QStringLiteral("202"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 4), QStringLiteral("202"));

    Enter(CheckConferenceTimerEntry, *sheet, 2, 4, QStringLiteral("201"), QStringLiteral("202"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral("202"));
    // A fatal check, because last() on an empty list is undefined and would bring down the whole
    // test run.
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
}

// ---- 315 -------------------------------------------------------------------------------------

TEST_F(EntryRulesTest, PartnerRowsNameEachOther)
{
    // Domain 315 covers device 5 alone, so 301 on device 2 is outside it until a partner brings in
    // the other domain.
    AddDomain(315, {5});
    AddDomain(3150, {2, 5});  // the domain of a partner of device 2
    AddPort(1, 5, QStringLiteral("201"));
    AddPort(2, 5, QStringLiteral("202"));
    AddPort(3, 2, QStringLiteral("301"));
    frmChild* sheet = OpenSheet(315, 3, 3);
    FlexGrid& grid = *sheet->grdForm;

    // Without a partner number the row's own domain holds.
    Enter(CheckConferenceTimerEntry, *sheet, 1, 1, QStringLiteral("202"));
    EXPECT_TRUE(gCellValid);
    {
        // 301 is not in domain 315, so the rule offers the numbers that are, 201 and 202. The pick
        // replaces the typed text, which is why the cell ends up with 201.
        PopupAnswer answer(QStringLiteral("201"));
        Enter(CheckConferenceTimerEntry, *sheet, 1, 1, QStringLiteral("301"), QStringLiteral("202"));
        EXPECT_EQ(answer.Offered(), (QStringList{QStringLiteral("201"), QStringLiteral("202")}));
    }
    EXPECT_EQ(grid.TextMatrix(1, 1), QStringLiteral("201"));

    // With the partner's number the partner's device chooses the domain, and the partner's
    // own number is refused although that domain holds it.
    grid.SetTextMatrix(1, 1, QStringLiteral("301"));
    // Row 1 is the partner of row 2 and now holds 301, a number on device 2. Row 2 is therefore
    // checked against domain 3150, which lists devices 2 and 5, and 202 on device 5 passes.
    Enter(CheckConferenceTimerEntry, *sheet, 2, 1, QStringLiteral("202"));
    EXPECT_TRUE(gCellValid);
    const int boxes = Boxes().size();
    // Domain 3150 contains 301, so no picks are shown: the one new box is the message that the
    // number is already in use by the partner itself.
    Enter(CheckConferenceTimerEntry, *sheet, 2, 1, QStringLiteral("301"), QStringLiteral("202"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("202"));
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, Lang(2038));
}

// ---- 607 -------------------------------------------------------------------------------------

class TenantTableTest : public EntryRulesTest {
protected:
    void SetUp() override
    {
        EntryRulesTest::SetUp();
        // The installed item rows go first, so that the words the rule writes into the kind column
        // are the ones added here.
        RemoveItems(607);
        AddItem(607, 1, QStringLiteral("Station"));
        AddItem(607, 2, QStringLiteral("Group"));
        AddItem(607, 6, QStringLiteral("Page"));
        AddItem(607, 14, QStringLiteral("Other"));
        // Device 5 leads to the item of value 1, "Station", and device 102 to that of value 2,
        // "Group".
        AddDomain(607, {5, 102});
        AddPort(1, 5, QStringLiteral("201"));
        AddPort(700, 102, QStringLiteral("500"));
        AddWaitEntry(0, QStringLiteral("6"), 2);  // wait codes 60-69
    }
};

TEST_F(TenantTableTest, RangesOfTheNumberAndTimeColumns)
{
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    // The values sit at the bounds: 64 and 65 for columns 2 and 3, 99 and 100 for column 4, 9 and
    // 10 for column 5, 250 and 251 for columns 8, 10 and 22. Columns 15 and 18 end at 23 and
    // columns 16 and 19 at 59, as hours and minutes do. Columns 11 and 20 take what is typed.
    const struct {
        int col;
        const char* typed;
        bool accepted;
    } cases[] = {
        {2, "1", true},   {3, "64", true},   {2, "65", false},  {3, "0", false}, {4, "99", true},
        {4, "100", false}, {5, "9", true},   {5, "10", false},  {8, "250", true}, {10, "251", false},
        {22, "251", false}, {9, "100", false}, {15, "23", true}, {18, "24", false}, {16, "59", true},
        {19, "60", false}, {11, "anything", true}, {20, "999", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.typed);
        Enter(CheckConferenceTimerEntry, *sheet, 1, c.col, QString::fromLatin1(c.typed), QStringLiteral("old"));
        EXPECT_EQ(gCellValid, c.accepted);
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("old"));
    }
}

TEST_F(TenantTableTest, NewStartEmptiesTheTwoCellsAfterIt)
{
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    // 14 and 17 are the start columns. An entry in 14 empties 15 and 16, one in 17 empties 18 and
    // 19.
    for (int col : {14, 17}) {
        // All nine cells are refilled in each round, from one before the first start to two past
        // the last emptied cell, so a clearing that reaches too far or into the other group is
        // seen.
        for (int c = 13; c <= 21; ++c)
            grid.SetTextMatrix(1, c, QStringLiteral("x"));
        Enter(CheckConferenceTimerEntry, *sheet, 1, col, QStringLiteral("3"));
        EXPECT_TRUE(gCellValid);
        for (int c = 13; c <= 21; ++c) {
            const bool emptied = c == col + 1 || c == col + 2;
            EXPECT_EQ(grid.TextMatrix(1, c), emptied ? QString() : (c == col ? QStringLiteral("3") : QStringLiteral("x")))
                << col << " " << c;
        }
    }
}

TEST_F(TenantTableTest, PageCodesTypedShortOrInFull)
{
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    // Two characters are a short code and get a zero, three are taken as the full code, and the
    // letter becomes a capital. A second character that is no digit counts as 0, so "px" gives
    // P00. The twelve picks are no limit here: P99 is stored as typed.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"p5", "P05"}, {"px", "P00"}, {"p12", "P12"}, {"P99", "P99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The kind is set to another word in each round, so that "Page" can come from nowhere but
        // the rule.
        grid.SetTextMatrix(1, 6, QStringLiteral("Station"));
        Enter(CheckConferenceTimerEntry, *sheet, 1, 7, QString::fromLatin1(c.typed), QStringLiteral("201"));
        EXPECT_TRUE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(1, 7), QString::fromLatin1(c.stored));
        EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("Page"));
    }
}

TEST_F(TenantTableTest, PageCodeOfOtherLengthIsPickedFromTheTwelve)
{
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    {
        // "p123" has four characters and is neither a short nor a full code, so the rule asks. The
        // picked code is then treated like a typed one, with the kind written beside it.
        PopupAnswer answer(QStringLiteral("P03"));
        Enter(CheckConferenceTimerEntry, *sheet, 1, 7, QStringLiteral("p123"), QStringLiteral("201"));
        EXPECT_EQ(answer.Offered(), PageCodes());
    }
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 7), QStringLiteral("P03"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("Page"));

    grid.SetTextMatrix(2, 6, QStringLiteral("Station"));
    // A "P" with no digit is too short and leads to the same picks. Closing them has to leave both
    // cells alone, so the kind may be written only after a code is settled.
    EnterRefusedAtThePicks(CheckConferenceTimerEntry, *sheet, 2, 7, QStringLiteral("P"), QStringLiteral("201"));
    EXPECT_EQ(grid.TextMatrix(2, 6), QStringLiteral("Station")) << "the kind stays as it was";
}

TEST_F(TenantTableTest, KindOfANumberFromThePortThatCarriesIt)
{
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    // The device of the port decides: 500 is on device 102, 201 on device 5. No port carries 61
    // itself; it is found through the wait entry with station "6" and length 2.
    const struct {
        const char* typed;
        const char* kind;
    } cases[] = {{"500", "Group"}, {"201", "Station"}, {"61", "Other"}};  // 61: a wait code
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied in each round, since a kind left from the case before could hide that nothing
        // was written.
        grid.SetTextMatrix(1, 6, QString());
        Enter(CheckConferenceTimerEntry, *sheet, 1, 7, QString::fromLatin1(c.typed));
        EXPECT_TRUE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(1, 6), QString::fromLatin1(c.kind));
    }
}

TEST_F(TenantTableTest, NumbersOfTheOtherTenantAndLetterCase)
{
    // Port 2 carries "20A" in tenant 1 and "333" in tenant 2: the kind is looked up in the
    // tenant's own column, letters compared without regard to case.
    AddPort(2, 102, QStringLiteral("20A"), QStringLiteral("333"));
    frmChild* sheet = OpenSheet(607, 3, 23);
    FlexGrid& grid = *sheet->grdForm;
    // Stays in force for the whole test and would close any pop-up of picks. The count at the end
    // proves that both numbers were found without asking.
    PopupAnswer none{QString()};
    {
        // The tenant is switched with signals blocked, so the rule runs on the sheet as it is,
        // without whatever a change of tenant would set off.
        const QSignalBlocker blocker(sheet->cboTenant);
        sheet->cboTenant->addItems({QStringLiteral("1"), QStringLiteral("2")});
        sheet->cboTenant->setCurrentIndex(1);
    }
    // The tenant goes in twice, as the index of the box and as the last argument, and the two must
    // agree. Tenant index 1 reads the second number column, where port 2 has "333".
    Enter(CheckConferenceTimerEntry, *sheet, 1, 7, QStringLiteral("333"), QString(), 1);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("Group"));
    {
        const QSignalBlocker blocker(sheet->cboTenant);
        sheet->cboTenant->setCurrentIndex(0);
    }
    // Back on the first tenant the same port is known as "20A". The typed "20a" finds it, and its
    // device 102 again gives "Group".
    Enter(CheckConferenceTimerEntry, *sheet, 2, 7, QStringLiteral("20a"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(2, 6), QStringLiteral("Group"));
    EXPECT_EQ(none.Shown(), 0);
}

// ---- 732 -------------------------------------------------------------------------------------

class CodeTableTest : public EntryRulesTest {
protected:
    void SetUp() override
    {
        EntryRulesTest::SetUp();
        // Sheets 732 and 733 get the same words and the same domain, so the cases of both can use
        // one set of numbers.
        for (int mmc : {732, 733}) {
            RemoveItems(mmc);
            AddItem(mmc, 1, QStringLiteral("Station"));
            AddItem(mmc, 2, QStringLiteral("Group"));
            AddItem(mmc, 6, QStringLiteral("Page"));
            AddItem(mmc, 9, QStringLiteral("Line"));
            AddItem(mmc, 10, QStringLiteral("Line group"));
            AddItem(mmc, 11, QStringLiteral("Voice mail"));
            AddItem(mmc, 12, QStringLiteral("Attendant"));
            AddItem(mmc, 14, QStringLiteral("Other"));
        }
        for (int id : {732, 733})
            AddDomain(id, {5, 100, 101, 102, 111, 113});
        // One port for each device of the domain, so that each kind has a number that leads to it:
        // 5 Station, 100 Line group, 101 Line, 102 Group, 111 Voice mail, 113 Attendant.
        AddPort(1, 5, QStringLiteral("201"));
        AddPort(2, 100, QStringLiteral("801"));
        AddPort(3, 101, QStringLiteral("901"));
        AddPort(4, 102, QStringLiteral("500"));
        AddPort(5, 111, QStringLiteral("510"));
        AddPort(6, 113, QStringLiteral("520"));
        AddWaitEntry(0, QStringLiteral("6"), 2);
    }
};

TEST_F(CodeTableTest, DestinationLettersBinsAndPageCodes)
{
    frmChild* sheet = OpenSheet(732, 3, 4);
    FlexGrid& grid = *sheet->grdForm;
    // A lone B or D is its own kind. After SPD the rest is read as a number from 500 to 999, or
    // from 50 with the option on: "spd0600" is 600 and passes, "spd0040" is 40 and fails,
    // "spd1000" is over the top. The zeros typed stay in the stored text.
    const struct {
        bool option25;
        const char* typed;
        const char* kind;  // nullptr: refused
        const char* destination;
    } cases[] = {
        {false, "b", "B", "B"},          {false, "D", "D", "D"},
        {false, "spd0600", "SPDBIN", "SPD0600"}, {false, "SPD500", "SPDBIN", "SPD500"},
        {false, "spd0040", nullptr, nullptr}, {true, "spd0050", "SPDBIN", "SPD0050"},
        {true, "spd49", nullptr, nullptr}, {false, "spd1000", nullptr, nullptr},
        {false, "P7", "Page", "P07"},    {false, "p12", "Page", "P12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gOption25 = c.option25;
        // The kind is reset in each round, so a refused entry shows that the kind was left alone
        // along with the destination.
        grid.SetTextMatrix(1, 2, QStringLiteral("Station"));
        const int boxes = Boxes().size();
        Enter(CheckCodePlanEntry, *sheet, 1, 3, QString::fromLatin1(c.typed), QStringLiteral("201"));
        EXPECT_EQ(gCellValid, c.kind != nullptr);
        if (c.kind) {
            EXPECT_EQ(grid.TextMatrix(1, 2), QString::fromLatin1(c.kind));
            EXPECT_EQ(grid.TextMatrix(1, 3), QString::fromLatin1(c.destination));
        } else {
            EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("Station"));
            EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("201"));
            ASSERT_EQ(Boxes().size(), boxes + 1);
            // The lower bound in the message follows the option, 50 or 500; the upper one is 999
            // either way.
            EXPECT_EQ(Boxes().last().text, RangeText(c.option25 ? 50 : 500, 999));
        }
    }
}

TEST_F(CodeTableTest, LonePOffersThePageCodes)
{
    frmChild* sheet = OpenSheet(732, 3, 4);
    FlexGrid& grid = *sheet->grdForm;
    // Unlike B and D, a P alone is no destination. The rule offers the twelve codes, and the one
    // picked is stored with the kind "Page".
    PopupAnswer answer(QStringLiteral("P11"));
    Enter(CheckCodePlanEntry, *sheet, 1, 3, QStringLiteral("P"), QStringLiteral("201"));
    EXPECT_EQ(answer.Offered(), PageCodes());
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("P11"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("Page"));
}

TEST_F(CodeTableTest, KindOfADestinationByDevice)
{
    frmChild* sheet = OpenSheet(732, 3, 4);
    FlexGrid& grid = *sheet->grdForm;
    // "65" belongs to no port and comes from the wait entry, which covers 60 to 69; hence "Other".
    const struct {
        const char* typed;
        const char* kind;
    } cases[] = {{"201", "Station"}, {"801", "Line group"}, {"901", "Line"}, {"500", "Group"},
                 {"510", "Voice mail"}, {"520", "Attendant"}, {"65", "Other"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.SetTextMatrix(1, 2, QString());
        Enter(CheckCodePlanEntry, *sheet, 1, 3, QString::fromLatin1(c.typed));
        EXPECT_TRUE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(1, 2), QString::fromLatin1(c.kind));
    }
}

TEST_F(CodeTableTest, CodeIsTestedForRepeatsBeforeAndAfterItIsCut)
{
    frmChild* sheet = OpenSheet(732, 5, 4);
    FlexGrid& grid = *sheet->grdForm;
    // Column 0 holds the label the message names. "007" is expected as 7 below, so the label is
    // shown as a number and not as its text.
    grid.SetTextMatrix(1, 0, QStringLiteral("007"));
    grid.SetTextMatrix(1, 1, QStringLiteral("12345"));
    grid.SetTextMatrix(2, 0, QStringLiteral("8"));
    grid.SetTextMatrix(2, 1, QStringLiteral("1234"));

    // A code another row holds: the row-labelled message, no truncation question.
    Enter(CheckCodePlanEntry, *sheet, 3, 1, QStringLiteral("12345"), QStringLiteral("99"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("99"));
    // Exactly one box: the repeat is found in the full text, before the question about cutting
    // would come up.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().text, Lang(2038) + Lang(2395) + QStringLiteral("7"));
    EXPECT_EQ(Boxes().last().title, Lang(2024));

    // A new code of five characters is cut to four on Yes; cut to a code another row holds,
    // it is refused naming that row, so no two rows keep one code.
    Enter(CheckCodePlanEntry, *sheet, 3, 1, QStringLiteral("12349"), QStringLiteral("99"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("99"));
    // One box is left from the first entry and two are new, the question and the refusal. "12349"
    // is free in full, but its first four characters, 1234, are the code of the row labelled 8.
    ASSERT_EQ(Boxes().size(), 3);
    EXPECT_TRUE(Boxes().at(1).text.contains(QStringLiteral(" (4) ")));
    EXPECT_EQ(Boxes().last().text, Lang(2038) + Lang(2395) + QStringLiteral("8"));

    // Neither 56789 nor 5678 is in another row, so the entry passes both tests and stays cut.
    Enter(CheckCodePlanEntry, *sheet, 3, 1, QStringLiteral("56789"), QStringLiteral("99"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("5678"));
}

// ---- 733 -------------------------------------------------------------------------------------

TEST_F(CodeTableTest, PlanTableRangesKindsAndDestinations)
{
    frmChild* sheet = OpenSheet(733, 3, 26);
    FlexGrid& grid = *sheet->grdForm;
    // Column 1 runs from 1 to 12 and columns 2 and 9 end at 64. Zero is refused in column 12 but
    // taken in column 21, 100 is too much for column 24, and column 22 takes what is typed.
    const struct {
        int col;
        const char* typed;
        bool accepted;
    } cases[] = {{1, "12", true},  {1, "13", false}, {1, "0", false},  {2, "64", true},  {9, "65", false},
                 {12, "0", false}, {25, "1", true},  {21, "0", true},  {24, "100", false}, {22, "anything", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.typed);
        Enter(CheckCodePlanEntry, *sheet, 1, c.col, QString::fromLatin1(c.typed), QStringLiteral("old"));
        EXPECT_EQ(gCellValid, c.accepted);
        EXPECT_EQ(grid.TextMatrix(1, c.col), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("old"));
    }

    // Another kind empties the destination to its right.
    grid.SetTextMatrix(2, 14, QStringLiteral("201"));
    // A value one column further on shows that a change of kind empties the destination alone.
    grid.SetTextMatrix(2, 15, QStringLiteral("5"));
    // The old text must differ from the new one here, as it is the change from Station to Group
    // that makes the destination 201 out of date.
    Enter(CheckCodePlanEntry, *sheet, 2, 13, QStringLiteral("Group"), QStringLiteral("Station"));
    EXPECT_EQ(grid.TextMatrix(2, 14), QString());
    EXPECT_EQ(grid.TextMatrix(2, 15), QStringLiteral("5"));

    // A destination writes its kind into the column to its left.
    Enter(CheckCodePlanEntry, *sheet, 2, 14, QStringLiteral("201"));
    EXPECT_EQ(grid.TextMatrix(2, 13), QStringLiteral("Station"));
    // The pairs 13 and 14, 19 and 20, and 10 and 11 follow one pattern, with the kind on the left.
    // They are tried with a station, a page code and a wait code in turn.
    Enter(CheckCodePlanEntry, *sheet, 2, 20, QStringLiteral("p3"));
    EXPECT_EQ(grid.TextMatrix(2, 20), QStringLiteral("P03"));
    EXPECT_EQ(grid.TextMatrix(2, 19), QStringLiteral("Page"));
    Enter(CheckCodePlanEntry, *sheet, 2, 11, QStringLiteral("66"));
    EXPECT_EQ(grid.TextMatrix(2, 10), QStringLiteral("Other"));
}

// ---- 759, 7141 -------------------------------------------------------------------------------

TEST_F(EntryRulesTest, KeyTextMovesUpToTheFirstEmptyRow)
{
    for (int mmc : {759, 7141}) {
        SCOPED_TRACE(mmc);
        frmChild* sheet = OpenSheet(mmc, 12, 7);
        FlexGrid& grid = *sheet->grdForm;
        for (int r = 1; r < 12; ++r) {
            grid.SetTextMatrix(r, 0, QString::number(r));
            // Rows 4, 7 and 10 start empty. With two gaps above the edited row, the first can be
            // told from the nearest.
            grid.SetTextMatrix(r, 1, r == 4 || r == 7 || r == 10 ? QString() : QStringLiteral("k%1").arg(r));
            grid.SetTextMatrix(r, 2, QStringLiteral("c%1").arg(r));
        }
        // Typed in row 10, the text lands in row 4, the first gap from the top, without its
        // blanks. Row 10 is emptied again and row 7 is passed over.
        Enter(CheckCodePlanEntry, *sheet, 10, 1, QStringLiteral(" 123 "));
        EXPECT_TRUE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(4, 1), QStringLiteral("123"));
        EXPECT_EQ(grid.TextMatrix(10, 1), QString());
        EXPECT_EQ(grid.TextMatrix(7, 1), QString());
        // The text of column 1 moves alone; the other cells of both rows stay where they are.
        EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("c4"));
        EXPECT_EQ(grid.TextMatrix(10, 2), QStringLiteral("c10"));

        // No empty row above: it stays.
        Enter(CheckCodePlanEntry, *sheet, 3, 1, QStringLiteral("456"), QStringLiteral("k3"));
        // The gap at row 7 lies below row 3 and does not count: a text moves up and never down.
        EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("456"));

        // A text another row holds is refused and does not move.
        Enter(CheckCodePlanEntry, *sheet, 10, 1, QStringLiteral("k5"));
        EXPECT_FALSE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(10, 1), QString());
        // Row 7 is still empty and would have taken the text, so the repeat has to be tested
        // before the move.
        EXPECT_EQ(grid.TextMatrix(7, 1), QString());
        EXPECT_EQ(Boxes().last().text, Lang(2038) + Lang(2395) + QStringLiteral("5"));
    }
}

TEST_F(EntryRulesTest, LabelledListNameIsCutBeforeItIsTested)
{
    frmChild* sheet = OpenSheet(759, 4, 14);
    FlexGrid& grid = *sheet->grdForm;
    // Sixteen characters is the longest name kept, so row 1 holds exactly what a longer run of the
    // same letter is cut to.
    grid.SetTextMatrix(1, 1, QString(16, QLatin1Char('a')));
    grid.SetTextMatrix(2, 1, QStringLiteral("b"));
    // Seventeen characters cut to sixteen repeat row 1: refused after the Yes.
    Enter(CheckCodePlanEntry, *sheet, 3, 1, QString(17, QLatin1Char('a')), QStringLiteral("c"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("c"));
    // The question comes first and the refusal second. A test of the uncut seventeen characters
    // would have found no repeat.
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_TRUE(Boxes().first().text.contains(QStringLiteral(" (16) ")));
    // No ends the check with the old text.
    AnswerBoxes({QMessageBox::No});
    Enter(CheckCodePlanEntry, *sheet, 3, 1, QString(17, QLatin1Char('z')), QStringLiteral("c"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(3, 1), QStringLiteral("c"));
    // One box more than before: after a No the name is not tested for repeats, so no second
    // message follows.
    EXPECT_EQ(Boxes().size(), 3);
}

TEST_F(EntryRulesTest, LabelOfAStationCellSaysWhetherItIsAGroup)
{
    RemoveItems(759);
    // Items 31 and 32 supply the two label words; which one is written depends on the device of
    // the number, 5 or 102.
    AddItem(759, 31, QStringLiteral("Stn"));
    AddItem(759, 32, QStringLiteral("Grp"));
    AddDomain(759, {5, 102});
    AddPort(1, 5, QStringLiteral("201"));
    AddPort(2, 102, QStringLiteral("500"));
    frmChild* sheet = OpenSheet(759, 4, 14);
    FlexGrid& grid = *sheet->grdForm;
    // A number in an odd column from 3 to 13 sets the label in the column to its left. The first
    // and the last of these columns are tried.
    Enter(CheckCodePlanEntry, *sheet, 1, 3, QStringLiteral("500"));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("Grp"));
    Enter(CheckCodePlanEntry, *sheet, 1, 13, QStringLiteral("201"));
    EXPECT_EQ(grid.TextMatrix(1, 12), QStringLiteral("Stn"));
    // Even columns are labels, not stations.
    Enter(CheckCodePlanEntry, *sheet, 1, 4, QStringLiteral("500"));
    // Column 3 keeps the 500 entered above; had column 4 been treated as a station, a label would
    // have replaced it.
    EXPECT_EQ(grid.TextMatrix(1, 3), QStringLiteral("500"));
    // Refused back to a number no port carries: the label stays as it was.
    grid.SetTextMatrix(1, 6, QStringLiteral("Grp"));
    // 888 is in no domain, so the picks come up and are closed. The old 777 returns, and as no
    // port carries it either there is no device to take a label from.
    EnterRefusedAtThePicks(CheckCodePlanEntry, *sheet, 1, 7, QStringLiteral("888"), QStringLiteral("777"));
    EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("Grp"));
}

TEST_F(EntryRulesTest, DigitCountUpToTheLengthOfTheString)
{
    frmChild* sheet = OpenSheet(7141, 3, 7);
    FlexGrid& grid = *sheet->grdForm;
    grid.SetTextMatrix(1, 1, QStringLiteral("0123"));
    // The upper bound is the length of the string in column 1. "0123" has four characters, so 4
    // passes and 5 fails; row 2 is empty, which leaves 0 as its one valid count.
    const struct {
        int row;
        const char* typed;
        bool accepted;
    } cases[] = {{1, "0", true}, {1, "4", true}, {1, "5", false}, {2, "0", true}, {2, "1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        Enter(CheckCodePlanEntry, *sheet, c.row, 6, QString::fromLatin1(c.typed), QStringLiteral("old"));
        EXPECT_EQ(gCellValid, c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(Boxes().last().text, RangeText(0, c.row == 1 ? 4 : 0));
        }
    }
}

// ---- 6011 ------------------------------------------------------------------------------------

class StationGroupTest : public EntryRulesTest {
protected:
    void SetUp() override
    {
        EntryRulesTest::SetUp();
        RemoveItems(6011);
        AddItem(6011, 1, QStringLiteral("Ring"));
        AddItem(6011, 2, QStringLiteral("Hunt"));
        AddItem(6011, 3, QStringLiteral("Voice"));
        AddItem(6011, 4, QStringLiteral("Mail"));
        AddItem(6011, 10, QStringLiteral("n/a"));
        // The members are looked up in domain 6012 and not in one with the number of the sheet;
        // the three stations on device 5 belong to it.
        AddDomain(6012, {5});
        AddPort(1, 5, QStringLiteral("201"));
        AddPort(2, 5, QStringLiteral("202"));
        AddPort(3, 5, QStringLiteral("203"));
    }
};

TEST_F(StationGroupTest, GroupTypeSetsTheRowBelow)
{
    frmChild* sheet = OpenSheet(6011, 14, 4);
    FlexGrid& grid = *sheet->grdForm;
    // "Voice" and "Mail" are the types that put the word of item 10 into the row below. The type
    // is compared with regard to case, so "voice" changes nothing.
    const struct {
        const char* type;
        bool setsRow4;
    } cases[] = {{"Voice", true}, {"Mail", true}, {"Hunt", false}, {"voice", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Set back to 15 in each round, otherwise the "n/a" of one case would pass for the result
        // of the next.
        grid.SetTextMatrix(4, 2, QStringLiteral("15"));
        Enter(CheckGroupPartnerEntry, *sheet, 3, 2, QString::fromLatin1(c.type));
        EXPECT_TRUE(gCellValid);
        EXPECT_EQ(grid.TextMatrix(4, 2), c.setsRow4 ? QStringLiteral("n/a") : QStringLiteral("15"));
        // Column 1 stays empty, since a type concerns the group of its own column.
        EXPECT_EQ(grid.TextMatrix(4, 1), QString());
    }
}

TEST_F(StationGroupTest, NameAndNumberRows)
{
    frmChild* sheet = OpenSheet(6011, 14, 4);
    FlexGrid& grid = *sheet->grdForm;
    Enter(CheckGroupPartnerEntry, *sheet, 2, 1, QString(12, QLatin1Char('g')));
    // Twelve letters become eleven, the longest name row 2 keeps.
    EXPECT_EQ(grid.TextMatrix(2, 1), QString(11, QLatin1Char('g')));
    // Rows 5 and 6 end at 250, tried from both sides with 250 and 251. Rows 1 and 4 are not held
    // to that range and take 999.
    const struct {
        int row;
        const char* typed;
        bool accepted;
    } cases[] = {{5, "0", true}, {5, "250", true}, {6, "251", false}, {1, "999", true}, {4, "999", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.typed);
        Enter(CheckGroupPartnerEntry, *sheet, c.row, 1, QString::fromLatin1(c.typed), QStringLiteral("old"));
        EXPECT_EQ(gCellValid, c.accepted);
    }
}

TEST_F(StationGroupTest, MemberIsUniqueInItsColumn)
{
    frmChild* sheet = OpenSheet(6011, 14, 4);
    FlexGrid& grid = *sheet->grdForm;
    for (int col : {1, 2})
        grid.SetTextMatrix(3, col, QStringLiteral("Hunt"));
    // Row 9 is a member row, so the number placed there counts when the same one is typed in row
    // 12.
    grid.SetTextMatrix(9, 1, QStringLiteral("201"));

    Enter(CheckGroupPartnerEntry, *sheet, 12, 1, QStringLiteral("201"), QStringLiteral("202"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(12, 1), QStringLiteral("202"));
    EXPECT_EQ(Boxes().last().text, Lang(2038));

    // The same station may be in two groups: the comparison runs down one column and does not look
    // at the others.
    Enter(CheckGroupPartnerEntry, *sheet, 12, 2, QStringLiteral("201"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(12, 2), QStringLiteral("201"));

    // Rows above the members are not compared.
    grid.SetTextMatrix(7, 1, QStringLiteral("203"));
    Enter(CheckGroupPartnerEntry, *sheet, 10, 1, QStringLiteral("203"));
    EXPECT_TRUE(gCellValid);
}

// ---- 852 -------------------------------------------------------------------------------------

TEST_F(EntryRulesTest, ValueIsCopiedToTheFirstRowOfThePartnerCode)
{
    // Each pair is listed in both directions, so a partner can be found from either code by
    // looking at the first half alone.
    gPartnerCodes = {{QStringLiteral("AA001"), QStringLiteral("BB001")}, {QStringLiteral("BB001"), QStringLiteral("AA001")},
                     {QStringLiteral("CC001"), QStringLiteral("DD001")}, {QStringLiteral("DD001"), QStringLiteral("CC001")}};
    frmChild* sheet = OpenSheet(852, 7, 6);
    FlexGrid& grid = *sheet->grdForm;
    // The code BB001 stands in rows 2 and 4 to show that one row receives the value, the first
    // from the top.
    const char* codes[] = {"AA001", "BB001", "CC001", "BB001", "EE001", "aa001"};
    for (int r = 1; r <= 6; ++r)
        grid.SetTextMatrix(r, 3, QString::fromLatin1(codes[r - 1]));

    Enter(CheckGroupPartnerEntry, *sheet, 1, 4, QStringLiteral(" 7 "));
    EXPECT_EQ(grid.TextMatrix(2, 4), QStringLiteral(" 7 ")) << "the first partner row gets the text as it stands";
    EXPECT_EQ(grid.TextMatrix(4, 4), QString());

    // A code whose partner is in no row, a code without a partner, and a code in other
    // letter case change nothing else.
    for (int row : {3, 5, 6}) {
        Enter(CheckGroupPartnerEntry, *sheet, row, 5, QStringLiteral("9"));
        for (int r = 1; r <= 6; ++r)
            EXPECT_EQ(grid.TextMatrix(r, 5), r == row ? QStringLiteral("9") : QString()) << row << " " << r;
        // Emptied for the next round, which expects column 5 to be blank in all rows but its own.
        grid.SetTextMatrix(row, 5, QString());
    }
    EXPECT_TRUE(gCellValid);
}

// ---- 853 -------------------------------------------------------------------------------------

class BlockCopyTest : public EntryRulesTest {
protected:
    void SetUp() override
    {
        EntryRulesTest::SetUp();
        RemoveItems(853);
        // The rule reads the block size from the entry type, so the words here must equal the
        // texts the cases put into the selector.
        AddItem(853, 4, QStringLiteral("Line pairs"));
        AddItem(853, 5, QStringLiteral("Modules"));
        AddItem(853, 6, QStringLiteral("Ports"));
    }

    // A sheet of the entry type, rows numbered 1 to 16 in column 1.
    frmChild* OpenBlocks(const QString& type)
    {
        // Seventeen rows are the heading and the sixteen entries, enough for two blocks of eight
        // or four blocks of four.
        frmChild* sheet = OpenSheet(853, 17, 5);
        SetSelector(*sheet, type);
        for (int r = 1; r <= 16; ++r)
            sheet->grdForm->SetTextMatrix(r, 1, QString::number(r));
        return sheet;
    }

    // The numbers of the rows whose column 3 holds the text.
    static QList<int> RowsHolding(const FlexGrid& grid, const QString& text)
    {
        // Lists the numbers of column 1 in the order of the rows. A number that stands in two rows
        // shows up twice, and the 817 cases rely on that.
        QList<int> numbers;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, 3) == text)
                numbers << grid.TextMatrix(r, 1).toInt();
        }
        return numbers;
    }
};

TEST_F(BlockCopyTest, EditIsCopiedToTheOtherEntriesOfItsBlock)
{
    // "Line pairs" and "Ports" have blocks of four, "Modules" of eight, and another type leaves
    // the edit in its own row. A block starts one past a multiple of its size: entry 6 lies in 5
    // to 8, entry 13 in 13 to 16, and entry 9 of the modules in 9 to 16.
    const struct {
        const char* type;
        int entry;
        QList<int> block;
    } cases[] = {
        {"Line pairs", 6, {5, 6, 7, 8}}, {"Ports", 4, {1, 2, 3, 4}}, {"Ports", 13, {13, 14, 15, 16}},
        {"Modules", 8, {1, 2, 3, 4, 5, 6, 7, 8}}, {"Modules", 9, {9, 10, 11, 12, 13, 14, 15, 16}},
        {"Other", 6, {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.entry));
        frmChild* sheet = OpenBlocks(QString::fromLatin1(c.type));
        Enter(RunBlockCopyRule, *sheet, c.entry, 3, QStringLiteral("x "));
        EXPECT_TRUE(gCellValid);
        // The trailing blank is part of the comparison, so the copies carry the text of the grid
        // and not the trimmed value.
        EXPECT_EQ(RowsHolding(*sheet->grdForm, QStringLiteral("x ")), c.block);
        EXPECT_EQ(sheet->grdForm->TextMatrix(c.entry, 2), QString()) << "other columns stay";
    }
}

TEST_F(BlockCopyTest, RowsFoundByTheirNumberNotTheirPlace)
{
    frmChild* sheet = OpenBlocks(QStringLiteral("Line pairs"));
    FlexGrid& grid = *sheet->grdForm;
    // Entry 7 is missing, entry 5 stands twice, entry 0 is in the block -3..0.
    grid.SetTextMatrix(7, 1, QStringLiteral("5"));
    grid.SetTextMatrix(16, 1, QStringLiteral("0"));
    Enter(RunBlockCopyRule, *sheet, 6, 3, QStringLiteral("y"));
    // The rows are visited from the top: row 5, row 6, row 7 now numbered 5, and row 8. Entry 7
    // has no row and is passed over without a refusal.
    EXPECT_EQ(RowsHolding(grid, QStringLiteral("y")), (QList<int>{5, 6, 5, 8}));
    // Row 16 is numbered 0, so its neighbours 13 to 15 are no longer in its block and keep their
    // texts.
    Enter(RunBlockCopyRule, *sheet, 16, 3, QStringLiteral("z"));
    EXPECT_EQ(RowsHolding(grid, QStringLiteral("z")), (QList<int>{0}));
}

// ---- The road from the after-edit event -----------------------------------------------------

TEST_F(BlockCopyTest, AfterEditHandsTheCellsToTheseRules)
{
    // Enter is not used here. CheckAfterEdit gets three numbers and no grid, so the selection, the
    // typed text, the old text and the flag must all be in place before the call.
    frmChild* timers = OpenSheet(501, 4, 3);
    timers->grdForm->SetTextMatrix(2, 0, QStringLiteral("2"));
    timers->grdForm->Select(2, 1);
    timers->grdForm->SetTextMatrix(2, 1, QStringLiteral("26"));
    gOldCellValue = QStringLiteral("5");
    gCellValid = true;
    // Timer 2 ends at 25, so 26 is refused; the old 5 in the cell shows that the call reached the
    // timer rule.
    CheckAfterEdit(501, 2, 1);
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(timers->grdForm->TextMatrix(2, 1), QStringLiteral("5"));

    frmChild* blocks = OpenBlocks(QStringLiteral("Ports"));
    blocks->grdForm->Select(6, 3);
    blocks->grdForm->SetTextMatrix(6, 3, QStringLiteral("x"));
    gOldCellValue.clear();
    gCellValid = true;
    // Entry 6 of the ports lies in the block 5 to 8, so the copies in those rows show that the
    // block rule ran for sheet 853.
    CheckAfterEdit(853, 6, 3);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(RowsHolding(*blocks->grdForm, QStringLiteral("x")), (QList<int>{5, 6, 7, 8}));
}

}  // namespace
}  // namespace tlm::test
