#pragma once
// What the print-file and report benchmarks share: the table sizes of a full system of 672
// ports, and the bare SQLite read they are measured against.

#include "../tests/support/FullConfiguration.h"
#include "BenchSupport.h"
#include "core/mduDefine.h"
#include "platform/Database.h"

#include <sqlite3.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tlm::bench {

// The sizes of the tables of a full system of 672 ports; a table not listed gets its size
// from what its first column counts.
inline tlm::test::TableSize FullSystemSize(Database& layout, int mmcNo)
{
    static constexpr tlm::test::TableSize kSizes[] = {
        {860, 1, 1},    {999, 6, 12},  {9991, 672, 1}, {724, 672, 1}, {802, 120, 1}, {201, 2, 1},
        {722, 336, 24}, {723, 16, 48}, {725, 2, 1},    {726, 2, 1},   {728, 500, 1}, {729, 2, 16},
        {8455, 8, 16},
    };
    for (const tlm::test::TableSize& size : kSizes)
        if (size.mmcNo == mmcNo)
            return size;
    return tlm::test::SizeByFirstColumn(layout, mmcNo, 672, 72, 32);
}

// Starts the environment for a SUPER user of a kind-30 system at data version 3.05 and
// opens a full-system file made in its user folder as gCustomerDb. False with what failed
// in *error.
inline bool OpenFullSystem(BenchEnvironment& env, QStringList* boxes, QString* error)
{
    if (!env.Start(error, boxes)) {
        error->prepend(QStringLiteral("cannot start: "));
        return false;
    }
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    gUserMode = SUPER;
    const QString file = env.UserFile(QStringLiteral("full.tlm"));
    if (!tlm::test::FillConfiguration(file, tlm::test::ConfigurationTables(FullSystemSize), error)) {
        error->prepend(QStringLiteral("cannot make the configuration: "));
        return false;
    }
    if (!gCustomerDb.Open(file)) {
        *error = QStringLiteral("cannot open ") + file;
        return false;
    }
    return true;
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
