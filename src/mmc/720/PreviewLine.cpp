/*
 * Builds a text line from parts queued by chained calls and lays them out on request. Lay writes
 * the parts in order and pads up to the sum of their widths so far, so an overlong text uses up
 * the blanks behind it. Text works on a copy of the parts, shortens one text at a time and lays
 * the copy out again, so the stored parts stay as they were added.
 */
#include "mmc/720/PreviewLine.h"

#include <algorithm>

namespace tlm {

PreviewLine& PreviewLine::Add(const QString& text)
{
    m_parts.push_back({text, int(text.size()), Kind::Text});
    return *this;
}

PreviewLine& PreviewLine::Fill(const QString& text, int width)
{
    m_parts.push_back({text, std::max(0, width), Kind::Label});
    return *this;
}

PreviewLine& PreviewLine::Field(const QString& text, int width)
{
    m_parts.push_back({text, std::max(0, width), Kind::Value});
    return *this;
}

PreviewLine& PreviewLine::Add(const PreviewLine& entry)
{
    m_parts += entry.m_parts;
    return *this;
}

int PreviewLine::Width() const
{
    int width = 0;
    for (const Part& part : m_parts)
        width += part.width;
    return width;
}

QString PreviewLine::Lay(const QVector<Part>& parts)
{
    const QChar blank = QLatin1Char(' ');
    QString out;
    int column = 0;      // where the parts so far end when every text fits
    bool apart = false;  // the last value reached its column's end
    for (const Part& part : parts) {
        if (apart && !part.text.startsWith(blank))
            out += blank;
        out += part.text;
        column += part.width;
        if (out.size() < column)
            out += QString(column - out.size(), blank);
        apart = part.kind == Kind::Value && !out.endsWith(blank);
    }
    return out;
}

QString PreviewLine::Text(int room) const
{
    QVector<Part> parts = m_parts;
    QString out = Lay(parts);
    while (out.size() > room) {
        // The last text that ran over its column gives up what passes the room.
        qsizetype at = parts.size() - 1;
        qsizetype keep = 0;
        for (; at >= 0; --at) {
            const Part& part = parts[at];
            keep = part.kind == Kind::Value ? std::max(0, part.width - 1) : part.width;
            if (part.kind != Kind::Text && part.text.size() > keep)
                break;
        }
        if (at < 0)
            break;
        // Each pass cuts at least one character, so the loop ends. With a lone value of width 5
        // and text ABCDEFG in room 5, the excess is 2 and 3 could go (7 less the kept 4), so ABCDE
        // remains.
        parts[at].text.chop(std::min(out.size() - room, parts[at].text.size() - keep));
        out = Lay(parts);
    }
    return out;
}

}  // namespace tlm
