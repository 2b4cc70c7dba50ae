// The sheets of MMC 740-765, 7511 and 7531 opened as the tree opens them (system kind 30,
// the installed layouts, items and rules), edited and saved through the dispatchers, and
// loaded again.
//
// The numbering plan of every test: ports 10 and 30 numbered 210/310 and 230/330, port 20
// only 320 in tenant 2, port 40 (a keyset) 240 in tenant 1 only, port 673 (a station group
// pilot) 5001 in tenant 1, port 50 (no station device) 250.

#include "mmc/PrintTestFixture.h"
#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"
#include "sheet/frmChild.h"

#include <QLabel>

namespace tlm::test {
namespace {

class Mmc740SheetsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        gCountryId = 0;
        gSystemKind = 30;
        TreeOf({740, 741, 743, 744, 745, 746, 747, 748, 749, 750, 751, 7511, 752, 753, 7531, 754, 755, 756, 757, 759,
                760, 761, 762, 765});
        for (const char* table : {"724", "999", "740", "741", "743", "744", "745", "746", "747", "748", "749", "750",
                                  "751", "7511", "752", "753", "7531", "754", "755", "756", "757", "759", "760", "761",
                                  "762", "765"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
        const QVariantList plan[] = {{10, 1, "210", "310"},     {20, 1, QVariant(), "320"}, {30, 1, "230", "330"},
                                     {40, 25, "240", QVariant()}, {673, 102, "5001", QVariant()}, {50, 200, "250", "350"}};
        for (const QVariantList& row : plan)
            Exec(QStringLiteral("INSERT INTO \"724\" VALUES (?, ?, ?, ?)"), row);
    }

    // Answers every message box with OK, counting them.
    void CountMessages()
    {
        gMessageBoxHook = [this](const MessageBoxRequest&) {
            ++m_messages;
            return int(QMessageBox::Ok);
        };
    }
    void TearDown() override
    {
        gMessageBoxHook = nullptr;
        TablesSheetFixture::TearDown();
    }
    int m_messages = 0;
};

TEST_F(Mmc740SheetsTest, OneCellSheetKeepsItsRecordUntilSetOff)
{
    Exec(QStringLiteral("INSERT INTO \"740\" VALUES (7)"));
    FlexGrid* grid = Open(740);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 2);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("On"));
    // Saved as loaded, the record stays as stored.
    ASSERT_TRUE(Save(740));
    EXPECT_EQ(TableRows("740"), QStringList{"7"});

    CountMessages();
    grid->SetTextMatrix(1, 0, QStringLiteral("Of"));
    EXPECT_FALSE(Save(740));
    EXPECT_GE(m_messages, 1);

    grid->SetTextMatrix(1, 0, QStringLiteral("Off"));
    ASSERT_TRUE(Save(740));
    EXPECT_TRUE(TableRows("740").isEmpty());
    Load(740, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

TEST_F(Mmc740SheetsTest, StationOptionsReplaceOnlyTheListedPortsOfTheTenant)
{
    Exec(QStringLiteral("INSERT INTO \"741\" VALUES (10, 0, 0), (30, 0, 255), (10, 1, 0), (99, 0, 1)"));
    FlexGrid* grid = Open(741);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);  // 210, 230, 240: port 20 has no number in tenant 1
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "Off"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", "On"}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"40", "240", "On"}));

    // Saved as loaded: no row is written, none added for a station without one.
    ASSERT_TRUE(Save(741));
    EXPECT_EQ(Rows("741", "tenant_no, port_no"), (QStringList{"10,0,0", "30,0,255", "99,0,1", "10,1,0"}));
    grid->SetTextMatrix(3, 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(741));
    EXPECT_EQ(Rows("741", "tenant_no, port_no"), (QStringList{"10,0,0", "30,0,255", "40,0,0", "99,0,1", "10,1,0"}));

    CountMessages();
    grid->SetTextMatrix(1, 2, QStringLiteral("Maybe"));
    EXPECT_FALSE(Save(741));
    EXPECT_GE(m_messages, 1);

    Load(741, 1);
    ASSERT_EQ(grid->Rows(), 4);  // 310, 320, 330
    EXPECT_EQ(Row(*grid, 2), (QStringList{"20", "320", "On"}));
}

TEST_F(Mmc740SheetsTest, StationDestinationsTurnNumbersIntoPortsAndKeepPortsNotShown)
{
    // Port 10: first destination port 30, second port 20 (no number in tenant 1).
    Exec(QStringLiteral("INSERT INTO \"743\" VALUES (10, 30, 20, 255), (30, -32768, 255, 1), (50, 10, 10, 1)"));
    FlexGrid* grid = Open(743);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "230", "", "Off"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", "", "", "On"}));  // port 255 has no row in 724
    EXPECT_EQ(Row(*grid, 3), (QStringList{"40", "240", "", "", "Off"}));

    // Saved as loaded: every row as stored, none added.
    ASSERT_TRUE(Save(743));
    EXPECT_EQ(Rows("743", "port_no"), (QStringList{"10,30,20,255", "30,-32768,255,1", "50,10,10,1"}));

    grid->SetTextMatrix(1, 2, QStringLiteral("240"));
    grid->SetTextMatrix(1, 3, QStringLiteral("999"));  // no port has it
    grid->SetTextMatrix(2, 2, QStringLiteral("5001"));
    ASSERT_TRUE(Save(743));
    // The option left as loaded keeps its code without item text.
    EXPECT_EQ(Rows("743", "port_no").mid(0, 2), (QStringList{"10,40,-32768,255", "30,673,255,1"}));

    Load(743, 1);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "310", "", "", "Off"}));
}

