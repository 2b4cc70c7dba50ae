#pragma once
// The print preview of the sheet in front: the preview takes a copy of the sheet grid
// (grdPrint) and the selector texts, and PrintForEachMMC builds the document (vpPrint)
// with the page header and footer around the pages of the MMC's range formatter.
//
// Kept in this header, as the print-file frame in PrintFile.h.

#include "core/mduLogic.h"
#include "mmc/100/Mmc100.h"
#include "mmc/110/Mmc110.h"
#include "mmc/200/Mmc200.h"
#include "mmc/720/Print720.h"
#include "mmc/850/Print850.h"
#include "platform/FlexGrid.h"
#include "platform/PreviewDocument.h"
#include "sheet/frmChild.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <limits>

class QPagedPaintDevice;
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
    // first that holds the MMC wins; a range whose formatter is not built yet has none
    // (nullptr), and its document is the page frame alone.
    using Formatter = void (*)(PrintPreview& form, std::int16_t& mmc);
    struct FormatterRange {
        int first;
        int last;
        Formatter formatter;
    };
    static constexpr FormatterRange kFormatterRanges[] = {
        // 100-109
        {100, 109, &PrintDataOfMmc_100}, {1021, 1022, &PrintDataOfMmc_100}, {1031, 1031, &PrintDataOfMmc_100},
        // 110-199
        {110, 199, &PrintDataOfMmc_110}, {1101, 1101, &PrintDataOfMmc_110}, {1151, 1151, &PrintDataOfMmc_110},
        // 200-299
        {200, 299, &PrintDataOfMmc_200}, {2021, 2021, &PrintDataOfMmc_200}, {2101, 2101, &PrintDataOfMmc_200},
        // 300-399, with 433
        {300, 399, nullptr}, {3041, 3041, nullptr}, {433, 433, nullptr},
        // 400-499
        {400, 499, nullptr}, {4251, 4251, nullptr}, {4261, 4261, nullptr},
        // 500-599
        {500, 599, nullptr},
        // 600-699
        {600, 699, nullptr}, {6000, 6000, nullptr}, {6011, 6011, nullptr}, {6031, 6031, nullptr},
        // 700-719
        {700, 719, nullptr}, {7091, 7092, nullptr}, {7131, 7131, nullptr}, {7141, 7141, nullptr},
        // 720-739
        {720, 739, &PrintDataOfMmc_720}, {7261, 7261, &PrintDataOfMmc_720},
        // 740-799
        {740, 799, nullptr},
        // 800-829
        {800, 829, nullptr}, {8071, 8071, nullptr}, {8201, 8202, nullptr},
        // 830-849
        {830, 849, nullptr}, {8301, 8301, nullptr}, {8311, 8311, nullptr}, {8321, 8321, nullptr},
        {8341, 8341, nullptr}, {8351, 8351, nullptr}, {8361, 8362, nullptr}, {8455, 8455, nullptr},
        {8480, 8480, nullptr},
        // every other number: 850-999 and the rest
        {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max(), &PrintDataOfMmc_850},
    };
    static Formatter FormatterOf(int mmc)
    {
        for (const FormatterRange& range : kFormatterRanges)
            if (mmc >= range.first && mmc <= range.last)
                return range.formatter;
        return nullptr;
    }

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

}  // namespace tlm
