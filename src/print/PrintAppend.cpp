/*
 * Builds print-file lines in place, in a string the caller keeps. StartLine sets the line up, and
 * the append functions then add their pieces at its end in call order. AppendStoredText hands
 * integers to AppendNumber and trims everything else, bytes being decoded as UTF-8 first.
 */
#include "print/PrintAppend.h"

#include "core/mduLogic.h"
#include "print/PrintLines.h"

namespace tlm {

void StartLine(QString& line, int blanks)
{
    line.resize(0);
    line.resize(blanks, QLatin1Char(' '));
}

void AppendStationTag(QString& line, const QString& number)
{
    line += QLatin1Char('(');
    AppendRight(line, number, 4);
    line += QLatin1Char(')');
}

void AppendNumber(QString& line, qint64 value)
{
    char digits[24];
    int count = 0;
    // The magnitude taken unsigned, so the lowest number has one too.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
    // Digits come out lowest first, so -120 is gathered as 021- and copied back reversed. Testing
    // after the first pass gives 0 its one digit.
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = '-';
    const qsizetype at = line.size();
    line.resize(at + count);
    QChar* out = line.data() + at;
    for (int i = 0; i < count; ++i)
        out[i] = QLatin1Char(digits[count - 1 - i]);
}

void AppendStoredText(QString& line, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        AppendNumber(line, value.toLongLong());
        return;
    case QMetaType::QByteArray:
        line += TrimBlanks(QString::fromUtf8(value.toByteArray()));
        return;
    default:
        line += TrimBlanks(value.toString());
        return;
    }
}

}  // namespace tlm
