// The file dialog behind File New and File Open, and the copy of a template into a file.

#include "app/DatabaseFileDialog.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "core/CustomerFiles.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace tlm::test {
namespace {

// Closes every dialog without going on.
void CloseDialog(QWidget* modal)
{
    // The qualified call goes straight to QDialog's own done(), past any override in the dialog's
    // class, so no code of that class can refuse the close or act on it. A widget that is no
    // dialog is left alone.
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->QDialog::done(QDialog::Rejected);
}

// A file that cannot be opened gives the same empty result as an empty file, so a test that needs
// content must check for it first.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Bytes whose order shows: the step of 131 runs through all 256 values, and i / 251 shifts each
// further stretch by one. Byte 251 is 114 where the step alone gives 113, and byte 1,048,576 is 81
// while byte 0 is 0, so a block repeated or misplaced at that distance is noticed.
QByteArray Pattern(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + i / 251) & 0xFF);
    return bytes;
}

class CustomerFilesTest : public AppFixture {
protected:
    // The transfer mode is a global that tests here change, so each one starts from 0.
    void SetUp() override
    {
        AppFixture::SetUp();
        gTransferMode = 0;
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        AppFixture::TearDown();
    }
    // The file dialog answers with this name.
    void Choose(const QString& name)
    {
        // The name is captured by value because the hook is called after this function has
        // returned.
        gFileDialogHook = [name] { return name; };
    }
    QString UserFile(const QString& name) const { return QDir(UserDir()).filePath(name); }
};

// The function works on the text alone, so the folders need not exist, and a relative name stays
// relative. "site1.tlm." must lose its dot before the extension is judged, or it would end as
// "site1.tlm.tlm".
TEST_F(CustomerFilesTest, DefaultExtensionWhenTheFileNameHasNone)
{
    const QString userFiles =
        QDir::homePath() + QStringLiteral("/.local/share/Korlund Electronics/TLM_K70P/DB_USER/");
    struct Case {
        QString chosen;
        QString used;
    };
    for (const Case& c : {
             // Dots in folder names are no extension of the file.
             Case{userFiles + "site1", userFiles + "site1.tlm"},
             Case{"/data/a.b/site1", "/data/a.b/site1.tlm"},
             Case{"a.b/site1", "a.b/site1.tlm"},
             Case{"site1", "site1.tlm"},
             // A name with an extension of its own keeps it, whatever its case.
             Case{userFiles + "site1.tlm", userFiles + "site1.tlm"},
             Case{"/data/sites/site1.wrx", "/data/sites/site1.wrx"},
             Case{"/data/sites/site1.TLM", "/data/sites/site1.TLM"},
             Case{"/data/sites/site1.mdb", "/data/sites/site1.mdb"},
             // A trailing dot is no extension: it is dropped.
             Case{"/data/sites/site1.", "/data/sites/site1.tlm"},
             Case{"/data/sites/site1..", "/data/sites/site1.tlm"},
             Case{"/data/sites/site1.tlm.", "/data/sites/site1.tlm"},
             // A leading dot marks a hidden file, not an extension.
             Case{"/data/sites/.site1", "/data/sites/.site1.tlm"},
             Case{"/data/sites/.site1.tlm", "/data/sites/.site1.tlm"},
         }) {
        EXPECT_EQ(WithDefaultExtension(c.chosen), c.used) << qPrintable(c.chosen);
    }
}

TEST_F(CustomerFilesTest, NewFileInADottedFolderIsListedByTheOpenDialogsFilter)
{
    // The default user files folder lies below ~/.local.
    const QString folder =
        QDir(UserDir()).filePath(QStringLiteral(".local/share/Korlund Electronics/TLM_K70P/DB_USER"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Choose(QDir(folder).filePath(QStringLiteral("site1")));
    // SelectDatabaseFile waits in its modal dialogs, so the watcher has to answer them from inside
    // that wait. Any dialog other than frmNewPW is closed, which keeps the test from hanging, and
    // Seen() then tells of it.
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* dialog = qobject_cast<frmNewPW*>(modal)) {
            dialog->txtPassword->setText(QStringLiteral("12"));
            dialog->txtConfirm->setText(QStringLiteral("12"));
            dialog->cmdOk_Click();  // the latest version (Yes) is taken
            // If OK was refused the dialog is still open; closing it lets the call return and the
            // checks below fail.
            if (dialog->isVisible())
                CloseDialog(dialog);
        } else {
            CloseDialog(modal);
        }
    });
    // The argument 0 is File New and 1 is File Open.
    SelectDatabaseFile(0);
    EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("tlm::frmNewPW")});
    const QString made = QDir(folder).filePath(QStringLiteral("site1.tlm"));
    EXPECT_EQ(gDbPath, made);
    ASSERT_TRUE(QFileInfo(made).isFile());
    gCustomerDb.Close();

    // The preselected filter of the Open dialog lists it.
    const QString filter = DatabaseFileFilters().at(kDatabaseFilterIndex);
    // The patterns stand in the last pair of brackets of the filter text, separated by spaces, so
    // brackets in the description before them do not matter.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    ASSERT_TRUE(open >= 0 && close > open) << qPrintable(filter);
    const QStringList patterns = filter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Without CaseSensitive QDir matches name patterns in any case, and the check would pass for a
    // pattern that differs from ".tlm" in case.
    EXPECT_EQ(QDir(folder).entryList(patterns, QDir::Files | QDir::CaseSensitive),
              QStringList{QStringLiteral("site1.tlm")});
}

