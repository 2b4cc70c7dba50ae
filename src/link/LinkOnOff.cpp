/*
 * Takes a link from opening the transport to log-off, on the LAN, the serial line or the modem.
 * LinkOn opens the port, sends the link-on request, tests whether the reference database covers
 * the system's kind and then reads the start-up messages; LinkOff undoes this. The answers to
 * message 254 reach HandleLinkReply from the receivers while RequestMsg is still waiting, so
 * results come back through shared state: gLinkState for the outcome, gLinkedKind for the kind and
 * one held passcode. Code that sends a request must therefore look at gLinkState straight after
 * it, before the next request resets it.
 */
#include "link/LinkOnOff.h"

#include "core/DialogSupport.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"

#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace tlm {

namespace {

// Old-generation kind codes and the system kinds they stand for.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 31> kSysKindCodeMap{{
    {16, 1},   {17, 2},   {18, 3},   {19, 4},   {32, 5},   {33, 6},   {34, 7},
    {35, 8},   {48, 9},   {49, 10},  {50, 11},  {51, 12},  {64, 13},  {65, 14},
    {66, 15},  {67, 16},  {80, 17},  {96, 18},  {99, 33},  {112, 19}, {115, 37},
    {128, 20}, {144, 21}, {160, 30}, {161, 31}, {162, 32}, {163, 33}, {176, 34},
    {177, 35}, {178, 36}, {179, 37},
}};

constexpr int kTextNoAddress = 2150;
constexpr int kTextInputTitle = 2024;
constexpr int kTextConnectFailed = 2227;
constexpr int kTextLinkErrorTitle = 2228;
constexpr int kTextLinkEnded = 2279;
constexpr int kTextLinkEndedTitle = 2280;
constexpr int kTextRefused = 2302;
constexpr int kTextRefusedTitle = 2303;
constexpr int kTextPleaseWait = 6020;
constexpr int kTextLinkingOff = 6026;
constexpr int kTextLinkingOn = 6027;
constexpr int kTextCheckLan = 9191;
constexpr int kTextKindNotCovered = 2505;
constexpr int kTextKindLabel = 2506;
constexpr int kTextKindsCovered = 2507;
constexpr int kTextKindNotCoveredTitle = 2508;

// Kept apart from gSystemKind so that an old-generation reply can name a kind and have it refused
// before gSystemKind follows it. LinkOn sets the start value, HandleLinkReply the reported one.
std::uint8_t gLinkedKind = 0;

// LinkOff asks this to decide whether the wait message is its own to show and hide.
bool BulkTransferRunning()
{
    return gTransferMode == 1 || gTransferMode == 2;
}

// Shows the transport's own error text. The wait message goes first, so that it isn't left
// standing beside the box.
void ReportOpenError(const QString& description)
{
    HideWaitMessage();
    ShowMessageBox(QMessageBox::Warning, description, GetLangText(kTextLinkErrorTitle));
}

void ReportNoConnection()
{
    HideWaitMessage();
    ShowMessageBox(QMessageBox::Warning,
                   GetLangText(kTextConnectFailed) + QLatin1Char('\n') + GetLangText(kTextCheckLan),
                   GetLangText(kTextLinkErrorTitle));
}

