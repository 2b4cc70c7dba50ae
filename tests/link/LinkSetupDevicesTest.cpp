// The link set-up's serial devices and communication-log switch: the machine's devices and
// the one a COM number opens now are listed, a device chosen is stored as that number's
// COM<n>_DEVICE on OK, the log switch stores COMM_LOG and shows where the log goes. Last,
// a pty made for the check is listed and a link on goes through it (with TLM_SNAP_DIR set,
// under a real display, the dialog is saved as a picture).

#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/AppPaths.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"
#include "link/LinkOnOff.h"
#include "link/LinkSettings.h"
#include "link/frmLink.h"
#include "platform/SerialTransport.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"
#include "support/SimLink.h"
#include "support/SimProcess.h"
#include "support/Watchdog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include <chrono>

namespace tlm::test {
namespace {

const QVector<SerialDeviceInfo> kMachine = {
    {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART")},
    {QStringLiteral("/dev/ttyS10"), QString()},
    {QStringLiteral("/dev/ttyS1"), QString()},
    {QStringLiteral("/dev/ttyACM0"), QStringLiteral("USB Modem")},
};

QString Setting(const QString& name)
{
    return GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name);
}

// The paths of the device list, and the texts shown, in order.
QStringList Paths(const QComboBox* box)
{
    QStringList paths;
    for (int i = 0; i < box->count(); ++i)
        paths << box->itemData(i).toString();
    return paths;
}

QString ShownFor(const QComboBox* box, const QString& path)
{
    const int index = box->findData(path);
    return index >= 0 ? box->itemText(index) : QString();
}

class LinkSetupDevicesTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_saved = {gComPort, gBaudRate, gSetupBaudRate, gCommLogOn};
        ASSERT_TRUE(gLinkInfoDb.Execute(QStringLiteral("DELETE FROM comm_info")));
        gLinkKind = 0;
        gComPort = 1;
        gBaudRate = 19200;
        gSetupBaudRate = 19200;
        gSerialDevicesHook = [] { return kMachine; };
    }
    void TearDown() override
    {
        gSerialDevicesHook = nullptr;
        gComPort = m_saved.comPort;
        gBaudRate = m_saved.baudRate;
        gSetupBaudRate = m_saved.setupBaudRate;
        gCommLogOn = m_saved.commLogOn;
        gLinkKind = 0;
        AppFixture::TearDown();
    }

private:
    struct Saved {
        std::int16_t comPort;
        std::int32_t baudRate;
        std::int32_t setupBaudRate;
        bool commLogOn;
    } m_saved;
};

TEST_F(LinkSetupDevicesTest, TheMachinesDevicesAndTheOneTheNumberOpensAreListed)
{
    const QString pty = UserDir() + QStringLiteral("/tool");
    SetCommSetting(SerialDeviceSettingName(1), pty);
    frmLink dialog;

    // COM 1 opens the device set for it, which the machine doesn't list.
    EXPECT_EQ(Paths(dialog.cboDevice), QStringList({"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS10", "/dev/ttyUSB0", pty}));
    EXPECT_EQ(dialog.ChosenDevice(), pty);
    EXPECT_EQ(ShownFor(dialog.cboDevice, pty), pty + QStringLiteral("  ") + Lang(2501));
    EXPECT_EQ(ShownFor(dialog.cboDevice, QStringLiteral("/dev/ttyUSB0")),
              QStringLiteral("/dev/ttyUSB0  FT232R USB UART"));
    EXPECT_EQ(ShownFor(dialog.cboDevice, QStringLiteral("/dev/ttyS1")), QStringLiteral("/dev/ttyS1"));

    struct Case {
        const char* port;      // as chosen or typed in the port box
        const char* device;    // the device selected
        bool extra;            // listed beside the machine's devices
        int note;              // the text behind an extra entry
    };
    const Case cases[] = {
        {"COM 2", "/dev/ttyS1", false, 0},     // the default, and the machine has it
        {"COM 4", "/dev/ttyS3", true, 2502},   // the default, which the machine hasn't got
        {"11", "/dev/ttyS10", false, 0},       // typed as a number
        {"COM 1", "", true, 2501},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        const QString device = *c.device ? QString::fromLatin1(c.device) : pty;
        dialog.cboPort->setEditText(QString::fromLatin1(c.port));
        EXPECT_EQ(dialog.ChosenDevice(), device);
        EXPECT_EQ(dialog.cboDevice->count(), kMachine.size() + (c.extra ? 1 : 0));
        if (c.extra)
            EXPECT_EQ(ShownFor(dialog.cboDevice, device), device + QStringLiteral("  ") + Lang(c.note));
    }

    // A port box that holds no number leaves the list as it was.
    dialog.cboPort->setEditText(QStringLiteral("COM 99"));
    EXPECT_EQ(dialog.ChosenDevice(), pty);
}

