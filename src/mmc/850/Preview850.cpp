// The preview formatter of MMC 850-999 and of every MMC no other range's formatter takes:
// lays out the grid copy of the preview as text lines. The pages walk the data rows in
// order and leave out the hidden ones (height 0), except 862, which prints every port row.
// Column widths play no part. Cells are trimmed before use; fields are padded, never cut.
// Only 999 reads tables: the ports of each card from 9991, their device names from
// device_define.

#include "mmc/850/Print850.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "mmc/900/CardSheet.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"
#include "print/PrintPreview.h"

#include <QString>

#include <optional>

namespace tlm {

namespace {

// The working state of one document.
struct Page : PreviewPage {
    using PreviewPage::PreviewPage;

    // Opened before the page is chosen, whatever the MMC, and closed after the page returns.
    // DeviceName moves its current row, so nothing may rely on its position between calls.
    Recordset devices;  // device_define

    // Captions come from grid row 0, so renaming a column on the sheet changes the printed text
    // too.
    QString Title(int c) const { return Cell(0, c); }
};

// The number a text begins with (sign and digits), 0 when it begins with none.
qint64 LeadingNumber(const QString& text)
{
    const QString t = TrimBlanks(text);
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    qint64 n = 0;
    // The bound on n ends the reading after at most 12 significant digits, so n stays below 10^12
    // and can't overflow. The test against 128 is needed because isDigit also accepts digits of
    // other scripts, whose codes don't count from '0'.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && n < 100000000000LL; ++i)
        n = n * 10 + (t[i].unicode() - '0');
    return negative ? -n : n;
}

// The value a cell begins with, "0" in front when it is below 10 (7 gives 07).
QString ZeroFilled(const QString& text)
{
    const qint64 n = LeadingNumber(text);
    // Empty text and text without a leading number give 00, so a caller that wants a blank or a
    // mark for an unset cell must test for it first.
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

// The whole trimmed text has to convert: "12" and "1.5" pass, "12a" and "" don't, although
// LeadingNumber would read 12 from "12a".
bool IsNumericText(const QString& text)
{
    bool ok = false;
    TrimBlanks(text).toDouble(&ok);
    return ok;
}

// ---- 850-862: the status and alarm sheets -------------------------------------------------

void Page850(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // An entry takes 39 characters while its cells fit: 17 for the two joined cells, 2 for the
        // colon and blank, 20 for the value.
        p.Append(FillTo(p.Cell(r, 0) + QStringLiteral(" ") + p.Cell(r, 1), 17) + QStringLiteral(": ")
                     + FillTo(p.Cell(r, 2), 20),
                 2);
    }
    // Entries still waiting in pending after the last row would be lost without this.
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

void Page851(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ")
              + FillTo(p.Title(1), 4) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 14) + p.Title(4)
              + QStringLiteral(": ") + p.Cell(r, 4));
        // Six blanks match the width of the "(nnn) " prefix, so the second line starts under the
        // first caption.
        QString line(6, QLatin1Char(' '));
        for (int c = 2; c < p.grid.Cols(); ++c) {
            // Column 4 already stands at the end of the first line.
            if (c == 4)
                continue;
            const QString label = c <= 3 ? FillTo(p.Title(c), 4) : p.Title(c);
            line += label + QStringLiteral(": ") + FillTo(p.Cell(r, c), 14);
        }
        p.Out(line);
    }
}

void Page852(Page& p)
{
    const QString indent(6, QLatin1Char(' '));
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ");
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c) {
            line += FillTo(p.Title(c), 12) + QStringLiteral(": ");
            // An odd counter puts the field on the left, padded to 15; an even one completes the
            // line and starts an indented one. The counter runs on from row to row, so rows pair
            // their fields alike only while the number of columns after the fixed ones is even.
            if (p.counter % 2 == 1) {
                line += FillTo(p.Cell(r, c), 15);
            } else {
                line += p.Cell(r, c);
                p.Out(line);
                line = indent;
            }
            ++p.counter;
        }
        // After a completed pair the line holds nothing but the indent, and printing it would add
        // a blank line.
        if (line.size() > indent.size())
            p.Out(line);
    }
}

void Page853(Page& p)
{
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        // The number comes from column 1, not column 0. An entry is 15 characters wide: 1 + 4 + 2
        // + 8.
        p.Append(QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(") ") + FillTo(p.Cell(r, 2), 8),
                 6);
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

void Page854(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("( ") + p.Cell(r, 0) + QStringLiteral(" ) ");
        const QString hour = p.Cell(r, 1);
        const QString minute = p.Cell(r, 2);
        // Both cells must be filled, because ZeroFilled would turn an empty one into 00. 7 and 5
        // give 07:05; with either missing only the number in parentheses is printed.
        if (!hour.isEmpty() && !minute.isEmpty())
            line += ZeroFilled(hour) + QStringLiteral(":") + ZeroFilled(minute);
        p.Out(line);
    }
}

