// The print preview: the formatter dispatch, the page frame, the range selection on a
// copy of the sheet, and the preview window on a sheet of the test's own.

#include "sheet/SheetWindowFixture.h"
#include "support/GuiHelpers.h"
#include "support/AppFixture.h"

#include "mmc/100/Mmc100.h"
#include "mmc/300/Mmc300.h"
#include "mmc/720/Print720.h"
#include "mmc/740/Mmc740.h"
#include "mmc/830/Mmc830.h"
#include "mmc/850/Print850.h"
#include "print/PrintPreview.h"
#include "print/frmPrint.h"
#include "print/frmSelect.h"
#include "sheet/frmChild.h"
#include "core/mduStartUp.h"

#include <QAction>
#include <QDate>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace tlm::test {
namespace {

using Formatter = PrintPreview::Formatter;

TEST(PreviewDispatchTest, FormatterOfEachMmcFollowsTheRowOrder)
{
    struct Case {
        int mmc;
        Formatter formatter;
    };
    const Case cases[] = {
        {106, &PrintDataOfMmc_100}, {433, &PrintDataOfMmc_300},  {3041, &PrintDataOfMmc_300}, {8455, &PrintDataOfMmc_830}, {8362, &PrintDataOfMmc_830},
        {720, &PrintDataOfMmc_720}, {739, &PrintDataOfMmc_720}, {7261, &PrintDataOfMmc_720},
        {740, &PrintDataOfMmc_740}, {799, &PrintDataOfMmc_740}, {7511, &PrintDataOfMmc_850}, {849, &PrintDataOfMmc_830},
        {850, &PrintDataOfMmc_850}, {900, &PrintDataOfMmc_850}, {990, &PrintDataOfMmc_850},
        {997, &PrintDataOfMmc_850}, {999, &PrintDataOfMmc_850}, {8511, &PrintDataOfMmc_850},
        {9901, &PrintDataOfMmc_850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        EXPECT_EQ(PrintPreview::FormatterOf(c.mmc), c.formatter);
    }
}

TEST(PreviewFrameTest, FooterIsTheDateThenThePageNumberAtTheRight)
{
    const QString footer = PrintPreview::PageFooter(QDate(2004, 3, 5));
    EXPECT_EQ(footer, QStringLiteral("05-Mar-04|| Page %d "));
    const PreviewDocument::Parts parts = PreviewDocument::SplitParts(footer, 3);
    EXPECT_EQ(parts.left, QStringLiteral("05-Mar-04"));
    EXPECT_EQ(parts.centre, QString());
    EXPECT_EQ(parts.right, QStringLiteral("Page 3 "));
}

TEST(PreviewFrameTest, HeaderCarriesTheTenantOnlyWhenItsSelectorIsEnabled)
{
    PrintPreview form;
    form.sheetCaption = QStringLiteral("MMC 100 : STATION");
    form.tenantCaption = QStringLiteral(" Tenant ");
    form.tenantText = QStringLiteral("1 ");
    form.tenantEnabled = false;
    EXPECT_EQ(form.PageHeader(), QStringLiteral("MMC 100 : STATION"));
    form.tenantEnabled = true;
    EXPECT_EQ(form.PageHeader(), QStringLiteral("MMC 100 : STATION|| Tenant1"));
    const PreviewDocument::Parts parts = PreviewDocument::SplitParts(form.PageHeader(), 1);
    EXPECT_EQ(parts.left, QStringLiteral("MMC 100 : STATION"));
    EXPECT_EQ(parts.centre, QString());
    EXPECT_EQ(parts.right, QStringLiteral("Tenant1"));
}

TEST(PreviewFrameTest, PageHoldsTheWidestFormatterLine)
{
    // The formatters' widest lines are 89 characters; the preview page is A4 portrait with
    // its narrower margins at the sides.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    SetPreviewPageMargins(printer);
    const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    EXPECT_LT(margins.left(), margins.top());
    EXPECT_GE(PreviewDocument().CharsPerLine(printer), 89);
}

// ---- Range selection on a grid copy ------------------------------------------------------

// A copy of 1 fixed row and column: cell (0, c) = "h<c>", cell (r, 0) = "a<r>", cell (r, 1)
// = the texts given for the data rows, cell (1, c) = "k<c>" further right.
void MakeCopy(FlexGrid& grid, const QStringList& keys, int cols = 4)
{
    grid.SetRowHeightMin(0);
    grid.SetColWidthMin(0);
    grid.SetRows(int(keys.size()) + 1);
    grid.SetCols(cols);
    grid.SetFixedRows(1);
    grid.SetFixedCols(1);
    for (int c = 0; c < cols; ++c)
        grid.SetTextMatrix(0, c, QStringLiteral("h%1").arg(c));
    for (int r = 1; r <= keys.size(); ++r) {
        grid.SetTextMatrix(r, 0, QStringLiteral("a%1").arg(r));
        grid.SetTextMatrix(r, 1, keys.at(r - 1));
    }
    for (int c = 2; c < cols; ++c)
        grid.SetTextMatrix(1, c, QStringLiteral("k%1").arg(c));
}

TEST(RangeSelectionTest, KeyTextsComeFromTheKeyCellOfEachRowOrColumn)
{
    FlexGrid grid;
    MakeCopy(grid, {QStringLiteral(" k1 "), QStringLiteral("x"), QStringLiteral("x"), QString()});
    grid.SetRowHeight(2, 0);  // hidden by the loader: still offered
    struct Case {
        int mmc;
        QStringList texts;
    };
    const Case cases[] = {
        {100, {"k1", "x", "x", ""}},        // rows by column 1
        {105, {"a1", "a2", "a3", "a4"}},    // rows by column 0
        {615, {"h1", "h2", "h3"}},          // columns by row 0
        {601, {"k1", "k2", "k3"}},          // columns by row 1
        {862, {"k1", "k2", "k3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        EXPECT_EQ(RangeKeyTexts(grid, c.mmc), c.texts);
    }
}

// The edges of the MMC lists that choose by columns and that key on column (row) 0.
TEST(RangeSelectionTest, DirectionAndKeyIndexAtTheEdgesOfTheirLists)
{
    struct Case {
        int mmc;
        bool columns;
        int key;
    } cases[] = {
        {104, false, 1},  {105, false, 0},  {106, false, 1},  {116, false, 1},  {117, false, 0},
        {118, false, 0},  {119, false, 1},  {706, false, 1},  {707, false, 0},  {710, false, 0},
        {711, false, 1},  {712, false, 1},  {713, false, 0},  {724, false, 0},  {734, false, 0},
        {735, false, 1},  {801, false, 1},  {802, false, 0},  {804, false, 0},  {805, false, 1},
        {850, false, 1},  {851, false, 0},  {852, false, 0},  {853, false, 1},  {3041, false, 0},
        {7091, false, 0}, {7092, false, 0}, {7093, false, 1}, {8480, false, 0}, {8481, false, 1},
        {323, false, 1},  {324, true, 1},   {600, false, 1},  {601, true, 1},   {602, false, 1},
        {603, true, 1},   {605, true, 1},   {606, false, 1},  {615, true, 0},   {807, true, 1},
        {808, false, 1},  {862, true, 1},   {8071, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        EXPECT_EQ(SelectsColumns(c.mmc), c.columns);
        EXPECT_EQ(RangeKeyIndex(c.mmc), c.key);
    }
}

TEST(RangeSelectionTest, ApplyingHidesAllButTheChosenAndShowsThemAtTheirSize)
{
    FlexGrid grid;
    MakeCopy(grid, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")});
    grid.SetRowHeight(3, 0);
    grid.SetRowHeight(4, 900);
    const int fixedHeight = grid.RowHeight(0);
    ApplyRange(grid, 100, {QStringLiteral("a")});
    EXPECT_EQ(grid.RowHeight(0), fixedHeight);  // fixed rows stay
    EXPECT_EQ(grid.RowHeight(1), 300);
    EXPECT_EQ(grid.RowHeight(2), 0);
    EXPECT_EQ(grid.RowHeight(3), 300);  // hidden before, shown with its twin
    EXPECT_EQ(grid.RowHeight(4), 0);

    ApplyRange(grid, 100, {});
    for (int r = 1; r < grid.Rows(); ++r)
        EXPECT_EQ(grid.RowHeight(r), 0) << r;

    // Texts match exactly, case included.
    ApplyRange(grid, 100, {QStringLiteral("A"), QStringLiteral("c")});
    EXPECT_EQ(grid.RowHeight(1), 0);
    EXPECT_EQ(grid.RowHeight(4), 300);

    // Column-wise: widths, fixed column untouched.
    grid.SetColWidth(0, 700);
    ApplyRange(grid, 601, {QStringLiteral("k2")});
    EXPECT_EQ(grid.ColWidth(0), 700);
    EXPECT_EQ(grid.ColWidth(1), 0);
    EXPECT_EQ(grid.ColWidth(2), 1400);
    EXPECT_EQ(grid.ColWidth(3), 0);
}

// ---- The window on a sheet ---------------------------------------------------------------

class PreviewWindowTest : public SheetWindowFixture {
protected:
    void TearDown() override
    {
        if (frmPrint* open = frmPrint::Instance())
            delete open;
        SheetWindowFixture::TearDown();
    }

    // The preview of a sheet of MMC 851 (two lines a row) with the given data rows.
    frmPrint* Preview(int rows)
    {
        constexpr int kMmc = 851;
        FixtureSheet(kMmc, rows, 5);
        SetItems({kMmc});
        frmChild* sheet = Open(kMmc);
        if (!sheet)
            return nullptr;
        ShowPrintPreview(sheet);
        return frmPrint::Instance();
    }
};

TEST_F(PreviewWindowTest, SelectRangeIsOfferedOnlyAboveOnePage)
{
    frmPrint* preview = Preview(3);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_FALSE(preview->actSelectRange->isEnabled());
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmPrint]);
    delete preview;
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmPrint]);

    preview = Preview(200);
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->PageCount(), 1);
    EXPECT_TRUE(preview->actSelectRange->isEnabled());
    EXPECT_EQ(preview->Form().grdPrint.Rows(), 201);
    EXPECT_TRUE(preview->Form().vpPrint.Lines().join(QLatin1Char('\n')).contains(QStringLiteral("r200c1")));

    // Narrowed to one row the document fits one page; Select Range stays on.
    frmSelect select(*preview);
    for (int i = 0; i < select.lstInput->count(); ++i)
        if (select.lstInput->item(i)->text() == QStringLiteral("r7c0"))
            select.lstInput->setCurrentRow(i);
    select.Add();
    ASSERT_EQ(select.lstOutput->count(), 1);
    select.Ok();
    const QString body = preview->Form().vpPrint.Lines().join(QLatin1Char('\n'));
    EXPECT_TRUE(body.contains(QStringLiteral("r7c1")));
    EXPECT_FALSE(body.contains(QStringLiteral("r8c1")));
    EXPECT_EQ(preview->PageCount(), 1);
    EXPECT_TRUE(preview->actSelectRange->isEnabled());
}

// The window opens wide enough for a whole page; its menu, which holds the page commands,
// is named without the dots of a command that opens a dialog.
TEST_F(PreviewWindowTest, OpensWideEnoughForItsPageUnderAMenuNamedForItsCommands)
{
    frmPrint* preview = Preview(3);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(PageFitsAcross(*preview));
    EXPECT_EQ(preview->mnuPrint->title(), QStringLiteral("&Print"));
    EXPECT_EQ(preview->actPrint->text(), Lang(25));
}

TEST_F(PreviewWindowTest, PrintAgainShowsTheSheetAsItIsNow)
{
    frmPrint* first = Preview(3);
    ASSERT_NE(first, nullptr);
    QPointer<frmPrint> old(first);
    frmChild* sheet = ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->grdForm->SetTextMatrix(2, 1, QStringLiteral("edited"));
    ShowPrintPreview(sheet);
    EXPECT_TRUE(old.isNull());
    frmPrint* second = frmPrint::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Form().vpPrint.Lines().join(QLatin1Char('\n')).contains(QStringLiteral("edited")));
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmPrint]);
}

