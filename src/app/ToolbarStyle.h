#pragma once
// The style of the main window's toolbar: the application's style, with the toolbar's own
// panel drawn here when that style is Fusion, to the same pixels.
//
// Fusion draws a main-window toolbar as a gradient with lines along its edges in
// translucent colours. Qt's raster painter lays such a line down one pixel at a time and
// blends a run of more than about a hundred pixels on the threads of the global thread pool:
// the main window's first paint started eight threads for the toolbar's lines, and the
// process carried them to its end. Here the lines are filled as rectangles one pixel high in
// the same colours: one run each, blended on the painting thread. A toolbar that is not the
// only one along the top, or any other style, is drawn by the style itself.

#include <QProxyStyle>

namespace tlm {

class ToolbarStyle : public QProxyStyle {
public:
    // `base` (taken over) defaults to a new instance of the application's style.
    explicit ToolbarStyle(QStyle* base = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tlm
