/*
 * Fetches a page of the system's memory by address, shows it as a hex grid and logs it as text.
 * Command1_Click works out the address, sends the request and, if the link is still good, lets
 * FillGrid read the reply from the database table and AppendPage write the grid's text to the dump
 * file. m_address is the base from which Previous and Next count, and m_trace selects the start
 * address, the lower paging limit and the heading in the file. The window can be destroyed during
 * a request, so the handler checks for that before it goes on. Unload does its work once, whether
 * closing or destruction comes first.
 */
#include "link/frmTrace.h"

#include "core/AppPaths.h"
#include "core/MainFrame.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/LinkMessage.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "platform/LegacyText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tlm {

namespace {

// One address column and the 16 byte columns of kBytesPerRow.
constexpr int kGridCols = 17;
constexpr int kBytesPerRow = 16;
constexpr int kRuleLength = 89;
const QString kCrLf = QStringLiteral("\r\n");
const QString kCaption = QStringLiteral("Memory or Trace Dump");

QPointer<frmTrace> gTraceWindow;

QString HexText(qint64 value)
{
    // Keeps the low 32 bits and pads to eight digits: 1024 gives "00000400".
    return QString::number(quint32(value), 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

// The current tree item, when there is one.
const TreeItem* CurrentTreeItem()
{
    bool numeric = false;
    const int index = gCurItemIndex.toInt(&numeric);
    // toInt gives 0 for text that isn't a number, so without the flag an empty index would pass
    // for the first item. The pointer returned points into gTreeItems and holds until that list
    // changes.
    if (!numeric || index < 0 || index >= gTreeItems.size())
        return nullptr;
    return &gTreeItems[index];
}

}  // namespace

frmTrace::frmTrace(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmTrace"));
    setWindowTitle(kCaption);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    optDump[0] = new QRadioButton(QStringLiteral("Memory Dump"), Picture1);
    optDump[1] = new QRadioButton(QStringLiteral("Trace Dump"), Picture1);
    for (int i = 0; i < 2; ++i) {
        optDump[i]->setObjectName(QStringLiteral("optDump_%1").arg(i));
        // clicked, unlike toggled, isn't emitted by setChecked, so the preset below doesn't run
        // the handler; m_trace gets its matching value at the end of the constructor.
        connect(optDump[i], &QRadioButton::clicked, this, [this, i] { optDump_Click(i); });
    }
    optDump[0]->setChecked(true);
    Label1 = new QLabel(QStringLiteral("Start Address"), Picture1);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtAddr = new QLineEdit(Picture1);
    txtAddr->setObjectName(QStringLiteral("txtAddr"));
    txtAddr->setMaxLength(8);
    chkFile = new QCheckBox(QStringLiteral("Save to file"), Picture1);
    chkFile->setObjectName(QStringLiteral("chkFile"));
    chkFile->setChecked(true);
    lblFile = new QLabel(Picture1);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setAutoFillBackground(true);
    QPalette white = lblFile->palette();
    white.setColor(QPalette::Window, Qt::white);
    lblFile->setPalette(white);
    const std::array<QString, 4> captions = {QStringLiteral("Start"), QStringLiteral("Previous"),
                                             QStringLiteral("Next"), QStringLiteral("Close")};
    for (int i = 0; i < 4; ++i) {
        Command1[i] = new QPushButton(captions[i], Picture1);
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // There is no page to count from yet. Start enables Next, and the first Next enables Previous.
    Command1[1]->setEnabled(false);
    Command1[2]->setEnabled(false);

    auto* top = new QGridLayout(Picture1);
    top->addWidget(optDump[0], 0, 0);
    top->addWidget(optDump[1], 1, 0);
    top->addWidget(Label1, 0, 1);
    top->addWidget(txtAddr, 0, 2);
    top->addWidget(chkFile, 1, 1);
    top->addWidget(lblFile, 1, 2, 1, 4);
    for (int i = 0; i < 4; ++i)
        top->addWidget(Command1[i], 0, 3 + i);
    top->setColumnStretch(2, 1);

    grdTraceView = new FlexGridView(this);
    grdTraceView->setObjectName(QStringLiteral("grdTrace"));
    grdTrace = grdTraceView->grid();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Picture1);
    layout->addWidget(grdTraceView, 1);

    // ---- Load ----------------------------------------------------------------------------
    resize(FlexGridView::TwipsToPixels(9870, logicalDpiX()), FlexGridView::TwipsToPixels(8175, logicalDpiY()));

    const QString path = DumpFilePath();
    lblFile->setText(QDir::toNativeSeparators(path));
    lblFile->setToolTip(QDir::toNativeSeparators(path));
    QFile::remove(path);
    m_dumpFile.setFileName(path);
    // A failure is reported but the window stays usable: AppendPage does nothing while the file is
    // closed.
    if (!m_dumpFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ShowMessageBox(QMessageBox::Warning, GetLangText(2453) + kCrLf + QDir::toNativeSeparators(path),
                       kProgramTitle, QMessageBox::Ok, this);

    grdTrace->SetRows(1);
    grdTrace->SetCols(kGridCols);
    grdTrace->SetFixedRows(1);
    grdTrace->SetFixedCols(1);
    grdTrace->SetColWidth(0, 1500);
    grdTrace->SetTextMatrix(0, 0, QStringLiteral("Address"));
    for (int c = 0; c < kGridCols; ++c) {
        if (c > 0) {
            grdTrace->SetColWidth(c, 500);
            // Headings are the low hex digit of the byte's address: column 1 is "0", column 11 is
            // "A", column 16 is "F".
            grdTrace->SetTextMatrix(0, c, QString::number(c - 1, 16).toUpper());
        }
        grdTrace->SetColAlignment(c, FlexGrid::AlignCenterCenter);
    }
    m_trace = false;
    gTraceWindow = this;
}

frmTrace::~frmTrace()
{
    // Covers a window that is destroyed without a close event.
    Unload();
    if (gTraceWindow == this)
        gTraceWindow = nullptr;
}

frmTrace* frmTrace::Current()
{
    return gTraceWindow.data();
}

QString frmTrace::DumpFilePath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("DumpData.txt"));
}

void frmTrace::optDump_Click(int index)
{
    // Sends no request: the page on show stays until the next button press, and Previous and Next
    // go on from the same m_address.
    m_trace = index == 1;
}

void frmTrace::Command1_Click(int index)
{
    QString address;
    switch (index) {
    case 0:
        if (m_trace) {
            address = kTraceStartAddress;
        } else {
            address = TrimBlanks(txtAddr->text());
            if (address.isEmpty()) {
                ShowMessageBox(QMessageBox::Information, GetLangText(2306) + GetLangText(2324), GetLangText(2024),
                               QMessageBox::Ok, this);
                return;
            }
            // Short input is filled with zeros on the left: "1A0" becomes "000001A0".
            address = address.left(8).rightJustified(8, QLatin1Char('0'));
        }
        // Earlier paging may have switched Next off at the upper limit; a new start address makes
        // it usable again.
        Command1[2]->setEnabled(true);
        break;
    case 1:
        address = GetAddressFromReference(m_address, false);
        // GetAddressFromReference may just have disabled Previous, so this case touches Next
        // alone; the Next case does the reverse.
        Command1[2]->setEnabled(true);
        break;
    case 2:
        address = GetAddressFromReference(m_address, true);
        Command1[1]->setEnabled(true);
        break;
    case 3:
        // In the main frame the window sits inside a subwindow, which has to close with it;
        // standing alone it closes itself.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
            sub->close();
        else
            close();
        return;
    default:
        return;
    }

    m_address = address;
    // Switched off for the time of the request. There is no early return from here to the end, so
    // it is switched on again even when the window has gone.
    SetLockOutTimer(false);
    // The item the window was opened from names the request; when another sheet has been
    // opened since, the dump message and the window's caption stand in.
    const TreeItem* item = CurrentTreeItem();
    const std::uint8_t msgId = item ? item->msg_id : MSG_ID_MEMORY_DUMP;
    ShowWaitMessage(item ? item->text : kCaption, GetLangText(6028));
    const QPointer<frmTrace> alive(this);
    RequestMsg(msgId, 255, m_address);
    HideWaitMessage();
    // With the link down the grid keeps the page it had, and nothing is added to the file.
    if (alive && gLinkState == LINK_STATE_OK) {
        FillGrid();
        if (chkFile->isChecked())
            AppendPage();
    }
    SetLockOutTimer(true);
}

QString frmTrace::GetAddressFromReference(const QString& address, bool next)
{
    qint64 value = 0;
    qint64 weight = 1;
    for (qsizetype i = address.size() - 1; i >= 0; --i, weight *= 16) {
        const QChar c = address.at(i);
        // A character that isn't a hex digit counts as 0 but still takes up its place.
        int digit = 0;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            digit = c.unicode() - 'A' + 10;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            digit = c.unicode() - 'a' + 10;
        // Adds the digits from the right: in "00000400" the 4 meets weight 256 and gives 1024.
        value += digit * weight;
        // Stops an overlong string before the weight can overflow 64 bits.
        if (weight > (qint64(1) << 40))
            break;
    }
    if (next) {
        value = std::min<qint64>(value + kDumpPageBytes, 0xFFFFFFFFLL);
        // Paging on from 043FEC00 gives 043FF000, which is above 043FEFFF, so Next goes off while
        // that page is still fetched.
        if (value > kDumpNextLimit)
            Command1[2]->setEnabled(false);
    } else {
        // Stops at address 0. From 00000500 a memory dump goes to 00000100, less than a page from
        // the bottom, so Previous goes off; a trace dump does the same on reaching 043F0000.
        value = std::max<qint64>(value - kDumpPageBytes, 0);
        if ((!m_trace && value < kDumpPageBytes) || (m_trace && value <= 0x043F0000))
            Command1[1]->setEnabled(false);
    }
    return HexText(value);
}

void frmTrace::FillGrid()
{
    // The table name consists of digits, so it has to be quoted to be read as a name in SQL.
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(QStringLiteral("9901"));
    Recordset rs = gCustomerDb.OpenQuery(gSql);
    if (!rs.IsOpen() || rs.Eof()) {
        // Leaves the heading row alone, so an old page isn't taken for the new one.
        grdTrace->SetRows(1);
        return;
    }
    const int records = rs.RecordCount();
    // A record holds 32 bytes and fills two rows below the heading: 32 records, a full page of
    // 1024 bytes, make 65 rows.
    grdTrace->SetRows(records * 2 + 1);
    int row = 1;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        for (int half = 0; half < 2; ++half, ++row) {
            grdTrace->SetTextMatrix(row, 0, AddHexOffset(rs.Text(0), std::int16_t(half)));
            for (int k = 1; k <= kBytesPerRow; ++k) {
                // Field 0 is the address and each later field one hex digit. Byte 3 of the second
                // half starts at 1 + 32 + 4 = 37 and joins fields 37 and 38; the last byte uses 63
                // and 64.
                const int first = 1 + 32 * half + 2 * (k - 1);
                grdTrace->SetTextMatrix(row, k, rs.Text(first) + rs.Text(first + 1));
            }
        }
    }
}

