/*
 * Shows the recorded changes of one program version and prints them. Selecting an entry of the
 * combo box runs cboList_Click, which has ShowVersionDetails refill the list from the language
 * database, using the entry's position as key. Printing reads the list widget back through
 * DetailLines, so the pages hold just what the window shows at that moment. PrintHistory chooses
 * and sets up the printer or PDF file, PrintLines turns the list into text lines and PrintDocument
 * lays them out in pages. The count of pages is kept for LastPrintPages, with 0 standing for
 * nothing printed.
 */
#include "app/frmDetails.h"
#include "core/DialogSupport.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tlm {

// The position of an entry is the key of its rows in ver_details: "V2.20" stands at 14 and so
// shows the rows with nindex 14. Inserting or reordering entries would pair versions with another
// version's history; a new one belongs at the end, with the array size raised here and in the
// header. Two entries end in a blank, which PrintHeader trims.
const std::array<QString, 21> kVersionList = {
    QStringLiteral("V2.01  2003-03-31"),  QStringLiteral("V2.02  2003-04-11"),
    QStringLiteral("V2.03  2003-04-29 "), QStringLiteral("V2.04  2003-05-29 "),
    QStringLiteral("V2.05  2003-06-04"),  QStringLiteral("V2.06  2003-07-15"),
    QStringLiteral("V2.07  2003-07-30"),  QStringLiteral("V2.08  2003-08-21"),
    QStringLiteral("V2.09  2003-09-01"),  QStringLiteral("V2.10  2003-10-01"),
    QStringLiteral("V2.11  2003-10-15"),  QStringLiteral("V2.12  2003-10-30"),
    QStringLiteral("V2.13  2003-11-17"),  QStringLiteral("V2.14  2004-02-09"),
    QStringLiteral("V2.20  2004-02-25"),  QStringLiteral("V3.00  2004-03-08"),
    QStringLiteral("V3.01  2004-03-15"),  QStringLiteral("V3.02  2004-05-01"),
    QStringLiteral("V3.03  2004-05-31"),  QStringLiteral("V3.04  2004-09-09"),
    QStringLiteral("V3.05  2004-10-30"),
};

namespace {

// Language texts of the three category headings.
constexpr int kFirstHeadingText = 9168;
// A history text longer than this is split over two lines (Korean texts are wider).
constexpr int kLineLimit = 200;
constexpr int kLineLimitKorean = 130;
const QString kContinuationIndent = QStringLiteral("       ");

// Turns a null or invalid field into an empty text, so a row without text still takes a number and
// appears as its bare label.
QString FieldText(const Recordset& rs, int index)
{
    const QVariant value = rs.Value(index);
    if (!value.isValid() || value.isNull())
        return {};
    return value.toString();
}

}  // namespace

QString FormatPrintDate(const QDate& date)
{
    // The English locale is fixed so that the month name does not follow the system's language.
    return QLocale(QLocale::English).toString(date, QStringLiteral("dd-MMM-yy"));
}

