/*
 * Builds the texts of the conversion log and writes them to its file. Two free functions compose
 * the header block and single entries without touching the file; the class's writing methods pass
 * their text through Write, which converts it to legacy bytes. WriteConversionLogHeader must
 * succeed first, because it opens the file and Write fails without an open one.
 */
#include "tools/convert/ConversionLog.h"

#include "core/mduLogic.h"
#include "platform/LegacyText.h"

namespace tlm {

namespace {

constexpr int kTextFileUnchanged = 2703;

// Spelled out because the file is opened without QIODevice::Text; with that flag Windows would
// turn the LF into a second CR LF.
const QString kCrLf = QStringLiteral("\r\n");

QString Rule()
{
    return QString(89, QLatin1Char('-'));
}

// A label text followed by blanks up to 16 characters.
QString Padded(const QString& text)
{
    // A label of 10 characters gets 6 blanks, so the opening brackets line up; one of 20 gets none
    // and its bracket follows directly.
    return text.size() >= 16 ? text : text + QString(16 - text.size(), QLatin1Char(' '));
}

}  // namespace

QString ConversionLogHeader(const QString& modelText, const QString& versionText,
                            const QString& dateText, int systemKind, const QVariant& versionLabel,
                            const QDateTime& when)
{
    const bool small = systemKind >= 30 && systemKind <= 33;
    const QString model = small ? QStringLiteral("[Tarrowline K70M]") : QStringLiteral("[Tarrowline K70L]");
    const QString label = versionLabel.isValid() && !versionLabel.isNull() ? versionLabel.toString() : QString();
    const QString stamp = when.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("    ") +
                          when.time().toString(QStringLiteral("HH-mm-ss"));
    QString header;
    header += Rule() + kCrLf;
    header += QStringLiteral("1, ") + Padded(modelText) + model + kCrLf;
    header += QStringLiteral("2, ") + Padded(versionText) + QLatin1Char('[') + label + QLatin1Char(']') + kCrLf;
    header += QStringLiteral("3, ") + Padded(dateText) + QLatin1Char('[') + stamp + QLatin1Char(']') + kCrLf;
    header += Rule() + kCrLf;
    header += kCrLf;
    return header;
}

QString ConversionLogEntry(const QString& stepText, const QString& note)
{
    QString entry = QStringLiteral("  ") + stepText + kCrLf;
    // The note ends without CR LF. WriteEntries adds one to every entry, which ends the note's
    // line here but makes an empty line after an entry without a note.
    if (!note.isEmpty())
        entry += QString(7, QLatin1Char(' ')) + note;
    return entry;
}

bool ConversionLog::WriteConversionLogHeader(const QString& path, int systemKind,
                                             const QVariant& versionLabel, const QDateTime& when)
{
    // A log still open is closed first, so that its file can be deleted and m_file given another
    // name.
    CloseConversionLog();
    if (QFile::exists(path) && !QFile::remove(path))
        return false;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return Write(ConversionLogHeader(GetLangText(kTextLogModel), GetLangText(kTextLogVersion),
                                     GetLangText(kTextLogDate), systemKind, versionLabel, when));
}

bool ConversionLog::WriteHeading(std::int16_t version)
{
    // Starts the count afresh for this section, even if writing the heading fails.
    m_sectionHasEntries = false;
    return Write(kCrLf + QStringLiteral("[ Conversion to ") + FormatVersion(version) + QStringLiteral(" ]") + kCrLf);
}

bool ConversionLog::WriteEntries(const QStringList& entries)
{
    QString text;
    for (const QString& entry : entries)
        text += entry + kCrLf;
    // An empty list succeeds without a write, even with no log open, and leaves the section's flag
    // as it was.
    if (text.isEmpty())
        return true;
    m_sectionHasEntries = true;
    return Write(text);
}

bool ConversionLog::WriteFileUnchanged()
{
    return Write(kCrLf + GetLangText(kTextFileUnchanged) + kCrLf);
}

void ConversionLog::CloseConversionLog()
{
    if (m_file.isOpen())
        m_file.close();
}

bool ConversionLog::Write(const QString& text)
{
    if (!m_file.isOpen())
        return false;
    const QByteArray bytes = ToLegacyBytes(text);
    // Compared with the converted bytes, not the characters, whose number can differ. True only
    // means that the file's buffer took them; a full disk may not show until Flush.
    return m_file.write(bytes) == bytes.size();
}

bool ConversionLog::Flush()
{
    return m_file.isOpen() && m_file.flush();
}

}  // namespace tlm
