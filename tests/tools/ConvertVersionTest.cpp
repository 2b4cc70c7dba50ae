// The conversion as its callers see it: the changes (or the working copy that replaces the
// file) kept only when everything went through, the file untouched otherwise, and the
// callers' roads.

#include "ConvertFixture.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/frmUpgrade.h"
#include "core/CustomerFileOpen.h"
#include "core/DbInfo.h"
#include "support/GuiHelpers.h"
#include "tools/convert/TableRebuild.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QTimer>

namespace tlm::test {
namespace {

// Most tests follow one path: MakeFile writes a file, a second connection may plant something in
// it, the conversion runs, and the result is read through the global gCustomerDb. Because that
// connection is shared by the tests and the dialogs, a test that compares the file's bytes first
// reads what it needs through it, then closes it, then takes the digest.
class ConvertVersionTest : public ConvertFixture {
protected:
    // Joins the two header columns into the one number the conversion takes: major 3 and minor 5
    // give 100 * 3 + 5 = 305. It reads through gCustomerDb, so it has to be called before a test
    // closes that connection.
    int StoredVersion()
    {
        return 100 * gCustomerDb.Scalar(QStringLiteral("SELECT major FROM db_info")).toInt() +
               gCustomerDb.Scalar(QStringLiteral("SELECT minor FROM db_info")).toInt();
    }
};

TEST_F(ConvertVersionTest, TheConvertedCopyTakesThePlaceOfTheFile)
{
    const QString path = MakeFile();
    {
        // The block ends this second connection before Convert runs, so the conversion does not
        // share the file with it.
        Database file;
        ASSERT_TRUE(file.Open(path));
        // There is no WHERE, so the row the file already has in 841 takes these values. They are
        // what tells the file's own row from a template row after the rebuilds.
        ASSERT_TRUE(file.Execute(QStringLiteral("UPDATE \"841\" SET ip_1 = 10, digit_code_1 = '1234'")));
    }
    ASSERT_TRUE(Convert(path, 200, 305));

    // gCustomerDb is open on the converted file, whose header already names the target.
    ASSERT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(gCustomerDb.Path(), path);
    EXPECT_EQ(StoredVersion(), 305);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT \"date\" FROM db_info")).toString(), QStringLiteral("V3.05"));
    EXPECT_EQ(OtherFiles({QStringLiteral("site.tlm")}), QStringList());

    // Every table of the current template is there with the template's columns, and the
    // file's own 841 row kept its values through five rebuilds, with no template row.
    Database templateDb;
    ASSERT_TRUE(templateDb.Open(TemplatePath(true), true));
    // The loop runs over the template's tables, so a table missing from the converted file shows
    // as a layout difference. A table that only the converted file has would pass here; for names
    // left by a rebuild, the count of "_old" tables below catches that.
    for (const QString& table : templateDb.TableNames()) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(TableLayout(gCustomerDb, table), TableLayout(templateDb, table));
    }
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM \"841\"")).toInt(), 1);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT ip_1 FROM \"841\"")).toInt(), 10);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT digit_code_1 FROM \"841\"")).toString(), QStringLiteral("1234"));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM \"860\"")).toInt(), 1);
    // In LIKE an underscore stands for any one character, so it is escaped to mean itself. Without
    // the ESCAPE a name such as "threshold" would be counted too. The doubled backslashes are C++
    // escapes; SQLite sees one.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE '%\\_old' ESCAPE '\\'")).toInt(), 0);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(ConvertVersionTest, ALeftoverTableFailsTheConversionAndTheFileStaysAsItWas)
{
    const QString path = MakeFile();
    {
        Database file;
        ASSERT_TRUE(file.Open(path));
        // The rebuild of 841 needs the name "841_old" for itself. With that name taken, the first
        // step of the first version, 2.01, can't go through, whatever columns the planted table
        // has.
        ASSERT_TRUE(file.Execute(QStringLiteral("CREATE TABLE \"841_old\" (a)")));
    }
    // Taken after the table is planted, so the comparison at the end covers the file exactly as
    // the conversion found it.
    const QByteArray before = Digest(path);
    EXPECT_FALSE(Convert(path, 200, 305));

    // The main connection stays on the file, which is unchanged to the byte.
    ASSERT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(StoredVersion(), 200);
    gCustomerDb.Close();
    EXPECT_EQ(Digest(path), before);
    EXPECT_EQ(OtherFiles({QStringLiteral("site.tlm")}), QStringList());

    // The whole log is compared, not a part of it. One version heading and one step before the
    // closing text show that the run ended at the failing step and tried no later version.
    EXPECT_EQ(LogBody(), (QStringList{
                             QString(),
                             QStringLiteral("[ Conversion to V2.01 ]"),
                             QStringLiteral("  01 : Create a new field [Real IP] on MMC841"),
                             QStringLiteral("       ==> ") + Lang(2701).arg(841),
                             QString(),
                             Lang(2703),
                             QString(),
                         }));
}

