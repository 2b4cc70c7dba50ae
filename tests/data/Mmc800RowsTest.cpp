// The installed rows of MMC 800-809: a new file's access list (table 802) names every
// three-digit MMC of the tree below 800, granted to no tenant; the option record has a
// column for every row of its layout; and the captions the print file reads by number are
// there.

#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace tlm {
namespace {

// Checks installed rows by reading queries as lists of text: Column runs the SQL, and the tests
// compare the rows it returns, or their number, with what the reference database holds. The
// fixture opens that database as m_db before each test; the template files are opened as
// immutable, so a run leaves them as they were.
class Mmc800RowsTest : public ReferenceRowsFixture {
protected:
    // Joins the cells of each row with commas, so an access row of MMC 100 reads "100,0,0". A
    // recordset that is not open gives the same empty list as a query without rows, so callers
    // check sizes too.
    static QStringList Column(Database& db, const QString& sql)
    {
        QStringList values;
        Recordset rs = db.OpenQuery(sql);
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Text(i);
            values << cells.join(QLatin1Char(','));
        }
        return values;
    }
};

TEST_F(Mmc800RowsTest, NewFilesListEveryTreeMmcBelow800ForNoTenant)
{
    QStringList expected;
    for (const QString& mmc : Column(m_db, QStringLiteral("SELECT DISTINCT mmc_no FROM TREE_TEXT WHERE mmc_no "
                                                          "BETWEEN 100 AND 799 ORDER BY mmc_no")))
        expected << mmc + QStringLiteral(",0,0");
    // Keeps two empty lists from passing as equal further down.
    ASSERT_GT(expected.size(), 100);
    for (const char* file : {"TLMK70P.mdb", "TLMK70P_org.mdb"}) {
        Database tmpl;
        ASSERT_TRUE(tmpl.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/") + QLatin1String(file)));
        // The cast sorts by number even where the column holds text, matching the expected order.
        EXPECT_EQ(Column(tmpl, QStringLiteral("SELECT mmc_no, tenant1, tenant2 FROM \"802\" ORDER BY CAST(mmc_no AS "
                                              "INTEGER)")),
                  expected)
            << file;
    }
}

TEST_F(Mmc800RowsTest, OptionRecordHasAColumnPerLayoutRow)
{
    const QStringList rows = Column(m_db, QStringLiteral("SELECT rows FROM sheet_draw WHERE mmc_no = 805"));
    ASSERT_EQ(rows.size(), 1);
    for (const char* file : {"TLMK70P.mdb", "TLMK70P_org.mdb"}) {
        Database tmpl;
        ASSERT_TRUE(tmpl.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/") + QLatin1String(file)));
        // The layout counts one row more than the table has columns: 30 rows need 29 columns.
        EXPECT_EQ(tmpl.ColumnNames(QStringLiteral("805")).size(), rows.first().toInt() - 1) << file;
    }
}

TEST_F(Mmc800RowsTest, CaptionsThePrintReadsByNumberAreThere)
{
    const struct {
        int mmc;
        QList<int> ids;
    } cases[] = {
        {805, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25, 26, 37, 38, 39, 40, 53, 54, 55, 131, 147,
               148, 149, 150, 151, 152, 153}},
        {807, {13, 23, 24, 33, 40, 47}},
        {8071, {16, 29, 30, 39, 40, 47}},
        {808, {2, 3}},
    };
    for (const auto& c : cases) {
        // A missing, Null or empty caption counts 0 and a duplicate at least 2, so only exactly
        // one filled row passes.
        for (int id : c.ids)
            EXPECT_EQ(Column(m_db, QStringLiteral("SELECT caption_text FROM mmc_text WHERE mmc_no = %1 AND text_id = %2 "
                                                  "AND caption_text <> ''")
                                       .arg(c.mmc)
                                       .arg(id))
                          .size(),
                      1)
                << c.mmc << " caption " << id;
    }
}

}  // namespace
}  // namespace tlm