// The LAN road of OpenLinkPort: connect to port 5000, wait for an other-user notice and,
// when the user wants it, take the link over through port 5200.
bool OpenLanPort()
{
    LinkPort& port = LinkPort::Instance();
    // A connection left from before is dropped first, so that the state tests below speak of the
    // new attempt.
    if (port.TcpState() != TCP_STATE_CLOSED)
        port.CloseTcp();
    const QString host = gIpAddr.trimmed();
    if (host.isEmpty()) {
        HideWaitMessage();
        LangMessageBox(QMessageBox::Warning, kTextNoAddress, kTextInputTitle);
        return false;
    }

    // The loop runs at most twice: first on the normal port, then, after a Yes to the question, on
    // the take-over port, where the pass ends in one of the returns before the question.
    const int takeoverPort = LinkTakeoverPort();
    int tcpPort = LinkTcpPort();
    for (;;) {
        PauseMs(CONNECT_DELAY_MS);
        // Cleared before the connect starts, because LanConnected sets it. Clearing it afterwards
        // could wipe out a connection already made, and the wait would last until its time-out.
        gWaitDone = false;
        QString error;
        if (!port.OpenTcp(host, tcpPort, &error)) {
            ReportOpenError(error);
            return false;
        }
        StartMsgWait();
        WaitLanConnect();
        StopMsgWait();
        // The time-out and a failed connect both leave LINK_STATE_FAILED; the socket state is
        // tested as well, since the link can only go on over a connected socket.
        if (gLinkState == LINK_STATE_FAILED || port.TcpState() != TCP_STATE_CONNECTED) {
            port.CloseTcp();
            ReportNoConnection();
            return false;
        }

        if (tcpPort == takeoverPort) {
            // Frees the system from the other tool; the link goes on over this connection.
            RequestMsg(MSG_ID_LINK, SUB_LINK_OFF, QString());
            // On the LAN, RequestMsg returns right after sending a link-off message, without
            // waiting for a reply. The pause keeps the link-on request from following at once.
            PauseMs(TAKEOVER_SETTLE_MS);
            return true;
        }

        // Another tool linked to the system makes it send its notice within 3 s.
        gLanOtherUserNotice.clear();
        // Still true from LanConnected, so without this reset WaitLanReply would return at once
        // and a notice would be missed. When the ticks run out in silence, gLinkState stays OK and
        // this connection is used.
        gWaitDone = false;
        gLinkState = LINK_STATE_OK;
        gLanTickCount = 0;
        StartLanTick();
        WaitLanReply();
        StopLanTick();
        StopMsgWait();
        if (gLinkState != LINK_STATE_OTHER_USER)
            return true;

        const QString prompt = OtherUserPrompt(gLanOtherUserNotice);
        if (ShowMessageBox(QMessageBox::Question, prompt, kProgramTitle,
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
            // The connection is still open here; LinkOn closes it when it sees the false.
            HideWaitMessage();
            return false;
        }
        port.CloseTcp();
        tcpPort = takeoverPort;
    }
}

// Closes every dialog of the registry that is open.
void UnloadOpenDialogs()
{
    for (int slot = 0; slot < kDialogSlots; ++slot) {
        if (!gDialogOpen[slot])
            continue;
        // A widget may be deleted by being closed. The QPointer then turns null, so the calls
        // below don't work with a dangling pointer.
        QPointer<QWidget> widget = gDialogs[slot];
        if (auto* dialog = qobject_cast<QDialog*>(widget.data()))
            dialog->done(QDialog::Rejected);
        else if (widget)
            widget->close();
        UnregisterDialog(slot, widget.data());
        gDialogOpen[slot] = false;
    }
}

// The one place the passcode is held, shared by the get, set and forget functions below and
// created on first use.
QString& HeldPasscode()
{
    static QString passcode;
    return passcode;
}

// Sends the log-off message on the open transport; no answer is awaited.
void SendLogOff()
{
    // The transport must still be open, so callers send this before CloseLinkPort. On the LAN one
    // round of events is run after the send, which lets the message go out before the port is
    // closed.
    QByteArray message;
    BuildGenerationRequest(message, MSG_ID_LINK, SUB_LINK_OFF, 0, gNewProtocol);
    if (gLinkKind == 2) {
        LinkPort& port = LinkPort::Instance();
        const int state = port.TcpState();
        if (state == TCP_STATE_CONNECTED || state == TCP_STATE_OPEN) {
            port.SendTcp(message);
            YieldEvents();
        }
    } else if (LinkPort::Instance().IsSerialOpen()) {
        // On a port that isn't open the bids would only run into their time-outs.
        SendSerialFrame(message);
    }
}

// The kinds (1 .. the mask's length) whose character in a System mask is "1".
void AddMaskKinds(const QString& mask, QVector<bool>* kinds)
{
    // Character i stands for kind i + 1, and masks add up: a kind once set is never cleared by a
    // later mask. "101" sets kinds 1 and 3; "01" after it adds kind 2 and leaves the length at 3.
    const QString trimmed = TrimBlanks(mask);
    if (kinds->size() < trimmed.size())
        kinds->resize(trimmed.size(), false);
    for (int i = 0; i < trimmed.size(); ++i) {
        if (trimmed.at(i) == QLatin1Char('1'))
            (*kinds)[i] = true;
    }
}

// The kinds named by the System masks of a query's rows (its first column).
QVector<bool> KindsOfMasks(const QString& sql, const SqlParams& params)
{
    // The result is the union over all rows, with NULL masks skipped. A closed database gives an
    // empty vector, which CoveredSystemKinds turns into no kind covered.
    QVector<bool> kinds;
    if (!gSheetInfoDb.IsOpen())
        return kinds;
    gSheetInfoDb.ReadRows(sql, params, [&kinds](const QueryRow& r) {
        if (!r.IsNull(0))
            AddMaskKinds(r.Text(0), &kinds);
    });
    return kinds;
}

}  // namespace

