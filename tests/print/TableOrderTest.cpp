// Rows read in table order, put in a query's ORDER BY order in memory: the same order SQLite
// gives, across the storage classes and for rows equal in every ordered column.

#include "print/TableOrder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

namespace tlm {
namespace {

TEST(TableOrderTest, SameOrderAsTheQueryAcrossStorageClasses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("order.db"))));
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
        Recordset sorted = db.OpenQuery(QStringLiteral("SELECT * FROM t ORDER BY %1, rowid").arg(names.join(QLatin1Char(','))));
        QStringList expected;
        for (sorted.MoveFirst(); !sorted.Eof(); sorted.MoveNext())
            expected << sorted.Text(2);
        QStringList actual;
        for (const int row : RowsInOrderOf(rows, columns)) {
            rows.SetAbsolutePosition(row);
            actual << rows.Text(2);
        }
        EXPECT_EQ(actual, expected) << names.join(QLatin1Char(',')).toStdString();
    }

    EXPECT_TRUE(RowsInOrderOf(rows, {0, 3}).isEmpty());
    EXPECT_TRUE(RowsInOrderOf(rows, {-1}).isEmpty());
}

// Keys that are all whole numbers: out of order, rows equal in every column, numbers past
// what a double holds exactly and the ends of 64 bits.
TEST(TableOrderTest, WholeNumberKeysInTheQueryOrder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("whole.db"))));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (a INTEGER, b INTEGER, tag TEXT)")));
    const QList<qint64> firsts{7, 3, 7, -2, 3, 9007199254740993LL, 9007199254740992LL, 0,
                               std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), 3, 7};
    const QList<qint64> seconds{1, 2, 0, 5, 2, 0, 0, -1, 0, 0, 1, 1};
    for (int i = 0; i < firsts.size(); ++i)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?, ?, ?)"), {firsts[i], seconds[i], QString::number(i)}));

    Recordset rows = db.OpenQuery(QStringLiteral("SELECT * FROM t"));
    for (const QString& by : {QStringLiteral("a, b"), QStringLiteral("b, a"), QStringLiteral("a"), QStringLiteral("b")}) {
        QVector<int> columns;
        for (const QString& name : by.split(QStringLiteral(", ")))
            columns << rows.FieldIndex(name);
        Recordset sorted = db.OpenQuery(QStringLiteral("SELECT * FROM t ORDER BY %1, rowid").arg(by));
        QStringList expected;
        for (; !sorted.Eof(); sorted.MoveNext())
            expected << sorted.Text(2);
        QStringList actual;
        for (const int row : RowsInOrderOf(rows, columns)) {
            rows.SetAbsolutePosition(row);
            actual << rows.Text(2);
        }
        EXPECT_EQ(actual, expected) << qPrintable(by);
    }
}

}  // namespace
}  // namespace tlm
