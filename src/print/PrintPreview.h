#pragma once
// The print preview of the sheet in front: the preview takes a copy of the sheet grid
// (grdPrint) and the selector texts, and PrintForEachMMC builds the document (vpPrint)
// with the page header and footer around the pages of the MMC's range formatter.
//
// Kept in this header, as the print-file frame in PrintFile.h.

#include "app/mduLogic.h"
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

namespace tlm {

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

    // The range formatters and the MMCs they take.
    using Formatter = void (*)(PrintPreview& form, std::int16_t& mmc);
    struct FormatterRange {
        int first;
        int last;
        Formatter formatter;
    };
    static Formatter FormatterOf(int mmc)
    {
        static constexpr FormatterRange kRanges[] = {
            {720, 739, &PrintDataOfMmc_720},
            {7261, 7261, &PrintDataOfMmc_720},
        };
        for (const FormatterRange& range : kRanges)
            if (mmc >= range.first && mmc <= range.last)
                return range.formatter;
        // 850-999 and every MMC no other range takes.
        return &PrintDataOfMmc_850;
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