TEST_F(Mmc740SheetsTest, TenantOptionsAndValuesHoldOneRecordPerTenant)
{
    Exec(QStringLiteral("INSERT INTO \"744\" VALUES (1, 1, 1, 1, 1, 1, 1)"));
    FlexGrid* grid = Open(744);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"Option 1", "Option 2", "Option 3", "Option 4", "Option 5", "Option 6"}));
    EXPECT_EQ(Row(*grid, 2), QStringList(6, QStringLiteral("Off")));
    grid->SetTextMatrix(2, 1, QStringLiteral("On"));
    grid->SetTextMatrix(2, 5, QString());
    ASSERT_TRUE(Save(744));
    EXPECT_EQ(Rows("744", "tenant_no"), (QStringList{"0,0,1,0,0,0,0", "1,1,1,1,1,1,1"}));

    // 746 shows the item of the stored code and saves it back; a tenant without a row has
    // no data row.
    Exec(QStringLiteral("INSERT INTO \"746\" VALUES (0, 3)"));
    grid = Open(746);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("Night"));
    ASSERT_TRUE(Save(746));
    EXPECT_EQ(TableRows("746"), QStringList{"0,3"});
    Load(746, 1);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

TEST_F(Mmc740SheetsTest, TenantNumberShowsEightyUnsetAndStoresNinetyNineForBlank)
{
    struct Case {
        const char* stored;  // SQL value of column 1, or nullptr for no row
        const char* shown;
        const char* typed;   // nullptr: saved unchanged
        const char* saved;   // nullptr: no row
    };
    // Saved unchanged, the tenant's row stays as stored (or absent).
    const Case cases[] = {
        {nullptr, "80", nullptr, nullptr}, {"255", "80", nullptr, "0,255"}, {"NULL", "80", "", "0,99"},
        {"12", "12", "254", "0,254"},
    };
    FlexGrid* grid = Open(747);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        Exec(QStringLiteral("DELETE FROM \"747\""));
        Exec(QStringLiteral("INSERT INTO \"747\" VALUES (1, 5)"));
        if (c.stored)
            Exec(QStringLiteral("INSERT INTO \"747\" VALUES (0, %1)").arg(QLatin1String(c.stored)));
        Load(747, 0);
        EXPECT_EQ(grid->TextMatrix(1, 0), QLatin1String(c.shown)) << c.shown;
        if (c.typed)
            grid->SetTextMatrix(1, 0, QLatin1String(c.typed));
        ASSERT_TRUE(Save(747));
        const QStringList saved = c.saved ? QStringList{QLatin1String(c.saved), "1,5"} : QStringList{"1,5"};
        EXPECT_EQ(Rows("747", "tenant_no"), saved) << c.shown;
    }
    Load(747, 0);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("254"));
    CountMessages();
    for (const char* refused : {"255", "-1", "x"}) {
        grid->SetTextMatrix(1, 0, QLatin1String(refused));
        EXPECT_FALSE(Save(747)) << refused;
    }
    EXPECT_GE(m_messages, 3);
}

TEST_F(Mmc740SheetsTest, SingleStationIsATenantOneNumber)
{
    FlexGrid* grid = Open(745);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 0), QString());
    // Saved as loaded, an empty table stays empty.
    ASSERT_TRUE(Save(745));
    EXPECT_TRUE(TableRows("745").isEmpty());
    struct Case {
        const char* typed;
        const char* saved;
    };
    for (const Case& c : {Case{"230", "30"}, Case{"320", "-32768"}, Case{"", "-32768"}}) {
        grid->SetTextMatrix(1, 0, QLatin1String(c.typed));
        ASSERT_TRUE(Save(745));
        EXPECT_EQ(TableRows("745"), QStringList{QLatin1String(c.saved)}) << c.typed;
    }
    Exec(QStringLiteral("UPDATE \"745\" SET value_0 = 10"));
    Load(745, 1);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("210"));
}

