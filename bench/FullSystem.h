#pragma once
// What the print-file and report benchmarks share: the table sizes of a full system of 672
// ports, and the bare SQLite read they are measured against.

#include "../tests/support/FullConfiguration.h"
#include "BenchSupport.h"
#include "core/mduDefine.h"
#include "platform/Database.h"

#include <sqlite3.h>

#include <QFile>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace tlm::bench {

// The sizes of the tables of a full system of `ports` ports (672 on kinds 30-33, 1344 on
// kinds 34-37; smaller counts for the scale); a table not listed gets its size from what
// its first column counts.
inline tlm::test::TableSize FullSystemSizeAt(Database& layout, int mmcNo, int ports)
{
    const tlm::test::TableSize kSizes[] = {
        {860, 1, 1},       {999, 6, 12},         {9991, ports, 1}, {724, ports, 1}, {802, 120, 1},
        {201, 2, 1},       {722, ports / 2, 24}, {723, 16, 48},    {725, 2, 1},     {726, 2, 1},
        {728, 500, 1},     {729, 2, 16},         {8455, 8, 16},
    };
    for (const tlm::test::TableSize& size : kSizes)
        if (size.mmcNo == mmcNo)
            return size;
    return tlm::test::SizeByFirstColumn(layout, mmcNo, ports, 72, 32);
}

inline tlm::test::TableSize FullSystemSize(Database& layout, int mmcNo)
{
    return FullSystemSizeAt(layout, mmcNo, 672);
}

// The device of a port of a full system of `ports` ports: the top quarter of the ports are
// trunks, in blocks of four ports cycling through the analog trunk devices 17 and 18 and the
// digital trunk devices 24, 30 and 32 (a block starts on an even port, so the digital pairs
// stay whole); the other ports keep the stations' devices 1 and 2 of the filled table.
inline int FullSystemTrunkDevice(int port, int ports)
{
    static const int kDevices[] = {17, 18, 24, 30, 32};
    const int first = ports - ports / 4;
    return port < first ? 0 : kDevices[((port - first) / 4) % 5];
}

// The device of a station port: an eighth of the ports from the middle on are IP keysets (39)
// and wireless keysets (49) in turn, so the IP and wireless phone sheets list them; the other
// stations keep devices 1 and 2 of the filled table (0: keep).
inline int FullSystemIpDevice(int port, int ports)
{
    const int first = ports / 2;
    return port >= first && port < first + ports / 8 ? (port % 2 == 0 ? 39 : 49) : 0;
}

// Gives the trunk ports of the file their devices in 724 and 9991 (and the IP and wireless
// keysets theirs), and puts the digital trunk cards 13, 18 and 21 in the first slots of
// table 999 (cabinet 0, slots 0-2).
inline bool PlaceFullSystemTrunks(const QString& file, int ports, QString* error)
{
    Database db;
    if (!db.Open(file) || !db.BeginTransaction()) {
        *error = QStringLiteral("cannot begin: ") + db.LastError();
        return false;
    }
    for (int port = ports - ports / 4; port < ports; ++port) {
        for (const char* table : {"724", "9991"}) {
            if (!db.Execute(QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(table)),
                            {FullSystemTrunkDevice(port, ports), port})) {
                *error = QStringLiteral("cannot place the trunks: ") + db.LastError();
                return false;
            }
        }
    }
    for (int port = ports / 2; port < ports / 2 + ports / 8; ++port) {
        for (const char* table : {"724", "9991"}) {
            if (!db.Execute(QStringLiteral("UPDATE \"%1\" SET device = ? WHERE port_no = ?").arg(QLatin1String(table)),
                            {FullSystemIpDevice(port, ports), port})) {
                *error = QStringLiteral("cannot place the IP keysets: ") + db.LastError();
                return false;
            }
        }
    }
    const int cards[] = {13, 18, 21};
    for (int slot = 0; slot < 3; ++slot) {
        if (!db.Execute(QStringLiteral("UPDATE \"999\" SET card_id = ? WHERE cabinet_no = 0 AND slot_no = ?"),
                        {cards[slot], slot})) {
            *error = QStringLiteral("cannot place the trunk cards: ") + db.LastError();
            return false;
        }
    }
    if (!db.Commit()) {
        *error = QStringLiteral("cannot commit the trunks: ") + db.LastError();
        return false;
    }
    return true;
}

// The open data of a SUPER user of a full system of `ports` ports at data version 3.05
// (system kind 34 above 672 ports, else 30), and its configuration made at file, with its
// trunk ports and cards placed, opened as gCustomerDb (closed first). False with what failed in *error.
inline bool OpenFullSystemAt(const QString& file, int ports, QString* error)
{
    gCustomerDb.Close();
    gSystemKind = ports > 672 ? 34 : 30;
    gCountryId = 1;
    gDbVersion = 305;
    gUserMode = SUPER;
    const auto sizeOf = [ports](Database& layout, int mmcNo) { return FullSystemSizeAt(layout, mmcNo, ports); };
    if (!tlm::test::FillConfiguration(file, tlm::test::ConfigurationTables(sizeOf), error)) {
        error->prepend(QStringLiteral("cannot make the configuration: "));
        return false;
    }
    if (!PlaceFullSystemTrunks(file, ports, error))
        return false;
    if (!gCustomerDb.Open(file)) {
        *error = QStringLiteral("cannot open ") + file;
        return false;
    }
    return true;
}

// Starts the environment and opens a full-system file of 672 ports made in its user folder
// as gCustomerDb. False with what failed in *error.
inline bool OpenFullSystem(BenchEnvironment& env, QStringList* boxes, QString* error)
{
    if (!env.Start(error, boxes)) {
        error->prepend(QStringLiteral("cannot start: "));
        return false;
    }
    return OpenFullSystemAt(env.UserFile(QStringLiteral("full.tlm")), 672, error);
}

// The port counts of the scale: 96, 336, 672 and 1344.
inline const std::vector<int> kScalePorts = {96, 336, 672, 1344};

// Figures of one measure: min, median and max of the runs, in microseconds.
struct Spread {
    double min = 0, median = 0, max = 0;
};
inline Spread SpreadOf(const std::vector<double>& values)
{
    if (values.empty())
        return {};
    return {*std::min_element(values.begin(), values.end()), Median(values),
            *std::max_element(values.begin(), values.end())};
}

struct BareReadCount {
    std::size_t rows = 0;
    std::size_t values = 0;  // values that are not Null
};

// Every row of the tables, read with SQLite alone.
inline BareReadCount BareRead(sqlite3* db, const std::vector<std::string>& tables)
{
    BareReadCount count;
    for (const std::string& table : tables) {
        const std::string sql = "SELECT * FROM \"" + table + "\"";
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            continue;
        const int columns = sqlite3_column_count(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            ++count.rows;
            for (int col = 0; col < columns; ++col)
                count.values += sqlite3_column_text(stmt, col) ? 1 : 0;
        }
        sqlite3_finalize(stmt);
    }
    return count;
}

}  // namespace tlm::bench
