#include "sheet/frmChild.h"

#include "core/DialogSupport.h"
#include "core/MainFrame.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "platform/OleColor.h"
#include "sheet/SheetLayout.h"

#if __has_include("sheet/GridEvents.h")
#include "sheet/GridEvents.h"
#define TLM_HAVE_GRID_EVENTS_HELPERS 1
#endif

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace tlm {

namespace {

// The sheet whose set-up runs: the sheet in front for everything the set-up calls, before
// its window is in the MDI area.
frmChild* sSettingUp = nullptr;
// The sheet whose values the shared sheet state holds.
QPointer<frmChild> sStateOwner;
// The sheet last brought to the front, for ActiveSheet() while the MDI area has no
// active sub-window (the main window not active).
QPointer<frmChild> sLastFront;
int sQuietCloses = 0;

// Positions of the toolbar separators.
bool IsSeparator(int index)
{
    switch (index) {
    case 2:
    case 4:
    case 8:
    case 10:
    case 13:
    case 15:
    case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

// Language text of a command button's tooltip.
int ToolTag(int index)
{
    switch (index) {
    case 1: return 170;
    case 3: return 171;
    case 5: return 172;
    case 6: return 173;
    case 7: return 174;
    case 9: return 175;
    case 11: return 176;
    case 12: return 177;
    case 14: return 178;
    case 16: return 179;
    case 18: return 180;
    case 20: return 181;
    default: return 0;
    }
}

// The pictures of the buttons without a standard one: small pictograms drawn here.
QIcon DrawnIcon(int index)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen ink(QColor(40, 40, 40), 1.2);
    p.setPen(ink);
    switch (index) {
    case 3:  // Print: printer with a sheet
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 8, 6);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 7, 14, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 11, 8, 4);
        break;
    case 5:  // Cut: scissors
        p.drawLine(4, 1, 10, 10);
        p.drawLine(12, 1, 6, 10);
        p.drawEllipse(QPointF(5, 12.5), 2.5, 2.5);
        p.drawEllipse(QPointF(11, 12.5), 2.5, 2.5);
        break;
    case 6:  // Copy: two sheets
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 9, 10);
        p.drawRect(6, 5, 9, 10);
        break;
    case 7:  // Paste: clipboard with a sheet
        p.setBrush(QColor(200, 160, 90));
        p.drawRect(1, 2, 10, 13);
        p.setBrush(Qt::white);
        p.drawRect(6, 6, 9, 9);
        break;
    case 9:  // Find: magnifier
        p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        p.setPen(QPen(QColor(40, 40, 40), 2.2));
        p.drawLine(10, 10, 15, 15);
        break;
    case 20:  // Repeat: a column of running numbers
        p.setFont(QFont(QStringLiteral("Sans"), 5));
        p.drawText(QRect(0, 0, 16, 6), Qt::AlignCenter, QStringLiteral("1"));
        p.drawText(QRect(0, 5, 16, 6), Qt::AlignCenter, QStringLiteral("2"));
        p.drawText(QRect(0, 10, 16, 6), Qt::AlignCenter, QStringLiteral("3"));
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

QIcon MakeToolIcon(int index, QStyle* style)
{
    switch (index) {
    case 1: return style->standardIcon(QStyle::SP_DialogSaveButton);
    case 11: return style->standardIcon(QStyle::SP_ArrowLeft);
    case 12: return style->standardIcon(QStyle::SP_ArrowRight);
    case 14: return style->standardIcon(QStyle::SP_DialogHelpButton);
    case 16: return style->standardIcon(QStyle::SP_DialogCloseButton);
    case 18: return style->standardIcon(QStyle::SP_BrowserReload);
    default: return DrawnIcon(index);
    }
}

// The picture of a button, made once for the style and kept: every sheet window shows the
// same pictures, and reading the style's picture files and drawing the others again took a
// good part of each opening. The kept pictures are never freed, so that none is destroyed
// after the application at the program's end.
QIcon ToolIcon(int index, QStyle* style)
{
    static QPointer<QStyle> madeFor;
    static auto* made = new QHash<int, QIcon>;
    if (madeFor != style) {
        made->clear();
        madeFor = style;
    }
    auto it = made->find(index);
    if (it == made->end())
        it = made->insert(index, MakeToolIcon(index, style));
    return *it;
}

// Set-up step 12: the buttons disabled by MMC (first matching row only).
QVector<int> ButtonsDisabledFor(int mmc)
{
    switch (mmc) {
    case 101: case 201: case 407: case 424: case 731: case 740: case 746: case 801: case 811:
        return {3};
    case 108: case 409: case 432: case 727: case 754: case 755: case 850: case 851: case 856:
    case 859: case 990:
        return {5, 6, 7, 1};
    case 1081: case 606: case 608: case 609: case 611: case 612: case 725: case 833:
        return {5, 6, 7};
    case 724:
        return {6, 7};
    default:
        return {};
    }
}

// Set-up step 13: the MMCs whose sheets have the Find command.
bool FindAllowed(int mmc)
{
    struct Range {
        int first;
        int last;
    };
    static const Range ranges[] = {
        {100, 104}, {108, 115}, {119, 125}, {207, 210}, {217, 217}, {221, 223}, {300, 419},
        {421, 430}, {501, 503}, {601, 604}, {606, 614}, {616, 616}, {701, 703}, {705, 708},
        {710, 710}, {713, 714}, {718, 718}, {722, 724}, {728, 728}, {730, 730}, {732, 732},
        {734, 734}, {741, 741}, {743, 743}, {748, 749}, {760, 760}, {802, 802}, {822, 824},
        {840, 840}, {846, 846}, {851, 853}, {1021, 1021}, {1081, 1081}, {3041, 3041},
        {3141, 3141}, {4251, 4251}, {4331, 4331}};
    return std::any_of(std::begin(ranges), std::end(ranges),
                       [mmc](const Range& r) { return mmc >= r.first && mmc <= r.last; });
}

QMdiSubWindow* SubWindowOf(const QWidget* sheet)
{
    return sheet ? qobject_cast<QMdiSubWindow*>(sheet->parentWidget()) : nullptr;
}

// The open sheet that was in front most recently, leaving one out.
frmChild* NextFrontSheet(const frmChild* leaving)
{
    MainFrame* main = TheMainFrame();
    if (!main)
        return nullptr;
    const QList<QMdiSubWindow*> windows =
        main->MdiArea()->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        auto* sheet = qobject_cast<frmChild*>((*it)->widget());
        if (sheet && sheet != leaving && !(*it)->isHidden() && !sheet->IsUnloaded())
            return sheet;
    }
    return nullptr;
}

// An area painted in one colour. The colour is painted, not set in the palette: the grids
// inside would inherit a palette of their own for each window, and the style keeps the
// pictures of their scroll bars in the application's pixmap cache under the palette's key,
// so every sheet opened would leave its scroll bar pictures behind.
class FilledArea : public QWidget {
public:
    FilledArea(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), m_colour);
    }

