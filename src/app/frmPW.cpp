#include "app/frmPW.h"
#include "core/DialogSupport.h"

#include "app/MmcTree.h"
#include "app/frmUpgrade.h"
#include "core/CustomerFileOpen.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "link/LinkOnOff.h"
#include "platform/Database.h"
#include "tools/convert/mduVersionUp.h"
#include "transfer/BulkTransfer.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tlm {

namespace {


constexpr int kTextCaptionOnLine = 380;
constexpr int kTextCaptionOffLine = 381;
constexpr int kTextCaptionTenant = 385;
constexpr int kTextInputTitle = 2024;
constexpr int kTextCancelOpening = 2200;
constexpr int kTextCancelTitle = 2201;
constexpr int kTextCancelLogIn = 2202;
constexpr int kTextCancelUpload = 2203;
constexpr int kTextCancelDownload = 2205;
constexpr int kTextWrongPasscode = 2226;
constexpr int kTextOtherModel = 2397;
constexpr int kTextOtherModelTitle = 2398;
constexpr int kTextOldVersion = 2399;
constexpr int kTextConvertQuestion = 2400;
constexpr int kTextFileTitle = 2411;
constexpr int kTextUnreadable = 2412;
constexpr int kTextVersionNotWritten = 2413;
constexpr int kTextOtherCountry = 2401;
constexpr int kTextOtherCountryTitle = 2402;
constexpr int kTextNewerFile = 2403;
constexpr int kTextNotTransferable = 2404;
constexpr int kTextNewerFileTitle = 2405;
constexpr int kTextNotConverted = 2476;
constexpr int kTextConversionFailed = 2707;
constexpr int kTextNoLink = 2479;
constexpr int kTextLinkTitle = 2308;
constexpr int kTextTreeFailed = 2415;
constexpr int kTextLoginFailed = 2406;
constexpr int kTextLoginTitle = 2407;
constexpr int kTextLoggingIn = 6029;
constexpr int kTextPleaseWait = 6020;
constexpr int kTextNoAllowedMmc1 = 9331;
constexpr int kTextNoAllowedMmc2 = 9332;
constexpr int kTextLinkEnded = 2279;

constexpr int kCurrentLayoutVersion = 305;

bool IsOne(const QVariant& value)
{
    return value.isValid() && NumericValue(value) == 1;
}

// The first row of a query, or an empty recordset.
Recordset FirstRow(Database& db, const QString& sql)
{
    Recordset rs = db.OpenQuery(sql);
    if (rs.IsOpen() && !rs.IsEmpty())
        rs.MoveFirst();
    return rs;
}

}  // namespace

frmPW::frmPW(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPW"));
    // A fixed border and no title-bar buttons: only OK and Cancel close the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The on-line log-in of the ADMIN mode asks for the tenant passcode, not the system's;
    // a transfer (upload or download), like an off-line open, for the file's own passcode.
    const bool logIn = gOnLine && gTransferMode == 0;
    const bool tenantLogIn = logIn && gUserMode != SUPER;
    setWindowTitle(GetLangText(tenantLogIn ? kTextCaptionTenant : logIn ? kTextCaptionOnLine : kTextCaptionOffLine));

    lblPassword = new QLabel(this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    SetLangTag(lblPassword, 382);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(4);
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetLangTag(cmdOk, 383);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetLangTag(cmdCancel, 384);
    // Enter in the passcode box is OK; no button takes Enter on its own as well.
    for (QPushButton* button : {cmdOk, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    connect(txtPassword, &QLineEdit::returnPressed, this, &frmPW::cmdOk_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmPW::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPW::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblPassword);
    layout->addWidget(txtPassword);
    layout->addLayout(buttons);

    LocalizeForm(this);
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));
}

frmPW::~frmPW()
{
    UnregisterDialog(DialogSlot::frmPW, this);
}

bool frmPW::PrepareOffLine()
{
    m_prepared = false;
    const CustomerFileCheck check = CheckCustomerFile(gDbPath);
    m_refusal = check.reason;
    if (!check.Ok())
        return false;
    m_fileKind = check.header.systemKind;
    m_fileCountry = check.header.countryId;
    m_fileVersion = check.header.dataVersion;
    m_prepared = true;
    return true;
}

void frmPW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    RegisterDialog(DialogSlot::frmPW, this);
    txtPassword->setFocus();
}

