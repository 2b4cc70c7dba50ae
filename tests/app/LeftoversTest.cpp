// The program's work files that a run cut short leaves beside customer files, and the
// permissions of a customer file that a new one replaces.

#include "app/DatabaseFileDialog.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <csignal>
#include <ctime>
#include <optional>
#include <set>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tlm::test {
namespace {

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::set<QString> FilesIn(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    return {names.begin(), names.end()};
}

// Last written well before a run could leave it. Set through the name: a descriptor opened
// and closed here would drop the locks this process's own connections hold on the file.
void MakeOld(const QString& path)
{
    const time_t then = ::time(nullptr) - 2 * kLeftoverAgeSeconds;
    const struct timespec times[2] = {{then, 0}, {then, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

// Another process that keeps the database at path locked, as a download keeps its copy,
// until it is ended.
class LockHolder {
public:
    explicit LockHolder(const QString& path)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            Database db;
            const bool held = db.Open(path, true) &&
                              db.Scalar(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")).isValid() &&
                              db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).isValid();
            const char answer = held ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char answer = 'n';
        m_held = m_pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~LockHolder()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    bool Held() const { return m_held; }

private:
    pid_t m_pid = -1;
    bool m_held = false;
};

class LeftoversTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gUserMode = SUPER;
        gMainState = 1;
        gTransferMode = 0;
        gDialogOpen.fill(false);
        m_template = ReadAll(TemplatePath(true));
        ASSERT_FALSE(m_template.isEmpty());
    }
    void TearDown() override
    {
        gFileDialogHook = nullptr;
        gDbPath.clear();
        AppFixture::TearDown();
    }
    QString UserFile(const QString& name) const { return QDir(UserDir()).filePath(name); }
    // A database file (a copy of the template) under the name given.
    QString SqliteFile(const QString& folder, const QString& name)
    {
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(WriteAll(path, m_template));
        return path;
    }

    QByteArray m_template;
};

TEST_F(LeftoversTest, FileOpenRemovesOnlyTheProgramsOwnLeftovers)
{
    const QString dir = UserDir();
    const QString site = SqliteFile(dir, QStringLiteral("site.tlm"));
    // What a build or a download cut short leaves: the copy, SQLite's journal of it, a
    // byte copy cut short inside it, an empty reserved name, a journal whose copy is gone.
    for (const char* name : {".site.tlm.Ab12Cd.tmp", ".site.tlm.Zz99Yy.download",
                             ".site.tlm.Ab12Cd.tmp.X1y2Z3", ".my site.tlm.0a0B0c.download"})
        SqliteFile(dir, QString::fromLatin1(name));
    ASSERT_TRUE(WriteAll(QDir(dir).filePath(QStringLiteral(".site.tlm.Ab12Cd.tmp-journal")),
                         QByteArray(512, '\x5a')));
    ASSERT_TRUE(WriteAll(QDir(dir).filePath(QStringLiteral(".site.tlm.Q1w2E3.tmp")), QByteArray()));
    ASSERT_TRUE(WriteAll(QDir(dir).filePath(QStringLiteral(".gone.tlm.Gg1Gg1.download-journal")),
                         QByteArray(512, '\x5a')));
    // Files that only look alike: the user's own, never touched.
    ASSERT_TRUE(WriteAll(QDir(dir).filePath(QStringLiteral(".notes.Ab12Cd.tmp")), "my notes"));
    for (const char* name : {"site.tlm.Ab12Cd.tmp", ".site.tlm.Ab1.tmp", ".site.tlm.Ab12Cd.bak",
                             ".site.tlm.Ab-2Cd.download", ".Ab12Cd.tmp"})
        SqliteFile(dir, QString::fromLatin1(name));
    // The folder the file dialog opens in is cleared as well.
    const QString dialogFolder = DefaultUserFilesDir();
    SqliteFile(dialogFolder, QStringLiteral(".x.tlm.Dd4Dd4.tmp"));
    SqliteFile(dialogFolder, QStringLiteral("x.tlm"));
    for (const QString& folder : {dir, dialogFolder}) {
        for (const QString& name : FilesIn(folder))
            MakeOld(QDir(folder).filePath(name));
    }

    gFileDialogHook = [site] { return site; };
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* dialog = qobject_cast<frmPW*>(modal))
            dialog->cmdOk_Click();
    });
    SelectDatabaseFile(1);
    EXPECT_EQ(gMainState, 2);
    gCustomerDb.Close();

    EXPECT_EQ(FilesIn(dir), (std::set<QString>{"site.tlm", ".notes.Ab12Cd.tmp", "site.tlm.Ab12Cd.tmp",
                                               ".site.tlm.Ab1.tmp", ".site.tlm.Ab12Cd.bak",
                                               ".site.tlm.Ab-2Cd.download", ".Ab12Cd.tmp"}));
    EXPECT_EQ(FilesIn(dialogFolder), std::set<QString>{"x.tlm"});
    EXPECT_EQ(ReadAll(site), m_template);
}

