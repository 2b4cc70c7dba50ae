#pragma once
// mdiOmbri: the main window. An MDI frame whose central widget holds the sheet windows;
// it starts in state 1 (no customer file). Closing it closes the databases kept open for
// the run and ends the program.

#include <QMainWindow>

class QLabel;
class QMdiArea;

namespace tlm {

class MmcTreeView;

class mdiOmbri : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiOmbri(QWidget* parent = nullptr);
    ~mdiOmbri() override;

    // The main window while it exists, else nullptr.
    static mdiOmbri* Instance();

    QMdiArea* MdiArea() const { return m_mdiArea; }
    // The tree pane (picForm), its caption line (lblMode) and its tree (tvTreeView).
    QWidget* TreePane() const { return m_treePane; }
    QLabel* ModeLabel() const { return m_modeLabel; }
    MmcTreeView* TreeView() const { return m_treeView; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdiArea = nullptr;
    QWidget* m_treePane = nullptr;
    QLabel* m_modeLabel = nullptr;
    MmcTreeView* m_treeView = nullptr;
};

}  // namespace tlm
