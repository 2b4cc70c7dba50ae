// The read-only station overviews: MMC 108 and the two views of table 1081 (1081 the
// stations, 1082 their groups), loaded from a file made from the template into a grid of
// the installed layout's shape, with the installed item, device and language texts.

#include "mmc/100/Overview108.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "sheet/mduSheet.h"
#include "sheet/MmcRanges.h"
#include "sheet/SheetWindowFixture.h"
#include "support/AppFixture.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QMap>

#include <set>

namespace tlm::test {
namespace {

// Checks the overview loader at two levels. The first fixture writes single records by column
// position, runs the loader on a bare grid and compares cells, rows and hidden columns; the second
// opens the real sheets, so that layout, headings, sorting and the change of view take part too. A
// station's number comes from table 724, so a record needs a numbered port there before it gets a
// row. The system kind, a global, decides which columns are hidden or renamed and has to be set
// before each load.
const QString kAllCountries(47, QLatin1Char('1'));
// One character a system kind, 1 where a row applies. Kind k stands at index k - 1, so kind 34 is
// index 33.
const QString kAllKinds(40, QLatin1Char('1'));

// Positions of tables 108 and 1081.
enum {
    // Positions 1 to 26 are also the grid columns of the station view; column 0 shows the station
    // number in place of the port. Some names only mark the start of a run: kCos1 covers 7 to 12,
    // kZone0 22 to 26, and kMap1 the group maps, seven in table 108 and ten in 1081.
    kPort = 0, kDevice = 1, kCabinet = 2, kSlot = 3, kPortOnCard = 4, kTenant = 5, kName = 6, kCos1 = 7,
    kPickup = 13, kPair = 14, kBgm = 15, kMoh = 16, kLcr = 17, kLanguage = 18, kSpd = 19, kCid = 20,
    kLog = 21, kZone0 = 22, kMap1 = 27,
};

using Record = QMap<int, QVariant>;  // position -> value; the others stay Null

// Opens a recordset of its own instead of using gLoadItemRs, which Load has closed by the time the
// cells are compared. The wording is looked up per MMC, as 108, 1081 and 1082 each have their own
// rows.
QString ItemText(int mmc, int id)
{
    Recordset rs = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = ?"), {mmc});
    return GetTextById(rs, id);
}

class OverviewTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Kind 34 hides no column in any of the views, so a test that sets no other kind sees the
        // full grid.
        gSystemKind = 34;
        gCountryId = 0;
        gDbVersion = 305;
        ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("customer.tlm")), true));
        // Emptied so that the rows a test counts come from its own records and not from the
        // template.
        for (const char* table : {"724", "108", "1081"})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))))
                << qPrintable(gCustomerDb.LastError());
    }

    void TearDown() override
    {
        // This recordset is a global that outlives the test, so it is closed before the base
        // fixture takes its things down.
        gLoadItemRs.Close();
        AppFixture::TearDown();
    }

    static void AddPort(int port, const QVariant& tenant1, const QVariant& tenant2 = QVariant())
    {
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, 1, ?, ?)"),
            {port, tenant1, tenant2}))
            << qPrintable(gCustomerDb.LastError());
    }

    // A record of table 108 or 1081 by position; positions not given are Null.
    static void AddRecord(int table, const Record& values)
    {
        // The table's own column list sets the number of values, so one helper serves both 108 and
        // 1081 although they differ in length. A position without a value yields an invalid
        // QVariant, which is stored as Null, and a position beyond the last column is passed over.
        const QStringList columns = gCustomerDb.ColumnNames(QString::number(table));
        ASSERT_FALSE(columns.isEmpty());
        SqlParams params;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            params << values.value(i);
            marks << QStringLiteral("?");
        }
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(table).arg(marks.join(QLatin1Char(','))), params))
            << qPrintable(gCustomerDb.LastError());
    }

    // Loads the view into a grid shaped as the installed layout: two fixed rows, one fixed
    // column, 77 (108), 27 (1081) or 81 (1082) columns unless cols says otherwise.
    FlexGrid& Load(int mmc, int cols = 0)
    {
        if (cols == 0)
            cols = mmc == 108 ? 77 : (mmc == 1081 ? 27 : 81);
        // Each call replaces the grid, so a reference returned by an earlier Load must not be used
        // after the next one.
        m_grid = std::make_unique<FlexGrid>();
        m_grid->SetCols(cols);
        m_grid->SetRows(2);
        m_grid->SetFixedRows(2);
        m_grid->SetFixedCols(1);
        // Every column starts with a width, so a width of 0 after the load is the loader's doing;
        // HiddenColumns relies on this.
        for (int c = 0; c < cols; ++c)
            m_grid->SetColWidth(c, 600);
        // The loader is given no item texts as arguments; they are opened here for the same MMC
        // before the call and closed after it.
        gLoadItemRs = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = ?"), {mmc});
        LoadOverviewSheet(*m_grid, static_cast<std::int16_t>(mmc), 0, 0);
        gLoadItemRs.Close();
        return *m_grid;
    }

    static QStringList Row(const FlexGrid& grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }

    static std::set<int> HiddenColumns(const FlexGrid& grid)
    {
        std::set<int> hidden;
        for (int c = 0; c < grid.Cols(); ++c) {
            if (grid.ColWidth(c) == 0)
                hidden.insert(c);
        }
        return hidden;
    }

    // Both ends belong to the range: Range(27, 34) is eight columns, the groups of one whole map
    // byte.
    static std::set<int> Range(int first, int last)
    {
        std::set<int> cols;
        for (int c = first; c <= last; ++c)
            cols.insert(c);
        return cols;
    }

    // Owns the grid that Load returns by reference.
    std::unique_ptr<FlexGrid> m_grid;
};

