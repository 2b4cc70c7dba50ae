// The sheets of MMC 610-616 opened as the tree opens them on a new file, on the small
// numbering plan of StationPlanFixture (ports 0-3: 201/301, 202/302, 203/-, -/304), edited
// and saved through the dispatchers, and loaded again.

#include "mmc/StationPlanFixture.h"

#include "core/mduLogic.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class Mmc610SheetsTest : public StationPlanFixture {
protected:
    void SetUp() override
    {
        StationPlanFixture::SetUp();
        if (HasFatalFailure())
            return;
        SetUpPlan({610, 611, 612, 614, 615, 616});
    }

    // The data row whose station number (column 1) is the number.
    static int StationRow(const FlexGrid& grid, const QString& number)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            if (TrimBlanks(grid.TextMatrix(r, 1)) == number)
                return r;
        }
        ADD_FAILURE() << "no row of station " << number.toStdString();
        return -1;
    }

    static QStringList StationRows(int mmc)
    {
        return QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY port_no").arg(mmc));
    }

    // A 615 record as text: group, seq, option, count, then the members up to the last set
    // one (-32768 and Null left out at the end).
    static QStringList MemberRecords(const QString& where = QStringLiteral("1 = 1"))
    {
        QStringList records;
        for (QString row : QueryRows(QStringLiteral("SELECT * FROM \"615\" WHERE %1 ORDER BY group_no, seq_no").arg(where))) {
            while (row.endsWith(QLatin1String(",-32768")) || row.endsWith(QLatin1String(",<null>")))
                row.chop(7);
            records << row;
        }
        return records;
    }

    static QString Members(int group)
    {
        return MemberRecords(QStringLiteral("group_no = %1").arg(group)).join(QLatin1Char('|'));
    }
};

TEST_F(Mmc610SheetsTest, EntriesReplaceOnlyTheTenantsListedEntries)
{
    Exec(QStringLiteral("DELETE FROM \"610\""));
    Exec(QStringLiteral("INSERT INTO \"610\" VALUES (0, 8, 'Hello', 5), (0, 60, 'Far', 1), (1, 0, 'Other', 7), "
                        "(0, 3, '  ', 255)"));
    FlexGrid* grid = Open(610);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 51);
    EXPECT_EQ(Cells(*grid, 9, 0, 2), (QStringList{"9", "Hello", "5"}));
    EXPECT_EQ(Cells(*grid, 4, 0, 2), (QStringList{"4", "", ""}));
    EXPECT_EQ(Cells(*grid, 50, 0, 2), (QStringList{"50", "", ""}));

    // Unchanged: nothing is written, the blank text of entry 3 included; no row is added for
    // an entry without one.
    const QStringList loaded = TableRows(QStringLiteral("610"));
    ASSERT_TRUE(Save(610));
    EXPECT_EQ(TableRows(QStringLiteral("610")), loaded);

    // Typed: the text stops at 11 bytes; a value takes 0-254.
    TypeInto(*grid, 2, 1, QStringLiteral("Reception desk"));
    TypeInto(*grid, 2, 2, QStringLiteral("254"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("Reception d"));
    ASSERT_TRUE(Save(610));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"610\" WHERE tenant_no = 0 AND entry_no = 1")),
              QStringList{"0,1,Reception d,254"});

    // Values the column can't hold are refused before any write; a longer text is cut.
    const QStringList before = TableRows(QStringLiteral("610"));
    for (const char* value : {"255", "x1"}) {
        grid->SetTextMatrix(9, 2, QLatin1String(value));
        EXPECT_FALSE(Save(610)) << value;
        EXPECT_EQ(TableRows(QStringLiteral("610")), before) << value;
    }
    grid->SetTextMatrix(9, 2, QStringLiteral("0"));
    grid->SetTextMatrix(9, 1, QStringLiteral(" Twelve chars! "));
    ASSERT_TRUE(Save(610));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"610\" WHERE tenant_no = 0 AND entry_no = 8")),
              QStringList{"0,8,Twelve char,0"});

    // All blank: the entries the user emptied become (Null, 255) in their records; entry 3,
    // blank already, keeps its stored text; entry 60 and the other tenant stay.
    for (int r = 1; r < grid->Rows(); ++r) {
        grid->SetTextMatrix(r, 1, QString());
        grid->SetTextMatrix(r, 2, QString());
    }
    ASSERT_TRUE(Save(610));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"610\" WHERE tenant_no = 0 AND entry_no < 50 "
                                   "AND entry_text IS NULL AND entry_value = 255")),
              2);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"610\" WHERE entry_no IN (3, 60) OR tenant_no = 1 "
                                       "ORDER BY tenant_no, entry_no")),
              (QStringList{"0,3,  ,255", "0,60,Far,1", "1,0,Other,7"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"610\"")), 5);
    Load(610, 0);
    EXPECT_EQ(Cells(*grid, 9, 0, 2), (QStringList{"9", "", ""}));
}