// ---- Link on and off --------------------------------------------------------------------

bool OpenLinkPort()
{
    gLinkState = LINK_STATE_OK;
    switch (gLinkKind) {
    case 2:
        return OpenLanPort();
    case 0: {
        QString error;
        if (!LinkPort::Instance().OpenSerial(gComPort, gBaudRate, &error)) {
            ReportOpenError(error);
            return false;
        }
        return true;
    }
    default:
        // The modem: the dialler has opened the port.
        return true;
    }
}

// Returns true only with the port open and the start-up list gone through. On the failing ways out
// the port is closed and no passcode stays held.
bool LinkOn()
{
    LinkBusyGuard busy;
    ForgetLinkedSystemPasscode();
    // A new-generation reply writes gSystemKind as soon as it arrives, before the coverage test,
    // so the old values are saved here for the way back.
    const std::uint8_t kindBefore = gSystemKind;
    const std::int16_t versionBefore = gDbVersion;
    gLinkedKind = gSystemKind;
    ShowWaitMessage(GetLangText(kTextLinkingOn), GetLangText(kTextPleaseWait));
    // The failure has already been shown. The port may still be open, for example after a No to
    // the other-user question, so it is closed here.
    if (!OpenLinkPort()) {
        CloseLinkPort();
        return false;
    }

    RequestMsg(MSG_ID_LINK, SUB_LINK_ON, QString());
    if (gLinkState == LINK_STATE_OK && !SystemKindCovered(gLinkedKind, gUserMode)) {
        // Without record maps and tree items for its kind nothing of the system could be
        // read or shown: the link ends here, once and with the kind named, and the tool
        // is left as it was before.
        SendLogOff();
        // Comes after the log-off message, which needs the open transport.
        CloseLinkPort();
        ForgetLinkedSystemPasscode();
        gSystemKind = kindBefore;
        gDbVersion = versionBefore;
        HideWaitMessage();
        ShowMessageBox(QMessageBox::Warning, UncoveredSystemKindText(gLinkedKind, gUserMode),
                       UncoveredSystemKindTitle());
        return false;
    }
    if (gLinkState == LINK_STATE_OK) {
        // What is read now is decoded with the record maps of the system's own kind.
        gSystemKind = gLinkedKind;
        // Each request resets gLinkState, so the test has to follow each one directly. A refusal
        // of the last message still ends in a successful link.
        for (const std::uint8_t id : LinkOnReadList(gUserMode)) {
            RequestMsg(id, SUB_NONE, QString());
            // Refusals don't stop the list; a failure or a lost connection does.
            if (gLinkState == LINK_STATE_FAILED || gLinkState == LINK_STATE_LOST) {
                CloseLinkPort();
                ForgetLinkedSystemPasscode();
                HideWaitMessage();
                return false;
            }
        }
        HideWaitMessage();
        return true;
    }
    // ReportLinkFailure in the request code has texts for a lost and a failed link only, so a
    // refusal is reported here.
    if (gLinkState == LINK_STATE_DENIED) {
        HideWaitMessage();
        LangMessageBox(QMessageBox::Warning, kTextRefused, kTextRefusedTitle);
    }
    CloseLinkPort();
    ForgetLinkedSystemPasscode();
    HideWaitMessage();
    return false;
}

