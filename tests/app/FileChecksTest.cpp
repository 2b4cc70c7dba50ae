// What File Open checks before a customer file is used: a save cut short by a kill is played
// back, header values out of their range and files without the tables of a customer file
// are refused by name, a stored passcode record that can't be checked quickly is refused
// at once, and a passcode replaced in a file leaves no clear copy in it.

#include "app/DatabaseFileDialog.h"
#include "app/frmPW.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/SaveCutShort.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>

#include <algorithm>
#include <functional>

namespace tlm::test {
namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Digest(const QString& path)
{
    return QCryptographicHash::hash(ReadAll(path), QCryptographicHash::Sha256);
}

// The rows of 724 in table order, as text.
QStringList PlanRows(Database& db)
{
    QStringList rows;
    Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM \"724\""));
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows << QStringLiteral("%1/%2/%3").arg(rs.Text(0), rs.Text(1), rs.Text(2));
    return rows;
}

class FileChecksTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gUserMode = SUPER;
        gMainState = 1;
        gTransferMode = 0;
        gDialogOpen.fill(false);
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        AppFixture::TearDown();
    }

    QString UserFile(const QString& name) const { return QDir(UserDir()).filePath(name); }

    // A file of the current template; its header as the template has it (kind 30,
    // country 1, version 3.05, no passcode).
    QString TemplateFile(const QString& name)
    {
        const QString path = UserFile(name);
        QFile::remove(path);
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(true), path));
        return path;
    }
    QString WithHeaderValue(const QString& name, const char* column, const QVariant& value)
    {
        const QString path = TemplateFile(name);
        Database db;
        EXPECT_TRUE(db.Open(path));
        EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET %1 = ?")
                                   .arg(Database::QuoteIdentifier(QString::fromLatin1(column))),
                               {value}));
        return path;
    }
    // A file of an earlier release: file_info in place of db_info, with every other table
    // of the template. Its version columns take a value as it comes (a number stays a
    // number), as a file made elsewhere may hold them.
    QString OldFile(const QString& name, const QVariant& major, const QVariant& minor)
    {
        const QString path = TemplateFile(name);
        Database db;
        EXPECT_TRUE(db.Open(path));
        EXPECT_TRUE(db.DropTable(QStringLiteral("db_info")));
        EXPECT_TRUE(db.Execute(QStringLiteral(
            "CREATE TABLE file_info (use BOOLEAN, major, minor, label TEXT, "
            "country_id TINYINT, country TEXT, spare_6 TEXT, spare_7 TEXT, kind TINYINT, "
            "passcode TEXT)")));
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO file_info VALUES (1, ?, ?, 'V3.05', 1, "
                                              "'Norway', NULL, NULL, 31, NULL)"),
                               {major, minor}));
        return path;
    }

    // File Open of path as a user does it: the file dialog gives the name; a passcode
    // dialog, when one comes up, gets the passcode and OK (and Cancel when the passcode is
    // refused). The class names of the dialogs that came up.
    QStringList OpenThroughFileOpen(const QString& path, const QString& passcode = QString())
    {
        gFileDialogHook = [path] { return path; };
        ModalWatcher watcher([passcode](QWidget* modal) {
            if (auto* dialog = qobject_cast<frmPW*>(modal)) {
                dialog->txtPassword->setText(passcode);
                dialog->cmdOk_Click();
                if (dialog->isVisible())
                    dialog->cmdCancel_Click();   // its question is answered Yes
            } else if (auto* other = qobject_cast<QDialog*>(modal)) {
                other->QDialog::done(QDialog::Rejected);
            }
        });
        SelectDatabaseFile(1);
        gFileDialogHook = nullptr;
        return watcher.Seen();
    }
    bool IsCustomerFile(const QString& path) const
    {
        return gCustomerDb.IsOpen() &&
               QFileInfo(gCustomerDb.Path()).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
    }
};

// ---- Bad headers ---------------------------------------------------------------------------

