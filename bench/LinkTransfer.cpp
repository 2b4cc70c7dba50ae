// A whole-table request of many blocks from the simulated system (tlm-sim): the numbering
// plan of 672 ports, records of 10 bytes, 7 to a block, so the reply is 96 blocks that the
// tool acknowledges after every 24th and after the last.
//
// 1. Over loopback TCP: the tool's RequestMsg against a bare client (a blocking POSIX
//    socket) doing the same request and acknowledgement exchanges with the same simulator:
//    the protocol's floor. RequestMsg also decodes the reply into the customer file, as the
//    technician waits for it: the headline ratio takes the request with its decoding. The
//    decoder alone (the whole reply decoded at once after the request) is timed too, and
//    the difference shown beside it; RequestMsg decodes most of the reply while the system
//    sends it, so the difference is less than the link's own share.
// 2. Over a pty pair as a direct serial line, the simulator on one end (--pty) pacing the
//    line to 19200 baud (--line-rate) in both directions: the request time against the time
//    the bytes that crossed the line (the simulator's raw dumps of both directions,
//    --line-dump) take at that rate, the useful data rate, and the bytes per data byte.
//
// Usage: bench_LinkTransfer [tcp-runs] [serial-runs]   (default 100 and 3)

#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/ReferenceDatabases.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkSettings.h"
#include "platform/Database.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <functional>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {

constexpr std::uint8_t kMsgId = 118;  // the numbering plan, MMC 724
constexpr int kRecords = 672;
constexpr int kRecordLength = 10;
constexpr int kDataBytes = kRecords * kRecordLength;
constexpr int kBlocks = (kDataBytes + 69) / 70;
constexpr int kBaud = 19200;
constexpr int kStartTimeoutMs = 15000;

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_LinkTransfer: %s %s\n", what, qPrintable(detail));
    return false;
}

// ---- Files --------------------------------------------------------------------------------

// The system's customer file: the template with every port numbered.
bool PrepareSystemFile(const QString& path)
{
    if (tlm::test::SimProcess::MakeCustomerFile(QFileInfo(path).path(), QFileInfo(path).fileName()).isEmpty())
        return Fail("cannot copy the template to", path);
    Database db;
    if (!db.Open(path) || !db.BeginTransaction())
        return Fail("cannot open", path);
    const QString insert = QStringLiteral(
        "INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)");
    for (int port = 0; port < kRecords; ++port) {
        if (!db.Execute(insert, {port, 1 + port % 2, QString::number(2000 + port), QString::number(3000 + port)}))
            return Fail("cannot number the ports", db.LastError());
    }
    return db.Commit() || Fail("cannot commit", db.LastError());
}

// ---- The tool ------------------------------------------------------------------------------

QStringList gBoxes;

int ToolRowCount()
{
    return gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"724\"")).toInt();
}

// One request through RequestMsg; false when it did not end well with every data byte.
bool ToolRequest()
{
    gRxBuffer.clear();
    RequestMsg(kMsgId, SUB_NONE, QString());
    if (gLinkState != LINK_STATE_OK || gRxBuffer.size() != kDataBytes)
        return Fail("the tool's request failed:",
                    QStringLiteral("state %1, %2 data bytes %3")
                        .arg(gLinkState)
                        .arg(gRxBuffer.size())
                        .arg(gBoxes.join(QLatin1Char('|'))));
    return true;
}

// ---- The bare TCP client -------------------------------------------------------------------

// ---- Processes of the serial line ----------------------------------------------------------

