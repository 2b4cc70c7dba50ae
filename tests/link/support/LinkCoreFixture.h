#pragma once
// Fixture of the link-core tests that use a transport: the program's world of AppFixture,
// the link's timers scaled down, and the link variables put back afterwards.

#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "support/AppFixture.h"

namespace tlm::test {

class LinkCoreFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_newProtocol = gNewProtocol;
        m_firstReply = gFirstReply;
        m_commLogOn = gCommLogOn;
        m_comPort = gComPort;
        m_dbVersion = gDbVersion;
        SetComm(kSettingTimerScale, QStringLiteral("5"));  // byte wait 250 ms, reply wait 750 ms
        gNewProtocol = false;
        gFirstReply = false;
        gComPort = 1;
    }
    void TearDown() override
    {
        LinkPort::Instance().Close();
        CloseCommLog();
        StopMsgWait();
        StopLanTick();
        gNewProtocol = m_newProtocol;
        gFirstReply = m_firstReply;
        gCommLogOn = m_commLogOn;
        gComPort = m_comPort;
        gDbVersion = m_dbVersion;
        gLinkState = LINK_STATE_OK;
        gRxBuffer.clear();
        AppFixture::TearDown();
    }
    static void SetComm(const QString& name, const QString& value)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
    }
    int BoxCount() const { return static_cast<int>(Boxes().size()); }

private:
    bool m_newProtocol = false;
    bool m_firstReply = true;
    bool m_commLogOn = true;
    std::int16_t m_comPort = 1;
    std::int16_t m_dbVersion = 0;
};

}  // namespace tlm::test
