#pragma once
// frmDuplicate: the duplicate-number dialog of the numbering plan sheet (MMC 724).
//
// Within one tenant no dial number may be the beginning of another (12 conflicts with
// 123; equal numbers conflict). When a number typed into the tenant 1 or tenant 2 column
// conflicts with numbers of other ports, the sheet's after-edit rule lists those ports
// here: OverWrite clears their numbers in that tenant from the port copy gDialPlanPorts
// so that the new number can stand; Cancel rejects the new number (gCellValid False).
// The dialog changes only the port copy; the caller then updates the sheet.
//
// The caller's protocol: Instance() (loads the dialog on first use), ResetConflicts with
// the edited tenant, AddConflict for every conflicting port in ascending port order, then
// AskOverWriteDuplicates(), which shows the dialog modal when it lists a port, unloads it
// and gives the answer.

#include "core/DialPlan.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tlm {

class FlexGrid;
class FlexGridView;

class frmDuplicate : public QDialog {
    Q_OBJECT
public:
    // The one dialog, loaded on first use.
    static frmDuplicate* Instance();
    static bool IsLoaded();
    // Unloads the dialog (nothing when it is not loaded).
    static void Unload();

    ~frmDuplicate() override;

    QWidget* Picture1 = nullptr;
    std::array<QLabel*, 4> lblInfo{};  // 2 and 3 are used
    QPushButton* cmdSave = nullptr;    // OverWrite
    QPushButton* cmdCancel = nullptr;
    FlexGrid* grdData = nullptr;       // port, device, number in the tenant
    FlexGridView* grdDataView = nullptr;

    // The grid back to its header row; the header of column 2 names the tenant (1 or 2).
    void ResetConflicts(int tenant);
    // One conflicting port and its number in the tenant.
    void AddConflict(int port, const QString& number);
    int ConflictCount() const;

    // Each time the dialog is shown: column 1 gets the name of each listed port's device.
    void Form_Activate();
    // OverWrite: clears the listed ports' numbers in the tenant of column 2's header.
    void cmdSave_Click();
    // Cancel: gCellValid False.
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    // Escape and closing the window are Cancel.
    void reject() override;

private:
    explicit frmDuplicate(QWidget* parent = nullptr);
    static QPointer<frmDuplicate> s_instance;
};

// Shows the loaded dialog modal when it lists at least one port, unloads it and returns
// gCellValid: True for OverWrite (and when nothing was listed), False for Cancel. gCellValid
// is set True before the dialog shows.
bool AskOverWriteDuplicates();

}  // namespace tlm