void EndWithParent(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void EndProcess(QProcess& process, bool closeInput)
{
    if (process.state() == QProcess::NotRunning)
        return;
    if (closeInput)
        process.closeWriteChannel();
    else
        process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The simulator on a pty pair of its own, pacing its line to kBaud and dumping the bytes
// that cross it raw, each direction to its own file.
class PacedLine {
public:
    explicit PacedLine(const QString& folder) : m_folder(folder) {}
    ~PacedLine() { EndProcess(m_sim, true); }

    bool Start(const QString& systemFile, const QString& generation)
    {
        m_sim.setStandardErrorFile(m_folder + QStringLiteral("/sim.log"));
        EndWithParent(m_sim);
        m_sim.start(tlm::test::SimProcess::Program(),
                    {QStringLiteral("--db"), systemFile, QStringLiteral("--pty"), ToolDevice(), QStringLiteral("--line-dump"),
                     m_folder, QStringLiteral("--generation"), generation, QStringLiteral("--line-rate"),
                     QString::number(kBaud)});
        if (!m_sim.waitForStarted(kStartTimeoutMs))
            return Fail("the simulator did not start:", m_sim.errorString());
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kStartTimeoutMs) {
            if (m_sim.canReadLine()) {
                if (m_sim.readLine().trimmed() == "READY")
                    return true;
                continue;
            }
            if (m_sim.state() == QProcess::NotRunning)
                break;
            m_sim.waitForReadyRead(100);
        }
        return Fail("the simulator did not become ready");
    }

    QString ToolDevice() const { return m_folder + QStringLiteral("/tool-end"); }
    QString ToolToSystemDump() const { return m_folder + QStringLiteral("/tool-to-system.raw"); }
    QString SystemToToolDump() const { return m_folder + QStringLiteral("/system-to-tool.raw"); }

private:
    QString m_folder;
    QProcess m_sim;
};

struct SerialFigures {
    double seconds = 0;
    double toolBytes = 0;    // tool to system, per request
    double systemBytes = 0;  // system to tool, per request
};

bool MeasureSerial(const QString& systemFile, const QString& generation, int runs, SerialFigures* figures)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail("no temporary folder");
    PacedLine line(folder.path());
    if (!line.Start(systemFile, generation))
        return false;
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), SerialDeviceSettingName(1),
                  line.ToolDevice());
    gLinkKind = 0;
    gComPort = 1;
    gBaudRate = kBaud;
    gNewProtocol = generation == QLatin1String("new");
    gFirstReply = false;
    QString error;
    if (!LinkPort::Instance().OpenSerial(1, kBaud, &error))
        return Fail("cannot open the tool's end:", error);
    bool ok = ToolRequest();  // warm-up, and the simulator's file read once
    // The simulator writes its dumps once its line waits; give it a moment.
    QThread::msleep(200);
    const qint64 toolBefore = QFileInfo(line.ToolToSystemDump()).size();
    const qint64 systemBefore = QFileInfo(line.SystemToToolDump()).size();
    std::vector<double> seconds;
    for (int run = 0; ok && run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        ok = ToolRequest();
        seconds.push_back(double(timer.nsecsElapsed()) / 1e9);
    }
    LinkPort::Instance().CloseSerial();
    QThread::msleep(200);
    figures->seconds = Median(seconds);
    figures->toolBytes = double(QFileInfo(line.ToolToSystemDump()).size() - toolBefore) / runs;
    figures->systemBytes = double(QFileInfo(line.SystemToToolDump()).size() - systemBefore) / runs;
    return ok;
}

