#include "sheet/SheetLayout.h"

#include "core/GroupBases.h"
#include "core/PlanRows.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCombos.h"
#include "sheet/ReferenceStamp.h"
#include "sheet/SheetDispatch.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <map>
#include <optional>

namespace tlm {

namespace {

// Positions of the sheet_draw columns read by position.
constexpr int kComboFlags = 1;
constexpr int kFixedCols = 2;
constexpr int kFixedRows = 3;
constexpr int kCols = 4;
constexpr int kRows = 5;
constexpr int kColWidth = 6;
constexpr int kRowHeight = 7;
constexpr int kMergeFlag = 8;
// The width the selector strip gives the group caption (frmChild's layout).
constexpr int kGroupCaptionTwips = 1140;
constexpr int kColWidth0 = 10;   // col_width_0 .. col_width_20
constexpr int kLastOwnWidth = 20;
constexpr int kRowHeight0 = 31;  // row_height_0 .. row_height_4
constexpr int kLastOwnHeight = 4;

// Number of the first LineType column holding a device type.
constexpr int kFirstLineType = 2;

// The digit a flag character stands for: 1-9 set; 0, a blank, a letter, a character past
// the end of the text (or of a Null text) are all 0.
int FlagValue(const QString& text, int position)
{
    if (position < 1 || position > text.size())
        return 0;
    const QChar c = text.at(position - 1);
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return 0;
    return c.unicode() - '0';
}

// Finds the first row of the MMC (column mmc_no) that applies, in table order.
bool FindApplicableRow(Recordset& rs, int mmc)
{
    if (!rs.IsOpen() || rs.IsEmpty())
        return false;
    const auto sameMmc = [mmc](const Recordset& row) {
        return !row.IsNull(QStringLiteral("mmc_no")) && row.Int(QStringLiteral("mmc_no"), -1) == mmc;
    };
    for (bool found = rs.FindFirst(sameMmc); found; found = rs.FindNext(sameMmc)) {
        if (CurrentRowApplies(rs))
            return true;
    }
    return false;
}

bool IsOneOf(int mmc, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), mmc) != list.end();
}

// The MMCs whose set-up FillSheetCombos runs when a sheet is laid out the first time.
bool HasSheetCombos(int mmc)
{
    return IsOneOf(mmc, {105,  117,  118,  210,  304,  314,  324,  426,  433,  501,  506,
                         510,  512,  606,  614,  701,  709,  712,  716,  722,  723,  724,
                         732,  802,  803,  807,  810,  816,  823,  829,  833,  847,  849,
                         852,  853,  862,  997,  999,  1081, 3041, 3141, 4261, 4331, 7091,
                         7092, 8071, 8321, 8351, 8450, 8451, 8455, 8480}) ||
           (mmc >= 8370 && mmc <= 8375);
}

// The geometry of one sheet_draw row.
struct DrawRow {
    QString comboFlags;
    int fixedCols = 0;
    int fixedRows = 0;
    int cols = 0;
    int rows = 0;
    std::optional<int> colWidth;
    std::optional<int> rowHeight;
    QString mergeFlag;
    QString mergePattern;
    std::optional<int> ownWidth[kLastOwnWidth + 1];
    std::optional<int> ownHeight[kLastOwnHeight + 1];
};

DrawRow ReadDrawRow(const Recordset& rs)
{
    DrawRow row;
    row.comboFlags = rs.Text(kComboFlags);
    row.fixedCols = NumberAt(rs, kFixedCols).value_or(0);
    row.fixedRows = NumberAt(rs, kFixedRows).value_or(0);
    row.cols = NumberAt(rs, kCols).value_or(row.fixedCols);
    row.rows = NumberAt(rs, kRows).value_or(row.fixedRows);
    row.colWidth = NumberAt(rs, kColWidth);
    row.rowHeight = NumberAt(rs, kRowHeight);
    row.mergeFlag = rs.Text(kMergeFlag);
    row.mergePattern = rs.Text(QStringLiteral("MergeCells"));
    for (int c = 0; c <= kLastOwnWidth; ++c)
        row.ownWidth[c] = NumberAt(rs, kColWidth0 + c);
    for (int r = 0; r <= kLastOwnHeight; ++r)
        row.ownHeight[r] = NumberAt(rs, kRowHeight0 + r);
    return row;
}

