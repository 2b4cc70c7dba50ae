#include "app/frmPW.h"
#include "core/DialogSupport.h"

#include "app/MmcTree.h"
#include "app/frmUpgrade.h"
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
constexpr int kTextInputTitle = 2024;
constexpr int kTextCancelQuestion = 2200;
constexpr int kTextCancelTitle = 2201;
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
constexpr int kTextHeaderValue = 2520;
constexpr int kTextTablesMissing = 2525;
constexpr int kTextPasscodeForm = 2526;
constexpr int kTextNotRecovered = 2527;
constexpr int kTextBinaryValue = 2528;
constexpr int kShownValueLength = 24;

// A stored value as a refusal shows it: text in quotes, cut short when long.
QString ShownValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return GetLangText(kTextBinaryValue);
    QString text = value.toString();
    if (text.size() > kShownValueLength)
        text = text.left(kShownValueLength) + QStringLiteral("...");
    if (value.typeId() == QMetaType::QString)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return text;
}

constexpr int kCurrentLayoutVersion = 305;

// The numeric value of a stored value: a number as it is, a real without its fraction; a
// text by its leading number (blanks before it allowed, digits after a sign), 0 when it
// starts with none. A value beyond kNumericLimit either way gives the limit: nothing
// overflows in the conversion or in the arithmetic after it, and every range a caller
// checks lies far inside.
constexpr qint64 kNumericLimit = 1'000'000'000'000'000;

qint64 NumericValue(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return 0;
    const auto clamp = [](qint64 number) { return std::clamp(number, -kNumericLimit, kNumericLimit); };
    switch (value.typeId()) {
    case QMetaType::QString:
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
        return clamp(value.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return qint64(std::min<quint64>(value.toULongLong(), quint64(kNumericLimit)));
    default: {
        if (!value.canConvert<double>())
            return 0;
        // Compared as a real first: a real beyond any integer is never converted.
        const double number = value.toDouble();
        if (std::isnan(number))
            return 0;
        if (number >= double(kNumericLimit))
            return kNumericLimit;
        if (number <= -double(kNumericLimit))
            return -kNumericLimit;
        return qint64(number);
    }
    }
    const QString text = value.toString().trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == QLatin1Char('-') || text[at] == QLatin1Char('+')))
        negative = text[at++] == QLatin1Char('-');
    qint64 number = 0;
    for (; at < text.size() && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9'); ++at)
        number = std::min(number * 10 + (text[at].unicode() - '0'), kNumericLimit);
    return negative ? -number : number;
}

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

QVector<ColumnDef> DbInfoColumns()
{
    using T = ColumnDef::Type;
    return {
        {QStringLiteral("system_id"), T::Byte, 0, {}, false},
        {QStringLiteral("country_id"), T::Byte, 0, {}, false},
        {QStringLiteral("country"), T::Text, 20, {}, false},
        {QStringLiteral("major"), T::Byte, 0, {}, false},
        {QStringLiteral("minor"), T::Byte, 0, {}, false},
        {QStringLiteral("date"), T::Text, 20, {}, false},
        // Holds the passcode hash: the declared size is the layout's, SQLite keeps it all.
        {QStringLiteral("passcode"), T::Text, 4, {}, false},
    };
}

}  // namespace