private:
    QColor m_colour;
};

}  // namespace

// ---- Construction and set-up ------------------------------------------------------------

frmChild::frmChild(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChild"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    BuildControls();
    SetUp();
}

frmChild::~frmChild()
{
    Unload();
    if (sSettingUp == this)
        sSettingUp = nullptr;
}

void frmChild::BuildControls()
{
    resize(TwipsToPixels(kDesignWidthTwips), TwipsToPixels(kDesignHeightTwips));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tbrChild = new QToolBar(this);
    tbrChild->setObjectName(QStringLiteral("tbrChild"));
    tbrChild->setFixedHeight(TwipsToPixels(kToolbarTwips));
    tbrChild->setIconSize(QSize(16, 16));
    tbrChild->setMovable(false);
    for (int i = 1; i <= 20; ++i) {
        if (IsSeparator(i)) {
            tbrChild->addSeparator();
            continue;
        }
        QAction* action = tbrChild->addAction(ToolIcon(i, style()), QString::number(i));
        SetLangTag(action, ToolTag(i));
        connect(action, &QAction::triggered, this,
                [this, i] { ExcutetbrChildFunction(static_cast<std::uint8_t>(i)); });
    }
    layout->addWidget(tbrChild);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(TwipsToPixels(kStripTwips));
    const int comboTop = TwipsToPixels(75);
    const int comboHeight = TwipsToPixels(330);
    lblTenant = new QLabel(Picture1);
    lblTenant->setObjectName(QStringLiteral("lblTenant"));
    lblTenant->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTenant->setGeometry(TwipsToPixels(120), comboTop, TwipsToPixels(1000), comboHeight);
    cboTenant = new QComboBox(Picture1);
    cboTenant->setObjectName(QStringLiteral("cboTenant"));
    cboTenant->setGeometry(TwipsToPixels(1200), comboTop, TwipsToPixels(1300), comboHeight);
    lblGroup = new QLabel(QStringLiteral("Station"), Picture1);
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    lblGroup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Reaches left into the gap after the tenant choice, so "Keyset Type" shows whole.
    lblGroup->setGeometry(TwipsToPixels(2520), comboTop, TwipsToPixels(1140), comboHeight);
    cboGroup = new QComboBox(Picture1);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    cboGroup->setGeometry(TwipsToPixels(3680), comboTop, TwipsToPixels(2200), comboHeight);
    lblIndex1 = new QLabel(QStringLiteral("0"), Picture1);
    lblIndex1->hide();
    lblIndex2 = new QLabel(QStringLiteral("0"), Picture1);
    lblIndex2->hide();
    txtMmc = new QLineEdit(Picture1);
    txtMmc->hide();
    txtTemp = new QLineEdit(Picture1);
    txtTemp->hide();
    cboSort = new QComboBox(Picture1);
    cboSort->hide();
    lblTitle = new QLabel(Picture1);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblTitle->setFont(bold);
    // Red on cyan, through the palette: a style sheet would give each label a style of its own
    // to build on every opening.
    QPalette redOnCyan = lblTitle->palette();
    redOnCyan.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    redOnCyan.setColor(QPalette::Window, QColor(0x00, 0xFF, 0xFF));
    lblTitle->setPalette(redOnCyan);
    lblTitle->setAutoFillBackground(true);
    lblTitle->move(TwipsToPixels(6100), comboTop + TwipsToPixels(30));
    layout->addWidget(Picture1);

    picBottom = new FilledArea(QColor(0x80, 0x80, 0x80), this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    grdFormView = new FlexGridView(picBottom);
    grdFormView->setObjectName(QStringLiteral("grdForm"));
    grdForm = grdFormView->grid();
    grdFormView->move(TwipsToPixels(360), TwipsToPixels(300));
    grdToll = new FlexGrid(this);
    grdToll->SetVisible(false);
    mTollGeometry = QRect(TwipsToPixels(4560), TwipsToPixels(300), TwipsToPixels(4845),
                          TwipsToPixels(5895));
    connect(grdToll, &FlexGrid::VisibleChanged, this, [this](bool visible) {
        if (visible && !grdTollView)
            TollView()->show();
    });
    lblInfo = new QLabel(QStringLiteral("lblInfo"), picBottom);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setFont(bold);
    lblInfo->setPalette(redOnCyan);
    lblInfo->setAutoFillBackground(true);
    lblInfo->move(TwipsToPixels(360), 0);
    lblInfo->hide();
    layout->addWidget(picBottom, 1);

    // The events of the two grids and the selectors go to their handlers. The selectors'
    // Click handlers run on a choice of the user; code that sets a list index itself
    // calls them where it must.
    connect(grdForm, &FlexGrid::Click, this, &frmChild::grdForm_Click);
    connect(grdForm, &FlexGrid::RowColChange, this, &frmChild::grdForm_RowColChange);
    connect(grdForm, &FlexGrid::DblClick, this, &frmChild::grdForm_DblClick);
    connect(grdForm, &FlexGrid::KeyDown, this, &frmChild::grdForm_KeyDown);
    connect(grdForm, &FlexGrid::BeforeEdit, this, &frmChild::grdForm_BeforeEdit);
    connect(grdForm, &FlexGrid::KeyPressEdit, this, &frmChild::grdForm_KeyPressEdit);
    connect(grdForm, &FlexGrid::AfterEdit, this, &frmChild::grdForm_AfterEdit);
    connect(grdToll, &FlexGrid::Click, this, &frmChild::grdToll_Click);
    connect(grdToll, &FlexGrid::DblClick, this, &frmChild::grdToll_DblClick);
    connect(grdToll, &FlexGrid::KeyDown, this, &frmChild::grdToll_KeyDown);
    connect(grdToll, &FlexGrid::BeforeEdit, this, &frmChild::grdToll_BeforeEdit);
    connect(grdToll, &FlexGrid::KeyPressEdit, this, &frmChild::grdToll_KeyPressEdit);
    connect(grdToll, &FlexGrid::AfterEdit, this, &frmChild::grdToll_AfterEdit);
    connect(cboTenant, &QComboBox::activated, this, [this](int) { cboTenant_Click(); });
    connect(cboGroup, &QComboBox::activated, this, [this](int) { cboGroup_Click(); });
#ifdef TLM_HAVE_GRID_EVENTS_HELPERS
    grdForm->SetPageBreakHandler([grid = grdForm](int row, bool& mayBreak) {
        SheetGridPageBreak(*grid, row, mayBreak);
    });
#endif
    // The wheel anywhere in the window moves the current row of the sheet grid.
    TakeWheelOf(grdFormView);

    // Shortcuts: the window sees every key typed into its controls first.
    qApp->installEventFilter(this);

    if (MainFrame* main = TheMainFrame()) {
        connect(main->MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
            if (sub && sub->widget() == this)
                TakeSheetState(this);
        });
    }
}