// What a header text id of an MMC's mmc_text rows resolves to: a language text number, or
// (32767) the row's own text.
struct HeaderText {
    std::int16_t langId = 0;
    QString own;
};

// The layout of one MMC as the reference database gives it under the current country,
// system kind and version.
struct MmcLayout {
    bool drawRead = false;
    std::optional<DrawRow> draw;  // nothing: no applicable layout row
    QHash<int, HeaderText> texts;  // by text id, those resolved so far
};

// The layouts of the MMCs laid out before. Every sheet opening lays its grid out again from
// the same reference rows; they are read once while the stamp holds, and any change drops
// them all. Language texts are looked up at each use.
class LayoutMemo {
public:
    static MmcLayout& Of(int mmc)
    {
        static LayoutMemo memo;
        if (!memo.m_stamp.Holds())
            memo.m_layouts.clear();
        return memo.m_layouts[mmc];
    }

private:
    ReferenceStamp m_stamp;
    std::map<int, MmcLayout> m_layouts;  // nodes stay where they are while others are added
};

// Header texts of one MMC: T(i), the joined form T(i, j) and the layout's own P(i), as
// GetMmcText gives them from the MMC's mmc_text rows (read when a text is first needed).
class HeaderTexts {
public:
    HeaderTexts(int mmc, MmcLayout& layout) : m_mmc(mmc), m_known(layout.texts) {}
    QString T(int index) { return Fetch(index, false, 0); }
    QString T(int first, int second) { return Fetch(first, true, second); }
    QString P(int index) { return T(index) + QStringLiteral("\r\n") + T(index + 1); }

private:
    QString Fetch(int first, bool join, int second)
    {
        if (!InRange(first) || (join && !InRange(second)))
            return {};
        const QString text = TextOf(first);
        if (!join)
            return text;
        return text + QLatin1Char('\n') + QLatin1Char('\r') + TextOf(second);
    }
    QString TextOf(int textId)
    {
        auto known = m_known.constFind(textId);
        if (known == m_known.cend()) {
            if (!m_rows.IsOpen()) {
                gSql = QStringLiteral("SELECT * FROM mmc_text WHERE mmc_no = ?");
                m_rows = gSheetInfoDb.OpenQuery(gSql, {m_mmc});
            }
            HeaderText text;
            text.langId = GetValueById(m_rows, textId);
            if (text.langId == kOwnText)
                text.own = GetTextById(m_rows, textId);
            known = m_known.insert(textId, text);
        }
        return known->langId == kOwnText ? known->own : GetLangText(known->langId);
    }
    static bool InRange(int index) { return index >= -32768 && index <= 32767; }
    static constexpr std::int16_t kOwnText = 32767;

    int m_mmc;
    QHash<int, HeaderText>& m_known;
    Recordset m_rows;
};

// The MMC's layout row; nothing (with the missing-layout message) when the MMC has no
// applicable layout row.
std::optional<DrawRow> ApplicableDrawRow(int mmc, MmcLayout& layout)
{
    if (!layout.drawRead) {
        // Only the rows that can match: the MMC's own whole-number rows and every row whose
        // number is stored in another form (those are compared below as before); table order.
        gSql = QStringLiteral("SELECT * FROM sheet_draw WHERE mmc_no = ? "
                              "OR typeof(mmc_no) NOT IN ('integer', 'null') ORDER BY rowid");
        Recordset drawRs = gSheetInfoDb.OpenQuery(gSql, {mmc});
        layout.draw = FindApplicableRow(drawRs, mmc) ? std::optional<DrawRow>(ReadDrawRow(drawRs)) : std::nullopt;
        layout.drawRead = true;
    }
    return layout.draw;
}

// The MMC's layout row, as ApplicableDrawRow, with the missing-layout message when it has
// none.
std::optional<DrawRow> OpenLayout(int mmc, MmcLayout& layout)
{
    std::optional<DrawRow> row = ApplicableDrawRow(mmc, layout);
    if (!row)
        LangMessageBox(QMessageBox::Information, 2340, 2341);
    return row;
}

// The grid's size, in the order fixed columns, fixed rows, columns, rows.
void SizeGrid(FlexGrid& grid, const DrawRow& row)
{
    grid.SetFixedCols(row.fixedCols);
    grid.SetFixedRows(row.fixedRows);
    grid.SetCols(row.cols);
    grid.SetRows(row.rows);
}

