/*
 * Checks SettingsFile, which keeps texts under a group and a name in an INI file below a config
 * root. Most tests use a fixture that points the root at a temporary folder, so they never touch
 * the user's own settings. They come at the file from two sides, through Read and Write and
 * through raw bytes or a separate QSettings, so that what is stored is checked apart from what is
 * read back. The root override is shared by all SettingsFile objects and has to be cleared after
 * use; the one test without the fixture relies on that to see the default root.
 */
#include "platform/Settings.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QPoint>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <ostream>

using namespace tlm;

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is written without
        // a valid temporary root.
        ASSERT_TRUE(root.isValid());
        SettingsFile::SetConfigRootOverride(root.path());
    }
    // An empty path takes the override away again.
    void TearDown() override { SettingsFile::SetConfigRootOverride(QString()); }

    // Writes raw lines into the file, bypassing the layer.
    void WriteRaw(const QByteArray& content)
    {
        // QFile creates a file but not its parent folder. "Org" has to match the organisation
        // given to the file member below.
        ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/Org")));
        QFile f(file.FilePath());
        // Truncating matters because some tests call this more than once, and a shorter text would
        // otherwise leave the end of the older one behind.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QTemporaryDir root;
    // Built before SetUp sets the override, so the tests depend on FilePath() looking up the root
    // when it is called, not when the object is made.
    SettingsFile file{QStringLiteral("Org"), QStringLiteral("App")};
};

}  // namespace

TEST_F(SettingsFileTest, WritesGroupValueIntoOrganisationFolder)
{
    EXPECT_EQ(file.FilePath(), root.path() + QStringLiteral("/Org/App.conf"));
    // Neither building the object nor asking for its path creates the file; the first Write does.
    EXPECT_FALSE(QFile::exists(file.FilePath()));
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QString());

    EXPECT_TRUE(file.Write(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1")));
    ASSERT_TRUE(QFile::exists(file.FilePath()));
    // A separate reader confirms the stored form: group and name joined as the key FORMDEF/APPRUN.
    QSettings raw(file.FilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("FORMDEF/APPRUN")).toString(), QStringLiteral("1"));

    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QStringLiteral("1"));
    // The name exists, but in another group. A wrong group, an empty group and an unknown name all
    // read as an empty text, with no search elsewhere.
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("APPRUN")), QString());
    EXPECT_EQ(file.Read(QString(), QStringLiteral("APPRUN")), QString());
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("MENUDISPLAY")), QString());
}

TEST_F(SettingsFileTest, TextsRoundTripAsStrings)
{
    // Texts that INI files and QSettings treat specially must come back unchanged.
    const QStringList texts = {
        QString(),
        QStringLiteral("U.S. Robotics 56K Faxmodem"),
        QStringLiteral("-2147483633"),
        QStringLiteral("a, b, c"),
        QStringLiteral("@ByteArray(x)"),
        QStringLiteral("  padded  "),
        QStringLiteral("C:\\Data\\Import; list.xlsx"),
        QStringLiteral("quote \" and = sign"),
        QStringLiteral(u"\uD55C\uAD6D\uC5B4 caf\u00E9"),
    };
    // Every text goes to the same key, so each write also replaces the one before. Unquoted, "a,
    // b, c" would come back as a list, and "@ByteArray(x)" looks like the notation QSettings uses
    // for typed values.
    for (const QString& text : texts) {
        ASSERT_TRUE(file.Write(QStringLiteral("OPTION"), QStringLiteral("VALUE"), text));
        EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("VALUE")), text)
            << ::testing::PrintToString(text);
    }
}

