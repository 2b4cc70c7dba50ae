// Field rules of the record images: byte, word and text, and the bounded image reader and
// writer.

#include "platform/LegacyText.h"
#include "transfer/FieldCodec.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QVariant>

namespace tlm {
namespace {

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

TEST(FieldRulesTest, WordRuleBothWays)
{
    struct Case {
        QVariant value;
        const char* wire;
        qint64 decoded;  // what the wire bytes read back as
    };
    const Case cases[] = {
        {qlonglong(0), "0000", 0},          {qlonglong(300), "012c", 300},
        {qlonglong(32767), "7fff", 32767},  {qlonglong(-1), "8000", -1},
        {qlonglong(-2), "8001", -2},        {qlonglong(-32767), "fffe", -32767},
        {qlonglong(-32768), "ffff", -32768}, {QVariant(), "ffff", -32768},
        {QStringLiteral(" 12 "), "000c", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const std::optional<std::uint16_t> word = EncodeWordValue(c.value);
        ASSERT_TRUE(word.has_value());
        QByteArray bytes(2, '\0');
        ImageWriter(bytes).Word(0, *word);
        EXPECT_EQ(bytes, Hex(c.wire));
        EXPECT_EQ(DecodeWordBytes(std::uint8_t(bytes[0]), std::uint8_t(bytes[1])), c.decoded);
    }
    // Every value survives the way there and back.
    for (int v = -32768; v <= 32767; ++v) {
        const std::uint16_t w = *EncodeWordValue(qlonglong(v));
        ASSERT_EQ(DecodeWordBytes(std::uint8_t(w >> 8), std::uint8_t(w & 0xFF)), v);
    }
}

TEST(FieldRulesTest, NumbersThatDoNotFitAreRefusedNotSentAsZero)
{
    for (const QVariant& v : {QVariant(qlonglong(32768)), QVariant(qlonglong(-32769)), QVariant(QStringLiteral("x"))})
        EXPECT_FALSE(EncodeWordValue(v).has_value()) << qPrintable(v.toString());
    for (const QVariant& v : {QVariant(qlonglong(256)), QVariant(qlonglong(-1)), QVariant(QStringLiteral("ab"))})
        EXPECT_FALSE(EncodeByteValue(v).has_value()) << qPrintable(v.toString());
    EXPECT_EQ(EncodeByteValue(QVariant()), std::optional<std::uint8_t>(255));
    EXPECT_EQ(EncodeByteValue(qlonglong(0)), std::optional<std::uint8_t>(0));
    EXPECT_EQ(EncodeByteValue(qlonglong(255)), std::optional<std::uint8_t>(255));
}

TEST(FieldRulesTest, TextRule)
{
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    struct Case {
        QVariant value;
        int width;
        const char* wire;
    };
    const Case cases[] = {
        {QStringLiteral("AB"), 4, "41422020"},
        {QStringLiteral("  AB "), 4, "41422020"},
        {QVariant(), 3, "202020"},
        {QStringLiteral("ABCDEF"), 4, "41424344"},  // too long: cut
        {QStringLiteral(""), 2, "2020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        EXPECT_EQ(EncodeTextBytes(c.value, c.width), Hex(c.wire));
    }
    EXPECT_EQ(EncodeTextBytes(QStringLiteral("  AB"), 5, true), Hex("2020414220"));

    EXPECT_EQ(DecodeTextBytes(Hex("4142ffff")), QStringLiteral("AB"));
    EXPECT_EQ(DecodeTextBytes(Hex("ffffffff")), QString());
    EXPECT_EQ(DecodeTextBytes(Hex("20ff41ff42")), QStringLiteral("A B"));
    EXPECT_EQ(DecodeCharByte(0x37), QStringLiteral("7"));
    EXPECT_EQ(DecodeCharByte(0xFF), QString());
}

TEST(FieldRulesTest, DoubleByteTextsAreCutOnACharacterBoundary)
{
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString three = QStringLiteral("\uD55C\uAE00\uB9D0");  // three double-byte characters
    const QByteArray ten = EncodeTextBytes(three, 10);
    ASSERT_EQ(ten.size(), 10);
    EXPECT_EQ(ten.left(6), ToLegacyBytes(three));
    EXPECT_EQ(ten.mid(6), QByteArray(4, ' '));
    EXPECT_EQ(DecodeTextBytes(ten), three);
    // Five bytes hold two whole characters and a blank, never half of the third.
    const QByteArray five = EncodeTextBytes(three, 5);
    EXPECT_EQ(five, ToLegacyBytes(three.left(2)) + ' ');
    SetLegacyCodePage(LegacyCodePage::Cp1252);
}

TEST(FieldRulesTest, ReaderAndWriterStayInsideTheImage)
{
    const QByteArray image = Hex("0102030405");
    const ImageReader reader(image);
    std::uint8_t byte = 0;
    std::int16_t word = 7;
    QByteArray bytes;
    EXPECT_TRUE(reader.Byte(4, &byte));
    EXPECT_EQ(byte, 5);
    EXPECT_FALSE(reader.Byte(5, &byte));
    EXPECT_FALSE(reader.Byte(-1, &byte));
    EXPECT_FALSE(reader.Word(4, &word));
    EXPECT_EQ(word, 7);
    EXPECT_TRUE(reader.Bytes(1, 4, &bytes));
    EXPECT_FALSE(reader.Bytes(2, 4, &bytes));
    EXPECT_FALSE(reader.Bytes(0x7FFFFFFF, 2, &bytes));

    QByteArray out(3, '\0');
    ImageWriter writer(out);
    EXPECT_FALSE(writer.Word(2, 0xFFFF));
    EXPECT_FALSE(writer.Bytes(1, Hex("aabbcc")));
    EXPECT_EQ(out, Hex("000000"));
    EXPECT_TRUE(writer.Word(1, 0x012C));
    EXPECT_EQ(out, Hex("00012c"));
}

}  // namespace
}  // namespace tlm