// Merging, only when the row's merge flag is set.
void MergeGrid(FlexGrid& grid, const DrawRow& row)
{
    if (FlagValue(row.mergeFlag, 1) == 0)
        return;
    const QString& pattern = row.mergePattern;
    grid.SetMergeCells(FlagValue(pattern, 1));
    const int cols = grid.Cols();
    for (int c = 0; c < cols; ++c)
        grid.SetMergeCol(c, FlagValue(pattern, c + 2) != 0);
    for (int r = 0; r < grid.Rows(); ++r)
        grid.SetMergeRow(r, FlagValue(pattern, cols + r + 2) != 0);
}

// The general rule: the column titles of the fixed rows first, then the row titles of the
// data rows, one running index over all of them.
void WriteGeneralHeaders(FlexGrid& grid, HeaderTexts& texts)
{
    int k = 0;
    for (int r = 0; r < grid.Rows(); ++r) {
        const int lastCol = r < grid.FixedRows() ? grid.Cols() : grid.FixedCols();
        for (int c = 0; c < lastCol; ++c)
            grid.SetTextMatrix(r, c, texts.T(k++));
    }
}

// Headers of 733 and 734: the fixed rows with a running index, some cells joining the
// texts of both title rows of their column.
void WriteJoinedFixedRows(FlexGrid& grid, HeaderTexts& texts, int mmc)
{
    const int cols = grid.Cols();
    int k = 0;
    for (int r = 0; r < grid.FixedRows(); ++r) {
        for (int c = 0; c < cols; ++c, ++k) {
            QString text;
            if (mmc == 733) {
                if (k == 1 || k == 8 || (k >= 21 && k <= 25))
                    text = texts.T(k, k + cols);
                else if (k == 27 || k == 34 || (k >= 47 && k <= 51))
                    text = texts.T(k - cols, k);
                else
                    text = texts.T(k);
            } else {
                if (k == 0)
                    text = texts.T(0, cols);
                else if (k == 6)
                    text = texts.T(6 - cols, 6);
                else
                    text = texts.T(k);
            }
            grid.SetTextMatrix(r, c, text);
        }
    }
}

// Header texts of a first layout: the MMC's own header layout, or the general rule.
void WriteHeaders(FlexGrid& grid, HeaderTexts& texts, int mmc)
{
    const int cols = grid.Cols();
    if (IsOneOf(mmc, {110, 300, 400, 425, 430, 502, 503, 831, 1101}) ||
        (mmc == 615 && gDbVersion >= 200)) {
        for (int c = 0; c < cols; ++c)
            grid.SetTextMatrix(0, c, texts.P(2 * c));
        if (mmc == 615)
            grid.SetTextMatrix(1, 0, texts.T(2 * cols));
        return;
    }
    if (IsOneOf(mmc, {112, 114, 409, 607, 997})) {
        for (int r = 0; r <= 1; ++r) {
            for (int c = 0; c < cols; ++c)
                grid.SetTextMatrix(r, c, texts.T(2 * c + r));
        }
        if (mmc == 997) {
            // One label per block of sixteen values: "00 ~ 0F" to "F0 ~ FF".
            for (int block = 0; block < 16; ++block) {
                const int first = block * 16;
                grid.SetTextMatrix(1, 6 + block,
                                   QStringLiteral("%1 ~ %2")
                                       .arg(first, 2, 16, QLatin1Char('0'))
                                       .arg(first + 15, 2, 16, QLatin1Char('0'))
                                       .toUpper());
            }
        }
        return;
    }
    if (mmc == 413 || mmc == 415 || mmc == 4251) {
        if (mmc == 4251) {
            grid.SetMergeCells(FlexGrid::MergeFixedOnly);
            grid.SetMergeRow(0, true);
        }
        // The port column's title, where the MMC's rows give one; else the cell is left.
        if (const QString port = texts.T(0); !port.isEmpty())
            grid.SetTextMatrix(0, 0, port);
        grid.SetTextMatrix(0, 1, texts.T(1));
        if (mmc == 4251)
            grid.SetTextMatrix(0, 2, texts.T(2));
        for (int c = grid.FixedCols(); c < cols; ++c)
            grid.SetTextMatrix(0, c, texts.T(c, c + cols));
        return;
    }
    if (mmc == 804) {
        for (int c = 0; c < cols; ++c)
            grid.SetTextMatrix(0, c, texts.T(c, c + cols));
        return;
    }
    if (mmc == 733 || mmc == 734) {
        WriteJoinedFixedRows(grid, texts, mmc);
        return;
    }
    WriteGeneralHeaders(grid, texts);
}

