#include "transfer/FieldCodec.h"

#include "app/mduLogic.h"
#include "platform/LegacyText.h"

namespace tlm {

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
    return std::uint16_t(v >= 0 ? v : 32767 - v);
}

std::int16_t DecodeWordBytes(std::uint8_t high, std::uint8_t low)
{
    const int raw = high * 256 + low;
    return std::int16_t(raw < 0x8000 ? raw : 32767 - raw);
}

QByteArray EncodeTextBytes(const QVariant& value, int width, bool keepLeading)
{
    if (width <= 0)
        return {};
    QString text = (value.isValid() && !value.isNull()) ? value.toString() : QString();
    if (keepLeading) {
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        text.truncate(end);
    } else {
        text = TrimBlanks(text);
    }
    QByteArray bytes = ToLegacyBytes(CutToByteLength(text, width));
    if (bytes.size() > width)  // cannot happen after the cut; kept as a bound
        bytes.truncate(width);
    bytes.append(QByteArray(width - bytes.size(), ' '));
    return bytes;
}

QString DecodeTextBytes(const QByteArray& bytes)
{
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

bool ImageReader::Byte(int position, std::uint8_t* out) const
{
    if (!Fits(position, 1))
        return false;
    *out = std::uint8_t(m_image.at(position));
    return true;
}

bool ImageReader::Word(int position, std::int16_t* out) const
{
    if (!Fits(position, 2))
        return false;
    *out = DecodeWordBytes(std::uint8_t(m_image.at(position)), std::uint8_t(m_image.at(position + 1)));
    return true;
}

bool ImageReader::Bytes(int position, int count, QByteArray* out) const
{
    if (!Fits(position, count))
        return false;
    *out = m_image.mid(position, count);
    return true;
}

bool ImageWriter::Byte(int position, std::uint8_t value)
{
    if (!Fits(position, 1))
        return false;
    m_image[position] = char(value);
    return true;
}

bool ImageWriter::Word(int position, std::uint16_t wire)
{
    if (!Fits(position, 2))
        return false;
    m_image[position] = char(wire >> 8);
    m_image[position + 1] = char(wire & 0xFF);
    return true;
}

bool ImageWriter::Bytes(int position, const QByteArray& bytes)
{
    if (!Fits(position, int(bytes.size())))
        return false;
    std::copy(bytes.cbegin(), bytes.cend(), m_image.begin() + position);
    return true;
}

}  // namespace tlm