TEST_F(FileChecksTest, BadHeadersAreRefusedByTheFieldAndLeftAsTheyWere)
{
    const auto value = [](int field, const QString& shown) {
        return Lang(2520) + QLatin1Char('\n') + Lang(field) + QStringLiteral(" = ") + shown;
    };
    const QString allTables = QStringLiteral("201, 724, 802, 860, 999, 9991");
    struct Case {
        const char* what;
        std::function<QString()> make;
        QString message;
        bool afterPasscode = false;   // the Part's road: the model is told after OK
    };
    const QVector<Case> cases = {
        {"version 999.99",
         [&] {
             const QString path = WithHeaderValue(QStringLiteral("v999.tlm"), "major", 999);
             Database db;
             EXPECT_TRUE(db.Open(path));
             EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET minor = 99")));
             return path;
         },
         value(2523, QStringLiteral("999"))},
        {"minor -1", [&] { return WithHeaderValue(QStringLiteral("minor.tlm"), "minor", -1); },
         value(2524, QStringLiteral("-1"))},
        {"minor 100", [&] { return WithHeaderValue(QStringLiteral("minor100.tlm"), "minor", 100); },
         value(2524, QStringLiteral("100"))},
        {"minor with a fraction",
         [&] { return WithHeaderValue(QStringLiteral("minor55.tlm"), "minor", 5.5); },
         value(2524, QStringLiteral("5.5"))},
        {"country -1", [&] { return WithHeaderValue(QStringLiteral("cm1.tlm"), "country_id", -1); },
         value(2522, QStringLiteral("-1"))},
        {"country 200",
         [&] { return WithHeaderValue(QStringLiteral("c200.tlm"), "country_id", 200); },
         value(2522, QStringLiteral("200"))},
        {"country as bytes",
         [&] {
             return WithHeaderValue(QStringLiteral("cblob.tlm"), "country_id", QByteArray("\x01\x02", 2));
         },
         value(2522, Lang(2528))},
        {"kind 300", [&] { return WithHeaderValue(QStringLiteral("k300.tlm"), "system_id", 300); },
         value(2521, QStringLiteral("300"))},
        {"text in major",
         [&] { return WithHeaderValue(QStringLiteral("text.tlm"), "major", QStringLiteral("three")); },
         value(2523, QStringLiteral("\"three\""))},
        {"huge real in major",
         [&] { return WithHeaderValue(QStringLiteral("real.tlm"), "major", 1e300); },
         value(2523, QStringLiteral("1e+300"))},
        {"older header, huge real as major",
         [&] { return OldFile(QStringLiteral("oldreal.tlm"), -1e300, QStringLiteral("5")); },
         value(2523, QStringLiteral("-1e+300"))},
        {"older header, a long number as minor",
         [&] {
             return OldFile(QStringLiteral("oldlong.tlm"), QStringLiteral("3"),
                            QStringLiteral("123456789012345678901234567890"));
         },
         value(2524, QStringLiteral("\"123456789012345678901234...\""))},
        {"kind 0", [&] { return WithHeaderValue(QStringLiteral("k0.tlm"), "system_id", 0); },
         Lang(2397), true},
        {"kind 99", [&] { return WithHeaderValue(QStringLiteral("k99.tlm"), "system_id", 99); },
         Lang(2397), true},
        {"a header with no MMC tables",
         [&] {
             const QString path = UserFile(QStringLiteral("header.tlm"));
             Database db;
             EXPECT_TRUE(db.Create(path));
             EXPECT_TRUE(db.Execute(QStringLiteral(
                 "CREATE TABLE db_info (system_id TINYINT, country_id TINYINT, country "
                 "VARCHAR(20), major TINYINT, minor TINYINT, \"date\" VARCHAR(20), passcode "
                 "VARCHAR(4))")));
             EXPECT_TRUE(db.Execute(
                 QStringLiteral("INSERT INTO db_info VALUES (30, 1, 'USA', 3, 5, 'V3.05', '')")));
             return path;
         },
         Lang(2525) + QLatin1Char('\n') + allTables},
        {"no numbering plan",
         [&] {
             const QString path = TemplateFile(QStringLiteral("no724.tlm"));
             Database db;
             EXPECT_TRUE(db.Open(path));
             EXPECT_TRUE(db.DropTable(QStringLiteral("724")));
             return path;
         },
         Lang(2525) + QLatin1Char('\n') + QStringLiteral("724")},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.make();
        const QByteArray before = Digest(path);
        gMainState = 1;
        gSystemKind = 31;
        gCountryId = 7;
        gDbVersion = 304;
        const int boxes = Boxes().size();

        const QStringList seen = OpenThroughFileOpen(path);

        EXPECT_EQ(seen.contains(QStringLiteral("tlm::frmPW")), c.afterPasscode);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().last().text, c.message);
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
        EXPECT_EQ(gMainState, 1);
        EXPECT_FALSE(gCustomerDb.IsOpen());
        EXPECT_EQ(gSystemKind, 31);
        EXPECT_EQ(gCountryId, 7);
        EXPECT_EQ(gDbVersion, 304);
        EXPECT_EQ(Digest(path), before);
    }
}