void frmTrace::AppendPage()
{
    // The constructor has already reported a file that didn't open, so no message appears for each
    // page.
    if (!m_dumpFile.isOpen())
        return;
    const QString rule = QString(kRuleLength, QLatin1Char('-'));
    QString section = rule + kCrLf;
    section += (m_trace ? QStringLiteral("Trace Dump : ") : QStringLiteral("Memory Dump : ")) + m_address +
               QStringLiteral(" ~ ") + kCrLf;
    section += rule + kCrLf;
    // Reads the grid and not the table, so the file holds what the window shows; the heading row
    // is skipped.
    for (int r = grdTrace->FixedRows(); r < grdTrace->Rows(); ++r) {
        QString line = TrimBlanks(grdTrace->TextMatrix(r, 0)) + QStringLiteral(" : ");
        for (int c = 1; c < kGridCols; ++c) {
            if (c > 1)
                line += QLatin1Char(' ');
            line += TrimBlanks(grdTrace->TextMatrix(r, c));
        }
        section += line + kCrLf;
    }
    const QByteArray bytes = ToLegacyBytes(section);
    // write counts bytes, so the encoded length is compared. The flush after each page lets the
    // file be read while the window is open.
    if (m_dumpFile.write(bytes) != bytes.size() || !m_dumpFile.flush())
        ShowMessageBox(QMessageBox::Warning, GetLangText(2453) + kCrLf + lblFile->text(), kProgramTitle,
                       QMessageBox::Ok, this);
}

