// The wireless sheets opened as the tree opens them on a new file (the installed layouts,
// items and rules), edited, saved through the dispatchers and loaded again.
//
// Kind 34 unless a test says otherwise (handsets on ports 720-959). Numbering plan: ports
// 601-603 are IP keysets (device 39) numbered 201-203 in tenant 1; handset ports 720-722 are
// numbered 3720-3722 in tenant 1, 723 has no number; 9991 holds 601-603 and 720-721.

#include "mmc/TablesSheetFixture.h"

#include "core/Services.h"
#include "core/mduLogic.h"
#include "sheet/SheetCells.h"
#include "sheet/SheetLayout.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QMap>

namespace tlm::test {
namespace {

class Mmc840SaveTest : public TablesSheetFixture {
protected:
    // The service calls go into `calls`; an upload leaves the link up.
    static void RecordServiceCalls(QStringList& calls)
    {
        gServiceCallHook = [&calls](const QString& call) {
            calls << call;
            if (call.startsWith(QStringLiteral("UploadMmcTable")))
                gLinkState = LINK_STATE_OK;
        };
    }

    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 34;
        gCountryId = 0;
        gWbsType = 1;
        gResetRequired = false;
        TreeOf({840, 841, 844, 846, 847, 848, 849, 8455, 8471, 8480});
        for (const char* table : {"724", "9991", "840", "841", "844", "846", "847", "848", "849", "8455", "8471", "8480"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        for (int port = 601; port <= 603; ++port) {
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 39, ?, NULL)"), {port, QString::number(port - 400)});
            Exec(QStringLiteral("INSERT INTO \"9991\" VALUES (?, 39, 0, 1, ?)"), {port, port - 601});
        }
        for (int port = 720; port <= 723; ++port)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 65, ?, NULL)"),
                 {port, port == 723 ? QVariant() : QVariant(QString::number(port + 3000))});
        Exec(QStringLiteral("INSERT INTO \"9991\" VALUES (720, 65, 0, 5, 0), (721, 65, 0, 5, 1)"));
    }

    void TearDown() override
    {
        gServiceCallHook = nullptr;
        gMessageBoxHook = nullptr;
        gOnLine = false;
        gResetRequired = false;
        TablesSheetFixture::TearDown();
    }

    // The row of the grid whose column 0 holds the number.
    static int RowOf(const FlexGrid& grid, int number)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, 0).trimmed() == QString::number(number))
                return r;
        ADD_FAILURE() << "no row " << number;
        return 0;
    }

    // Picks a page in the group combo as the user does: the sheet is laid out and loaded again.
    static void ChoosePage(int group)
    {
        frmChild* sheet = ActiveSheet();
        {
            const QSignalBlocker quiet(sheet->cboGroup);
            sheet->cboGroup->setCurrentIndex(group);
        }
        gSheetModified = false;
        sheet->cboGroup_Click();
    }

    // Columns first..last of the table's rows in rowid order, joined like TableRows.
    static QStringList Columns(const QString& table, int first, int last, const QString& where = QString())
    {
        QStringList rows;
        for (const QString& row :
             QueryRows(QStringLiteral("SELECT * FROM %1 %2 ORDER BY rowid").arg(Database::QuoteIdentifier(table), where)))
            rows << row.split(QLatin1Char(',')).mid(first, last - first + 1).join(QLatin1Char(','));
        return rows;
    }
};

// ---- 840 ----------------------------------------------------------------------------------------

TEST_F(Mmc840SaveTest, PortsWithoutARecordSaveTheSheetsDefaults)
{
    // Port 602 holds a word of 40000 and a request the sheet always opens at item 90.
    Exec(QStringLiteral("INSERT INTO \"840\" (port_no, word1_hi, word1_lo, option_34, spare_35) VALUES (602, 156, 64, 1, 7)"));
    FlexGrid* grid = Open(840);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 4);
    // Left as loaded, no port gets a record and port 602 keeps its request.
    ASSERT_TRUE(Save(840));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"840\"")), 1);
    EXPECT_EQ(Columns("840", 34, 35, "WHERE port_no = 602"), QStringList{"1,7"});
    // A port without a record whose row is edited stores what its row shows.
    grid->SetTextMatrix(RowOf(*grid, 601), 5, QStringLiteral("x"));
    ASSERT_TRUE(Save(840));
    const QString defaults = QStringLiteral("<null>,<null>,<null>,<null>,255,255,255,255,255,255,<null>,x,0,0,1,1,2,0,"
                                            "23,112,35,40,255,255,48,0,0,0,0,<null>,<null>,<null>,<null>,0");
    EXPECT_EQ(Columns("840", 0, 34, "WHERE port_no = 601"), QStringList{"601," + defaults});
    EXPECT_EQ(Columns("840", 19, 20, "WHERE port_no = 602"), QStringList{"156,64"});
    EXPECT_EQ(Columns("840", 34, 35, "WHERE port_no = 602"), QStringList{"1,7"});
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"840\"")), 2);
}

