#include "core/KeyCodec.h"

#include "core/GroupBases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/PlanRows.h"
#include "platform/ValueNumbers.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace tlm {

namespace {

// How a feature code's argument is shown and stored.
enum class ArgKind {
    Number,          // decimal value
    Station,         // port of a station, shown as its tenant 1 number
    StationOrDigits, // a station's port, else dialled digits packed one per nibble
    NumberWithStar,  // 10 is "*"
    GroupA,          // index from base A, shown as the number of port base + index
    GroupB,          // the same from base B
    FeatureName400,  // item_info 7223 id = argument + 400
    FeatureName420,  // item_info 7223 id = argument + 420
    Digits,          // dialled digits packed one per nibble
    ThreeCharCode,   // three 4-bit fields, the last "*" for 10
};

bool OnSmallKinds()
{
    return gSystemKind == 17 || gSystemKind == 18;
}

ArgKind KindOfFeature(std::uint8_t code)
{
    switch (code) {
    case 11:
        return ArgKind::FeatureName400;
    case 16:
        return ArgKind::FeatureName420;
    case 17:
    case 22:
    case 87:
    case 92:
    case 97:
    case 99:
    case 121:
    case 142:
    case 200:
    case 201:
        return ArgKind::Station;
    case 55:
        return ArgKind::StationOrDigits;
    case 27:
    case 36:
        return ArgKind::NumberWithStar;
    case 70:
    case 82:
        return OnSmallKinds() ? ArgKind::Station : ArgKind::Number;
    case 73:
    case 74:
    case 85:
        return OnSmallKinds() ? ArgKind::Number : ArgKind::Station;
    case 81:
        return OnSmallKinds() ? ArgKind::GroupA : ArgKind::Number;
    case 86:
        return OnSmallKinds() ? ArgKind::Number : ArgKind::GroupA;
    case 202:
        return ArgKind::GroupA;
    case 203:
        return ArgKind::GroupB;
    case 140:
        return ArgKind::Digits;
    case 141:
        return ArgKind::ThreeCharCode;
    default:
        return ArgKind::Number;
    }
}

bool FitsInt16(qint64 value)
{
    return value >= std::numeric_limits<std::int16_t>::min() &&
           value <= std::numeric_limits<std::int16_t>::max();
}

// Tenant 1 number of a port of table 724; "" when the port has no row or no number.
QString StationOfPort(qint64 port)
{
    if (!FitsInt16(port) || !gCustomerDb.IsOpen())
        return QString();
    return GetStationNumber(0, static_cast<std::int16_t>(port));
}

// Port of the first table 724 row whose tenant 1 number is the text; -1 when none.
qint64 PortOfStation(const QString& number)
{
    const QString wanted = TrimBlanks(number);
    if (wanted.isEmpty() || !gCustomerDb.IsOpen())
        return -1;
    gSql = QStringLiteral("SELECT * FROM %1 WHERE TRIM(tenant1_no) = ?")
               .arg(Database::QuoteIdentifier(QStringLiteral("724")));
    Recordset rs = gCustomerDb.OpenQuery(gSql, {wanted});
    if (!rs.IsOpen() || rs.Eof() || rs.IsNull(0))
        return -1;
    return rs.Int(0);
}

// The names of the item_info 7223 rows by id, as KeyItemName gives them, read by one query;
// they hold while the reference file reads as it did then (its data mark) under the same
// country, system kind and version.
struct KeyItemNames {
    bool read = false;
    DataMark reference;
    int country = -1;
    int kind = -1;
    int version = -1;
    QHash<qint64, QString> names;  // the first applicable row of each id
};

// The kept names, read again when what they were read from may have changed; null when the
// rows can't be read.
const QHash<qint64, QString>* CurrentKeyItemNames()
{
    static KeyItemNames kept;
    const DataMark mark = gSheetInfoDb.CurrentDataMark();
    if (kept.read && kept.reference == mark && kept.country == gCountryId && kept.kind == gSystemKind
        && kept.version == gDbVersion)
        return &kept.names;
    kept.read = false;
    kept.names.clear();
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = ?");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {kKeyItemMmc});
    if (!rs.IsOpen())
        return nullptr;
    const int idColumn = rs.FieldIndex(QStringLiteral("id"));
    // Rows of one id come in the order the query by id gives them (the mmc_no index, then
    // table order): the first that applies names it.
    for (; !rs.Eof(); rs.MoveNext()) {
        // What "id = ?" with a whole number finds.
        const std::optional<qint64> id = SqlWholeNumber(rs.ValueRef(idColumn));
        if (!id || kept.names.contains(*id) || !CurrentRowApplies(rs))
            continue;
        kept.names.insert(*id, rs.IsNull(2) ? QString() : TrimBlanks(rs.Text(2)));
    }
    kept.read = true;
    kept.reference = mark;
    kept.country = gCountryId;
    kept.kind = gSystemKind;
    kept.version = gDbVersion;
    return &kept.names;
}

// Trimmed name of the first applicable item_info 7223 row of the id; "" when none.
QString KeyItemName(qint64 id)
{
    const QHash<qint64, QString>* names = CurrentKeyItemNames();
    return names ? names->value(id) : QString();
}

// id of the first applicable item_info 7223 row named so (case ignored) with an id of at
// least lowestId; -1 when none.
qint64 KeyItemId(const QString& name, int lowestId)
{
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty())
        return -1;
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE mmc_no = ? AND id >= ? AND TRIM(name) = ? COLLATE NOCASE");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {kKeyItemMmc, lowestId, wanted});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (!rs.IsNull(1) && CurrentRowApplies(rs))
            return rs.Int(1);
    }
    return -1;
}

