// The bit-map sheets 304, 314 and 433 with the installed reference rows: a station's map,
// the all entry, the listing record, and maps that stay the sheet's own.

#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "mmc/300/Stations300.h"
#include "sheet/GroupStationPort.h"
#include "sheet/SheetCombos.h"
#include "sheet/frmChild.h"

#include <QComboBox>

namespace tlm::test {
namespace {

constexpr int kStation = 1;
constexpr int kTrunk = 17;

class Mmc300BitMapsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        TreeOf({304, 314, 433});
        Exec(QStringLiteral("DELETE FROM \"724\""));
        // Port 3 has no tenant-1 number; ports 20 and 21 are trunks.
        const QVariantList plan[] = {{0, kStation, "201", "301"}, {1, kStation, "202", "302"},
                                     {2, kStation, "203", QVariant()}, {3, kStation, QVariant(), "304"},
                                     {10, kStation, "210", "310"}, {20, kTrunk, "701", "801"},
                                     {21, kTrunk, "702", "802"}};
        for (const QVariantList& row : plan)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), row);
    }

    // A record of the MMC's table: the port and its map bytes (the rest Null).
    static void Record(int mmc, int port, const QList<int>& bytes)
    {
        QStringList values{QString::number(port)};
        for (int b : bytes)
            values << QString::number(b);
        Exec(QStringLiteral("INSERT INTO \"%1\" (port_no%2) VALUES (%3)")
                 .arg(mmc)
                 .arg([&bytes] {
                     QString columns;
                     for (int k = 1; k <= bytes.size(); ++k)
                         columns += QStringLiteral(", map_%1").arg(k);
                     return columns;
                 }())
                 .arg(values.join(QLatin1Char(','))));
    }

    // The map bytes 1..count of the port's record, or "<none>".
    static QString Maps(int mmc, int port, int count)
    {
        const QStringList rows =
            QueryRows(QStringLiteral("SELECT * FROM \"%1\" WHERE port_no = %2").arg(mmc).arg(port));
        if (rows.isEmpty())
            return QStringLiteral("<none>");
        return rows.front().split(QLatin1Char(',')).mid(1, count).join(QLatin1Char(','));
    }

    static QString Zeros(int count, int from = 0)
    {
        QStringList z;
        for (int i = from; i < count; ++i)
            z << QStringLiteral("0");
        return z.join(QLatin1Char(','));
    }

    // Column 0 (the position) and the map columns of every data row, "|" between rows.
    static QString Shown(const FlexGrid& grid)
    {
        QStringList rows;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.Cols(); ++c)
                if (c != 1)
                    cells << grid.TextMatrix(r, c);
            rows << cells.join(QLatin1Char(' '));
        }
        return rows.join(QLatin1Char('|'));
    }
};

TEST_F(Mmc300BitMapsTest, StationsMapOnKind30PacksTheShownPositions)
{
    QList<int> zeros;
    for (int k = 0; k < 33; ++k)
        zeros << 0;
    Record(314, 0, zeros);
    Record(314, 2000, {255, 255});
    FlexGrid* grid = Open(314);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    // The selector: the stations of the tenant, sorted as text, and the all entry.
    ASSERT_EQ(sheet->cboGroup->count(), 5);
    EXPECT_EQ(sheet->cboGroup->itemText(0), "201");
    EXPECT_EQ(sheet->cboGroup->itemText(4), Lang(8612));
    // Off-line the positions are the stations numbered in the tenant, by number.
    EXPECT_EQ(Shown(*grid), "0 Off|1 Off|2 Off|10 Off");
    grid->SetTextMatrix(1, 2, QStringLiteral("On"));
    grid->SetTextMatrix(4, 2, QStringLiteral("On"));
    ASSERT_TRUE(Save(314, 0, 0));
    EXPECT_EQ(Maps(314, 0, 33), "1,4," + Zeros(33, 2));
    EXPECT_EQ(Maps(314, 2000, 2), "<none>");

    // A station without a record shows every bit set; its save sets every position the
    // sheet does not show.
    Load(314, 0, 1);
    EXPECT_EQ(Shown(*grid), "0 On|1 On|2 On|10 On");
    grid->SetTextMatrix(2, 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(314, 0, 1));
    EXPECT_TRUE(Maps(314, 1, 33).startsWith(QStringLiteral("253,255,255,")));
    EXPECT_TRUE(Maps(314, 1, 33).endsWith(QStringLiteral(",255")));

    // A text that is no item text refuses the save.
    Load(314, 0, 0);
    grid->SetTextMatrix(1, 2, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(314, 0, 0));
    EXPECT_EQ(Maps(314, 0, 2), "1,4");
}

