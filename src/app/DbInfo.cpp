/*
 * Turns passcodes into salted hashes, checks entries against them, and stamps the data version
 * into a customer database. HashPasscode writes one string holding scheme, iteration count, salt
 * and key; VerifyPasscode takes it apart and derives the key again from the entry with the stored
 * salt and count. Both trim the passcode first, so they must go on trimming alike. The version
 * stamp is separate and works on the open global databases.
 */
#include "app/DbInfo.h"

#include "app/mduDefine.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace tlm {

namespace {

const QString kHashScheme = QStringLiteral("pbkdf2-sha256");
// Used for new hashes only. Each stored hash carries its own count, so raising this leaves older
// ones verifiable; changing kKeyBytes would not, as VerifyPasscode refuses a key of another size.
constexpr int kIterations = 20000;
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored iteration count outside this range is not a hash this program made: refused
// rather than run for minutes on a crafted file.
constexpr int kMaxIterations = 10'000'000;

QByteArray Derive(const QString& passcode, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, passcode.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

// Compares every byte whatever the first difference, so the time taken tells nothing
// about how much of the entry was right.
bool ConstantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    // Unequal sizes set a bit that the loop can't clear. The shorter array is read as if padded
    // with zeros, so without this "ab" would equal "ab" followed by a zero byte.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

}  // namespace

bool IsPasscodeHash(const QString& stored)
{
    return stored.trimmed().startsWith(kHashScheme + QLatin1Char('$'));
}

QString HashPasscode(const QString& passcode)
{
    const QString clear = passcode.trimmed();
    // No passcode is stored as an empty string, not as a hash; VerifyPasscode relies on that and
    // then accepts only a blank entry.
    if (clear.isEmpty())
        return QString(QLatin1String(""));
    QByteArray salt(kSaltBytes, '\0');
    // Fills the 16 bytes as four 32-bit words, so kSaltBytes must stay a multiple of 4. A fresh
    // salt makes two hashes of the same passcode differ.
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
    const QString expected = stored.trimmed();
    const QString typed = entered.trimmed();
    if (expected.isEmpty())
        return typed.isEmpty();

    if (!IsPasscodeHash(expected)) {
        // The clear passcode of a file written by an earlier release; case counts.
        return ConstantTimeEquals(expected.toUtf8(), typed.toUtf8());
    }

    // Base64 has no '$' in its alphabet, so a well-formed hash splits into exactly four parts:
    // scheme, count, salt, key.
    const QStringList parts = expected.split(QLatin1Char('$'));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(),
                                                    QByteArray::AbortOnBase64DecodingErrors);
    // The key must have the length Derive produces. A damaged hash is refused here, before the
    // costly derivation.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyBytes)
        return false;
    return ConstantTimeEquals(Derive(typed, salt.decoded, iterations), key.decoded);
}

bool WriteDbInfoVersion()
{
    if (!gCustomerDb.IsOpen() || !gSheetInfoDb.IsOpen())
        return false;
    // The label is looked up before db_info is touched: a version without a row in version_info
    // returns false and leaves the header as it was.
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
    // Version 305 is stored as major 3 and minor 5, version 200 as 2 and 0. Only the first db_info
    // row is edited, and the "date" field receives the version's label.
    header.SetValue(QStringLiteral("major"), int(gDbVersion / 100));
    header.SetValue(QStringLiteral("minor"), int(gDbVersion % 100));
    header.SetValue(QStringLiteral("date"), label);
    return header.Update();
}

}  // namespace tlm