void frmPW::closeEvent(QCloseEvent* event)
{
    // No title-bar close: only the two buttons end the dialog.
    event->ignore();
}

void frmPW::reject()
{
    cmdCancel_Click();
}

void frmPW::Finish(int result)
{
    UnregisterDialog(DialogSlot::frmPW, this);
    QDialog::done(result);
}

void frmPW::TakeFile(CustomerFileOpening& opening, bool adopt)
{
    gCustomerDb = std::move(opening.db);
    m_fileKind = opening.header.systemKind;
    m_fileCountry = opening.header.countryId;
    m_fileVersion = opening.header.dataVersion;
    if (!adopt)
        return;
    gCountryId = static_cast<std::uint8_t>(opening.header.countryId);
    gSystemKind = static_cast<std::uint8_t>(opening.header.systemKind);
    gDbVersion = static_cast<std::int16_t>(opening.header.dataVersion);
}

void frmPW::ReadOptionFlags()
{
    gOption5 = false;
    gOption25 = false;
    gOption33 = true;
    Recordset options = FirstRow(gCustomerDb, QStringLiteral("SELECT * FROM \"860\""));
    if (options.IsOpen() && !options.IsEmpty()) {
        if (IsOne(options.Value(5)))
            gOption5 = true;
        if (gDbVersion > 205 && IsOne(options.Value(25)))
            gOption25 = true;
        if (gDbVersion > 303 && !IsOne(options.Value(33)))
            gOption33 = false;
    }

    if (m_onLine)
        return;
    gWbsType = gCountryId == 0 ? 1 : 0;
    if (gCustomerDb.TableExists(QStringLiteral("8455"))) {
        // The type is option_56 of the system record (item 0, base station 0).
        Recordset stations =
            FirstRow(gCustomerDb, QStringLiteral("SELECT * FROM \"8455\" WHERE item_no = 0 AND wbs_no = 0"));
        if (stations.IsOpen() && !stations.IsEmpty() && IsOne(stations.Value(56)))
            gWbsType = 1;
    }
}

