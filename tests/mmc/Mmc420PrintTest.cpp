// The print-file sections of the digital trunk tables 420-437, compared as exact lines.

#include "mmc/PrintTestFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

constexpr int kTrunkDevice = 24;

class Mmc420PrintTest : public PrintFileFixture {
protected:
    void SetUp() override
    {
        PrintFileFixture::SetUp();
        if (HasFatalFailure())
            return;
        gSystemKind = 30;
        Database reference;
        ASSERT_TRUE(reference.Open(gSheetInfoDb.Path()));
        for (int mmc = 420; mmc <= 437; ++mmc) {
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM item_english WHERE mmc_no = ?"), {mmc}));
            ASSERT_TRUE(reference.Execute(QStringLiteral("DELETE FROM mmc_text WHERE mmc_no = ?"), {mmc}));
            Items(mmc, {{0, QStringLiteral("Off")}, {1, QStringLiteral("On")}, {4, QStringLiteral("Dflt")}});
        }
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\"")));
    }

    static void Trunk(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, kTrunkDevice, tenant1, tenant2});
    }
    static void Row(int mmc, const QVariantList& values)
    {
        Insert(gCustomerDb, QString::number(mmc), values);
    }
    static QStringList Expect(int mmc, const QStringList& lines)
    {
        return QStringList{QStringLiteral("[ MMC %1 ]").arg(mmc)} + lines + QStringList{"", "", ""};
    }
};

TEST_F(Mmc420PrintTest, PortValueLinesShowEachNumberedPortWithItsValues)
{
    Trunk(1, QStringLiteral("23"));
    Trunk(2, QVariant(), QStringLiteral("802"));  // tenant 2 only: not printed
    Row(421, {1, 0, 255, 2, QVariant(), 0, 0});
    Row(421, {2, 0, 0, 0, 0, 0, 0});
    Row(421, {3, 0, 0, 0, 0, 0, 0});  // no 724 row: no number, not printed
    EXPECT_TEXT(Section(421), Expect(421, {"(  23) (1)1    (2)1    (3)3    (4)1    (5)1    (6)1    "}));
    gSystemKind = 17;
    EXPECT_TEXT(Section(421), Expect(421, {"(  23) (1)1    (2)1    "}));

    Row(422, {1, 1, 255, 0, 1, 0, 0, 0, QVariant()});
    EXPECT_TEXT(Section(422),
                Expect(422, {"(  23) (1)On   (2)Off  (3)Off  (4)On   (5)Off  (6)Off  (7)Off  (8)Off  "}));
}

TEST_F(Mmc420PrintTest, FlowingSectionsPutTheirPortsKToALine)
{
    // 434: seven entries of 10 a line; 435 and 437: five of 14.
    for (int port = 0; port < 9; ++port) {
        Trunk(port, QString::number(21 + port));
        Row(434, {port, port == 2 ? 5 : 255});
        if (port < 7) {
            Row(435, {port, port == 0 ? 1 : QVariant()});
            Row(437, {port, port == 1 ? QStringLiteral(" AB ") : QString()});
        }
    }
    const auto entry = [](int number, const QString& value, int width) {
        return FillTo(QStringLiteral("(  %1) ").arg(number) + value, width);
    };
    QString first, second;
    for (int i = 0; i < 9; ++i)
        (i < 7 ? first : second) += entry(21 + i, i == 2 ? QStringLiteral("5") : QString(), 10);
    EXPECT_TEXT(Section(434), Expect(434, {first, second}));
    EXPECT_TEXT(entry(23, "5", 10), QStringLiteral("(  23) 5  "));

    first.clear();
    second.clear();
    for (int i = 0; i < 7; ++i)
        (i < 5 ? first : second) += entry(21 + i, i == 0 ? QStringLiteral("On") : QStringLiteral("Dflt"), 14);
    EXPECT_TEXT(Section(435), Expect(435, {first, second}));

    first.clear();
    second.clear();
    for (int i = 0; i < 7; ++i)
        (i < 5 ? first : second) += entry(21 + i, i == 1 ? QStringLiteral("AB") : QString(), 14);
    EXPECT_TEXT(Section(437), Expect(437, {first, second}));
}

TEST_F(Mmc420PrintTest, Settings436TakeThreeLinesAPort)
{
    Trunk(7, QStringLiteral("707"));
    for (int i = 2; i <= 8; ++i)
        Caption(436, i, QStringLiteral("S%1").arg(i - 1));
    Row(436, {7, 1, 0, 255, 1, QVariant(), 0, 1});
    const auto cell = [](int i, const char* value) {
        return FillTo(FillTo(QStringLiteral("S%1").arg(i), 13) + ": " + value, 20);
    };
    EXPECT_TEXT(Section(436), Expect(436, {"( 707) " + cell(1, "On") + cell(2, "Off") + cell(3, "Off"),
                                           Blanks(7) + cell(4, "On") + cell(5, "Off") + cell(6, "Off"),
                                           Blanks(7) + cell(7, "On")}));
}

TEST_F(Mmc420PrintTest, MmcsWithoutACaseWriteOnlyTheirFrame)
{
    Row(432, {1, 2, 3, 4, 5, 1});
    EXPECT_TEXT(Section(432), Expect(432, {}));
}

}  // namespace
}  // namespace tlm::test
