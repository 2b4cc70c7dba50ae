#pragma once
// What a test needs to link the program to a running simulator: the link settings it
// writes, and the LAN link to a simulator started on free loopback ports.

#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/LinkSettings.h"
#include "support/SimProcess.h"

#include <gtest/gtest.h>

namespace tlm::test {

// A value of the link settings (section COMMSETUP).
inline void SetCommSetting(const QString& name, const QString& value)
{
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
}

// Starts the simulator on the customer file with the system passcode (and further
// options), and points the program's LAN link at it.
inline ::testing::AssertionResult StartLanSimulator(SimProcess& sim, const QString& file,
                                                    const QString& passcode, const QStringList& args = {})
{
    if (!sim.Start(file, QStringList{QStringLiteral("--passcode"), passcode} + args))
        return ::testing::AssertionFailure() << qPrintable(sim.LastError());
    SetCommSetting(kSettingTcpPort, QString::number(sim.Port()));
    SetCommSetting(kSettingTakeoverPort, QString::number(sim.TakeoverPort()));
    gLinkKind = 2;
    gIpAddr = QStringLiteral("127.0.0.1");
    return ::testing::AssertionSuccess();
}

}  // namespace tlm::test