frmDetails::frmDetails(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDetails"));
    setWindowTitle(GetLangText(251));

    Label1 = new QLabel(QStringLiteral("OMBRI"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    SetLangTag(Label2, 132);

    cboList = new QComboBox(this);
    cboList->setObjectName(QStringLiteral("cboList"));
    // Filled before the signal is connected: the first addItem already selects entry 0, which
    // would otherwise query a history that is replaced at once.
    for (const QString& entry : kVersionList)
        cboList->addItem(entry);

    lstDetail = new QListWidget(this);
    lstDetail->setObjectName(QStringLiteral("lstDetail"));
    lstDetail->setMinimumSize(560, 320);

    const std::array<int, 2> buttonTexts = {171, 250};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        Command1[i] = new QPushButton(this);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Keeps Enter from pressing a button merely because it has the focus or comes first in the
        // dialog.
        Command1[i]->setAutoDefault(false);
        SetLangTag(Command1[i], buttonTexts[i]);
        // The index is captured by value, so each button passes its own position to
        // Command1_Click: 0 prints, 1 closes.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1[i]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Label2);
    top->addWidget(cboList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lstDetail, 1);
    layout->addLayout(buttons);

    LocalizeForm(this);

    connect(cboList, &QComboBox::currentIndexChanged, this, [this] { cboList_Click(); });
    // The newest version; selecting it shows its history.
    cboList->setCurrentIndex(-1);
    // The step to -1 before this is ignored by cboList_Click. This one selects position 20 of 21
    // and is a real change of index, so the signal fires and fills lstDetail, which must exist by
    // now.
    cboList->setCurrentIndex(cboList->count() - 1);

    RegisterDialog(DialogSlot::frmDetails, this);
}

frmDetails::~frmDetails()
{
    UnregisterDialog(DialogSlot::frmDetails, this);
}

void frmDetails::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    CentreOnScreen(this);
}

// Escape and the window's close box reach this through QDialog::reject, the second button calls it
// directly, so the slot is given up however the user closes the window.
void frmDetails::done(int result)
{
    UnregisterDialog(DialogSlot::frmDetails, this);
    QDialog::done(result);
}

void frmDetails::cboList_Click()
{
    const int index = cboList->currentIndex();
    if (index >= 0)
        ShowVersionDetails(index);
}

void frmDetails::ShowVersionDetails(int versionIndex)
{
    lstDetail->clear();
    // Without the language database or its history table the list stays empty.
    if (!gLangDb.IsOpen())
        return;
    const bool korean = gItemTable.compare(QStringLiteral("item_korea"), Qt::CaseInsensitive) == 0;
    // Columns are read by position from SELECT *, so the column order of ver_details matters:
    // position 3 holds the Korean text, position 2 the text for other item tables.
    const int textColumn = korean ? 3 : 2;
    const int limit = korean ? kLineLimitKorean : kLineLimit;

    for (int category = 1; category <= 3; ++category) {
        Recordset rs = gLangDb.OpenQuery(
            QStringLiteral("SELECT * FROM ver_details WHERE nindex = ? AND bindex = ?"),
            {versionIndex, category});
        // A category without rows adds neither blank line nor heading; the next one is still
        // tried.
        if (!rs.IsOpen() || rs.IsEmpty())
            continue;
        lstDetail->addItem(QString());
        // Categories 1, 2 and 3 take the texts 9168, 9169 and 9170. Numbering starts again at 1
        // below each heading.
        lstDetail->addItem(GetLangText(kFirstHeadingText + category - 1));
        int number = 1;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++number) {
            const QString text = TrimBlanks(FieldText(rs, textColumn));
            const QString label = number < 10 ? QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'))
                                              : QString::number(number);
            // The text is split once at most, by character count and not at a word. With the limit
            // of 200, a text of 230 gives lines of 200 and 30 characters, one of 450 gives 200 and
            // 250; label and indent are not counted.
            if (text.size() <= limit) {
                lstDetail->addItem(label + QStringLiteral(": ") + text);
            } else {
                lstDetail->addItem(label + QStringLiteral(": ") + text.left(limit));
                lstDetail->addItem(kContinuationIndent + text.mid(limit));
            }
        }
    }
}

QStringList frmDetails::DetailLines() const
{
    QStringList lines;
    for (int i = 0; i < lstDetail->count(); ++i)
        lines.append(lstDetail->item(i)->text());
    return lines;
}

void frmDetails::Command1_Click(int index)
{
    if (index == 0)
        PrintHistory();
    else if (index == 1)
        done(QDialog::Rejected);
}

QString frmDetails::PrintHeader() const
{
    return QStringLiteral("OMBRI ") + GetLangText(132) + QStringLiteral(" : ") +
           TrimBlanks(cboList->currentText());
}

QStringList frmDetails::PrintLines() const
{
    // The document is the lines joined behind line breaks, two before a heading; the text
    // before the first break is an empty line of its own.
    QString document;
    // Changes begin with their number and continuation lines with blanks, so only a heading can
    // begin with "[". The list "", "[New]", "01: a" becomes "", "", "", "[New]", "01: a". An empty
    // list gives a single empty line, so a page with header and footer is still printed.
    for (const QString& line : DetailLines()) {
        document += line.startsWith(QLatin1Char('[')) ? QStringLiteral("\n\n") : QStringLiteral("\n");
        document += line;
    }
    return document.split(QLatin1Char('\n'));
}

