#include "print/PrintFile.h"

#include "print/RangeRows.h"

#include <QFile>

#include <map>
#include <memory>

namespace tlm {

namespace {

// The file behind gPrintFile while the print file is open.
std::unique_ptr<QFile> gOpenFile;

// The registered writers by range.
std::map<int, PrintFileWriter>& Writers()
{
    static std::map<int, PrintFileWriter> writers;
    return writers;
}

}  // namespace

void RegisterPrintFileWriter(int range, PrintFileWriter writer)
{
    Writers()[range] = writer;
}

PrintFileWriter PrintFileWriterOf(int mmc)
{
    return RegisteredProcedureOf(kPrintFileRanges, Writers(), mmc);
}

bool OpenPrintFile(const QString& path)
{
    ClosePrintFile();
    gPrintFileFailed = false;
    auto file = std::make_unique<QFile>(path);
    // Truncate: an existing file is replaced whole, none of its old text stays.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    gOpenFile = std::move(file);
    gPrintFile = gOpenFile.get();
    gPrintI = 0;
    return true;
}

bool ClosePrintFile()
{
    if (!gOpenFile) {
        gPrintFile = nullptr;
        return true;
    }
    const bool flushed = gOpenFile->flush();
    gOpenFile->close();
    const bool ok = flushed && gOpenFile->error() == QFileDevice::NoError;
    gOpenFile.reset();
    gPrintFile = nullptr;
    return ok;
}

}  // namespace tlm