TEST_F(Mmc840SaveTest, PortEditsComeBackAfterAReload)
{
    FlexGrid* grid = Open(840);
    ASSERT_NE(grid, nullptr);
    const int r = RowOf(*grid, 603);
    grid->SetTextMatrix(r, 2, QStringLiteral("10.0.0.1"));
    grid->SetTextMatrix(r, 3, QStringLiteral("00a0C9ff0B1e"));
    grid->SetTextMatrix(r, 4, QStringLiteral("Desk phone 12"));
    grid->SetTextMatrix(r, 7, Item(840, 12));
    grid->SetTextMatrix(r, 11, QStringLiteral("10000001"));
    grid->SetTextMatrix(r, 12, QStringLiteral("40000"));
    grid->SetTextMatrix(r, 14, QStringLiteral("V1.05"));
    grid->SetTextMatrix(r, 15, Item(840, 109));
    ASSERT_TRUE(Save(840));
    EXPECT_EQ(Columns("840", 1, 25, "WHERE port_no = 603"),
              QStringList{"10,0,0,1,0,160,201,255,11,30,Desk phone 12,<null>,0,2,1,1,2,129,156,64,35,40,1,5,9"});
    Load(840, 0);
    EXPECT_EQ(grid->TextMatrix(r, 3), QStringLiteral("00A0C9FF0B1E"));
    EXPECT_EQ(grid->TextMatrix(r, 12), QStringLiteral("40000"));
    EXPECT_EQ(grid->TextMatrix(r, 14), QStringLiteral("V1.05"));
    EXPECT_EQ(grid->TextMatrix(r, 15), Item(840, 109));
}

TEST_F(Mmc840SaveTest, CellsThatCannotBeStoredRefuseTheWholeSave)
{
    FlexGrid* grid = Open(840);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Save(840));
    const QStringList before = TableRows("840");
    const struct {
        int col;
        QString text;
    } cases[] = {
        {7, QStringLiteral("G.999")},   // no item text of the column
        {8, Item(840, 10)},             // an item text of another column
        {2, QStringLiteral("10.0.0")},  // no address
        {2, QStringLiteral("10.0.0.300")},
        {12, QStringLiteral("65536")},  // beyond 16 bits
        {14, QStringLiteral("Ab 12")},  // a version in no form the sheet shows
        {14, QStringLiteral("V1.5")},
    };
    for (const auto& c : cases) {
        Load(840, 0);
        grid->SetTextMatrix(RowOf(*grid, 602), c.col, c.text);
        EXPECT_FALSE(Save(840)) << c.col << " " << qPrintable(c.text);
        EXPECT_EQ(TableRows("840"), before) << c.col;
    }
}

TEST_F(Mmc840SaveTest, OlderDataVersionsLeaveTheColumnsTheyDoNotShow)
{
    // Columns the sheet of the version lacks read as blank: without the version gates their
    // blank values (1, 48, 0, Null, 0) would be stored. From 305 the request column shows
    // item 90 whatever the record holds: a request is sent once, and the row's save stores
    // the code shown.
    Exec(QStringLiteral("INSERT INTO \"840\" (port_no, option_16, option_25, option_26, ip2_1, option_34) "
                        "VALUES (601, 3, 7, 1, 9, 1)"));
    struct Case {
        int version;
        QString kept;  // option_16, option_25, option_26, ip2_1, option_34 after the save
    };
    const Case cases[] = {{205, "3,7,1,9,1"}, {219, "3,7,1,9,1"}, {302, "3,7,1,9,1"}, {304, "3,7,1,9,1"},
                          {305, "3,7,1,9,0"}};
    for (const Case& c : cases) {
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(840);
        ASSERT_NE(grid, nullptr);
        grid->SetTextMatrix(RowOf(*grid, 601), 4, QStringLiteral("Desk %1").arg(c.version));  // the row is written
        ASSERT_TRUE(Save(840)) << c.version;
        const QStringList row = TableRows("840").first().split(QLatin1Char(','));
        EXPECT_EQ(QStringList({row[16], row[25], row[26], row[30], row[34]}).join(QLatin1Char(',')), c.kept) << c.version;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840SaveTest, AnUntouchedVersionKeepsItsHexadecimalLetters)
{
    // Port 601 shows V1A.05; a save of another cell of its row, or of another port, keeps it.
    Exec(QStringLiteral("INSERT INTO \"840\" (port_no, version_hi, version_lo) VALUES (601, 26, 5), (602, 255, 7)"));
    FlexGrid* grid = Open(840);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(RowOf(*grid, 601), 14), QStringLiteral("V1A.05"));
    EXPECT_EQ(grid->TextMatrix(RowOf(*grid, 602), 14), QStringLiteral("Disconnect"));
    grid->SetTextMatrix(RowOf(*grid, 601), 4, QStringLiteral("Desk"));
    grid->SetTextMatrix(RowOf(*grid, 602), 4, QStringLiteral("Hall"));
    ASSERT_TRUE(Save(840));
    EXPECT_EQ(Columns("840", 23, 24, "WHERE port_no IN (601, 602)"), (QStringList{"26,5", "255,7"}));
    Load(840, 0);
    EXPECT_EQ(grid->TextMatrix(RowOf(*grid, 601), 14), QStringLiteral("V1A.05"));
}

// ---- 841 ----------------------------------------------------------------------------------------

