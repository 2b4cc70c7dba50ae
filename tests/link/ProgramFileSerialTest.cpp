// The program-file upload window over a serial line (a pty pair) to the simulator: the list,
// an upload in 240-byte blocks with the writing progress, and a delete, each exchange
// framed with the bid handshake.

#include "link/Link.h"
#include "link/frmFileUpload.h"
#include "support/AppFixture.h"
#include "support/SimProcess.h"

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/LinkSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableWidget>

namespace tlm {
namespace {

// The fixture sets the link globals and settings to the serial link and makes the store directory;
// StartSimAndOpenPort then starts the simulator on that directory and opens the tool's end of the
// line. The test drives the window through its click handlers and checks the outcome twice: in the
// widgets and message boxes, and in the files of the store directory, which the simulator serves
// as its program storage. The link globals and LinkPort::Instance() outlive a test, so TearDown
// has to close and reset them.
class ProgramFileSerialTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        Set(kSettingTimerScale, QStringLiteral("2"));
        gLinkKind = 0;
        gOnLine = false;
        gFileListMode = 1;
        ASSERT_TRUE(QDir(UserDir()).mkpath(QStringLiteral("store")));
    }

    void TearDown() override
    {
        UnloadFileUploadDialog();
        // Runs the pending deleteLater calls now, while the port and the simulator still exist;
        // without an event loop they would otherwise stay queued past the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        LinkPort::Instance().Close();
        m_sim.Stop();
        gFileListMode = 0;
        AppFixture::TearDown();
    }

    static void Set(const QString& name, const QString& value)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
    }

    QString Store() const { return UserDir() + QStringLiteral("/store"); }

    bool StartSimAndOpenPort()
    {
        const QString db = test::SimProcess::MakeCustomerFile(UserDir());
        if (db.isEmpty() || !m_sim.StartSerial(db, {QStringLiteral("--program-dir"), Store()})) {
            // ASSERT macros return void and can't be used in a bool function, so the failure is
            // recorded here and the caller's ASSERT_TRUE ends the test.
            ADD_FAILURE() << qPrintable(m_sim.LastError());
            return false;
        }
        // The device name is known only once the simulator runs, and the setting must hold it
        // before port 1 is opened.
        Set(SerialDeviceSettingName(1), m_sim.ToolDevice());
        QString error;
        if (!LinkPort::Instance().OpenSerial(1, 19200, &error)) {
            ADD_FAILURE() << qPrintable(error);
            return false;
        }
        return true;
    }

    test::SimProcess m_sim;
};

TEST_F(ProgramFileSerialTest, ListUploadAndDeleteOverTheSerialLine)
{
    {
        // The inner scope closes the file, so its 321 bytes are on disk before the simulator
        // starts.
        QFile stored(Store() + QStringLiteral("/DJX_OLD.PGM"));
        ASSERT_TRUE(stored.open(QIODevice::WriteOnly));
        stored.write(QByteArray(321, 'd'));
    }
    ASSERT_TRUE(StartSimAndOpenPort());

    ASSERT_TRUE(RequestFileUploadConnect());
    frmFileUpload* form = frmFileUpload::Loaded();
    form->show();
    EXPECT_EQ(gFileListMode, 1);
    ASSERT_EQ(form->grdList->rowCount(), 1);
    EXPECT_EQ(form->grdList->item(0, 1)->text(), "DJX_OLD.PGM");
    EXPECT_EQ(form->grdList->item(0, 2)->text(), "321");

    // Delete the stored file.
    form->grdList->item(0, 4)->setCheckState(Qt::Checked);
    form->cmdDelete_Click();
    EXPECT_TRUE(BoxShown(2164));
    EXPECT_FALSE(QFile::exists(Store() + QStringLiteral("/DJX_OLD.PGM")));

    // Upload a file of 1000 bytes: four blocks of 240 and one of 40.
    QByteArray program(1000, '\0');
    // The pattern repeats after 256 bytes, not 240, so neighbouring blocks differ and a lost,
    // doubled or swapped block fails the final comparison.
    for (int i = 0; i < program.size(); ++i)
        program[i] = char(i * 31 + 7);
    // Twelve characters and two NULs; the explicit length 14 keeps the NULs, which a plain C
    // string would lose.
    program.replace(0, 14, QByteArray("Zorv K70-DJX\0\0", 14));
    const QString path = UserDir() + QStringLiteral("/DJX_NEW.PGM");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(program);
    }
    ASSERT_TRUE(form->OpenProgramFile(path));
    EXPECT_EQ(form->mFileKind, 2);
    form->cmdUpload_Click();

    // Nothing is waited for here: cmdUpload_Click must not return before the whole file is stored.
    QFile stored(Store() + QStringLiteral("/DJX_NEW.PGM"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly)) << qPrintable(m_sim.Log());
    EXPECT_EQ(stored.readAll(), program);
    EXPECT_TRUE(BoxShown(2159));
    EXPECT_FALSE(BoxShown(2155));
}

}  // namespace
}  // namespace tlm
