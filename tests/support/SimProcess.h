#pragma once
// Runs the simulated telephone system (tlm-sim) for a test or a benchmark: on free
// loopback ports, or on one end of a socat pty pair whose other end the tool opens. Start
// waits (bounded) until the simulator says READY; Stop, or the destructor, ends the
// simulator and socat.
//
//   tlm::test::SimProcess sim;
//   ASSERT_TRUE(sim.Start(SimProcess::MakeCustomerFile(dir), {"--passcode", "1234"})) << sim.LastError();
//   ... link the tool to 127.0.0.1:sim.Port() (take-over sim.TakeoverPort(), files sim.FilePort())
//
//   ASSERT_TRUE(sim.StartSerial(file, {"--generation", "new"})) << sim.LastError();
//   ... open sim.ToolDevice() as the tool's serial port
//
// Header only (tests and benchmarks include it); needs TLM_BIN_DIR and TLM_DATA_DIR.

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <memory>
#include <sys/prctl.h>

namespace tlm::test {

class SimProcess {
public:
    SimProcess();
    ~SimProcess();
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;

    // A customer file for the simulator to serve: a copy of the built template, written to
    // folder/name. Empty when the copy fails.
    static QString MakeCustomerFile(const QString& folder, const QString& name = QStringLiteral("system.tlm"));
    // The simulator program.
    static QString Program();

    // TCP on free loopback ports (main, take-over, program files); extraArgs are further
    // options (--fault, --passcode, ...). False with LastError() when it did not come up.
    bool Start(const QString& dbPath, const QStringList& extraArgs = {});
    // A socat pty pair, the simulator on one end (--serial); the tool opens ToolDevice().
    // Add "--listen", "127.0.0.1:0" to extraArgs to have the TCP ports as well.
    bool StartSerial(const QString& dbPath, const QStringList& extraArgs = {});
    void Stop();
    bool IsRunning() const;

    quint16 Port() const { return m_port; }
    quint16 TakeoverPort() const { return m_takeoverPort; }
    quint16 FilePort() const { return m_filePort; }
    // The tool's end of the pty pair (a path that stays valid while the pair runs).
    QString ToolDevice() const { return m_toolDevice; }

    // The simulator's trace (standard error) so far; the trace is on unless SetVerbose(false)
    // was called before Start.
    QString Log() const;
    void SetVerbose(bool verbose) { m_verbose = verbose; }
    QString LastError() const { return m_error; }

private:
    bool Launch(const QStringList& args);
    bool StartPtyPair();
    // The folder of the pty pair's links and the trace: not under /dev, where Qt's serial
    // port names a device without its folder.
    static QString FolderTemplate()
    {
        const QString temp = QDir::tempPath();
        return (temp.startsWith(QLatin1String("/dev/")) ? QStringLiteral("/tmp") : temp) + QStringLiteral("/tlm-sim-XXXXXX");
    }

