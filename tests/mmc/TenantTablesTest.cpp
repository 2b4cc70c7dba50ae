// The per-tenant sheets 725, 726 and 7261: grid row r shows column r of the tenant's row;
// load shows defaults for empty values, save replaces the tenant's row by exactly one.

#include "mmc/TablesSheetFixture.h"

#include "platform/LegacyText.h"

#include <set>

namespace tlm::test {
namespace {

class TenantTablesTest : public TablesSheetFixture {
protected:
    // The tests start from tenants without a record of 725, 726 and 7261: a new file holds
    // the factory record of each tenant, which they clear first.
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        for (const char* table : {"725", "726", "7261"})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)));
    }
    // The tenant's stored row of the table (the first one).
    static Recordset Stored(int mmc, int tenant)
    {
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT * FROM \"%1\" WHERE tenant_no = ?").arg(mmc), {tenant});
        rs.MoveFirst();
        return rs;
    }
    // A 725 row for tenant 0: every coded column 1 (ON), numbers 5, the name given.
    static void Insert725(int tenant, const QVariant& name)
    {
        QVector<QVariant> values(26, 1);
        values[0] = tenant;
        for (int r : {2, 14, 21, 22})
            values[r] = 5;
        values[12] = name;
        QString marks;
        for (int i = 0; i < values.size(); ++i)
            marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
        Exec(QStringLiteral("INSERT INTO \"725\" VALUES (%1)").arg(marks), values);
    }
    static std::set<int> HiddenRows(const FlexGrid& grid)
    {
        std::set<int> hidden;
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.RowHeight(r) == 0)
                hidden.insert(r);
        return hidden;
    }
};

TEST_F(TenantTablesTest, Tenant725WithoutRowShowsDefaultsAndAnEditCreatesOneRow)
{
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 26);  // data version 3.05: columns 24 and 25 present
    EXPECT_EQ(grid->TextMatrix(12, 0), QStringLiteral("TENANT NAME"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("OFF"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("30"));
    EXPECT_EQ(grid->TextMatrix(12, 1), QStringLiteral("TENANT"));
    EXPECT_EQ(grid->TextMatrix(20, 1), QStringLiteral("NONE"));
    EXPECT_EQ(grid->TextMatrix(25, 1), QStringLiteral("OFF"));

    // Saved as loaded, no row is made; one edit makes the row, every cell as it shows.
    ASSERT_TRUE(Save(725, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"725\"")), 0);
    grid->SetTextMatrix(2, 1, QStringLiteral("31"));
    ASSERT_TRUE(Save(725, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"725\"")), 1);
    Recordset rs = Stored(725, 0);
    EXPECT_EQ(rs.Int(1), 0);
    EXPECT_EQ(rs.Int(2), 31);
    EXPECT_EQ(rs.Text(12), QStringLiteral("TENANT"));
    EXPECT_EQ(rs.Int(20), 0);  // "NONE" is code 10, stored minus 10
    EXPECT_EQ(rs.Int(21), 0);
}

