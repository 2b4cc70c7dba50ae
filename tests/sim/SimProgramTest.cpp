// The simulator as a program: how it ends, and how it refuses a bad command line.

#include "support/SimProcess.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace tlm::test {
namespace {

// Runs the simulator as a child process and judges it from outside, by its output, its exit code
// and the way it ends. Each test gets a fresh customer file in a temporary directory that is
// removed with the fixture. The tests of a regular end first wait until the simulator reports that
// it is ready, then close its input or send a signal; the refusal test expects it to end by
// itself.
class SimProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = SimProcess::MakeCustomerFile(m_dir.path());
        ASSERT_FALSE(m_db.isEmpty());
    }

    // Starts the simulator on free ports and waits for READY.
    void StartReady(QProcess& sim)
    {
        sim.start(SimProcess::Program(), {"--db", m_db, "--listen", "127.0.0.1:0", "--takeover-port", "0",
                                          "--file-port", "0"});
        ASSERT_TRUE(sim.waitForStarted(5000));
        QByteArray out;
        // Output may arrive in pieces, so it is gathered until the whole line is there; a wait
        // that times out ends the loop.
        while (!out.contains("READY\n") && sim.waitForReadyRead(10000))
            out += sim.readAllStandardOutput();
        ASSERT_TRUE(out.contains("READY\n")) << out.constData();
        EXPECT_TRUE(out.startsWith("PORT main ")) << out.constData();
    }

    QTemporaryDir m_dir;
    QString m_db;
};

TEST_F(SimProgramTest, EndsWhenItsInputCloses)
{
    QProcess sim;
    StartReady(sim);
    sim.closeWriteChannel();
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

TEST_F(SimProgramTest, EndsOnSigterm)
{
    QProcess sim;
    StartReady(sim);
    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(5000));
    // An unhandled SIGTERM would count as a crash exit, so this shows that the simulator catches
    // it.
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
}

// Exit code 2 stands for a command line that is refused, 1 for a file or device that can't be
// used.
TEST_F(SimProgramTest, RefusesWhatItCannotRunWith)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    const QString missing = m_dir.filePath("none.tlm");
    const QString text = m_dir.filePath("text.tlm");
    {
        // The inner scope closes the file, which writes out its bytes before the simulator opens
        // it.
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(2048, 'x'));
    }
    for (const Case& c : {Case{{"--db", m_db, "--fault", "melt"}, 2, "bad fault"},
                          Case{{"--listen", "127.0.0.1:0"}, 2, "--db"},
                          Case{{"--db", missing}, 1, "not found"},
                          Case{{"--db", text}, 1, "can't read"},
                          Case{{"--db", m_db, "--serial", m_dir.filePath("no-such-pty")}, 1, "can't open"}}) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        QProcess sim;
        sim.start(SimProcess::Program(), c.args);
        ASSERT_TRUE(sim.waitForFinished(10000));
        EXPECT_EQ(sim.exitCode(), c.exitCode);
        EXPECT_TRUE(sim.readAllStandardError().contains(c.says));
        EXPECT_FALSE(sim.readAllStandardOutput().contains("READY"));
    }
}

}  // namespace
}  // namespace tlm::test
