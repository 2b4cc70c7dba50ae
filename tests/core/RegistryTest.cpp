/*
 * Checks that registry-style reads and writes land in INI files below a redirected root directory,
 * and how loosely formed stored texts turn into numbers and truth values. The registry tests share
 * a fixture that gives each test an empty root, so what one test saves is not seen by another.
 * They write through SaveRegString and read through GetRegString, while a raw QSettings or a
 * hand-written file serves as the second view of the same data. The two table-driven tests at the
 * end need neither files nor the fixture.
 */
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <ostream>

using namespace tlm;

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// GoogleTest builds a new fixture object per test, so root is a different directory each time. The
// override is process-wide state, which is why it is set before the body and reset after it.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid directory the path would be unusable; a fatal failure here also keeps
        // the test body from running.
        ASSERT_TRUE(root.isValid());
        SettingsFile::SetConfigRootOverride(root.path());
    }
    // Runs before the member root is destroyed, so the override has stopped naming the directory
    // by the time it is deleted.
    void TearDown() override { SettingsFile::SetConfigRootOverride(QString()); }

    // Spelled out by hand rather than asked of the code under test, so a change of the file's
    // place or name makes the tests fail.
    QString OwnFile() const { return root.path() + QStringLiteral("/Korlund Electronics/TLM_K70P.conf"); }
    QString LauncherFile() const
    {
        return root.path() + QStringLiteral("/Fennick Launcher/Fennick Launcher.conf");
    }

    QTemporaryDir root;
};

const QString kFormDef = kRegKeyBase + QStringLiteral("FORMDEF");
const QString kCommSetup = kRegKeyBase + QStringLiteral("COMMSETUP");

}  // namespace

TEST_F(RegistryTest, SectionsAreGroupsOfTheProgramsFile)
{
    // Nothing is stored yet. QString compares null and empty as equal, so this and the similar
    // checks accept either one.
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kFormDef, QStringLiteral("APPRUN")), QString());

    SaveRegString(RegRoot::LocalMachine, kFormDef, QStringLiteral("APPRUN"), QStringLiteral("1"));
    SaveRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("BAUDRATE"), QStringLiteral("19200"));
    ASSERT_TRUE(QFile::exists(OwnFile()));
    // A separate QSettings on the same path shows the stored layout: the last part of the key is
    // the group and the value name the entry, as in FORMDEF/APPRUN.
    QSettings raw(OwnFile(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("FORMDEF/APPRUN")).toString(), QStringLiteral("1"));
    EXPECT_EQ(raw.value(QStringLiteral("COMMSETUP/BAUDRATE")).toString(), QStringLiteral("19200"));

    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kFormDef, QStringLiteral("APPRUN")), QStringLiteral("1"));
    // APPRUN was saved under FORMDEF, so finding it here would mean that sections share their
    // values.
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("APPRUN")), QString());
}

TEST_F(RegistryTest, SubKeySpellingsNameTheSameKey)
{
    SaveRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("IP_Addr"), QStringLiteral("10.1.2.3"));
    // The variants are a trailing backslash, all lower case and doubled separators. The value was
    // saved as IP_Addr and is read as IP_ADDR, so the value name ignores case too.
    const QString spellings[] = {
        kCommSetup,
        kCommSetup + QStringLiteral("\\"),
        QStringLiteral("software\\korlund electronics\\tlm_k70p\\commsetup"),
        QStringLiteral("SOFTWARE\\\\Korlund Electronics\\\\TLM_K70P\\\\COMMSETUP"),
    };
    for (const QString& key : spellings)
        EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("IP_ADDR")), QStringLiteral("10.1.2.3"))
            << key.toStdString();

    // The link set-up writes IP_Addr over the IP_ADDR the defaults wrote: still one value.
    SaveRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("IP_ADDR"), QString());
    SaveRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("IP_Addr"), QStringLiteral("10.9.9.9"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("IP_ADDR")), QStringLiteral("10.9.9.9"));
    QSettings raw(OwnFile(), QSettings::IniFormat);
    // Where INI keys are case-sensitive, as on Linux, a second spelling would be stored beside the
    // first and the count would be 2.
    raw.beginGroup(QStringLiteral("COMMSETUP"));
    EXPECT_EQ(raw.childKeys().size(), 1);
}

