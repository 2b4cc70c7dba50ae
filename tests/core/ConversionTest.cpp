// Value conversions shared by the sheets: held 16-bit values, packed digits, version
// labels, station numbers, per-port bit maps and hexadecimal addresses.
#include "core/mduLogic.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tlm {
namespace {

// ---- Held 16-bit values and packed digits ------------------------------------------------

TEST(HeldValueTest, ConventionAndRoundTrip)
{
    // Held form of a 16-bit value: 0 to 0x7FFF stands for itself, and from 0x8000 up the held
    // value is 32767 - raw. So 0x8000 (32768) gives -1 and 0xFFFF (65535) gives -32768. This is
    // not two's complement, where 0xFFFF would be -1, so a plain cast can't replace these calls.
    EXPECT_EQ(RawToHeld(0x0000), 0);
    EXPECT_EQ(RawToHeld(0x7FFF), 32767);
    EXPECT_EQ(RawToHeld(0x8000), -1);
    EXPECT_EQ(RawToHeld(0xFFFF), -32768);
    EXPECT_EQ(HeldToRaw(-1), 0x8000);
    EXPECT_EQ(HeldToRaw(-32768), 0xFFFF);
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int raw = 0; raw <= 0xFFFF; ++raw)
        ASSERT_EQ(HeldToRaw(RawToHeld(std::uint16_t(raw))), raw) << raw;
}