// ---- The station view: cells of one record -------------------------------------------------

TEST_F(OverviewTest, StationViewCellsOfOneRecord)
{
    // Port 10 owns the tested record. Ports 11 and 12 are there for the pair and source cells to
    // point at: 11 gives 202, and 12 gives an empty cell.
    AddPort(10, "201");
    AddPort(11, "202");
    AddPort(12, "", "  ");  // a port without a number in either tenant
    struct Case {
        const char* what;
        Record record;
        QMap<int, QString> cells108;  // by grid column
        // Only the differing columns are listed; the rest are expected to read as in 108.
        QMap<int, QString> cells1081;  // where 1081 shows other texts than 108
    };
    // A byte of 255, a word of -32768 and Null all count as unset. Cabinet, slot, port, tenant,
    // kCos1 to kCos1 + 5, pickup and kLcr are stored from 0 and shown from 1, so 14 reads 15. kSpd
    // is shown times ten, 3 as 30, and reads 0 when unset, while kCid and kLog are shown as
    // stored. A pair or source is a port whose number is looked up: 11 reads 202, and 99, which
    // has no row in 724, stays empty. A source of 2000 has a wording of its own.
    const Case cases[] = {
        {"unset values", {{kDevice, 255}, {kCabinet, 255}, {kTenant, 255}, {kCos1, 255}, {kPickup, -32768},
                          {kPair, -32768}, {kBgm, -32768}, {kLcr, 255}, {kLanguage, 255}, {kSpd, 255},
                          {kCid, 255}, {kLog, 255}, {kZone0, 255}},
         {{1, Lang(394)}, {2, ""}, {5, ""}, {7, ""}, {13, ""}, {14, ""}, {15, Lang(10000)}, {16, Lang(10000)},
          {17, ""}, {18, ""}, {19, "0"}, {20, ""}, {21, ""}, {22, ItemText(108, 10)}, {26, ItemText(108, 10)}},
         {{15, "None"}, {16, "None"}, {14, ""}}},
        {"Null everywhere", {},
         {{1, Lang(394)}, {4, ""}, {6, ""}, {12, ""}, {13, ""}, {15, Lang(10000)}, {19, "0"}, {23, ItemText(108, 10)}},
         {{15, "None"}, {16, "None"}}},
        {"counted from 0", {{kCabinet, 0}, {kSlot, 0}, {kPortOnCard, 0}, {kTenant, 1}, {kCos1, 0},
                            {kCos1 + 5, 14}, {kPickup, 0}, {kLcr, 3}},
         {{2, "1"}, {3, "1"}, {4, "1"}, {5, "2"}, {7, "1"}, {12, "15"}, {13, "1"}, {17, "4"}},
         {}},
        {"blocks and zones", {{kSpd, 3}, {kCid, 3}, {kLog, 0}, {kZone0 + 2, 1}, {kZone0 + 3, 0}},
         {{19, "30"}, {20, "3"}, {21, "0"}, {24, ItemText(108, 11)}, {25, ItemText(108, 10)}},
         {{24, ItemText(1081, 11)}, {25, ItemText(1081, 10)}}},
        {"sources and pair", {{kPair, 11}, {kBgm, 2000}, {kMoh, 12}},
         {{14, "202"}, {15, Lang(10001)}, {16, ""}},
         {{15, "Tone"}}},
        {"source without a 724 row", {{kPair, 99}, {kBgm, 99}, {kMoh, 11}},
         {{14, ""}, {15, ""}, {16, "202"}},
         {}},
        {"name and language", {{kName, "  Front desk "}, {kLanguage, 1}},
         {{6, "Front desk"}, {18, ItemText(108, 1)}},
         {{18, ItemText(1081, 1)}}},
    };
    for (const Case& c : cases) {
        for (int mmc : {108, 1081}) {
            SCOPED_TRACE(testing::Message() << c.what << ", MMC " << mmc);
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(mmc)));
            // Copied because the case is used for both tables. Port 10 is what gives the record
            // its number 201 and so its row.
            Record record = c.record;
            record.insert(kPort, 10);
            AddRecord(mmc, record);
            const FlexGrid& grid = Load(mmc);
            ASSERT_EQ(grid.Rows(), 3);
            EXPECT_EQ(grid.TextMatrix(2, 0), QStringLiteral("201"));
            // Inserting one map into the other replaces equal keys, so for 1081 its own texts take
            // the place of those of 108 and the other columns stay.
            QMap<int, QString> expected = c.cells108;
            if (mmc == 1081)
                expected.insert(c.cells1081);
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                EXPECT_EQ(grid.TextMatrix(2, it.key()), it.value()) << "column " << it.key();
        }
    }
}

