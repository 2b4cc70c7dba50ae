// The program as the desktop shows it: its own icon, and its name on windows that have no
// title of their own (the platform would show the settings key "TLM_K70P" there).
#include "app/AppIdentity.h"
#include "core/mduDefine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

#include <functional>
#include <memory>

namespace tlm {
namespace {

TEST(ProgramIdentity, TheIconHoldsEverySizeADesktopAsksFor)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size)));
        const QImage image = icon.pixmap(size, size).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        // Drawn, not blank: the middle is opaque, a corner of the rounded square is not.
        EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255);
        EXPECT_LT(qAlpha(image.pixel(0, 0)), 255);
    }
}

TEST(ProgramIdentity, AWindowWithoutATitleShowsTheProgramsName)
{
    DefaultWindowTitle filter;
    qApp->installEventFilter(&filter);
    QWidget parent;
    struct Case {
        const char* name;
        std::function<QWidget*()> make;
        QString shown;
    };
    const Case cases[] = {
        {"message box without title",
         [] { return new QMessageBox(QMessageBox::Information, QString(), QStringLiteral("Saved.")); },
         kProgramTitle},
        {"dialog without title", [] { return new QDialog; }, kProgramTitle},
        {"dialog with its own title",
         [] {
             auto* dialog = new QDialog;
             dialog->setWindowTitle(QStringLiteral("Communication Link Setup"));
             return dialog;
         },
         QStringLiteral("Communication Link Setup")},
        {"a widget inside a window", [&parent] { return new QWidget(&parent); }, QString()},
        {"a popup menu", [] { return new QMenu; }, QString()},
    };
    parent.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> widget(c.make());
        widget->show();
        EXPECT_EQ(widget->windowTitle(), c.shown);
        widget->hide();
    }
    qApp->removeEventFilter(&filter);
}

}  // namespace
}  // namespace tlm
