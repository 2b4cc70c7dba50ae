#include "core/ReferenceDatabases.h"

#include "core/AppPaths.h"
#include "core/DbInfo.h"
#include "core/LangTextIndex.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <future>
#include <memory>
#include <thread>

namespace tlm {

namespace {

const QString kSiteBookTable = QStringLiteral("comm_info");
const QString kLangQuery = QStringLiteral("SELECT * FROM lang_table");

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QString FileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

QString CannotOpenText(const QString& path, const QString& reason)
{
    return QStringLiteral("The database %1 could not be opened.\n\n%2\n%3\n\nThe program will end.")
        .arg(FileName(path), QDir::toNativeSeparators(path), reason);
}

// A file that SQLite opens lazily may still be no database at all: the first read tells.
bool CheckReadable(Database& db, QString* reason)
{
    const QVariant count = db.Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (count.isValid())
        return true;
    *reason = db.LastError().isEmpty() ? QStringLiteral("The file is not a readable database.")
                                       : db.LastError();
    return false;
}

// Trimmed text of a site field; Null, blank or a text of blanks only gives Null.
QVariant SiteText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    return text;
}

// The kind of a site as a byte; Null (or anything that isn't a byte) gives 255.
QVariant SiteKind(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 255;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok || number < 0 || number > 255)
        return 255;
    return static_cast<int>(number);
}

struct SiteRow {
    QVariant address;
    QVariant port;
    QVariant kind;
};

// Rows of a comm_info table read by position (address, port, kind), in table order.
bool ReadSiteRows(Database& db, QVector<SiteRow>* rows, QString* reason)
{
    Recordset rs = db.OpenTable(kSiteBookTable);
    if (!rs.IsOpen()) {
        *reason = rs.LastError().isEmpty() ? db.LastError() : rs.LastError();
        return false;
    }
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        SiteRow row;
        row.address = SiteText(rs.FieldCount() > 0 ? rs.Value(0) : QVariant());
        row.port = SiteText(rs.FieldCount() > 1 ? rs.Value(1) : QVariant());
        row.kind = SiteKind(rs.FieldCount() > 2 ? rs.Value(2) : QVariant());
        rows->append(row);
    }
    rs.Close();
    return true;
}

bool InsertSiteRows(Database& db, const QVector<SiteRow>& rows, bool upgrade, QString* reason)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
                            .arg(Database::QuoteIdentifier(kSiteBookTable),
                                 Database::QuoteIdentifier(QStringLiteral("address")),
                                 Database::QuoteIdentifier(QStringLiteral("port")),
                                 Database::QuoteIdentifier(QStringLiteral("kind")),
                                 Database::QuoteIdentifier(QStringLiteral("upgrade")));
    for (const SiteRow& row : rows) {
        if (!db.Execute(sql, {row.address, row.port, row.kind, QVariant(upgrade)})) {
            *reason = db.LastError();
            return false;
        }
    }
    return true;
}

// A file as it stood: what tells a file replaced or written since from the same one.
struct FileStamp {
    QString path;
    bool exists = false;
    qint64 size = 0;
    QDateTime modified;
    QDateTime changed;

    static FileStamp Of(const QString& path)
    {
        const QFileInfo info(path);
        FileStamp stamp;
        stamp.path = path;
        stamp.exists = info.exists();
        if (stamp.exists) {
            stamp.size = info.size();
            stamp.modified = info.lastModified();
            stamp.changed = info.metadataChangeTime();
        }
        return stamp;
    }
    bool operator==(const FileStamp&) const = default;
};

// What ReadRunTimeDatabasesAhead opened, with the files as they stood when it was asked.
struct OpenedAhead {
    FileStamp sheetInfoFile;
    FileStamp langFile;
    FileStamp siteBookFile;
    Database sheetInfo;
    Database lang;
    Recordset langRs;
    Database siteBook;
};

