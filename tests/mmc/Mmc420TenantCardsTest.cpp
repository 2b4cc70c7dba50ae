// The per-tenant sheets 420 and 428 and the card sheets 424, 429, 431 and 432 with the
// installed reference rows: what each loader shows, what each saver writes back.

#include "mmc/TrunkSheetFixture.h"

#include "core/mduLogic.h"
#include "print/PrintPreview.h"
#include "sheet/frmChild.h"

#include <QColor>

namespace tlm::test {
namespace {

constexpr int kPair = 24;
constexpr int kStation = 25;

class Mmc420TenantCardsTest : public TrunkSheetFixture {
protected:
    void SetUp() override
    {
        TrunkSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        UseSheets({420, 424, 428, 429, 431, 432});
        Exec(QStringLiteral("DELETE FROM \"999\""));
        Exec(QStringLiteral("DELETE FROM \"420\""));
        // Trunks 40 "701", 41 "702"/"802"; stations 200 "2000"/"3000", 201 "2001" (tenant 1
        // only), 202 with no number.
        Plan(40, kPair, "701", QVariant());
        Plan(41, kPair, "702", "802");
        Plan(200, kStation, "2000", "3000");
        Plan(201, kStation, "2001", QVariant());
        Plan(202, kStation, QVariant(), QVariant());
    }

    static void Card(int cabinet, int slot, int card)
    {
        Exec(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (?, ?, ?)"),
             {cabinet, slot, card});
    }
    static QStringList Rows(int mmc, const char* order = "rowid")
    {
        return QueryRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(mmc).arg(QLatin1String(order)));
    }
};

TEST_F(Mmc420TenantCardsTest, Record420ShowsTheTenantsStationAndEntriesAndReplacesThemOnSave)
{
    Exec(QStringLiteral("INSERT INTO \"420\" VALUES (200, 0, 'AB', 1, 7, NULL, 255, 255, 'C')"));
    Exec(QStringLiteral("INSERT INTO \"420\" VALUES (201, 1, 'XY', 0, 3, '', 0, 4, '')"));
    Reopen(420);
    ASSERT_TRUE(m_grid);
    const QString ani = Item(420, 0), dnis = Item(420, 1);
    EXPECT_EQ(ani, QStringLiteral("ANI"));
    EXPECT_EQ(Cells(*m_grid, 0, 7), (QStringList{"2000,AB," + dnis + ",7,," + ani + ",,C"}));

    // The tenant's record is edited in place: the cells left as loaded keep their stored
    // values (unset codes and numbers, Null); an edited text is kept to two bytes.
    m_grid->SetTextMatrix(1, 7, QStringLiteral("CDE"));
    ASSERT_TRUE(Save(420));
    EXPECT_EQ(Rows(420), (QStringList{"200,0,AB,1,7,<null>,255,255,CD", "201,1,XY,0,3,,0,4,"}));

    // Another station by its number. A cleared station stores no station, and clears the
    // entries with it (a number no station has is refused: see the next test).
    m_grid->SetTextMatrix(1, 0, QStringLiteral("2001"));
    ASSERT_TRUE(Save(420));
    EXPECT_EQ(Rows(420).first(), QStringLiteral("201,0,AB,1,7,<null>,255,255,CD"));
    m_grid->SetTextMatrix(1, 0, QString());
    ASSERT_TRUE(Save(420));
    EXPECT_EQ(Rows(420).first(), QStringLiteral("-32768,0,,0,0,,0,0,"));
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM \"420\" WHERE tenant_no = 0")), 1);

    // Tenant 2: station 201 has no number there, so the row shows no station; saving it
    // unchanged keeps the record whole.
    Reopen(420, 1);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 2), (QStringList{",XY," + ani}));
    ASSERT_TRUE(Save(420, 1));
    EXPECT_EQ(Rows(420).last(), QStringLiteral("201,1,XY,0,3,,0,4,"));
}

