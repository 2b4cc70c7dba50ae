// The destination sheets 211, 212, 214, 217 and 224: what the loader shows from a small
// numbering plan, what the saver stores (destinations the sheet could not show kept), and
// their print-file lines and preview.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/200/Mmc200.h"
#include "mmc/200/Sheets210.h"
#include "print/PrintSection.h"
#include "sheet/StationRows.h"

namespace tlm::test {
namespace {

constexpr int kStationDevice = 7;

class Mmc211DestinationsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        RegisterMmc200();
        gTreeItems.clear();
        // A new file may come with rows of its own.
        for (const char* table : {"211", "212", "214", "217", "224"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        // Each sheet: MMC, fixed rows, fixed columns, columns, rows.
        const int sheets[][5] = {{211, 2, 2, 8, 2}, {212, 2, 2, 9, 2}, {214, 2, 0, 6, 3}, {217, 1, 2, 3, 1},
                                 {224, 1, 0, 3, 2}};
        for (const auto& [mmc, fixedRows, fixedCols, cols, rows] : sheets)
            AddOwnSheet({mmc, fixedRows, fixedCols, cols, rows}, 2, kStationDevice,
                        {QStringLiteral("item_english"), QStringLiteral("mmc_text"), QStringLiteral("excep_info")});
        Exec(QStringLiteral("DELETE FROM \"724\""));
        // Ports 0-4: numbers 201-205 and 301-305; port 5 only 306 in tenant 2; port 6 only
        // 207 in tenant 1; port 7 has no number.
        for (int port = 0; port < 5; ++port)
            Plan(port, QString::number(201 + port), QString::number(301 + port));
        Plan(5, QVariant(), QStringLiteral("306"));
        Plan(6, QStringLiteral("207"), QStringLiteral("  "));
        Plan(7, QVariant(), QVariant());
    }

    static void Plan(int port, const QVariant& tenant1, const QVariant& tenant2)
    {
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), {port, kStationDevice, tenant1, tenant2});
    }

    static QStringList RowCells(const FlexGrid& grid, int r, int from = 0)
    {
        QStringList cells;
        for (int c = from; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    // The lines the writer put between the title and the closing line ends.
    static QStringList Body(int mmc)
    {
        QStringList lines = Section(mmc);
        if (!lines.isEmpty())
            lines.removeFirst();
        if (!lines.isEmpty() && lines.front().isEmpty())
            lines.removeFirst();
        while (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

// ---- 211 ---------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, Destinations211ShowTenant1NumbersOrElseTenant2Ones)
{
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, 5, -32768, NULL, 7, 99)"));
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 2 + 6);  // ports 0-4 and 6 have a tenant-1 number
    EXPECT_EQ(RowCells(*grid, 2), (QStringList{"0", "201", "202", "306", "", "", "", ""}));
    EXPECT_EQ(RowCells(*grid, 3, 2), (QStringList{"", "", "", "", "", ""}));  // no record

    Load(211, 1);  // the tenant-2 sheet shows the same numbers for the destinations
    EXPECT_EQ(grid->TextMatrix(2, 1), "301");
    EXPECT_EQ(RowCells(*grid, 2, 2), (QStringList{"202", "306", "", "", "", ""}));
}

TEST_F(Mmc211DestinationsTest, Destinations211OnKinds17To29AreLabelledDayAndNight)
{
    for (int kind : {20, 30}) {
        SCOPED_TRACE(kind);
        gSystemKind = kind;
        FlexGrid* grid = Open(211);
        ASSERT_TRUE(grid);
        const bool labelled = kind == 20;
        EXPECT_EQ(grid->RowHeight(0) == 0, labelled);
        EXPECT_EQ(grid->TextMatrix(1, 2) == Lang(9222), labelled);
        EXPECT_EQ(grid->TextMatrix(1, 3) == Lang(8342), labelled);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// A number no port carries in either tenant that still reaches the save (its cell rule
// refuses it when typed) stores none, never the port the destination had before.
TEST_F(Mmc211DestinationsTest, ADestination211NoPortCarriesIsStoredAsNone)
{
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, 2, 3, 4, 5, 6)"));
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    grid->SetTextMatrix(2, 2, QStringLiteral("999"));
    grid->SetTextMatrix(2, 3, QStringLiteral("  "));
    ASSERT_TRUE(Save(211));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"211\" WHERE port_no = 0")),
              QStringList{"0,-32768,-32768,3,4,5,6"});
}

TEST_F(Mmc211DestinationsTest, Destinations211AreStoredAsThePortOfTheNumberInEitherTenant)
{
    // Port 8 carries 401 in tenant 1, port 9 carries 401 in tenant 2.
    Plan(8, QStringLiteral("401"), QVariant());
    Plan(9, QVariant(), QStringLiteral("401"));
    // Destination 6 is port 7, which has no number the sheet could show.
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, 1, 1, 1, 1, 7)"));
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    const QStringList cells{"306", "401", "", "203", " 204 ", ""};
    for (int c = 0; c < cells.size(); ++c)
        grid->SetTextMatrix(2, c + 2, cells[c]);
    ASSERT_TRUE(Save(211));
    // 306 only in tenant 2: port 5; 401 in both tenants: the tenant-1 port; blank: none;
    // the hidden destination stays.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"211\" WHERE port_no = 0")), QStringList{"0,5,8,-32768,2,3,7"});
    // The stations left as loaded get no row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"211\"")), 1);
}

