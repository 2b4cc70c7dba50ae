// Start procedure: instance lock, first-run defaults and the reading of the display and
// link settings.
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "app/frmStart.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace tlm {
namespace {

// Settings in a folder of the test's own; shared variables and hooks put back afterwards.
class StartUpTest : public ::testing::Test {
protected:
    // The settings root is moved before a test body runs, so every read and write goes to the
    // temporary folder. The shared variables are kept because the readers under test overwrite
    // them.
    void SetUp() override
    {
        ASSERT_TRUE(m_config.isValid());
        SettingsFile::SetConfigRootOverride(m_config.path());
        m_baud = gBaudRate;
        m_comPort = gComPort;
        m_linkKind = gLinkKind;
    }
    // Runs after a test that stopped early at an ASSERT too, so it is the one place where the
    // shared state is put back. The folder itself goes later, with m_config, once no settings path
    // points into it.
    void TearDown() override
    {
        SettingsFile::SetConfigRootOverride(QString());
        // A test's hook may capture its local variables by reference, and those are gone by now; a
        // hook left in place would write into dead memory when a later test shows a message.
        gMessageBoxHook = nullptr;
        gEndProgramHook = nullptr;
        gBaudRate = gSetupBaudRate = m_baud;
        gComPort = m_comPort;
        gLinkKind = m_linkKind;
        // Many tests never took the lock or have already released it, so this call has to work
        // with nothing held.
        ReleaseInstanceLock();
    }

    // A missing value comes back as an empty text, and QString() equals any empty text. A
    // comparison with QString() therefore can't tell a missing value from one stored empty.
    static QString Read(const QString& section, const QString& name)
    {
        return GetRegString(RegRoot::LocalMachine, SettingsKey(section), name);
    }
    static void Write(const QString& section, const QString& name, const QString& text)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(section), name, text);
    }
    // True while the settings root has no file or folder in it. The dot entries must be left out,
    // or the list would never be empty.
    bool NothingStored() const
    {
        return QDir(m_config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
    }

    // Each test gets a fixture object of its own and so an empty folder, which makes every test
    // begin as a first run.
    QTemporaryDir m_config;
    std::int32_t m_baud = 0;
    std::int16_t m_comPort = 0;
    std::uint8_t m_linkKind = 0;
};

using Setting = std::tuple<QString, QString, QString>;

// Section, name and text of each default, in the order of writing. The colours are signed decimals
// of 32-bit values with the top bit set: -2147483633 is 0x80000000 plus 15, or 0x8000000F.
const std::vector<Setting> kDefaults = {
    {"FORMDEF", "APPRUN", "1"},
    {"FORMDEF", "MENUDISPLAY", "0"},
    {"FORMDEF", "IMPORT_FILE_PATH", ""},
    {"COMMSETUP", "BAUDRATE", "19200"},
    {"COMMSETUP", "COMPORT", "1"},
    {"COMMSETUP", "LINKKIND", "0"},
    {"COMMSETUP", "IP_ADDR", ""},
    {"OPTION", "FIXEDBACK", "-2147483633"},
    {"OPTION", "FIXEDFONT", "-2147483630"},
    {"OPTION", "FIELDBACK", "-2147483643"},
    {"OPTION", "FIELDFONT", "-2147483640"},
    {"OPTION", "ALTERCOLOR", "-2147483643"},
    {"OPTION", "ALTERNATE", "0"},
    {"COMMSETUP", "SELECTMODEM", "U.S. Robotics 56K Faxmodem"},
};

// The vectors are compared whole, so a default that is missing, added, changed or moved fails the
// test.
TEST_F(StartUpTest, DefaultsAreTheFourteenValuesInOrder)
{
    std::vector<Setting> written;
    WriteDefaultSettings([&](const QString& section, const QString& name, const QString& text) {
        written.emplace_back(section, name, text);
    });
    EXPECT_EQ(written, kDefaults);
    EXPECT_TRUE(NothingStored()) << "a writer given replaces the settings store";
}

