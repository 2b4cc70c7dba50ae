/*
 * Lets the user choose the link to the system (direct serial, modem or LAN) and keeps a list of
 * sites for the modem and LAN links. The link kind in m_curLinkKind steers the rest: choosing one
 * enables its controls and reloads the list with its sites. The chosen number or address is shown
 * in lblTel and remembered per kind in m_chosenAddress, from where each reload looks it up again.
 * Adding, updating and deleting sites write to the site book at once, while link settings are
 * saved by OK, and Close first compares them with the stored ones.
 */
#include "link/frmLink.h"

#include "core/DialogSupport.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/Link.h"  // CommLogPath
#include "link/LinkSettings.h"
#include "link/SiteBook.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "platform/SerialTransport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace tlm {

namespace {

// Separates the lines of the message box prompts.
const QString kCrLf = QStringLiteral("\r\n");
// The COM box holds items for ports 1 to 16 in order, so an item's index plus 1 is its port
// number. PortNumberOfBox refuses a number outside that range.
constexpr int kPortCount = 16;
// The IP address mask of the new-site grid: four groups of three digit places.
constexpr int kMaskLength = 15;
// Twelve digit places and three dots make the 15 characters of kMaskLength. A slot counts digit
// places only; MaskPosition turns it into a character position.
constexpr int kMaskSlots = 12;

// Windows virtual-key code of Enter in KeyDown.
constexpr int kKeyReturn = 13;

// Numbers of the language texts for the device, log and LAN port controls. The captions given in
// the constructor are set beside them.
constexpr int kTextDevice = 2500;
constexpr int kTextDeviceStored = 2501;
constexpr int kTextDeviceMissing = 2502;
constexpr int kTextCommLog = 2503;
constexpr int kTextCommLogLinks = 2509;
constexpr int kTextLanPorts[3] = {2510, 2511, 2512};

// The LAN ports in the order of the dialog's boxes: main link, take-over, program files.
const std::array<QString, 3>& LanPortSettings()
{
    // The order must match StoredLanPorts and spnLanPort, because cmdOk_Click pairs the three by
    // index when it saves a changed port.
    static const std::array<QString, 3> names = {kSettingTcpPort, kSettingTakeoverPort, kSettingFilePort};
    return names;
}

// The ports in use now, in the order of LanPortSettings. The constructor fills the boxes from
// them, and OK and Close compare the boxes with them.
std::array<int, 3> StoredLanPorts()
{
    return {LinkTcpPort(), LinkTakeoverPort(), LinkFilePort()};
}

// Character position of a digit place in the mask: slots 0 to 2 stay at 0 to 2, slot 3 moves to 4
// past the first dot, and slot 11 lands on 14, the last character.
int MaskPosition(int slot)
{
    return slot + slot / 3;  // a dot after every third place
}

// Must stay a text that IsMaskText accepts: 15 characters with dots at 3, 7 and 11.
QString BlankMask()
{
    return QStringLiteral("   .   .   .   ");
}

// True for a text of exactly 15 characters with dots at positions 3, 7 and 11 and a digit or blank
// elsewhere. It checks the form only: a group such as 999 passes, and its value is checked when
// the edit ends.
bool IsMaskText(const QString& text)
{
    if (text.size() != kMaskLength)
        return false;
    for (int i = 0; i < kMaskLength; ++i) {
        const QChar c = text.at(i);
        if (i % 4 == 3) {
            if (c != QLatin1Char('.'))
                return false;
        } else if (c != QLatin1Char(' ') && !c.isDigit()) {
            return false;
        }
    }
    return true;
}

// Decimal value of the digits of a text, blanks ignored; -1 for a text with other characters
// (or too many digits to be an octet).
int OctetValue(const QString& text)
{
    // Blanks go wherever they stand, so "1  " gives 1 and "1 2" gives 12. A group left blank
    // counts as 0.
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return 0;
    // Five or more characters give 256 without being converted. The callers accept 0 to 255, so
    // both 256 and -1 are refused.
    if (digits.size() > 4)
        return 256;
    bool ok = false;
    const int value = digits.toInt(&ok);
    return ok ? value : -1;
}

QString JoinOctets(const std::array<int, 4>& octets)
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

// Every setting this dialog writes by name goes to the one communication section of the
// machine-wide settings.
void SaveCommSetting(const QString& name, const QString& value)
{
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, value);
}

// An information box of one language text under the program's title.
void Inform(int textId, QWidget* parent)
{
    ShowMessageBox(QMessageBox::Information, GetLangText(textId), kProgramTitle, QMessageBox::Ok, parent);
}

// Shared by Add, Update and Delete when the site book can't be written. Each of them returns right
// after it, so the grid and the chosen site stay as they were.
void ShowSiteBookWriteError(QWidget* parent)
{
    ShowMessageBox(QMessageBox::Critical, GetLangText(2450), kProgramTitle, QMessageBox::Ok, parent);
}

}  // namespace

// The choices offered in the modem box. That box can be edited, so the stored model may be a name
// outside this list.
const std::array<QString, 4>& frmLink::ModemModels()
{
    static const std::array<QString, 4> models = {
        QStringLiteral("U.S. Robotics 56K Faxmodem"), QStringLiteral("Hayes ACCURA External V.92"),
        QStringLiteral("Zoom/Fax Modem 56Kx"), QStringLiteral("Internal Modem")};
    return models;
}