TEST_F(Mmc211DestinationsTest, Destinations211PrintByTenant1NumbersAndLeaveOutUnnumberedStations)
{
    // Destinations: port 1, none, port 5 (tenant 2 only), port 42 (not in the plan).
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, -32768, 5, 42, NULL, 2)"));
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (5, 1, 1, 1, 1, 1, 1)"));  // no tenant-1 number
    const QString none = Lang(10000);
    EXPECT_TEXT(Body(211), QStringList{QStringLiteral("( 201) (1) 202   (2)") + none + "   (3)" + none + "   (4)" + none
                                       + "   (5)" + none + "   (6) 203   "});
}

// The station numbers the sheet and the print file show come from memory: a number changed
// on 724 earlier in the run shows on the next opening and in the next print file, the
// station's own number and its destinations' alike.
TEST_F(Mmc211DestinationsTest, ANumberChangedOn724ShowsOnTheNextOpeningAndPrintFile)
{
    Exec(QStringLiteral("INSERT INTO \"211\" VALUES (0, 1, -32768, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(211);
    ASSERT_TRUE(grid);
    // The rows follow the numbers' order: port 0's row is found by its port.
    const auto cellsOfPort0 = [grid] {
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            if (grid->TextMatrix(r, 0) == QLatin1String("0"))
                return RowCells(*grid, r, 1).mid(0, 2);
        return QStringList{};
    };
    const QString none = Lang(10000);
    const auto line = [&none](const QString& station, const QString& first) {
        return QStringList{QStringLiteral("(") + station + QStringLiteral(") (1)") + first + "   (2)" + none + "   (3)"
                           + none + "   (4)" + none + "   (5)" + none + "   (6)" + none + "   "};
    };
    EXPECT_EQ(cellsOfPort0(), (QStringList{"201", "202"}));
    EXPECT_TEXT(Body(211).mid(0, 1), line(QStringLiteral(" 201"), QStringLiteral(" 202")));

    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '2202' WHERE port_no = 1"));
    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '2201' WHERE port_no = 0"));
    Load(211, 0);
    EXPECT_EQ(cellsOfPort0(), (QStringList{"2201", "2202"}));
    EXPECT_TEXT(Body(211).mid(0, 1), line(QStringLiteral("2201"), QStringLiteral("2202")));
}

// ---- 212 ---------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, Names212AreShownTrimmedAndStoredCutTo16Bytes)
{
    Exec(QStringLiteral("INSERT INTO \"212\" VALUES (0, 1, 5, -32768, 7, NULL, 2, '  Front desk  ')"));
    Exec(QStringLiteral("INSERT INTO \"212\" VALUES (1, 0, NULL, NULL, NULL, NULL, NULL, NULL)"));
    FlexGrid* grid = Open(212);
    ASSERT_TRUE(grid);
    // Port 5 has no tenant-1 number and port 7 none at all: both shown empty.
    EXPECT_EQ(RowCells(*grid, 2, 2), (QStringList{"Front desk", "202", "", "", "", "", "203"}));
    EXPECT_EQ(RowCells(*grid, 3, 2), (QStringList{"", "201", "", "", "", "", ""}));

    grid->SetTextMatrix(3, 2, QStringLiteral("Conference room 2B"));  // 18 characters
    grid->SetTextMatrix(3, 3, QStringLiteral("306"));                 // tenant 2's number
    grid->SetTextMatrix(3, 4, QStringLiteral("205"));
    grid->SetTextMatrix(2, 8, QString());
    ASSERT_TRUE(Save(212));
    // What the sheet could not show (ports 5 and 7) stays; a number the tenant does not
    // have is no station of it, and the stored destination stays.
    // The cells left as loaded keep their stored values (the name's blanks, the Nulls).
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"212\" WHERE port_no < 2")),
              (QStringList{"0,1,5,-32768,7,<null>,-32768,  Front desk  ",
                           "1,0,4,<null>,<null>,<null>,<null>,Conference room "}));
}

