/*
 * Shows one report at a time in a single window that all reports share. ReportForEachMMC checks
 * the numbers it is given and hands them to ShowReport, which builds the pages into vpPrint and
 * has the pane display them; the Print command renders the same vpPrint. The pane, both dialogs
 * and the print run share one QPrinter, so a page setup made for one report carries over to the
 * next. That lasts until the window is closed, which deletes it together with its printer.
 */
#include "print/frmReport.h"

#include "core/MainFrame.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "print/PrintPreview.h"
#include "print/ReportFrame.h"
#include "print/frmPrint.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tlm {

namespace {

// Text numbers, turned into words by GetLangText or LangMessageBox.
constexpr int kTextCaption = 360;
constexpr int kTextPrint = 25;
constexpr int kTextPageSetup = 362;
constexpr int kTextCancel = 356;
constexpr int kTextReportFailed = 2640;
constexpr int kTextReportError = 2641;
constexpr int kTextNotPrinted = 9384;

// Design size 12225 x 9180 twips at 15 twips a pixel.
constexpr int kWidth = 815;
constexpr int kHeight = 612;

// The report bodies by MMC; the first row of an MMC wins.
constexpr ReportBodyRow kReportBodies[] = {
    {104, &ReportExtensionList},
    {100, &ReportExtensionDetails},
    {404, &ReportTrunkList},
    {302, &ReportPickupGroups},
    {601, &ReportStationGroups},
    {6011, &ReportStationGroups},
    {604, &ReportInternalPageZones},
    {605, &ReportExternalPageZones},
    {512, &ReportHolidaySchedule},
    {714, &ReportDidTranslation},
    {7141, &ReportDidTranslation},
    {722, &ReportKeyProgramming},
    {606, &ReportSpeedDial},
    {707, &ReportAuthorisationCodes},
    {708, &ReportAccountCodes},
    {728, &ReportClipTranslation},
};

}  // namespace

// Only the sides are replaced: the margins are read back after SetPreviewPageMargins, so its top
// and bottom values are kept. On A4 portrait, 210 mm wide, two sides of 8 mm leave 194 mm for a
// line.
void SetReportPageMargins(QPrinter& printer)
{
    SetPreviewPageMargins(printer);
    QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
    margins.setLeft(8);
    margins.setRight(8);
    printer.setPageMargins(margins, QPageLayout::Millimeter);
}

// Searches kReportBodies from the top and returns null for an MMC without a row, so a caller has
// to test the result. Two MMCs may share a body: 601 and 6011 both give ReportStationGroups.
ReportBody ReportBodyOf(std::int32_t mmc)
{
    for (const ReportBodyRow& row : kReportBodies)
        if (row.mmc == mmc)
            return row.body;
    return nullptr;
}

// A QPointer turns null by itself when the window is deleted, by its own closing or with the main
// window, so Instance then makes a new one instead of returning a dangling pointer.
QPointer<frmReport> frmReport::s_instance;

frmReport* frmReport::Instance()
{
    if (!s_instance)
        s_instance = new frmReport();
    return s_instance;
}

frmReport* frmReport::Existing()
{
    return s_instance;
}

// Owned by the main window (when there is one), so it stays in front of it and goes with it.
frmReport::frmReport() : QWidget(MainWindow(), Qt::Window | Qt::WindowTitleHint
                                                | Qt::WindowSystemMenuHint
                                                | Qt::WindowCloseButtonHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmReport"));
    Form_Load();
}

frmReport::~frmReport()
{
    // QPrinter is not a QObject, so no parent would free it.
    delete m_printer;
}

// Makes the printer on first use, which is Form_Load handing it to the preview pane. Size and
// orientation come before the margins, because margins are measured against the page they belong
// to.
QPrinter& frmReport::Printer()
{
    if (!m_printer) {
        m_printer = new QPrinter(QPrinter::HighResolution);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
        SetReportPageMargins(*m_printer);
    }
    return *m_printer;
}

void frmReport::Form_Load()
{
    setWindowTitle(GetLangText(kTextCaption));
    auto* bar = new QMenuBar(this);
    QMenu* mnuPrint = AddPreviewMenu(*bar);
    const int texts[3] = {kTextPrint, kTextPageSetup, kTextCancel};
    for (int i = 0; i < 3; ++i) {
        mnuPrint1[i] = mnuPrint->addAction(GetLangText(texts[i]));
        // The index is captured by value, so each action keeps its own number after the loop has
        // ended.
        connect(mnuPrint1[i], &QAction::triggered, this, [this, i] { mnuPrint1_Click(i); });
    }
    // Escape cancels, as in the sheet's print preview: the window's own shortcut, whichever
    // of its parts has the focus.
    mnuPrint1[2]->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(mnuPrint1[2]);
    preview = AddPreviewPane(*this, bar, Printer(), vpPrint);

    // The size has to be settled before the window is centred: a frame 820 wide on a screen 1920
    // wide starts at (1920 - 820) / 2 = 550.
    SizePreviewWindow(*this, Printer(), QSize(kWidth, kHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - frameGeometry().width()) / 2,
             area.y() + (area.height() - frameGeometry().height()) / 2);
    }
}

bool frmReport::ShowReport(std::int32_t mmc, int group, int number)
{
    QString error;
    const bool built = BuildReport(vpPrint, mmc, group, number, QDate::currentDate(), &error);
    // Set after a failed build too, so Print then works on whatever pages vpPrint holds.
    m_built = true;
    ShowPreviewPages(*preview);
    // The window is shown and raised before any message, so the message box opens over a visible
    // parent.
    show();
    raise();
    if (!built) {
        qWarning("Report of MMC %d: %s", int(mmc), qPrintable(error));
        LangMessageBox(QMessageBox::Warning, kTextReportFailed, kTextReportError,
                       QMessageBox::Ok, this);
    }
    return built;
}

void frmReport::mnuPrint1_Click(int index)
{
    switch (index) {
    case 0: {
        // Before the first ShowReport there are no pages to print.
        if (!m_built)
            return;
        // The dialog changes the shared printer itself, so the choices made here are still set at
        // the next print.
        QPrintDialog dialog(&Printer(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!RenderPreviewPages(vpPrint, Printer()))
            LangMessageBox(QMessageBox::Warning, kTextNotPrinted, kTextReportError,
                           QMessageBox::Ok, this);
        break;
    }
    case 1: {
        // The wait cursor covers only the making of the dialog; it is restored before exec, while
        // the user works in it.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QPageSetupDialog dialog(&Printer(), this);
        QApplication::restoreOverrideCursor();
        if (dialog.exec() == QDialog::Accepted)
            preview->updatePreview();
        break;
    }
    case 2:
        close();
        break;
    default:
        break;
    }
}

// The report of the MMC in the report window: the table of the Report menu passes the
// MMC, the report group (0-3) and the report number (0-13); anything outside does nothing.
void ReportForEachMMC(std::int32_t mmc, std::uint8_t reportGroup, std::uint8_t reportNumber)
{
    // Both numbers are unsigned, so testing the upper bounds is enough: a -1 converted on the way
    // in arrives as 255 and is refused.
    if (reportGroup > 3 || reportNumber > 13)
        return;
    frmReport::Instance()->ShowReport(mmc, reportGroup, reportNumber);
}

// Asks for Existing, not Instance, so that no report window is made just to be closed.
void CloseFileViews()
{
    if (frmReport* report = frmReport::Existing())
        report->close();
    if (frmPrint* preview = frmPrint::Instance())
        preview->close();
}

}  // namespace tlm
