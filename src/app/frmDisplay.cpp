/*
 * Lets the user choose the five sheet colours and the alternate-row switch, with a small preview
 * grid. The dialog edits its own copy in m_colors, loaded from the global settings; the colour
 * buttons, the check box and the defaults button change that copy and repaint the preview.
 * SaveChoice alone carries it outside: to the grids of the open sheet windows, to the globals and
 * to the registry. The alternate colour has a second copy, m_rememberedAlter, which brings the
 * user's choice back when the check box is cleared and ticked again.
 */
#include "app/frmDisplay.h"
#include "core/DialogSupport.h"

#include "app/mdiOmbri.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "sheet/frmChild.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tlm {

namespace {

// Rows and columns of the preview grid; row 0 and column 0 are fixed.
constexpr int kPreviewRows = 4;
constexpr int kPreviewCols = 3;

// The alternate colour equals the field background, so the defaults show no striping.
const SheetColors kDefaultColors = {kOleButtonFace, kOleButtonText, kOleWindow, kOleWindowText,
                                    kOleWindow};

// The settings value names of the five rows, in the order they are written.
const std::array<QString, 5> kRegistryNames = {
    QStringLiteral("FIXEDBACK"), QStringLiteral("FIXEDFONT"), QStringLiteral("FIELDBACK"),
    QStringLiteral("FIELDFONT"), QStringLiteral("ALTERCOLOR")};

// Sets each colour group, so a swatch keeps its colour when the window is inactive or the label
// disabled, as the alternate swatch is while its box is clear.
void SetBackColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, color);
    widget->setPalette(palette);
}

}  // namespace

// ---- Colours -------------------------------------------------------------------------

void ApplySheetColors(FlexGrid* grid, const SheetColors& colors)
{
    // A null grid is passed over, so a caller need not check its grids first.
    if (!grid)
        return;
    grid->SetBackColorFixed(OleColorToQColor(colors[kFixedBackRow]));
    grid->SetForeColorFixed(OleColorToQColor(colors[kFixedFontRow]));
    grid->SetBackColor(OleColorToQColor(colors[kFieldBackRow]));
    grid->SetForeColor(OleColorToQColor(colors[kFieldFontRow]));
    grid->SetBackColorAlternate(OleColorToQColor(colors[kAlterRow]));
}

// ---- The dialog ----------------------------------------------------------------------

