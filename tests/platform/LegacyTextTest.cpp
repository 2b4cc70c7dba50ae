/*
 * Checks the conversion between QString and the bytes of a code page, Cp1252 or Cp949, with the
 * helpers that count bytes, cut a text to a byte limit and blank control characters. The
 * conversion functions take no page argument but follow one shared active page, so a test selects
 * the page first and converts afterwards. The fixture puts Cp1252 back after each test, which is
 * why some tests convert without selecting a page.
 */
#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <ostream>

using namespace tlm;

// Readable QString values in failure messages.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

class LegacyTextTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so a Cp949 selection can't leak into the
    // next test.
    void TearDown() override { SetLegacyCodePage(LegacyCodePage::Cp1252); }
};

const QString kHan = QStringLiteral(u"\uD55C");       // 한, C7 D1 in CP949
const QString kHangul3 = QStringLiteral(u"\uD55C\uAD6D\uC5B4");  // 한국어
const QString kGrin = QStringLiteral(u"\U0001F600");  // outside both code pages, two UTF-16 units

}  // namespace

TEST_F(LegacyTextTest, CodePageFollowsLanguage)
{
    // Holds for a fresh process and after another test's TearDown alike.
    EXPECT_EQ(ActiveLegacyCodePage(), LegacyCodePage::Cp1252);
    // Codes without a page of their own, negative ones included, fall back to Cp1252.
    for (int code : {0, 2, 3, 9, -1})
        EXPECT_EQ(CodePageForLanguage(code), LegacyCodePage::Cp1252) << code;
    EXPECT_EQ(CodePageForLanguage(1), LegacyCodePage::Cp949);

    SetLegacyCodePageForLanguage(1);
    EXPECT_EQ(ActiveLegacyCodePage(), LegacyCodePage::Cp949);
    // The bytes show that the switch reaches the conversion, not just the reported page: the same
    // syllable gives C7 D1 here and "?" after the switch back.
    EXPECT_EQ(ToLegacyBytes(kHan), QByteArray("\xC7\xD1"));
    SetLegacyCodePageForLanguage(0);
    EXPECT_EQ(ActiveLegacyCodePage(), LegacyCodePage::Cp1252);
    EXPECT_EQ(ToLegacyBytes(kHan), QByteArray("?"));
}

TEST_F(LegacyTextTest, Cp1252KnownBytesAndFullRoundTrip)
{
    // The literal is split before "5" because a hex escape takes in every hex digit that follows;
    // "\x805" would be read as one number.
    EXPECT_EQ(ToLegacyBytes(QStringLiteral(u"caf\u00E9 \u20AC5")), QByteArray("caf\xE9 \x80" "5"));
    EXPECT_EQ(FromLegacyBytes(QByteArray("\xE9\x80")), QStringLiteral(u"\u00E9\u20AC"));

    // Every byte, the five the code page leaves undefined included, comes back as it was.
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    const QString text = FromLegacyBytes(all);
    // One UTF-16 unit per byte: 1 to 255 gives 255 units, so no byte may vanish or turn into a
    // pair.
    EXPECT_EQ(text.size(), 255);
    EXPECT_EQ(ToLegacyBytes(text), all);
    EXPECT_EQ(CountLegacyBytes(text), 255);
}

