#pragma once
// Rows the report tests add to a table: values missing at the end are Null.

#include "app/mduDefine.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

namespace tlm::test {

inline void InsertPaddedRow(Database& db, const QString& table, QVariantList values)
{
    const int columns = int(db.ColumnNames(table).size());
    ASSERT_LE(values.size(), columns) << qPrintable(table);
    while (values.size() < columns)
        values << QVariant();
    QStringList marks;
    for (int i = 0; i < columns; ++i)
        marks << QStringLiteral("?");
    ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                               .arg(Database::QuoteIdentifier(table), marks.join(QLatin1Char(','))),
                           SqlParams(values.begin(), values.end())))
        << qPrintable(db.LastError());
}

// A port of the customer file's numbering plan (a null QVariant for no number).
inline void InsertPlanPort(int port, const QVariant& tenant1, const QVariant& tenant2 = {}, int device = 1)
{
    InsertPaddedRow(gCustomerDb, QStringLiteral("724"), {port, device, tenant1, tenant2});
}

}  // namespace tlm::test