TEST_F(Mmc211DestinationsTest, Names212PrintOnTwoLinesWithMissingValuesMarked)
{
    Exec(QStringLiteral("INSERT INTO \"212\" VALUES (0, 1, -32768, 5, 42, NULL, 2, '   ')"));
    Exec(QStringLiteral("INSERT INTO \"212\" VALUES (1, 0, 0, 0, 0, 0, 0, 'Lobby')"));
    Captions(212, {{2, "Name"}, {3, "Dest"}});
    const QString none = Lang(10000);
    EXPECT_TEXT(Body(212), (QStringList{QStringLiteral("( 201) Name : ") + none,
                                        QStringLiteral("       Dest  : (1) 202  (2)") + none
                                            + "  (3)      (4)      (5)" + none + "  (6) 203  ",
                                        QStringLiteral("( 202) Name : Lobby"),
                                        QStringLiteral("       Dest  : (1) 201  (2) 201  (3) 201  (4) 201  (5) 201  "
                                                       "(6) 201  ")}));
}

// ---- 214 ---------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, TenantDestinations214EditTheTenantsFirstRecord)
{
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (0, -32768, 5, 7, NULL, 2, 1)"));
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (1, 1, 1, 1, 1, 1, 1)"));  // a second record
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (4, 4, 4, 4, 4, 4, 0)"));
    FlexGrid* grid = Open(214);
    ASSERT_TRUE(grid);
    Load(214, 1);
    EXPECT_EQ(RowCells(*grid, 2), (QStringList{"301", "", "306", "", "", "303"}));
    grid->SetTextMatrix(2, 1, QStringLiteral("305"));
    grid->SetTextMatrix(2, 5, QString());
    ASSERT_TRUE(Save(214, 1));
    // Port 7 (no number) and the Null left as loaded stay; the tenant's second record and
    // the other tenant's are not touched.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"214\" ORDER BY tenant_no, rowid")),
              (QStringList{"4,4,4,4,4,4,0", "0,4,5,7,<null>,-32768,1", "1,1,1,1,1,1,1"}));
}

TEST_F(Mmc211DestinationsTest, TenantDestinations214OnKind17AreKeptPerKey)
{
    gSystemKind = 17;
    Exec(QStringLiteral("DROP TABLE \"214\""));
    Exec(QStringLiteral("CREATE TABLE \"214\" (dest_port_1 SMALLINT, dest_port_2 SMALLINT, ring3 SMALLINT)"));
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (1, -32768, 0)"));
    FlexGrid* grid = Open(214);
    ASSERT_TRUE(grid);
    EXPECT_EQ(RowCells(*grid, 2), (QStringList{"202", "", "", "", "", ""}));
    EXPECT_EQ(grid->TextMatrix(1, 0), Lang(9222));
    EXPECT_EQ(grid->RowHeight(0), 0);
    grid->SetTextMatrix(2, 1, QStringLiteral("203"));
    ASSERT_TRUE(Save(214));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"214\"")), QStringList{"1,2,0"});

    const QString none = Lang(10000);
    const QString day = Lang(9222);
    const QString night = Lang(8342);
    EXPECT_TEXT(Body(214), (QStringList{TenantTag(0) + "(" + day + ") 202   (" + night + ") 203   ",
                                        TenantTag(1) + "(" + day + ") " + none + "   (" + night + ") " + none}));
}