TEST_F(Mmc740SheetsTest, StationValuesEditListedPortsInPlace)
{
    Exec(QStringLiteral("INSERT INTO \"748\" VALUES (10, 12), (20, 3)"));
    Exec(QStringLiteral("INSERT INTO \"749\" VALUES (10, 1), (20, 1)"));
    FlexGrid* grid = Open(748);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "12"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", ""}));
    // Saved as loaded: no row added for the stations without one.
    ASSERT_TRUE(Save(748));
    EXPECT_EQ(Rows("748", "port_no"), (QStringList{"10,12", "20,3"}));

    grid = Open(749);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "On"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", "Off"}));
    grid->SetTextMatrix(1, 2, QString());
    ASSERT_TRUE(Save(749));
    EXPECT_EQ(Rows("749", "port_no"), (QStringList{"10,0", "20,1"}));
}

TEST_F(Mmc740SheetsTest, RecordOfTwoValuesFillsItsHiddenColumns)
{
    FlexGrid* grid = Open(750);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"First", ""}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"Second", ""}));
    grid->SetTextMatrix(1, 1, QStringLiteral("5"));
    ASSERT_TRUE(Save(750));
    const QString fixed = QStringLiteral("255,").repeated(16) + QStringLiteral("16,1,224,0,0");
    EXPECT_EQ(TableRows("750"), QStringList{QStringLiteral("5,<null>,") + fixed});

    // Hidden values stay; Null ones get theirs.
    Exec(QStringLiteral("UPDATE \"750\" SET value_2 = 7, value_20 = NULL"));
    Load(750, 0);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"First", "5"}));
    grid->SetTextMatrix(1, 1, QString());
    grid->SetTextMatrix(2, 1, QStringLiteral("9"));
    ASSERT_TRUE(Save(750));
    EXPECT_EQ(TableRows("750"), QStringList{QStringLiteral("<null>,9,7,") + QStringLiteral("255,").repeated(15)
                                            + QStringLiteral("16,1,224,0,0")});

    // Below data version 1.05 the record holds the shown values only.
    const std::int16_t version = gDbVersion;
    gDbVersion = 104;
    grid->SetTextMatrix(1, 1, QStringLiteral("2"));
    const bool saved = Save(750);
    gDbVersion = version;
    ASSERT_TRUE(saved);
    const QStringList rows = TableRows("750");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("2,9,<null>,"))) << qPrintable(rows.first());
    EXPECT_FALSE(rows.first().contains(QStringLiteral("255")));
}

TEST_F(Mmc740SheetsTest, CardSettingsListTheCardsOfTheKindAndReplaceOnlyTheirRows)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (1, 0, 45), (0, 2, 20), (0, 3, 5)"));
    Exec(QStringLiteral("INSERT INTO \"751\" VALUES (0, 2, 1, 255), (0, 9, 1, 1)"));
    FlexGrid* grid = Open(751);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "3", "On", "Normal"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "1", "Off", "Normal"}));
    grid->SetTextMatrix(2, 3, QStringLiteral("Reverse"));
    ASSERT_TRUE(Save(751));
    // The card left as loaded keeps its unset code; the new row stores what its cells show.
    EXPECT_EQ(Rows("751", "cabinet_no, slot_no"), (QStringList{"0,2,1,255", "0,9,1,1", "1,0,0,1"}));

    // No card of the kind's types: no data row.
    Exec(QStringLiteral("DELETE FROM \"999\" WHERE card_id <> 5"));
    Load(751, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
}

TEST_F(Mmc740SheetsTest, CardSettingsWithoutCardsNameTheCardsToPlaceFirst)
{
    // No wireless card placed: the hint line names the cards and the card configuration.
    FlexGrid* grid = Open(751);
    ASSERT_TRUE(grid && ActiveSheet());
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    const frmChild& sheet = *ActiveSheet();
    EXPECT_TRUE(sheet.lblInfo->isVisibleTo(&sheet));
    EXPECT_TRUE(sheet.lblInfo->text().contains(QLatin1String("WLI8"))) << qPrintable(sheet.lblInfo->text());
    // A card of the kind's types lists its row and the hint goes.
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 2, 20)"));
    Load(751, 0);
    EXPECT_EQ(grid->Rows(), grid->FixedRows() + 1);
    EXPECT_FALSE(sheet.lblInfo->isVisibleTo(&sheet));
}