// Guards the other tests: with an empty wording, a cell never written would pass as correct, and
// if items 10 and 11 read alike, a marked group couldn't be told from an unmarked one.
TEST_F(OverviewTest, TheWordingsTheCellsDependOnAreInstalled)
{
    for (int number : {394, 10000, 10001})
        EXPECT_FALSE(Lang(number).isEmpty()) << number;
    for (int mmc : {108, 1081, 1082}) {
        EXPECT_FALSE(ItemText(mmc, 10).isEmpty()) << mmc;
        EXPECT_FALSE(ItemText(mmc, 11).isEmpty()) << mmc;
        EXPECT_NE(ItemText(mmc, 10), ItemText(mmc, 11)) << mmc;
    }
}

// The name comes from the first row of the device that applies to the system kind, trimmed, and is
// empty when no row applies. On kind 21, device 39 goes by the name of device 53.
TEST_F(OverviewTest, DeviceNameByApplicableRowAndKind)
{
    MakeSheetInfoWritable();
    // Device 53 is named only by this test; 77 has a first row that doesn't apply.
    QString notKind34 = kAllKinds;
    notKind34[33] = QLatin1Char('0');
    const auto addDevice = [](int id, const QString& name, const QString& kinds) {
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO device_define (device_id, device_name, country, \"System\", \"Version\") "
                           "VALUES (?, ?, ?, ?, '0000009999')"),
            {id, name, kAllCountries, kinds}))
            << qPrintable(gSheetInfoDb.LastError());
    };
    addDevice(53, QStringLiteral(" Phone 53 "), kAllKinds);
    // The row that doesn't apply goes in first, so a lookup that stopped at the first row of
    // device 77 would miss the right name.
    addDevice(77, QStringLiteral("Not on 34"), notKind34);
    addDevice(77, QStringLiteral("Phone 77"), kAllKinds);
    addDevice(78, QStringLiteral("Nowhere on 34"), notKind34);

    Recordset devices = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM device_define WHERE device_id = 39"));
    ASSERT_FALSE(devices.IsEmpty());
    // Read from the installed table rather than written out here, so the test holds whatever the
    // device is called.
    const QString device39 = TrimBlanks(devices.Text(1));

    AddPort(10, "201");
    struct Case {
        int kind;
        int device;
        QString name;
    };
    // Device 200 has no row at all and 78 only one for other kinds; both give an empty cell. The
    // unset 255 gives its fixed wording, not an empty cell.
    const Case cases[] = {
        {34, 39, device39}, {21, 39, QStringLiteral("Phone 53")}, {20, 39, device39},
        {34, 77, QStringLiteral("Phone 77")}, {34, 78, QString()}, {34, 200, QString()},
        {21, 255, Lang(394)},
    };
    for (const Case& c : cases) {
        for (int mmc : {108, 1081}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", device " << c.device << ", MMC " << mmc);
            gSystemKind = static_cast<std::uint8_t>(c.kind);
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(mmc)));
            AddRecord(mmc, {{kPort, 10}, {kDevice, c.device}});
            EXPECT_EQ(Load(mmc).TextMatrix(2, 1), c.name);
        }
    }
}