    QTemporaryDir m_dir{FolderTemplate()};
    std::unique_ptr<QProcess> m_sim;
    std::unique_ptr<QProcess> m_socat;
    quint16 m_port = 0;
    quint16 m_takeoverPort = 0;
    quint16 m_filePort = 0;
    QString m_toolDevice;
    bool m_verbose = true;
    QString m_error;
};

namespace sim_process_detail {
inline constexpr int kStartTimeoutMs = 15000;
inline constexpr int kStopTimeoutMs = 3000;

// Ends a process: the simulator by closing its standard input, others by SIGTERM; SIGKILL
// when that does not end it.
inline void EndProcess(std::unique_ptr<QProcess>& process, bool endsWithInput)
{
    if (!process)
        return;
    if (process->state() != QProcess::NotRunning) {
        if (endsWithInput)
            process->closeWriteChannel();
        else
            process->terminate();
        if (!process->waitForFinished(sim_process_detail::kStopTimeoutMs)) {
            process->terminate();
            if (!process->waitForFinished(sim_process_detail::kStopTimeoutMs)) {
                process->kill();
                process->waitForFinished(sim_process_detail::kStopTimeoutMs);
            }
        }
    }
    process.reset();
}
// A child that ends with the test: should the test process die, the child gets sig.
inline void EndWithParent(QProcess& process, int sig)
{
    process.setChildProcessModifier([sig]() { ::prctl(PR_SET_PDEATHSIG, sig); });
}
}  // namespace sim_process_detail

inline SimProcess::SimProcess() = default;

inline SimProcess::~SimProcess()
{
    Stop();
}

inline QString SimProcess::Program()
{
    return QStringLiteral(TLM_BIN_DIR "/tlm-sim");
}

inline QString SimProcess::MakeCustomerFile(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QFile::remove(path);
    if (!QFile::copy(QStringLiteral(TLM_DATA_DIR "/TLMK70P.mdb"), path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

inline bool SimProcess::Start(const QString& dbPath, const QStringList& extraArgs)
{
    Stop();
    QStringList args{QStringLiteral("--db"), dbPath, QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                     QStringLiteral("--takeover-port"), QStringLiteral("0"), QStringLiteral("--file-port"),
                     QStringLiteral("0")};
    return Launch(args + extraArgs);
}

inline bool SimProcess::StartSerial(const QString& dbPath, const QStringList& extraArgs)
{
    Stop();
    if (!StartPtyPair())
        return false;
    QStringList args{QStringLiteral("--db"), dbPath, QStringLiteral("--serial"), m_dir.filePath(QStringLiteral("sim-end"))};
    if (extraArgs.contains(QStringLiteral("--listen"))) {
        args << QStringLiteral("--takeover-port") << QStringLiteral("0") << QStringLiteral("--file-port")
             << QStringLiteral("0");
    }
    return Launch(args + extraArgs);
}

inline bool SimProcess::StartPtyPair()
{
    const QString tool = m_dir.filePath(QStringLiteral("tool-end"));
    const QString sim = m_dir.filePath(QStringLiteral("sim-end"));
    m_socat = std::make_unique<QProcess>();
    m_socat->setStandardOutputFile(QProcess::nullDevice());
    m_socat->setStandardErrorFile(QProcess::nullDevice());
    sim_process_detail::EndWithParent(*m_socat, SIGTERM);
    m_socat->start(QStringLiteral("socat"),
                   {QStringLiteral("pty,raw,echo=0,link=") + tool, QStringLiteral("pty,raw,echo=0,link=") + sim});
    if (!m_socat->waitForStarted(sim_process_detail::kStartTimeoutMs)) {
        m_error = QStringLiteral("socat did not start: ") + m_socat->errorString();
        m_socat.reset();
        return false;
    }
    QDeadlineTimer deadline(sim_process_detail::kStartTimeoutMs);
    while (!(QFileInfo::exists(tool) && QFileInfo::exists(sim))) {
        if (deadline.hasExpired() || m_socat->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("socat made no pty pair");
            sim_process_detail::EndProcess(m_socat, false);
            return false;
        }
        QThread::msleep(10);
    }
    m_toolDevice = tool;
    return true;
}

inline bool SimProcess::Launch(const QStringList& args)
{
    m_error.clear();
    m_port = m_takeoverPort = m_filePort = 0;
    m_sim = std::make_unique<QProcess>();
    m_sim->setStandardErrorFile(m_dir.filePath(QStringLiteral("sim.log")));
    sim_process_detail::EndWithParent(*m_sim, SIGTERM);
    m_sim->start(Program(), m_verbose ? args + QStringList{QStringLiteral("--verbose")} : args);
    if (!m_sim->waitForStarted(sim_process_detail::kStartTimeoutMs)) {
        m_error = QStringLiteral("%1 did not start: %2").arg(Program(), m_sim->errorString());
        Stop();
        return false;
    }
    QDeadlineTimer deadline(sim_process_detail::kStartTimeoutMs);
    QByteArray pending;
    while (!deadline.hasExpired()) {
        if (!m_sim->canReadLine() && !m_sim->waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())))) {
            if (m_sim->state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (m_sim->canReadLine()) {
            const QByteArray line = m_sim->readLine().trimmed();
            const QList<QByteArray> words = line.split(' ');
            if (line == "READY")
                return true;
            if (words.size() == 3 && words[0] == "PORT") {
                const quint16 port = quint16(words[2].toUInt());
                if (words[1] == "main")
                    m_port = port;
                else if (words[1] == "takeover")
                    m_takeoverPort = port;
                else if (words[1] == "file")
                    m_filePort = port;
            }
        }
    }
    m_error = QStringLiteral("the simulator did not become ready: ") + Log();
    Stop();
    return false;
}

inline void SimProcess::Stop()
{
    sim_process_detail::EndProcess(m_sim, true);
    sim_process_detail::EndProcess(m_socat, false);
    m_toolDevice.clear();
}

inline bool SimProcess::IsRunning() const
{
    return m_sim && m_sim->state() == QProcess::Running;
}

inline QString SimProcess::Log() const
{
    QFile file(m_dir.filePath(QStringLiteral("sim.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll());
}

}  // namespace tlm::test
