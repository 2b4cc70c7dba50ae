// Value forms of the network sheets (sheet/ValueForms.h): stored bytes to cell texts and back.
#include "sheet/ValueForms.h"

#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <limits>

namespace tlm {
namespace {

// Checks the conversions between what a sheet stores (bytes, words, version numbers) and the text
// a cell shows, in both directions where both exist. The parsers shown here still give a number
// for malformed text, while the yes-or-no checks refuse it. Going the other way, a Null field and
// a value no byte holds count as unset. The tests share no fixture, but the byte run conversions
// depend on the code page last set, so each test that uses them sets it first.
const QVariant kNull;

// The text is the value's hexadecimal digits: the last two go behind the dot, padded with 0, and
// at least one stands before it. So 773 is 0x305 and shows V3.05, and 416 is 0x1A0 and shows
// V1.A0. A value outside 16 bits, such as 0x10000 or -1, gives an empty text.
TEST(ValueFormsTest, VersionTextByDigitCount)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {5, "V0.05"},      {0x23, "V0.23"},    {0x123, "V1.23"}, {0x1234, "V12.34"}, {0, "V0.00"},
        {0xFFFF, "VFF.FF"}, {0x105, "V1.05"}, {773, "V3.05"},   {416, "V1.A0"},    {0x10000, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(ValueFormsTest, VersionValueReadsDecimalDigitsAsHexadecimal)
{
    EXPECT_EQ(VersionValue(QStringLiteral("V1.05")), 0x0105);
    EXPECT_EQ(VersionValue(QStringLiteral("V12.05")), 0x1205);
    EXPECT_EQ(VersionValue(QStringLiteral("V0.05")), 5);
    // The dot carries no weight: the digits 1 and 5 simply follow each other, so this is 0x15 and
    // not 0x105.
    EXPECT_EQ(VersionValue(QStringLiteral("V1.5")), 0x15);
    EXPECT_EQ(VersionValue(QStringLiteral("V1.A0")), 0x100);  // a letter counts 0
    // Five digits would make 0x99999, so the result stops at the 16-bit limit.
    EXPECT_EQ(VersionValue(QStringLiteral("V99999")), 0xFFFF);
    // The round trip holds for values whose hexadecimal digits are all 0 to 9; 0x1A0 would come
    // back as 0x100.
    for (int value : {0, 5, 0x23, 0x123, 0x1234, 0x9999})
        EXPECT_EQ(VersionValue(VersionText(value)), value) << value;
}

TEST(ValueFormsTest, HexByteTextAndBack)
{
    // A Null byte is written as FF, just like a stored 255, so the text can't tell the two apart.
    EXPECT_EQ(HexByteText({0, 0x1A, kNull, 255, 3, 0x40}), QStringLiteral("001AFFFF0340"));
    EXPECT_EQ(HexPairBytes(QStringLiteral("00a0C9ff0B1e"), 6), (QVector<int>{0, 160, 201, 255, 11, 30}));
    EXPECT_EQ(HexPairBytes(QStringLiteral("00A0C9FF0B1E"), 6), (QVector<int>{0, 160, 201, 255, 11, 30}));
    // The missing low digit counts 0, which makes the lone C 0xC0, and the bytes the text doesn't
    // reach are 0.
    EXPECT_EQ(HexPairBytes(QStringLiteral("ABC"), 6), (QVector<int>{0xAB, 0xC0, 0, 0, 0, 0}));
    // A character that is no hexadecimal digit counts 0 in its place: zz is 0 and 1g is 0x10.
    EXPECT_EQ(HexPairBytes(QStringLiteral("zz1g"), 2), (QVector<int>{0, 16}));
    EXPECT_TRUE(IsHexByteString(QStringLiteral("00a0C9ff0B1e"), 6));
    EXPECT_FALSE(IsHexByteString(QStringLiteral("00a0C9ff0B1"), 6));
    EXPECT_FALSE(IsHexByteString(QStringLiteral("00a0C9ff0B1g"), 6));
}

TEST(ValueFormsTest, DottedAddress)
{
    EXPECT_EQ(DottedAddressText({192, 168, 0, 10}), QStringLiteral("192.168.0.10"));
    EXPECT_EQ(DottedAddressText({192, 168, kNull, 10}), QString());
    // An octet no byte holds makes no address.
    for (const QVariant& octet : {QVariant(-1), QVariant(256), QVariant(300), QVariant(65535)})
        EXPECT_EQ(DottedAddressText({octet, 168, 1, 1}), QString()) << octet.toInt();
    EXPECT_EQ(DottedAddressText({0, 255, 0, 255}), QStringLiteral("0.255.0.255"));
    EXPECT_EQ(DottedAddressParts(QStringLiteral("192.168.0.10")), (std::array<int, 4>{192, 168, 0, 10}));
    // Each part gives its leading digits: 12a is 12, x has none and is 0, and the absent fourth
    // part is 0 too.
    EXPECT_EQ(DottedAddressParts(QStringLiteral("12a.x.3")), (std::array<int, 4>{12, 0, 3, 0}));
    EXPECT_EQ(DottedAddressParts(QStringLiteral("1.2.3.4.5")), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_TRUE(IsDottedAddress(QStringLiteral("10.1.2.3")));
    for (const char* bad : {"10.1.2", "10.1.2.256", "10..2.3", "10.1.2.3.4", "a.b.c.d", ""})
        EXPECT_FALSE(IsDottedAddress(QString::fromLatin1(bad))) << bad;
}

TEST(ValueFormsTest, BitStringBit7First)
{
    EXPECT_EQ(BitStringText(5), QStringLiteral("00000101"));
    EXPECT_EQ(BitStringText(kNull), QStringLiteral("00000000"));
    EXPECT_EQ(BitStringText(255), QStringLiteral("11111111"));
    EXPECT_EQ(BitStringValue(QStringLiteral("10000001")), 129);
    // The text fills the byte from bit 7 down and missing characters count 0, so a single 1 is
    // 128.
    EXPECT_EQ(BitStringValue(QStringLiteral("1")), 128);
    EXPECT_EQ(BitStringValue(QStringLiteral("10100000")), 160);
    EXPECT_EQ(BitStringValue(QString()), 0);
}

TEST(ValueFormsTest, WordsAreUnsigned)
{
    EXPECT_EQ(WordSplit(6000), std::make_pair(23, 112));
    EXPECT_EQ(WordSplit(40000), std::make_pair(0x9C, 0x40));
    // 70000 needs more than 16 bits and is held at 65535; cutting it to the low 16 bits would give
    // 4464 instead.
    EXPECT_EQ(WordSplit(70000), std::make_pair(255, 255));
    EXPECT_EQ(WordValue(0x9C, 0x40), 40000);
    EXPECT_EQ(WordValue(255, 255), 65535);
    EXPECT_FALSE(WordValue(kNull, 3).has_value());
    EXPECT_EQ(LeadingDigitsValue(QStringLiteral(" 12ab")), 12);
    EXPECT_EQ(LeadingDigitsValue(QStringLiteral("ab")), 0);
}

// A field beyond 32 bits, a real beyond any integer, a text or a blob reads as no number:
// every form shows it as it shows a Null field.
// Values that read as no number, and numbers no byte holds.
TEST(ValueFormsTest, FieldsThatReadAsNoByteShowAsUnset)
{
    // The last three guard against keeping just the low byte: 256 would then show as 0 and 7775 as
    // 0x5F.
    const QVariant unreadable[] = {QVariant(std::numeric_limits<qint64>::max()),
                                   QVariant(std::numeric_limits<qint64>::min()), QVariant(1e300),
                                   QVariant(QStringLiteral("text")), QVariant(QByteArray("\x01\xFF", 2)),
                                   QVariant(-1), QVariant(256), QVariant(7775)};
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    for (const QVariant& field : unreadable) {
        SCOPED_TRACE(qPrintable(field.toString()));
        EXPECT_EQ(DottedAddressText({10, field, 2, 3}), QString());
        EXPECT_EQ(HexByteText({field, 1}), QStringLiteral("FF01"));
        EXPECT_EQ(BitStringText(field), QStringLiteral("00000000"));
        EXPECT_FALSE(WordValue(field, 3).has_value());
        // The unreadable byte takes no place, so A and B move together; a stored 255 would leave a
        // blank between them.
        EXPECT_EQ(ByteRunText({65, field, 66}), QStringLiteral("AB"));
    }
}

// 255 is what the system holds for a byte not set: an address of four such octets shows
// empty (a mask with some 255 octets stays), a text byte 255 reads as a blank.
TEST(ValueFormsTest, NotSetBytesShowAsNothing)
{
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    EXPECT_EQ(DottedAddressText({255, 255, 255, 255}), QString());
    EXPECT_EQ(DottedAddressText({255, 255, 255, 0}), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(ByteRunText({255, 255, 255}).trimmed(), QString());
    EXPECT_EQ(ByteRunText({255, 65, 255, 66}), QStringLiteral(" A B"));
}

TEST(ValueFormsTest, CharacterRunsKeepDoubleByteCharactersWhole)
{
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    EXPECT_EQ(TextToByteRun(QStringLiteral("AB"), 6), (QVector<int>{65, 66, 32, 32, 32, 32}));
    EXPECT_EQ(TextToByteRun(QStringLiteral("abcdefgh"), 4), (QVector<int>{97, 98, 99, 100}));
    // Null is dropped from the text, whereas a stored 0 becomes a blank.
    EXPECT_EQ(ByteRunText({97, kNull, 98, 0}), QStringLiteral("ab "));

    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString name = QStringLiteral("A\uD55C\uAE00");  // one single-byte and two double-byte characters
    // In this code page the name needs 1 + 2 + 2 = 5 bytes, one more than the run holds.
    const QVector<int> run = TextToByteRun(name, 4);
    EXPECT_EQ(run.at(3), 32);  // the second double-byte character would cross the end: left out whole
    QVector<QVariant> fields;
    for (int byte : run)
        fields << byte;
    EXPECT_EQ(ByteRunText(fields), QStringLiteral("A\uD55C "));
    // The code page outlives the test, so it goes back to the one the other tests here use.
    SetLegacyCodePage(LegacyCodePage::Cp1252);
}

}  // namespace
}  // namespace tlm