std::int16_t NumberOrNone(const QString& text)
{
    std::int16_t value = 0;
    return LeadingNumberToInt16(text, &value) ? value : kNoArgument;
}

QString DecodeThreeCharCode(std::int16_t stored)
{
    // High part: the argument divided by 16, rounded down, in hexadecimal.
    const int high = static_cast<int>(std::floor(stored / 16.0));
    QString hex = QString::number(static_cast<std::uint16_t>(high & 0xFFFF), 16).toUpper();
    std::int16_t asDecimal = 0;
    LeadingNumberToInt16(hex, &asDecimal);
    if (asDecimal < 10)
        hex.prepend(QLatin1Char('0'));
    const int low = stored & 0xF;
    return hex + (low <= 9 ? QString(QChar(u'0' + low)) : QStringLiteral("*"));
}

std::int16_t EncodeThreeCharCode(const QString& text)
{
    auto digit = [&](int index) -> int {
        if (index >= text.size())
            return 0;
        const QChar c = text.at(index);
        if (index == 2 && c == QLatin1Char('*'))
            return 10;
        return c.isDigit() && c.unicode() <= u'9' ? c.unicode() - u'0' : 0;
    };
    return static_cast<std::int16_t>(digit(0) * 256 + digit(1) * 16 + digit(2));
}

QString DecodeGroup(std::int16_t stored, int base)
{
    if (base < 0)
        return QString();
    return StationOfPort(static_cast<qint64>(stored) + base);
}

std::int16_t EncodeGroup(const QString& text, int base)
{
    if (base < 0)
        return kNoArgument;
    const qint64 port = PortOfStation(text);
    if (port < 0 || !FitsInt16(port - base))
        return kNoArgument;
    return static_cast<std::int16_t>(port - base);
}

std::int16_t EncodeStation(const QString& text)
{
    const qint64 port = PortOfStation(text);
    return port >= 0 && FitsInt16(port) ? static_cast<std::int16_t>(port) : kNoArgument;
}

}  // namespace