// Widths and alignment of the columns, heights of the rows.
void SizeColumnsAndRows(FlexGrid& grid, const DrawRow& row, int mmc)
{
    for (int c = 0; c < grid.Cols(); ++c) {
        const std::optional<int> width =
            c <= kLastOwnWidth && row.ownWidth[c] ? row.ownWidth[c] : row.colWidth;
        if (width)
            grid.SetColWidth(c, *width);
        grid.SetColAlignment(c, FlexGrid::AlignCenterCenter);
    }
    for (int r = 0; r < grid.FixedRows(); ++r) {
        grid.SetRowHeightMin(mmc == 601 || mmc == 603 ? 0 : 350);
        const std::optional<int> height =
            r <= kLastOwnHeight && row.ownHeight[r] ? row.ownHeight[r] : row.rowHeight;
        if (height)
            grid.SetRowHeight(r, *height);
    }
    if (row.rowHeight) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            grid.SetRowHeight(r, *row.rowHeight);
    }
}

// The group selector's caption widened to its text (never below the width the strip
// gives it), the group choice and the title moving right by as much, so a long caption
// ("System Speed Dial") shows whole.
void FitGroupCaption(frmChild& sheet)
{
    QLabel& caption = *sheet.lblGroup;
    const int least = sheet.TwipsToPixels(kGroupCaptionTwips);
    const int needed = caption.fontMetrics().horizontalAdvance(caption.text()) + sheet.TwipsToPixels(60);
    const int shift = std::max(least, needed) - caption.width();
    if (shift == 0)
        return;
    caption.resize(caption.width() + shift, caption.height());
    sheet.cboGroup->move(sheet.cboGroup->x() + shift, sheet.cboGroup->y());
    sheet.lblTitle->move(sheet.lblTitle->x() + shift, sheet.lblTitle->y());
}

// The tenant and group selectors with their captions.
void SetUpSelectors(frmChild& sheet, const DrawRow& row, HeaderTexts& texts, int mmc)
{
    const int kind = gSystemKind;
    const QSignalBlocker tenantBlock(sheet.cboTenant);
    const QSignalBlocker groupBlock(sheet.cboGroup);
    sheet.cboTenant->clear();
    sheet.cboGroup->clear();

    const auto addNumbers = [&sheet](int last) {
        for (int n = 1; n <= last; ++n)
            sheet.cboTenant->addItem(QString::number(n));
    };
    if (FlagValue(row.comboFlags, 1) == 0) {
        sheet.lblTenant->hide();
        sheet.cboTenant->hide();
    } else {
        sheet.lblTenant->setText(texts.T(300));
        sheet.lblTenant->show();
        sheet.cboTenant->show();
        if (mmc == 701) {
            addNumbers(kind == 17 || kind == 18 ? 4 : (kind >= 19 && kind <= 29 ? 10 : 30));
            sheet.cboTenant->addItem(GetLangText(8612));  // the entry for all of them
        } else if (mmc == 324 || mmc == 862) {
            addNumbers(kind >= 34 && kind <= 37 ? 3 : 1);
        } else if (mmc == 803) {
            addNumbers((kind >= 5 && kind <= 8) || (kind >= 34 && kind <= 37) ? 3 : 2);
        } else {
            addNumbers(2);
        }
        sheet.cboTenant->setCurrentIndex(sheet.cboTenant->findText(QStringLiteral("1")));
    }
    // The system kinds without a tenant choice keep the entries but hide the selector.
    bool hideAgain = false;
    if (mmc == 324 || mmc == 862)
        hideAgain = kind >= 9 && kind <= 16;
    else if (mmc != 701)
        hideAgain = kind >= 9 && kind <= 29;

    if (FlagValue(row.comboFlags, 2) == 0) {
        sheet.lblGroup->hide();
        sheet.cboGroup->hide();
    } else {
        sheet.lblGroup->setText(texts.T(301));
        FitGroupCaption(sheet);
        sheet.lblGroup->show();
        sheet.cboGroup->show();
    }
    if (hideAgain) {
        sheet.lblTenant->hide();
        sheet.cboTenant->hide();
    }
}