TEST_F(PreviewWindowTest, RangeDialogMovesKeysBetweenItsLists)
{
    frmPrint* preview = Preview(4);
    ASSERT_NE(preview, nullptr);
    // Two rows share a key text.
    preview->Form().grdPrint.SetTextMatrix(2, 0, QStringLiteral("r1c0"));
    frmSelect select(*preview);
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmSelect]);
    ASSERT_EQ(select.lstInput->count(), 4);

    select.Add();  // no current entry: nothing moves
    EXPECT_EQ(select.lstOutput->count(), 0);

    select.lstInput->setCurrentRow(0);
    select.lstInput->item(1)->setSelected(true);  // both "r1c0"
    select.Add();
    EXPECT_EQ(select.lstOutput->count(), 2);
    EXPECT_EQ(select.lstInput->count(), 2);
    int chosen = 0;
    for (const RangeItem& item : select.Items())
        chosen += item.chosen;
    EXPECT_EQ(chosen, 2);

    select.AddAll();
    EXPECT_EQ(select.lstInput->count(), 0);
    EXPECT_EQ(select.lstOutput->count(), 4);
    select.DeleteAll();
    EXPECT_EQ(select.lstInput->count(), 4);
    EXPECT_EQ(select.lstOutput->count(), 0);

    // OK with nothing chosen hides every data row of the copy; the sheet keeps its rows.
    select.Ok();
    for (int r = 1; r < preview->Form().grdPrint.Rows(); ++r)
        EXPECT_EQ(preview->Form().grdPrint.RowHeight(r), 0) << r;
    EXPECT_FALSE(preview->Form().vpPrint.Lines().join(QLatin1Char('\n')).contains(QStringLiteral("r1c1")));
    EXPECT_GT(ActiveSheet()->grdForm->RowHeight(1), 0);
}

