// fuzz-links: app
//
// A program file chosen for upload, as the program-file upload window reads it before
// anything is sent: opened (its header's name, version and date, the kind and the upload
// request made from it, the older files' program names), then Upload: the checks of the
// program name against the system's family and the stored files, the whole file read and
// hashed for the question, which is answered No. The upload request always has its size.
//
// Input: byte 0 the system family (% 4), byte 1 flags (bit 0 the window has a list; bits
// 1-2 the upload option), byte 2 the length of the file's own name (% 20) and the name's
// characters; the rest is the file.

#include "FuzzSupport.h"
#include "link/frmFileUpload.h"

#include <QLabel>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tlm;

namespace {
frmFileUpload* gForm = nullptr;
QString gFolder;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWorld(argc, argv);
    gForm = frmFileUpload::Load();
    gFolder = fuzz::WorldPath(QStringLiteral("program"));
    QDir().mkpath(gFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::InputReader in(data, size);
    fuzz::ResetSharedState();
    gForm->mSystemFamily = in.Byte() % 4;
    const std::uint8_t flags = in.Byte();
    gFileListMode = (flags & 1) ? 1 : 0;
    gForm->SelectUploadOption(1 + (flags >> 1) % 3);
    // The file's own name: a name a folder can hold (no separators, not empty).
    QString name = QString::fromLatin1(in.Bytes(in.Byte() % 20));
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("RWQ.PGM");
    const QString path = gFolder + QLatin1Char('/') + name;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(in.Rest());
    }

    // A file the window refuses leaves it as it was; one it opens gives a whole request.
    const QString before = gForm->lblPath->text();
    if (gForm->OpenProgramFile(path)) {
        if (gForm->mUploadRequest.size() != FILE_UPLOAD_REQUEST_SIZE || gForm->mFileKind > 3)
            std::abort();
        gForm->cmdUpload_Click();
    } else if (gForm->lblPath->text() != before) {
        std::abort();
    }
    QFile::remove(path);
    fuzz::DrainEvents();
    return 0;
}
