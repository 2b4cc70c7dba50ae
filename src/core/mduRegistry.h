#pragma once
// mduRegistry: the two settings primitives through which the program reads and writes
// every setting, and the reading rules the settings readers apply to the texts.
//
// Settings keys keep their registry form: a root key and a sub key path with backslashes.
// They are stored in INI files (platform/Settings.h):
//  - "SOFTWARE\Korlund Electronics\TLM_K70P\<section>" is the group <section> of
//    <config root>/Korlund Electronics/TLM_K70P.conf;
//  - "SOFTWARE\Fennick Launcher" (the program spells it with a doubled backslash) is the
//    top level of <config root>/Fennick Launcher/Fennick Launcher.conf. That file belongs
//    to the launcher: it is read and never written.
// Separators may be doubled or trailing, and key names match whatever their case. A sub
// key outside these two reads as missing, and a write to it is dropped.

#include <QList>
#include <QString>

#include <cstdint>

namespace tlm {

// Root keys of the settings tree. Every caller uses LocalMachine.
enum class RegRoot : std::uint32_t {
    LocalMachine = 0x80000002u,
};

// The text of the value, or "" when the key or the value is missing or the value isn't
// a string. Never fails.
QString GetRegString(RegRoot root, const QString& subKey, const QString& valueName);

// Sets the value to the text, creating the key when it is missing. Failures are silent.
void SaveRegString(RegRoot root, const QString& subKey, const QString& valueName,
                   const QString& data);

// Several values set as SaveRegString sets them, in order; those that share a settings file
// are written to it in one go. Failures are silent.
struct RegValue {
    QString subKey;
    QString valueName;
    QString data;
};
void SaveRegStrings(RegRoot root, const QList<RegValue>& values);

// The number a text begins with: blanks (space, tab, line feed) are ignored wherever they
// stand; an optional sign, digits, an optional point with digits and an optional exponent
// (E or D, optional sign, digits) are read up to the first character that can't continue
// the number; a text that doesn't begin with a number gives 0, and so does a number too
// large for a double. "9600 baud" gives 9600, "COM3" 0, " 1 9 2 0 0" 19200.
double ReadLeadingNumber(const QString& text);

// A setting read as a truth value: "True" and "False" in any case (blanks around them
// ignored), or a number, true when it isn't 0. Any other text, and "", is false.
bool ReadTruthValue(const QString& text);

}  // namespace tlm
