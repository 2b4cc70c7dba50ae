// The checks the cell rules share: the length check, the duplicate messages, the value
// domains of LineType with the value pop-up, the wait codes of table 824, the partner
// station and the partner-row copy.

#include "rules/CellRules.h"
#include "rules/RuleChecks.h"
#include "rules/ValueDomains.h"
#include "rules/WaitCodes.h"
#include "sheet/frmCellSelection.h"
#include "sheet/mduSheet.h"
#include "sheet/SheetEditFixture.h"

#include <QDir>
#include <QListWidget>

namespace tlm::test {
namespace {

// Id under which the tests store their own LineType row. Tests that need a second domain use the
// next number.
constexpr int kDomain = 9301;

// These tests call the shared checks directly instead of editing through the sheet. The checks
// work on global state: gOldCellValue is the text to restore and gCellValid receives the verdict.
// TypedCell prepares both along with the grid, and a test that runs another check after a refusal
// sets gCellValid to true again, or the old verdict would be taken for the new one.
class ValueDomainRulesTest : public SheetEditFixture {
protected:
    // Creates empty customer tables with only the columns the tests fill. The helpers insert by
    // position, so the column order here and the value lists below belong together.
    void SetUp() override
    {
        SheetEditFixture::SetUp();
        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("domains.tlm"))));
        for (const char* sql : {
                 "CREATE TABLE \"724\" (port_no SMALLINT, device TINYINT, tenant1_no TEXT, tenant2_no TEXT)",
                 "CREATE TABLE \"824\" (entry_no TINYINT, entry_name VARCHAR(8), entry_code TINYINT, "
                 "wait_len TINYINT, entry_value TINYINT, stn_disp TINYINT)",
                 "CREATE TABLE \"601\" (tenant_no TINYINT, grp_no TINYINT, type TINYINT)",
                 "CREATE TABLE \"207\" (port_no SMALLINT, item_code TINYINT)",
                 "CREATE TABLE \"217\" (port_no SMALLINT, pair_port SMALLINT)",
                 "CREATE TABLE \"825\" (vm_sts TINYINT, setting_code_1 TINYINT, station_port SMALLINT, "
                 "setting_text VARCHAR(16))",
             })
            ASSERT_TRUE(gCustomerDb.Execute(QString::fromLatin1(sql))) << qPrintable(gCustomerDb.LastError());
    }

    // The two texts are the port's numbers for the first and second tenant. Leaving out the last
    // one stores Null, which means no number there.
    void AddPort(int port, int device, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"),
                                        {port, device, tenant1, tenant2}));
    }
    // The two columns the tests do not vary, entry_code and entry_value, are fixed at 0. The entry
    // number counts from 0, and a display value of 0 takes the entry out of the count.
    void AddWaitEntry(int entry, const QVariant& name, int length, int display = 1)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"824\" VALUES (?, ?, 0, ?, 0, ?)"),
                                        {entry, name, length, display}));
    }
    // The LineType row of a domain id listing the devices given, in place of the installed one.
    void AddLineType(int id, const QList<int>& devices)
    {
        ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = ?"), {id}));
        QStringList columns{QStringLiteral("mmc_no"), QStringLiteral("type_cnt")};
        SqlParams values{id, int(devices.size())};
        // Column names and values grow in step, numbered from 1. The list {27, 1} gives type_cnt
        // 2, type_1 27 and type_2 1.
        for (int i = 0; i < devices.size(); ++i) {
            columns << QStringLiteral("type_%1").arg(i + 1);
            values << devices.at(i);
        }
        columns << QStringLiteral("country") << QStringLiteral("\"System\"") << QStringLiteral("\"Version\"");
        values << kAllCountries << kAllSystems << kAllVersions;
        Insert(QStringLiteral("LineType"), columns, values);
    }

    // A sheet of the MMC whose current cell (1, col) holds the typed text; the old text is
    // "old".
    FlexGrid& TypedCell(int mmc, int col, const QString& typed, int rows = 6, int cols = 6)
    {
        frmChild* sheet = OpenSheet(mmc, rows, cols);
        FlexGrid& grid = *sheet->grdForm;
        grid.Select(1, col);
        grid.SetTextMatrix(1, col, typed);
        // Set last, so that nothing opening the sheet or selecting the cell does can leave another
        // value in them.
        gOldCellValue = QStringLiteral("old");
        gCellValid = true;
        return grid;
    }
};