// ---- The station view: which records get a row ---------------------------------------------

TEST_F(OverviewTest, OnlyPortsWithAStationNumberGetARowInTableOrder)
{
    // The number shown is tenant 1's, or tenant 2's when tenant 1 has none. Port 13 therefore
    // shows 205 without its blanks, not 305, and port 11 shows 30.
    AddPort(10, "201");
    AddPort(11, QVariant(), "30");  // tenant 2 only
    AddPort(12, "  ", "");          // blanks in both
    AddPort(13, " 205 ", "305");
    AddPort(13, "999");             // a second row of the port doesn't count
    // Port 14 has no row in 724.
    for (int mmc : {108, 1081}) {
        SCOPED_TRACE(mmc);
        // Port 14 stands second so that a skipped record lies between shown ones. The cabinet is
        // set to the port, so column 2 tells which record a row came from: 11, 12 and 14 are ports
        // 10, 11 and 13.
        for (int port : {10, 14, 11, 12, 13})
            AddRecord(mmc, {{kPort, port}, {kCabinet, port}});
        const FlexGrid& grid = Load(mmc);
        ASSERT_EQ(grid.Rows(), 5);
        EXPECT_EQ(grid.FixedRows(), 2);
        EXPECT_EQ((QStringList{grid.TextMatrix(2, 0), grid.TextMatrix(3, 0), grid.TextMatrix(4, 0)}),
                  (QStringList{"201", "30", "205"}));
        EXPECT_EQ((QStringList{grid.TextMatrix(2, 2), grid.TextMatrix(3, 2), grid.TextMatrix(4, 2)}),
                  (QStringList{"11", "12", "14"}));
    }
}

TEST_F(OverviewTest, NoRowShownLeavesTheFixedRowsOnly)
{
    AddPort(10, "", "");
    for (int mmc : {108, 1081, 1082}) {
        SCOPED_TRACE(mmc);
        EXPECT_EQ(Load(mmc).Rows(), 2);  // empty table
        // The group view has no table of its own and reads 1081.
        const int table = mmc == 108 ? 108 : 1081;
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(table)));
        // Port 10 has a row in 724 but no number, and port 11 has no row there; neither record may
        // appear.
        AddRecord(table, {{kPort, 10}});
        AddRecord(table, {{kPort, 11}});
        const FlexGrid& grid = Load(mmc);
        EXPECT_EQ(grid.Rows(), 2);
        EXPECT_EQ(grid.FixedRows(), 2);
        // The passes for 1081 and 1082 share a table, so what one adds must go before the next
        // expects an empty one.
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(table)));
    }
    // A file without the table reads as an empty one.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE \"1081\"")));
    EXPECT_EQ(Load(1081).Rows(), 2);
    const FlexGrid& groups = Load(1082);
    EXPECT_EQ(groups.Rows(), 2);
    // The group headings are written even when there is nothing to read; column 80 is group 79.
    EXPECT_EQ(groups.TextMatrix(0, 80), QStringLiteral("79"));
}

// ---- MMC 108: groups and the columns of the system kinds -----------------------------------