// A held value carries up to four digits, one per nibble from the top. Nibbles above 9 are skipped
// rather than ending the text: 0x1F2F reads "12" and 0x0A0B reads "00". Negative cases go through
// the held form first: -8192 is raw 32767 + 8192 = 0x9FFF, which reads "9".
TEST(PackedDigitsTest, HeldToText)
{
    const struct {
        int held;
        QString text;
    } cases[] = {
        {0x1FFF, "1"},   {0x0FFF, "0"},    {-8192, "9"},     {-32768, ""},
        {0x1F2F, "12"},  {0x4FFF, "4"},    {0x40FF, "40"},   {0x407F, "407"},
        {0x4071, "4071"}, {0x7777, "7777"}, {-1, "8000"},    {0, "0000"},
        {0x7FFF, "7"},   {0x0A0B, "00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackedDigitsToText(std::int16_t(c.held)), c.text) << c.held;
}

// The way back fills unused nibbles with F: "40" becomes 0x40FF. A first digit of 8 or 9 sets the
// top bit and turns negative: "9" is 0x9FFF = 40959, held as 32767 - 40959 = -8192. A character
// that is no digit counts 0, so "1x" is 0x10FF. Empty text and text over four characters both give
// 0, the same value as "0000".
TEST(PackedDigitsTest, TextToHeld)
{
    const struct {
        QString text;
        int held;
    } cases[] = {
        {"9", -8192},  {"8", -4096},    {"0", 4095},       {"7777", 30583},
        {"", 0},       {"12345", 0},    {"4", 0x4FFF},     {"40", 0x40FF},
        {"407", 0x407F}, {"4071", 0x4071}, {"9999", 32767 - 0x9999},
        {"x", 0x0FFF}, {"1x", 0x10FF},  {"0000", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToPackedDigits(c.text), c.held) << c.text.toStdString();
}

// Covers the 11110 texts of one to four digits. The empty text is left out because it does not
// come back: it packs to 0, which reads "0000".
TEST(PackedDigitsTest, EveryDigitTextRoundTrips)
{
    for (int width = 1; width <= 4; ++width) {
        // Ten to the power of width, the number of texts of that length: 1000 for width 3.
        int limit = 1;
        for (int i = 0; i < width; ++i)
            limit *= 10;
        for (int n = 0; n < limit; ++n) {
            // Padding with zeros makes texts of equal number differ: 7 is "7", "07", "007" or
            // "0007" by width, and the packed form has to keep them apart.
            const QString text = QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
            ASSERT_EQ(PackedDigitsToText(TextToPackedDigits(text)), text);
        }
    }
}

TEST(FormatVersionTest, MajorPointTwoDecimals)
{
    // The code is the version times 100: 305 splits into 3 and 05. The remainder keeps two digits,
    // so 5 gives "V0.05" and not "V0.5".
    const struct {
        int code;
        QString text;
    } cases[] = {{305, "V3.05"}, {300, "V3.00"}, {310, "V3.10"}, {200, "V2.00"},
                 {5, "V0.05"},   {0, "V0.00"},   {1234, "V12.34"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatVersion(std::int16_t(c.code)), c.text) << c.code;
}

// ---- Hexadecimal addresses ---------------------------------------------------------------

TEST(AddHexOffsetTest, AddsRowsOfSixteen)
{
    // A row is 16 bytes, and the sum is kept to 32 bits and written as eight capital digits. "aBc"
    // with 2 rows is 0xABC + 0x20 = 0xADC; 32767 rows add 0x7FFF0. FFFFFFFF plus one row wraps to
    // 0000000F. A non-hex character still takes up its digit place, so "1G2" is 0x102.
    const struct {
        QString hex;
        int rows;
        QString expected;
    } cases[] = {
        {"043F0000", 1, "043F0010"},
        {"ff", 0, "000000FF"},
        {"aBc", 2, "00000ADC"},
        {"", 0, "00000000"},
        {"1G2", 0, "00000102"},          // a non-hex character counts 0
        {"10", -1, "00000000"},
        {"0", -1, "FFFFFFF0"},           // below zero: the 32-bit pattern
        {"7FFFFFF0", 1, "80000000"},     // beyond signed 32 bits
        {"FFFFFFFF", 1, "0000000F"},
        {"80000000", 0, "80000000"},
        {"123456789", 0, "23456789"},    // more than 32 bits keeps the low ones
        {"0", 32767, "0007FFF0"},
        {"0", -32768, "FFF80000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddHexOffset(c.hex, std::int16_t(c.rows)), c.expected)
            << c.hex.toStdString() << " + " << c.rows;
}

// ---- Customer database fixture -----------------------------------------------------------

class CustomerDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The kind is a global that later tests read too, so it is saved before a test sets its
        // own, and TearDown puts it back.
        m_kind = gSystemKind;
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(gCustomerDb.Create(m_dir.filePath(QStringLiteral("customer.tlm"))))
            << gCustomerDb.LastError().toStdString();
        // Loads grow this global table but don't shrink it, so entries left from another test
        // would change the sizes checked here.
        gPortBitTable.clear();
    }
    // Runs before the fixture's members are destroyed, so the database is closed by the time m_dir
    // deletes the folder holding its file.
    void TearDown() override
    {
        gCustomerDb.Close();
        gPortBitTable.clear();
        gSystemKind = m_kind;
    }

    void Exec(const QString& sql, const SqlParams& params = {})
    {
        // A failed ASSERT returns from Exec and not from the calling test, which runs on but is
        // marked failed with the SQL text and the database's error.
        ASSERT_TRUE(gCustomerDb.Execute(sql, params))
            << sql.toStdString() << ": " << gCustomerDb.LastError().toStdString();
    }

    // A bit-map table "<mmc>" with port_no and `fields` byte fields b1 ... bN.
    void MakeBitMapTable(int mmc, int fields)
    {
        // Column b1 directly follows port_no, which is the order AddBitMapRow inserts in.
        QString columns = QStringLiteral("port_no INTEGER");
        for (int i = 1; i <= fields; ++i)
            columns += QStringLiteral(", b%1 INTEGER").arg(i);
        // The table's name is a number, so it has to be quoted; bare, SQL would read 433 as a
        // numeric literal.
        Exec(QStringLiteral("CREATE TABLE %1 (%2)")
                 .arg(Database::QuoteIdentifier(QString::number(mmc)), columns));
    }
    // One row: the bytes given by field number, all others 0 (or Null when nullRest).
    void AddBitMapRow(int mmc, int fields, int port, const QMap<int, QVariant>& bytes,
                      bool nullRest = false)
    {
        // Values and question marks grow together: 24 fields make 25 of each, the port first. The
        // insert names no columns, so `fields` must equal the number the table was made with.
        SqlParams params{port};
        QString marks = QStringLiteral("?");
        for (int i = 1; i <= fields; ++i) {
            // A field missing from the map becomes 0, or Null with nullRest, which lets a test
            // tell a stored zero from an absent byte.
            params << bytes.value(i, nullRest ? QVariant() : QVariant(0));
            marks += QStringLiteral(", ?");
        }
        // The table name goes into the SQL text because a ? can stand for a value but not for an
        // identifier.
        Exec(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                 .arg(Database::QuoteIdentifier(QString::number(mmc)), marks),
             params);
    }

    QTemporaryDir m_dir;
    std::uint8_t m_kind = 0;
};

// ---- Station numbers ---------------------------------------------------------------------

TEST_F(CustomerDbTest, GetStationNumberByTenant)
{
    Exec(QStringLiteral("CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, "
                        "tenant2_no TEXT)"));
    const QVariant null;
    // Between them the rows hold both numbers, a blank text, Nulls on both sides and numbers
    // padded with blanks, for each way a number can be absent or need trimming.
    const struct {
        int port;
        QVariant t1;
        QVariant t2;
    } rows[] = {
        {0, "201", "301"}, {1, "   ", "202"}, {2, null, null}, {3, " 203 ", null}, {4, null, " 204 "},
    };
    for (const auto& r : rows)
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, 255, ?, ?)"), {r.port, r.t1, r.t2});

    // Choice 0 reads tenant 1 and 1 reads tenant 2. Choice 2 takes tenant 1 and turns to tenant 2
    // when the first is blank or Null: port 1 gives "202", port 4 gives "204" after trimming.
    // Other choices and unknown ports give an empty text rather than an error.
    const struct {
        int which;
        int port;
        QString expected;
    } cases[] = {
        {0, 0, "201"}, {1, 0, "301"}, {2, 0, "201"},
        {0, 1, ""},    {1, 1, "202"}, {2, 1, "202"},  // blank tenant 1 falls back
        {0, 2, ""},    {1, 2, ""},    {2, 2, ""},
        {0, 3, "203"}, {1, 3, ""},    {2, 3, "203"},
        {2, 4, "204"},
        {3, 0, ""},    {255, 0, ""},                   // no such tenant choice
        {0, 99, ""},   {2, -1, ""},                    // port not in the plan
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStationNumber(std::uint8_t(c.which), std::int16_t(c.port)), c.expected)
            << "which " << c.which << " port " << c.port;
}

TEST_F(CustomerDbTest, GetStationNumberWithoutPlanOrDatabase)
{
    EXPECT_EQ(GetStationNumber(0, 0), "");  // no table 724
    // A closed connection is a case of its own: the lookup must answer with an empty text and not
    // fail.
    gCustomerDb.Close();
    EXPECT_EQ(GetStationNumber(2, 0), "");
}

// The numbers come from memory; every change of table 724 made earlier in the run shows:
// a write and a rollback through the connection (inside a sheet's or section's scope too),
// a commit of another connection, the table made again, another file.
TEST_F(CustomerDbTest, GetStationNumberFollowsEveryChangeOfThePlan)
{
    Exec(QStringLiteral("CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, "
                        "tenant2_no TEXT)"));
    Exec(QStringLiteral("CREATE TABLE other (a)"));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (0, 1, '201', '301'), (1, 1, '202', NULL)"));
    // The first read fills the memory, so each check after a change would show an old number if
    // the memory were not renewed.
    EXPECT_EQ(GetStationNumber(0, 0), "201");

    Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '2001' WHERE port_no = 0"));
    EXPECT_EQ(GetStationNumber(0, 0), "2001");
    {
        // The scope stays open over the changes below, so what was read at its start must still
        // give way to later writes.
        const StationNumberScope scope;
        EXPECT_EQ(GetStationNumber(1, 0), "301");
        // A write to an unrelated table must leave the answers right as well.
        Exec(QStringLiteral("INSERT INTO other VALUES (1)"));
        EXPECT_EQ(GetStationNumber(0, 1), "202");
        Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '2002' WHERE port_no = 1"));
        EXPECT_EQ(GetStationNumber(0, 1), "2002");
        // The deletion shows inside the transaction before any commit, and the rollback must bring
        // back "2002", the number in force when the transaction began, not the "202" read earlier.
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        Exec(QStringLiteral("DELETE FROM \"724\""));
        EXPECT_EQ(GetStationNumber(0, 1), "");
        ASSERT_TRUE(gCustomerDb.Rollback());
        EXPECT_EQ(GetStationNumber(0, 1), "2002");
    }

    {
        // A second connection to the same file, closed at the end of the block. Its write does not
        // pass through gCustomerDb, so the memory has to notice it some other way than by watching
        // its own statements.
        Database other;
        ASSERT_TRUE(other.Open(gCustomerDb.Path()));
        ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE \"724\" SET tenant2_no = '3001' WHERE port_no = 0")));
    }
    EXPECT_EQ(GetStationNumber(1, 0), "3001");

    // Dropping the table must empty the answers at once, and the new table of the same name must
    // be read afresh.
    Exec(QStringLiteral("DROP TABLE \"724\""));
    EXPECT_EQ(GetStationNumber(0, 0), "");
    Exec(QStringLiteral("CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, "
                        "tenant2_no TEXT)"));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (0, 1, '207', NULL)"));
    EXPECT_EQ(GetStationNumber(0, 0), "207");

    const QString second = m_dir.filePath(QStringLiteral("second.tlm"));
    // The second file has the same table, port and layout; only the number differs, 208 instead of
    // 207, so an answer kept from the first file would show.
    gCustomerDb.Close();
    ASSERT_TRUE(gCustomerDb.Create(second));
    Exec(QStringLiteral("CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, "
                        "tenant2_no TEXT)"));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (0, 1, '208', NULL)"));
    EXPECT_EQ(GetStationNumber(0, 0), "208");
}

