#pragma once
// Pieces appended to a print-file line kept from line to line (its buffer reused, no
// string for each piece): numbers and stored values in the forms the writers print them.

#include <QString>
#include <QVariant>

namespace tlm {

// Empties the line, keeping its buffer, and starts it with blanks.
void StartLine(QString& line, int blanks = 0);
// line += StationTag(number): "(" + AlignRight(number, 4) + ")".
void AppendStationTag(QString& line, const QString& number);
// line += QString::number(value).
void AppendNumber(QString& line, qint64 value);
// line += TrimBlanks of the stored value as Recordset::Text reads it (UTF-8 bytes as text);
// nothing for Null or no value.
void AppendStoredText(QString& line, const QVariant& value);

}  // namespace tlm
