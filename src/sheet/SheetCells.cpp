/*
 * Turns the text of grid cells into numbers, entry indexes and item ids, and handles text that
 * doesn't fit. Two kinds of failure are kept apart. A value that can't be stored is counted,
 * selected and shown in a message while the cell keeps its text, and the caller gets an empty
 * optional. A value refused during editing is overwritten with gOldCellValue and clears
 * gCellValid. Item texts are looked up in gSaveItemRs, which must be open before a coded cell is
 * read.
 */
#include "sheet/SheetCells.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/FlexGrid.h"
#include "platform/LegacyText.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QMessageBox>
#include <QStringList>

#include <cmath>
#include <limits>

namespace tlm {

namespace {

// "%1" the value, "%2" the row, "%3" the column.
constexpr int kTextUnstorableCell = 2545;
// "%1" the value, "%2" the row, "%3" the column, "%4" what the column takes.
constexpr int kTextUnstorableCellAllowed = 2547;
constexpr int kTextSaveTitle = 2011;

// Cells refused so far by ReportUnstorableCell (SaveSheetData tells a failed save once).
int gUnstorableCellReports = 0;

}  // namespace

int UnstorableCellReports()
{
    return gUnstorableCellReports;
}

void ReportUnstorableCell(FlexGrid& grid, int row, int col, const QString& allowed)
{
    const QString label = grid.FixedCols() > 0 ? TrimBlanks(grid.TextMatrix(row, grid.FixedCols() - 1)) : QString();
    ReportUnstorableCellOfRow(grid, row, col, label, allowed);
}

void ReportUnstorableCellOfRow(FlexGrid& grid, int row, int col, const QString& label, const QString& allowed)
{
    // Counted before the message box opens. A caller can compare UnstorableCellReports before and
    // after its work to learn whether a cell was already reported.
    ++gUnstorableCellReports;
    const QString rowName = label.isEmpty() ? QString::number(row) : label;
    QString colName = grid.FixedRows() > 0 ? TrimBlanks(grid.TextMatrix(0, col)) : QString();
    // Headings may be broken over several lines; the breaks become blanks and runs of blanks
    // collapse, so the name fits in a sentence.
    colName.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    colName = colName.simplified();
    if (colName.isEmpty())
        colName = QString::number(col);
    const QString value = TrimBlanks(grid.TextMatrix(row, col));
    grid.Select(row, col);
    // All values go into one arg call, which replaces the markers in a single pass, so a cell text
    // that itself contains "%2" is shown as typed.
    const QString text = allowed.isEmpty()
                             ? GetLangText(kTextUnstorableCell).arg(value, rowName, colName)
                             : GetLangText(kTextUnstorableCellAllowed).arg(value, rowName, colName, allowed);
    ShowMessageBox(QMessageBox::Critical, text, GetLangText(kTextSaveTitle));
}

// ---- The cell of the sheet in front --------------------------------------------------

FlexGrid* ActiveSheetGrid()
{
    frmChild* sheet = ActiveSheet();
    return sheet ? sheet->grdForm : nullptr;
}

double CellNumber(const QString& text)
{
    return ReadLeadingNumber(text);
}

std::int32_t CellWholeNumber(const QString& text)
{
    // A plain run of up to nine digits (most cells) is its own number: read directly.
    if (!text.isEmpty() && text.size() <= 9) {
        // Nine digits reach at most 999999999, so the sum can't overflow 32 bits. Any other
        // character, such as a sign, blank or decimal point, sets -1 and sends the text to the
        // general reading below.
        std::int32_t number = 0;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                number = -1;
                break;
            }
            number = number * 10 + (c.unicode() - u'0');
        }
        if (number >= 0)
            return number;
    }
    const double value = std::nearbyint(CellNumber(text));
    // The limits are tested before the cast, because converting a double outside the 32-bit range
    // to an integer is undefined.
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::optional<int> EntryToStore(FlexGrid& grid, int row, int col, int last)
{
    const std::int32_t shown = CellWholeNumber(grid.TextMatrix(row, col));
    // With last 11, "12" gives entry 11 while "13", "0" and a blank cell are reported. Testing
    // shown < 1 first also keeps shown - 1 from overflowing at the lowest 32-bit number.
    if (shown < 1 || shown - 1 > last) {
        ReportUnstorableCell(grid, row, col);
        return std::nullopt;
    }
    return int(shown - 1);
}

