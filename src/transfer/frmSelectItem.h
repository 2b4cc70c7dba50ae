#pragma once
// The item selection of a bulk transfer, shown modal: the MMCs that may travel in the
// current direction (gTransferMode 1 upload, 2 download), one group of a hundred MMC
// numbers at a time, each with a check box; "All  Select" ticks or clears every item, and
// an upload may ask for "Verify After Uploading". The choice is kept in gSelectItems and
// gVerifyAfterUpload; the run (BulkTransfer.h) follows when the dialog closes.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace tlm {

class frmSelectItem : public QDialog {
    Q_OBJECT
public:
    explicit frmSelectItem(QWidget* parent = nullptr);
    ~frmSelectItem() override;

    QLabel* lblKinds = nullptr;
    QComboBox* cboKinds = nullptr;
    QCheckBox* chkAll = nullptr;
    QCheckBox* chkUpload = nullptr;
    // Columns: 0 (hidden) the item's position in gSelectItems, 1 the MMC number, 2 the
    // item's text, 3 its check box. The header row is the grid's header.
    QTableWidget* grdMMC = nullptr;
    QPushButton* cmdButton0 = nullptr;  // Upload / Download
    QPushButton* cmdButton1 = nullptr;  // Cancel

    // Shows the items of the group chosen in cboKinds.
    void FillItemGrid();
    // The button index that closed the dialog: 0 run, 1 Cancel.
    int Button() const { return m_button; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ItemChanged(int row, int column);
    void Finish(int button);

    bool m_filling = false;
    int m_button = 1;
};

}  // namespace tlm
