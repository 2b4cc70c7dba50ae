#pragma once
// A save cut short: a customer file left with a hot journal, as a program killed inside a
// save leaves it.

#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QString>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

namespace tlm::test {

// A child process opens the file as the program does, starts a save's transaction, rewrites
// the numbering plan and the header, and is killed before it commits. Its cache holds one
// page, so the uncommitted pages reach the file itself: only the journal beside it can
// bring the last saved state back.
inline void KillInsideASave(const QString& path)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Database db;
        bool ok = db.Open(path) && db.Execute(QStringLiteral("PRAGMA cache_size = 1")) &&
                  db.BeginTransaction() && db.Execute(QStringLiteral("DELETE FROM \"724\"")) &&
                  db.Execute(QStringLiteral("UPDATE db_info SET major = 250"));
        for (int port = 0; ok && port < 3000; ++port)
            ok = db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 1, ?, '')"),
                            {port, QString(40, QLatin1Char('x'))});
        if (ok)
            ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save did not run";
}

}  // namespace tlm::test