TEST_F(TenantTablesTest, Stored725ValuesShowAndSaveBack)
{
    Insert725(0, QStringLiteral("Front desk"));
    Exec(QStringLiteral("UPDATE \"725\" SET option_3 = 255, option_20 = 0, option_21 = 255"));
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("ON"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QStringLiteral("DTMF"));  // 255: the row's default
    EXPECT_EQ(grid->TextMatrix(20, 1), QStringLiteral("NONE"));  // stored 0 = item 10
    EXPECT_EQ(grid->TextMatrix(21, 1), QStringLiteral("0"));     // 255: default "0"

    // Row 20 without a matching item refuses the save (it would store 0 - 10); blank rows
    // 21 and 22 store 0.
    grid->SetTextMatrix(20, 1, QStringLiteral("NO SUCH UNIT"));
    grid->SetTextMatrix(21, 1, QString());
    grid->SetTextMatrix(22, 1, QStringLiteral("  "));
    grid->SetTextMatrix(14, 1, QStringLiteral("45 sec"));
    grid->SetTextMatrix(12, 1, QString());
    EXPECT_FALSE(Save(725, 0));
    EXPECT_EQ(Stored(725, 0).Int(21), 255);
    grid->SetTextMatrix(20, 1, QStringLiteral("NONE"));
    ASSERT_TRUE(Save(725, 0));
    {
        Recordset rs = Stored(725, 0);
        EXPECT_EQ(rs.Int(20), 0);
        EXPECT_EQ(rs.Int(21), 0);
        EXPECT_FALSE(rs.IsNull(22));
        EXPECT_EQ(rs.Int(22), 0);
        EXPECT_EQ(rs.Int(14), 45);
        EXPECT_EQ(rs.Text(12), QStringLiteral("TENANT"));  // blank name: its default
    }
    Load(725, 0);
    EXPECT_EQ(grid->TextMatrix(20, 1), QStringLiteral("NONE"));  // code 0 + 10
    EXPECT_EQ(grid->TextMatrix(21, 1), QStringLiteral("0"));
    EXPECT_EQ(grid->TextMatrix(22, 1), QStringLiteral("0"));
}

TEST_F(TenantTablesTest, StoredNameSurvivesLoadAndSaveUnchanged)
{
    // Names that read like the unset byte value or not like a number at all.
    for (const QString& name : {QStringLiteral("255"), QStringLiteral("#9 Desk*"), QStringLiteral("0")}) {
        SCOPED_TRACE(name.toStdString());
        Exec(QStringLiteral("DELETE FROM \"725\""));
        Insert725(0, name);
        FlexGrid* grid = Open(725);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->TextMatrix(12, 1), name);
        ASSERT_TRUE(Save(725, 0));
        EXPECT_EQ(Stored(725, 0).Text(12), name);
    }
}

TEST_F(TenantTablesTest, NameIsCutToSixteenBytes)
{
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(12, 1, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    ASSERT_TRUE(Save(725, 0));
    EXPECT_EQ(Stored(725, 0).Text(12), QStringLiteral("ABCDEFGHIJKLMNOP"));

    // Double-byte characters count two bytes: "A" + 8 of them is 17 bytes, 7 fit.
    const LegacyCodePage before = ActiveLegacyCodePage();
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString hangul(QChar(0xD55C));
    grid->SetTextMatrix(12, 1, QStringLiteral("A") + hangul.repeated(8));
    const bool saved = Save(725, 0);
    SetLegacyCodePage(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Stored(725, 0).Text(12), QStringLiteral("A") + hangul.repeated(7));
}

TEST_F(TenantTablesTest, AnEditWritesTheFirstRowOfTheTenantInPlace)
{
    Insert725(0, QStringLiteral("FIRST"));
    Insert725(0, QStringLiteral("SECOND"));
    Insert725(1, QStringLiteral("OTHER"));
    FlexGrid* grid = Open(725);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(12, 1), QStringLiteral("FIRST"));
    grid->SetTextMatrix(12, 1, QStringLiteral("RENAMED"));
    ASSERT_TRUE(Save(725, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"725\" WHERE tenant_no = 0")), 2);
    EXPECT_EQ(Stored(725, 0).Text(12), QStringLiteral("RENAMED"));
    EXPECT_EQ(Stored(725, 1).Text(12), QStringLiteral("OTHER"));

    Load(725, 1);
    EXPECT_EQ(grid->TextMatrix(12, 1), QStringLiteral("OTHER"));
}