// A typed number finds its port in the tenant's column, trimmed, the first row holding it in
// table order, from the same memory that follows the plan's changes.
TEST_F(CustomerDbTest, StationPortOfNumberByTenant)
{
    EXPECT_FALSE(StationPortOfNumber(0, QStringLiteral("201")));  // no table 724
    Exec(QStringLiteral("CREATE TABLE \"724\" (port_no INTEGER, device INTEGER, tenant1_no TEXT, "
                        "tenant2_no TEXT)"));
    // Port 5 stands before port 4 and both have 201 for tenant 1, which tells table order from
    // port order. Port 6 holds Null and blanks, which a search for a blank number must not match.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (5, 1, '201', '301'), (3, 1, ' 202 ', NULL), "
                        "(4, 1, '201', '202'), (6, 1, NULL, '   ')"));
    const struct {
        int which;
        const char* number;
        std::optional<qint64> port;
    } cases[] = {
        {0, "201", 5},  {1, "301", 5},   {0, " 202", 3},  {1, "202", 4},   // tenant 2 of port 4, not port 3
        {0, "301", {}}, {1, "201", {}},  {0, "", {}},     {1, "   ", {}},  // other tenant, blank
        {2, "201", {}}, {0, "999", {}},                                    // no such tenant, no such number
    };
    for (const auto& c : cases)
        EXPECT_EQ(StationPortOfNumber(std::uint8_t(c.which), QString::fromLatin1(c.number)), c.port)
            << "which " << c.which << " number '" << c.number << "'";

    // With port 5 gone, the next row holding 201 is port 4; an answer of 5 would come from old
    // memory.
    Exec(QStringLiteral("DELETE FROM \"724\" WHERE port_no = 5"));
    EXPECT_EQ(StationPortOfNumber(0, QStringLiteral("201")), 4);
    gCustomerDb.Close();
    EXPECT_FALSE(StationPortOfNumber(0, QStringLiteral("201")));
}