TEST_F(OverviewTest, GroupMapsOf108MarkTheirGroupsMostSignificantBitFirst)
{
    AddPort(10, "201");
    const QString no = ItemText(108, 10);
    const QString yes = ItemText(108, 11);
    struct Case {
        int position;  // of the map
        QVariant map;
        std::set<int> members;  // grid columns, 27 = group 0
    };
    // Group g sits in map g / 8, with the top bit for the first of its eight, and in column 27 +
    // g. 160 is 128 + 32, which marks groups 0 and 2, columns 27 and 29; 0x81 in the sixth map
    // marks groups 40 and 47, columns 67 and 74. The seventh map has only groups 48 and 49, so 192
    // marks both, and the six lower bits of 63 mark nothing.
    const Case cases[] = {
        {kMap1, 160, {27, 29}},
        {kMap1, 255, Range(27, 34)},
        {kMap1, 1, {34}},
        {kMap1 + 5, 0x81, {67, 74}},
        {kMap1 + 6, 192, {75, 76}},
        {kMap1 + 6, 63, {}},
        {kMap1 + 6, 0x80, {75}},
        {kMap1, QVariant(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "position " << c.position << ", map " << c.map.toString().toStdString());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"108\"")));
        AddRecord(108, {{kPort, 10}, {c.position, c.map}});
        const QStringList row = Row(Load(108), 2);
        for (int col = 27; col <= 76; ++col)
            EXPECT_EQ(row.at(col), c.members.count(col) ? yes : no) << "column " << col;
    }
}

TEST_F(OverviewTest, SystemKindsHideColumnsOf108)
{
    // These kinds keep groups 0 to 9, columns 27 to 36, and also lose some of the station columns.
    // Hiding from column 47 leaves groups 0 to 19, and from column 57 groups 0 to 29.
    std::set<int> kind17 = Range(37, 76);
    kind17.insert({2, 3, 5, 9, 10, 11, 12, 20, 21});
    struct Case {
        int kind;
        std::set<int> hidden;
    };
    const Case cases[] = {
        {5, {}},           {34, {}},           {0, {}},           {1, Range(57, 76)}, {30, Range(57, 76)},
        {33, Range(57, 76)}, {12, Range(47, 76)}, {9, Range(47, 76)}, {17, kind17},   {21, kind17},
        {29, kind17},
    };
    AddPort(10, "201");
    // The empty table comes first, as columns have to be hidden even when no record is read. The
    // one record added for the second pass then serves all its kinds.
    for (bool empty : {true, false}) {
        if (!empty)
            AddRecord(108, {{kPort, 10}});
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << (empty ? ", empty table" : ""));
            gSystemKind = static_cast<std::uint8_t>(c.kind);
            const FlexGrid& grid = Load(108);
            EXPECT_EQ(grid.Rows(), empty ? 2 : 3);
            EXPECT_EQ(HiddenColumns(grid), c.hidden);
        }
    }
}

TEST_F(OverviewTest, Kinds17To29RenameTheCosAndBlockHeadings)
{
    // 17 and 29 are the ends of the range and 16 and 30 its neighbours just outside.
    for (int kind : {17, 25, 29, 16, 30}) {
        SCOPED_TRACE(kind);
        gSystemKind = static_cast<std::uint8_t>(kind);
        FlexGrid& grid = Load(108);  // empty table
        const bool renamed = kind >= 17 && kind <= 29;
        // Comparing the match with renamed checks both directions: the text must be there for the
        // kinds in the range and absent for the others. The grid from Load has no headings, so
        // whatever is found was written by the loader.
        EXPECT_EQ(grid.TextMatrix(1, 7) == Lang(9222), renamed);
        EXPECT_EQ(grid.TextMatrix(1, 8) == Lang(8342), renamed);
        for (int col : {19, 20, 21})
            EXPECT_EQ(grid.TextMatrix(0, col) == Lang(9223), renamed) << col;
        EXPECT_EQ(grid.TextMatrix(0, 18), QString());  // no other heading is written
    }
    // An empty text would equal a heading that was never written.
    for (int number : {8342, 9222, 9223})
        EXPECT_FALSE(Lang(number).isEmpty()) << number;
}

TEST_F(OverviewTest, Table1081ShowsNoGroupsAndHidesNothing)
{
    AddPort(10, "201");
    // The first and the last map are full, so groups written by mistake would show in the extra
    // columns.
    AddRecord(1081, {{kPort, 10}, {kMap1, 255}, {kMap1 + 9, 255}});
    // Each of these kinds hides columns in 108, and kind 21 also renames headings there; in 1081
    // none of that may happen.
    for (int kind : {1, 12, 21, 30}) {
        SCOPED_TRACE(kind);
        gSystemKind = static_cast<std::uint8_t>(kind);
        // A grid wider than the station view: nothing lands beyond column 26.
        const FlexGrid& grid = Load(1081, 40);
        EXPECT_TRUE(HiddenColumns(grid).empty());
        for (int col = 27; col < 40; ++col)
            EXPECT_EQ(grid.TextMatrix(2, col), QString()) << col;
        EXPECT_EQ(grid.TextMatrix(1, 7), QString());
    }
}

