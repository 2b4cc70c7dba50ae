// The settings of the station groups of type 2 (607): the groups come from 601 (6011 on
// kinds 17 and 18), the settings load by the destination's kind, and a save replaces the
// rows of the groups listed.

#include "mmc/TablesSheetFixture.h"

#include "core/mduLogic.h"

namespace tlm::test {
namespace {

class Mmc600SettingsTest : public TablesSheetFixture {
protected:
    void SetUp() override
    {
        TablesSheetFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        TreeOf({607}, 5);
        for (int table : {601, 607, 724})
            Exec(QStringLiteral("DELETE FROM \"%1\"").arg(table));
        // Groups 2 (type 2), 3 (type 1) and 5 (type 2) of tenant 1 on kind 30 (base 672).
        Exec(QStringLiteral("INSERT INTO \"724\" VALUES (674, 102, '674', NULL), (675, 102, '675', NULL), "
                            "(677, 102, '677', NULL), (3, 1, '203', NULL), (6, 1, NULL, '306')"));
        for (const auto& [group, type] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{5, 2}})
            Exec(QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type) VALUES (0, ?, ?)"), {group, type});
    }

    static QStringList Row(const FlexGrid& grid, int row, int first, int last)
    {
        QStringList cells;
        for (int c = first; c <= last; ++c)
            cells << grid.TextMatrix(row, c);
        return cells;
    }
};

TEST_F(Mmc600SettingsTest, EmptyCellsStoreTheirFixedValues)
{
    gSystemKind = 12;
    gDbVersion = 212;
    gCountryId = 2;
    Exec(QStringLiteral("UPDATE \"724\" SET port_no = port_no - 672 + 182 WHERE device = 102"));
    FlexGrid* grid = Open(607);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 2);
    EXPECT_EQ(Row(*grid, grid->FixedRows(), 0, 1), (QStringList{"2", "674"}));
    for (int c = 2; c <= 22; ++c)
        grid->SetTextMatrix(grid->FixedRows(), c, QString());
    ASSERT_TRUE(Save(607));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"607\" WHERE grp_no = 2")),
              QStringList{"0,2,61,62,99,255,-32768,0,10,10,10,0,0,-32768,0,255,255,0,255,255,255,255,0"});
}

TEST_F(Mmc600SettingsTest, StoredSettingsShowByKindAndAnUnchangedSaveKeepsThem)
{
    struct Case {
        int kind;
        int value;
        QString shown;
    };
    const Case cases[] = {{6, 8, "P09"}, {6, 9, "P10"}, {2, 5, "677"}, {1, 3, "203"}, {1, 6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.value);
        Exec(QStringLiteral("DELETE FROM \"607\""));
        Exec(QStringLiteral("INSERT INTO \"607\" VALUES (0, 2, 255, 255, 4, 10, ?, ?, 1, 2, 3, 255, 2, 6, 0, 8, 30, "
                            "1, 9, 0, 1, 255, 255)"),
             {c.value, c.kind});
        Exec(QStringLiteral("INSERT INTO \"607\" VALUES (1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
                            "1, 1)"));
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        EXPECT_EQ(Row(*grid, r, 2, 7).mid(0, 4), (QStringList{"61", "62", "4", "*"}));
        EXPECT_EQ(grid->TextMatrix(r, 7), c.shown);
        EXPECT_EQ(grid->TextMatrix(r, 11), "On");           // unset: item 21
        EXPECT_EQ(grid->TextMatrix(r, 13), GetLangText(10000));  // port 6 has no number in tenant 1
        EXPECT_EQ(grid->TextMatrix(r, 21), "Off");          // unset: item 20
        ASSERT_TRUE(Save(607));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"607\" WHERE tenant_no = 0 AND grp_no = 2")).value(0),
                  QStringLiteral("0,2,255,255,4,10,%1,%2,1,2,3,255,2,6,0,8,30,1,9,0,1,255,255").arg(c.value).arg(c.kind));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"607\" WHERE tenant_no = 1")), 1);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

}  // namespace
}  // namespace tlm::test