// ---- Per-port bit maps ---------------------------------------------------------------------

TEST(PortBitBytesPerMapTest, CountTable)
{
    // The count depends on both the MMC and the system kind: on kind 30, 433 has 24 bytes and 314
    // has 33; on kind 8, 3141 has none while 4331 has 108. A count of 0 means the pair has no bit
    // map, and LoadPortBitFlags then reads nothing.
    const struct {
        int mmc;
        int kind;
        int count;
    } cases[] = {
        {304, 1, 25},  {433, 4, 25},   {3141, 2, 0},   {314, 3, 33},
        {304, 5, 75},  {3141, 8, 0},   {4331, 8, 108},
        {433, 9, 15},  {314, 16, 20},
        {304, 17, 2},  {314, 18, 2},   {433, 19, 5},   {3041, 21, 5},
        {433, 30, 24}, {3141, 33, 81}, {314, 30, 33},
        {304, 34, 74}, {3141, 37, 186}, {4331, 37, 108},
        {433, 22, 0},  {314, 25, 0},   {3141, 29, 0},  {304, 38, 0},  {314, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortBitBytesPerMap(c.mmc, c.kind), c.count) << c.mmc << " on kind " << c.kind;
}

TEST_F(CustomerDbTest, LoadPortBitFlagsReadsCountBytesOfThePort)
{
    gSystemKind = 30;  // MMC 433: 24 bytes per map
    // Thirty fields where 24 are read: b25 is 0xFF, so reading too far would grow the table past
    // 192 entries.
    MakeBitMapTable(433, 30);
    AddBitMapRow(433, 30, 5, {{1, 0x05}, {2, 0xFF}, {24, 0x80}, {25, 0xFF}});
    AddBitMapRow(433, 30, 2000, {{1, 0x81}, {3, 0x10}});

    LoadPortBitFlags(433, 5);
    ASSERT_EQ(gPortBitTable.size(), 24 * 8);  // grown from empty to positions 0-191
    // A reference to the global itself, so it stays good when a later load changes the contents.
    const auto& t = gPortBitTable;
    // Bits go lowest first: bit k of byte n is position (n - 1) * 8 + k. Byte 1 is 0x05, so
    // positions 0 and 2 are set; byte 24 is 0x80, so position 23 * 8 + 7 = 191 is set.
    EXPECT_EQ(t[0].bit, 1);
    EXPECT_EQ(t[1].bit, 0);
    EXPECT_EQ(t[2].bit, 1);
    for (int p = 8; p < 16; ++p)
        EXPECT_EQ(t[p].bit, 1) << p;
    EXPECT_EQ(t[190].bit, 0);
    EXPECT_EQ(t[191].bit, 1);
    for (const PortBitEntry& e : t) {
        EXPECT_EQ(e.listed, 0);
        EXPECT_EQ(e.bit2, 0);
    }

    // Port 2000 is no real port here: its row goes to `listed` instead of `bit`. Byte 1 is 0x81,
    // positions 0 and 7; byte 3 is 0x10, position 16 + 4 = 20.
    LoadPortBitFlags(433, 2000);  // the map of positions that exist
    EXPECT_EQ(t[0].listed, 1);
    EXPECT_EQ(t[7].listed, 1);
    EXPECT_EQ(t[6].listed, 0);
    EXPECT_EQ(t[20].listed, 1);
    EXPECT_EQ(t[0].bit, 1);  // `bit` kept
    EXPECT_EQ(t[191].bit, 1);

    // Packing is the reverse of loading, with bytes counted from 1. The second argument picks the
    // column, 1 for `bit` and 2 for `bit2`. A byte number below 1 or past the table, or another
    // column, gives 0.
    EXPECT_EQ(PackPortBitFlags(1, 1), 0x05);
    EXPECT_EQ(PackPortBitFlags(2, 1), 0xFF);
    EXPECT_EQ(PackPortBitFlags(24, 1), 0x80);
    EXPECT_EQ(PackPortBitFlags(1, 2), 0);
    EXPECT_EQ(PackPortBitFlags(1, 3), 0);    // no such column
    EXPECT_EQ(PackPortBitFlags(25, 1), 0);   // beyond the table
    EXPECT_EQ(PackPortBitFlags(0, 1), 0);
    EXPECT_EQ(PackPortBitFlags(-5, 1), 0);
}

TEST_F(CustomerDbTest, LoadPortBitFlagsLeavesTheTableWhenNothingIsRead)
{
    MakeBitMapTable(433, 30);
    AddBitMapRow(433, 30, 5, {{1, 0xFF}});
    // With all three fields at 1, a load that cleared or filled any of them would be seen.
    const PortBitEntry marker{1, 1, 1};
    const QVector<PortBitEntry> before(16, marker);
    const auto unchanged = [&] {
        if (gPortBitTable.size() != before.size())
            return false;
        for (const PortBitEntry& e : gPortBitTable)
            if (e.listed != 1 || e.bit != 1 || e.bit2 != 1)
                return false;
        return true;
    };

    // Kind 25 has a count of 0 for map 433, so the load must stop even though the port has a row.
    gPortBitTable = before;
    gSystemKind = 25;  // no maps on this kind
    LoadPortBitFlags(433, 5);
    EXPECT_TRUE(unchanged()) << "kind 25";

    gSystemKind = 30;
    LoadPortBitFlags(433, 6);  // port without a row
    EXPECT_TRUE(unchanged()) << "missing port";

    LoadPortBitFlags(3041, 5);  // no such table
    EXPECT_TRUE(unchanged()) << "missing table";
}

TEST_F(CustomerDbTest, LoadPortBitFlagsTreatsNullBytesAsZero)
{
    gSystemKind = 30;
    MakeBitMapTable(433, 24);
    AddBitMapRow(433, 24, 7, {{2, 0x02}}, /*nullRest=*/true);
    // The entries start with `bit` at 1, so a position reading 0 afterwards was really written by
    // a Null byte. Byte 2 is 0x02, which is position 8 + 1 = 9.
    gPortBitTable = QVector<PortBitEntry>(200, PortBitEntry{0, 1, 0});  // longer than needed

    LoadPortBitFlags(433, 7);
    ASSERT_EQ(gPortBitTable.size(), 200);  // never shrunk
    for (int p = 0; p < 192; ++p)
        EXPECT_EQ(gPortBitTable[p].bit, p == 9 ? 1 : 0) << p;
    for (int p = 192; p < 200; ++p)
        EXPECT_EQ(gPortBitTable[p].bit, 1) << p;  // beyond the map: untouched
}

TEST_F(CustomerDbTest, LoadPortBitFlagsFillsTheSecondMapOf304)
{
    gSystemKind = 30;  // 24 bytes per map, two maps
    // On kind 30 a map has 24 bytes, so b1 to b24 fill `bit` and b25 to b48 fill `bit2` over the
    // same 192 positions. b25 = 0x03 sets `bit2` at 0 and 1, b24 = 0x40 sets `bit` at 184 + 6 =
    // 190, and b48 = 0x80 sets `bit2` at 191.
    MakeBitMapTable(304, 48);
    AddBitMapRow(304, 48, 3, {{1, 0x01}, {24, 0x40}, {25, 0x03}, {48, 0x80}});
    AddBitMapRow(304, 48, 2000, {{1, 0xFF}, {25, 0xFF}});
    gPortBitTable.resize(10);  // a short table is grown first

    LoadPortBitFlags(304, 3);
    ASSERT_EQ(gPortBitTable.size(), 192);
    const auto& t = gPortBitTable;
    EXPECT_EQ(t[0].bit, 1);
    EXPECT_EQ(t[0].bit2, 1);
    EXPECT_EQ(t[1].bit, 0);
    EXPECT_EQ(t[1].bit2, 1);
    EXPECT_EQ(t[190].bit, 1);
    EXPECT_EQ(t[191].bit2, 1);
    EXPECT_EQ(PackPortBitFlags(1, 1), 0x01);
    EXPECT_EQ(PackPortBitFlags(1, 2), 0x03);
    EXPECT_EQ(PackPortBitFlags(24, 1), 0x40);
    EXPECT_EQ(PackPortBitFlags(24, 2), 0x80);

    // Port 2000 fills `listed` from the first map only.
    LoadPortBitFlags(304, 2000);
    for (int p = 0; p < 8; ++p)
        EXPECT_EQ(t[p].listed, 1) << p;
    // Port 2000 has b25 = 0xFF, so a load that carried it into `bit2` would give 0xFF here.
    EXPECT_EQ(PackPortBitFlags(1, 2), 0x03);  // second map of port 3 kept
}

TEST_F(CustomerDbTest, PackPortBitFlagsRoundTripsEveryByte)
{
    gSystemKind = 30;
    MakeBitMapTable(304, 48);
    QMap<int, QVariant> bytes;
    // Since 37 is odd, the 48 values modulo 256 all differ (48 for field 1, 251 for field 48), so
    // two bytes or two maps swapped would show.
    for (int i = 1; i <= 48; ++i)
        bytes[i] = (i * 37 + 11) % 256;
    AddBitMapRow(304, 48, 12, bytes);
    LoadPortBitFlags(304, 12);
    for (int n = 1; n <= 24; ++n) {
        EXPECT_EQ(PackPortBitFlags(n, 1), bytes[n].toInt()) << n;
        EXPECT_EQ(PackPortBitFlags(n, 2), bytes[24 + n].toInt()) << n;
    }
}

}  // namespace
}  // namespace tlm