// Works in three stages: the controls are created, the grid events connected, and then the stored
// settings loaded. The load stage calls optLink_Click, which touches controls of all the groups,
// so it can't move ahead of their creation.
frmLink::frmLink(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLink"));
    setWindowTitle(QStringLiteral("Communication Link Setup"));

    // Link kind.
    fraLink = new QGroupBox(this);
    fraLink->setObjectName(QStringLiteral("fraLink"));
    auto* kinds = new QHBoxLayout(fraLink);
    // The index of a button is the link kind itself: 0 direct, 1 modem, 2 LAN. gLinkKind,
    // m_curLinkKind and m_chosenAddress use the same numbers.
    const std::array<QString, 3> kindCaptions = {QStringLiteral("DIRECT (SIO)"), QStringLiteral("MODEM"),
                                                 QStringLiteral("LAN")};
    for (int i = 0; i < 3; ++i) {
        optLink[i] = new QRadioButton(kindCaptions[i], fraLink);
        optLink[i]->setObjectName(QStringLiteral("optLink_%1").arg(i));
        // Language texts 193, 194 and 195 for the three kinds.
        SetLangTag(optLink[i], 193 + i);
        // Connected to clicked, which Qt doesn't emit for setChecked. optLink_Click can therefore
        // check a button itself without being called again.
        connect(optLink[i], &QRadioButton::clicked, this, [this, i] { optLink_Click(i); });
        kinds->addWidget(optLink[i]);
    }

    // Port, rate and modem model.
    Label1[0] = new QLabel(QStringLiteral("COM Port"), this);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    SetLangTag(Label1[0], 196);
    cboPort = new QComboBox(this);
    cboPort->setObjectName(QStringLiteral("cboPort"));
    cboPort->setEditable(true);
    // Typed text must not become an item of the list: PortNumberOfBox takes the port number from
    // the item's position.
    cboPort->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= kPortCount; ++i)
        cboPort->addItem(QStringLiteral("COM %1").arg(i));
    Label1[1] = new QLabel(QStringLiteral("Baud Rate"), this);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    SetLangTag(Label1[1], 197);
    cboRate = new QComboBox(this);
    cboRate->setObjectName(QStringLiteral("cboRate"));
    cboRate->setEditable(true);
    cboRate->setInsertPolicy(QComboBox::NoInsert);
    // Common rates to pick from; ReadPortAndRate also accepts another number typed into the box.
    cboRate->addItems({QStringLiteral("1200"), QStringLiteral("2400"), QStringLiteral("4800"),
                       QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
    Label2 = new QLabel(QStringLiteral("bps"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    lblSelectModem = new QLabel(QStringLiteral("Select Modem"), this);
    lblSelectModem->setObjectName(QStringLiteral("lblSelectModem"));
    SetLangTag(lblSelectModem, 208);
    cboSelectModem = new QComboBox(this);
    cboSelectModem->setObjectName(QStringLiteral("cboSelectModem"));
    cboSelectModem->setEditable(true);
    cboSelectModem->setInsertPolicy(QComboBox::NoInsert);

    // The serial device the COM number opens, from the devices of this machine.
    lblDevice = new QLabel(QStringLiteral("Device"), this);
    lblDevice->setObjectName(QStringLiteral("lblDevice"));
    SetLangTag(lblDevice, kTextDevice);
    cboDevice = new QComboBox(this);
    cboDevice->setObjectName(QStringLiteral("cboDevice"));
    cboDevice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboDevice->setMinimumContentsLength(24);
    // A device the machine doesn't list (a link of /dev/serial/by-id, a pseudo-terminal)
    // can be typed in as a path.
    cboDevice->setEditable(true);
    // A typed path stays in the edit line only, and ChosenDevice reads it from there.
    cboDevice->setInsertPolicy(QComboBox::NoInsert);
    lblDevice->setBuddy(cboDevice);

    // The communication log: on or off, and where it is written.
    chkCommLog = new QCheckBox(QStringLiteral("Communication log"), this);
    chkCommLog->setObjectName(QStringLiteral("chkCommLog"));
    SetLangTag(chkCommLog, kTextCommLog);
    lblCommLog = new QLabel(this);
    lblCommLog->setObjectName(QStringLiteral("lblCommLog"));
    lblCommLog->setFrameShape(QFrame::Panel);
    lblCommLog->setFrameShadow(QFrame::Sunken);
    lblCommLog->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Only the serial primitives write the log: a LAN link writes none.
    lblCommLogNote = new QLabel(this);
    lblCommLogNote->setObjectName(QStringLiteral("lblCommLogNote"));
    SetLangTag(lblCommLogNote, kTextCommLogLinks);

    // The chosen site.
    Label3 = new QLabel(QStringLiteral("Site"), this);
    Label3->setObjectName(QStringLiteral("Label3_0"));
    SetLangTag(Label3, 199);
    lblAddr = new QLabel(this);
    lblAddr->setObjectName(QStringLiteral("lblAddr"));
    lblAddr->setFrameShape(QFrame::Panel);
    lblAddr->setFrameShadow(QFrame::Sunken);
    lblAddr->setMinimumWidth(180);
    Label4 = new QLabel(QStringLiteral("IP Address"), this);
    Label4->setObjectName(QStringLiteral("Label4_0"));
    lblTel = new QLabel(this);
    lblTel->setObjectName(QStringLiteral("lblTel"));
    lblTel->setFrameShape(QFrame::Panel);
    lblTel->setFrameShadow(QFrame::Sunken);
    lblTel->setMinimumWidth(140);
    // The system's LAN ports, beside its address.
    const std::array<QString, 3> portCaptions = {QStringLiteral("Port"), QStringLiteral("Take-over port"),
                                                 QStringLiteral("File port")};
    for (int i = 0; i < 3; ++i) {
        lblLanPort[i] = new QLabel(portCaptions[i], this);
        lblLanPort[i]->setObjectName(QStringLiteral("lblLanPort_%1").arg(i));
        SetLangTag(lblLanPort[i], kTextLanPorts[i]);
        spnLanPort[i] = new QSpinBox(this);
        spnLanPort[i]->setObjectName(QStringLiteral("spnLanPort_%1").arg(i));
        // Port 0 can't be entered, so a LAN port saved from these boxes lies between 1 and 65535.
        spnLanPort[i]->setRange(1, 65535);
        spnLanPort[i]->setButtonSymbols(QAbstractSpinBox::NoButtons);
        lblLanPort[i]->setBuddy(spnLanPort[i]);
    }

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetLangTag(cmdOk, 191);
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetLangTag(cmdClose, 192);
    // Enter presses the button that has the focus, and OK elsewhere in the dialog.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

    // The site list.
    fraTel = new QGroupBox(this);
    fraTel->setObjectName(QStringLiteral("fraTel"));
    grdModemView = new FlexGridView(fraTel);
    grdModemView->setObjectName(QStringLiteral("grdModem"));
    grdModem = grdModemView->grid();
    // Row 0 is the header. Column 0 holds the row's number, column 1 the site's name and column 2
    // its telephone number or IP address. The grid starts without sites and RefreshSiteList sets
    // the rows.
    grdModem->SetRows(1);
    grdModem->SetCols(3);
    grdModem->SetFixedRows(1);
    grdModem->SetFixedCols(1);
    grdModemView->setMinimumSize(420, 200);
    cmdSelect = new QPushButton(QStringLiteral("Apply"), fraTel);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    SetLangTag(cmdSelect, 211);
    cmdFind = new QPushButton(QStringLiteral("Find"), fraTel);
    cmdFind->setObjectName(QStringLiteral("cmdFind"));
    SetLangTag(cmdFind, 212);
    cmdUpdate = new QPushButton(QStringLiteral("Update"), fraTel);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    SetLangTag(cmdUpdate, 213);
    cmdDelete = new QPushButton(QStringLiteral("Delete"), fraTel);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    SetLangTag(cmdDelete, 214);
    // These three act on the current site, so they stay off until a site's row is current.
    // SetListButtons switches them together.
    cmdSelect->setEnabled(false);
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { cmdFind_Click(); });
    connect(cmdUpdate, &QPushButton::clicked, this, [this] { cmdUpdate_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    for (int i = 0; i < 2; ++i) {
        lblTemp[i] = new QLabel(fraTel);
        lblTemp[i]->setObjectName(QStringLiteral("lblTemp_%1").arg(i));
        // Never shown: the two labels only keep the name and the number of the row that became
        // current last, and cmdDelete_Click takes the site to delete from them.
        lblTemp[i]->hide();
    }
    auto* telLayout = new QHBoxLayout(fraTel);
    telLayout->addWidget(grdModemView, 1);
    auto* telButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdSelect, cmdFind, cmdUpdate, cmdDelete})
        telButtons->addWidget(b);
    telButtons->addStretch(1);
    telLayout->addLayout(telButtons);

    // The new-site grid.
    fraLan = new QGroupBox(this);
    fraLan->setObjectName(QStringLiteral("fraLan"));
    grdLanView = new FlexGridView(fraLan);
    grdLanView->setObjectName(QStringLiteral("grdLan"));
    grdLan = grdLanView->grid();
    // Two rows and no header: row 0 takes the new site's name, row 1 its number or address. Column
    // 0 is fixed and holds the labels, so entries are in column 1.
    grdLan->SetRows(2);
    grdLan->SetCols(2);
    grdLan->SetFixedRows(0);
    grdLan->SetFixedCols(1);
    grdLan->SetEditable(FlexGrid::EditKeyboardMouse);
    grdLanView->setFixedHeight(60);
    cmdAdd = new QPushButton(QStringLiteral("Add"), fraLan);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    SetLangTag(cmdAdd, 215);
    connect(cmdAdd, &QPushButton::clicked, this, [this] { cmdAdd_Click(); });
    auto* lanLayout = new QHBoxLayout(fraLan);
    lanLayout->addWidget(grdLanView, 1);
    lanLayout->addWidget(cmdAdd, 0, Qt::AlignTop);

    // The hint on the pause character of modem numbers.
    const std::array<QString, 2> hints = {
        QStringLiteral(" a 1 second pause can be inserted by entering a \",\" [comma]"),
        QStringLiteral("When programming a dialled number in the MODEM setting,")};
    // Texts of Label5[0] and Label5[1], in that order.
    const std::array<int, 2> hintTexts = {207, 198};
    for (int i = 0; i < 2; ++i) {
        Label5[i] = new QLabel(hints[i], this);
        Label5[i]->setObjectName(QStringLiteral("Label5_%1").arg(i));
        Label5[i]->setStyleSheet(QStringLiteral("color: blue;"));
        SetLangTag(Label5[i], hintTexts[i]);
    }

    auto* settings = new QGridLayout;
    settings->addWidget(Label1[0], 0, 0);
    settings->addWidget(cboPort, 0, 1);
    settings->addWidget(Label1[1], 1, 0);
    settings->addWidget(cboRate, 1, 1);
    settings->addWidget(Label2, 1, 2);
    settings->addWidget(lblSelectModem, 2, 0);
    // The model names are longer than a port or a rate, so this box spans two columns.
    settings->addWidget(cboSelectModem, 2, 1, 1, 2);
    // The device takes the width of the row: device paths can be long.
    settings->addWidget(lblDevice, 3, 0);
    settings->addWidget(cboDevice, 3, 1, 1, 4);
    settings->addWidget(Label3, 0, 3);
    settings->addWidget(lblAddr, 0, 4);
    settings->addWidget(Label4, 1, 3);
    settings->addWidget(lblTel, 1, 4);
    auto* lanPorts = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        lanPorts->addWidget(lblLanPort[i]);
        lanPorts->addWidget(spnLanPort[i]);
    }
    lanPorts->addStretch(1);
    settings->addLayout(lanPorts, 2, 3, 1, 2);
    auto* okClose = new QVBoxLayout;
    okClose->addWidget(cmdOk);
    okClose->addWidget(cmdClose);
    okClose->addStretch(1);
    settings->addLayout(okClose, 0, 5, 3, 1);
    settings->setColumnStretch(4, 1);

    auto* commLog = new QHBoxLayout;
    commLog->addWidget(chkCommLog);
    commLog->addWidget(lblCommLogNote);
    commLog->addWidget(lblCommLog, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraLink);
    layout->addLayout(settings);
    layout->addLayout(commLog);
    layout->addWidget(fraTel, 1);
    layout->addWidget(fraLan);
    // Label5[1] comes first because it holds the first half of the sentence that Label5[0] ends.
    layout->addWidget(Label5[1]);
    layout->addWidget(Label5[0]);

    // Grid events.
    connect(grdModem, &FlexGrid::RowColChange, this, [this] { grdModem_RowColChange(); });
    connect(grdModem, &FlexGrid::Click, this, [this] { grdModem_Click(); });
    // The key is passed by reference, and the handler sets it to 0 to stop it. The KeyPressEdit
    // connections of both grids work in the same way.
    connect(grdModem, &FlexGrid::KeyDown, this, [this](int& key, int shift) { grdModem_KeyDown(key, shift); });
    connect(grdModem, &FlexGrid::KeyPressEdit, this,
            [this](int row, int col, int& key) { grdModem_KeyPressEdit(row, col, key); });
    connect(grdModem, &FlexGrid::AfterEdit, this, [this](int row, int col) { grdModem_AfterEdit(row, col); });
    // A refused edit puts back the text the cell had when this edit began.
    connect(grdModem, &FlexGrid::EditStarted, this,
            [this](int row, int col) { m_oldCellText = grdModem->TextMatrix(row, col); });
    // BeforeEdit decides whether the IP mask applies, and EditStarted then reads that decision to
    // put the blank mask into the editor.
    connect(grdLan, &FlexGrid::BeforeEdit, this,
            [this](int row, int col, bool& cancel) { grdLan_BeforeEdit(row, col, cancel); });
    connect(grdLan, &FlexGrid::EditStarted, this, [this](int row, int col) { grdLan_EditStarted(row, col); });
    connect(grdLan, &FlexGrid::KeyPressEdit, this,
            [this](int row, int col, int& key) { grdLan_KeyPressEdit(row, col, key); });
    connect(grdLan, &FlexGrid::AfterEdit, this, [this](int row, int col) { grdLan_AfterEdit(row, col); });

    // ---- Load ----------------------------------------------------------------------------
    setWindowTitle(GetLangText(190));
    LocalizeForm(this);
    Label4->setText(GetLangText(gLinkKind == 2 ? 216 : 210));

    // One remembered number or address for each link kind. The direct link has none, so its place
    // stays empty.
    m_chosenAddress = {QString(), gRemoteTelNo, gIpAddr};
    // A stored kind above 2 is treated as direct, which keeps the value usable as an index into
    // optLink and m_chosenAddress.
    m_curLinkKind = gLinkKind <= 2 ? gLinkKind : 0;
    const std::array<int, 3> ports = StoredLanPorts();
    for (int i = 0; i < 3; ++i)
        spnLanPort[i]->setValue(ports[i]);

    // Site list: widths, header texts and alignment; the new-site grid likewise.
    grdModem->SetColWidth(0, 500);
    grdModem->SetColWidth(1, 3950);
    grdModem->SetColWidth(2, 2000);
    grdModem->SetTextMatrix(0, 0, GetLangText(8344));
    grdModem->SetTextMatrix(0, 1, GetLangText(199));
    grdModem->SetTextMatrix(0, 2, GetLangText(m_curLinkKind == 2 ? 216 : 210));
    // SetCellAlignment takes no cell, so each header cell is made current before it is centred.
    for (int c = 0; c < 3; ++c) {
        grdModem->Select(0, c);
        grdModem->SetCellAlignment(FlexGrid::AlignCenterCenter);
    }
    grdLan->SetColWidth(0, 1200);
    grdLan->SetColWidth(1, 5500);
    grdLan->SetColAlignment(0, FlexGrid::AlignCenterCenter);
    grdLan->SetColAlignment(1, FlexGrid::AlignCenterCenter);
    grdLan->SetTextMatrix(0, 0, GetLangText(199));
    grdLan->SetTextMatrix(1, 0, GetLangText(m_curLinkKind == 2 ? 216 : 210));

    optLink[m_curLinkKind]->setChecked(true);
    // Called directly because setChecked emits no clicked signal. This sets the enabled state of
    // the controls and loads the site list for the stored kind.
    optLink_Click(m_curLinkKind);

    // A stored port outside 1 to 16 is shown as text, for example "COM 20". PortNumberOfBox gives
    // 0 for it, so no device is selected and OK on a serial link asks for a valid entry.
    if (gComPort >= 1 && gComPort <= kPortCount)
        cboPort->setCurrentIndex(gComPort - 1);
    else
        cboPort->setEditText(QStringLiteral("COM %1").arg(gComPort));
    cboRate->setEditText(QString::number(gSetupBaudRate));
    for (const QString& model : ModemModels())
        cboSelectModem->addItem(model);
    cboSelectModem->setEditText(gSelectModem);
    // Filled by hand once, because the port box is connected only after this line. Setting the
    // stored port above therefore starts no refill.
    FillDeviceList(PortNumberOfBox());
    // Both signals are needed: one follows a choice from the list, the other typing. When both
    // arrive for one change the list is simply built twice with the same result.
    connect(cboPort, &QComboBox::currentIndexChanged, this, [this] { cboPort_Change(); });
    connect(cboPort, &QComboBox::editTextChanged, this, [this] { cboPort_Change(); });
    connect(cboDevice, &QComboBox::currentIndexChanged, this,
            [this] { cboDevice->setToolTip(cboDevice->currentText()); });
    chkCommLog->setChecked(CommLogWanted());
    lblCommLog->setText(QDir::toNativeSeparators(CommLogPath()));
    lblCommLog->setToolTip(lblCommLog->text());

    if (gLinkKind == 2) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblSelectModem, cboSelectModem, Label1[0], Label1[1],
                                                          cboPort, cboRate})
            w->setEnabled(false);
        SetSerialControlsEnabled(false);
    } else if (gLinkKind == 0) {
        lblSelectModem->setEnabled(false);
        cboSelectModem->setEnabled(false);
    }

    grdLan->Select(0, 0);
    // Add is allowed from the start; only an address refused by grdLan_AfterEdit blocks it.
    m_addReady = true;
    OrderTabs();
    // Watches the grid's focus events; eventFilter gives the list a current site when the keyboard
    // enters it.
    grdModemView->installEventFilter(this);
}

