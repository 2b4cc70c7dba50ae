#pragma once
// Value forms of the network sheets (LAN, voice over IP, wireless): how byte columns of a
// record are shown as one cell text, and how a cell text goes back into those columns.
//
// Loading reads a run of stored fields (QVariant, Null when unset) and gives a text;
// saving reads a trimmed cell text and gives the values of the columns. The forms:
//   dotted address   four byte fields, "192.168.0.10"
//   hex byte string  n byte fields, two upper-case digits each, "00A0C9FF0B1E"
//   bit string       one byte field, eight "0"/"1", bit 7 first
//   version text     one 16-bit value, "V1.23" (its hexadecimal digits)
//   16-bit pair      two byte fields, high byte first, shown as one number
//   character run    n byte fields holding a text in the legacy code page, one byte a
//                    column, a double-byte character in two columns

#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <optional>
#include <utility>

namespace tlm {

// ---- Stored values to cell texts -----------------------------------------------------
//
// A byte field holds 0-255: Null, a number beyond a byte (-1, 300) and a value that reads as
// no number show as an unset field does, in every form.

// The number a byte field holds; nothing for Null and any value no byte holds.
std::optional<int> ByteFieldValue(const QVariant& field);

// The fields joined by "." in order; "" when any of them is Null, not a number or no byte,
// and when all of them are 255 (the system's "not set").
QString DottedAddressText(const QVector<QVariant>& fields);
// Two upper-case hexadecimal digits a field, "FF" for an unset field, no separators.
QString HexByteText(const QVector<QVariant>& fields);
// Eight characters, bit 7 first; "00000000" for an unset field.
QString BitStringText(const QVariant& field);
// "V" and the hexadecimal digits of the value (no leading zeros) with a "." before the
// last two: 5 "V0.05", 0x23 "V0.23", 0x123 "V1.23", 0x1234 "V12.34", 0 "V0.00". A value
// of more than four digits (or a negative one) gives "".
QString VersionText(int value);
// high * 256 + low of two byte fields (0-65535); nothing when either is unset.
std::optional<int> WordValue(const QVariant& high, const QVariant& low);
// The text held by a run of byte fields, decoded as one run in the legacy code page:
// an unset field adds nothing, a code 0 or 255 adds one blank (255 is the system's "not
// set"). Not trimmed.
QString ByteRunText(const QVector<QVariant>& fields);

// ---- Cell texts to stored values -----------------------------------------------------

// The number a text begins with (its leading decimal digits, blanks before them skipped);
// 0 when it begins with none. Held within the 32-bit range.
int LeadingDigitsValue(const QString& text);
// Four numbers of a dotted text: the leading digits of the text before the first ".",
// between the first and second, the second and third, and after the third; a part that
// is missing or begins with no digit gives 0. "192.168.0.10" 192, 168, 0, 10.
std::array<int, 4> DottedAddressParts(const QString& text);
// True for a text of exactly four dot-separated numbers 0-255 ("10.1.2.3").
bool IsDottedAddress(const QString& text);
// n bytes from a text of 2n hexadecimal digits, pairs from the left, either case; a
// character that is no hexadecimal digit, or missing at the end of a short text, counts 0.
QVector<int> HexPairBytes(const QString& text, int count);
// True for a text of exactly 2n hexadecimal digits.
bool IsHexByteString(const QString& text, int count);
// The value of a bit string: the first character weighs 128, the eighth 1; a character
// counts its digit value ("1" 1, anything else 0); a missing character counts 0.
int BitStringValue(const QString& text);
// The 16-bit value of a version text: the first character dropped, the first "." removed,
// the rest read as hexadecimal digits, each its decimal digit value (a non-digit 0).
// "V1.05" 0x0105, "V12.05" 0x1205, "V0.05" 5.
int VersionValue(const QString& text);
// High and low byte of a number 0-65535 (held in that range).
std::pair<int, int> WordSplit(int value);
// The text as bytes of the legacy code page in a run of `count` columns: cut on a character
// boundary at the run's end, the columns after the text filled with `fill`.
QVector<int> TextToByteRun(const QString& text, int count, int fill = 32);

}  // namespace tlm