frmPW::frmPW(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPW"));
    // A fixed border and no title-bar buttons: only OK and Cancel close the dialog.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetLangText(gOnLine ? kTextCaptionOnLine : kTextCaptionOffLine));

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

bool frmPW::Refuse(const QString& text)
{
    m_refusal = text;
    return false;
}

bool frmPW::PrepareOffLine()
{
    m_prepared = false;
    m_storedPasscode.clear();
    m_fromFileInfo = false;
    m_refusal.clear();

    // A save cut short leaves a hot journal, which a read-only connection can't play back:
    // the file is first brought back to its last committed state.
    if (!RecoverInterruptedSave(gDbPath))
        return Refuse(GetLangText(kTextNotRecovered));

    // Stands for the repair of the file: a file that is not a database, or whose integrity
    // check finds damage, is refused. Read only: nothing is written before the passcode.
    Database db;
    if (!db.Open(gDbPath, true))
        return Refuse(GetLangText(kTextUnreadable));
    const QVariant check = db.Scalar(QStringLiteral("PRAGMA integrity_check"));
    if (!check.isValid() || check.toString() != QStringLiteral("ok"))
        return Refuse(GetLangText(kTextUnreadable));
    if (!ReadHeader(db))
        return false;
    m_prepared = true;
    return true;
}

bool frmPW::ReadOldHeader(Database& db, HeaderValues* header)
{
    Recordset rs = db.OpenQuery(QStringLiteral("SELECT * FROM file_info"));
    if (!rs.IsOpen())
        return false;
    const int use = rs.FieldIndex(QStringLiteral("use"));
    if (use < 0)
        return false;
    // The header is the row whose `use` is true (1, or -1 as earlier releases wrote it).
    if (!rs.FindFirst([use](const Recordset& r) { return NumericValue(r.Value(use)) != 0; }))
        return false;

    const auto trimmed = [](const QVariant& v) {
        return v.isValid() ? QVariant(v.toString().trimmed()) : QVariant();
    };
    HeaderValues& h = *header;
    const QVariant kind = rs.Value(8);
    if (kind.isValid()) {
        const qint64 k = NumericValue(kind);
        h[0] = (k >= 30 && k <= 33) ? 30 : 34;
    }
    // As stored: ReadHeader checks them, the version texts by their numeric value.
    h[1] = rs.Value(4);
    h[2] = trimmed(rs.Value(5));
    h[3] = rs.Value(1);
    h[4] = rs.Value(2);
    h[5] = trimmed(rs.Value(3));
    h[6] = trimmed(rs.Value(9));
    return true;
}

bool frmPW::ReadHeader(Database& db)
{
    const auto unreadable = [this] { return Refuse(GetLangText(kTextUnreadable)); };
    HeaderValues header;
    if (db.TableNames().contains(QStringLiteral("file_info"))) {
        // An older file: its header is converted after OK. A file that holds both headers
        // is not one this program wrote; it is refused rather than guessed at.
        if (db.TableExists(QStringLiteral("db_info")))
            return unreadable();
        if (!ReadOldHeader(db, &header))
            return unreadable();
        m_fromFileInfo = true;
        m_oldHeader = header;
    } else {
        Recordset rs = FirstRow(db, QStringLiteral("SELECT * FROM db_info"));
        if (!rs.IsOpen() || rs.IsEmpty())
            return unreadable();
        for (int i = 0; i < int(header.size()); ++i)
            header[i] = rs.Value(i);
    }

    // Every value is checked before anything is computed from it; one out of its range
    // refuses the file, naming the field and showing the value as stored. The version of
    // an older header is text, read by its numeric value.
    struct Field {
        HeaderField field;
        int column;
        int fallback;
        int* value;
    };
    int major = 0;
    int minor = 0;
    for (const Field& f : {Field{HeaderField::SystemKind, 0, 30, &m_fileKind},
                           Field{HeaderField::Country, 1, 1, &m_fileCountry},
                           Field{HeaderField::Major, 3, 0, &major},
                           Field{HeaderField::Minor, 4, 0, &minor}}) {
        const QVariant& stored = header[f.column];
        const bool versionText = m_fromFileInfo && f.column >= 3 && stored.isValid();
        const std::optional<int> number =
            HeaderNumber(versionText ? QVariant(NumericValue(stored)) : stored, f.field, f.fallback);
        if (!number)
            return Refuse(GetLangText(kTextHeaderValue) + QLatin1Char('\n') +
                          GetLangText(HeaderFieldText(f.field)) + QStringLiteral(" = ") +
                          ShownValue(stored));
        *f.value = *number;
        // The header made from file_info after OK holds the numbers.
        if (m_fromFileInfo && f.column != 0 && stored.isValid())
            m_oldHeader[f.column] = *number;
    }
    m_fileVersion = 100 * major + minor;

    // The tables every customer file holds: a file of headers alone is no customer file.
    QStringList missing;
    for (const QString& table : RequiredCustomerTables()) {
        if (!db.TableExists(table))
            missing << table;
    }
    if (!missing.isEmpty())
        return Refuse(GetLangText(kTextTablesMissing) + QLatin1Char('\n') +
                      missing.join(QStringLiteral(", ")));

    m_storedPasscode = header[6].isValid() ? header[6].toString().trimmed() : QString();
    // A stored passcode that could never be checked, or would take long to check, is
    // refused here, before any key is derived.
    if (!IsUsableStoredPasscode(m_storedPasscode))
        return Refuse(GetLangText(kTextPasscodeForm));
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

bool frmPW::TakeFile(const QString& entered, bool adopt)
{
    Database db;
    if (!db.Open(gDbPath))
        return false;

    const bool rehash = !m_fromFileInfo && !m_storedPasscode.isEmpty() &&
                        !IsPasscodeHash(m_storedPasscode);
    if (m_fromFileInfo || rehash) {
        if (!db.BeginTransaction())
            return false;
        bool ok = true;
        if (m_fromFileInfo) {
            HeaderValues row = m_oldHeader;
            if (row[6].isValid())
                row[6] = HashPasscode(entered);
            ok = db.CreateTable(QStringLiteral("db_info"), DbInfoColumns()) &&
                 db.Execute(QStringLiteral("INSERT INTO db_info (system_id, country_id, country, "
                                           "major, minor, \"date\", passcode) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            {row[0], row[1], row[2], row[3], row[4], row[5], row[6]}) &&
                 db.DropTable(QStringLiteral("file_info"));
        } else {
            // A clear passcode of an earlier release is stored as its hash from now on.
            Recordset rs = FirstRow(db, QStringLiteral("SELECT * FROM db_info"));
            ok = rs.IsOpen() && !rs.IsEmpty() && rs.Edit() &&
                 rs.SetValue(6, HashPasscode(entered)) && rs.Update();
        }
        if (!ok || !db.Commit()) {
            db.Rollback();
            return false;
        }
        if (m_fromFileInfo)
            m_fromFileInfo = false;
        m_storedPasscode = HashPasscode(entered);
    }

    gCustomerDb = std::move(db);
    if (!adopt)
        return true;
    gCountryId = static_cast<std::uint8_t>(m_fileCountry);
    gSystemKind = static_cast<std::uint8_t>(m_fileKind);
    gDbVersion = static_cast<std::int16_t>(m_fileVersion);
    return true;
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
        Recordset stations = FirstRow(gCustomerDb, QStringLiteral("SELECT * FROM \"8455\""));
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
    const QString entered = txtPassword->text().trimmed();
    if (!VerifyPasscode(m_storedPasscode, entered)) {
        LangMessageBox(QMessageBox::Critical, kTextWrongPasscode, kTextInputTitle,
                       QMessageBox::Ok, this);
        txtPassword->clear();
        activateWindow();
        txtPassword->setFocus();
        return;
    }
    hide();
    if (m_transfer) {
        TransferOk(entered);
        return;
    }
    QWidget* owner = parentWidget();

    if (m_fileKind < 30 || m_fileKind > 37) {
        LangMessageBox(QMessageBox::Critical, kTextOtherModel, kTextOtherModelTitle,
                       QMessageBox::Ok, owner);
        Finish(QDialog::Rejected);
        return;
    }
    if (!TakeFile(entered)) {
        LangMessageBox(QMessageBox::Critical, kTextUnreadable, kTextFileTitle, QMessageBox::Ok,
                       owner);
        Finish(QDialog::Rejected);
        return;
    }
    ReadOptionFlags();

    if (gDbVersion < kCurrentLayoutVersion) {
        const QString question = GetLangText(kTextOldVersion) + QLatin1Char('\n') +
                                 GetLangText(kTextConvertQuestion);
        if (ShowMessageBox(QMessageBox::Question, question, kProgramTitle,
                           QMessageBox::Yes | QMessageBox::No, owner) == QMessageBox::Yes)
            ShowUpgradeDialog(owner);
    }
    if (m_fileVersion < gDbVersion) {
        if (!ConvertDatabaseVersion(static_cast<std::int16_t>(m_fileVersion), gDbVersion)) {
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
    if (LangMessageBox(QMessageBox::Question, kTextCancelQuestion, kTextCancelTitle,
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

void frmPW::TransferOk(const QString& entered)
{
    QWidget* owner = parentWidget();
    Finish(QDialog::Accepted);

    // The file against the linked system: country, model class, data version.
    const auto small = [](int kind) { return kind >= 30 && kind <= 33; };
    const auto large = [](int kind) { return kind >= 34 && kind <= 37; };
    QString problem;
    int title = 0;
    if (gCountryId != m_fileCountry) {
        problem = GetLangText(kTextOtherCountry);
        title = kTextOtherCountryTitle;
    } else if ((small(gSystemKind) && !small(m_fileKind)) || (large(gSystemKind) && !large(m_fileKind))) {
        problem = GetLangText(kTextOtherModel);
        title = kTextOtherModelTitle;
    } else if (m_fileVersion > gDbVersion) {
        problem = GetLangText(kTextNewerFile) + QLatin1Char('\n') + GetLangText(kTextNotTransferable);
        title = kTextNewerFileTitle;
    }
    if (!problem.isEmpty()) {
        ShowMessageBox(QMessageBox::Critical, problem, GetLangText(title), QMessageBox::Ok, owner);
        AbandonTransfer();
        return;
    }

    // The file becomes the current database; the module state keeps the system's values.
    if (!TakeFile(entered, false)) {
        LangMessageBox(QMessageBox::Critical, kTextUnreadable, kTextFileTitle, QMessageBox::Ok, owner);
        AbandonTransfer();
        return;
    }
    if (m_fileVersion < gDbVersion) {
        // A file that can't be brought to the system's version is not transferred.
        if (!ConvertDatabaseVersion(static_cast<std::int16_t>(m_fileVersion), gDbVersion)) {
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
