/*
 * Lets the user tick MMCs and writes the ticked ones, one after another, into a single text file.
 * m_items holds the printable MMCs and their ticks for the dialog's whole life; the grid is just a
 * view of one number group, rebuilt by FillPrintList, and grdMMC_ItemChanged carries each tick
 * back to m_items. PrintTicked therefore works from m_items and also writes MMCs ticked in a group
 * that is no longer listed. The output path lives in lblPath, where it starts as a default and is
 * replaced through ChoosePath. Writing runs in the order OpenPrintFile, PrintFileData per MMC,
 * ClosePrintFile.
 */
#include "print/frmPrintFile.h"

#include "core/AppPaths.h"
#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/TreeItems.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "print/PrintFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tlm {

namespace {

constexpr int kTextCaption = 370;
constexpr int kTextAll = 371;
constexpr int kTextPrint = 372;
constexpr int kTextCancel = 373;
constexpr int kTextName = 8338;
constexpr int kTextNoPath = 9188;
constexpr int kTextWriting = 9189;
constexpr int kTextFileTitle = 9190;
constexpr int kTextDone = 2210;
constexpr int kTextDoneTitle = 2211;
constexpr int kTextAllFiles = 2212;
constexpr int kTextTextFiles = 2213;
constexpr int kTextReplace = 2110;
constexpr int kTextReplaceTitle = 2111;
constexpr int kTextOpenFailed = 9381;
constexpr int kTextWriteFailed = 9382;
constexpr int kTextNoTable = 9383;

// The hidden first column holds the item's position in m_items as text. Row numbers can't serve
// for that, since they depend on the group listed.
constexpr int kColIndex = 0;
constexpr int kColText = 1;
constexpr int kColTick = 2;

QString DefaultPrintFilePath()
{
    return QDir(UserDataDir()).filePath(QStringLiteral("Database.txt"));
}

// A Yes/No question whose default is No; true for Yes.
bool AskReplace(QWidget* parent)
{
    const QString text = GetLangText(kTextReplace);
    const QString title = GetLangText(kTextReplaceTitle);
    return ShowMessageBox(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No, parent,
                          QMessageBox::No)
        == QMessageBox::Yes;
}

}  // namespace

