/*
 * Appends fields to a kept line by growing it once and writing the characters straight into the
 * new room, and walks table rows in an order given by the caller. Growing can move the line's
 * buffer, so a text that lies in the line itself is copied before the append. The row functions
 * move the recordset's current row to each position in turn and leave it on the last one.
 */
#include "print/PrintLines.h"

#include "core/StoredNumber.h"
#include "core/mduLogic.h"
#include "print/PrintSection.h"

#include <algorithm>

namespace tlm {

namespace {

// Makes line `by` characters longer and gives where they go (to be written by the caller).
QChar* Grow(QString& line, qsizetype by)
{
    // The old length is kept as an offset because resize may move the buffer; a pointer taken
    // before it could dangle.
    const qsizetype at = line.size();
    line.resize(at + by);
    return line.data() + at;
}

// True when the text lies in the line's own characters (a view of the line itself): growing
// the line could move them, so such a text is copied first.
bool WithinLine(const QString& line, QStringView text)
{
    const QChar* begin = line.constData();
    return !text.isEmpty() && text.data() >= begin && text.data() < begin + line.size();
}

QChar* Blanks(QChar* out, qsizetype count)
{
    return std::fill_n(out, count, QLatin1Char(' '));
}

}  // namespace

void AppendFilled(QString& line, QStringView text, int width)
{
    if (WithinLine(line, text)) {
        AppendFilled(line, text.toString(), width);
        return;
    }
    // With width 8, a text of 5 gets 3 blanks, one of 8 gets none and one of 9 gets a single
    // separating blank.
    const qsizetype blanks = std::max<qsizetype>(text.size() > width ? 1 : 0, width - text.size());
    QChar* out = Grow(line, text.size() + blanks);
    Blanks(std::copy(text.begin(), text.end(), out), blanks);
}

void FillFrom(QString& line, qsizetype start, int width)
{
    const qsizetype size = line.size() - start;
    const qsizetype blanks = std::max<qsizetype>(size > width ? 1 : 0, width - size);
    line.resize(line.size() + blanks, QLatin1Char(' '));
}

void AppendRight(QString& line, QStringView text, int width)
{
    if (WithinLine(line, text)) {
        AppendRight(line, text.toString(), width);
        return;
    }
    const qsizetype blanks = std::max<qsizetype>(0, width - text.size());
    QChar* out = Grow(line, blanks + text.size());
    std::copy(text.begin(), text.end(), Blanks(out, blanks));
}

const QString& TextsById::Of(int id)
{
    // The test is on the id, so an empty text is kept too and not looked up again.
    auto known = m_known.constFind(id);
    if (known == m_known.cend())
        known = m_known.insert(id, GetTextById(m_texts, id));
    return known.value();
}

void ForEachPrintedPortAt(Recordset& plan, Recordset& rows, const QVector<int>& positions,
                          const std::function<void(const QString& number)>& print)
{
    for (const int position : positions) {
        rows.SetAbsolutePosition(position);
        const std::optional<qint64> port = NumberAt(rows, 0);
        const QString number = port ? TenantOneNumber(plan, *port) : QString();
        if (!number.isEmpty())
            print(number);
    }
}

QVector<PortRows> RowsByPortAt(Recordset& rows, const QVector<int>& positions)
{
    QVector<PortRows> ports;
    for (const int position : positions) {
        rows.SetAbsolutePosition(position);
        AddPortRow(ports, rows, position);
    }
    return ports;
}

// Only the last group is compared, so rows of one port must come together: ports 5, 7, 5 make
// three groups. A row without a port number is left out.
void AddPortRow(QVector<PortRows>& ports, const Recordset& rows, int position)
{
    const std::optional<qint64> port = NumberAt(rows, 0);
    if (!port)
        return;
    if (ports.isEmpty() || ports.back().port != *port)
        ports.push_back({*port, {}});
    // A row whose stored value doesn't read as that same whole number still opens its group above,
    // but its position isn't listed, so a group can have no positions.
    if (SqlWholeNumber(rows.Value(0)) == port)
        ports.back().positions.push_back(position);
}

void StartLine(QString& line, int blanks)
{
    line.resize(0);
    line.resize(blanks, QLatin1Char(' '));
}

void AppendStationTag(QString& line, const QString& number)
{
    // Growing the line would change number as well when both are the same string.
    if (&line == &number) {
        const QString copy = number;
        AppendStationTag(line, copy);
        return;
    }
    // "12" gives two blanks and the tag "(  12)"; "12345" gives none and stays whole. The 2 added
    // below is for the brackets.
    const qsizetype blanks = std::max<qsizetype>(0, 4 - number.size());
    QChar* out = Grow(line, blanks + number.size() + 2);
    *out++ = QLatin1Char('(');
    out = std::copy(number.cbegin(), number.cend(), Blanks(out, blanks));
    *out = QLatin1Char(')');
}

void AppendNumber(QString& line, qint64 value)
{
    // The longest value, the lowest qint64, takes 19 digits and a sign, so 24 characters are
    // enough.
    char digits[24];
    int count = 0;
    // The magnitude taken unsigned, so the lowest number has one too.
    quint64 magnitude = value < 0 ? 0 - quint64(value) : quint64(value);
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
    default:
        line += TrimBlanks(ShownStoredText(value, kWidestShownText));
        return;
    }
}

}  // namespace tlm
