// The wireless sheets opened as the tree opens them on a new file (kind 30, version 3.05
// unless a test says otherwise), filled from small tables: what each sheet shows for a
// record, an unset field and a missing record, and that a reload over the filled grid
// shows what a fresh sheet shows.

#include "mmc/Wireless840Fixture.h"

#include "core/mduDefine.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/ValueForms.h"

#include <QComboBox>

namespace tlm::test {
namespace {

// Fills the customer tables with a few records, opens a sheet over them and compares the cell
// texts, row heights and column widths with the expected values. Records are lists of field
// position and value, and a position left out reads as Null, which several cases rely on. The
// globals for data version, system kind and base station type steer what a sheet shows, so tests
// set them before Open. Tests that loop over cases close the sheets or empty the table between
// passes, so one case cannot leak into the next. Reload tests call Load again on the grid that is
// already open.
class Mmc840LoadTest : public Wireless840Fixture {
protected:
    // Closes what is open, makes the table hold the one record, and opens the MMC's sheet.
    FlexGrid* OpenWithRecord(int mmc, const QString& table, const QList<QPair<int, QVariant>>& fields)
    {
        {
            // The guard lives only for this block, so it covers the closing of sheets left from
            // the previous case and is gone before the new sheet opens.
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        // Without the delete, records of earlier cases would stay beside the new one and the sheet
        // could show the wrong one.
        Exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        InsertAt(table, ColumnCount(table), fields);
        return Open(mmc);
    }
};

// ---- 840 ------------------------------------------------------------------------------------

TEST_F(Mmc840LoadTest, IpPhonePortWithoutRecordShowsTheNewPhoneSettings)
{
    // The station exists but table 840 gets no record for port 100, so the row below is built from
    // defaults alone.
    AddStation(100, 39, QStringLiteral("2100"));
    FlexGrid* grid = Open(840);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 2);
    // The 22 texts are columns 0 to 21. Defaults for a missing record differ from those for Null
    // fields: column 12 shows 6000 here, but 0 when a record exists and its bytes are Null, and
    // column 14 is blank here instead of Disconnect.
    EXPECT_EQ(Row(*grid, 1),
              (QStringList{"100", "2100", "", "", "", "", Item(840, 0), Item(840, 10), Item(840, 21), Item(840, 31),
                           Item(840, 32), "00000000", "6000", "9000", "", Item(840, 148), Item(840, 50), Item(840, 60),
                           Item(840, 70), Item(840, 80), "", Item(840, 90)}));
    // Columns 18 and 19 are filled, as the row above shows, but have no width. A check of the
    // texts alone would not notice if they became visible.
    EXPECT_EQ(grid->ColWidth(18), 0);
    EXPECT_EQ(grid->ColWidth(19), 0);
    EXPECT_EQ(grid->ColWidth(21), 2500);
}

TEST_F(Mmc840LoadTest, PhoneSheetsListTheIpKeysetsOnly)
{
    // One station of each keyset device; the digital keysets (25-28) carry no IP phone.
    const int devices[] = {25, 26, 27, 28, 39, 49, 50};
    // The port follows the place in the device list: 100 to 103 are devices 25 to 28, and 104 to
    // 106 are devices 39, 49 and 50. The expected port lists below depend on this order.
    for (int k = 0; k < int(std::size(devices)); ++k)
        AddStation(100 + k, devices[k], QString::number(2100 + k));
    const struct {
        int mmc;
        QStringList ports;
    } cases[] = {
        {840, {"104", "105", "106"}},
        {846, {"104", "105", "106"}},
        {849, {"100", "101", "102", "103", "104", "105", "106"}},
    };
    for (const auto& c : cases) {
        FlexGrid* grid = Open(c.mmc);
        ASSERT_NE(grid, nullptr) << c.mmc;
        QStringList ports;
        // Starting at FixedRows skips the heading rows, whose text would otherwise count as a
        // port.
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            ports << grid->TextMatrix(r, 0);
        // Row order is not part of this check. Sorting as text gives numeric order here because
        // the ports all have three digits.
        ports.sort();
        EXPECT_EQ(ports, c.ports) << c.mmc;
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840LoadTest, IpPhonePortRecordFields)
{
    struct Case {
        const char* what;
        // Pairs of field position in table 840 and stored value. The port itself is not listed,
        // since the loop adds it to each case.
        QList<QPair<int, QVariant>> fields;
        int col;
        QString shown;
    };
    const QVariant null;
    // Two-byte numbers are high byte first and unsigned: 0x9C and 0x40 give 156 * 256 + 64 =
    // 40000. A byte that is Null or outside 0 to 255 counts as 0 there, so 1 and 256 give 256, but
    // as FF in a MAC. Flags of 261 show all zeros, not the low eight bits, which would be 5. Time
    // zone n from 1 to 95 shows item 100 + n, and other values show item 148. One Null octet
    // blanks a whole address.
    const Case cases[] = {
        {"two-byte number", {{19, 0x9C}, {20, 0x40}}, 12, QStringLiteral("40000")},
        {"two-byte number, Null bytes", {}, 12, QStringLiteral("0")},
        {"two-byte number, bytes beyond a byte", {{19, 300}, {20, -1}}, 12, QStringLiteral("0")},
        {"two-byte number, one byte beyond", {{19, 1}, {20, 256}}, 12, QStringLiteral("256")},
        {"version", {{23, 1}, {24, 0x23}}, 14, QStringLiteral("V1.23")},
        {"version, 255 high", {{23, 255}, {24, 0x23}}, 14, QStringLiteral("Disconnect")},
        {"version, 255 low", {{23, 1}, {24, 255}}, 14, QStringLiteral("Disconnect")},
        {"version, Null", {{23, 1}}, 14, QStringLiteral("Disconnect")},
        {"version, a byte beyond", {{23, 257}, {24, 0x23}}, 14, QStringLiteral("Disconnect")},
        {"time zone 1", {{25, 1}}, 15, Item(840, 101)},
        {"time zone 95", {{25, 95}}, 15, Item(840, 195)},
        {"time zone 0", {{25, 0}}, 15, Item(840, 148)},
        {"time zone 96", {{25, 96}}, 15, Item(840, 148)},
        {"address with a Null octet", {{1, 10}, {2, 0}, {4, 1}}, 2, QString()},
        {"address", {{1, 10}, {2, 0}, {3, 2}, {4, 1}}, 2, QStringLiteral("10.0.2.1")},
        {"MAC", {{5, 0}, {6, 0x1A}, {8, 255}, {9, 3}, {10, 0x40}}, 3, QStringLiteral("001AFFFF0340")},
        {"code unset", {{15, 255}}, 8, Item(840, 21)},
        {"code", {{15, 2}}, 8, Item(840, 22)},
        {"flags", {{18, 5}}, 11, QStringLiteral("00000101")},
        {"flags beyond a byte", {{18, 261}}, 11, QStringLiteral("00000000")},
        {"MAC with bytes beyond a byte", {{5, 256}, {6, -1}, {7, 0}, {8, 1}, {9, 2}, {10, 3}}, 3,
         QStringLiteral("FFFF00010203")},
        {"remote address", {{30, 192}, {31, 168}, {32, 0}, {33, 9}}, 20, QStringLiteral("192.168.0.9")},
    };
    AddStation(100, 39, QStringLiteral("2100"));
    // The remote address case writes up to position 33, which needs at least 34 columns.
    ASSERT_GE(ColumnCount(QStringLiteral("840")), 34);
    for (const Case& c : cases) {
        // Field 0 is the port, and its value 100 ties the record to the station added above. With
        // another port the row would show the missing-record defaults.
        FlexGrid* grid = OpenWithRecord(840, QStringLiteral("840"), c.fields + QList<QPair<int, QVariant>>{{0, 100}});
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 2) << c.what;
        EXPECT_EQ(grid->TextMatrix(1, c.col), c.shown) << c.what;
        // No case sets a field for column 21, so it must show the same item as a port without a
        // record, whatever the other fields hold.
        EXPECT_EQ(grid->TextMatrix(1, 21), Item(840, 90)) << c.what;
    }
}

TEST_F(Mmc840LoadTest, IpPhoneColumnsFollowTheDataVersion)
{
    AddStation(100, 39, QStringLiteral("2100"));
    struct Case {
        int version;
        // The highest column that is filled at this data version; those after it must exist in the
        // grid but stay blank.
        int lastWritten;
    };
    for (const Case& c : {Case{205, 8}, Case{219, 14}, Case{302, 15}, Case{303, 17}, Case{304, 19}}) {
        // The version must be set before Open, because the columns that get filled depend on it.
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = Open(840);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 2);
        EXPECT_FALSE(grid->TextMatrix(1, 6).isEmpty()) << c.version;
        for (int col = c.lastWritten + 1; col < grid->Cols(); ++col) {
            EXPECT_EQ(grid->TextMatrix(1, col), QString()) << c.version << " column " << col;
        }
        // Column 12 lies beyond the last filled column 8 of version 205, so its default can be
        // checked only from 219 on.
        if (c.lastWritten >= 9) {
            EXPECT_EQ(grid->TextMatrix(1, 12), QStringLiteral("6000")) << c.version;
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// ---- 841 ------------------------------------------------------------------------------------

TEST_F(Mmc840LoadTest, SystemOptionsOfAnEmptyTable)
{
    // Version 206 has the layout with values in column 2; at 205 they stand in column 1 and in
    // other rows.
    gDbVersion = 206;
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    // Row 87 is read below, so the grid needs at least 88 rows counting row 0.
    ASSERT_GE(grid->Rows(), 88);
    EXPECT_EQ(Column(*grid, 2, 1, 21), QStringList(21, QString()));
    EXPECT_EQ(grid->TextMatrix(27, 2), Item(841, 11));
    EXPECT_EQ(Column(*grid, 2, 28, 28), QStringList{"6583"});
    EXPECT_EQ(grid->TextMatrix(34, 2), QStringLiteral("6583"));
    EXPECT_EQ(grid->TextMatrix(35, 2), QStringLiteral("0"));
    EXPECT_EQ(grid->TextMatrix(41, 2), Item(841, 51));
    EXPECT_EQ(grid->TextMatrix(42, 2), Item(841, 50));
    // The value is shown as ten times the stored one: the record test stores 30 and sees 300.
    EXPECT_EQ(grid->TextMatrix(43, 2), QStringLiteral("300"));
    EXPECT_EQ(grid->TextMatrix(51, 2), QStringLiteral("00000000"));
    // Rows 58 to 65 count up by one from 23, while rows 71 to 78 below go up by two from 22. A
    // stored 255 brings the default back, as the record test shows for row 61 with 26.
    EXPECT_EQ(Column(*grid, 2, 58, 65), (QStringList{"23", "24", "25", "26", "27", "28", "29", "30"}));
    EXPECT_EQ(Column(*grid, 2, 71, 78), (QStringList{"22", "24", "26", "28", "30", "32", "34", "36"}));
    EXPECT_EQ(grid->TextMatrix(84, 2), Item(841, 61));
    EXPECT_EQ(grid->TextMatrix(87, 2), QStringLiteral("99"));
    QList<int> hidden;
    // The ranges must stay in ascending order, because the list is compared element by element
    // with the hidden rows. Rows between them, such as 21 or 27, stay visible.
    for (const auto& [first, last] : {std::pair{7, 20}, {22, 26}, {29, 33}, {36, 40}, {44, 48}, {53, 57}, {66, 70}, {79, 83}})
        for (int r = first; r <= last; ++r)
            hidden << r;
    EXPECT_EQ(HiddenRows(*grid, 1, grid->Rows() - 1), hidden);
}

TEST_F(Mmc840LoadTest, SystemOptionsRecordAtEveryLayout)
{
    struct Case {
        int version;
        QList<QPair<int, QVariant>> fields;
        int row;
        int col;
        QString shown;
    };
    // From 206 on a version is stored in hex, so 773 is 0x0305 and shows V3.05. At 205 it is
    // decimal, so 305 shows the same text. In both, -32768 means unset and shows blank. Field 73
    // shows 9999 as a plain number but 10001 as an item text, and unset as 0. Texts lose their
    // outer blanks, so one of blanks only shows empty.
    const Case cases[] = {
        {206, {{0, 773}}, 1, 2, QStringLiteral("V3.05")},
        {206, {{1, 18}}, 2, 2, QStringLiteral("V0.12")},
        {206, {{2, 416}}, 3, 2, QStringLiteral("V1.A0")},
        {206, {{3, 4096}}, 4, 2, QStringLiteral("V10.00")},
        {206, {{4, -32768}}, 5, 2, QString()},
        {206, {{6, 773}}, 7, 2, QStringLiteral("V3.05")},
        {206, {{47, 3}}, 6, 2, QStringLiteral("3")},
        {206, {{21, 30}}, 43, 2, QStringLiteral("300")},
        {206, {{21, 255}}, 43, 2, QStringLiteral("0")},
        {206, {{43, 255}}, 87, 2, QString()},
        {206, {{16, "  12 "}}, 28, 2, QStringLiteral("12")},
        {206, {{16, "   "}}, 28, 2, QString()},
        {206, {{25, 255}}, 61, 2, QStringLiteral("26")},
        {206, {{10, 10}, {11, 1}, {12, 2}, {13, 3}}, 21, 2, QStringLiteral("10.1.2.3")},
        {209, {{46, 255}}, 88, 2, QString()},
        {214, {{50, 255}}, 91, 2, QStringLiteral("25")},
        {214, {}, 101, 2, QStringLiteral("24")},
        {304, {{73, 9999}}, 120, 2, QStringLiteral("9999")},
        {304, {{73, 10006}}, 120, 2, Item(841, 10002)},
        {304, {{73, 10001}}, 120, 2, Item(841, 10001)},
        {304, {{73, -32768}}, 120, 2, QStringLiteral("0")},
        {304, {{76, 2}}, 123, 2, Item(841, 52)},
        {205, {{0, 305}}, 1, 1, QStringLiteral("V3.05")},
        {205, {{1, 999}}, 2, 1, QStringLiteral("V9.99")},
        {205, {{2, 7}}, 3, 1, QStringLiteral("V0.07")},
        {205, {{3, -32768}}, 4, 1, QString()},
        {205, {{10, 10}, {11, 0}, {13, 1}}, 11, 1, QString()},
        {205, {{16, " 77 "}}, 14, 1, QStringLiteral("77")},
    };
    ASSERT_GE(ColumnCount(QStringLiteral("841")), 78);
    for (const Case& c : cases) {
        // OpenWithRecord reopens the sheet on each pass, so every case gets the layout of the
        // version set here.
        gDbVersion = std::int16_t(c.version);
        FlexGrid* grid = OpenWithRecord(841, QStringLiteral("841"), c.fields);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(c.row, c.col), c.shown) << c.version << " row " << c.row;
    }
}

TEST_F(Mmc840LoadTest, OlderSystemOptionsHideTheReservedRowsInEveryLanguage)
{
    gDbVersion = 205;
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    // One caption column and one value column, where the layout from 206 on keeps its values in
    // column 2.
    ASSERT_EQ(grid->Cols(), 2);
    EXPECT_EQ(Column(*grid, 1, 12, 17),
              (QStringList{Item(841, 11), "0", "6583", "6583", Item(841, 0), Item(841, 0)}));
    // Taken from the first load rather than written out, so the test compares two loads with each
    // other and not with a fixed list.
    const QList<int> reserved = HiddenRows(*grid, 1, grid->Rows() - 1);
    // If no row were hidden at first, the comparison after the reload could pass without proving
    // anything.
    EXPECT_FALSE(reserved.isEmpty());
    // The captions shown are the language's; the rows hide by the layout's own captions.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 0, QStringLiteral("Reservado"));
    // Every caption now reads the same, so a load that chose rows by the text in the grid would
    // hide all of them or none, and the lists would differ.
    Load(841, 0);
    EXPECT_EQ(HiddenRows(*grid, 1, grid->Rows() - 1), reserved);
}

TEST_F(Mmc840LoadTest, OlderSystemOptionsReloadWritesTheAddressWhole)
{
    gDbVersion = 205;
    InsertAt(QStringLiteral("841"), ColumnCount(QStringLiteral("841")), {{10, 10}, {11, 1}, {12, 2}, {13, 3}});
    FlexGrid* grid = Open(841);
    ASSERT_NE(grid, nullptr);
    // Open has already filled row 11. A second load that added octets to the text in the cell,
    // instead of starting afresh, would show the address twice over.
    Load(841, 0);
    EXPECT_EQ(grid->TextMatrix(11, 1), QStringLiteral("10.1.2.3"));
}

// ---- 845: 8450, 8451 --------------------------------------------------------------------------

TEST_F(Mmc840LoadTest, DuzCardPage)
{
    gDbVersion = 299;
    // This has to come before the loop, whose first statement already deletes from table 845.
    Make845();
    struct Case {
        QVariant bitsLow;   // field 47
        QVariant bitsHigh;  // field 46
        const char* shown;
    };
    // The two fields form one number, high * 256 + low, shown as 15 digits with the lowest bit
    // first. 5 sets bits 0 and 2, so digits 1 and 3 are on. A Null low byte counts as 0, so a high
    // byte of 3 sets bits 8 and 9, which are digits 9 and 10.
    for (const Case& c : {Case{5, 0, "101000000000000"}, Case{QVariant(), 3, "000000001100000"}}) {
        Exec(QStringLiteral("DELETE FROM \"845\""));
        // Fields 2 to 4 are the character codes of "A B", and the Null fields after them add
        // nothing to the name. Field 32 is left out on purpose, to make one octet of the address
        // Null.
        InsertAt(QStringLiteral("845"), 56, {{0, 0}, {2, 65}, {3, 32}, {4, 66}, {47, c.bitsLow}, {46, c.bitsHigh},
                                             {48, 255}, {49, 1}, {30, 10}, {31, 0}, {33, 1}});
        FlexGrid* grid = Open845Page(0);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(ActiveSheet()->Mmc(), 845);
        EXPECT_EQ(grid->TextMatrix(13, 1), QLatin1String(c.shown));
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("A B"));
        EXPECT_EQ(grid->TextMatrix(5, 1), QString());  // third octet Null
        EXPECT_EQ(Column(*grid, 1, 9, 10), (QStringList{Item(8450, 40), Item(8450, 21)}));
        // Row 13 is hidden and yet filled, which is why its digits can be checked above.
        EXPECT_EQ(HiddenRows(*grid, 1, 13), (QList<int>{3, 4, 8, 13}));
    }
}

TEST_F(Mmc840LoadTest, BaseStationPagesWithoutRecord)
{
    gDbVersion = 299;
    Make845();
    // The only record is for station 2, so the card page and station 1 have none. The last two MAC
    // bytes, fields 18 and 19, stay Null and show as FF.
    InsertAt(QStringLiteral("845"), 56, {{0, 2}, {2, 10}, {3, 0}, {4, 0}, {5, 254}, {14, 0}, {15, 15}, {16, 16},
                                         {17, 255}, {40, 14}});
    FlexGrid* grid = Open845Page(0);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(3, 1), Item(8450, 1));
    // Without a record these rows show item 40, the text a stored 255 gives on row 9 in the card
    // test.
    EXPECT_EQ(Column(*grid, 1, 9, 12), QStringList(4, Item(8450, 40)));
    EXPECT_EQ(grid->TextMatrix(13, 1), QString(15, u'0'));
    EXPECT_EQ(HiddenRows(*grid, 1, 13), (QList<int>{3, 4, 8, 13}));