TEST_F(ValueDomainRulesTest, LengthCheckCutsOrRefusesByTheAnswer)
{
    // The cell holds "typed" while the text to check is passed separately, so an untouched cell is
    // told apart from a rewritten one. With limit 12, the 13 letters up to m are cut to end in l
    // on Yes, and "old" returns on No. Eight double-byte characters pass a limit of 10 because
    // characters are counted, not bytes.
    const struct {
        const char* name;
        QString text;
        int maximum;
        QMessageBox::StandardButton answer;
        bool asked;
        QString cell;
        bool valid;
    } cases[] = {
        {"exactly the limit", QStringLiteral("abcdefghijkl"), 12, QMessageBox::Yes, false,
         QStringLiteral("typed"), true},
        {"one over, cut", QStringLiteral("abcdefghijklm"), 12, QMessageBox::Yes, true,
         QStringLiteral("abcdefghijkl"), true},
        {"one over, refused", QStringLiteral("abcdefghijklm"), 12, QMessageBox::No, true,
         QStringLiteral("old"), false},
        {"limit 0, cut", QStringLiteral("x"), 0, QMessageBox::Yes, true, QString(), true},
        {"double-byte characters count one", QString(8, QChar(0xAC00)), 10, QMessageBox::Yes, false,
         QStringLiteral("typed"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("typed"));
        grid.Select(2, 3);  // the cell given is written, not the current one
        gOldCellValue = QStringLiteral("old");
        const int boxes = Boxes().size();
        // The answer is queued before the call, since the question is asked inside it, and only
        // where one is expected.
        if (c.asked)
            AnswerBoxes({c.answer});
        CheckValueLength(c.text, std::uint8_t(c.maximum), 1, 2);
        EXPECT_EQ(Boxes().size(), boxes + (c.asked ? 1 : 0));
        if (c.asked) {
            // The limit stands in the middle of the question, between two prompts, and a third
            // prompt follows on its own line.
            EXPECT_EQ(Boxes().last().text, Lang(2392) + ' ' + QString::number(c.maximum) + ' ' + Lang(2393)
                                               + QStringLiteral("\r\n") + Lang(2394));
            EXPECT_EQ(Boxes().last().icon, QMessageBox::Question);
        }
        EXPECT_EQ(grid.TextMatrix(1, 2), c.cell);
        EXPECT_EQ(gCellValid, c.valid);
    }
}

TEST_F(ValueDomainRulesTest, DuplicateMessagesRefuseTheEditedCell)
{
    FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("12"));
    // The row is named in the message by its column 0 read as a number: "007" must come out as
    // "7".
    grid.SetTextMatrix(3, 0, QStringLiteral("007"));
    // Row 3 is the row that already has the value; row 1, column 2 is the cell that is refused and
    // restored.
    RefuseRowDuplicate(grid, 3, 1, 2);
    EXPECT_EQ(Boxes().last().text, Lang(2038) + Lang(2395) + QStringLiteral("7"));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old"));
    EXPECT_FALSE(gCellValid);

    // The first refusal left the flag false and the old text in the cell. Both are set back so
    // that the second call has something to change.
    gCellValid = true;
    grid.SetTextMatrix(1, 2, QStringLiteral("12"));
    RefuseDuplicate(grid, 1, 2);
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old"));
    EXPECT_FALSE(gCellValid);
}

