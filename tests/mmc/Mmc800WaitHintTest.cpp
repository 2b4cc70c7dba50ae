// The sheets of MMC 800-999 whose rows another sheet gives (cards placed in 999, ports
// numbered in 724) say which one to set first while they list nothing, on a file as File New
// makes it; once they list rows their own hint line is back.

#include "harness/SheetHarness.h"

#include <QLabel>

namespace tlm::test {
namespace {

class Mmc800WaitHintTest : public SheetHarness {
protected:
    // The hint line of the sheet, opened from the tree; "" when it is not shown.
    QString HintOf(int mmc)
    {
        frmChild* sheet = OpenMmc(mmc);
        EXPECT_NE(sheet, nullptr) << mmc;
        const QString hint = sheet && sheet->lblInfo->isVisibleTo(sheet) ? sheet->lblInfo->text() : QString();
        CloseSheets();
        return hint;
    }
};

TEST_F(Mmc800WaitHintTest, EmptySheetsNameTheSheetToSetFirst)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile({"N30", 30, 305, false, true}));
    const struct {
        int mmc;
        const char* names;
    } cases[] = {
        {808, "MMC 999"}, {831, "MMC 999"}, {836, "MMC 999"}, {8311, "MMC 999"},
        {822, "download them"}, {840, "MMC 724"}, {846, "MMC 724"}, {849, "MMC 724"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(HintOf(c.mmc).contains(QLatin1String(c.names))) << c.mmc << ": " << qPrintable(HintOf(c.mmc));

    // A LAN card placed: 831 lists it and shows no hint, 836 its address hint again.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"999\" WHERE cabinet_no = 0 AND slot_no = 11")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 11, 31)")));
    EXPECT_EQ(HintOf(831), QString());
    const QString address = HintOf(836);
    EXPECT_FALSE(address.isEmpty());
    EXPECT_FALSE(address.contains(QLatin1String("MMC 999"))) << qPrintable(address);
}

}  // namespace
}  // namespace tlm::test
