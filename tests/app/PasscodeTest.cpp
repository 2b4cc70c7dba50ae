// Passcodes of customer files and the off-line opening of a file through frmPW.

#include "app/frmPW.h"
#include "app/frmUpgrade.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/mduStartUp.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

namespace tlm::test {
namespace {

// ---- Passcode hashing --------------------------------------------------------------------

TEST(PasscodeHashTest, HashIsSaltedAndNeverHoldsTheClearText)
{
    // The two inputs differ only in surrounding spaces, yet both hashes verify against "1234"
    // below, so a passcode is trimmed before it is hashed.
    const QString first = HashPasscode(QStringLiteral("1234"));
    const QString second = HashPasscode(QStringLiteral(" 1234 "));
    EXPECT_TRUE(first.startsWith(QStringLiteral("pbkdf2-sha256$")));
    EXPECT_TRUE(IsPasscodeHash(first));
    EXPECT_FALSE(first.contains(QStringLiteral("1234")));
    EXPECT_NE(first, second);  // a fresh salt each time
    EXPECT_TRUE(VerifyPasscode(first, QStringLiteral("1234")));
    EXPECT_TRUE(VerifyPasscode(second, QStringLiteral("1234")));
    EXPECT_EQ(HashPasscode(QStringLiteral("   ")), QString(QLatin1String("")));
    EXPECT_FALSE(HashPasscode(QStringLiteral("")).isNull());
}

// Three kinds of stored value are tried: Null or blank, a hash, and clear text. In each the entry
// is trimmed and its case kept, so " Ab12  " matches a hash of "Ab12" and "ab12" does not. A
// stored passcode that is not blank is never matched by an empty entry.
TEST(PasscodeHashTest, VerifyRules)
{
    const QString hash = HashPasscode(QStringLiteral("Ab12"));
    struct Case {
        QString stored;
        QString entered;
        bool accepted;
    };
    for (const Case& c : {
             Case{QString(), QString(), true},               // Null accepts an empty entry
             Case{QString(), QStringLiteral("  "), true},
             Case{QString(), QStringLiteral("0000"), false},
             Case{QStringLiteral("  "), QString(), true},     // blank as Null
             Case{QStringLiteral(" "), QStringLiteral("x"), false},
             Case{hash, QStringLiteral("Ab12"), true},
             Case{hash, QStringLiteral(" Ab12  "), true},     // trimmed
             Case{hash, QStringLiteral("ab12"), false},       // case counts
             Case{hash, QStringLiteral("Ab1"), false},
             Case{hash, QString(), false},
             Case{QStringLiteral("Ab12"), QStringLiteral("Ab12"), true},  // clear, earlier release
             Case{QStringLiteral(" Ab12 "), QStringLiteral("Ab12 "), true},
             Case{QStringLiteral("Ab12"), QStringLiteral("AB12"), false},
             Case{QStringLiteral("Ab12"), QString(), false},
         }) {
        // Names the stored and entered pair in a failure message, since every round fails on the
        // same line.
        SCOPED_TRACE((c.stored + QStringLiteral(" / ") + c.entered).toStdString());
        EXPECT_EQ(VerifyPasscode(c.stored, c.entered), c.accepted);
    }
}

TEST(PasscodeHashTest, MalformedHashesAreRefused)
{
    // A genuine hash is taken apart at its dollar signs so that the later cases can each damage
    // one field and keep the rest valid. A refusal then comes from that one damage and not from a
    // hash that was wrong throughout.
    const QStringList parts = HashPasscode(QStringLiteral("1234")).split(QLatin1Char('$'));
    ASSERT_EQ(parts.size(), 4);
    // The first two cases have missing or empty fields. The next two put 0 and 999999999 in the
    // second field, then come characters that do not belong in the third, a replaced fourth, and
    // an extra fifth field after four good ones.
    for (const QString& stored : {
             QStringLiteral("pbkdf2-sha256$"),
             QStringLiteral("pbkdf2-sha256$$$"),
             QStringLiteral("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
             QStringLiteral("pbkdf2-sha256$999999999$%1$%2").arg(parts[2], parts[3]),
             QStringLiteral("pbkdf2-sha256$%1$!!$%2").arg(parts[1], parts[3]),
             QStringLiteral("pbkdf2-sha256$%1$%2$AAAA").arg(parts[1], parts[2]),
             QStringLiteral("pbkdf2-sha256$%1$%2$%3$x").arg(parts[1], parts[2], parts[3]),
         }) {
        SCOPED_TRACE(stored.toStdString());
        EXPECT_FALSE(VerifyPasscode(stored, QStringLiteral("1234")));
        // A damaged hash must not count as a blank passcode, which would let an empty entry open
        // the file.
        EXPECT_FALSE(VerifyPasscode(stored, QString()));
    }
}

// ---- Opening a file ------------------------------------------------------------------------

using Header = std::array<QVariant, 7>;

// Fixture for opening customer files through frmPW. MakeFile and MakeOldFile build a file with a
// chosen header, OpenWith points gDbPath at it and runs the dialog, and Digest and StoredPasscode
// look at the file from outside. A successful opening leaves gCustomerDb open, so a test that
// opens another file, or reads this one through its own connection, closes it first.
class PasscodeTest : public AppFixture {
protected:
    void SetUp() override
    {
        // The globals below outlive a single test, so each test starts from the same values. State
        // 1 is what a refused passcode must leave behind, and an accepted one turns it into 2.
        // SUPER keeps the MMC check of admin mode out of tests that are not about it.
        AppFixture::SetUp();
        gOnLine = false;
        gUserMode = SUPER;
        gMainState = 1;
        gDialogOpen.fill(false);
    }

    // A file of the current layout with the header given.
    QString MakeFile(const Header& h, const QString& name = QStringLiteral("site.tlm"))
    {
        const QString path = QDir(UserDir()).filePath(name);
        // Tests that loop call this with the same default name, so the file of the round before
        // has to go before the template is copied.
        QFile::remove(path);
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(true), path));
        Database db;
        EXPECT_TRUE(db.Open(path));
        // The UPDATE has no WHERE and inserts nothing, so it counts on the template already
        // holding its db_info row. The values are bound in the order of Header: kind, country id,
        // country, major, minor, date label, passcode.
        EXPECT_TRUE(db.Execute(QStringLiteral("UPDATE db_info SET system_id = ?, country_id = ?, "
                                              "country = ?, major = ?, minor = ?, \"date\" = ?, "
                                              "passcode = ?"),
                               {h[0], h[1], h[2], h[3], h[4], h[5], h[6]}));
        return path;
    }
    static Header H(int kind, int country, int version, const QVariant& passcode)
    {
        // The version is split as the header stores it: 305 becomes major 3 and minor 5, and 304
        // becomes 3 and 4.
        return {kind, country, QStringLiteral("Country"), version / 100, version % 100,
                QStringLiteral("label"), passcode};
    }
    // A file of an earlier release: file_info in place of db_info.
    QString MakeOldFile(const QVariantList& row, const QString& name = QStringLiteral("old.tlm"))
    {
        const QString path = QDir(UserDir()).filePath(name);
        Database db;
        EXPECT_TRUE(db.Create(path));
        EXPECT_TRUE(db.Execute(QStringLiteral(
            "CREATE TABLE file_info (use BOOLEAN, major TEXT, minor TEXT, label TEXT, "
            "country_id TINYINT, country TEXT, spare_6 TEXT, spare_7 TEXT, kind TINYINT, "
            "passcode TEXT)")));
        // A decoy row that comes first and has use = 0. Code that took the first row instead of
        // the one in use would pick up kind 99 and passcode "nope", which no test accepts.
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO file_info VALUES (0, '9', '9', 'x', "
                                              "9, 'x', NULL, NULL, 99, 'nope')")));
        // The eight values of the caller's row fill use, major, minor, label, country_id, country,
        // kind and passcode. The two spare columns between country and kind stay NULL, so the row
        // has to hold exactly eight values in that order.
        EXPECT_TRUE(db.Execute(QStringLiteral("INSERT INTO file_info VALUES (?, ?, ?, ?, ?, ?, "
                                              "NULL, NULL, ?, ?)"),
                               row.toVector()));
        // The tables every customer file holds, with the columns of the current layout (File
        // Open refuses a table with fewer than its layout has at the file's data version).
        Database layout;
        EXPECT_TRUE(layout.OpenImmutable(TemplatePath(true)));
        // The column names are taken from the template, so these tables follow its layout when it
        // changes. They are made without column types and without rows, which is enough for a
        // check on the number of columns.
        for (const QString& table : RequiredCustomerTables()) {
            if (db.TableExists(table))
                continue;
            QStringList columns;
            // Names are quoted because customer tables can have names made of digits, such as
            // "802", which SQL does not accept as bare identifiers.
            for (const QString& name : layout.ColumnNames(table))
                columns << Database::QuoteIdentifier(name);
            EXPECT_TRUE(db.Execute(QStringLiteral("CREATE TABLE %1 (%2)")
                                       .arg(Database::QuoteIdentifier(table), columns.join(QLatin1Char(',')))));
        }
        return path;
    }
    static QByteArray Digest(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The digest covers the raw bytes of the file, so a write that leaves the rows looking the
        // same still shows up as a change.
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    static QVariant StoredPasscode(const QString& path)
    {
        Database db;
        // A file that cannot be opened gives an invalid QVariant, whose text is empty and so
        // equals none of the passcodes the tests expect.
        if (!db.Open(path, true))
            return {};
        return db.Scalar(QStringLiteral("SELECT passcode FROM db_info"));
    }
    // Opens gDbPath through the dialog with the entry given; true when it was accepted.
    bool Enter(frmPW& dialog, const QString& entry)
    {
        // Calls the OK handler directly, without an event loop. A refused entry leaves the dialog
        // open, so a test can call this again on the same dialog for the next try.
        dialog.txtPassword->setText(entry);
        dialog.cmdOk_Click();
        return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
    }
    bool OpenWith(const QString& path, const QString& entry)
    {
        // The path has to be set before PrepareOffLine, which takes no argument and reads the file
        // gDbPath names. If the preparation fails, the dialog is never shown and no entry is
        // tried.
        gDbPath = path;
        frmPW dialog;
        if (!dialog.PrepareOffLine())
            return false;
        dialog.show();
        return Enter(dialog, entry);
    }
    bool IsCustomerFile(const QString& path) const
    {
        // Canonical paths are compared because the same file can be spelled in different ways, for
        // example through a symbolic link to the temporary folder.
        return gCustomerDb.IsOpen() &&
               QFileInfo(gCustomerDb.Path()).canonicalFilePath() == QFileInfo(path).canonicalFilePath();
    }
};