frmPrintFile::frmPrintFile(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(GetLangText(kTextCaption));
    setModal(true);

    lblPath = new QLabel(this);
    lblPath->setFrameShape(QFrame::Panel);
    lblPath->setFrameShadow(QFrame::Sunken);
    cmdPath = new QPushButton(QStringLiteral("...."), this);
    auto* lblKinds = new QLabel(QStringLiteral("MMC"), this);
    cboKinds = new QComboBox(this);
    cboKinds->setEditable(true);
    chkAll = new QCheckBox(GetLangText(kTextAll), this);
    cmdPrint = new QPushButton(GetLangText(kTextPrint), this);
    cmdCancel = new QPushButton(GetLangText(kTextCancel), this);

    grdMMC = new QTableWidget(this);
    grdMMC->setColumnCount(3);
    grdMMC->setHorizontalHeaderLabels(
        {QString(), QStringLiteral("MMC ") + GetLangText(kTextName), GetLangText(kTextPrint)});
    grdMMC->setColumnHidden(kColIndex, true);
    grdMMC->verticalHeader()->hide();
    grdMMC->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMMC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int dpi = logicalDpiX();
    // The widths are in twips, 1440 to the inch: at 96 dpi 4400 gives 293 pixels and 900 gives 60.
    grdMMC->setColumnWidth(kColText, 4400 * dpi / 1440);
    grdMMC->setColumnWidth(kColTick, 900 * dpi / 1440);

    lblMmc = new QLabel(this);
    lblMmc->setStyleSheet(QStringLiteral("color: blue"));
    prgTotal = new QProgressBar(this);
    prgTotal->hide();
    lblCount = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addWidget(lblPath, 1);
    top->addWidget(cmdPath);
    auto* choices = new QHBoxLayout;
    choices->addWidget(lblKinds);
    choices->addWidget(cboKinds);
    choices->addWidget(chkAll);
    choices->addStretch(1);
    choices->addWidget(cmdPrint);
    choices->addWidget(cmdCancel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblMmc, 1);
    bottom->addWidget(prgTotal, 1);
    bottom->addWidget(lblCount);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(choices);
    layout->addWidget(grdMMC, 1);
    layout->addLayout(bottom);

    lblPath->setText(DefaultPrintFilePath());
    // The box offers 100 to 700 for ADMIN and 100 to 900 otherwise. It is editable, so
    // FillPrintList can also meet other numbers or text.
    const int last = gUserMode == ADMIN ? 700 : 900;
    for (int group = 100; group <= last; group += 100)
        cboKinds->addItem(QString::number(group));
    cboKinds->setCurrentIndex(0);

    // The print list offers only MMCs whose range has a print-file writer.
    QVector<TreeItem> all;
    MakeTreeItemList(2, all);
    for (TreeItem item : all) {
        if (!PrintFileWriterOf(item.mmc_no))
            continue;
        // The index is the place in m_items, which differs from the place in the full list once an
        // entry has been skipped. Items start unticked.
        item.index = std::uint16_t(m_items.size());
        item.selected = 0;
        m_items.push_back(item);
    }
    FillPrintList();

    connect(cmdPath, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintTicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(chkAll, &QCheckBox::clicked, this, [this] { chkAll_Click(); });
    connect(cboKinds, &QComboBox::activated, this, [this] { FillPrintList(); });
    connect(grdMMC, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { grdMMC_ItemChanged(item); });

    // At 96 dpi the width is at least 293 + 60 + 60 = 413 pixels, enough for both visible columns
    // with some room beside them; the height is five inches.
    resize(std::max(sizeHint().width(), 4400 * dpi / 1440 + 900 * dpi / 1440 + 60), dpi * 5);
    CentreOnScreen(this);
    RegisterDialog(DialogSlot::frmPrintFile, this);
}

frmPrintFile::~frmPrintFile()
{
    UnregisterDialog(DialogSlot::frmPrintFile, this);
}

void frmPrintFile::done(int result)
{
    // Accepting and rejecting both end here, so the slot is free before exec() returns. The
    // destructor repeats the call for a dialog destroyed without being finished.
    UnregisterDialog(DialogSlot::frmPrintFile, this);
    QDialog::done(result);
}

void frmPrintFile::FillPrintList()
{
    // While this is set, grdMMC_ItemChanged ignores change signals, so building the rows can't
    // write half-filled cells back into m_items.
    m_filling = true;
    grdMMC->clearContents();
    // Room for the full list first; the rows left unused are cut off once the matches are counted.
    grdMMC->setRowCount(int(m_items.size()));
    // Text that is no number reads as 0, which lists the MMCs below 1000 through the second test
    // of the loop.
    const double group = cboKinds->currentText().trimmed().toDouble();
    int row = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const TreeItem& item = m_items.at(i);
        // Four-digit MMCs are grouped by their first three digits: with group 700, MMC 721 passes
        // the first test, and 7215 passes the second as 721.5. The upper bound is exclusive, so
        // 800 belongs to the next group.
        const double tenth = item.mmc_no / 10.0;
        const bool listed = (group <= item.mmc_no && item.mmc_no < group + 100)
            || (group <= tenth && tenth < group + 100);
        if (!listed)
            continue;
        grdMMC->setItem(row, kColIndex, new QTableWidgetItem(QString::number(i)));
        auto* text = new QTableWidgetItem(item.text);
        text->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grdMMC->setItem(row, kColText, text);
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(item.selected != 0 ? Qt::Checked : Qt::Unchecked);
        grdMMC->setItem(row, kColTick, tick);
        ++row;
    }
    grdMMC->setRowCount(row);
    m_filling = false;
}

void frmPrintFile::grdMMC_ItemChanged(QTableWidgetItem* item)
{
    // Only a change of the tick column made outside FillPrintList counts.
    if (m_filling || !item || item->column() != kColTick)
        return;
    const QTableWidgetItem* index = grdMMC->item(item->row(), kColIndex);
    if (!index)
        return;
    // The hidden cell leads from the grid row to the item, and the range test guards the access. A
    // tick is stored as 255, the value PrintTicked looks for.
    const int i = index->text().toInt();
    if (i >= 0 && i < m_items.size())
        m_items[i].selected = item->checkState() == Qt::Checked ? 255 : 0;
}

void frmPrintFile::chkAll_Click()
{
    // Sets or clears the items of all groups, not just the rows on show; the refill then brings
    // the visible ticks into line.
    const std::uint8_t tick = chkAll->isChecked() ? 255 : 0;
    for (TreeItem& item : m_items)
        item.selected = tick;
    FillPrintList();
}

