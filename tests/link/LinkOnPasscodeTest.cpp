// The passcode dialog on-line: what it takes from the linked system's information, where
// the expected passcode comes from, and a refused passcode. The log-in with its exchanges
// runs against the simulator (LinkOnSimTest).

#include "app/frmPW.h"
#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "link/LinkOnOff.h"
#include "support/AppFixture.h"

#include <QLineEdit>
#include <QMessageBox>

namespace tlm::test {
namespace {

class LinkOnPasscodeTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        ASSERT_TRUE(CopyTemplateDatabase(WorkDatabasePath(), true));
        gOnLine = true;
        gTransferMode = 0;
        gUserMode = SUPER;
        gCountryId = 7;
        gSystemKind = 30;
        gLockOutLimit = 9;
        gSystemVersion = 0;
        gWbsType = 0;
        gMainState = 1;
        ForgetLinkedSystemPasscode();
    }
    void TearDown() override
    {
        ForgetLinkedSystemPasscode();
        gOnLine = false;
        gUserMode = SUPER;
        gLockOutLimit = 0;
        gCustomerDb.Close();
        AppFixture::TearDown();
    }
    // The system information as the decoder stores it; the passcode column stays empty.
    void SeedSystemInfo(const QVariantList& row)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"20000\"")));
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"20000\" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {row[0], row[1], row[2], row[3], row[4], row[5], row[6], row[7], row[8]}));
    }
    // True when OK with this entry was refused (box 2226, dialog still open, entry empty).
    bool Refused(frmPW& dialog, const QString& entry)
    {
        const int before = Boxes().size();
        dialog.txtPassword->setText(entry);
        dialog.cmdOk_Click();
        const bool refused = Boxes().size() == before + 1 && BoxShown(2226) &&
                             Boxes().last().title == Lang(2024);
        return refused && dialog.txtPassword->text().isEmpty();
    }
};

TEST_F(LinkOnPasscodeTest, TakesTheSystemsValuesAndLeavesUnsetOnesAlone)
{
    SeedSystemInfo({33, 3, 5, 1, QVariant(), 4, 3, 5, 1});
    frmPW dialog;
    dialog.PrepareOnLine();
    EXPECT_EQ(dialog.windowTitle(), Lang(380));
    EXPECT_EQ(gCountryId, 1);
    EXPECT_EQ(gSystemKind, 33);
    EXPECT_EQ(gLockOutLimit, 4);
    EXPECT_EQ(gSystemVersion, 305);
    EXPECT_EQ(gWbsType, 1);

    // 255 and Null are values the system did not give.
    gCountryId = 7;
    gSystemKind = 30;
    gLockOutLimit = 9;
    gWbsType = 0;
    SeedSystemInfo({255, QVariant(), 2, 255, QVariant(), QVariant(), 3, 5, 255});
    frmPW second;
    second.PrepareOnLine();
    EXPECT_EQ(gCountryId, 7);
    EXPECT_EQ(gSystemKind, 30);
    EXPECT_EQ(gLockOutLimit, 9);
    EXPECT_EQ(gSystemVersion, 2);
    EXPECT_EQ(gWbsType, 0);
}

TEST_F(LinkOnPasscodeTest, ExpectedPasscodeIsTheSystemsInMemoryOrTheTenants)
{
    // A passcode found in the stored table counts for nothing: only the one the link holds.
    SeedSystemInfo({33, 3, 5, 1, QStringLiteral("9999"), 4, 3, 5, 0});
    SetLinkedSystemPasscode(QStringLiteral("4711"));
    {
        frmPW dialog;
        dialog.PrepareOnLine();
        EXPECT_TRUE(Refused(dialog, QStringLiteral("9999")));
        EXPECT_TRUE(Refused(dialog, QStringLiteral("4712")));
        EXPECT_TRUE(Refused(dialog, QString()));
        EXPECT_TRUE(Refused(dialog, QStringLiteral("471")));
        EXPECT_EQ(gMainState, 1);
        EXPECT_TRUE(gOnLine);
    }

    // ADMIN: the tenant passcode of table 201, row tenant 0, trimmed.
    gUserMode = ADMIN;
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"201\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, '1111'), (0, ' 2222 ')")));
    frmPW admin;
    admin.PrepareOnLine();
    EXPECT_TRUE(Refused(admin, QStringLiteral("4711")));
    EXPECT_TRUE(Refused(admin, QStringLiteral("1111")));
}

TEST_F(LinkOnPasscodeTest, CaptionNamesThePasscodeAskedFor)
{
    struct Case {
        bool onLine;
        std::uint8_t transferMode;
        std::uint8_t userMode;
        int caption;
    };
    const Case cases[] = {
        {true, 0, SUPER, 380},    // the system's passcode
        {true, 0, ADMIN, 385},    // the tenant passcode of table 201
        {true, 2, ADMIN, 381},    // a transfer checks the file's own passcode: download
        {true, 1, SUPER, 381},    // and upload
        {false, 0, SUPER, 381},   // the file's passcode
        {false, 0, ADMIN, 381},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onLine << " " << int(c.transferMode) << " " << int(c.userMode));
        gOnLine = c.onLine;
        gTransferMode = c.transferMode;
        gUserMode = c.userMode;
        frmPW dialog;
        EXPECT_EQ(dialog.windowTitle(), Lang(c.caption));
    }
    gTransferMode = 0;
    EXPECT_EQ(Lang(385), QStringLiteral("Tenant Passcode"));
}

TEST_F(LinkOnPasscodeTest, CancelEndsTheLink)
{
    SetLinkedSystemPasscode(QStringLiteral("4711"));
    frmPW dialog;
    dialog.PrepareOnLine();

    AnswerBoxes({QMessageBox::No});
    dialog.cmdCancel_Click();
    // The question names the log-in and the link it ends, not the opening of a file.
    EXPECT_TRUE(BoxShown(2202));
    EXPECT_FALSE(BoxShown(2200));
    EXPECT_TRUE(gOnLine);

    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdCancel_Click();
    EXPECT_FALSE(gOnLine);
    EXPECT_EQ(gMainState, 3);
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_EQ(LinkedSystemPasscode(), QString());
}

}  // namespace
}  // namespace tlm::test