TEST_F(PasscodeTest, BlankOrNullPasscodeAcceptsOnlyAnEmptyEntry)
{
    for (const QVariant& stored : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("  "))}) {
        SCOPED_TRACE(stored.toString().toStdString());
        gDbPath = MakeFile(H(30, 1, 305, stored));
        frmPW dialog;
        ASSERT_TRUE(dialog.PrepareOffLine());
        dialog.show();
        // The refusal comes first on the same dialog, so the round also shows that a failed try
        // does not spoil the next one. The single space entered afterwards counts as empty once it
        // is trimmed.
        EXPECT_FALSE(Enter(dialog, QStringLiteral("1")));
        EXPECT_TRUE(BoxShown(2226));
        EXPECT_TRUE(Enter(dialog, QStringLiteral(" ")));
        EXPECT_EQ(gMainState, 2);
        EXPECT_TRUE(IsCustomerFile(gDbPath));
        // Closes the file and puts the state back, so that the next round cannot pass on what this
        // one left behind.
        gCustomerDb.Close();
        gMainState = 1;
    }
}

TEST_F(PasscodeTest, WrongPasscodeIsRefusedUntilTheRightOneAndChangesNothing)
{
    gDbPath = MakeFile(H(30, 1, 305, HashPasscode(QStringLiteral("4321"))));
    // Taken before the dialog touches the file, this digest is compared once after PrepareOffLine
    // and again after all the refused tries.
    const QByteArray before = Digest(gDbPath);
    frmPW dialog;
    ASSERT_TRUE(dialog.PrepareOffLine());
    EXPECT_EQ(Digest(gDbPath), before);  // reading the file leaves it as it was
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), Lang(381));
    EXPECT_EQ(dialog.txtPassword->maxLength(), 4);
    EXPECT_EQ(dialog.txtPassword->echoMode(), QLineEdit::Password);

    // A different code, a code that is the right one cut short, and no code at all. Each must
    // leave the dialog open with its field cleared.
    for (const QString& wrong : {QStringLiteral("1234"), QStringLiteral("432"), QString()}) {
        EXPECT_FALSE(Enter(dialog, wrong));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(dialog.txtPassword->text().isEmpty());
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes().last().text, Lang(2226));
        EXPECT_EQ(Boxes().last().title, Lang(2024));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    }
    EXPECT_EQ(Digest(gDbPath), before);
    EXPECT_EQ(gMainState, 1);
    EXPECT_FALSE(gCustomerDb.IsOpen());

    EXPECT_TRUE(Enter(dialog, QStringLiteral("4321")));
    EXPECT_EQ(gMainState, 2);
    EXPECT_TRUE(IsCustomerFile(gDbPath));
}

