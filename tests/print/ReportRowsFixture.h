#pragma once
// The world of the code and key report tests: a customer file made from the template with
// the report's tables emptied, the test's own writable reference database for caption and
// item rows, and the report built into a document whose body lines the tests read.

#include "support/AppFixture.h"
#include "ReportRows.h"

#include "core/CustomerFiles.h"
#include "core/mduDefine.h"
#include "platform/PreviewDocument.h"
#include "print/ReportFrame.h"

#include <QDate>
#include <QVariantList>

#include <ostream>

// Report lines in failure messages as text, blanks shown by quotes.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
[[maybe_unused]] static void PrintTo(const QStringList& lines, std::ostream* os)
{
    for (const QString& line : lines)
        *os << "\n  \"" << line.toStdString() << '"';
}

namespace tlm::test {

class ReportRowsFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeSheetInfoWritable();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/report.tlm"), true));
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        for (const char* table : {"724", "606", "707", "708", "714", "7141", "722", "728"}) {
            const QString name = QString::fromLatin1(table);
            if (gCustomerDb.TableExists(name)) {
                ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM %1").arg(Database::QuoteIdentifier(name))));
            }
        }
    }

    // A row of a table; values missing at the end are Null.
    static void Insert(Database& db, const QString& table, const QVariantList& values)
    {
        InsertPaddedRow(db, table, values);
    }
    static void Row(const QString& table, const QVariantList& values) { Insert(gCustomerDb, table, values); }

    // A port of the numbering plan (a null QVariant for no number).
    static void Port(int port, const QVariant& tenant1, const QVariant& tenant2 = {}, int device = 1)
    {
        InsertPlanPort(port, tenant1, tenant2, device);
    }

    static QString AllOnes(int n) { return QString(n, QLatin1Char('1')); }

    // A caption or item text of an MMC that applies to the open data (or, with applies
    // false, to no country). The MMC's rows of that id already installed are replaced.
    static void Caption(int mmc, int textId, const QString& text, bool applies = true)
    {
        Text(QStringLiteral("mmc_text"), mmc, textId, text, applies);
    }
    static void Item(int mmc, int textId, const QString& text, bool applies = true)
    {
        Text(gItemTable, mmc, textId, text, applies);
    }

    // The body lines of the report of the MMC, built as the Report menu builds it.
    static QStringList Report(int mmc, int group = 3, int number = 0)
    {
        PreviewDocument doc;
        QString error;
        EXPECT_TRUE(BuildReport(doc, mmc, group, number, QDate(2004, 3, 5), &error)) << qPrintable(error);
        return doc.Lines();
    }

private:
    static void Text(const QString& table, int mmc, int textId, const QString& text, bool applies)
    {
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM %1 WHERE mmc_no = ? AND text_id = ?")
                                             .arg(Database::QuoteIdentifier(table)),
                                         {mmc, textId}))
            << qPrintable(gSheetInfoDb.LastError());
        const bool captions = table == QStringLiteral("mmc_text");
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO %1 (mmc_no, text_id, %2, %3, country, \"System\", \"Version\") "
                           "VALUES (?, ?, ?, NULL, ?, ?, ?)")
                .arg(Database::QuoteIdentifier(table), captions ? QStringLiteral("caption_text") : QStringLiteral("text"),
                     captions ? QStringLiteral("caption_lang_id") : QStringLiteral("value")),
            {mmc, textId, text, applies ? AllOnes(47) : QString(47, QLatin1Char('0')), AllOnes(40),
             QStringLiteral("0000099999")}))
            << qPrintable(gSheetInfoDb.LastError());
    }
};

}  // namespace tlm::test
