// A whole configuration between the simulated system (tlm-sim) and the tool: every table the
// record maps carry, filled to the sizes of a full system of 672 ports (keys, keysets, card
// slots, caller names, ...).
//
// 1. The whole download over loopback TCP: the tool's RequestMsg for each message id in turn,
//    every reply decoded into the tool's customer file, against a bare client (a blocking
//    POSIX socket) doing the same request and acknowledgement exchanges with the same
//    simulator: the protocol's floor. Both totals, the ratio, and the figures per message.
// 2. The bulk download as a technician runs it: Download from System with every item
//    chosen, from the click to the summary, with the main window and the progress window
//    shown (offscreen), the download copy of the file made, filled and put in place; against
//    the bare client doing the same exchanges (the same message ids in the same order).
// 3. The codec alone, on a copy of the same file: the encoding and the decoding of every
//    table, per table and in all.
//
// Usage: bench_Transfer [download-runs] [codec-runs] [bulk-runs]   (default 20, 50 and 10)

#include "../tests/support/FullConfiguration.h"
#include "../tests/support/SimProcess.h"
#include "BenchSupport.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/ReferenceDatabases.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/TreeItems.h"
#include "app/mdiOmbri.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "platform/Settings.h"
#include "transfer/RecordCodec.h"
#include "transfer/BulkTransfer.h"
#include "transfer/RecordDictionary.h"
#include "transfer/TransferList.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace tlm;
using namespace tlm::bench;

namespace {


// The processor time (user and system) the calling thread has taken, in milliseconds.
double ThreadCpuMs()
{
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

bool Fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "bench_Transfer: %s %s\n", what, qPrintable(detail));
    return false;
}

// ---- The configuration ---------------------------------------------------------------------

using tlm::test::ConfigTable;
using tlm::test::TableSize;
using Message = ConfigTable;

// The sizes of the tables of a full system of 672 ports; a table not listed gets its size from
// what its first column counts.
constexpr TableSize kSizes[] = {
    {860, 1, 1},     // system options
    {999, 6, 12},    // card slots: cabinets x slots
    {9991, 672, 1},  // devices of the ports
    {724, 672, 1},   // numbering plan
    {802, 120, 1},   // tenants of the MMCs
    {201, 2, 1},     // tenant passcodes
    {722, 336, 24},  // keys of the key stations
    {723, 16, 48},   // keys of the keyset kinds
    {725, 2, 1},     // tenant options
    {726, 2, 1},     // tenant characters
    {728, 500, 1},   // caller names
    {729, 2, 16},    // rates of the tenants
    {8455, 8, 16},   // wireless items
};

TableSize FullSize(Database& layout, int mmcNo)
{
    for (const TableSize& size : kSizes) {
        if (size.mmcNo == mmcNo)
            return size;
    }
    return tlm::test::SizeByFirstColumn(layout, mmcNo, 672, 72, 32);
}

// ---- Files ---------------------------------------------------------------------------------

int RowCount(Database& db, const DictionaryRow& row)
{
    return db.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::QuoteIdentifier(row.TableName()))).toInt();
}

// ---- The tool ------------------------------------------------------------------------------

QStringList gBoxes;

bool ToolRequest(const Message& m)
{
    gRxBuffer.clear();
    RequestMsg(m.msgId, SUB_NONE, QString());
    const int expected = m.Rows() * m.row.recordLength;
    if (gLinkState != LINK_STATE_OK || gRxBuffer.size() != expected)
        return Fail("the tool's request failed:",
                    QStringLiteral("message %1, state %2, %3 of %4 data bytes %5")
                        .arg(m.msgId)
                        .arg(gLinkState)
                        .arg(gRxBuffer.size())
                        .arg(expected)
                        .arg(gBoxes.join(QLatin1Char('|'))));
    return true;
}

// ---- The bare TCP client -------------------------------------------------------------------

bool BareRequest(BareClient& bare, const Message& m)
{
    const int bytes = bare.Request(m.msgId);
    if (bytes != m.Rows() * m.row.recordLength)
        return Fail("the bare client's request failed for message", QString::number(m.msgId));
    return true;
}

// ---- Figures -------------------------------------------------------------------------------

struct PerMessage {
    std::vector<double> tool, bare, decode;
};