// The edges of each range open; the version is computed from the checked values.
TEST_F(FileChecksTest, HeaderValuesAtTheEdgesOfTheirRangesOpen)
{
    struct Case {
        const char* column;
        QVariant value;
        int kind, country, version;
    };
    for (const Case& c : {Case{"country_id", 0, 30, 0, 305}, Case{"country_id", 46, 30, 46, 305},
                          Case{"minor", 99, 30, 1, 399}, Case{"major", 99, 30, 1, 9905},
                          Case{"system_id", 37, 37, 1, 305}, Case{"major", 3.0, 30, 1, 305},
                          Case{"major", QVariant(), 30, 1, 5}}) {
        SCOPED_TRACE(c.column);
        const QString path = WithHeaderValue(QStringLiteral("edge.tlm"), c.column, c.value);
        frmPW dialog;
        gDbPath = path;
        ASSERT_TRUE(dialog.PrepareOffLine()) << qPrintable(dialog.RefusalText());
        EXPECT_EQ(dialog.FileSystemKind(), c.kind);
        EXPECT_EQ(dialog.FileCountryId(), c.country);
        EXPECT_EQ(dialog.FileDataVersion(), c.version);
    }
}

// ---- A save cut short ------------------------------------------------------------------------

TEST_F(FileChecksTest, FileKilledInsideASaveOpensInItsLastSavedState)
{
    for (const bool transfer : {false, true}) {
        SCOPED_TRACE(transfer ? "upload" : "File Open");
        const QString path = TemplateFile(transfer ? QStringLiteral("up.tlm") : QStringLiteral("open.tlm"));
        QStringList saved;
        {
            Database db;
            ASSERT_TRUE(db.Open(path));
            ASSERT_TRUE(db.BeginTransaction());
            for (int port = 0; port < 50; ++port)
                ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (?, 5, ?, '')"),
                                       {port, QString::number(2000 + port)}));
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET passcode = ?"),
                                   {HashPasscode(QStringLiteral("42"))}));
            ASSERT_TRUE(db.Commit());
            saved = PlanRows(db);
        }
        const QByteArray lastSaved = Digest(path);

        KillInsideASave(path);
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
        ASSERT_NE(Digest(path), lastSaved) << "the killed save changed nothing in the file";
        {
            Database readOnly;   // what File Open used to try first
            EXPECT_FALSE(readOnly.Open(path, true));
        }

        if (transfer) {
            gDbPath = path;
            frmPW dialog;
            ASSERT_TRUE(dialog.PrepareTransfer()) << qPrintable(dialog.RefusalText());
            EXPECT_EQ(dialog.FileDataVersion(), 305);
        } else {
            const QStringList seen = OpenThroughFileOpen(path, QStringLiteral("42"));
            EXPECT_EQ(seen, QStringList{QStringLiteral("tlm::frmPW")});
            EXPECT_EQ(gMainState, 2);
            ASSERT_TRUE(IsCustomerFile(path));
            EXPECT_EQ(gDbVersion, 305);
            EXPECT_EQ(PlanRows(gCustomerDb), saved);
            gCustomerDb.Close();
        }
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
        EXPECT_EQ(Digest(path), lastSaved);
    }
}