TEST_F(LinkSetupDevicesTest, TheRealMachinesDevicesAreListed)
{
    gSerialDevicesHook = nullptr;
    frmLink dialog;
    const QStringList paths = Paths(dialog.cboDevice);
    for (const SerialDeviceInfo& device : AvailableSerialDevices())
        EXPECT_TRUE(paths.contains(device.path)) << qPrintable(device.path);
    EXPECT_EQ(dialog.ChosenDevice(), SerialDevicePath(1));
}

TEST_F(LinkSetupDevicesTest, OkStoresTheDeviceChosenForTheComNumber)
{
    struct Case {
        int kind;
        bool stored;
    };
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.kind);
        SetCommSetting(SerialDeviceSettingName(2), QString());
        gLinkKind = 0;
        frmLink dialog;
        dialog.optLink_Click(c.kind);
        EXPECT_EQ(dialog.cboDevice->isEnabled(), c.kind != 2);
        dialog.cboPort->setCurrentIndex(1);
        dialog.cboDevice->setCurrentIndex(dialog.cboDevice->findData(QStringLiteral("/dev/ttyUSB0")));
        dialog.cmdOk_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(Setting(SerialDeviceSettingName(2)), c.stored ? QStringLiteral("/dev/ttyUSB0") : QString());
        EXPECT_EQ(SerialDevicePath(2), c.stored ? QStringLiteral("/dev/ttyUSB0") : QStringLiteral("/dev/ttyS1"));
    }

    // A device typed in: a path the machine doesn't list is stored as typed, a listed one
    // by its path.
    struct Typed {
        const char* text;
        const char* stored;
    };
    for (const Typed t : {Typed{" /dev/serial/by-id/usb-adapter-if00 ", "/dev/serial/by-id/usb-adapter-if00"},
                          Typed{"/dev/ttyUSB0", "/dev/ttyUSB0"}}) {
        SCOPED_TRACE(t.text);
        SetCommSetting(SerialDeviceSettingName(2), QString());
        gLinkKind = 0;
        frmLink dialog;
        dialog.cboPort->setCurrentIndex(1);
        dialog.cboDevice->setEditText(QString::fromLatin1(t.text));
        dialog.cmdOk_Click();
        EXPECT_EQ(Setting(SerialDeviceSettingName(2)), QString::fromLatin1(t.stored));
    }

    // The device a number opens already is not written again: the default stays a default.
    SetCommSetting(SerialDeviceSettingName(2), QString());
    gLinkKind = 0;
    frmLink dialog;
    dialog.cboPort->setCurrentIndex(1);
    dialog.cmdOk_Click();
    EXPECT_TRUE(Setting(SerialDeviceSettingName(2)).isEmpty());
    EXPECT_FALSE(SerialDeviceStored(2));
}

TEST_F(LinkSetupDevicesTest, TheCommLogSwitchStoresTheSettingAndShowsWhereTheLogGoes)
{
    ASSERT_TRUE(Setting(kSettingCommLog).isEmpty());
    {
        frmLink dialog;
        EXPECT_FALSE(dialog.chkCommLog->isChecked());  // off unless turned on
        EXPECT_EQ(dialog.chkCommLog->text(), Lang(2503));
        EXPECT_EQ(dialog.lblCommLog->text(), QDir::toNativeSeparators(CommLogPath()));
        EXPECT_TRUE(dialog.lblCommLog->text().startsWith(QDir::toNativeSeparators(UserDataDir())));
        dialog.chkCommLog->setChecked(true);
        dialog.cmdOk_Click();
    }
    EXPECT_TRUE(CommLogWanted());
    EXPECT_TRUE(gCommLogOn);
    {
        frmLink dialog;
        EXPECT_TRUE(dialog.chkCommLog->isChecked());
        dialog.optLink_Click(2);  // the switch holds for every link kind
        EXPECT_TRUE(dialog.chkCommLog->isEnabled());
        dialog.chkCommLog->setChecked(false);
        dialog.cmdOk_Click();
    }
    EXPECT_EQ(Setting(kSettingCommLog), QStringLiteral("False"));
    EXPECT_FALSE(CommLogWanted());
    EXPECT_FALSE(gCommLogOn);
}

