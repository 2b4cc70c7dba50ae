/*
 * Fills a grid and a combo box from one query on version_info and turns the user's choice back
 * into a version number. LoadVersions copies the table into m_versions; both widgets, and later
 * the lookup in cmdButtons_Click, work from that copy, so OK needs no second query. The grid only
 * steers the combo box, and the text of the combo box decides. The answer is left in the globals
 * gDbVersion and gUpgradeGoOn, which hold it once ShowUpgradeDialog returns.
 */
#include "app/frmUpgrade.h"
#include "core/DialogSupport.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tlm {

namespace {

constexpr int kTextCaption = 520;
constexpr int kTextColumnNumber = 526;
constexpr int kTextColumnSoftware = 524;
constexpr int kTextColumnVersion = 525;

// Grid sizes are given in twips: 15 twips to a pixel at 96 dots per inch.
int TwipsToPixels(int twips)
{
    // The division drops the rest: 800 twips give 53 pixels and 2500 give 166.
    return twips / 15;
}

}  // namespace

// The order matters: LocalizeForm needs the tagged widgets in place, LoadVersions fills them, and
// the size at the end is taken from the finished content.
frmUpgrade::frmUpgrade(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(GetLangText(kTextCaption));

    QFont bold = font();
    bold.setBold(true);

    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        // The labels take the language texts 521, 522 and 523.
        SetLangTag(Label1[i], 521 + i);
    }
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setFont(bold);
    lblVersion->setAutoFillBackground(true);
    QPalette palette = lblVersion->palette();
    palette.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF));
    palette.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    lblVersion->setPalette(palette);
    lblVersion->setFrameShape(QFrame::Panel);
    lblVersion->setFrameShadow(QFrame::Sunken);

    cboVersion = new QComboBox(this);
    cboVersion->setObjectName(QStringLiteral("cboVersion"));
    // A version may be typed as well as picked. NoInsert keeps typed text out of the list, so
    // entry n stays the same version as grid row n.
    cboVersion->setEditable(true);
    cboVersion->setInsertPolicy(QComboBox::NoInsert);
    cboVersion->setFont(bold);

    grdVersion = new QTableWidget(this);
    grdVersion->setObjectName(QStringLiteral("grdVersion"));
    grdVersion->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVersion->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVersion->verticalHeader()->hide();
    // A row chosen in the table (click or arrows) is the version OK takes: the rows and
    // the entries of cboVersion are the same versions in the same order.
    connect(grdVersion, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when the grid has no current cell, for instance after it was emptied.
        if (row >= 0 && row < cboVersion->count())
            cboVersion->setCurrentIndex(row);
    });

    for (int i = 0; i < 2; ++i) {
        cmdButtons[i] = new QPushButton(this);
        cmdButtons[i]->setObjectName(QStringLiteral("cmdButtons_%1").arg(i));
        SetLangTag(cmdButtons[i], 518 + i);
        connect(cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    }
    cmdButtons[0]->setDefault(true);

    auto* form = new QGridLayout;
    form->addWidget(Label1[0], 0, 0);
    form->addWidget(lblVersion, 0, 1);
    form->addWidget(Label1[1], 1, 0);
    form->addWidget(cboVersion, 1, 1);
    form->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdButtons[0]);
    buttons->addWidget(cmdButtons[1]);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Label1[2]);
    layout->addWidget(grdVersion, 1);
    layout->addLayout(buttons);

    LocalizeForm(this);
    LoadVersions();

    // The three visible columns are converted as one sum, 5800 twips or 386 pixels, while the
    // columns set one by one come to 53 + 166 + 166 = 385, so they fit without a horizontal scroll
    // bar.
    const int tableWidth = TwipsToPixels(800 + 2500 + 2500) + 2 * grdVersion->frameWidth() +
                           grdVersion->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    grdVersion->setMinimumWidth(tableWidth);
    setFixedSize(sizeHint().expandedTo(QSize(tableWidth + 24, 300)));
}

