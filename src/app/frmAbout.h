#pragma once
// frmAbout: the about box. The program's name in the caption, its version and a text line
// below it; no buttons and no close box: Escape closes it.

#include <QDialog>

class QLabel;

namespace tlm {

// The program's version text, one for the start dialog and the about box: the newest data
// version the installation's reference data offers (the one File New offers), then the
// release date.
QString ProgramVersionText();

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    // Controls (object names "lblVersionTitle", "lblVersion", "lblText").
    QLabel* lblVersionTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblText = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Unload(int result);
    bool m_centred = false;
};

// Shows the about box modal.
void ShowAboutDialog(QWidget* parent);

}  // namespace tlm