void PrintDownload(const std::vector<Message>& messages, const std::vector<PerMessage>& per,
                   const std::vector<double>& toolTotal, const std::vector<double>& bareTotal,
                   const std::vector<double>& decodeTotal, int runs)
{
    int records = 0, bytes = 0, blocks = 0;
    for (const Message& m : messages) {
        const int b = m.Rows() * m.row.recordLength;
        records += m.Rows();
        bytes += b;
        blocks += (b + 69) / 70;
    }
    std::printf("Whole download of a full configuration: %zu messages, %d records, %d data bytes,\n"
                "about %d blocks, over loopback TCP, %d runs (medians in us)\n\n",
                messages.size(), records, bytes, blocks, runs);
    std::printf("  msg   MMC  records  bytes   tool (decoding incl.)  decoding   bare client   ratio\n");
    for (std::size_t i = 0; i < messages.size(); ++i) {
        const Message& m = messages[i];
        const double tool = Median(per[i].tool), bare = Median(per[i].bare);
        std::printf("  %3d %5d %8d %6d %14.1f %18.1f %13.1f %7.2f\n", m.msgId, m.row.mmcNo, m.Rows(),
                    m.Rows() * m.row.recordLength, tool, Median(per[i].decode), bare, bare > 0 ? tool / bare : 0.0);
    }
    const double tool = Median(toolTotal), bare = Median(bareTotal), decode = Median(decodeTotal);
    std::printf("\n  tool, every message through RequestMsg:  median %10.1f us  (90 %% below %.1f)\n", tool,
                Quantile(toolTotal, 0.9));
    std::printf("    of which decoding into the file:       median %10.1f us\n", decode);
    std::printf("  bare client, same exchanges:             median %10.1f us  (90 %% below %.1f)\n", bare,
                Quantile(bareTotal, 0.9));
    std::printf("  ratio tool / bare client: %.2f (goal 1.2 or less); the link alone (decoding left out): %.2f\n\n",
                bare > 0 ? tool / bare : 0.0, bare > 0 ? (tool - decode) / bare : 0.0);
}

// ---- The bulk download with its window -------------------------------------------------

// One Download from System with every item chosen, into the file at path, as the item
// selection's Download button starts it; the milliseconds from the click to the summary
// (-1 when the run did not complete with its summary).
double BulkDownload(const QString& path)
{
    gDbPath = path;
    gOnLine = true;
    gTransferMode = 2;
    gUserCancel = false;
    gVerifyAfterUpload = false;
    if (!gCustomerDb.Open(path)) {
        Fail("cannot open", path);
        return -1;
    }
    MakeTreeItemList(8, gSelectItems);
    for (TreeItem& item : gSelectItems)
        item.selected = 255;
    gBoxes.clear();
    QElapsedTimer clock;
    double summaryAt = -1;
    const MessageBoxHook before = gMessageBoxHook;
    gMessageBoxHook = [&](const MessageBoxRequest& box) {
        if (summaryAt < 0)
            summaryAt = Microseconds(clock) / 1000.0;
        return before(box);
    };
    clock.start();
    const BulkOutcome outcome = RunBulkTransfer(0);
    gMessageBoxHook = before;
    const QString summary = gBoxes.value(0);
    if (outcome != BulkOutcome::Completed || gBoxes.size() != 1
        || !summary.contains(GetLangText(2262)) || summary.contains(GetLangText(2470))) {
        Fail("the bulk download did not complete:", gBoxes.join(QLatin1Char('|')));
        return -1;
    }
    return summaryAt;
}

