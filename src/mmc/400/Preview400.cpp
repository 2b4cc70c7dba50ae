// The preview lines of the sheets of MMC 400-437, 4251 and 4261, from the grid copy of the
// form: shown rows only (height not 0), and in most pages shown columns only (width not
// 0). Column titles stand in the last fixed row: row 1 on 403, 406, 410 and 421, whose
// heading has two rows; row 0 on the sheets with one.

#include "mmc/400/Mmc400.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PreviewPage.h"
#include "print/PrintFile.h"

#include <algorithm>

namespace tlm {

namespace {

struct Page : PreviewPage {
    using PreviewPage::PreviewPage;

    Recordset captions;  // the MMC's mmc_text rows

    QString L(int textId) { return GetTextById(captions, textId); }
    // A title as the sheet holds it.
    QString Stored(int r, int c) const { return grid.TextMatrix(r, c); }
    bool ShownCol(int c) const { return grid.ColWidth(c) != 0; }
    int FirstCol() const { return grid.FixedCols(); }
    int EndCol() const { return grid.Cols(); }
    QString RowKey(int r) const { return QStringLiteral("(") + AlignRight(Cell(r, 1), 4) + QStringLiteral(") "); }
    QString PairKey(int r) const
    {
        return QStringLiteral("(") + AlignRight(Cell(r, 1), 4) + QStringLiteral("-") + AlignRight(Cell(r, 2), 4)
            + QStringLiteral(") ");
    }
    // A title of two lines (CR LF between them) on one line, one blank apart.
    QString SplitTitle(int c) const
    {
        QString title = Cell(0, c);
        const int brk = title.indexOf(QStringLiteral("\r\n"));
        return brk < 0 ? title : title.left(brk) + QStringLiteral(" ") + title.mid(brk + 2);
    }
};

const QString kKeyIndent(7, QLatin1Char(' '));
const QString kPairIndent(12, QLatin1Char(' '));

// 400: up to three labelled entries a line, continuation lines under the key.
void LabelledOptions(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = p.RowKey(r);
        int count = 1;
        int index = 4;
        for (int c = p.FirstCol(); c < p.EndCol(); ++c, index += 2) {
            if (!p.ShownCol(c))
                continue;
            line += FillTo(FillTo(p.L(index) + QStringLiteral(" ") + p.L(index + 1), 14) + QStringLiteral(": ")
                               + p.Cell(r, c),
                           26);
            if (count % 3 == 0) {
                p.Out(line);
                line = kKeyIndent;
            }
            ++count;
        }
        if (line.size() > kKeyIndent.size())
            p.Out(line);
    }
}

// One entry a row (key and column 2), n a line over the whole sheet.
void RunningList(Page& p, int width, int n)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r)
        if (p.Shown(r))
            p.Append(p.RowKey(r) + FillTo(p.Cell(r, 2), width), n);
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

// One line a row: the key, then for each shown column its title and value. The titles
// stand in the last fixed row (row 1 under a two-row heading, row 0 under one).
void TitledColumns(Page& p, int width, bool keyFromColumn0 = false)
{
    const int titleRow = std::max(0, p.grid.FixedRows() - 1);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = keyFromColumn0 ? QStringLiteral("(") + AlignRight(p.Cell(r, 0), 4) + QStringLiteral(") ")
                                      : p.RowKey(r);
        for (int c = p.FirstCol(); c < p.EndCol(); ++c) {
            if (!p.ShownCol(c))
                continue;
            const QString title = keyFromColumn0 ? p.Cell(titleRow, c) : p.Stored(titleRow, c);
            line += title + QStringLiteral(": ") + FillTo(p.Cell(r, c), width);
        }
        p.Out(line);
    }
}

void Destinations408(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = QStringLiteral("( ") + p.Cell(0, 1) + QStringLiteral(" : ") + p.Cell(r, 1) + QStringLiteral(" ) ");
        if (gDbVersion < 305) {
            p.Out(line + p.Cell(r, 2));
            continue;
        }
        p.Out(line);
        for (int c = p.FirstCol(); c < p.EndCol(); ++c)
            p.Out(FillTo(QStringLiteral("  ") + p.Cell(0, c), 20) + QStringLiteral(" : ") + p.Cell(r, c));
    }
}

void LineKinds411(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = p.RowKey(r);
        for (int c = p.FirstCol(); c < p.EndCol(); ++c)
            line += p.Stored(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 20);
        p.Out(line);
    }
}

void Options413(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = p.RowKey(r);
        int index = 2;
        for (int c = p.FirstCol(); c < p.EndCol(); ++c, ++index)
            line += FillTo(p.L(index) + QStringLiteral(" ") + p.L(index + 6), index % 2 ? 10 : 15) + QStringLiteral(":")
                  + FillTo(p.Cell(r, c), 7);
        p.Out(line);
    }
}

void Ring416(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(p.RowKey(r) + p.Stored(0, 2) + QStringLiteral(": ") + FillTo(p.Cell(r, 2), 30) + p.Stored(0, 3)
              + QStringLiteral(": ") + p.Cell(r, 3));
    }
}

// 417-419: two rows a line, six blanks apart.
void TwoRowsALine(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.pending += p.RowKey(r);
        for (int c = p.FirstCol(); c < p.EndCol(); ++c)
            p.pending += p.Stored(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 8);
        if (p.counter % 2) {
            p.pending += QString(6, QLatin1Char(' '));
        } else {
            p.Out(p.pending);
            p.pending.clear();
        }
        ++p.counter;
    }
    if (!p.pending.isEmpty())
        p.Out(p.pending);
}

