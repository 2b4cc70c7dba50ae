#pragma once
// The program as the desktop shows it: its icon on every window, and its name, "Tarrowline
// Manager", as the title of a window that has none of its own (a message box without a
// title, say), instead of the settings key the application is registered under.

#include <QIcon>
#include <QObject>

namespace tlm {

// The program's icon, drawn at the sizes a desktop asks for (16 to 256 pixels).
QIcon ProgramIcon();

// Gives every top-level window or dialog that is shown without a title the program's name.
class DefaultWindowTitle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Puts the program's icon on the application and installs a DefaultWindowTitle on it.
// Once, after the QApplication is made.
void SetUpProgramIdentity();

}  // namespace tlm
