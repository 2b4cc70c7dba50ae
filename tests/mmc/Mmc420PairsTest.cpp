// The port-pair sheets of the digital trunks with the installed reference rows: a row a
// pair of device-24 or device-32 ports, what the loaders show and the savers write (427
// also the device type of both ports in 724 and 9991).

#include "mmc/PrintTestFixture.h"
#include "mmc/TrunkSheetFixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm::test {
namespace {

constexpr int kPair = 24;
constexpr int kPair2 = 32;

class Mmc420PairsTest : public TrunkSheetFixture {
protected:
    void SetUp() override
    {
        TrunkSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        UseSheets({425, 4251, 426, 4261, 427, 430});
        Exec(QStringLiteral("DELETE FROM \"9991\""));
        // Pairs (10, 11) numbered 205/206 and (12, 13) numbered 201/202; port 15 alone (14
        // is a station), numbered 207 in tenant 1 only.
        Port(10, kPair, "205", "305");
        Port(11, kPair, "206", "306");
        Port(12, kPair2, "201", "301");
        Port(13, kPair2, "202", QVariant());
        Port(14, 25, "2014", QVariant());
        Port(15, kPair, "207", QVariant());
    }

    // A port in 724 and in the port map 9991.
    static void Port(int port, int device, const QVariant& t1, const QVariant& t2)
    {
        Plan(port, device, t1, t2);
        Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, ?)"), {port, device});
    }
    static QStringList Rows(const QString& sql)
    {
        return QueryRows(sql);
    }
};

TEST_F(Mmc420PairsTest, PairTypesListEveryPairByItsFirstNumberAndSetTheDevicesOfItsOwnPorts)
{
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (12, 0)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (13, 0)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (30, 1)"));  // no longer a pair port
    Reopen(427);
    ASSERT_TRUE(m_grid);
    const QString type2 = Item(427, 0), type1 = Item(427, 1), none = Lang(10000);
    EXPECT_EQ(Cells(*m_grid, 0, 3),
              (QStringList{"12,201,202," + type2, "10,205,206," + type1, "15,207,," + type1}));
    Reopen(427, 1);
    ASSERT_TRUE(m_grid);
    // Sorted by the first number: numbers first, a port without one after them.
    EXPECT_EQ(Cells(*m_grid, 0, 2), (QStringList{"12,301," + none, "10,305,306", "15," + none + ","}));

    // The lone port 15 writes its own record and device only, never port 16's.
    Reopen(427);
    ASSERT_TRUE(m_grid);
    m_grid->SetTextMatrix(2, 3, type2);
    ASSERT_TRUE(Save(427));
    // Only the edited pair writes: 15, left as loaded, gets no record, and the record of
    // port 30, which the sheet does not list, stays.
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"427\" ORDER BY port_no")),
              (QStringList{"10,0", "11,0", "12,0", "13,0", "30,1"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY port_no")),
              (QStringList{"10,32", "11,32", "12,32", "13,32", "14,25", "15,24"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"9991\" ORDER BY port_no")),
              (QStringList{"10,32", "11,32", "12,32", "13,32", "14,25", "15,24"}));
}

TEST_F(Mmc420PairsTest, PairTypesWithoutARecordShowTheDeviceOfTheirPortsAndAnUnchangedSaveKeepsIt)
{
    // A new file: no 427 records; pair (12, 13) is of device 32, (10, 11) and 15 of 24.
    Reopen(427);
    ASSERT_TRUE(m_grid);
    const QString type2 = Item(427, 0), type1 = Item(427, 1);
    EXPECT_EQ(Cells(*m_grid, 0, 3),
              (QStringList{"12,201,202," + type2, "10,205,206," + type1, "15,207,," + type1}));
    ASSERT_TRUE(Save(427));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY port_no")),
              (QStringList{"10,24", "11,24", "12,32", "13,32", "14,25", "15,24"}));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM \"427\" ORDER BY port_no")).isEmpty());  // nothing written
}

TEST_F(Mmc420PairsTest, PairTypesRefuseTheSaveWhenAPortHasNoPortMapRowOrATextIsNoItem)
{
    Exec(QStringLiteral("DELETE FROM \"9991\" WHERE port_no = 11"));
    Reopen(427);
    ASSERT_TRUE(m_grid);
    EXPECT_TRUE(Save(427));  // saved as loaded: nothing to write, nothing refused
    m_grid->SetTextMatrix(2, 3, Item(427, 0));  // the pair of ports 10 and 11
    EXPECT_FALSE(Save(427));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM \"427\"")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("SELECT device FROM \"724\" WHERE port_no = 10")), QStringList{"24"});

    Exec(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (11, 24)"));
    m_grid->SetTextMatrix(1, 3, QStringLiteral("Pair 9"));
    EXPECT_FALSE(Save(427));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM \"427\"")).isEmpty());
}

