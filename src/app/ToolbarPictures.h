#pragma once
// The pictures of the main window's toolbar and tree pane: the style's standard pictures,
// drawn as the style draws them, but read when first drawn and only in the size drawn.
//
// The style's own icon of a standard picture searches the icon theme's folders first and
// then decodes every size of Qt's built-in picture (up to 128 pixels), all while the main
// window is built. The pictures here come from the same built-in files, without the theme
// search: the engine picks the file the style's icon would scale for the size asked (the
// smallest at least as large, else the largest) and reads that one file when a size needs
// it. Disabled and other modes are derived from it as the style's icon derives them. A
// picture with no built-in file (one Qt draws itself) or whose files Qt does not hold
// (another Qt version) is the style's built-in icon, made when first drawn. A desktop's icon
// theme is not asked: the pictures are Qt's own on every desktop.

#include <QIcon>
#include <QStyle>

namespace tlm {

QIcon StandardPicture(QStyle::StandardPixmap picture);

// Looks for the built-in files of these pictures and decodes those up to the toolbar's sizes
// on a thread of its own (Qt's image readers are loaded there too), so that the main window
// finds them when it first draws its pictures; a picture used (drawn, sized) before the
// thread is done waits for it, one only made does not. The files are part of Qt's library
// and never change. A second call does nothing.
void ReadPicturesAhead();

}  // namespace tlm
