#pragma once
// mdiOmbri: the main window. An MDI frame whose central widget holds the sheet windows;
// it starts in state 1 (no customer file). Closing it closes the databases kept open for
// the run and ends the program.

#include <QMainWindow>

class QMdiArea;

namespace tlm {

class mdiOmbri : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiOmbri(QWidget* parent = nullptr);
    ~mdiOmbri() override;

    // The main window while it exists, else nullptr.
    static mdiOmbri* Instance();

    QMdiArea* MdiArea() const { return m_mdiArea; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdiArea = nullptr;
};

}  // namespace tlm
