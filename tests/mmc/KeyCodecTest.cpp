// The key-argument codec and the key-set lists of the key sheets.

#include "mmc/KeyTestFixture.h"

#include "mmc/720/Mmc720.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm::test {
namespace {

class KeyCodecTest : public KeyTestFixture {
protected:
    void SetUp() override
    {
        KeyTestFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddPort(5, 27, QStringLiteral("201"), QStringLiteral("501"));
        AddPort(300, 27, QStringLiteral(" 2300 "));
        AddPort(291, 27, QStringLiteral("2291"));
        AddPort(40, 27, QStringLiteral("540"));          // group pilot on kinds 17-18 (base 32)
        AddPort(673, 27, QStringLiteral("601"));         // base A + 1 on kinds 30-33
        AddPort(714, 27, QStringLiteral("701"));         // base B + 2 on kinds 30-33
        AddPort(6, 27, QVariant(), QStringLiteral("502"));  // no tenant 1 number
    }
};

struct DecodeCase {
    int kind;
    int code;
    int stored;
    const char* text;
};

TEST_F(KeyCodecTest, DecodeShowsEachArgumentKind)
{
    const DecodeCase cases[] = {
        {30, 141, 90, "05*"},
        {30, 141, 291, "123"},
        {30, 141, 288, "120"},
        {30, 27, 10, "*"},
        {30, 36, 10, "*"},
        {30, 27, 7, "7"},
        {30, 55, 300, "2300"},      // a port: its tenant 1 number, trimmed
        {30, 55, 32767, ""},
        {30, 55, 0x1FFF, "1"},      // packed digits
        {30, 55, 100, ""},          // a port missing from the plan
        {30, 17, 5, "201"},
        {30, 17, 77, ""},           // missing port
        {30, 17, 6, ""},            // port without a tenant 1 number
        {17, 81, 8, "540"},
        {30, 81, 8, "8"},
        {17, 86, 8, "8"},
        {30, 202, 1, "601"},
        {30, 203, 2, "701"},
        {25, 202, 1, ""},           // a kind without a group base
        {30, 73, 5, "201"},
        {17, 73, 5, "5"},
        {30, 140, 0x123F, "123"},
        {30, 255, 42, "42"},
        {30, 12, -5, "-5"},
        {30, 11, 0, "Call Waiting"},  // item 400
        {30, 16, 1, "Ring Tone Select"},  // item 421
        {30, 11, 99, ""},           // no item 499
    };
    for (const DecodeCase& c : cases) {
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(DecodeKeyArgument(static_cast<std::uint8_t>(c.code), static_cast<std::int16_t>(c.stored)),
                  QString::fromLatin1(c.text))
            << "kind " << c.kind << " code " << c.code << " stored " << c.stored;
    }
}

// A feature code said to show its argument as the stored number is shown so by the decoder
// for any argument, ports with numbers and "*" values among them; the codes that look
// their argument up are not said to.
TEST_F(KeyCodecTest, CodesShownAsNumbersAreTheDecodersPlainNumbers)
{
    for (const int kind : {17, 30, 34}) {
        gSystemKind = static_cast<std::uint8_t>(kind);
        int plain = 0;
        for (int code = 0; code <= 255; ++code) {
            if (!KeyArgumentShownAsNumber(static_cast<std::uint8_t>(code)))
                continue;
            ++plain;
            for (const int stored : {5, 300, 10, 8, -5, 0x1FFF, 32767})
                EXPECT_EQ(DecodeKeyArgument(static_cast<std::uint8_t>(code), static_cast<std::int16_t>(stored)),
                          QString::number(stored))
                    << "kind " << kind << " code " << code << " stored " << stored;
        }
        EXPECT_GT(plain, 200) << "kind " << kind;
    }
    const DecodeCase looked[] = {{30, 17, 0, ""}, {30, 27, 0, ""}, {30, 55, 0, ""}, {17, 81, 0, ""},
                                 {30, 86, 0, ""}, {30, 140, 0, ""}, {30, 141, 0, ""}, {30, 11, 0, ""},
                                 {30, 16, 0, ""}, {30, 202, 0, ""}, {30, 203, 0, ""}, {30, 73, 0, ""}};
    for (const DecodeCase& c : looked) {
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        EXPECT_FALSE(KeyArgumentShownAsNumber(static_cast<std::uint8_t>(c.code)))
            << "kind " << c.kind << " code " << c.code;
    }
}

// A named argument follows the item rows of the reference file as they are when it is
// decoded (rows added and renamed through the program's connection and another one), and
// the country and version in use; the first row of an id that applies names it.
TEST_F(KeyCodecTest, NamedArgumentsFollowTheItemRowsAndTheDataInUse)
{
    const QString allCountries(47, QLatin1Char('1'));
    const QString allKinds(40, QLatin1Char('1'));
    const auto addItem = [&](int id, const QVariant& name, const QString& countries, const QString& versions) {
        Insert(gSheetInfoDb, QStringLiteral("item_info"),
               {kKeyItemMmc, id, name, countries, allKinds, QVariant(), versions});
    };
    EXPECT_EQ(DecodeKeyArgument(11, 0), QStringLiteral("Call Waiting"));
    EXPECT_EQ(DecodeKeyArgument(11, 90), QString());

    addItem(490, QStringLiteral(" Night Line "), allCountries, QStringLiteral("0000099999"));
    addItem(490, QStringLiteral("Second Row"), allCountries, QStringLiteral("0000099999"));
    addItem(400, QStringLiteral("Later Row"), allCountries, QStringLiteral("0000099999"));
    QString onlyCountry0 = QString(47, QLatin1Char('0'));
    onlyCountry0[0] = QLatin1Char('1');
    addItem(491, QStringLiteral("Country Zero"), onlyCountry0, QStringLiteral("0000099999"));
    addItem(492, QStringLiteral("Up To 305"), allCountries, QStringLiteral("0000000305"));
    addItem(493, QVariant(), allCountries, QStringLiteral("0000099999"));
    EXPECT_EQ(DecodeKeyArgument(11, 90), QStringLiteral("Night Line"));
    EXPECT_EQ(DecodeKeyArgument(11, 0), QStringLiteral("Call Waiting"));
    EXPECT_EQ(DecodeKeyArgument(11, 91), QStringLiteral("Country Zero"));
    EXPECT_EQ(DecodeKeyArgument(11, 92), QStringLiteral("Up To 305"));
    EXPECT_EQ(DecodeKeyArgument(11, 93), QString());
    EXPECT_EQ(DecodeKeyArgument(16, 70), QStringLiteral("Night Line"));  // 420 + 70

    gCountryId = 1;
    EXPECT_EQ(DecodeKeyArgument(11, 91), QString());
    gCountryId = 0;
    gDbVersion = 306;
    EXPECT_EQ(DecodeKeyArgument(11, 92), QString());
    gDbVersion = 305;
    EXPECT_EQ(DecodeKeyArgument(11, 91), QStringLiteral("Country Zero"));
    EXPECT_EQ(DecodeKeyArgument(11, 92), QStringLiteral("Up To 305"));

    {
        Database other;
        ASSERT_TRUE(other.Open(gSheetInfoDb.Path()));
        ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE item_info SET name = ? WHERE mmc_no = ? AND id = ?"),
                                  {QStringLiteral("Renamed"), kKeyItemMmc, 491}));
    }
    EXPECT_EQ(DecodeKeyArgument(11, 91), QStringLiteral("Renamed"));
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM item_info WHERE mmc_no = ? AND id = ? AND name = ?"),
                                     {kKeyItemMmc, 490, QStringLiteral(" Night Line ")}));
    EXPECT_EQ(DecodeKeyArgument(11, 90), QStringLiteral("Second Row"));
}