TEST_F(Mmc740SheetsTest, CardSettingsListTheCardsOfEachSystemKind)
{
    Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (0, 4, 25), (0, 1, 24), (0, 2, 20), (1, 1, 45)"));
    Exec(QStringLiteral("INSERT INTO \"751\" VALUES (3, 7, 0, 1), (0, 1, 1, 0)"));
    struct Case {
        int kind;
        QStringList positions;  // cabinet,slot from 1 of the rows listed
    };
    const Case cases[] = {
        {12, {"1,2", "1,5"}},  // cards 24 and 25
        {31, {"1,3", "2,2"}},  // cards 20 and 45
        {18, {"4,8", "1,2"}},  // the rows of 751, in table order
    };
    FlexGrid* grid = Open(751);
    ASSERT_TRUE(grid);
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        Load(751, 0);
        QStringList positions;
        for (int r = grid->FixedRows(); r < grid->Rows(); ++r)
            positions << grid->TextMatrix(r, 0) + "," + grid->TextMatrix(r, 1);
        EXPECT_EQ(positions, c.positions) << c.kind;
    }
    // Kind 18: each stored row finds itself.
    EXPECT_EQ(Row(*grid, 1), (QStringList{"4", "8", "Off", "Reverse"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", "2", "On", "Normal"}));
}

TEST_F(Mmc740SheetsTest, EntryTableStoresGroupsFromTheBasePortOfTheKind)
{
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (1512, 102, '6000', NULL)"));
    struct Case {
        int kind;
        const char* shown;  // the number of port base + 0
    };
    FlexGrid* grid = Open(759);
    ASSERT_TRUE(grid);
    const Case cases[] = {{31, ""}, {35, "6000"}};
    for (const Case& c : cases) {
        gSystemKind = std::uint8_t(c.kind);
        Exec(QStringLiteral("DELETE FROM \"759\""));
        Exec(QStringLiteral("INSERT INTO \"759\" VALUES (0, 'G', 0, 1, -32768, -32768, -32768, -32768, 2, 2, 0, 0, 0, 0, "
                            "0, 0, 0, 0)"));
        Load(759, 0);
        // Base 672 on kind 31 (672 has no number, 673 is 5001), 1512 on kind 35 (1512 is 6000,
        // 1513 has no row); a destination not shown keeps its value.
        EXPECT_EQ(grid->TextMatrix(1, 3), QLatin1String(c.shown)) << c.kind;
        EXPECT_EQ(grid->TextMatrix(1, 5), c.kind == 31 ? QStringLiteral("5001") : QString()) << c.kind;
        ASSERT_TRUE(Save(759));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_2, value_3 FROM \"759\"")), QStringList{"0,1"}) << c.kind;
    }
}

TEST_F(Mmc740SheetsTest, SlotListsKeepTheMarkedPositions)
{
    for (int mmc : {752, 753}) {
        const QString table = QString::number(mmc);
        Exec(QStringLiteral("INSERT INTO \"%1\" VALUES (1, 2), (0, 5), (255, 3)").arg(table));
        FlexGrid* grid = Open(mmc);
        ASSERT_TRUE(grid);
        ASSERT_EQ(grid->Rows(), 4) << mmc;
        EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "6", "Keep"}));
        EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "3", "Keep"}));
        EXPECT_EQ(Row(*grid, 3), (QStringList{"", "4", "Keep"}));
        ASSERT_TRUE(Save(mmc));
        EXPECT_EQ(Rows(table, "cabinet_no, slot_no"), (QStringList{"0,5", "1,2", "255,3"}));
        grid->SetTextMatrix(1, 2, QStringLiteral("Drop"));
        ASSERT_TRUE(Save(mmc));
        EXPECT_EQ(Rows(table, "cabinet_no, slot_no"), (QStringList{"1,2", "255,3"}));
    }
    EXPECT_EQ(TableRows("752").size(), 2);
}