// The keyboard order differs from the layout: it starts at the site list with its buttons and the
// new-site grid, then OK and Close, and only after them the link settings. Each setTabOrder call
// links one pair, so the pairs must be made from front to back.
void frmLink::OrderTabs()
{
    QList<QWidget*> order = {grdModemView, cmdSelect, cmdFind,  cmdUpdate, cmdDelete, grdLanView, cmdAdd,
                             cmdOk,        cmdClose,  optLink[0], optLink[1], optLink[2], cboPort, cboRate,
                             cboSelectModem, cboDevice};
    for (QSpinBox* port : spnLanPort)
        order << port;
    order << chkCommLog;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

bool frmLink::eventFilter(QObject* watched, QEvent* event)
{
    // The site list taking the focus from the keyboard with no site current makes the chosen
    // site's row current, else the first: Apply, Update and Delete then act on it, and Tab
    // goes on to Apply.
    if (watched == grdModemView && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason && !CurrentRowIsData()
        && grdModem->Rows() > grdModem->FixedRows()) {
        // The first site is the fallback; the loop replaces it with the row whose number or
        // address equals the one in lblTel, ignoring case. Focus by mouse is left out, since a
        // click picks its own row.
        int row = grdModem->FixedRows();
        for (int r = row; r < grdModem->Rows(); ++r) {
            if (!lblTel->text().isEmpty() && grdModem->TextMatrix(r, 2).compare(lblTel->text(), Qt::CaseInsensitive) == 0) {
                row = r;
                break;
            }
        }
        grdModem->UserMoveTo(row, 1);
    }
    // The event is passed on in every case, so the grid still handles getting the focus.
    return QDialog::eventFilter(watched, event);
}

frmLink::~frmLink() = default;

void frmLink::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can get more than one show event. Placing it and choosing the first focus happen at
    // the first only, so a later one doesn't move the window or the focus.
    if (!m_centred) {
        m_centred = true;
        CentreOnScreen(this);
        // The site list first, unless the link kind has none (the direct link): its choice.
        if (grdModemView->isEnabled())
            grdModemView->setFocus(Qt::TabFocusReason);
        else
            optLink[m_curLinkKind]->setFocus(Qt::TabFocusReason);
    }
}