void frmChild::SetUp()
{
    sSettingUp = this;
    // The sheet in front until now keeps its state; this one owns it from here.
    TakeSheetState(this);

    // 2. The load dispatcher shows the grid once the data are in.
    grdForm->SetVisible(false);
    // 3. Tooltips of the command buttons.
    for (int i = 1; i <= 20; ++i) {
        QAction* button = ToolButton(i);
        if (!button)
            continue;
        const QString tag = button->property("Tag").toString().trimmed();
        if (tag.isEmpty())
            continue;
        button->setText(QString());
        button->setToolTip(GetLangText(tag.toInt()));
    }
    // 4.
    ShowWaitMessage(GetLangText(6024), GetLangText(6020));
    // 5.
    mCardSlot = 0;
    gSheetModified = false;
    mSettingUp = true;
    gCellValid = true;
    gSheetSent = true;
    lblIndex1->setText(QStringLiteral("0"));
    lblIndex2->setText(QStringLiteral("0"));
    // 6-8. Colours and size.
    auto colour = [](FlexGrid* grid) {
        grid->SetBackColorFixed(OleColorToQColor(gFixedBack));
        grid->SetForeColorFixed(OleColorToQColor(gFixedFont));
        grid->SetBackColor(OleColorToQColor(gFieldBack));
        grid->SetForeColor(OleColorToQColor(gFieldFont));
        grid->SetBackColorAlternate(OleColorToQColor(gAlterColor));
    };
    colour(grdForm);
    Resize();
    colour(grdToll);

    // 9-13. The sheet of the current item.
    bool ok = false;
    const int index = gCurItemIndex.trimmed().toInt(&ok);
    if (ok && index >= 0 && index < gTreeItems.size()) {
        const TreeItem item = gTreeItems.at(index);
        txtMmc->setText(QString::number(item.mmc_no));
        txtTemp->setText(item.text.left(3));
        QString caption = GetLangText(6001 + item.mmc_group);
        for (const TreeItem& other : gTreeItems) {
            if (other.mmc_no == item.mmc_no) {
                caption += QStringLiteral(" -> ") + other.text;
                lblTitle->setText(caption);
                lblTitle->adjustSize();
                break;
            }
        }
        setWindowTitle(caption);

        std::int16_t mmc = item.mmc_no;
        std::int16_t tenantIndex = 0;
        std::int16_t groupIndex = 0;
        DrawSheetLayout(mmc, tenantIndex, groupIndex);
        const int number = Mmc();
        if (number == 606) {
            lblIndex2->setText(cboGroup->currentText().trimmed());
        } else if (number == 845) {
            cboGroup->setCurrentIndex(0);
            txtTemp->setText(QStringLiteral("8450"));
        }
        for (int button : ButtonsDisabledFor(number)) {
            if (QAction* action = ToolButton(button))
                action->setEnabled(false);
        }
        if (QAction* find = ToolButton(9))
            find->setEnabled(FindAllowed(number));
    }

    // 14.
    QGuiApplication::clipboard()->clear();
    mSettingUp = false;

    // 15. The hint line was decided by the load (DecideSheetHint).
    const int number = Mmc();

    // 16. The secondary grid beside the sheet grid.
    const int offset = (gOnLine && number == 999) ? 6500 : 3000;
    mTollGeometry.moveLeft(grdFormView->x() + TwipsToPixels(offset));
    if (grdTollView)
        grdTollView->move(mTollGeometry.topLeft());
    mTollLeftTwips = PixelsToTwips(grdFormView->x()) + offset;

    grdFormView->setFocus();
    if (sSettingUp == this)
        sSettingUp = nullptr;
}