TEST_F(Mmc211DestinationsTest, TenantDestinations214PrintEveryTenant)
{
    Exec(QStringLiteral("INSERT INTO \"214\" VALUES (0, -32768, 5, 42, NULL, 2, 0)"));
    const QString none = Lang(10000);
    QString second = TenantTag(1);
    for (int l = 1; l <= 6; ++l)
        second += QStringLiteral("(%1) ").arg(l) + none + "   ";
    EXPECT_TEXT(Body(214), (QStringList{TenantTag(0) + "(1)  201   (2) " + none + "   (3) " + none + "   (4) "
                                            + none + "   (5) " + none + "   (6)  203   ",
                                        second}));
}

// ---- 217 ---------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, Partners217KeepWhatTheSheetCouldNotShow)
{
    Exec(QStringLiteral("INSERT INTO \"217\" VALUES (0, 1)"));
    Exec(QStringLiteral("INSERT INTO \"217\" VALUES (1, 7)"));       // partner without a number
    Exec(QStringLiteral("INSERT INTO \"217\" VALUES (2, 42)"));      // partner not in the plan
    Exec(QStringLiteral("INSERT INTO \"217\" VALUES (5, 0)"));       // station not listed
    FlexGrid* grid = Open(217);
    ASSERT_TRUE(grid);
    Load(217, 1);
    EXPECT_EQ(grid->TextMatrix(1, 2), "302");
    EXPECT_EQ(grid->TextMatrix(2, 2), "");
    grid->SetTextMatrix(4, 2, QStringLiteral("301"));
    grid->SetTextMatrix(1, 2, QString());
    ASSERT_TRUE(Save(217, 1));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"217\" ORDER BY port_no")),
              (QStringList{"0,-32768", "1,7", "2,42", "3,0", "5,0"}));  // port 4 left as loaded
}

TEST_F(Mmc211DestinationsTest, Partners217PrintFivePairsALine)
{
    for (int port : {0, 1, 2, 3, 4, 6})
        Exec(QStringLiteral("INSERT INTO \"217\" VALUES (?, ?)"), {port, port == 2 ? QVariant(-32768) : QVariant(0)});
    Exec(QStringLiteral("INSERT INTO \"217\" VALUES (5, 0)"));  // no tenant-1 number: not counted
    Exec(QStringLiteral("UPDATE \"217\" SET pair_port = 5 WHERE port_no = 3"));
    const QString none = FillTo(Lang(10000), 8);
    EXPECT_TEXT(Body(217), (QStringList{QStringLiteral("( 201) 201     ( 202) 201     ( 203) ") + none
                                            + "( 204) " + none + "( 205) 201     ",
                                        QStringLiteral("( 207) 201     ")}));
}

// ---- 224 ---------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, NumberRecord224ShowsItsNumberFrom1AndItsDestinations)
{
    struct Case {
        QVariantList stored;
        int tenant;
        QStringList shown;
    };
    const Case cases[] = {
        {{0, 4, 1, 2000}, 0, {"5", "202", Lang(10001)}},
        {{0, 255, -32768, -32768}, 0, {"", "", Lang(10000)}},
        {{0, QVariant(), 7, 5}, 0, {"", "", ""}},
        {{1, 0, 1, 2}, 1, {"1", "302", "303"}},
        {{}, 0, {"", "", ""}},
    };
    FlexGrid* grid = Open(224);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.shown));
        Exec(QStringLiteral("DELETE FROM \"224\""));
        if (!c.stored.isEmpty())
            Insert(gCustomerDb, QStringLiteral("224"), c.stored);
        Load(224, c.tenant);
        EXPECT_EQ(RowCells(*grid, 1), c.shown);
    }
}