// Opens the site book at path as OpenSiteBook opens one that exists and is of the current
// layout, changing nothing; leaves db closed for any other file (missing, unreadable, without
// comm_info, of the old layout): OpenSiteBook makes, refuses or brings up to date those.
void OpenCurrentSiteBook(Database& db, const QString& path)
{
    if (!QFileInfo(path).isFile() || !db.Open(path, false)) {
        db.Close();
        return;
    }
    QString reason;
    if (!CheckReadable(db, &reason) || !db.TableExists(kSiteBookTable)
        || !db.ColumnNames(kSiteBookTable).contains(QStringLiteral("upgrade"), Qt::CaseInsensitive))
        db.Close();
}

// The threads of ReadRunTimeDatabasesAhead and what they opened: one opens the reference
// database and then the site book, the other the language database and its recordset, side
// by side. Only a thread touches what it opens until Take has waited for both.
class ReadAhead {
public:
    static ReadAhead& Instance()
    {
        static ReadAhead readAhead;
        return readAhead;
    }
    ~ReadAhead() { Wait(); }

    void Start()
    {
        Wait();
        m_opened = std::make_unique<OpenedAhead>();
        // The files are stamped before the threads open them: a file changed after this,
        // whichever content a thread read, no longer matches its stamp.
        m_opened->sheetInfoFile = FileStamp::Of(SheetInfoPath());
        m_opened->langFile = FileStamp::Of(LangTablePath());
        m_opened->siteBookFile = FileStamp::Of(LinkInfoPath());
        // The start dialog names the newest data version: it is handed over as soon as it
        // is read.
        std::promise<std::optional<QVariant>> version;
        m_version = VersionAhead{m_opened->sheetInfoFile, version.get_future()};
        m_reference = std::thread([opened = m_opened.get(), version = std::move(version)]() mutable {
            QString ignored;
            std::optional<QVariant> latest;
            if (OpenReferenceDatabase(opened->sheetInfo, opened->sheetInfoFile.path, &ignored))
                latest = ReadLatestDataVersion(opened->sheetInfo);
            version.set_value(std::move(latest));
            // Only a site book that stands there already: making one waits for the start's
            // own order (the reference database first, its seed rows).
            if (opened->sheetInfo.IsOpen() && opened->siteBookFile.exists)
                OpenCurrentSiteBook(opened->siteBook, opened->siteBookFile.path);
        });
        m_language = std::thread([opened = m_opened.get()] {
            QString ignored;
            if (OpenReferenceDatabase(opened->lang, opened->langFile.path, &ignored)) {
                opened->langRs = opened->lang.OpenQuery(kLangQuery);
                IndexLangTexts(opened->langRs);
            }
        });
    }

    std::optional<QVariant> TakeLatestDataVersion()
    {
        if (!m_version)
            return std::nullopt;
        VersionAhead version = std::move(*m_version);
        m_version.reset();
        std::optional<QVariant> latest = version.value.get();
        const bool sameFile = version.file.path == SheetInfoPath()
                              && FileStamp::Of(version.file.path) == version.file;
        if (!latest || !sameFile)
            return std::nullopt;
        return latest;
    }

    std::unique_ptr<OpenedAhead> Take()
    {
        Wait();
        return std::move(m_opened);
    }

private:
    ReadAhead() = default;
    void Wait()
    {
        for (std::thread* thread : {&m_reference, &m_language}) {
            if (thread->joinable())
                thread->join();
        }
    }

    struct VersionAhead {
        FileStamp file;
        std::future<std::optional<QVariant>> value;
    };

    std::thread m_reference;
    std::thread m_language;
    std::unique_ptr<OpenedAhead> m_opened;
    std::optional<VersionAhead> m_version;
};

// Moves `opened` into db when it is open and was opened from the file now at path, as it
// stands now.
bool TakeOpened(Database& db, Database& opened, const FileStamp& file, const QString& path)
{
    if (!opened.IsOpen() || file.path != path || FileStamp::Of(path) != file)
        return false;
    db = std::move(opened);
    return true;
}

}  // namespace