TEST_F(CustomerFilesTest, CancelClearsTheTransferModeOnly)
{
    gTransferMode = 2;
    gDbPath = QStringLiteral("/earlier/file.tlm");
    // An empty name is what the file dialog gives on Cancel. The path of the earlier file must
    // survive it, and no box may appear.
    Choose(QString());
    SelectDatabaseFile(1);
    EXPECT_EQ(gTransferMode, 0);
    EXPECT_EQ(gDbPath, QStringLiteral("/earlier/file.tlm"));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CustomerFilesTest, OpenOfAMissingFileOffersANewDatabase)
{
    for (std::uint8_t mode : {0, 1}) {  // File Open, and Upload
        SCOPED_TRACE(int(mode));
        gTransferMode = mode;
        // The recorded boxes add up over both passes, so each pass counts from where it began.
        const int base = Boxes().size();
        Choose(UserFile(QStringLiteral("fresh")));
        AnswerBoxes({QMessageBox::No});
        SelectDatabaseFile(1);
        ASSERT_EQ(Boxes().size(), base + 1);
        EXPECT_EQ(Boxes().last().text, Lang(2130) + QLatin1Char('\n') + Lang(2131));
        EXPECT_EQ(Boxes().last().title, Lang(2132));
        EXPECT_EQ(Boxes().last().buttons, QMessageBox::Yes | QMessageBox::No);
        // The path is taken over, with its extension, before the question is answered, so it stays
        // even after No.
        EXPECT_EQ(gDbPath, UserFile(QStringLiteral("fresh.tlm")));
        EXPECT_EQ(gTransferMode, mode);  // No leaves the transfer mode
        EXPECT_FALSE(QFileInfo::exists(gDbPath));

        // Yes goes on to the new-database dialog for that name; nothing is made before it
        // is confirmed.
        ModalWatcher watcher(CloseDialog);
        AnswerBoxes({QMessageBox::Yes});
        SelectDatabaseFile(1);
        EXPECT_EQ(Boxes().size(), base + 2);
        EXPECT_EQ(gDbPath, UserFile(QStringLiteral("fresh.tlm")));
        // The passcode dialog belongs to files that exist; a new one must not ask for a passcode
        // it does not have yet.
        EXPECT_FALSE(watcher.Seen().contains(QStringLiteral("tlm::frmPW")));
        EXPECT_FALSE(QFileInfo::exists(gDbPath));
        // Both passes use the same name. The second can ask again because the first made no file,
        // and it starts with no database open.
        gCustomerDb.Close();
    }
}

TEST_F(CustomerFilesTest, OpenOfAnExistingFileAsksForItsPasscode)
{
    // The extension in capitals counts as one, so the path is used as chosen and no ".tlm" is
    // added.
    const QString path = UserFile(QStringLiteral("site.TLM"));
    // A copy of the template gives a real database to open; bytes from Pattern would not do.
    ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), path));
    Choose(path);
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* dialog = qobject_cast<frmPW*>(modal))
            dialog->cmdOk_Click();  // the template's passcode is empty
        else
            CloseDialog(modal);
    });
    SelectDatabaseFile(1);
    EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("tlm::frmPW")});
    EXPECT_EQ(gDbPath, path);
    // State 2 is the main window with a file open.
    EXPECT_EQ(gMainState, 2);
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CustomerFilesTest, NewOnAnExistingFileAsksWithNoAsTheDefault)
{
    const QString path = UserFile(QStringLiteral("keep.tlm"));
    const QByteArray old = Pattern(5000);
    ASSERT_TRUE(WriteAll(path, old));
    Choose(path);

    // The real box, to see its default button; No is taken.
    MessageBoxHook hook = gMessageBoxHook;
    // With no hook the program shows a real QMessageBox, which the watcher then inspects and
    // answers.
    gMessageBoxHook = nullptr;
    QString text;
    bool noIsDefault = false;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box)
                return CloseDialog(modal);
            text = box->text();
            // The default button comes as a QPushButton and button() gives a QAbstractButton, so
            // the cast brings both to one type for the comparison. Clicking No then ends the box's
            // modal loop.
            noIsDefault = static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::No);
            box->button(QMessageBox::No)->click();
        });
        SelectDatabaseFile(0);
        EXPECT_EQ(watcher.Seen(), QStringList{QStringLiteral("QMessageBox")});
    }
    // Put back before the second round, which relies on AnswerBoxes. The real box was not
    // recorded, so Boxes() holds just one entry further down.
    gMessageBoxHook = hook;
    EXPECT_EQ(text, Lang(2110));
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(ReadAll(path), old);

    // Yes goes on to the new-database dialog; closed without OK, the file stays.
    ModalWatcher watcher(CloseDialog);
    // Agreeing to replace the file must not touch it yet: its bytes may change only once the
    // new-database dialog is confirmed.
    AnswerBoxes({QMessageBox::Yes});
    SelectDatabaseFile(0);
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_EQ(Boxes().last().title, Lang(2111));
    EXPECT_EQ(ReadAll(path), old);
    gCustomerDb.Close();
}