// The set-up's labels follow the link kind chosen: the site and its number or address
// for a modem or LAN link only, the hint on dialled numbers for the modem; beside the log
// switch, the links the log is written for (a LAN link writes none).
TEST_F(LinkSetupDevicesTest, LabelsFollowTheLinkKind)
{
    ASSERT_TRUE(gLinkInfoDb.Execute(QStringLiteral(
        "INSERT INTO comm_info (address, port, kind) VALUES ('Head office', '10.0.0.5', 1)")));
    gIpAddr = QStringLiteral("10.0.0.5");
    frmLink dialog;
    dialog.show();
    EXPECT_TRUE(dialog.lblCommLogNote->isVisible());
    EXPECT_EQ(dialog.lblCommLogNote->text(), Lang(2509));
    struct Case {
        int kind;
        bool site;         // Site and its number or address usable
        int numberLabel;   // text of the number's label
        bool modemHint;
    };
    // LAN first: leaving it, its "IP Address" doesn't stay behind.
    const Case cases[] = {{2, true, 216, false}, {0, false, 210, false}, {1, true, 210, true}, {2, true, 216, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        dialog.optLink[c.kind]->click();
        EXPECT_EQ(dialog.Label3->isEnabled(), c.site);
        EXPECT_EQ(dialog.lblAddr->isEnabled(), c.site);
        EXPECT_EQ(dialog.Label4->isEnabled(), c.site);
        EXPECT_EQ(dialog.lblTel->isEnabled(), c.site);
        EXPECT_EQ(dialog.Label4->text(), Lang(c.numberLabel));
        EXPECT_EQ(dialog.Label5[0]->isVisible(), c.modemHint);
        EXPECT_EQ(dialog.Label5[1]->isVisible(), c.modemHint);
    }
    gIpAddr.clear();
}

TEST_F(LinkSetupDevicesTest, CloseAsksWhenTheDeviceOrTheLogSwitchChanged)
{
    struct Case {
        const char* name;
        std::function<void(frmLink&)> change;
        bool asks;
    };
    const Case cases[] = {
        {"nothing", [](frmLink&) {}, false},
        {"device",
         [](frmLink& d) { d.cboDevice->setCurrentIndex(d.cboDevice->findData(QStringLiteral("/dev/ttyACM0"))); },
         true},
        {"log switch", [](frmLink& d) { d.chkCommLog->setChecked(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int boxesBefore = Boxes().size();
        frmLink dialog;
        c.change(dialog);
        AnswerBoxes({QMessageBox::No});
        dialog.cmdClose_Click();
        EXPECT_EQ(Boxes().size(), boxesBefore + (c.asks ? 1 : 0));
        // No keeps everything as it was.
        EXPECT_TRUE(Setting(SerialDeviceSettingName(1)).isEmpty());
        EXPECT_FALSE(CommLogWanted());
    }
}

// The LAN's three ports are set beside the system's address and kept in the settings the
// link reads them from: a port left at the one in use is not written, a changed one is,
// and Close asks first when a port changed.
TEST_F(LinkSetupDevicesTest, TheLanPortsAreSetBesideTheAddressAndKept)
{
    const std::array<QString, 3> names = {kSettingTcpPort, kSettingTakeoverPort, kSettingFilePort};
    {
        frmLink dialog;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(dialog.lblLanPort[i]->text(), Lang(2510 + i));
            EXPECT_FALSE(dialog.spnLanPort[i]->isEnabled()) << "a direct link has no ports";
        }
        EXPECT_EQ(dialog.spnLanPort[0]->value(), 5000);
        EXPECT_EQ(dialog.spnLanPort[1]->value(), 5200);
        EXPECT_EQ(dialog.spnLanPort[2]->value(), 5003);
        dialog.optLink_Click(2);
        for (QSpinBox* box : dialog.spnLanPort)
            EXPECT_TRUE(box->isEnabled());
        dialog.spnLanPort[0]->setValue(6000);
        dialog.spnLanPort[2]->setValue(65535);
        dialog.cmdOk_Click();
    }
    EXPECT_EQ(Setting(names[0]), QStringLiteral("6000"));
    EXPECT_TRUE(Setting(names[1]).isEmpty());
    EXPECT_EQ(Setting(names[2]), QStringLiteral("65535"));
    EXPECT_EQ(LinkTcpPort(), 6000);
    EXPECT_EQ(LinkTakeoverPort(), 5200);
    EXPECT_EQ(LinkFilePort(), 65535);

    gLinkKind = 2;
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change);
        const int boxesBefore = Boxes().size();
        frmLink dialog;
        EXPECT_EQ(dialog.spnLanPort[0]->value(), 6000);
        EXPECT_EQ(dialog.spnLanPort[2]->value(), 65535);
        if (change)
            dialog.spnLanPort[1]->setValue(1);
        AnswerBoxes({QMessageBox::No});
        dialog.cmdClose_Click();
        EXPECT_EQ(Boxes().size(), boxesBefore + (change ? 1 : 0));
        EXPECT_EQ(LinkTakeoverPort(), 5200);  // No keeps it as it was
    }
}

// ---- A pty made for the check, listed and linked through -------------------------------------

// With TLM_SNAP_DIR set (a run under a real display), the screen is saved there as name.png.
void Snap(const QString& name)
{
    const QString dir = qEnvironmentVariable("TLM_SNAP_DIR");
    if (dir.isEmpty())
        return;
    QCoreApplication::processEvents();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

TEST_F(LinkSetupDevicesTest, APtyMadeForTheCheckIsListedAndALinkOnGoesThroughIt)
{
    Watchdog watchdog(std::chrono::seconds(90));
    gSerialDevicesHook = nullptr;  // the machine's own devices
    SetCommSetting(kSettingTimerScale, QStringLiteral("5"));
    const QString passcode = QStringLiteral("Pt31");
    SimProcess sim;
    ASSERT_TRUE(sim.StartSerial(SimProcess::MakeCustomerFile(UserDir()), {QStringLiteral("--passcode"), passcode}))
        << qPrintable(sim.LastError());
    // A pty isn't among the machine's serial devices; set for COM 3, it is listed there.
    SetCommSetting(SerialDeviceSettingName(3), sim.ToolDevice());
    gUserMode = SUPER;
    gTransferMode = 0;
    gOnLine = false;
    gNewProtocol = false;
    gFirstReply = true;
    gCommLogOn = false;
    gLinkKind = 2;
    auto* window = new mdiOmbri();
    window->show();
    ModalWatcher watcher([passcode](QWidget* modal) {
        if (auto* dialog = qobject_cast<frmPW*>(modal)) {
            QTimer::singleShot(0, dialog, [dialog, passcode] {
                dialog->txtPassword->setText(passcode);
                dialog->cmdOk_Click();
            });
        }
    });

    // The log switch holds from the link on that follows the set-up's OK: on, the serial
    // link writes its log; off, it writes none.
    for (const bool log : {true, false}) {
        SCOPED_TRACE(log ? "log on" : "log off");
        QFile::remove(CommLogPath());
        {
            frmLink dialog(window);
            dialog.show();
            dialog.optLink[0]->click();
            dialog.cboPort->setCurrentIndex(2);
            dialog.chkCommLog->setChecked(log);
            EXPECT_EQ(dialog.ChosenDevice(), sim.ToolDevice());
            EXPECT_EQ(dialog.cboDevice->currentText(), sim.ToolDevice() + QStringLiteral("  ") + Lang(2501));
            if (log) {
                Snap(QStringLiteral("link-setup-pty"));
                dialog.cboDevice->showPopup();
                Snap(QStringLiteral("link-setup-devices"));
                dialog.cboDevice->hidePopup();
            }
            dialog.cmdOk_Click();
        }
        EXPECT_EQ(gLinkKind, 0);
        EXPECT_EQ(gComPort, 3);
        EXPECT_EQ(SerialDevicePath(3), sim.ToolDevice());

        window->LinkMenuClick(0);
        EXPECT_EQ(gMainState, 4) << qPrintable(sim.Log());
        EXPECT_TRUE(gOnLine);
        EXPECT_EQ(LinkPort::Instance().Serial().Device(), sim.ToolDevice());
        if (log)
            Snap(QStringLiteral("linked-through-pty"));
        window->LinkMenuClick(1);
        EXPECT_FALSE(gOnLine);
        EXPECT_FALSE(LinkPort::Instance().IsSerialOpen());
        QFile file(CommLogPath());
        EXPECT_EQ(file.exists(), log);
        if (log && file.open(QIODevice::ReadOnly))
            EXPECT_TRUE(file.readAll().contains(")S : 05 "));  // the bid the link began with
    }
    delete window;
    ForgetLinkedSystemPasscode();
}

}  // namespace
}  // namespace tlm::test
