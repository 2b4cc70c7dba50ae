#pragma once
// The progress window of the bulk transfers: the list of entries with the current one
// selected, the bar of the current entry (prgMmc, moved by the link while a transfer mode
// is set), the bar over the whole list, the position "n/m", the stage caption and the
// Cancel button, which sets gUserCancel. With "Verify After Uploading" the window is
// taller: a status table of the three stages and the result list of the verification.
//
// One window at a time: Show makes it (running the load steps for the current transfer
// mode and verify choice) and shows it without waiting; Unload deletes it and enables the
// main window again.
//
// The screen follows the run at most 8 times a second: prgMmc and prgAll hold the values
// their users write (the link moves prgMmc with every block) without being painted
// themselves; a timer shows them, the current line and the position on bars and labels
// seen by the user, while the window is shown. A run thus waits for the window only while
// a refresh paints it, not at every block.

#include "transfer/Verify.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace tlm {

class frmLoad : public QWidget {
    Q_OBJECT
public:
    // The window, made hidden when there is none yet.
    static frmLoad* Instance();
    // The window when it exists, else nullptr.
    static frmLoad* Current();
    // Instance(), shown without waiting.
    static frmLoad* Show();
    // Deletes the window (when there is one) and enables the main window.
    static void Unload();

    ~frmLoad() override;

    // Milliseconds between two refreshes of what the window shows. A refresh repaints the
    // list, the bars and the count, a millisecond or more in which the system's replies
    // wait to be read; eight a second follow a run closely enough.
    static constexpr int kRefreshMs = 125;

    QWidget* Picture1 = nullptr;
    QListWidget* lstLoad = nullptr;
    QTableWidget* grdMMC = nullptr;
    QProgressBar* prgMmc = nullptr;
    QProgressBar* prgAll = nullptr;
    QLabel* lblCount = nullptr;
    QLabel* lblLoad = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTableWidget* grdStatus = nullptr;

    // The controls the verified upload writes.
    VerifyControls Controls();

    // Clears the list and puts one line per entry.
    void SetLines(const QStringList& lines);
    // Entry i (from 0) is current: prgAll at (i + 1) / count * 100 at once; its line
    // selected and lblCount "i + 1/count" at the next refresh.
    void SetPosition(int index);
    // Entry i is current and the run counts only some entries (an upload, the tables that
    // travel): the count and prgAll show `counted` of `total` instead.
    void SetPosition(int index, int counted, int total);
    // Shows now what the window holds: the values of prgMmc and prgAll on the bars seen,
    // the current line and the position. The refresh timer calls it.
    void Refresh();

    // Cancel while a transfer runs (sets gUserCancel, disables the button); "Close" closes
    // the window.
    void cmdCancel_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    frmLoad();
    void LoadForm();

    // The bars the user sees, showing prgMmc and prgAll.
    QProgressBar* m_shownMmc = nullptr;
    QProgressBar* m_shownAll = nullptr;
    QTimer* m_refresh = nullptr;
    int m_position = -1;       // the current entry as SetPosition left it
    QString m_count;           // the count as SetPosition left it
    QString m_shownCount;      // the count shown
    int m_shownPosition = -1;  // the entry shown
};

}  // namespace tlm