// A station number shorter than the entry's wait length stands for all codes that begin with it.
// Number 5 with length 2 yields 50-59, and 61 with length 2 yields only itself, which makes the 11
// codes expected.
TEST_F(ValueDomainRulesTest, WaitCodesOfTheEntriesInEntryOrder)
{
    gSystemKind = 31;
    AddPort(904, 1, QStringLiteral("5"));
    AddPort(905, 1, QStringLiteral("61"));
    AddPort(906, 1, QStringLiteral("777"));  // longer than its wait length
    AddPort(907, 1, QStringLiteral("8"));
    AddPort(908, 1, QStringLiteral("9"));
    AddPort(909, 1, QStringLiteral("4"));
    // Entry 1 is inserted before entry 0, so a list in insertion order would start with 61 and
    // fail.
    AddWaitEntry(1, QStringLiteral("B"), 2);
    AddWaitEntry(0, QStringLiteral("A"), 2);
    AddWaitEntry(2, QStringLiteral("C"), 2);
    AddWaitEntry(3, QStringLiteral("  "), 2);     // blank name
    AddWaitEntry(4, QStringLiteral("E"), 2, 0);   // not displayed
    AddWaitEntry(5, QStringLiteral("F"), 5);      // wait length above 4
    // Something already in the list must be gone afterwards; the function replaces the content and
    // does not append.
    QStringList codes{QStringLiteral("stale")};
    EXPECT_EQ(CountWaitStations(codes, 0), 11);
    QStringList expected;
    for (int n = 50; n <= 59; ++n)
        expected << QString::number(n);
    expected << QStringLiteral("61");
    EXPECT_EQ(codes, expected);
    // The other tenant has no numbers.
    EXPECT_EQ(CountWaitStations(codes, 1), 0);

    // Entry 0 is port 1784 on kind 35: no number there.
    gSystemKind = 35;
    EXPECT_EQ(CountWaitStations(codes, 0), 0);
    // On kind 35 entry 0 is looked up at port 1784 instead of 904. Its number 5 gives ten codes
    // again, and the ports from 905 on no longer count.
    AddPort(1784, 1, QStringLiteral("5"));
    EXPECT_EQ(CountWaitStations(codes, 0), 10);
}

TEST_F(ValueDomainRulesTest, WaitCodesHaveNoCap)
{
    // Four one-digit numbers with wait length 4 each open a thousand codes: 1000-1999 up to
    // 4000-4999, together 4000.
    gSystemKind = 31;
    for (int e = 0; e < 4; ++e) {
        AddPort(WaitEntryPort(31, e), 1, QString::number(e + 1));
        AddWaitEntry(e, QStringLiteral("W"), 4);
    }
    QStringList codes;
    EXPECT_EQ(CountWaitStations(codes, 0), 4000);
    EXPECT_EQ(codes.last(), QStringLiteral("4999"));
}

TEST_F(ValueDomainRulesTest, PortOfAWaitEntryBySystemKind)
{
    // Neighbouring kinds on both sides of each change of port are listed, such as 4 and 5 or 33
    // and 34, so a shifted boundary shows up.
    const struct {
        int kind;
        int port;
    } cases[] = {{1, 472}, {4, 472}, {5, 1168}, {9, 361}, {16, 361}, {17, 1784},
                 {30, 904}, {33, 904}, {34, 1784}, {37, 1784}};
    for (const auto& c : cases)
        EXPECT_EQ(WaitEntryPort(c.kind, 0), c.port) << "kind " << c.kind;
    // Further entries follow on consecutive ports: 904 + 7 is 911.
    EXPECT_EQ(WaitEntryPort(31, 7), 911);
}

