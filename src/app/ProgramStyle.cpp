#include "app/ProgramStyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace tlm {

namespace {

// The pictures a style draws the buttons of a window's title bar with (and those of a
// maximised sub-window in the menu bar): they depend on nothing but the style.
bool IsTitleButton(QStyle::StandardPixmap picture)
{
    switch (picture) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton:
    case QStyle::SP_DockWidgetCloseButton:
        return true;
    default:
        return false;
    }
}

}  // namespace

ProgramStyle::ProgramStyle(const QString& key) : QProxyStyle(key) {}

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const
{
    if (!IsTitleButton(picture))
        return QProxyStyle::standardIcon(picture, option, widget);
    auto kept = m_titleButtons.constFind(int(picture));
    if (kept == m_titleButtons.constEnd())
        kept = m_titleButtons.insert(int(picture), QProxyStyle::standardIcon(picture, option, widget));
    return *kept;
}

void SetUpProgramStyle()
{
    QStyle* current = QApplication::style();
    if (!current || qobject_cast<ProgramStyle*>(current))
        return;
    QApplication::setStyle(new ProgramStyle(current->name()));
}

}  // namespace tlm
