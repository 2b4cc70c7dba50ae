// Reference databases, the site book (create, seed, bring up to date), the run-time
// database set and the installation paths.
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace tlm {
namespace {

struct SiteRowValues {
    QVariant address;
    QVariant port;
    QVariant kind;
    QVariant upgrade;
};

QVector<SiteRowValues> ReadSiteBook(Database& db)
{
    QVector<SiteRowValues> rows;
    Recordset rs = db.OpenTable("comm_info");
    EXPECT_TRUE(rs.IsOpen()) << qPrintable(db.LastError());
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
        rows.append({rs.Value("address"), rs.Value("port"), rs.Value("kind"), rs.Value("upgrade")});
    return rs.IsOpen() ? rows : QVector<SiteRowValues>{};
}

// A database with a three-column comm_info (the seed table of SheetInfo.mdb, or a site
// book of the old layout) holding the rows given.
bool MakeThreeColumnSiteTable(Database& db, const QString& path, const QString& table,
                              const QVector<SqlParams>& rows)
{
    if (!db.Create(path))
        return false;
    const QVector<ColumnDef> columns = {
        {"address", ColumnDef::Type::Text, 255, {}, false},
        {"port", ColumnDef::Type::Text, 21, {}, false},
        {"kind", ColumnDef::Type::Byte, 0, {}, false},
    };
    if (!db.CreateTable(table, columns))
        return false;
    for (const SqlParams& row : rows) {
        if (!db.Execute(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?)")
                            .arg(Database::QuoteIdentifier(table)),
                        row))
            return false;
    }
    return true;
}

class ReferenceDatabasesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override
    {
        CloseRunTimeDatabases();
        SetInstallDirOverride(QString());
    }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // An installation folder with the reference databases of the build, or without the
    // ones named in `leaveOut`.
    QString MakeInstallation(const QStringList& leaveOut = {})
    {
        const QString data = Path("install/DB_K70P");
        EXPECT_TRUE(QDir().mkpath(data));
        for (const QString& name : {QStringLiteral("SheetInfo.mdb"), QStringLiteral("LangTable.mdb")}) {
            if (!leaveOut.contains(name)) {
                EXPECT_TRUE(QFile::copy(QDir(TLM_DATA_DIR).filePath(name), QDir(data).filePath(name)))
                    << qPrintable(name);
            }
        }
        return Path("install");
    }

    QTemporaryDir m_dir;
};

TEST(ItemTables, ByLanguage)
{
    struct Case {
        int language;
        const char* item;
        const char* defaults;
    };
    const Case cases[] = {
        {0, "item_english", "default_english"}, {1, "item_korea", "default_korea"},
        {2, "item_english", "default_english"}, {3, "item_english", "default_english"},
        {4, "item_english", "default_english"}, {5, "item_danish", "default_danish"},
        {6, "item_dutch", "default_dutch"},     {7, "item_italy", "default_italy"},
        {8, "item_spanish", "default_spanish"}, {9, "item_swedish", "default_swedish"},
        {10, "item_english", "default_english"}, {-1, "item_english", "default_english"},
    };
    for (const Case& c : cases) {
        const ItemTables tables = ItemTablesForLanguage(c.language);
        EXPECT_EQ(tables.item, c.item) << c.language;
        EXPECT_EQ(tables.defaults, c.defaults) << c.language;
    }
}

TEST_F(ReferenceDatabasesTest, NewSiteBookIsSeededFromTheReferenceTable)
{
    Database seed;
    ASSERT_TRUE(MakeThreeColumnSiteTable(seed, Path("seed.mdb"), "comm_info",
                                         {{"  Head office ", " 0123 ", 2},
                                          {"   ", QVariant(), QVariant()},
                                          {QVariant(), "10.0.0.1", 1}}));
    Database link;
    QString error;
    ASSERT_TRUE(CreateSiteBook(link, Path("LinkInfo.mdb"), seed, &error)) << qPrintable(error);
    EXPECT_EQ(link.ColumnNames("comm_info"),
              QStringList({"address", "port", "kind", "upgrade"}));

    const auto rows = ReadSiteBook(link);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].address.toString(), "Head office");
    EXPECT_EQ(rows[0].port.toString(), "0123");
    EXPECT_EQ(rows[0].kind.toInt(), 2);
    EXPECT_TRUE(rows[1].address.isNull()) << "a blank address becomes Null";
    EXPECT_TRUE(rows[1].port.isNull());
    EXPECT_EQ(rows[1].kind.toInt(), 255) << "a Null kind becomes 255";
    EXPECT_TRUE(rows[2].address.isNull());
    EXPECT_EQ(rows[2].port.toString(), "10.0.0.1");
    for (const auto& row : rows)
        EXPECT_FALSE(row.upgrade.toBool());
}

