/*
 * Hashes and checks passcodes, finds the newest data version, writes the version fields of
 * db_info, and screens header values before the program computes with them. A stored hash passes
 * through ParseHashRecord both in IsUsableStoredPasscode and in VerifyPasscode, so the two agree
 * on which records can be checked. The version functions work on the global databases:
 * gSheetInfoDb supplies the version data and gCustomerDb receives it. HeaderNumber goes by the
 * type a value was stored with, and takes its limits from HeaderFieldRange.
 */
#include "core/DbInfo.h"

#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>

namespace tlm {

namespace {

// Serves both as the prefix IsPasscodeHash looks for and as the first part ParseHashRecord
// demands. If it changed, records already stored would be taken for clear passcodes.
const QString kHashScheme = QStringLiteral("pbkdf2-sha256");
// Used for new records alone. Each record names its own count, so this one can change while files
// written before still verify.
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;
// ParseHashRecord refuses a key of any other length, so a change here makes the hashes already
// stored unusable.
constexpr int kKeyBytes = 32;
static_assert(kIterations >= kMinPasscodeIterations && kIterations <= kMaxPasscodeIterations);

// Takes the passcode as given: the callers trim it first, and both must do so or the keys would
// differ.
QByteArray Derive(const QString& passcode, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passcode.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Compares every byte whatever the first difference, so the time taken tells nothing
// about how much of the entry was right.
bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // The length difference has to be noted here, because the loop reads missing bytes as 0: "ab"
    // and "ab" followed by a zero byte would otherwise compare equal.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// The parts of a stored hash record "pbkdf2-sha256$<iterations>$<salt>$<key>"; nothing
// when the record is malformed or its iteration count is outside the accepted range, so
// no key is ever derived from it.
struct HashRecord {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

std::optional<HashRecord> ParseHashRecord(const QString& stored)
{
    // Base64 text holds no "$", so a well-formed record splits into exactly four parts.
    const QStringList parts = stored.trimmed().split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kHashScheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < kMinPasscodeIterations || iterations > kMaxPasscodeIterations)
        return std::nullopt;
    // By default Qt skips characters that are not Base64, and a damaged salt or key would decode
    // to other bytes; with this option the decoding fails instead.
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return std::nullopt;
    return HashRecord{iterations, salt.decoded, key.decoded};
}

}  // namespace

bool IsUsableStoredPasscode(const QString& stored)
{
    // "pbkdf2-sha256$abc" has the prefix but not four parts, so it is unusable; "pbkdf2-sha256"
    // without the "$" counts as a clear passcode and is usable.
    return !IsPasscodeHash(stored) || ParseHashRecord(stored).has_value();
}

bool IsPasscodeHash(const QString& stored)
{
    return stored.trimmed().startsWith(kHashScheme + QLatin1Char('$'));
}

QString HashPasscode(const QString& passcode)
{
    const QString clear = passcode.trimmed();
    if (clear.isEmpty())
        return QString(QLatin1String(""));
    QByteArray salt(kSaltBytes, '\0');
    // fillRange writes whole 32-bit words, here 16 / 4 = 4 of them. kSaltBytes must stay a
    // multiple of 4, or the last bytes of the salt would remain zero.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / int(sizeof(quint32)));
    const QByteArray key = Derive(clear, salt, kIterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kHashScheme)
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool VerifyPasscode(const QString& stored, const QString& entered)
{
    // Both sides are trimmed as HashPasscode trims, so blanks around an entry make no difference.
    const QString expected = stored.trimmed();
    const QString typed = entered.trimmed();
    if (expected.isEmpty())
        return typed.isEmpty();

    if (!IsPasscodeHash(expected)) {
        // The clear passcode of a file written by an earlier release; case counts.
        return ConstantTimeEquals(expected.toUtf8(), typed.toUtf8());
    }

    const std::optional<HashRecord> record = ParseHashRecord(expected);
    if (!record)
        return false;
    // Salt and count come from the record, so a hash made with a count other than kIterations is
    // checked correctly.
    return ConstantTimeEquals(Derive(typed, record->salt, record->iterations), record->key);
}

QVariant ReadLatestDataVersion(Database& reference)
{
    // MAX over an empty table gives Null, which LatestDataVersion answers with its fallback.
    return reference.Scalar(QStringLiteral("SELECT MAX(current) FROM version_info"));
}

std::int16_t LatestDataVersion()
{
    constexpr std::int16_t kCurrentTemplateVersion = 305;
    QVariant latest;
    // An open reference database comes first, then a value read ahead; the installed file is
    // opened here when there is neither. If that fails too, latest stays invalid and the fallback
    // is returned.
    if (gSheetInfoDb.IsOpen()) {
        latest = ReadLatestDataVersion(gSheetInfoDb);
    } else if (std::optional<QVariant> ahead = TakeLatestDataVersionReadAhead()) {
        latest = *ahead;
    } else {
        Database reference;
        if (reference.Open(SheetInfoPath(), true))
            latest = ReadLatestDataVersion(reference);
    }
    bool ok = false;
    const int version = latest.toInt(&ok);
    // The upper limit keeps the value a four-digit code and well inside the 16 bits it is cast to.
    return ok && version > 0 && version <= 9999 ? static_cast<std::int16_t>(version) : kCurrentTemplateVersion;
}

bool WriteDbInfoVersion()
{
    if (!gCustomerDb.IsOpen() || !gSheetInfoDb.IsOpen())
        return false;
    // The label is fetched before db_info is touched, so a version that version_info doesn't list
    // leaves the header unchanged.
    Recordset version = gSheetInfoDb.OpenQuery(
        QStringLiteral("SELECT * FROM version_info WHERE current = ?"), {int(gDbVersion)});
    if (!version.IsOpen() || version.IsEmpty())
        return false;
    version.MoveFirst();
    const QString label = version.Text(QStringLiteral("version_label")).trimmed();

    Recordset header = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM db_info"));
    if (!header.IsOpen() || header.IsEmpty())
        return false;
    header.MoveFirst();
    if (!header.Edit())
        return false;
    // Version 305 is stored as major 3 and minor 5.
    header.SetValue(QStringLiteral("major"), int(gDbVersion / 100));
    header.SetValue(QStringLiteral("minor"), int(gDbVersion % 100));
    header.SetValue(QStringLiteral("date"), label);
    return header.Update();
}

// ---- Checks of a header -------------------------------------------------------------------

HeaderRange HeaderFieldRange(HeaderField field)
{
    switch (field) {
    case HeaderField::SystemKind: return {0, 255};
    case HeaderField::Country: return {0, 46};
    case HeaderField::Major: return {0, 99};
    case HeaderField::Minor: return {0, 99};
    }
    // Reached with a value outside the enum alone; the range then admits nothing but 0.
    return {0, 0};
}

int HeaderFieldText(HeaderField field)
{
    switch (field) {
    case HeaderField::SystemKind: return 2521;
    case HeaderField::Country: return 2522;
    case HeaderField::Major: return 2523;
    case HeaderField::Minor: return 2524;
    }
    return 2521;
}

std::optional<int> HeaderNumber(const QVariant& stored, HeaderField field, int fallback)
{
    // The fallback is returned as given, without a range check.
    if (!stored.isValid() || stored.isNull())
        return fallback;
    const HeaderRange range = HeaderFieldRange(field);
    // The stored type decides, not whether the value could be converted: the text "12" is refused
    // although it reads as a number.
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar: {
        const qint64 number = stored.toLongLong();
        if (number < range.low || number > range.high)
            return std::nullopt;
        return int(number);
    }
    case QMetaType::ULongLong: {
        const quint64 number = stored.toULongLong();
        // The upper limit is tested unsigned and first. A value above the signed range would turn
        // negative in the cast, but it never gets that far.
        if (number > quint64(range.high) || qint64(number) < range.low)
            return std::nullopt;
        return int(number);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        // Compared as a real: a value beyond any int is never converted.
        const double number = stored.toDouble();
        // For a field with the range 0-99, 3.0 is taken as 3, while 3.5, 100.0, an infinity and
        // NaN are refused.
        if (!std::isfinite(number) || number != std::trunc(number) || number < range.low ||
            number > range.high)
            return std::nullopt;
        return int(number);
    }
    default:
        // Text, a blob or anything else where a number belongs.
        return std::nullopt;
    }
}

QStringList RequiredCustomerTables()
{
    // The names consist of digits, so SQL text has to quote them, as in "999".
    return {QStringLiteral("201"), QStringLiteral("724"), QStringLiteral("802"),
            QStringLiteral("860"), QStringLiteral("999"), QStringLiteral("9991")};
}

}  // namespace tlm
