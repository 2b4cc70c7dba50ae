#include "transfer/frmLoad.h"

#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "transfer/TransferList.h"

#include <QCloseEvent>
#include <QColor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kTextCancel = 340;
constexpr int kTextHint = 343;
const QString kClose = QStringLiteral("Close");

QPointer<frmLoad> sWindow;

// The form's design sizes are in twips: 15 to a pixel.
int Px(int twips)
{
    return twips / 15;
}

QRect Twips(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

void SetCentred(QTableWidget* grid, int row, int column, const QString& text,
                Qt::Alignment alignment = Qt::AlignCenter)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled);
    grid->setItem(row, column, item);
}

// A grid whose row 0 is its fixed header row.
void PrepareGrid(QTableWidget* grid, int rows, const QList<int>& widthsTwips)
{
    grid->clear();
    grid->setColumnCount(int(widthsTwips.size()));
    grid->setRowCount(rows);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < widthsTwips.size(); ++c)
        grid->setColumnWidth(c, Px(widthsTwips[c]));
    // Rows as high as a line of the grid's font, as the form's grids have them.
    grid->verticalHeader()->setMinimumSectionSize(0);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Narrows the label's font, half a point at a time down to 6 points, until its text fits its
// width: the form's fixed geometry was laid out for a narrower font than the system's.
void FitTextToWidth(QLabel* label)
{
    QFont font = label->font();
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(label->text()) > label->width())
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
}

void MarkFixedRow(QTableWidget* grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (QTableWidgetItem* item = grid->item(0, c))
            item->setBackground(grid->palette().button());
    }
}

}  // namespace

frmLoad* frmLoad::Current()
{
    return sWindow.data();
}

frmLoad* frmLoad::Instance()
{
    if (!sWindow)
        sWindow = new frmLoad();
    return sWindow.data();
}

frmLoad* frmLoad::Show()
{
    frmLoad* window = Instance();
    window->show();
    window->raise();
    return window;
}

void frmLoad::Unload()
{
    if (frmLoad* window = sWindow.data()) {
        // Deleted once the event in hand is over: the window's own button may be the caller.
        sWindow = nullptr;
        if (gBulkProgressBar == window->prgMmc)
            gBulkProgressBar = nullptr;
        window->hide();
        window->deleteLater();
    }
    SetMainWindowEnabled(true);
}

frmLoad::frmLoad() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frmLoad"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont font = this->font();
    font.setPointSizeF(9.75);
    setFont(font);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(Twips(0, 0, 5085, 3525));
    QFont small = font;
    small.setPointSizeF(8.25);
    Picture1->setFont(small);

    grdMMC = new QTableWidget(Picture1);
    grdMMC->setObjectName(QStringLiteral("grdMMC"));
    grdMMC->setGeometry(Twips(30, 30, 4965, 3150));
    lstLoad = new QListWidget(Picture1);
    lstLoad->setObjectName(QStringLiteral("lstLoad"));
    lstLoad->setGeometry(Twips(30, 30, 4965, 3150));
    // The grey of the list through its palette: a style sheet would have every paint of the
    // list, its scroll bar and its lines go through the style sheet's style, at twice the cost.
    QPalette listPalette = lstLoad->palette();
    listPalette.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
    lstLoad->setPalette(listPalette);
    // Every line is one line of the same font: the list is laid out without measuring each.
    lstLoad->setUniformItemSizes(true);
    lstLoad->raise();

    // The values, never painted (a hidden widget's change costs no repaint), and the bars
    // that show them.
    prgMmc = new QProgressBar(this);
    prgMmc->setObjectName(QStringLiteral("prgMmc"));
    prgAll = new QProgressBar(this);
    prgAll->setObjectName(QStringLiteral("prgAll"));
    m_shownMmc = new QProgressBar(this);
    m_shownMmc->setObjectName(QStringLiteral("prgMmcShown"));
    m_shownMmc->setGeometry(Twips(0, 3540, 5085, 195));
    m_shownAll = new QProgressBar(this);
    m_shownAll->setObjectName(QStringLiteral("prgAllShown"));
    m_shownAll->setGeometry(Twips(0, 3750, 4395, 195));
    for (QProgressBar* bar : {prgMmc, prgAll, m_shownMmc, m_shownAll}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    prgMmc->setGeometry(m_shownMmc->geometry());
    prgAll->setGeometry(m_shownAll->geometry());
    prgMmc->hide();
    prgAll->hide();
    // A bar whose text gives its value takes every change as one to paint, and the hidden
    // bars paint nothing; without it QProgressBar styles the bar at each change (the link
    // moves prgMmc every tenth block) to find out whether its chunks moved.
    for (QProgressBar* bar : {prgMmc, prgAll}) {
        bar->setFormat(QStringLiteral("%v"));
        bar->setTextVisible(true);
    }

    lblCount = new QLabel(QStringLiteral("123/123"), this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    // Right-aligned up to the window's edge, so that "249/249" fits.
    lblCount->setGeometry(Twips(4410, 3750, 705, 195));
    lblCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblCount->setFont(small);
    lblLoad = new QLabel(this);
    lblLoad->setObjectName(QStringLiteral("lblLoad"));
    lblLoad->setGeometry(Twips(60, 4020, 4125, 225));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(60, 4230, 3975, 195));
    Label1->setFont(small);
    SetLangTag(Label1, kTextHint);

    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Twips(4170, 4140, 885, 315));
    SetLangTag(cmdCancel, kTextCancel);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoad::cmdCancel_Click);

    grdStatus = new QTableWidget(this);
    grdStatus->setObjectName(QStringLiteral("grdStatus"));
    grdStatus->setGeometry(Twips(120, 4560, 4905, 1195));

    gBulkProgressBar = prgMmc;
    m_refresh = new QTimer(this);
    m_refresh->setInterval(kRefreshMs);
    connect(m_refresh, &QTimer::timeout, this, &frmLoad::Refresh);
    LoadForm();
}

