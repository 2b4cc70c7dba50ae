// The communication log CommLog.log: every byte sequence of the serial primitives as hex
// text with a time stamp and a direction mark. Written only when the user turned the log
// on; kept in the user's data folder; the data area of every message whose records may
// carry a secret (SecretColumns.h) is masked, in both directions.

#include "core/AppPaths.h"
#include "core/SecretColumns.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTime>

#include <memory>

namespace tlm {

namespace {
constexpr int kTextSerialLink = 6044;
constexpr int kTextModemLink = 6045;
constexpr int kBytesPerLine = 32;

std::unique_ptr<QFile> gCommLogFile;

const QByteArray kRule = QByteArray(77, '-') + "\r\n";
const char* const kHex = "0123456789ABCDEF";

// The range [first, end) of bytes to mask: the data area and checksum of a frame whose
// message may carry a secret; empty otherwise.
std::pair<int, int> MaskedRange(const QByteArray& bytes)
{
    const int size = static_cast<int>(bytes.size());
    constexpr int dataAt = 3 + MsgByte::data;
    if (size <= dataAt + 2 || static_cast<std::uint8_t>(bytes[0]) != STX)
        return {0, 0};
    if (!IsSecretMessage(static_cast<std::uint8_t>(bytes[3 + MsgByte::msg_id])))
        return {0, 0};
    return {dataAt, size - 1};
}

void Write(const QByteArray& text)
{
    if (gCommLogFile)
        gCommLogFile->write(text);
}
}  // namespace

QString CommLogPath() { return QDir(UserDataDir()).filePath(QStringLiteral("CommLog.log")); }

void OpenCommLog()
{
    CloseCommLog();
    if (gLinkKind == 2 || !gCommLogOn || !CommLogWanted())
        return;
    const QString path = CommLogPath();
    QFile::remove(path);
    auto file = std::make_unique<QFile>(path);
    // A log that can't be made is left out; the link goes on without it.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    gCommLogFile = std::move(file);
    QByteArray header = kRule;
    if (gLinkKind == 1) {
        header += "1, Link ==> " + GetLangText(kTextModemLink).toUtf8() + " : " +
                  gRemoteTelNo.toUtf8() + "\r\n";
    } else {
        header += "1, Link ==> " + GetLangText(kTextSerialLink).toUtf8() + " : COM " +
                  QByteArray::number(gComPort) + " - " + QByteArray::number(gBaudRate) +
                  ".8.None.1\r\n";
    }
    header += "2, Date ==> " + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + "\r\n";
    header += kRule + "\r\n";
    Write(header);
    gCommLogFile->flush();
}

void WriteCommLog(std::uint8_t direction, const QByteArray& bytes)
{
    if (!gCommLogFile || !gCommLogOn)
        return;
    const QByteArray prefix = '(' + QTime::currentTime().toString(QStringLiteral("mm:ss")).toLatin1() +
                              (direction == 0 ? ")S : " : ")R : ");
    const QByteArray indent(prefix.size(), ' ');
    const auto [maskFrom, maskTo] = MaskedRange(bytes);
    QByteArray line = prefix;
    for (int i = 0; i < bytes.size(); ++i) {
        if (i >= maskFrom && i < maskTo) {
            line += "** ";
        } else {
            const auto b = static_cast<std::uint8_t>(bytes[i]);
            line += kHex[b >> 4];
            line += kHex[b & 0x0F];
            line += ' ';
        }
        if ((i + 1) % kBytesPerLine == 0) {
            Write(line + "\r\n");
            line = indent;
        }
    }
    if (line.size() > indent.size())
        Write(line + "\r\n");
    gCommLogFile->flush();
}

void CloseCommLog()
{
    if (gCommLogFile) {
        gCommLogFile->close();
        gCommLogFile.reset();
    }
}

}  // namespace tlm
