#pragma once
// The secrets of a customer file: what holds a passcode, a password or an authorisation
// code, and what follows from it. No window, print, report or log shows such a value: a
// window or a print shows the mark in its place, and the communication log masks every
// message whose records carry one.
//
// What is secret is said in one place, here, in two ways:
// - by table and field: SecretFields(), the list of the fields that hold one (a column, or
//   a run of byte columns, in every record of the table or only in the records of one key
//   value);
// - by column name: any column whose name says passcode or password, or auth_code, in any
//   table (IsSecretColumn).
// TableSecrets joins both for one table; the sheets, the comparison window, the print file
// and the reports ask it. Which messages carry a secret follows from the record maps
// (db_info) of the tables that hold one.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>

namespace tlm {

// A field of a table that holds a secret: the columns firstColumn..lastColumn (positions
// from 0, named firstName..lastName in the templates) of every record, or, when keyColumn
// is not -1, of the records whose column keyColumn holds keyValue.
struct SecretField {
    const char* table;
    const char* what;  // what the secret is
    int firstColumn;
    int lastColumn;
    const char* firstName;
    const char* lastName;
    int keyColumn = -1;
    int keyValue = 0;
};

// Every field of the customer files that holds a secret.
const QVector<SecretField>& SecretFields();

// True for the name of a column that holds a secret: a passcode or a password (any
// column whose name says so) or an authorisation code (auth_code).
bool IsSecretColumn(const QString& columnName);

// The secrets of one table: the fields SecretFields() gives for it and the columns whose
// names say they hold one.
class TableSecrets {
public:
    TableSecrets() = default;
    // table: the table's name; columnNames: its columns in order, when the caller has them
    // (without them only the list's fields count).
    explicit TableSecrets(const QString& table, const QStringList& columnNames = {});

    bool Any() const { return !m_spans.isEmpty(); }
    // Whether column `column` holds a secret in some record.
    bool MayHold(int column) const;
    // Whether column `column` of a record holds a secret; valueAt(c) gives the record's
    // value at position c (only a key column is asked). A record whose key column holds
    // no number counts as one of the key value.
    bool Holds(int column, const std::function<QVariant(int)>& valueAt) const;
    bool Holds(int column, const QVector<QVariant>& record) const;

private:
    struct Span {
        int first;
        int last;
        int keyColumn;
        int keyValue;
    };
    QVector<Span> m_spans;
};

// The mark shown in place of a stored secret, as the passcode sheets show it.
inline const QString kSecretMark = QStringLiteral("****");

// What a window shows for a stored secret: the mark when one is stored, "" when it is
// blank.
QString SecretMark(const QString& stored);

// The message ids whose records hold a secret: every record map row of the reference
// database whose table holds one (a field of the list, or a secret column in either
// customer template). Read once per reference database; empty when the record maps or
// the templates can't be read.
QSet<std::uint8_t> SecretMessageIds();

// Whether a message may carry a secret. When the record maps or the templates can't be
// read, every message is taken to carry one.
bool IsSecretMessage(std::uint8_t msgId);

}  // namespace tlm