TEST_F(LegacyTextTest, EachCharacterAloneGivesItsBytesInTheText)
{
    // A text of one character takes the short road for ASCII and Latin-1 letters; it must
    // give the bytes the converter gives the same character within a longer text.
    for (LegacyCodePage page : {LegacyCodePage::Cp1252, LegacyCodePage::Cp949}) {
        SetLegacyCodePage(page);
        // From 0x80 on, a Cp949 byte may be the first half of a pair and mean nothing alone, so
        // only the ASCII range is tried there.
        const int bytes = page == LegacyCodePage::Cp1252 ? 256 : 128;
        for (int b = 1; b < bytes; ++b) {
            const QByteArray one(1, char(b));
            const QString character = FromLegacyBytes(one);
            // Fatal, because the checks below make sense only for exactly one character.
            ASSERT_EQ(character.size(), 1) << "page " << int(page) << " byte " << b;
            EXPECT_EQ(ToLegacyBytes(character), one) << "page " << int(page) << " byte " << b;
            // The added character makes the text longer than one, which forces the other road; it
            // adds just its own "?", so "A" must give "A?".
            EXPECT_EQ(ToLegacyBytes(character + kGrin), one + "?") << "page " << int(page) << " byte " << b;
            EXPECT_EQ(CountLegacyBytes(character), 1) << "page " << int(page) << " byte " << b;
        }
    }
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    EXPECT_EQ(ToLegacyBytes(QStringLiteral(u"Stra\u00DFe \u00BD")), QByteArray("Stra\xDF" "e \xBD"));
    // U+0100 is the first character past Latin-1, so a shortcut that kept only the low byte would
    // give 00 here.
    EXPECT_EQ(ToLegacyBytes(QStringLiteral(u"\u0100")), QByteArray("?"));
    SetLegacyCodePage(LegacyCodePage::Cp949);
    // The expected bytes are built from single characters, so the test demands agreement without
    // fixing what U+00E9 becomes in Cp949.
    EXPECT_EQ(ToLegacyBytes(QStringLiteral(u"a\u00E9")), ToLegacyBytes(QStringLiteral(u"a")) + ToLegacyBytes(QStringLiteral(u"\u00E9")));
    EXPECT_EQ(ToLegacyBytes(QStringLiteral("No. 12-3")), QByteArray("No. 12-3"));
}

TEST_F(LegacyTextTest, Cp949DoubleByteText)
{
    SetLegacyCodePage(LegacyCodePage::Cp949);
    EXPECT_EQ(ToLegacyBytes(kHangul3), QByteArray("\xC7\xD1\xB1\xB9\xBE\xEE"));
    EXPECT_EQ(FromLegacyBytes(QByteArray("\xC7\xD1\xB1\xB9\xBE\xEE")), kHangul3);
    // A syllable of the extended Hangul range, outside the older two-byte set.
    EXPECT_EQ(ToLegacyBytes(QStringLiteral(u"\uB620")), QByteArray("\x8C\x63"));
    // 1 + 2 + 1 bytes for three characters.
    EXPECT_EQ(CountLegacyBytes(QStringLiteral(u"A") + kHan + QStringLiteral(u"B")), 4);

    EXPECT_TRUE(IsDoubleByteChar(U'\uD55C'));
    EXPECT_FALSE(IsDoubleByteChar(U'A'));
    // Takes a whole code point, not a UTF-16 unit. Two units in a QString don't make a character
    // double-byte; its "?" is one byte.
    EXPECT_FALSE(IsDoubleByteChar(U'\U0001F600'));
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    EXPECT_FALSE(IsDoubleByteChar(U'\uD55C'));
    EXPECT_FALSE(IsDoubleByteChar(U'\u00E9'));
}

TEST_F(LegacyTextTest, CharactersOutsideTheCodePageBecomeOneQuestionMark)
{
    for (LegacyCodePage page : {LegacyCodePage::Cp1252, LegacyCodePage::Cp949}) {
        SetLegacyCodePage(page);
        SCOPED_TRACE(int(page));
        EXPECT_EQ(ToLegacyBytes(QStringLiteral("a") + kGrin + QStringLiteral("b")), QByteArray("a?b"));
        // A high surrogate without its partner also becomes one "?", and must not swallow the "x"
        // behind it.
        EXPECT_EQ(ToLegacyBytes(QString(QChar(0xD800)) + QStringLiteral("x")), QByteArray("?x"));
        EXPECT_EQ(CountLegacyBytes(kGrin + kGrin), 2);
    }
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    EXPECT_EQ(ToLegacyBytes(kHangul3), QByteArray("???"));
}