TEST_F(PasscodeTest, ClearPasscodeOfAnEarlierReleaseOpensAndIsThenStoredHashed)
{
    const QString path = MakeFile(H(30, 1, 305, QStringLiteral("Ab12")));
    EXPECT_FALSE(OpenWith(path, QStringLiteral("ab12")));  // case counts
    // The refused try must not rewrite the passcode, so the clear text is still there. The change
    // to a hash belongs to a successful opening.
    EXPECT_EQ(StoredPasscode(path).toString(), QStringLiteral("Ab12"));
    EXPECT_TRUE(OpenWith(path, QStringLiteral("Ab12")));
    gCustomerDb.Close();

    const QString stored = StoredPasscode(path).toString();
    EXPECT_TRUE(IsPasscodeHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("Ab12")));
    // The same passcode must still open the file now that the stored value is a hash, or the
    // rewriting would have locked the user out.
    EXPECT_TRUE(OpenWith(path, QStringLiteral("Ab12")));
}

TEST_F(PasscodeTest, OldHeaderIsConvertedOnlyAfterOk)
{
    struct Case {
        int oldKind;
        int kind;
    };
    // Kinds 31 and 33 become 30, while 36 and 5 become 34. The dialog reports the new kind as soon
    // as it is prepared, before anything in the file changes.
    for (const Case& c : {Case{31, 30}, Case{33, 30}, Case{36, 34}, Case{5, 34}}) {
        SCOPED_TRACE(c.oldKind);
        // The text values are padded with spaces on purpose. " 3" and "05 " must give version 305,
        // " Norway " must be stored as "Norway", and " 9876 " must be matched by "9876".
        const QString path = MakeOldFile({1, QStringLiteral(" 3"), QStringLiteral("05 "),
                                          QStringLiteral(" V3.05 "), 5, QStringLiteral(" Norway "),
                                          c.oldKind, QStringLiteral(" 9876 ")},
                                         QStringLiteral("old%1.tlm").arg(c.oldKind));
        gDbPath = path;
        const QByteArray before = Digest(path);
        {
            frmPW dialog;
            ASSERT_TRUE(dialog.PrepareOffLine());
            EXPECT_EQ(dialog.FileSystemKind(), c.kind);
            EXPECT_EQ(dialog.FileCountryId(), 5);
            EXPECT_EQ(dialog.FileDataVersion(), 305);
            dialog.show();
            EXPECT_FALSE(Enter(dialog, QStringLiteral("nope")));  // the unused row's passcode
            // The Yes answers the question Cancel asks; without it the dialog would not close.
            AnswerBoxes({QMessageBox::Yes});
            dialog.cmdCancel_Click();
        }
        // Preparing the dialog, a refused passcode and Cancel together must leave the old file
        // byte for byte as it was.
        EXPECT_EQ(Digest(path), before);

        ASSERT_TRUE(OpenWith(path, QStringLiteral("9876")));
        EXPECT_EQ(gSystemKind, c.kind);
        EXPECT_EQ(gCountryId, 5);
        EXPECT_EQ(gDbVersion, 305);
        // The conversion replaces the old header table and does not keep it beside the new one, so
        // a later opening finds a single header.
        EXPECT_FALSE(gCustomerDb.TableExists(QStringLiteral("file_info")));
        Recordset rs = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        // The old table held two rows, the decoy and the one in use. A count of 1 shows that the
        // unused row was not carried over.
        ASSERT_EQ(rs.RecordCount(), 1);
        rs.MoveFirst();
        EXPECT_EQ(rs.FieldCount(), 7);
        EXPECT_EQ(rs.Int(0), c.kind);
        EXPECT_EQ(rs.Int(1), 5);
        EXPECT_EQ(rs.Text(2), QStringLiteral("Norway"));
        EXPECT_EQ(rs.Int(3), 3);
        EXPECT_EQ(rs.Int(4), 5);
        EXPECT_EQ(rs.Text(5), QStringLiteral("V3.05"));
        EXPECT_TRUE(IsPasscodeHash(rs.Text(6)));
        EXPECT_TRUE(VerifyPasscode(rs.Text(6), QStringLiteral("9876")));
        // The recordset belongs to gCustomerDb, so it is closed before the database under it.
        rs.Close();
        gCustomerDb.Close();
        EXPECT_TRUE(OpenWith(path, QStringLiteral("9876")));  // now through db_info
        gCustomerDb.Close();
    }
}

