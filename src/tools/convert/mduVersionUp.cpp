#include "tools/convert/mduVersionUp.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"
#include "print/frmLogPrint.h"
#include "tools/convert/ConversionLog.h"
#include "tools/convert/TableRebuild.h"
#include "tools/convert/VersionSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace tlm {

namespace {

constexpr int kTextCheckFailed = 2704;
constexpr int kTextNotReplaced = 2705;
constexpr int kTextNoCopy = 2706;
constexpr int kTextNoVersionRow = 2709;
constexpr int kTextNoTemplate = 2710;

QString CanonicalPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// The working copy of a customer file that its connection may only read: hidden beside it,
// private while it is converted, removed on every road but Replace.
class WorkingCopy {
public:
    explicit WorkingCopy(const QString& target) : m_target(QFileInfo(target).absoluteFilePath()) {}
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;
    ~WorkingCopy() { Discard(); }

    // Copies the file's pages into the copy (SQLite's backup, read through `source` when it
    // is open on the file and in no transaction, else through a connection of its own) and
    // opens the copy.
    bool Start(Database& source)
    {
        const QFileInfo target(m_target);
        m_file = std::make_unique<QTemporaryFile>(target.absoluteDir().filePath(
            QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX.tmp")));
        m_file->setAutoRemove(false);
        if (!m_file->open())
            return false;
        m_copy = m_file->fileName();
        LockWorkCopy(int(m_file->handle()));

        // Reading the pages needs no schema: the file's own connection saves a second one
        // parsing it.
        Database own;
        const bool onFile = source.IsOpen() && !source.InTransaction()
                            && CanonicalPath(source.Path()) == CanonicalPath(m_target);
        Database& from = onFile ? source : own;
        if ((!onFile && !own.Open(m_target, true)) || !m_db.Open(m_copy))
            return false;
        // The copy is thrown away unless the conversion completes: no journal file and no
        // sync, from the copying of its pages on; Replace makes it durable once.
        NoJournalNoSync();
        sqlite3_backup* backup = sqlite3_backup_init(m_db.Handle(), "main", from.Handle(), "main");
        if (!backup)
            return false;
        const int stepped = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup);
        own.Close();
        if (stepped != SQLITE_DONE || finished != SQLITE_OK)
            return false;
        // Opened again, so that nothing the connection read before the copy stays.
        m_db.Close();
        if (!m_db.Open(m_copy))
            return false;
        NoJournalNoSync();
        return true;
    }

    Database& Db() { return m_db; }

    // The copy takes the place of the file, with the file's permissions and, where the
    // process may, its group. gCustomerDb, when it was open on the file, is open on the
    // converted file afterwards; on failure it stays on the unchanged file.
    bool Replace()
    {
        m_db.Close();
        if (!KeepFileModeOf(m_target, m_copy) || ::fsync(int(m_file->handle())) != 0)
            return false;
        const bool mainOnFile = gCustomerDb.IsOpen() && CanonicalPath(gCustomerDb.Path()) == CanonicalPath(m_target);
        const bool readOnly = mainOnFile && gCustomerDb.IsReadOnly();
        const QString mainPath = mainOnFile ? gCustomerDb.Path() : QString();
        if (mainOnFile)
            gCustomerDb.Close();
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(m_copy.toStdWString()),
                                std::filesystem::path(m_target.toStdWString()), error);
        if (error) {
            if (mainOnFile)
                gCustomerDb.Open(mainPath, readOnly);
            return false;
        }
        m_copy.clear();
        m_file.reset();
        SyncToDisk(QFileInfo(m_target).absolutePath());  // the folder holds the new name
        if (mainOnFile)
            gCustomerDb.Open(mainPath, readOnly);
        return true;
    }

