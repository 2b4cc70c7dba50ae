#pragma once
// Legacy text bytes: the program's texts on the wire, in print files, in logs and in the
// byte limits of cells are bytes of an ANSI code page. The code page follows the
// user-interface language: CP949 (double-byte) for Korean, CP1252 for every other language.
//
// One code page is active at a time (CP1252 until told otherwise); every call here uses
// it. A character the code page can't hold becomes "?" (one byte), the same way in every
// call: when converting, when counting and when cutting. A byte sequence that isn't valid
// in the code page becomes U+FFFD, which turns back into "?".

#include <QByteArray>
#include <QString>

namespace tlm {

enum class LegacyCodePage {
    Cp1252,   // Western European, one byte a character
    Cp949,    // Korean (Unified Hangul Code), one or two bytes a character
};

// Language code of Korean in the language table.
constexpr int kKoreanLanguageCode = 1;

// The code page of a user-interface language code: Korean CP949, any other CP1252.
LegacyCodePage CodePageForLanguage(int languageCode);

void SetLegacyCodePage(LegacyCodePage codePage);
// Same as SetLegacyCodePage(CodePageForLanguage(languageCode)).
void SetLegacyCodePageForLanguage(int languageCode);
LegacyCodePage ActiveLegacyCodePage();

// The text as bytes of the active code page, and back.
QByteArray ToLegacyBytes(const QString& text);
QString FromLegacyBytes(const QByteArray& bytes);

// Number of bytes the text takes in the active code page.
int CountLegacyBytes(const QString& text);

// True when the character (a Unicode code point) takes two bytes in the active code page.
bool IsDoubleByteChar(char32_t codePoint);

// The text cut to at most `limit` bytes of the active code page, never splitting a
// double-byte character: "" gives ""; a text that fits comes back unchanged; otherwise
// the longest beginning that fits, a double-byte character that would cross the limit
// left out whole. A limit of 0 or below gives "". The work is bounded by the limit, not by
// the length of the text.
QString CutToByteLength(const QString& text, int limit);

// The text with each control character (below U+0020, and U+007F: a line feed, a carriage
// return, a tab...) as a blank; a text without one comes back unchanged.
QString BlankControls(const QString& text);

// The number of characters of a text as the length checks count them: one per character,
// a character outside the basic plane too. FirstCharacters cuts on a character boundary.
int CharacterCount(const QString& text);
QString FirstCharacters(const QString& text, int count);

}  // namespace tlm