TEST_F(PasscodeTest, NullHeaderValuesGiveTheDefaults)
{
    // All seven header values are Null, but the row itself is there. That is a readable file with
    // defaults, unlike a db_info without rows, which is refused in UnreadableFilesFailClosed.
    gDbPath = MakeFile({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                        QVariant()});
    frmPW dialog;
    ASSERT_TRUE(dialog.PrepareOffLine());
    EXPECT_EQ(dialog.FileSystemKind(), 30);
    EXPECT_EQ(dialog.FileCountryId(), 1);
    EXPECT_EQ(dialog.FileDataVersion(), 0);
    dialog.show();
    // The answer has to be queued before OK is pressed, because the conversion question comes up
    // inside that call. No keeps version 0, which the last check relies on.
    AnswerBoxes({QMessageBox::No});
    EXPECT_TRUE(Enter(dialog, QString()));
    EXPECT_TRUE(BoxShown(2399));  // version 0 is offered the conversion
    EXPECT_EQ(gSystemKind, 30);
    EXPECT_EQ(gCountryId, 1);
    EXPECT_EQ(gDbVersion, 0);
}

TEST_F(PasscodeTest, OlderVersionsAreOfferedTheConversion)
{
    // 304: the question; No keeps the file at 304.
    const QString path = MakeFile(H(30, 1, 304, QVariant()));
    AnswerBoxes({QMessageBox::No});
    ASSERT_TRUE(OpenWith(path, QString()));
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_EQ(Boxes().first().text, Lang(2399) + QLatin1Char('\n') + Lang(2400));
    EXPECT_EQ(Boxes().first().buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(gDbVersion, 304);
    // No must leave the file's own header at minor 4 as well, and not just the program's
    // gDbVersion at 304.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT minor FROM db_info")).toInt(), 4);
    gCustomerDb.Close();

    // Yes shows the version choice; whatever the conversion does, the program's version
    // and the file's header agree afterwards.
    AnswerBoxes({QMessageBox::Yes});
    // The version choice is modal and would block the test, so the watcher has to exist before the
    // file is opened. It takes the first version listed and presses the button with index 0.
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* upgrade = qobject_cast<frmUpgrade*>(modal)) {
            upgrade->cboVersion->setCurrentIndex(0);
            upgrade->cmdButtons_Click(0);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            // Another dialog that appears during the conversion is ended here. The qualified call
            // goes straight to QDialog::done and passes by an override, so a dialog cannot hold
            // the test up with its own closing step.
            dialog->QDialog::done(QDialog::Rejected);
        }
    });
    ASSERT_TRUE(OpenWith(path, QString()));
    EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmUpgrade")));
    // Puts the version together again from the two header columns, so major 3 and minor 5 give
    // 305, the form gDbVersion has.
    const int stored = 100 * gCustomerDb.Scalar(QStringLiteral("SELECT major FROM db_info")).toInt() +
                       gCustomerDb.Scalar(QStringLiteral("SELECT minor FROM db_info")).toInt();
    EXPECT_EQ(stored, gDbVersion);
    gCustomerDb.Close();

    // 305 and above: no question.
    const int before = Boxes().size();
    ASSERT_TRUE(OpenWith(MakeFile(H(34, 1, 305, QVariant()), QStringLiteral("new.tlm")), QString()));
    EXPECT_EQ(Boxes().size(), before);
    EXPECT_EQ(gDbVersion, 305);
    EXPECT_EQ(gSystemKind, 34);
}

