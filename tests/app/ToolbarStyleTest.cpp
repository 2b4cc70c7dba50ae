// The main window's toolbar style draws the toolbar panel to the pixels Fusion draws, in
// the palettes and widths that matter, and leaves every other toolbar to Fusion.
#include "app/ToolbarStyle.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMainWindow>
#include <QPalette>
#include <QStyleFactory>
#include <QToolBar>

#include <memory>

namespace tlm {
namespace {

// A main window with a toolbar in `area`, the toolbar in `style`; the toolbar's pixels.
QImage ToolbarPixels(QStyle* style, Qt::ToolBarArea area, int width, const QPalette& palette, bool enabled)
{
    QMainWindow window;
    window.setPalette(palette);
    window.setEnabled(enabled);
    auto* bar = new QToolBar(QStringLiteral("bar"), &window);
    window.addToolBar(area, bar);
    bar->addAction(QStringLiteral("A"));
    bar->addSeparator();
    bar->addAction(QStringLiteral("B"));
    bar->setStyle(style);
    window.resize(width, 240);
    window.show();
    QImage image = bar->grab().toImage();
    bar->setStyle(nullptr);
    return image;
}

TEST(ToolbarStyle, DrawsFusionsPixels)
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_NE(fusion, nullptr);
    ToolbarStyle mine(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette dark = fusion->standardPalette();
    dark.setColor(QPalette::Window, QColor(0x30, 0x34, 0x38));
    // A window disabled (as the main window is during a transfer) draws in its own colours.
    QPalette disabled = fusion->standardPalette();
    disabled.setColor(QPalette::Disabled, QPalette::Window, QColor(0xc8, 0xb0, 0x90));
    const struct Case {
        const char* what;
        Qt::ToolBarArea area;
        int width;
        QPalette palette;
        bool enabled;
    } cases[] = {
        {"top, the style's palette", Qt::TopToolBarArea, 800, fusion->standardPalette(), true},
        {"top, a dark window colour", Qt::TopToolBarArea, 800, dark, true},
        {"top, disabled", Qt::TopToolBarArea, 800, disabled, false},
        {"top, narrower than one run of the painter's pixels", Qt::TopToolBarArea, 200, fusion->standardPalette(), true},
        {"left: left to the style", Qt::LeftToolBarArea, 800, fusion->standardPalette(), true},
        {"bottom: left to the style", Qt::BottomToolBarArea, 800, fusion->standardPalette(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = ToolbarPixels(fusion.get(), c.area, c.width, c.palette, c.enabled);
        const QImage drawn = ToolbarPixels(&mine, c.area, c.width, c.palette, c.enabled);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(drawn == expected);
    }
}

}  // namespace
}  // namespace tlm
