#pragma once
// What the fuzz targets that link the whole program (fuzz-links: app) share: a world of
// their own, made once in LLVMFuzzerInitialize, and the reset of the shared state before
// each input.
//
// The world: a QApplication on the offscreen platform; an installation folder with copies
// of the built databases, settings and user folders, all in one temporary folder; the
// reference, language and site-book databases open; a customer file (a copy of the current
// template) open as gCustomerDb without a journal on disk; message boxes answered at once;
// the link's timers scaled to their shortest.

#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "core/frmDispMsg.h"
#include "link/Link.h"
#include "mmc/RangeList.h"
#include "platform/Database.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

// Allocations the font library keeps for good when the first window shows: not the
// program's, and not leaks of an input.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// A smaller quarantine of freed memory than the default 256 MB: an input frees and takes
// memory by the megabyte (databases, windows), and with the whole quarantine every input
// would run on fresh pages. Use after free within an input is caught all the same.
// ASAN_OPTIONS still wins.
extern "C" const char* __asan_default_options()
{
    return "quarantine_size_mb=16";
}

namespace tlm::fuzz {

inline QString BuiltDataDir()
{
    if (const char* dir = std::getenv("TLM_DATA_DIR"))
        return QString::fromLocal8Bit(dir);
#ifdef TLM_DATA_DIR
    return QStringLiteral(TLM_DATA_DIR);
#else
    return QStringLiteral("build/bin/DB_K70P");
#endif
}

// The temporary folder of the world; it lives as long as the process.
inline QTemporaryDir& WorldFolder()
{
    static QTemporaryDir* folder = new QTemporaryDir;
    return *folder;
}

inline QString WorldPath(const QString& name)
{
    return WorldFolder().filePath(name);
}

[[noreturn]] inline void WorldFailed(const char* what)
{
    std::fprintf(stderr, "fuzz world: %s\n", what);
    std::abort();
}

// Answers every message box at once: with answer for a Yes/No question, else Ok.
inline void AnswerBoxesWith(QMessageBox::StandardButton answer)
{
    gMessageBoxHook = [answer](const MessageBoxRequest& request) {
        if (request.buttons & (QMessageBox::Yes | QMessageBox::No))
            return int(answer);
        return int(QMessageBox::Ok);
    };
}

// Opens a copy of the current template as gCustomerDb, written without a journal or sync.
inline void OpenFuzzCustomerFile()
{
    const QString customer = WorldPath(QStringLiteral("fuzz.tlm"));
    gCustomerDb.Close();
    QFile::remove(customer);
    if (!QFile::copy(QDir(BuiltDataDir()).filePath(QStringLiteral("TLMK70P.mdb")), customer))
        WorldFailed("the template can't be copied");
    QFile::setPermissions(customer, QFile::ReadOwner | QFile::WriteOwner);
    if (!gCustomerDb.Open(customer))
        WorldFailed("the customer file can't be opened");
    gCustomerDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    gCustomerDb.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
}

// Lets posted events run (deleteLater of closed boxes and the like), so nothing piles up
// between inputs.
inline void DrainEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Scales every wait and pause of the link (TIMER_SCALE_PERCENT).
inline void SetTimerScale(int percent)
{
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingTimerScale,
                  QString::number(percent));
}

// Swallows the painting of every window: the windows the program shows on the way (wait
// boxes, dialogs) are made, shown, filled and closed as ever, but never drawn, which would
// only cost time.
class NoPainting : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
            return true;
        default:
            return false;
        }
    }
};

// Makes the world; argc and argv are libFuzzer's.
inline void StartWorld(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    static QApplication* app = new QApplication(*argc, *argv);
    app->installEventFilter(new NoPainting);
    if (!WorldFolder().isValid())
        WorldFailed("no temporary folder");

    const QString install = WorldPath(QStringLiteral("install"));
    const QString config = WorldPath(QStringLiteral("config"));
    const QString user = WorldPath(QStringLiteral("user"));
    for (const QString& folder : {install + QStringLiteral("/DB_K70P"), config, user}) {
        if (!QDir().mkpath(folder))
            WorldFailed("a folder can't be made");
    }
    const QDir built(BuiltDataDir());
    for (const QString& name : {QStringLiteral("SheetInfo.mdb"), QStringLiteral("LangTable.mdb"),
                                QStringLiteral("TLMK70P.mdb"), QStringLiteral("TLMK70P_org.mdb")}) {
        if (!QFile::copy(built.filePath(name), install + QStringLiteral("/DB_K70P/") + name))
            WorldFailed("a built database is missing (build the target tlm_reference_data)");
    }
    SettingsFile::SetConfigRootOverride(config);
    SetInstallDirOverride(install);
    SetUserDataDirOverride(user);
    RegisterMmcRanges();
    gEndProgramHook = [](int) {};
    AnswerBoxesWith(QMessageBox::No);
    gServiceCallHook = nullptr;

    gUseLang = 0;
    const ItemTables english = ItemTablesForLanguage(0);
    gItemTable = english.item;
    gDefaultTable = english.defaults;
    QString error;
    if (!OpenRunTimeDatabases(&error))
        WorldFailed(qPrintable(error));
    // Every wait and pause of the link at its shortest.
    SetTimerScale(1);
    gCommLogOn = false;
    OpenFuzzCustomerFile();
    // The first window shown loads fonts and styles; that happens here, once.
    ShowWaitMessage(QStringLiteral("fuzz"), QStringLiteral("fuzz"));
    HideWaitMessage();
    DrainEvents();
}