// QDialog calls this for Escape and for the close button of the title bar. Going through
// cmdClose_Click makes both ask about unsaved changes.
void frmLink::reject()
{
    cmdClose_Click();
}

// Ends the dialog through done and not through reject, which leads to cmdClose_Click and would
// come back here in a circle. The result is Accepted whether the settings were saved or not, and
// ShowLinkSetupDialog doesn't read it.
void frmLink::Unload()
{
    QDialog::done(QDialog::Accepted);
}

// ---- Link kind -------------------------------------------------------------------------

void frmLink::optLink_Click(int index)
{
    // Switches the dialog to a link kind; an index outside 0 to 2 changes nothing. Nothing is
    // saved here: gLinkKind keeps its value until OK.
    if (index < 0 || index > 2)
        return;
    // The direct link has no sites, so both the list and the new-site grid are off for it.
    fraTel->setEnabled(index != 0);
    fraLan->setEnabled(index != 0);
    if (index == 2) {
        for (QWidget* w : std::initializer_list<QWidget*>{lblSelectModem, cboSelectModem, Label1[0], Label1[1],
                                                          cboPort, cboRate})
            w->setEnabled(false);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{Label1[0], Label1[1], cboPort, cboRate})
            w->setEnabled(true);
        // The modem model matters to the modem link only; the port and the rate are shared with
        // the direct link.
        lblSelectModem->setEnabled(index == 1);
        cboSelectModem->setEnabled(index == 1);
    }
    SetSerialControlsEnabled(index != 2);
    // The chosen site and its number or address belong to the modem and LAN links; the
    // hint on dialled numbers to the modem.
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, lblAddr, Label4, lblTel})
        w->setEnabled(index != 0);
    // The ports are the LAN's.
    for (int i = 0; i < 3; ++i) {
        lblLanPort[i]->setEnabled(index == 2);
        spnLanPort[i]->setEnabled(index == 2);
    }
    for (QLabel* hint : Label5)
        hint->setVisible(index == 1);
    // Must be set before RefreshSiteList, which reads the kind to choose the sites, the labels and
    // the remembered choice.
    m_curLinkKind = std::uint8_t(index);
    if (!optLink[index]->isChecked())
        optLink[index]->setChecked(true);
    RefreshSiteList();
}

// ---- Serial device ---------------------------------------------------------------------------