    grid = Open845Page(2);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Column(*grid, 1, 1, 6), (QStringList{"10.0.0.254", "", "", "000F10FFFFFF", "", "14"}));
    grid = Open845Page(1);
    ASSERT_NE(grid, nullptr);
    // With no record at all the MAC row is blank. Only a record with Null bytes fills it with FF,
    // as station 2 shows.
    EXPECT_EQ(Column(*grid, 1, 1, 6), QStringList(6, QString()));
    EXPECT_TRUE(HiddenRows(*grid, 1, 6).isEmpty());
}

// ---- 8455 -------------------------------------------------------------------------------------

TEST_F(Mmc840LoadTest, ParameterWlanPage)
{
    struct Case {
        QVariant high;  // field 46
        QVariant low;   // field 47
        QStringList rows9to14;
    };
    const int count = ColumnCount(QStringLiteral("8455"));
    ASSERT_GE(count, 58);
    // The two bytes form 16 bits, and number n stands for bit 15 - n. 0x41 and 0x80 set bits 14, 8
    // and 7, which give 1, 7 and 8. Bit 15 would be number 0 and adds nothing, so 0x80 alone
    // leaves six zeros. With all bits set, only the first six numbers find a row.
    for (const Case& c : {Case{0x41, 0x80, {"1", "7", "8", "0", "0", "0"}}, Case{0, 1, {"15", "0", "0", "0", "0", "0"}},
                          Case{0x80, QVariant(), {"0", "0", "0", "0", "0", "0"}},
                          Case{0xFF, 0xFF, {"1", "2", "3", "4", "5", "6"}}}) {
        Exec(QStringLiteral("DELETE FROM \"8455\""));
        InsertAt(QStringLiteral("8455"), count, {{0, 0}, {1, 0}, {46, c.high}, {47, c.low}, {57, 2}, {48, 255}});
        // A value that the record does not hold, so the 2 found afterwards proves that opening the
        // sheet wrote the global from field 57.
        gWbsRowsType = 9;
        FlexGrid* grid = Open(8455);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(Column(*grid, 2, 9, 14), c.rows9to14);
        EXPECT_EQ(grid->TextMatrix(30, 2), Item(8455, 62));
        EXPECT_EQ(gWbsRowsType, 2);
        EXPECT_EQ(grid->TextMatrix(24, 2), Item(8455, 40));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840LoadTest, ParameterPageOfATableWithoutItsLaterColumnsStillFills)
{
    QStringList columns{QStringLiteral("item_no"), QStringLiteral("wbs_no")};
    // Two key columns and options 2 to 56 make 57 columns, positions 0 to 56. Position 57, which
    // gave the rows type in the test above, does not exist here.
    for (int p = 2; p <= 56; ++p)
        columns << QStringLiteral("option_%1").arg(p);
    Exec(QStringLiteral("DROP TABLE \"8455\""));
    // The separator carries the type for each column but the last, so the type is added once more
    // at the end.
    Exec(QStringLiteral("CREATE TABLE \"8455\" (%1)").arg(columns.join(QStringLiteral(" TINYINT, ")) + " TINYINT"));
    InsertAt(QStringLiteral("8455"), 57, {{0, 0}, {1, 0}, {30, 10}, {31, 1}, {32, 2}, {33, 3}});
    // The same item with wbs_no 1. Its address lands in row 41 and its bytes 1 and 2 in row 43 as
    // 1 * 256 + 2 = 258, while the first record fills row 5.
    InsertAt(QStringLiteral("8455"), 57, {{0, 0}, {1, 1}, {2, 192}, {3, 168}, {4, 1}, {5, 1}, {18, 1}, {19, 2}});
    // Must fall to 0 when the table has no column for it; a 7 that survived would mean a value of
    // an earlier sheet was kept.
    gWbsRowsType = 7;
    FlexGrid* grid = Open(8455);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(30, 2), Item(8455, 60));
    EXPECT_EQ(gWbsRowsType, 0);
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("10.1.2.3"));
    EXPECT_EQ(grid->TextMatrix(41, 2), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(grid->TextMatrix(43, 2), QStringLiteral("258"));
    QList<int> shown;
    for (int r = 1; r <= 60; ++r) {
        if (grid->RowHeight(r) > 0)
            shown << r;
    }
    // Row 43 is missing from this list although it was filled above: filling and showing a row are
    // separate matters.
    EXPECT_EQ(shown, (QList<int>{1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 29, 30, 41, 42, 51, 52}));
}