void frmPrintFile::cmdPath_Click()
{
    QFileDialog dialog(this, GetLangText(kTextFileTitle), InstallDir());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The replace question is asked by ChoosePath.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString textFiles = GetLangText(kTextTextFiles) + QStringLiteral("(*.txt)");
    dialog.setNameFilters({GetLangText(kTextAllFiles) + QStringLiteral(" (*)"), textFiles});
    dialog.selectNameFilter(textFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ChoosePath(dialog.selectedFiles().constFirst());
}

// Takes a path as the new output file. An empty path or a refused replacement gives false and
// leaves lblPath as it was; nothing is opened or written here.
bool frmPrintFile::ChoosePath(const QString& chosen)
{
    const QString path = chosen.trimmed();
    if (path.isEmpty())
        return false;
    if (QFileInfo::exists(path)) {
        if (!AskReplace(this))
            return false;
    }
    lblPath->setText(QDir::toNativeSeparators(path));
    return true;
}

void frmPrintFile::PrintTicked()
{
    const QString path = lblPath->text().trimmed();
    if (path.isEmpty()) {
        ShowMessageBox(QMessageBox::Information, GetLangText(kTextNoPath), kProgramTitle,
                       QMessageBox::Ok, this);
        return;
    }
    // The dialog takes no input while the MMCs are written, so ticks and path can't change under
    // the loop. Each way out has to enable it again and restore the cursor.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);

    // Counted beforehand for the progress bar's maximum and the "3/12" style counter. With a count
    // of 0 the file isn't opened at all.
    int n = 0;
    for (const TreeItem& item : m_items)
        n += item.selected == 255 ? 1 : 0;

    bool failed = false;
    if (n > 0) {
        prgTotal->setMaximum(n);
        prgTotal->setValue(0);
        prgTotal->show();
        if (!OpenPrintFile(path)) {
            // This early return undoes the cursor, the disabled state and the progress bar itself,
            // and keeps the dialog open so that another path can be chosen.
            QApplication::restoreOverrideCursor();
            setEnabled(true);
            prgTotal->hide();
            ShowMessageBox(QMessageBox::Warning,
                           GetLangText(kTextOpenFailed) + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                           kProgramTitle, QMessageBox::Ok, this);
            return;
        }
        QStringList missing;
        int j = 0;
        for (TreeItem& item : m_items) {
            if (item.selected != 255)
                continue;
            ++j;
            lblMmc->setText(QStringLiteral("  ") + item.text + QStringLiteral("     ") + GetLangText(kTextWriting));
            // The loop doesn't return to the event loop between MMCs, so the labels are painted at
            // once; an ordinary update would wait until the end.
            lblMmc->repaint();
            lblCount->setText(QStringLiteral("%1/%2").arg(j).arg(n));
            lblCount->repaint();
            bool unreadable = false;
            // Number and title are passed as copies, so the item in m_items stays as it is
            // whatever the call does with them.
            std::int16_t mmc = item.mmc_no;
            QString title = item.text;
            // A false result ends the whole run, while unreadable only puts the MMC on the list of
            // missing ones and lets the next follow.
            if (!PrintFileData(mmc, title, &unreadable)) {
                failed = true;
                break;
            }
            if (unreadable)
                missing << item.text;
            prgTotal->setValue(j);
        }
        // ClosePrintFile stands first so that it runs even after a failed write; with the operands
        // swapped, the short circuit would skip it. A failure on closing counts like one on
        // writing.
        failed = !ClosePrintFile() || failed;
        if (failed || !missing.isEmpty()) {
            // The wait cursor is lifted for the message and set again afterwards, because override
            // cursors stack and the common exit below restores one. A failure takes precedence
            // over the list of missing tables.
            QApplication::restoreOverrideCursor();
            if (failed)
                ShowMessageBox(QMessageBox::Warning,
                               GetLangText(kTextWriteFailed) + QLatin1Char('\n') + QDir::toNativeSeparators(path),
                               kProgramTitle, QMessageBox::Ok, this);
            else
                ShowMessageBox(QMessageBox::Warning,
                               GetLangText(kTextNoTable) + QLatin1Char('\n') + missing.join(QLatin1Char('\n')),
                               kProgramTitle, QMessageBox::Ok, this);
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }

    setEnabled(true);
    QApplication::restoreOverrideCursor();
    if (!failed)
        LangMessageBox(QMessageBox::Information, kTextDone, kTextDoneTitle, QMessageBox::Ok, this);
    accept();
}

void ShowPrintFileDialog(QWidget* parent)
{
    frmPrintFile dialog(parent);
    dialog.exec();
}

}  // namespace tlm