TEST_F(StartUpTest, FirstRunWritesDefaultsAndReadsThemBack)
{
    // Set to the opposite of what the first run must give; a reader that left these variables
    // alone would otherwise pass unnoticed.
    gMenuDisplay = true;
    gAlternate = true;
    gRemoteTelNo = QStringLiteral("stale");
    LoadStartSettings();

    for (const auto& [section, name, text] : kDefaults)
        EXPECT_EQ(Read(section, name), text) << qPrintable(section + "/" + name);
    // Values the first run leaves to their dialogs.
    for (const char* name : {"USE_LANG", "USER_MODE"})
        EXPECT_EQ(Read("FORMDEF", name), QString()) << name;
    // The remote number has no default, so nothing is stored for it, yet the stale text set above
    // must still be replaced by an empty one.
    EXPECT_EQ(Read("COMMSETUP", "RMTTELNO"), QString());

    EXPECT_EQ(gBaudRate, 19200);
    EXPECT_EQ(gSetupBaudRate, 19200);
    EXPECT_EQ(gComPort, 1);
    EXPECT_EQ(gLinkKind, 0);
    EXPECT_EQ(gIpAddr, QString());
    EXPECT_EQ(gRemoteTelNo, QString());
    EXPECT_EQ(gSelectModem, QStringLiteral("U.S. Robotics 56K Faxmodem"));
    EXPECT_EQ(gFixedBack, static_cast<std::int32_t>(0x8000000F));
    EXPECT_EQ(gFixedFont, static_cast<std::int32_t>(0x80000012));
    EXPECT_EQ(gFieldBack, static_cast<std::int32_t>(0x80000005));
    EXPECT_EQ(gFieldFont, static_cast<std::int32_t>(0x80000008));
    EXPECT_EQ(gAlterColor, static_cast<std::int32_t>(0x80000005));
    EXPECT_FALSE(gAlternate);
    EXPECT_FALSE(gMenuDisplay);
}

// The changed baud rate shows who wrote last: 9600 survives a second start while APPRUN is there,
// and gives way to 19200 once the marker is emptied.
TEST_F(StartUpTest, DefaultsAreWrittenOnlyWhileAppRunIsMissing)
{
    LoadStartSettings();
    Write("COMMSETUP", "BAUDRATE", "9600");
    LoadStartSettings();
    EXPECT_EQ(Read("COMMSETUP", "BAUDRATE"), "9600") << "a second start rewrote the defaults";
    EXPECT_EQ(gBaudRate, 9600);

    // An empty marker counts as missing.
    Write("FORMDEF", "APPRUN", "");
    LoadStartSettings();
    EXPECT_EQ(Read("COMMSETUP", "BAUDRATE"), "19200");
}

// The marker's text need not be 1; "yes" already stops the writing. The readers then supply their
// own fallbacks without storing them: 19200, port 1 and the modem name, but 0 for a colour,
// whatever the variable held before.
TEST_F(StartUpTest, AppRunPresentLeavesMissingValuesToTheReaders)
{
    Write("FORMDEF", "APPRUN", "yes");
    gFixedBack = 123;
    gAlternate = true;
    LoadStartSettings();
    EXPECT_EQ(Read("OPTION", "FIXEDBACK"), QString());
    EXPECT_EQ(Read("COMMSETUP", "BAUDRATE"), QString());
    EXPECT_EQ(gBaudRate, 19200);
    EXPECT_EQ(gComPort, 1);
    EXPECT_EQ(gFixedBack, 0);
    EXPECT_FALSE(gAlternate);
    EXPECT_EQ(gSelectModem, QStringLiteral("U.S. Robotics 56K Faxmodem"));
}

// One text is stored under all three settings; the expected values differ only through the range
// of each variable.
struct CommCase {
    const char* name;
    const char* text;
    std::int32_t baud;
    std::int16_t comPort;
    int linkKind;
};

// Blanks are skipped, reading stops at the first character that can't belong to the number, and a
// fraction is rounded. A value out of range is held at the nearest limit instead of wrapping:
// 70000 gives port 32767, not 4464, and link kind 255, while -3 gives link kind 0. A text without
// a leading number gives 0, not the 19200 used for a missing baud rate.
TEST_F(StartUpTest, CommSettingsReadTheLeadingNumber)
{
    const CommCase cases[] = {
        {"plain", "2", 2, 2, 2},
        {"trailing words", "9600 baud", 9600, 9600, 255},
        {"no leading number", "COM3", 0, 0, 0},
        {"blanks inside", " 1 9 2 0 0", 19200, 19200, 255},
        {"fraction rounds", "9600.6", 9601, 9601, 255},
        {"negative", "-3", -3, -3, 0},
        {"beyond the variable", "70000", 70000, 32767, 255},
    };
    for (const CommCase& c : cases) {
        Write("COMMSETUP", "BAUDRATE", c.text);
        Write("COMMSETUP", "COMPORT", c.text);
        Write("COMMSETUP", "LINKKIND", c.text);
        ReadCommSettings();
        EXPECT_EQ(gBaudRate, c.baud) << c.name;
        EXPECT_EQ(gSetupBaudRate, c.baud) << c.name;
        EXPECT_EQ(gComPort, c.comPort) << c.name;
        EXPECT_EQ(gLinkKind, c.linkKind) << c.name;
    }
}