TEST_F(Mmc610SheetsTest, AssignmentsShowItemTextsAndKeepACodeWithoutText)
{
    for (int mmc : {611, 612}) {
        SCOPED_TRACE(mmc);
        const QString table = QString::number(mmc);
        Exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (0, 1), (1, 7), (3, 1)").arg(table));
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Rows(), 4);  // ports 0-2 have tenant-1 numbers
        EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "201"), 2), QStringLiteral("Assigned"));
        EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "202"), 2), QString());  // code 7 has no text
        EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "203"), 2), QStringLiteral("Not Assigned"));
        ASSERT_TRUE(Save(mmc));  // unchanged: the port without a record gets none
        EXPECT_EQ(StationRows(mmc), (QStringList{"0,1", "1,7", "3,1"}));

        TypeInto(*grid, StationRow(*grid, "203"), 2, QStringLiteral("Assigned"));
        grid->SetTextMatrix(StationRow(*grid, "201"), 2, QString());
        ASSERT_TRUE(Save(mmc));
        EXPECT_EQ(StationRows(mmc), (QStringList{"0,0", "1,7", "2,1", "3,1"}));

        grid->SetTextMatrix(StationRow(*grid, "201"), 2, QStringLiteral("Asigned"));
        EXPECT_FALSE(Save(mmc));
        EXPECT_EQ(StationRows(mmc), (QStringList{"0,0", "1,7", "2,1", "3,1"}));
        CloseAllSheets();
    }
}

TEST_F(Mmc610SheetsTest, PortNumbersShowFromOneOnBothPages)
{
    Exec(QStringLiteral("DELETE FROM \"614\""));
    Exec(QStringLiteral("INSERT INTO \"614\" VALUES (0, 299), (1, -32768), (3, 4)"));
    FlexGrid* grid = Open(614);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    ASSERT_TRUE(sheet && sheet->cboGroup);
    EXPECT_EQ(sheet->cboGroup->count(), 2);
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "201"), 2), QStringLiteral("300"));
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "202"), 2), QString());
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "203"), 2), QString());
    ASSERT_TRUE(Save(614));  // unchanged: the port without a record gets none
    EXPECT_EQ(StationRows(614), (QStringList{"0,299", "1,-32768", "3,4"}));

    TypeInto(*grid, StationRow(*grid, "202"), 2, QStringLiteral("1"));
    grid->SetTextMatrix(StationRow(*grid, "201"), 2, QString());
    ASSERT_TRUE(Save(614));
    EXPECT_EQ(StationRows(614), (QStringList{"0,-32768", "1,0", "3,4"}));
    // 0 would store -1: refused.
    grid->SetTextMatrix(StationRow(*grid, "203"), 2, QStringLiteral("0"));
    EXPECT_FALSE(Save(614));
    EXPECT_EQ(StationRows(614), (QStringList{"0,-32768", "1,0", "3,4"}));

    // The second page lists the ports of its own line type and stores the same column.
    grid->SetTextMatrix(StationRow(*grid, "203"), 2, QString());
    Load(614, 0, 1);
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "202"), 2), QStringLiteral("1"));
}

TEST_F(Mmc610SheetsTest, ReferencesKeepAPortWithoutANumberInTheTenant)
{
    Exec(QStringLiteral("DELETE FROM \"616\""));
    // Port 0 refers to port 3 (numbered only in tenant 2), port 1 to port 2.
    Exec(QStringLiteral("INSERT INTO \"616\" VALUES (0, 3), (1, 2)"));
    FlexGrid* grid = Open(616);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "201"), 2), QString());
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "202"), 2), QStringLiteral("203"));
    ASSERT_TRUE(Save(616));  // unchanged: the port without a record gets none
    EXPECT_EQ(StationRows(616), (QStringList{"0,3", "1,2"}));

    grid->SetTextMatrix(StationRow(*grid, "203"), 2, QStringLiteral("201"));
    ASSERT_TRUE(Save(616));
    EXPECT_EQ(StationRows(616), (QStringList{"0,3", "1,2", "2,0"}));
    // A number only the other tenant has is refused before any write.
    grid->SetTextMatrix(StationRow(*grid, "202"), 2, QStringLiteral(" 304 "));
    EXPECT_FALSE(Save(616));
    EXPECT_EQ(StationRows(616), (QStringList{"0,3", "1,2", "2,0"}));
    grid->SetTextMatrix(StationRow(*grid, "202"), 2, QString());
    ASSERT_TRUE(Save(616));
    EXPECT_EQ(StationRows(616), (QStringList{"0,3", "1,-32768", "2,0"}));

    // Tenant 2 shows and stores by the tenant-2 numbers.
    Load(616, 1);
    EXPECT_EQ(grid->TextMatrix(StationRow(*grid, "301"), 2), QStringLiteral("304"));
    grid->SetTextMatrix(StationRow(*grid, "304"), 2, QStringLiteral("302"));
    ASSERT_TRUE(Save(616, 1));
    EXPECT_EQ(StationRows(616), (QStringList{"0,3", "1,-32768", "2,0", "3,1"}));
}