// A journal that is not hot (empty, or another process still writing) is no reason to
// touch the file.
TEST_F(FileChecksTest, EmptyJournalLeavesTheFileUntouched)
{
    const QString path = TemplateFile(QStringLiteral("calm.tlm"));
    QFile journal(path + QStringLiteral("-journal"));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    const QByteArray before = Digest(path);
    EXPECT_TRUE(RecoverInterruptedSave(path));
    EXPECT_EQ(Digest(path), before);
    gDbPath = path;
    frmPW dialog;
    EXPECT_TRUE(dialog.PrepareOffLine()) << qPrintable(dialog.RefusalText());
}

// A save killed before it wrote a page of the file leaves its journal with a zeroed header,
// which SQLite never plays back and never removes: File Open removes it and opens the file
// as it was. A journal of a save still running in another connection stays.
TEST_F(FileChecksTest, AJournalThatIsNotHotIsRemovedWhenTheFileIsOpened)
{
    const QString path = TemplateFile(QStringLiteral("left.tlm"));
    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (1, 5, '2001', '')")));
        ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET passcode = ?"), {HashPasscode(QStringLiteral("42"))}));
    }
    const QString journal = path + QStringLiteral("-journal");
    {
        Database writer;   // another connection in the middle of a save
        ASSERT_TRUE(writer.Open(path));
        ASSERT_TRUE(writer.BeginTransaction());
        ASSERT_TRUE(writer.Execute(QStringLiteral("UPDATE \"724\" SET tenant2_no = '9'")));
        ASSERT_TRUE(QFileInfo::exists(journal));
        EXPECT_TRUE(RecoverInterruptedSave(path));
        EXPECT_TRUE(QFileInfo::exists(journal));
        ASSERT_TRUE(writer.Rollback());
    }
    ASSERT_FALSE(QFileInfo::exists(journal));
    const QByteArray lastSaved = Digest(path);
    {
        QFile debris(journal);
        ASSERT_TRUE(debris.open(QIODevice::WriteOnly));
        debris.write(QByteArray(512, '\0') + QByteArray(4096, '\x5A'));
    }
    const QStringList seen = OpenThroughFileOpen(path, QStringLiteral("42"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("tlm::frmPW")});
    EXPECT_EQ(gMainState, 2);
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(PlanRows(gCustomerDb), QStringList{QStringLiteral("1/5/2001")});
    gCustomerDb.Close();
    EXPECT_EQ(Digest(path), lastSaved);
}

// ---- Stored passcode records -------------------------------------------------------------

// A hash record of "1234" that names the iteration count given.
QString HashWithIterations(int iterations)
{
    static const QStringList parts = HashPasscode(QStringLiteral("1234")).split(QLatin1Char('$'));
    QStringList record = parts;
    record[1] = QString::number(iterations);
    return record.join(QLatin1Char('$'));
}

TEST_F(FileChecksTest, HashWithTenMillionIterationsIsRefusedAtOnce)
{
    const QString path = WithHeaderValue(QStringLiteral("slow.tlm"), "passcode",
                                         HashWithIterations(10'000'000));
    const QByteArray before = Digest(path);
    // One derivation at the program's own count, to scale the time allowed by this
    // machine's speed: a derivation at the stored count takes 500 times as long.
    QElapsedTimer timer;
    timer.start();
    HashPasscode(QStringLiteral("1234"));
    const qint64 oneDerivation = std::max<qint64>(timer.elapsed(), 1);

    timer.restart();
    const QStringList seen = OpenThroughFileOpen(path, QStringLiteral("1234"));
    EXPECT_LT(timer.elapsed(), 1000 + 50 * oneDerivation);
    EXPECT_TRUE(seen.isEmpty());
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().last().text, Lang(2526));
    EXPECT_FALSE(gCustomerDb.IsOpen());
    EXPECT_EQ(Digest(path), before);
}