TEST_F(Mmc300BitMapsTest, NullBytesReadClearAndTheSecondMapFollowsTheFirst)
{
    // Kind 30: 24 bytes a map; the second map begins at column 25. The positions are the
    // trunks (the line types of 400): ports 20 and 21, in byte 3 at bits 4 and 5.
    Exec(QStringLiteral("INSERT INTO \"304\" (port_no, map_3, map_27) VALUES (0, NULL, 32)"));
    FlexGrid* grid = Open(304);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Shown(*grid), "20 Off Off|21 Off On");
    grid->SetTextMatrix(1, 3, QStringLiteral("On"));
    ASSERT_TRUE(Save(304, 0, 0));
    // The record is edited in the byte of the edited position only; the others stay Null.
    const auto nulls = [](int n) { return QStringList(n, QStringLiteral("<null>")).join(QLatin1Char(',')); };
    EXPECT_EQ(Maps(304, 0, 48), nulls(26) + ",48," + nulls(21));
}

TEST_F(Mmc300BitMapsTest, AllEntrySavesTheSelectorsStationsOnly)
{
    Record(433, 20, {1});
    Record(433, 99, {7});  // a port the selector does not list
    Record(433, 2000, {255});
    FlexGrid* grid = Open(433);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    // The trunks are the selector's entries, and the positions (the line types of 400).
    ASSERT_EQ(sheet->cboGroup->count(), 3);
    Load(433, 0, 2);
    EXPECT_EQ(Shown(*grid), "20 On|21 On");
    grid->SetTextMatrix(2, 2, QStringLiteral("Off"));
    // Positions the sheet does not show keep the bits of the trunk loaded before (701: only
    // position 0 set).
    ASSERT_TRUE(Save(433, 0, 2));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT port_no, map_1, map_3, map_24 FROM \"433\" ORDER BY port_no")),
              (QStringList{"20,1,16,0", "21,1,16,0", "99,7,<null>,<null>"}));
}

