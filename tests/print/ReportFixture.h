#pragma once
// The world of the station, group, zone and holiday report tests: a customer file made
// from the template with the reports' tables emptied, rows added by the tests, and the
// report built into a document whose body lines the tests read. The captions and item
// texts are the installed ones.

#include "support/AppFixture.h"
#include "ReportRows.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/PreviewDocument.h"
#include "print/ReportFrame.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

namespace tlm::test {

class ReportFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/reports.tlm"), true));
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        for (const char* table :
             {"724", "100", "104", "301", "302", "404", "405", "512", "601", "6011", "604", "605"}) {
            const QString name = QString::fromLatin1(table);
            ASSERT_TRUE(gCustomerDb.TableExists(name)) << table;
            ASSERT_TRUE(gCustomerDb.Execute(
                QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(name))));
        }
    }

    // A row of a customer table; values missing at the end are Null.
    static void Row(const QString& table, const QVariantList& values)
    {
        InsertPaddedRow(gCustomerDb, table, values);
    }

    // A port of the numbering plan (a null QVariant for no number).
    static void Port(int port, const QVariant& tenant1, const QVariant& tenant2 = {})
    {
        InsertPlanPort(port, tenant1, tenant2);
    }

    // The body lines of the report of the MMC.
    static QStringList Report(int mmc, int group = 0, int number = 0)
    {
        PreviewDocument doc;
        QString error;
        EXPECT_TRUE(BuildReport(doc, mmc, group, number, QDate(2004, 3, 5), &error))
            << qPrintable(error);
        return doc.Lines();
    }

    static QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }
    static QString None() { return GetLangText(10000); }
};

}  // namespace tlm::test