TEST_F(Mmc211DestinationsTest, NumberRecord224StoresOnlyWhatItsColumnsHold)
{
    struct Case {
        QStringList cells;
        QString stored;
    };
    const Case cases[] = {
        {{"", "", ""}, "0,255,-32768,-32768"},
        {{"3", "203", Lang(10001)}, "0,2,2,2000"},
        {{"255", "", Lang(10000)}, "0,254,-32768,-32768"},
        // Texts no port carries (the special text included) leave the destinations.
        {{"1", Lang(10001), "999"}, "0,0,1,2"},
        // A number outside 1-255 or no number at all leaves the stored one: 256 would be
        // stored as 255, which reads as none.
        {{"0", "", ""}, "0,9,-32768,-32768"},
        {{"256", "", ""}, "0,9,-32768,-32768"},
        {{"257", "", ""}, "0,9,-32768,-32768"},
        {{"x", "", ""}, "0,9,-32768,-32768"},
    };
    FlexGrid* grid = Open(224);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        SCOPED_TRACE(Str(c.cells));
        Exec(QStringLiteral("DELETE FROM \"224\""));
        Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 9, 1, 2)"));
        Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 8, 8, 8)"));  // a second row: kept
        Load(224, 0);
        for (int col = 0; col < 3; ++col)
            grid->SetTextMatrix(1, col, c.cells[col]);
        ASSERT_TRUE(Save(224));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"224\"")), (QStringList{c.stored, "0,8,8,8"}));
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"224\" WHERE tenant_no = 1")), QStringList{});
}

TEST_F(Mmc211DestinationsTest, NumberRecord224UnchangedKeepsADestinationWithoutANumber)
{
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 4, 7, 2000)"));
    ASSERT_TRUE(Open(224));
    ASSERT_TRUE(Save(224));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"224\"")), QStringList{"0,4,7,2000"});
}

TEST_F(Mmc211DestinationsTest, NumberRecord224PrintsOneLinePerTenant)
{
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (1, 255, -32768, 2000)"));
    Exec(QStringLiteral("INSERT INTO \"224\" VALUES (0, 4, 1, 2)"));
    Captions(224, {{0, "Number"}, {1, "First"}, {2, "Second"}});
    const QString none = Lang(10000);
    EXPECT_TEXT(Body(224), (QStringList{TenantTag(0) + "Number : " + FillTo("5", 15) + "First : " + FillTo("202", 20)
                                            + "Second : 203",
                                        TenantTag(1) + "Number : " + FillTo(none, 15) + "First : " + FillTo(none, 20)
                                            + "Second : " + Lang(10001)}));
    Exec(QStringLiteral("DELETE FROM \"224\" WHERE tenant_no = 1"));
    EXPECT_EQ(Body(224).value(1), TenantTag(1) + Lang(2247));
}

// ---- A failed write ------------------------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, AFailedWriteFailsTheSaveAndLeavesTheTable)
{
    struct Case {
        int mmc;
        QString stored;  // the table's one row, kept through the failed save
        int row;         // a cell of that row, emptied
        int col;
    };
    const Case cases[] = {
        {211, "0,1,1,1,1,1,1", 2, 2},
        {214, "1,1,1,1,1,1,0", 2, 0},
        {217, "0,1", 1, 2},
        {224, "0,4,1,2", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        const QString table = QString::number(c.mmc);
        QVariantList values;
        for (const QString& v : c.stored.split(QLatin1Char(',')))
            values << v.toInt();
        Insert(gCustomerDb, table, values);
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        ASSERT_FALSE(grid->TextMatrix(c.row, c.col).isEmpty());
        grid->SetTextMatrix(c.row, c.col, QString());
        Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"%1\" BEGIN SELECT RAISE(ABORT, 'no'); END")
                 .arg(table));
        AnswerBoxes({QMessageBox::Ok});
        EXPECT_FALSE(Save(c.mmc));
        EXPECT_TRUE(BoxShown(2249));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"%1\"").arg(table)), QStringList{c.stored});
        Exec(QStringLiteral("DROP TRIGGER refuse"));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- A table that cannot be read ------------------------------------------------------------

TEST_F(Mmc211DestinationsTest, ASheetWhoseTableCannotBeReadIsLeftWithoutRowsAndSave)
{
    for (int mmc : {211, 214, 224}) {
        SCOPED_TRACE(mmc);
        Exec(QStringLiteral("DROP TABLE \"%1\"").arg(mmc));
        AnswerBoxes({QMessageBox::Ok});
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->Rows(), grid->FixedRows());
        EXPECT_FALSE(ActiveSheet()->ToolButton(1)->isEnabled());
        EXPECT_TRUE(BoxShown(2247));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

}  // namespace
}  // namespace tlm::test