int frmLink::PortNumberOfBox() const
{
    // The port number in the box, or 0 when there is none. MatchFixedString ignores case, so "com
    // 3" finds the third item and gives 3.
    const int index = cboPort->findText(cboPort->currentText(), Qt::MatchFixedString);
    if (index >= 0)
        return index + 1;
    // A number typed by itself, or "COM n" spaced differently.
    QString typed = cboPort->currentText();
    // After blanks and a leading COM are removed, "COM12" gives 12 and "7" gives 7. "COM 20" fails
    // the range check and gives 0.
    typed.remove(QLatin1Char(' '));
    if (typed.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
        typed = typed.mid(3);
    bool ok = false;
    const int number = typed.toInt(&ok);
    return ok && number >= 1 && number <= kPortCount ? number : 0;
}

// Rebuilds the device box and selects the device the port number opens now. An item's text is the
// path with its description, while its data is the bare path, which is what gets compared and
// saved. With portNumber 0 the machine's devices are listed but none is selected.
void frmLink::FillDeviceList(int portNumber)
{
    cboDevice->clear();
    const QString current = portNumber > 0 ? SerialDevicePath(portNumber) : QString();
    bool currentListed = false;
    for (const SerialDeviceInfo& device : AvailableSerialDevices()) {
        const QString text = device.description.isEmpty()
                                 ? device.path
                                 : device.path + QStringLiteral("  ") + device.description;
        cboDevice->addItem(text, device.path);
        currentListed = currentListed || device.path == current;
    }
    // Without this entry a device in use that the machine doesn't list could not be selected, and
    // the box would look as if the port had no device. The note tells a stored device from one
    // that is missing.
    if (!current.isEmpty() && !currentListed) {
        // The device the number opens now, though this machine doesn't list it (a
        // pseudo-terminal, a device name of its own, or a port the machine hasn't got).
        const int note = SerialDeviceStored(portNumber) ? kTextDeviceStored : kTextDeviceMissing;
        cboDevice->addItem(current + QStringLiteral("  ") + GetLangText(note), current);
    }
    cboDevice->setCurrentIndex(current.isEmpty() ? -1 : cboDevice->findData(current));
    cboDevice->setToolTip(cboDevice->currentText());
}

void frmLink::SetSerialControlsEnabled(bool enabled)
{
    lblDevice->setEnabled(enabled);
    cboDevice->setEnabled(enabled);
}

void frmLink::cboPort_Change()
{
    // Since the list is rebuilt, a device picked or typed for the previous number is dropped and
    // the new number's own device is shown.
    const int port = PortNumberOfBox();
    // A number that isn't one leaves the list as it was.
    if (port > 0)
        FillDeviceList(port);
}

// Gives the device path for the box, never the line with the description when it matches an item.
// An empty box gives an empty text, which cmdOk_Click and SettingsUnchanged take as no choice.
QString frmLink::ChosenDevice() const
{
    const QString text = cboDevice->currentText();
    const int index = cboDevice->currentIndex();
    // In an editable box the current index can still name the old item after other text has been
    // typed. The index counts only while the text is still that item's.
    if (index >= 0 && text == cboDevice->itemText(index))
        return cboDevice->itemData(index).toString();
    // Typed in: a listed device by its line or its path, else the path as typed.
    const QString typed = text.trimmed();
    for (int i = 0; i < cboDevice->count(); ++i) {
        if (cboDevice->itemText(i) == text || cboDevice->itemData(i).toString() == typed)
            return cboDevice->itemData(i).toString();
    }
    return typed;
}

// Fills the grid, the labels and the chosen site afresh for m_curLinkKind. It is called after a
// change of link kind and after a site was added or deleted, and it ends with no site current.
void frmLink::RefreshSiteList()
{
    lblAddr->clear();
    lblTel->clear();
    // An open edit belongs to a row that is about to be replaced, so it is dropped and not written
    // into the new list.
    grdModem->CancelEdit();
    grdModem->SetEditable(m_curLinkKind == 0 ? FlexGrid::EditNone : FlexGrid::EditKeyboardMouse);
    // The number or address column, the new site's label and the chosen site's label name
    // what the link kind dials: an address for the LAN, a number otherwise (the direct link
    // has no sites, and shows what it shows when the dialog opens on it).
    const int labelText = m_curLinkKind == 2 ? 216 : 210;
    grdModem->SetTextMatrix(0, 2, GetLangText(labelText));
    grdLan->SetTextMatrix(1, 0, GetLangText(labelText));
    Label4->setText(GetLangText(labelText));
    // Only the header row is left for the direct link, and its remembered choice is not touched.
    if (m_curLinkKind == 0) {
        grdModem->SetRows(1);
        grdModem->Select(0, 0);
        cmdFind->setEnabled(false);
        return;
    }

    const std::uint8_t kind = SiteKindOfLinkKind(m_curLinkKind);
    QVector<SiteEntry> sites;
    const bool read = ReadSites(gLinkInfoDb, kind, &sites);
    // An unreadable site book and an empty one both leave the grid with its header only; they
    // differ in what happens to the remembered choice.
    if (!read || sites.isEmpty()) {
        grdModem->SetRows(1);
        // An empty list leaves nothing to link to; a site book that can't be read leaves
        // the choice as it was.
        if (read) {
            m_chosenAddress[m_curLinkKind].clear();
            // The value in memory is cleared along with the choice. The stored setting isn't
            // written here.
            if (m_curLinkKind == 2)
                gIpAddr.clear();
            else
                gRemoteTelNo.clear();
        }
    } else {
        // One row more than there are sites, for the header: site i goes into row i + 1.
        grdModem->SetRows(int(sites.size()) + 1);
        for (int i = 0; i < sites.size(); ++i) {
            grdModem->SetTextMatrix(i + 1, 0, QString::number(i + 1));
            grdModem->SetTextMatrix(i + 1, 1, sites[i].address);
            grdModem->SetTextMatrix(i + 1, 2, sites[i].port);
        }
    }

    // The choice is looked up by number or address, ignoring case, to find the site's name. When
    // no site has it, both labels stay blank.
    const QString chosen = m_chosenAddress[m_curLinkKind];
    if (!chosen.isEmpty()) {
        for (const SiteEntry& site : sites) {
            if (site.port.compare(chosen, Qt::CaseInsensitive) == 0) {
                lblAddr->setText(TrimBlanks(site.address));
                lblTel->setText(chosen);
                break;
            }
        }
    }

    if (grdModem->Rows() > 1) {
        // The columns are aligned left for the sites, and the header cells are then centred again
        // one by one.
        grdModem->SetColAlignment(1, FlexGrid::AlignLeftCenter);
        grdModem->SetColAlignment(2, FlexGrid::AlignLeftCenter);
        for (int c = 1; c < 3; ++c) {
            grdModem->Select(0, c);
            grdModem->SetCellAlignment(FlexGrid::AlignCenterCenter);
        }
        // The current cell is put in the name column before the sort. The row numbers were given
        // in the order of the book, so they are given again from the top once the rows have their
        // final order.
        grdModem->Select(1, 1);
        grdModem->Sort(FlexGrid::SortGenericAscending);
        for (int r = 1; r < grdModem->Rows(); ++r)
            grdModem->SetTextMatrix(r, 0, QString::number(r));
    }
    // Puts the current cell back on the header, so CurrentRowIsData is false and no site is taken
    // for the user's choice.
    grdModem->Select(0, 0);
    // Find is offered from 11 sites on: 11 sites and the header make 12 rows, while 10 sites make
    // 11 and leave it off.
    cmdFind->setEnabled(grdModem->Rows() > 11);
}

// Find isn't among them, since it needs no current site; its state depends on the length of the
// list.
void frmLink::SetListButtons(bool enabled)
{
    cmdSelect->setEnabled(enabled);
    cmdDelete->setEnabled(enabled);
    cmdUpdate->setEnabled(enabled);
}

// True when the current row is a site. The header row doesn't count, nor does a row beyond the end
// of the grid.
bool frmLink::CurrentRowIsData() const
{
    return grdModem->Row() >= grdModem->FixedRows() && grdModem->Row() < grdModem->Rows();
}

// ---- Buttons ---------------------------------------------------------------------------

void frmLink::cmdAdd_Click()
{
    // Does nothing on the direct link, nor after grdLan_AfterEdit refused an address, until
    // another edit has ended.
    if (!m_addReady || m_curLinkKind == 0)
        return;
    // Must come before the cells are read: the end of an edit runs grdLan_AfterEdit, which fills
    // m_ipOctets from the address or empties the cell.
    grdLan->Select(0, 0);  // ends an edit in progress

    const QString name = TrimBlanks(grdLan->TextMatrix(0, 1));
    if (name.isEmpty()) {
        Inform(2005, this);
        return;
    }
    const QString number = TrimBlanks(grdLan->TextMatrix(1, 1));
    if (number.isEmpty()) {
        Inform(2000, this);
        return;
    }

    const std::uint8_t kind = SiteKindOfLinkKind(m_curLinkKind);
    // A name that exists already for this link kind is added only after a Yes. Any other answer
    // empties the name but keeps the number, so only a new name has to be typed.
    if (FindSiteByName(gLinkInfoDb, kind, name)) {
        const int answer = ShowMessageBox(QMessageBox::Question, GetLangText(2002) + kCrLf + GetLangText(2004),
                                          GetLangText(2003), QMessageBox::Yes | QMessageBox::No, this);
        if (answer != QMessageBox::Yes) {
            grdLan->SetTextMatrix(0, 1, QString());
            return;
        }
    }

    const QString port = m_curLinkKind == 2 ? JoinOctets(m_ipOctets) : number;
    if (!AddSite(gLinkInfoDb, kind, name, port)) {
        ShowSiteBookWriteError(this);
        return;
    }

    // Yes makes the new site the chosen one. The site is in the book by now, whatever the answer.
    const int answer = ShowMessageBox(QMessageBox::Question, GetLangText(2001), kProgramTitle,
                                      QMessageBox::Yes | QMessageBox::No, this);
    if (answer == QMessageBox::Yes) {
        lblAddr->setText(name);
        lblTel->setText(port);
        // Needed besides the labels: RefreshSiteList below clears them and fills them again from
        // this value.
        m_chosenAddress[m_curLinkKind] = port;
        if (m_curLinkKind == 2)
            gIpAddr = port;
        else
            gRemoteTelNo = port;
    }

    grdLan->SetTextMatrix(0, 1, QString());
    grdLan->SetTextMatrix(1, 1, QString());
    RefreshSiteList();
    // The list was rebuilt without a current site, so the buttons that act on one go off.
    SetListButtons(false);
}

// Takes the current site as the chosen one within the dialog only; OK puts it into the global and
// the settings. Remembering it per link kind lets it survive a switch to another kind and back.
void frmLink::cmdSelect_Click()
{
    if (!CurrentRowIsData())
        return;
    const int row = grdModem->Row();
    lblAddr->setText(grdModem->TextMatrix(row, 1));
    lblTel->setText(grdModem->TextMatrix(row, 2));
    m_chosenAddress[m_curLinkKind] = TrimBlanks(lblTel->text());
}

void frmLink::cmdDelete_Click()
{
    if (m_curLinkKind == 0 || !CurrentRowIsData())
        return;
    // The lines of this prompt have always been broken by LF CR.
    const QString lfCr = QStringLiteral("\n\r");
    // The name and number come from the hidden labels, as they were when the row became current,
    // so the prompt and the deletion below speak of the same site.
    const QString prompt = GetLangText(2243) + QStringLiteral(" : ") + lblTemp[0]->text() + lfCr +
                           GetLangText(2244) + QStringLiteral(" : ") + lblTemp[1]->text() + lfCr + lfCr +
                           GetLangText(2245);
    if (ShowMessageBox(QMessageBox::Question, prompt, GetLangText(2246), QMessageBox::Yes | QMessageBox::No,
                       this) != QMessageBox::Yes)
        return;

    const QString name = TrimBlanks(lblTemp[0]->text());
    const QString number = TrimBlanks(lblTemp[1]->text());
    // The site book finds the site by name within the link kind. After a failed write the chosen
    // site and its settings stay untouched.
    if (!DeleteSitesByName(gLinkInfoDb, SiteKindOfLinkKind(m_curLinkKind), name)) {
        ShowSiteBookWriteError(this);
        return;
    }
    // Only when both the name and the number belong to the chosen site is that choice forgotten as
    // well. The same name with another number leaves it alone.
    const bool chosenSite = name == TrimBlanks(lblAddr->text());
    if (m_curLinkKind == 2) {
        if (chosenSite && number == gIpAddr) {
            if (m_chosenAddress[2] == gIpAddr)
                m_chosenAddress[2].clear();
            gIpAddr.clear();
            // Saved at once and not at OK, because the deletion itself is already in the site
            // book.
            SaveCommSetting(QStringLiteral("IP_Addr"), QString());
        }
    } else if (chosenSite && number == gRemoteTelNo) {
        // The dialog may have moved on to another number since the global was set; that newer
        // choice is kept.
        if (m_chosenAddress[1] == gRemoteTelNo)
            m_chosenAddress[1].clear();
        gRemoteTelNo.clear();
        SaveCommSetting(QStringLiteral("RMTTELNO"), QString());
    }
    RefreshSiteList();
    SetListButtons(false);
}

void frmLink::cmdFind_Click()
{
    const QString text = InputBox(GetLangText(2364), GetLangText(175), this);
    if (text.isEmpty())
        return;
    // Starts at the first site. Yes in the prompt means to search on, and the next round begins
    // one row below the last hit, so every site is offered once at most. Another answer stops at
    // the hit and makes it the current row.
    int start = grdModem->FixedRows();
    for (;;) {
        const int row = grdModem->FindRow(text, start, 1, false, false);
        // Also reached when hits were offered before and all of them were passed over.
        if (row < 0) {
            LangMessageBox(QMessageBox::Information, 2247, 2250, QMessageBox::Ok, this);
            return;
        }
        const QString prompt = grdModem->TextMatrix(row, 1) + QStringLiteral(" : ") +
                               grdModem->TextMatrix(row, 2) + kCrLf + GetLangText(2251);
        if (ShowMessageBox(QMessageBox::Question, prompt, kProgramTitle, QMessageBox::Yes | QMessageBox::No,
                           this) == QMessageBox::Yes) {
            start = row + 1;
            continue;
        }
        grdModem->Select(row, 1);
        grdModem->ShowCell(row, 1);
        return;
    }
}

void frmLink::cmdUpdate_Click()
{
    std::uint8_t kind = 0;
    // SITE_KIND values are the site book's own numbers, not the link kinds. With the direct link
    // chosen the kind stays 0 and nothing is written.
    if (optLink[1]->isChecked())
        kind = SITE_KIND_MODEM;
    else if (optLink[2]->isChecked())
        kind = SITE_KIND_LAN;
    if (kind == 0)
        return;
    // Text still in the cell editor would otherwise be missing from the rows read below.
    grdModem->CommitEdit();

    QVector<SiteEntry> sites;
    // The whole grid replaces the sites of this kind, so edits in several rows are saved by one
    // press. The header row is skipped and outer blanks are dropped.
    for (int r = grdModem->FixedRows(); r < grdModem->Rows(); ++r)
        sites.append({TrimBlanks(grdModem->TextMatrix(r, 1)), TrimBlanks(grdModem->TextMatrix(r, 2))});
    if (!ReplaceSites(gLinkInfoDb, kind, sites)) {
        ShowSiteBookWriteError(this);
        return;
    }

    // The edit may have changed the chosen site itself. Its name is tried first, which brings in a
    // changed number; then its number, which brings in a changed name. If neither is found, both
    // labels are blanked.
    if (const auto byName = FindSiteByName(gLinkInfoDb, kind, TrimBlanks(lblAddr->text()))) {
        lblTel->setText(TrimBlanks(byName->port));
    } else if (const auto byPort = FindSiteByPort(gLinkInfoDb, kind, TrimBlanks(lblTel->text()))) {
        lblAddr->setText(TrimBlanks(byPort->address));
    } else {
        lblAddr->clear();
        lblTel->clear();
    }
}

// Reads both boxes and writes the results only when both are valid; on false the caller's
// variables keep their values.
bool frmLink::ReadPortAndRate(int* port, std::int32_t* rate) const
{
    const int index = PortNumberOfBox() - 1;
    if (index < 0)
        return false;
    bool ok = false;
    const double value = TrimBlanks(cboRate->currentText()).toDouble(&ok);
    // The upper limit keeps the rounded rate within 32 bits, whose largest value is 2147483647. An
    // empty box or other text fails the conversion and is refused as well.
    if (!ok || value < 1 || value > 1e9)
        return false;
    *port = index + 1;
    *rate = std::int32_t(std::llround(value));
    return true;
}

void frmLink::cmdOk_Click()
{
    int port = 0;
    std::int32_t rate = 0;
    const bool serial = m_curLinkKind != 2;
    // Checked before the first setting is written, so a refused port or rate leaves everything
    // stored as it was and the dialog open. A LAN link skips the check, as it uses neither.
    if (serial && !ReadPortAndRate(&port, &rate)) {
        LangMessageBox(QMessageBox::Information, 2451, 2024, QMessageBox::Ok, this);
        return;
    }

    gLinkKind = m_curLinkKind;
    SaveCommSetting(QStringLiteral("LINKKIND"), QString::number(gLinkKind));
    if (!serial) {
        // Taken from the label of the chosen site, so a row that is merely current in the list
        // doesn't count until Apply has been pressed.
        gIpAddr = TrimBlanks(lblTel->text());
        SaveCommSetting(QStringLiteral("IP_Addr"), gIpAddr);
        // A port is stored when it differs from the one in use (its default included).
        const std::array<int, 3> stored = StoredLanPorts();
        for (int i = 0; i < 3; ++i) {
            // Takes in digits that are still being typed before the value is compared.
            spnLanPort[i]->interpretText();
            if (spnLanPort[i]->value() != stored[i])
                SaveCommSetting(LanPortSettings()[i], QString::number(spnLanPort[i]->value()));
        }
    } else {
        gComPort = std::int16_t(port);
        gBaudRate = rate;
        SaveCommSetting(QStringLiteral("BAUDRATE"), QString::number(gBaudRate));
        SaveCommSetting(QStringLiteral("COMPORT"), QString::number(gComPort));
        // The telephone number and the modem model are saved for the modem link only; the direct
        // link leaves the stored ones alone.
        if (m_curLinkKind == 1) {
            gRemoteTelNo = TrimBlanks(lblTel->text());
            SaveCommSetting(QStringLiteral("RMTTELNO"), gRemoteTelNo);
            gSelectModem = cboSelectModem->currentText();
            SaveCommSetting(QStringLiteral("SELECTMODEM"), gSelectModem);
        }
        gSetupBaudRate = gBaudRate;
        // The device chosen for the number, when it isn't the one it opens already.
        const QString device = ChosenDevice();
        // The device is stored under a name made for this port number, so each COM number can keep
        // a device of its own. An empty box leaves the stored device unchanged.
        if (!device.isEmpty() && device != SerialDevicePath(port))
            SaveCommSetting(SerialDeviceSettingName(port), device);
    }
    // Applies to every link kind, and is written only when the box differs from the stored wish.
    if (chkCommLog->isChecked() != CommLogWanted())
        SaveCommLogWanted(chkCommLog->isChecked());
    Unload();
}

// Decides whether Close may leave without asking. One difference between the controls and the
// values in use is enough for false.
bool frmLink::SettingsUnchanged() const
{
    // The index alone isn't enough: other text can be typed while it still names the old item, so
    // the text must be that item's too. Nothing selected gives index -1 and so 0, which matches no
    // port from 1 to 16.
    if (cboPort->currentIndex() + 1 != gComPort ||
        cboPort->currentText() != cboPort->itemText(cboPort->currentIndex()))
        return false;
    bool ok = false;
    const double rate = TrimBlanks(cboRate->currentText()).toDouble(&ok);
    if (!ok || rate != double(gBaudRate))
        return false;
    if (m_curLinkKind != gLinkKind)
        return false;
    if (chkCommLog->isChecked() != CommLogWanted())
        return false;
    if (m_curLinkKind == 2) {
        const std::array<int, 3> stored = StoredLanPorts();
        for (int i = 0; i < 3; ++i) {
            // The text is compared besides the value, because a box that was emptied or is still
            // being typed in may not have passed its new content on to value().
            if (spnLanPort[i]->value() != stored[i] || spnLanPort[i]->text() != QString::number(stored[i]))
                return false;
        }
    }
    // An empty device box is no change, in step with cmdOk_Click, which stores nothing for it.
    if (m_curLinkKind != 2 && !ChosenDevice().isEmpty() && ChosenDevice() != SerialDevicePath(gComPort))
        return false;
    // The direct link has no number or address to compare.
    switch (m_curLinkKind) {
    case 0: return true;
    case 1: return TrimBlanks(lblTel->text()) == gRemoteTelNo;
    case 2: return TrimBlanks(lblTel->text()) == gIpAddr;
    default: return false;
    }
}

void frmLink::cmdClose_Click()
{
    if (SettingsUnchanged()) {
        Unload();
        return;
    }
    // Saving goes through OK with all its checks: when the port or rate is refused there, the
    // dialog stays open. Declining closes it without saving the link settings.
    if (AskToSaveChanges(UnsavedKind::Changed, this))
        cmdOk_Click();
    else
        Unload();
}

// ---- Site list -----------------------------------------------------------------------------

void frmLink::grdModem_RowColChange()
{
    // Keeps the row's texts for cmdDelete_Click and the cell's text for an edit that may be
    // refused. A later edit of the cell leaves the two labels as they are until the current cell
    // changes again.
    const int row = grdModem->Row();
    lblTemp[0]->setText(grdModem->TextMatrix(row, 1));
    lblTemp[1]->setText(grdModem->TextMatrix(row, 2));
    m_oldCellText = grdModem->TextMatrix(row, grdModem->Col());
    SetListButtons(CurrentRowIsData());
}

void frmLink::grdModem_Click()
{
    // A single click opens the cell for editing, except on the direct link, where the grid can't
    // be edited.
    if (grdModem->Editable() != FlexGrid::EditNone)
        grdModem->EditCell();
}

void frmLink::grdModem_KeyDown(int& keyCode, int)
{
    // The buttons act on a site; the header row is none.
    SetListButtons(CurrentRowIsData());
    // Enter on the list applies the current site, as the Apply button does.
    if (keyCode == kKeyReturn) {
        cmdSelect_Click();
        // Taken here: it does not go on to the dialog's OK.
        keyCode = 0;
    }
}

void frmLink::grdModem_KeyPressEdit(int, int col, int& keyAscii)
{
    const QString text = grdModem->EditText();
    if (col == 1) {
        // Names are kept short enough for the list; Backspace always works.
        if (text.size() > 21 && keyAscii != 8)
            keyAscii = 0;
        return;
    }
    if (col != 2)
        return;
    if (!optLink[1]->isChecked() && !optLink[2]->isChecked())
        return;
    // Digits, the dot, Backspace (8) and Enter (13) pass for both link kinds.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == 8 || keyAscii == 13)
        return;
    // The comma is the pause character of dialled numbers, so it passes for the modem only, and
    // while the text has at most 20 characters.
    if (optLink[1]->isChecked() && keyAscii == ',' && text.size() <= 20)
        return;
    keyAscii = 0;
}

// Checks a changed cell and either keeps it or puts back the text from before the edit. An empty
// text and a duplicate in the same column are refused. The change stays in the grid until Update
// writes it to the book.
void frmLink::grdModem_AfterEdit(int row, int col)
{
    const QString text = TrimBlanks(grdModem->TextMatrix(row, col));
    if (text.isEmpty()) {
        grdModem->SetTextMatrix(row, col, m_oldCellText);
        return;
    }
    for (int r = grdModem->FixedRows(); r < grdModem->Rows(); ++r) {
        // The edited row is skipped, as it would match itself. Outer blanks are ignored but case
        // counts.
        if (r == row || TrimBlanks(grdModem->TextMatrix(r, col)) != text)
            continue;
        const QString prompt = GetLangText(2038) + kCrLf + GetLangText(8344) + grdModem->TextMatrix(r, 0) +
                               QStringLiteral(" : ") + grdModem->TextMatrix(r, col);
        ShowMessageBox(QMessageBox::Information, prompt, GetLangText(2024), QMessageBox::Ok, this);
        grdModem->SetTextMatrix(row, col, m_oldCellText);
        return;
    }
    if (optLink[2]->isChecked() && col == 2) {
        const QStringList parts = text.split(QLatin1Char('.'));
        std::array<int, 4> octets{};
        bool valid = parts.size() <= 4;  // an address has four parts, no more
        // With more than four parts valid is false from the start, so the loop never runs and the
        // index stays within the four octets.
        for (int i = 0; valid && i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            const int value = OctetValue(parts[i]);
            if (value < 0 || value > 255)
                valid = false;
            else
                octets[last ? 3 : i] = value;
        }
        if (!valid) {
            Inform(2006, this);
            grdModem->SetTextMatrix(row, col, m_oldCellText);
            return;
        }
        grdModem->SetTextMatrix(row, col, JoinOctets(octets));
    }
}

// ---- New-site grid -----------------------------------------------------------------------

void frmLink::grdLan_BeforeEdit(int row, int, bool&)
{
    // Only the address row of a LAN site uses the mask; a site name and a modem number are typed
    // freely.
    m_ipMask = row == 1 && m_curLinkKind == 2;
}

void frmLink::grdLan_EditStarted(int, int)
{
    // A cell that already holds a masked address keeps it for further editing; any other content
    // is replaced by the blank mask.
    if (m_ipMask && !IsMaskText(grdLan->EditText()))
        grdLan->SetEditText(BlankMask());
}

void frmLink::grdLan_KeyPressEdit(int row, int, int& keyAscii)
{
    // Enter in the new-site grid acts as the Add button, even while the cell is still being
    // edited.
    if (keyAscii == 13) {
        cmdAdd_Click();
        return;
    }
    const QString text = grdLan->EditText();
    if (row == 1 && m_ipMask) {
        // The mask ###.###.###.###: a digit fills the next free place, "." goes on to the
        // next group, Backspace empties the last place filled.
        QString masked = IsMaskText(text) ? text : BlankMask();
        int next = 0;  // places filled or passed
        // Finds the place after the last digit entered. Blank places passed by a dot can't be seen
        // in the text, so m_ipCursor remembers them and the further of the two counts.
        for (int slot = 0; slot < kMaskSlots; ++slot) {
            if (masked.at(MaskPosition(slot)) != QLatin1Char(' '))
                next = slot + 1;
        }
        if (m_ipCursor > next)
            next = m_ipCursor;
        if (keyAscii >= '0' && keyAscii <= '9') {
            // Once all twelve places are filled, further digits are ignored.
            if (next < kMaskSlots) {
                masked[MaskPosition(next)] = QChar(keyAscii);
                m_ipCursor = next + 1;
            }
        } else if (keyAscii == '.') {
            // After "10" the next place is 2, and the dot moves it to 3, the start of the second
            // group. After "192" it is 3 already and the dot changes nothing, so a full group may
            // be typed with or without its dot.
            if (next % 3 != 0)
                m_ipCursor = std::min(kMaskSlots, (next / 3 + 1) * 3);
        } else if (keyAscii == 8) {
            // Steps back one place at a time, over places passed by a dot too: after "10." the
            // first Backspace goes from place 3 to 2 and the next one removes the 0.
            if (next > 0) {
                masked[MaskPosition(next - 1)] = QLatin1Char(' ');
                m_ipCursor = next - 1;
            }
        }
        // The key is always taken here, because the new text is set as a whole; passed on, it
        // would be entered a second time by the editor.
        keyAscii = 0;
        grdLan->SetEditText(masked);
        return;
    }
    if (keyAscii == '.' || keyAscii == 8)
        return;
    if (row == 0) {
        // The name takes a 51st character but no 52nd. Backspace and the dot were let through
        // above whatever the length.
        if (text.size() > 50)
            keyAscii = 0;
        return;
    }
    if (row == 1 && m_curLinkKind == 1) {
        // A dialled number takes digits and commas, and no more of them once it is longer than 20
        // characters.
        const bool digitOrComma = (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ',';
        if (!digitOrComma || text.size() > 20)
            keyAscii = 0;
    }
}

void frmLink::grdLan_AfterEdit(int row, int col)
{
    // Every edit that ends resets the state of the mask, so the next one works out its place from
    // its own text. Add is allowed again unless the address is refused below.
    m_addReady = true;
    m_ipMask = false;
    m_ipCursor = 0;
    if (row != 1 || m_curLinkKind != 2)
        return;
    QString text = TrimBlanks(grdLan->TextMatrix(row, col));
    if (text.isEmpty())
        return;
    if (text.size() != kMaskLength) {
        grdLan->SetTextMatrix(row, col, QString());
        text.clear();
    }
    // Group i starts at character 4 * i, because each takes three places and a dot. In "192.168.1
    // .200" the third group is read from position 8 as "1  " and gives 1.
    for (int i = 0; i < 4; ++i) {
        const int value = OctetValue(text.mid(4 * i, 3));
        if (value < 0 || value > 255) {
            const QString prompt = GetLangText(2025) + QStringLiteral(" 0 ") + GetLangText(2026) +
                                   QStringLiteral(" 255 ") + GetLangText(2027);
            ShowMessageBox(QMessageBox::Critical, prompt, GetLangText(2028), QMessageBox::Ok, this);
            grdLan->SetTextMatrix(row, col, QString());
            // Makes cmdAdd_Click return at once. Otherwise the cell emptied here would bring up
            // its message about a missing number right after this error.
            m_addReady = false;
            return;
        }
        // Kept for cmdAdd_Click, which builds the stored address from these four values.
        m_ipOctets[i] = value;
    }
}

// ---- Opening -------------------------------------------------------------------------------

void ShowLinkSetupDialog(QWidget* parent)
{
    // Runs modally and returns when the dialog has been closed. The result isn't needed: what was
    // saved is in the globals and the settings by then.
    frmLink dialog(parent);
    dialog.exec();
}

}  // namespace tlm