TEST_F(ValueDomainRulesTest, MemberOfTheTenantIsAccepted)
{
    AddLineType(kDomain, {27, 1});
    AddPort(10, 27, QStringLiteral("201"), QStringLiteral("301"));
    AddPort(11, 1, QStringLiteral("202"));
    // Device 17 is not in the domain's list, so 800 must be missing from the numbers offered
    // below.
    AddPort(12, 17, QStringLiteral("800"));
    FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("202"));
    CheckLineTypeValue(kDomain, QStringLiteral("202"));
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("202"));

    // 301 belongs to the other tenant: the pop-up offers the tenant's numbers.
    grid.SetTextMatrix(1, 2, QStringLiteral("301"));
    // Has to exist before the check is called, because the pop-up opens and is answered within
    // that call.
    PopupAnswer answer(QStringLiteral("201"));
    CheckLineTypeValue(kDomain, QStringLiteral("301"));
    EXPECT_EQ(answer.Shown(), 1);
    EXPECT_EQ(answer.Offered(), (QStringList{QStringLiteral("201"), QStringLiteral("202")}));
    EXPECT_TRUE(gCellValid);
    // The picked number replaces the typed one, and the cell counts as valid.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("201"));
}

TEST_F(ValueDomainRulesTest, NoPickRestoresAndAnEmptyDomainLeavesTheCellEmpty)
{
    AddLineType(kDomain, {27});
    // No port has device 25, so this second domain is empty.
    AddLineType(kDomain + 1, {25});
    AddPort(10, 27, QStringLiteral("201"));
    FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("999"));
    {
        // An empty answer stands for closing the pop-up without a pick. The block ends its life
        // before the second check, which must not need an answer.
        PopupAnswer answer{QString()};
        CheckLineTypeValue(kDomain, QStringLiteral("999"));
        EXPECT_EQ(answer.Shown(), 1);
    }
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old"));

    gCellValid = true;
    grid.SetTextMatrix(1, 2, QStringLiteral("999"));
    const int boxes = Boxes().size();
    // With nothing to offer there is no pop-up but a message box, and the cell is left empty; the
    // old text is not restored as it is after a missing pick.
    CheckLineTypeValue(kDomain + 1, QStringLiteral("999"));
    ASSERT_EQ(Boxes().size(), boxes + 1);
    EXPECT_EQ(Boxes().last().text, Lang(2023));
    EXPECT_EQ(Boxes().last().title, Lang(2024));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 2), QString());
}

// On this kind a listed 53 is looked up as device 39, so the domain listing 53 finds port 10. A
// listed 39 finds nothing, although a port with that device exists.
TEST_F(ValueDomainRulesTest, DeviceFiftyThreeStandsForThirtyNineOnKindTwentyOne)
{
    gSystemKind = 21;
    AddLineType(kDomain, {53});
    AddLineType(kDomain + 1, {39});
    AddPort(10, 39, QStringLiteral("201"));
    TypedCell(9302, 2, QStringLiteral("201"));
    CheckLineTypeValue(kDomain, QStringLiteral("201"));
    EXPECT_TRUE(gCellValid);
    CheckLineTypeValue(kDomain + 1, QStringLiteral("201"));  // nothing through device 39
    EXPECT_FALSE(gCellValid);
    EXPECT_TRUE(BoxShown(2023));
}

TEST_F(ValueDomainRulesTest, LettersAndPageCodesOfTheDestinationDomains)
{
    AddLineType(714, {27});
    AddLineType(607, {27});
    AddPort(10, 27, QStringLiteral("201"));
    // A number on a special port, with a device the LineType row does not list. It must still be
    // offered by domain 714, after the ordinary members.
    AddPort(SpecialPort(30), 106, QStringLiteral("599"));
    FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("b"));
    CheckLineTypeValue(714, QStringLiteral("b"));
    EXPECT_TRUE(gCellValid);
    // The letter is accepted in lower case but written to the cell in upper case.
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("B"));

    grid.SetTextMatrix(1, 2, QStringLiteral("C"));
    {
        PopupAnswer answer{QString()};
        CheckLineTypeValue(714, QStringLiteral("C"));
        // The letter B comes after the numbers. C is not among the choices, which is why it opened
        // the pop-up.
        EXPECT_EQ(answer.Offered(), (QStringList{QStringLiteral("201"), QStringLiteral("599"), QStringLiteral("B")}));
    }
    EXPECT_FALSE(gCellValid);

    // A page code is offered, never taken as typed.
    gCellValid = true;
    grid.SetTextMatrix(1, 2, QStringLiteral("P05"));
    PopupAnswer answer(QStringLiteral("P05"));
    CheckLineTypeValue(607, QStringLiteral("P05"));
    EXPECT_EQ(answer.Shown(), 1);
    EXPECT_EQ(answer.Offered().size(), 13);
    EXPECT_TRUE(gCellValid);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("P05"));
}

