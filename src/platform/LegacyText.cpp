#include "platform/LegacyText.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <vector>

namespace tlm {

namespace {

LegacyCodePage gActiveCodePage = LegacyCodePage::Cp1252;

struct ConverterSlot {
    UConverter* converter = nullptr;
    bool tried = false;
};

// One converter per code page, opened on first use and kept for the run. The program
// runs its texts through one thread, so the converters are used without locking.
struct Converters {
    std::array<ConverterSlot, 2> entries;
    ~Converters()
    {
        for (ConverterSlot& slot : entries) {
            if (slot.converter)
                ucnv_close(slot.converter);
        }
    }
};

const char* IcuName(LegacyCodePage codePage)
{
    return codePage == LegacyCodePage::Cp949 ? "windows-949" : "windows-1252";
}

// The converter of the active code page, reset; nullptr when ICU has no such converter.
UConverter* ActiveConverter()
{
    static Converters converters;
    ConverterSlot& slot = converters.entries[gActiveCodePage == LegacyCodePage::Cp949 ? 1 : 0];
    if (!slot.tried) {
        slot.tried = true;
        UErrorCode status = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(IcuName(gActiveCodePage), &status);
        if (U_SUCCESS(status) && converter) {
            // Characters the code page lacks become a single "?".
            ucnv_setSubstChars(converter, "?", 1, &status);
            if (U_SUCCESS(status)) {
                slot.converter = converter;
            } else {
                ucnv_close(converter);
            }
        }
    }
    if (slot.converter)
        ucnv_reset(slot.converter);
    return slot.converter;
}

// Without a converter only ASCII is kept; everything else is "?".
QByteArray AsciiOnly(const QString& text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(c.unicode() < 0x80 ? char(c.unicode()) : '?');
    }
    return out;
}

// Length in UTF-16 units of the code point that starts at `i`.
qsizetype CodePointLength(const QString& text, qsizetype i)
{
    return (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                              : 1;
}

// True when every character of the text is written as the one byte of its own code: ASCII,
// and in CP1252 also U+00A0-U+00FF (the Latin-1 letters and signs, which CP1252 holds where
// Latin-1 has them). Most texts are: they need no pass through the converter.
bool IsOwnBytes(const QString& text)
{
    const bool latin1 = gActiveCodePage == LegacyCodePage::Cp1252;
    bool beyondAscii = false;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80)
            continue;
        if (!latin1 || c < 0xA0 || c > 0xFF)
            return false;
        beyondAscii = true;
    }
    // Without a converter only ASCII is kept (AsciiOnly).
    return !beyondAscii || ActiveConverter() != nullptr;
}

}  // namespace

LegacyCodePage CodePageForLanguage(int languageCode)
{
    return languageCode == kKoreanLanguageCode ? LegacyCodePage::Cp949 : LegacyCodePage::Cp1252;
}

void SetLegacyCodePage(LegacyCodePage codePage)
{
    gActiveCodePage = codePage;
}

void SetLegacyCodePageForLanguage(int languageCode)
{
    SetLegacyCodePage(CodePageForLanguage(languageCode));
}

LegacyCodePage ActiveLegacyCodePage()
{
    return gActiveCodePage;
}

QByteArray ToLegacyBytes(const QString& text)
{
    if (text.isEmpty())
        return {};
    if (IsOwnBytes(text)) {
        QByteArray own(text.size(), Qt::Uninitialized);
        char* out = own.data();
        for (const QChar c : text)
            *out++ = static_cast<char>(c.unicode());
        return own;
    }
    UConverter* converter = ActiveConverter();
    if (!converter)
        return AsciiOnly(text);

    const int sourceLength = int(text.size());
    std::vector<char> buffer(
        std::size_t(UCNV_GET_MAX_BYTES_FOR_STRING(sourceLength, ucnv_getMaxCharSize(converter))));
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_fromUChars(converter, buffer.data(), int32_t(buffer.size()),
                        reinterpret_cast<const UChar*>(text.utf16()), sourceLength, &status);
    if (U_FAILURE(status))
        return AsciiOnly(text);
    return QByteArray(buffer.data(), written);
}

QString FromLegacyBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    UConverter* converter = ActiveConverter();
    if (!converter) {
        QString out;
        for (const char b : bytes)
            out.append(uchar(b) < 0x80 ? QChar(uchar(b)) : QChar(QChar::ReplacementCharacter));
        return out;
    }

    // One byte never gives more than two UTF-16 units.
    QString out(bytes.size() * 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucnv_toUChars(converter, reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                      bytes.constData(), int32_t(bytes.size()), &status);
    if (U_FAILURE(status))
        return {};
    out.truncate(written);
    return out;
}

int CountLegacyBytes(const QString& text)
{
    if (IsOwnBytes(text))
        return int(text.size());
    return int(ToLegacyBytes(text).size());
}

bool IsDoubleByteChar(char32_t codePoint)
{
    if (codePoint > 0x10FFFF)
        return false;
    return CountLegacyBytes(QString::fromUcs4(&codePoint, 1)) == 2;
}

QString CutToByteLength(const QString& text, int limit)
{
    if (text.isEmpty() || limit <= 0)
        return {};
    // Every character takes a byte at least: a text far beyond the limit is cut to its first
    // `limit` characters before its bytes are counted.
    qsizetype units = 0;
    for (int characters = 0; units < text.size() && characters < limit; ++characters)
        units += CodePointLength(text, units);
    if (units < text.size())
        return CutToByteLength(text.left(units), limit);
    if (CountLegacyBytes(text) <= limit)
        return text;

    int used = 0;
    qsizetype kept = 0;
    while (kept < text.size()) {
        const qsizetype length = CodePointLength(text, kept);
        used += CountLegacyBytes(text.mid(kept, length));
        if (used > limit)
            break;
        kept += length;
    }
    return text.left(kept);
}

int CharacterCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

QString FirstCharacters(const QString& text, int count)
{
    int i = 0;
    for (int taken = 0; taken < count && i < text.size(); ++taken) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++i;
    }
    return text.left(i);
}

QString BlankControls(const QString& text)
{
    const auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    if (std::none_of(text.cbegin(), text.cend(), control))
        return text;
    QString out = text;
    for (QChar& c : out) {
        if (control(c))
            c = QLatin1Char(' ');
    }
    return out;
}

}  // namespace tlm