// Lays the grid out from the open layout row and header rows: size, merging, header
// texts, widths and heights. With ownHeaders the MMC's own header layout applies, else
// the general rule.
void LayOutGrid(FlexGrid& grid, const DrawRow& row, HeaderTexts& texts, int mmc, bool ownHeaders)
{
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    SizeGrid(grid, row);
    MergeGrid(grid, row);
    if (ownHeaders)
        WriteHeaders(grid, texts, mmc);
    else
        WriteGeneralHeaders(grid, texts);
    SizeColumnsAndRows(grid, row, mmc);
    grid.SetRedraw(redraw);
}

// The sheet's selectors and combo lists filled with its grid's view told once, when they are
// done, not per cell.
void FillCombosWithoutRedraw(frmChild& sheet, std::int16_t& mmc, std::int16_t& tenantIndex,
                             std::int16_t& groupIndex)
{
    const QPointer<FlexGrid> grid = sheet.grdForm;
    const bool redraw = grid && grid->Redraw();
    if (grid)
        grid->SetRedraw(false);
    FillSheetCombos(mmc, tenantIndex, groupIndex);
    if (grid)
        grid->SetRedraw(redraw);
}

QString GroupTable()
{
    return gSystemKind == 17 || gSystemKind == 18 ? QStringLiteral("6011")
                                                  : QStringLiteral("601");
}

}  // namespace

std::optional<int> LayoutColumns(int mmc)
{
    const std::optional<DrawRow> row = ApplicableDrawRow(mmc, LayoutMemo::Of(mmc));
    if (!row)
        return std::nullopt;
    return row->cols;
}

void DrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    // The sub-tables of the wireless sheet 845, picked by the group.
    if (mmc == 845) {
        mmc = groupIndex == 0 ? 8450 : 8451;
        sheet->txtTemp->setText(QString::number(mmc));
    }

    MmcLayout& layout = LayoutMemo::Of(mmc);
    const std::optional<DrawRow> row = OpenLayout(mmc, layout);
    if (!row)
        return;
    {
        // The grid's view is told of the layout and the set-up together, once.
        const QPointer<FlexGrid> grid = sheet->grdForm;
        const bool redraw = grid->Redraw();
        grid->SetRedraw(false);
        {
            HeaderTexts texts(mmc, layout);
            SetUpSelectors(*sheet, *row, texts, mmc);
            LayOutGrid(*grid, *row, texts, mmc, true);
        }
        if (HasSheetCombos(mmc))
            FillCombosWithoutRedraw(*sheet, mmc, tenantIndex, groupIndex);
        if (grid)
            grid->SetRedraw(redraw);
    }
    if (mmc != 803)
        LoadSheetData(mmc, tenantIndex, groupIndex);
}

void RedrawSheetLayout(std::int16_t& mmc, std::int16_t& tenantIndex, std::int16_t& groupIndex)
{
    const StationNumberScope stationNumbers;
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    MmcLayout& layout = LayoutMemo::Of(mmc);
    const std::optional<DrawRow> row = OpenLayout(mmc, layout);
    if (!row)
        return;
    // The grid's view is told of the layout, the set-up and the load together, once.
    const QPointer<FlexGrid> grid = sheet->grdForm;
    const bool redraw = grid->Redraw();
    grid->SetRedraw(false);
    {
        HeaderTexts texts(mmc, layout);
        LayOutGrid(*grid, *row, texts, mmc, false);
    }
    if (mmc != 1081 && mmc != 1082)
        FillCombosWithoutRedraw(*sheet, mmc, tenantIndex, groupIndex);
    frmChild* front = ActiveSheet();
    if (grid && front && front->grdForm == grid) {
        LoadLaidOutSheetData(mmc, tenantIndex, groupIndex, redraw);
    } else {
        // The set-up closed or replaced the sheet: the one in front loads as it is.
        if (grid)
            grid->SetRedraw(redraw);
        LoadSheetData(mmc, tenantIndex, groupIndex);
    }
    if (grid)
        grid->SetRedraw(redraw);
}

