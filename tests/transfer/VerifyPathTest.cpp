// Where the verified upload wrote Verify.txt: named under the result list once the log is
// written (in the user's data folder unless another path is set), whole in the tool tip,
// and nothing named when the log could not be written.

#include "support/AppFixture.h"
#include "transfer/VerifyWindowStandIn.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/TransferList.h"
#include "transfer/Verify.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>

#include <memory>

namespace tlm {
namespace {

using test::ProgressWindow;

constexpr std::uint8_t kTenants = 135;

// Each case runs a complete verified upload without a link: the hook answers the service calls,
// keeping an image of each table sent and decoding it again when it is asked for. The tests then
// look only at the label and the log file.
class VerifyPathTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(QFile::copy(TemplatePath(true), m_file));
        // QFile::copy takes over the permissions of the template, so the copy is made writable
        // before the passcode is changed.
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        {
            // The inner block ends this connection before a run opens the same file.
            Database db;
            ASSERT_TRUE(db.Open(m_file));
            // Tenant 1's passcode in place of the template's default one.
            ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM \"201\" WHERE tenant_no = 1")));
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"201\" VALUES (1, 'Ab12')")));
        }
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gOption5 = false;
        TreeItem tenants;
        tenants.msg_id = kTenants;
        tenants.mmc_no = 201;
        tenants.text = QStringLiteral("201 : MMC");
        tenants.selected = 255;
        gSelectItems = {tenants};
        // The system keeps what is sent and gives it back.
        gServiceCallHook = [this](const QString& call) {
            // A call arrives as text, its name first and the message id second. Calls without a
            // second word are ignored.
            const QStringList parts = call.split(QLatin1Char(' '));
            if (parts.size() < 2)
                return;
            const auto id = std::uint8_t(parts[1].toInt());
            gLinkState = LINK_STATE_OK;
            if (parts[0] == QLatin1String("UploadMmcTable")) {
                // The same global serves both directions: gCustomerDb is the user's file while
                // tables are sent, and the work database by the time they are asked for.
                QByteArray image;
                EncodeMessageImage(gCustomerDb, id, &image);
                m_system[id] = image;
            } else if (parts[0] == QLatin1String("RequestMsg") && m_system.contains(id)) {
                DecodeMessageImage(gCustomerDb, id, m_system[id]);
            }
        };
    }
    void TearDown() override
    {
        // The hook captures this fixture, so it has to go before the fixture does.
        gServiceCallHook = nullptr;
        gVerifyLogPath.clear();
        gTransferList.clear();
        gLinkState = LINK_STATE_OK;
        AppFixture::TearDown();
    }

    // One verified upload in a window whose result list is width pixels wide.
    void Run(int width)
    {
        // An earlier run leaves gCustomerDb on the work database, so it is closed before that file
        // is removed and replaced by a fresh template.
        gCustomerDb.Close();
        QFile::remove(WorkDatabasePath());
        ASSERT_TRUE(QFile::copy(TemplatePath(true), WorkDatabasePath()));
        QFile::setPermissions(WorkDatabasePath(), QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(gCustomerDb.Open(m_file));
        gDbPath = m_file;
        gOnLine = true;
        gTransferMode = 1;
        gUserCancel = false;
        // Without this, tables kept from the run before could be given back in this one.
        m_system.clear();
        m_window = std::make_unique<ProgressWindow>();
        m_window->window.resize(width + 20, 400);
        // The list covers the rows 10 to 309 of a window 400 high, which leaves 90 pixels below it
        // for the label.
        m_window->grdMMC->setGeometry(10, 10, width, 300);
        UploadAndVerify(m_window->Controls());
    }

    QLabel* PathLabel() const
    {
        // Gives null when the window has no such label, which is how a test sees that nothing was
        // named.
        return m_window->window.findChild<QLabel*>(kVerifyLogPathLabel);
    }

    QString m_file;
    QMap<std::uint8_t, QByteArray> m_system;
    std::unique_ptr<ProgressWindow> m_window;
};

TEST_F(VerifyPathTest, TheResultNamesWhereVerifyTxtWasWritten)
{
    const QString prefix = Lang(2504) + QStringLiteral(": ");
    const QString inDataFolder = QDir(UserDataDir()).filePath(QStringLiteral("Verify.txt"));
    const QString elsewhere = UserDir() + QStringLiteral("/checks/a rather long folder name/Verify.txt");
    // The folder is made beforehand; the test below shows that a log in a missing folder isn't
    // written.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    struct Case {
        const char* name;
        QString setPath;  // gVerifyLogPath
        QString written;
        int width;
        bool whole;  // the path fits the list's width
    };
    const Case cases[] = {
        {"user's data folder", QString(), inDataFolder, 2000, true},
        {"a path set", elsewhere, elsewhere, 2000, true},
        {"a narrow list", elsewhere, elsewhere, 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gVerifyLogPath = c.setPath;
        // Two cases write to the same path, so a log left by the one before would satisfy the
        // check for existence.
        QFile::remove(c.written);
        Run(c.width);
        ASSERT_TRUE(QFile::exists(c.written));
        QLabel* label = PathLabel();
        ASSERT_NE(label, nullptr);
        // Asks whether the label would show along with its window, so the window itself needn't be
        // on the screen.
        EXPECT_TRUE(label->isVisibleTo(&m_window->window));
        EXPECT_EQ(label->toolTip(), QDir::toNativeSeparators(c.written));
        EXPECT_TRUE(label->text().startsWith(prefix));
        if (c.whole) {
            EXPECT_EQ(label->text(), prefix + QDir::toNativeSeparators(c.written));
        } else {
            // With 200 pixels the path is shortened, but the prefix and the file name must stay
            // readable. The tool tip checked above still holds the whole path.
            EXPECT_TRUE(label->text().endsWith(QStringLiteral("Verify.txt"))) << qPrintable(label->text());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), c.width);
        }
        // Under the list, not over it.
        EXPECT_GT(label->geometry().top(), m_window->grdMMC->geometry().bottom());
        EXPECT_EQ(label->geometry().left(), m_window->grdMMC->geometry().left());
    }
}

TEST_F(VerifyPathTest, ALogThatCouldNotBeWrittenIsNotNamed)
{
    gVerifyLogPath = UserDir() + QStringLiteral("/no such folder/Verify.txt");
    Run(2000);
    EXPECT_TRUE(BoxShown(2482));
    // Run made a new window, so a label found here could only come from this run.
    EXPECT_EQ(PathLabel(), nullptr);
}

}  // namespace
}  // namespace tlm
