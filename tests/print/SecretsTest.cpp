// No print file section and no report shows a stored passcode, password or authorisation
// code: every MMC with a print-file writer and every report of the Report menu, on a file
// that holds one in every table that holds a secret (SecretColumns.h). A range joins by
// registering its writer.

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
        gCountryId = 0;
        gSystemKind = 30;
    }

    // A file from the template (current: the layout of 3.05, else that of 2.00).
    void MakeFile(bool current)
    {
        ASSERT_TRUE(CopyTemplateDatabase(UserDir() + (current ? QStringLiteral("/secrets.tlm") : QStringLiteral("/secrets200.tlm")),
                                         current));
        gDbVersion = current ? 305 : 200;
    }

    // A row in every table that holds a secret: the secret "qz" and the table's number in
    // each secret column (in a run of secret byte columns, one character code a column,
    // blanks after), every other column 0 (a text column "0"). The secrets written.
    QStringList StoreSecrets()
    {
        QStringList secrets;
        for (const QString& table : gCustomerDb.TableNames()) {
            const QStringList columns = gCustomerDb.ColumnNames(table);
            const TableSecrets secret(table, columns);
            if (!secret.Any() || table == QLatin1String("db_info"))
                continue;
            QStringList quoted, marks;
            SqlParams values;
            const QString text = QStringLiteral("qz%1").arg(table);
            int runStart = -1;
            for (int c = 0; c < columns.size(); ++c) {
                quoted << Database::QuoteIdentifier(columns.at(c));
                marks << QStringLiteral("?");
                const bool inRun = secret.MayHold(c) && (secret.MayHold(c - 1) || secret.MayHold(c + 1));
                if (!inRun)
                    runStart = -1;
                else if (runStart < 0)
                    runStart = c;
                if (inRun) {
                    const int k = c - runStart;
                    values << (k < text.size() ? int(text.at(k).unicode()) : 32);
                    if (k == 0)
                        secrets << text;
                } else if (secret.MayHold(c)) {
                    values << text.left(4);
                    secrets << text.left(4);
                } else {
                    values << 0;
                }
            }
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

// Both table layouts: 8361 (with its SIP password) is a table of the 2.00 layout, 8362 of
// the current one.
TEST_F(SecretsTest, NoPrintFileSectionAndNoReportShowsASecret)
{
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current ? "3.05" : "2.00");
        MakeFile(current);
        const QStringList secrets = StoreSecrets();
        ASSERT_GE(secrets.size(), 5);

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
}

// The list names its fields by position; the templates' tables have these columns there.
TEST_F(SecretsTest, EveryListedFieldIsWhereTheTemplatesHaveIt)
{
    QSet<QString> found;
    for (const bool current : {true, false}) {
        MakeFile(current);
        for (const SecretField& field : SecretFields()) {
            const QString table = QLatin1String(field.table);
            if (!gCustomerDb.TableExists(table))
                continue;
            found.insert(table);
            const QStringList columns = gCustomerDb.ColumnNames(table);
            SCOPED_TRACE(qPrintable(table));
            EXPECT_EQ(columns.value(field.firstColumn), QLatin1String(field.firstName)) << current;
            EXPECT_EQ(columns.value(field.lastColumn), QLatin1String(field.lastName)) << current;
            if (field.keyColumn >= 0) {
                EXPECT_LT(field.keyColumn, columns.size()) << current;
            }
        }
    }
    for (const SecretField& field : SecretFields())
        EXPECT_TRUE(found.contains(QLatin1String(field.table))) << field.table;
}

}  // namespace
}  // namespace tlm::test