TEST_F(Mmc420PairsTest, Settings425ShowTheSecondPortsRecordAndSaveTheRowIntoBoth)
{
    // Pairs of device 24: (10, 11); port 15 is odd and gets no row of its own.
    Exec(QStringLiteral("UPDATE \"724\" SET device = 24"));
    Exec(QStringLiteral("UPDATE \"724\" SET device = 25 WHERE port_no = 14"));
    Exec(QStringLiteral("INSERT INTO \"425\" (port_no, code_1, code_2, value_5, value_21, nibble_codes, clir_flag) "
                        "VALUES (11, 1, 255, 0, 0, 38, NULL)"));
    Reopen(425);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(m_grid->Rows() - m_grid->FixedRows(), 2);
    const int r = m_grid->TextMatrix(1, 0) == "10" ? 1 : 2;
    EXPECT_EQ(Cells(*m_grid, 0, 2).at(r - 1), QStringLiteral("10,205,206"));
    EXPECT_EQ(m_grid->TextMatrix(r, 3), Item(425, 1));
    EXPECT_EQ(m_grid->TextMatrix(r, 4), QString());  // 255 + 2: no item
    EXPECT_EQ(m_grid->TextMatrix(r, 7), QStringLiteral("0"));
    EXPECT_EQ(m_grid->TextMatrix(r, 23), QStringLiteral("1"));
    EXPECT_EQ(m_grid->TextMatrix(r, 24), Item(425, 36));
    EXPECT_EQ(m_grid->TextMatrix(r, 25), Item(425, 42));
    EXPECT_EQ(m_grid->TextMatrix(r, 26), Item(425, 60));
    // Pair (12, 13) has no record: the column defaults.
    EXPECT_EQ(m_grid->TextMatrix(3 - r, 7), QStringLiteral("10"));
    EXPECT_EQ(m_grid->TextMatrix(3 - r, 8), QString());

    struct Case {
        const char* low;
        const char* high;
        int stored;
    };
    for (const Case c : {Case{"", "EXTEN", 96}, Case{"EXTEN", "UNKNOWN", 6}, Case{"NATIONAL", "DATA", 34}}) {
        SCOPED_TRACE(c.stored);
        m_grid->SetTextMatrix(r, 24, QLatin1String(c.low));
        m_grid->SetTextMatrix(r, 25, QLatin1String(c.high));
        m_grid->SetTextMatrix(r, 23, QStringLiteral("1"));
        m_grid->SetTextMatrix(r, 26, QString());
        ASSERT_TRUE(Save(425));
        EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, code_1, code_2, value_21, nibble_codes, clir_flag FROM \"425\" "
                                      "WHERE port_no IN (10, 11) ORDER BY port_no")),
                  (QStringList{QStringLiteral("10,1,255,0,%1,0").arg(c.stored),
                               QStringLiteral("11,1,255,0,%1,0").arg(c.stored)}));
    }
    // A text that is no item of its column, or a number the column can't hold: nothing written.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM \"425\" ORDER BY port_no"));
    for (const auto& [col, text] : QList<std::pair<int, QString>>{{24, "DATA"}, {3, "AUTO"}, {23, "0"}, {8, "255"}}) {
        SCOPED_TRACE(col);
        Reopen(425);
        ASSERT_TRUE(m_grid);
        m_grid->SetTextMatrix(r, col, text);
        EXPECT_FALSE(Save(425));
        EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"425\" ORDER BY port_no")), before);
    }
}

