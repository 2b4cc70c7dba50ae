#pragma once
// What the benchmarks share: figures of a run, the installation copy and the program's
// start-up state without a window, and a bare TCP client of the system that does a
// request's exchanges with plain sockets (the protocol's floor).

#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "platform/HeapReuse.h"
#include "platform/Settings.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tlm::bench {

// The value below which the share q of the values lie (0.5: the median).
inline double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, std::size_t(q * double(values.size())))];
}

inline double Median(const std::vector<double>& values)
{
    return Quantile(values, 0.5);
}

inline double Microseconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1000.0;
}

// Before the QApplication of a bench that measures the program's windows: the heap as the
// program keeps it, and no screen unless QT_QPA_PLATFORM names one.
inline void PrepareWindowsProcess()
{
    KeepFreedHeapForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Runs the events that wait, pass after pass, until a pass finds none (at most 50 passes),
// as the program's event loop does while the technician looks at the window.
inline void Settle()
{
    for (int pass = 0; pass < 50; ++pass)
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            break;
}

// The arguments of a bench that opens sheets: [repeats] [ports ...] [-mmc N ...]; what is
// not given keeps the default.
struct SheetBenchArgs {
    int repeats = 1;
    std::vector<int> ports;
    std::set<int> mmcs;
};
inline SheetBenchArgs ReadSheetBenchArgs(const QStringList& args, const SheetBenchArgs& defaults)
{
    SheetBenchArgs read{defaults.repeats, {}, {}};
    bool mmcs = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("-mmc"))
            mmcs = true;
        else if (mmcs)
            read.mmcs.insert(arg.toInt());
        else if (i == 0)
            read.repeats = std::max(1, arg.toInt());
        else
            read.ports.push_back(arg.toInt());
    }
    if (read.ports.empty())
        read.ports = defaults.ports;
    if (read.mmcs.empty())
        read.mmcs = defaults.mmcs;
    return read;
}

// The machine's load as /proc/loadavg gives it (1, 5 and 15 minutes), for the figures'
// header: the machine may be shared.
inline std::string MachineLoad()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    const QList<QByteArray> parts = file.readAll().split(' ');
    return parts.size() >= 3 ? (parts[0] + " " + parts[1] + " " + parts[2]).toStdString() : "unknown";
}

// The processor time the process has taken (every thread), in microseconds: beside the wall
// time, what a run cost the machine whatever the disk and the other processes did.
inline double ProcessorUs()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The installation copy in folder: the built databases (reference, language, templates).
inline bool CopyBuiltDatabases(const QString& folder, QString* error)
{
    const QDir built(QStringLiteral(TLM_DATA_DIR));
    if (!QDir().mkpath(folder + QStringLiteral("/DB_K70P"))) {
        *error = QStringLiteral("cannot create ") + folder;
        return false;
    }
    for (const QString& name : built.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        if (name.compare(QStringLiteral("workdb.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        if (!QFile::copy(built.filePath(name), folder + QStringLiteral("/DB_K70P/") + name)) {
            *error = QStringLiteral("cannot copy ") + name;
            return false;
        }
    }
    return true;
}

// The program's state as a benchmark needs it: temporary installation, settings and user
// folders, English texts, message boxes answered Ok and kept in *boxes ("title: text"),
// the reference databases open. prepare runs on the installation copy before the
// databases open.
class BenchEnvironment {
public:
    template <typename Prepare>
    bool Start(QString* error, QStringList* boxes, Prepare prepare)
    {
        if (!m_install.isValid() || !m_config.isValid() || !m_user.isValid()) {
            *error = QStringLiteral("no temporary folders");
            return false;
        }
        SettingsFile::SetConfigRootOverride(m_config.path());
        SetInstallDirOverride(m_install.path());
        if (!CopyBuiltDatabases(m_install.path(), error) || !prepare(m_install.path(), error))
            return false;
        gMessageBoxHook = [boxes](const MessageBoxRequest& box) {
            *boxes << box.title + QStringLiteral(": ") + box.text;
            return int(QMessageBox::Ok);
        };
        gEndProgramHook = [](int) {};
        gUseLang = 0;
        const ItemTables english = ItemTablesForLanguage(0);
        gItemTable = english.item;
        gDefaultTable = english.defaults;
        if (!OpenRunTimeDatabases(error)) {
            error->prepend(QStringLiteral("cannot open the reference databases: "));
            return false;
        }
        return true;
    }
    bool Start(QString* error, QStringList* boxes)
    {
        return Start(error, boxes, [](const QString&, QString*) { return true; });
    }

    QString UserFile(const QString& name) const { return m_user.filePath(name); }

private:
    QTemporaryDir m_install, m_config, m_user;
};

// The tool's LAN link to a system listening on the loopback port (no log-on): true when
// connected.
inline bool ConnectToolOverLan(quint16 port)
{
    gLinkKind = 2;
    gNewProtocol = false;
    LinkPort::Instance().OpenTcp(QStringLiteral("127.0.0.1"), port);
    StartMsgWait();
    gWaitDone = false;
    WaitLanConnect();
    return LinkPort::Instance().TcpState() == TCP_STATE_CONNECTED;
}

// Replies are acknowledged every so many blocks, and after the last.
constexpr int kAckEvery = 24;

class BareClient {
public:
    ~BareClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool Connect(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            return false;
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    // The request and its reply, acknowledged after every 24th block and after the last,
    // in the old generation's codes as on the LAN. The number of data bytes (0 when the
    // system answers with a status alone), -1 on failure.
    int Request(std::uint8_t id)
    {
        if (!Send(Message(id, 0xEF)))
            return -1;
        const std::vector<unsigned char> ack = Message(id, 0xE1);
        m_data.clear();
        unsigned char block[80];
        for (int expected = 1;; ++expected) {
            if (!Receive(block))
                return -1;
            const int seq = block[4] * 256 + block[5];
            const int status = block[7];
            if (block[1] != id || seq != (expected & 0xFFFF) || block[6] > 72)
                return -1;
            if (status >= 0xE0 && status <= 0xE3)
                return expected == 1 ? 0 : -1;
            m_data.insert(m_data.end(), block + 8, block + 8 + block[6]);
            if (status == 0xEF)
                return Send(ack) ? int(m_data.size()) : -1;
            if (seq % kAckEvery == 0 && !Send(ack))
                return -1;
        }
    }

private:
    static std::vector<unsigned char> Message(std::uint8_t id, std::uint8_t status)
    {
        std::vector<unsigned char> msg(80, 0xFF);
        const unsigned char header[8] = {1, id, 0xFF, 0xF0, 0, 1, 0, status};
        std::copy(header, header + 8, msg.begin());
        return msg;
    }

    bool Send(const std::vector<unsigned char>& bytes)
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    bool Receive(unsigned char* block)
    {
        std::size_t done = 0;
        while (done < 80) {
            const ssize_t n = ::recv(m_fd, block + done, 80 - done, 0);
            if (n <= 0)
                return false;
            done += std::size_t(n);
        }
        return true;
    }

    int m_fd = -1;
    std::vector<unsigned char> m_data;
};

}  // namespace tlm::bench
