/*
 * Lets the user tick the entries of a bulk transfer and then starts it or calls it off.
 * ShowSelectItemDialog is the way in: it checks the link, runs the dialog modally, and hands the
 * button's index to RunBulkTransfer on each path. The constructor rebuilds gSelectItems for the
 * direction in gTransferMode, so that mode must be set beforehand. From then on the grid is only a
 * view of one group: FillItemGrid draws it from gSelectItems, and ItemChanged writes each tick
 * straight back, so ticks survive a change of group.
 */
#include "transfer/frmSelectItem.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/TreeItems.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "transfer/BulkTransfer.h"
#include "transfer/TransferList.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tlm {

namespace {

constexpr int kTextCaption = 430;
constexpr int kTextGroups = 431;
constexpr int kTextAll = 432;
constexpr int kTextCancel = 435;
constexpr int kTextChosen = 437;
constexpr int kTextVerify = 438;
constexpr int kTextName = 8338;
constexpr int kTextLinkTitle = 2308;
constexpr int kTextNoLink = 2479;

constexpr int kColIndex = 0;
constexpr int kColMmc = 1;
constexpr int kColText = 2;
constexpr int kColCheck = 3;

// At 15 twips to a pixel (96 dpi), with the remainder dropped: 3700 gives 246 and 800 gives 53.
int Px(int twips)
{
    return twips / 15;
}

// The number in the first three characters of an item's text (0 when there is none).
int LeadingNumber(const QString& text)
{
    // "205 Name" gives 205 and "45 Name" gives 45; text that is no number makes toInt return 0.
    return text.left(3).trimmed().toInt();
}

}  // namespace

frmSelectItem::frmSelectItem(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectItem"));
    // A fixed border without minimise, maximise or control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetLangText(kTextCaption));

    lblKinds = new QLabel(this);
    lblKinds->setObjectName(QStringLiteral("lblKinds"));
    SetLangTag(lblKinds, kTextGroups);
    cboKinds = new QComboBox(this);
    cboKinds->setObjectName(QStringLiteral("cboKinds"));
    chkAll = new QCheckBox(this);
    chkAll->setObjectName(QStringLiteral("chkAll"));
    SetLangTag(chkAll, kTextAll);
    chkUpload = new QCheckBox(this);
    chkUpload->setObjectName(QStringLiteral("chkUpload"));
    SetLangTag(chkUpload, kTextVerify);

    grdMMC = new QTableWidget(this);
    grdMMC->setObjectName(QStringLiteral("grdMMC"));
    grdMMC->setColumnCount(4);
    grdMMC->setHorizontalHeaderLabels({QString(), QStringLiteral("MMC"),
                                       QStringLiteral("MMC ") + GetLangText(kTextName),
                                       GetLangText(kTextChosen)});
    grdMMC->verticalHeader()->hide();
    grdMMC->verticalHeader()->setMinimumSectionSize(0);
    grdMMC->verticalHeader()->setDefaultSectionSize(grdMMC->fontMetrics().height() + 6);
    grdMMC->horizontalHeader()->setFixedHeight(Px(400));
    grdMMC->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdMMC->setColumnHidden(kColIndex, true);
    grdMMC->setColumnWidth(kColMmc, Px(800));
    grdMMC->setColumnWidth(kColText, Px(3700));
    grdMMC->setColumnWidth(kColCheck, Px(800));
    grdMMC->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMMC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; the arrows walk its cells, Space ticks an item.
    grdMMC->setTabKeyNavigation(false);
    grdMMC->setMinimumSize(Px(800 + 3700 + 800) + 30, 320);

    cmdButton0 = new QPushButton(this);
    cmdButton0->setObjectName(QStringLiteral("cmdButton_0"));
    // The caption follows the direction: 432 + 1 is text 433 for an upload, 432 + 2 is text 434
    // for a download.
    cmdButton0->setText(GetLangText(kTextAll + gTransferMode));
    cmdButton1 = new QPushButton(this);
    cmdButton1->setObjectName(QStringLiteral("cmdButton_1"));
    SetLangTag(cmdButton1, kTextCancel);
    // Enter runs the transfer, unless the focus is on Cancel.
    cmdButton0->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(lblKinds);
    top->addWidget(cboKinds);
    top->addStretch(1);
    top->addWidget(chkAll);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkUpload);
    bottom->addStretch(1);
    bottom->addWidget(cmdButton0);
    bottom->addWidget(cmdButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdMMC, 1);
    layout->addLayout(bottom);
    LocalizeForm(this);
    // The list first, then what completes the choice: Verify, Upload/Download, Cancel; the
    // group and "All  Select" last.
    setTabOrder(grdMMC, chkUpload);
    setTabOrder(chkUpload, cmdButton0);
    setTabOrder(cmdButton0, cmdButton1);
    setTabOrder(cmdButton1, cboKinds);
    setTabOrder(cboKinds, chkAll);

    // Groups: 100 to 700 in the ADMIN mode, to 900 otherwise.
    const int lastGroup = gUserMode == ADMIN ? 700 : 900;
    // Each entry is the lowest number of its hundred, so 900 stands for 900 to 999. FillItemGrid
    // reads the number back from the entry's text, which must therefore stay a plain number.
    for (int group = 100; group <= lastGroup; group += 100)
        cboKinds->addItem(QString::number(group));

    const bool upload = gTransferMode == 1;
    chkAll->setChecked(true);
    chkUpload->setChecked(false);
    chkUpload->setEnabled(upload);
    // Cleared here because the toggled handler is not connected yet; a choice left from an earlier
    // dialog would otherwise carry over.
    gVerifyAfterUpload = false;

    // The list must be made before FillItemGrid reads it. The signals are connected only after
    // this first fill, so setting up the controls changes no item.
    MakeTreeItemList(upload ? 4 : 8, gSelectItems);
    cboKinds->setCurrentIndex(0);
    FillItemGrid();

    connect(cboKinds, &QComboBox::currentIndexChanged, this, [this] { FillItemGrid(); });
    // Works on the whole of gSelectItems, including groups not on view, then redraws the group
    // shown. Ticking a single item leaves this box as it is.
    connect(chkAll, &QCheckBox::toggled, this, [this](bool checked) {
        for (TreeItem& item : gSelectItems)
            item.selected = checked ? 255 : 0;
        FillItemGrid();
    });
    connect(chkUpload, &QCheckBox::toggled, this, [](bool checked) { gVerifyAfterUpload = checked; });
    connect(grdMMC, &QTableWidget::cellChanged, this, &frmSelectItem::ItemChanged);
    connect(cmdButton0, &QPushButton::clicked, this, [this] { Finish(0); });
    connect(cmdButton1, &QPushButton::clicked, this, [this] { Finish(1); });

    gDialogs[DialogSlot::frmSelectItem] = this;
    gDialogOpen[DialogSlot::frmSelectItem] = true;
}

