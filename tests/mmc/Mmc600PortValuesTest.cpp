// The sheets of one value per station port (606, 608, 609) opened as the tree opens them on
// a new file, edited through the grid's own events, saved and loaded again; and their
// print-file sections, compared as exact lines.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class Mmc600PortValuesTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Ports 3-5 numbered in tenant 1, port 6 only in tenant 2, port 7 in both.
        SetUpRange({606, 608, 609}, {"105", "606", "608", "609", "705", "999"},
                   {{3, 1, "203"}, {4, 27, "204"}, {5, 50, "205"}, {6, 1, {}, "306"}, {7, 1, "207", "307"}});
    }

    // The value cell of the port's row (column 0 holds the port).
    static QString ValueOf(const FlexGrid& grid, int port, int col)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (TrimBlanks(grid.TextMatrix(r, 0)) == QString::number(port))
                return grid.TextMatrix(r, col);
        }
        return QStringLiteral("<no row>");
    }

    static int RowOf(const FlexGrid& grid, int port)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (TrimBlanks(grid.TextMatrix(r, 0)) == QString::number(port))
                return r;
        }
        ADD_FAILURE() << "no row of port " << port;
        return -1;
    }
};

TEST_F(Mmc600PortValuesTest, SpeedDialBlocksShowTheirDefaultsByDeviceAndTheSystemRowOfTheKind)
{
    // Device 100 listed too, to show its default of no block.
    ExecReference(QStringLiteral("UPDATE LineType SET type_cnt = 10, type_10 = 100 WHERE mmc_no = 606"));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (8, 100, '208', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (3, 3), (4, 255), (5, -32768), (999, 9)"));
    FlexGrid* grid = Open(606);
    ASSERT_TRUE(grid);
    EXPECT_EQ(ValueOf(*grid, 3, 3), "3");
    EXPECT_EQ(ValueOf(*grid, 4, 3), "1");  // 255 at device 27
    EXPECT_EQ(ValueOf(*grid, 5, 3), "1");  // -32768 at device 50
    EXPECT_EQ(ValueOf(*grid, 7, 3), "1");  // no record at device 1
    EXPECT_EQ(ValueOf(*grid, 8, 3), "0");  // no record at device 100
    EXPECT_EQ(ValueOf(*grid, 6, 3), "<no row>");
    // On kind 30 only the row 9999 is the system's: 999 is passed over.
    EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), "20");
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (9999, 7)"));
    Load(606, 0);
    EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), "7");
    gSystemKind = 17;
    Load(606, 0);
    EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), "9");
}

TEST_F(Mmc600PortValuesTest, SpeedDialSaveKeepsOtherPortsAndLeavesOneSystemRow)
{
    Exec(QStringLiteral("INSERT INTO \"606\" VALUES (3, 2), (4, 255), (6, 4), (999, 9), (9999, 12)"));
    Exec(QStringLiteral("INSERT INTO \"105\" (port_no, spd_count, spd_no) VALUES (3, 20, 0), (3, 20, 1), "
                        "(6, 40, 0), (7, 10, 0)"));
    FlexGrid* grid = Open(606);
    ASSERT_TRUE(grid);
    // An unchanged save writes nothing: the unset 255 stays unset, the ports without a
    // record get none, and the system blocks left as shown touch neither 606 nor 705.
    ASSERT_TRUE(Save(606));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"606\" ORDER BY port_no")),
              (QStringList{"3,2", "4,255", "6,4", "999,9", "9999,12"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT spd_total FROM \"705\"")), QStringList{});

    TypeInto(*grid, RowOf(*grid, 3), 3, QStringLiteral("4"));
    grid->SetTextMatrix(RowOf(*grid, 7), 3, QString());
    ActiveSheet()->cboGroup->setCurrentIndex(ActiveSheet()->cboGroup->findText(QStringLiteral("5")));
    ASSERT_TRUE(Save(606));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"606\" ORDER BY port_no")),
              (QStringList{"3,4", "4,255", "6,4", "7,0", "9999,5"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, spd_count FROM \"105\" ORDER BY rowid")),
              (QStringList{"3,40", "3,40", "6,40", "7,0"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT spd_total, spd_no FROM \"705\"")), QStringList{"50,500"});

    // On kind 17 the system row is 999; the row 9999 of the other kind goes.
    gSystemKind = 17;
    ASSERT_TRUE(Save(606));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"606\" WHERE port_no > 900")), QStringList{"999,5"});
}