bool LeadingNumberToInt16(const QString& text, std::int16_t* value)
{
    // Blanks anywhere are ignored; the number is a sign, digits, a decimal point and
    // digits, and an exponent; whatever follows is not read.
    QString compact;
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') &&
            c != QLatin1Char('\r'))
            compact.append(c);
    }
    auto isDigit = [&](qsizetype i) {
        return i < compact.size() && compact.at(i) >= QLatin1Char('0') &&
               compact.at(i) <= QLatin1Char('9');
    };
    qsizetype i = 0;
    if (i < compact.size() && (compact.at(i) == QLatin1Char('+') || compact.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (isDigit(i))
        ++i;
    bool anyDigit = i > digitsStart;
    if (i < compact.size() && compact.at(i) == QLatin1Char('.')) {
        ++i;
        const qsizetype fractionStart = i;
        while (isDigit(i))
            ++i;
        anyDigit = anyDigit || i > fractionStart;
    }
    double number = 0.0;
    if (anyDigit) {
        qsizetype end = i;
        if (i < compact.size() &&
            (compact.at(i).toUpper() == QLatin1Char('E') || compact.at(i).toUpper() == QLatin1Char('D'))) {
            qsizetype j = i + 1;
            if (j < compact.size() && (compact.at(j) == QLatin1Char('+') || compact.at(j) == QLatin1Char('-')))
                ++j;
            if (isDigit(j)) {
                while (isDigit(j))
                    ++j;
                end = j;
            }
        }
        QString numberText = compact.left(end);
        numberText.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
        if (numberText.endsWith(QLatin1Char('.')))
            numberText.chop(1);
        bool ok = false;
        number = numberText.toDouble(&ok);
        if (!ok || !std::isfinite(number))
            return false;
    }
    const double rounded = std::nearbyint(number);  // the default mode: halves to even
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return false;
    *value = static_cast<std::int16_t>(rounded);
    return true;
}

QString DecodeKeyArgument(std::uint8_t featureCode, std::int16_t storedArgument)
{
    switch (KindOfFeature(featureCode)) {
    case ArgKind::FeatureName400:
        return KeyItemName(static_cast<qint64>(storedArgument) + 400);
    case ArgKind::FeatureName420:
        return KeyItemName(static_cast<qint64>(storedArgument) + 420);
    case ArgKind::Station:
        return StationOfPort(storedArgument);
    case ArgKind::StationOrDigits:
        if (storedArgument >= 0 && storedArgument <= 4096)
            return StationOfPort(storedArgument);
        if (storedArgument == 32767)
            return QString();
        return PackedDigitsToText(storedArgument);
    case ArgKind::NumberWithStar:
        return storedArgument == 10 ? QStringLiteral("*") : QString::number(storedArgument);
    case ArgKind::GroupA:
        return DecodeGroup(storedArgument, StationGroupBase(gSystemKind).value_or(-1));
    case ArgKind::GroupB:
        return DecodeGroup(storedArgument, GroupPilotBase(gSystemKind).value_or(-1));
    case ArgKind::Digits:
        return PackedDigitsToText(storedArgument);
    case ArgKind::ThreeCharCode:
        return DecodeThreeCharCode(storedArgument);
    case ArgKind::Number:
        break;
    }
    return QString::number(storedArgument);
}

std::int16_t EncodeKeyArgument(std::uint8_t featureCode, const QString& text)
{
    switch (KindOfFeature(featureCode)) {
    case ArgKind::FeatureName400:
    case ArgKind::FeatureName420: {
        const int offset = KindOfFeature(featureCode) == ArgKind::FeatureName400 ? 400 : 420;
        // Only the names used as arguments (ids from the offset up) are looked at, so a
        // feature or keyset name never turns into a negative argument.
        const qint64 id = KeyItemId(text, offset);
        return id >= 0 && FitsInt16(id - offset) ? static_cast<std::int16_t>(id - offset) : kNoArgument;
    }
    case ArgKind::Station:
        return EncodeStation(text);
    case ArgKind::StationOrDigits: {
        const qint64 port = PortOfStation(text);
        if (port >= 0)
            return FitsInt16(port) ? static_cast<std::int16_t>(port) : kNoArgument;
        // Digits whose packed value lies in the port range would read back as a station
        // (and 32767 as nothing): they cannot be stored as digits.
        const std::int16_t packed = TextToPackedDigits(TrimBlanks(text));
        if ((packed >= 0 && packed <= 4096) || packed == 32767)
            return kNoArgument;
        return packed;
    }
    case ArgKind::NumberWithStar:
        return TrimBlanks(text) == QLatin1String("*") ? std::int16_t(10) : NumberOrNone(text);
    case ArgKind::GroupA:
        return EncodeGroup(text, StationGroupBase(gSystemKind).value_or(-1));
    case ArgKind::GroupB:
        return EncodeGroup(text, GroupPilotBase(gSystemKind).value_or(-1));
    case ArgKind::Digits:
        return TextToPackedDigits(TrimBlanks(text));
    case ArgKind::ThreeCharCode:
        return EncodeThreeCharCode(TrimBlanks(text));
    case ArgKind::Number:
        break;
    }
    return NumberOrNone(text);
}

std::uint8_t KeyFeatureCodeOfName(const QString& name)
{
    const QString wanted = TrimBlanks(name);
    if (wanted.isEmpty())
        return kNoFeature;
    gSql = QStringLiteral(
        "SELECT * FROM item_info WHERE mmc_no = ? AND id < ? AND TRIM(name) = ? COLLATE NOCASE");
    Recordset rs = gSheetInfoDb.OpenQuery(gSql, {kKeyItemMmc, kFirstKeySetId, wanted});
    for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
        if (rs.IsNull(1) || !CurrentRowApplies(rs))
            continue;
        const qint64 id = rs.Int(1);
        return id >= 0 && id <= 255 ? static_cast<std::uint8_t>(id) : kNoFeature;
    }
    return kNoFeature;
}

