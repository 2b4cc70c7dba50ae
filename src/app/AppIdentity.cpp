#include "app/AppIdentity.h"

#include "app/ThreadsAhead.h"
#include "core/mduDefine.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <array>

// The resources of the program's library are put in place by name, outside any namespace.
static void InitProgramResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(app);
        return true;
    }();
    (void)registered;
}

namespace tlm {

namespace {

constexpr std::array<int, 6> kIconSizes{16, 32, 48, 64, 128, 256};

QString IconFile(int size)
{
    return QStringLiteral(":/app/AppIcon-%1.png").arg(size);
}

// The icon's files, decoded by the thread started with the program's identity (the platform
// takes a window's icon in every size as the window is made, the start dialog's first). Only
// that thread writes them until WaitForThreadAhead has joined it.
constexpr const char* kIconThread = "program icon";

// The image as the window system receives it: the X11 platform sends every size of a window's
// icon as straight (not premultiplied) ARGB32 of the pixmap, which a pixmap of the file holds
// premultiplied. Converted here once, the same two conversions, the pixels are those it sent
// before; a pixmap kept in this form (Qt::NoFormatConversion) spares it converting every size
// again for each window. Drawn into a window, such a pixmap gives the same pixels as one of the
// file.
QImage AsTheWindowSystemTakesIt(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_ARGB32);
}

std::array<QImage, kIconSizes.size()>& IconImages()
{
    static std::array<QImage, kIconSizes.size()> images;
    return images;
}

void ReadProgramIconAhead()
{
    InitProgramResources();
    std::array<QImage, kIconSizes.size()>* images = &IconImages();
    StartThreadAhead(kIconThread, [images] {
        for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
            QImage& image = (*images)[i];
            if (QImageReader(IconFile(kIconSizes[i])).read(&image))
                image = AsTheWindowSystemTakesIt(image);
        }
    });
}

// The image of the file of the size at index i of kIconSizes; null when it couldn't be read.
const QImage& IconImage(std::size_t i)
{
    ReadProgramIconAhead();
    WaitForThreadAhead(kIconThread);
    return IconImages()[i];
}

// The program's icon, made of its files when it is first asked for a picture or its sizes.
// Each file gives the picture addFile gives: the decoded image, at its own size, kept in the
// form the window system takes.
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().pixmap(size, 1.0, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        Loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded().availableSizes(mode, state);
    }
    bool isNull() override { return Loaded().isNull(); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("ProgramIcon"); }

private:
    const QIcon& Loaded()
    {
        if (m_loaded)
            return m_icon;
        m_loaded = true;
        for (std::size_t i = 0; i < kIconSizes.size(); ++i) {
            const int size = kIconSizes[i];
            const QImage& image = IconImage(i);
            if (image.size() == QSize(size, size))
                m_icon.addPixmap(QPixmap::fromImage(image, Qt::NoFormatConversion));
            else
                m_icon.addFile(IconFile(size), QSize(size, size));
        }
        return m_icon;
    }

    bool m_loaded = false;
    QIcon m_icon;
};


}  // namespace

QIcon ProgramIcon()
{
    InitProgramResources();
    return QIcon(new ProgramIconEngine);
}


bool DefaultWindowTitle::eventFilter(QObject* watched, QEvent* event)
{
    // The show event comes before the window is mapped: the title is in place when the
    // desktop first draws it.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        // Tool windows too: the transfer progress windows are, and the desktop names a
        // window without a title by the settings key the application carries.
        if ((type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) && widget->windowTitle().isEmpty())
            widget->setWindowTitle(kProgramTitle);
    }
    return QObject::eventFilter(watched, event);
}

void SetUpProgramIdentity()
{
    ReadProgramIconAhead();
    QApplication::setWindowIcon(ProgramIcon());
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    qApp->installEventFilter(new DefaultWindowTitle(qApp));
}

}  // namespace tlm