void Tenant420(Page& p)
{
    if (p.grid.Rows() < 2)
        return;
    QString line = QStringLiteral("(") + AlignRight(p.Cell(1, 0), 4) + QStringLiteral(") ");
    for (int c = 1; c <= 7 && c < p.grid.Cols(); ++c)
        line += FillTo(p.Stored(0, c) + QStringLiteral(": ") + p.Cell(1, c), 12);
    p.Out(line);
}

// 425 and 430: the row's key line, then a line for each shown column.
void ColumnLines(Page& p, bool pairKey)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(pairKey ? p.PairKey(r) : QStringLiteral("(") + AlignRight(p.Cell(r, 1), 4) + QStringLiteral(")"));
        for (int c = p.FirstCol(); c < p.EndCol(); ++c)
            if (p.ShownCol(c))
                p.Out(FillTo(QStringLiteral("  ") + p.SplitTitle(c), 20) + QStringLiteral(": ") + p.Cell(r, c));
    }
}

// 426 and 4261: a key line with the group, then entries two a line; the count runs on
// over the rows. Each shown column is titled by its own caption row: the caption rows
// are numbered as the sheet's columns from firstTitle on (426: the destinations' hidden
// type columns keep their numbers, so a destination is not titled by its type).
void GroupEntries(Page& p, int firstTitle)
{
    const QString group = p.L(301) + QStringLiteral(": ") + TrimBlanks(p.form.groupText);
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(p.PairKey(r) + group);
        QString line = kPairIndent;
        int index = firstTitle;
        for (int c = p.FirstCol(); c < p.EndCol(); ++c, ++index) {
            if (!p.ShownCol(c))
                continue;
            line += FillTo(FillTo(p.L(index), 12) + QStringLiteral(": ") + p.Cell(r, c), 36);
            if (p.counter % 2 == 0) {
                p.Out(line);
                line = kPairIndent;
            }
            ++p.counter;
        }
        if (line.size() > kPairIndent.size())
            p.Out(line);
    }
}

void Fields429(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line;
        for (int c = 0; c < p.EndCol(); ++c)
            line += p.Cell(0, c) + QStringLiteral(": ") + FillTo(p.Cell(r, c), c == 2 ? 15 : 6);
        p.Out(line);
    }
}

void FourALine436(Page& p)
{
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        QString line = p.RowKey(r);
        int count = 1;
        for (int c = p.FirstCol(); c < p.EndCol(); ++c) {
            if (!p.ShownCol(c))
                continue;
            line += FillTo(p.Cell(0, c), 12) + QStringLiteral(": ") + FillTo(p.Cell(r, c), 7);
            if (count % 4 == 0) {
                p.Out(line);
                line = kKeyIndent;
            }
            ++count;
        }
        if (line.size() > kKeyIndent.size())
            p.Out(line);
    }
}

// 4251: the key line, then a line for each shown column, titled by the caption pair
// i and i + 24.
void PairedTitles4251(Page& p)
{
    constexpr int kSecondHalf = 24;
    for (int r = p.FirstRow(); r < p.EndRow(); ++r) {
        if (!p.Shown(r))
            continue;
        p.Out(p.PairKey(r));
        int index = 3;
        for (int c = p.FirstCol(); c < p.EndCol(); ++c, ++index)
            if (p.ShownCol(c))
                p.Out(kPairIndent + FillTo(p.L(index) + QStringLiteral(" ") + p.L(index + kSecondHalf), 14)
                      + QStringLiteral(": ") + p.Cell(r, c));
    }
}

}  // namespace

void PrintDataOfMmc_400(PrintPreview& form, std::int16_t& mmc)
{
    Page p(form);
    gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
    p.captions = gSheetInfoDb.OpenQuery(gSql, {int(mmc)});
    switch (mmc) {
    case 400: LabelledOptions(p); break;
    case 401:
    case 402:
    case 414: RunningList(p, 11, 5); break;
    case 415:
    case 428:
    case 435:
    case 437: RunningList(p, 8, 6); break;
    case 434: RunningList(p, 5, 7); break;
    case 404:
    case 405:
    case 412: RunningList(p, 15, 4); break;
    case 403:
    case 406:
    case 410:
    case 421: TitledColumns(p, 8); break;
    case 422: TitledColumns(p, 7); break;
    case 432: TitledColumns(p, 9, true); break;
    case 408: Destinations408(p); break;
    case 411: LineKinds411(p); break;
    case 413: Options413(p); break;
    case 416: Ring416(p); break;
    case 417:
    case 418:
    case 419: TwoRowsALine(p); break;
    case 420: Tenant420(p); break;
    case 425: ColumnLines(p, true); break;
    case 430: ColumnLines(p, false); break;
    case 426: GroupEntries(p, 4); break;
    case 4261: GroupEntries(p, 3); break;
    case 427:
        for (int r = p.FirstRow(); r < p.EndRow(); ++r)
            if (p.Shown(r))
                p.Out(p.PairKey(r) + p.Cell(r, 3));
        break;
    case 429: Fields429(p); break;
    case 436: FourALine436(p); break;
    case 4251: PairedTitles4251(p); break;
    default:
        // 407, 409, 423, 424, 431 and the rest: the page frame alone.
        break;
    }
    p.captions.Close();
}

}  // namespace tlm
