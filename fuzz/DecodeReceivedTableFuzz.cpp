// fuzz-links: app
//
// Replies of random content and length handed to the table decoder: over every record map
// of the installed dictionary, each at every data version of the installed version list
// and every system kind at which it is the map the decoder looks up; and over the fixed
// record layouts with record maps of random counts and lengths. The decoder must stay
// inside the reply, never crash, and either replace the table or leave it as it was.
//
// Input: byte 0 chooses the road (even: a record map; odd: a fixed layout). A record map:
// bytes 1-2 the map (its row in the dictionary), byte 3 the setting (system kind, country
// and data version) among those at which that map applies, bytes 4-5 the byte count claimed
// (+ 1000, so it may be negative or run past the reply). A fixed layout: byte 1 the table,
// byte 2 the field count, byte 3 the data version, bytes 4-5 the record length. The rest is
// the reply.

#include "FuzzSupport.h"
#include "transfer/RecordCodec.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

using namespace tlm;

namespace {

struct Setting {
    std::uint8_t kind;
    std::uint8_t country;
    std::int16_t version;
};

struct MapRow {
    int msgId = 0;
    int mmcNo = 0;
    int fieldsCount = 0;
    int recordLength = 0;
    QString country, system, version;
    std::vector<Setting> settings;  // where this row is the one looked up
};

std::vector<MapRow> gMaps;
std::vector<std::int16_t> gVersions;
std::vector<int> gLayoutTables;
Database gLayoutDb;  // the fixed-layout tables, 256 untyped columns each

// With DECODER_FUZZ_REPORT set in the environment, the record maps and data versions the
// inputs reached are counted and told at exit (run it over a corpus with -runs=0).
std::set<int> gRowsReached;
std::set<int> gVersionsReached;

void Report()
{
    QStringList versions;
    for (int v : gVersionsReached)
        versions << QString::number(v);
    std::fprintf(stderr, "record maps reached: %zu of %zu; data versions reached: %s\n", gRowsReached.size(),
                 gMaps.size(), qPrintable(versions.join(QLatin1Char(' '))));
}

constexpr int kSystemKinds = 40;
constexpr int kCountries = 47;

std::map<int, std::vector<int>> gRowsOfMessage;  // rows of each message id, in dictionary order

// The first row of msgId in dictionary order that applies at the module state.
int FirstApplicable(int msgId)
{
    const auto rows = gRowsOfMessage.find(msgId);
    if (rows == gRowsOfMessage.end())
        return -1;
    for (int i : rows->second) {
        const MapRow& m = gMaps[i];
        if (IsRowApplicable(m.country, m.system, m.version))
            return i;
    }
    return -1;
}

void ReadDictionary()
{
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT current FROM version_info ORDER BY current"), {},
                          [](const QueryRow& r) { gVersions.push_back(std::int16_t(r.Integer(0))); });
    const QStringList names = gSheetInfoDb.ColumnNames(QStringLiteral("db_info"));
    const int country = int(names.indexOf(QStringLiteral("country")));
    const int system = int(names.indexOf(QStringLiteral("System")));
    const int version = int(names.indexOf(QStringLiteral("Version")));
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT * FROM db_info ORDER BY rowid"), {}, [&](const QueryRow& r) {
        MapRow m;
        m.msgId = int(r.Integer(0));
        m.mmcNo = int(r.Integer(1));
        m.fieldsCount = int(r.Integer(2));
        m.recordLength = int(r.Integer(3));
        m.country = TrimBlanks(r.Value(country).toString());
        m.system = TrimBlanks(r.Value(system).toString());
        m.version = TrimBlanks(r.Value(version).toString());
        gMaps.push_back(m);
    });
    if (gMaps.empty() || gVersions.empty())
        fuzz::WorldFailed("no record maps or data versions");
    for (int i = 0; i < int(gMaps.size()); ++i)
        gRowsOfMessage[gMaps[i].msgId].push_back(i);

    // Every setting of the module state at which each row is the one the decoder finds: the
    // system kinds and countries some row of the message lists (country 1, the usual one,
    // and the first of each row: the maps tell countries apart by whole rows), at every
    // installed data version.
    for (const auto& [msgId, rows] : gRowsOfMessage) {
        std::set<int> kinds;
        std::set<int> countries;
        for (int i : rows) {
            const MapRow& m = gMaps[i];
            for (int k = 1; k <= kSystemKinds && k <= m.system.size(); ++k) {
                if (m.system.at(k - 1) == QLatin1Char('1'))
                    kinds.insert(k);
            }
            const qsizetype first = m.country.indexOf(QLatin1Char('1'));
            if (first >= 0 && first < kCountries)
                countries.insert(int(first));
            if (m.country.size() > 1 && m.country.at(1) == QLatin1Char('1'))
                countries.insert(1);
        }
        for (int c : countries) {
            for (int k : kinds) {
                for (std::int16_t v : gVersions) {
                    gCountryId = std::uint8_t(c);
                    gSystemKind = std::uint8_t(k);
                    gDbVersion = v;
                    const int row = FirstApplicable(msgId);
                    if (row >= 0)
                        gMaps[row].settings.push_back({std::uint8_t(k), std::uint8_t(c), v});
                }
            }
        }
    }
    QStringList never;
    for (const MapRow& m : gMaps) {
        if (m.settings.empty())
            never << QStringLiteral("%1/%2 (%3)").arg(m.msgId).arg(m.mmcNo).arg(m.version);
    }
    if (!never.isEmpty())
        std::fprintf(stderr, "record maps that apply at no installed data version: %s\n",
                     qPrintable(never.join(QStringLiteral(", "))));
}