struct EncodeCase {
    int kind;
    int code;
    const char* text;
    int stored;
};

TEST_F(KeyCodecTest, EncodeStoresEachArgumentKind)
{
    const EncodeCase cases[] = {
        {30, 141, "05*", 90},
        {30, 141, "123", 291},
        {30, 141, "12", 288},       // missing characters count 0
        {30, 141, "a5*", 90},
        {30, 27, "*", 10},
        {30, 36, "*", 10},
        {30, 27, "7", 7},
        {30, 55, "2300", 300},      // a station: its port
        {30, 55, "1", 0x1FFF},      // no station: packed digits
        {30, 55, "0123", -32768},   // would read back as the station of port 291
        {30, 55, "1000", -32768},   // 0x1000 is port 4096
        {30, 55, "7", -32768},      // 0x7FFF reads back as nothing
        {30, 17, "201", 5},
        {30, 17, "999", -32768},
        {30, 17, "", -32768},
        {17, 81, "540", 8},         // port 40 - base 32
        {30, 81, "540", 540},       // a number on other kinds
        {17, 81, "999", -32768},
        {30, 202, "601", 1},
        {30, 203, "701", 2},
        {25, 202, "601", -32768},
        {30, 140, "123", 0x123F},
        {30, 255, "12", 12},
        {30, 255, "abc", 0},
        {30, 255, " 1 2x", 12},
        {30, 255, "2.5", 2},        // halves to even
        {30, 255, "3.5", 4},
        {30, 255, "-7", -7},
        {30, 255, "40000", -32768}, // beyond 16 bits: no argument
        {30, 11, "call waiting", 0},
        {30, 16, "Ring Tone Select", 1},
        {30, 11, "Hold", -32768},   // a feature, not an argument name
        {30, 11, "Nothing Such", -32768},
    };
    for (const EncodeCase& c : cases) {
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        EXPECT_EQ(EncodeKeyArgument(static_cast<std::uint8_t>(c.code), QString::fromLatin1(c.text)), c.stored)
            << "kind " << c.kind << " code " << c.code << " text '" << c.text << "'";
    }
}