bool MeasureBulkDownload(const QString& systemFile, const QString& target, int runs)
{
    mdiOmbri window;
    window.show();
    QCoreApplication::processEvents();

    tlm::test::SimProcess sim;
    sim.SetVerbose(false);
    if (!sim.Start(systemFile))
        return Fail("the simulator did not start:", sim.LastError());
    if (!ConnectToolOverLan(sim.Port()))
        return Fail("the tool did not connect");
    BareClient bare;
    if (!bare.Connect(sim.Port()))
        return Fail("the bare client did not connect");

    // Warm-up, which also gives the list of exchanges: every reply of the tool's run must
    // be one the bare client gets too.
    if (BulkDownload(target) < 0)
        return false;
    const QVector<std::uint8_t> ids = gTransferList;
    int dataReplies = 0;
    for (const std::uint8_t id : ids) {
        const int bytes = bare.Request(id);
        if (bytes < 0)
            return Fail("the bare client's request failed for message", QString::number(id));
        dataReplies += bytes > 0;
    }

    std::vector<double> tool, floor, toolCpu;
    for (int run = 0; run < runs; ++run) {
        const double cpuBefore = ThreadCpuMs();
        const double t = BulkDownload(target);
        if (t < 0)
            return false;
        toolCpu.push_back(ThreadCpuMs() - cpuBefore);
        tool.push_back(t);
        QElapsedTimer timer;
        timer.start();
        for (const std::uint8_t id : ids) {
            if (bare.Request(id) < 0)
                return Fail("the bare client's request failed for message", QString::number(id));
        }
        floor.push_back(Microseconds(timer) / 1000.0);
    }
    LinkPort::Instance().CloseTcp();
    gOnLine = false;
    sim.Stop();

    const double t = Median(tool), b = Median(floor);
    std::printf("The bulk download with its window (offscreen), every item chosen: %lld exchanges (%d with\n"
                "data), %d runs; from the Download button to the summary, with the copy of the file\n"
                "made, filled and put in place\n\n",
                static_cast<long long>(ids.size()), dataReplies, runs);
    std::printf("  tool with its windows:        median %9.1f ms  (fastest %.1f, 90 %% below %.1f)\n", t,
                Quantile(tool, 0.0), Quantile(tool, 0.9));
    std::printf("  bare client, same exchanges:  median %9.1f ms  (fastest %.1f, 90 %% below %.1f)\n", b,
                Quantile(floor, 0.0), Quantile(floor, 0.9));
    std::printf("  ratio tool / bare client: %.2f (goal 1.2 or less)\n", b > 0 ? t / b : 0.0);
    // Each run's own ratio: the tool's run against the bare client's run right after it.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < tool.size() && i < floor.size(); ++i)
        ratios.push_back(floor[i] > 0 ? tool[i] / floor[i] : 0.0);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  ratio of each run: lowest %.2f, median %.2f, highest %.2f; %lld of %zu runs over 1.2\n\n",
                ratios.empty() ? 0.0 : *lowest, Median(ratios), ratios.empty() ? 0.0 : *highest,
                static_cast<long long>(std::count_if(ratios.begin(), ratios.end(), [](double r) { return r > 1.2; })),
                ratios.size());
    std::printf("  each run, tool / bare client (ms):");
    for (std::size_t i = 0; i < tool.size() && i < floor.size(); ++i)
        std::printf("%s %.0f / %.0f", i ? "," : "", tool[i], floor[i]);
    std::printf("\n\n");
    // The processor time the tool's thread took in a run (to the end of the run, the
    // summary's hook included): what the machine's load adds to a run is waiting, not this.
    std::printf("  processor time of the tool's thread a run: lowest %.1f ms, median %.1f ms, highest %.1f ms\n\n",
                Quantile(toolCpu, 0.0), Median(toolCpu), Quantile(toolCpu, 1.0));
    return true;
}