TEST_F(RegistryTest, LauncherKeyIsReadFromItsOwnFileAndNeverWritten)
{
    ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/Fennick Launcher")));
    {
        // The inner scope closes the file, so its bytes are on disk before the first read.
        QFile f(LauncherFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // QSettings reads entries without a group from [General]. The blank in the name is left
        // unescaped, unlike the %20 QSettings would write itself.
        f.write("[General]\nCountry ID=USA\n");
    }
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue), QStringLiteral("USA"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\Fennick Launcher"),
                           QStringLiteral("country id")),
              QStringLiteral("USA"));

    // The save must neither change the launcher's value nor fall back to the program's own file,
    // which still does not exist afterwards.
    SaveRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue, QStringLiteral("KOR"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue), QStringLiteral("USA"));
    EXPECT_FALSE(QFile::exists(OwnFile()));
}

TEST_F(RegistryTest, MissingOrForeignKeysReadEmptyAndAreNotWritten)
{
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue), QString());
    // Three saves that must be dropped: a key of another maker, a key that stops at the maker
    // without naming the program, and an empty value name under a valid key.
    SaveRegString(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\Other Maker\\Tool"), QStringLiteral("X"),
                  QStringLiteral("1"));
    SaveRegString(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\Korlund Electronics"), QStringLiteral("X"),
                  QStringLiteral("1"));
    SaveRegString(RegRoot::LocalMachine, kFormDef, QString(), QStringLiteral("1"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, QStringLiteral("SOFTWARE\\Other Maker\\Tool"), QStringLiteral("X")),
              QString());
    // Looks at the whole root, so even a maker directory created along the way would fail the
    // test.
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RegistryTest, StoredNulAndNonStringValuesReadAsTextBeforeNulOrMissing)
{
    {
        // The inner scope destroys raw, which writes its pending values out before they are read
        // back.
        QSettings raw(OwnFile(), QSettings::IniFormat);
        // The text is cut at the NUL, so 0123, NUL, 99 reads as 0123. The byte array below comes
        // back as a non-string type and counts as missing, although its bytes spell 9600.
        raw.setValue(QStringLiteral("COMMSETUP/RMTTELNO"), QStringLiteral("0123") + QChar(u'\0') + QStringLiteral("99"));
        raw.setValue(QStringLiteral("COMMSETUP/BAUDRATE"), QByteArray("9600"));
    }
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("RMTTELNO")), QStringLiteral("0123"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kCommSetup, QStringLiteral("BAUDRATE")), QString());
}

TEST_F(RegistryTest, WriteFailureIsSilent)
{
    {
        // A plain file takes the name of the directory the settings file needs, so that directory
        // cannot be created. The save must return normally and leave nothing to read.
        QFile blocker(root.path() + QStringLiteral("/Korlund Electronics"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SaveRegString(RegRoot::LocalMachine, kFormDef, QStringLiteral("APPRUN"), QStringLiteral("1"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kFormDef, QStringLiteral("APPRUN")), QString());
}

TEST(ReadLeadingNumberTest, ReadsTheNumberATextBeginsWith)
{
    // Blanks are skipped even between digits, so "7 e 2" is 7e2, or 700. D works as an exponent
    // letter like E, an exponent without digits is dropped ("1e+" gives 1), and a value too large
    // for a double gives 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"19200", 19200},
        {"9600 baud", 9600},
        {"COM3", 0},
        {" 1 9 2 0 0", 19200},
        {"\t12\n34", 1234},
        {"", 0},
        {"   ", 0},
        {"01", 1},
        {"-2147483633", -2147483633.0},
        {"+5", 5},
        {"- 5", -5},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"5.", 5},
        {"1.5.2", 1.5},
        {"3,5", 3},
        {"1e3", 1000},
        {"2.5E-1x", 0.25},
        {"1D2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"7 e 2", 700},
        {"12abc34", 12},
        {"1e999", 0},
        {"&H10", 0},
        {"192.168.1.10", 192.168},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReadLeadingNumber(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';

    // Characters beyond ASCII end the number, full-width digits included.
    EXPECT_EQ(ReadLeadingNumber(QStringLiteral(u"12\uFF13")), 12);
    // A no-break space is not among the skipped blanks, so the text ends before its first digit.
    EXPECT_EQ(ReadLeadingNumber(QStringLiteral(u"\u00A012")), 0);
}

// Unlike the leading-number reading, the whole text has to fit: "1 0" is false here though it
// reads as 10 there. Otherwise a nonzero number is true, and the words match in any case with
// blanks around them.
TEST(ReadTruthValueTest, TrueFalseAndNumbers)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"True", true},   {"true", true},   {"TRUE", true},  {" True ", true},
        {"False", false}, {"FALSE", false}, {"0", false},    {"-1", true},
        {"1", true},      {"2", true},      {"0.0", false},  {"0.5", true},
        {"01", true},     {"", false},      {"yes", false},  {"1 0", false},
        {"Truex", false}, {"1e999", false}, {"T", false},    {"-0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadTruthValue(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
}
