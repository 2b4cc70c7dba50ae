// The link's settings: defaults, values set by the user, and the timer scale.

#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/LinkSettings.h"
#include "support/AppFixture.h"

namespace tlm {
namespace {

class LinkCoreSettingsTest : public test::AppFixture {
protected:
    // Writes straight to the stored comm setup section, where the functions under test look their
    // values up.
    static void Set(const QString& name, const QString& value)
    {
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
    }
};

TEST_F(LinkCoreSettingsTest, DefaultsWhenNotSet)
{
    EXPECT_EQ(LinkTcpPort(), 5000);
    EXPECT_EQ(LinkTakeoverPort(), 5200);
    EXPECT_EQ(LinkFilePort(), 5003);
    // Device numbers start at 1 but the system's names at 0, so device 3 is ttyS2.
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(SerialDevicePath(3), "/dev/ttyS2");
    EXPECT_EQ(TimerScalePercent(), 100);
    EXPECT_EQ(ScaledMs(5000), 5000);
    EXPECT_FALSE(CommLogWanted());
}

TEST_F(LinkCoreSettingsTest, ValuesSetByTheUser)
{
    // The lower-case name works for the port that is set as TCP_PORT further down, so names are
    // matched without regard to case.
    Set("tcp_port", "6100");
    Set("TCP_TAKEOVER_PORT", "6200");
    Set("TCP_FILE_PORT", "6003");
    Set("COM2_DEVICE", "/dev/pts/7");
    EXPECT_EQ(LinkTcpPort(), 6100);
    EXPECT_EQ(LinkTakeoverPort(), 6200);
    EXPECT_EQ(LinkFilePort(), 6003);
    EXPECT_EQ(SerialDevicePath(2), "/dev/pts/7");
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");

    // Values that are no port fall back to the default.
    for (const char* bad : {"0", "70000", "abc", "-5"}) {
        // Each bad value replaces the 6100 stored above, and the result is the default, not the
        // last good port.
        Set("TCP_PORT", bad);
        EXPECT_EQ(LinkTcpPort(), 5000) << bad;
    }

    // Saving changes both the stored setting and the running flag gCommLogOn, so the two stay in
    // step.
    SaveCommLogWanted(true);
    EXPECT_TRUE(CommLogWanted());
    EXPECT_TRUE(gCommLogOn);
    SaveCommLogWanted(false);
    EXPECT_FALSE(CommLogWanted());
    EXPECT_FALSE(gCommLogOn);
}

TEST_F(LinkCoreSettingsTest, TimerScale)
{
    Set("TIMER_SCALE_PERCENT", "2");
    // 5000 * 2 / 100 = 100. For 10 ms the same sum gives less than 1, which is where the floor
    // applies.
    EXPECT_EQ(ScaledMs(5000), 100);
    EXPECT_EQ(ScaledMs(15000), 300);
    EXPECT_EQ(ScaledMs(10), 1);  // floor of 1 ms
    Set("TIMER_SCALE_PERCENT", "0");
    EXPECT_EQ(ScaledMs(5000), 5000);  // not a usable scale: the default
}

}  // namespace
}  // namespace tlm
