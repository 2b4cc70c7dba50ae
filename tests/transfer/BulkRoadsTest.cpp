// The roads into a bulk transfer: the passcode dialog on the file of a transfer (its tests
// of country, model and version against the linked system, each failure giving the work
// database back) and the new-database dialog's Cancel while on-line.

#include "support/AppFixture.h"

#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace tlm {
namespace {

// A file that can't be opened gives an empty array instead of a digest, so a comparison of two
// hashes tells something only if the file could be read both times.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class BulkRoadsTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // No hook stands in for the service calls here; WithoutTheLinkNoTransferStarts depends on
        // that, as it has to meet a link that isn't there.
        gServiceCallHook = nullptr;
        ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), WorkDatabasePath()));
        ASSERT_TRUE(gCustomerDb.Open(WorkDatabasePath()));
        // The linked system.
        gOnLine = true;
        // Country 1, model 30 and version 305 are what a file is measured against, so MakeFile(30,
        // 1, 305) gives one that fits.
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gUserMode = SUPER;
    }
    void TearDown() override
    {
        // These globals outlive the fixture, so they are put back for the next test.
        gOnLine = false;
        gTransferMode = 0;
        AppFixture::TearDown();
    }

    // A customer file with the header kind, country, version and the passcode "7".
    QString MakeFile(int kind, int country, int version)
    {
        // The counter goes up before it is used (site1.tlm, site2.tlm, ...), so each case of a
        // loop gets a file of its own.
        const QString path = QDir(UserDir()).filePath(QStringLiteral("site%1.tlm").arg(++m_files));
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(true), path));
        Database db;
        EXPECT_TRUE(db.Open(path));
        // The version is stored in two parts: 305 becomes major 3 and minor 5, 306 becomes 3 and
        // 6. The passcode is stored as its hash, while the tests type it in plain.
        EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET system_id = ?, country_id = ?, major = ?, "
                                              "minor = ?, passcode = ?"),
                               {kind, country, version / 100, version % 100, HashPasscode(QStringLiteral("7"))}));
        return path;
    }

    int m_files = 0;
};

TEST_F(BulkRoadsTest, FileThatDoesNotFitTheSystemIsNotTransferred)
{
    struct Case {
        const char* name;
        int kind, country, version;
        QString text;
        int title;
    };
    // Each case differs from the linked system in one value only, so the text shown tells which
    // test refused the file.
    const Case cases[] = {
        {"another country", 30, 2, 305, Lang(2401), 2402},
        {"another model", 34, 1, 305, Lang(2397), 2398},
        {"a newer version", 30, 1, 306, Lang(2403) + QLatin1Char('\n') + Lang(2404), 2405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again in each round, because a refusal puts the mode back to 0.
        gTransferMode = 2;
        gDbPath = MakeFile(c.kind, c.country, c.version);
        // Taken after MakeFile has written the header and before the dialog touches the file, so
        // any later write by the dialog would show.
        const QByteArray before = FileHash(gDbPath);
        frmPW dialog;
        // PrepareTransfer accepts even a file that doesn't fit. The refusal comes from
        // cmdOk_Click, and the right passcode is typed so that it can't be the one for a wrong
        // passcode.
        ASSERT_TRUE(dialog.PrepareTransfer());
        dialog.txtPassword->setText(QStringLiteral("7"));
        dialog.cmdOk_Click();
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes().last().text, c.text);
        EXPECT_EQ(Boxes().last().title, Lang(c.title));
        EXPECT_EQ(gTransferMode, 0);
        EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
        // The linked system's values stay.
        EXPECT_EQ(gCountryId, 1);
        EXPECT_EQ(gSystemKind, 30);
        EXPECT_EQ(gDbVersion, 305);
        EXPECT_EQ(FileHash(gDbPath), before);
    }
}

TEST_F(BulkRoadsTest, WrongPasscodeAndCancelOnTheTransferRoad)
{
    gTransferMode = 1;
    gDbPath = MakeFile(30, 1, 305);
    frmPW dialog;
    ASSERT_TRUE(dialog.PrepareTransfer());
    dialog.txtPassword->setText(QStringLiteral("8"));
    dialog.cmdOk_Click();
    EXPECT_TRUE(BoxShown(2226));
    // A wrong passcode leaves the transfer pending, so the user can type again; only the confirmed
    // Cancel below ends it.
    EXPECT_EQ(gTransferMode, 1);

    // The answer has to be ready before the click, because the question comes up inside
    // cmdCancel_Click.
    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdCancel_Click();
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
}

TEST_F(BulkRoadsTest, WithoutTheLinkNoTransferStarts)
{
    // gOnLine without an open port: the road ends at once, and says why.
    gTransferMode = 2;
    // The file fits the system, so the one message can't come from the country, model or version
    // test.
    gDbPath = MakeFile(30, 1, 305);
    ShowPasscodeDialog(nullptr);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes()[0].text, Lang(2479));
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
}

TEST_F(BulkRoadsTest, NewFileCancelledOnLineEndsTheTransfer)
{
    gTransferMode = 2;
    // Only a path: nothing has been created there, and Cancel must not leave a file behind.
    gDbPath = QDir(UserDir()).filePath(QStringLiteral("new.tlm"));
    frmNewPW dialog;
    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdCancel_Click();
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_FALSE(QFile::exists(gDbPath));
    EXPECT_EQ(gCustomerDb.Path(), WorkDatabasePath());
}

}  // namespace
}  // namespace tlm
