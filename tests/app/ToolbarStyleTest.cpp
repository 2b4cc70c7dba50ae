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
QImage ToolbarPixels(QStyle* style, Qt::ToolBarArea area, int width, const QPalette& palette)
{
    QMainWindow window;
    window.setPalette(palette);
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
    const struct Case {
        const char* what;
        Qt::ToolBarArea area;
        int width;
        QPalette palette;
    } cases[] = {
        {"top, the style's palette", Qt::TopToolBarArea, 800, fusion->standardPalette()},
        {"top, a dark window colour", Qt::TopToolBarArea, 800, dark},
        {"top, narrower than one run of the painter's pixels", Qt::TopToolBarArea, 200, fusion->standardPalette()},
        {"left: left to the style", Qt::LeftToolBarArea, 800, fusion->standardPalette()},
        {"bottom: left to the style", Qt::BottomToolBarArea, 800, fusion->standardPalette()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage expected = ToolbarPixels(fusion.get(), c.area, c.width, c.palette);
        const QImage drawn = ToolbarPixels(&mine, c.area, c.width, c.palette);
        ASSERT_FALSE(expected.isNull());
        EXPECT_EQ(drawn.size(), expected.size());
        EXPECT_TRUE(drawn == expected);
    }
}

}  // namespace
}  // namespace tlm