// A stored system count the selector has no entry for shows a blank selector, and the
// byte's unset 255 the unset 20; a save of an edited station keeps the stored count in 606
// and the entry counts of 705.
TEST_F(Mmc600PortValuesTest, ASystemCountTheSelectorCannotShowStaysAsStored)
{
    struct Case {
        int stored;
        QString shown;
    };
    const Case cases[] = {{60, ""}, {255, "20"}, {12, "12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("DELETE FROM \"606\""));
        Exec(QStringLiteral("DELETE FROM \"705\""));
        Exec(QStringLiteral("INSERT INTO \"606\" VALUES (3, 2), (9999, ?)"), {c.stored});
        Exec(QStringLiteral("INSERT INTO \"705\" (spd_total, spd_no, dest_port) VALUES (?, 500, -32768)"),
             {c.stored * 10});
        FlexGrid* grid = Open(606);
        ASSERT_TRUE(grid);
        EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), c.shown);
        TypeInto(*grid, RowOf(*grid, 3), 3, QStringLiteral("4"));
        ASSERT_TRUE(Save(606));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"606\" ORDER BY port_no")),
                  (QStringList{"3,4", QStringLiteral("9999,%1").arg(c.stored)}));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT spd_total FROM \"705\"")), QStringList{QString::number(c.stored * 10)});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600PortValuesTest, PortValuesEditOnlyTheListedPortsAndRefuseWhatCannotBeStored)
{
    struct Case {
        int mmc;
    };
    for (const Case& c : {Case{608}, Case{609}}) {
        SCOPED_TRACE(c.mmc);
        const QString table = QStringLiteral("\"%1\"").arg(c.mmc);
        Exec(QStringLiteral("INSERT INTO %1 VALUES (3, 20), (4, 255), (6, 30)").arg(table));
        FlexGrid* grid = Open(c.mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(ValueOf(*grid, 3, 2), "20");
        EXPECT_EQ(ValueOf(*grid, 4, 2), "0");
        EXPECT_EQ(ValueOf(*grid, 5, 2), "0");
        ASSERT_TRUE(Save(c.mmc));  // unchanged: nothing written
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY port_no").arg(table)),
                  (QStringList{"3,20", "4,255", "6,30"}));
        TypeInto(*grid, RowOf(*grid, 5), 2, QStringLiteral("10"));
        grid->SetTextMatrix(RowOf(*grid, 3), 2, QString());
        ASSERT_TRUE(Save(c.mmc));
        ASSERT_TRUE(Save(c.mmc));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY port_no").arg(table)),
                  (QStringList{"3,0", "4,255", "5,10", "6,30"}));
        // A value beyond a byte is refused, and nothing is written.
        grid->SetTextMatrix(RowOf(*grid, 3), 2, QStringLiteral("300"));
        int told = 0;
        gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
        EXPECT_FALSE(Save(c.mmc));
        gMessageBoxHook = nullptr;
        EXPECT_GE(told, 1);
        EXPECT_EQ(Count(QStringLiteral("SELECT port_value FROM %1 WHERE port_no = 3").arg(table)), 0);
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
    }
}