TEST_F(Mmc420PairsTest, Settings425LeaveTheClirFlagAloneBeforeVersion304AndHideColumnsByCountry)
{
    Exec(QStringLiteral("UPDATE \"724\" SET device = 24 WHERE port_no IN (10, 11)"));
    Exec(QStringLiteral("INSERT INTO \"425\" (port_no, clir_flag) VALUES (10, 1)"));
    Exec(QStringLiteral("INSERT INTO \"425\" (port_no, clir_flag) VALUES (11, 1)"));
    gDbVersion = 303;
    Reopen(425);
    ASSERT_TRUE(m_grid);
    m_grid->SetTextMatrix(1, 26, QString());
    ASSERT_TRUE(Save(425));
    EXPECT_EQ(Rows(QStringLiteral("SELECT clir_flag FROM \"425\" ORDER BY port_no")), (QStringList{"1", "1"}));

    struct Case {
        int country;
        int version;
        QList<int> hidden;
    };
    // Before 304 the CLIR flag's column (26) is hidden: the data has no flag to store.
    for (const Case& c : {Case{1, 305, {25, 26}}, Case{1, 303, {25, 26}}, Case{0, 305, {21, 22, 25}},
                          Case{5, 305, {21, 22}}, Case{5, 205, {21, 22, 25, 26}}}) {
        SCOPED_TRACE(testing::Message() << "country " << c.country << " version " << c.version);
        gCountryId = c.country;
        gDbVersion = c.version;
        Reopen(425);
        ASSERT_TRUE(m_grid);
        QList<int> hidden;
        for (int col = 3; col < m_grid->Cols(); ++col)
            if (m_grid->ColWidth(col) == 0)
                hidden << col;
        EXPECT_EQ(hidden, c.hidden);
    }
}

TEST_F(Mmc420PairsTest, Settings4251ListTheDevice32PairsAndHideColumnsByKindAndCountry)
{
    Exec(QStringLiteral("INSERT INTO \"4251\" (port_no, code_3, nibble_codes) VALUES (13, 1, 38)"));
    Reopen(4251);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 2), (QStringList{"12,201,202"}));
    EXPECT_EQ(m_grid->TextMatrix(1, 5), Item(4251, 11));
    EXPECT_EQ(m_grid->TextMatrix(1, 22), Item(4251, 26));
    EXPECT_EQ(m_grid->TextMatrix(1, 23), Item(4251, 32));
    m_grid->SetTextMatrix(1, 22, QString());
    m_grid->SetTextMatrix(1, 23, QStringLiteral("EXTERN"));
    ASSERT_TRUE(Save(4251));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, code_3, nibble_codes FROM \"4251\" ORDER BY port_no")),
              (QStringList{"12,1,96", "13,1,96"}));

    struct Case {
        int kind;
        int version;
        bool lastShown;
        bool onlyFirstColumns;
    };
    gCountryId = 2;
    for (const Case c : {Case{30, 205, false, false}, Case{30, 305, false, false}, Case{31, 205, false, false},
                         Case{31, 206, true, false}, Case{17, 305, false, true}, Case{18, 305, false, true}}) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " version " << c.version);
        gSystemKind = c.kind;
        gDbVersion = c.version;
        Reopen(4251);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(m_grid->ColWidth(23) > 0, c.lastShown);
        EXPECT_EQ(m_grid->ColWidth(21), 0);
        EXPECT_EQ(m_grid->ColWidth(4) == 0, c.onlyFirstColumns);
        EXPECT_GT(m_grid->ColWidth(3), 0);
    }
}

