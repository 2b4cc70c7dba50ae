/*
 * Reads and changes the site rows of comm_info in the database handed in. Statement texts go
 * through the shared gSql, so a call overwrites the text left there by the one before.
 * ReplaceSites builds on AddSite inside a transaction, while the other writers run a single
 * statement and pass on its result.
 */
#include "link/SiteBook.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

namespace tlm {

namespace {

QVariant ValueOrNull(const QString& text)
{
    // Blank text becomes a null value, so the column holds NULL and not an empty string.
    const QString trimmed = TrimBlanks(text);
    return trimmed.isEmpty() ? QVariant() : QVariant(trimmed);
}

std::optional<SiteEntry> FirstSite(Database& db, const QString& sql, const SqlParams& params)
{
    gSql = sql;
    Recordset rs = db.OpenQuery(gSql, params);
    // A failed query and a search without a match both give nullopt; the caller can't tell them
    // apart.
    if (!rs.IsOpen() || rs.Eof())
        return std::nullopt;
    SiteEntry entry{rs.Text(QStringLiteral("address")), rs.Text(QStringLiteral("port"))};
    rs.Close();
    return entry;
}

}  // namespace

std::uint8_t SiteKindOfLinkKind(std::uint8_t linkKind)
{
    switch (linkKind) {
    case 1: return SITE_KIND_MODEM;
    case 2: return SITE_KIND_LAN;
    default: return 0;
    }
}

bool ReadSites(Database& db, std::uint8_t kind, QVector<SiteEntry>* sites)
{
    // Emptied before the query, so the old entries are gone even when the read fails.
    sites->clear();
    gSql = QStringLiteral("SELECT address, port FROM comm_info WHERE kind = ? ORDER BY rowid");
    return db.ReadRows(gSql, {int(kind)}, [sites](const QueryRow& row) {
        sites->append({row.Text(0), row.Text(1)});
    });
}

std::optional<SiteEntry> FindSiteByPort(Database& db, std::uint8_t kind, const QString& port)
{
    // The text is compared untrimmed, so it must come without outer blanks to match what AddSite
    // stores.
    return FirstSite(db,
                     QStringLiteral("SELECT * FROM comm_info WHERE kind = ? AND port = ? COLLATE NOCASE"),
                     {int(kind), port});
}

std::optional<SiteEntry> FindSiteByName(Database& db, std::uint8_t kind, const QString& name)
{
    return FirstSite(db,
                     QStringLiteral("SELECT * FROM comm_info WHERE kind = ? AND address = ? COLLATE NOCASE"),
                     {int(kind), name});
}

bool AddSite(Database& db, std::uint8_t kind, const QString& name, const QString& port)
{
    gSql = QStringLiteral("INSERT INTO comm_info (address, port, kind) VALUES (?, ?, ?)");
    return db.Execute(gSql, {ValueOrNull(name), ValueOrNull(port), int(kind)});
}

bool DeleteSitesByName(Database& db, std::uint8_t kind, const QString& name)
{
    gSql = QStringLiteral("DELETE FROM comm_info WHERE address = ? COLLATE NOCASE AND kind = ?");
    // Trimmed like the names AddSite stores. A blank name removes no row stored without one,
    // because NULL equals nothing in SQL.
    return db.Execute(gSql, {TrimBlanks(name), int(kind)});
}

bool ReplaceSites(Database& db, std::uint8_t kind, const QVector<SiteEntry>& sites)
{
    if (!db.BeginTransaction())
        return false;
    gSql = QStringLiteral("DELETE FROM comm_info WHERE kind = ?");
    bool ok = db.Execute(gSql, {int(kind)});
    for (const SiteEntry& site : sites) {
        if (!ok)
            break;
        ok = AddSite(db, kind, site.address, site.port);
    }
    // One failed insert undoes the delete as well, so the old sites return.
    if (!ok) {
        db.Rollback();
        return false;
    }
    return db.Commit();
}

}  // namespace tlm