void PrintSerial(const char* generation, int runs, const SerialFigures& f)
{
    const double lineRate = kBaud / 10.0;
    const double lineBytes = f.toolBytes + f.systemBytes;
    const double dataRate = kDataBytes / f.seconds;
    std::printf("Serial, %s generation, %d baud (%.0f bytes/s), %d runs\n", generation, kBaud, lineRate, runs);
    std::printf("  request time:                         median %10.3f s\n", f.seconds);
    std::printf("  useful data rate:                     %10.1f bytes/s = %.1f %% of the line rate\n", dataRate,
                100.0 * dataRate / lineRate);
    std::printf("  bytes on the line per request:        %10.0f (tool to system %.0f, system to tool %.0f)\n",
                lineBytes, f.toolBytes, f.systemBytes);
    std::printf("  bytes on the line per data byte:      %10.3f (data rate ceiling %.1f %% of the line rate)\n",
                lineBytes / kDataBytes, 100.0 * kDataBytes / lineBytes);
    std::printf("  line busy (bytes on the line / rate): %10.1f %% of the request time\n",
                100.0 * lineBytes / lineRate / f.seconds);
    const double ratio = f.seconds / (lineBytes / lineRate);
    std::printf("  request time / its bytes at the line rate: %.3f (goal 1.02 or less: %s)\n", ratio,
                ratio <= 1.02 ? "met" : "NOT met");
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int tcpRuns = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 100;
    const int serialRuns = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    BenchEnvironment env;
    QString error;
    if (!env.Start(&error, &gBoxes))
        return Fail("cannot start", error), 1;
    const QString systemFile = env.UserFile(QStringLiteral("system.tlm"));
    if (!PrepareSystemFile(systemFile))
        return 1;
    // The tool's file: the template as the log-in leaves it, of the system's kind, country
    // and data version.
    if (!CopyTemplateDatabase(env.UserFile(QStringLiteral("tool.tlm")), true))
        return Fail("cannot make the tool's file"), 1;
    // The disk's timing stays out of the figures: the tool's file is not synced.
    gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    gCommLogOn = false;
    gTransferMode = 0;

    // ---- TCP ----
    tlm::test::SimProcess sim;
    sim.SetVerbose(false);
    if (!sim.Start(systemFile))
        return Fail("the simulator did not start:", sim.LastError()), 1;
    if (!ConnectToolOverLan(sim.Port()))
        return Fail("the tool did not connect"), 1;
    BareClient bare;
    if (!bare.Connect(sim.Port()))
        return Fail("the bare client did not connect"), 1;

    // Warm-up of both, with the checks: every record arrived and was stored.
    if (!ToolRequest() || ToolRowCount() != kRecords)
        return Fail("the tool's file did not get every record"), 1;
    if (bare.Request(kMsgId) != kDataBytes)
        return Fail("the bare client's request failed"), 1;

    // Alternating runs, so that both see the same machine.
    std::vector<double> toolUs, bareUs, decodeUs;
    for (int run = 0; run < tcpRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        if (!ToolRequest())
            return 1;
        toolUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        timer.restart();
        if (bare.Request(kMsgId) != kDataBytes)
            return Fail("the bare client's request failed"), 1;
        bareUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
        timer.restart();
        DecodeReceivedTable(kMsgId, kDataBytes);
        decodeUs.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    if (ToolRowCount() != kRecords || !gBoxes.isEmpty())
        return Fail("the tool's file lost records", gBoxes.join(QLatin1Char('|'))), 1;
    LinkPort::Instance().CloseTcp();
    sim.Stop();

    const double tool = Median(toolUs);
    const double floor = Median(bareUs);
    const double decode = Median(decodeUs);
    std::printf("Whole-table request of message %d: %d records of %d bytes, %d data bytes in %d blocks,\n"
                "acknowledged after every %dth block and the last\n",
                kMsgId, kRecords, kRecordLength, kDataBytes, kBlocks, kAckEvery);
    std::printf("TCP on the loopback, %d runs, load %s\n", tcpRuns, MachineLoad().c_str());
    std::printf("  tool RequestMsg, decoding included:   median %10.1f us   (90 %% below %.1f)\n", tool,
                Quantile(toolUs, 0.9));
    std::printf("    the decoder alone, a whole reply:    median %10.1f us\n", decode);
    std::printf("    the difference (most of the decoding overlaps the link): %10.1f us\n", tool - decode);
    std::printf("  bare client, same exchanges:          median %10.1f us   (90 %% below %.1f)\n", floor,
                Quantile(bareUs, 0.9));
    // The technician waits for the request with its decoding: that ratio is the one the
    // goal is about; the request less a whole reply's decoding is shown beside it.
    std::printf("  ratio request with its decoding / bare client: %.2f (goal 1.2 or less: %s); "
                "the difference / bare client: %.2f\n",
                tool / floor, tool <= 1.2 * floor ? "met" : "NOT met", (tool - decode) / floor);

    // ---- Serial ----
    for (const char* generation : {"old", "new"}) {
        SerialFigures figures;
        if (!MeasureSerial(systemFile, QString::fromLatin1(generation), serialRuns, &figures))
            return 1;
        PrintSerial(generation, serialRuns, figures);
    }

    gCustomerDb.Close();
    CloseRunTimeDatabases();
    return 0;
}