    void Discard()
    {
        m_db.Close();
        if (!m_copy.isEmpty()) {
            for (const char* suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(m_copy + QLatin1String(suffix));
        }
        m_copy.clear();
        m_file.reset();
    }

private:
    void NoJournalNoSync()
    {
        m_db.Execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
        m_db.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    }

    QString m_target;
    QString m_copy;
    std::unique_ptr<QTemporaryFile> m_file;
    Database m_db;
};

// The tables left from an earlier, broken conversion ("n_old"), in lower case, as the
// conversion's schema knows the file's tables.
QSet<QString> LeftoverTables(RebuildSchema& schema)
{
    QSet<QString> names;
    for (const QString& name : schema.FileTableNames()) {
        if (name.endsWith(QLatin1String("_old"), Qt::CaseInsensitive))
            names.insert(name.toLower());
    }
    return names;
}

// The CREATE statements of the tables of a database, by name.
QHash<QString, QString> TableStatements(Database& db)
{
    QHash<QString, QString> statements;
    db.ReadRows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"), {},
                [&statements](const QueryRow& row) { statements.insert(row.Text(0), row.Text(1)); });
    return statements;
}

}  // namespace

QString CheckConvertedCopy(Database& copy, Database& templateDb, RebuildSchema& schema, const QSet<QString>& rebuilt,
                           const QSet<QString>& leftoversBefore, bool wholeFile)
{
    // The schema table as stored: SQLite's own check follows the schema the connection holds,
    // which writes to the schema table do not change.
    const QVariant page = copy.Scalar(QStringLiteral(
        "SELECT rootpage FROM main.sqlite_master WHERE rootpage <> 0 GROUP BY rootpage "
        "HAVING count(*) > 1 OR rootpage < 2 OR rootpage > (SELECT page_count FROM pragma_page_count) LIMIT 1"));
    if (page.isValid() || !copy.LastError().isEmpty())
        return QStringLiteral("integrity_check rootpage ") + (page.isValid() ? page.toString() : copy.LastError());
    if (wholeFile) {
        const QVariant integrity = copy.Scalar(QStringLiteral("PRAGMA integrity_check"));
        if (!integrity.isValid() || integrity.toString() != QLatin1String("ok"))
            return QStringLiteral("integrity_check ") + (integrity.isValid() ? integrity.toString() : copy.LastError());
    }
    QStringList problems;
    for (const QString& name : LeftoverTables(schema)) {
        if (!leftoversBefore.contains(name))
            problems << QLatin1Char('[') + name + QLatin1Char(']');
    }
    QStringList tables(rebuilt.begin(), rebuilt.end());
    tables.sort();
    // A table whose statement is the template's, to the letter, has the template's columns:
    // only the others are compared column by column. A table the rebuilds made with that
    // statement, unchanged since, is known without reading the statements.
    QHash<QString, QString> statements;
    bool statementsRead = false;
    for (const QString& table : tables) {
        if (schema.MadeFromTemplate(table))
            continue;
        if (!statementsRead) {
            statements = TableStatements(copy);
            statementsRead = true;
        }
        const QString made = statements.value(table);
        if (!made.isEmpty() && made == schema.TemplateCreate(table))
            continue;
        if (TableLayout(copy, table) != TableLayout(templateDb, table))
            problems << QStringLiteral("[MMC") + table + QLatin1Char(']');
    }
    return problems.join(QLatin1Char(' '));
}