TEST_F(SettingsFileTest, NamesMatchWhateverTheirCase)
{
    ASSERT_TRUE(file.Write(QStringLiteral("COMMSETUP"), QStringLiteral("IP_ADDR"), QStringLiteral("10.0.0.1")));
    EXPECT_EQ(file.Read(QStringLiteral("COMMSETUP"), QStringLiteral("IP_Addr")), QStringLiteral("10.0.0.1"));
    EXPECT_EQ(file.Read(QStringLiteral("commsetup"), QStringLiteral("ip_addr")), QStringLiteral("10.0.0.1"));

    // A write under another spelling replaces the value instead of adding a second one.
    ASSERT_TRUE(file.Write(QStringLiteral("CommSetup"), QStringLiteral("IP_Addr"), QStringLiteral("192.168.1.9")));
    EXPECT_EQ(file.Read(QStringLiteral("COMMSETUP"), QStringLiteral("IP_ADDR")), QStringLiteral("192.168.1.9"));
    QSettings raw(file.FilePath(), QSettings::IniFormat);
    // The spelling stored first stays: the second write said CommSetup and IP_Addr, yet the file
    // still holds only COMMSETUP and IP_ADDR.
    EXPECT_EQ(raw.childGroups(), QStringList{QStringLiteral("COMMSETUP")});
    raw.beginGroup(QStringLiteral("COMMSETUP"));
    EXPECT_EQ(raw.childKeys(), QStringList{QStringLiteral("IP_ADDR")});
}

TEST_F(SettingsFileTest, TheExactSpellingWinsAtEachLevelThenTheFirstOtherSpelling)
{
    WriteRaw("[FORMDEF]\nUSE_LANG=1\nuse_lang=2\n[FormDef]\nUSE_LANG=3\n");
    // The group is settled before the name. FormDef/use_lang gives 3, because FormDef matches
    // exactly and its only spelling is USE_LANG; the exact use_lang=2 in FORMDEF isn't considered.
    // With formdef no group matches exactly, so the first one, FORMDEF, is taken, and the name is
    // then matched inside it.
    const struct {
        const char* group;
        const char* name;
        const char* text;
    } cases[] = {
        {"FORMDEF", "USE_LANG", "1"},
        {"FORMDEF", "use_lang", "2"},
        {"FORMDEF", "Use_Lang", "1"},
        {"FormDef", "USE_LANG", "3"},
        {"FormDef", "use_lang", "3"},
        {"formdef", "USE_LANG", "1"},
        {"formdef", "use_lang", "2"},
        {"FormDef", "MISSING", ""},
        {"OTHER", "USE_LANG", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(file.Read(QString::fromLatin1(c.group), QString::fromLatin1(c.name)), QString::fromLatin1(c.text))
            << c.group << "/" << c.name;
    }
}

TEST_F(SettingsFileTest, WriteCollapsesSpellingsAlreadyInTheFile)
{
    WriteRaw("[FORMDEF]\nUse_Lang=3\nUSE_LANG=4\n");
    ASSERT_TRUE(file.Write(QStringLiteral("FORMDEF"), QStringLiteral("use_lang"), QStringLiteral("5")));
    QSettings raw(file.FilePath(), QSettings::IniFormat);
    raw.beginGroup(QStringLiteral("FORMDEF"));
    // Two spellings were in the file and a third was written; one key must remain. Which spelling
    // survives is left open here.
    EXPECT_EQ(raw.childKeys().size(), 1);
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG")), QStringLiteral("5"));
}

TEST_F(SettingsFileTest, TextReadsUpToItsFirstNul)
{
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, which
        // has to happen before file.Read looks at the file.
        QSettings raw(file.FilePath(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("OPTION/TOPMARGIN"), QStringLiteral("12") + QChar(u'\0') + QStringLiteral("junk"));
        // With the NUL in first place nothing is left, so the value reads as empty.
        raw.setValue(QStringLiteral("OPTION/LEFTMARGIN"), QString(QChar(u'\0')) + QStringLiteral("junk"));
    }
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("TOPMARGIN")), QStringLiteral("12"));
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("LEFTMARGIN")), QString());
}