int frmDetails::PrintDocument(QPagedPaintDevice& device) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;

    // In the device's own units. For the printer set up in PrintHistory this is the area inside
    // the margins, so drawing starts at 0, 0.
    const QRect page(0, 0, device.width(), device.height());
    QFont bodyFont(QStringLiteral("Sans Serif"));
    bodyFont.setPointSizeF(10);
    QFont headerFont = bodyFont;
    headerFont.setPointSizeF(11);
    headerFont.setBold(true);
    QFont footerFont = bodyFont;
    footerFont.setPointSizeF(9);

    const QString header = PrintHeader();
    const QString date = FormatPrintDate(QDate::currentDate());

    painter.setFont(headerFont);
    const int headerHeight = painter.fontMetrics().height();
    painter.setFont(footerFont);
    const int footerHeight = painter.fontMetrics().height();
    // With a header 40 high, a footer 30 high and a page of 1000, the gap is 20, the body runs
    // from 80 to 930 and the two rules lie at 60 and 950.
    const int gap = headerHeight / 2;
    const int bodyTop = headerHeight + gap * 2;
    const int bodyBottom = page.height() - footerHeight - gap * 2;

    int pageNumber = 0;
    int y = bodyTop;
    auto startPage = [&] {
        // The device already stands on its first page when painting begins; a newPage there would
        // leave a blank sheet in front.
        if (pageNumber > 0)
            device.newPage();
        ++pageNumber;
        painter.setFont(headerFont);
        painter.drawText(QRect(0, 0, page.width(), headerHeight), Qt::AlignLeft | Qt::AlignVCenter, header);
        painter.drawLine(0, headerHeight + gap, page.width(), headerHeight + gap);
        painter.setFont(footerFont);
        const QRect footer(0, page.height() - footerHeight, page.width(), footerHeight);
        painter.drawLine(0, footer.top() - gap, page.width(), footer.top() - gap);
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, date);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Page %1").arg(pageNumber));
        // The body font has to be back before returning, because the loop below measures and draws
        // with the painter's current font.
        painter.setFont(bodyFont);
        y = bodyTop;
    };

    startPage();
    for (const QString& line : PrintLines()) {
        // An empty text measures zero height, so a blank stands in for it to keep the empty line
        // visible.
        const QString shown = line.isEmpty() ? QStringLiteral(" ") : line;
        const QRect bounds = painter.boundingRect(QRect(0, 0, page.width(), bodyBottom - bodyTop),
                                                  Qt::TextWordWrap | Qt::AlignLeft, shown);
        if (y + bounds.height() > bodyBottom && y > bodyTop)
            startPage();
        painter.drawText(QRect(0, y, page.width(), bounds.height()), Qt::TextWordWrap | Qt::AlignLeft, shown);
        y += bounds.height();
    }
    painter.end();
    return pageNumber;
}

void frmDetails::PrintHistory()
{
    // Reset first, so that each early return below reports 0 pages and not those of the previous
    // print.
    m_lastPrintPages = 0;
    QString pdfFile;
    if (gDetailsPrintTarget) {
        pdfFile = gDetailsPrintTarget();
        if (pdfFile.isEmpty()) {
            LangMessageBox(QMessageBox::Warning, 252, 251, QMessageBox::Ok, this);
            return;
        }
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        LangMessageBox(QMessageBox::Warning, 252, 251, QMessageBox::Ok, this);
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    // An empty name can only mean the default printer here, since an empty answer from the hook
    // has already returned.
    if (pdfFile.isEmpty()) {
        printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
    }
    printer.setDocName(PrintHeader());
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(20, 15, 20, 15), QPageLayout::Millimeter);
    m_lastPrintPages = PrintDocument(printer);
    // PrintDocument counts at least one page once painting has begun, so 0 means the painter could
    // not start on the device.
    if (m_lastPrintPages == 0)
        LangMessageBox(QMessageBox::Warning, 252, 251, QMessageBox::Ok, this);
}

void ShowDetailsDialog(QWidget* parent)
{
    frmDetails dialog(parent);
    dialog.exec();
}

}  // namespace tlm
