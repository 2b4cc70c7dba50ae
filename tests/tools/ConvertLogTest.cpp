// conversion.log: its header block and the sections the conversion writes.

#include "tools/convert/ConversionLog.h"
#include "tools/convert/mduVersionUp.h"
#include "ConvertFixture.h"

#include <gtest/gtest.h>

namespace tlm::test {
namespace {

// Checks the conversion log's text at two levels. The header tests call the formatting functions
// directly with fixed arguments and compare the strings they return. The tests on the fixture
// convert a customer file made from a template, then split the log at CR LF to compare its
// sections, or compare digests of the file where it must stay unchanged. They share gCustomerDb
// and the one log path, so a log is read right after the conversion that wrote it.
const QString kRule(89, QLatin1Char('-'));

TEST(ConvertLogHeaderTest, LinesOfTheHeaderBlock)
{
    // A fixed time lets the header's third line be compared as a literal.
    const QDateTime when(QDate(2026, 3, 4), QTime(17, 6, 7));
    struct Case {
        int kind;
        QVariant label;
        QString model;
        QString version;
    };
    // Kinds 30, 31 and 33 give the K70M, 29 and 34 the K70L. An empty string, a null string and an
    // invalid QVariant as the label all give empty brackets.
    const Case cases[] = {
        {31, QStringLiteral("V2.10"), "[Tarrowline K70M]", "[V2.10]"},
        {30, QStringLiteral(""), "[Tarrowline K70M]", "[]"},
        {33, QStringLiteral("V3.04"), "[Tarrowline K70M]", "[V3.04]"},
        {29, QString(), "[Tarrowline K70L]", "[]"},
        {34, QVariant(), "[Tarrowline K70L]", "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QStringList lines =
            ConversionLogHeader(QStringLiteral("System"), QStringLiteral("Data Version"),
                                QStringLiteral("ABCDEFGHIJKLMNOP"), c.kind, c.label, when)
                .split(QStringLiteral("\r\n"));
        // ASSERT, because the indexes below would run past a shorter list.
        ASSERT_EQ(lines.size(), 7);  // six lines, each ended by CR LF
        EXPECT_EQ(lines[0], kRule);
        // The text is padded with spaces to 16 characters: "System" gets 10 of them, "Data
        // Version" 4.
        EXPECT_EQ(lines[1], QStringLiteral("1, System          ") + c.model);
        EXPECT_EQ(lines[2], QStringLiteral("2, Data Version    ") + c.version);
        // A text of 16 characters is followed by the bracket at once.
        EXPECT_EQ(lines[3], QStringLiteral("3, ABCDEFGHIJKLMNOP[2026-03-04    17-06-07]"));
        EXPECT_EQ(lines[4], kRule);
        EXPECT_EQ(lines[5], QString());
        EXPECT_EQ(lines[6], QString());
    }
    // A longer text is written whole.
    EXPECT_TRUE(ConversionLogHeader(QStringLiteral("A text of twenty chars"), {}, {}, 30, {}, when)
                    .contains(QStringLiteral("1, A text of twenty chars[Tarrowline K70M]")));
}

TEST(ConvertLogHeaderTest, EntriesWithAndWithoutANote)
{
    EXPECT_EQ(ConversionLogEntry(QStringLiteral("01 : Create a new table [MMC899]")),
              QStringLiteral("  01 : Create a new table [MMC899]\r\n"));
    // With a note, the entry's line is ended but the note's is not; whatever is written next has
    // to end it.
    EXPECT_EQ(ConversionLogEntry(QStringLiteral("03 : x"), QStringLiteral("==> This field is only KOREA")),
              QStringLiteral("  03 : x\r\n       ==> This field is only KOREA"));
    EXPECT_EQ(ConversionWaitText(210, 305), QStringLiteral("Doing database conversion from [V2.10] to [V3.05] ..."));
}

class ConvertLogTest : public ConvertFixture {};

TEST_F(ConvertLogTest, TwoVersionsFromTheOldestLayout)
{
    ASSERT_TRUE(Convert(MakeFile(), 200, 202));
    const QString text = LogText();
    EXPECT_TRUE(text.startsWith(kRule + QStringLiteral("\r\n1, ") + Lang(221)));
    EXPECT_TRUE(text.contains(QStringLiteral("[V2.00]\r\n")));  // the label before the conversion
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    // A section is an empty line, its heading, its entries and an empty line, so two empty lines
    // stand between V2.01 and V2.02.
    EXPECT_EQ(LogBody(), (QStringList{
                             QString(),
                             QStringLiteral("[ Conversion to V2.01 ]"),
                             QStringLiteral("  01 : Create a new field [Real IP] on MMC841"),
                             QString(),
                             QString(),
                             QStringLiteral("[ Conversion to V2.02 ]"),
                             QStringLiteral("  01 : Create a new table [MMC899]"),
                             QString(),
                             QString(),  // after the last CR LF
                         }));
}

TEST_F(ConvertLogTest, EveryVersionUpToTheCurrentOneGetsItsHeading)
{
    ASSERT_TRUE(Convert(MakeFile(), 200, 305));
    const QStringList body = LogBody();
    QStringList headings;
    QStringList withLines;
    QString section;
    for (const QString& line : body) {
        if (line.startsWith(QLatin1String("[ Conversion to "))) {
            // "[ Conversion to " has 16 characters, so the five after it are the version, such as
            // V2.01.
            section = line.mid(16, 5);
            headings << section;
        } else if (line.startsWith(QLatin1String("  ")) && !withLines.contains(section)) {
            withLines << section;
        }
    }
    // 201 to 305 makes 105 versions; one without entries still has its heading.
    ASSERT_EQ(headings.size(), 105);
    EXPECT_EQ(headings.first(), QStringLiteral("V2.01"));
    EXPECT_EQ(headings.last(), QStringLiteral("V3.05"));
    EXPECT_EQ(withLines, (QStringList{"V2.01", "V2.02", "V2.04", "V2.06", "V2.08", "V2.09", "V2.10", "V2.14", "V2.20",
                                      "V3.00", "V3.01", "V3.03", "V3.04", "V3.05"}));
    // The note of 2.08 stands on the line after its entry, with no empty line after it.
    const QString text = LogText();
    // The section's closing CR LF ends the note's line here, which leaves one empty line before
    // the next heading instead of two.
    EXPECT_TRUE(text.contains(QStringLiteral("  03 : Create a new field [GROUP RING SYNC] on MMC210\r\n"
                                             "       ==> This field is only KOREA\r\n\r\n[ Conversion to V2.09 ]")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  09: Create a new field [CLIR Flag] on MMC425\r\n")));
    // The longer prefix matters: the note of 2.08 begins with "==> This" and must not count as a
    // failure.
    EXPECT_FALSE(text.contains(QStringLiteral("==> The")));  // no failure
}

TEST_F(ConvertLogTest, NothingToDoGivesTheHeaderOnly)
{
    const QString path = MakeFile(true);
    const QByteArray before = Digest(path);
    // The same version and an older target both succeed without touching the file.
    for (const auto& [from, to] : {std::pair{305, 305}, std::pair{305, 304}}) {
        SCOPED_TRACE(from * 1000 + to);
        ASSERT_TRUE(Convert(path, from, to));
        EXPECT_EQ(LogText().split(QStringLiteral("\r\n")).size(), 7);
        // Closed first, so the digest is taken of a file the connection no longer holds.
        gCustomerDb.Close();
        EXPECT_EQ(Digest(path), before);
    }
}

// The last section says what its version did when the version changes no table.
TEST_F(ConvertLogTest, TheLastSectionOfAVersionWithoutTableChangesSaysWhatItDid)
{
    ASSERT_TRUE(Convert(MakeFile(true), 305, 306));
    const QStringList body = LogBody();
    const qsizetype heading = body.indexOf(QStringLiteral("[ Conversion to V3.06 ]"));
    ASSERT_GE(heading, 0);
    // Comparing through to the end of the body also proves that no section follows. The entry has
    // "--" where others have a number.
    EXPECT_EQ(body.mid(heading), (QStringList{QStringLiteral("[ Conversion to V3.06 ]"),
                                              QStringLiteral("  -- : Raise the data version to V3.06, no table changed"),
                                              QString(), QString()}));
}

TEST_F(ConvertLogTest, CodesAbove309HaveNoHeading)
{
    MakeSheetInfoWritable();
    // Gives code 312 its version_info row before the conversion to it.
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("INSERT INTO version_info VALUES (312, 'x', 'X3.12', 'V3.12')")));
    ASSERT_TRUE(Convert(MakeFile(true), 305, 312));
    QStringList headings;
    for (const QString& line : LogBody()) {
        if (line.startsWith(QLatin1String("[ ")))
            headings << line;
    }
    // The conversion to 312 succeeds, yet 310, 311 and 312 leave no heading.
    EXPECT_EQ(headings, (QStringList{"[ Conversion to V3.06 ]", "[ Conversion to V3.07 ]", "[ Conversion to V3.08 ]",
                                     "[ Conversion to V3.09 ]"}));
}

TEST_F(ConvertLogTest, NoConversionWithoutItsLog)
{
    // A folder where the log belongs: the log can't be written. (A log an earlier
    // conversion of this run wrote goes first.)
    QFile::remove(frmLogPrint::LogPath());
    ASSERT_TRUE(QDir().mkpath(frmLogPrint::LogPath()));
    const QString path = MakeFile();
    const QByteArray before = Digest(path);
    EXPECT_FALSE(Convert(path, 200, 202));
    gCustomerDb.Close();
    // The file is still byte for byte the template's copy, so the failure came before any change
    // was stored.
    EXPECT_EQ(Digest(path), before);
    // Frees the log's path for later conversions in this run. rmdir removes only an empty folder,
    // so nothing was written into it.
    EXPECT_TRUE(QDir().rmdir(frmLogPrint::LogPath()));
}

}  // namespace
}  // namespace tlm::test