// ---- MMC 1082: the group view --------------------------------------------------------------

TEST_F(OverviewTest, GroupViewMarksGroups0To79)
{
    AddPort(10, "201");
    const QString no = ItemText(1082, 10);
    const QString yes = ItemText(1082, 11);
    struct Case {
        Record maps;
        std::set<int> members;  // grid columns, 1 = group 0
    };
    // Here group g is in column g + 1. The third map holds groups 16 to 23, columns 17 to 24, and
    // the lowest bit of the tenth is group 79, column 80. 0x24 has the third and sixth bits from
    // the top set, which in the fifth map are groups 34 and 37, columns 35 and 38. A Null map
    // marks no group.
    const Case cases[] = {
        {{{kMap1, 128}}, {1}},
        {{{kMap1, 1}}, {8}},
        {{{kMap1 + 2, 255}}, Range(17, 24)},
        {{{kMap1 + 2, QVariant()}}, {}},
        {{{kMap1, 128}, {kMap1 + 9, 1}}, {1, 80}},
        {{{kMap1 + 4, 0x24}}, {35, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "members " << c.members.size());
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"1081\"")));
        Record record = c.maps;
        record.insert(kPort, 10);
        AddRecord(1081, record);
        const QStringList row = Row(Load(1082), 2);
        // The station number and 80 groups.
        ASSERT_EQ(row.size(), 81);
        EXPECT_EQ(row.at(0), QStringLiteral("201"));
        for (int col = 1; col <= 80; ++col)
            EXPECT_EQ(row.at(col), c.members.count(col) ? yes : no) << "column " << col;
    }
}

TEST_F(OverviewTest, GroupViewHeadingsOrderAndHiddenGroups)
{
    // 301, 30, 201 is sorted neither as numbers nor as text, so any sorting by the loader would
    // show.
    AddPort(10, "301");
    AddPort(11, "30");
    AddPort(12, "201");
    for (int port : {10, 11, 12})
        AddRecord(1081, {{kPort, port}});
    struct Case {
        int kind;
        std::set<int> hidden;
    };
    // Kinds 30 and 33 keep groups 0 to 39, columns 1 to 40. Kinds 1, 17 and 29 hide columns in 108
    // but none here.
    const Case cases[] = {{30, Range(41, 80)}, {33, Range(41, 80)}, {34, {}}, {29, {}}, {1, {}}, {17, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        const FlexGrid& grid = Load(1082);
        EXPECT_EQ(HiddenColumns(grid), c.hidden);
        EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("0"));
        EXPECT_EQ(grid.TextMatrix(0, 40), QStringLiteral("39"));
        // The headings are written for hidden columns too, so this holds for kinds 30 and 33 as
        // well.
        EXPECT_EQ(grid.TextMatrix(0, 80), QStringLiteral("79"));
        ASSERT_EQ(grid.Rows(), 5);
        // The order of the table, not of the numbers.
        EXPECT_EQ((QStringList{grid.TextMatrix(2, 0), grid.TextMatrix(3, 0), grid.TextMatrix(4, 0)}),
                  (QStringList{"301", "30", "201"}));
    }
}

TEST_F(OverviewTest, GroupViewOnANarrowerGridDropsTheGroupsBeyondIt)
{
    AddPort(10, "201");
    AddRecord(1081, {{kPort, 10}, {kMap1 + 9, 255}});
    // Twenty columns hold the number and groups 0 to 18. The record's only marks are in groups 72
    // to 79, which have no column here, and the last column must not pick any of them up.
    const FlexGrid& grid = Load(1082, 20);
    ASSERT_EQ(grid.Cols(), 20);
    EXPECT_EQ(grid.TextMatrix(0, 19), QStringLiteral("18"));
    EXPECT_EQ(grid.TextMatrix(2, 19), ItemText(1082, 10));
}

// ---- The installed layouts ------------------------------------------------------------------