TEST_F(TenantTablesTest, Rows725HiddenBySystemKindAndCountry)
{
    struct Case {
        int kind;
        int country;
        std::set<int> hidden;
    };
    const Case cases[] = {
        {3, 13, {13, 17, 22}},
        {3, 1, {13, 17, 18, 22, 23}},
        {30, 0, {18, 19, 20, 21}},
        {32, 0, {18, 19}},
        {17, 0, {15, 16, 17, 18, 19, 20, 21}},
        {5, 0, {18, 19, 20, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " country " << c.country);
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        gCountryId = static_cast<std::uint8_t>(c.country);
        FlexGrid* grid = Open(725);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(HiddenRows(*grid), c.hidden);
    }
}

TEST_F(TenantTablesTest, OptionTablesSplitCodedAndCharacterRowsByKind)
{
    // 7261 on kind 17: rows 1-4 coded, row 5 a character row.
    gSystemKind = 17;
    Exec(QStringLiteral("INSERT INTO \"7261\" (tenant_no, option_1, option_4, char_5, char_6, group1_1, "
                        "group2_1) VALUES (0, 1, 255, '*', NULL, '3', '#1')"));
    FlexGrid* grid = Open(7261);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 22);
    EXPECT_EQ(grid->TextMatrix(1, 2), QStringLiteral("ON"));
    EXPECT_EQ(grid->TextMatrix(4, 2), QStringLiteral("DD/MM"));  // 255: default
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("*"));      // text shown as stored
    EXPECT_EQ(grid->TextMatrix(6, 2), QString());                // empty character: blank
    EXPECT_EQ(grid->TextMatrix(7, 2), QStringLiteral("3"));
    EXPECT_EQ(grid->TextMatrix(16, 2), QStringLiteral("#1"));
    EXPECT_TRUE(HiddenRows(*grid).empty());

    grid->SetTextMatrix(2, 2, QStringLiteral("NOT AN ITEM"));
    grid->SetTextMatrix(3, 2, QString());
    grid->SetTextMatrix(7, 2, QString());
    EXPECT_FALSE(Save(7261, 0));  // a text that is no item text: nothing is saved
    EXPECT_EQ(Stored(7261, 0).Text(7), QStringLiteral("3"));
    grid->SetTextMatrix(2, 2, QString());
    ASSERT_TRUE(Save(7261, 0));
    Recordset rs = Stored(7261, 0);
    EXPECT_EQ(rs.Int(2), 0);
    EXPECT_EQ(rs.Int(3), 0);
    EXPECT_EQ(rs.Text(5), QStringLiteral("*"));
    EXPECT_TRUE(rs.IsNull(6));
    EXPECT_TRUE(rs.IsNull(7));  // blank character row: unset, not its default
    EXPECT_EQ(rs.Text(16), QStringLiteral("#1"));
    rs.Close();
    Load(7261, 0);
    EXPECT_EQ(grid->TextMatrix(7, 2), QString());

    // 726 on kind 19: rows 1-5 coded, rows 5 and 15 hidden; no row: defaults everywhere.
    gSystemKind = 19;
    grid = Open(726);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("OFF"));
    EXPECT_EQ(grid->TextMatrix(6, 2), QStringLiteral("/"));
    EXPECT_EQ(HiddenRows(*grid), (std::set<int>{5, 15}));
    grid->SetTextMatrix(5, 2, QStringLiteral("ON"));
    ASSERT_TRUE(Save(726, 0));
    EXPECT_EQ(Stored(726, 0).Int(5), 1);
}

TEST_F(TenantTablesTest, ColumnsWithoutSheetRowKeepTheirValuesThroughASave)
{
    Exec(QStringLiteral("ALTER TABLE \"726\" ADD COLUMN extra_23 TINYINT"));
    Exec(QStringLiteral("INSERT INTO \"726\" (tenant_no, option_1, extra_23) VALUES (0, 1, 7)"));
    FlexGrid* grid = Open(726);
    ASSERT_NE(grid, nullptr);
    grid->SetTextMatrix(7, 2, QStringLiteral("Z"));
    ASSERT_TRUE(Save(726, 0));
    Recordset rs = Stored(726, 0);
    EXPECT_EQ(rs.Int(1), 1);
    EXPECT_EQ(rs.Text(7), QStringLiteral("Z"));
    EXPECT_EQ(rs.Int(23), 7);
}

}  // namespace
}  // namespace tlm::test