TEST_F(Mmc300BitMapsTest, AllEntryWritesBothMapsAtTheKindsWidth)
{
    // 304 on kind 30 keeps 24 bytes a map, on kind 34 74: the second map begins at column
    // 25 or 75. The all save gives both maps to every station of the selector; the trunk
    // 701 (port 20) is no station of it and keeps its record.
    struct Case {
        int kind;
        int bytes;
    } cases[] = {{30, 24}, {34, 74}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = c.kind;
        Exec(QStringLiteral("DELETE FROM \"304\""));
        Record(304, 20, {7});
        FlexGrid* grid = Open(304);  // station 201, without a record: every bit set
        ASSERT_TRUE(grid);
        frmChild* sheet = ActiveSheet();
        const int all = sheet->cboGroup->count() - 1;
        ASSERT_TRUE(IsAllEntry(sheet->cboGroup, all));
        Load(304, 0, all);
        EXPECT_EQ(Shown(*grid), "20 On On|21 On On");
        grid->SetTextMatrix(2, 3, QStringLiteral("Off"));  // position 21 of the second map
        grid->SetTextMatrix(1, 2, QStringLiteral("Off"));  // position 20 of the first
        ASSERT_TRUE(Save(304, 0, all));
        // Per record: the port, then the bytes 1, 3 and N of the first map, 1, 3 and N of the
        // second (positions N + 1 on), and the byte after them.
        QStringList records;
        for (const QString& row : QueryRows(QStringLiteral("SELECT * FROM \"304\" ORDER BY port_no"))) {
            const QStringList cells = row.split(QLatin1Char(','));
            QStringList picked;
            for (int k : {0, 1, 3, c.bytes, c.bytes + 1, c.bytes + 3, 2 * c.bytes, 2 * c.bytes + 1})
                picked << (k < cells.size() ? cells.at(k) : QStringLiteral("-"));
            records << picked.join(QLatin1Char(','));
        }
        const QString after = c.bytes == 74 ? QStringLiteral("-") : QStringLiteral("<null>");
        const QString maps = QStringLiteral("255,239,255,255,223,255,") + after;
        EXPECT_EQ(records, (QStringList{"0," + maps, "1," + maps, "2," + maps, "10," + maps,
                                        "20,7,<null>,<null>,<null>,<null>,<null>," + after}));
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc300BitMapsTest, EachSheetPacksItsOwnStationsUnshownPositions)
{
    // Station 201's map of 304 has position 100 (byte 13, bit 4) set; 100 is no row.
    QList<int> bytes;
    for (int k = 1; k <= 48; ++k)
        bytes << (k == 13 ? 16 : 0);
    Record(304, 0, bytes);
    FlexGrid* grid304 = Open(304);
    ASSERT_TRUE(grid304);
    frmChild* sheet304 = ActiveSheet();
    // Another bit-map sheet, opened and loaded for a station without a record, fills the
    // working table with set bits.
    ASSERT_TRUE(Open(314));
    gSaveItemRs = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM item_english WHERE mmc_no = 304"));
    ASSERT_TRUE(SaveStationBitMap(*sheet304, 304, 0, 0));
    gSaveItemRs.Close();
    EXPECT_EQ(Maps(304, 0, 48), Zeros(12) + ",16," + Zeros(35));
}

TEST_F(Mmc300BitMapsTest, StationViewWritesThePortItLoadedAfter724Changed)
{
    // Station 201 (port 0) is loaded; another sheet then renumbers it, or gives its number
    // to port 1, before the map is saved.
    struct Case {
        const char* name;
        QStringList renumber;  // statements run between the load and the save
    } cases[] = {
        {"renumbered", {"UPDATE \"724\" SET tenant1_no = '299' WHERE port_no = 0"}},
        {"number moved",
         {"UPDATE \"724\" SET tenant1_no = '299' WHERE port_no = 0",
          "UPDATE \"724\" SET tenant1_no = '201' WHERE port_no = 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("DELETE FROM \"314\""));
        Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '201' WHERE port_no = 0"));
        Exec(QStringLiteral("UPDATE \"724\" SET tenant1_no = '202' WHERE port_no = 1"));
        Record(314, 0, {0, 0});
        Record(314, 1, {7, 0});
        FlexGrid* grid = Open(314);
        ASSERT_TRUE(grid);
        ASSERT_EQ(ActiveSheet()->cboGroup->itemText(0), "201");
        EXPECT_EQ(Shown(*grid), "0 Off|1 Off|2 Off|10 Off");
        grid->SetTextMatrix(4, 2, QStringLiteral("On"));  // position 10: byte 2, bit 2
        for (const QString& sql : c.renumber)
            Exec(sql);
        ASSERT_TRUE(Save(314, 0, 0));
        EXPECT_EQ(Maps(314, 0, 2), "0,4");
        EXPECT_EQ(Maps(314, 1, 2), "7,0");
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc300BitMapsTest, AllEntryWritesThePortTheStationViewShowsForASharedNumber)
{
    // Port 4, added after port 10, shares its number 210: the station view of 210 shows
    // port 10, the first in table order, and the all save writes that same port.
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (4, ?, '210', NULL)"), {kStation});
    FlexGrid* grid = Open(314);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    const int station = sheet->cboGroup->findText(QStringLiteral("210"));
    const int all = sheet->cboGroup->count() - 1;
    ASSERT_GE(station, 0);
    ASSERT_TRUE(IsAllEntry(sheet->cboGroup, all));
    Load(314, 0, station);
    grid->SetTextMatrix(1, 2, QStringLiteral("Off"));  // position 0
    ASSERT_TRUE(Save(314, 0, station));
    EXPECT_EQ(Maps(314, 10, 1), "254");
    EXPECT_EQ(Maps(314, 4, 1), "<none>");

    Load(314, 0, all);
    grid->SetTextMatrix(2, 2, QStringLiteral("Off"));  // position 1
    ASSERT_TRUE(Save(314, 0, all));
    EXPECT_EQ(Maps(314, 10, 1), "253");
    EXPECT_EQ(Maps(314, 4, 1), "<none>");
}

TEST_F(Mmc300BitMapsTest, Tenant2ListsItsOwnNumbersAndSavesItsStationsPort)
{
    FlexGrid* grid = Open(314);
    ASSERT_TRUE(grid);
    frmChild* sheet = ActiveSheet();
    sheet->cboTenant->setCurrentIndex(1);
    sheet->cboTenant_Click();
    // Port 2 has no tenant-2 number, port 3 only one; 301 is port 0's.
    ASSERT_EQ(sheet->cboGroup->count(), 5);
    EXPECT_EQ(sheet->cboGroup->itemText(0), "301");
    EXPECT_EQ(Shown(*grid), "0 On|1 On|3 On|10 On");
    EXPECT_EQ(grid->TextMatrix(3, 1), "304");
    grid->SetTextMatrix(3, 2, QStringLiteral("Off"));  // position 3
    ASSERT_TRUE(Save(314, 1, 0));
    EXPECT_EQ(Maps(314, 0, 2), "247,255");
}

TEST_F(Mmc300BitMapsTest, OnLineTheListingRecordsPositionsStayAfterASave)
{
    Record(314, 2000, {3});  // positions 0 and 1
    FlexGrid* grid = Open(314);
    ASSERT_TRUE(grid);
    // The frame's set-up on-line, after the tables were read from the system.
    gOnLine = true;
    std::int16_t mmc = 314;
    std::int16_t tenant = 0;
    std::int16_t group = 0;
    FillSheetCombos(mmc, tenant, group);
    Load(314, 0, 0);
    EXPECT_EQ(Shown(*grid), "0 On|1 On");
    ASSERT_TRUE(Save(314, 0, 0));
    EXPECT_EQ(Maps(314, 2000, 1), "3");  // saved as loaded: nothing written
    grid->SetTextMatrix(1, 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(314, 0, 0));
    EXPECT_EQ(Maps(314, 2000, 1), "<none>");  // a save that writes removes the listing
    grid->SetTextMatrix(1, 2, QStringLiteral("On"));
    ASSERT_TRUE(Save(314, 0, 0));
    Load(314, 0, 1);
    EXPECT_EQ(Shown(*grid), "0 On|1 On");
    // The tenant changes: the frame lists nothing now, the sheet keeps its positions.
    tenant = 1;
    FillSheetCombos(mmc, tenant, group);
    Load(314, 1, 0);
    EXPECT_EQ(Shown(*grid), "0 On|1 On");
    gOnLine = false;
}

}  // namespace
}  // namespace tlm::test