TEST_F(Mmc740SheetsTest, DisplayOnlySheetsShowCodesAndFlagBlocks)
{
    Exec(QStringLiteral("INSERT INTO \"754\" VALUES (1, 255), (9, 2)"));
    FlexGrid* grid = Open(754);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"Basic", "None"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"", "Extended"}));
    ASSERT_TRUE(Save(754));
    EXPECT_EQ(TableRows("754").size(), 2);

    Exec(QStringLiteral("INSERT INTO \"755\" VALUES (' 10100001x1')"));
    grid = Open(755);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 5);
    const QString on = GetLangText(294);
    const QString off = GetLangText(10000);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", on, off, on, off, off, off, off, on}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"2", off, on, off, off, off, off, off, off}));
    EXPECT_NE(grid->RowHeight(3), 0);
    gSystemKind = 10;
    Load(755, 0);
    EXPECT_EQ(grid->RowHeight(3), 0);
    EXPECT_EQ(grid->RowHeight(4), 0);
    EXPECT_NE(grid->RowHeight(2), 0);
}

TEST_F(Mmc740SheetsTest, CodeTablesSaveOneRecord)
{
    FlexGrid* grid = Open(757);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 11);
    EXPECT_EQ(Row(*grid, 10), (QStringList{"10", "On"}));
    // Saved as loaded, an empty table stays empty; an edit stores what every cell shows.
    ASSERT_TRUE(Save(757));
    EXPECT_TRUE(TableRows("757").isEmpty());
    grid->SetTextMatrix(3, 1, QStringLiteral("Off"));
    ASSERT_TRUE(Save(757));
    EXPECT_EQ(TableRows("757"), QStringList{QStringLiteral("1,1,0,") + QStringLiteral("1,").repeated(6) + QStringLiteral("1")});

    Exec(QStringLiteral("INSERT INTO \"756\" VALUES (1), (0)"));
    grid = Open(756);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("On"));
    ASSERT_TRUE(Save(756));
    EXPECT_EQ(TableRows("756"), (QStringList{"1", "0"}));
}

TEST_F(Mmc740SheetsTest, EntryTableKeepsEntriesAtTheirNumbersAndDestinationsNotShown)
{
    // Entry 0: station 30, group 1 (port 673), and port 20 (no number in tenant 1); entry 2
    // named; entry 1 missing.
    Exec(QStringLiteral("INSERT INTO \"759\" VALUES (0, 'Day', 30, 1, 20, -32768, -32768, -32768, 1, 2, 1, 0, 255, 255, "
                        "1, 3, 255, 9)"));
    Exec(QStringLiteral("INSERT INTO \"759\" VALUES (2, 'Night', -32768, -32768, -32768, -32768, -32768, -32768, 0, 0, "
                        "0, 0, 0, 0, 0, 0, 0, 0)"));
    FlexGrid* grid = Open(759);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "Day", "Station", "230", "Group", "5001", "Station", "", "None", "",
                                          "None", "", "None", "", "On", "3", "0", "9"}));
    // A row without an entry shows the setting a new entry stores ("Off", code 0) and 0 in
    // the numbers.
    EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "", "", "", "", "", "", "", "", "", "", "", "", "", "Off", "0", "0", "0"}));
    // Unset types and numbers show as their first items; saved as loaded, the entries stay
    // as stored, at their numbers.
    ASSERT_TRUE(Save(759));
    EXPECT_TEXT(Rows("759", "entry_no"),
              (QStringList{"0,Day,30,1,20,-32768,-32768,-32768,1,2,1,0,255,255,1,3,255,9",
                           "2,Night,-32768,-32768,-32768,-32768,-32768,-32768,0,0,0,0,0,0,0,0,0,0"}));

    // A number the tenant doesn't have stores no destination; no name, no entry.
    grid->SetTextMatrix(1, 7, QStringLiteral("999"));
    grid->SetTextMatrix(1, 1, QString());
    grid->SetTextMatrix(3, 1, QString());
    ASSERT_TRUE(Save(759));
    // A cleared name leaves its entry unnamed; the rest of the entry as stored.
    EXPECT_EQ(Rows("759", "entry_no"),
              (QStringList{"0,<null>,30,1,-32768,-32768,-32768,-32768,1,2,1,0,255,255,1,3,255,9",
                           "2,<null>,-32768,-32768,-32768,-32768,-32768,-32768,0,0,0,0,0,0,0,0,0,0"}));
    Load(759, 0);
    EXPECT_EQ(Row(*grid, 1).mid(0, 4), (QStringList{"1", "", "Station", "230"}));
}