TEST_F(Mmc840SaveTest, OptionsRebuildOneRecordInEitherLayout)
{
    struct Case {
        int version;
        int col;
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {205, 1, "V1.23", "123"}, {205, 1, "V1.5", "105"}, {205, 1, "", "-32768"},
        {305, 2, "V3.05", "773"}, {305, 2, "V1.5", "21"},  {305, 2, "", "-32768"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.version).arg(c.typed).toStdString());
        gDbVersion = std::int16_t(c.version);
        Exec(QStringLiteral("DELETE FROM \"841\""));
        // version_1 holds 1, so that a blank typed into its row is an edit.
        Exec(QStringLiteral("INSERT INTO \"841\" (version_1, version_6, spare_20, text_72) VALUES (1, 5, 6, 'kept')"));
        FlexGrid* grid = Open(841);
        ASSERT_NE(grid, nullptr);
        grid->SetTextMatrix(1, c.col, c.typed);
        ASSERT_TRUE(Save(841));
        ASSERT_TRUE(Save(841));
        const QStringList rows = TableRows("841");
        ASSERT_EQ(rows.size(), 1);
        const QStringList row = rows.first().split(QLatin1Char(','));
        EXPECT_EQ(row[0], c.stored);
        EXPECT_EQ(row[20], QStringLiteral("6"));
        EXPECT_EQ(row[72], QStringLiteral("kept"));
        if (c.version >= 206) {
            EXPECT_EQ(row[5], QStringLiteral("5"));
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840SaveTest, OptionVersionsKeepTheSixteenBitPatternTheyShow)
{
    // Versions with hexadecimal letters or of 0x8000 and more (negative in the field) show
    // the digits of their 16-bit pattern; left as loaded they keep their values, also in the
    // hidden row 7, while another row is saved.
    Exec(QStringLiteral("INSERT INTO \"841\" (version_1, version_2, version_3, version_7) VALUES (416, -1, 773, -28672)"));
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ((QStringList{grid->TextMatrix(1, 2), grid->TextMatrix(2, 2), grid->TextMatrix(3, 2), grid->TextMatrix(7, 2)}),
              (QStringList{"V1.A0", "VFF.FF", "V3.05", "V90.00"}));
    grid->SetTextMatrix(35, 2, QStringLiteral("7"));
    ASSERT_TRUE(Save(841));
    const QStringList kept = TableRows("841").first().split(QLatin1Char(','));
    EXPECT_EQ((QStringList{kept[0], kept[1], kept[2], kept[6], kept[15]}),
              (QStringList{"416", "-1", "773", "-28672", "7"}));

    // A version typed into row 3 is stored as the pattern the sheet shows again.
    const struct {
        const char* typed;
        const char* stored;  // nullptr: the save is refused
    } cases[] = {
        {"V3.05", "773"},     {"V1.5", "21"},     {"V1.A0", "416"},   {"V99.99", "-26215"},
        {"VFF.FF", "-1"},     {"V7F.FF", "32767"}, {"V80.01", "-32767"},
        {"V80.00", nullptr},  // the unset marker
        {"V123.45", nullptr}, {"V1.G0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(841, 0);
        const QStringList before = TableRows("841");
        grid->SetTextMatrix(3, 2, QString::fromLatin1(c.typed));
        if (!c.stored) {
            EXPECT_FALSE(Save(841));
            EXPECT_EQ(TableRows("841"), before);
            continue;
        }
        ASSERT_TRUE(Save(841));
        EXPECT_EQ(TableRows("841").first().split(QLatin1Char(','))[2], QString::fromLatin1(c.stored));
        Load(841, 0);
        const QString shown = QString::fromLatin1(c.typed) == QLatin1String("V1.5") ? QStringLiteral("V0.15")
                                                                                     : QString::fromLatin1(c.typed);
        EXPECT_EQ(grid->TextMatrix(3, 2), shown);
    }
}

TEST_F(Mmc840SaveTest, OptionRowsTakeOnlyTheItemTextsOfTheirOwnBlock)
{
    Exec(QStringLiteral("INSERT INTO \"841\" (version_1) VALUES (773)"));
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    const struct {
        int row;
        int id;  // the item text typed
        const char* stored;  // the row's column after the save; nullptr: refused
    } cases[] = {
        {52, 41, "1"}, {52, 60, nullptr}, {41, 50, "0"}, {41, 10, nullptr}, {27, 12, "2"}, {27, 22, nullptr},
        {84, 62, "2"}, {84, 0, nullptr},
    };
    const QMap<int, int> position = {{27, 14}, {41, 18}, {52, 41}, {84, 42}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("row %1 item %2").arg(c.row).arg(c.id).toStdString());
        Load(841, 0);
        const QStringList before = TableRows("841");
        grid->SetTextMatrix(c.row, 2, Item(841, c.id));
        if (!c.stored) {
            EXPECT_FALSE(Save(841));
            EXPECT_EQ(TableRows("841"), before);
        } else {
            ASSERT_TRUE(Save(841));
            EXPECT_EQ(TableRows("841").first().split(QLatin1Char(','))[position.value(c.row)], QString::fromLatin1(c.stored));
        }
    }
}

TEST_F(Mmc840SaveTest, OptionsOfANewTableAndTheNumberPair)
{
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Save(841));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"841\"")), 0);  // left as loaded: no record
    grid->SetTextMatrix(85, 2, QStringLiteral("7"));
    grid->SetTextMatrix(86, 2, QString());
    grid->SetTextMatrix(51, 2, QStringLiteral("1"));
    ASSERT_TRUE(Save(841));
    ASSERT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"841\"")), 1);
    const QStringList saved = TableRows("841").first().split(QLatin1Char(','));
    // The new record takes every row as shown: digit codes, option_18, option_21 and the
    // number lists hold the loader's values.
    EXPECT_EQ(QStringList({saved[16], saved[17], saved[18], saved[21], saved[22], saved[30]}).join(QLatin1Char(',')),
              QStringLiteral("6583,6583,1,30,23,22"));
    EXPECT_EQ(QStringList({saved[40], saved[44], saved[45]}).join(QLatin1Char(',')), QStringLiteral("128,0,0"));
}

// ---- 844 ----------------------------------------------------------------------------------------