TEST_F(Mmc840LoadTest, ParameterBaseStationPage)
{
    const int count = ColumnCount(QStringLiteral("8455"));
    gWbsType = 1;
    struct Case {
        QVariant channel;
        QString shown;
    };
    // Only 1 to 15 show as numbers. 0, 16 and Null lie just outside the range or are unset, and
    // share one text.
    for (const Case& c : {Case{0, GetLangText(10000)}, Case{16, GetLangText(10000)}, Case{QVariant(), GetLangText(10000)},
                          Case{1, "1"}, Case{15, "15"}}) {
        Exec(QStringLiteral("DELETE FROM \"8455\""));
        InsertAt(QStringLiteral("8455"), count, {{0, 1}, {1, 0}, {40, c.channel}, {41, 255}, {2, 10}, {3, 0}, {5, 7}});
        // A second record with a different channel. If the page picked the wrong record, row 126
        // would read 3.
        InsertAt(QStringLiteral("8455"), count, {{0, 2}, {1, 0}, {40, 3}});
        FlexGrid* grid = Open(8455);
        ASSERT_NE(grid, nullptr);
        Load(8455, 0, 2);
        EXPECT_EQ(grid->TextMatrix(126, 2), c.shown);
        EXPECT_EQ(grid->TextMatrix(127, 2), Item(8455, 60));
        // Field 4 is Null while 2, 3 and 5 are set, so the address is blank rather than partly
        // shown.
        EXPECT_EQ(grid->TextMatrix(121, 2), QString());
        EXPECT_EQ(grid->RowHeight(1), 0);
        EXPECT_GT(grid->RowHeight(126), 0);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840LoadTest, ParameterTextsDecodeAsOneLegacyRun)
{
    // A Korean name in the double-byte code page: each character takes two byte fields.
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString name = QStringLiteral("A\uD55C\uAE00");
    // "A" takes one byte and each Korean character two, so five of the six bytes carry the name.
    // Decoding them one field at a time would break the pairs.
    const QVector<int> bytes = TextToByteRun(name, 6);
    QList<QPair<int, QVariant>> fields{{0, 0}, {1, 0}};
    for (int k = 0; k < 6; ++k)
        fields.append({2 + k, bytes.at(k)});
    const int count = ColumnCount(QStringLiteral("8455"));
    InsertAt(QStringLiteral("8455"), count, fields);
    FlexGrid* grid = Open(8455);
    // Put back before the first assertion, since a failed ASSERT leaves the test at once and later
    // tests would run in the Korean code page. The cell keeps its text because it was decoded
    // during Open.
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 2), name);
}