TEST_F(Mmc420PairsTest, Entries426ShowOneEntryAPairAndReplaceThatEntryOnly)
{
    // Pairs (10, 11) device 24 and (12, 13) device 32; port 15 alone; station 14 "2014"
    // (a station destination); group 5 on kind 30 is port 677.
    Port(677, 25, "677", "1677");
    Exec(QStringLiteral("INSERT INTO \"426\" (port_no, entry_no, text_a, text_b, code_a, dest_1, dest_2, dest_type_1, "
                        "dest_type_2, code_b) VALUES (10, 2, 'AA', 'BB', 1, 14, 5, 1, 2, 255)"));
    Exec(QStringLiteral("INSERT INTO \"426\" (port_no, entry_no, text_a) VALUES (10, 0, 'Zero')"));
    Exec(QStringLiteral("INSERT INTO \"426\" (port_no, entry_no, text_a, text_b) VALUES (12, 2, 'CC', 'DD')"));
    Reopen(426);
    ASSERT_TRUE(m_grid);
    Load(426, 0, 2);
    ASSERT_EQ(m_grid->Rows() - m_grid->FixedRows(), 3);
    const auto row = [this](const char* port) {
        for (int r = m_grid->FixedRows(); r < m_grid->Rows(); ++r)
            if (m_grid->TextMatrix(r, 0) == QLatin1String(port))
                return r;
        return -1;
    };
    const int r10 = row("10"), r12 = row("12"), r15 = row("15");
    ASSERT_TRUE(r10 > 0 && r12 > 0 && r15 > 0);
    EXPECT_EQ(Cells(*m_grid, 0, 5).at(r10 - 1), QStringLiteral("10,205,206,24,AA,BB"));
    EXPECT_EQ(m_grid->TextMatrix(r10, 6), Item(426, 1));
    EXPECT_EQ(m_grid->TextMatrix(r10, 7), QStringLiteral("2014"));
    EXPECT_EQ(m_grid->TextMatrix(r10, 8), Item(426, 2));
    EXPECT_EQ(m_grid->TextMatrix(r10, 9), QStringLiteral("677"));  // group 5 + 672
    EXPECT_EQ(m_grid->TextMatrix(r10, 18), Item(426, 21));
    EXPECT_EQ(m_grid->TextMatrix(r10, 19), Item(426, 31));
    EXPECT_EQ(m_grid->ColWidth(6), 0);
    EXPECT_EQ(Cells(*m_grid, 0, 5).at(r12 - 1), QStringLiteral("12,201,202,32,,DD"));  // device 32: no text_a
    EXPECT_EQ(Cells(*m_grid, 0, 3).at(r15 - 1), QStringLiteral("15,207,,24"));

    // A number no 724 row holds is refused before the entry is touched (never stored as no
    // destination); a cleared destination stores none. A device-32 pair stores text_b only.
    const QStringList before = Rows(QStringLiteral("SELECT * FROM \"426\" ORDER BY rowid"));
    m_grid->SetTextMatrix(r10, 11, QStringLiteral("9999"));
    m_grid->SetTextMatrix(r12, 4, QStringLiteral("ignored"));
    EXPECT_FALSE(Save(426, 0, 2));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"426\" ORDER BY rowid")), before);
    // Cleared back to what it showed, the pair's row is as loaded again: its records stay.
    // The device-32 pair's edited row keeps what port 12's own record holds and the sheet
    // does not show (text_a, the unset Nulls); port 13, without a record, gets one with
    // text_b and the rest unset.
    m_grid->SetTextMatrix(r10, 11, QString());
    ASSERT_TRUE(Save(426, 0, 2));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, text_a, text_b, code_a, dest_1, dest_2, dest_3, dest_type_1, "
                                  "dest_type_2, code_b FROM \"426\" WHERE entry_no = 2 ORDER BY port_no")),
              (QStringList{"10,AA,BB,1,14,5,<null>,1,2,255",
                           "12,CC,DD,<null>,<null>,<null>,<null>,<null>,<null>,<null>",
                           "13,<null>,DD,255,-32768,-32768,-32768,255,255,255"}));  // 15, left as loaded: none
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, text_a FROM \"426\" WHERE entry_no = 0")), QStringList{"10,Zero"});

    // A type that is no item of the column is refused before the entry is touched.
    m_grid->SetTextMatrix(r10, 6, QStringLiteral("Nowhere"));
    EXPECT_FALSE(Save(426, 0, 2));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"426\" WHERE entry_no = 2")), 3);
}

TEST_F(Mmc420PairsTest, Entries4261TakeTenantOneDestinationsWhateverTheSheetsTenant)
{
    Exec(QStringLiteral("UPDATE \"724\" SET device = 24 WHERE port_no IN (12, 13)"));
    Exec(QStringLiteral("INSERT INTO \"4261\" VALUES (10, 1, 'A', 'B', 0, 14, NULL, 1)"));
    Reopen(4261);
    ASSERT_TRUE(m_grid);
    Load(4261, 1, 1);
    // Not sorted: pairs in port order; tenant-2 numbers in columns 1 and 2.
    EXPECT_EQ(Cells(*m_grid, 0, 8), (QStringList{"10,305,306,A,B,2014,," + Item(4261, 0) + "," + Item(4261, 11),
                                                 "12,301,,,,,," + Item(4261, 1) + "," + Item(4261, 11),
                                                 "15,,,,,,," + Item(4261, 1) + "," + Item(4261, 11)}));
    m_grid->SetTextMatrix(1, 6, QStringLiteral("202"));   // tenant-1 number of port 13
    m_grid->SetTextMatrix(1, 5, QStringLiteral("306"));   // a tenant-2 number only: refused
    EXPECT_FALSE(Save(4261, 1, 1));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"4261\"")), 1);
    m_grid->SetTextMatrix(1, 5, QString());                // cleared: no destination
    ASSERT_TRUE(Save(4261, 1, 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"4261\" ORDER BY port_no")),
              (QStringList{"10,1,A,B,0,-32768,13,1", "11,1,A,B,0,-32768,13,1"}));  // the edited row only
}