TEST_F(PasscodeTest, KindOutsideTheFamilyIsRefused)
{
    // 29 and 38 lie on either side of the kinds used by the other tests, and 0 and 255 are the
    // ends of a one-byte value.
    for (int kind : {29, 38, 0, 255}) {
        SCOPED_TRACE(kind);
        // These values stand for a file opened earlier. Kind 31 differs from every kind tried
        // here, so a refused file that overwrote gSystemKind would be noticed.
        gDbVersion = 305;
        gSystemKind = 31;
        const QString path = MakeFile(H(kind, 1, 305, QVariant()));
        const QByteArray before = Digest(path);
        EXPECT_FALSE(OpenWith(path, QString()));
        EXPECT_TRUE(BoxShown(2397));
        EXPECT_EQ(Boxes().last().title, Lang(2398));
        EXPECT_EQ(gMainState, 1);
        EXPECT_EQ(gSystemKind, 31);
        EXPECT_FALSE(gCustomerDb.IsOpen());
        EXPECT_EQ(Digest(path), before);
    }
}

TEST_F(PasscodeTest, UnreadableFilesFailClosed)
{
    const QString dir = UserDir();
    // Writes the given bytes as a file in the user folder and returns its path. The QFile closes
    // and flushes when the lambda returns, so the file is complete before it is used.
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    // A database cut short, with a header that looks right.
    const QString whole = MakeFile(H(30, 1, 305, QVariant()), QStringLiteral("whole.tlm"));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = wholeFile.readAll();
    wholeFile.close();

    QStringList files = {
        write(QStringLiteral("text.tlm"), QByteArray("this is no database\n").repeated(50)),
        write(QStringLiteral("empty.tlm"), QByteArray()),
        write(QStringLiteral("cut.tlm"), bytes.left(bytes.size() / 2)),
        QDir(dir).filePath(QStringLiteral("missing.tlm")),
    };
    {
        const QString path = MakeFile(H(30, 1, 305, QVariant()), QStringLiteral("noheader.tlm"));
        Database db;
        ASSERT_TRUE(db.Open(path));
        // The table stays but has no row, so there is no passcode to compare with. The second file
        // below lacks the table altogether.
        ASSERT_TRUE(db.Execute(QStringLiteral("DELETE FROM db_info")));
        files << path;
        const QString other = MakeFile(H(30, 1, 305, QVariant()), QStringLiteral("notable.tlm"));
        ASSERT_TRUE(db.Open(other));
        ASSERT_TRUE(db.DropTable(QStringLiteral("db_info")));
        files << other;
    }
    // This row also has use = 0, like the decoy MakeOldFile adds, so the old header table is there
    // but no row of it is in use.
    files << MakeOldFile({0, QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("V3.05"), 1,
                          QStringLiteral("x"), 30, QStringLiteral("1")},
                         QStringLiteral("nouse.tlm"));

    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        gDbPath = path;
        {
            frmPW dialog;
            EXPECT_FALSE(dialog.PrepareOffLine());
            // The dialog is shown although its preparation failed, to prove that OK refuses by
            // itself. A passcode that was never read must not be treated as a blank one.
            dialog.show();
            EXPECT_FALSE(Enter(dialog, QString()));  // no empty passcode let through
        }
        const int before = Boxes().size();
        // ShowPasscodeDialog should not show a dialog for these files. If one did appear, the
        // watcher would end it so that the test fails on its checks instead of hanging.
        ModalWatcher watcher([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->QDialog::done(QDialog::Accepted);
        });
        ShowPasscodeDialog(nullptr);
        EXPECT_TRUE(watcher.Seen().isEmpty());
        // Exactly one message is expected for each file, counted from the boxes already shown, so
        // neither silence nor a second message passes.
        ASSERT_EQ(Boxes().size(), before + 1);
        EXPECT_EQ(Boxes().last().text, Lang(2412));
        EXPECT_EQ(gMainState, 1);
        EXPECT_FALSE(gCustomerDb.IsOpen());
    }
}

