#pragma once
// One text line of the MMC 720-739 preview pages, laid out from its parts: fixed texts and
// texts filled with blanks up to their column's width, as the pages' fixed-pitch layouts
// give them.
//
// When every text fits its column, the line is the parts with their blanks, nothing else.
// A text that does not fit is written whole and the columns after it give the room back:
//   - a value (Field) that reaches the end of its column or passes it is followed by one
//     blank, so it never runs into the next column's title;
//   - a label (Fill) runs on into the text after it (its ": " keeps them apart);
//   - the blanks of the columns after it shrink, so that those columns come back to their
//     places as soon as their own texts leave room.
// Text(room) never returns a line longer than room characters while a text that ran over
// its column can be shortened: the excess is cut from the end of the last such text (a
// value keeps its column less one character, a label its column).

#include <QString>
#include <QVector>

namespace tlm {

class PreviewLine {
public:
    // A text of its own width.
    PreviewLine& Add(const QString& text);
    // A label filled up to width characters; what follows may touch it.
    PreviewLine& Fill(const QString& text, int width);
    // A value filled up to width characters; kept one blank apart from what follows.
    PreviewLine& Field(const QString& text, int width);
    // The parts of another line (an entry) after these.
    PreviewLine& Add(const PreviewLine& entry);

    bool IsEmpty() const { return m_parts.isEmpty(); }
    void Clear() { m_parts.clear(); }

    // The width of the line when every text fits its column: the columns and fixed texts
    // together.
    int Width() const;
    // The line laid out; at most room characters long where cutting the texts that ran
    // over can make it so.
    QString Text(int room) const;
    // The line laid out within its own width.
    QString Text() const { return Text(Width()); }

private:
    enum class Kind { Text, Label, Value };
    struct Part {
        QString text;
        int width;
        Kind kind;
    };
    static QString Lay(const QVector<Part>& parts);

    QVector<Part> m_parts;
};

}  // namespace tlm