frmDisplay::frmDisplay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDisplay"));
    setWindowTitle(GetLangText(240));

    fraColor = new QGroupBox(this);
    fraColor->setObjectName(QStringLiteral("fraColor"));
    SetLangTag(fraColor, 241);

    auto* rows = new QGridLayout(fraColor);
    const std::array<int, 3> rowTexts = {242, 243, 244};
    for (int r = 0; r < 3; ++r) {
        lblRow[r] = new QLabel(fraColor);
        lblRow[r]->setObjectName(QStringLiteral("lblRow_%1").arg(r));
        SetLangTag(lblRow[r], rowTexts[r]);
        rows->addWidget(lblRow[r], r, 0);
    }
    for (int i = 0; i < 5; ++i) {
        lblColor[i] = new QLabel(fraColor);
        lblColor[i]->setObjectName(QStringLiteral("lblColor_%1").arg(i));
        lblColor[i]->setFrameShape(QFrame::Box);
        lblColor[i]->setFrameShadow(QFrame::Plain);
        // A QLabel does not fill its background by default; without this the Window colour set by
        // SetBackColor would not show.
        lblColor[i]->setAutoFillBackground(true);
        lblColor[i]->setFixedSize(36, 20);

        cmdColor[i] = new QPushButton(fraColor);
        cmdColor[i]->setObjectName(QStringLiteral("cmdColor_%1").arg(i));
        cmdColor[i]->setAutoDefault(false);
        // Even positions are background colours, odd ones text colours, hence the two alternating
        // button texts.
        SetLangTag(cmdColor[i], i % 2 == 0 ? 245 : 246);
        connect(cmdColor[i], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });

        // Rows: fixed (back, text), field (back, text), alternative (back).
        const int row = i / 2;
        // Position 3 lands in row 1, column 3, and position 4 in row 2, column 1. That leaves row
        // 2, column 3 free for the check box.
        const int column = 1 + (i % 2) * 2;
        auto* cell = new QHBoxLayout;
        cell->addWidget(lblColor[i]);
        cell->addWidget(cmdColor[i]);
        rows->addLayout(cell, row, column);
    }
    chkAlter = new QCheckBox(fraColor);
    chkAlter->setObjectName(QStringLiteral("chkAlter"));
    SetLangTag(chkAlter, 247);
    rows->addWidget(chkAlter, 2, 3);
    connect(chkAlter, &QCheckBox::stateChanged, this, [this] { chkAlter_Click(); });

    grdSheet = new QTableWidget(kPreviewRows, kPreviewCols, this);
    grdSheet->setObjectName(QStringLiteral("grdSheet"));
    grdSheet->horizontalHeader()->hide();
    grdSheet->verticalHeader()->hide();
    grdSheet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSheet->setSelectionMode(QAbstractItemView::NoSelection);
    grdSheet->setFocusPolicy(Qt::NoFocus);
    grdSheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdSheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdSheet->horizontalHeader()->setDefaultSectionSize(64);
    grdSheet->verticalHeader()->setDefaultSectionSize(22);
    // Sized to show the cells exactly, as the scroll bars are off: 64 * 3 by 22 * 4 is 192 by 88,
    // and a frame of 1 makes it 194 by 90.
    grdSheet->setFixedSize(64 * kPreviewCols + 2 * grdSheet->frameWidth(),
                           22 * kPreviewRows + 2 * grdSheet->frameWidth());
    for (int r = 0; r < kPreviewRows; ++r) {
        for (int c = 0; c < kPreviewCols; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            item->setTextAlignment(Qt::AlignCenter);
            // Each cell needs an item, because PaintPreview uses the result of item(r, c) without
            // a null check.
            grdSheet->setItem(r, c, item);
        }
    }

    const std::array<int, 3> buttonTexts = {248, 249, 250};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        cmdButton[i] = new QPushButton(this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton_%1").arg(i));
        cmdButton[i]->setAutoDefault(false);
        SetLangTag(cmdButton[i], buttonTexts[i]);
        connect(cmdButton[i], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
        buttons->addWidget(cmdButton[i]);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(fraColor, 1);
    top->addWidget(grdSheet, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Load.
    LocalizeForm(this);
    m_changed = false;
    // Listed in the order of the row constants that index m_colors; SaveChoice reads the values
    // back by those constants.
    m_colors = {gFixedBack, gFixedFont, gFieldBack, gFieldFont, gAlterColor};
    grdSheet->item(0, 0)->setText(QStringLiteral("ABC"));
    grdSheet->item(1, 1)->setText(QStringLiteral("123"));
    grdSheet->item(1, 2)->setText(QStringLiteral("456"));
    PaintPreview();
    // Must be set before the box is ticked below: that runs chkAlter_Click, which copies the
    // remembered colour into m_colors and would otherwise overwrite the loaded one.
    m_rememberedAlter = m_colors[kAlterRow];
    if (gAlternate) {
        chkAlter->setChecked(true);   // runs the check-box step
        cmdColor[kAlterRow]->setEnabled(true);
    } else {
        // Already clear: the check-box step doesn't run, the alternate colour stays.
        chkAlter->setChecked(false);
        cmdColor[kAlterRow]->setEnabled(false);
        lblColor[kAlterRow]->setEnabled(false);
    }

    RegisterDialog(DialogSlot::frmDisplay, this);
}

frmDisplay::~frmDisplay()
{
    UnregisterDialog(DialogSlot::frmDisplay, this);
}

void frmDisplay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows leave the window where the user put it.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
    }
}

// Changes one colour and the preview, but neither marks the dialog as changed nor updates
// m_rememberedAlter. Cancel therefore does not ask on account of it, and ticking the box brings
// back the alternate colour remembered before.
void frmDisplay::SetColor(int row, std::int32_t ole)
{
    m_colors.at(row) = ole;
    PaintPreview();
}

void frmDisplay::PaintPreview()
{
    // Passed along so that system colours are resolved against the application's present palette;
    // m_colors itself keeps the unresolved numbers.
    const QPalette application = QGuiApplication::palette();
    QColor colors[5];
    for (int i = 0; i < 5; ++i) {
        colors[i] = OleColorToQColor(m_colors[i], &application);
        SetBackColor(lblColor[i], colors[i]);
    }
    // The fixed row and column in the fixed colours; data rows alternate between the data
    // back colour and the alternate colour, the first data row in the data colour.
    for (int r = 0; r < kPreviewRows; ++r) {
        for (int c = 0; c < kPreviewCols; ++c) {
            QTableWidgetItem* item = grdSheet->item(r, c);
            if (r == 0 || c == 0) {
                item->setBackground(colors[kFixedBackRow]);
                item->setForeground(colors[kFixedFontRow]);
            } else {
                // (r - 1) % 2 is 0 for rows 1 and 3 and 1 for row 2, so row 2 alone shows the
                // alternate colour.
                item->setBackground((r - 1) % 2 == 1 ? colors[kAlterRow] : colors[kFieldBackRow]);
                item->setForeground(colors[kFieldFontRow]);
            }
        }
    }
    QPalette palette = grdSheet->palette();
    palette.setColor(QPalette::Base, colors[kFieldBackRow]);
    palette.setColor(QPalette::Text, colors[kFieldFontRow]);
    palette.setColor(QPalette::AlternateBase, colors[kAlterRow]);
    grdSheet->setPalette(palette);
    grdSheet->viewport()->update();
}