TEST_F(Mmc420PairsTest, Entries426And4261KeepInAnEditedRowWhatTheSheetCannotShow)
{
    // Port 50 has a number in tenant 2 only; station 14 in tenant 1 only; group 9 on kind
    // 30 is port 681, which 724 lacks, as it lacks port 99.
    Plan(50, 25, QVariant(), "3050");
    // 426 on tenant 2: port 10 destinations 14 (no tenant-2 number), group 9, port 99, and
    // a type (9) and a code (code_a 7) with no item text; port 11's own record differs.
    Exec(QStringLiteral("INSERT INTO \"426\" VALUES (10, 2, 'AA', 'BB', 7, 14, 9, 99, 200, -32768, -32768, "
                        "1, 2, 1, 9, 255, 255, 255)"));
    Exec(QStringLiteral("INSERT INTO \"426\" VALUES (11, 2, 'AA', 'BB', 1, 50, -32768, -32768, -32768, -32768, "
                        "-32768, 1, 255, 255, 255, 255, 255, 4)"));
    Reopen(426, 1);
    ASSERT_TRUE(m_grid);
    Load(426, 1, 2);
    const int r10 = RowOf(*m_grid, QStringLiteral("10"));
    ASSERT_GT(r10, 0);
    for (int c : {7, 9, 11, 13, 18})
        EXPECT_EQ(m_grid->TextMatrix(r10, c), QString()) << c;
    m_grid->SetTextMatrix(r10, 4, QStringLiteral("XY"));
    ASSERT_TRUE(Save(426, 1, 2));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"426\" ORDER BY rowid")),
              (QStringList{"10,2,XY,BB,7,14,9,99,200,-32768,-32768,1,2,1,9,255,255,255",
                           "11,2,XY,BB,1,50,-32768,-32768,-32768,-32768,-32768,1,255,255,255,255,255,4"}));

    // 4261: destinations 50 (no tenant-1 number) and 99 show blank and stay; port 11,
    // without a record, gets the one its row shows.
    Exec(QStringLiteral("INSERT INTO \"4261\" VALUES (10, 1, 'A', 'B', 0, 50, 99, 1)"));
    Reopen(4261);
    ASSERT_TRUE(m_grid);
    Load(4261, 0, 1);
    ASSERT_EQ(Cells(*m_grid, 0, 6).at(0), QStringLiteral("10,205,206,A,B,,"));
    m_grid->SetTextMatrix(1, 4, QStringLiteral("C"));
    ASSERT_TRUE(Save(4261, 0, 1));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"4261\" ORDER BY port_no")),
              (QStringList{"10,1,A,C,0,50,99,1", "11,1,A,C,0,50,99,1"}));
}

