// The data version choice (frmUpgrade) and the version fields of db_info.

#include "app/frmUpgrade.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "support/AppFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTableWidget>

namespace tlm::test {
namespace {

class UpgradeTest : public AppFixture {};

// The present version itself is not listed: of the 20 versions, 200 leaves 19 and 306 leaves none.
// 211 is not in version_info, so its label stays empty, yet the 11 versions above it are still
// offered.
TEST_F(UpgradeTest, ListsVersionsAboveThePresentOneNewestFirst)
{
    struct Case {
        std::int16_t present;
        int listed;
        QString label;
    };
    // version_info holds 20 versions, 200 to 306.
    for (const Case& c : {Case{200, 19, QStringLiteral("CPU1.33   V2.00")},
                          Case{304, 2, QStringLiteral("CPU1.52   V3.04")},
                          Case{305, 1, QStringLiteral("CPU1.53   V3.05")},
                          Case{306, 0, QStringLiteral("CPU1.54   V3.06")},
                          Case{211, 11, QString()}}) {
        SCOPED_TRACE(c.present);
        gDbVersion = c.present;
        frmUpgrade dialog;
        ASSERT_EQ(dialog.cboVersion->count(), c.listed);
        ASSERT_EQ(dialog.grdVersion->rowCount(), c.listed);
        EXPECT_EQ(dialog.lblVersion->text(), c.label);
        // The hidden column carries the bare version number, such as 306, beside the row number in
        // column 0 and the combo box text in column 3.
        EXPECT_TRUE(dialog.grdVersion->isColumnHidden(1));
        // Higher than any version listed, so the first row passes the check for falling order.
        int previous = 10000;
        for (int row = 0; row < c.listed; ++row) {
            EXPECT_EQ(dialog.grdVersion->item(row, 0)->text(), QString::number(row + 1));
            const int current = dialog.grdVersion->item(row, 1)->text().toInt();
            EXPECT_GT(current, c.present);
            EXPECT_LT(current, previous);
            previous = current;
            EXPECT_EQ(dialog.grdVersion->item(row, 3)->text(), dialog.cboVersion->itemText(row));
        }
        // With no version listed there is no row 0, and item() would return a null pointer.
        if (c.listed > 0) {
            EXPECT_EQ(dialog.cboVersion->currentText(), QStringLiteral("CPU1.54   V3.06 ~"));
            EXPECT_EQ(dialog.grdVersion->item(0, 1)->text(), QStringLiteral("306"));
        }
    }
    EXPECT_EQ(frmUpgrade().windowTitle(), Lang(520));
}

// The text is cut two characters after its first dot and compared without outer blanks or case: "
// cpu1.50 anything" counts as CPU1.50 and gives 303. "CPU1.4" has one character after the dot and
// matches nothing. An expected 200 means that the version was left as it was.
TEST_F(UpgradeTest, OkFindsTheEntryByItsTextUpToTwoCharactersAfterTheFirstDot)
{
    struct Case {
        QString typed;
        std::int16_t expected;
    };
    for (const Case& c : {
             Case{QStringLiteral("CPU1.42   V2.14 ~"), 214},
             Case{QStringLiteral("  cpu1.50 anything"), 303},  // case and what follows play no part
             Case{QStringLiteral("CPU1.46"), 220},
             Case{QStringLiteral("CPU1.4"), 200},               // too short: no entry
             Case{QStringLiteral("CPU1.99   V9.99 ~"), 200},    // no such entry
             Case{QStringLiteral("CP"), 200},                   // no dot at all
             Case{QString(), 200},
         }) {
        SCOPED_TRACE(c.typed.toStdString());
        gDbVersion = 200;
        gUpgradeGoOn = false;
        frmUpgrade dialog;
        dialog.cboVersion->setEditText(c.typed);
        dialog.cmdButtons_Click(0);
        EXPECT_EQ(gDbVersion, c.expected);
        EXPECT_TRUE(gUpgradeGoOn);  // an unmatched text still counts as OK
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// gUpgradeGoOn starts out true both times, so finding it false proves that the dialog cleared it.
TEST_F(UpgradeTest, CancelAndTheTitleBarCloseKeepTheVersion)
{
    gDbVersion = 210;
    {
        gUpgradeGoOn = true;
        frmUpgrade dialog;
        dialog.cmdButtons_Click(1);
        EXPECT_FALSE(gUpgradeGoOn);
        EXPECT_EQ(gDbVersion, 210);
    }
    {
        gUpgradeGoOn = true;
        frmUpgrade dialog;
        // QDialog turns a close into a rejection only while it is visible, so it has to be shown
        // first.
        dialog.show();
        ASSERT_TRUE(dialog.isVisible());
        dialog.close();
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(gUpgradeGoOn);
        EXPECT_EQ(gDbVersion, 210);
    }
}

class UpgradeDbInfoTest : public AppFixture {
protected:
    // The tests write to db_info, so they work on a copy of the older template and leave the
    // template itself alone. The base set-up comes first because the copy goes into the user
    // folder.
    void SetUp() override
    {
        AppFixture::SetUp();
        m_path = QDir(UserDir()).filePath(QStringLiteral("version.tlm"));
        ASSERT_TRUE(CopyTemplateFile(TemplatePath(false), m_path));
        ASSERT_TRUE(gCustomerDb.Open(m_path));
    }
    // All columns of the first db_info row by position, or an empty list if the query fails or
    // there is no row. Comparing two such lists shows a change in any column.
    QVector<QVariant> Header()
    {
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        QVector<QVariant> values;
        if (rs.IsOpen() && !rs.IsEmpty()) {
            rs.MoveFirst();
            for (int i = 0; i < rs.FieldCount(); ++i)
                values << rs.Value(i);
        }
        return values;
    }
    QString m_path;
};

// 214 is split into major 2 and minor 14, and the label becomes V2.14. The row count stays 1, so
// the existing row is updated and none is added.
TEST_F(UpgradeDbInfoTest, WritesMajorMinorAndTheVersionLabel)
{
    gDbVersion = 214;
    ASSERT_TRUE(WriteDbInfoVersion());
    const auto header = Header();
    ASSERT_EQ(header.size(), 7);
    EXPECT_EQ(header[0].toInt(), 30);  // untouched columns stay
    EXPECT_EQ(header[3].toInt(), 2);
    EXPECT_EQ(header[4].toInt(), 14);
    EXPECT_EQ(header[5].toString(), QStringLiteral("V2.14"));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM db_info")).toInt(), 1);
}

// Both conditions are needed. 211 has no version_info row, and the header must then stay as it was
// in every column. 305 is a known version, but with db_info empty the call fails and does not
// insert a row.
TEST_F(UpgradeDbInfoTest, FailsWithoutAVersionRowOrAHeaderRow)
{
    const auto before = Header();
    gDbVersion = 211;  // no version_info row
    EXPECT_FALSE(WriteDbInfoVersion());
    EXPECT_EQ(Header(), before);

    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM db_info")));
    gDbVersion = 305;
    EXPECT_FALSE(WriteDbInfoVersion());
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM db_info")).toInt(), 0);
}

// Pins the layout that goes with each template's version: 3.05 has table 8455 and 36 columns in
// table 860, while 2.00 lacks that table and has 8 columns.
TEST_F(UpgradeDbInfoTest, TemplatesCarryTheirLayoutVersion)
{
    struct Case {
        bool current;
        int major;
        int minor;
        const char* label;
        bool has8455;
        int columns860;
    };
    for (const Case& c : {Case{true, 3, 5, "V3.05", true, 36}, Case{false, 2, 0, "V2.00", false, 8}}) {
        SCOPED_TRACE(c.label);
        Database db;
        ASSERT_TRUE(db.Open(TemplatePath(c.current), true));
        Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        ASSERT_EQ(rs.RecordCount(), 1);
        rs.MoveFirst();
        EXPECT_EQ(rs.Int(QStringLiteral("system_id")), 30);
        EXPECT_EQ(rs.Int(QStringLiteral("country_id")), 1);
        EXPECT_EQ(rs.Int(QStringLiteral("major")), c.major);
        EXPECT_EQ(rs.Int(QStringLiteral("minor")), c.minor);
        EXPECT_EQ(rs.Text(QStringLiteral("date")), QLatin1String(c.label));
        EXPECT_TRUE(rs.IsNull(QStringLiteral("passcode")));
        EXPECT_EQ(db.TableExists(QStringLiteral("8455")), c.has8455);
        const QStringList options = db.ColumnNames(QStringLiteral("860"));
        // The size is settled before at() is used, which must not be given an index past the end.
        ASSERT_EQ(options.size(), c.columns860);
        EXPECT_EQ(options.at(5), QStringLiteral("option_5"));
        // Option columns stand at the position their name gives, option_25 at 25. The older table
        // ends at position 7, so these can be looked up only in the current layout.
        if (c.current) {
            EXPECT_EQ(options.at(25), QStringLiteral("option_25"));
            EXPECT_EQ(options.at(33), QStringLiteral("option_33"));
            EXPECT_EQ(db.ColumnNames(QStringLiteral("8455")).at(56), QStringLiteral("option_56"));
        }
        // These tables must be in both templates, whichever layout they carry.
        for (const char* table : {"20000", "201", "724", "802", "999", "9991"})
            EXPECT_TRUE(db.TableExists(QLatin1String(table))) << table;
    }
}

}  // namespace
}  // namespace tlm::test
