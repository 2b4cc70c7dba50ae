/*
 * Turns a customer file and the configuration into a 12-byte information record, then serves table
 * images, memory pages and faults to the sessions. Open has to come first: it reads the file,
 * falls back on defaults, lets the configuration override both and sets the global kind, country
 * and version under which the codec then encodes and stores tables. The sessions share one
 * database, one slot for the linked session and one set of faults, so a fault used up by one
 * connection is gone for the others.
 */
#include "sim/SimSystem.h"

#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"
#include "sim/SimSession.h"

#if __has_include("transfer/TableCodec.h")
#include "transfer/TableCodec.h"
// Set only where the codec header is found, so the simulator also builds without it; EncodeTable
// and StoreTable then return false for every id.
#define TLM_SIM_HAS_CODEC 1
#endif

#include <QFileInfo>

#include <cstdio>

namespace tlm::sim {

namespace {

// Wire code -> internal system kind, as the tool maps the link reply's first data byte.
// Where two codes give one kind, the later pair is the one the simulator sends.
constexpr std::uint8_t kKindCodes[][2] = {
    {16, 1},   {17, 2},   {18, 3},   {19, 4},   {32, 5},   {33, 6},   {34, 7},   {35, 8},
    {48, 9},   {49, 10},  {50, 11},  {51, 12},  {64, 13},  {65, 14},  {66, 15},  {67, 16},
    {80, 17},  {96, 18},  {99, 33},  {112, 19}, {115, 37}, {128, 20}, {144, 21}, {160, 30},
    {161, 31}, {162, 32}, {163, 33}, {176, 34}, {177, 35}, {178, 36}, {179, 37},
};

// A byte of a row: the value when it is a number 0-254, else -1 (Null or 255: not given).
int GivenByte(const Recordset& rs, int column)
{
    if (rs.Eof() || column >= rs.FieldCount() || rs.IsNull(column))
        return -1;
    bool ok = false;
    const int v = rs.Value(column).toInt(&ok);
    return ok && v >= 0 && v < 255 ? v : -1;
}

}  // namespace

std::uint8_t SystemKindCode(int kind)
{
    int code = -1;
    // There is no early exit because the last match wins: kind 33, listed under 99 and 163, goes
    // out as 163.
    for (const auto& pair : kKindCodes) {
        if (pair[1] == kind)
            code = pair[0];
    }
    return std::uint8_t(code >= 0 ? code : kind);
}

std::uint8_t SystemFamilyNibble(int kind)
{
    switch (kind) {
    case 1: return 1;
    case 5: return 2;
    case 18: return 3;
    case 17: return 4;
    default: return 0;
    }
}

int SystemVersionValue(int dbVersion)
{
    // Version value -> data version code, as the tool maps it; the simulator reports the
    // highest value whose code does not pass its own data version.
    static constexpr int kMap[][2] = {
        {133, 200}, {134, 201}, {135, 202}, {136, 205}, {137, 206}, {138, 208}, {139, 209},
        {140, 212}, {141, 213}, {145, 214}, {147, 220}, {148, 300}, {149, 302}, {151, 303},
        {152, 304}, {153, 305}, {154, 306},
    };
    // Anything below 200 keeps 133. The rows must stay in rising order, since the last one that
    // fits wins: 210 passes the row for 209, fails the one for 212 and gives 139.
    int value = 133;
    for (const auto& row : kMap) {
        if (row[1] <= dbVersion)
            value = row[0];
    }
    return value;
}

SimSystem::SimSystem(const SimConfig& config, QObject* parent) : QObject(parent), m_config(config) {}

SimSystem::~SimSystem() = default;

bool SimSystem::Open(QString* error)
{
    if (!QFileInfo::exists(m_config.dbPath)) {
        *error = QStringLiteral("customer file %1 not found").arg(m_config.dbPath);
        return false;
    }
    // SQLite doesn't read a file's contents until the first query, so the count is what exposes a
    // file that isn't a database.
    if (!m_db.Open(m_config.dbPath)
        || !m_db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid()) {
        *error = QStringLiteral("can't read %1 as a customer file: %2").arg(m_config.dbPath, m_db.LastError());
        return false;
    }
    // The record dictionary; without it every table answers "no such MMC".
    if (!gSheetInfoDb.IsOpen()) {
        QString why;
        if (!OpenReferenceDatabase(gSheetInfoDb, SheetInfoPath(), &why))
            Trace(QStringLiteral("no record dictionary: %1").arg(why));
    }

    int kind = 30;
    int country = 1;
    int major = 3;
    int minor = 5;
    {
        Recordset info = m_db.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        if (info.IsOpen() && !info.Eof()) {
            if (GivenByte(info, 0) >= 0)
                kind = GivenByte(info, 0);
            if (GivenByte(info, 1) >= 0)
                country = GivenByte(info, 1);
            // Unlike kind and country, a part that isn't given becomes 0 here and not the default:
            // a row with neither gives data version 0, reported as value 133.
            major = std::max(0, GivenByte(info, 3));
            minor = std::max(0, GivenByte(info, 4));
        }
    }
    if (m_config.systemKind >= 0)
        kind = m_config.systemKind;
    if (m_config.country >= 0)
        country = m_config.country;
    const int dbVersion = major * 100 + minor;

    int sysMajor = major;
    int sysMinor = minor;
    int lockOut = -1;
    int modeFlag = -1;
    QString passcode;
    // The version in this table changes only bytes 1 and 2 of the record, and only when both parts
    // are given; dbVersion is already computed and stays with db_info.
    if (m_db.TableExists(QStringLiteral("20000"))) {
        Recordset sys = m_db.OpenQuery(QStringLiteral("SELECT * FROM \"20000\""));
        if (sys.IsOpen() && !sys.Eof()) {
            if (GivenByte(sys, 1) >= 0 && GivenByte(sys, 2) >= 0) {
                sysMajor = GivenByte(sys, 1);
                sysMinor = GivenByte(sys, 2);
            }
            if (!sys.IsNull(4))
                passcode = sys.Text(4).trimmed();
            lockOut = GivenByte(sys, 5);
            modeFlag = GivenByte(sys, 8);
        }
    }
    // Null means not configured. An empty passcode that isn't null still replaces the file's, and
    // the record then carries none.
    if (!m_config.passcode.isNull())
        passcode = m_config.passcode.trimmed();
    if (m_config.lockOutLimit >= 0)
        lockOut = m_config.lockOutLimit;

    m_systemKind = kind;
    // The codec picks its dictionary rows by these.
    gSystemKind = std::uint8_t(kind);
    gCountryId = std::uint8_t(country);
    gDbVersion = std::int16_t(dbVersion);

    const int value = SystemVersionValue(dbVersion);
    // Whatever isn't filled in below stays 0xFF, the mark for not given; without a passcode that
    // is bytes 4 to 7.
    QByteArray record(12, char(0xFF));
    record[0] = char(SystemKindCode(kind));
    record[1] = char(sysMajor);
    record[2] = char(sysMinor);
    record[3] = char(country);
    if (!passcode.isEmpty()) {
        // Padded or cut to exactly four characters, which the loop relies on: "12" is sent with
        // two spaces after it.
        const QByteArray text = passcode.toLatin1().leftJustified(4, ' ', true);
        for (int i = 0; i < 4; ++i)
            record[4 + i] = text[i];
    }
    record[8] = char(lockOut >= 0 ? lockOut : 255);
    // The value is split into hundreds and remainder, so 153 goes out as the bytes 1 and 53.
    record[9] = char(value / 100);
    record[10] = char(value % 100);
    record[11] = char(modeFlag >= 0 ? modeFlag : 255);
    m_infoRecord = record;
    Trace(QStringLiteral("system kind %1, country %2, data version %3").arg(kind).arg(country).arg(dbVersion));
    return true;
}

std::uint8_t SimSystem::MemoryByte(quint32 address)
{
    // The same address gives the same byte on every read, from 0 to 250: address 40 gives 280 %
    // 251 = 29.
    return std::uint8_t(address * 7 % 251);
}

QByteArray SimSystem::MemoryDump(const QByteArray& address, int* recordLength)
{
    // A page of 1024 bytes: 32 records of 32 bytes, each byte as two hex digit characters.
    constexpr int kRecords = 32;
    constexpr int kBytes = 32;
    bool ok = false;
    quint32 start = QString::fromLatin1(address).trimmed().toUInt(&ok, 16);
    // A number too large for 32 bits fails to parse as well, so it also reads from 0.
    if (!ok)
        start = 0;
    QByteArray image;
    for (int r = 0; r < kRecords; ++r) {
        // Unsigned arithmetic, so a page that runs past the highest address goes on at 0. From
        // 0x1000 the second record starts at 0x1020.
        const quint32 at = start + quint32(r * kBytes);
        image += QStringLiteral("%1").arg(at, 8, 16, QLatin1Char('0')).toUpper().right(8).toLatin1();
        // From address 0 the first three bytes are 0, 7 and 14, written as 00070E.
        for (int b = 0; b < kBytes; ++b)
            image += QByteArray(1, char(MemoryByte(at + quint32(b)))).toHex().toUpper();
    }
    *recordLength = 8 + 2 * kBytes;
    return image;
}

bool SimSystem::EncodeTable(std::uint8_t id, QByteArray* image, int* recordLength)
{
#ifdef TLM_SIM_HAS_CODEC
    return EncodeTableImage(m_db, id, image, recordLength);
#else
    (void)id;
    (void)image;
    (void)recordLength;
    // The image and the record length are left untouched here, so a caller may use them only after
    // true.
    return false;
#endif
}

bool SimSystem::StoreTable(std::uint8_t id, const QByteArray& image)
{
#ifdef TLM_SIM_HAS_CODEC
    return DecodeTableImage(m_db, id, image);
#else
    (void)id;
    (void)image;
    return false;
#endif
}

QString SimSystem::OtherUserAddress(const SimSession* session) const
{
    // A tool that is really linked comes before the simulated one, and a session's own link
    // doesn't count as another user.
    if (m_linked && m_linked != session)
        return m_linked->Peer();
    if (m_config.faults.otherUser)
        return m_config.faults.otherUserAddress;
    return {};
}

void SimSystem::LinkedOn(SimSession* session)
{
    // The newest link takes the slot with no word to the session that held it; logging a tool off
    // is left to TakeOver.
    m_linked = session;
}

void SimSystem::LinkedOff(SimSession* session)
{
    // A session that has lost the slot may still log off later; without this test it would clear
    // the newer session's link.
    if (m_linked == session)
        m_linked = nullptr;
}

void SimSystem::TakeOver(SimSession* session)
{
    if (m_linked && m_linked != session) {
        Trace(QStringLiteral("take-over: logging %1 off").arg(m_linked->Peer()));
        m_linked->ForceLogOff();
    }
    // Nobody is linked after a take-over, not even the caller, until a session reports itself
    // through LinkedOn.
    m_linked = nullptr;
    m_config.faults.otherUser = false;
}

void SimSystem::SessionGone(SimSession* session)
{
    if (m_linked == session)
        m_linked = nullptr;
}

// Asking uses up one wrong checksum: with a count of 2 the next two calls return true and the
// third false, so ask once per frame.
bool SimSystem::TakeCorruptChecksum()
{
    if (m_config.faults.corruptChecksum <= 0)
        return false;
    --m_config.faults.corruptChecksum;
    return true;
}

bool SimSystem::TakeCut(int sent)
{
    // A negative setting is off. With 3, calls for 0 to 2 blocks return false and the first for 3
    // or more returns true; 0 cuts at the first call.
    if (m_config.faults.cutAfterBlocks < 0 || sent < m_config.faults.cutAfterBlocks)
        return false;
    m_config.faults.cutAfterBlocks = -1;
    return true;
}

bool SimSystem::TakeTableCut(int received)
{
    if (m_config.faults.cutAfterTables < 0 || received < m_config.faults.cutAfterTables)
        return false;
    m_config.faults.cutAfterTables = -1;
    return true;
}

void SimSystem::Trace(const QString& text) const
{
    if (m_config.verbose) {
        std::fprintf(stderr, "tlm-sim: %s\n", qPrintable(text));
        std::fflush(stderr);
    }
}

}  // namespace tlm::sim
