/*
 * Turns stored text into port numbers, a timer scale, device paths and a log switch. The getters
 * share one trimmed read, and a number that doesn't parse or lies outside its range is replaced by
 * the default, not clamped. Saving the log switch also updates the flag held in memory.
 */
#include "link/LinkSettings.h"

#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"

#include <algorithm>

namespace tlm {

namespace {
QString ReadCommValue(const QString& name)
{
    return GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name).trimmed();
}

int ReadNumber(const QString& name, int fallback, int low, int high)
{
    bool ok = false;
    const int value = ReadCommValue(name).toInt(&ok);
    if (!ok || value < low || value > high)
        return fallback;
    return value;
}
}  // namespace

QString SerialDeviceSettingName(int portNumber)
{
    return QStringLiteral("COM%1_DEVICE").arg(portNumber);
}

int LinkTcpPort() { return ReadNumber(kSettingTcpPort, LINK_PORT, 1, 65535); }
int LinkTakeoverPort() { return ReadNumber(kSettingTakeoverPort, TAKEOVER_PORT, 1, 65535); }
int LinkFilePort() { return ReadNumber(kSettingFilePort, FILE_PORT, 1, 65535); }

QString SerialDevicePath(int portNumber)
{
    const QString device = ReadCommValue(SerialDeviceSettingName(portNumber));
    if (!device.isEmpty())
        return device;
    // Port 3 gives /dev/ttyS2; port 0 or a negative number gives /dev/ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(std::max(portNumber - 1, 0));
}

bool SerialDeviceStored(int portNumber)
{
    return !ReadCommValue(SerialDeviceSettingName(portNumber)).isEmpty();
}

int TimerScalePercent() { return ReadNumber(kSettingTimerScale, 100, 1, 100000); }

int ScaledMs(int ms)
{
    // Computed in 64 bits, since ms times a scale of up to 100000 can pass the int range. 1 ms at
    // 50 percent divides to 0 and is raised to 1; the cap of 24 hours keeps the cast exact.
    const long long scaled = static_cast<long long>(ms) * TimerScalePercent() / 100;
    return static_cast<int>(std::clamp<long long>(scaled, 1, 24LL * 3600 * 1000));
}

bool CommLogWanted() { return ReadTruthValue(ReadCommValue(kSettingCommLog)); }

void SaveCommLogWanted(bool on)
{
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), kSettingCommLog,
                  on ? QStringLiteral("True") : QStringLiteral("False"));
    gCommLogOn = on;
}

}  // namespace tlm