void frmPW::cmdOk_Click()
{
    if (!m_prepared)
        return;
    if (m_onLine) {
        OnLineOk();
        return;
    }
    // The file is opened once the passcode is accepted and its header passes the test of
    // the road: off-line the model, for a transfer the linked system. Nothing is written
    // to a file that fails it.
    QString problem;
    int problemTitle = 0;
    CustomerFileOpening opening = OpenCustomerFile(
        gDbPath, txtPassword->text(), [this, &problem, &problemTitle](const CustomerFileHeader& header) {
            problem = m_transfer ? TransferProblem(header, &problemTitle) : OffLineProblem(header, &problemTitle);
            return problem.isEmpty();
        });
    if (opening.outcome == CustomerFileOutcome::WrongPasscode) {
        LangMessageBox(QMessageBox::Critical, kTextWrongPasscode, kTextInputTitle,
                       QMessageBox::Ok, this);
        txtPassword->clear();
        activateWindow();
        txtPassword->setFocus();
        return;
    }
    hide();
    if (m_transfer) {
        TransferOk(opening, problem, problemTitle);
        return;
    }
    QWidget* owner = parentWidget();

    if (!opening.Ok()) {
        if (opening.outcome == CustomerFileOutcome::NotAdmitted)
            ShowMessageBox(QMessageBox::Critical, problem, GetLangText(problemTitle), QMessageBox::Ok, owner);
        else
            ShowMessageBox(QMessageBox::Critical, opening.reason, GetLangText(kTextFileTitle),
                           QMessageBox::Ok, owner);
        Finish(QDialog::Rejected);
        return;
    }
    TakeFile(opening);
    ReadOptionFlags();

    if (gDbVersion < kCurrentLayoutVersion) {
        const QString question = GetLangText(kTextOldVersion) + QLatin1Char('\n') +
                                 GetLangText(kTextConvertQuestion);
        if (ShowMessageBox(QMessageBox::Question, question, kProgramTitle,
                           QMessageBox::Yes | QMessageBox::No, owner) == QMessageBox::Yes)
            ShowUpgradeDialog(owner);
    }
    // The file passed the whole integrity check of its opening.
    if (m_fileVersion < gDbVersion) {
        if (!ConvertCheckedDatabaseVersion(static_cast<std::int16_t>(m_fileVersion), gDbVersion)) {
            // Not converted: the file keeps its version, and so does the program.
            gDbVersion = static_cast<std::int16_t>(m_fileVersion);
            LangMessageBox(QMessageBox::Critical, kTextConversionFailed, kTextFileTitle,
                           QMessageBox::Ok, owner);
        } else if (!WriteDbInfoVersion()) {
            LangMessageBox(QMessageBox::Critical, kTextVersionNotWritten, kTextFileTitle,
                           QMessageBox::Ok, owner);
        }
    }
    SetMainState(2);
    ShowTree(owner);
}

void frmPW::ShowTree(QWidget* owner)
{
    if (gUserMode == ADMIN) {
        Recordset allowed = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT * FROM \"802\" WHERE tenant1 = 1 ORDER BY mmc_no"));
        if (!allowed.IsOpen() || allowed.IsEmpty()) {
            // On-line no file is closed: what ends is the link.
            ShowMessageBox(QMessageBox::Information,
                           GetLangText(kTextNoAllowedMmc1) + QLatin1Char('\n') +
                               GetLangText(m_onLine ? kTextLinkEnded : kTextNoAllowedMmc2),
                           kProgramTitle, QMessageBox::Ok, owner);
            Finish(QDialog::Rejected);
            if (m_onLine)
                LinkOff();
            else
                SetMainState(3);
            return;
        }
    }
    QString error;
    if (!MakeTreeItemList(1, gTreeItems, &error)) {
        QString text = GetLangText(kTextTreeFailed);
        if (!error.isEmpty())
            text += QLatin1Char('\n') + error;
        ShowMessageBox(QMessageBox::Critical, text, kProgramTitle, QMessageBox::Ok, owner);
    }
    RefreshMmcTree();
    Finish(QDialog::Accepted);
}

