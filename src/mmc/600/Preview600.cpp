// The preview lines of the sheets of MMC 600-609, 6000, 6011 and 6031, from the grid copy
// of the form; 610-616 are laid out by their own range (mmc/610). Each line is made of
// fields filled with blanks for the fixed-pitch font of the preview; a text wider than its
// field is written whole.

#include "mmc/600/Preview600.h"

#include "mmc/610/Mmc610.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"
#include "sheet/SheetCells.h"

#include <cmath>

namespace tlm {

namespace {

const QString kThreeBlanks(3, QLatin1Char(' '));

bool ShownCol(const PreviewPage& p, int c)
{
    return p.grid.ColWidth(c) != 0;
}

// A whole number in plain decimal.
QString Decimal(double value)
{
    return QString::number(std::llround(value));
}

// Ten times the number the text begins with (0 when none): the counts of 606, 608, 609.
QString Tenfold(const QString& text)
{
    return Decimal(10 * CellNumber(text));
}

// "(" + the text right-aligned in width + ")".
QString Tag(const QString& text, int width)
{
    return QStringLiteral("(") + AlignRight(text, width) + QStringLiteral(")");
}

// A label filled to labelWidth, ": " and the value, all filled to width.
QString Item(const QString& label, int labelWidth, const QString& value, int width)
{
    return FillTo(FillTo(label, labelWidth) + QStringLiteral(": ") + value, width);
}

// 600: every shown row in one line, the line written even when empty.
void Entries600(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.pending += QStringLiteral("(") + p.Cell(r, 0) + QStringLiteral(") ") + FillTo(p.Cell(r, 1), 10);
    }
    p.Out(p.pending);
    p.pending.clear();
}

// 601, 6011, 603 and 6031: per shown group column a head line (pilot number, row-2
// caption and value), then every row from 3 on as its caption and the group's cell.
void GroupColumns(PreviewPage& p, int labelWidth, int valueWidth, int perLine)
{
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        if (!ShownCol(p, c))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(1, c), 4) + kThreeBlanks + p.Cell(2, 0) + QStringLiteral(": ")
              + FillTo(p.Cell(2, c), 11) + QStringLiteral(")"));
        p.counter = 1;
        for (int r = 3; r < p.EndRow(); ++r)
            p.Append(FillTo(p.Cell(r, 0), labelWidth) + QStringLiteral(": ") + FillTo(p.Cell(r, c), valueWidth), perLine);
        p.Flush();
    }
}

// 604 and 605: per shown zone column its head line, then the filled members numbered
// from 1.
void ZoneColumns(PreviewPage& p)
{
    for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
        if (!ShownCol(p, c))
            continue;
        p.Out(QStringLiteral("( ") + p.Cell(0, 1) + QStringLiteral(" : ") + p.Cell(1, c) + QStringLiteral(" )"));
        p.counter = 1;
        for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
            const QString member = p.Cell(r, c);
            if (!member.isEmpty())
                p.Append(FillTo(p.Cell(0, 0) + QString::number(p.counter), 8) + QStringLiteral(": ") + FillTo(member, 7),
                         5);
        }
        p.Flush();
    }
}

// 606, 608 and 609: per shown station row its number and ten times its count, seven a
// line; 606 first the system's blocks.
void Counts(PreviewPage& p, int valueCol, bool systemLine)
{
    if (systemLine)
        p.Out(QStringLiteral("( ") + p.form.groupCaption + QStringLiteral(" : ") + Tenfold(p.form.groupText)
              + QStringLiteral(" )"));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Append(PreviewPage::StationLead(p.Cell(r, 1)) + FillTo(Tenfold(p.grid.TextMatrix(r, valueCol)), 5), 7);
    }
    p.Flush();
}

// 6000: the head cell, then every row from 1 on as its label and value, three a line.
void Group6000(PreviewPage& p)
{
    p.Out(QStringLiteral("( ") + AlignRight(p.Cell(0, 1), 4) + QStringLiteral(" )"));
    for (int r = 1; r < p.EndRow(); ++r)
        p.Append(FillTo(p.Cell(r, 0), 13) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 15), 3);
    p.Flush();
}

// ---- 607 ----------------------------------------------------------------------------------

// A value of a time of day: two digits below 10.
QString TwoDigits(double value)
{
    const QString digits = Decimal(value);
    return value >= 10 ? digits : QStringLiteral("0") + digits;
}

// The time of day of hour column a and minute column b; "" without a minute.
QString TimeText(const PreviewPage& p, int r, int a, int b)
{
    const QString minute = p.Cell(r, b);
    if (minute.isEmpty())
        return {};
    const double m = CellNumber(minute);
    if (p.Cell(r, a).isEmpty())
        return m >= 10 ? minute : TwoDigits(m);
    return TwoDigits(CellNumber(p.Cell(r, a))) + QStringLiteral(":") + TwoDigits(m);
}

struct Settings607 {
    PreviewPage& p;
    int r;
    // The caption of column c: its two header rows in the order given, a blank between.
    QString Label(int first, int second, int c) const { return p.Cell(first, c) + QStringLiteral(" ") + p.Cell(second, c); }
    QString Wide(const QString& label, int c) const { return Item(label, 15, p.Cell(r, c), 24); }
    QString Narrow(const QString& label, int c) const { return Item(label, 11, p.Cell(r, c), 20); }
};

void Settings(PreviewPage& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const Settings607 s{p, r};
        p.Out(Tag(p.Cell(r, 1), 4));
        p.Out(s.Wide(s.Label(1, 0, 2), 2) + s.Wide(s.Label(1, 0, 3), 3) + s.Narrow(p.Cell(0, 4), 4)
              + s.Narrow(p.Cell(0, 5), 5));
        p.Out(s.Wide(s.Label(0, 1, 7), 7) + s.Wide(s.Label(1, 0, 8), 8) + s.Narrow(s.Label(1, 0, 9), 9)
              + s.Narrow(s.Label(1, 0, 10), 10));
        p.Out(s.Wide(s.Label(0, 1, 11), 11) + s.Wide(s.Label(0, 1, 12), 12) + s.Narrow(p.Cell(0, 13), 13));
        p.Out(s.Wide(s.Label(1, 0, 14), 14) + FillTo(TimeText(p, r, 15, 16), 24) + s.Narrow(s.Label(1, 0, 17), 17)
              + TimeText(p, r, 18, 19));
        // The columns from 20 on, four a line: two wide, two narrow.
        p.counter = 1;
        for (int c = 20; c < p.grid.Cols(); ++c) {
            if (!ShownCol(p, c))
                continue;
            const QString label = c == 20 ? p.Cell(0, 20) : s.Label(0, 1, c);
            const int place = p.counter % 4;
            p.Append(place == 1 || place == 2 ? s.Wide(label, c) : s.Narrow(label, c), 4);
        }
        p.Flush();
    }
}

}  // namespace

void PrintDataOfMmc_600(PrintPreview& form, std::int16_t& mmc)
{
    PreviewPage p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    Recordset captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    switch (mmc) {
    case 600: Entries600(p); break;
    case 601:
    case 6011: GroupColumns(p, 13, 15, 3); break;
    case 603:
    case 6031: GroupColumns(p, 8, 7, 5); break;
    case 604:
    case 605: ZoneColumns(p); break;
    case 606: Counts(p, 3, true); break;
    case 608:
    case 609: Counts(p, 2, false); break;
    case 607: Settings(p); break;
    case 6000: Group6000(p); break;
    default: PreviewMmc610(p, captions, mmc); break;  // 610-616; nothing for 602, 613, 617-699
    }
    captions.Close();
}

}  // namespace tlm