// The module state an input starts from: off-line, no transfer, the current data version
// of a small system, nothing received.
inline void ResetSharedState()
{
    gOnLine = false;
    gTransferMode = 0;
    gUserMode = SUPER;
    gCountryId = 1;
    gSystemKind = 30;
    gDbVersion = 305;
    gLinkKind = 2;
    gNewProtocol = false;
    gFirstReply = false;
    gCommLogOn = false;
    gUserCancel = false;
    ResetTransferState();
    gRxBuffer.clear();
    gLanOtherUserNotice.clear();
    StopMsgWait();
    StopLanTick();
}

// Reads an input front to back; past its end every read gives zeros and empty arrays.
class InputReader {
public:
    InputReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint16_t Word()
    {
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>(high << 8 | Byte());
    }
    bool Flag() { return Byte() & 1; }
    // count bytes (fewer at the end of the input).
    QByteArray Bytes(std::size_t count)
    {
        const std::size_t n = std::min(count, m_size - m_at);
        const QByteArray bytes(reinterpret_cast<const char*>(m_data + m_at), static_cast<qsizetype>(n));
        m_at += n;
        return bytes;
    }
    QByteArray Rest() { return Bytes(m_size - m_at); }
    std::size_t Left() const { return m_size - m_at; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// The stream cut into arrivals: cuts holds offsets (any values; taken modulo the stream's
// length, sorted, duplicates dropped).
inline QList<QByteArray> CutStream(const QByteArray& stream, QList<int> cuts)
{
    QList<QByteArray> pieces;
    if (stream.isEmpty())
        return pieces;
    for (int& cut : cuts)
        cut = static_cast<int>(cut % stream.size());
    cuts.append(0);
    cuts.append(static_cast<int>(stream.size()));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (int i = 0; i + 1 < cuts.size(); ++i)
        pieces.append(stream.mid(cuts[i], cuts[i + 1] - cuts[i]));
    return pieces;
}

// A serial line that gives the bytes of an input and keeps what the program sends.
class FuzzSerialLine : public SerialLineStandIn {
public:
    void Reset(const QByteArray& incoming)
    {
        m_in = incoming;
        m_at = 0;
        sent.clear();
    }
    bool ReadByte(std::uint8_t* byte) override
    {
        if (m_at >= m_in.size()) {
            if (onSilent)
                onSilent();
            return false;
        }
        *byte = static_cast<std::uint8_t>(m_in[m_at++]);
        return true;
    }
    void Write(const QByteArray& bytes) override
    {
        // Only the last bytes matter to anyone looking; the rest would only pile up.
        if (sent.size() > 4096)
            sent.clear();
        sent += bytes;
    }
    bool Exhausted() const { return m_at >= m_in.size(); }

    QByteArray sent;
    // Runs whenever a byte is asked for after the last: where a wait of the caller's own
    // would run out on a silent line, this ends it at once.
    std::function<void()> onSilent;

private:
    QByteArray m_in;
    qsizetype m_at = 0;
};


// What the system sends on a serial line, made from the input as pieces, each a byte whose
// value % 8 says what follows:
//   0 raw bytes (next byte % 64 of them)      1 ENQ and a framed 80-byte message (next 80 bytes)
//   2 ACK                                    3 NAK
//   4 a framed payload of any length         5 ENQ
//   6 ENQ and a framed block of a reply: message id (0: msgId), seq (2 bytes), data length,
//     status, then the data
//   7 ENQ and a framed 80-byte message whose checksum is off by the next byte
// The frames built here are sound, so the fuzzer spends its time on what they say.
inline QByteArray SerialSystemSide(InputReader& in, std::uint8_t msgId)
{
    const auto message = [&in] {
        QByteArray msg = in.Bytes(MSG_SIZE);
        msg.append(QByteArray(MSG_SIZE - msg.size(), char(MSG_FILLER)));
        return msg;
    };
    const char enq = char(ENQ);
    QByteArray bytes;
    while (in.Left() > 0) {
        switch (in.Byte() % 8) {
        case 0:
            bytes += in.Bytes(in.Byte() % 64);
            break;
        case 1:
            bytes += enq + BuildSerialFrame(message());
            break;
        case 2:
            bytes += char(ACK);
            break;
        case 3:
            bytes += char(NAK);
            break;
        case 4:
            bytes += BuildSerialFrame(in.Bytes(in.Word() % 600));
            break;
        case 5:
            bytes += enq;
            break;
        case 6: {
            QByteArray block;
            const std::uint8_t id = in.Byte();
            const std::uint16_t seq = in.Word();
            const std::uint8_t length = in.Byte();
            const std::uint8_t status = in.Byte();
            BuildRequestMsg(block, id == 0 ? msgId : id, seq, length, status);
            const QByteArray payload = in.Bytes(std::min<int>(length, MSG_DATA_SIZE));
            std::copy(payload.begin(), payload.end(), block.begin() + MsgByte::data);
            bytes += enq + BuildSerialFrame(block);
            break;
        }
        default: {
            QByteArray frame = BuildSerialFrame(message());
            frame[frame.size() - 2] = char(frame[frame.size() - 2] ^ (in.Byte() | 1));
            bytes += enq + frame;
            break;
        }
        }
    }
    return bytes;
}

}  // namespace tlm::fuzz
