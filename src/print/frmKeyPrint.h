#pragma once
// frmKeyPrint: the key-label window. It prepares the label texts of the keys of one
// station (from a sheet of MMC 722) or of one keyset type (MMC 723) and prints them as
// strips on an A4 page with four telephone number lines (KeyLabelLayout.h).
//
// Labels are stored in the customer file: per station in table stn_key (by the station's
// port in table 724), per keyset type in sys_key (by the type's position in the sheet's
// selector, 10 for the 14-key add-on strip). key_no 0, 1, ... are the keys, 100-103 the
// telephone number lines. A file without these tables reads no labels; the first save
// creates them.
//
// The window binds to the sheet in front and to the station or keyset chosen there when
// it loads: the MMC, the selector's entry and the tenant are taken then, so a later change
// of the sheet's selection (or another sheet coming to the front) never moves the labels
// to another station. Labels reach the file only through the save question on closing;
// Print draws the page. The margins (empty until first stored) are stored in the OPTION
// settings as a pair, at each print and when the window closes holding two margins that fit;
// a margin that would put a label off the paper is refused at Print, naming the margins the
// page takes, and neither margin is stored then.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace tlm {

class FlexGrid;
class FlexGridView;
class frmChild;

// Chooses the printer of a key-label print. The printer comes set to A4 portrait with the
// page's full area; the chooser may change its output (a PDF file, another printer) and
// answers whether to print. Without one, the print dialog asks the user.
using KeyPrintPrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
inline KeyPrintPrinterChooser gKeyPrintPrinterChooser;

class frmKeyPrint : public QWidget {
    Q_OBJECT
public:
    // Load: binds to the active sheet, builds both grids with the sheet's row count and
    // reads the labels, the telephone number lines and the margins (DataReadWriteToGrid
    // "Get"). Registers in dialog slot 9.
    explicit frmKeyPrint(QWidget* parent = nullptr);
    ~frmKeyPrint() override;

    std::array<QLabel*, 2> Label1{};
    // grdPrint[0]: the sheet's key programming, read only; grdPrint[1]: the labels.
    std::array<FlexGrid*, 2> grdPrint{};
    std::array<FlexGridView*, 2> grdPrintView{};
    // 0 "14B  AOM", 1 Add All, 2 Add, 3 Delete All, 4 Print, 5 Cancel.
    std::array<QPushButton*, 6> cmdButton{};
    // 0-3 the telephone number lines, 4 top margin, 5 left margin.
    std::array<QLineEdit*, 6> txtInfo{};

    // "Get" fills both grids, the telephone number lines and the margins; any other mode
    // writes the labels and the telephone number lines to the file in one transaction
    // (a failure is told and the file keeps what it had).
    void DataReadWriteToGrid(const QString& mode);
    // Draws the label page on the painter (millimetres from the device's resolution).
    void ExcuteKeyProgramPrint(class QPainter& painter);

    void cmdButton_Click(int index);
    void grdPrint_EnterCell(int index);
    void grdPrint_Click(int index);
    void grdPrint_KeyPressEdit(int index, int row, int col, int& keyAscii);
    void grdPrint_AfterEdit(int index, int row, int col);

    bool Modified() const { return m_modified; }
    // The keyset value of sys_key: the group index, or 10 while the add-on strip shows.
    int LabelSet() const { return m_labelSet; }
    // Whether the station of a 722 sheet was found in table 724 (always true for 723).
    bool StationFound() const { return m_stationFound; }
    qint64 StationPort() const { return m_port; }

protected:
    void closeEvent(class QCloseEvent* event) override;
    void showEvent(class QShowEvent* event) override;

private:
    void BuildControls();
    void SizeGrids(int rows);
    // Finds the station's port in table 724 (722 sheets); false when it has none.
    bool FindStation();
    QString LabelTable() const;
    qint64 LabelOwner() const;
    void ReadLabels();
    bool WriteLabels();
    void FillKeyProgram();
    // Stores both margins when both boxes hold numbers that keep the labels on the paper;
    // otherwise stores neither.
    void KeepMarginsThatFit();
    void PrintPage();

    QPointer<frmChild> m_sheet;
    std::int16_t m_mmc = 0;
    int m_sheetRows = 0;
    int m_groupIndex = 0;
    int m_tenantIndex = 0;
    int m_labelSet = 0;
    QString m_stationNumber;     // the selector's entry at load, trimmed (722)
    bool m_stationFound = true;
    qint64 m_port = -1;
    bool m_modified = false;
    QString m_textBeforeEdit;    // the label cell's text when its editor opened
    bool m_syncing = false;      // moving the other grid to the same cell
    bool m_centred = false;
    bool m_closing = false;
};

// Opens the key-label window for the sheet in front, modeless; brings the open one to the
// front when it is already loaded.
void ShowKeyPrintDialog(QWidget* parent);

// Centres a text in a field of width characters: (width - length) / 2 blanks in front,
// none when the text fills the field.
QString CentreLabel(const QString& text, int width);

}  // namespace tlm