// ---- Size ---------------------------------------------------------------------------------

int frmChild::TwipsToPixels(int twips) const
{
    return FlexGridView::TwipsToPixels(twips, logicalDpiX());
}

int frmChild::PixelsToTwips(int pixels) const
{
    const int dpi = logicalDpiX();
    return dpi > 0 ? int(qRound(double(pixels) * FlexGrid::TwipsPerInch / dpi)) : pixels;
}

void frmChild::Resize()
{
    const int width = PixelsToTwips(this->width());
    const int height = PixelsToTwips(this->height());
    QSize size = grdFormView->size();
    if (width > 1500)
        size.setWidth(TwipsToPixels(width - 1000));
    if (height - (kToolbarTwips - 450) > 3000)
        size.setHeight(TwipsToPixels(height - (kToolbarTwips - 450) - 2000));
    grdFormView->resize(size);
}

void frmChild::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Resize();
}

QString frmChild::HintText() const
{
    return lblInfo->text();
}

bool frmChild::HintShown() const
{
    return !lblInfo->isHidden();
}

int frmChild::TollLeftTwips() const
{
    return mTollLeftTwips;
}

FlexGridView* frmChild::TollView()
{
    if (grdTollView)
        return grdTollView;
    grdTollView = new FlexGridView(grdToll, picBottom);
    grdTollView->setObjectName(QStringLiteral("grdToll"));
    grdTollView->setGeometry(mTollGeometry);
    TakeWheelOf(grdTollView);
    return grdTollView;
}