TEST_F(ReferenceDatabasesTest, NewSiteBookStaysEmptyWithoutAnExactlyNamedSeed)
{
    struct Case {
        const char* name;
        const char* table;  // nullptr: no table at all
    };
    for (const Case& c : {Case{"no table", nullptr}, Case{"other case", "COMM_INFO"},
                          Case{"empty table", "comm_info"}}) {
        const QString seedPath = Path(QStringLiteral("seed-%1.mdb").arg(c.name));
        Database seed;
        if (c.table) {
            const QVector<SqlParams> rows = QString(c.table) == "comm_info"
                                                ? QVector<SqlParams>{}
                                                : QVector<SqlParams>{{"Site", "1", 1}};
            ASSERT_TRUE(MakeThreeColumnSiteTable(seed, seedPath, c.table, rows)) << c.name;
        } else {
            ASSERT_TRUE(seed.Create(seedPath));
        }
        Database link;
        QString error;
        const QString linkPath = Path(QStringLiteral("link-%1.mdb").arg(c.name));
        ASSERT_TRUE(CreateSiteBook(link, linkPath, seed, &error)) << c.name << qPrintable(error);
        EXPECT_TRUE(ReadSiteBook(link).isEmpty()) << c.name;
    }
}

TEST_F(ReferenceDatabasesTest, OldSiteBookIsBroughtUpToDateOnce)
{
    {
        Database old;
        ASSERT_TRUE(MakeThreeColumnSiteTable(old, Path("LinkInfo.mdb"), "comm_info",
                                             {{" Depot ", "0456 ", 2}, {"Lab", "192.168.1.5", 1}}));
    }
    Database seed;  // not used for an existing site book
    ASSERT_TRUE(MakeThreeColumnSiteTable(seed, Path("seed.mdb"), "comm_info", {{"Seed", "9", 1}}));

    Database link;
    QString error;
    ASSERT_TRUE(OpenSiteBook(link, Path("LinkInfo.mdb"), seed, &error)) << qPrintable(error);
    EXPECT_EQ(link.ColumnNames("comm_info"), QStringList({"address", "port", "kind", "upgrade"}));
    auto rows = ReadSiteBook(link);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].address.toString(), "Depot");
    EXPECT_EQ(rows[0].port.toString(), "0456");
    EXPECT_EQ(rows[0].kind.toInt(), 2);
    EXPECT_EQ(rows[1].address.toString(), "Lab");
    EXPECT_EQ(rows[1].kind.toInt(), 1);
    for (const auto& row : rows)
        EXPECT_TRUE(row.upgrade.toBool());

    // A site added since keeps upgrade False; the next start leaves everything alone.
    ASSERT_TRUE(link.Execute("INSERT INTO comm_info (address, port, kind, upgrade) VALUES (?, ?, ?, ?)",
                             {"New", "1", 1, false}));
    bool upgraded = true;
    ASSERT_TRUE(UpgradeSiteBook(link, &error, &upgraded)) << qPrintable(error);
    EXPECT_FALSE(upgraded);
    link.Close();
    ASSERT_TRUE(OpenSiteBook(link, Path("LinkInfo.mdb"), seed, &error)) << qPrintable(error);
    rows = ReadSiteBook(link);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0].upgrade.toBool());
    EXPECT_FALSE(rows[2].upgrade.toBool());
    EXPECT_EQ(rows[2].address.toString(), "New");
}

