#include "print/frmPrint.h"

#include "app/DialogSupport.h"
#include "app/ServiceStubs.h"
#include "app/Services.h"
#include "app/mduLogic.h"
#include "app/mduStartUp.h"
#include "print/frmSelect.h"
#include "sheet/frmChild.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kTextCaption = 360;
constexpr int kTextPrint = 25;
constexpr int kTextPageSetup = 362;
constexpr int kTextSelectRange = 363;
constexpr int kTextCancel = 356;
constexpr int kTextPrintFailed = 9384;

QPointer<frmPrint> gInstance;

double TwipsToMm(int twips)
{
    return twips * 25.4 / 1440.0;
}

}  // namespace

void SetPreviewPageMargins(QPrinter& printer)
{
    const double side = TwipsToMm(1000);
    const double edge = TwipsToMm(700);
    printer.setPageMargins(QMarginsF(side, edge, side, edge), QPageLayout::Millimeter);
}

bool RenderPreviewPages(const PreviewDocument& document, QPagedPaintDevice& device, int fromPage, int toPage)
{
    const QVector<QStringList> pages = document.Paginate(document.LinesPerPage(device));
    const int first = std::max(1, fromPage);
    const int last = toPage <= 0 ? int(pages.size()) : std::min(toPage, int(pages.size()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QFont font = document.BodyFont();
    painter.setFont(font);
    const QFontMetricsF metrics(font, &device);
    const double lineHeight = std::max(1.0, metrics.lineSpacing());
    const double width = device.width();
    const double height = device.height();
    QPen pen = painter.pen();
    pen.setWidthF(std::max(1.0, lineHeight / 12));

    const auto drawParts = [&](const PreviewDocument::Parts& parts, double top) {
        const QRectF line(0, top, width, lineHeight);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, parts.left);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, parts.centre);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, parts.right);
    };

    bool firstPainted = true;
    for (int page = first; page <= last; ++page) {
        if (!firstPainted && !device.newPage()) {
            painter.end();
            return false;
        }
        firstPainted = false;
        drawParts(PreviewDocument::SplitParts(document.Header(), page), 0);
        double top = lineHeight * 2;
        for (const QString& line : pages.at(page - 1)) {
            painter.drawText(QPointF(0, top + metrics.ascent()), line);
            top += lineHeight;
        }
        drawParts(PreviewDocument::SplitParts(document.Footer(), page), height - lineHeight);
        // The decoration: a frame around the body, in the blank lines below the header
        // and above the footer.
        painter.save();
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(0, lineHeight * 1.5, width, height - lineHeight * 3));
        painter.restore();
    }
    return painter.end();
}

frmPrint::frmPrint(frmChild* sheet, QWidget* parent)
    : QWidget(parent, Qt::Window), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(GetLangText(kTextCaption));
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    SetPreviewPageMargins(*m_printer);

    auto* bar = new QMenuBar(this);
    mnuPrint = bar->addMenu(GetLangText(kTextPrint));
    actPrint = mnuPrint->addAction(GetLangText(kTextPrint), this, [this] { Print(); });
    mnuPrint->addSeparator();
    actPageSetup = mnuPrint->addAction(GetLangText(kTextPageSetup), this, [this] { PageSetup(); });
    actSelectRange = mnuPrint->addAction(GetLangText(kTextSelectRange), this, [this] { SelectRange(); });
    actSelectRange->setEnabled(false);
    mnuPrint->addSeparator();
    actCancel = mnuPrint->addAction(GetLangText(kTextCancel), this, [this] { close(); });

    vpPrintView = new QPrintPreviewWidget(m_printer.get(), this);
    connect(vpPrintView, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderPreviewPages(m_form.vpPrint, *printer); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(vpPrintView, 1);

    const int dpi = logicalDpiX();
    resize(dpi * 9, dpi * 7);
    CentreOnScreen(this);

    if (sheet) {
        m_mmc = sheet->Mmc();
        m_form.CopySheet(*sheet);
    }
    PrintForEachMMC(m_mmc);
    // Select Range is offered once the document needs more than one page; nothing turns
    // it off again while the window is open.
    if (PageCount() > 1)
        actSelectRange->setEnabled(true);
    vpPrintView->setZoomMode(QPrintPreviewWidget::CustomZoom);
    vpPrintView->setZoomFactor(0.98);
    vpPrintView->setCurrentPage(1);

    gInstance = this;
    RegisterDialog(DialogSlot::frmPrint, this);
}

frmPrint::~frmPrint()
{
    UnregisterDialog(DialogSlot::frmPrint, this);
}

frmPrint* frmPrint::Instance()
{
    return gInstance.data();
}

void frmPrint::closeEvent(QCloseEvent* event)
{
    UnregisterDialog(DialogSlot::frmPrint, this);
    QWidget::closeEvent(event);
}

void frmPrint::PrintForEachMMC(std::int16_t mmc)
{
    // The header, tenant included, is read from the sheet in front at each build.
    if (frmChild* sheet = ActiveSheet(); sheet && sheet->Mmc() == m_mmc) {
        m_form.sheetCaption = sheet->windowTitle();
        if (sheet->lblTenant)
            m_form.tenantCaption = sheet->lblTenant->text();
        if (sheet->cboTenant) {
            m_form.tenantText = sheet->cboTenant->currentText();
            m_form.tenantEnabled = sheet->cboTenant->isEnabled();
        }
    }
    m_form.PrintForEachMMC(mmc);
    vpPrintView->updatePreview();
    vpPrintView->setCurrentPage(1);
}

int frmPrint::PageCount() const
{
    return m_form.vpPrint.PageCount(*m_printer);
}

void frmPrint::Print()
{
    // A document without a body line has nothing to print.
    if (m_form.vpPrint.Lines().isEmpty())
        return;
    QPrintDialog dialog(m_printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    int from = 0;
    int to = 0;
    if (m_printer->printRange() == QPrinter::PageRange) {
        from = m_printer->fromPage();
        to = m_printer->toPage();
    }
    if (!RenderPreviewPages(m_form.vpPrint, *m_printer, from, to))
        LangMessageBox(QMessageBox::Warning, kTextPrintFailed, kTextCaption, QMessageBox::Ok, this);
}

void frmPrint::PageSetup()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPageSetupDialog dialog(m_printer.get(), this);
    QApplication::restoreOverrideCursor();
    if (dialog.exec() == QDialog::Accepted)
        vpPrintView->updatePreview();
}

void frmPrint::SelectRange()
{
    frmSelect dialog(*this, this);
    dialog.exec();
}

void ShowPrintPreview(QWidget* parent)
{
    ReportServiceCall(QStringLiteral("ShowPrintPreview"));
    if (frmPrint* open = frmPrint::Instance()) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    frmChild* sheet = dynamic_cast<frmChild*>(parent);
    if (!sheet)
        sheet = ActiveSheet();
    if (!sheet)
        return;
    QWidget* owner = parent ? parent->window() : nullptr;
    if (sheet && sheet->window())
        owner = sheet->window();
    auto* window = new frmPrint(sheet, owner);
    window->show();
}

}  // namespace tlm