TEST_F(PasscodeTest, AdminModeNeedsAnAllowedMmc)
{
    // Replaces the SUPER set by SetUp before the file is opened.
    gUserMode = ADMIN;
    const QString path = MakeFile(H(30, 1, 305, QVariant()));
    ASSERT_FALSE(OpenWith(path, QString()));
    EXPECT_EQ(Boxes().last().text, Lang(9331) + QLatin1Char('\n') + Lang(9332));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Information);
    // The passcode itself was accepted here, and the refusal comes from the MMC check. The state
    // therefore ends at 3 and not at 1, which a wrong passcode leaves.
    EXPECT_EQ(gMainState, 3);

    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        // The two rows carry opposite values in their last two columns. Such a mix is enough, so
        // admin mode does not need every MMC of the file to be allowed.
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"802\" VALUES ('100', 0, 1), ('101', 1, 0)")));
    }
    gMainState = 1;
    EXPECT_TRUE(OpenWith(path, QString()));
    EXPECT_EQ(gMainState, 2);
}

TEST_F(PasscodeTest, OptionFlagsFollowTablesAndVersion)
{
    struct Case {
        int version;
        int country;
        QVariant option5, option25, option33, option56;
        bool flag5, flag25, flag33;
        int wbs;
    };
    const QVariant null;
    // A flag is on when its option is exactly 1: 0, 2 and Null turn it off. Versions too old for
    // an option get a fixed value instead, so at 303 flag 33 is on although the option is 0, and
    // at 205 flag 25 is off although the option is 1. For the WBS type, 1 gives 1 while 0 and 255
    // give 0; Null gives 1 for country 0 and 0 for country 1.
    for (const Case& c : {
             Case{305, 1, 1, 1, 0, 1, true, true, false, 1},
             Case{305, 1, 0, 0, null, null, false, false, false, 0},
             Case{305, 1, 2, 1, 1, 0, false, true, true, 0},
             Case{305, 0, null, null, 1, null, false, false, true, 1},  // country 0
             Case{304, 1, 1, 1, 1, 255, true, true, true, 0},
             Case{303, 1, 1, 1, 0, null, true, true, true, 0},         // 33 read above 303
             Case{205, 1, 1, 1, 0, null, true, false, true, 0},        // 25 read above 205
         }) {
        SCOPED_TRACE(c.version);
        const QString path = MakeFile(H(30, c.country, c.version, QVariant()));
        {
            // The inner block ends this connection before the file is opened through the dialog.
            Database db;
            ASSERT_TRUE(db.Open(path));
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"860\" SET option_5 = ?, option_25 = ?, "
                                                  "option_33 = ?"),
                                   {c.option5, c.option25, c.option33}));
            ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE \"8455\" SET option_56 = ?"), {c.option56}));
        }
        // Versions below 305 bring up the conversion question, and No keeps the version the case
        // is about. At 305 no question is asked.
        AnswerBoxes({QMessageBox::No});
        // Each flag starts at the opposite of the expected value, so opening the file has to set
        // it. A flag left untouched would fail instead of passing by chance.
        gOption5 = !c.flag5;
        gOption25 = !c.flag25;
        gOption33 = !c.flag33;
        ASSERT_TRUE(OpenWith(path, QString()));
        EXPECT_EQ(gOption5, c.flag5);
        EXPECT_EQ(gOption25, c.flag25);
        EXPECT_EQ(gOption33, c.flag33);
        EXPECT_EQ(gWbsType, c.wbs);
        gCustomerDb.Close();
    }
}

