#pragma once
// frmPrintFile: File > Print... The user ticks MMCs of the print list (one hundreds group
// shown at a time), chooses the target file and writes the ticked MMCs into it through
// the print-file frame (PrintFile.h). Modal; registered in its dialog slot while open.

#include "core/mduDefine.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace tlm {

class frmPrintFile : public QDialog {
public:
    explicit frmPrintFile(QWidget* parent = nullptr);
    ~frmPrintFile() override;

    // The print list: the items of the print list whose range has a print-file writer.
    QVector<TreeItem>& PrintList() { return m_items; }
    // Refills the grid with the items of the group chosen in cboKinds.
    void FillPrintList();
    // Takes a path chosen in the file dialog: an empty one changes nothing; an existing
    // file is taken only when the user agrees to replace it. True when the path was taken.
    bool ChoosePath(const QString& chosen);
    // Writes the ticked items into the file of lblPath, then says it is done and closes.
    void PrintTicked();

    QLabel* lblPath = nullptr;
    QPushButton* cmdPath = nullptr;
    QComboBox* cboKinds = nullptr;
    QCheckBox* chkAll = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTableWidget* grdMMC = nullptr;
    QLabel* lblMmc = nullptr;
    QProgressBar* prgTotal = nullptr;
    QLabel* lblCount = nullptr;

protected:
    void done(int result) override;

private:
    void cmdPath_Click();
    void chkAll_Click();
    void grdMMC_ItemChanged(QTableWidgetItem* item);

    QVector<TreeItem> m_items;
    bool m_filling = false;
};

}  // namespace tlm