// Damage a file holds before its conversion is refused on both roads: the passcode dialog
// converts only a file whose opening checked it whole, and the conversion of a file not
// checked before (the new-database dialog's copy of a template) checks it whole itself and
// leaves it as it was.
TEST_F(ConvertVersionTest, DamageAFileHoldsBeforeItsConversionIsRefusedOnBothRoads)
{
    // An undamaged file has to pass the check first. Otherwise the Unreadable outcomes below could
    // come from the way the file is made and not from the damage.
    ASSERT_TRUE(CheckCustomerFile(MakeFile()).Ok());
    struct Case {
        const char* what;
        QStringList damage;
    };
    const QVector<Case> cases{
        {"a table's pages never used, its entry taken out",
         {QStringLiteral("CREATE TABLE lost (a)"), QStringLiteral("INSERT INTO lost VALUES (randomblob(6000))"),
          QStringLiteral("PRAGMA writable_schema = ON"), QStringLiteral("DELETE FROM sqlite_master WHERE name = 'lost'")}},
        {"a table given another table's root page",
         {QStringLiteral("CREATE TABLE one (a)"), QStringLiteral("CREATE TABLE two (a)"),
          QStringLiteral("INSERT INTO one VALUES (1)"), QStringLiteral("PRAGMA writable_schema = ON"),
          QStringLiteral("UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'one') "
                         "WHERE name = 'two'")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Closed before MakeFile, so the global connection is not on a file while the next case's
        // file is made.
        gCustomerDb.Close();
        const QString path = MakeFile();
        {
            Database file;
            ASSERT_TRUE(file.Open(path));
            // The statements run in order on one connection: writable_schema holds only for the
            // connection that set it, so opening a new one for each statement would make the
            // change of sqlite_master fail.
            for (const QString& statement : c.damage) {
                ASSERT_TRUE(file.Execute(statement)) << qPrintable(file.LastError());
            }
        }
        EXPECT_EQ(CheckCustomerFile(path).outcome, CustomerFileOutcome::Unreadable);
        const QByteArray before = Digest(path);
        EXPECT_FALSE(Convert(path, 200, 305));
        EXPECT_EQ(StoredVersion(), 200);
        gCustomerDb.Close();
        EXPECT_EQ(Digest(path), before);
        // Only the end of the log is compared. It is the same closing text, 2703, that ends the
        // log when a step of the conversion fails.
        EXPECT_TRUE(LogText().endsWith(Lang(2703) + QStringLiteral("\r\n")));
    }
}

TEST_F(ConvertVersionTest, AFailureInAVersionNamesItsStepAndChangesNothing)
{
    const QString path = MakeFile();
    // Going to 3.03 first makes 3.04 the first version of the second run. The table planted after
    // that is met only at step 18 of 3.04, when the steps before it have already made their
    // changes, so there is something to take back.
    ASSERT_TRUE(Convert(path, 200, 303));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"300_old\" (a)")));
    gCustomerDb.Close();
    const QByteArray before = Digest(path);

    EXPECT_FALSE(Convert(path, 303, 305));
    EXPECT_EQ(StoredVersion(), 303);
    gCustomerDb.Close();
    EXPECT_EQ(Digest(path), before);

    // The checks use contains and endsWith, so whatever the first conversion logged does not
    // disturb them. The end of the text names step 18 with its table, and the missing 3.05 heading
    // shows that the failure in 3.04 ended the run.
    const QString text = LogText();
    EXPECT_TRUE(text.contains(QStringLiteral("[ Conversion to V3.04 ]\r\n  01 : Create new fields [Video Mode][Video Ring] on MMC120\r\n\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("  17 : Create new fields [Use Multi E.164 Number]")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("  18 : Create a new field [Use Insert Digit] on MMC300\r\n       ==> ") +
                              Lang(2701).arg(300) + QStringLiteral("\r\n\r\n") + Lang(2703) + QStringLiteral("\r\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("V3.05 ]")));
}

// The connection open on the file makes the changes: when a version fails part way, that
// connection is left in no transaction, seeing the schema and the header it saw before.
TEST_F(ConvertVersionTest, AFailureLeavesTheOpenConnectionOnTheFileAsItWas)
{
    const QString path = MakeFile();
    ASSERT_TRUE(Convert(path, 200, 303));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("CREATE TABLE \"300_old\" (a)")));
    // Reads the schema through the connection that ran the conversion, so it shows what that
    // connection sees and not only what the file holds. The order by rowid makes the order of the
    // entries part of the comparison, so an entry that moved counts as a difference.
    const auto schema = [] {
        QStringList entries;
        gCustomerDb.ReadRows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY rowid"), {},
                             [&entries](const QueryRow& row) {
                                 entries << row.Text(0) + QLatin1Char(' ') + row.Text(1) + QLatin1Char(' ') + row.Text(2);
                             });
        return entries;
    };
    const QStringList before = schema();
    const QStringList layout120 = TableLayout(gCustomerDb, QStringLiteral("120"));

    // 3.04 rebuilds 120 and creates 324 before it fails on 300.
    EXPECT_FALSE(ConvertDatabaseVersion(303, 305));
    ASSERT_TRUE(gCustomerDb.IsOpen());
    // A transaction left open here would keep the file locked and would take in whatever the
    // program writes next through this connection.
    EXPECT_FALSE(gCustomerDb.InTransaction());
    // Compared inside EXPECT_TRUE, so a failure prints this one sentence and not two whole
    // schemas.
    EXPECT_TRUE(schema() == before) << "the schema differs from the one before the conversion";
    EXPECT_EQ(TableLayout(gCustomerDb, QStringLiteral("120")), layout120);
    EXPECT_EQ(StoredVersion(), 303);
    // The statement changes no value but still needs the right to write, so it proves that the
    // connection can be used for changes after the failure.
    EXPECT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE db_info SET minor = minor")));
}