ItemTables ItemTablesForLanguage(int language)
{
    struct Entry {
        const char* item;
        const char* defaults;
    };
    // Index = gUseLang: 0 English, 1 Korean, 2 German, 3 Portugal, 4 Norsk, 5 Danish,
    // 6 Dutch, 7 Italian, 8 Spanish, 9 Swedish. German, Portugal and Norsk have no item
    // tables of their own.
    static constexpr std::array<Entry, 10> kTables{{
        {"item_english", "default_english"},
        {"item_korea", "default_korea"},
        {"item_english", "default_english"},
        {"item_english", "default_english"},
        {"item_english", "default_english"},
        {"item_danish", "default_danish"},
        {"item_dutch", "default_dutch"},
        {"item_italy", "default_italy"},
        {"item_spanish", "default_spanish"},
        {"item_swedish", "default_swedish"},
    }};
    if (language < 0 || language >= static_cast<int>(kTables.size()))
        language = 0;
    return {QString::fromLatin1(kTables[language].item),
            QString::fromLatin1(kTables[language].defaults)};
}

QVector<ColumnDef> SiteBookColumns()
{
    QVector<ColumnDef> columns;
    columns.append({QStringLiteral("address"), ColumnDef::Type::Text, 255, {}, false});
    columns.append({QStringLiteral("port"), ColumnDef::Type::Text, 21, {}, false});
    columns.append({QStringLiteral("kind"), ColumnDef::Type::Byte, 0, {}, false});
    columns.append({QStringLiteral("upgrade"), ColumnDef::Type::Boolean, 0, QVariant(false), false});
    return columns;
}

bool OpenReferenceDatabase(Database& db, const QString& path, QString* error)
{
    db.Close();
    if (!QFileInfo(path).isFile()) {
        SetError(error, CannotOpenText(path, QStringLiteral("The file was not found.")));
        return false;
    }
    // Installed data: read only, and taken as unchanged while the program runs, so that
    // SQLite neither locks nor checks the file on each statement.
    if (!db.OpenImmutable(path)) {
        SetError(error, CannotOpenText(path, db.LastError()));
        db.Close();
        return false;
    }
    QString reason;
    if (!CheckReadable(db, &reason)) {
        SetError(error, CannotOpenText(path, reason));
        db.Close();
        return false;
    }
    return true;
}

bool UpgradeSiteBook(Database& linkDb, QString* error, bool* upgraded)
{
    if (upgraded)
        *upgraded = false;
    const QString path = linkDb.Path();
    if (!linkDb.TableExists(kSiteBookTable)) {
        SetError(error, CannotOpenText(path, QStringLiteral("It has no table comm_info.")));
        return false;
    }
    const QStringList columns = linkDb.ColumnNames(kSiteBookTable);
    if (columns.contains(QStringLiteral("upgrade"), Qt::CaseInsensitive))
        return true;

    // Old three-column layout: keep the rows, rebuild the table in the current layout and
    // put them back marked as carried over. SQLite can't drop every column of a table, so
    // the table itself is replaced; all of it in one transaction.
    QString reason;
    if (!linkDb.BeginTransaction()) {
        SetError(error, CannotOpenText(path, linkDb.LastError()));
        return false;
    }
    QVector<SiteRow> rows;
    bool ok = ReadSiteRows(linkDb, &rows, &reason);
    if (ok && !linkDb.DropTable(kSiteBookTable)) {
        reason = linkDb.LastError();
        ok = false;
    }
    if (ok && !linkDb.CreateTable(kSiteBookTable, SiteBookColumns())) {
        reason = linkDb.LastError();
        ok = false;
    }
    if (ok)
        ok = InsertSiteRows(linkDb, rows, true, &reason);
    if (ok && !linkDb.Commit()) {
        reason = linkDb.LastError();
        ok = false;
    }
    if (!ok) {
        linkDb.Rollback();
        SetError(error, CannotOpenText(
                            path, QStringLiteral("Its site book could not be brought up to date: %1")
                                      .arg(reason)));
        return false;
    }
    if (upgraded)
        *upgraded = true;
    return true;
}

