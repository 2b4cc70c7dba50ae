#include "app/frmNewPW.h"
#include "core/DialogSupport.h"

#include "app/MmcTree.h"
#include "app/frmUpgrade.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/DefaultRows.h"
#include "core/MainState.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <filesystem>
#include <system_error>
#include <utility>

namespace tlm {

namespace {

constexpr int kTextCaption = 350;
constexpr int kTextCountry = 351;
constexpr int kTextSystem = 352;
constexpr int kTextPasscode = 353;
constexpr int kTextConfirm = 354;
constexpr int kTextOk = 355;
constexpr int kTextCancel = 356;
constexpr int kTextMismatch = 2204;
constexpr int kTextNoPasscode = 2730;
constexpr int kTextInputError = 2024;
constexpr int kTextLatestVersion = 2396;
constexpr int kTextCancelDownload = 2205;
constexpr int kTextCancelNewFile = 2206;
constexpr int kTextCancelTitle = 2201;
constexpr int kTextNotMade = 2418;

constexpr int kCountryMmc = 812;
constexpr int kLastCountryId = 46;
constexpr int kPasscodeLength = 4;
constexpr std::int16_t kLayoutVersion = 200;    // layout of the older template
constexpr std::int16_t kCurrentVersion = 305;   // layout of the current template

// Device codes of table 724.
constexpr int kNoDevice = 255;
constexpr int kReservedDevice = 104;
constexpr int kInternalMoh = 107;
constexpr int kInternalModem = 108;
constexpr int kFreePortType = 200;   // a port group type from here up gives no device
constexpr int kLastReservedId = 150;
constexpr int kLastPortNo = 32767;   // port_no is a 16-bit number


bool IsSmallModel(std::uint8_t systemKind)
{
    return systemKind >= 30 && systemKind <= 33;
}

QString Trimmed(const QVariant& value)
{
    return value.isValid() ? value.toString().trimmed() : QString();
}

struct PlanRow {
    int port = 0;
    int device = kNoDevice;
};

}  // namespace

void ShowNewDatabaseDialog(QWidget* parent)
{
    QPointer<frmNewPW> dialog = new frmNewPW(parent);
    dialog->exec();
    delete dialog.data();
}

// ---- Model names ---------------------------------------------------------------------------

QStringList frmNewPW::ModelNames(const QString& country)
{
    if (country.trimmed() == QStringLiteral("USA"))
        return {QStringLiteral("ZorvK70M R2"), QStringLiteral("ZorvK70L R2")};
    return {QStringLiteral("Tarrowline K70M"), QStringLiteral("Tarrowline K70L")};
}

// ---- First numbering plan --------------------------------------------------------------------

bool frmNewPW::InitialDialNumberPlan()
{
    if (!gCustomerDb.IsOpen() || !gSheetInfoDb.IsOpen())
        return false;
    const bool small = IsSmallModel(gSystemKind);
    const int family = small ? 7 : 8;
    const int reservedOffset = small ? 742 : 1622;
    const int mohPort = small ? 200 : 600;

    gSql = QStringLiteral("SELECT * FROM port_info WHERE (syskind = %1 and cabinet >= 200)")
               .arg(family);
    Recordset groups = gSheetInfoDb.OpenQuery(gSql);
    gSql = QStringLiteral("SELECT * FROM item_info WHERE mmc_no = 724");
    Recordset reserved = gSheetInfoDb.OpenQuery(gSql);
    if (!groups.IsOpen() || !reserved.IsOpen())
        return false;

    QVector<PlanRow> rows;
    // Port groups: only the country and the data version decide; port_info carries the
    // group's name where other tables carry the system mask.
    const QString anySystem(60, QLatin1Char('1'));
    for (groups.MoveFirst(); !groups.Eof(); groups.MoveNext()) {
        if (groups.IsNull(QStringLiteral("country")) || groups.IsNull(QStringLiteral("Version")))
            continue;
        if (!IsRowApplicable(Trimmed(groups.Value(QStringLiteral("country"))), anySystem,
                             Trimmed(groups.Value(QStringLiteral("Version")))))
            continue;
        const auto type = NumberAt(groups, 3);
        const auto start = NumberAt(groups, 4);
        const auto end = NumberAt(groups, 5);
        if (!type || !start || !end || *type < 0 || *type == kReservedDevice)
            continue;
        if (*start < 0 || *end > kLastPortNo)
            continue;
        const int device = *type >= kFreePortType ? kNoDevice : int(*type);
        for (qint64 port = *start; port <= *end; ++port)
            rows.push_back({int(port), device});
    }

    // Reserved ports that carry a name for this data.
    for (reserved.MoveFirst(); !reserved.Eof(); reserved.MoveNext()) {
        const auto id = NumberAt(reserved, 1);
        if (!id || *id < 0 || *id > kLastReservedId)
            continue;
        if (reserved.IsNull(QStringLiteral("country")) || reserved.IsNull(QStringLiteral("System")) ||
            reserved.IsNull(QStringLiteral("Version")))
            continue;
        if (!IsRowApplicable(Trimmed(reserved.Value(QStringLiteral("country"))),
                             Trimmed(reserved.Value(QStringLiteral("System"))),
                             Trimmed(reserved.Value(QStringLiteral("Version")))))
            continue;
        rows.push_back({int(*id) + reservedOffset, kReservedDevice});
    }

    if (!gCustomerDb.BeginTransaction())
        return false;
    const QString insert = QStringLiteral(
        "INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, ?, ?, ?)");
    const QString empty(QLatin1String(""));
    bool ok = true;
    for (const PlanRow& row : std::as_const(rows)) {
        if (!gCustomerDb.Execute(insert, {row.port, row.device, empty, empty})) {
            ok = false;
            break;
        }
    }
    // The internal music-on-hold and modem ports, whatever their group gave them: the
    // first row of each port (a port without a row is passed over).
    const QString setDevice = QStringLiteral(
        "UPDATE \"724\" SET device = ? WHERE rowid = "
        "(SELECT rowid FROM \"724\" WHERE port_no = ? ORDER BY rowid LIMIT 1)");
    ok = ok && gCustomerDb.Execute(setDevice, {kInternalMoh, mohPort});
    ok = ok && gCustomerDb.Execute(setDevice, {kInternalModem, mohPort + 1});
    if (!ok) {
        gCustomerDb.Rollback();
        return false;
    }
    return gCustomerDb.Commit();
}

// ---- The dialog ----------------------------------------------------------------------------

frmNewPW::frmNewPW(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewPW"));
    // A fixed border and no title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(GetLangText(kTextCaption));

    const std::array<int, 4> labelTags = {kTextCountry, kTextSystem, kTextPasscode, kTextConfirm};
    for (int i = 0; i < 4; ++i) {
        lblLabels[i] = new QLabel(this);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels_%1").arg(i));
        SetLangTag(lblLabels[i], labelTags[i]);
    }
    cboCountry = new QComboBox(this);
    cboCountry->setObjectName(QStringLiteral("cboCountry"));
    cboSystem = new QComboBox(this);
    cboSystem->setObjectName(QStringLiteral("cboSystem"));
    for (QComboBox* combo : {cboCountry, cboSystem}) {
        combo->setEditable(false);
        combo->setMinimumWidth(180);
    }

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    for (QLineEdit* edit : {txtPassword, txtConfirm}) {
        edit->setMaxLength(kPasscodeLength);
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }

    cmdOk = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetLangTag(cmdOk, kTextOk);
    cmdCancel = new QPushButton(this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetLangTag(cmdCancel, kTextCancel);
    // Enter belongs to the text boxes (next box, then OK), not to a default button.
    for (QPushButton* button : {cmdOk, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* grid = new QGridLayout;
    grid->addWidget(lblLabels[0], 0, 0);
    grid->addWidget(cboCountry, 0, 1);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(cboSystem, 1, 1);
    grid->addWidget(lblLabels[2], 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(lblLabels[3], 3, 0);
    grid->addWidget(txtConfirm, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(8);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    LocalizeForm(this);

    connect(cboCountry, &QComboBox::currentIndexChanged, this, [this] { cboCountry_Click(); });
    connect(txtPassword, &QLineEdit::returnPressed, this, [this] { txtConfirm->setFocus(); });
    connect(txtConfirm, &QLineEdit::returnPressed, this, [this] { cmdOk_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    gDialogs[DialogSlot::frmNewPW] = this;

    gSql = QStringLiteral("SELECT * FROM %1 WHERE mmc_no = %2")
               .arg(Database::QuoteIdentifier(gItemTable))
               .arg(kCountryMmc);
    m_countryRs = gSheetInfoDb.OpenQuery(gSql);
    LoadCountries();
}

frmNewPW::~frmNewPW()
{
    m_countryRs.Close();
    UnregisterDialog(DialogSlot::frmNewPW, this);
}

void frmNewPW::LoadCountries()
{
    const QSignalBlocker block(cboCountry);
    cboCountry->clear();
    if (gOnLine) {
        // The linked system's country and model, not to be changed.
        cboCountry->addItem(GetTextById(m_countryRs, gCountryId));
        cboCountry->setCurrentIndex(0);
        cboCountry_Click();
        cboSystem->setCurrentIndex(IsSmallModel(gSystemKind) ? 0 : 1);
        cboCountry->setEnabled(false);
        cboSystem->setEnabled(false);
        return;
    }
    QStringList names;
    for (int id = 0; id <= kLastCountryId; ++id) {
        const QString name = GetTextById(m_countryRs, id);
        if (!name.isEmpty())
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    cboCountry->addItems(names);
    if (!names.isEmpty())
        cboCountry->setCurrentIndex(0);
    cboCountry_Click();
}

void frmNewPW::cboCountry_Click()
{
    cboSystem->clear();
    if (cboCountry->currentIndex() < 0)
        return;
    cboSystem->addItems(ModelNames(cboCountry->currentText()));
    cboSystem->setCurrentIndex(0);
}

void frmNewPW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    // Activate.
    txtPassword->setFocus();
    RegisterDialog(DialogSlot::frmNewPW, this);
}

void frmNewPW::closeEvent(QCloseEvent* event)
{
    event->ignore();
    cmdCancel_Click();
}

void frmNewPW::reject()
{
    cmdCancel_Click();
}

void frmNewPW::cmdCancel_Click()
{
    // On-line the new file is made for a download: the question names the download.
    if (LangMessageBox(QMessageBox::Question, gOnLine ? kTextCancelDownload : kTextCancelNewFile, kTextCancelTitle,
                       QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // On-line the download into a new file is given up: no transfer mode is left behind.
    if (gOnLine)
        gTransferMode = 0;
    done(QDialog::Rejected);
}

void frmNewPW::cmdOk_Click()
{
    if (txtPassword->text().isEmpty()) {
        LangMessageBox(QMessageBox::Critical, kTextNoPasscode, kTextInputError, QMessageBox::Ok,
                       this);
        txtPassword->setFocus();
        return;
    }
    const QString passcode = txtPassword->text().trimmed();
    if (txtConfirm->text().trimmed() != passcode) {
        LangMessageBox(QMessageBox::Critical, kTextMismatch, kTextInputError, QMessageBox::Ok,
                       this);
        txtConfirm->clear();
        txtConfirm->setFocus();
        return;
    }
    hide();

    const QString country = cboCountry->currentText().trimmed();
    gCountryId = static_cast<std::uint8_t>(GetIdByText(m_countryRs, country));
    gUpgradeGoOn = true;

    if (!gOnLine) {
        gOption5 = false;
        gOption33 = true;
        gWbsType = gCountryId == 0 ? 1 : 0;
        gDbVersion = kLayoutVersion;
        // The latest version is the newest the version choice lists.
        const std::int16_t latest = LatestDataVersion();
        if (ShowMessageBox(QMessageBox::Question, GetLangText(kTextLatestVersion).arg(FormatVersion(latest)),
                           kProgramTitle, QMessageBox::Yes | QMessageBox::No, parentWidget()) == QMessageBox::Yes)
            gDbVersion = latest;
        else
            ShowUpgradeDialog(parentWidget());
        gSystemKind = static_cast<std::uint8_t>(30 + 4 * std::max(0, cboSystem->currentIndex()));
    }

    if (gUpgradeGoOn && MakeDatabaseFile(country, passcode)) {
        if (gOnLine) {
            // The download into the new file; the run ends with the work database current.
            ShowSelectItemDialog(parentWidget());
        } else {
            MakeTreeItemList(1, gTreeItems);
            RefreshMmcTree();
            SetMainState(2);
        }
    } else if (gOnLine) {
        // No file was made: the work database stays current and the transfer is over.
        gTransferMode = 0;
    }
    done(QDialog::Accepted);
}

void frmNewPW::RestorePreviousDatabase(const QString& path, bool readOnly)
{
    gCustomerDb.Close();
    if (!path.isEmpty() && QFileInfo::exists(path))
        gCustomerDb.Open(path, readOnly);
}

bool frmNewPW::MakeDatabaseFile(const QString& country, const QString& passcode)
{
    const QString previousPath = gCustomerDb.IsOpen() ? gCustomerDb.Path() : QString();
    const bool previousReadOnly = gCustomerDb.IsOpen() && gCustomerDb.IsReadOnly();
    const QFileInfo target(gDbPath);

    // Reserve a name of our own beside the target, so the final move stays on one disk.
    QString buildPath;
    {
        QTemporaryFile reserve(target.absoluteDir().filePath(
            QStringLiteral(".") + target.fileName() + QStringLiteral(".XXXXXX.tmp")));
        reserve.setAutoRemove(false);
        if (reserve.open())
            buildPath = reserve.fileName();
    }
    if (buildPath.isEmpty()) {
        LangMessageBox(QMessageBox::Critical, kTextNotMade, kTextCaption, QMessageBox::Ok,
                       parentWidget());
        return false;
    }

    // The build file and what SQLite may have made beside it; nothing of a failed build
    // stays behind. A build cut short by a kill is removed at the next open of the folder
    // (RemoveOwnLeftovers).
    const auto removeBuild = [&buildPath] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(buildPath + QLatin1String(suffix));
    };

    // The template copy tells the user itself when it fails, and leaves gCustomerDb alone.
    if (!CopyTemplateDatabase(buildPath, gDbVersion >= kCurrentVersion)) {
        removeBuild();
        return false;
    }

    bool ok = true;
    if (gDbVersion < kCurrentVersion && gDbVersion > kLayoutVersion)
        ok = ConvertDatabaseVersion(kLayoutVersion, gDbVersion);
    ok = ok && InitialDialNumberPlan();
    ok = ok && WriteDbInfoVersion();
    if (ok) {
        Recordset header = gCustomerDb.OpenTable(QStringLiteral("db_info"));
        ok = header.IsOpen() && !header.IsEmpty();
        if (ok) {
            header.MoveFirst();
            ok = header.Edit() &&
                 header.SetValue(QStringLiteral("system_id"), int(gSystemKind)) &&
                 header.SetValue(QStringLiteral("country_id"), int(gCountryId)) &&
                 header.SetValue(QStringLiteral("country"), country) &&
                 header.SetValue(QStringLiteral("passcode"), HashPasscode(passcode)) &&
                 header.Update();
        }
    }
    // The default rows that depend on the file (its ports, its country), and those of the
    // tables a conversion added. A file made for a download takes its rows from the system.
    if (ok && !gOnLine)
        ok = AddDefaultRowsOfNewFile(gCustomerDb);
    gCustomerDb.Close();

    if (ok) {
        // Only now does the new file take the place of one of the same name, with the
        // permissions and group of that file (the build file was private).
        ok = KeepFileModeOf(target.absoluteFilePath(), buildPath);
    }
    if (ok) {
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(buildPath.toStdWString()),
                                std::filesystem::path(target.absoluteFilePath().toStdWString()),
                                error);
        ok = !error && gCustomerDb.Open(target.absoluteFilePath());
    }
    if (!ok) {
        removeBuild();
        RestorePreviousDatabase(previousPath, previousReadOnly);
        LangMessageBox(QMessageBox::Critical, kTextNotMade, kTextCaption, QMessageBox::Ok,
                       parentWidget());
        return false;
    }
    return true;
}

}  // namespace tlm
