// The rows a card gives its ports (each port's tenant in 803, the three fixed ports' use in
// 218 from a DLI8) on a file made as File New makes it, the cards chosen in the card sheet
// and saved: they come with the card, go with it, and stay for the ports a card keeps.

#include "mmc/NewFileFixture.h"
#include "mmc/PrintTestFixture.h"

namespace tlm::test {
namespace {

constexpr int kPriRow = 2;    // slot 2 (table slot 1)
constexpr int kTrunkRow = 3;  // slot 3
constexpr int kDli8Row = 4;   // slot 4

class CardRowsTest : public NewFileFixture {
protected:
    // How many ports of the slot (sheet row) have a tenant in 803, and how many tenant 2.
    static QString Tenants(int row)
    {
        return Rows(QStringLiteral("SELECT count(*), count(DISTINCT port_no), coalesce(sum(port_tenant = 1), 0), "
                                   "coalesce(min(port_no), -1), coalesce(max(port_no), -1) FROM \"803\" "
                                   "WHERE cabinet_no = 0 AND slot_no = %1")
                        .arg(row - 1))
            .value(0);
    }
    static QStringList FixedPortUses() { return Rows(QStringLiteral("SELECT port_no, item_code FROM \"218\" ORDER BY port_no")); }
    // The headings of the 803 section of the print file: one per slot with rows.
    static QStringList PrintedSlots()
    {
        QStringList headings;
        for (const QString& line : Section(803))
            if (line.startsWith(QLatin1Char('(')) && line.contains(QLatin1Char('-')) && !line.contains(QLatin1Char(':')))
                headings << line.trimmed();
        return headings;
    }
};

TEST_F(CardRowsTest, ACardsRowsComeAndGoWithItAndStayForThePortsItKeeps)
{
    const QStringList dli8Uses{"28|3", "29|3", "30|3"};
    struct Step {
        const char* what;
        std::vector<std::pair<int, QString>> cards;
        // count|ports|tenant-2 ports|first|last of 803 for the PRI, trunk and DLI8 slots
        const char* pri;
        const char* trunk;
        const char* dli8;
        QStringList uses;
        QStringList printed;
    };
    const Step steps[] = {
        {"cards placed",
         {{kPriRow, "PRI"}, {kTrunkRow, "DTI24"}, {kDli8Row, "DLI8"}},
         "30|30|0|0|29", "24|24|0|0|23", "8|8|0|0|7", dli8Uses,
         {"(CAB1-SLOT2)", "(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        // (Port 5 of the trunk card is given tenant 2 between these steps.)
        {"PRI taken away", {{kPriRow, "None"}}, "0|0|0|-1|-1", "24|24|1|0|23", "8|8|0|0|7", dli8Uses,
         {"(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        {"DTI24 to DTI30", {{kTrunkRow, "DTI30"}}, "0|0|0|-1|-1", "30|30|1|0|29", "8|8|0|0|7", dli8Uses,
         {"(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        {"DTI30 back to DTI24", {{kTrunkRow, "DTI24"}}, "0|0|0|-1|-1", "24|24|1|0|23", "8|8|0|0|7", dli8Uses,
         {"(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        {"DLI8 to DLI16", {{kDli8Row, "DLI16"}}, "0|0|0|-1|-1", "24|24|1|0|23", "16|16|0|0|15", {},
         {"(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        {"DLI8 again", {{kDli8Row, "DLI8"}}, "0|0|0|-1|-1", "24|24|1|0|23", "8|8|0|0|7", dli8Uses,
         {"(CAB1-SLOT3)", "(CAB1-SLOT4)"}},
        {"DLI8 taken away", {{kDli8Row, "None"}}, "0|0|0|-1|-1", "24|24|1|0|23", "0|0|0|-1|-1", {},
         {"(CAB1-SLOT3)"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(SaveCards(step.cards));
        EXPECT_TEXT(Tenants(kPriRow), QString::fromLatin1(step.pri));
        EXPECT_TEXT(Tenants(kTrunkRow), QString::fromLatin1(step.trunk));
        EXPECT_TEXT(Tenants(kDli8Row), QString::fromLatin1(step.dli8));
        EXPECT_TEXT(FixedPortUses(), step.uses);
        EXPECT_TEXT(PrintedSlots(), step.printed);
        if (&step == &steps[0])
            ASSERT_TRUE(gCustomerDb.Execute(
                QStringLiteral("UPDATE \"803\" SET port_tenant = 1 WHERE cabinet_no = 0 AND slot_no = 2 AND port_no = 5")));
    }
    EXPECT_TEXT(Rows(QStringLiteral("SELECT port_tenant FROM \"803\" WHERE slot_no = 2 AND port_no = 5")), QStringList{"1"});
}

// A card save that fails takes nothing away: the card, its ports' rows and the fixed
// ports' use stay as they were.
TEST_F(CardRowsTest, AFailedSaveTakesNothingAway)
{
    ASSERT_TRUE(SaveCards({{kPriRow, "PRI"}, {kDli8Row, "DLI8"}}));
    // The last port of the PRI refuses to go: the fixed ports' rows went before it.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE DELETE ON \"803\" WHEN OLD.port_no = 29 BEGIN SELECT RAISE(ABORT, 'x'); END")));
    EXPECT_FALSE(SaveCards({{kPriRow, "None"}, {kDli8Row, "None"}}));
    EXPECT_TEXT(Rows(QStringLiteral("SELECT card_id FROM \"999\" WHERE cabinet_no = 0 AND slot_no IN (1, 3) ORDER BY slot_no")),
                (QStringList{"8", "3"}));
    EXPECT_TEXT(Tenants(kPriRow), QStringLiteral("30|30|0|0|29"));
    EXPECT_TEXT(Tenants(kDli8Row), QStringLiteral("8|8|0|0|7"));
    EXPECT_TEXT(FixedPortUses(), (QStringList{"28|3", "29|3", "30|3"}));
}

}  // namespace
}  // namespace tlm::test
