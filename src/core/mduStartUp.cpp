#include "core/mduStartUp.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tlm {

namespace {

// The instance lock: a file held locked with flock while the program runs. The system drops
// the lock when the process ends, however it ends, so the lock of a crashed run is free at
// once and the file never has to reach the disk (a QLockFile makes its file durable: one
// forced disk write at every start, two after a crash). Qt's lock files hold the same
// flock while they are taken, so a QLockFile on the same path and this lock refuse each
// other both ways. The file holds the process id, application and host name, as Qt's do.
class InstanceLockFile {
public:
    static std::unique_ptr<InstanceLockFile> TryLock(const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        // Its last holder removes the file as it lets it go: a file opened just before that
        // is no longer the one the path names once it is locked, so the path is opened again.
        for (int attempt = 0; attempt < 8; ++attempt) {
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            if (fd < 0)
                return nullptr;
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                ::close(fd);
                return nullptr;
            }
            struct stat held {};
            struct stat named {};
            if (::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0
                && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                const QByteArray contents = QByteArray::number(qint64(::getpid())) + '\n'
                                            + QCoreApplication::applicationName().toUtf8() + '\n'
                                            + QSysInfo::machineHostName().toUtf8() + '\n';
                // Written over what a run that ended without removing the file left, then cut
                // to its length: emptying the file first would free its block only to take
                // one again, and freeing a block may wait for the disk.
                if (::pwrite(fd, contents.constData(), size_t(contents.size()), 0) == contents.size())
                    (void)!::ftruncate(fd, off_t(contents.size()));
                return std::unique_ptr<InstanceLockFile>(new InstanceLockFile(name, fd));
            }
            ::close(fd);
        }
        return nullptr;
    }

    ~InstanceLockFile()
    {
        // Removed while still locked: whoever opened it meanwhile finds it gone.
        ::unlink(m_name.constData());
        ::close(m_fd);
    }

    InstanceLockFile(const InstanceLockFile&) = delete;
    InstanceLockFile& operator=(const InstanceLockFile&) = delete;

private:
    InstanceLockFile(QByteArray name, int fd) : m_name(std::move(name)), m_fd(fd) {}

    QByteArray m_name;
    int m_fd;
};

std::unique_ptr<InstanceLockFile>& InstanceLock()
{
    static std::unique_ptr<InstanceLockFile> lock;
    return lock;
}

QString ReadSetting(const QString& section, const QString& name)
{
    return GetRegString(RegRoot::LocalMachine, SettingsKey(section), name);
}

// A number read from a setting, limited to the range of the variable that takes it.
template <typename T>
T ToRange(double value)
{
    if (std::isnan(value))
        return 0;
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double high = static_cast<double>(std::numeric_limits<T>::max());
    if (value <= low)
        return std::numeric_limits<T>::min();
    if (value >= high)
        return std::numeric_limits<T>::max();
    return static_cast<T>(std::llround(value));
}

// A colour is a 32-bit pattern: stored in signed decimal (system colours are negative),
// an unsigned spelling of the same pattern reads the same. Anything beyond 32 bits is 0.
std::int32_t ToColour(const QString& text)
{
    const double value = ReadLeadingNumber(text);
    if (std::isnan(value) || value < -2147483648.0 || value > 4294967295.0)
        return 0;
    const auto whole = static_cast<std::int64_t>(std::llround(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(whole & 0xFFFFFFFF));
}

}  // namespace

QString SettingsKey(const QString& section)
{
    return kRegKeyBase + section;
}

QString InstanceLockPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("tarrowline-manager.lock"));
}

bool AcquireInstanceLock(const QString& lockPath)
{
    if (InstanceLock())
        return false;  // this process holds it already
    InstanceLock() = InstanceLockFile::TryLock(lockPath);
    return InstanceLock() != nullptr;
}

void ReleaseInstanceLock()
{
    InstanceLock().reset();
}

void LoadStartSettings()
{
    if (ReadSetting(kSectionFormDef, QStringLiteral("APPRUN")).isEmpty())
        WriteDefaultSettings();
    ReadDisplaySettings();
    ReadCommSettings();
}

void WriteDefaultSettings(const SettingWriter& write)
{
    // Without a writer of the caller's, the values are gathered and written to the settings
    // in one go: each write of the file makes it durable, which fourteen times over cost a
    // first start a noticeable time.
    QList<RegValue> gathered;
    const SettingWriter gather = [&](const QString& section, const QString& name, const QString& text) {
        gathered.append({SettingsKey(section), name, text});
    };
    const SettingWriter& out = write ? write : gather;
    // The system colours of the sheet, stored as the signed decimal of their 32-bit codes:
    // button face &H8000000F, button text &H80000012, window &H80000005, window text
    // &H80000008; the alternate row colour is the window colour.
    out(kSectionFormDef, QStringLiteral("APPRUN"), QStringLiteral("1"));
    out(kSectionFormDef, QStringLiteral("MENUDISPLAY"), QStringLiteral("0"));
    out(kSectionFormDef, QStringLiteral("IMPORT_FILE_PATH"), QString());
    out(kSectionCommSetup, QStringLiteral("BAUDRATE"), QStringLiteral("19200"));
    out(kSectionCommSetup, QStringLiteral("COMPORT"), QStringLiteral("1"));
    out(kSectionCommSetup, QStringLiteral("LINKKIND"), QStringLiteral("0"));
    out(kSectionCommSetup, QStringLiteral("IP_ADDR"), QString());
    out(kSectionOption, QStringLiteral("FIXEDBACK"), QStringLiteral("-2147483633"));
    out(kSectionOption, QStringLiteral("FIXEDFONT"), QStringLiteral("-2147483630"));
    out(kSectionOption, QStringLiteral("FIELDBACK"), QStringLiteral("-2147483643"));
    out(kSectionOption, QStringLiteral("FIELDFONT"), QStringLiteral("-2147483640"));
    out(kSectionOption, QStringLiteral("ALTERCOLOR"), QStringLiteral("-2147483643"));
    out(kSectionOption, QStringLiteral("ALTERNATE"), QStringLiteral("0"));
    out(kSectionCommSetup, QStringLiteral("SELECTMODEM"), kDefaultModem);
    if (!write)
        SaveRegStrings(RegRoot::LocalMachine, gathered);
}

