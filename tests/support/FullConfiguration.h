#pragma once
// A made-up configuration of every table that travels: the template copied and each table
// that a transfer can carry filled with rows whose values fit the wire (a key in the first
// columns, numbers of the column's kind, texts as long as the field allows). The benchmarks
// fill it to the sizes of a full system; the tests keep it small.
//
//   std::vector<ConfigTable> tables = ConfigurationTables([](Database&, int mmc) { ... });
//   FillConfiguration(path, tables, &error);
//
// Header only (tests and benchmarks include it). Reads gSheetInfoDb (record maps, tree) with
// the open data's system kind, country and version.

#include "../support/SimProcess.h"
#include "core/CustomerFiles.h"
#include "core/ReferenceDatabases.h"
#include "platform/Database.h"
#include "transfer/RecordDictionary.h"
#include "transfer/TransferList.h"

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace tlm::test {

// How many rows a table holds: `groups` keys of the first column times `per` keys of the
// second (per 1: one key column).
struct TableSize {
    int mmcNo = 0;
    int groups = 1;
    int per = 1;
    int Rows() const { return groups * per; }
};

// One message of the configuration: its id, its record map and its table's size.
struct ConfigTable {
    std::uint8_t msgId = 0;
    DictionaryRow row;
    TableSize size;
    int Rows() const { return size.Rows(); }
};

// The size a table gets from what its first column counts: a row per port (ports), per
// tenant (2), per cabinet slot (cardSlots), else `entries`.
inline TableSize SizeByFirstColumn(Database& layout, int mmcNo, int ports, int cardSlots, int entries)
{
    const QString first = layout.Scalar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE cid = 0"),
                                        {QString::number(mmcNo)})
                              .toString()
                              .toLower();
    if (first.contains(QLatin1String("port")) || first.contains(QLatin1String("stn"))
        || first.contains(QLatin1String("station")))
        return {mmcNo, ports, 1};
    if (first.contains(QLatin1String("tenant")))
        return {mmcNo, 2, 1};
    if (first.contains(QLatin1String("cabinet")) || first.contains(QLatin1String("slot"))
        || first.contains(QLatin1String("card")))
        return {mmcNo, cardSlots, 1};
    return {mmcNo, entries, 1};
}

// Every message a transfer carries (a tree item that goes up or down, or a fixed leading or
// companion id) whose record map applies to the open data, in the maps' stored order, with
// the size sizeOf gives its table (read from the current template).
inline std::vector<ConfigTable> ConfigurationTables(const std::function<TableSize(Database&, int)>& sizeOf)
{
    // The leading ids, DECT information and the companion ids of the transfer lists.
    QSet<int> travels{MSG_ID_DECT_INFO, 111, 122, 189, 71, 117, 57, 163};
    for (const std::uint8_t id : TRANSFER_PREFIX_DOWNLOAD)
        travels.insert(id);
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT msg_id, flag FROM TREE_TEXT"), {}, [&travels](const QueryRow& r) {
        if (r.Integer(1) & 12)
            travels.insert(int(r.Integer(0)));
    });
    QVector<int> ids;
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT msg_id FROM db_info ORDER BY rowid"), {}, [&ids](const QueryRow& r) {
        const int id = int(r.Integer(0));
        if (!ids.contains(id))
            ids.append(id);
    });
    Database layout;
    std::vector<ConfigTable> tables;
    if (!layout.Open(TemplatePath(true), true))
        return tables;
    for (int id : ids) {
        ConfigTable t;
        t.msgId = std::uint8_t(id);
        if (!travels.contains(id) || !LookupRecordDictionary(gSheetInfoDb, id, &t.row)
            || !layout.TableExists(t.row.TableName()))
            continue;
        t.size = sizeOf(layout, t.row.mmcNo);
        tables.push_back(t);
    }
    return tables;
}

// The characters of a text value: letters and digits, `length` of them.
inline QString ConfigText(int row, int column, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text.append(QLatin1Char(i % 3 == 0 ? char('A' + (row + column + i) % 26) : char('0' + (row * 7 + i) % 10)));
    return text;
}

// One value for a column, within what its wire field holds.
inline QVariant ConfigValue(const TableSize& size, int row, int column, const QString& type, int wireSize)
{
    if (column == 0)
        return size.per > 1 ? row / size.per : row;
    if (column == 1 && size.per > 1)
        return row % size.per;
    const QString upper = type.toUpper();
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT"))) {
        int length = std::max(1, wireSize);
        const int open = int(upper.indexOf(QLatin1Char('(')));
        if (open > 0)
            length = std::min(length, upper.mid(open + 1).chopped(1).toInt());
        return ConfigText(row, column, std::max(1, length - (length > 4 ? 2 : 0)));
    }
    if (wireSize == 2 || upper.contains(QLatin1String("SMALLINT")))
        return (row * 13 + column * 101) % 30000;
    return (row + column * 3) % 250;
}

// The template copied to path with every table of `tables` filled; false with error set when
// it can't be made.
inline bool FillConfiguration(const QString& path, const std::vector<ConfigTable>& tables, QString* error)
{
    const auto fail = [error](const QString& what) {
        *error = what;
        return false;
    };
    if (SimProcess::MakeCustomerFile(QFileInfo(path).path(), QFileInfo(path).fileName()).isEmpty())
        return fail(QStringLiteral("cannot copy the template to ") + path);
    Database db;
    if (!db.Open(path) || !db.BeginTransaction())
        return fail(QStringLiteral("cannot open ") + path);
    for (const ConfigTable& t : tables) {
        const QString table = Database::QuoteIdentifier(t.row.TableName());
        QStringList names, types;
        db.ReadRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {t.row.TableName()},
                    [&](const QueryRow& r) {
                        names << r.Text(0);
                        types << r.Text(1);
                    });
        if (names.isEmpty() || !db.Execute(QStringLiteral("DELETE FROM %1").arg(table)))
            return fail(QStringLiteral("no table ") + t.row.TableName());
        QStringList quoted, marks;
        for (const QString& name : names) {
            quoted << Database::QuoteIdentifier(name);
            marks << QStringLiteral("?");
        }
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(table, quoted.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (int row = 0; row < t.Rows(); ++row) {
            SqlParams values;
            for (int column = 0; column < names.size(); ++column) {
                const int wire = column < t.row.fieldSizes.size() ? t.row.fieldSizes.at(column) : 1;
                values << ConfigValue(t.size, row, column, types.at(column), wire);
                // The log entries travel when they are of the log sent and marked for clearing.
                if (t.row.mmcNo == 997 && (names.at(column) == QLatin1String("item") || names.at(column) == QLatin1String("clear")))
                    values.last() = 1;
            }
            if (t.row.mmcNo == 9991 || t.row.mmcNo == 724)
                values[1] = 1 + row % 2;  // the device of the port, the same in both tables
            if (!db.Execute(insert, values))
                return fail(QStringLiteral("cannot fill %1: %2").arg(t.row.TableName(), db.LastError()));
        }
    }
    return db.Commit() || fail(QStringLiteral("cannot commit: ") + db.LastError());
}

}  // namespace tlm::test