TEST_F(CustomerFilesTest, NewOnAMissingFileAsksNothing)
{
    Choose(UserFile(QStringLiteral("brand-new")));
    // The new-database dialog still comes up and has to be closed, though there is no file to ask
    // about.
    ModalWatcher watcher(CloseDialog);
    SelectDatabaseFile(0);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(gDbPath, UserFile(QStringLiteral("brand-new.tlm")));
    gCustomerDb.Close();
}

TEST_F(CustomerFilesTest, TemplateCopyIsExactAlsoOverALongerFileAndIsOpened)
{
    for (bool current : {true, false}) {
        SCOPED_TRACE(current);
        const QString path = UserFile(QStringLiteral("copy.tlm"));
        const QByteArray original = ReadAll(TemplatePath(current));
        ASSERT_FALSE(original.isEmpty());
        // The old file is more than three times as long as the template, so a copy that did not
        // cut it off would leave a tail behind.
        ASSERT_TRUE(WriteAll(path, Pattern(original.size() * 3 + 17)));
        ASSERT_TRUE(CopyTemplateDatabase(path, current));
        EXPECT_TRUE(gCustomerDb.IsOpen());
        // Canonical paths compare the files themselves, even if one path runs through a symbolic
        // link.
        EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
        EXPECT_FALSE(gCustomerDb.IsReadOnly());
        // The major number tells the two templates apart: 3 for the current one and 2 for the
        // other.
        EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT major FROM db_info")).toInt(),
                  current ? 3 : 2);
        // Compared after closing, so the check also shows that opening and reading the copy
        // changed none of its bytes.
        gCustomerDb.Close();
        EXPECT_EQ(ReadAll(path), original);
        EXPECT_EQ(ReadAll(TemplatePath(current)), original);  // the template is only read
    }
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CustomerFilesTest, ByteCopyAtTheChunkEdges)
{
    const QString source = UserFile(QStringLiteral("source.bin"));
    const QString target = UserFile(QStringLiteral("target.bin"));
    // The sizes lie around one and two blocks of 1,048,576 bytes: empty, a single byte, one short
    // of a block, a full one, one over, and two blocks with 3 bytes left.
    for (qint64 size : {qint64(0), qint64(1), qint64(1'048'575), qint64(1'048'576),
                        qint64(1'048'577), qint64(2 * 1'048'576 + 3)}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = Pattern(size);
        ASSERT_TRUE(WriteAll(source, bytes));
        // The target starts out longer than the source by more than a whole block, so old content
        // left at the end would show at every size.
        ASSERT_TRUE(WriteAll(target, Pattern(size + 1'048'576 + 5)));
        ASSERT_TRUE(CopyTemplateFile(source, target));
        EXPECT_EQ(ReadAll(target), bytes);
    }
    // No stray temporary files are left beside the target.
    EXPECT_EQ(QDir(UserDir()).entryList(QDir::Files).size(), 2);
}

TEST_F(CustomerFilesTest, MissingTemplateStopsTheCallerAndKeepsTheOldFile)
{
    const QString other = UserFile(QStringLiteral("other.tlm"));
    ASSERT_TRUE(CopyTemplateFile(TemplatePath(true), other));
    // Another database is open beforehand, to show that a failed copy does not close or replace
    // it.
    ASSERT_TRUE(gCustomerDb.Open(other));

    const QString path = UserFile(QStringLiteral("existing.tlm"));
    const QByteArray old = Pattern(4096);
    ASSERT_TRUE(WriteAll(path, old));
    // Just the older template goes. The current one stays for the folder case below, so that the
    // failure there comes from the target.
    ASSERT_TRUE(QFile::remove(TemplatePath(false)));

    EXPECT_FALSE(CopyTemplateDatabase(path, false));
    EXPECT_TRUE(BoxShown(2410));
    EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_EQ(gCustomerDb.Path(), other);  // left as it was
    // The two files are other.tlm and existing.tlm; the failed copy leaves no partial file beside
    // them.
    EXPECT_EQ(QDir(UserDir()).entryList(QDir::Files).size(), 2);

    // A copy that cannot be made (the target is a folder) reports the same way.
    const QString folder = UserFile(QStringLiteral("folder.tlm"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(CopyTemplateDatabase(folder, true));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // One box for each failure, so the second was reported as well.
    EXPECT_EQ(Boxes().size(), 2);
}

}  // namespace
}  // namespace tlm::test