// Texts keep their outer blanks, unlike the numbers. The address is stored here as IP_Addr,
// although the defaults write IP_ADDR, and must still reach gIpAddr.
TEST_F(StartUpTest, CommTextsAreTakenAsStored)
{
    Write("COMMSETUP", "RMTTELNO", " 0123 ");
    Write("COMMSETUP", "SELECTMODEM", "Other modem");
    Write("COMMSETUP", "IP_Addr", "10.0.0.7");  // the link dialog's spelling
    ReadCommSettings();
    EXPECT_EQ(gRemoteTelNo, " 0123 ");
    EXPECT_EQ(gSelectModem, "Other modem");
    EXPECT_EQ(gIpAddr, "10.0.0.7");
}

// Three rules side by side: MENUDISPLAY is on for exactly "1", so "01" and "1 " are off; ALTERNATE
// takes True or a number other than 0; a colour is a whole number that fits 32 bits.
TEST_F(StartUpTest, DisplaySettingsReadingRules)
{
    struct Case {
        const char* menuDisplay;
        bool expected;
    };
    for (const Case& c : {Case{"1", true}, Case{"01", false}, Case{"True", false},
                          Case{"1 ", false}, Case{"", false}}) {
        Write("FORMDEF", "MENUDISPLAY", c.menuDisplay);
        ReadDisplaySettings();
        EXPECT_EQ(gMenuDisplay, c.expected) << "MENUDISPLAY '" << c.menuDisplay << "'";
    }

    struct AlternateCase {
        const char* text;
        bool expected;
    };
    for (const AlternateCase& c : {AlternateCase{"True", true}, AlternateCase{"0", false},
                                   AlternateCase{"-1", true}, AlternateCase{"", false}}) {
        Write("OPTION", "ALTERNATE", c.text);
        ReadDisplaySettings();
        EXPECT_EQ(gAlternate, c.expected) << "ALTERNATE '" << c.text << "'";
    }

    struct ColourCase {
        const char* text;
        std::int32_t expected;
    };
    // 4294967295 is 0xFFFFFFFF, the same bits as -1 in a signed variable. 99999999999 needs more
    // than 32 bits and gives 0, as does a text that is no number.
    for (const ColourCase& c :
         {ColourCase{"-2147483633", static_cast<std::int32_t>(0x8000000F)},
          ColourCase{"16777215", 0xFFFFFF}, ColourCase{"4294967295", -1},
          ColourCase{"red", 0}, ColourCase{"99999999999", 0}}) {
        Write("OPTION", "FIELDBACK", c.text);
        ReadDisplaySettings();
        EXPECT_EQ(gFieldBack, c.expected) << "FIELDBACK '" << c.text << "'";
    }
}

// The lock is not re-entrant: a second call is refused even in the process that holds it. It must
// also give way to a QLockFile on the same path and be free again once that one unlocks.
TEST_F(StartUpTest, InstanceLockRefusesASecondHolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.lock");
    ASSERT_TRUE(AcquireInstanceLock(path));
    EXPECT_FALSE(AcquireInstanceLock(path));
    ReleaseInstanceLock();

    // Held by someone else (another process in real life).
    QLockFile other(path);
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_FALSE(AcquireInstanceLock(path));
    other.unlock();
    EXPECT_TRUE(AcquireInstanceLock(path));
    ReleaseInstanceLock();
}

