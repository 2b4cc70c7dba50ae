#include "core/CustomerFileOpen.h"

#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/mduLogic.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tlm {

namespace {

constexpr int kTextWrongPasscode = 2226;
constexpr int kTextUnreadable = 2412;
constexpr int kTextHeaderValue = 2520;
constexpr int kTextTablesMissing = 2525;
constexpr int kTextPasscodeForm = 2526;
constexpr int kTextNotRecovered = 2527;
constexpr int kTextBinaryValue = 2528;
constexpr int kTextTableColumns = 2529;
// The first data version whose tables have the layout of the current template.
constexpr int kCurrentLayoutVersion = 305;
constexpr int kShownValueLength = 24;

// Nothing overflows in the conversion or in the arithmetic after it, and every range a
// caller checks lies far inside.
constexpr qint64 kNumericLimit = 1'000'000'000'000'000;

using Outcome = CustomerFileOutcome;

// A stored value as a refusal shows it: text in quotes, cut short when long.
QString ShownValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return GetLangText(kTextBinaryValue);
    QString text = value.toString();
    if (text.size() > kShownValueLength)
        text = text.left(kShownValueLength) + QStringLiteral("...");
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

// The number of columns of each table of the database, by table name.
QHash<QString, int> ColumnCounts(Database& db)
{
    QHash<QString, int> counts;
    db.ReadRows(QStringLiteral("SELECT m.name, COUNT(*) FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                               "WHERE m.type = 'table' GROUP BY m.name"),
                {}, [&counts](const QueryRow& row) { counts.insert(row.Text(0), int(row.Integer(1))); });
    return counts;
}

// The number of columns of each table of a template, the header left out (it is checked by
// its values); read once per template, empty when it can't be read.
QHash<QString, int> TemplateColumns(bool current)
{
    static QHash<QString, QHash<QString, int>> known;
    const QString path = TemplatePath(current);
    const auto found = known.constFind(path);
    if (found != known.cend())
        return *found;
    Database db;
    if (!db.OpenImmutable(path))
        return {};
    QHash<QString, int> counts = ColumnCounts(db);
    counts.remove(QStringLiteral("db_info"));
    if (!counts.isEmpty())
        known.insert(path, counts);
    return counts;
}

TableRebuildVersions& RebuildSource()
{
    static TableRebuildVersions source;
    return source;
}

// The versions of the conversion's rebuilds, read once from the source handed in.
const QHash<QString, QList<int>>& TableRebuilds()
{
    static const QHash<QString, QList<int>> rebuilds =
        RebuildSource() ? RebuildSource()() : QHash<QString, QList<int>>();
    return rebuilds;
}

// The columns each table has at least in a file of the data version: the current template's
// from the current layout on. Before it, the oldest layout's template's, since every later
// layout keeps the columns of the older ones at their positions and appends its own (a table
// a version step rebuilt has the current template's, which are more); and a table that
// layout lacks, which a version step up to the data version created from the current
// template's statement and no later step rebuilds, has the current template's columns. A
// table a later step creates or rebuilds is not counted.
QHash<QString, int> LayoutColumns(int dataVersion)
{
    if (dataVersion >= kCurrentLayoutVersion)
        return TemplateColumns(true);
    QHash<QString, int> counts = TemplateColumns(false);
    if (counts.isEmpty())
        return counts;
    const QHash<QString, QList<int>>& rebuilds = TableRebuilds();
    const QHash<QString, int> current = TemplateColumns(true);
    for (auto it = rebuilds.cbegin(); it != rebuilds.cend(); ++it) {
        const auto now = current.constFind(it.key());
        if (counts.contains(it.key()) || now == current.cend() || it.value().last() > dataVersion)
            continue;
        counts.insert(it.key(), *now);
    }
    return counts;
}

// The tables of the file with fewer columns than their layout has at the file's data
// version, in number order: the loaders read columns by position, so such a table is
// damaged, not empty.
QStringList TablesLackingColumns(Database& db, int dataVersion)
{
    const QHash<QString, int> layout = LayoutColumns(dataVersion);
    if (layout.isEmpty())
        return {};
    QStringList lacking;
    const QHash<QString, int> columns = ColumnCounts(db);
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const auto expected = layout.constFind(it.key());
        if (expected != layout.cend() && it.value() < *expected)
            lacking << it.key();
    }
    std::sort(lacking.begin(), lacking.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return lacking;
}

bool Refuse(CustomerFileCheck& check, Outcome outcome, const QString& reason)
{
    check.outcome = outcome;
    check.reason = reason;
    return false;
}

QVector<ColumnDef> DbInfoColumns()
{
    using T = ColumnDef::Type;
    return {
        {QStringLiteral("system_id"), T::Byte, 0, {}, false},
        {QStringLiteral("country_id"), T::Byte, 0, {}, false},
        {QStringLiteral("country"), T::Text, 20, {}, false},
        {QStringLiteral("major"), T::Byte, 0, {}, false},
        {QStringLiteral("minor"), T::Byte, 0, {}, false},
        {QStringLiteral("date"), T::Text, 20, {}, false},
        // Holds the passcode hash: the declared size is the layout's, SQLite keeps it all.
        {QStringLiteral("passcode"), T::Text, 4, {}, false},
    };
}

// The header of an older file: the file_info row whose `use` is true (1, or -1 as earlier
// releases wrote it), as the db_info row it becomes.
bool ReadOldHeader(Database& db, std::array<QVariant, 7>& h)
{
    Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM file_info"));
    if (!rs.IsOpen())
        return false;
    const int use = rs.FieldIndex(QStringLiteral("use"));
    if (use < 0)
        return false;
    if (!rs.FindFirst([use](const Recordset& r) { return NumericValue(r.Value(use)) != 0; }))
        return false;

    const auto trimmed = [](const QVariant& v) {
        return v.isValid() ? QVariant(v.toString().trimmed()) : QVariant();
    };
    const QVariant kind = rs.Value(8);
    if (kind.isValid()) {
        const qint64 k = NumericValue(kind);
        h[0] = (k >= 30 && k <= 33) ? 30 : 34;
    }
    // As stored: the checks read the version texts by their numeric value.
    h[1] = rs.Value(4);
    h[2] = trimmed(rs.Value(5));
    h[3] = rs.Value(1);
    h[4] = rs.Value(2);
    h[5] = trimmed(rs.Value(3));
    h[6] = trimmed(rs.Value(9));
    return true;
}

bool ReadHeader(Database& db, CustomerFileCheck& check)
{
    const auto unreadable = [&check] {
        return Refuse(check, Outcome::Unreadable, GetLangText(kTextUnreadable));
    };
    std::array<QVariant, 7> header;
    if (db.TableNames().contains(QStringLiteral("file_info"))) {
        // An older file: its header is converted once the passcode is accepted. A file
        // that holds both headers is not one this program wrote; it is refused rather
        // than guessed at.
        if (db.TableExists(QStringLiteral("db_info")))
            return unreadable();
        if (!ReadOldHeader(db, header))
            return unreadable();
        check.fromFileInfo = true;
        check.headerFromFileInfo = header;
    } else {
        Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        if (!rs.IsOpen() || rs.IsEmpty())
            return unreadable();
        rs.MoveFirst();
        for (int i = 0; i < int(header.size()); ++i)
            header[i] = rs.Value(i);
    }

    // Every value is checked before anything is computed from it; one out of its range
    // refuses the file, naming the field and showing the value as stored. The version of
    // an older header is text, read by its numeric value.
    struct Field {
        HeaderField field;
        int column;
        int fallback;
        int* value;
    };
    int major = 0;
    int minor = 0;
    for (const Field& f : {Field{HeaderField::SystemKind, 0, 30, &check.header.systemKind},
                           Field{HeaderField::Country, 1, 1, &check.header.countryId},
                           Field{HeaderField::Major, 3, 0, &major},
                           Field{HeaderField::Minor, 4, 0, &minor}}) {
        const QVariant& stored = header[f.column];
        const bool versionText = check.fromFileInfo && f.column >= 3 && stored.isValid();
        const std::optional<int> number =
            HeaderNumber(versionText ? QVariant(NumericValue(stored)) : stored, f.field, f.fallback);
        if (!number)
            return Refuse(check, Outcome::HeaderValue,
                          GetLangText(kTextHeaderValue) + QLatin1Char('\n') +
                              GetLangText(HeaderFieldText(f.field)) + QStringLiteral(" = ") +
                              ShownValue(stored));
        *f.value = *number;
        // The header made from file_info holds the numbers.
        if (check.fromFileInfo && f.column != 0 && stored.isValid())
            check.headerFromFileInfo[f.column] = *number;
    }
    check.header.dataVersion = 100 * major + minor;

    // The tables every customer file holds: a file of headers alone is no customer file.
    QStringList missing;
    for (const QString& table : RequiredCustomerTables()) {
        if (!db.TableExists(table))
            missing << table;
    }
    if (!missing.isEmpty())
        return Refuse(check, Outcome::TablesMissing,
                      GetLangText(kTextTablesMissing) + QLatin1Char('\n') +
                          missing.join(QStringLiteral(", ")));
    // A table that lost columns would open as a sheet without data: the file is damaged.
    const QStringList lacking = TablesLackingColumns(db, check.header.dataVersion);
    if (!lacking.isEmpty())
        return Refuse(check, Outcome::TableColumns,
                      GetLangText(kTextTableColumns) + QLatin1Char('\n') + lacking.join(QStringLiteral(", ")));

    check.storedPasscode = header[6].isValid() ? header[6].toString().trimmed() : QString();
    // A stored passcode that could never be checked, or would take long to check, is
    // refused here, before any key is derived.
    if (!IsUsableStoredPasscode(check.storedPasscode))
        return Refuse(check, Outcome::PasscodeForm, GetLangText(kTextPasscodeForm));
    return true;
}

// The header conversion of an older file, or the re-hash of a clear passcode of an
// earlier release, in one transaction. False (nothing written) when it failed.
bool WriteHeaderOnOpening(Database& db, CustomerFileCheck& check, const QString& passcode)
{
    const bool rehash = !check.fromFileInfo && !check.storedPasscode.isEmpty() &&
                        !IsPasscodeHash(check.storedPasscode);
    if (!check.fromFileInfo && !rehash)
        return true;
    if (!db.BeginTransaction())
        return false;
    bool ok = true;
    if (check.fromFileInfo) {
        std::array<QVariant, 7> row = check.headerFromFileInfo;
        if (row[6].isValid())
            row[6] = HashPasscode(passcode);
        ok = db.CreateTable(QStringLiteral("db_info"), DbInfoColumns()) &&
             db.Execute(QStringLiteral("INSERT INTO db_info (system_id, country_id, country, "
                                       "major, minor, \"date\", passcode) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                        {row[0], row[1], row[2], row[3], row[4], row[5], row[6]}) &&
             db.DropTable(QStringLiteral("file_info"));
    } else {
        // A clear passcode of an earlier release is stored as its hash from now on.
        Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
        ok = rs.IsOpen() && !rs.IsEmpty();
        if (ok) {
            rs.MoveFirst();
            ok = rs.Edit() && rs.SetValue(6, HashPasscode(passcode)) && rs.Update();
        }
    }
    if (!ok || !db.Commit()) {
        db.Rollback();
        return false;
    }
    check.fromFileInfo = false;
    check.storedPasscode = HashPasscode(passcode);
    return true;
}

}  // namespace

qint64 NumericValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const auto clamp = [](qint64 number) { return std::clamp(number, -kNumericLimit, kNumericLimit); };
    switch (value.typeId()) {
    case QMetaType::QString:
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        return clamp(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return qint64(std::min<quint64>(value.toULongLong(), quint64(kNumericLimit)));
    default: {
        if (!value.canConvert<double>())
            return 0;
        // Compared as a real first: a real beyond any integer is never converted.
        const double number = value.toDouble();
        if (std::isnan(number))
            return 0;
        if (number >= double(kNumericLimit))
            return kNumericLimit;
        if (number <= -double(kNumericLimit))
            return -kNumericLimit;
        return qint64(number);
    }
    }
    const QString text = value.toString().trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    qint64 number = 0;
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at)
        number = std::min(number * 10 + (text[at].unicode() - '0'), kNumericLimit);
    return negative ? -number : number;
}

CustomerFileCheck CheckCustomerFile(const QString& path)
{
    CustomerFileCheck check;
    // A save cut short leaves a hot journal, which a read-only connection can't play back:
    // the file is first brought back to its last committed state.
    if (!RecoverInterruptedSave(path)) {
        Refuse(check, Outcome::NotRecovered, GetLangText(kTextNotRecovered));
        return check;
    }
    // Stands for the repair of the file: a file that is not a database, or whose integrity
    // check finds damage, is refused. Read only: nothing is written here.
    Database db;
    if (!db.Open(path, true)) {
        Refuse(check, Outcome::Unreadable, GetLangText(kTextUnreadable));
        return check;
    }
    const QVariant integrity = db.Scalar(QStringLiteral("PRAGMA integrity_check"));
    if (!integrity.isValid() || integrity.toString() != QStringLiteral("ok")) {
        Refuse(check, Outcome::Unreadable, GetLangText(kTextUnreadable));
        return check;
    }
    if (ReadHeader(db, check)) {
        check.outcome = Outcome::Opened;
        check.reason.clear();
    }
    return check;
}

CustomerFileOpening OpenCustomerFile(const QString& path, const QString& passcode,
                                     const CustomerFileAdmission& admit)
{
    CustomerFileOpening opening;
    static_cast<CustomerFileCheck&>(opening) = CheckCustomerFile(path);
    if (!opening.Ok())
        return opening;
    const QString entered = passcode.trimmed();
    if (!VerifyPasscode(opening.storedPasscode, entered)) {
        Refuse(opening, Outcome::WrongPasscode, GetLangText(kTextWrongPasscode));
        return opening;
    }
    if (admit && !admit(opening.header)) {
        Refuse(opening, Outcome::NotAdmitted, QString());
        return opening;
    }
    if (!opening.db.Open(path) || !WriteHeaderOnOpening(opening.db, opening, entered)) {
        opening.db.Close();
        Refuse(opening, Outcome::WriteFailed, GetLangText(kTextUnreadable));
        return opening;
    }
    return opening;
}

void SetTableRebuildVersions(TableRebuildVersions source)
{
    RebuildSource() = std::move(source);
}

}  // namespace tlm
