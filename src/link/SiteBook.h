#pragma once
// The site book: table comm_info of LinkInfo.mdb (gLinkInfoDb), one row per site with its
// name (`address`), its modem number or IP address (`port`), its kind and the `upgrade`
// flag. Modem sites have kind 2, LAN sites kind 1; the link kind of the settings counts the
// other way round (1 modem, 2 LAN), so SiteKindOfLinkKind translates.
//
// Every value from the user reaches SQL as a bound parameter; names and numbers are
// compared without regard to case, as the site book always did. Writers report failure
// and leave the table as it was.

#include "platform/Database.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>

namespace tlm {

constexpr std::uint8_t SITE_KIND_LAN = 1;
constexpr std::uint8_t SITE_KIND_MODEM = 2;

// 2 for the modem link (1), 1 for the LAN link (2), 0 for the direct link and anything else.
std::uint8_t SiteKindOfLinkKind(std::uint8_t linkKind);

// One site as stored; a column without a value reads "".
struct SiteEntry {
    QString address;
    QString port;
};

// The sites of a kind in table order; false when the table can't be read.
bool ReadSites(Database& db, std::uint8_t kind, QVector<SiteEntry>* sites);
// The first site of a kind whose port, or whose name, is the text given.
std::optional<SiteEntry> FindSiteByPort(Database& db, std::uint8_t kind, const QString& port);
std::optional<SiteEntry> FindSiteByName(Database& db, std::uint8_t kind, const QString& name);
// Adds one site (upgrade left without a value).
bool AddSite(Database& db, std::uint8_t kind, const QString& name, const QString& port);
// Removes every site of the kind with that name.
bool DeleteSitesByName(Database& db, std::uint8_t kind, const QString& name);
// Replaces all sites of the kind by the list given, in its order, in one transaction. A
// blank name or number is stored without a value.
bool ReplaceSites(Database& db, std::uint8_t kind, const QVector<SiteEntry>& sites);

}  // namespace tlm