TEST_F(Mmc600PortValuesTest, Sheet609FollowsTheCardsOffLineAndItsTableOnLine)
{
    struct Case {
        int kind;
        bool onLine;
        bool card;
        bool tableRow;
        bool rows;
    };
    const Case cases[] = {
        {30, false, false, false, false}, {30, false, true, false, true}, {30, true, true, false, false},
        {30, true, false, true, true},    {5, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " on-line " << c.onLine << " card " << c.card);
        Exec(QStringLiteral("DELETE FROM \"999\""));
        Exec(QStringLiteral("DELETE FROM \"609\""));
        if (c.card)
            Exec(QStringLiteral("INSERT INTO \"999\" (card_id) VALUES (41)"));
        if (c.tableRow)
            Exec(QStringLiteral("INSERT INTO \"609\" VALUES (100, 1)"));
        gSystemKind = c.kind;
        FlexGrid* grid = Open(609);
        ASSERT_TRUE(grid);
        // On-line the sheet is loaded again after the system's rows came in.
        gOnLine = c.onLine;
        Load(609, 0);
        gOnLine = false;
        EXPECT_EQ(grid->Rows() > grid->FixedRows(), c.rows);
        if (c.rows)
            EXPECT_EQ(ValueOf(*grid, 3, 2), "0");
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    // Kinds without the sheet say so and load nothing.
    gSystemKind = 17;
    int told = 0;
    gMessageBoxHook = [&told](const MessageBoxRequest& box) {
        told += box.text == GetLangText(2247);
        return int(QMessageBox::Ok);
    };
    Open(609);
    gMessageBoxHook = nullptr;
    EXPECT_GE(told, 1);
}

TEST_F(Mmc600PortValuesTest, PortValuesBeyondTheirByteShowAsUnsetAndAreKeptWhenLeft)
{
    for (const int mmc : {608, 609}) {
        SCOPED_TRACE(mmc);
        const QString table = QStringLiteral("\"%1\"").arg(mmc);
        Exec(QStringLiteral("INSERT INTO %1 VALUES (3, 300), (4, -32768), (5, -1), (7, 254)").arg(table));
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        EXPECT_EQ(ValueOf(*grid, 3, 2), "0");
        EXPECT_EQ(ValueOf(*grid, 4, 2), "0");
        EXPECT_EQ(ValueOf(*grid, 5, 2), "0");
        EXPECT_EQ(ValueOf(*grid, 7, 2), "254");
        // Left as shown, each stays as stored; an edited one takes what was typed.
        TypeInto(*grid, RowOf(*grid, 5), 2, QStringLiteral("10"));
        ASSERT_TRUE(Save(mmc));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY port_no").arg(table)),
                  (QStringList{"3,300", "4,-32768", "5,10", "7,254"}));
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
    }
}

class Mmc600PortPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override
    {
        QList<PlanRow> plan;
        for (int port = 1; port <= 7; ++port)
            plan.append({port, 1, QString::number(200 + port)});
        plan.append({8, 1, {}, "308"});
        SetUpRange({"606", "608", "609"}, plan);
        OwnCaptions(606, {{301, QStringLiteral("System")}});
    }
};

TEST_F(Mmc600PortPrintTest, EntriesStandSixToALineAtTenTimesTheirValue)
{
    for (int port = 1; port <= 7; ++port)
        Insert(gCustomerDb, "608", {port, port == 1 ? QVariant(3) : port == 2 ? QVariant() : QVariant(255)});
    Insert(gCustomerDb, "608", {8, 4});  // numbered in tenant 2 only: not listed
    const QString unset = QStringLiteral(") 0    ");
    EXPECT_TEXT(SectionBody(608), (QStringList{"( 201) 30   ( 202" + unset + "( 203" + unset + "( 204" + unset + "( 205"
                                                   + unset + "( 206" + unset,
                                               "( 207" + unset}));
}

TEST_F(Mmc600PortPrintTest, ValuesBeyondTheirBytePrintAsUnset)
{
    for (const int mmc : {608, 609}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        Insert(gCustomerDb, table, {1, 300});
        Insert(gCustomerDb, table, {2, -1});
        Insert(gCustomerDb, table, {3, -32768});
        Insert(gCustomerDb, table, {4, 2});
        const QString unset = QStringLiteral(") 0    ");
        EXPECT_TEXT(SectionBody(mmc),
                    (QStringList{"( 201" + unset + "( 202" + unset + "( 203" + unset + "( 204) 20   "}));
    }
}

TEST_F(Mmc600PortPrintTest, SpeedDialOpensWithTheSystemLine)
{
    Insert(gCustomerDb, "606", {1, 3});
    Insert(gCustomerDb, "606", {2, 255});
    Insert(gCustomerDb, "606", {999, 4});
    // On kind 30 the row 999 is no system row, and its port has no number: not listed.
    EXPECT_TEXT(SectionBody(606), (QStringList{"System = 200", "( 201) 30   ( 202) 10   "}));
    Insert(gCustomerDb, "606", {9999, 0});
    EXPECT_TEXT(SectionBody(606), (QStringList{"System = 0", "( 201) 30   ( 202) 10   "}));
    gSystemKind = 5;
    EXPECT_TEXT(SectionBody(606), (QStringList{"System = 40", "( 201) 30   ( 202) 10   "}));
}

}  // namespace
}  // namespace tlm::test
