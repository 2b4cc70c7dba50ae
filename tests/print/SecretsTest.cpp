// No print file section and no report shows a stored passcode, password or authorisation
// code: every MMC with a print-file writer and every report of the Report menu, on a file
// that holds one in every table that has a secret column. A range joins by registering
// its writer.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/SecretColumns.h"
#include "support/EveryOutput.h"

namespace tlm::test {
namespace {

class SecretsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + QStringLiteral("/secrets.tlm"), true));
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
    }

    // A row in every table with a secret column: the secret "qz" and the table's number,
    // every other column 0 (a text column "0"). The secrets written.
    QStringList StoreSecrets()
    {
        QStringList secrets;
        for (const QString& table : gCustomerDb.TableNames()) {
            const QStringList columns = gCustomerDb.ColumnNames(table);
            QStringList quoted, marks;
            SqlParams values;
            bool secret = false;
            for (const QString& column : columns) {
                quoted << Database::QuoteIdentifier(column);
                marks << QStringLiteral("?");
                if (IsSecretColumn(column)) {
                    secret = true;
                    values << QStringLiteral("qz%1").arg(table).left(4);
                    secrets << values.last().toString();
                } else {
                    values << 0;
                }
            }
            if (!secret || table == QLatin1String("db_info"))
                continue;
            EXPECT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(Database::QuoteIdentifier(table), quoted.join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(','))),
                                            values))
                << qPrintable(table) << qPrintable(gCustomerDb.LastError());
        }
        secrets.removeDuplicates();
        return secrets;
    }
};

TEST_F(SecretsTest, NoPrintFileSectionAndNoReportShowsASecret)
{
    const QStringList secrets = StoreSecrets();
    ASSERT_GE(secrets.size(), 4);

    int sections = 0;
    const QString printed = EveryPrintFileSection(&sections);
    EXPECT_GT(sections, 50);
    QStringList errors;
    const QString reported = EveryReport(&errors).join(QLatin1Char('\n'));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join(QLatin1Char('\n')));
    EXPECT_TRUE(reported.contains(kSecretMark));   // the authorisation codes' report
    for (const QString& secret : secrets) {
        EXPECT_FALSE(printed.contains(secret)) << qPrintable(secret);
        EXPECT_FALSE(reported.contains(secret)) << qPrintable(secret);
    }
}

}  // namespace
}  // namespace tlm::test