TEST_F(Mmc420PairsTest, Entries426StoreATypedDestinationByTheTypeItsRowShowsIntoBothPorts)
{
    // Pair (10, 11): the row shows port 10's record (dest 1 station 14 "2014", dest 2 group 8,
    // pilot port 680); port 11's own record holds the other type in each. Stations 16
    // "2016" and group 9 (pilot port 681) are typed through the cell's rule, which puts the
    // kind of the typed station into the type cell beside it.
    Port(16, 25, "2016", QVariant());
    Port(680, 102, "680", QVariant());
    Port(681, 102, "681", QVariant());
    struct Case {
        const char* name;
        int col;
        const char* typed;
        QStringList rows;  // port_no, dest_1, dest_2, dest_type_1, dest_type_2 of entry 0
    };
    const Case cases[] = {
        // The type cell stays as shown: both ports take the shown type with the number.
        {"station beside a shown station", 7, "2016", {"10,16,8,1,2", "11,16,14,1,1"}},
        {"group beside a shown group", 9, "681", {"10,14,9,1,2", "11,8,9,2,2"}},
        // The rule changes the type cell: both ports take the new type.
        {"group beside a shown station", 7, "681", {"10,9,8,2,2", "11,9,14,2,1"}},
        {"station beside a shown group", 9, "2016", {"10,14,16,1,1", "11,8,16,2,1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM \"426\""));
        Exec(QStringLiteral("INSERT INTO \"426\" (port_no, entry_no, text_a, text_b, code_a, dest_1, dest_2, "
                            "dest_type_1, dest_type_2, code_b) VALUES (10, 0, 'A', 'B', 1, 14, 8, 1, 2, 1)"));
        Exec(QStringLiteral("INSERT INTO \"426\" (port_no, entry_no, text_a, text_b, code_a, dest_1, dest_2, "
                            "dest_type_1, dest_type_2, code_b) VALUES (11, 0, 'A', 'B', 1, 8, 14, 2, 1, 1)"));
        Reopen(426);
        ASSERT_TRUE(m_grid);
        const int r10 = RowOf(*m_grid, QStringLiteral("10"));
        ASSERT_GT(r10, 0);
        ASSERT_EQ(m_grid->TextMatrix(r10, 7), QStringLiteral("2014"));
        ASSERT_EQ(m_grid->TextMatrix(r10, 9), QStringLiteral("680"));
        TypeInto(*m_grid, r10, c.col, QString::fromLatin1(c.typed));
        ASSERT_EQ(m_grid->TextMatrix(r10, c.col), QString::fromLatin1(c.typed));
        EXPECT_TRUE(Save(426));
        EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, dest_1, dest_2, dest_type_1, dest_type_2 FROM \"426\" "
                                      "WHERE entry_no = 0 ORDER BY port_no")),
                  c.rows);
    }
}

TEST_F(Mmc420PairsTest, PairTypesKeepAnUnsetOrUnlistedCodeAndTheDevicesOnAnUnchangedSave)
{
    // Pair (10, 11) of device 24 with codes the sheet shows no item for; (12, 13) Null.
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (10, 255)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (11, 255)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (12, NULL)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (13, 2)"));
    Exec(QStringLiteral("INSERT INTO \"427\" VALUES (15, 200)"));
    const QStringList types = Rows(QStringLiteral("SELECT * FROM \"427\" ORDER BY rowid"));
    const QStringList devices = Rows(QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY port_no"));
    const QStringList map = Rows(QStringLiteral("SELECT port_no, device FROM \"9991\" ORDER BY port_no"));
    Reopen(427);
    ASSERT_TRUE(m_grid);
    ASSERT_TRUE(Save(427));
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM \"427\" ORDER BY rowid")), types);
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY port_no")), devices);
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, device FROM \"9991\" ORDER BY port_no")), map);
}

TEST_F(Mmc420PairsTest, Ports430ShowTheirOwnRecordAndSaveTheFirstValueUpTo255)
{
    Exec(QStringLiteral("UPDATE \"724\" SET device = 30 WHERE port_no IN (10, 11)"));
    Exec(QStringLiteral("INSERT INTO \"430\" (port_no, code_1, value_5, value_22, nibble_codes) VALUES (11, 1, 255, 0, 255)"));
    Reopen(430);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(Cells(*m_grid, 0, 1), (QStringList{"10,205", "11,206"}));
    EXPECT_EQ(m_grid->TextMatrix(2, 2), Item(430, 1));
    EXPECT_EQ(m_grid->TextMatrix(2, 6), QStringLiteral("255"));
    EXPECT_EQ(m_grid->TextMatrix(2, 23), QStringLiteral("1"));
    EXPECT_EQ(m_grid->TextMatrix(1, 6), QStringLiteral("23"));  // port 10: the column defaults
    m_grid->SetTextMatrix(2, 25, QStringLiteral("EXTEN"));
    m_grid->SetTextMatrix(2, 26, QStringLiteral("UNKNOWN"));
    ASSERT_TRUE(Save(430));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, code_1, value_5, value_22, nibble_codes, clir_flag FROM \"430\" "
                                  "ORDER BY port_no")),
              (QStringList{"11,1,255,0,6,<null>"}));  // port 10 left as loaded; the flag left unset
}