frmLoad::~frmLoad()
{
    if (sWindow == this)
        sWindow = nullptr;
}

void frmLoad::LoadForm()
{
    setFixedWidth(Px(5115));
    lblLoad->setText(GetLangText(340 + gTransferMode));
    LocalizeForm(this);
    FitTextToWidth(lblLoad);
    FitTextToWidth(Label1);

    if (!gVerifyAfterUpload) {
        setFixedHeight(Px(4500));
        CentreOnScreen(this);
        return;
    }
    setFixedHeight(Px(5865));

    PrepareGrid(grdStatus, 4, {500, 2880, 1470});
    const QStringList steps{QStringLiteral("Step"), QStringLiteral("Description"), QStringLiteral("Status")};
    for (int c = 0; c < 3; ++c)
        SetCentred(grdStatus, 0, c, steps[c]);
    const QStringList descriptions{QStringLiteral("Uploading to the System"),
                                   QStringLiteral("Downloading from the System"),
                                   QStringLiteral("Verifying the Database")};
    for (int r = 1; r <= 3; ++r) {
        SetCentred(grdStatus, r, 0, QString::number(r));
        SetCentred(grdStatus, r, 1, descriptions[r - 1], Qt::AlignLeft | Qt::AlignVCenter);
        SetCentred(grdStatus, r, 2, QString());
    }
    MarkFixedRow(grdStatus);
    grdStatus->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The step numbers and the status as wide as their texts; the descriptions take the rest.
    grdStatus->resizeColumnToContents(0);
    const QFontMetrics metrics(grdStatus->font());
    grdStatus->setColumnWidth(2, std::max({metrics.horizontalAdvance(QStringLiteral("Running")),
                                           metrics.horizontalAdvance(QStringLiteral("Status")),
                                           metrics.horizontalAdvance(QStringLiteral("00 : 00"))})
                                     + 16);
    grdStatus->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdStatus->setCurrentCell(0, 0);

    PrepareGrid(grdMMC, 1, {3380, 1620});
    // The name column gives way to the result column where the list is narrower than
    // both, so that no side-scrolling hides the names' beginnings.
    grdMMC->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SetCentred(grdMMC, 0, 0, QStringLiteral("MMC Name"));
    SetCentred(grdMMC, 0, 1, QStringLiteral("Result"));
    MarkFixedRow(grdMMC);
    grdMMC->setCurrentCell(0, 0);
    connect(grdMMC, &QTableWidget::cellClicked, this,
            [this](int row, int) { OpenVerifyResult(Controls(), row); });
    CentreOnScreen(this);
}

VerifyControls frmLoad::Controls()
{
    VerifyControls controls;
    controls.window = this;
    controls.lstLoad = lstLoad;
    controls.grdMMC = grdMMC;
    controls.grdStatus = grdStatus;
    controls.prgMmc = prgMmc;
    controls.prgAll = prgAll;
    controls.lblCount = lblCount;
    controls.lblLoad = lblLoad;
    controls.Label1 = Label1;
    controls.cmdCancel = cmdCancel;
    return controls;
}

void frmLoad::SetLines(const QStringList& lines)
{
    lstLoad->clear();
    lstLoad->addItems(lines);
    m_position = -1;
    m_shownPosition = -1;
    m_count.clear();
    m_shownCount.clear();
}

void frmLoad::SetPosition(int index)
{
    SetPosition(index, index + 1, lstLoad->count());
}

void frmLoad::SetPosition(int index, int counted, int total)
{
    m_position = index;
    m_count = QStringLiteral("%1/%2").arg(counted).arg(total);
    prgAll->setValue(total > 0 ? int(double(counted) / total * 100) : 0);
}

void frmLoad::Refresh()
{
    const auto show = [](QProgressBar* value, QProgressBar* shown) {
        if (shown->maximum() != value->maximum() || shown->minimum() != value->minimum())
            shown->setRange(value->minimum(), value->maximum());
        if (shown->value() != value->value())
            shown->setValue(value->value());
    };
    show(prgMmc, m_shownMmc);
    show(prgAll, m_shownAll);
    if (m_count != m_shownCount) {
        m_shownCount = m_count;
        lblCount->setText(m_count);
    }
    if (m_position == m_shownPosition || m_position < 0)
        return;
    m_shownPosition = m_position;
    if (m_position < lstLoad->count()) {
        lstLoad->setCurrentRow(m_position);
        lstLoad->scrollToItem(lstLoad->item(m_position));
    }
}

void frmLoad::cmdCancel_Click()
{
    if (cmdCancel->text() == kClose) {
        Unload();
        return;
    }
    gUserCancel = true;
    cmdCancel->setEnabled(false);
}

void frmLoad::showEvent(QShowEvent* event)
{
    Refresh();
    m_refresh->start();
    QWidget::showEvent(event);
}

void frmLoad::hideEvent(QHideEvent* event)
{
    // A hidden window shows nothing: it refreshes again when it is shown.
    m_refresh->stop();
    QWidget::hideEvent(event);
}

void frmLoad::closeEvent(QCloseEvent* event)
{
    // No title bar: the window is closed only by its users (or by "Close").
    event->ignore();
}

}  // namespace tlm
