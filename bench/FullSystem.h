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

// The open data of a SUPER user of a full system of `ports` ports at data version 3.05
// (system kind 34 above 672 ports, else 30), and its configuration made at file and opened
// as gCustomerDb (closed first). False with what failed in *error.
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