void frmChild::TakeWheelOf(FlexGridView* view)
{
    view->setWheelScrolls(false);
    connect(view, &FlexGridView::WheelTurned, this,
            [this](int shift, int delta) { MouseWheel(shift, delta, 0, 0); });
}

// ---- Sheet state ---------------------------------------------------------------------------

QAction* frmChild::ToolButton(int index) const
{
    const auto actions = tbrChild->actions();
    if (index < 1 || index > actions.size())
        return nullptr;
    return actions.at(index - 1);
}

std::int16_t frmChild::Mmc() const
{
    return static_cast<std::int16_t>(txtMmc->text().trimmed().toInt());
}

std::int16_t frmChild::TenantIndex() const
{
    return static_cast<std::int16_t>(lblIndex1->text().trimmed().toInt());
}

std::int16_t frmChild::GroupIndex() const
{
    return static_cast<std::int16_t>(lblIndex2->text().trimmed().toInt());
}

bool frmChild::IsModified() const
{
    return sStateOwner == this ? gSheetModified : m_kept.modified;
}

bool frmChild::IsSent() const
{
    return sStateOwner == this ? gSheetSent : m_kept.sent;
}

void TakeSheetState(frmChild* sheet)
{
    if (!sheet)
        return;
    sLastFront = sheet;
    if (sStateOwner == sheet)
        return;
    if (frmChild* leaving = sStateOwner.data()) {
        leaving->m_kept = {gSheetModified, gSheetSent, gCellValid, gOldCellValue};
        gSheetModified = sheet->m_kept.modified;
        gSheetSent = sheet->m_kept.sent;
        gCellValid = sheet->m_kept.cellValid;
        gOldCellValue = sheet->m_kept.oldCellValue;
    } else if (sSettingUp != sheet) {
        // No sheet owned the state (the one in front was closed): the arriving sheet's
        // own values come back.
        gSheetModified = sheet->m_kept.modified;
        gSheetSent = sheet->m_kept.sent;
        gCellValid = sheet->m_kept.cellValid;
        gOldCellValue = sheet->m_kept.oldCellValue;
    }
    sStateOwner = sheet;
}

SheetCloseWithoutAsking::SheetCloseWithoutAsking()
{
    ++sQuietCloses;
}

SheetCloseWithoutAsking::~SheetCloseWithoutAsking()
{
    --sQuietCloses;
}

bool SheetCloseWithoutAsking::Active()
{
    return sQuietCloses > 0;
}

// ---- Keys, wheel, closing ------------------------------------------------------------------