TEST_F(OverviewTest, InstalledLayoutsHaveTwoFixedRowsAndTheColumnsTheLoaderFills)
{
    struct Case {
        int mmc;
        int cols;
    };
    // The column counts are the ones Load builds its bare grids with, so a change to an installed
    // layout has to be made in both places.
    for (const Case c : {Case{108, 77}, Case{1081, 27}, Case{1082, 81}}) {
        for (int kind : {30, 34, 17}) {
            SCOPED_TRACE(testing::Message() << "MMC " << c.mmc << ", kind " << kind);
            gSystemKind = static_cast<std::uint8_t>(kind);
            Recordset draw = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM sheet_draw WHERE mmc_no = ?"), {c.mmc});
            bool found = false;
            // MoveNext still runs after the matching row is found, before the condition ends the
            // loop, which is why the cursor is moved back one row below.
            for (; !draw.Eof() && !found; draw.MoveNext())
                found = CurrentRowApplies(draw);
            ASSERT_TRUE(found);
            draw.MovePrevious();
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_rows")), 2);  // the export reads data from row 2
            EXPECT_EQ(draw.Int(QStringLiteral("fixed_cols")), 1);
            EXPECT_EQ(draw.Int(QStringLiteral("cols")), c.cols);

            // Every heading the layout draws has its text; the group view's row 0 is the loader's.
            Recordset texts = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?"), {c.mmc});
            // The texts are numbered row by row: 0 to cols - 1 for the first heading row, the next
            // cols for the second. For 1082, ids 1 to 80 are skipped, but the corner, id 0, has to
            // have its text.
            for (int k = 0; k < 2 * c.cols; ++k) {
                if (c.mmc == 1082 && k > 0 && k < c.cols)
                    continue;
                EXPECT_FALSE(GetTextById(texts, k).isEmpty()) << "heading " << k;
            }
        }
    }
}

// ---- The sheets opened from the tree -------------------------------------------------------

// The sheets as the tree opens them: layout and headings from the installed rows, the
// overview loader, then the load dispatcher's own steps (sorting, the no-data message).
class OverviewSheetTest : public SheetWindowFixture {
protected:
    void SetUp() override
    {
        SheetWindowFixture::SetUp();
        // A fatal failure in the base only returns from the base's SetUp, so it has to be asked
        // for here before going on.
        if (HasFatalFailure())
            return;
        gSystemKind = 34;
        gCountryId = 0;
        for (std::int16_t mmc : {108, 1081, 1082}) {
            m_registered.insert(mmc);
            // One loader serves all three numbers, as it is told which view to fill and works on
            // the grid of the active sheet. The second function has nothing to store for a
            // read-only view and just reports success.
            RegisterSheetMmc(
                mmc,
                [](std::int16_t& number, std::int16_t& tenant, std::int16_t& group) {
                    LoadOverviewSheet(*ActiveSheet()->grdForm, number, tenant, group);
                },
                [](std::int16_t&, std::int16_t&, std::int16_t&) { return true; });
        }
        // 1082 is not opened by itself; it is reached through the view box of sheet 1081.
        SetItems({108, 1081});
        for (const char* table : {"724", "108", "1081"})
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table))));
        // Table order 201, 30, 105; port 13 has no number.
        const int ports[][2] = {{10, 201}, {11, 30}, {12, 105}, {13, 0}};
        // A 0 in the list stands for no number and is stored as a null text.
        for (const auto& port : ports) {
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, '')"),
                                            {port[0], port[1] ? QString::number(port[1]) : QString()}));
        }
    }

    static void AddRecords(int table)
    {
        // Port 13, which has no number, goes in second, so the sheets have to drop a record from
        // the middle.
        for (int port : {10, 13, 11, 12}) {
            const int groups = table == 108 ? 7 : 10;
            // These are positions 0 to 6. The cabinet is the port less 10, so column 2 shows 1 for
            // port 10, 2 for port 11 and 3 for port 12 and identifies the row after sorting.
            SqlParams values{port, 1, port - 10, 0, 0, 0, QStringLiteral("Stn %1").arg(port)};
            // Positions 7 to 26 are filled with the unset value, so the maps start at position 27.
            // The INSERT names no columns, so the values must fit the table exactly: 34 for 108
            // and 37 for 1081.
            while (values.size() < 27)
                values << 255;
            // Only port 11 is marked, with the top bit of each map, so group 0 has it as its one
            // member.
            for (int map = 0; map < groups; ++map)
                values << (port == 11 ? 128 : 0);
            ASSERT_TRUE(gCustomerDb.Execute(
                QStringLiteral("INSERT INTO \"%1\" VALUES (%2)")
                    .arg(table)
                    .arg(QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                values))
                << qPrintable(gCustomerDb.LastError());
        }
    }

    static QStringList Column(const FlexGrid& grid, int col)
    {
        QStringList cells;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            cells << grid.TextMatrix(r, col);
        return cells;
    }

    // Takes the fixed rows too, so that comparing two of these also covers the headings.
    static QVector<QStringList> Cells(const FlexGrid& grid)
    {
        QVector<QStringList> rows;
        for (int r = 0; r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                cells << grid.TextMatrix(r, c);
            rows << cells;
        }
        return rows;
    }

    static void PickView(frmChild* sheet, int entry)
    {
        {
            // Signals are blocked while the entry changes, so that the handler runs just once,
            // through the direct call after this block.
            const QSignalBlocker quiet(sheet->cboGroup);
            sheet->cboGroup->setCurrentIndex(entry);
        }
        sheet->cboGroup_Click();
        QCoreApplication::processEvents();
    }
};