TEST_F(KeyCodecTest, StationTextWithQuoteIsSearchedAsItIs)
{
    AddPort(9, 27, QStringLiteral("1'2"));
    EXPECT_EQ(EncodeKeyArgument(17, QStringLiteral("1'2")), 9);
    EXPECT_EQ(EncodeKeyArgument(17, QStringLiteral("1' OR '1'='1")), -32768);
    EXPECT_EQ(EncodeKeyArgument(11, QStringLiteral("x' OR 'a'='a")), -32768);
}

TEST_F(KeyCodecTest, StationKeySetsTakePortDeviceAndKeyCount)
{
    AddDevice(201, 24);
    AddDevice(202, 12, false);  // not applicable: no key count
    AddPort(20, 201, QStringLiteral("220"), QStringLiteral("320"));
    AddPort(21, 202, QStringLiteral("221"));

    BuildStationKeySets(0, {QStringLiteral("220"), QStringLiteral("221")});
    ASSERT_EQ(gStationKeySets.size(), 2);
    EXPECT_EQ(gStationKeySets[0].id, 20);
    EXPECT_EQ(gStationKeySets[0].device, 201);
    EXPECT_EQ(gStationKeySets[0].key_count, 24);
    EXPECT_EQ(gStationKeySets[1].id, 21);
    EXPECT_EQ(gStationKeySets[1].key_count, 255);

    // Tenant 2 numbers; a number the plan does not hold names no port.
    BuildStationKeySets(1, {QStringLiteral("320"), QStringLiteral("999")});
    ASSERT_EQ(gStationKeySets.size(), 2);
    EXPECT_EQ(gStationKeySets[0].id, 20);
    EXPECT_EQ(gStationKeySets[1].id, -1);

    // An empty selector empties the list.
    BuildStationKeySets(0, {});
    EXPECT_TRUE(gStationKeySets.isEmpty());
}

TEST_F(KeyCodecTest, StationKeySetsFollowEditsOf724MadeBeforeAndTakeTheFirstRowOfANumber)
{
    AddDevice(201, 24);
    AddDevice(202, 12);
    AddPort(20, 201, QStringLiteral("220"));
    AddPort(21, 202, QStringLiteral(" 221 "));
    AddPort(22, 201, QStringLiteral("221"));  // the number again, later in the table
    const QStringList stations{QStringLiteral("220"), QStringLiteral("221"), QStringLiteral("230")};
    BuildStationKeySets(0, stations);
    ASSERT_EQ(gStationKeySets.size(), 3);
    EXPECT_EQ(gStationKeySets[0].id, 20);
    EXPECT_EQ(gStationKeySets[1].id, 21);
    EXPECT_EQ(gStationKeySets[1].key_count, 12);
    EXPECT_EQ(gStationKeySets[2].id, -1);

    // Numbers and devices changed in the file since: the next build follows them.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '230' WHERE port_no = 20")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET device = 201 WHERE port_no = 21")));
    BuildStationKeySets(0, stations);
    ASSERT_EQ(gStationKeySets.size(), 3);
    EXPECT_EQ(gStationKeySets[0].id, -1);
    EXPECT_EQ(gStationKeySets[1].id, 21);
    EXPECT_EQ(gStationKeySets[1].device, 201);
    EXPECT_EQ(gStationKeySets[1].key_count, 24);
    EXPECT_EQ(gStationKeySets[2].id, 20);
    EXPECT_EQ(gStationKeySets[2].key_count, 24);

    // The first row of the number goes away: the later one names the port.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 21")));
    BuildStationKeySets(0, {QStringLiteral(" 221")});
    ASSERT_EQ(gStationKeySets.size(), 1);
    EXPECT_EQ(gStationKeySets[0].id, 22);
}

TEST_F(KeyCodecTest, KeySetTypesAreRebuiltOnEachFill)
{
    frmChild sheet;
    BuildKeySetTypes(sheet);
    const int count = sheet.cboGroup->count();
    ASSERT_GT(count, 0);
    ASSERT_EQ(gKeySetTypes.size(), count);
    EXPECT_TRUE(sheet.cboGroup->isEnabled());
    // The installed "24 Button Keyset": id 320, 24 keys of device 27.
    EXPECT_EQ(sheet.cboGroup->itemText(0), QStringLiteral("24 Button Keyset"));
    EXPECT_EQ(gKeySetTypes[0].id, 0);
    EXPECT_EQ(gKeySetTypes[0].key_count, 24);
    EXPECT_EQ(gKeySetTypes[0].device, 27);

    sheet.cboGroup->clear();
    BuildKeySetTypes(sheet);
    EXPECT_EQ(gKeySetTypes.size(), count);
}

}  // namespace
}  // namespace tlm::test
