// The main window's pictures, read when first drawn or decoded ahead: at every size and in
// every mode they draw the pixels of the style's own icon of the same standard picture.
#include "app/ToolbarPictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace tlm {
namespace {

QImage Painted(const QIcon& icon, int size, QIcon::Mode mode)
{
    QImage image(size + 4, size + 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(2, 2, size, size), Qt::AlignCenter, mode);
    return image;
}

TEST(ToolbarPictures, DrawTheStylesPixelsAtEverySizeAndMode)
{
    // The toolbar's and the tree pane's pictures: files in three sizes, in two (24 and 32),
    // in one, and two that Qt draws itself.
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_FileIcon,          QStyle::SP_DialogOpenButton,   QStyle::SP_DialogCloseButton,
        QStyle::SP_FileDialogListView, QStyle::SP_DriveNetIcon,      QStyle::SP_BrowserStop,
        QStyle::SP_ArrowUp,           QStyle::SP_ArrowDown,          QStyle::SP_ComputerIcon,
        QStyle::SP_DriveHDIcon,       QStyle::SP_FileDialogDetailedView, QStyle::SP_DialogCancelButton,
        QStyle::SP_MessageBoxInformation, QStyle::SP_DialogHelpButton, QStyle::SP_DirHomeIcon,
        QStyle::SP_TitleBarCloseButton,
    };
    // Below, between and above the files' sizes; 24 is the toolbar's.
    const int sizes[] = {8, 16, 20, 24, 32, 48, 128, 200};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    // Read when first drawn, then (once the process has asked for it) decoded ahead on a
    // thread: the same pixels either way.
    struct Pass {
        const char* what;
        void (*before)();
    };
    const Pass passes[] = {
        {"read when first drawn", [] {}},
        {"decoded ahead", [] { ReadPicturesAhead(); }},
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.what);
        pass.before();
        for (const QStyle::StandardPixmap picture : pictures) {
            const QIcon style = QApplication::style()->standardIcon(picture);
            // Each size asked of a new picture too, so that no earlier size's file decides.
            const QIcon shared = StandardPicture(picture);
            EXPECT_EQ(shared.availableSizes(), style.availableSizes()) << picture;
            for (const int size : sizes) {
                const QIcon fresh = StandardPicture(picture);
                for (const QIcon::Mode mode : modes) {
                    SCOPED_TRACE(testing::Message()
                                 << "picture " << picture << ", size " << size << ", mode " << mode);
                    EXPECT_EQ(fresh.actualSize(QSize(size, size), mode),
                              style.actualSize(QSize(size, size), mode));
                    const QImage expected = style.pixmap(size, mode).toImage();
                    EXPECT_EQ(fresh.pixmap(size, mode).toImage(), expected);
                    EXPECT_EQ(shared.pixmap(size, mode).toImage(), expected);
                    EXPECT_EQ(Painted(fresh, size, mode), Painted(style, size, mode));
                }
            }
        }
    }
}

}  // namespace
}  // namespace tlm