TEST_F(Mmc420TenantCardsTest, Record420RefusesTextsAndNumbersItCantStore)
{
    Exec(QStringLiteral("INSERT INTO \"420\" VALUES (200, 0, 'AB', 1, 7, NULL, 255, 255, 'C')"));
    Reopen(420);
    ASSERT_TRUE(m_grid);
    const QStringList before = Rows(420);
    struct Case {
        int col;
        const char* typed;
    };
    // A station number no port has in the tenant (9999; 2001 has none in tenant 2) is
    // refused, whatever else was typed with it: it would store no station and lose the
    // entries.
    for (const Case c : {Case{2, "ANY"}, Case{3, "255"}, Case{6, "1000"}, Case{0, "9999"}}) {
        SCOPED_TRACE(c.col);
        Reopen(420);
        ASSERT_TRUE(m_grid);
        m_grid->SetTextMatrix(1, c.col, QLatin1String(c.typed));
        m_grid->SetTextMatrix(1, 1, QStringLiteral("XY"));
        EXPECT_FALSE(Save(420));
        EXPECT_EQ(Rows(420), before);
    }
    Exec(QStringLiteral("INSERT INTO \"420\" VALUES (200, 1, 'EF', 1, 7, NULL, 255, 255, 'G')"));
    const QStringList both = Rows(420);
    Reopen(420, 1);
    ASSERT_TRUE(m_grid);
    m_grid->SetTextMatrix(1, 0, QStringLiteral("2001"));
    EXPECT_FALSE(Save(420, 1));
    EXPECT_EQ(Rows(420), both);
    Exec(QStringLiteral("DELETE FROM \"420\" WHERE tenant_no = 1"));
    // A record whose station has no 724 row loads as an empty row and stays on save.
    Exec(QStringLiteral("UPDATE \"420\" SET station_port = 333"));
    Reopen(420);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 7), (QStringList{",,,,,,,"}));
    ASSERT_TRUE(Save(420));
    EXPECT_EQ(Rows(420), (QStringList{"333,0,AB,1,7,<null>,255,255,C"}));
    // An entry typed into the empty row of a station the sheet could not show (no 724
    // row, or none stored) is stored with the station kept; the cells left as loaded keep
    // their values.
    for (const char* station : {"333", "-32768"}) {
        SCOPED_TRACE(station);
        Exec(QStringLiteral("UPDATE \"420\" SET station_port = ?, entry_1_text = 'AB'"), {QString::fromLatin1(station).toInt()});
        Reopen(420);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(Cells(*m_grid, 0, 7), (QStringList{",,,,,,,"}));
        m_grid->SetTextMatrix(1, 1, QStringLiteral("QQ"));
        ASSERT_TRUE(Save(420));
        EXPECT_EQ(Rows(420), (QStringList{QLatin1String(station) + ",0,QQ,1,7,<null>,255,255,C"}));
    }
}

TEST_F(Mmc420TenantCardsTest, Destinations428ReplaceOnlyTheSheetsTenant)
{
    Exec(QStringLiteral("INSERT INTO \"428\" VALUES (40, 200, 0)"));
    Exec(QStringLiteral("INSERT INTO \"428\" VALUES (41, 202, 0)"));  // 202 has no number
    Exec(QStringLiteral("INSERT INTO \"428\" VALUES (99, 200, 0)"));  // no longer listed
    Exec(QStringLiteral("INSERT INTO \"428\" VALUES (41, 200, 1)"));
    Reopen(428);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 1, 2), (QStringList{"701,2000", "702,"}));
    ASSERT_TRUE(Save(428));
    // Saved as loaded: every record stays, also that of a port the sheet no longer lists.
    EXPECT_EQ(Rows(428, "tenant_no, port_no"), (QStringList{"40,200,0", "41,202,0", "99,200,0", "41,200,1"}));

    struct Case {
        const char* typed;
        const char* stored;
    };
    for (const Case c : {Case{"2001", "41,201,0"}, Case{"", "41,-32768,0"}}) {
        SCOPED_TRACE(c.typed);
        m_grid->SetTextMatrix(2, 2, QLatin1String(c.typed));
        ASSERT_TRUE(Save(428));
        EXPECT_EQ(Rows(428, "tenant_no, port_no").at(1), QLatin1String(c.stored));
    }
    // A number no station has in the tenant is refused, never stored as no destination.
    m_grid->SetTextMatrix(2, 2, QStringLiteral("5555"));
    EXPECT_FALSE(Save(428));
    EXPECT_EQ(Rows(428, "tenant_no, port_no").at(1), QStringLiteral("41,-32768,0"));
}

TEST_F(Mmc420TenantCardsTest, CardSheetsListTheKindsCardsInCabinetAndSlotOrder)
{
    Card(1, 2, 49);
    Card(0, 4, 18);
    Card(0, 1, 35);  // a card of kinds 9-16
    Card(0, 6, 48);
    struct Case {
        int mmc;
        int kind;
        QStringList places;
    };
    for (const Case& c : {Case{429, 31, {"1,5", "1,7", "2,3"}}, Case{429, 12, {"1,2"}}, Case{429, 17, {}},
                          Case{431, 31, {"1,7", "2,3"}}, Case{431, 12, {"1,2"}},
                          Case{424, 31, {"1,5", "2,3"}}}) {
        SCOPED_TRACE(testing::Message() << c.mmc << " on kind " << c.kind);
        gSystemKind = c.kind;
        Reopen(c.mmc);
        ASSERT_TRUE(m_grid);
        EXPECT_EQ(Cells(*m_grid, 0, 1), c.places);
    }
}