TEST_F(PasscodeTest, CancelAsksAndLeavesEverythingAsItWas)
{
    gDbPath = MakeFile(H(30, 7, 305, HashPasscode(QStringLiteral("1111"))));
    // The file says country 7 and the program has 2. Preparing the dialog reads the file's value,
    // but the global must still be 2 after Cancel.
    gCountryId = 2;
    frmPW dialog;
    ASSERT_TRUE(dialog.PrepareOffLine());
    dialog.show();
    AnswerBoxes({QMessageBox::No});
    dialog.cmdCancel_Click();
    // With No the dialog stays open, which lets the same dialog be cancelled again with Yes below.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Boxes().last().text, Lang(2200));
    EXPECT_EQ(Boxes().last().title, Lang(2201));

    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdCancel_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(gMainState, 1);
    EXPECT_EQ(gCountryId, 2);
    EXPECT_FALSE(gCustomerDb.IsOpen());
}

// Cancel's question names what Yes gives up on each road of the dialog: opening the file,
// the log-in to the linked system (and the link), or the transfer the file was chosen for.
TEST_F(PasscodeTest, CancelNamesWhatItGivesUp)
{
    gDbPath = MakeFile(H(30, 1, 305, HashPasscode(QStringLiteral("1111"))));
    enum Road { OffLine, LogIn, Transfer };
    struct Case {
        const char* name;
        Road road;
        std::uint8_t transferMode;
        int question;
    };
    // Each case pairs a road with the number of the question expected. The two transfers share one
    // road and differ by gTransferMode: 1 asks 2203 and 2 asks 2205.
    for (const Case& c : {Case{"open", OffLine, 0, 2200}, Case{"log-in", LogIn, 0, 2202},
                          Case{"upload", Transfer, 1, 2203}, Case{"download", Transfer, 2, 2205}}) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built and prepared, so that the mode is in place on whichever
        // step it is read.
        gTransferMode = c.transferMode;
        frmPW dialog;
        if (c.road == LogIn)
            dialog.PrepareOnLine();
        else if (c.road == Transfer)
            ASSERT_TRUE(dialog.PrepareTransfer());
        else
            ASSERT_TRUE(dialog.PrepareOffLine());
        dialog.show();
        AnswerBoxes({QMessageBox::No});
        dialog.cmdCancel_Click();
        EXPECT_TRUE(dialog.isVisible());
        ASSERT_FALSE(Boxes().isEmpty());
        EXPECT_EQ(Boxes().last().text, Lang(c.question));
        EXPECT_EQ(Boxes().last().title, Lang(2201));
        // Guards the comparison above: if the language table gave the same text for both numbers,
        // it would pass without telling the roads apart.
        if (c.road != OffLine)
            EXPECT_NE(Lang(c.question), Lang(2200));
        gCustomerDb.Close();
    }
    // SetUp of this fixture does not set gTransferMode, so the test puts it back to 0 itself.
    gTransferMode = 0;
}