// ---- 846 ------------------------------------------------------------------------------------

TEST_F(Mmc840LoadTest, WirelessPhoneColumns)
{
    struct Case {
        const char* what;
        QList<QPair<int, QVariant>> fields;
        int col;
        QString shown;
    };
    // The 32-bit number is high byte first, and bytes outside 0 to 255 count as 0, so 7775, -1, 1,
    // 2 gives 258. Packed digits hold one digit in four bits and F shows nothing, so 0x12FF reads
    // 12. The zero-based field shows its value plus one, with 255 as unset.
    const Case cases[] = {
        {"32-bit number", {{20, 0}, {21, 0}, {22, 1}, {23, 2}}, 13, "258"},
        {"32-bit number, all Null", {}, 13, "0"},
        {"32-bit number, bytes beyond a byte", {{20, 7775}, {21, -1}, {22, 1}, {23, 2}}, 13, "258"},
        {"packed digits", {{25, 0x12FF}}, 15, "12"},
        {"packed digits, unset", {{25, -32768}}, 15, ""},
        {"choice 2", {{24, 2}}, 14, GetLangText(10000)},
        {"choice 1", {{24, 1}}, 14, Item(846, 21)},
        {"two-state 2", {{1, 2}}, 2, Item(846, 1)},
        {"zero-based 0", {{3, 0}}, 4, "1"},
        {"zero-based 255", {{3, 255}}, 4, ""},
        {"address with a Null octet", {{7, 10}, {8, 0}, {10, 5}}, 8, ""},
        {"MAC all Null", {}, 9, "FFFFFFFFFFFF"},
    };
    AddStation(100, 49, QStringLiteral("2100"));
    // Port 101 never gets a record, so its row must keep the defaults in every case, whatever the
    // record of port 100 holds.
    AddStation(101, 49, QStringLiteral("2101"));
    for (const Case& c : cases) {
        FlexGrid* grid = OpenWithRecord(846, QStringLiteral("846"), c.fields + QList<QPair<int, QVariant>>{{0, 100}});
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), 3) << c.what;
        EXPECT_EQ(grid->TextMatrix(1, c.col), c.shown) << c.what;
        // Column 13 and the MAC column are blank here, while a record with Null bytes shows 0 and
        // twelve F digits.
        EXPECT_EQ(Row(*grid, 2), (QStringList{"101", "2101", Item(846, 0), Item(846, 10), "", "", Item(846, 0), "", "",
                                              "", "", "", "", "", GetLangText(10000), ""}))
            << c.what;
    }
}

