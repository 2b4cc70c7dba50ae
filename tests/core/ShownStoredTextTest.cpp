// A stored text as the sheets show it and the print file prints it: within its column's
// declared width, control characters as blanks.

#include "core/StoredNumber.h"

#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

using namespace tlm;

// Cut to 40 characters because one case holds two million, which would flood a failure message.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.left(40).toStdString() << '"';
}

TEST(ShownStoredTextTest, TextWithinItsColumnWithBlanksForControls)
{
    // Width counts characters, not bytes: "Café lounge" is 11 characters but 12 bytes in UTF-8,
    // and stays whole. Width 0 means no limit. Leading blanks are kept and count, yet a text of
    // nothing but blanks or controls becomes empty.
    const struct {
        QVariant stored;
        int width;
        QString shown;
    } cases[] = {
        {QVariant(), 11, QString()},
        {QString(), 11, QString()},
        {QStringLiteral("   "), 11, QString()},
        {QStringLiteral("\t\r\n"), 11, QString()},
        {QStringLiteral("Front Desk"), 11, QStringLiteral("Front Desk")},
        {QStringLiteral("  Lobby "), 11, QStringLiteral("  Lobby ")},
        {QStringLiteral("ABCDEFGHIJKLMNOP"), 11, QStringLiteral("ABCDEFGHIJK")},
        {QString(2000000, QLatin1Char('x')), 11, QString(11, QLatin1Char('x'))},
        {QStringLiteral("ab\ncd\tef\rgh-ijklmnop"), 11, QStringLiteral("ab cd ef gh")},
        {QStringLiteral("ab\ncd\tef\rgh-ijklmnop"), 0, QStringLiteral("ab cd ef gh-ijklmnop")},
        {QByteArray("Caf\xC3\xA9 lounge bar"), 11, QStringLiteral(u"Caf\u00E9 lounge")},
        {42, 11, QStringLiteral("42")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownStoredText(c.stored, c.width), c.shown) << ::testing::PrintToString(c.stored.toString().left(40))
                                                              << " width " << c.width;
}

// The order matters: cutting "  Front  Desk  Two" to 11 before trimming would leave "Front  De",
// while trimming first leaves "Front  Desk". Inner blanks stay as they are.
TEST(ShownStoredTextTest, TrimmedTextIsCutAfterItsLeadingBlanks)
{
    EXPECT_EQ(TrimmedStoredText(QStringLiteral("  Front desk "), 11), QStringLiteral("Front desk"));
    EXPECT_EQ(TrimmedStoredText(QStringLiteral("  Front  Desk  Two"), 11), QStringLiteral("Front  Desk"));
    EXPECT_EQ(TrimmedStoredText(QStringLiteral(" a\tb\n"), 11), QStringLiteral("a b"));
    EXPECT_EQ(TrimmedStoredText(QVariant(), 11), QString());
}

// The number in parentheses counts whatever the type's name, with blanks around it allowed. A
// missing, zero or unreadable number gives 0, the width that ShownStoredText takes as unlimited.
TEST(ShownStoredTextTest, TextWidthOfTheDeclaredType)
{
    const struct {
        const char* type;
        int width;
    } cases[] = {
        {"VARCHAR(11)", 11}, {"varchar( 18 )", 18}, {"CHAR(4)", 4}, {"TEXT(820)", 820},
        {"TEXT", 0},         {"VARCHAR", 0},        {"INTEGER", 0}, {"TINYINT", 0},
        {"VARCHAR(0)", 0},   {"VARCHAR(x)", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextWidthOfType(QString::fromLatin1(c.type)), c.width) << c.type;
}
