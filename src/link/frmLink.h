#pragma once
// frmLink: the link set-up dialog. The user chooses the link kind (direct serial line,
// modem, LAN), the serial port and rate, the modem model, and the system's modem number or
// IP address from the site book (comm_info of LinkInfo.mdb, see SiteBook.h), which the
// dialog also edits: add, change in the list, delete, find, apply. OK stores the choice in
// the link variables (gLinkKind, gComPort, gBaudRate, gSetupBaudRate, gRemoteTelNo,
// gSelectModem, gIpAddr) and in the COMMSETUP settings; Close asks first when something
// changed.
//
// Beside the COM number the dialog lists the serial devices of this machine, with the
// device the chosen number opens now (its COM<n>_DEVICE setting, or /dev/ttyS<n-1>) always
// among them; OK stores the device chosen as that number's COM<n>_DEVICE. A switch turns
// the communication log on or off (COMM_LOG, off unless turned on) and shows where the
// log is written. Beside the IP address the LAN's three ports of the system (main link,
// take-over, program files) are shown and set; OK stores them as TCP_PORT,
// TCP_TAKEOVER_PORT and TCP_FILE_PORT.
//
// Every handler is public so that tests drive the dialog as a user would without a window.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tlm {

class FlexGrid;
class FlexGridView;

class frmLink : public QDialog {
    Q_OBJECT
public:
    // The modem models offered, in their order.
    static const std::array<QString, 4>& ModemModels();

    explicit frmLink(QWidget* parent = nullptr);
    ~frmLink() override;

    // Controls, named as the program names them.
    QGroupBox* fraLink = nullptr;
    std::array<QRadioButton*, 3> optLink{};
    std::array<QLabel*, 2> Label1{};
    QComboBox* cboPort = nullptr;
    QComboBox* cboRate = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblSelectModem = nullptr;
    QComboBox* cboSelectModem = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblAddr = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblTel = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdClose = nullptr;
    QGroupBox* fraTel = nullptr;
    FlexGridView* grdModemView = nullptr;
    FlexGrid* grdModem = nullptr;  // the site list
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdFind = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDelete = nullptr;
    std::array<QLabel*, 2> lblTemp{};
    QGroupBox* fraLan = nullptr;
    FlexGridView* grdLanView = nullptr;
    FlexGrid* grdLan = nullptr;  // the new-site grid
    QPushButton* cmdAdd = nullptr;
    std::array<QLabel*, 2> Label5{};
    QLabel* lblDevice = nullptr;
    QComboBox* cboDevice = nullptr;  // the serial device of the chosen COM number (path as item data)
    QCheckBox* chkCommLog = nullptr;
    QLabel* lblCommLog = nullptr;    // where the communication log is written
    QLabel* lblCommLogNote = nullptr;  // the links it is written for
    // The LAN ports: 0 the main link, 1 the take-over, 2 the program files.
    std::array<QLabel*, 3> lblLanPort{};
    std::array<QSpinBox*, 3> spnLanPort{};

    // Dialog state.
    const QString& ChosenAddress(int linkKind) const { return m_chosenAddress.at(linkKind); }
    std::uint8_t CurLinkKind() const { return m_curLinkKind; }
    bool AddReady() const { return m_addReady; }
    const std::array<int, 4>& IpOctets() const { return m_ipOctets; }

    // The device chosen in cboDevice ("" when none).
    QString ChosenDevice() const;

    // Buttons and option buttons.
    void optLink_Click(int index);
    // The COM number changed: the device list shows what that number opens.
    void cboPort_Change();
    void cmdAdd_Click();
    void cmdSelect_Click();
    void cmdFind_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void cmdOk_Click();
    void cmdClose_Click();

    // Site list events.
    void grdModem_RowColChange();
    void grdModem_Click();
    void grdModem_KeyDown(int& keyCode, int shift);
    void grdModem_KeyPressEdit(int row, int col, int& keyAscii);
    void grdModem_AfterEdit(int row, int col);

    // New-site grid events.
    void grdLan_BeforeEdit(int row, int col, bool& cancel);
    void grdLan_EditStarted(int row, int col);
    void grdLan_KeyPressEdit(int row, int col, int& keyAscii);
    void grdLan_AfterEdit(int row, int col);

    // Escape runs Close.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The tab order: the site list first, with its buttons, then the new-site grid and Add,
    // OK and Close, and the link's settings last.
    void OrderTabs();
    void RefreshSiteList();
    void SetListButtons(bool enabled);
    bool CurrentRowIsData() const;
    // The port number (1-16) and the rate the boxes hold; false when they hold none.
    bool ReadPortAndRate(int* port, std::int32_t* rate) const;
    bool SettingsUnchanged() const;
    // The COM number cboPort holds (1-16); 0 when it holds none.
    int PortNumberOfBox() const;
    // Lists the machine's serial devices and the current device of the COM number, and
    // selects the latter.
    void FillDeviceList(int portNumber);
    void SetSerialControlsEnabled(bool enabled);
    void Unload();

    std::array<QString, 3> m_chosenAddress;
    std::uint8_t m_curLinkKind = 0;
    QString m_oldCellText;
    bool m_addReady = false;
    bool m_ipMask = false;  // the open edit of the new-site grid is an IP address in its mask
    int m_ipCursor = 0;     // mask places filled or passed over by "."
    std::array<int, 4> m_ipOctets{};
    bool m_centred = false;
};

// Shows the link set-up dialog modal.
void ShowLinkSetupDialog(QWidget* parent);

}  // namespace tlm
