/*
 * Turns byte fields of a record into cell texts and cell texts back into column values, with
 * functions that keep no state. The forms that load byte fields read them through ByteFieldValue,
 * which makes Null, non-numbers and numbers outside 0-255 one unset case; each form then decides
 * how unset shows. The parsers for saving report no error: they count bad or absent characters as
 * 0 and hold numbers in range. A caller that must refuse a bad address or hex text has to ask
 * IsDottedAddress or IsHexByteString.
 */
#include "sheet/ValueForms.h"

#include "core/mduLogic.h"
#include "platform/LegacyText.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

namespace tlm {

namespace {

// Gives -1 for any other character, so IsHexByteString can refuse it while HexPairBytes counts it
// as 0.
int HexDigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

}  // namespace

std::optional<int> ByteFieldValue(const QVariant& field)
{
    const std::optional<qint64> number = NumberFromValue(field);
    // The range is tested on the 64-bit number, before narrowing: 4294967297 would otherwise
    // become 1.
    return number && *number >= 0 && *number <= 255 ? std::optional<int>(int(*number)) : std::nullopt;
}

QString DottedAddressText(const QVector<QVariant>& fields)
{
    // Every octet 255 is the system's "not set", as a Null octet is here.
    if (!fields.isEmpty()
        && std::all_of(fields.cbegin(), fields.cend(), [](const QVariant& f) { return ByteFieldValue(f) == 255; }))
        return QString();
    QString text;
    for (const QVariant& field : fields) {
        const std::optional<int> value = ByteFieldValue(field);
        if (!value)
            return QString();
        if (!text.isEmpty())
            text += u'.';
        text += QString::number(*value);
    }
    return text;
}

QString HexByteText(const QVector<QVariant>& fields)
{
    QString text;
    text.reserve(2 * fields.size());
    for (const QVariant& field : fields) {
        const std::optional<int> value = ByteFieldValue(field);
        // An unset field still takes its two digits, so later bytes keep their position; it looks
        // the same as a stored 255.
        if (!value)
            text += QStringLiteral("FF");
        else
            text += QString::number(*value, 16).toUpper().rightJustified(2, u'0');
    }
    return text;
}

QString BitStringText(const QVariant& field)
{
    const int value = ByteFieldValue(field).value_or(0);
    QString text(8, u'0');
    // Bit 7 lands at index 0, so 5 gives "00000101".
    for (int bit = 7; bit >= 0; --bit)
        if (value & (1 << bit))
            text[7 - bit] = u'1';
    return text;
}

QString VersionText(int value)
{
    if (value < 0)
        return QString();
    const QString digits = QString::number(value, 16).toUpper();
    switch (digits.size()) {
    case 1:
        return QStringLiteral("V0.0") + digits;
    case 2:
        return QStringLiteral("V0.") + digits;
    case 3:
    case 4:
        return u'V' + digits.left(digits.size() - 2) + u'.' + digits.right(2);
    default:
        return QString();
    }
}

std::optional<int> WordValue(const QVariant& high, const QVariant& low)
{
    const std::optional<int> h = ByteFieldValue(high);
    const std::optional<int> l = ByteFieldValue(low);
    if (!h || !l)
        return std::nullopt;
    return *h * 256 + *l;
}

QString ByteRunText(const QVector<QVariant>& fields)
{
    QByteArray bytes;
    bytes.reserve(fields.size());
    for (const QVariant& field : fields) {
        const std::optional<int> value = ByteFieldValue(field);
        if (!value)
            continue;
        // 255 is the system's "not set": a blank, as the wire's text rule reads it.
        bytes.append(*value >= 1 && *value <= 254 ? char(*value) : ' ');
    }
    // Decoded only once all bytes are gathered, because a double-byte character spans two fields.
    return FromLegacyBytes(bytes);
}

int LeadingDigitsValue(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // Tested after each digit, so the 64-bit value stays far from overflow however long the
        // text is. No sign is read: "-5" gives 0.
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
    }
    return int(value);
}

std::array<int, 4> DottedAddressParts(const QString& text)
{
    std::array<int, 4> parts{0, 0, 0, 0};
    QString rest = text;
    for (int k = 0; k < 4; ++k) {
        // The fourth part takes all the remaining text, of which only the leading digits count:
        // "1.2.3.4.5" ends in 4.
        const qsizetype dot = k < 3 ? rest.indexOf(u'.') : -1;
        parts[k] = LeadingDigitsValue(dot < 0 ? rest : rest.left(dot));
        if (dot < 0) {
            // The parts after a missing "." count 0.
            break;
        }
        rest = rest.mid(dot + 1);
    }
    return parts;
}

bool IsDottedAddress(const QString& text)
{
    // The split keeps empty parts, so "1..2.3" has four and is refused below for the empty one.
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // Three digits at most keep toInt from overflowing; leading zeros pass, as in "010".
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

QVector<int> HexPairBytes(const QString& text, int count)
{
    QVector<int> bytes(std::max(count, 0), 0);
    for (int k = 0; k < bytes.size(); ++k) {
        const int high = 2 * k < text.size() ? HexDigitValue(text.at(2 * k)) : -1;
        const int low = 2 * k + 1 < text.size() ? HexDigitValue(text.at(2 * k + 1)) : -1;
        // A missing digit counts 0 in its own place: "A" with count 1 gives 160, not 10.
        bytes[k] = std::max(high, 0) * 16 + std::max(low, 0);
    }
    return bytes;
}

bool IsHexByteString(const QString& text, int count)
{
    if (text.size() != 2 * count)
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return HexDigitValue(c) >= 0; });
}

int BitStringValue(const QString& text)
{
    int value = 0;
    // Weights run from the left whatever the length: "101" gives 128 + 32 = 160.
    for (int k = 0; k < 8 && k < text.size(); ++k)
        if (text.at(k) == u'1')
            value += 1 << (7 - k);
    return value;
}

int VersionValue(const QString& text)
{
    QString digits = text.mid(1);
    const qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0)
        digits.remove(dot, 1);
    qint64 value = 0;
    for (QChar c : digits) {
        value = value * 16 + (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0);
        // Stops at the 16-bit limit: "V123.45" would be 0x12345 and gives 0xFFFF.
        if (value > 0xFFFF)
            return 0xFFFF;
    }
    return int(value);
}

std::pair<int, int> WordSplit(int value)
{
    // 300 gives {1, 44}; a negative number gives {0, 0} and 70000 gives {255, 255}.
    const int word = std::clamp(value, 0, 0xFFFF);
    return {word / 256, word % 256};
}

QVector<int> TextToByteRun(const QString& text, int count, int fill)
{
    // The text is cut before it is converted, so the run can't end in half of a double-byte
    // character.
    const QByteArray bytes = ToLegacyBytes(CutToByteLength(text, count));
    QVector<int> run(std::max(count, 0), fill);
    for (int k = 0; k < bytes.size() && k < run.size(); ++k)
        run[k] = static_cast<unsigned char>(bytes.at(k));
    return run;
}

}  // namespace tlm