// A connection that may only read has a working copy converted, which takes the file's place
// only when the whole conversion went through.
TEST_F(ConvertVersionTest, AFileOpenedReadOnlyIsConvertedOnAWorkingCopy)
{
    // The first pass converts a file with nothing in the way and has to end at 305. The second
    // plants the table that blocks the rebuild of 841 and has to end at 200 with the bytes
    // unchanged.
    for (const bool leftover : {false, true}) {
        SCOPED_TRACE(leftover);
        gCustomerDb.Close();
        const QString path = MakeFile();
        if (leftover) {
            Database file;
            ASSERT_TRUE(file.Open(path));
            ASSERT_TRUE(file.Execute(QStringLiteral("CREATE TABLE \"841_old\" (a)")));
        }
        const QByteArray before = Digest(path);
        // ConvertDatabaseVersion works on the connection it finds open, so the read-only flag
        // given here is what puts the conversion on the working copy.
        ASSERT_TRUE(gCustomerDb.Open(path, true));
        EXPECT_EQ(ConvertDatabaseVersion(200, 305), !leftover);

        ASSERT_TRUE(gCustomerDb.IsOpen());
        // Holds for both passes: even when the converted copy has taken the file's place, the
        // connection comes back with the access it had before.
        EXPECT_TRUE(gCustomerDb.IsReadOnly());
        EXPECT_EQ(StoredVersion(), leftover ? 200 : 305);
        gCustomerDb.Close();
        if (leftover) {
            EXPECT_EQ(Digest(path), before);
        }
        EXPECT_EQ(OtherFiles({QStringLiteral("site.tlm")}), QStringList());
    }
}

TEST_F(ConvertVersionTest, EveryListedVersionCanBeReachedFromTheOldestLayout)
{
    // Only versions strictly between the two ends are listed. 200 is where each conversion starts,
    // and 305 is reached in the first test.
    QVector<std::pair<int, QString>> versions;
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT current, version_label FROM version_info WHERE current > 200 "
                                         "AND current < 305 ORDER BY current"),
                          {}, [&versions](const QueryRow& r) { versions.push_back({int(r.Integer(0)), r.Text(1)}); });
    // The fixed count keeps the loop from passing on an empty or short list. A version added to
    // version_info between 200 and 305 has to be counted here too.
    ASSERT_EQ(versions.size(), 17);
    for (const auto& [version, label] : versions) {
        SCOPED_TRACE(version);
        // A new file for each version makes every conversion run all the way from 2.00. Going on
        // with the same file would test only the step from one version to the next.
        ASSERT_TRUE(Convert(MakeFile(), 200, version));
        EXPECT_EQ(StoredVersion(), version);
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT \"date\" FROM db_info")).toString(), label);
        gCustomerDb.Close();
    }
}

