#pragma once
// The world of the key table tests: a customer file made from the template, the test's
// own writable copy of the reference database for the device rows a test needs, and a
// few ports of the numbering plan.

#include "support/AppFixture.h"

#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/KeyCodec.h"
#include "core/mduDefine.h"

#include <QVariantList>

namespace tlm::test {

class KeyTestFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/keys.tlm"), true));
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gStationKeySets.clear();
        gKeySetTypes.clear();
    }

    void TearDown() override
    {
        gStationKeySets.clear();
        gKeySetTypes.clear();
        AppFixture::TearDown();
    }

    static void Insert(Database& db, const QString& table, const QVariantList& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(Database::QuoteIdentifier(table), marks.join(QLatin1Char(','))),
                               SqlParams(values.begin(), values.end())))
            << qPrintable(db.LastError());
    }

    // A port of the numbering plan (a null QVariant for no number).
    static void AddPort(int port, int device, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        Insert(gCustomerDb, QStringLiteral("724"), {port, device, tenant1, tenant2});
    }

    // A device type with its number of keys that applies (or not) to the open data.
    static void AddDevice(int deviceId, int keys, bool applies = true)
    {
        const QString countries(47, applies ? QLatin1Char('1') : QLatin1Char('0'));
        Insert(gSheetInfoDb, QStringLiteral("device_define"),
               {deviceId, QStringLiteral("Device %1").arg(deviceId), 0, QVariant(), QVariant(), keys,
                countries, QString(40, QLatin1Char('1')), QStringLiteral("0000099999")});
    }

    // Rows of a customer table in table order, every column as text ("" for Null).
    static QStringList Rows(const QString& table, const QString& where = QString())
    {
        QStringList rows;
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT * FROM %1 %2").arg(Database::QuoteIdentifier(table), where));
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << (rs.IsNull(i) ? QString() : rs.Text(i));
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }
};

}  // namespace tlm::test