frmSelectItem::~frmSelectItem()
{
    // Finish has already unregistered the dialog when a button closed it; this covers a dialog
    // destroyed without passing there, such as along with its parent.
    UnregisterDialog(DialogSlot::frmSelectItem, this);
}

void frmSelectItem::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    grdMMC->setFocus(Qt::OtherFocusReason);
    RegisterDialog(DialogSlot::frmSelectItem, this);
}

void frmSelectItem::closeEvent(QCloseEvent* event)
{
    // No control box: only the two buttons close the dialog.
    event->ignore();
}

// QDialog calls this for Escape, which thus counts as Cancel.
void frmSelectItem::reject()
{
    Finish(1);
}

void frmSelectItem::Finish(int button)
{
    // Stored before done ends exec, since the caller reads Button() as soon as exec returns.
    m_button = button;
    UnregisterDialog(DialogSlot::frmSelectItem, this);
    QDialog::done(button == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void frmSelectItem::FillItemGrid()
{
    // setItem emits cellChanged, so without this flag every cell placed during a refill would run
    // ItemChanged and write to gSelectItems.
    m_filling = true;
    grdMMC->clearContents();
    // Room for the case that every item belongs to the group; the rows left over are cut off after
    // the loop.
    grdMMC->setRowCount(int(gSelectItems.size()));
    const int group = cboKinds->currentText().toInt();
    int row = 0;
    for (int i = 0; i < gSelectItems.size(); ++i) {
        const TreeItem& item = gSelectItems[i];
        const int n = LeadingNumber(item.text);
        // Group 300 takes 300 to 399. An item without a leading number counts as 0 and appears in
        // no group, as the first begins at 100.
        if (n < group || n >= group + 100)
            continue;
        // Skipped items make the row differ from the position in gSelectItems: if the first five
        // items are in group 100, row 0 of group 200 holds 5. ItemChanged needs this number to
        // find the item.
        auto* index = new QTableWidgetItem(QString::number(i));
        auto* mmc = new QTableWidgetItem(QString::number(n));
        mmc->setTextAlignment(Qt::AlignCenter);
        auto* text = new QTableWidgetItem(item.text);
        text->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        for (QTableWidgetItem* cell : {index, mmc, text})
            cell->setFlags(Qt::ItemIsEnabled);
        mmc->setBackground(grdMMC->palette().button());
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // Any value but 0 shows as ticked, while a tick by the user is stored as 255.
        check->setCheckState(item.selected == 0 ? Qt::Unchecked : Qt::Checked);
        grdMMC->setItem(row, kColIndex, index);
        grdMMC->setItem(row, kColMmc, mmc);
        grdMMC->setItem(row, kColText, text);
        grdMMC->setItem(row, kColCheck, check);
        ++row;
    }
    grdMMC->setRowCount(row);
    m_filling = false;
}

// Takes over a tick made by the user. The position comes from the hidden column, not from the row,
// and is checked against the list before it is used.
void frmSelectItem::ItemChanged(int row, int column)
{
    if (m_filling || column != kColCheck)
        return;
    const QTableWidgetItem* index = grdMMC->item(row, kColIndex);
    const QTableWidgetItem* check = grdMMC->item(row, kColCheck);
    if (!index || !check)
        return;
    const int i = index->text().toInt();
    if (i >= 0 && i < gSelectItems.size())
        gSelectItems[i].selected = check->checkState() == Qt::Checked ? 255 : 0;
}

void ShowSelectItemDialog(QWidget* parent)
{
    // Cancel is the starting value, so a missing link or a dialog that vanishes while open reaches
    // RunBulkTransfer as 1, not as a run.
    int button = 1;
    if (!LinkIsUp()) {
        LangMessageBox(QMessageBox::Critical, kTextNoLink, kTextLinkTitle, QMessageBox::Ok, parent);
        RunBulkTransfer(button);
        return;
    }
    {
        // exec runs its own event loop, in which the parent may be deleted and take the dialog
        // with it. The pointer then turns null: the button is not read and the delete does
        // nothing. Otherwise the dialog is deleted here, before the transfer starts.
        QPointer<frmSelectItem> dialog = new frmSelectItem(parent);
        dialog->exec();
        if (dialog)
            button = dialog->Button();
        delete dialog.data();
    }
    RunBulkTransfer(button);
}

}  // namespace tlm
