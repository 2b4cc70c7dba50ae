#pragma once
// Field rules of the record images: how one byte, one 16-bit word or one fixed-width text
// lies on the wire, and the bounded reader and writer through which every record layout
// touches an image.
//
// Byte: the value 0-255 unchanged; Null travels as 255 (unset).
// Word: high byte first; a negative value v travels as 32767 - v (-1 as 80 00); -32768 and
//       Null travel as FF FF (unset).
// Text: bytes of the active legacy code page, left-aligned and blank-padded; a text too long
//       for its field is cut on a character boundary; a received 0xFF byte reads as a blank.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

namespace tlm {

constexpr std::uint8_t kUnsetByte = 255;
constexpr std::int16_t kUnsetWord = -32768;

// Encoding a value: nothing when it is out of range for its field (or not a number).
std::optional<std::uint8_t> EncodeByteValue(const QVariant& value);
std::optional<std::uint16_t> EncodeWordValue(const QVariant& value);
// The value of two wire bytes (high, low).
constexpr std::int16_t DecodeWordBytes(std::uint8_t high, std::uint8_t low)
{
    const int raw = high * 256 + low;
    return std::int16_t(raw < 0x8000 ? raw : 32767 - raw);
}

// The text in exactly `width` bytes: blanks around it taken off (unless keepLeading, which
// keeps leading blanks), cut on a character boundary when longer, blank-padded.
QByteArray EncodeTextBytes(const QVariant& value, int width, bool keepLeading = false);
QByteArray EncodeTextBytes(const QString& text, int width, bool keepLeading = false);
// The text of received bytes: 0xFF read as a blank, blanks around it taken off.
QString DecodeTextBytes(const QByteArray& bytes);

// Printable ASCII (0x20-0x7E) is the same byte in every code page the wire uses and in
// UTF-8; the codec takes such texts as they are, without a code-page conversion.
constexpr bool IsPlainTextByte(std::uint8_t byte)
{
    return byte >= 0x20 && byte <= 0x7E;
}
// The one character whose code is the byte (0xFF and a blank give the empty text).
QString DecodeCharByte(std::uint8_t byte);

// Reads an image by absolute position; every read outside the image fails (false) and
// leaves its output untouched.
class ImageReader {
public:
    explicit ImageReader(const QByteArray& image) : m_image(image) {}
    int Size() const { return int(m_image.size()); }
    bool Fits(int position, int count) const
    {
        return position >= 0 && count >= 0 && position <= Size() - count;
    }
    bool Byte(int position, std::uint8_t* out) const
    {
        if (!Fits(position, 1))
            return false;
        *out = std::uint8_t(m_image.at(position));
        return true;
    }
    bool Word(int position, std::int16_t* out) const
    {
        if (!Fits(position, 2))
            return false;
        *out = DecodeWordBytes(std::uint8_t(m_image.at(position)), std::uint8_t(m_image.at(position + 1)));
        return true;
    }
    bool Bytes(int position, int count, QByteArray* out) const;
    // The `count` bytes from position, in place (valid while the image is); nullptr outside.
    const char* Span(int position, int count) const
    {
        return Fits(position, count) ? m_image.constData() + position : nullptr;
    }

private:
    const QByteArray& m_image;
};

// Writes into an image of fixed size by absolute position; a write outside it fails (false)
// and changes nothing.
class ImageWriter {
public:
    explicit ImageWriter(QByteArray& image) : m_image(image) {}
    int Size() const { return int(m_image.size()); }
    bool Fits(int position, int count) const
    {
        return position >= 0 && count >= 0 && position <= Size() - count;
    }
    bool Byte(int position, std::uint8_t value)
    {
        if (!Fits(position, 1))
            return false;
        m_image.data()[position] = char(value);
        return true;
    }
    bool Word(int position, std::uint16_t wire)
    {
        if (!Fits(position, 2))
            return false;
        char* at = m_image.data() + position;
        at[0] = char(wire >> 8);
        at[1] = char(wire & 0xFF);
        return true;
    }
    bool Bytes(int position, const QByteArray& bytes);

private:
    QByteArray& m_image;
};

}  // namespace tlm