TEST_F(ValueDomainRulesTest, StationGroupPilotsAndTheVoiceMailEntry)
{
    // Groups 3 (type 1) and 4 (type 2) of tenant 0; pilots at 672 + the group number.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"601\" VALUES (0, 3, 1), (0, 4, 2), (1, 5, 1)")));
    // Group 3 has its pilot at 672 + 3 = 675, group 4 at 676 and the other tenant's group 5 at
    // 677.
    AddPort(675, 102, QStringLiteral("500"));
    AddPort(676, 102, QStringLiteral("501"));
    AddPort(677, 102, QStringLiteral("502"));
    // The voice mail number is stored as packed digits and its code as text. The domain joins the
    // two, so 59 and *1 become the single value "59*1".
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"825\" VALUES (1, 0, ?, ?)"),
                                    {int(TextToPackedDigits(QStringLiteral("59"))), QStringLiteral("*1")}));
    FlexGrid& grid = TypedCell(9302, 2, QStringLiteral("500"));
    CheckLineTypeValue(55, QStringLiteral("500"));
    EXPECT_TRUE(gCellValid);
    // The cell still holds "500"; the value checked is the one passed in.
    CheckLineTypeValue(55, QStringLiteral("59*1"));
    EXPECT_TRUE(gCellValid);
    // Domain 74 accepts the pilot of the type 2 group. Domain 55 has only type 1 pilots, so 501 is
    // missing from its offer below.
    CheckLineTypeValue(74, QStringLiteral("501"));
    EXPECT_TRUE(gCellValid);

    // The group of the other tenant is no member.
    grid.SetTextMatrix(1, 2, QStringLiteral("502"));
    PopupAnswer answer{QString()};
    CheckLineTypeValue(55, QStringLiteral("502"));
    EXPECT_EQ(answer.Offered(), (QStringList{QStringLiteral("500"), QStringLiteral("59*1")}));
    EXPECT_FALSE(gCellValid);
}

TEST_F(ValueDomainRulesTest, PairingSheetOffersOnlyNumbersNotStandingInIt)
{
    AddLineType(kDomain, {27});
    AddPort(10, 27, QStringLiteral("201"));
    AddPort(11, 27, QStringLiteral("202"));
    AddPort(12, 27, QStringLiteral("203"));
    AddPort(13, 27, QStringLiteral("204"));
    FlexGrid& grid = TypedCell(303, 2, QStringLiteral("999"), 6, 5);
    grid.SetTextMatrix(4, 0, QStringLiteral("201"));  // column 0, any row
    grid.SetTextMatrix(3, 3, QStringLiteral("202"));  // another member column, below the cell
    grid.SetTextMatrix(1, 2, QStringLiteral("999"));
    PopupAnswer answer{QString()};
    CheckLineTypeValue(kDomain, QStringLiteral("999"));
    // 201 and 202 already stand in the sheet, one in column 0 and one in another member column,
    // and are left out. Both are in rows below the edited cell, so the whole grid has to be
    // searched.
    EXPECT_EQ(answer.Offered(), (QStringList{QStringLiteral("203"), QStringLiteral("204")}));
}