TEST(StoredPasscodeFormTest, OnlyRecordsThatCanBeCheckedQuicklyAreUsable)
{
    struct Case {
        QString stored;
        bool usable;
    };
    for (const Case& c : {Case{QString(), true}, Case{QStringLiteral("Ab12"), true},
                          Case{HashPasscode(QStringLiteral("1")), true},
                          Case{HashWithIterations(kMinPasscodeIterations), true},
                          Case{HashWithIterations(kMaxPasscodeIterations), true},
                          Case{HashWithIterations(kMinPasscodeIterations - 1), false},
                          Case{HashWithIterations(kMaxPasscodeIterations + 1), false},
                          Case{HashWithIterations(10'000'000), false},
                          Case{QStringLiteral("pbkdf2-sha256$20000$$"), false},
                          Case{QStringLiteral("pbkdf2-sha256$x$y$z"), false}}) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(IsUsableStoredPasscode(c.stored), c.usable);
        if (!c.usable)
            EXPECT_FALSE(VerifyPasscode(c.stored, QStringLiteral("1234")));
    }
}

// ---- No clear passcode left behind ----------------------------------------------------------

TEST_F(FileChecksTest, ReplacedPasscodesLeaveNoClearCopyInTheFile)
{
    const QByteArray clear("Zq9x");
    // A clear passcode of an earlier release, hashed after the right entry; and an older
    // header, dropped once it was converted.
    const QString current = WithHeaderValue(QStringLiteral("clear.tlm"), "passcode",
                                            QString::fromLatin1(clear));
    const QString older = OldFile(QStringLiteral("older.tlm"), QStringLiteral("3"), QStringLiteral("5"));
    {
        Database db;
        ASSERT_TRUE(db.Open(older));
        ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE file_info SET passcode = ?"),
                               {QString::fromLatin1(clear)}));
    }
    // What the fixture shows: the same conversion through a connection without
    // secure_delete leaves the clear passcode in a free page.
    {
        const QString control = UserFile(QStringLiteral("control.tlm"));
        ASSERT_TRUE(QFile::copy(older, control));
        Database db;
        ASSERT_TRUE(db.Open(control));
        ASSERT_TRUE(db.Execute(QStringLiteral("PRAGMA secure_delete = OFF")));
        ASSERT_TRUE(db.BeginTransaction());
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE db_info (a, b, c, d, e, f, passcode)")));
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO db_info (passcode) VALUES (?)"),
                               {HashPasscode(QString::fromLatin1(clear))}));
        ASSERT_TRUE(db.DropTable(QStringLiteral("file_info")));
        ASSERT_TRUE(db.Commit());
        db.Close();
        ASSERT_TRUE(ReadAll(control).contains(clear)) << "the fixture would not show the fault";
    }
    {
        Database db;
        ASSERT_TRUE(db.Open(current));
        EXPECT_EQ(db.Scalar(QStringLiteral("PRAGMA secure_delete")).toInt(), 1);
    }

    for (const QString& path : {current, older}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(ReadAll(path).contains(clear));
        OpenThroughFileOpen(path, QString::fromLatin1(clear));
        ASSERT_TRUE(IsCustomerFile(path));
        EXPECT_TRUE(IsPasscodeHash(gCustomerDb.Scalar(QStringLiteral("SELECT passcode FROM db_info")).toString()));
        gCustomerDb.Close();
        EXPECT_FALSE(ReadAll(path).contains(clear));
        gMainState = 1;
    }
}

}  // namespace
}  // namespace tlm::test