TEST_F(Mmc420TenantCardsTest, CardSheetsSaveTheirSettingsByCabinetAndSlot)
{
    gSystemKind = 31;
    Card(0, 4, 18);
    Card(0, 6, 48);
    // A file holds a record of each card placed; this case starts from a table without them.
    Exec(QStringLiteral("DELETE FROM \"429\""));
    Exec(QStringLiteral("DELETE FROM \"431\""));
    Exec(QStringLiteral("INSERT INTO \"429\" VALUES (0, 6, 2)"));
    Exec(QStringLiteral("INSERT INTO \"429\" VALUES (3, 3, 1)"));  // no longer installed
    Reopen(429);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 3), (QStringList{"1,5,DTI30," + Item(429, 0), "1,7,GRUMT2," + Item(429, 2)}));
    ASSERT_TRUE(Save(429));
    // Saved as loaded: nothing written, the record of a card no longer installed included.
    const QStringList stored{"0,6,2", "3,3,1"};
    EXPECT_EQ(Rows(429), stored);
    m_grid->SetTextMatrix(1, 3, QStringLiteral("Sideways"));
    EXPECT_FALSE(Save(429));
    EXPECT_EQ(Rows(429), stored);
    // An edited setting adds the record of its card; the others stay.
    m_grid->SetTextMatrix(1, 3, Item(429, 2));
    ASSERT_TRUE(Save(429));
    EXPECT_EQ(Rows(429), (QStringList{"0,6,2", "3,3,1", "0,4,2"}));

    // 431: unset shows "T1"; 424: the cards the table holds show item 1, and only the cards
    // that show it are stored.
    Exec(QStringLiteral("INSERT INTO \"431\" VALUES (0, 6, 255)"));
    Reopen(431);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 3, 3), (QStringList{"T1"}));
    m_grid->SetTextMatrix(1, 3, Item(431, 1));
    ASSERT_TRUE(Save(431));
    EXPECT_EQ(Rows(431), (QStringList{"0,6,1"}));

    Exec(QStringLiteral("INSERT INTO \"424\" VALUES (0, 4)"));
    Reopen(424);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 3, 3), (QStringList{Item(424, 1)}));
    ASSERT_TRUE(Save(424));
    EXPECT_EQ(Rows(424), (QStringList{"0,4"}));
    m_grid->SetTextMatrix(1, 3, Item(424, 0));
    ASSERT_TRUE(Save(424));
    EXPECT_TRUE(Rows(424).isEmpty());
}

TEST_F(Mmc420TenantCardsTest, Display432ShowsEveryRecordGreyAndSavesNothing)
{
    Exec(QStringLiteral("INSERT INTO \"432\" VALUES (2, 0, NULL, 4, 5, 255)"));
    Exec(QStringLiteral("INSERT INTO \"432\" VALUES (1, 1, 1, 1, 1, 2)"));
    Reopen(432);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 5), (QStringList{"1,1,1,1,1," + Item(432, 2), "2,0,,4,5," + Item(432, 1)}));
    m_grid->SetRow(1);
    m_grid->SetCol(3);
    EXPECT_EQ(m_grid->CellBackColor(), QColor(222, 222, 222));
    m_grid->SetTextMatrix(1, 0, QStringLiteral("9"));
    ASSERT_TRUE(Save(432));
    EXPECT_EQ(Rows(432), (QStringList{"2,0,<null>,4,5,255", "1,1,1,1,1,2"}));
}

TEST_F(Mmc420TenantCardsTest, Display432ShowsWhatReadsAsNoNumberEmpty)
{
    // A text or a blob where a number belongs reads as no number, shown empty; a real shows
    // its whole part.
    Exec(QStringLiteral("INSERT INTO \"432\" VALUES (1, ' A ', '   ', X'3820', 2.5, NULL)"));
    Reopen(432);
    ASSERT_TRUE(m_grid);
    EXPECT_EQ(Cells(*m_grid, 0, 5), (QStringList{"1,,,,2," + Item(432, 1)}));
}

TEST_F(Mmc420TenantCardsTest, PreviewOfTheSheetsPrintsTheRecordOnOneLineAndACardALine)
{
    Card(0, 4, 18);
    Card(0, 6, 48);
    struct Case {
        int mmc;
        int kind;
        int lines;
    };
    for (const Case c : {Case{420, 30, 1}, Case{429, 31, 2}}) {
        SCOPED_TRACE(c.mmc);
        gSystemKind = c.kind;
        Reopen(c.mmc);
        ASSERT_TRUE(m_grid);
        PrintPreview form;
        form.CopySheet(*ActiveSheet());
        std::int16_t mmc = std::int16_t(c.mmc);
        form.PrintForEachMMC(mmc);
        EXPECT_EQ(form.vpPrint.Lines().size(), c.lines) << form.vpPrint.Lines().join('|').toStdString();
    }
}

}  // namespace
}  // namespace tlm::test