// The codec alone: every table encoded from a copy of the system's file, and that image
// decoded back into the same table.
bool MeasureCodec(const QString& path, const std::vector<Message>& messages, int runs)
{
    Database db;
    if (!db.Open(path))
        return Fail("cannot open", path);
    db.Execute(QStringLiteral("PRAGMA synchronous = OFF"));

    std::printf("The codec alone on the same configuration, %d runs (medians in us)\n\n", runs);
    std::printf("  msg   MMC  records  bytes     encode     decode   encode/rec decode/rec\n");
    double encodeAll = 0, decodeAll = 0;
    int recordsAll = 0;
    for (const Message& m : messages) {
        std::vector<double> encode, decode;
        QByteArray image;
        for (int run = 0; run <= runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const CodecOutcome encoded = EncodeMessageImage(db, m.msgId, &image);
            const double e = Microseconds(timer);
            if (!encoded.Ok() || encoded.records != m.Rows())
                return Fail("the encoding failed for message", QString::number(m.msgId) + QLatin1Char(' ') + encoded.detail);
            timer.restart();
            const CodecOutcome decoded = DecodeMessageImage(db, m.msgId, image);
            const double d = Microseconds(timer);
            if (!decoded.Ok() || decoded.records != m.Rows())
                return Fail("the decoding failed for message", QString::number(m.msgId) + QLatin1Char(' ') + decoded.detail);
            if (run > 0) {  // the first run warms up
                encode.push_back(e);
                decode.push_back(d);
            }
        }
        const double e = Median(encode), d = Median(decode);
        encodeAll += e;
        decodeAll += d;
        recordsAll += m.Rows();
        std::printf("  %3d %5d %8d %6d %10.1f %10.1f %12.3f %10.3f\n", m.msgId, m.row.mmcNo, m.Rows(),
                    m.Rows() * m.row.recordLength, e, d, e / m.Rows(), d / m.Rows());
    }
    std::printf("  all           %8d        %10.1f %10.1f %12.3f %10.3f\n", recordsAll, encodeAll, decodeAll,
                encodeAll / recordsAll, decodeAll / recordsAll);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int downloadRuns = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;
    const int codecRuns = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 50;
    const int bulkRuns = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 10;

    BenchEnvironment env;
    QString error;
    if (!env.Start(&error, &gBoxes))
        return Fail("cannot start", error), 1;
    // The system's kind, country and data version, as the log-in leaves them.
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    gCommLogOn = false;
    gTransferMode = 0;

    const std::vector<Message> messages = tlm::test::ConfigurationTables(FullSize);
    if (messages.empty())
        return Fail("no record maps"), 1;
    const QString systemFile = env.UserFile(QStringLiteral("system.tlm"));
    if (!tlm::test::FillConfiguration(systemFile, messages, &error))
        return Fail("cannot make the configuration:", error), 1;
    const QString codecFile = env.UserFile(QStringLiteral("codec.tlm"));
    if (!QFile::copy(systemFile, codecFile))
        return Fail("cannot copy", codecFile), 1;
    if (!CopyTemplateDatabase(env.UserFile(QStringLiteral("tool.tlm")), true))
        return Fail("cannot make the tool's file"), 1;
    // As the bulk download's copy of the file: no journal file, sync or lock per table.
    gCustomerDb.Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    gCustomerDb.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));

    // ---- 1. The whole download ----
    tlm::test::SimProcess sim;
    sim.SetVerbose(false);
    if (!sim.Start(systemFile))
        return Fail("the simulator did not start:", sim.LastError()), 1;
    if (!ConnectToolOverLan(sim.Port()))
        return Fail("the tool did not connect"), 1;
    BareClient bare;
    if (!bare.Connect(sim.Port()))
        return Fail("the bare client did not connect"), 1;

    // Warm-up of both, with the checks: every record of every table arrived and was stored.
    for (const Message& m : messages) {
        if (!ToolRequest(m) || !BareRequest(bare, m))
            return 1;
        if (RowCount(gCustomerDb, m.row) != m.Rows())
            return Fail("the tool's file did not get every record of", m.row.TableName()), 1;
    }

    // Alternating runs, so that both see the same machine; the decoder alone is timed after
    // each of the tool's requests on the same reply.
    std::vector<PerMessage> per(messages.size());
    std::vector<double> toolTotal, bareTotal, decodeTotal;
    for (int run = 0; run < downloadRuns; ++run) {
        double tool = 0, floor = 0, decode = 0;
        for (std::size_t i = 0; i < messages.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!ToolRequest(messages[i]))
                return 1;
            const double t = Microseconds(timer);
            timer.restart();
            DecodeReceivedTable(messages[i].msgId, std::int32_t(gRxBuffer.size()));
            const double d = Microseconds(timer);
            per[i].tool.push_back(t);
            per[i].decode.push_back(d);
            tool += t;
            decode += d;
        }
        for (std::size_t i = 0; i < messages.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!BareRequest(bare, messages[i]))
                return 1;
            const double b = Microseconds(timer);
            per[i].bare.push_back(b);
            floor += b;
        }
        toolTotal.push_back(tool);
        bareTotal.push_back(floor);
        decodeTotal.push_back(decode);
    }
    for (const Message& m : messages) {
        if (RowCount(gCustomerDb, m.row) != m.Rows())
            return Fail("the tool's file lost records of", m.row.TableName()), 1;
    }
    if (!gBoxes.isEmpty())
        return Fail("messages were shown:", gBoxes.join(QLatin1Char('|'))), 1;
    LinkPort::Instance().CloseTcp();
    sim.Stop();
    PrintDownload(messages, per, toolTotal, bareTotal, decodeTotal, downloadRuns);

    gCustomerDb.Close();

    // ---- 2. The bulk download with its window ----
    const QString bulkFile = env.UserFile(QStringLiteral("bulk.tlm"));
    if (!CopyTemplateFile(TemplatePath(true), bulkFile))
        return Fail("cannot make", bulkFile), 1;
    if (!MeasureBulkDownload(systemFile, bulkFile, bulkRuns))
        return 1;
    gCustomerDb.Close();

    // ---- 3. The codec alone ----
    if (!MeasureCodec(codecFile, messages, codecRuns))
        return 1;

    CloseRunTimeDatabases();
    return 0;
}