std::uint8_t frmChild::ShortcutCommand(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier) || (modifiers & Qt::AltModifier))
        return 0;
    switch (qtKey) {
    case Qt::Key_C: return 6;
    case Qt::Key_F: return 9;
    case Qt::Key_F4: return 16;  // closes the sheet, whatever the platform binds to it
    case Qt::Key_P: return 3;
    case Qt::Key_R: return 20;
    case Qt::Key_S: return 1;
    case Qt::Key_V: return 7;
    case Qt::Key_X: return 5;
    default: return 0;
    }
}

bool frmChild::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl+A in a grid of the sheet selects its data cells: the key is the grid's, not
    // the shortcut of the main window's menu.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && (watched == grdFormView || watched == grdTollView)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                FlexGrid* grid = watched == grdFormView ? grdForm : grdToll;
                if (!grid->IsEditing() && grid->Rows() > grid->FixedRows() && grid->Cols() > grid->FixedCols())
                    grid->Select(grid->FixedRows(), grid->FixedCols(), grid->Rows() - 1, grid->Cols() - 1);
            }
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == cboGroup) {
            auto* key = static_cast<QKeyEvent*>(event);
            int keyCode = FlexGrid::KeyCodeFromQt(key->key());
            const int before = keyCode;
            cboGroup_KeyDown(keyCode, FlexGrid::ShiftFromQt(key->modifiers()));
            if (keyCode == 0 && before != 0)
                return true;
        }
        // A key event travels up to the parents of the widget it was typed into; the
        // shortcut runs once, at its first stop inside this window. The key may well be
        // let go while its command still runs (a box or a send waits for the user or the
        // system), so the release that comes meanwhile doesn't end the press.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool passedOn = event == m_shortcutPress.event && key->timestamp() == m_shortcutPress.timestamp &&
                              m_shortcutPress.at && widget != m_shortcutPress.at &&
                              widget->isAncestorOf(m_shortcutPress.at);
        if (passedOn) {
            m_shortcutPress.at = widget;
        } else if (widget == this || isAncestorOf(widget)) {
            const std::uint8_t command = ShortcutCommand(key->key(), key->modifiers());
            if (command != 0) {
                m_shortcutPress = {event, key->timestamp(), widget, true};
                const QPointer<frmChild> self(this);
                ExcutetbrChildFunction(command);
                if (!self)
                    return false;
                m_shortcutPress.running = false;
            }
        }
    } else if (event->type() == QEvent::KeyRelease && !m_shortcutPress.running) {
        m_shortcutPress = {};
    }
    return QWidget::eventFilter(watched, event);
}

void frmChild::wheelEvent(QWheelEvent* event)
{
    MouseWheel(FlexGrid::ShiftFromQt(event->modifiers()), event->angleDelta().y(), 0, 0);
    event->accept();
}

void frmChild::closeEvent(QCloseEvent* event)
{
    if (!m_unloading && !SheetCloseWithoutAsking::Active() && !m_unloaded) {
        if (!OfferToSaveBeforeClose()) {
            event->ignore();
            return;
        }
    }
    Unload();
    event->accept();
}

void frmChild::Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    qApp->removeEventFilter(this);
    if (gSheetCount > 0)
        --gSheetCount;
    if (sLastFront == this)
        sLastFront = nullptr;
    if (sStateOwner == this) {
        // The sheet that comes to the front next gets its own values back.
        sStateOwner = nullptr;
        if (frmChild* next = NextFrontSheet(this))
            TakeSheetState(next);
    }
    emit Unloaded();
}

void frmChild::UnloadWindow()
{
    m_unloading = true;
    if (QMdiSubWindow* sub = SubWindowOf(this))
        sub->close();
    else
        close();
    m_unloading = false;
}

// ---- The sheet in front ----------------------------------------------------------------------

frmChild* ActiveSheet()
{
    if (sSettingUp)
        return sSettingUp;
    MainFrame* main = TheMainFrame();
    if (!main)
        return nullptr;
    QMdiSubWindow* sub = main->MdiArea()->activeSubWindow();
    if (!sub)
        sub = main->MdiArea()->currentSubWindow();
    if (sub) {
        if (auto* sheet = qobject_cast<frmChild*>(sub->widget()); sheet && !sheet->isHidden())
            return sheet;
    }
    if (frmChild* last = sLastFront.data()) {
        QMdiSubWindow* lastSub = SubWindowOf(last);
        if (lastSub && !lastSub->isHidden())
            return last;
    }
    return sub ? qobject_cast<frmChild*>(sub->widget()) : nullptr;
}

}  // namespace tlm