// ---- 8480, 848, 847, 8471, 844, 849 --------------------------------------------------------------

TEST_F(Mmc840LoadTest, AddressPagesShowHandsetsAndReloadWhole)
{
    AddStation(264, 69, QStringLiteral("3264"));
    const int count = ColumnCount(QStringLiteral("8480"));
    // Field 0 chooses the page, field 1 the row counted from 0, and field 2 the handset as an
    // offset from port 264, with 255 for none. Here 0 leads to port 264 and its number 3264.
    InsertAt(QStringLiteral("8480"), count, {{0, 0}, {1, 0}, {2, 0}, {4, 10}, {5, 1}, {6, 2}, {7, 3}});
    InsertAt(QStringLiteral("8480"), count, {{0, 0}, {1, 1}, {2, 255}, {4, 10}, {5, 1}, {7, 3}});
    InsertAt(QStringLiteral("8480"), count, {{0, 1}, {1, 0}, {2, 0}, {4, 0}, {5, 10}, {6, 16}, {7, 171}, {8, 205}});
    FlexGrid* grid = Open(8480);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 121);
    const QStringList ipRows{"1", "3264", "10.1.2.3", "", "2", Item(8480, 0), "", "", "3", Item(8480, 0), "", ""};
    EXPECT_EQ(Row(*grid, 1) + Row(*grid, 2) + Row(*grid, 3), ipRows);
    Load(8480, 0, 0);
    EXPECT_EQ(Row(*grid, 1) + Row(*grid, 2) + Row(*grid, 3), ipRows);
    // The other page uses the same grid with fewer rows. The address text from before must be gone
    // from column 2, even though that column is hidden here.
    Load(8480, 0, 1);
    ASSERT_EQ(grid->Rows(), 21);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "3264", "", "000A10ABCDFF"}));
    EXPECT_EQ(grid->ColWidth(2), 0);
    Load(8480, 0, 0);
    EXPECT_EQ(Row(*grid, 1) + Row(*grid, 2) + Row(*grid, 3), ipRows);

    // The first handset port moves with the kind, so the same stored 0 now points to port 720, and
    // the page grows from 120 to 240 entries.
    gSystemKind = 35;
    Load(8480, 0, 0);
    EXPECT_EQ(grid->Rows(), 241);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());  // port 720 has no number
}