TEST_F(ConvertVersionTest, VersionEntriesAreFoundAgainByTheirKey)
{
    // The version choice finds an entry by its key up to two characters after the first
    // "."; each key must name one version only.
    QMap<QString, int> keys;
    // For a key such as "DB2.10" the first dot is at index 3 and the length is 6, which is 3 + 3:
    // the dot and exactly two characters after it. Keys are compared in upper case, so two that
    // differ only in case count as the same.
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT current, rwq FROM version_info"), {}, [&keys](const QueryRow& r) {
        const QString key = r.Text(1).trimmed();
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        EXPECT_GT(dot, 0) << qPrintable(key);
        EXPECT_EQ(key.size(), dot + 3) << qPrintable(key);
        EXPECT_FALSE(keys.contains(key.toUpper())) << qPrintable(key);
        keys.insert(key.toUpper(), int(r.Integer(0)));
    });
    // Iterating a QMap yields its values, so std::find looks for the version numbers here and not
    // for the keys.
    for (int version : {204, 210, 301, 306})
        EXPECT_TRUE(std::find(keys.begin(), keys.end(), version) != keys.end()) << version;
}

TEST_F(ConvertVersionTest, OpeningAFileThatCanNotBeConvertedKeepsItsVersionAndSaysSo)
{
    const QString path = MakeFile();
    {
        Database file;
        ASSERT_TRUE(file.Open(path));
        // The first step of a later version creates 899. The planted name blocks that step as it
        // blocks a rebuild, and the log below has to show it as step 01 with an error line.
        ASSERT_TRUE(file.Execute(QStringLiteral("CREATE TABLE \"899_old\" (a)")));
    }
    const QByteArray before = Digest(path);
    gDbPath = path;
    frmPW dialog;
    ASSERT_TRUE(dialog.PrepareOffLine());
    dialog.show();
    // The answer and the watcher have to be in place before cmdOk_Click, which does not return
    // until the question and the version dialog are done. The watcher acts on frmUpgrade only and
    // leaves other modal windows alone.
    AnswerBoxes({QMessageBox::Yes});  // convert
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* upgrade = qobject_cast<frmUpgrade*>(modal)) {
            upgrade->cboVersion->setEditText(QStringLiteral("CPU1.53"));  // 3.05
            upgrade->cmdButtons_Click(0);
        }
    });
    dialog.txtPassword->setText(QString());
    dialog.cmdOk_Click();
    EXPECT_TRUE(BoxShown(2707));
    // The failed conversion does not stop the opening: the file is open at its old version, and
    // the global version says the same as the header.
    EXPECT_EQ(gDbVersion, 200);
    ASSERT_TRUE(gCustomerDb.IsOpen());
    EXPECT_EQ(StoredVersion(), 200);
    gCustomerDb.Close();
    EXPECT_EQ(Digest(path), before);
    EXPECT_TRUE(LogText().contains(QStringLiteral("  01 : Create a new table [MMC899]\r\n       ==> ")));
}

TEST_F(ConvertVersionTest, ATransferFileOlderThanTheSystemIsConvertedToItsVersion)
{
    // A file of 3.04 for a download from a linked system of data version 3.06.
    const QString path = MakeFile(true, QStringLiteral("transfer.tlm"));
    {
        Database file;
        ASSERT_TRUE(file.Open(path));
        // MakeFile(true) starts from the current template, so the header is set back by hand. The
        // empty passcode matches the empty password given to the dialog below.
        ASSERT_TRUE(file.Execute(QStringLiteral("UPDATE db_info SET system_id = 30, country_id = 1, minor = 4, "
                                                "\"date\" = 'V3.04', passcode = ''")));
    }
    // These globals describe the linked system and have to be set before PrepareTransfer. The
    // target comes from gDbVersion, 306, and no version dialog is answered in this test.
    gOnLine = true;
    gTransferMode = 2;
    gDbVersion = 306;
    gSystemKind = 31;
    gCountryId = 1;
    gDbPath = path;
    {
        frmPW dialog;
        ASSERT_TRUE(dialog.PrepareTransfer());
        dialog.show();
        dialog.txtPassword->setText(QString());
        dialog.cmdOk_Click();  // the item selection finds no link and ends the transfer
    }
    EXPECT_FALSE(BoxShown(2476));
    // Opened again read-only after the dialog is gone, so the checks read what is stored in the
    // file and not the state of a connection the dialog used.
    Database file;
    ASSERT_TRUE(file.Open(path, true));
    EXPECT_EQ(file.Scalar(QStringLiteral("SELECT minor FROM db_info")).toInt(), 6);
    EXPECT_EQ(file.Scalar(QStringLiteral("SELECT \"date\" FROM db_info")).toString(), QStringLiteral("V3.06"));
    // The handset ports of 3.05 on the system's kind.
    EXPECT_EQ(file.Scalar(QStringLiteral("SELECT count(*) FROM \"844\" WHERE port_no BETWEEN 324 AND 383")).toInt(), 60);
    EXPECT_TRUE(LogText().contains(QStringLiteral("[ Conversion to V3.06 ]")));
}

