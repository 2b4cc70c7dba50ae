// Rows read in table order, put in a query's ORDER BY order in memory: the same order SQLite
// gives, across the storage classes and for rows equal in every ordered column.

#include "print/TableOrder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

namespace tlm {
namespace {

// A scratch database for table t, and the tags (column 2) of its rows in the two orders.
class TableOrderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("order.db"))));
    }

    // The tags in the order "SELECT * FROM t ORDER BY <by>, rowid" gives.
    QStringList QueryOrder(const QString& by)
    {
        Recordset sorted = db.OpenQuery(QStringLiteral("SELECT * FROM t ORDER BY %1, rowid").arg(by));
        QStringList tags;
        for (sorted.MoveFirst(); !sorted.Eof(); sorted.MoveNext())
            tags << sorted.Text(2);
        return tags;
    }

    // The tags of rows (t read in table order) in the order RowsInOrderOf puts them.
    static QStringList InMemoryOrder(Recordset& rows, const QVector<int>& columns)
    {
        QStringList tags;
        for (const int row : RowsInOrderOf(rows, columns)) {
            rows.SetAbsolutePosition(row);
            tags << rows.Text(2);
        }
        return tags;
    }

    QTemporaryDir dir;
    Database db;
};

TEST_F(TableOrderTest, SameOrderAsTheQueryAcrossStorageClasses)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (a, b, tag TEXT)")));
    const QVariant null;
    const QVariantList firsts{5, 2.5, null, QStringLiteral("10"), QStringLiteral("9"), QByteArray("\x01"),
                              -3, 2, 2.0, QStringLiteral(u"\u00E9"), QStringLiteral(u"\U0001F600"),
                              QStringLiteral(u"\uFFFD"), QByteArray(""), 9007199254740993LL, 9.007199254740992e15,
                              2, 5, null};
    const QVariantList seconds{1, 0, 3, null, 2, 1, 7, 2, 1, 0, 0, 0, 0, 0, 0, 2, 1, null};
    for (int i = 0; i < firsts.size(); ++i)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {firsts[i], seconds[i], QString::number(i)}));

    Recordset rows = db.OpenQuery(QStringLiteral("SELECT * FROM t"));
    ASSERT_EQ(rows.RecordCount(), firsts.size());
    for (const QVector<int>& columns : {QVector<int>{0, 1}, QVector<int>{1, 0}, QVector<int>{0}, QVector<int>{1}}) {
        QStringList names;
        for (int c : columns)
            names << rows.FieldName(c);
        EXPECT_EQ(InMemoryOrder(rows, columns), QueryOrder(names.join(QLatin1Char(','))))
            << names.join(QLatin1Char(',')).toStdString();
    }

    EXPECT_TRUE(RowsInOrderOf(rows, {0, 3}).isEmpty());
    EXPECT_TRUE(RowsInOrderOf(rows, {-1}).isEmpty());
}

// Keys that are all whole numbers: out of order, rows equal in every column, numbers past
// what a double holds exactly and the ends of 64 bits.
TEST_F(TableOrderTest, WholeNumberKeysInTheQueryOrder)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER, tag TEXT)")));
    const QList<qint64> firsts{7, 3, 7, -2, 3, 9007199254740993LL, 9007199254740992LL, 0,
                               std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 3, 7};
    const QList<qint64> seconds{1, 2, 0, 5, 2, 0, 0, -1, 0, 0, 1, 1};
    for (int i = 0; i < firsts.size(); ++i)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {firsts[i], seconds[i], QString::number(i)}));

    Recordset rows = db.OpenQuery(QStringLiteral("SELECT * FROM t"));
    for (const QVector<int>& columns : {QVector<int>{0, 1}, QVector<int>{1, 0}, QVector<int>{0}, QVector<int>{1}}) {
        QStringList names;
        for (int c : columns)
            names << rows.FieldName(c);
        const QString by = names.join(QLatin1Char(','));
        EXPECT_EQ(InMemoryOrder(rows, columns), QueryOrder(by)) << qPrintable(by);
    }
}

}  // namespace
}  // namespace tlm
