// The program as the desktop shows it: its own icon, and its name on windows that have no
// title of their own (the platform would show the settings key "TLM_K70P" there).
#include "app/AppIdentity.h"
#include "core/mduDefine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

#include <functional>
#include <memory>
#include <string>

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

// The X11 platform sends a window's icon as the straight ARGB32 of each size's pixmap. The
// icon keeps its pixmaps in that form so that no window converts them again: what it sends
// must stay what a pixmap of the file gave, and the icon drawn into a window (premultiplied
// or opaque backing) the same pixels as the file's pixmap, its edges half transparent.
TEST(ProgramIdentity, TheIconGivesTheWindowSystemAndWindowsTheFilesPixels)
{
    const QIcon icon = ProgramIcon();
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QPixmap file = QPixmap::fromImage(QImage(QStringLiteral(":/app/AppIcon-%1.png").arg(size)));
        ASSERT_EQ(file.size(), QSize(size, size));
        const QPixmap pixmap = icon.pixmap(QSize(size, size));
        EXPECT_EQ(pixmap.toImage().format(), QImage::Format_ARGB32);
        EXPECT_EQ(pixmap.toImage(), file.toImage().convertToFormat(QImage::Format_ARGB32));

        for (const QImage::Format backing : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            for (const QColor& under : {QColor(Qt::transparent), QColor(0x00, 0x80, 0x80), QColor(Qt::white)}) {
                SCOPED_TRACE(under.name(QColor::HexArgb).toStdString() + " under, backing format "
                             + std::to_string(backing));
                QImage fromFile(size + 8, size + 8, backing);
                QImage fromIcon(fromFile.size(), backing);
                fromFile.fill(under);
                fromIcon.fill(under);
                {
                    QPainter painter(&fromFile);
                    painter.drawPixmap(4, 4, file);
                    painter.drawPixmap(QRect(0, 0, size / 2 + 1, size / 2 + 1), file);
                }
                {
                    QPainter painter(&fromIcon);
                    painter.drawPixmap(4, 4, pixmap);
                    painter.drawPixmap(QRect(0, 0, size / 2 + 1, size / 2 + 1), pixmap);
                }
                EXPECT_EQ(fromIcon, fromFile);
            }
        }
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
        {"a progress window (a tool window) without title",
         [] { return new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::Tool); }, kProgramTitle},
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