void MakeLayoutTables()
{
    QSet<int> candidates{304, 314, 433, 3041, 324, 862, 601, 603, 604, 724, 758, 805, 823, 837, 845,
                         8455, 8471, 850, 834, 840, 841, 899, 8301, 8351, 8361, 8362, 997, 990, 9901};
    for (const MapRow& m : gMaps)
        candidates.insert(m.mmcNo);
    for (int table : candidates) {
        for (std::int16_t v : gVersions) {
            if (HasSpecialLayout(table, CodecDirection::Decode, v)) {
                gLayoutTables.push_back(table);
                break;
            }
        }
    }
    std::sort(gLayoutTables.begin(), gLayoutTables.end());
    const QString path = fuzz::WorldPath(QStringLiteral("layouts.tlm"));
    QFile::remove(path);
    QFile::copy(QDir(fuzz::BuiltDataDir()).filePath(QStringLiteral("TLMK70P.mdb")), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!gLayoutDb.Open(path))
        fuzz::WorldFailed("the layout file can't be opened");
    gLayoutDb.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    gLayoutDb.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    QStringList columns;
    for (int c = 0; c < 256; ++c)
        columns << QStringLiteral("c%1").arg(c);
    columns[0] = QStringLiteral("port_no");
    for (int table : gLayoutTables) {
        const QString name = QString::number(table);
        if (gLayoutDb.TableExists(name))
            gLayoutDb.DropTable(name);
        gLayoutDb.Execute(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name, columns.join(QLatin1Char(','))));
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    ReadDictionary();
    MakeLayoutTables();
    if (std::getenv("DECODER_FUZZ_REPORT"))
        std::atexit(Report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        return 0;
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    const std::uint8_t road = in.Byte();
    if (road % 2 == 0) {
        const int index = int(in.Word() % gMaps.size());
        const MapRow& map = gMaps[index];
        const std::uint8_t pick = in.Byte();
        const std::int32_t claimed = std::int32_t(in.Word()) - 1000;
        if (map.settings.empty())
            return 0;
        const Setting& setting = map.settings[pick % map.settings.size()];
        gSystemKind = setting.kind;
        gCountryId = setting.country;
        gDbVersion = setting.version;
        // The decoder finds this very map (the setting was chosen so).
        DictionaryRow found;
        if (!LookupRecordDictionary(gSheetInfoDb, map.msgId, &found) || found.mmcNo != map.mmcNo ||
            found.fieldsCount != map.fieldsCount || found.recordLength != map.recordLength)
            std::abort();
        gRowsReached.insert(index);
        gVersionsReached.insert(setting.version);
        gRxBuffer = in.Rest();
        DecodeReceivedTable(std::uint8_t(map.msgId), claimed);
        return 0;
    }
    DictionaryRow row;
    row.msgId = 1;
    row.mmcNo = gLayoutTables[in.Byte() % gLayoutTables.size()];
    row.fieldsCount = in.Byte();
    const int version = gVersions[in.Byte() % gVersions.size()];
    row.recordLength = in.Word() % 700;
    for (int i = 0; i < row.fieldsCount; ++i)
        row.fieldSizes.append(1);
    if (!row.fieldSizes.isEmpty())
        row.fieldSizes.last() = std::clamp(row.recordLength - (row.fieldsCount - 1), 0, 255);
    DecodeRecords(gLayoutDb, gSheetInfoDb, row, in.Rest(), version);
    return 0;
}