// The stamp of columns c to c + 3: month-day hour:minute, or the first cell as it stands
// when it holds no number.
QString Stamp(const Page& p, int r, int c)
{
    const QString first = p.Cell(r, c);
    // The first cell alone decides. Its text is returned without padding and the other three
    // columns are not read.
    if (!IsNumericText(first))
        return first;
    const auto part = [&p, r](int x) {
        const QString cell = p.Cell(r, x);
        return cell.isEmpty() ? QStringLiteral("??") : ZeroFilled(cell);
    };
    return FillTo(part(c) + QStringLiteral("-") + part(c + 1) + QStringLiteral(" ") + part(c + 2)
                      + QStringLiteral(":") + part(c + 3),
                  20);
}

void Page856(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ") + FillTo(p.Title(1), 11)
              + QStringLiteral(": ") + p.Cell(r, 1));
        QString line(6, QLatin1Char(' '));
        // Each group spans four columns, 2 to 5 and 6 to 9, with its caption above the first of
        // them.
        for (const int c : {2, 6})
            line += FillTo(p.Title(c), 10) + QStringLiteral(": ") + Stamp(p, r, c);
        p.Out(line);
    }
}

void Page859(Page& p)
{
    // The choice goes by grid row, not by content, so moving a row on the sheet means changing
    // this list. Less 1, these are the indexes for which Page859 of the print file writes no card
    // name, together with 5, which it skips.
    const auto isVersionRow = [](int r) {
        return r == 1 || r == 2 || r == 6 || r == 7 || r == 11 || r == 12 || r == 16 || r == 17;
    };
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        const QString prefix = (r == 1 || r == 11 || r == 16)
            ? QStringLiteral("(")
            : QStringLiteral("(") + p.Title(0) + p.Cell(r, 0) + QStringLiteral(" ");
        // The padding goes in before the closing parenthesis, so the parentheses line up as long
        // as the text fits in 22 characters.
        QString line = FillTo(prefix + p.Cell(r, 1), 22) + QStringLiteral(") ");
        if (isVersionRow(r))
            line += p.Cell(r, 3);
        else
            line += FillTo(p.Cell(r, 2), 5) + QStringLiteral(" : ") + p.Cell(r, 3);
        p.Out(line);
    }
}

void Page860(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 0), 50) + QStringLiteral(": ") + p.Cell(r, 1));
    }
}

void Page862(Page& p)
{
    // Row 1 supplies the heading instead of a port line, which is why the loop below starts one
    // row after FirstRow(). The two agree only while FirstRow() is 1.
    p.Out(QStringLiteral("( C") + p.form.tenantText + QStringLiteral("-S") + p.form.groupText
          + QStringLiteral(") ") + p.Cell(1, 2) + QStringLiteral(" : ") + p.Cell(1, 3));
    for (int r = p.FirstRow() + 1; r < p.EndRow(); ++r) {
        QString position = p.Cell(r, 1);
        // This works on the text, not on a number: "7" becomes "07", and an empty cell becomes
        // "0".
        if (position.size() < 2)
            position.prepend(QLatin1Char('0'));
        p.Out(FillTo(position + QStringLiteral("-") + p.Cell(r, 2), 7) + QStringLiteral(" : ") + p.Cell(r, 3));
    }
}

// ---- 902, 990, 997, 999: the logs and the card configuration --------------------------------

void Page902(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (p.Shown(r))
            p.Out(FillTo(p.Cell(r, 0), 21) + QStringLiteral(": ") + FillTo(p.Cell(r, 1), 4) + QStringLiteral(" (sec)"));
    }
}

void Page990(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("(") + AlignRight(p.Cell(r, 0), 8) + QStringLiteral(") ");
        // The cells are joined without a separator, so any spacing between them has to be in the
        // values.
        for (int c = p.grid.FixedCols(); c < p.grid.Cols(); ++c)
            line += p.Cell(r, c);
        p.Out(line);
    }
}

