#pragma once
// The print preview of the sheet in front: the preview takes a copy of the sheet grid
// (grdPrint) and the selector texts, and PrintForEachMMC builds the document (vpPrint)
// with the page header and footer around the pages of the MMC's range formatter.
//
// Kept in this header, as the print-file frame in PrintFile.h; the registered formatters
// are in PrintPreview.cpp.

#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/PreviewDocument.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSize>
#include <QString>

#include <cstdint>
#include <limits>

class QPagedPaintDevice;
class QMenu;
class QMenuBar;
class QPrintPreviewWidget;
class QPrinter;

namespace tlm {

// The page of every document built for the preview control (the print preview, the
// reports, the conversion log): margins of 700 twips left and right and 1000 twips top and
// bottom, A4 portrait unless the user chose otherwise.
void SetPreviewPageMargins(QPrinter& printer);
// Paints the document's pages fromPage..toPage (from 1; 0 = first / last) on the device
// with the page decoration of these windows: a frame around the body, between the header
// and the footer. False when the device could not be painted on.
bool RenderPreviewPages(const PreviewDocument& document, QPagedPaintDevice& device, int fromPage = 0,
                        int toPage = 0);
// The preview pane of these windows: the document on the printer's pages with the page
// decoration, filling the window under its menu bar. The document must outlive the pane.
QPrintPreviewWidget* AddPreviewPane(QWidget& window, QMenuBar* bar, QPrinter& printer,
                                    const PreviewDocument& document);
// Shows the pane's pages anew at the zoom of these windows (98 %), from the top of the first
// page.
void ShowPreviewPages(QPrintPreviewWidget& pane);
// The menu of these windows, named by text 25 without the dots of a command that opens a
// dialog: the menu holds the page commands and opens none itself.
QMenu* AddPreviewMenu(QMenuBar& bar);
// Gives the window its design size, made wide enough for a whole page of the printer at
// the zoom of these windows, so the page opens without a horizontal scroll bar.
void SizePreviewWindow(QWidget& window, const QPrinter& printer, QSize design);

struct PrintPreview {
    FlexGrid grdPrint;
    PreviewDocument vpPrint;
    // What the preview shows of the sheet: its caption, the tenant selector (label, text,
    // whether it is enabled) and the group selector (label, text).
    QString sheetCaption;
    QString tenantCaption;
    QString tenantText;
    bool tenantEnabled = false;
    QString groupCaption;
    QString groupText;
    int groupIndex = -1;  // the position chosen in the group selector; -1 for none

    PrintPreview() { grdPrint.SetRowHeightMin(0); grdPrint.SetColWidthMin(0); }

    // grdPrint becomes a copy of the grid: fixed rows and columns, size, every row's
    // height with its texts, every column's width.
    void CopyGrid(const FlexGrid& from)
    {
        grdPrint.SetFixedRows(0);
        grdPrint.SetFixedCols(0);
        grdPrint.SetRows(from.Rows());
        grdPrint.SetCols(from.Cols());
        grdPrint.SetFixedRows(from.FixedRows());
        grdPrint.SetFixedCols(from.FixedCols());
        for (int r = 0; r < from.Rows(); ++r) {
            grdPrint.SetRowHeight(r, from.RowHeight(r));
            for (int c = 0; c < from.Cols(); ++c)
                grdPrint.SetTextMatrix(r, c, from.TextMatrix(r, c));
        }
        for (int c = 0; c < from.Cols(); ++c)
            grdPrint.SetColWidth(c, from.ColWidth(c));
    }

    // Takes the sheet: its grid (grdToll for MMC 807 and 8071 on group position 1), its
    // caption and its selectors.
    void CopySheet(const frmChild& sheet)
    {
        const std::int16_t mmc = sheet.Mmc();
        const bool toll = (mmc == 807 || mmc == 8071) && sheet.GroupIndex() == 1;
        const FlexGrid* grid = toll ? sheet.grdToll : sheet.grdForm;
        if (grid)
            CopyGrid(*grid);
        sheetCaption = sheet.windowTitle();
        tenantCaption = sheet.lblTenant ? sheet.lblTenant->text() : QString();
        tenantText = sheet.cboTenant ? sheet.cboTenant->currentText() : QString();
        tenantEnabled = sheet.cboTenant && sheet.cboTenant->isEnabled();
        groupCaption = sheet.lblGroup ? sheet.lblGroup->text() : QString();
        groupText = sheet.cboGroup ? sheet.cboGroup->currentText() : QString();
        groupIndex = sheet.cboGroup ? sheet.cboGroup->currentIndex() : -1;
    }

    // Page header: the sheet caption, and at the right the tenant label and choice when
    // the tenant selector is enabled. Page footer: the date (dd-mmm-yy, English months)
    // and at the right the page number.
    QString PageHeader() const
    {
        QString header = sheetCaption;
        if (tenantEnabled)
            header += QStringLiteral("|| ") + TrimBlanks(tenantCaption) + TrimBlanks(tenantText);
        return header;
    }
    static QString PageFooter(const QDate& date)
    {
        return QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yy"))
            + QStringLiteral("|| Page %d ");
    }

    // The range formatters and the MMCs they take. The rows are tried in order and the
    // first that holds the MMC wins; each row names its formatter by the number of the
    // range it lays out (100 for PrintDataOfMmc_100, 850 for every number no other row
    // holds). The ranges register their formatters (RegisterPreviewFormatter); while a
    // range has none registered, its document is the page frame alone.
    using Formatter = void (*)(PrintPreview& form, std::int16_t& mmc);
    struct FormatterRange {
        int first;
        int last;
        int range;
    };
    static constexpr FormatterRange kFormatterRanges[] = {
        {100, 109, 100}, {1021, 1022, 100}, {1031, 1031, 100},
        {110, 199, 110}, {1101, 1101, 110}, {1151, 1151, 110},
        {200, 299, 200}, {2021, 2021, 200}, {2101, 2101, 200},
        // with 433
        {300, 399, 300}, {3041, 3041, 300}, {433, 433, 300},
        {400, 499, 400}, {4251, 4251, 400}, {4261, 4261, 400},
        {500, 599, 500},
        {600, 699, 600}, {6000, 6000, 600}, {6011, 6011, 600}, {6031, 6031, 600},
        {700, 719, 700}, {7091, 7092, 700}, {7131, 7131, 700}, {7141, 7141, 700},
        {720, 739, 720}, {7261, 7261, 720},
        {740, 799, 740},
        {800, 829, 800}, {8071, 8071, 800}, {8201, 8202, 800},
        {830, 849, 830}, {8301, 8301, 830}, {8311, 8311, 830}, {8321, 8321, 830},
        {8341, 8341, 830}, {8351, 8351, 830}, {8361, 8362, 830}, {8455, 8455, 830},
        {8480, 8480, 830},
        // every other number: 850-999 and the rest
        {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), 850},
    };
    // The formatter of the MMC's row, nullptr while its range has registered none.
    static Formatter FormatterOf(int mmc);

    // Builds the document of the MMC from grdPrint, anew each time.
    void PrintForEachMMC(std::int16_t& mmc)
    {
        vpPrint.SetHeader(PageHeader());
        vpPrint.SetFooter(PageFooter(QDate::currentDate()));
        vpPrint.StartDoc();
        if (Formatter formatter = FormatterOf(mmc))
            formatter(*this, mmc);
        vpPrint.EndDoc();
    }
};

// Registers the preview formatter of a range (its number as kFormatterRanges names it); a
// second registration of the same range replaces the first.
void RegisterPreviewFormatter(int range, PrintPreview::Formatter formatter);

}  // namespace tlm