void frmTrace::Unload()
{
    // Closing runs this first and the destructor again later; a second pass could clear an index
    // that another sheet has set by then.
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_dumpFile.close();
    gCurItemIndex.clear();
}

void frmTrace::closeEvent(QCloseEvent* event)
{
    Unload();
    QWidget::closeEvent(event);
}

void ShowTraceWindow()
{
    if (frmTrace* open = frmTrace::Current()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(open->parentWidget()))
            sub->mdiArea()->setActiveSubWindow(sub);
        open->show();
        open->raise();
        return;
    }
    auto* window = new frmTrace;
    window->setAttribute(Qt::WA_DeleteOnClose);
    MainFrame* frame = TheMainFrame();
    // Without a main frame the window stands on its own as a top-level window.
    if (!frame || !frame->MdiArea()) {
        window->show();
        return;
    }
    QWidget* main = frame->Window();
    QMdiSubWindow* sub = frame->MdiArea()->addSubWindow(window);
    // The subwindow is the parent of the dump window, so deleting it on close removes both.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(sub->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Beside the tree pane: 2500 twips left of the splitter, at its top.
    QPoint at(0, 0);
    if (auto* splitter = main->findChild<QWidget*>(QStringLiteral("imgSplitter"))) {
        const int dpi = main->logicalDpiX() > 0 ? main->logicalDpiX() : 96;
        // Goes through the main window, because the splitter and the MDI area have different
        // origins.
        const QPoint corner = frame->MdiArea()->mapFrom(main, splitter->mapTo(main, QPoint(0, 0)));
        // At 96 dpi 2500 twips are about 167 pixels. Negative results become 0, so the window
        // doesn't start beyond the area's left or top edge.
        at = QPoint(std::max(0, corner.x() - FlexGridView::TwipsToPixels(2500, dpi)), std::max(0, corner.y()));
    }
    sub->move(at);
    sub->show();
}

}  // namespace tlm