TEST_F(ValueDomainRulesTest, PartnerStationDomainAndItsOwnNumber)
{
    AddLineType(3150, {27});
    // The partner's number is found on this port, and its device 2 leads to domain 3150 for the
    // typed value.
    AddPort(10, 2, QStringLiteral("201"));
    AddPort(11, 27, QStringLiteral("202"));
    // Makes 201 a member of the domain as well. Without this port the second call could be refused
    // for not being a member, and the test would not show that the partner's own number is turned
    // down.
    AddPort(12, 27, QStringLiteral("201"), QStringLiteral("x"));
    FlexGrid& grid = TypedCell(315, 2, QStringLiteral("202"));
    FindTenantStation(0, 1, 2, QStringLiteral("201"), QStringLiteral("202"));
    EXPECT_TRUE(gCellValid);

    // The partner's own number is a member here, and still refused.
    grid.SetTextMatrix(1, 2, QStringLiteral("201"));
    FindTenantStation(0, 1, 2, QStringLiteral("201"), QStringLiteral("201"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Boxes().last().text, Lang(2038));
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("old"));

    // No port holds the partner's number: domain 0, which has no members here (the installed
    // stations of domain 0 are taken away).
    ASSERT_TRUE(m_reference.Execute(QStringLiteral("DELETE FROM LineType WHERE mmc_no = 0")));
    gCellValid = true;
    grid.SetTextMatrix(1, 2, QStringLiteral("202"));
    // An unknown partner is not an error of its own: the search goes on in domain 0 and ends with
    // the message for an empty domain.
    FindTenantStation(0, 1, 2, QStringLiteral("777"), QStringLiteral("202"));
    EXPECT_FALSE(gCellValid);
    EXPECT_EQ(Boxes().last().text, Lang(2023));
}

// An accepted value is also written to the row of the paired port, found through table 217 and the
// port numbers in column 0.
TEST_F(ValueDomainRulesTest, PartnerRowGetsTheAcceptedValue)
{
    // Ports 10 and 12 point at each other. The -32768 stored for port 11 is the value for no
    // partner.
    ASSERT_TRUE(gCustomerDb.Execute(
        QStringLiteral("INSERT INTO \"217\" VALUES (10, 12), (11, -32768), (12, 10)")));
    frmChild* sheet = OpenSheet(301, 6, 4);
    FlexGrid& grid = *sheet->grdForm;
    // Port 12 stands in rows 3 and 4 to show that only the first of them receives the copy.
    const QStringList ports{QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
                            QStringLiteral("12")};
    for (int r = 0; r < ports.size(); ++r)
        grid.SetTextMatrix(r + 1, 0, ports.at(r));
    // The limit for this column is 30. Typed in row 1, which is port 10, it is accepted and copied
    // to row 3; 31 is refused and copied nowhere.
    const struct {
        const char* name;
        int row;
        QString value;
        bool valid;
        int copiedTo;  // -1: none
    } cases[] = {
        {"in range, copied to the first row of the partner", 1, QStringLiteral("30"), true, 3},
        {"out of range, not copied", 1, QStringLiteral("31"), false, -1},
        {"no partner", 2, QStringLiteral("5"), true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills the column for each case, so a copy made by an earlier case cannot pass for one
        // made by this one.
        for (int r = 1; r < grid.Rows(); ++r)
            grid.SetTextMatrix(r, 2, QStringLiteral("-"));
        grid.Select(c.row, 2);
        grid.SetTextMatrix(c.row, 2, c.value);
        gOldCellValue = QStringLiteral("old");
        gCellValid = true;
        CheckPartnerRow(301, c.value, c.row, 2);
        EXPECT_EQ(gCellValid, c.valid);
        for (int r = 1; r < grid.Rows(); ++r) {
            if (r != c.row)
                EXPECT_EQ(grid.TextMatrix(r, 2), r == c.copiedTo ? c.value : QStringLiteral("-")) << "row " << r;
        }
    }
    // Prompt 2025 belongs to the refused 31, the one case of the three that is out of range.
    EXPECT_TRUE(BoxShown(2025));
}

}  // namespace
}  // namespace tlm::test
