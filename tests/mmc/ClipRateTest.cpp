// CLIP translation 728 (one list of number and name, each entry at its row) and the rate table 729
// (per tenant, five values a rate).

#include "mmc/TablesSheetFixture.h"

#include "platform/LegacyText.h"

namespace tlm::test {
namespace {

// A new file holds the factory rows of 729 (eight rates of each tenant); each test's file
// holds only the rows it puts.
class ClipRateTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        // Without this the factory rows would add to the counts per tenant in RatesPerTenant,
        // which expects two rows for tenant 0 and one for tenant 1.
        Exec(QStringLiteral("DELETE FROM \"729\""));
    }
};

TEST_F(ClipRateTest, ClipEntriesStayAtTheirRows)
{
    // Entry numbers start at 0 below one heading row, so entry n is shown at row n + 1: entry 2
    // lands in row 3. The entry numbered -32768 has no row on the sheet.
    Exec(QStringLiteral("INSERT INTO \"728\" VALUES (0, '0311234', 'HOME'), (2, NULL, 'ONLY NAME'), "
                        "(-32768, '999', 'NO ENTRY')"));
    FlexGrid* grid = Open(728);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->Rows(), 51);
    EXPECT_EQ(grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("0311234"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QString());
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("ONLY NAME"));

    // A text with quote marks is a value like any other. Only the row typed is written, as
    // entry 4; the entries left as loaded stay, the one of no number too.
    grid->SetTextMatrix(5, 1, QStringLiteral("123456789012345678"));
    grid->SetTextMatrix(5, 2, QStringLiteral("O'Brien\"; DROP"));
    ASSERT_TRUE(Save(728));
    // The three rows put above plus the new entry 4. The row numbered -32768 was never shown, yet
    // the save must not drop it.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"728\"")), 4);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT clip_name FROM \"728\" WHERE entry_no = 2")).toString(),
              QStringLiteral("ONLY NAME"));
    // An untouched entry keeps its Null number; the blank cell shown for it is not written back as
    // an empty text.
    EXPECT_TRUE(gCustomerDb.Scalar(QStringLiteral("SELECT \"number\" IS NULL FROM \"728\" WHERE entry_no = 2"))
                    .toBool());
    // Of the 18 digits typed the first 14 are stored.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT \"number\" FROM \"728\" WHERE entry_no = 4")).toString(),
              QStringLiteral("12345678901234"));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT clip_name FROM \"728\" WHERE entry_no = 4")).toString(),
              QStringLiteral("O'Brien\"; DROP"));

    Load(728, 0);
    EXPECT_EQ(grid->TextMatrix(3, 2), QStringLiteral("ONLY NAME"));
    EXPECT_EQ(grid->TextMatrix(5, 2), QStringLiteral("O'Brien\"; DROP"));
    EXPECT_EQ(grid->TextMatrix(5, 1), QStringLiteral("12345678901234"));
    // Row 4 is entry 3, between two used entries: it stays blank, as the list is not closed up.
    EXPECT_EQ(grid->TextMatrix(4, 2), QString());
}

TEST_F(ClipRateTest, BlankClipSheetKeepsOneEmptyEntry)
{
    Exec(QStringLiteral("INSERT INTO \"728\" VALUES (0, '1', 'A')"));
    FlexGrid* grid = Open(728);
    ASSERT_NE(grid, nullptr);
    // Spaces alone count as blank, so with the name emptied too the sheet has no entry left. The
    // save then writes entry 0 with Null in both columns instead of leaving the old values or an
    // empty table.
    grid->SetTextMatrix(1, 1, QStringLiteral("  "));
    grid->SetTextMatrix(1, 2, QString());
    ASSERT_TRUE(Save(728));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"728\"")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"728\" WHERE entry_no = 0 AND \"number\" IS NULL "
                                   "AND clip_name IS NULL")),
              1);
    Load(728, 0);
    EXPECT_EQ(grid->TextMatrix(1, 1), QString());
    EXPECT_EQ(grid->TextMatrix(1, 2), QString());
}