TEST_F(LegacyTextTest, InvalidCp949BytesReadAsReplacementAndWriteAsQuestionMark)
{
    SetLegacyCodePage(LegacyCodePage::Cp949);
    // A lead byte at the end with no trail byte.
    const QString text = FromLegacyBytes(QByteArray("AB\xC7"));
    EXPECT_EQ(text, QStringLiteral(u"AB\uFFFD"));
    // This direction loses data: the lone C7 comes back as 3F.
    EXPECT_EQ(ToLegacyBytes(text), QByteArray("AB?"));
    EXPECT_EQ(FromLegacyBytes(QByteArray()), QString());
}

TEST_F(LegacyTextTest, CutToByteLength)
{
    struct Case {
        LegacyCodePage page;
        QString text;
        int limit;
        QString expected;
    };
    const LegacyCodePage w = LegacyCodePage::Cp1252;
    const LegacyCodePage k = LegacyCodePage::Cp949;
    const QString abcde = QStringLiteral("ABCDE");
    // Limits are in bytes of the case's page, not in characters. Three syllables take 6 bytes, so
    // a limit of 5 keeps two (4 bytes); 200 syllables cut at 255 keep 127 (254 bytes). Limits of
    // zero or below give an empty text.
    const Case cases[] = {
        {w, abcde, 3, QStringLiteral("ABC")},
        {w, abcde, 5, abcde},
        {w, abcde, 255, abcde},
        {w, abcde, 0, QString()},
        {w, abcde, -1, QString()},
        {w, QString(), 5, QString()},
        {k, QString(), 0, QString()},
        {k, kHangul3, 5, kHangul3.left(2)},
        {k, kHangul3, 6, kHangul3},
        {k, kHangul3, 2, kHan},
        {k, kHangul3, 1, QString()},
        {k, kHangul3, 0, QString()},
        // A double-byte character crossing the limit is left out, and nothing after it is kept.
        {k, QStringLiteral("A") + kHan + QStringLiteral("B"), 2, QStringLiteral("A")},
        {k, QStringLiteral("A") + kHan + QStringLiteral("B"), 3, QStringLiteral("A") + kHan},
        {k, kHan + QStringLiteral("A"), 1, QString()},
        {k, QStringLiteral(u"caf\u00E9"), 3, QStringLiteral("caf")},
        // Outside the code page a character counts as its one "?" byte, and a surrogate
        // pair is kept or dropped whole.
        {w, kHangul3, 2, kHangul3.left(2)},
        {k, kGrin + kGrin + QStringLiteral("A"), 1, kGrin},
        {w, QString(300, QLatin1Char('x')), 254, QString(254, QLatin1Char('x'))},
        {k, kHan.repeated(200), 255, kHan.repeated(127)},
        // A text far beyond the limit: cut as any other (its beginning looked at alone).
        {w, QString(2000000, QLatin1Char('x')), 11, QString(11, QLatin1Char('x'))},
        {k, kHan.repeated(1000000), 11, kHan.repeated(5)},
        {k, QStringLiteral("A") + kGrin.repeated(1000000), 3, QStringLiteral("A") + kGrin + kGrin},
    };
    for (const Case& c : cases) {
        SetLegacyCodePage(c.page);
        EXPECT_EQ(CutToByteLength(c.text, c.limit), c.expected)
            << "page " << int(c.page) << " text " << ::testing::PrintToString(c.text) << " limit " << c.limit;
    }
}

TEST_F(LegacyTextTest, BlankControls)
{
    // Each control character turns into one blank, so the length stays the same: 01 1F 7F gives
    // three blanks. Hangul passes untouched although Cp1252 is active.
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("Front Desk"), QStringLiteral("Front Desk")},
        {QStringLiteral("ab\ncd\tef\rgh"), QStringLiteral("ab cd ef gh")},
        {QStringLiteral("\x01\x1F\x7F"), QStringLiteral("   ")},
        {QStringLiteral(u"caf\u00E9 \uD55C"), QStringLiteral(u"caf\u00E9 \uD55C")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BlankControls(c.text), c.expected) << ::testing::PrintToString(c.text);
}