void LinkOff()
{
    // Unlike in RequestMsg, the hook only hears of the call; the link-off work below still runs.
    if (gServiceCallHook)
        gServiceCallHook(QStringLiteral("LinkOff"));
    LinkBusyGuard busy;
    UnloadOpenDialogs();
    // Read once, so that hiding the wait message matches showing it even if gTransferMode changes
    // in between.
    const bool bulk = BulkTransferRunning();
    if (!bulk)
        ShowWaitMessage(GetLangText(kTextLinkingOff), GetLangText(kTextPleaseWait));

    // False when the system itself ended the link: HandleLinkReply clears it first, and no log-off
    // is sent back.
    if (gOnLine)
        SendLogOff();

    CloseLinkPort();
    SetLockOutTimer(false);
    if (!bulk)
        HideWaitMessage();
    SetMainState(3);
    gCurItemIndex.clear();
    ForgetLinkedSystemPasscode();
    if (gCommLogOn)
        CloseCommLog();
}

// Can be called with the port already closed, as after a failed open, since the state is tested
// first. Serial and modem links share the serial branch.
void CloseLinkPort()
{
    LinkPort& port = LinkPort::Instance();
    if (gLinkKind == 2) {
        if (port.TcpState() != TCP_STATE_CLOSED)
            port.CloseTcp();
    } else if (port.IsSerialOpen()) {
        port.CloseSerial();
    }
}

// Called by the serial reply loop and the LAN receiver. It changes the message in place: the kind
// code becomes the system kind and the passcode bytes become 0xFF. Messages below 80 bytes are
// ignored, which keeps the fixed offsets below within range.
void HandleLinkReply(QByteArray& message)
{
    if (message.size() < MSG_SIZE)
        return;
    const std::uint8_t sub = MsgByteAt(message, MsgByte::sub);
    if (sub != SUB_LINK_ON) {
        if (sub == SUB_LINK_OFF && gOnLine) {
            // The system logs the tool off.
            gOnLine = false;
            LinkOff();
            LangMessageBox(QMessageBox::Information, kTextLinkEnded, kTextLinkEndedTitle);
            // Set last, so that nothing done in LinkOff overwrites it. ReportLinkFailure has no
            // text for this state, so the user gets no second box.
            gLinkState = LINK_STATE_DROPPED;
        }
        return;
    }

    const std::uint8_t status = MsgByteAt(message, MsgByte::status);
    // The LAN always speaks the old generation.
    if (gNewProtocol && gLinkKind != 2) {
        // The high nibble is the family, the low one the status: 0x21 is family 2, hence kind 5,
        // with status 1 (done). This generation's reply ends here, with no record decoded and no
        // passcode taken.
        SystemKindFromNibble(static_cast<std::uint8_t>(status >> 4), &gSystemKind);
        gLinkedKind = gSystemKind;
        return;
    }
    // These cases serve the LAN, because the serial reply loop sorts out refusals before it calls
    // here. Other statuses go on to the system information.
    switch (status) {
    case STATUS_NO_MMC: gLinkState = LINK_STATE_NO_MMC; return;
    case STATUS_DENIED: gLinkState = LINK_STATE_DENIED; return;
    case STATUS_OTHER_USER: gLinkState = LINK_STATE_OTHER_USER; return;
    default: break;
    }

    // LanDataArrival passes link messages on without testing their data length, so the limit of 72
    // is enforced here before the record is cut out.
    const int length = MsgByteAt(message, MsgByte::data_len);
    if (length == 0 || length > MSG_DATA_SIZE) {
        // No system information, or a length no message can hold.
        gLinkState = LINK_STATE_FAILED;
        return;
    }
    // The first data byte is the kind code, for example 35 for kind 8. It is replaced before the
    // record is copied, so the stored table holds the system kind.
    gLinkedKind = SystemKindFromCode(MsgByteAt(message, MsgByte::data));
    message[MsgByte::data] = static_cast<char>(gLinkedKind);
    gRxBuffer = message.mid(MsgByte::data, length);
    // The passcode is kept in memory for the log-in only: neither the stored table nor the
    // message buffer holds it afterwards.
    SetLinkedSystemPasscode(TakePasscodeFromSystemInfo(gRxBuffer));
    // gRxBuffer is a copy, so the message needs its own overwrite. The passcode is in data bytes
    // 4-7, message bytes 12-15; a record of length 6 has only its bytes 4 and 5 overwritten.
    for (int i = kSysInfoPasscodeOffset;
         i < kSysInfoPasscodeOffset + kSysInfoPasscodeLength && i < length; ++i)
        message[MsgByte::data + i] = static_cast<char>(0xFF);
    if (frmDispMsg* box = frmDispMsg::Current(); box && box->prgLoad)
        box->prgLoad->setValue(box->prgLoad->maximum());
    // Must follow the removal of the passcode, as this call stores the record.
    DecodeReceivedTable(MSG_ID_LINK, length);
}