bool KeyArgumentStoredAsTyped(std::uint8_t featureCode, const QString& text)
{
    const std::int16_t stored = EncodeKeyArgument(featureCode, text);
    if (stored == kNoArgument)
        return false;
    return DecodeKeyArgument(featureCode, stored) == TrimBlanks(text);
}

void BuildStationKeySets(std::int16_t tenantIndex, const QStringList& stations)
{
    gStationKeySets.clear();
    const int tenant = tenantIndex == 1 ? 1 : 0;
    // The first row (in table order) of 724 holding each trimmed number of the tenant,
    // from the copy in memory; read when the first station needs it.
    std::optional<QHash<QString, const PlanRow*>> rowOfNumber;
    // The key count of each device, as its first applicable device_define row gives it.
    QHash<int, std::uint8_t> keyCounts;
    for (const QString& station : stations) {
        gStationKeySets.append(KeySetEntry{});
        KeySetEntry& entry = gStationKeySets.last();
        entry.id = -1;
        entry.key_count = kUnknownKeyCount;

        const QString number = TrimBlanks(station);
        if (number.isEmpty() || !gCustomerDb.IsOpen())
            continue;
        if (!rowOfNumber) {
            rowOfNumber.emplace();
            for (const PlanRow& row : StationPlanRows()) {
                const QVariant& stored = row.numbers[tenant];
                if (!stored.isValid())
                    continue;
                const QString trimmed = TrimBlanks(PlanRowText(stored));
                if (!rowOfNumber->contains(trimmed))
                    rowOfNumber->insert(trimmed, &row);
            }
        }
        const PlanRow* port = rowOfNumber->value(number, nullptr);
        if (!port || !port->port.isValid() || !FitsInt16(IntOfValue(port->port)))
            continue;
        entry.id = static_cast<std::int16_t>(IntOfValue(port->port));
        const qint64 device = port->device.isValid() ? IntOfValue(port->device, 255) : 255;
        entry.device = device >= 0 && device <= 255 ? static_cast<std::uint8_t>(device) : 255;

        const auto known = keyCounts.constFind(entry.device);
        if (known != keyCounts.cend()) {
            entry.key_count = *known;
            continue;
        }
        gSql = QStringLiteral("SELECT * FROM device_define WHERE device_id = ?");
        Recordset types = gSheetInfoDb.OpenQuery(gSql, {int(entry.device)});
        for (; types.IsOpen() && !types.Eof(); types.MoveNext()) {
            if (!CurrentRowApplies(types))
                continue;
            const qint64 keys = types.FieldCount() > 5 && !types.IsNull(5) ? types.Int(5, 255) : 255;
            entry.key_count = keys >= 0 && keys <= 255 ? static_cast<std::uint8_t>(keys) : kUnknownKeyCount;
            break;
        }
        keyCounts.insert(entry.device, entry.key_count);
    }
}

bool KeyArgumentShownAsNumber(std::uint8_t featureCode)
{
    return KindOfFeature(featureCode) == ArgKind::Number;
}

}  // namespace tlm