// Moves the entries of the given texts from the dialog's left list to its right one.
void Choose(frmSelect& select, const QStringList& texts)
{
    select.lstInput->clearSelection();
    for (int i = 0; i < select.lstInput->count(); ++i)
        if (texts.contains(select.lstInput->item(i)->text())) {
            select.lstInput->setCurrentRow(i, QItemSelectionModel::Select);
        }
    select.Add();
}

// The rows the body shows, by the text of their first data column "r<n>c1", in order.
QStringList BodyKeys(frmPrint& preview)
{
    QStringList keys;
    static const QRegularExpression key(QStringLiteral("\\br\\d+c1\\b"));
    for (const QString& line : preview.Form().vpPrint.Lines())
        for (auto it = key.globalMatch(line); it.hasNext();)
            keys << it.next().captured();
    return keys;
}

TEST_F(PreviewWindowTest, EachSelectionStartsAfreshAndCancelKeepsThePage)
{
    frmPrint* preview = Preview(200);
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->actSelectRange->isEnabled());
    {
        frmSelect select(*preview);
        Choose(select, {QStringLiteral("r3c0"), QStringLiteral("r150c0")});
        ASSERT_EQ(select.lstOutput->count(), 2);
        select.Ok();
    }
    EXPECT_EQ(BodyKeys(*preview), (QStringList{"r3c1", "r150c1"}));

    // The next opening offers every key again; its OK shows only its own choice.
    {
        frmSelect select(*preview);
        EXPECT_EQ(select.lstInput->count(), 200);
        EXPECT_EQ(select.lstOutput->count(), 0);
        Choose(select, {QStringLiteral("r7c0")});
        select.Ok();
    }
    EXPECT_EQ(BodyKeys(*preview), (QStringList{"r7c1"}));

    // Cancel after moving entries, and Delete with no current entry, leave the page.
    {
        frmSelect select(*preview);
        select.AddAll();
        select.lstOutput->setCurrentRow(-1);
        select.Delete();
        EXPECT_EQ(select.lstOutput->count(), 200);
        select.reject();
    }
    EXPECT_EQ(BodyKeys(*preview), (QStringList{"r7c1"}));
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmSelect]);
}

TEST_F(PreviewWindowTest, PrintOnAnEmptyDocumentDoesNothing)
{
    frmPrint* preview = Preview(0);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->Form().vpPrint.Lines().isEmpty());
    const auto shown = Boxes().size();
    preview->Print();  // would show the print dialog and block if it went on
    EXPECT_EQ(Boxes().size(), shown);
}

}  // namespace
}  // namespace tlm::test