TEST_F(Mmc610SheetsTest, MembersLoadFromTheirRecordsAndAnUnchangedSaveKeepsThem)
{
    Exec(QStringLiteral("DELETE FROM \"615\""));
    // Group 0: members 201, (port 3: tenant 2 only), 202, and member 225 in record 7.
    Exec(QStringLiteral("INSERT INTO \"615\" (group_no, seq_no, group_option, member_count, member_port_1, "
                        "member_port_2, member_port_3) VALUES (0, 0, 1, 4, 0, 3, 1)"));
    Exec(QStringLiteral("INSERT INTO \"615\" (group_no, seq_no, group_option, member_count, member_port_1) "
                        "VALUES (0, 7, 1, 4, 2)"));
    // A group beyond the sheet's columns.
    Exec(QStringLiteral("INSERT INTO \"615\" (group_no, seq_no, group_option, member_count, member_port_1) "
                        "VALUES (12, 0, 0, 1, 2)"));
    FlexGrid* grid = Open(615);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 242);
    ASSERT_EQ(grid->Cols(), 11);
    EXPECT_EQ(grid->TextMatrix(241, 0), QStringLiteral("Member240"));
    EXPECT_EQ(Cells(*grid, 1, 1, 2), (QStringList{"Enable", "Disable"}));
    EXPECT_EQ(Cells(*grid, 2, 1, 1) + Cells(*grid, 3, 1, 1) + Cells(*grid, 4, 1, 1) + Cells(*grid, 34, 1, 1)
                  + Cells(*grid, 226, 1, 1),
              (QStringList{"201", "", "202", "", "203"}));
    EXPECT_EQ(grid->TextMatrix(2, 2), QString());

    // An unchanged save writes nothing: the records stay as stored.
    const QStringList stored{"0,0,1,4,0,3,1", "0,7,1,4,2", "12,0,0,1,2"};
    ASSERT_TRUE(Save(615));
    EXPECT_EQ(MemberRecords(), stored);
    // An edited member list: the blank member kept, the list closed up (member 225 moves
    // to place 5, record 7 goes), group 12 untouched.
    grid->SetTextMatrix(5, 1, QStringLiteral("202"));
    ASSERT_TRUE(Save(615));
    EXPECT_EQ(MemberRecords(), (QStringList{"0,0,1,5,0,3,1,1,2", "12,0,0,1,2"}));
    ASSERT_TRUE(Save(615));
    EXPECT_EQ(MemberRecords(), (QStringList{"0,0,1,5,0,3,1,1,2", "12,0,0,1,2"}));
}

TEST_F(Mmc610SheetsTest, MemberSaveCountsEveryMemberInRecordsOf32)
{
    Exec(QStringLiteral("DELETE FROM \"615\""));
    FlexGrid* grid = Open(615);
    ASSERT_TRUE(grid);
    const QStringList numbers{"201", "202", "203"};
    const auto fill = [&](int col, int first, int count) {
        for (int n = 0; n < count; ++n)
            grid->SetTextMatrix(first + n, col, numbers[n % 3]);
    };
    fill(1, 2, 33);    // group 0: 33 members
    fill(2, 2, 240);   // group 1: 240 members
    fill(3, 3, 2);     // group 2: Member1 blank, Member2 and Member3 filled
    grid->SetTextMatrix(1, 1, QStringLiteral("Enable"));
    grid->SetTextMatrix(1, 4, QStringLiteral("Enable"));  // group 3: an option, no member
    ASSERT_TRUE(Save(615));

    const QString record0 = QStringLiteral("0,0,1,33,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1,2,0,1");
    EXPECT_EQ(Members(0), record0 + QStringLiteral("|0,1,1,33,2"));
    const QStringList group1 = MemberRecords(QStringLiteral("group_no = 1"));
    ASSERT_EQ(group1.size(), 8);
    for (int s = 0; s < 8; ++s)
        EXPECT_TRUE(group1[s].startsWith(QStringLiteral("1,%1,0,240,").arg(s))) << group1[s].toStdString();
    EXPECT_EQ(group1[7].count(QLatin1Char(',')), 4 + 15);  // record 7 holds 16 members
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"615\" WHERE group_no = 1 AND seq_no = 7 "
                                   "AND member_port_16 IS NOT NULL AND member_port_17 IS NULL")),
              1);
    EXPECT_EQ(Members(2), QStringLiteral("2,0,0,2,0,1"));
    EXPECT_EQ(Members(3), QString());

    // A number no port has in tenant 1 is refused before any write.
    const QStringList before = TableRows(QStringLiteral("615"));
    grid->SetTextMatrix(5, 3, QStringLiteral("304"));
    EXPECT_FALSE(Save(615));
    EXPECT_EQ(TableRows(QStringLiteral("615")), before);

    // Emptied: no record at all.
    for (int c = 1; c < grid->Cols(); ++c) {
        for (int r = 2; r < grid->Rows(); ++r)
            grid->SetTextMatrix(r, c, QString());
    }
    ASSERT_TRUE(Save(615));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"615\"")), 0);
}

}  // namespace
}  // namespace tlm::test