TEST_F(ClipRateTest, ClipNameCutCountsDoubleByteCharacters)
{
    FlexGrid* grid = Open(728);
    ASSERT_NE(grid, nullptr);
    const LegacyCodePage before = ActiveLegacyCodePage();
    SetLegacyCodePage(LegacyCodePage::Cp949);
    const QString hangul(QChar(0xD55C));
    // Each of these characters takes two bytes in code page 949, so ten need 20 bytes; the eight
    // expected below fill 16.
    grid->SetTextMatrix(1, 2, hangul.repeated(10));
    const bool saved = Save(728);
    // The code page is shared state and a failed ASSERT leaves the test at once, so it is put back
    // before the result of the save is checked.
    SetLegacyCodePage(before);
    ASSERT_TRUE(saved);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT clip_name FROM \"728\" WHERE entry_no = 0")).toString(),
              hangul.repeated(8));
}

TEST_F(ClipRateTest, RatesPerTenant)
{
    // Both -32768 and Null stand for an unset value and load as blank, except in the fifth column,
    // where unset shows as 100.
    Exec(QStringLiteral("INSERT INTO \"729\" VALUES (0, 0, 10, 20, 30, 40, 90), (0, 1, -32768, NULL, 5, 6, -32768), "
                        "(1, 0, 1, 2, 3, 4, 5)"));
    FlexGrid* grid = Open(729);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->FixedRows(), 2);
    // Two heading rows and eight rates, so rate r is at row r + 2 and rate 7 at row 9.
    ASSERT_EQ(grid->Rows(), 10);
    EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("1"));
    EXPECT_EQ(grid->TextMatrix(2, 1), QStringLiteral("10"));
    EXPECT_EQ(grid->TextMatrix(2, 5), QStringLiteral("90"));
    EXPECT_EQ(grid->TextMatrix(3, 1), QString());
    EXPECT_EQ(grid->TextMatrix(3, 2), QString());
    EXPECT_EQ(grid->TextMatrix(3, 3), QStringLiteral("5"));
    EXPECT_EQ(grid->TextMatrix(3, 5), QStringLiteral("100"));
    EXPECT_EQ(grid->TextMatrix(4, 1), QString());  // a rate never set
    EXPECT_EQ(grid->TextMatrix(4, 5), QStringLiteral("100"));

    grid->SetTextMatrix(2, 5, QString());
    // The leading number is taken and the rest dropped, so 25 is stored.
    grid->SetTextMatrix(2, 2, QStringLiteral("25 units"));
    grid->SetTextMatrix(2, 3, QStringLiteral("70000"));  // too large: left unset
    ASSERT_TRUE(Save(729, 0));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"729\" WHERE tenant_no = 0")), 2);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"729\" WHERE tenant_no = 1")), 1);
    // Count gives back the first value of the query, so here it reads a stored rate rather than a
    // number of rows. Saving tenant 0 must leave the row of tenant 1 as it was.
    EXPECT_EQ(Count(QStringLiteral("SELECT value_5 FROM \"729\" WHERE tenant_no = 1")), 5);
    EXPECT_EQ(Count(QStringLiteral("SELECT value_2 FROM \"729\" WHERE tenant_no = 0 AND rate = 0")), 25);
    EXPECT_EQ(Count(QStringLiteral("SELECT value_3 IS NULL FROM \"729\" WHERE tenant_no = 0 AND rate = 0")), 1);
    // A rate never set and left as loaded gets no row.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"729\" WHERE tenant_no = 0 AND rate = 7")), 0);

    Load(729, 0);
    EXPECT_EQ(grid->TextMatrix(2, 5), QStringLiteral("100"));  // emptied: back as 100
    EXPECT_EQ(grid->TextMatrix(2, 2), QStringLiteral("25"));
    EXPECT_EQ(grid->TextMatrix(9, 1), QString());
    // The same grid is refilled for the other tenant, whose fourth value is 4.
    Load(729, 1);
    EXPECT_EQ(grid->TextMatrix(2, 4), QStringLiteral("4"));
}

}  // namespace
}  // namespace tlm::test