void Page997(Page& p)
{
    p.Out(p.GroupTitle());
    const int lastCol = p.grid.Cols() - 1;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(QStringLiteral("(") + AlignRight(p.Cell(r, 0), 3) + QStringLiteral(") ") + p.Title(2)
              + QStringLiteral(": ") + p.Cell(r, 2) + QStringLiteral("  ") + p.Cell(r, 3) + QString(5, QLatin1Char(' '))
              + p.Title(4) + QStringLiteral(": ") + FillTo(p.Cell(r, 4), 30) + p.Title(5) + QStringLiteral(": ")
              + p.Cell(r, 5));
        // The later dump lines are indented by 24, so they line up with this one when the caption
        // has 18 characters: 4 + 18 + 2.
        QString line = QString(4, QLatin1Char(' ')) + p.Title(6) + QStringLiteral(": ");
        // With a last column of 10, the lines hold columns 6 and 7, 8 and 9, then 10 alone. A grid
        // that ends before column 6 gets no dump line at all.
        for (int c = 6; c <= lastCol; c += 2) {
            // An odd last dump column is printed alone.
            line += p.Cell(r, c) + QStringLiteral(" ") + (c + 1 <= lastCol ? p.Cell(r, c + 1) : QString());
            p.Out(line);
            line = QString(24, QLatin1Char(' '));
        }
    }
}

// Name of a device id: the first device_define row with it; the id itself when there is
// none.
QString DeviceName(Recordset& devices, qint64 device)
{
    // A row whose first column yields no number never matches.
    devices.FindFirst([device](const Recordset& r) {
        const std::optional<qint64> id = NumberAt(r, 0);
        return id && *id == device;
    });
    if (devices.NoMatch())
        return QString::number(device);
    return devices.Text(1);
}

void Page999(Page& p)
{
    // The group selector lists the cabinets from 1; nothing chosen is cabinet 0.
    const qint64 chosen = LeadingNumber(p.form.groupText);
    // Choices 2 and 3 give cabinets 1 and 2; 1, a text without a number and anything above 3 fall
    // back to cabinet 0.
    const int cabinet = chosen > 1 && chosen <= 3 ? int(chosen - 1) : 0;
    p.Out(p.GroupTitle());
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(p.Title(0) + QStringLiteral(" : ") + FillTo(p.Cell(r, 0), 14) + p.Title(1) + QStringLiteral(" : ")
              + p.Cell(r, 1));
        // An empty slot keeps its heading line but has no ports to look up.
        if (p.Cell(r, 1).isEmpty())
            continue;
        // The card's own ports, as the print file lists them; the sheet lists the slot by
        // its sheet number, 9991 by the table slot.
        const CardPortRows own = OwnPortRowsOfCard(cabinet, TableSlotOfSheetSlot(gSystemKind, cabinet, r - 1), p.Cell(r, 1));
        if (own.sql.isEmpty())
            continue;
        gSql = own.sql;
        Recordset ports = gCustomerDb.OpenQuery(gSql, own.params);
        if (ports.RecordCount() == 0)
            continue;
        // Both are set afresh for each card: counting from 1 makes the modulo test close a line
        // after the third port, and the single blank is the left margin.
        p.counter = 1;
        p.pending = QStringLiteral(" ");
        for (ports.MoveFirst(); !ports.Eof(); ports.MoveNext()) {
            const std::optional<qint64> device = NumberAt(ports, 1);
            // Skipped before the counter moves on, so ports with a Null device or 255 leave no gap
            // in the line.
            if (!device || *device == 255)
                continue;
            const QString position = ports.IsNull(4) ? QString() : QString::number(ports.Int(4));
            p.pending += QStringLiteral("(") + FillTo(position, 2) + QStringLiteral(") ")
                + FillTo(DeviceName(p.devices, *device), 18);
            if (p.counter % 3 == 0) {
                p.Out(p.pending);
                p.pending = QStringLiteral(" ");
            }
            ++p.counter;
        }
        // A size of 1 is just the margin, left when the printed ports came to a multiple of three
        // or there were none.
        if (p.pending.size() > 1)
            p.Out(p.pending);
        p.pending.clear();
    }
}

}  // namespace

void PrintDataOfMmc_850(PrintPreview& form, std::int16_t& mmc)
{
    Page p(form);
    gSql = QStringLiteral("SELECT * FROM device_define");
    p.devices = gSheetInfoDb.OpenQuery(gSql);

    // An MMC without a case here prints nothing from this function.
    switch (mmc) {
    case 850: Page850(p); break;
    case 851: Page851(p); break;
    case 852: Page852(p); break;
    case 853: Page853(p); break;
    case 854: Page854(p); break;
    case 856: Page856(p); break;
    case 859: Page859(p); break;
    case 860: Page860(p); break;
    case 862: Page862(p); break;
    case 902: Page902(p); break;
    case 990: Page990(p); break;
    case 997: Page997(p); break;
    case 999: Page999(p); break;
    default: break;
    }
    p.devices.Close();
}

}  // namespace tlm