bool CreateSiteBook(Database& linkDb, const QString& path, Database& seedDb, QString* error)
{
    linkDb.Close();
    if (QFileInfo::exists(path)) {
        SetError(error, QStringLiteral("The database %1 could not be created: the file exists "
                                       "already.\n\n%2\n\nThe program will end.")
                            .arg(FileName(path), QDir::toNativeSeparators(path)));
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());

    auto fail = [&](const QString& reason) {
        linkDb.Close();
        QFile::remove(path);
        SetError(error, QStringLiteral("The database %1 could not be created.\n\n%2\n%3\n\n"
                                       "The program will end.")
                            .arg(FileName(path), QDir::toNativeSeparators(path), reason));
        return false;
    };

    if (!linkDb.Create(path))
        return fail(linkDb.LastError());
    if (!linkDb.CreateTable(kSiteBookTable, SiteBookColumns()))
        return fail(linkDb.LastError());

    // The seed: a table named exactly comm_info in the reference database, when it has rows.
    if (seedDb.IsOpen() && seedDb.TableNames().contains(kSiteBookTable, Qt::CaseSensitive)) {
        QVector<SiteRow> rows;
        QString reason;
        if (!ReadSiteRows(seedDb, &rows, &reason))
            return fail(reason);
        if (!rows.isEmpty()) {
            if (!linkDb.BeginTransaction())
                return fail(linkDb.LastError());
            if (!InsertSiteRows(linkDb, rows, false, &reason)) {
                linkDb.Rollback();
                return fail(reason);
            }
            if (!linkDb.Commit()) {
                const QString commitError = linkDb.LastError();
                linkDb.Rollback();
                return fail(commitError);
            }
        }
    }
    return true;
}

bool OpenSiteBook(Database& linkDb, const QString& path, Database& seedDb, QString* error)
{
    linkDb.Close();
    if (!QFileInfo::exists(path))
        return CreateSiteBook(linkDb, path, seedDb, error);

    if (!linkDb.Open(path, false)) {
        SetError(error, CannotOpenText(path, linkDb.LastError()));
        linkDb.Close();
        return false;
    }
    QString reason;
    if (!CheckReadable(linkDb, &reason)) {
        SetError(error, CannotOpenText(path, reason));
        linkDb.Close();
        return false;
    }
    if (!UpgradeSiteBook(linkDb, error)) {
        linkDb.Close();
        return false;
    }
    return true;
}

bool OpenRunTimeDatabases(QString* error)
{
    CloseRunTimeDatabases();
    const std::unique_ptr<OpenedAhead> ahead = ReadAhead::Instance().Take();
    if (!(ahead && TakeOpened(gSheetInfoDb, ahead->sheetInfo, ahead->sheetInfoFile, SheetInfoPath()))
        && !OpenReferenceDatabase(gSheetInfoDb, SheetInfoPath(), error))
        return false;
    const bool langAhead = ahead && TakeOpened(gLangDb, ahead->lang, ahead->langFile, LangTablePath());
    if (!langAhead && !OpenReferenceDatabase(gLangDb, LangTablePath(), error)) {
        CloseRunTimeDatabases();
        return false;
    }
    const bool siteBookAhead =
        ahead && TakeOpened(gLinkInfoDb, ahead->siteBook, ahead->siteBookFile, LinkInfoPath());
    if (!siteBookAhead && !OpenSiteBook(gLinkInfoDb, LinkInfoPath(), gSheetInfoDb, error)) {
        CloseRunTimeDatabases();
        return false;
    }
    if (langAhead && ahead->langRs.IsOpen())
        gLangRs = std::move(ahead->langRs);
    else
        gLangRs = gLangDb.OpenQuery(kLangQuery);
    if (!gLangRs.IsOpen()) {
        const QString reason = gLangRs.LastError().isEmpty() ? gLangDb.LastError()
                                                             : gLangRs.LastError();
        SetError(error, CannotOpenText(LangTablePath(),
                                       QStringLiteral("Its table lang_table can't be read: %1")
                                           .arg(reason)));
        CloseRunTimeDatabases();
        return false;
    }
    return true;
}

void ReadRunTimeDatabasesAhead()
{
    ReadAhead::Instance().Start();
}

std::optional<QVariant> TakeLatestDataVersionReadAhead()
{
    return ReadAhead::Instance().TakeLatestDataVersion();
}

void CloseRunTimeDatabases()
{
    gLangRs.Close();
    gLinkInfoDb.Close();
    gLangDb.Close();
    gSheetInfoDb.Close();
}

}  // namespace tlm