TEST_F(PasscodeTest, ModalDialogHoldsItsSlotAndEnterActsAsOk)
{
    gDbPath = MakeFile(H(30, 1, 305, HashPasscode(QStringLiteral("77"))));
    bool openWhileShown = false;
    // ShowPasscodeDialog does not return until the dialog is closed, so everything done while it
    // is open has to be in this callback, set up beforehand.
    ModalWatcher watcher([&](QWidget* modal) {
        auto* dialog = qobject_cast<frmPW*>(modal);
        if (!dialog)
            return;
        // Both halves of the slot are checked while the dialog is up: the open flag, and that the
        // pointer kept there is this very dialog.
        openWhileShown = gDialogOpen[DialogSlot::frmPW] && gDialogs[DialogSlot::frmPW] == dialog;
        dialog->txtPassword->setText(QStringLiteral(" 77 "));  // matches after trimming
        // A real key press in the text field, and not a call of cmdOk_Click, so the way from the
        // Enter key to OK is tested too.
        QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
    });
    ShowPasscodeDialog(nullptr);
    EXPECT_TRUE(watcher.Seen().contains(QStringLiteral("tlm::frmPW")));
    EXPECT_TRUE(openWhileShown);
    // The slot must be free again once the dialog has closed, or the program would go on taking it
    // for open.
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmPW]);
    EXPECT_EQ(gMainState, 2);
}

}  // namespace
}  // namespace tlm::test