TEST_F(OverviewSheetTest, Overview108InStationNumberOrderUnderItsHeadings)
{
    AddRecords(108);
    frmChild* sheet = Open(108);
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    EXPECT_EQ(grid.Cols(), 77);
    EXPECT_EQ(grid.FixedRows(), 2);
    // Sorted by value: as text, 105 and 201 would come before 30. The columns checked next show
    // that whole rows moved together with their numbers.
    EXPECT_EQ(Column(grid, 0), (QStringList{"30", "105", "201"}));
    EXPECT_EQ(Column(grid, 2), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(Column(grid, 6), (QStringList{"Stn 11", "Stn 12", "Stn 10"}));
    EXPECT_EQ(Column(grid, 27), (QStringList{ItemText(108, 11), ItemText(108, 10), ItemText(108, 10)}));  // group 0
    EXPECT_FALSE(grid.TextMatrix(0, 0).isEmpty());
    EXPECT_FALSE(grid.TextMatrix(1, 76).isEmpty());
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(OverviewSheetTest, AnEmptyOverviewSaysSo)
{
    frmChild* sheet = Open(108);
    ASSERT_NE(sheet, nullptr);
    // Only the fixed heading rows are left, and the message comes from the load dispatcher, not
    // from the overview loader.
    EXPECT_EQ(sheet->grdForm->Rows(), 2);
    EXPECT_TRUE(BoxShown(2247));
}

TEST_F(OverviewSheetTest, Sheet1081SwitchesToItsGroupViewAndBack)
{
    AddRecords(1081);
    frmChild* sheet = Open(1081);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    ASSERT_EQ(sheet->cboGroup->count(), 2);
    EXPECT_EQ(grid.Cols(), 27);
    EXPECT_EQ(Column(grid, 0), (QStringList{"30", "105", "201"}));
    // Taken before the first switch, to be compared with the grid after the way back.
    const QVector<QStringList> stationView = Cells(grid);

    PickView(sheet, 1);
    // The sheet stays 1081 while it shows the layout and texts of 1082.
    EXPECT_EQ(sheet->Mmc(), 1081);
    EXPECT_EQ(grid.Cols(), 81);
    EXPECT_EQ(grid.FixedRows(), 2);
    EXPECT_EQ(Column(grid, 0), (QStringList{"201", "30", "105"}));  // table order
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.TextMatrix(0, 80), QStringLiteral("79"));
    // Entry 1 is station 30 on port 11, the only member of group 0; in this view it keeps its
    // second place from the table.
    EXPECT_EQ(Column(grid, 1).at(1), ItemText(1082, 11));
    EXPECT_EQ(Column(grid, 1).at(0), ItemText(1082, 10));

    PickView(sheet, 0);
    // Coming back has to restore everything the group view changed: the 27 columns, the headings,
    // the order by station number and each cell.
    EXPECT_EQ(Cells(grid), stationView);
    EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
}  // namespace tlm::test