TEST_F(Mmc420PairsTest, Ports430ConvertOnlyTheEditedCellsOfAStoredRecord)
{
    // Port 11's record holds values no cell of its column takes when typed: code_2 10 shows
    // the item of id 15 (its column takes 5-9), value_8 -128, and a low 4-bit code of 15
    // ("PRIVATE", id 45; its column takes 30-39).
    Exec(QStringLiteral("UPDATE \"724\" SET device = 30 WHERE port_no IN (10, 11)"));
    Exec(QStringLiteral("INSERT INTO \"430\" (port_no, code_2, value_6, value_8, nibble_codes) VALUES (11, 10, 3, -128, 127)"));
    const auto record = [] {
        return Rows(QStringLiteral("SELECT code_2, value_6, value_8, nibble_codes FROM \"430\" WHERE port_no = 11"));
    };
    Reopen(430);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(m_grid->TextMatrix(2, 0), QStringLiteral("11"));
    EXPECT_EQ(m_grid->TextMatrix(2, 3), Item(430, 15));
    EXPECT_EQ(m_grid->TextMatrix(2, 9), QString());  // -128 is beyond its byte: shown as unset
    EXPECT_EQ(m_grid->TextMatrix(2, 25), Item(430, 45));

    // An edit of another cell of the row writes that cell; the others keep what they store.
    m_grid->SetTextMatrix(2, 7, QStringLiteral("12"));
    ASSERT_TRUE(Save(430));
    EXPECT_EQ(record(), (QStringList{"10,12,-128,127"}));

    // The high 4-bit code edited: the low one keeps its stored half.
    m_grid->SetTextMatrix(2, 26, Item(430, 41));
    ASSERT_TRUE(Save(430));
    EXPECT_EQ(record(), (QStringList{"10,12,-128,31"}));

    // An edited cell is still checked: -128 typed is refused, nothing written.
    m_grid->SetTextMatrix(2, 8, QStringLiteral("-128"));
    EXPECT_FALSE(Save(430));
    EXPECT_EQ(record(), (QStringList{"10,12,-128,31"}));

    // An unset nibble byte (255) stays unset when another cell of the row is edited.
    Exec(QStringLiteral("UPDATE \"430\" SET nibble_codes = 255 WHERE port_no = 11"));
    Reopen(430);
    ASSERT_TRUE(m_grid);
    m_grid->SetTextMatrix(2, 7, QStringLiteral("11"));
    ASSERT_TRUE(Save(430));
    EXPECT_EQ(record(), (QStringList{"10,11,-128,255"}));

    // Before 304 the CLIR flag's column (27) is hidden: the data has no flag to store.
    gDbVersion = 303;
    Reopen(430);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(m_grid->ColWidth(27), 0);
}

TEST_F(Mmc420PairsTest, PreviewOfTheSheetTitlesAColumnByBothLinesOfItsHeading)
{
    Exec(QStringLiteral("UPDATE \"724\" SET device = 24"));
    Reopen(425);
    ASSERT_TRUE(m_grid);
    PrintPreview form;
    form.CopySheet(*ActiveSheet());
    std::int16_t mmc = 425;
    form.PrintForEachMMC(mmc);
    const QStringList lines = form.vpPrint.Lines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1].left(22), FillTo(QStringLiteral("  Code 1"), 20) + QStringLiteral(": "));
}

class Mmc420BitMapTest : public Mmc420PairsTest {};

TEST_F(Mmc420BitMapTest, BitMap4331ReadsAndWritesTheEntryOfTheGroupCombo)
{
    AddToTree(4331, 2);
    // A new file holds a default record of every entry; this case starts from a table without them.
    Exec(QStringLiteral("DELETE FROM \"4331\""));
    QList<QVariant> bytes{165};
    for (int k = 1; k < 25; ++k)
        bytes << (k == 24 ? QVariant() : QVariant(0));
    Exec(QStringLiteral("INSERT INTO \"4331\" VALUES (300, %1)")
             .arg(QStringList(24, QStringLiteral("?")).join(QLatin1Char(',')) + QStringLiteral(", ?")),
         SqlParams(bytes.begin(), bytes.end()));
    Reopen(4331);
    ASSERT_TRUE(m_grid);
    ASSERT_EQ(m_grid->Rows(), 201);
    const QString on = Item(4331, 1), off = Item(4331, 0);
    QStringList first;
    for (int r = 1; r <= 8; ++r)
        first << m_grid->TextMatrix(r, 1);
    EXPECT_EQ(first, (QStringList{on, off, on, off, off, on, off, on}));
    EXPECT_EQ(m_grid->TextMatrix(9, 1), off);
    EXPECT_EQ(m_grid->TextMatrix(200, 0), QStringLiteral("500"));
    EXPECT_EQ(m_grid->TextMatrix(200, 1), on);  // a Null byte: all set

    // The edited bit goes into its own byte; the Null byte nobody edited stays Null.
    m_grid->SetTextMatrix(1, 1, off);
    ASSERT_TRUE(Save(4331, 0, 0));
    EXPECT_EQ(Rows(QStringLiteral("SELECT port_no, map_byte_1, map_byte_25 FROM \"4331\"")),
              QStringList{"300,164,<null>"});

    // The all-entry shows every bit set and writes its bits into all 200 records.
    frmChild* sheet = ActiveSheet();
    ASSERT_TRUE(sheet && sheet->cboGroup);
    const int all = sheet->cboGroup->count() - 1;
    Load(4331, 0, all);
    EXPECT_EQ(m_grid->TextMatrix(2, 1), on);
    m_grid->SetTextMatrix(200, 1, off);
    ASSERT_TRUE(Save(4331, 0, all));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"4331\" WHERE map_byte_1 = 255 AND map_byte_25 = 127")), 200);
    m_grid->SetTextMatrix(3, 1, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(4331, 0, all));
}