void ReadDisplaySettings()
{
    gMenuDisplay = ReadSetting(kSectionFormDef, QStringLiteral("MENUDISPLAY")) == QStringLiteral("1");
    gFixedBack = ToColour(ReadSetting(kSectionOption, QStringLiteral("FIXEDBACK")));
    gFixedFont = ToColour(ReadSetting(kSectionOption, QStringLiteral("FIXEDFONT")));
    gFieldBack = ToColour(ReadSetting(kSectionOption, QStringLiteral("FIELDBACK")));
    gFieldFont = ToColour(ReadSetting(kSectionOption, QStringLiteral("FIELDFONT")));
    gAlterColor = ToColour(ReadSetting(kSectionOption, QStringLiteral("ALTERCOLOR")));
    gAlternate = ReadTruthValue(ReadSetting(kSectionOption, QStringLiteral("ALTERNATE")));
}

void ReadCommSettings()
{
    const QString baud = ReadSetting(kSectionCommSetup, QStringLiteral("BAUDRATE"));
    gBaudRate = baud.isEmpty() ? 19200 : ToRange<std::int32_t>(ReadLeadingNumber(baud));
    gSetupBaudRate = gBaudRate;

    const QString port = ReadSetting(kSectionCommSetup, QStringLiteral("COMPORT"));
    gComPort = port.isEmpty() ? 1 : ToRange<std::int16_t>(ReadLeadingNumber(port));

    const QString kind = ReadSetting(kSectionCommSetup, QStringLiteral("LINKKIND"));
    gLinkKind = kind.isEmpty() ? 0 : ToRange<std::uint8_t>(ReadLeadingNumber(kind));

    gRemoteTelNo = ReadSetting(kSectionCommSetup, QStringLiteral("RMTTELNO"));

    const QString modem = ReadSetting(kSectionCommSetup, QStringLiteral("SELECTMODEM"));
    gSelectModem = modem.isEmpty() ? kDefaultModem : modem;

    gIpAddr = ReadSetting(kSectionCommSetup, QStringLiteral("IP_ADDR"));
}

void BuildDialogRegistry()
{
    for (int slot = 0; slot < kDialogSlots; ++slot) {
        // A dialog that exists stays in its slot; the flags start False.
        gDialogOpen[slot] = false;
    }
}

void FillCodeTables()
{
    gMmc822Values = {5, 0, 1, 25, 47, 49, 50, 51, 55, 57, 59, 54, 75, 77};

    static const char* const kPairs[30][2] = {
        {"MJC04", "MJC05"}, {"MJC06", "MJC07"}, {"MJC08", "MJC09"}, {"MJC10", "MJC11"},
        {"MJC12", "MJC13"}, {"MJC14", "MJC15"}, {"MJC16", "MJC17"}, {"MJD01", "MJD02"},
        {"MJD03", "MJD04"}, {"MJD05", "MJD06"}, {"MJD07", "MJD08"}, {"MJD11", "MJD12"},
        {"MJD13", "MJD14"}, {"MJD15", "MJD16"}, {"MJD21", "MJD22"}, {"MJE01", "MJE02"},
        {"MJE04", "MJE05"}, {"MJE06", "MJE07"}, {"MJE08", "MJE09"}, {"MNF04", "MNF05"},
        {"MNF06", "MNF07"}, {"MNF08", "MNF09"}, {"MNF10", "MNF11"}, {"MNF12", "MNF13"},
        {"MNF16", "MNF17"}, {"MNF18", "MNF19"}, {"MNF26", "MNF27"}, {"MNF28", "MNF29"},
        {"MNG01", "MNG02"}, {"MNG03", "MNG04"},
    };
    gPartnerCodes.clear();
    gPartnerCodes.reserve(60);
    for (const auto& pair : kPairs) {
        const QString a = QString::fromLatin1(pair[0]);
        const QString b = QString::fromLatin1(pair[1]);
        gPartnerCodes.append({a, b});
        gPartnerCodes.append({b, a});
    }
}

void EndProgram(int exitCode)
{
    if (gEndProgramHook) {
        gEndProgramHook(exitCode);
        return;
    }
    QCoreApplication::exit(exitCode);
}

}  // namespace tlm