TEST_F(Mmc840SaveTest, HandsetCodesSetTheDeviceOfTheirPorts)
{
    FlexGrid* grid = Open(844);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 5);
    grid->SetTextMatrix(RowOf(*grid, 720), 2, Item(844, 2));
    grid->SetTextMatrix(RowOf(*grid, 721), 2, QString());
    grid->SetTextMatrix(RowOf(*grid, 722), 2, Item(844, 1));  // no 9991 row
    ASSERT_TRUE(Save(844));
    // Port 723, left as loaded, gets no record.
    EXPECT_EQ(Rows("844", "port_no"), (QStringList{"720,2", "721,0", "722,1"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, device FROM \"724\" WHERE port_no >= 720 ORDER BY port_no")),
              (QStringList{"720,69", "721,65", "722,69", "723,65"}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, device FROM \"9991\" WHERE port_no >= 720 ORDER BY port_no")),
              (QStringList{"720,69", "721,65"}));
    ASSERT_TRUE(Save(844));
    EXPECT_EQ(Rows("844", "port_no"), (QStringList{"720,2", "721,0", "722,1"}));

    grid->SetTextMatrix(RowOf(*grid, 721), 2, QStringLiteral("Handset X"));
    EXPECT_FALSE(Save(844));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 721")), QStringList{"65"});
}

// ---- 846 ----------------------------------------------------------------------------------------

TEST_F(Mmc840SaveTest, PhonesSaveDefaultsAndUnsignedValues)
{
    FlexGrid* grid = Open(846);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Save(846));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"846\"")), 0);  // left as loaded: no record
    // A phone without a record whose row is edited stores what its row shows.
    grid->SetTextMatrix(RowOf(*grid, 601), 12, QStringLiteral("a"));
    ASSERT_TRUE(Save(846));
    EXPECT_EQ(Columns("846", 1, 25, "WHERE port_no = 601"),
              QStringList{"0,0,255,255,0,255,<null>,<null>,<null>,<null>,255,255,255,255,255,255,<null>,<null>,a,"
                          "0,0,0,0,255,-32768"});
    const int r = RowOf(*grid, 602);
    grid->SetTextMatrix(r, 4, QStringLiteral("1"));
    grid->SetTextMatrix(r, 13, QStringLiteral("4294967295"));
    grid->SetTextMatrix(r, 14, Item(846, 21));
    grid->SetTextMatrix(r, 15, QStringLiteral("7"));
    ASSERT_TRUE(Save(846));
    EXPECT_EQ(Columns("846", 3, 3, "WHERE port_no = 602"), QStringList{"0"});
    EXPECT_EQ(Columns("846", 20, 25, "WHERE port_no = 602"), QStringList{"255,255,255,255,1,32767"});
    grid->SetTextMatrix(r, 4, QStringLiteral("0"));  // would store -1
    EXPECT_FALSE(Save(846));
}

TEST_F(Mmc840SaveTest, PhoneNumbersTypedAreCheckedAgainstTheirFourBytes)
{
    FlexGrid* grid = Open(846);
    ASSERT_NE(grid, nullptr);
    const int r = RowOf(*grid, 601);
    const struct {
        const char* typed;
        const char* stored;  // value_20..value_23; nullptr: refused as it is typed
    } cases[] = {{"4294967295", "255,255,255,255"}, {"16777216", "1,0,0,0"}, {"4294967296", nullptr}, {"9999999999", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Load(846, 0);
        const QString before = grid->TextMatrix(r, 13);
        const int boxes = int(Boxes().size());
        TypeInto(*grid, r, 13, QString::fromLatin1(c.typed));
        if (!c.stored) {
            EXPECT_EQ(grid->TextMatrix(r, 13), before);
            ASSERT_GT(Boxes().size(), boxes);
            EXPECT_TRUE(Boxes().at(boxes).text.contains(QStringLiteral(" 4294967295 "))) << qPrintable(Boxes().at(boxes).text);
            continue;
        }
        EXPECT_EQ(grid->TextMatrix(r, 13), QString::fromLatin1(c.typed));
        EXPECT_EQ(Boxes().size(), boxes);
        ASSERT_TRUE(Save(846));
        EXPECT_EQ(Columns("846", 20, 23, "WHERE port_no = 601"), QStringList{QString::fromLatin1(c.stored)});
    }
}

// ---- 845 (a 2.xx file) --------------------------------------------------------------------------

class Mmc845SaveTest : public Mmc840SaveTest {
protected:
    void SetUp() override
    {
        Mmc840SaveTest::SetUp();
        if (HasFatalFailure())
            return;
        gDbVersion = 205;
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("old.tlm")), false));
        Exec(QStringLiteral("DELETE FROM \"845\""));
        TreeOf({845});
    }
};

TEST_F(Mmc845SaveTest, EmptyPagesStoreTheirBlankValues)
{
    FlexGrid* grid = Open(845);
    ASSERT_NE(grid, nullptr);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(845, 0, 0));
    QStringList card{"0", "<null>"};
    for (int p = 2; p <= 55; ++p)
        card << (p >= 30 && p <= 37 ? "<null>" : p == 13 ? "1" : p >= 46 && p <= 47 ? "0" : p >= 48 && p <= 51 ? "255" : "32");
    for (int p = 52; p <= 55; ++p)
        card[p] = "<null>";
    EXPECT_EQ(TableRows("845"), QStringList{card.join(QLatin1Char(','))});

    ChoosePage(3);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(845, 0, 3));
    // The page opened blank and was left so: it stores nothing. One typed value makes the
    // new record, which takes the blank values of the other rows.
    EXPECT_TRUE(Columns("845", 0, 40, "WHERE wbs_no = 3").isEmpty());
    grid->SetTextMatrix(6, 1, QStringLiteral("15"));
    ASSERT_TRUE(Save(845, 0, 3));
    QStringList station{"3", "<null>"};
    for (int p = 2; p <= 40; ++p)
        station << (p <= 13 ? "0" : p <= 19 ? "255" : p <= 39 ? "32" : "15");
    EXPECT_EQ(Columns("845", 0, 40, "WHERE wbs_no = 3"), QStringList{station.join(QLatin1Char(','))});
}

