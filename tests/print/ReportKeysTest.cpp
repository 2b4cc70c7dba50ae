// The key programming report: stations in port order, three key entries to a line, the
// feature names and arguments, the ports left out.

#include "ReportRowsFixture.h"

namespace tlm::test {
namespace {

const QVariant kNull;
constexpr int kNone = -32768;

class ReportKeysTest : public ReportRowsFixture {
protected:
    void SetUp() override
    {
        ReportRowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no = 7223 AND id >= 240 AND id < 250")));
        Feature(240, QStringLiteral("LINEA"));
        Feature(241, QStringLiteral("LAST"));
    }

    static void Feature(int code, const QString& name, bool applies = true)
    {
        Insert(gSheetInfoDb, QStringLiteral("item_info"),
               {7223, code, name, applies ? AllOnes(47) : QString(47, QLatin1Char('0')), AllOnes(40), kNull,
                QStringLiteral("0000099999")});
    }
    static void Key(int port, int key, const QVariant& code, const QVariant& argument = kNone)
    {
        Row(QStringLiteral("722"), {port, key, code, argument});
    }
};

TEST_F(ReportKeysTest, EntriesOfAStationThreeToALine)
{
    Port(20, QStringLiteral("201"));
    Port(21, QStringLiteral("202"));
    Key(20, 9, 240);
    Key(20, 8, 241, 12);
    Key(20, 0, 240, kNull);
    Key(20, 1, 255, 5);
    Key(20, 2, kNull);
    Key(20, 3, 17, 21);  // DSS to the station of port 21

    const QStringList expected{
        QStringLiteral("( 201) "),
        QStringLiteral(" 01(LINEA             )     04(DSS        202    )     09(LAST       12     )     "),
        QStringLiteral(" 10(LINEA             )     "),
    };
    EXPECT_EQ(Report(722, 0, 2), expected);
}

// After the label: a full line per three keys, then the rest, or a line of one blank when
// the keys fill their lines (none programmed included).
TEST_F(ReportKeysTest, LinesByNumberOfProgrammedKeys)
{
    const QString entry = QStringLiteral("01(LINEA             )     ");
    struct Case {
        int programmed;
        int lines;        // after the label
        int lastEntries;  // entries on the last line
    };
    for (const Case c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{3, 2, 0}, Case{4, 2, 1}, Case{6, 3, 0}, Case{8, 3, 2}}) {
        SCOPED_TRACE(c.programmed);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"722\"")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
        Port(20, QStringLiteral("201"));
        for (int k = 0; k < c.programmed; ++k)
            Key(20, k, 240);
        Key(20, 20, 255);
        const QStringList lines = Report(722, 0, 2);
        ASSERT_EQ(lines.size(), 1 + c.lines);
        EXPECT_EQ(lines[0], QStringLiteral("( 201) "));
        for (int i = 1; i < c.lines; ++i)
            EXPECT_EQ(lines[i].size(), 1 + 3 * entry.size()) << qPrintable(lines[i]);
        EXPECT_EQ(lines.last().size(), 1 + c.lastEntries * entry.size()) << qPrintable(lines.last());
        EXPECT_TRUE(lines.last().startsWith(QLatin1Char(' ')));
    }
}

TEST_F(ReportKeysTest, LastApplicableFeatureNameIsPrinted)
{
    Feature(242, QStringLiteral("FIRST"));
    Feature(242, QStringLiteral("SECOND"));
    Feature(242, QStringLiteral("OTHER"), false);
    Feature(243, QStringLiteral("ABSENT"), false);
    Port(20, QStringLiteral("201"));
    Key(20, 0, 242);
    Key(20, 1, 243, 7);
    const QStringList lines = Report(722, 0, 2);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral(" 01(SECOND            )     02(           7      )     "));
}

TEST_F(ReportKeysTest, StationsInPortOrderWithoutPortsThatHaveNoStation)
{
    Port(21, QStringLiteral("202"), {}, 255);          // no device on the port
    Port(22, kNull, QStringLiteral("302"));            // a tenant-2 number only
    Port(23, QStringLiteral("   "));                   // a blank number
    Port(25, QStringLiteral("12345"));
    Port(20, QStringLiteral("  201"));
    for (int port : {25, 24, 23, 22, 21, 20})          // 24 has no row in 724
        Key(port, 0, 240);

    const QStringList lines = Report(722, 0, 2);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("(  201) "));  // the number as stored
    EXPECT_EQ(lines[2], QStringLiteral("(12345) "));
}

}  // namespace
}  // namespace tlm::test
