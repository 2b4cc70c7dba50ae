#pragma once
// Programmable keys of key telephones: the per-station key table 722, the per-keyset-type
// layout table 723, the lists that tie the group selector of their sheets to a station or
// a keyset type, and the codec that turns a key's stored argument into the text shown in
// sheets, print files and reports, and back.
//
// Table 722: port_no, key_no (from 0), feature_code (255 none), feature_arg (-32768 none).
// Table 723: keyset, key_no, feature_arg, feature_code (the last two swapped).
// Both are reached by position only.
//
// The features, keyset types and the names used as feature arguments are the item_info
// rows of MMC 7223 (ids below 320 features, 320-399 keyset types, from 400 names).

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace tlm {

constexpr int kKeyItemMmc = 7223;
constexpr int kFirstKeySetId = 320;
constexpr int kLastKeySetId = 399;
constexpr std::uint8_t kNoFeature = 255;
constexpr std::int16_t kNoArgument = -32768;
constexpr std::uint8_t kUnknownKeyCount = 255;

// One entry of the group selector of the key sheets: for MMC 722 a station (id = port,
// device and key count of its device type), for MMC 723 a keyset type (id = item_info id
// - 320, device type and key count from country_default). id -1: a listed station that
// table 724 does not hold; the key sheets show and write nothing for it.
struct KeySetEntry {
    std::int16_t id = -1;
    std::uint8_t device = 0;
    std::uint8_t key_count = kUnknownKeyCount;
};

// Element i belongs to entry i of the sheet's group selector (both from 0). Each filling
// of the selector rebuilds its list from nothing.
inline QVector<KeySetEntry> gStationKeySets;
inline QVector<KeySetEntry> gKeySetTypes;

// The display text of a key's stored argument under its feature code. "" when the
// argument names a port, group or name that does not exist.
QString DecodeKeyArgument(std::uint8_t featureCode, std::int16_t storedArgument);
// The stored argument of a text under the feature code; kNoArgument when the text cannot
// be resolved (no such station or name, a value outside 16 bits, dialled digits that
// would read back as a station's port).
std::int16_t EncodeKeyArgument(std::uint8_t featureCode, const QString& text);

// The feature whose argument is a station of tenant 1, else dialled digits.
constexpr std::uint8_t kStationOrDigitsFeature = 55;

// The code of the first applicable key feature (item_info 7223, id below 320) of that name,
// case ignored; kNoFeature when none has it.
std::uint8_t KeyFeatureCodeOfName(const QString& name);
// Whether the text is stored under the feature code so that it reads back as typed
// (blanks around it aside): false when EncodeKeyArgument can't resolve it, or when what it
// stores decodes to another text (digits "12a" stored as "120").
bool KeyArgumentStoredAsTyped(std::uint8_t featureCode, const QString& text);

// The numeric value of the leading number of a text (blanks ignored, 0 when there is
// none), rounded to the nearest integer, halves to even; false when it does not fit in
// 16 bits.
bool LeadingNumberToInt16(const QString& text, std::int16_t* value);

// Rebuilds gStationKeySets for the stations listed (in list order) in the group selector
// of an MMC 722 sheet of the tenant index given (0 tenant 1, 1 tenant 2).
void BuildStationKeySets(std::int16_t tenantIndex, const QStringList& stations);
// Copies the layout of keyset type gKeySetTypes[groupIndex] from table 723 into table 722
// of every station of its device types (each station's keys replaced whole). A layout
// without rows leaves the stations as they are. False when a read or write failed.
bool ApplyKeySetToStations(std::int16_t groupIndex);

// True when DecodeKeyArgument shows every argument of the feature code as the stored number
// itself (QString::number), on the system kind in use.
bool KeyArgumentShownAsNumber(std::uint8_t featureCode);

}  // namespace tlm