TEST_F(Mmc845SaveTest, TextsAndBytesStayInTheirColumns)
{
    Exec(QStringLiteral("INSERT INTO \"845\" (wbs_no, option_46, option_47, option_48) VALUES (0, 3, 4, 255)"));
    FlexGrid* grid = Open(845);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(9, 1), Item(8450, 40));
    grid->SetTextMatrix(1, 1, QStringLiteral("  AB  "));
    grid->SetTextMatrix(2, 1, QStringLiteral("ABCDEFGH"));  // longer than its five columns
    ASSERT_TRUE(Save(845, 0, 0));
    // The rows left as loaded keep what the record holds: the unset hidden code (13) and the
    // level 255 the sheet showed as item 40.
    EXPECT_EQ(Columns("845", 2, 13), QStringList{"65,66,32,32,32,32,65,66,67,68,69,<null>"});
    EXPECT_EQ(Columns("845", 46, 48), QStringList{"3,4,255"});

    ChoosePage(1);
    grid->SetTextMatrix(4, 1, QStringLiteral("ABC"));
    grid->SetTextMatrix(6, 1, QStringLiteral("x"));
    ASSERT_TRUE(Save(845, 0, 1));
    EXPECT_EQ(Columns("845", 14, 19, "WHERE wbs_no = 1"), QStringList{"171,192,0,0,0,0"});
    EXPECT_EQ(Columns("845", 40, 40, "WHERE wbs_no = 1"), QStringList{"0"});
}

TEST_F(Mmc845SaveTest, SavingAPageOnLineSendsTable845)
{
    QStringList calls;
    RecordServiceCalls(calls);
    FlexGrid* grid = Open(845);
    ASSERT_NE(grid, nullptr);
    gOnLine = true;
    for (int group : {0, 2}) {
        if (group != 0)
            ChoosePage(group);
        calls.clear();
        gSheetModified = true;
        ActiveSheet()->ExcutetbrChildFunction(1);
        EXPECT_TRUE(calls.contains(QStringLiteral("UploadMmcTable 155 241"))) << group << " " << qPrintable(calls.join(' '));
        EXPECT_FALSE(gSheetModified);
    }
}

// ---- 8455 ---------------------------------------------------------------------------------------

class Mmc8455SaveTest : public Mmc840SaveTest {
protected:
    // Station records of the item, as "wbs_no:option_41".
    static QStringList Stations(int item)
    {
        return QueryRows(QStringLiteral("SELECT wbs_no, option_41 FROM \"8455\" WHERE item_no = ? ORDER BY wbs_no"), {item});
    }
};

TEST_F(Mmc8455SaveTest, WlanPageOfANewFile)
{
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    for (int r : {9, 10, 11, 12, 13, 14})
        grid->SetTextMatrix(r, 2, QStringLiteral("0"));
    grid->SetTextMatrix(9, 2, QStringLiteral("1"));
    grid->SetTextMatrix(10, 2, QStringLiteral("8"));
    grid->SetTextMatrix(11, 2, QStringLiteral("13"));
    grid->SetTextMatrix(43, 2, QStringLiteral("1024"));
    grid->SetTextMatrix(44, 2, QString());
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(Columns("8455", 46, 47, "WHERE item_no = 0 AND wbs_no = 0"), QStringList{"64,132"});
    EXPECT_EQ(Columns("8455", 38, 45, "WHERE item_no = 0 AND wbs_no = 0"), QStringList{"32,32,32,32,32,32,32,32"});
    // Row 44 left blank stores its default text as a word.
    const QString second = Columns("8455", 18, 21, "WHERE item_no = 0 AND wbs_no = 1").value(0);
    EXPECT_TRUE(second.startsWith(QStringLiteral("4,0,"))) << qPrintable(second);
}

TEST_F(Mmc8455SaveTest, StationPageBytesAndChannel)
{
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    ChoosePage(4);
    grid->SetTextMatrix(124, 2, QStringLiteral("00a0C9ff0001"));
    grid->SetTextMatrix(126, 2, GetLangText(10000));
    ASSERT_TRUE(Save(8455, 0, 4));
    EXPECT_EQ(Columns("8455", 0, 1, "WHERE item_no = 1"), QStringList{"1,2"});
    EXPECT_EQ(Columns("8455", 14, 19, "WHERE item_no = 1"), QStringList{"0,160,201,255,0,1"});
    EXPECT_EQ(Columns("8455", 40, 40, "WHERE item_no = 1"), QStringList{"0"});
    grid->SetTextMatrix(124, 2, QString());
    ASSERT_TRUE(Save(8455, 0, 4));
    EXPECT_EQ(Columns("8455", 14, 19, "WHERE item_no = 1"), QStringList{"255,255,255,255,255,255"});
}

TEST_F(Mmc8455SaveTest, CommonSettingReachesEveryStationOfTheType)
{
    gSystemKind = 35;
    Exec(QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no, option_41) VALUES (1, 3, 1), (2, 3, 1)"));
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    gWbsRowsType = 2;
    grid->SetTextMatrix(29, 2, Item(8455, 51));
    grid->SetTextMatrix(30, 2, Item(8455, 64));
    ASSERT_TRUE(Save(8455));
    const QStringList stations = Stations(1);
    ASSERT_EQ(stations.size(), 24);
    for (const QString& s : stations)
        EXPECT_TRUE(s.endsWith(QStringLiteral(",4"))) << qPrintable(s);
    EXPECT_EQ(Columns("8455", 2, 13, "WHERE item_no = 1 AND wbs_no = 0"), QStringList{"0,0,0,0,0,0,0,0,255,255,255,0"});
    EXPECT_EQ(Stations(2), QStringList{"3,1"});

    gWbsRowsType = 5;
    grid->SetTextMatrix(30, 2, Item(8455, 61));
    Exec(QStringLiteral("DELETE FROM \"8455\" WHERE item_no = 1 AND wbs_no > 0"));
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(Stations(1), QStringList{"0,4"});
}

