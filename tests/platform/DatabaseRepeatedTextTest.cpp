// A recordset reads texts that repeat down a column (equal, nearly equal, non-ASCII, empty)
// as stored, and a change to one row leaves the equal texts of the others as they were.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using tlm::Database;
using tlm::Recordset;

TEST(DatabaseRepeatedTextTest, RepeatedTextsReadAsStoredAndChangeAlone)
{
    // Declared before db so that the database is closed before its directory is removed.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Database db;
    ASSERT_TRUE(db.Create(dir.filePath(QStringLiteral("repeat.mdb"))));
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE t (s)")));
    // Neighbours are chosen to be easily confused: "abd" has the length of "abc" and differs in
    // its last character, "ab" is a prefix of both. The column has no declared type, so the number
    // 12 and the text "12" stay different values.
    const QList<QVariant> stored{QStringLiteral("abc"), QStringLiteral("abc"), QStringLiteral("abd"),
                                 QStringLiteral("ab"),  QStringLiteral("\u00e9t\u00e9"),
                                 QStringLiteral("\u00e9t\u00e9"), QString(""), QString(""),
                                 QVariant(),            QStringLiteral("ab"), 12,
                                 QStringLiteral("12"),  QStringLiteral("abc")};
    for (const QVariant& value : stored)
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO t VALUES (?)"), {value}));

    Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(rs.IsOpen());
    ASSERT_EQ(rs.RecordCount(), stored.size());
    int i = 0;
    // i moves with the recordset, so each row is compared with the value inserted at the same
    // position.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rs.Value(0), stored.at(i));
        // An invalid QVariant is stored as Null; the two empty texts must not read as Null.
        EXPECT_EQ(rs.IsNull(0), !stored.at(i).isValid());
    }

    rs.MoveFirst();
    ASSERT_TRUE(rs.Edit());
    // Only the first row changes. The second and the last row hold an equal "abc" and are checked
    // next, the last one being far from its equals.
    ASSERT_TRUE(rs.SetValue(0, QStringLiteral("xyz")));
    ASSERT_TRUE(rs.Update());
    rs.MoveNext();
    EXPECT_EQ(rs.Text(0), QStringLiteral("abc"));
    rs.MoveLast();
    EXPECT_EQ(rs.Text(0), QStringLiteral("abc"));
    rs.MoveFirst();
    EXPECT_EQ(rs.Text(0), QStringLiteral("xyz"));
}
