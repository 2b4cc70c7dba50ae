// The system speed dial, authorisation code and account code reports.

#include "ReportRowsFixture.h"

namespace tlm::test {
namespace {

const QVariant kNull;
constexpr int kNone = -32768;

class ReportSpeedDialTest : public ReportRowsFixture {
protected:
    void SetUp() override
    {
        ReportRowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        Caption(606, 301, QStringLiteral("Speed"));
        Caption(707, 1, QStringLiteral("Code"));
        Caption(707, 2, QStringLiteral("Class"));
    }
};

// The first line: the system's count from its own row, 200 when the row is missing or
// unset. A table of the system row alone prints nothing more.
TEST_F(ReportSpeedDialTest, SystemCount)
{
    struct Case {
        int systemKind;
        int port;
        QVariant blocks;
        const char* first;
    };
    const Case cases[] = {
        {34, 9999, 30, "Speed = 300"},
        {5, 9999, 30, "Speed = 200"},  // kinds below 30 have the system row at 999
        {5, 999, 30, "Speed = 300"},
        {31, 999, 30, "Speed = 200"},
        {5, 999, 255, "Speed = 200"},
        {5, 999, kNull, "Speed = 200"},
        {5, 999, 0, "Speed = 0"},
        {5, 999, 300, "Speed = 200"},  // beyond the byte: unset, as 606 reads it
        {5, 999, -1, "Speed = 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"606\"")));
        gSystemKind = std::uint8_t(c.systemKind);
        Row(QStringLiteral("606"), {c.port, c.blocks});
        EXPECT_EQ(Report(606, 3, 10), QStringList{QString::fromLatin1(c.first)});
    }
}

TEST_F(ReportSpeedDialTest, StationsSixToALine)
{
    gSystemKind = 34;
    for (int port = 1; port <= 7; ++port)
        Port(port, QString::number(200 + port));
    Port(9, QStringLiteral(" "));
    const QString table = QStringLiteral("606");
    Row(table, {1, 2});
    Row(table, {2, 2});
    Row(table, {9999, 25});
    Row(table, {8, 2});  // no row in 724
    Row(table, {9, 2});  // a blank number
    Row(table, {3, 255});
    Row(table, {4, 12});  // beyond what 606's cell takes: no blocks of its own
    Row(table, {5, kNull});
    Row(table, {6, 0});
    Row(table, {7, 2});
    const QStringList expected{
        QStringLiteral("Speed = 250"),
        QStringLiteral("( 201) 20   ( 202) 20   ( 203) 10   ( 204) 10   ( 205) 10   ( 206) 0    "),
        QStringLiteral("( 207) 20   "),
    };
    EXPECT_EQ(Report(606, 3, 10), expected);
}

// The codes are secrets: a stored code prints as the mark, a blank one as blanks.
TEST_F(ReportSpeedDialTest, AuthorisationCodesByTenant)
{
    const QString table = QStringLiteral("707");
    Row(table, {1, 0, kNull, 4});
    Row(table, {kNone, 0, QStringLiteral("9999"), 1});
    Row(table, {0, 0, QStringLiteral(" 1234 "), kNull});
    Row(table, {2, 0, QStringLiteral("55"), 255});
    const QStringList expected{
        QStringLiteral("(Tenant1) "),
        QStringLiteral("(1  ) Code : ****           Class : 1"),
        QStringLiteral("(2  ) Code :                Class : 5"),
        QStringLiteral("(3  ) Code : ****           Class : 1"),
        QStringLiteral("(Tenant2) No corresponding data."),
    };
    EXPECT_EQ(Report(707, 3, 11), expected);
}

TEST_F(ReportSpeedDialTest, AccountCodesFourToALineCountedPerTenant)
{
    const QString table = QStringLiteral("708");
    for (int entry = 0; entry < 5; ++entry)
        Row(table, {entry, 0, QStringLiteral("A%1").arg(entry + 1)});
    Row(table, {5, 0, QStringLiteral("  ")});
    Row(table, {6, 0, kNull});
    Row(table, {kNone, 0, QStringLiteral("X")});
    for (int entry = 0; entry < 3; ++entry)
        Row(table, {entry, 1, QStringLiteral("B%1").arg(entry + 1)});

    auto entry = [](int n, const QString& code) {
        return QStringLiteral("(%1) ").arg(n, -3) + code.leftJustified(17);
    };
    const QStringList expected{
        QStringLiteral("(Tenant1) "),
        entry(1, QStringLiteral("A1")) + entry(2, QStringLiteral("A2")) + entry(3, QStringLiteral("A3"))
            + entry(4, QStringLiteral("A4")),
        entry(5, QStringLiteral("A5")),
        QStringLiteral("(Tenant2) "),
        entry(1, QStringLiteral("B1")) + entry(2, QStringLiteral("B2")) + entry(3, QStringLiteral("B3")),
    };
    EXPECT_EQ(Report(708, 3, 12), expected);
    EXPECT_EQ(expected[2], QStringLiteral("(5  ) A5               "));
}

TEST_F(ReportSpeedDialTest, AccountCodesOfATenantWithoutCodes)
{
    Row(QStringLiteral("708"), {0, 1, QStringLiteral(" ")});
    const QStringList expected{
        QStringLiteral("(Tenant1) No corresponding data."),
        QStringLiteral("(Tenant2) "),
    };
    EXPECT_EQ(Report(708, 3, 12), expected);
}

}  // namespace
}  // namespace tlm::test