TEST_F(Mmc8455SaveTest, AWlanPageWithoutARecordComparesWithNoCommonSetting)
{
    // The common setting read from a file opened before plays no part: with no record (0, 0)
    // the page compares a changed setting with none, and the stations take it.
    gWbsRowsType = 4;
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(gWbsRowsType, 0);
    grid->SetTextMatrix(30, 2, Item(8455, 64));
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(Stations(1).size(), 24);
    EXPECT_EQ(Stations(1).value(0), QStringLiteral("0,4"));
}

TEST_F(Mmc8455SaveTest, AnUntouchedTextKeepsTheBytesItCannotShow)
{
    // Row 1 shows the bytes 0, 'A', 0 and blanks as "A" (byte 0 shows as a blank, trimmed);
    // a save of another row keeps them.
    Exec(QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no, option_2, option_3, option_4, option_5, option_6, "
                        "option_7) VALUES (0, 0, 0, 65, 0, 32, 32, 32)"));
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("A"));
    grid->SetTextMatrix(2, 2, QStringLiteral("B"));
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(Columns("8455", 2, 7, "WHERE item_no = 0 AND wbs_no = 0"), QStringList{"0,65,0,32,32,32"});
}

TEST_F(Mmc8455SaveTest, TypeChangeCountsOnlyOnceCommitted)
{
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    gWbsRowsType = 0;
    grid->SetTextMatrix(29, 2, Item(8455, 50));
    grid->SetTextMatrix(30, 2, Item(8455, 63));
    // A station record that can't be written makes the save fail.
    Exec(QStringLiteral("CREATE TRIGGER refuse AFTER INSERT ON \"8455\" WHEN NEW.wbs_no = 79 "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList before = TableRows("8455");
    EXPECT_FALSE(Save(8455));
    EXPECT_EQ(TableRows("8455"), before);
    EXPECT_EQ(gWbsType, 1);
    EXPECT_FALSE(gResetRequired);

    Exec(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(gWbsType, 0);
    EXPECT_TRUE(gResetRequired);
    EXPECT_EQ(Columns("8455", 56, 57, "WHERE item_no = 0 AND wbs_no = 0"), QStringList{"0,3"});
    EXPECT_EQ(Stations(2).size(), 80);
    EXPECT_TRUE(Stations(1).isEmpty());
}

TEST_F(Mmc8455SaveTest, AnUntouchedWlanPageKeepsTheTypeOfTheOpenData)
{
    // The type of the open data as the shell sets it on open: the country, then a stored 1.
    const struct {
        QVariant stored;  // option_56 of record (0, 0); invalid: no record
        int country;
        int type;
    } cases[] = {
        {QVariant(), 0, 1}, {QVariant(), 1, 0}, {255, 0, 1}, {255, 1, 0}, {0, 0, 1}, {1, 1, 1}, {0, 1, 0},
    };
    for (const bool onLine : {false, true}) {
        for (const auto& c : cases) {
            const QString label = QStringLiteral("stored %1, country %2, on-line %3")
                                      .arg(c.stored.isValid() ? c.stored.toString() : QStringLiteral("none"))
                                      .arg(c.country)
                                      .arg(onLine);
            Exec(QStringLiteral("DELETE FROM \"8455\""));
            if (c.stored.isValid())
                Exec(QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no, option_56) VALUES (0, 0, ?)"), {c.stored});
            gCountryId = std::uint8_t(c.country);
            gWbsType = std::uint8_t(c.type);
            gResetRequired = false;
            int asked = 0;
            gMessageBoxHook = [&asked](const MessageBoxRequest&) {
                ++asked;
                return int(QMessageBox::Yes);
            };
            FlexGrid* grid = Open(8455);
            ASSERT_NE(grid, nullptr) << qPrintable(label);
            EXPECT_EQ(grid->TextMatrix(29, 2), Item(8455, 50 + c.type)) << qPrintable(label);
            gOnLine = onLine;
            ASSERT_TRUE(Save(8455)) << qPrintable(label);
            gOnLine = false;
            EXPECT_EQ(asked, 0) << qPrintable(label);
            EXPECT_EQ(gWbsType, c.type) << qPrintable(label);
            EXPECT_FALSE(gResetRequired) << qPrintable(label);
            // Nothing is written: the stored type stays as it was (no record stays none).
            EXPECT_EQ(Columns("8455", 56, 56, "WHERE item_no = 0 AND wbs_no = 0"),
                      c.stored.isValid() ? QStringList{c.stored.toString()} : QStringList{})
                << qPrintable(label);
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
    }
}

TEST_F(Mmc8455SaveTest, OnLineTheTypeChangeIsAsked)
{
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    gOnLine = true;
    int asked = 0;
    gMessageBoxHook = [&asked](const MessageBoxRequest& box) {
        ++asked;
        EXPECT_EQ(box.text, GetLangText(28450));
        return int(QMessageBox::No);
    };
    grid->SetTextMatrix(29, 2, Item(8455, 50));
    ASSERT_TRUE(Save(8455));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(gWbsType, 1);
    EXPECT_FALSE(gResetRequired);
    EXPECT_EQ(Columns("8455", 56, 56, "WHERE item_no = 0 AND wbs_no = 0"), QStringList{"1"});
}

TEST_F(Mmc8455SaveTest, OnLineATypeChangeIsSentAndEndsTheLink)
{
    QStringList calls;
    RecordServiceCalls(calls);
    gMessageBoxHook = [](const MessageBoxRequest&) { return int(QMessageBox::Yes); };
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    gOnLine = true;
    grid->SetTextMatrix(29, 2, Item(8455, 50));
    gSheetModified = true;
    ActiveSheet()->ExcutetbrChildFunction(1);
    EXPECT_TRUE(calls.contains(QStringLiteral("UploadMmcTable 155 241"))) << qPrintable(calls.join(' '));
    EXPECT_TRUE(calls.contains(QStringLiteral("LinkOff"))) << qPrintable(calls.join(' '));
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gWbsType, 0);
}

TEST_F(Mmc8455SaveTest, AResetIsActedOnByTheSaveThatAskedForItOnly)
{
    // A type change reloads the sheet (off-line) or ends the link (on-line) once, and leaves
    // no reset behind: a later save of the SIP or a station page neither reloads the sheet
    // nor, on-line, ends the link.
    QStringList calls;
    RecordServiceCalls(calls);
    gMessageBoxHook = [](const MessageBoxRequest&) { return int(QMessageBox::Yes); };
    // The link ends last: it closes the file.
    for (const bool onLine : {false, true}) {
        SCOPED_TRACE(onLine ? "on-line" : "off-line");
        gWbsType = 1;
        FlexGrid* grid = Open(8455);
        ASSERT_NE(grid, nullptr);
        frmChild* sheet = ActiveSheet();
        gOnLine = onLine;
        calls.clear();
        grid->SetTextMatrix(29, 2, Item(8455, 50));
        gSheetModified = true;
        sheet->ExcutetbrChildFunction(1);
        EXPECT_EQ(calls.contains(QStringLiteral("LinkOff")), onLine) << qPrintable(calls.join(' '));
        EXPECT_NE(ActiveSheet(), sheet);  // loaded again, or closed with the link
        EXPECT_FALSE(gOnLine);
        EXPECT_FALSE(gResetRequired);
        if (onLine)
            break;
        for (const auto& [group, row] : {std::pair{1, 81}, std::pair{2, 121}}) {
            SCOPED_TRACE(group);
            sheet = ActiveSheet();
            ASSERT_NE(sheet, nullptr);
            ChoosePage(group);
            grid = sheet->grdForm;
            grid->SetTextMatrix(row, 2, row == 81 ? QStringLiteral("100") : QStringLiteral("10.0.0.1"));
            gSheetModified = true;
            sheet->ExcutetbrChildFunction(1);
            EXPECT_FALSE(gSheetModified);
            EXPECT_EQ(ActiveSheet(), sheet);  // not loaded again
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc8455SaveTest, ATypeChangeSavedOnAPageChangeLeavesNoResetBehind)
{
    // The WLAN page's type change is saved when the page is changed and the user says yes:
    // that save carries out its reset as Save does (off-line the sheet is opened afresh) and
    // leaves none behind, so the next save of a page, on-line, keeps the link.
    QStringList calls;
    RecordServiceCalls(calls);
    gMessageBoxHook = [](const MessageBoxRequest&) { return int(QMessageBox::Yes); };
    gWbsType = 1;
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    frmChild* sheet = ActiveSheet();
    grid->SetTextMatrix(29, 2, Item(8455, 50));
    gSheetModified = true;
    {
        const QSignalBlocker quiet(sheet->cboGroup);
        sheet->cboGroup->setCurrentIndex(1);
    }
    sheet->cboGroup_Click();
    EXPECT_EQ(gWbsType, 0);
    EXPECT_FALSE(gResetRequired);
    EXPECT_NE(ActiveSheet(), sheet);  // loaded again, as after Save

    sheet = ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    ChoosePage(1);
    gOnLine = true;
    calls.clear();
    sheet->grdForm->SetTextMatrix(81, 2, QStringLiteral("100"));
    gSheetModified = true;
    sheet->ExcutetbrChildFunction(1);
    EXPECT_FALSE(calls.contains(QStringLiteral("LinkOff"))) << qPrintable(calls.join(' '));
    EXPECT_TRUE(gOnLine);
    gOnLine = false;
}

// ---- 847, 848, 849, 8471, 8480 ----------------------------------------------------------------

TEST_F(Mmc840SaveTest, StatusKeepsOneRecord)
{
    Exec(QStringLiteral("INSERT INTO \"847\" (group_index, spare_1) VALUES (0, 9), (1, 8)"));
    FlexGrid* grid = Open(847);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(1, 1, GetLangText(10000));
    grid->SetTextMatrix(1, 2, QString());
    grid->SetTextMatrix(2, 3, Item(847, 1));
    ASSERT_TRUE(Save(847));
    // Row 1 shows the unset status as text 10000: typed again it is no edit, and the status
    // stays unset; a blank cell stores 1. The statuses left as loaded keep their unset
    // values; the requests are sent once: each shown as item 0 stores 0, the one picked its
    // code. The second record stays.
    const QString unset = QStringLiteral(",<null>");
    EXPECT_EQ(TableRows("847"), (QStringList{"0,9,0,0,1,0,0,0,0,0" + unset + ",1" + unset.repeated(6),
                                             "1,8" + unset.repeated(16)}));
    // A request stored as sent shows item 0 again; a save of another cell sends it no more.
    Exec(QStringLiteral("UPDATE \"847\" SET request_1 = 1 WHERE group_index = 0"));
    Load(847, 0);
    EXPECT_EQ(grid->TextMatrix(2, 1), Item(847, 0));
    grid->SetTextMatrix(1, 1, QString());
    ASSERT_TRUE(Save(847));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT request_1, request_3 FROM \"847\" WHERE group_index = 0")),
              QStringList{QStringLiteral("0,0")});
}

TEST_F(Mmc840SaveTest, AddressListsReplaceOnlyTheEntriesTheyShow)
{
    Exec(QStringLiteral("INSERT INTO \"848\" VALUES (0, 255, 1, 1, 1, 1), (40, 1, 9, 9, 9, 9)"));
    FlexGrid* grid = Open(848);
    ASSERT_NE(grid, nullptr);
    const int last = grid->Rows() - 2;
    grid->SetTextMatrix(2, 2, QStringLiteral("10.0.0.2"));
    grid->SetTextMatrix(3, 1, QString());
    ASSERT_TRUE(Save(848));
    // Only the edited entries are written: entry 0 keeps its code 255, no entry is added for
    // the rows left as loaded.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"848\"")), 4);
    EXPECT_GT(40, last);  // entry 40 is not on the sheet
    EXPECT_EQ(Rows("848", "\"index\"").mid(0, 3), (QStringList{"0,255,1,1,1,1", "1,0,10,0,0,2", "2,255,<null>,<null>,<null>,<null>"}));
    EXPECT_EQ(Rows("848", "\"index\"").last(), QStringLiteral("40,1,9,9,9,9"));
}

TEST_F(Mmc840SaveTest, HandsetEntriesKeepWhatTheSheetCannotShow)
{
    // Entry 0: handset 721 (3721); entry 1: handset 723, which has no number; entry 2 none.
    Exec(QStringLiteral("INSERT INTO \"8480\" (item, \"index\", entry_code, spare_3, octet_1, octet_2, octet_3, octet_4) "
                        "VALUES (0, 0, 1, 7, 10, 0, 0, 1), (0, 1, 3, NULL, NULL, NULL, NULL, NULL), "
                        "(1, 0, NULL, NULL, 0, 1, 2, 3)"));
    FlexGrid* grid = Open(8480);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 241);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("3721"));
    ASSERT_TRUE(Save(8480));
    // Left as loaded: the entries keep their records and none is added.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"8480\" WHERE item = 0")), 2);
    EXPECT_EQ(Columns("8480", 1, 7, "WHERE item = 0 AND \"index\" <= 2"),
              (QStringList{"0,1,7,10,0,0,1", "1,3,<null>,<null>,<null>,<null>,<null>"}));
    EXPECT_EQ(Columns("8480", 0, 7, "WHERE item = 1"), QStringList{"1,0,<null>,<null>,0,1,2,3"});

    grid->SetTextMatrix(3, 1, QStringLiteral("3722"));
    ASSERT_TRUE(Save(8480));
    EXPECT_EQ(Columns("8480", 2, 2, "WHERE item = 0 AND \"index\" = 2"), QStringList{"2"});
    // A station that is no handset of the tenant (an IP keyset, no station) and an address
    // that is none are refused in one box naming the cell and what its column takes.
    struct Refused {
        int col;
        QString typed;
        QString allowed;
    };
    const QString none = Item(8480, 0);
    for (const Refused& c : {Refused{1, QStringLiteral("201"), GetLangText(28480).arg(none)},
                             Refused{1, QStringLiteral("9999"), GetLangText(28480).arg(none)},
                             Refused{2, QStringLiteral("10.0.0.256"), GetLangText(28481)}}) {
        grid->SetTextMatrix(3, 1, QStringLiteral("3722"));
        grid->SetTextMatrix(3, 2, QString());
        grid->SetTextMatrix(3, c.col, c.typed);
        QStringList boxes;
        gMessageBoxHook = [&boxes](const MessageBoxRequest& box) {
            boxes << box.text;
            return int(QMessageBox::Ok);
        };
        EXPECT_FALSE(Save(8480)) << qPrintable(c.typed);
        gMessageBoxHook = nullptr;
        const QString column = grid->TextMatrix(0, c.col).simplified();
        EXPECT_EQ(boxes, QStringList{GetLangText(2547).arg(c.typed, QStringLiteral("3"), column, c.allowed)})
            << qPrintable(c.typed);
        EXPECT_EQ(Columns("8480", 2, 2, "WHERE item = 0 AND \"index\" = 2"), QStringList{"2"});
    }
    // The Mac Address page is shown only.
    EXPECT_TRUE(Save(8480, 0, 1));
}