// The columns the conversion adds hold, in a converted file, what a new file of the version
// holds there: the template's values, such as 255 for the unset options of 841.
TEST_F(ConvertVersionTest, AddedColumnsHoldWhatANewFileHolds)
{
    const QString fresh = MakeFile(true, QStringLiteral("fresh.tlm"));
    const QString path = MakeFile();
    QMap<QString, int> oldWidths;
    {
        // The widths are read before the conversion. Added columns stand after the old ones, so
        // the old column count is also the index of the first added column.
        Database old;
        ASSERT_TRUE(old.Open(path));
        for (const QString& table : {QStringLiteral("841"), QStringLiteral("860")})
            oldWidths.insert(table, int(old.ColumnNames(table).size()));
    }
    ASSERT_TRUE(Convert(path, 200, 305));
    Database made;
    ASSERT_TRUE(made.Open(fresh, true));
    for (auto it = oldWidths.cbegin(); it != oldWidths.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        // No record move follows, so one row of each table is compared, and the order by rowid
        // makes it the first row on both sides.
        const QString query = QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::QuoteIdentifier(it.key()));
        Recordset converted = gCustomerDb.OpenQuery(query);
        Recordset created = made.OpenQuery(query);
        ASSERT_FALSE(converted.IsEmpty());
        ASSERT_FALSE(created.IsEmpty());
        ASSERT_GT(converted.FieldCount(), it.value());
        int set = 0;
        for (int c = it.value(); c < converted.FieldCount(); ++c) {
            EXPECT_EQ(converted.Value(c), created.Value(c)) << qPrintable(converted.FieldName(c));
            // Counts the added columns that hold a value in the new file. If all of them were
            // null, the comparison would pass without showing that any template value was copied.
            set += created.IsNull(c) ? 0 : 1;
        }
        EXPECT_GT(set, 0);
    }
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT spare_20 FROM \"841\"")).toInt(), 255);
}

TEST_F(ConvertVersionTest, ANewFileAtAnOlderVersion)
{
    gDbPath = QDir(UserDir()).filePath(QStringLiteral("new.tlm"));
    frmNewPW dialog;
    const int usa = dialog.cboCountry->findText(QStringLiteral("USA"));
    ASSERT_GE(usa, 0);
    dialog.cboCountry->setCurrentIndex(usa);
    dialog.cboSystem->setCurrentIndex(1);
    dialog.txtPassword->setText(QStringLiteral("12"));
    dialog.txtConfirm->setText(QStringLiteral("12"));
    AnswerBoxes({QMessageBox::No});  // not the latest version
    // Queued before the click because cmdOk_Click returns only after the version dialog is closed.
    // The timer fires in that dialog's own event loop, where it is the active modal widget; the
    // ASSERT stops the callback if another window or none is there.
    QTimer::singleShot(0, [] {
        auto* upgrade = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
        ASSERT_NE(upgrade, nullptr);
        upgrade->cboVersion->setEditText(QStringLiteral("DB2.10"));
        upgrade->cmdButtons_Click(0);
    });
    dialog.cmdOk_Click();
    EXPECT_EQ(gDbVersion, 210);
    ASSERT_TRUE(gCustomerDb.IsOpen());
    // Both sides are made absolute, so two spellings of the same path still compare equal.
    EXPECT_EQ(QFileInfo(gCustomerDb.Path()).absoluteFilePath(), QFileInfo(gDbPath).absoluteFilePath());
    EXPECT_EQ(StoredVersion(), 210);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT \"date\" FROM db_info")).toString(), QStringLiteral("V2.10"));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT system_id FROM db_info")).toInt(), 34);
    EXPECT_GT(gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM \"724\"")).toInt(), 0);
    EXPECT_TRUE(LogText().contains(QStringLiteral("[ Conversion to V2.10 ]\r\n  01 : Create a new field [STATION DISPLAY] on MMC120")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("[Tarrowline K70L]")));
    EXPECT_EQ(OtherFiles({QStringLiteral("new.tlm")}), QStringList());
}

}  // namespace
}  // namespace tlm::test
