#pragma once
// DefaultRows: the factory-default rows of the installed rules (DB_K70P/defaults/*.rules,
// see core/DefaultRules.h) added to a customer file: the rows that depend on the file (the
// ports of table 724, db_info's country) and, where a version conversion added tables or
// columns, the rows the templates hold for them. Rows are added for missing key tuples only;
// a row the file holds is never rewritten.
//
// The ports of `ports:<mmc>` are the ports of table 724 whose device is a device type of the
// first LineType row of that MMC that applies to the open data (gCountryId, gSystemKind,
// gDbVersion), as the sheets list them; `devices:<set>` the ports whose device is in the set.
// The cards of `cards:<set>` and `@cards=<set>` are the places (cabinet_no, slot_no) of table
// 999 whose card_id is in the set, the first row of a place counting; `cardports:<set>` the
// ports of table 9991 whose cabinet and slot are such a card's and that have a device. `@kind` and `@country` test
// db_info's system_id and country_id.

#include <QSet>
#include <QString>

#include <map>
#include <utility>

namespace tlm {

class Database;

// <installed data>/defaults: the installed rules.
QString DefaultRulesDir();

// Adds every default row a new file lacks: every rule, the ports sets over the ports table
// 724 holds, @country from db_info. Runs in the caller's transaction when one is open, else
// in one of its own. False (nothing added) when a rule can't be read or expanded or a write
// fails; the reason goes to the log.
bool AddDefaultRowsOfNewFile(Database& db, const QString& rulesDir = DefaultRulesDir());

// Adds the rows of the rules over ports and cards for the given ports only (the ports whose
// device a save changed) and for the cards those ports are on (their cabinet and slot in
// table 9991) and the places given (cabinet, slot of table 999: the slots whose card a save
// changed, which a card taking the same devices as the one before it leaves out of the
// ports), reading table 724, 999 and 9991 as they stand in the transaction; an @cards line
// applies when one of those cards has a card_id of its set.
bool AddDefaultRowsOfPorts(Database& db, const QSet<int>& ports,
                           const QSet<std::pair<int, int>>& places = {},
                           const QString& rulesDir = DefaultRulesDir());

// Takes away the rows the rules gave the cards a card save took away (see
// defaults::RemoveRulesOfCards): `before` holds each place (cabinet, slot) whose card the save
// changed, with the card_id it held before (255: none); tables 999 and 9991 are read as they
// stand in the transaction. The rules are the one list of what hangs on a card: the rows of
// its slot, of its ports, and the plan devices its rows gave (@portdevices); the ports that
// lost such a device in 724 and 9991 go into `freedDevices` when given. Runs in the caller's
// transaction when one is open, else in one of its own. False (nothing taken away) when a
// rule can't be read or a write fails.
bool RemoveDefaultRowsOfCards(Database& db, const std::map<std::pair<int, int>, int>& before,
                              QSet<int>* freedDevices = nullptr, const QString& rulesDir = DefaultRulesDir());

}  // namespace tlm
