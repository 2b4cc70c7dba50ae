#pragma once
// frmDisplay: the sheet colour dialog. The user picks the five colours of the sheet grids
// (fixed cells back and text, data cells back and text, alternate rows back) and whether
// alternate rows take a colour of their own; a small preview grid shows the choice. OK
// re-colours the grids of every open sheet window, keeps the choice in the colour settings
// and stores it in the OPTION settings; Close asks to save a changed choice.
//
// Colours are OLE colours (platform/OleColor.h).

#include "platform/OleColor.h"

#include <QColor>
#include <QDialog>
#include <QPalette>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tlm {

class FlexGrid;

// The five colours of a sheet grid, in the order of the dialog's rows: fixed back, fixed
// text, data back, data text, alternate back.
using SheetColors = std::array<std::int32_t, 5>;
enum SheetColorRow { kFixedBackRow = 0, kFixedFontRow, kFieldBackRow, kFieldFontRow, kAlterRow };

// Gives a sheet grid the five colours as its BackColorFixed, ForeColorFixed, BackColor,
// ForeColor and BackColorAlternate; its view repaints from them at once.
void ApplySheetColors(FlexGrid* grid, const SheetColors& colors);

// When set, the colour buttons ask this instead of showing the system colour dialog: it
// gets the start colour and the dialog title and returns the chosen colour, or an invalid
// QColor for Cancel. Tests set it and clear it afterwards.
using ColorDialogHook = std::function<QColor(const QColor& initial, const QString& title)>;
inline ColorDialogHook gColorDialogHook;

class frmDisplay : public QDialog {
    Q_OBJECT
public:
    explicit frmDisplay(QWidget* parent = nullptr);
    ~frmDisplay() override;

    // Controls, named as the program names them (object names "grdSheet", "lblColor_0",
    // "cmdColor_0", "chkAlter", "cmdButton_0" ... ).
    QGroupBox* fraColor = nullptr;
    std::array<QLabel*, 3> lblRow{};
    QTableWidget* grdSheet = nullptr;
    std::array<QLabel*, 5> lblColor{};
    std::array<QPushButton*, 5> cmdColor{};
    QCheckBox* chkAlter = nullptr;
    std::array<QPushButton*, 3> cmdButton{};

    // The colour of row i as the preview grid and the swatch hold it.
    std::int32_t Color(int row) const { return m_colors.at(row); }
    const SheetColors& Colors() const { return m_colors; }
    bool Changed() const { return m_changed; }
    std::int32_t RememberedAlterColor() const { return m_rememberedAlter; }

    // The events of the controls.
    void cmdColor_Click(int index);
    void cmdButton_Click(int index);
    void chkAlter_Click();

    // Escape runs the Close button.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Closed from outside (ending the link unloads every open dialog): no question.
    void closeEvent(QCloseEvent* event) override;

private:
    void SetColor(int row, std::int32_t ole);
    void PaintPreview();
    void SaveChoice();   // OK
    void Unload();

    SheetColors m_colors{};
    bool m_changed = false;
    std::int32_t m_rememberedAlter = 0;
    bool m_centred = false;
};

// Shows the sheet colour dialog modal.
void ShowDisplayDialog(QWidget* parent);

}  // namespace tlm