TEST_F(SettingsFileTest, ValueThatIsNotAStringReadsAsMissing)
{
    {
        QSettings raw(file.FilePath(), QSettings::IniFormat);
        raw.setValue(QStringLiteral("OPTION/LIST"), QStringList{QStringLiteral("1"), QStringLiteral("2")});
        // The same characters as TEXT below, so it is the stored type and not the content that
        // makes this one read as missing.
        raw.setValue(QStringLiteral("OPTION/BYTES"), QByteArray("19200"));
        raw.setValue(QStringLiteral("OPTION/POINT"), QPoint(1, 2));
        raw.setValue(QStringLiteral("OPTION/TEXT"), QStringLiteral("19200"));
    }
    for (const char* name : {"LIST", "BYTES", "POINT"})
        EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QString::fromLatin1(name)), QString()) << name;
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("TEXT")), QStringLiteral("19200"));

    // Hand-written: an unquoted comma makes a list.
    WriteRaw("[OPTION]\nLIST=1, 2\nPLAIN=1 2\n");
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("LIST")), QString());
    EXPECT_EQ(file.Read(QStringLiteral("OPTION"), QStringLiteral("PLAIN")), QStringLiteral("1 2"));
}

TEST_F(SettingsFileTest, TopLevelValuesAndSpacedNames)
{
    WriteRaw("Country ID=USA\n");
    EXPECT_EQ(file.Read(QString(), QStringLiteral("Country ID")), QStringLiteral("USA"));
    EXPECT_EQ(file.Read(QString(), QStringLiteral("COUNTRY ID")), QStringLiteral("USA"));
    // QSettings writes top-level keys under a [General] header, but that isn't a group name to ask
    // for: the top level is addressed with an empty group.
    EXPECT_EQ(file.Read(QStringLiteral("General"), QStringLiteral("Country ID")), QString());
}