void FillRowsByLineType(std::int16_t& mmc, std::int16_t& tenantIndex)
{
    frmChild* sheet = ActiveSheet();
    if (!sheet || !sheet->grdForm)
        return;
    FlexGrid& grid = *sheet->grdForm;

    gSql = QStringLiteral("SELECT * FROM LineType ");
    Recordset lineTypes = gSheetInfoDb.OpenQuery(gSql);
    const bool found = FindApplicableRow(lineTypes, mmc);

    grid.Clear(FlexGrid::ClearScrollable, FlexGrid::ClearEverything);
    int running = grid.FixedRows();

    const QString numberColumn = QStringLiteral("tenant%1_no").arg(int(tenantIndex) + 1);
    const QVector<PlanRow>& planRows = StationPlanRows();
    const std::optional<int> basePort = StationGroupBase(gSystemKind);
    const int typeCount =
        found ? std::clamp(int(NumberAt(lineTypes, 1).value_or(0)), 0,
                           std::max(0, lineTypes.FieldCount() - kFirstLineType))
              : 0;

    for (int k = 0; k < typeCount; ++k) {
        const std::optional<int> type = NumberAt(lineTypes, kFirstLineType + k);
        if (!type)
            continue;
        int device = *type;
        if (gSystemKind == 21) {
            if (device == 39)
                continue;
            if (device == 53)
                device = 39;
        }
        // The ports of the device that have a number in the tenant, in table order.
        const QVector<const PlanRow*> ports = StationPlanRowsOfDevice(planRows, device, tenantIndex);
        if (ports.isEmpty())
            continue;
        grid.SetRows(running + int(ports.size()));
        for (const PlanRow* row : ports) {
            const std::optional<int> port = NumberFromValue(row->port);
            if (mmc == 741 && port && basePort && *port >= *basePort) {
                // A pilot port of a group of type 4 has no row of its own.
                gSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ? AND grp_no = ?")
                           .arg(Database::QuoteIdentifier(GroupTable()));
                Recordset group = gCustomerDb.OpenQuery(gSql, {int(tenantIndex), *port - *basePort});
                const bool typeFour = group.IsOpen() && !group.IsEmpty() && NumberAt(group, 2) == 4;
                group.Close();
                if (typeFour)
                    continue;
            }
            grid.SetTextMatrix(running, 0, port ? QString::number(*port) : QString());
            grid.SetTextMatrix(running, 1, TrimBlanks(PlanRowText(row->numbers[tenantIndex])));
            if (mmc == 606)
                grid.SetTextMatrix(running, 2, PlanRowText(row->device));
            ++running;
        }
    }

    if (mmc == 735 && basePort) {
        // The pilots of the tenant's groups of type 3 follow the line-type rows.
        gSql = QStringLiteral("SELECT * FROM \"724\" ");
        Recordset plan = gCustomerDb.OpenQuery(gSql);
        gSql = QStringLiteral("SELECT * FROM %1 WHERE tenant_no = ? AND type = 3")
                   .arg(Database::QuoteIdentifier(GroupTable()));
        Recordset groups = gCustomerDb.OpenQuery(gSql, {int(tenantIndex)});
        if (groups.IsOpen() && !groups.IsEmpty()) {
            grid.SetRows(running + groups.RecordCount());
            for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
                const int pilot = *basePort + NumberAt(groups, 1).value_or(0);
                QString number;
                if (plan.IsOpen() &&
                    plan.FindFirstKey(FirstColumnNumber, pilot))
                    number = TrimBlanks(plan.Text(numberColumn));
                grid.SetTextMatrix(running, 0, QString::number(pilot));
                grid.SetTextMatrix(running, 1, number);
                ++running;
            }
        }
        groups.Close();
        plan.Close();
    }

    grid.SetRows(running);

    if (mmc == 303) {
        // The sheet keeps the row count only.
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            grid.SetTextMatrix(r, 0, QString());
            grid.SetTextMatrix(r, 1, QString());
        }
    }
    if (mmc == 849) {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            const QString port = grid.TextMatrix(r, 0).trimmed();
            if (FlexGrid::IsNumberText(port) && port.toDouble() == 0) {
                grid.SetTextMatrix(r, 1, QStringLiteral("DUZ"));
                break;
            }
        }
    }
    lineTypes.Close();
    gLoadRow = grid.Rows();
}

QString GetMmcText(Recordset& rows, std::int16_t index, bool join, std::int16_t secondIndex)
{
    const auto textOf = [&rows](int textId) {
        const std::int16_t langId = GetValueById(rows, textId);
        return langId == 32767 ? GetTextById(rows, textId) : GetLangText(langId);
    };
    const QString first = textOf(index);
    if (!join)
        return first;
    return first + QLatin1Char('\n') + QLatin1Char('\r') + textOf(secondIndex);
}

}  // namespace tlm