TEST_F(LeftoversTest, ACopyInUseStaysUntilItIsOld)
{
    const QString dir = UserDir();
    // A fresh leftover that nobody holds goes at once: the process that made it is gone.
    SqliteFile(dir, QStringLiteral(".site.tlm.Fr35h1.tmp"));
    // A download of another process in progress keeps its copy locked.
    const QString locked = SqliteFile(dir, QStringLiteral(".site.tlm.Lk9Lk9.download"));
    // A copy this process is building: its connection and locks stay undisturbed.
    const QString mine = SqliteFile(dir, QStringLiteral(".site.tlm.Me1Me1.tmp"));
    tlm::Database building;
    ASSERT_TRUE(building.Open(mine));
    ASSERT_TRUE(building.BeginTransaction());
    ASSERT_TRUE(building.Execute(QStringLiteral("INSERT INTO \"724\" VALUES (1, 2, '3', '')")));

    LockHolder holder(locked);
    ASSERT_TRUE(holder.Held());
    EXPECT_EQ(RemoveOwnLeftovers(dir), 1);
    EXPECT_EQ(FilesIn(dir), (std::set<QString>{".site.tlm.Lk9Lk9.download", ".site.tlm.Me1Me1.tmp",
                                               ".site.tlm.Me1Me1.tmp-journal"}));

    // Untouched for longer than a run ever leaves it: a lock then no longer protects it.
    MakeOld(locked);
    MakeOld(mine);
    EXPECT_EQ(RemoveOwnLeftovers(dir), 1);
    EXPECT_FALSE(QFileInfo::exists(locked));
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_TRUE(building.Commit());
    EXPECT_EQ(building.Scalar(QStringLiteral("SELECT count(*) FROM \"724\" WHERE port_no = 1")).toInt(), 1);
}

// ---- Permissions of a replaced file ---------------------------------------------------------

struct FileMode {
    mode_t mode = 0;
    gid_t group = 0;
};

FileMode ModeOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
    return {mode_t(st.st_mode & 07777), st.st_gid};
}

// A group other than the process's own that the process may give a file, if any.
std::optional<gid_t> OtherGroup()
{
    if (::geteuid() == 0)
        return gid_t(::getegid() + 4242);
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i) {
        if (groups[i] != ::getegid())
            return groups[i];
    }
    return std::nullopt;
}

class NewFileModeTest : public LeftoversTest {
protected:
    void SetUp() override
    {
        LeftoversTest::SetUp();
        // The country list of the dialog follows the data of the module state.
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
    }
    // Makes gDbPath through the new-database dialog, version 3.05.
    void MakeNewFile()
    {
        frmNewPW dialog;
        const int index = dialog.cboCountry->findText(QStringLiteral("USA"));
        ASSERT_GE(index, 0);
        dialog.cboCountry->setCurrentIndex(index);
        dialog.txtPassword->setText(QStringLiteral("12"));
        dialog.txtConfirm->setText(QStringLiteral("12"));
        AnswerBoxes({QMessageBox::Yes});
        dialog.cmdOk_Click();
        ASSERT_FALSE(BoxShown(2418));
        gCustomerDb.Close();
        tlm::Database db;
        ASSERT_TRUE(db.Open(gDbPath, true));
        EXPECT_TRUE(VerifyPasscode(db.Scalar(QStringLiteral("SELECT passcode FROM db_info")).toString(),
                                   QStringLiteral("12")));
    }
};

TEST_F(NewFileModeTest, NewFileKeepsTheModeAndGroupOfTheFileItReplaces)
{
    gDbPath = UserFile(QStringLiteral("shared.tlm"));
    ASSERT_TRUE(WriteAll(gDbPath, "an earlier customer file"));
    ASSERT_EQ(::chmod(QFile::encodeName(gDbPath).constData(), 0640), 0);
    const std::optional<gid_t> group = OtherGroup();
    if (group)
        ASSERT_EQ(::chown(QFile::encodeName(gDbPath).constData(), uid_t(-1), *group), 0);
    const FileMode before = ModeOf(gDbPath);

    MakeNewFile();
    const FileMode after = ModeOf(gDbPath);
    EXPECT_EQ(after.mode, mode_t(0640));
    EXPECT_EQ(after.group, before.group);
    EXPECT_EQ(FilesIn(UserDir()), std::set<QString>{"shared.tlm"});
}

TEST_F(NewFileModeTest, NewFileWithoutAnEarlierOneHasTheModeOfAnyNewFile)
{
    const mode_t mask = ::umask(002);
    gDbPath = UserFile(QStringLiteral("fresh.tlm"));
    MakeNewFile();
    ::umask(mask);
    EXPECT_EQ(ModeOf(gDbPath).mode, mode_t(0664));   // not the private mode of its build
}

}  // namespace
}  // namespace tlm::test