TEST_F(SettingsFileTest, UnusableNamesAndUnwritableFolderFailQuietly)
{
    EXPECT_FALSE(file.Write(QStringLiteral("FORMDEF"), QString(), QStringLiteral("x")));
    // A slash separates groups in a QSettings key, so a name holding one would land in a nested
    // group. Group names may contain it, as the WriteAll test shows.
    EXPECT_FALSE(file.Write(QStringLiteral("FORMDEF"), QStringLiteral("A/B"), QStringLiteral("x")));
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("A\\B")), QString());

    // The organisation folder can't be made: a plain file stands in its place.
    {
        // Opening for writing creates the file, and it stays after the block closes it, so a
        // folder of that name can't be made.
        QFile blocker(root.path() + QStringLiteral("/Org"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(file.Write(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1")));
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN")), QString());
}

// Without the fixture there is no override, so ConfigRoot() has to work out the default itself.
TEST(SettingsFileRootTest, DefaultRootIsTheUsersConfigFolder)
{
    QTemporaryDir xdg;
    ASSERT_TRUE(xdg.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one of the two.
    const bool hadSaved = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(xdg.path()));
    // In test mode QStandardPaths uses its own test folder instead of XDG_CONFIG_HOME, so the mode
    // must be off while the results are gathered.
    QStandardPaths::setTestModeEnabled(false);

    // The results are only collected here and compared after the environment is restored, so no
    // failed check can leave the process with the changed variable.
    const SettingsFile own(QStringLiteral("Korlund Electronics"), QStringLiteral("TLM_K70P"));
    const QString root = SettingsFile::ConfigRoot();
    const QString path = own.FilePath();
    const bool written = own.Write(QStringLiteral("FORMDEF"), QStringLiteral("APPRUN"), QStringLiteral("1"));

    QStandardPaths::setTestModeEnabled(true);
    if (hadSaved)
        qputenv("XDG_CONFIG_HOME", saved);
    else
        qunsetenv("XDG_CONFIG_HOME");

    EXPECT_EQ(root, xdg.path());
    EXPECT_EQ(path, xdg.path() + QStringLiteral("/Korlund Electronics/TLM_K70P.conf"));
    EXPECT_TRUE(written);
    EXPECT_TRUE(QFile::exists(xdg.path() + QStringLiteral("/Korlund Electronics/TLM_K70P.conf")));

    // In test mode the default root is QStandardPaths' test folder, never the user's own.
    EXPECT_EQ(SettingsFile::ConfigRoot(),
              QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    // The override also wins over the test mode folder, and the path is returned as given although
    // nothing has created it.
    SettingsFile::SetConfigRootOverride(xdg.path() + QStringLiteral("/other"));
    EXPECT_EQ(SettingsFile::ConfigRoot(), xdg.path() + QStringLiteral("/other"));
    // No TearDown does this here, and the next test would inherit the override.
    SettingsFile::SetConfigRootOverride(QString());
}

TEST_F(SettingsFileTest, WriteAllStoresWhatWritesOneByOneStore)
{
    // Spellings already in the file, nested and top-level groups, one name twice in
    // another case: the file written in one go holds what the same writes in a row give.
    const QByteArray before = "[FormDef]\nUse_Lang=4\nuse_lang=9\n[OPTION]\nALTERNATE=1\n";
    // The order counts: user_mode=1 comes before USER_MODE=0, and since both name the same value,
    // the later entry has to win.
    const QList<SettingsFile::Value> values = {
        {QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG"), QStringLiteral("0")},
        {QStringLiteral("A/B"), QStringLiteral("INNER"), QStringLiteral("x y")},
        {QString(), QStringLiteral("Country ID"), QStringLiteral("USA")},
        {QStringLiteral("option"), QStringLiteral("alternate"), QStringLiteral("0")},
        {QStringLiteral("A"), QStringLiteral("OUTER"), QStringLiteral("2")},
        {QStringLiteral("FORMDEF"), QStringLiteral("user_mode"), QStringLiteral("1")},
        {QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE"), QStringLiteral("0")},
    };
    WriteRaw(before);
    for (const SettingsFile::Value& value : values)
        ASSERT_TRUE(file.Write(value.group, value.name, value.text));
    QFile oneByOne(file.FilePath());
    ASSERT_TRUE(oneByOne.open(QIODevice::ReadOnly));
    // Read completely before WriteRaw puts the starting content back into the same file.
    const QByteArray expected = oneByOne.readAll();
    oneByOne.close();

    WriteRaw(before);
    ASSERT_TRUE(file.WriteAll(values));
    QFile atOnce(file.FilePath());
    ASSERT_TRUE(atOnce.open(QIODevice::ReadOnly));
    // Comparing bytes is stricter than reading values back: the order and spelling of groups and
    // keys must agree too.
    EXPECT_EQ(atOnce.readAll(), expected);
    // The slash in the group makes B a group nested in A, and each part is matched whatever its
    // case. OUTER sits in A itself, beside B.
    EXPECT_EQ(file.Read(QStringLiteral("a/b"), QStringLiteral("inner")), QStringLiteral("x y"));
    EXPECT_EQ(file.Read(QStringLiteral("A"), QStringLiteral("OUTER")), QStringLiteral("2"));
    EXPECT_EQ(file.Read(QStringLiteral("FORMDEF"), QStringLiteral("USER_MODE")), QStringLiteral("0"));

    // A name that can't be stored anywhere in the list: nothing is written.
    WriteRaw(before);
    // The first entry alone would be valid and would change the stored language value to 7. The
    // bad name comes second, so the whole list has to be checked before anything is stored.
    EXPECT_FALSE(file.WriteAll({{QStringLiteral("FORMDEF"), QStringLiteral("USE_LANG"), QStringLiteral("7")},
                                {QStringLiteral("FORMDEF"), QStringLiteral("A/B"), QStringLiteral("x")}}));
    QFile untouched(file.FilePath());
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), before);
}