TEST_F(Mmc740SheetsTest, EntryTableKeepsWhatItCannotShowAndSavesANameTypedOnANewRow)
{
    // Entry 0: destination 1 of type code 3 (no item text) to port 10, a first number of 12
    // (no item text either). Row 2 has no entry.
    const auto stored = [] {
        Exec(QStringLiteral("DELETE FROM \"759\""));
        Exec(QStringLiteral("INSERT INTO \"759\" VALUES (0, 'X', 10, -32768, -32768, -32768, -32768, -32768, 3, 0, 0, 0, "
                            "0, 0, 1, 12, 0, 0)"));
    };
    stored();
    FlexGrid* grid = Open(759);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 1).mid(0, 5), (QStringList{"1", "X", "", "210", "None"}));
    EXPECT_EQ(Row(*grid, 1).mid(14), (QStringList{"On", "12", "0", "0"}));
    // A row without an entry shows the codes a new entry stores.
    EXPECT_EQ(Row(*grid, 2).mid(14), (QStringList{"Off", "0", "0", "0"}));

    struct Case {
        int col;
        const char* typed;
        const char* stored;  // value_2, value_8, value_15
    } cases[] = {
        {1, "Y", "10,3,12"},     // the cells left as loaded keep their codes
        {3, "230", "30,3,12"},   // a destination typed beside a kind the sheet can't show is a port
        {16, "5", "10,3,12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        stored();
        Load(759, 0);
        grid->SetTextMatrix(1, c.col, QLatin1String(c.typed));
        ASSERT_TRUE(Save(759));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_2, value_8, value_15 FROM \"759\" WHERE entry_no = 0")),
                  QStringList{QLatin1String(c.stored)});
    }

    // A name typed on a row without an entry is saved with what the row shows.
    Load(759, 0);
    TypeInto(*grid, 2, 1, QStringLiteral("Day"));
    ASSERT_TRUE(Save(759));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"759\" WHERE entry_no = 1")),
              QStringList{"1,Day,-32768,-32768,-32768,-32768,-32768,-32768,0,0,0,0,0,0,0,0,0,0"});
    Load(759, 0);
    EXPECT_EQ(Row(*grid, 2).mid(0, 5), (QStringList{"2", "Day", "None", "", "None"}));
    EXPECT_EQ(Row(*grid, 2).mid(14), (QStringList{"Off", "0", "0", "0"}));
}

TEST_F(Mmc740SheetsTest, NamedEntriesStayAtTheirRows)
{
    FlexGrid* grid = Open(760);
    ASSERT_TRUE(grid);
    const int first = grid->FixedRows();
    grid->SetTextMatrix(first, 1, QStringLiteral("A"));
    grid->SetTextMatrix(first + 3, 1, QStringLiteral("ABCDEFGHIJKL"));
    grid->SetTextMatrix(first + 3, 2, QStringLiteral("On"));
    grid->SetTextMatrix(first + 4, 2, QStringLiteral("On"));  // no name: not stored
    grid->SetTextMatrix(first + 5, 1, QStringLiteral("C"));
    ASSERT_TRUE(Save(760));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_no, text_3, value_4 FROM \"760\" ORDER BY entry_no")),
              (QStringList{"0,A,0", "3,ABCDEFGHIJ,1", "5,C,0"}));
    Load(760, 0);
    EXPECT_EQ(Row(*grid, first + 3).mid(0, 4), (QStringList{"3", "ABCDEFGHIJ", "On", "Off"}));
    EXPECT_EQ(Row(*grid, first + 4).mid(0, 3), (QStringList{"4", "", ""}));
    // The other tenant's rows stay.
    Exec(QStringLiteral("INSERT INTO \"760\" VALUES (1, NULL, 0, 'T2', 1, 1, 1, 1, 1, 1, 1, 1)"));
    ASSERT_TRUE(Save(760));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"760\" WHERE tenant_no = 1")), 1);
}

TEST_F(Mmc740SheetsTest, KindEntriesShowValuesInHundredths)
{
    struct Case {
        int country;
        const char* stored;  // SQL value of column 3
        const char* shown;
        const char* typed;
        int saved;
    };
    const Case cases[] = {
        {0, "105", "1.05", "1.5", 150}, {0, "5", "0.05", "0.05", 5},  {0, "150", "1.50", "1.50", 150},
        {0, "NULL", "0", "", 0},        {0, "-32768", "0", "12", 12}, {13, "105", "105", "105", 105},
    };
    FlexGrid* grid = Open(761);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 9);
    for (const Case& c : cases) {
        gCountryId = std::uint8_t(c.country);
        Exec(QStringLiteral("DELETE FROM \"761\""));
        Exec(QStringLiteral("INSERT INTO \"761\" VALUES (0, 1, 0, %1, ' Ann ')").arg(QLatin1String(c.stored)));
        Load(761, 0);
        EXPECT_EQ(Row(*grid, 1), (QStringList{"1", "Fixed", QLatin1String(c.shown), "Ann"})) << c.stored;
        EXPECT_EQ(Row(*grid, 2), (QStringList{"2", "%", "0", ""}));
        grid->SetTextMatrix(1, 2, QLatin1String(c.typed));
        ASSERT_TRUE(Save(761)) << c.typed;
        EXPECT_EQ(Count(QStringLiteral("SELECT value_3 FROM \"761\" WHERE entry_no = 0")), c.saved) << c.typed;
        // Only the edited entry is written: no rows added for the others.
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"761\"")), 1);
    }
    gCountryId = 0;
    CountMessages();
    for (const char* refused : {"1.234", "abc", "-1"}) {
        grid->SetTextMatrix(1, 2, QLatin1String(refused));
        EXPECT_FALSE(Save(761)) << refused;
    }
    EXPECT_GE(m_messages, 3);
}