TEST_F(Mmc840LoadTest, ListSheets)
{
    InsertAt(QStringLiteral("848"), 6, {{0, 1}, {1, 2}, {2, 10}, {3, 0}, {4, 0}, {5, 1}});
    FlexGrid* grid = Open(848);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", Item(848, 0), ""}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", Item(848, 2), "10.0.0.1"}));

    // Fields 10 to 17 feed columns 1 to 8. 0, 255 and Null show the same text, while 1 and 2 both
    // count as set.
    InsertAt(QStringLiteral("847"), 18, {{10, 0}, {11, 1}, {12, 255}, {14, 2}, {15, 0}, {16, 1}, {17, 0}, {2, 7}});
    grid = Open(847);
    ASSERT_NE(grid, nullptr);
    const QString none = GetLangText(10000);
    const QString set = Item(847, 1);
    EXPECT_EQ(Column(*grid, 1, 1, 2), (QStringList{none, Item(847, 0)}));
    EXPECT_EQ(Row(*grid, 1).mid(1), (QStringList{none, set, none, none, set, none, set, none}));
    EXPECT_EQ(grid->CellBackColorAt(1, 8), QColor(240, 240, 240));

    struct Case {
        int kind;
        std::uint8_t type;
        QList<int> shown;
    };
    QList<int> basic;
    for (int r = 28; r <= 107; ++r)
        basic << r;
    // Both globals change together, so the two cases share only row 1.
    for (const Case& c : {Case{31, 1, {1, 4, 5, 6, 7, 8, 9, 10, 11}}, Case{35, 0, QList<int>{1, 2, 3} + basic}}) {
        gSystemKind = c.kind;
        gWbsType = c.type;
        grid = Open(8471);
        ASSERT_NE(grid, nullptr);
        QList<int> shown;
        for (int r = 1; r < grid->Rows(); ++r) {
            if (grid->RowHeight(r) > 0)
                shown << r;
            // The item text is checked on hidden rows too, since they are filled like the visible
            // ones.
            EXPECT_EQ(grid->TextMatrix(r, 1), Item(8471, 0));
        }
        EXPECT_EQ(shown, c.shown) << c.kind;
        EXPECT_EQ(grid->TextMatrix(4, 0), QStringLiteral("Combo WBS 1"));
        EXPECT_EQ(grid->TextMatrix(107, 0), QStringLiteral("Basic WBS 80"));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc840LoadTest, HandsetsAndPortFlags)
{
    gSystemKind = 30;
    AddStation(0, 25, QStringLiteral("200"));
    AddStation(265, 69, QStringLiteral("3265"));
    // A handset without a number still gets a row in 844, with a blank number, but no row in 849.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (264, 69, NULL, NULL)"));
    // For kind 30 port 720 is outside the handset range, so 844 leaves it out, while 849 lists it.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (720, 69, '720', NULL)"));
    Exec(QStringLiteral("INSERT INTO \"844\" VALUES (265, 2), (264, 255)"));
    FlexGrid* grid = Open(844);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 3);
    // The order of the rows is left open, so each row is joined into one text and the texts are
    // sorted before comparing.
    QStringList handsets{Row(*grid, 1).join(','), Row(*grid, 2).join(',')};
    handsets.sort();
    EXPECT_EQ(handsets, (QStringList{QStringLiteral("264,,%1").arg(Item(844, 0)),
                                     QStringLiteral("265,3265,%1").arg(Item(844, 2))}));

    Exec(QStringLiteral("INSERT INTO \"849\" VALUES (265, 1, 1), (0, 0, 2)"));
    grid = Open(849);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 4);
    QStringList rows{Row(*grid, 1).join(','), Row(*grid, 2).join(','), Row(*grid, 3).join(',')};
    rows.sort();
    // Port 0 appears once, as DUZ and not under the number 200 of its station. Port 720 has no
    // record in 849 and is the only one to show item 10.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("0,DUZ,%1,%2").arg(Item(849, 11), Item(849, 0)),
                                 QStringLiteral("265,3265,%1,%2").arg(Item(849, 11), Item(849, 0)),
                                 QStringLiteral("720,720,%1,%2").arg(Item(849, 10), Item(849, 0))}));
    EXPECT_EQ(ActiveSheet()->cboGroup->currentText(), Item(849, 11));
}

}  // namespace
}  // namespace tlm::test
