#pragma once
// Building the lines of a print-file section without a string for each piece, and the texts
// a section looks up again and again, kept for the section.

#include "platform/Database.h"
#include "print/PrintSection.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include <functional>

namespace tlm {

// line += FillTo(text, width) (print/PrintFile.h), with no string between.
void AppendFilled(QString& line, QStringView text, int width);
// line += AlignRight(text, width), with no string between.
void AppendRight(QString& line, QStringView text, int width);
// Fills what was appended to line from start on as FillTo fills a text to width: the
// pieces of a field appended one by one, then filled.
void FillFrom(QString& line, qsizetype start, int width);
// Empties the line, keeping its buffer, and starts it with blanks (a line kept from line to
// line: its buffer reused).
void StartLine(QString& line, int blanks = 0);
// line += StationTag(number): "(" + AlignRight(number, 4) + ")".
void AppendStationTag(QString& line, const QString& number);
// line += QString::number(value).
void AppendNumber(QString& line, qint64 value);
// line += a stored number, or TrimBlanks of a stored text as ShownStoredText reads it (UTF-8
// bytes as text; control characters as blanks, cut to the widest column); nothing for Null or
// no value.
void AppendStoredText(QString& line, const QVariant& value);

// The texts of a text recordset (an MMC's items or captions) by id, as GetTextById gives
// them, each looked up once while this lives. A section's texts and which of their rows
// apply don't change while the section is written: keep one for a section, never longer.
class TextsById {
public:
    explicit TextsById(Recordset& texts) : m_texts(texts) {}
    // The text of the id; the reference holds until the next call.
    const QString& Of(int id);

private:
    Recordset& m_texts;
    QHash<int, QString> m_known;
};

// Table 724 as the print file keeps it for its sections (the plan RunPrintSection gives the
// body), at its first row; read again when the file changed since it was read.
Recordset& KeptPrintPlan();

// ForEachPrintedPort over the rows at the positions given, in that order (RowsInOrderOf
// gives the order of an ORDER BY on rows read once).
void ForEachPrintedPortAt(Recordset& plan, Recordset& rows, const QVector<int>& positions,
                          const std::function<void(const QString& number)>& print);

// RowsByPort (print/PrintSection.h) of the rows at the positions given, in that order (a
// table read once, grouped in the order of an ORDER BY that RowsInOrderOf gives).
QVector<PortRows> RowsByPortAt(Recordset& rows, const QVector<int>& positions);
// Adds the row at the position (the current row of rows) to ports as RowsByPort groups the
// rows it walks.
void AddPortRow(QVector<PortRows>& ports, const Recordset& rows, int position);

}  // namespace tlm
