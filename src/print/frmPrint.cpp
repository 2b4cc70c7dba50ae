#include "print/frmPrint.h"

#include "core/DialogSupport.h"
#include "core/ServiceStubs.h"
#include "core/Services.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "print/frmSelect.h"
#include "sheet/frmChild.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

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

// The zoom the pages open at.
constexpr double kPreviewZoom = 0.98;
// The width the pane takes for one page, as a share of the page's own: it leaves a gap of
// about a twentieth of the page on either side and draws a shadow beside it.
constexpr double kPageRoomShare = 1.15;

}  // namespace

void SetPreviewPageMargins(QPrinter& printer)
{
    // The narrower margins go left and right: an A4 line then holds 89 body characters,
    // the width of the widest lines the range formatters build.
    const double side = TwipsToMm(700);
    const double edge = TwipsToMm(1000);
    printer.setPageMargins(QMarginsF(side, edge, side, edge), QPageLayout::Millimeter);
}

bool RenderPreviewPages(const PreviewDocument& document, QPagedPaintDevice& device, int fromPage, int toPage)
{
    return document.Render(device, fromPage, toPage, true);
}

QPrintPreviewWidget* AddPreviewPane(QWidget& window, QMenuBar* bar, QPrinter& printer,
                                    const PreviewDocument& document)
{
    auto* pane = new QPrintPreviewWidget(&printer, &window);
    QObject::connect(pane, &QPrintPreviewWidget::paintRequested, &window,
                     [&document](QPrinter* target) { RenderPreviewPages(document, *target); });
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(bar);
    layout->addWidget(pane, 1);
    return pane;
}

void ShowPreviewPages(QPrintPreviewWidget& pane)
{
    pane.updatePreview();
    pane.setZoomMode(QPrintPreviewWidget::CustomZoom);
    pane.setZoomFactor(kPreviewZoom);
    // The pages open on the top of the first page, once the pane has its size.
    QTimer::singleShot(0, &pane, [view = QPointer<QPrintPreviewWidget>(&pane)] {
        if (!view)
            return;
        if (auto* area = view->findChild<QAbstractScrollArea*>()) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
            area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
        }
    });
}

QMenu* AddPreviewMenu(QMenuBar& bar)
{
    QString name = GetLangText(kTextPrint).trimmed();
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QChar(0x2026)))
        name.chop(1);
    return bar.addMenu(name);
}

void SizePreviewWindow(QWidget& window, const QPrinter& printer, QSize design)
{
    // The pane draws the page at the zoom times the screen's resolution: a page of w inches
    // takes w x dpi x zoom pixels; beside it the pane's gaps, its frame and its scroll bar.
    const double pageInches = printer.pageLayout().fullRect(QPageLayout::Inch).width();
    const int dpi = window.logicalDpiY() > 0 ? window.logicalDpiY() : 96;
    const QStyle* style = window.style();
    const int page = int(std::ceil(pageInches * dpi * kPreviewZoom * kPageRoomShare)) +
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window) +
                     2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    window.resize(std::max(design.width(), page), design.height());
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
    mnuPrint = AddPreviewMenu(*bar);
    actPrint = mnuPrint->addAction(GetLangText(kTextPrint), this, [this] { Print(); });
    mnuPrint->addSeparator();
    actPageSetup = mnuPrint->addAction(GetLangText(kTextPageSetup), this, [this] { PageSetup(); });
    actSelectRange = mnuPrint->addAction(GetLangText(kTextSelectRange), this, [this] { SelectRange(); });
    actSelectRange->setEnabled(false);
    mnuPrint->addSeparator();
    actCancel = mnuPrint->addAction(GetLangText(kTextCancel), this, [this] { close(); });
    actCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actCancel);

    vpPrintView = AddPreviewPane(*this, bar, *m_printer, m_form.vpPrint);

    const int dpi = logicalDpiX();
    SizePreviewWindow(*this, *m_printer, QSize(dpi * 9, dpi * 7));
    CentreOnScreen(this);

    if (sheet) {
        m_mmc = sheet->Mmc();
        m_form.CopySheet(*sheet);
        // The preview shows this sheet: it goes when the sheet goes (Close All, a state
        // switch, the sheet's own Close).
        connect(sheet, &frmChild::Unloaded, this, &QWidget::close);
    }
    PrintForEachMMC(m_mmc);
    // Select Range is offered once the document needs more than one page; nothing turns
    // it off again while the window is open.
    if (PageCount() > 1)
        actSelectRange->setEnabled(true);
    ShowPreviewPages(*vpPrintView);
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
    // A preview left open shows the sheet as it was then: it gives way to one of the sheet
    // in front as it is now.
    if (frmPrint* open = frmPrint::Instance())
        delete open;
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