// ---- System kinds, read list, prompt, passcode --------------------------------------------

std::uint8_t SystemKindFromCode(std::uint8_t code)
{
    // Code 66 gives 15, while 5 isn't listed and stays 5. Some kinds have two codes (99 and 163
    // both give 33), so a kind can't be turned back into its code.
    for (const auto& [from, kind] : kSysKindCodeMap) {
        if (from == code)
            return kind;
    }
    return code;
}

// Writes only on a match. HandleLinkReply passes gSystemKind itself, which therefore keeps its
// value for nibbles 0 and 5-15.
bool SystemKindFromNibble(std::uint8_t nibble, std::uint8_t* kind)
{
    switch (nibble) {
    case 1: *kind = 1; return true;
    case 2: *kind = 5; return true;
    case 3: *kind = 18; return true;
    case 4: *kind = 17; return true;
    default: return false;
    }
}

// LinkOn requests the messages in this order, and CoveredSystemKinds demands a record map for each
// of them. An id added here without db_info rows would leave no kind covered.
QVector<std::uint8_t> LinkOnReadList(std::uint8_t userMode)
{
    if (userMode != SUPER)
        return {135, 96, 103, 121, 141};
    return {141};
}

std::uint8_t LinkedSystemKind()
{
    return gLinkedKind;
}

QVector<int> CoveredSystemKinds(std::uint8_t userMode)
{
    // Joins both lists without repeats, which makes 8 ids in the SUPER mode and 12 in the others.
    QVector<std::uint8_t> ids = LinkOnReadList(userMode);
    for (const std::uint8_t id : LOGIN_READ_LIST) {
        if (!ids.contains(id))
            ids.append(id);
    }
    QVector<bool> covered =
        KindsOfMasks(QStringLiteral("SELECT \"System\" FROM TREE_TEXT ORDER BY rowid"), {});
    for (const std::uint8_t id : ids) {
        const QVector<bool> mapped = KindsOfMasks(
            QStringLiteral("SELECT \"System\" FROM db_info WHERE msg_id = ? ORDER BY rowid"), {int(id)});
        // Kinds beyond the shorter mask drop out. Tree kinds "1111" and a map of "101" leave three
        // entries, of which 1 and 3 stay covered. A message without rows cuts the list to nothing.
        covered.resize(std::min(covered.size(), mapped.size()));
        for (int i = 0; i < covered.size(); ++i)
            covered[i] = covered[i] && mapped[i];
    }
    QVector<int> kinds;
    for (int i = 0; i < covered.size(); ++i) {
        if (covered[i])
            kinds.append(i + 1);
    }
    return kinds;
}

