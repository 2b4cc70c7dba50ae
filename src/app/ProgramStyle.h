#pragma once
// The application's style: the one Qt chose for the desktop (or the one asked for on the
// command line), with each picture of the window title buttons made once.
//
// A style makes those pictures anew whenever it is asked for them (Fusion from its built-in
// images), and an icon keeps what it drew in the application's pixmap cache under the key of
// the picture it drew from. The buttons of the sheet in front (in the menu bar while it is
// maximised, in its title bar otherwise) are drawn from such pictures at every paint, so
// each sheet opened, and each paint of its buttons, left new pictures in that cache.

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace tlm {

class ProgramStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The style named key (QStyleFactory), with the title buttons' pictures made once.
    explicit ProgramStyle(const QString& key);

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    mutable QHash<int, QIcon> m_titleButtons;
};

// Makes a ProgramStyle over the application's current style the application's style.
// Once, after the QApplication is made and before the first window; harmless when the
// style is one already.
void SetUpProgramStyle();

}  // namespace tlm