void frmUpgrade::LoadVersions()
{
    m_versions.clear();
    // The descending order is a precondition of the listing loop below, which stops at the first
    // row that isn't newer. If the query doesn't open, m_versions stays empty and so do both
    // lists.
    Recordset rs =
        gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM version_info ORDER BY current DESC"));
    if (rs.IsOpen()) {
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            VersionRow row;
            row.current = static_cast<std::int16_t>(rs.Int(0));
            row.versionText = rs.Text(1);
            row.rwq = rs.Text(2);
            row.versionLabel = rs.Text(3);
            m_versions.push_back(row);
        }
    }

    // clear() takes the headers away with the cells, so the header texts are set again after it.
    grdVersion->clear();
    grdVersion->setRowCount(0);
    grdVersion->setColumnCount(4);
    grdVersion->setHorizontalHeaderLabels({GetLangText(kTextColumnNumber), QString(),
                                           GetLangText(kTextColumnSoftware),
                                           GetLangText(kTextColumnVersion)});
    const std::array<int, 4> widths = {800, 0, 2500, 2500};
    for (int col = 0; col < 4; ++col)
        grdVersion->setColumnWidth(col, TwipsToPixels(widths[col]));
    // The hidden column carries the raw version number of the row.
    grdVersion->setColumnHidden(1, true);
    grdVersion->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    cboVersion->clear();

    int number = 0;
    for (const VersionRow& row : m_versions) {
        // With gDbVersion 5 and rows 7, 6, 5, 4, the rows 7 and 6 are listed as numbers 1 and 2,
        // and the loop ends at 5.
        if (row.current <= gDbVersion)
            break;
        ++number;
        const QString entry =
            row.rwq + QStringLiteral("   ") + row.versionLabel + QStringLiteral(" ~");
        const int r = grdVersion->rowCount();
        grdVersion->insertRow(r);
        const QStringList cells = {QString::number(number), QString::number(row.current),
                                   row.versionText, entry};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignCenter);
            grdVersion->setItem(r, col, item);
        }
        cboVersion->addItem(entry);
    }
    // This fires currentCellChanged, whose handler sets cboVersion; the entries are already there
    // by now.
    if (grdVersion->rowCount() > 0)
        grdVersion->setCurrentCell(0, 0);

    lblVersion->clear();
    // The version in use is looked up in the full copy, as the listing above leaves it out.
    // Without a matching row the label stays blank.
    for (const VersionRow& row : m_versions) {
        if (row.current == gDbVersion) {
            lblVersion->setText(row.rwq + QStringLiteral("   ") + row.versionLabel);
            break;
        }
    }
    if (cboVersion->count() > 0)
        cboVersion->setCurrentIndex(0);
}

// Both ways out call QDialog::done directly and so don't pass through reject() of this class; the
// flag is therefore cleared here first and set again only for OK.
void frmUpgrade::cmdButtons_Click(int index)
{
    gUpgradeGoOn = false;
    if (index == 0) {
        const QString text = cboVersion->currentText().trimmed();
        const qsizetype dot = text.indexOf(QLatin1Char('.'));   // -1 when there is none
        // For "3.10   B ~" the dot is at 1, so the key is the first 4 characters, "3.10". Without
        // a dot the sum is -1 + 3, and the key is the first 2 characters.
        const QString key = text.left(dot + 1 + 2);
        for (const VersionRow& row : m_versions) {
            if (row.rwq.trimmed().compare(key, Qt::CaseInsensitive) == 0) {
                gDbVersion = row.current;
                break;
            }
        }
        gUpgradeGoOn = true;
        QDialog::done(QDialog::Accepted);
        return;
    }
    QDialog::done(QDialog::Rejected);
}

// Clears the flag here too, so a value left by an earlier run of the dialog can't pass for an OK.
void frmUpgrade::reject()
{
    gUpgradeGoOn = false;
    QDialog::reject();
}

void frmUpgrade::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

// Blocks until the dialog is closed. The result of exec() isn't passed on; gUpgradeGoOn tells OK
// from Cancel.
void ShowUpgradeDialog(QWidget* parent)
{
    frmUpgrade dialog(parent);
    dialog.exec();
}

}  // namespace tlm
