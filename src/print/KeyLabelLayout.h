#pragma once
// The page of key-label strips: where each telephone number line and key label goes on an
// A4 page, in whole millimetres from the page's top-left corner, and the drawing of such
// a page on a printer (or a PDF).
//
// The layout depends only on its inputs: the label grid's row count (the keys plus its
// header row), the top and left margins, the label texts as the grid shows them and the
// four telephone number lines. Label sheets exist for 8 keys (9 rows), the 14-key add-on
// strip (15 rows, telephone number lines only), 18 keys (19 rows) and 28 keys (29 rows).

#include <QString>
#include <QStringList>
#include <QVector>

class QPainter;

namespace tlm {

// One text placed on the page: its top-left corner in millimetres, the font size in
// points, the text as it is printed (an empty text keeps its place and prints nothing).
struct PlacedText {
    int x = 0;
    int y = 0;
    double size = 0.0;
    QString text;

    bool operator==(const PlacedText& other) const
    {
        return x == other.x && y == other.y && size == other.size && text == other.text;
    }
};

struct KeyLabelInput {
    int rows = 0;          // the label grid's row count: keys + 1
    int top = 0;           // top margin, whole millimetres
    int left = 0;          // left margin, whole millimetres
    QStringList labels;    // label 1 first; a missing entry prints as an empty label
    QStringList telNo;     // the four telephone number lines; missing ones are empty
};

// Whether a label sheet exists for a label grid of that many rows.
bool HasKeyLabelLayout(int rows);

// A position with a fraction rounded to a whole millimetre, halves to the even neighbour.
int RoundToEvenMm(double mm);

// A margin box's text as whole millimetres: 0 when blank, else its number rounded, halves
// to even. Texts that aren't numbers are refused before this is used; they give 0.
int MarginMm(const QString& text);

// The largest top margin (top true) or left margin, in whole millimetres, that keeps every
// text of the page of a label grid of that many rows on the A4 page, each text given the room
// of a label on its strip (22 mm across, 5 mm down); a margin takes 0 up to it. At most 99,
// what a margin box of two characters holds; 99 also for a page the margin doesn't move.
int MostKeyLabelMargin(int rows, bool top);

// The texts of the page, telephone number lines first, then the labels in print order
// (first copy, second copy, the last eight). Empty when HasKeyLabelLayout(rows) is false.
QVector<PlacedText> KeyLabelLayout(const KeyLabelInput& input);

// Draws the texts on the painter's device, taking millimetres from its resolution. The
// font face is the painter's; only the size changes.
void DrawKeyLabelPage(QPainter& painter, const QVector<PlacedText>& texts);

}  // namespace tlm
