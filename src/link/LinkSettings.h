#pragma once
// LinkSettings: the link's values of the COMMSETUP section of the program's settings, each
// with its default when the value is missing or not a usable number. Read afresh at every
// call, so a change (a test, the set-up dialog) holds from the next wait or open on.
//
//   TCP_PORT (5000), TCP_TAKEOVER_PORT (5200), TCP_FILE_PORT (5003): the system's ports;
//   COM<n>_DEVICE: the device that serial port number n opens ("/dev/ttyS<n-1>");
//   TIMER_SCALE_PERCENT (100): every protocol timer and pause of the link is multiplied by
//     it / 100, with a floor of 1 ms;
//   COMM_LOG ("False"): the communication log is written only when the user turned it on.

#include <QString>

namespace tlm {

constexpr int LINK_PORT = 5000;
constexpr int TAKEOVER_PORT = 5200;
constexpr int FILE_PORT = 5003;

inline const QString kSettingTcpPort = QStringLiteral("TCP_PORT");
inline const QString kSettingTakeoverPort = QStringLiteral("TCP_TAKEOVER_PORT");
inline const QString kSettingFilePort = QStringLiteral("TCP_FILE_PORT");
inline const QString kSettingTimerScale = QStringLiteral("TIMER_SCALE_PERCENT");
inline const QString kSettingCommLog = QStringLiteral("COMM_LOG");
// "COM<n>_DEVICE" for port number n.
QString SerialDeviceSettingName(int portNumber);

int LinkTcpPort();
int LinkTakeoverPort();
int LinkFilePort();
// The device path of serial port number n.
QString SerialDevicePath(int portNumber);
// Whether COM<n>_DEVICE names the device of port number n (else it is the default).
bool SerialDeviceStored(int portNumber);

// The scale of the link's timers in percent (1 .. 100000; 100 when not set).
int TimerScalePercent();
// ms scaled by TimerScalePercent, at least 1.
int ScaledMs(int ms);

// Whether the user wants the communication log (default off), and its change, which is
// stored and copied into gCommLogOn.
bool CommLogWanted();
void SaveCommLogWanted(bool on);

}  // namespace tlm