TEST_F(ReferenceDatabasesTest, SiteBookWithoutItsTableIsAnErrorAndLeftAlone)
{
    {
        Database other;
        ASSERT_TRUE(other.Create(Path("LinkInfo.mdb")));
        ASSERT_TRUE(other.Execute("CREATE TABLE sites (name TEXT)"));
    }
    const QByteArray before = [&] {
        QFile f(Path("LinkInfo.mdb"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Database seed;
    Database link;
    QString error;
    EXPECT_FALSE(OpenSiteBook(link, Path("LinkInfo.mdb"), seed, &error));
    EXPECT_TRUE(error.contains("LinkInfo.mdb")) << qPrintable(error);
    EXPECT_TRUE(error.contains("comm_info")) << qPrintable(error);
    EXPECT_FALSE(link.IsOpen());
    QFile f(Path("LinkInfo.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(ReferenceDatabasesTest, UnreadableFilesAreReportedByName)
{
    QFile garbage(Path("SheetInfo.mdb"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();

    Database db;
    QString error;
    EXPECT_FALSE(OpenReferenceDatabase(db, Path("SheetInfo.mdb"), &error));
    EXPECT_TRUE(error.contains("SheetInfo.mdb")) << qPrintable(error);
    EXPECT_FALSE(db.IsOpen());

    error.clear();
    EXPECT_FALSE(OpenReferenceDatabase(db, Path("LangTable.mdb"), &error));
    EXPECT_TRUE(error.contains("LangTable.mdb")) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(Path("LangTable.mdb"))) << "a missing file is never created";

    Database seed;
    Database link;
    error.clear();
    QFile::copy(Path("SheetInfo.mdb"), Path("LinkInfo.mdb"));
    EXPECT_FALSE(OpenSiteBook(link, Path("LinkInfo.mdb"), seed, &error));
    EXPECT_TRUE(error.contains("LinkInfo.mdb")) << qPrintable(error);
}

TEST_F(ReferenceDatabasesTest, RunTimeDatabasesOpenFromTheInstallation)
{
    SetInstallDirOverride(MakeInstallation());
    QString error;
    ASSERT_TRUE(OpenRunTimeDatabases(&error)) << qPrintable(error);
    EXPECT_TRUE(gSheetInfoDb.IsOpen());
    EXPECT_TRUE(gSheetInfoDb.IsReadOnly());
    EXPECT_TRUE(gLangDb.IsReadOnly());
    EXPECT_TRUE(gLangRs.IsOpen());
    EXPECT_GT(gLangRs.RecordCount(), 0);
    ASSERT_TRUE(gLinkInfoDb.IsOpen());
    EXPECT_FALSE(gLinkInfoDb.IsReadOnly());
    // The site book is written: it is made in the user's data folder, not the installation.
    EXPECT_EQ(QFileInfo(gLinkInfoDb.Path()).canonicalFilePath(),
              QFileInfo(QDir(UserDataDir()).filePath("LinkInfo.mdb")).canonicalFilePath());
    EXPECT_FALSE(QFileInfo::exists(Path("install/DB_K70P/LinkInfo.mdb")));
    // Seeded from the reference database's comm_info.
    Recordset seedRows = gSheetInfoDb.OpenTable("comm_info");
    EXPECT_EQ(ReadSiteBook(gLinkInfoDb).size(), seedRows.RecordCount());

    CloseRunTimeDatabases();
    EXPECT_FALSE(gSheetInfoDb.IsOpen());
    EXPECT_FALSE(gLangDb.IsOpen());
    EXPECT_FALSE(gLinkInfoDb.IsOpen());
    EXPECT_FALSE(gLangRs.IsOpen());
}

TEST_F(ReferenceDatabasesTest, MissingReferenceDatabaseStopsBeforeTheSiteBook)
{
    for (const QString& missing : {QStringLiteral("SheetInfo.mdb"), QStringLiteral("LangTable.mdb")}) {
        QTemporaryDir install;
        SetInstallDirOverride(install.path());
        QDir().mkpath(install.filePath("DB_K70P"));
        for (const QString& name : {QStringLiteral("SheetInfo.mdb"), QStringLiteral("LangTable.mdb")}) {
            if (name != missing)
                QFile::copy(QDir(TLM_DATA_DIR).filePath(name), install.filePath("DB_K70P/" + name));
        }
        QString error;
        EXPECT_FALSE(OpenRunTimeDatabases(&error)) << qPrintable(missing);
        EXPECT_TRUE(error.contains(missing)) << qPrintable(error);
        EXPECT_FALSE(gSheetInfoDb.IsOpen());
        EXPECT_FALSE(gLangDb.IsOpen());
        EXPECT_FALSE(gLinkInfoDb.IsOpen());
        EXPECT_FALSE(QFileInfo::exists(install.filePath("DB_K70P/LinkInfo.mdb")));
    }
}

// Every value of lang_table, row by row, as a recordset holds it.
QVector<QVariant> LanguageTableValues(Recordset& rs)
{
    QVector<QVariant> values;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        for (int i = 0; i < rs.FieldCount(); ++i)
            values.append(rs.Value(i));
    }
    return values;
}

// The databases, the newest data version and the language texts read ahead are taken where
// their files are still the ones read; a file replaced, removed or put in place after the read
// ahead was asked opens as it is now, with the outcome and the message of a start without the
// read ahead. The same holds for the site book, which the read ahead opens only when it stands
// there in the current layout: an old one is still brought up to date, a missing one made.
TEST_F(ReferenceDatabasesTest, ReadAheadIsTakenOnlyWhileItsFilesStayAsTheyWere)
{
    const QString install = MakeInstallation();
    SetInstallDirOverride(install);
    const QString data = InstalledDataDir();
    const QString lang = QDir(data).filePath("LangTable.mdb");
    const QString sheetInfo = QDir(data).filePath("SheetInfo.mdb");
    const QString built = QDir(TLM_DATA_DIR).filePath("LangTable.mdb");
    int firstText = 0;
    {
        Database db;
        ASSERT_TRUE(db.Open(built, true));
        firstText = db.Scalar("SELECT min(lang_id) FROM lang_table").toInt();
    }
    const QString changedText = QStringLiteral("Changed after the read ahead");
    // The built database of path with one statement run on it, put at the path of the
    // installation's (the old file removed first), changed later than the one there.
    const auto replaceFile = [&](const QString& path, const QString& sql, const SqlParams& params) {
        const QString copy = Path("changed.mdb");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(QDir(TLM_DATA_DIR).filePath(QFileInfo(path).fileName()), copy));
        {
            Database db;
            ASSERT_TRUE(db.Open(copy));
            ASSERT_TRUE(db.Execute(sql, params));
        }
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(3600),
                                     QFileDevice::FileModificationTime));
        file.close();
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(copy, path));
    };
    const auto replaceLanguageTable = [&] {
        replaceFile(lang, "UPDATE lang_table SET english = ? WHERE lang_id = ?",
                    {changedText, firstText});
    };
    // A newer data version listed: the start dialog's version label must name it.
    const auto replaceReferenceDatabase = [&] {
        replaceFile(sheetInfo, "INSERT INTO version_info (current, version_label) VALUES (?, ?)",
                    {9876, "V98.76"});
    };
    // What the start dialog names: the newest version of the reference database as it is
    // now, the current template's when it can't be read.
    const auto latestVersionNow = [&] {
        Database db;
        const QVariant latest = db.Open(sheetInfo, true) ? ReadLatestDataVersion(db) : QVariant();
        return latest.isValid() ? latest.toInt() : 305;
    };
    const auto restore = [&](const QString& path) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(QDir(TLM_DATA_DIR).filePath(QFileInfo(path).fileName()), path));
    };
    const QString siteBook = LinkInfoPath();
    // A site book of the current layout holding one site.
    const auto writeSiteBook = [&](const QString& address) {
        QFile::remove(siteBook);
        Database noSeed;
        Database db;
        QString error;
        ASSERT_TRUE(CreateSiteBook(db, siteBook, noSeed, &error)) << qPrintable(error);
        ASSERT_TRUE(db.Execute("INSERT INTO comm_info (address, port, kind, upgrade) VALUES (?, ?, 1, 0)",
                               {address, "10.0.0.1"}));
    };
    const auto writeOldSiteBook = [&] {
        QFile::remove(siteBook);
        Database db;
        ASSERT_TRUE(MakeThreeColumnSiteTable(db, siteBook, "comm_info", {{"Old site", "0123", 2}}));
    };
    const auto writeNoDatabase = [&] {
        QFile::remove(siteBook);
        QFile file(siteBook);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    };

    struct Case {
        const char* what;
        std::function<void()> before;  // before the read ahead is asked
        std::function<void()> after;   // after it was asked, before the databases open
        const char* failsNaming;       // nullptr: they open
        QString firstText;             // English text of the first number
        const char* site = "Site";     // the site book's one site; nullptr: seeded anew
        bool siteCarriedOver = false;  // the site book was brought up to date
    };
    const QString builtFirst = [&] {
        Database db;
        EXPECT_TRUE(db.Open(built, true));
        return db.Scalar("SELECT trim(english) FROM lang_table WHERE lang_id = ?", {firstText}).toString();
    }();
    const Case cases[] = {
        {"nothing changed", [] {}, [] {}, nullptr, builtFirst},
        {"language table replaced", [] {}, replaceLanguageTable, nullptr, changedText},
        {"language table removed", [] {}, [&] { QFile::remove(lang); }, "LangTable.mdb", {}},
        {"reference database removed", [] {}, [&] { QFile::remove(sheetInfo); }, "SheetInfo.mdb", {}},
        {"reference database replaced", [] {}, replaceReferenceDatabase, nullptr, builtFirst},
        {"language table put in place", [&] { QFile::remove(lang); }, [&] { restore(lang); }, nullptr,
         builtFirst},
        {"site book replaced", [] {}, [&] { writeSiteBook("Other site"); }, nullptr, builtFirst,
         "Other site"},
        {"site book removed", [] {}, [&] { QFile::remove(siteBook); }, nullptr, builtFirst, nullptr},
        {"site book put in place", [&] { QFile::remove(siteBook); }, [&] { writeSiteBook("Site"); },
         nullptr, builtFirst},
        {"site book of the old layout", writeOldSiteBook, [] {}, nullptr, builtFirst, "Old site", true},
        {"site book no database", [] {}, writeNoDatabase, "LinkInfo.mdb", {}},
    };
    const int savedLanguage = gUseLang;
    gUseLang = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseRunTimeDatabases();
        restore(lang);
        restore(sheetInfo);
        writeSiteBook("Site");
        c.before();
        ReadRunTimeDatabasesAhead();
        c.after();

        // The start dialog names the version before the databases open.
        EXPECT_EQ(LatestDataVersion(), latestVersionNow());
        QString error;
        const bool opened = OpenRunTimeDatabases(&error);
        if (c.failsNaming) {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(error.contains(c.failsNaming)) << qPrintable(error);
            EXPECT_FALSE(gSheetInfoDb.IsOpen());
            EXPECT_FALSE(gLangDb.IsOpen());
            EXPECT_FALSE(gLangRs.IsOpen());
            continue;
        }
        ASSERT_TRUE(opened) << qPrintable(error);
        EXPECT_TRUE(gSheetInfoDb.IsReadOnly());
        EXPECT_TRUE(gSheetInfoDb.TableExists("comm_info"));
        EXPECT_EQ(LatestDataVersion(), latestVersionNow());
        EXPECT_EQ(GetLangText(firstText), c.firstText);
        // The whole table as a read of the file as it is now gives it.
        Database now;
        ASSERT_TRUE(now.Open(lang, true));
        Recordset expected = now.OpenQuery("SELECT * FROM lang_table");
        EXPECT_TRUE(LanguageTableValues(gLangRs) == LanguageTableValues(expected))
            << "the language texts are not the file's";

        ASSERT_TRUE(gLinkInfoDb.IsOpen());
        EXPECT_FALSE(gLinkInfoDb.IsReadOnly());
        const QVector<SiteRowValues> sites = ReadSiteBook(gLinkInfoDb);
        if (c.site) {
            ASSERT_EQ(sites.size(), 1);
            EXPECT_EQ(sites[0].address.toString(), c.site);
            EXPECT_EQ(sites[0].upgrade.toBool(), c.siteCarriedOver);
        } else {
            Recordset seedRows = gSheetInfoDb.OpenTable("comm_info");
            EXPECT_EQ(sites.size(), seedRows.RecordCount());
        }
        // Written through the connection taken, the row is in the file at the path.
        ASSERT_TRUE(gLinkInfoDb.Execute("INSERT INTO comm_info (address, port, kind, upgrade) VALUES (?, ?, 1, 0)",
                                        {"Written", "10.0.0.2"}));
        Database file;
        ASSERT_TRUE(file.Open(siteBook, true));
        EXPECT_EQ(file.Scalar("SELECT count(*) FROM comm_info WHERE address = 'Written'").toInt(), 1);
    }
    CloseRunTimeDatabases();
    QFile::remove(siteBook);
    gUseLang = savedLanguage;
}

