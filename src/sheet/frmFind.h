#pragma once
// frmFind: the search dialog of the sheet window's Find command. It searches the sheet
// grid grdForm of the sheet in front (ActiveSheet()) for a typed text and moves the
// grid's current cell to what it found.
//
// What can be searched depends on the sheet's MMC: most sheets one fixed column (its
// header is the only entry of the search field), some a column of the user's choice,
// MMC 601 and 603 their column headers, and a few "browse" sheets offer every row whose
// number begins with the text in turn. A successful search closes the dialog; a failed
// one says so and leaves the dialog open with an empty search text.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tlm {

class FlexGrid;

class frmFind : public QDialog {
    Q_OBJECT
public:
    // Load: centred on the screen, caption text 300, the controls' language texts.
    explicit frmFind(QWidget* parent = nullptr);
    ~frmFind() override;

    QComboBox* cboFind = nullptr;   // search field: the header(s) that can be searched
    QLineEdit* txtFind = nullptr;   // the text searched for
    QPushButton* cmdFind = nullptr;
    std::array<QLabel*, 2> Label1{};  // captions of the search field and the search text

    // Each time the window is shown: rebuilds the search field from the active sheet,
    // selects its first entry and puts the focus in txtFind.
    void Form_Activate();
    // The search (also Enter in txtFind).
    void cmdFind_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Makes (row, col) the grid's current cell, scrolls it into view and closes.
    void ShowFound(FlexGrid& grid, int row, int col);
    // Not found: message, empty search text with the focus; the dialog stays.
    void NotFound();
    // Browse searches: every row from row 1 whose column 1 begins with the text, offered
    // in turn with the texts of questionCols; No shows the row's cell in showCol.
    void Browse(FlexGrid& grid, const QString& text, int questionCol1, int questionCol2,
                int showCol);
};

// The entries of the search field for a sheet of that MMC and grid, and whether the user
// may change the field.
QStringList FindFieldEntries(int mmc, const FlexGrid& grid, bool* enabled);

// Shows the search dialog modal for the sheet in front; nothing without a sheet.
void ShowFindDialog(QWidget* parent);

}  // namespace tlm