TEST_F(StartUpTest, InstanceLockTakesAFileNoRunHoldsAndKeepsQtLockFilesOut)
{
    // What the path holds before the start: nothing, the file of a run that ended without
    // letting go (a crash: its process id is gone), one longer than this run's (its text is
    // written over it: nothing of the old one may stay), an empty file.
    const std::vector<std::pair<const char*, std::optional<QByteArray>>> cases = {
        {"no file", std::nullopt},
        {"left by an ended run", QByteArray("2147483646\ntarrowline-manager\nsomehost\n")},
        {"left by a run on a host of a long name",
         QByteArray("2147483646\ntarrowline-manager\n") + QByteArray(300, 'h') + "\n"},
        {"empty file", QByteArray()},
    };
    // Process id, application name and host name, one to a line. The file is compared whole, so a
    // tail of the 300-character host name left behind would show.
    const QByteArray held = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                            + QCoreApplication::applicationName().toUtf8() + '\n'
                            + QSysInfo::machineHostName().toUtf8() + '\n';
    for (const auto& [what, left] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const QString path = dir.filePath("instance.lock");
        // No value means no file at all; an empty QByteArray still creates a file, of zero length.
        // The QFile closes at the end of the block, before the lock is asked for.
        if (left) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*left);
        }
        ASSERT_TRUE(AcquireInstanceLock(path));
        EXPECT_TRUE(QFile::exists(path));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), held);
        }
        // The same QLockFile is tried before and after the release: refused while the lock is
        // held, successful afterwards. With it holding the path, the program's own lock is refused
        // in turn.
        QLockFile other(path);
        EXPECT_FALSE(other.tryLock(0));
        EXPECT_FALSE(AcquireInstanceLock(path));

        ReleaseInstanceLock();
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(other.tryLock(0));
        EXPECT_FALSE(AcquireInstanceLock(path));
        other.unlock();
    }
}

// The lock is taken by a QLockFile first, so Main must give up before it loads settings; a first
// run would otherwise have written its defaults into the empty folder.
TEST_F(StartUpTest, SecondInstanceTellsTheUserAndTouchesNoSetting)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("instance.lock");
    QLockFile other(path);
    ASSERT_TRUE(other.tryLock(0));

    std::vector<MessageBoxRequest> shown;
    // Stands in for the message box: it records the request and answers Ok, so the test doesn't
    // wait for a click.
    gMessageBoxHook = [&](const MessageBoxRequest& request) {
        shown.push_back(request);
        return int(QMessageBox::Ok);
    };
    EXPECT_FALSE(Main(path));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(shown[0].text, "Duplication OMBRI...");
    EXPECT_EQ(shown[0].title, "Duplication OMBRI...");
    EXPECT_EQ(shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_TRUE(NothingStored());
    // Hidden windows are in this list too, so a start dialog that was created but not shown would
    // also be found.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmStart*>(w), nullptr);
}

// Main returns while the start dialog is still open, which is why the dialog must be visible and
// not modal here.
TEST_F(StartUpTest, FirstInstanceLoadsSettingsAndShowsTheStartDialog)
{
    QTemporaryDir dir;
    gEndProgramHook = [](int) {};
    ASSERT_TRUE(Main(dir.filePath("instance.lock")));
    EXPECT_EQ(Read("FORMDEF", "APPRUN"), "1");
    frmStart* start = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* s = qobject_cast<frmStart*>(w); s && s->isVisible())
            start = s;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isModal());
    // Deleted by the test, since a dialog left over would turn up among the top-level widgets that
    // the second-instance test searches.
    delete start;
    ReleaseInstanceLock();
}

TEST(StartUpTables, PartnerCodesHoldEveryPairBothWays)
{
    FillCodeTables();
    EXPECT_EQ(gMmc822Values,
              (std::array<std::uint8_t, 14>{5, 0, 1, 25, 47, 49, 50, 51, 55, 57, 59, 54, 75, 77}));
    // The loop below indexes up to 2 * 29 + 1 = 59, so a wrong size has to end the test here.
    ASSERT_EQ(gPartnerCodes.size(), 60);
    // Entries 2k and 2k + 1 are mirror images. For k = 0, MJC04 with partner MJC05 is followed by
    // MJC05 with partner MJC04, so a search by code finds the partner from either side.
    for (int k = 0; k < 30; ++k) {
        const CodePair& a = gPartnerCodes[2 * k];
        const CodePair& b = gPartnerCodes[2 * k + 1];
        EXPECT_EQ(a.code, b.partner) << k;
        EXPECT_EQ(a.partner, b.code) << k;
        EXPECT_EQ(a.code.size(), 5) << k;
    }
    EXPECT_EQ(gPartnerCodes.first().code, "MJC04");
    EXPECT_EQ(gPartnerCodes.first().partner, "MJC05");
    EXPECT_EQ(gPartnerCodes.last().code, "MNG04");
    EXPECT_EQ(gPartnerCodes.last().partner, "MNG03");

    // Filling again doesn't grow the table.
    FillCodeTables();
    EXPECT_EQ(gPartnerCodes.size(), 60);
}

}  // namespace
}  // namespace tlm
