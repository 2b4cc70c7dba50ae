#pragma once
// frmDispMsg: the wait box. Two text lines, an animation, a progress bar and a Cancel
// button, shown without a title bar while the program is busy; the main window is
// disabled meanwhile. ShowWaitMessage and HideWaitMessage are its only way in and out.

#include <QString>
#include <QWidget>

#include <array>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tlm {

// Shows the box with the two lines (each shown after two blanks), resets the progress
// bar and disables the main window. During a bulk transfer (gTransferMode 1 or 2) it does
// nothing.
void ShowWaitMessage(const QString& firstLine, const QString& secondLine);
// Enables the main window and, unless a bulk transfer runs, closes the box.
void HideWaitMessage();
// A message ends the wait: the box, when one is up, closes and the main window is enabled,
// so that no message shows over a box still turning. Nothing when no box is up.
void CloseWaitBoxForMessage();

// A small animation of a page moving from one folder to another, drawn by the program.
// Open starts it, Close stops it.
class WaitAnimation : public QWidget {
    Q_OBJECT
public:
    explicit WaitAnimation(QWidget* parent = nullptr);
    void Open();
    void Close();
    bool IsPlaying() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_frame = 0;
};

class frmDispMsg : public QWidget {
    Q_OBJECT
public:
    explicit frmDispMsg(QWidget* parent = nullptr);
    ~frmDispMsg() override;

    // The box while it is loaded, else nullptr. The link code sets prgLoad and shows
    // cmdCancel through it.
    static frmDispMsg* Current();
    // The box loaded: the one up, else the one last unloaded or a new one, as laid out.
    static frmDispMsg* LoadBox();

    WaitAnimation* aniMessage = nullptr;
    std::array<QLabel*, 2> lblDispMsg{};
    QProgressBar* prgLoad = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Load();
    void cmdCancel_Click();
};

}  // namespace tlm