void frmDisplay::cmdColor_Click(int index)
{
    if (index < 0 || index >= 5)
        return;
    m_changed = true;
    const std::int32_t start = m_colors[index];
    const QString title = cmdColor[index]->text();
    const QColor initial = OleColorToQColor(start);
    QColor chosen;
    if (gColorDialogHook)
        chosen = gColorDialogHook(initial, title);
    else
        chosen = QColorDialog::getColor(initial, this, title);
    // Cancel keeps the start colour as it was (a system colour stays a system colour).
    const std::int32_t color = chosen.isValid() ? QColorToOleColor(chosen) : start;
    m_colors[index] = color;
    // While the box is clear the alternate colour follows the field background, so the rows stay
    // uniform. m_rememberedAlter is left alone here and still holds the colour for the next tick.
    if (index == kFieldBackRow && !chkAlter->isChecked())
        m_colors[kAlterRow] = color;
    if (index == kAlterRow)
        m_rememberedAlter = color;
    PaintPreview();
}

// Clearing the box makes the alternate colour equal to the field background instead of dropping
// it, so the grids need no separate switch. With field white and alternate grey, clearing gives
// white and ticking again gives grey, as the grey stays in m_rememberedAlter.
void frmDisplay::chkAlter_Click()
{
    const bool ticked = chkAlter->isChecked();
    cmdColor[kAlterRow]->setEnabled(ticked);
    lblColor[kAlterRow]->setEnabled(ticked);
    m_colors[kAlterRow] = ticked ? m_rememberedAlter : m_colors[kFieldBackRow];
    PaintPreview();
}

void frmDisplay::cmdButton_Click(int index)
{
    switch (index) {
    case 0:
        SaveChoice();
        break;
    case 1:
        m_changed = true;
        // Replaces only the dialog's copy; the sheets, globals and registry keep their values
        // until SaveChoice runs. m_rememberedAlter also stays, so ticking the box afterwards
        // returns the earlier alternate colour and not the default.
        m_colors = kDefaultColors;
        PaintPreview();
        chkAlter->setChecked(false);   // the check-box step runs when it was ticked
        break;
    case 2:
        if (m_changed) {
            if (AskToSaveChanges(UnsavedKind::Changed, this)) {
                SaveChoice();
                // SaveChoice has already unloaded the dialog, so the steps below must not run a
                // second time.
                return;
            }
        }
        // Reached when nothing was changed or the user declined to save; the edited copy is then
        // simply dropped.
        m_changed = false;
        Unload();
        break;
    default:
        break;
    }
}

void frmDisplay::SaveChoice()
{
    // Every open sheet window takes the colours at once, both its grids; a window of
    // another kind gets nothing.
    if (mdiOmbri* main = mdiOmbri::Instance()) {
        if (QMdiArea* area = main->MdiArea()) {
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (auto* sheet = qobject_cast<frmChild*>(sub->widget())) {
                    // Applied from m_colors directly, so this does not depend on the globals,
                    // which are set further down.
                    ApplySheetColors(sheet->grdForm, m_colors);
                    ApplySheetColors(sheet->grdToll, m_colors);
                }
            }
        }
    }

    gFixedBack = m_colors[kFixedBackRow];
    gFixedFont = m_colors[kFixedFontRow];
    gFieldBack = m_colors[kFieldBackRow];
    gFieldFont = m_colors[kFieldFontRow];
    gAlterColor = m_colors[kAlterRow];
    gAlternate = chkAlter->isChecked();

    const QString key = SettingsKey(kSectionOption);
    // Names and colours are paired by position, so both must keep the same order. The numbers are
    // written unresolved in decimal, and a system colour thus remains one when it is stored.
    for (std::size_t i = 0; i < kRegistryNames.size(); ++i)
        SaveRegString(RegRoot::LocalMachine, key, kRegistryNames[i], QString::number(m_colors[i]));
    SaveRegString(RegRoot::LocalMachine, key, QStringLiteral("ALTERNATE"),
                  gAlternate ? QStringLiteral("True") : QStringLiteral("False"));
    m_changed = false;
    Unload();
}

// Shared end of saving and cancelling; both give the result Accepted, so the result does not tell
// whether anything was saved.
void frmDisplay::Unload()
{
    UnregisterDialog(DialogSlot::frmDisplay, this);
    QDialog::done(QDialog::Accepted);
}

// QDialog calls this on Escape, which therefore acts like the third button and asks about unsaved
// changes.
void frmDisplay::reject()
{
    cmdButton_Click(2);
}

// Does not call QDialog::closeEvent, which would go through reject() and its question. The dialog
// ends with Rejected and the globals stay as they were.
void frmDisplay::closeEvent(QCloseEvent* event)
{
    event->accept();
    UnregisterDialog(DialogSlot::frmDisplay, this);
    QDialog::done(QDialog::Rejected);
}

void ShowDisplayDialog(QWidget* parent)
{
    // Built anew for each call, so the dialog starts from the current globals each time.
    frmDisplay dialog(parent);
    dialog.exec();
}

}  // namespace tlm