// Every file the program writes goes to the user's data folder, one place, whatever the
// installation's data folder allows: a writable installation (a copy run from its build)
// takes no written file, and is not even probed.
TEST_F(ReferenceDatabasesTest, WrittenFilesGoToTheUserFolderEvenWhenTheInstallationIsWritable)
{
    const QString install = MakeInstallation();
    SetInstallDirOverride(install);
    EXPECT_EQ(InstallDir(), install);
    EXPECT_EQ(InstalledDataDir(), QDir(install).filePath("DB_K70P"));
    EXPECT_EQ(SheetInfoPath(), QDir(install).filePath("DB_K70P/SheetInfo.mdb"));
    EXPECT_EQ(WaitAnimationPath(), QDir(install).filePath("filemove.avi"));
    EXPECT_EQ(WritableDataDir(), UserDataDir());
    EXPECT_EQ(LinkInfoPath(), QDir(UserDataDir()).filePath("LinkInfo.mdb"));
    EXPECT_EQ(WorkDatabasePath(), QDir(UserDataDir()).filePath("workdb.mdb"));
    EXPECT_TRUE(QDir(InstalledDataDir()).entryList({".write-probe*"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Whoever runs the program (the superuser too, whom permission bits don't stop), an
// installation whose data folder takes no new file changes nothing: written files are in
// the user's folder as ever.
TEST_F(ReferenceDatabasesTest, WrittenFilesGoToTheUserFolderWhenTheInstallationIsNotWritable)
{
    const auto expectUserFolder = [this](const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(WritableDataDir(), UserDataDir());
        EXPECT_EQ(LinkInfoPath(), QDir(UserDataDir()).filePath("LinkInfo.mdb"));
    };

    // No data folder to write in at all.
    SetInstallDirOverride(Path("bare"));
    expectUserFolder("no data folder");
    EXPECT_FALSE(QFileInfo::exists(Path("bare/DB_K70P")));

    // A file where the data folder should be: nothing can be made below it.
    ASSERT_TRUE(QDir().mkpath(Path("plain")));
    QFile plain(Path("plain/DB_K70P"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    SetInstallDirOverride(Path("plain"));
    expectUserFolder("a file in place of the folder");
    EXPECT_EQ(QFileInfo(Path("plain/DB_K70P")).size(), 0);

#ifdef Q_OS_LINUX
    // A folder in which no file can be made, not even by the superuser: the process's
    // own folder of the proc file system, reached through a link.
    ASSERT_TRUE(QDir().mkpath(Path("locked")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), Path("locked/DB_K70P")));
    SetInstallDirOverride(Path("locked"));
    ASSERT_TRUE(QFileInfo(InstalledDataDir()).isDir());
    expectUserFolder("a folder that takes no file");
    ASSERT_TRUE(QFile::remove(Path("locked/DB_K70P")));
#endif

    // A data folder whose permissions deny this user (they don't deny the superuser).
    SetInstallDirOverride(MakeInstallation());
    QFile::setPermissions(InstalledDataDir(), QFile::ReadOwner | QFile::ExeOwner);
    const QString chosen = WritableDataDir();
    QFile::setPermissions(InstalledDataDir(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(chosen, UserDataDir());
    EXPECT_TRUE(QDir(InstalledDataDir()).entryList({".write-probe*"}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ReferenceDatabasesTest, UserFilesFolderIsUnderTheUserDataFolder)
{
    const QString folder = DefaultUserFilesDir();
    EXPECT_EQ(QFileInfo(folder).fileName(), "DB_USER");
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(UserDataDir()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

}  // namespace
}  // namespace tlm