TEST_F(Mmc840SaveTest, SelectionFlagsAndPortFlags)
{
    FlexGrid* grid = Open(8471);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(2, 1, Item(8471, 1));
    grid->SetTextMatrix(30, 1, Item(8471, 1));  // Basic WBS 3, hidden
    ASSERT_TRUE(Save(8471));
    const QStringList flags = TableRows("8471").first().split(QLatin1Char(','));
    EXPECT_EQ(flags.mid(0, 10).join(QLatin1Char(',')), QStringLiteral("255,255,255,255,255,255,0,1,0,0"));
    EXPECT_EQ(flags.indexOf(QStringLiteral("1"), 8), 36);
    EXPECT_EQ(flags.count(QStringLiteral("1")), 2);

    Exec(QStringLiteral("INSERT INTO \"849\" VALUES (0, 5, 0), (999, 1, 1)"));
    Exec(QStringLiteral("UPDATE \"724\" SET device = 25 WHERE port_no = 0"));
    grid = Open(849);
    ASSERT_NE(grid, nullptr);
    const int r = RowOf(*grid, 601);
    grid->SetTextMatrix(r, 2, Item(849, 11));
    ActiveSheet()->cboGroup->setCurrentText(Item(849, 11));
    ASSERT_TRUE(Save(849));
    // Ports 602 and 603, left as loaded, get no record.
    EXPECT_EQ(Rows("849", "port_no"), (QStringList{"0,5,1", "601,0,1", "999,1,1"}));
}

}  // namespace
}  // namespace tlm::test
