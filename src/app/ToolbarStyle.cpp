#include "app/ToolbarStyle.h"

#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QStyleOption>

namespace tlm {

namespace {

// Fusion's light and dark shades, which it draws the toolbar's lines in.
constexpr QColor kLightShade(255, 255, 255, 90);
constexpr QColor kDarkShade(0, 0, 0, 60);

bool IsFusion(const QStyle* style)
{
    return style != nullptr && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

}  // namespace

ToolbarStyle::ToolbarStyle(QStyle* base) : QProxyStyle(base) {}

void ToolbarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* bar = element == CE_ToolBar ? qstyleoption_cast<const QStyleOptionToolBar*>(option) : nullptr;
    // The only toolbar along the top has a light line along its top edge, another along its
    // bottom edge and a dark one just above that; the others are left to the style.
    const bool mine = bar != nullptr && IsFusion(baseStyle()) && (bar->state & State_Horizontal)
                      && bar->toolBarArea == Qt::TopToolBarArea
                      && bar->positionOfLine == QStyleOptionToolBar::OnlyOne
                      && (widget == nullptr || qobject_cast<const QMainWindow*>(widget->parentWidget()) != nullptr);
    if (!mine) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect& rect = bar->rect;
    const QColor window = bar->palette.window().color();
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, window.lighter(104));
    gradient.setColorAt(1, window);
    painter->fillRect(rect, gradient);
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), kLightShade);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), kLightShade);
    painter->fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width(), 1), kDarkShade);
}

}  // namespace tlm