class Mmc420PairsPrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 427")));
        Items(427, {{0, QStringLiteral("Two")}, {1, QStringLiteral("One")}});
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }
    static void Trunk(int port, const QVariant& tenant1)
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kPair, tenant1, QVariant()});
    }
};

TEST_F(Mmc420PairsPrintTest, PairTypesPrintTwoPairsALineCountingPairsLeftOut)
{
    // Pairs 201/202, (no number)/204, 203/(none), 205/206.
    const QList<std::pair<int, QVariant>> ports{{1, "201"}, {2, "202"}, {3, QVariant()}, {4, "204"},
                                                {5, "203"}, {6, QVariant()}, {7, "205"}, {8, "206"}};
    for (const auto& [port, number] : ports) {
        Trunk(port, number);
        Insert(gCustomerDb, QStringLiteral("427"), {port, port == 2 ? 0 : 255});
    }
    const QString none = GetLangText(10000);
    // The pair left out still counts: the line ends after the fourth pair.
    EXPECT_TEXT(SectionBody(427), (QStringList{"( 201: 202) " + FillTo("Two", 15) + "( 203:" + none + ") "
                                               + FillTo("One", 15) + "( 205: 206) " + FillTo("One", 15)}));
    Trunk(9, QStringLiteral("209"));
    Insert(gCustomerDb, QStringLiteral("427"), {9, 1});
    EXPECT_EQ(SectionBody(427).size(), 2);
}

TEST_F(Mmc420PairsPrintTest, Settings425PrintAPairLineAndAValueLineAColumnFromTheSecondRecord)
{
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = 425")));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = 425")));
    Items(425, {{0, "N0"}, {1, "N1"}, {5, "C5"}, {10, "C10"}, {24, "C24"}, {32, "L2"}, {36, "L6"}, {41, "H1"}, {42, "H2"}});
    Captions(425, {{6, "Code"}, {7, "1"}, {8, "Code"}, {9, "2"}, {10, "Code"}, {11, "3"}});
    Trunk(20, QStringLiteral("201"));
    Trunk(21, QStringLiteral("202"));
    Insert(gCustomerDb, QStringLiteral("425"), {20, 0}, QStringLiteral("port_no, code_1"));
    Insert(gCustomerDb, QStringLiteral("425"), {21, 1, 255, 255, 255, 7, QVariant(), 38},
           QStringLiteral("port_no, code_1, code_2, code_3, code_4, value_5, value_6, nibble_codes"));
    Insert(gCustomerDb, QStringLiteral("425"), {22}, QStringLiteral("port_no"));  // without a partner
    const auto line = [](const QString& title, const QString& value) {
        return Blanks(12) + FillTo(title, 15) + ": " + value;
    };
    const QStringList lines = SectionBody(425);
    ASSERT_EQ(lines.size(), 24);
    EXPECT_TEXT(lines.mid(0, 4), (QStringList{"( 201: 202) ", line("Code 1", "N1"), line("Code 2", "C5"),
                                              line("Code 3", "C10")}));
    EXPECT_TEXT(lines.mid(5, 2), (QStringList{line("", "7"), line("", "")}));
    EXPECT_TEXT(lines.mid(21, 3), (QStringList{line("", ""), line("", "L6"), line("", "H2")}));

    gSystemKind = 17;
    EXPECT_EQ(SectionBody(425).size(), 4);
}

}  // namespace
}  // namespace tlm::test