void frmPW::cmdCancel_Click()
{
    // The question names what Yes gives up: the log-in (and with it the link), the
    // transfer the file was chosen for, or the opening of the file.
    int question = kTextCancelOpening;
    if (m_onLine)
        question = kTextCancelLogIn;
    else if (m_transfer)
        question = gTransferMode == 1 ? kTextCancelUpload : kTextCancelDownload;
    if (LangMessageBox(QMessageBox::Question, question, kTextCancelTitle,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    Finish(QDialog::Rejected);
    if (m_onLine)
        LinkOff();
    else if (m_transfer)
        AbandonTransfer();
}

// ---- Transfer file -----------------------------------------------------------------------

bool frmPW::PrepareTransfer()
{
    m_transfer = true;
    return PrepareOffLine();
}

void frmPW::AbandonTransfer()
{
    gCustomerDb.Close();
    gCustomerDb.Open(WorkDatabasePath());
    gTransferMode = 0;
}

QString frmPW::OffLineProblem(const CustomerFileHeader& header, int* title)
{
    if (header.systemKind >= 30 && header.systemKind <= 37)
        return QString();
    *title = kTextOtherModelTitle;
    return GetLangText(kTextOtherModel);
}

QString frmPW::TransferProblem(const CustomerFileHeader& header, int* title)
{
    // The file against the linked system: country, model class, data version.
    const auto small = [](int kind) { return kind >= 30 && kind <= 33; };
    const auto large = [](int kind) { return kind >= 34 && kind <= 37; };
    if (gCountryId != header.countryId) {
        *title = kTextOtherCountryTitle;
        return GetLangText(kTextOtherCountry);
    }
    if ((small(gSystemKind) && !small(header.systemKind)) || (large(gSystemKind) && !large(header.systemKind))) {
        *title = kTextOtherModelTitle;
        return GetLangText(kTextOtherModel);
    }
    if (header.dataVersion > gDbVersion) {
        *title = kTextNewerFileTitle;
        return GetLangText(kTextNewerFile) + QLatin1Char('\n') + GetLangText(kTextNotTransferable);
    }
    return QString();
}

void frmPW::TransferOk(CustomerFileOpening& opening, const QString& problem, int problemTitle)
{
    QWidget* owner = parentWidget();
    Finish(QDialog::Accepted);

    if (opening.outcome == CustomerFileOutcome::NotAdmitted) {
        ShowMessageBox(QMessageBox::Critical, problem, GetLangText(problemTitle), QMessageBox::Ok, owner);
        AbandonTransfer();
        return;
    }
    // The file becomes the current database; the module state keeps the system's values.
    if (!opening.Ok()) {
        ShowMessageBox(QMessageBox::Critical, opening.reason, GetLangText(kTextFileTitle), QMessageBox::Ok, owner);
        AbandonTransfer();
        return;
    }
    TakeFile(opening, false);
    if (m_fileVersion < gDbVersion) {
        // A file that can't be brought to the system's version is not transferred. It passed
        // the whole integrity check of its opening.
        if (!ConvertCheckedDatabaseVersion(static_cast<std::int16_t>(m_fileVersion), gDbVersion)) {
            LangMessageBox(QMessageBox::Critical, kTextNotConverted, kTextFileTitle, QMessageBox::Ok, owner);
            AbandonTransfer();
            return;
        }
        if (!WriteDbInfoVersion()) {
            LangMessageBox(QMessageBox::Critical, kTextVersionNotWritten, kTextFileTitle, QMessageBox::Ok, owner);
            AbandonTransfer();
            return;
        }
    }
    if (gTransferMode == 1)
        ShowCompareDialog(owner);
    else
        ShowSelectItemDialog(owner);
}

// ---- On-line log-in ----------------------------------------------------------------------

void frmPW::PrepareOnLine()
{
    m_onLine = true;
    m_prepared = true;
    m_onLinePasscode.clear();

    Recordset info = FirstRow(gCustomerDb, QStringLiteral("SELECT * FROM \"20000\""));
    if (info.IsOpen() && !info.IsEmpty()) {
        // A value is given when it is neither Null nor 255; the columns are bytes, so a
        // value outside a byte is not given either.
        const auto given = [&info](int column, int* value) {
            const QVariant v = info.Value(column);
            if (!v.isValid())
                return false;
            const qint64 number = NumericValue(v);
            if (number < 0 || number >= 255)
                return false;
            *value = int(number);
            return true;
        };
        int value = 0;
        if (given(3, &value))
            gCountryId = static_cast<std::uint8_t>(value);
        if (given(0, &value))
            gSystemKind = static_cast<std::uint8_t>(value);
        if (given(5, &value))
            gLockOutLimit = value;
        gSystemVersion = 0;
        if (given(1, &value))
            gSystemVersion = static_cast<std::int16_t>(gSystemVersion + 100 * value);
        if (given(2, &value))
            gSystemVersion = static_cast<std::int16_t>(gSystemVersion + value);
        // The base-station type is the linked system's, never that of a file opened before.
        gWbsType = gCountryId == 0 ? 1 : 0;
        if (given(8, &value) && value == 1)
            gWbsType = 1;
    }

    // The system's passcode never reaches the work database: the link holds it in memory.
    // The ADMIN log-in checks the tenant passcode the system keeps in table 201.
    if (gUserMode != SUPER) {
        Recordset tenant = FirstRow(
            gCustomerDb, QStringLiteral("SELECT * FROM \"201\" WHERE tenant_no = 0"));
        if (tenant.IsOpen() && !tenant.IsEmpty() && tenant.Value(1).isValid())
            m_onLinePasscode = tenant.Value(1).toString().trimmed();
    } else {
        m_onLinePasscode = LinkedSystemPasscode();
    }
    ReadOptionFlags();
}

void frmPW::OnLineOk()
{
    const QString entered = txtPassword->text().trimmed();
    if (entered != m_onLinePasscode) {
        LangMessageBox(QMessageBox::Critical, kTextWrongPasscode, kTextInputTitle,
                       QMessageBox::Ok, this);
        txtPassword->clear();
        activateWindow();
        txtPassword->setFocus();
        return;
    }
    // The passcode has done its work.
    m_onLinePasscode.fill(QLatin1Char(' '));
    m_onLinePasscode.clear();
    ForgetLinkedSystemPasscode();
    txtPassword->clear();
    hide();
    if (!ReadLoginMessages())
        return;
    ShowTree(parentWidget());
}

bool frmPW::ReadLoginMessages()
{
    QWidget* owner = parentWidget();
    SetLockOutTimer(false);
    ShowWaitMessage(GetLangText(kTextLoggingIn), GetLangText(kTextPleaseWait));
    if (frmDispMsg* box = frmDispMsg::Current())
        box->cmdCancel->setVisible(true);

    for (const std::uint8_t id : LOGIN_READ_LIST) {
        RequestMsg(id, 255, QString());
        if (!gOnLine) {
            // The system ended the link meanwhile and the user has been told.
            Finish(QDialog::Rejected);
            return false;
        }
        // A lost connection ends the log-in as a failure does: no further request can
        // get through.
        if (gUserCancel || gLinkState == LINK_STATE_FAILED || gLinkState == LINK_STATE_LOST) {
            Finish(QDialog::Rejected);
            HideWaitMessage();
            LangMessageBox(QMessageBox::Critical, kTextLoginFailed, kTextLoginTitle,
                           QMessageBox::Ok, owner);
            LinkOff();
            return false;
        }
    }

    if (frmDispMsg* box = frmDispMsg::Current())
        box->cmdCancel->setVisible(false);
    HideWaitMessage();
    SetMainState(4);
    SetLockOutTimer(true);
    return true;
}

void ShowPasscodeDialog(QWidget* parent)
{
    if (gOnLine && gTransferMode == 0) {
        frmPW dialog(parent);
        dialog.PrepareOnLine();
        dialog.exec();
        return;
    }
    if (gOnLine) {
        // A transfer needs the link; without it the road ends as its Cancel would.
        if (!LinkIsUp()) {
            LangMessageBox(QMessageBox::Critical, kTextNoLink, kTextLinkTitle, QMessageBox::Ok, parent);
            frmPW::AbandonTransfer();
            return;
        }
        frmPW dialog(parent);
        if (!dialog.PrepareTransfer()) {
            ShowMessageBox(QMessageBox::Critical, dialog.RefusalText(), GetLangText(kTextFileTitle),
                           QMessageBox::Ok, parent);
            frmPW::AbandonTransfer();
            return;
        }
        dialog.exec();
        return;
    }
    frmPW dialog(parent);
    if (!dialog.PrepareOffLine()) {
        ShowMessageBox(QMessageBox::Critical, dialog.RefusalText(), GetLangText(kTextFileTitle),
                       QMessageBox::Ok, parent);
        return;
    }
    dialog.exec();
}

}  // namespace tlm
