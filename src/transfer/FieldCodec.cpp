/*
 * Converts single column values to and from their wire bytes, and copies byte runs out of and into
 * a record image. The number encoders check the range before narrowing and return nothing for a
 * value that doesn't fit, which lets EncodeRecords stop at it. Both text directions try a plain
 * ASCII path first and fall back to the legacy code page, so a change to the trimming or padding
 * of one path must be made in the other too.
 */
#include "transfer/FieldCodec.h"

#include "core/mduLogic.h"
#include "platform/LegacyText.h"

#include <algorithm>

namespace tlm {

// A stored 255 and Null give the same byte, so the two can't be told apart once sent.
std::optional<std::uint8_t> EncodeByteValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return kUnsetByte;
    const std::optional<qint64> number = NumberFromValue(value);
    if (!number || *number < 0 || *number > 255)
        return std::nullopt;
    return std::uint8_t(*number);
}

std::optional<std::uint16_t> EncodeWordValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return std::uint16_t(0xFFFF);
    const std::optional<qint64> number = NumberFromValue(value);
    if (!number || *number < kUnsetWord || *number > 32767)
        return std::nullopt;
    const qint64 v = *number;
    if (v == kUnsetWord)
        return std::uint16_t(0xFFFF);
    // -5 gives 32772 (80 04) and -32767 gives 65534 (FF FE), so no accepted negative collides with
    // the unset FF FF.
    return std::uint16_t(v >= 0 ? v : 32767 - v);
}

QByteArray EncodeTextBytes(const QVariant& value, int width, bool keepLeading)
{
    return EncodeTextBytes((value.isValid() && !value.isNull()) ? value.toString() : QString(), width, keepLeading);
}

QByteArray EncodeTextBytes(const QString& value, int width, bool keepLeading)
{
    if (width <= 0)
        return {};
    // Plain text: one byte a character, blanks around it taken off, cut and padded.
    const QChar* chars = value.constData();
    qsizetype first = 0;
    qsizetype last = value.size();
    if (!keepLeading) {
        while (first < last && chars[first] == QLatin1Char(' '))
            ++first;
    }
    while (last > first && chars[last - 1] == QLatin1Char(' '))
        --last;
    bool plain = true;
    // The 0x80 test has to precede the narrowing: U+0141 cut to eight bits is 41 and would pass
    // for the letter A.
    for (qsizetype i = first; i < last && plain; ++i)
        plain = chars[i].unicode() < 0x80 && IsPlainTextByte(std::uint8_t(chars[i].unicode()));
    if (plain) {
        QByteArray bytes(width, ' ');
        const qsizetype kept = std::min<qsizetype>(last - first, width);
        for (qsizetype i = 0; i < kept; ++i)
            bytes[i] = char(chars[first + i].unicode());
        return bytes;
    }

    QString text = value;
    if (keepLeading) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text.truncate(end);
    } else {
        text = TrimBlanks(text);
    }
    // Cut while still text: cutting the converted bytes instead could leave half of a two-byte
    // character at the field's end.
    QByteArray bytes = ToLegacyBytes(CutToByteLength(text, width));
    if (bytes.size() > width)  // cannot happen after the cut; kept as a bound
        bytes.truncate(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

QString DecodeTextBytes(const QByteArray& bytes)
{
    // Plain text: blanks (and 0xFF) around it taken off, the rest as it is.
    const auto blank = [](char c) { return c == ' ' || std::uint8_t(c) == 0xFF; };
    qsizetype first = 0;
    qsizetype last = bytes.size();
    while (first < last && blank(bytes.at(first)))
        ++first;
    while (last > first && blank(bytes.at(last - 1)))
        --last;
    bool plain = true;
    // An inner 0xFF keeps the text on the plain path: 41 FF 42 reads as "A B".
    for (qsizetype i = first; i < last && plain; ++i)
        plain = IsPlainTextByte(std::uint8_t(bytes.at(i))) || std::uint8_t(bytes.at(i)) == 0xFF;
    if (plain) {
        QString text(last - first, Qt::Uninitialized);
        for (qsizetype i = first; i < last; ++i)
            text[i - first] = std::uint8_t(bytes.at(i)) == 0xFF ? QLatin1Char(' ') : QLatin1Char(bytes.at(i));
        return text;
    }

    // Replaced before the conversion, so that no 0xFF reaches the code page and TrimBlanks sees
    // ordinary blanks.
    QByteArray copy = bytes;
    for (char& c : copy) {
        if (std::uint8_t(c) == 0xFF)
            c = ' ';
    }
    return TrimBlanks(FromLegacyBytes(copy));
}

QString DecodeCharByte(std::uint8_t byte)
{
    return DecodeTextBytes(QByteArray(1, char(byte)));
}

bool ImageReader::Bytes(int position, int count, QByteArray* out) const
{
    if (!Fits(position, count))
        return false;
    *out = m_image.mid(position, count);
    return true;
}

bool ImageWriter::Bytes(int position, const QByteArray& bytes)
{
    if (!Fits(position, int(bytes.size())))
        return false;
    // Overwrites in place, so the image keeps its size and the positions of later fields hold.
    std::copy(bytes.cbegin(), bytes.cend(), m_image.begin() + position);
    return true;
}

}  // namespace tlm
