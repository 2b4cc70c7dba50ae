/*
 * Maps registry-style roots and backslash-separated keys onto settings files, and reads numbers
 * and truth values from text. Reads and saves both resolve their key through LocateKey, which
 * yields the file, the group inside it and the write permission. A key it can't place reads as an
 * empty string, and a save to it is dropped without any report to the caller. Text conversion runs
 * in stages: ToNumberText reduces the text to single bytes, ScanNumber measures the number at its
 * start, and NumberValue converts just that stretch.
 */
#include "core/mduRegistry.h"

#include "core/mduDefine.h"
#include "platform/Settings.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace tlm {

namespace {

QStringList KeyParts(const QString& key)
{
    // Empty parts are skipped, so leading, trailing or doubled backslashes don't change which key
    // is meant.
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Compares whole parts, so a key A\BC isn't taken to lie under A\B. Case is ignored, as in
// registry key names.
bool StartsWithParts(const QStringList& parts, const QStringList& prefix)
{
    if (parts.size() < prefix.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i) {
        if (parts[i].compare(prefix[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// Where a sub key is stored: the file, the group inside it, and whether we may write it.
struct KeyLocation {
    SettingsFile file;
    QString group;
    bool writable;
};

std::optional<KeyLocation> LocateKey(RegRoot root, const QString& subKey)
{
    if (root != RegRoot::LocalMachine)
        return std::nullopt;
    const QStringList parts = KeyParts(subKey);

    const QStringList own = KeyParts(kRegKeyBase);          // SOFTWARE, organisation, application
    // Tested before the launcher prefix, so a key that matched both would get the writable file.
    if (StartsWithParts(parts, own)) {
        // The group is what follows the prefix, in the caller's own case: X\Y below the base key
        // becomes X/Y, and the base key itself gives an empty group.
        return KeyLocation{SettingsFile(kSettingsOrganisation, kSettingsApplication),
                           parts.mid(own.size()).join(QLatin1Char('/')), true};
    }
    const QStringList launcher = KeyParts(kLauncherKey);    // SOFTWARE, launcher
    if (StartsWithParts(parts, launcher)) {
        const QString name = launcher.last();
        return KeyLocation{SettingsFile(name, name),
                           parts.mid(launcher.size()).join(QLatin1Char('/')), false};
    }
    return std::nullopt;
}

bool IsBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Length of the decimal number at the start of `s` (sign, digits, point, exponent), 0
// when `s` doesn't begin with one. An exponent without digits isn't part of the number.
std::size_t ScanNumber(std::string_view s)
{
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // A digit on either side of the point is enough: ".5" and "5." pass, while "-" and "." don't.
    if (mantissa == 0)
        return 0;
    // Remembers the end before the exponent is tried, so "12e+" falls back to length 2.
    const std::size_t end = i;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() > 0)
            return i;
    }
    return end;
}

// The value of a number that ScanNumber accepted; nullopt when it is out of range.
std::optional<double> NumberValue(std::string number)
{
    // std::from_chars takes a minus sign but no plus sign, and knows only e as the exponent
    // letter, hence both rewrites.
    if (!number.empty() && number.front() == '+')
        number.erase(0, 1);
    for (char& c : number) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The text as ASCII bytes; any other character becomes one that ends a number.
std::string ToNumberText(const QString& text, bool dropBlanks)
{
    std::string out;
    out.reserve(std::size_t(text.size()));
    for (const QChar c : text) {
        if (dropBlanks && IsBlank(c))
            continue;
        out.push_back(c.unicode() < 0x80 ? char(c.unicode()) : '\x01');
    }
    return out;
}

}  // namespace

QString GetRegString(RegRoot root, const QString& subKey, const QString& valueName)
{
    const std::optional<KeyLocation> where = LocateKey(root, subKey);
    if (!where)
        return {};
    return where->file.Read(where->group, valueName);
}

void SaveRegString(RegRoot root, const QString& subKey, const QString& valueName,
                   const QString& data)
{
    const std::optional<KeyLocation> where = LocateKey(root, subKey);
    if (!where || !where->writable)
        return;
    where->file.Write(where->group, valueName, data);
}

void SaveRegStrings(RegRoot root, const QList<RegValue>& values)
{
    // Runs of values in one file, each written at once.
    std::optional<SettingsFile> file;
    QList<SettingsFile::Value> run;
    const auto writeRun = [&] {
        if (file && !run.isEmpty())
            file->WriteAll(run);
        run.clear();
    };
    for (const RegValue& value : values) {
        const std::optional<KeyLocation> where = LocateKey(root, value.subKey);
        if (!where || !where->writable)
            continue;
        if (!file || file->FilePath() != where->file.FilePath()) {
            // Must come before file is replaced, because writeRun writes to the file still held
            // there. Skipped values don't end a run.
            writeRun();
            file = where->file;
        }
        run.append({where->group, value.valueName, value.data});
    }
    // The last run has no successor to trigger its write. If no value was writable, file is unset
    // and nothing is written.
    writeRun();
}

// Blanks are dropped even between digits, and text after the number is ignored: "1 2.5D1x" gives
// 125. No number, or one out of range, gives 0.
double ReadLeadingNumber(const QString& text)
{
    const std::string s = ToNumberText(text, true);
    const std::size_t length = ScanNumber(s);
    if (length == 0)
        return 0;
    return NumberValue(s.substr(0, length)).value_or(0);
}

bool ReadTruthValue(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::string s = ToNumberText(trimmed, false);
    // Unlike ReadLeadingNumber, the whole text must be a number, and inner blanks count against
    // it: "-1" is true, "2x" and "1 0" are false.
    if (s.empty() || ScanNumber(s) != s.size())
        return false;
    const std::optional<double> value = NumberValue(s);
    return value && *value != 0;
}

}  // namespace tlm
