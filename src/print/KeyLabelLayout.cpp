/*
 * Places telephone number lines and key labels on an A4 page in whole millimetres, then paints
 * them. KeyLabelLayout turns a KeyLabelInput into a list of placed texts, choosing the arrangement
 * by its row count, and DrawKeyLabelPage scales that list to the painter's resolution.
 * MostKeyLabelMargin runs the same layout with growing margins to find the largest that fits, so a
 * change to an offset here moves that limit too.
 */
#include "print/KeyLabelLayout.h"

#include "platform/FlexGrid.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace tlm {

namespace {

constexpr double kTelNoSize = 10.0;
constexpr double kEightKeySize = 9.3;
constexpr double kStripSize = 8.0;
constexpr int kTelNoLines = 4;
constexpr int kTelNoStep = 14;
// The A4 page, the room a text takes from its top-left corner (a label's place on its strip)
// and the largest margin a two-character margin box holds, in millimetres.
constexpr int kPageWidth = 210;
constexpr int kPageHeight = 297;
constexpr int kTextRoomWidth = 22;
constexpr int kTextRoomHeight = 5;
constexpr int kMostMargin = 99;

QString Entry(const QStringList& list, int index)
{
    // An index past the list gives an empty text, so a short list still yields every position; the
    // margin search relies on this, as it fills in no texts.
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// Label j (from 1) of the input.
QString Label(const KeyLabelInput& input, int j)
{
    return Entry(input.labels, j - 1);
}

void AddTelNoLines(const KeyLabelInput& input, QVector<PlacedText>& out)
{
    // With 15 rows both stay 0: the lines start at the page corner and the margins have no effect.
    int x0 = 0;
    int y0 = 0;
    if (input.rows == 9) {
        x0 = input.left + 12;
        // Halves go to the even neighbour, so top margins 0 and 1 both give 2 (from 1.5 and 2.5).
        y0 = RoundToEvenMm(input.top + 1.5);
    } else if (input.rows != 15) {
        x0 = input.left + 10;
        y0 = RoundToEvenMm(input.top + 8.5);
    }
    for (int i = 0; i < kTelNoLines; ++i)
        out.append({x0, y0 + kTelNoStep * i, kTelNoSize, Entry(input.telNo, i)});
}

// 8 keys: two copies 72 mm apart, each two rows of four labels 22 mm apart, 12 mm between
// the rows.
void AddEightKeys(const KeyLabelInput& input, QVector<PlacedText>& out)
{
    const int x1 = input.left + 67;
    const int y1 = RoundToEvenMm(input.top + 23.3);
    for (int copy = 0; copy < 2; ++copy) {
        for (int j = 1; j <= 8; ++j) {
            // Label 6, for example, lands in the second column of the second row: x1 + 22, y1 + 12
            // in the first copy.
            out.append({x1 + 22 * ((j - 1) % 4), y1 + 72 * copy + 12 * ((j - 1) / 4), kEightKeySize,
                        Label(input, j)});
        }
    }
}

// 18 and 28 keys: the first keys in rows of five, twice; the last eight once, in two
// columns of four.
void AddStrips(const KeyLabelInput& input, QVector<PlacedText>& out)
{
    // 19 rows mean 18 keys with 10 in the first block (two rows of five); 29 mean 28 keys with 20
    // (four rows).
    const int keys = input.rows - 1;
    const int firstBlock = keys - 8;
    const int x2 = input.left + 60;
    const int y2 = input.top + (input.rows == 19 ? 27 : 15);
    const int rowStep = input.rows == 19 ? 24 : 12;
    const int copyX[2] = {x2, x2 + 2};
    const int copyY[2] = {y2, y2 + 88};
    for (int copy = 0; copy < 2; ++copy) {
        for (int j = 1; j <= firstBlock; ++j) {
            out.append({copyX[copy] + 23 * ((j - 1) % 5), copyY[copy] + rowStep * ((j - 1) / 5),
                        kStripSize, Label(input, j)});
        }
    }
    const int x3 = input.left + 4;
    const int y3 = input.top + (input.rows == 19 ? 94 : 95);
    for (int k = 0; k < 8; ++k)
        out.append({x3 + 17 * (k / 4), y3 + 15 * (k % 4), kStripSize, Label(input, firstBlock + 1 + k)});
}

}  // namespace

bool HasKeyLabelLayout(int rows)
{
    return rows == 9 || rows == 15 || rows == 19 || rows == 29;
}

int RoundToEvenMm(double mm)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(mm));
}

int MarginMm(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !FlexGrid::IsNumberText(trimmed))
        return 0;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // The bound keeps the conversion to int in range; negative numbers within it pass through.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 100000.0)
        return 0;
    return RoundToEvenMm(value);
}

// With 9 rows the left margin ends at 55, since the rightmost label starts at left + 133 and needs
// 22 of the 210 mm. Gives -1 when not even margin 0 fits.
int MostKeyLabelMargin(int rows, bool top)
{
    const auto onPage = [](const QVector<PlacedText>& texts) {
        for (const PlacedText& t : texts) {
            if (t.x < 0 || t.y < 0 || t.x + kTextRoomWidth > kPageWidth || t.y + kTextRoomHeight > kPageHeight)
                return false;
        }
        return true;
    };
    KeyLabelInput input;
    input.rows = rows;
    int most = -1;
    for (int margin = 0; margin <= kMostMargin; ++margin) {
        (top ? input.top : input.left) = margin;
        // Positions never move back as the margin grows, so the first misfit ends the search.
        if (!onPage(KeyLabelLayout(input)))
            break;
        most = margin;
    }
    return most;
}

QVector<PlacedText> KeyLabelLayout(const KeyLabelInput& input)
{
    QVector<PlacedText> out;
    if (!HasKeyLabelLayout(input.rows))
        return out;
    AddTelNoLines(input, out);
    if (input.rows == 9)
        AddEightKeys(input, out);
    else if (input.rows == 19 || input.rows == 29)
        AddStrips(input, out);
    return out;
}

void DrawKeyLabelPage(QPainter& painter, const QVector<PlacedText>& texts)
{
    const QPaintDevice* device = painter.device();
    // An inch is 25.4 mm; without a device 96 dots per inch are assumed.
    const double dotsPerMmX = (device ? device->logicalDpiX() : 96) / 25.4;
    const double dotsPerMmY = (device ? device->logicalDpiY() : 96) / 25.4;
    QFont font = painter.font();
    for (const PlacedText& placed : texts) {
        if (placed.text.isEmpty())
            continue;
        if (font.pointSizeF() != placed.size) {
            font.setPointSizeF(placed.size);
            painter.setFont(font);
        }
        // The box has no size and serves only as the top-left anchor; TextDontClip lets the text
        // run beyond it.
        const QRectF box(placed.x * dotsPerMmX, placed.y * dotsPerMmY, 0.0, 0.0);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                         placed.text);
    }
}

}  // namespace tlm