// Runs the database queries again on each call. Kind 0 is never covered, as kinds count from 1.
bool SystemKindCovered(std::uint8_t kind, std::uint8_t userMode)
{
    return CoveredSystemKinds(userMode).contains(int(kind));
}

// Expects ascending kinds without repeats. A run of two is written as two numbers, a longer one as
// a range: 1, 2, 5, 6, 7 gives "1, 2, 5-7".
QString SystemKindRangesText(const QVector<int>& kinds)
{
    QStringList parts;
    for (int i = 0; i < kinds.size();) {
        int j = i;
        while (j + 1 < kinds.size() && kinds[j + 1] == kinds[j] + 1)
            ++j;
        if (j == i)
            parts << QString::number(kinds[i]);
        else if (j == i + 1)
            parts << QString::number(kinds[i]) << QString::number(kinds[j]);
        else
            parts << QStringLiteral("%1-%2").arg(kinds[i]).arg(kinds[j]);
        i = j + 1;
    }
    return parts.join(QStringLiteral(", "));
}

QString UncoveredSystemKindText(std::uint8_t kind, std::uint8_t userMode)
{
    QString text = GetLangText(kTextKindNotCovered) + QStringLiteral("\n\n") + GetLangText(kTextKindLabel) +
                   QStringLiteral(" : ") + QString::number(kind);
    const QString covered = SystemKindRangesText(CoveredSystemKinds(userMode));
    if (!covered.isEmpty())
        text += QLatin1Char('\n') + GetLangText(kTextKindsCovered) + QStringLiteral(" : ") + covered;
    return text;
}

QString UncoveredSystemKindTitle()
{
    return GetLangText(kTextKindNotCoveredTitle);
}

// Bytes missing from a short notice count as 0. The cast matters where char is signed: byte 0xC8
// must read 200, not -56.
QString OtherUserPrompt(const QByteArray& notice)
{
    QStringList octets;
    for (int i = 8; i < 12; ++i)
        octets << QString::number(i < notice.size() ? static_cast<std::uint8_t>(notice[i]) : 0);
    return QStringLiteral("Another user is using Tarrowline Manager.(") +
           octets.join(QLatin1Char('.')) + QStringLiteral(")\nDo you want to continue?");
}

QString LinkedSystemPasscode()
{
    return HeldPasscode();
}

void SetLinkedSystemPasscode(const QString& passcode)
{
    HeldPasscode() = passcode;
}

// Does no harm when nothing is held, so it can be called at the start of a link and again on its
// ways out.
void ForgetLinkedSystemPasscode()
{
    QString& held = HeldPasscode();
    held.fill(QLatin1Char(' '));
    held.clear();
}

// Filler bytes 0xFF become blanks, which the trim removes: 0x31 0x32 0xFF 0xFF gives "12". A
// record that ends early gives what it has, and an empty text if it ends before offset 4.
QString TakePasscodeFromSystemInfo(QByteArray& record)
{
    QByteArray bytes;
    for (int i = kSysInfoPasscodeOffset;
         i < kSysInfoPasscodeOffset + kSysInfoPasscodeLength && i < record.size(); ++i) {
        const char byte = record[i];
        bytes.append(static_cast<std::uint8_t>(byte) == 0xFF ? ' ' : byte);
        record[i] = static_cast<char>(0xFF);
    }
    const QString passcode = FromLegacyBytes(bytes).trimmed();
    bytes.fill('\0');
    return passcode;
}

}  // namespace tlm
