#pragma once
// conversion.log: what one database conversion did, written anew by every conversion into
// the folder the program writes its files to, as bytes of the legacy code page with CR LF
// line ends. The Help menu's log window reads it whole.
//
// The file holds a header block (model, data version label before the conversion, date
// and time), then one section per version code the conversion passed:
//
//     CR LF "[ Conversion to V2.01 ]" CR LF
//     "  01 : Create a new field [Real IP] on MMC841" CR LF CR LF
//
// A conversion whose last section has no entry of its own (a version without table
// changes) ends it with the entry "-- : Raise the data version to V3.06, no table changed".
//
// An entry with a note shows the note on the next line, indented by seven blanks, and no
// empty line after it. A step that failed gets its entry (or, for an unlogged step, the
// note alone) with the note "==> " and the reason; a line then says that the database file
// was left as it was, and nothing more is written.
//
// The text is kept in the file's buffer until Flush or CloseConversionLog.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace tlm {

// Language texts of the header lines.
constexpr int kTextLogModel = 221;
constexpr int kTextLogVersion = 8164;
constexpr int kTextLogDate = 9335;

// The header block: 89 "-", the model line ("[Tarrowline K70M]" for system kinds 30-33,
// "[Tarrowline K70L]" for any other), the version label line (Null gives "[]"), the date
// line ("[yyyy-mm-dd    hh-mm-ss]"), 89 "-" and an empty line. Each label text is followed
// by blanks up to 16 characters; a longer one is written whole.
QString ConversionLogHeader(const QString& modelText, const QString& versionText,
                            const QString& dateText, int systemKind, const QVariant& versionLabel,
                            const QDateTime& when);

// One entry of a section: two blanks and the step text, then, when there is a note, CR LF,
// seven blanks and the note.
QString ConversionLogEntry(const QString& stepText, const QString& note = {});

class ConversionLog {
public:
    ConversionLog() = default;
    ConversionLog(const ConversionLog&) = delete;
    ConversionLog& operator=(const ConversionLog&) = delete;
    ~ConversionLog() { CloseConversionLog(); }

    // Deletes a log of that path and starts a new one with the header block, its texts
    // taken from the language table. False when the file could not be written.
    bool WriteConversionLogHeader(const QString& path, int systemKind, const QVariant& versionLabel,
                                  const QDateTime& when = QDateTime::currentDateTime());
    // The heading of a version's section.
    bool WriteHeading(std::int16_t version);
    // The entries of a section, in order, each followed by CR LF.
    bool WriteEntries(const QStringList& entries);
    // After a failure: an empty line and the line that the file was left as it was.
    bool WriteFileUnchanged();
    // Writes what the writes above left in the file's buffer; false when it can't be written.
    bool Flush();
    void CloseConversionLog();

    bool IsOpen() const { return m_file.isOpen(); }
    // True once an entry was written under the last heading.
    bool SectionHasEntries() const { return m_sectionHasEntries; }

private:
    bool Write(const QString& text);
    QFile m_file;
    bool m_sectionHasEntries = false;
};

}  // namespace tlm
