// The card and slot view 727: one row per reported card position with its label, card
// name, date and version; nothing on the sheet is stored.

#include "mmc/TablesSheetFixture.h"

namespace tlm::test {
namespace {

class CardViewTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // Card names of families 1 (kinds 1-8, 30-37) and 3 (kinds 17, 18); card 24 of
        // family 1 has only a row that doesn't apply to the open data.
        const QString all47(47, QLatin1Char('1'));
        const QString all40(40, QLatin1Char('1'));
        const QString none47(47, QLatin1Char('0'));
        ExecReference(QStringLiteral("DELETE FROM card_define"));
        const auto add = [&](int family, int id, const QString& name, const QString& country) {
            ExecReference(QStringLiteral("INSERT INTO card_define (card_id, card_name, syskind, country, "
                                         "\"System\", \"Version\") VALUES (?, ?, ?, ?, ?, '0000009999')"),
                          {id, name, family, country, all40});
        };
        add(1, 13, QStringLiteral("MCP"), all47);
        add(1, 20, QStringLiteral("SLI16"), all47);
        add(1, 24, QStringLiteral("HIDDEN"), none47);
        add(3, 5, QStringLiteral("TRK4"), all47);
    }

    // A row of table 727; -1 writes Null.
    static void Card(int index, int card, int year, int month, int day, int major, int minor,
                     const QVariant& mark)
    {
        SqlParams values;
        for (int v : {index, card, year, month, day, major, minor})
            values << (v < 0 ? QVariant() : QVariant(v));
        values << mark;
        Exec(QStringLiteral("INSERT INTO \"727\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), values);
    }

    static QStringList Row(const FlexGrid& grid, int row)
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }
};

TEST_F(CardViewTest, RowsLabelsNamesDatesAndVersions)
{
    // Rows come in index order; two unset indexes among seven records use no row.
    Card(11, 20, 5, 3, 15, 1, 5, QStringLiteral("A"));
    Card(0, 13, 79, 12, 1, 2, 5, QStringLiteral("B"));
    Card(255, 20, 1, 1, 1, 1, 1, QStringLiteral("X"));
    Card(1, 255, 80, 255, 255, 255, 12, QStringLiteral(" "));
    Card(-1, 20, 1, 1, 1, 1, 1, QStringLiteral("X"));
    Card(21, 24, 81, 1, 2, 3, 4, QVariant());
    Card(10, 99, 255, 1, 1, 10, 255, QStringLiteral("C"));

    FlexGrid* grid = Open(727);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 5);
    const int f = grid->FixedRows();
    // Card 13 is shown with a plain minor; the year rule: below 80 is 20xx, else 19xx.
    EXPECT_EQ(Row(*grid, f + 0), (QStringList{"1 - 12", "MCP", "2079 - 12 - 1", "B 2.5"}));
    EXPECT_EQ(Row(*grid, f + 1), (QStringList{"1 - 1", "", "1980 - ?? - ??", ".12"}));
    EXPECT_EQ(Row(*grid, f + 2), (QStringList{"1 - 10", "", "- 1 - 1", "C 10"}));
    EXPECT_EQ(Row(*grid, f + 3), (QStringList{"2 - 1", "SLI16", "2005 - 3 - 15", "A 1.05"}));
    // Card 24 has no applicable name row but is a plain-minor card.
    EXPECT_EQ(Row(*grid, f + 4), (QStringList{"3 - 1", "", "1981 - 1 - 2", " 3.4"}));
    EXPECT_EQ(grid->ColAlignment(1), FlexGrid::AlignLeftCenter);
    EXPECT_EQ(grid->CellAlignmentAt(0, 1), FlexGrid::AlignCenterCenter);
}

TEST_F(CardViewTest, PositionLabelsByKind)
{
    struct Case {
        int kind;
        int index;
        QString label;
    };
    const Case cases[] = {
        {30, 20, "2 - 10"},       {9, 0, "ROM"},           {9, 3, "Expansion 1"},
        {9, 9, "Expansion 7"},    {9, 10, "LAN"},          {9, 11, "2 - 1"},
        {19, 0, "BASE"},          {19, 2, "BASE"},         {19, 5, "Opt. Slot"},
        {19, 6, ""},              {21, 10, ""},            {17, 4, ""},
        {17, 0, "ROM"},           {18, 25, "3 - 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " index " << c.index);
        Exec(QStringLiteral("DELETE FROM \"727\""));
        Card(c.index, 255, 255, 255, 255, 255, 255, QVariant());
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        FlexGrid* grid = Open(727);
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->Rows(), grid->FixedRows() + 1);
        EXPECT_EQ(grid->TextMatrix(grid->FixedRows(), 0), c.label);
    }
}

TEST_F(CardViewTest, OrlekPositionsOfKind17)
{
    gSystemKind = 17;
    Card(1, 77, 255, 255, 255, 1, 5, QVariant());   // no such card: "AP" stays, plain minor
    Card(2, 5, 255, 255, 255, 1, 5, QVariant());    // a known card replaces "SP"
    Card(3, 100, 255, 255, 255, 1, 5, QVariant());  // fixed name, plain minor
    Card(4, 5, 255, 255, 255, 1, 5, QVariant());    // an ordinary card: leading zero
    FlexGrid* grid = Open(727);
    ASSERT_NE(grid, nullptr);
    const int f = grid->FixedRows();
    EXPECT_EQ(Row(*grid, f + 0), (QStringList{"Orlek", "AP", "- ?? - ??", " 1.5"}));
    EXPECT_EQ(Row(*grid, f + 1), (QStringList{"Orlek", "TRK4", "- ?? - ??", " 1.5"}));
    EXPECT_EQ(Row(*grid, f + 2), (QStringList{"", "Orlek-AP", "- ?? - ??", " 1.5"}));
    EXPECT_EQ(Row(*grid, f + 3), (QStringList{"", "TRK4", "- ?? - ??", " 1.05"}));
}

TEST_F(CardViewTest, EmptyTableGivesNoDataRowsAndNothingIsSaved)
{
    FlexGrid* grid = Open(727);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->Rows(), grid->FixedRows());
    EXPECT_TRUE(BoxShown(2247));

    Card(0, 13, 1, 1, 1, 1, 1, QStringLiteral("A"));
    Load(727, 0);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 1);
    grid->SetTextMatrix(grid->FixedRows(), 1, QStringLiteral("CHANGED"));
    EXPECT_TRUE(Save(727, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"727\" WHERE card_type = 13")), 1);
}

}  // namespace
}  // namespace tlm::test