TEST_F(Mmc740SheetsTest, KindEntriesKeepANegativeValueAndRefuseOneTyped)
{
    // A stored negative value shows with its sign; left as loaded it stays, typed it is
    // refused (the column holds 0-32767) and the table is left as it was.
    FlexGrid* grid = Open(761);
    ASSERT_TRUE(grid);
    for (const char* stored : {"-5", "-150"}) {
        SCOPED_TRACE(stored);
        Exec(QStringLiteral("DELETE FROM \"761\""));
        Exec(QStringLiteral("INSERT INTO \"761\" VALUES (0, 1, 0, %1, 'A')").arg(QLatin1String(stored)));
        Load(761, 0);
        const QString shown = grid->TextMatrix(1, 2);
        EXPECT_TRUE(shown.startsWith(QLatin1Char('-'))) << qPrintable(shown);
        grid->SetTextMatrix(1, 3, QStringLiteral("B"));
        ASSERT_TRUE(Save(761));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_3, text_4 FROM \"761\"")), QStringList{QLatin1String(stored) + ",B"});
    }
    CountMessages();
    for (const char* typed : {"-0.05", "-0.5", "-.05", "-1.00"}) {
        Load(761, 0);
        grid->SetTextMatrix(1, 2, QLatin1String(typed));
        EXPECT_FALSE(Save(761)) << typed;
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_3 FROM \"761\"")), QStringList{"-150"}) << typed;
    }
    EXPECT_GE(m_messages, 4);
}

TEST_F(Mmc740SheetsTest, NumberedEntriesDefaultToOneHundred)
{
    Exec(QStringLiteral("INSERT INTO \"762\" (entry_no, value_2) VALUES (0, 5), (1, -32768), (9, 1)"));
    FlexGrid* grid = Open(762);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 8);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"0", "Level 0", "5"}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", "Level 1", "100"}));
    EXPECT_EQ(Row(*grid, 7), (QStringList{"6", "Level 6", "100"}));
    grid->SetTextMatrix(1, 2, QString());
    ASSERT_TRUE(Save(762));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT entry_no, value_2 FROM \"762\" ORDER BY entry_no")),
              (QStringList{"0,100", "1,-32768", "9,1"}));  // the entries left as loaded stay
}

TEST_F(Mmc740SheetsTest, TextListKeepsItsNumbersAndHidesRowsPastFiftyOnSmallKinds)
{
    Exec(QStringLiteral("INSERT INTO \"765\" VALUES (0, 'a'), (1, 'b'), (3, ' d '), (60, 'z')"));
    FlexGrid* grid = Open(765);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Row(*grid, 4), (QStringList{"4", "d"}));
    // Saved as loaded, the texts stay as stored at their numbers.
    ASSERT_TRUE(Save(765));
    EXPECT_EQ(Rows("765", "entry_no"), (QStringList{"0,a", "1,b", "3, d ", "60,z"}));

    gSystemKind = 10;
    Exec(QStringLiteral("UPDATE \"765\" SET entry_no = 55 WHERE entry_no = 3"));
    Load(765, 0);
    EXPECT_EQ(grid->RowHeight(51), 0);
    EXPECT_NE(grid->RowHeight(50), 0);
    ASSERT_TRUE(Save(765));
    EXPECT_EQ(Rows("765", "entry_no"), (QStringList{"0,a", "1,b", "55, d ", "60,z"}));

    // Cleared texts leave their entries unset; the hidden rows' entries stay.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->SetTextMatrix(r, 1, QString());
    ASSERT_TRUE(Save(765));
    EXPECT_EQ(Rows("765", "entry_no"), (QStringList{"0,<null>", "1,<null>", "55, d ", "60,z"}));
}

