#include "app/ToolbarPictures.h"

#include "app/ThreadsAhead.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPainter>

#include <optional>
#include <utility>
#include <vector>

namespace tlm {

namespace {

// The built-in files of a standard picture, in Qt's resources, and their square sizes.
struct PictureFiles {
    QStyle::StandardPixmap picture;
    const char* name;
    std::vector<int> sizes;
};

const std::vector<PictureFiles>& KnownPictures()
{
    static const std::vector<PictureFiles> pictures{
        {QStyle::SP_FileIcon, "file", {16, 32, 128}},
        {QStyle::SP_DialogOpenButton, "standardbutton-open", {16, 32, 128}},
        {QStyle::SP_DialogCloseButton, "standardbutton-close", {16, 32, 128}},
        {QStyle::SP_FileDialogListView, "viewlist", {16, 32, 128}},
        {QStyle::SP_DriveNetIcon, "networkdrive", {16}},
        {QStyle::SP_BrowserStop, "stop", {24, 32}},
        {QStyle::SP_ArrowUp, "up", {16, 32, 128}},
        {QStyle::SP_ArrowDown, "down", {16, 32, 128}},
        {QStyle::SP_ComputerIcon, "computer", {16}},
        {QStyle::SP_DriveHDIcon, "harddrive", {16}},
        {QStyle::SP_FileDialogDetailedView, "viewdetailed", {16, 32, 128}},
        {QStyle::SP_DialogCancelButton, "standardbutton-cancel", {16, 32, 128}},
        {QStyle::SP_DialogHelpButton, "standardbutton-help", {16, 32, 128}},
        {QStyle::SP_DirHomeIcon, "dirclosed", {16, 32, 128}},
    };
    return pictures;
}

QString BuiltInFile(const char* name, int size)
{
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png")
        .arg(QLatin1String(name))
        .arg(size);
}

// The largest file ReadPicturesAhead decodes: the toolbar's pictures are 24 pixels, drawn
// from the 24- or 32-pixel file, the tree pane's from the 16-pixel one.
constexpr int kLargestReadAhead = 32;

// The picture files looked for, and up to the toolbar's sizes decoded, by ReadPicturesAhead's
// thread. Only that thread writes them until WaitForThreadAhead has joined it.
constexpr const char* kPicturesThread = "toolbar pictures";

struct PicturesFound {
    QHash<QString, bool> present;
    QHash<QString, QImage> images;
};

PicturesFound& PicturesAhead()
{
    static PicturesFound found;
    return found;
}

// Whether the file is there, as the thread found it; nothing when it was not asked.
std::optional<bool> PresentAhead(const QString& file)
{
    WaitForThreadAhead(kPicturesThread);
    const auto found = PicturesAhead().present.constFind(file);
    return found == PicturesAhead().present.cend() ? std::nullopt : std::optional<bool>(*found);
}

// The image decoded ahead from file, or a null image.
QImage ImageAhead(const QString& file)
{
    WaitForThreadAhead(kPicturesThread);
    return PicturesAhead().images.value(file);
}

class StandardPictureEngine : public QIconEngine {
public:
    explicit StandardPictureEngine(QStyle::StandardPixmap picture) : m_picture(picture)
    {
        for (const PictureFiles& known : KnownPictures()) {
            if (known.picture != picture)
                continue;
            for (const int size : known.sizes)
                m_files.push_back(File{BuiltInFile(known.name, size), size, false});
            break;
        }
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded(size).pixmap(size, 1.0, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        Loaded(rect.size() * ratio).paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Loaded(size).actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        CheckFiles();
        if (m_files.empty())
            return Loaded(QSize()).availableSizes(mode, state);
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const File& file : m_files)
                sizes << QSize(file.size, file.size);
        }
        return sizes;
    }

    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new StandardPictureEngine(*this); }
    QString key() const override { return QStringLiteral("StandardPicture"); }

private:
    struct File {
        QString path;
        int size;
        bool read;
    };

    // Without every file in place, the style's own icon stands in. Looked at when the
    // picture is first used, not when it is made: a window made while the pictures' thread
    // still runs does not wait for it.
    void CheckFiles()
    {
        if (m_checked)
            return;
        m_checked = true;
        for (const File& file : m_files) {
            const std::optional<bool> present = PresentAhead(file.path);
            if (!(present ? *present : QFile::exists(file.path))) {
                m_files.clear();
                break;
            }
        }
    }

    // The icon holding at least the file the style's icon draws at size (in device pixels).
    const QIcon& Loaded(const QSize& size)
    {
        CheckFiles();
        if (m_files.empty()) {
            if (m_icon.isNull()) {
                // The style's built-in picture, without its search of the icon theme first:
                // the style asks the theme only while the application follows the desktop's
                // settings, so it does not for this one call.
                const bool desktop = QGuiApplication::desktopSettingsAware();
                QGuiApplication::setDesktopSettingsAware(false);
                m_icon = QApplication::style()->standardIcon(m_picture);
                QGuiApplication::setDesktopSettingsAware(desktop);
            }
            return m_icon;
        }
        File& file = m_files[Best(size)];
        if (!file.read) {
            // The image read ahead is the one the file gives: the same picture as addFile's.
            const QImage ahead = ImageAhead(file.path);
            if (ahead.size() == QSize(file.size, file.size))
                m_icon.addPixmap(QPixmap::fromImage(ahead));
            else
                m_icon.addFile(file.path, QSize(file.size, file.size));
            file.read = true;
        }
        return m_icon;
    }

    // The file whose picture is the smallest at least as large as size, else the largest:
    // the one an icon holding every file picks.
    std::size_t Best(const QSize& size) const
    {
        const qint64 wanted = qint64(size.width()) * size.height();
        std::size_t best = 0;
        for (std::size_t i = 1; i < m_files.size(); ++i) {
            const qint64 a = qint64(m_files[i].size) * m_files[i].size;
            const qint64 b = qint64(m_files[best].size) * m_files[best].size;
            if (std::min(a, b) >= wanted ? a < b : a > b)
                best = i;
        }
        return best;
    }

    QStyle::StandardPixmap m_picture;
    bool m_checked = false;
    std::vector<File> m_files;
    QIcon m_icon;
};

}  // namespace

QIcon StandardPicture(QStyle::StandardPixmap picture)
{
    return QIcon(new StandardPictureEngine(picture));
}

void ReadPicturesAhead()
{
    std::vector<std::pair<QString, int>> files;
    for (const PictureFiles& known : KnownPictures()) {
        for (const int size : known.sizes)
            files.emplace_back(BuiltInFile(known.name, size), size);
    }
    PicturesFound* found = &PicturesAhead();
    StartThreadAhead(kPicturesThread, [found, files = std::move(files)] {
        for (const auto& [file, size] : files) {
            found->present.insert(file, QFile::exists(file));
            QImage image;
            if (size <= kLargestReadAhead && QImageReader(file).read(&image))
                found->images.insert(file, image);
        }
    });
}

}  // namespace tlm