void RefuseCell(FlexGrid& grid, int row, int col)
{
    grid.SetTextMatrix(row, col, gOldCellValue);
    gCellValid = false;
}

void AskTruncation(FlexGrid& grid, int row, int col, int limit)
{
    const QString text = grid.TextMatrix(row, col);
    if (CharacterCount(text) <= limit)
        return;
    const QString prompt = GetLangText(2392) + QStringLiteral(" (%1) ").arg(limit)
                           + GetLangText(2393) + QStringLiteral("\r\n") + GetLangText(2394);
    const int answer = ShowMessageBox(QMessageBox::Question, prompt, QString(),
                                      QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        grid.SetTextMatrix(row, col, FirstCharacters(text, limit));
    else
        RefuseCell(grid, row, col);
}

QString RangePrompt(qint64 minimum, qint64 maximum)
{
    return GetLangText(2025) + QLatin1Char(' ') + QString::number(minimum) + QLatin1Char(' ') + GetLangText(2026)
           + QLatin1Char(' ') + QString::number(maximum) + GetLangText(2027);
}

void CheckValueRange(std::int16_t minimum, std::int32_t maximum, std::int32_t value)
{
    if (std::int32_t(minimum) <= value && value <= maximum)
        return;
    ShowMessageBox(QMessageBox::Critical, RangePrompt(minimum, maximum), GetLangText(2028), QMessageBox::Ok);
    // The value arrives without its position, so the grid's current cell must still be the one it
    // was read from.
    if (FlexGrid* grid = ActiveSheetGrid())
        RefuseCell(*grid, grid->Row(), grid->Col());
    else
        gCellValid = false;
}

Recordset OpenItemRows(std::int16_t mmc)
{
    return gSheetInfoDb.OpenTable(gItemTable, QStringLiteral("mmc_no = ?"), {qlonglong(mmc)});
}

QString ItemList(Recordset& items, int first, int last)
{
    // Each id adds one entry even when its text is empty, so position n in the list stays id first
    // + n.
    QStringList entries;
    for (int id = first; id <= last; ++id)
        entries << GetTextById(items, id);
    return entries.join(QLatin1Char('|'));
}

std::optional<int> ItemIdOfText(const QString& text, int first, int last)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty() || !gSaveItemRs.IsOpen())
        return std::nullopt;
    // A successful search leaves gSaveItemRs on the matching row, and the id is read from there
    // afterwards; the recordset's position therefore changes for other users.
    const bool found = gSaveItemRs.FindFirst([&trimmed, first, last](const Recordset& r) {
        const std::optional<qint64> id = NumberAt(r, 1);
        const QVariant value = r.Value(QStringLiteral("text"));
        return id && *id >= first && *id <= last && value.isValid() && !value.isNull()
            && TrimBlanks(value.toString()).compare(trimmed, Qt::CaseInsensitive) == 0 && CurrentRowApplies(r);
    });
    if (!found)
        return std::nullopt;
    return int(*NumberAt(gSaveItemRs, 1));
}

// Callers must tell three results apart: an id, kBlankCodedCell (-1) for nothing entered, and an
// empty optional for a text already reported to the user.
std::optional<int> CodedCellId(FlexGrid& grid, int row, int col, int first, int last)
{
    if (row < 0 || row >= grid.Rows() || col < 0 || col >= grid.Cols())
        return kBlankCodedCell;
    const QString text = TrimBlanks(grid.TextMatrix(row, col));
    if (text.isEmpty())
        return kBlankCodedCell;
    if (const std::optional<int> id = ItemIdOfText(text, first, last))
        return id;
    ReportUnstorableCell(grid, row, col);
    return std::nullopt;
}

}  // namespace tlm
