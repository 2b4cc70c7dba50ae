#pragma once
// Makes the commit of a transaction that adds a row to a table fail, while every write
// inside it succeeds: the row added leaves a deferred foreign-key violation, which SQLite
// reports only at COMMIT. For the tests of what a save does when its commit fails.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QString>

namespace tlm::test {

inline void FailCommitsThatAddTo(Database& db, const QString& table)
{
    for (const char* sql : {"PRAGMA foreign_keys = ON",
                            "CREATE TABLE commit_guard_parent (id INTEGER PRIMARY KEY)",
                            "CREATE TABLE commit_guard_child (id INTEGER REFERENCES commit_guard_parent (id) "
                            "DEFERRABLE INITIALLY DEFERRED)"})
        ASSERT_TRUE(db.Execute(QString::fromLatin1(sql))) << qPrintable(db.LastError());
    ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TRIGGER commit_guard AFTER INSERT ON %1 "
                                          "BEGIN INSERT INTO commit_guard_child VALUES (1); END")
                               .arg(Database::QuoteIdentifier(table))))
        << qPrintable(db.LastError());
}

// Lets the commits of that table succeed again.
inline void LetCommitsThrough(Database& db)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("DROP TRIGGER commit_guard"))) << qPrintable(db.LastError());
}

}  // namespace tlm::test
