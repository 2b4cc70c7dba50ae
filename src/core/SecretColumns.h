#pragma once
// The secrets of a customer file: the columns that hold a passcode, a password or an
// authorisation code, and what follows from them. No window, print, report or log shows
// such a value: a window shows the mark in its place, and the communication log masks
// every message whose records carry one.
//
// Which columns these are is read from the column names of the tables themselves (the
// templates the files are made from); which messages carry them, from the record maps
// (db_info) of those tables. Nothing else keeps a list of them.

#include <QSet>
#include <QString>

#include <cstdint>

namespace tlm {

// True for the name of a column that holds a secret: a passcode or a password (any
// column whose name says so) or an authorisation code (auth_code).
bool IsSecretColumn(const QString& columnName);

// The mark shown in place of a stored secret, as the passcode sheets show it.
inline const QString kSecretMark = QStringLiteral("****");

// What a window shows for a stored secret: the mark when one is stored, "" when it is
// blank.
QString SecretMark(const QString& stored);

// The message ids whose records hold a secret column: every record map row of the
// reference database whose table has such a column in either customer template. Read once
// per reference database; empty when the record maps or the templates can't be read.
QSet<std::uint8_t> SecretMessageIds();

// Whether a message may carry a secret. When the record maps or the templates can't be
// read, every message is taken to carry one.
bool IsSecretMessage(std::uint8_t msgId);

}  // namespace tlm
