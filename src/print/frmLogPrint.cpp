/*
 * Turns the text of the conversion log into a paged preview document, shows it in a modal window
 * and prints it on request. ShowConversionLog reads the file first and opens no window when that
 * fails. The constructor sets up the printer and the pane, then fills vpPrint through
 * BuildLogDocument; the pane and the print command both draw from that one document. The dialog
 * slot is taken at the end of construction and given back when the window finishes.
 */
#include "print/frmLogPrint.h"

#include "core/AppPaths.h"
#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "platform/LegacyText.h"
#include "print/PrintPreview.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QVBoxLayout>

namespace tlm {

namespace {

constexpr int kTextCaption = 400;
constexpr int kTextPrint = 25;
constexpr int kTextCancel = 356;
constexpr int kTextHeader = 88;
constexpr int kTextPrintFailed = 9384;
constexpr int kTextLogNotRead = 2612;

// A caption without its keyboard mnemonic: "&Print" reads "Print", "&&" stays one "&".
QString WithoutMnemonic(const QString& caption)
{
    QString plain;
    plain.reserve(caption.size());
    // "Save && &Exit" comes out as "Save & Exit"; a lone "&" at the very end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "&x" stands for x, "&&" for "&" as well.
        if (caption.at(i) == QLatin1Char('&') && ++i >= caption.size())
            break;
        plain += caption.at(i);
    }
    return plain;
}

}  // namespace

QString frmLogPrint::LogPath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("conversion.log"));
}

bool frmLogPrint::ReadLog(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // readAll reports a failed read only through short or empty data, so the error state is
    // checked before text is assigned; on false the caller's text is unchanged.
    if (file.error() != QFileDevice::NoError)
        return false;
    text = FromLegacyBytes(bytes);
    return true;
}

void frmLogPrint::BuildLogDocument(PreviewDocument& document, const QString& logText, const QDate& date)
{
    // The header stands whole in the left part.
    document.SetHeader(WithoutMnemonic(GetLangText(kTextHeader)).remove(QLatin1Char('|')));
    document.SetFooter(PrintPreview::PageFooter(date));
    document.StartDoc();
    // Just one closing line break goes: "a\r\n\r\n" becomes "a\r\n", which keeps a blank line at
    // the end of the log. The two-character break is tested first, or its "\r" would stay behind.
    QString body = logText;
    if (body.endsWith(QLatin1String("\r\n")))
        body.chop(2);
    else if (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r')))
        body.chop(1);
    // The test is on logText, not body: a log holding just one line break still hands over an
    // empty body.
    if (!logText.isEmpty())
        document.AddText(body);
    document.EndDoc();
}

frmLogPrint::frmLogPrint(const QString& logText, const QDate& date, QWidget* parent)
    : QDialog(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setModal(true);
    setWindowTitle(GetLangText(kTextCaption));
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setPageOrientation(QPageLayout::Portrait);
    SetPreviewPageMargins(*m_printer);

    auto* bar = new QMenuBar(this);
    mnuPrint = AddPreviewMenu(*bar);
    mnuPrint1[0] = mnuPrint->addAction(GetLangText(kTextPrint));
    mnuPrint1[1] = mnuPrint->addSeparator();
    mnuPrint1[2] = mnuPrint->addAction(GetLangText(kTextCancel));
    for (int i : {0, 2})
        connect(mnuPrint1[i], &QAction::triggered, this, [this, i] { mnuPrint1_Click(i); });

    vpPrintView = AddPreviewPane(*this, bar, *m_printer, vpPrint);

    const int dpi = logicalDpiX();
    // The design is 864 pixels wide at 96 dpi; an A4 page at the preview zoom needs about 895 plus
    // scroll bar and frame, so the window comes out wider.
    SizePreviewWindow(*this, *m_printer, QSize(dpi * 9, dpi * 7));
    CentreOnScreen(this);

    // The pane paints from vpPrint, so the document must be complete before ShowPreviewPages asks
    // for the pages.
    BuildLogDocument(vpPrint, logText, date);
    ShowPreviewPages(*vpPrintView);

    RegisterDialog(DialogSlot::frmLogPrint, this);
}

frmLogPrint::~frmLogPrint()
{
    UnregisterDialog(DialogSlot::frmLogPrint, this);
}

void frmLogPrint::done(int result)
{
    // Frees the slot before exec() returns; the destructor repeats it for a window destroyed
    // without passing through here.
    UnregisterDialog(DialogSlot::frmLogPrint, this);
    QDialog::done(result);
}

void frmLogPrint::mnuPrint1_Click(int index)
{
    switch (index) {
    case 0: {
        if (vpPrint.PageCount(*m_printer) < 1)
            return;
        QPrintDialog dialog(m_printer.get(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (!RenderPreviewPages(vpPrint, *m_printer))
            LangMessageBox(QMessageBox::Warning, kTextPrintFailed, kTextCaption, QMessageBox::Ok, this);
        break;
    }
    case 2:
        reject();
        break;
    default:
        break;
    }
}

// The Help menu's conversion log, modal. A log that can't be read is named in a message.
void ShowConversionLog(QWidget* parent)
{
    const QString path = frmLogPrint::LogPath();
    QString text;
    if (!frmLogPrint::ReadLog(path, text)) {
        ShowMessageBox(QMessageBox::Warning,
                       QDir::toNativeSeparators(path) + QStringLiteral("\r\n") + GetLangText(kTextLogNotRead),
                       kProgramTitle, QMessageBox::Ok, parent);
        return;
    }
    frmLogPrint window(text, QDate::currentDate(), parent);
    window.exec();
}

}  // namespace tlm