TEST_F(Mmc740SheetsTest, StationOptionListKeepsPortsItDoesNotList)
{
    Exec(QStringLiteral("INSERT INTO \"7511\" VALUES (10, 0, 3), (20, 1, 1), (30, 255, 1)"));
    FlexGrid* grid = Open(7511);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"10", "210", "Off", ""}));  // no item 13
    EXPECT_EQ(Row(*grid, 2), (QStringList{"30", "230", "On", "Reverse"}));
    EXPECT_EQ(Row(*grid, 3), (QStringList{"40", "240", "On", "Normal"}));
    grid->SetTextMatrix(2, 3, QString());
    ASSERT_TRUE(Save(7511));
    // The cell left as loaded keeps its unset code; no row added for port 40.
    EXPECT_EQ(Rows("7511", "port_no"), (QStringList{"10,0,3", "20,1,1", "30,255,255"}));

    // On tenant 2 the sheet lists the ports by their tenant-2 numbers; a save writes the
    // port edited there, in place, and keeps the ports only tenant 1 lists.
    Load(7511, 1);
    ASSERT_GE(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 2), (QStringList{"20", "320", "On", "Reverse"}));
    grid->SetTextMatrix(2, 2, QStringLiteral("Off"));
    ASSERT_TRUE(Save(7511, 1));
    EXPECT_EQ(Rows("7511", "port_no"), (QStringList{"10,0,3", "20,0,1", "30,255,255"}));
}

TEST_F(Mmc740SheetsTest, SlotFlagsPackTheCellsIntoTheMask)
{
    const QString set = GetLangText(295);
    const QString clear = GetLangText(10000);
    Exec(QStringLiteral("INSERT INTO \"7531\" VALUES (0, 4, 5, 0, 1, 5), (255, 1, 0, 0, 0, 0)"));
    FlexGrid* grid = Open(7531);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 3);
    EXPECT_EQ(Row(*grid, 1), (QStringList{"", "2", clear, clear, clear, clear, clear, clear, clear, clear, clear}));
    EXPECT_EQ(Row(*grid, 2), (QStringList{"1", "5", set, set, clear, set, clear, clear, clear, clear, clear}));
    ASSERT_TRUE(Save(7531));
    EXPECT_EQ(Rows("7531", "slot_no"), (QStringList{"255,1,0,0,0,0", "0,4,5,0,1,5"}));

    // Cells 3-10 "Yes", "No", "Yes" and blanks; both markers set.
    grid->SetTextMatrix(1, 2, QStringLiteral("Yes"));
    grid->SetTextMatrix(2, 3, QStringLiteral(" Yes "));
    grid->SetTextMatrix(2, 4, QStringLiteral("No"));
    grid->SetTextMatrix(2, 5, QStringLiteral("yes"));
    for (int c = 6; c <= 10; ++c)
        grid->SetTextMatrix(2, c, QString());
    ASSERT_TRUE(Save(7531));
    EXPECT_EQ(Rows("7531", "slot_no"), (QStringList{"255,1,0,1,1,0", "0,4,1,1,1,1"}));
    gSystemKind = 10;
    Load(7531, 0);
    EXPECT_EQ(grid->RowHeight(3), 0);
}

TEST_F(Mmc740SheetsTest, SlotFlagMarkersOfEveryRowSetTheAllRowsMarker)
{
    Exec(QStringLiteral("INSERT INTO \"7531\" VALUES (0, 1, 0, 0, 0, 0), (0, 2, 0, 0, 0, 0), (0, 3, 0, 0, 0, 0)"));
    FlexGrid* grid = Open(7531);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 4);
    const QStringList flags{"Yes", "No", "Yes", "", "", "", "", ""};
    for (int c = 0; c < flags.size(); ++c)
        grid->SetTextMatrix(1, 3 + c, flags.at(c));
    struct Case {
        QStringList markers;  // column 2 of rows 1-3
        QStringList saved;    // mask, all-rows marker, row marker of rows 1-3
    };
    const Case cases[] = {
        {{"Yes", "Yes", "Yes"}, {"5,1,1", "0,1,1", "0,1,1"}},
        {{"Yes", "No", "Yes"}, {"5,0,1", "0,0,0", "0,0,1"}},
    };
    for (const Case& c : cases) {
        for (int r = 1; r <= 3; ++r)
            grid->SetTextMatrix(r, 2, c.markers.at(r - 1));
        ASSERT_TRUE(Save(7531));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT flag_mask, all_marker, row_marker FROM \"7531\" ORDER BY slot_no")), c.saved)
            << qPrintable(c.markers.join(QLatin1Char(',')));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"7531\" WHERE flag_mask_copy <> flag_mask")), 0);
    }
}

}  // namespace
}  // namespace tlm::test