namespace {

bool ApplyVersion(ConversionRun& run, int version)
{
    const auto v = static_cast<std::int16_t>(version);
    if (version >= 201 && version <= 209)
        return ApplyVersionSteps201(run, v);
    if (version >= 210 && version <= 299)
        return ApplyVersionSteps210(run, v);
    if (version >= 300 && version <= 309)
        return ApplyVersionSteps300(run, v);
    return true;
}

bool Convert(std::int16_t from, std::int16_t to, bool checkedWhole)
{
    if (!gCustomerDb.IsOpen() || gCustomerDb.InTransaction())
        return false;
    const QString path = gCustomerDb.Path();

    ConversionLog log;
    const QVariant label = gCustomerDb.Scalar(QStringLiteral("SELECT \"date\" FROM db_info"));
    if (!log.WriteConversionLogHeader(frmLogPrint::LogPath(), gSystemKind, label))
        return false;
    if (from >= to)
        return true;

    // From here on every failure ends with its reason and the line that the file is as it was.
    const auto failed = [&log](const QString& reason) {
        if (!reason.isEmpty())
            log.WriteEntries({QString(7, QLatin1Char(' ')) + QStringLiteral("==> ") + reason});
        log.WriteFileUnchanged();
        return false;
    };

    const QVariant targetLabel = gSheetInfoDb.IsOpen()
        ? gSheetInfoDb.Scalar(QStringLiteral("SELECT version_label FROM version_info WHERE current = ?"), {int(to)})
        : QVariant();
    if (!targetLabel.isValid())
        return failed(GetLangText(kTextNoVersionRow).arg(FormatVersion(to)));

    // The installed template is only read: without file locks or checks for changes on each
    // statement.
    Database templateDb;
    if (!templateDb.OpenImmutable(TemplatePath(true)))
        return failed(GetLangText(kTextNoTemplate));
    // The file's own connection changes it, in one transaction: a failure rolls every change
    // back, and the schema the connection has read stays in step with the changes it makes
    // (no second connection parses the whole schema again, before or after). A connection that
    // may not write converts a working copy that takes the file's place.
    const bool inPlace = !gCustomerDb.IsReadOnly();
    WorkingCopy copy(path);
    if (!inPlace && !copy.Start(gCustomerDb))
        return failed(GetLangText(kTextNoCopy));

    Database& file = inPlace ? gCustomerDb : copy.Db();
    const auto undone = [&file, &failed](const QString& reason) {
        if (file.InTransaction())
            file.Rollback();
        return failed(reason);
    };
    // One schema for the steps and the check: every rebuild runs in the transaction below.
    ConversionRun run{file, templateDb, log, gSystemKind, {}};
    run.schema = std::make_shared<RebuildSchema>(file, templateDb);
    run.schema->SetOneTransaction(true);
    const QSet<QString> leftoversBefore = LeftoverTables(*run.schema);
    CountRebuildsAhead(run, from, to);
    if (!file.BeginTransaction())
        return failed(GetLangText(kTextCheckFailed).arg(file.LastError()));
    for (int v = from + 1; v <= to; ++v) {
        if (!ApplyVersion(run, v))
            return undone({});
    }

    if (!file.Execute(QStringLiteral("UPDATE db_info SET major = ?, minor = ?, \"date\" = ?"),
                      {int(to / 100), int(to % 100), targetLabel.toString().trimmed()}) ||
        file.RowsAffected() < 1)
        return undone(GetLangText(kTextCheckFailed).arg(QStringLiteral("[db_info]")));
    // A last version without table changes says under its heading what it did.
    if (!log.SectionHasEntries())
        log.WriteEntries({ConversionLogEntry(QStringLiteral("-- : Raise the data version to %1, no table changed")
                                                 .arg(FormatVersion(to)))});
    // Checked before the changes are committed: a file that fails its check stays as it was.
    const QString problem = CheckConvertedCopy(file, templateDb, *run.schema, run.rebuilt, leftoversBefore, !checkedWhole);
    if (!problem.isEmpty())
        return undone(GetLangText(kTextCheckFailed).arg(problem));
    // No conversion without its log: the log is written out before the changes are committed.
    if (!log.Flush())
        return undone({});
    if (!file.Commit()) {
        const QString error = file.LastError();
        return undone(GetLangText(kTextCheckFailed).arg(error));
    }
    templateDb.Close();
    if (!inPlace && !copy.Replace())
        return failed(GetLangText(kTextNotReplaced));
    return true;
}

}  // namespace

QString ConversionWaitText(std::int16_t fromVersion, std::int16_t toVersion)
{
    return QStringLiteral("Doing database conversion from [") + FormatVersion(fromVersion) + QStringLiteral("] to [") +
           FormatVersion(toVersion) + QStringLiteral("]") + QStringLiteral(" ...");
}

namespace {

bool ConvertWithWaitBox(std::int16_t fromVersion, std::int16_t toVersion, bool checkedWhole)
{
    if (!gOnLine)
        ShowWaitMessage(ConversionWaitText(fromVersion, toVersion), QStringLiteral("Wait a minute ..."));
    const bool converted = Convert(fromVersion, toVersion, checkedWhole);
    HideWaitMessage();
    return converted;
}

}  // namespace

bool ConvertDatabaseVersion(std::int16_t fromVersion, std::int16_t toVersion)
{
    return ConvertWithWaitBox(fromVersion, toVersion, false);
}

bool ConvertCheckedDatabaseVersion(std::int16_t fromVersion, std::int16_t toVersion)
{
    return ConvertWithWaitBox(fromVersion, toVersion, true);
}

}  // namespace tlm
