#include "app/frmStart.h"
#include "core/DialogSupport.h"

#include "app/FontConfigWarmUp.h"
#include "app/SessionBusAhead.h"
#include "app/ToolbarPictures.h"
#include "app/frmAbout.h"
#include "app/mdiOmbri.h"
#include "core/DbInfo.h"
#include "core/ReferenceDatabases.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "platform/LegacyText.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tlm {

namespace {

constexpr int kPictureWidth = 480;
constexpr int kPictureHeight = 230;

// The product picture of the upper area: a white field with a shaded cabinet of card
// slots on the right; the two labels sit on the left.
class ProductPicture : public QWidget {
public:
    explicit ProductPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picLogo"));
        setFixedSize(kPictureWidth, kPictureHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);

        // A soft band behind the texts.
        QLinearGradient band(0, 0, width(), 0);
        band.setColorAt(0.0, QColor(226, 234, 246));
        band.setColorAt(0.7, QColor(255, 255, 255));
        p.fillRect(QRect(0, 118, width(), 70), band);

        // The cabinet.
        const QRectF cabinet(318, 24, 134, 182);
        QLinearGradient body(cabinet.topLeft(), cabinet.topRight());
        body.setColorAt(0.0, QColor(92, 104, 124));
        body.setColorAt(0.5, QColor(150, 162, 182));
        body.setColorAt(1.0, QColor(78, 88, 106));
        QPainterPath outline;
        outline.addRoundedRect(cabinet, 8, 8);
        p.fillPath(outline, body);
        p.setPen(QPen(QColor(52, 60, 74), 1.5));
        p.drawPath(outline);

        // Card slots with their status lamps.
        const int slotCount = 6;
        const qreal slotWidth = (cabinet.width() - 24) / slotCount;
        for (int i = 0; i < slotCount; ++i) {
            const QRectF slot(cabinet.left() + 12 + i * slotWidth + 2, cabinet.top() + 16,
                              slotWidth - 4, cabinet.height() - 48);
            p.fillRect(slot, QColor(40, 46, 58));
            p.setBrush(i % 2 == 0 ? QColor(96, 220, 120) : QColor(250, 190, 70));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(slot.center().x(), slot.top() + 8), 2.5, 2.5);
        }
        p.fillRect(QRectF(cabinet.left() + 12, cabinet.bottom() - 24, cabinet.width() - 24, 10),
                   QColor(200, 206, 216));
    }
};

// Adds text for the start settings' value name to the values to write, unless stored (as
// read) is that text already.
void WriteBackSetting(QList<RegValue>& writes, const QString& name, const QString& stored, const QString& text)
{
    if (stored != text)
        writes.append({SettingsKey(kSectionFormDef), name, text});
}

// The label's text in colour: through its palette, which a label draws its text with (a
// style sheet would do the same through a style of its own, made for the label at a cost).
void SetTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

ModeSwitch ParseModeSwitch(const QString& commandLine)
{
    static const QString kSwitch = QStringLiteral("/mode:");
    ModeSwitch result;
    const int at = commandLine.indexOf(kSwitch, 0, Qt::CaseSensitive);
    if (at < 0)
        return result;
    result.present = true;
    const int next = at + kSwitch.size();
    const QChar ch = next < commandLine.size() ? commandLine.at(next) : QChar();
    result.mode = (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) ? ADMIN : SUPER;
    return result;
}

QString ProgramCommandLine()
{
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}

frmStart::frmStart(const QString& commandLine, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(kProgramTitle);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* picture = new ProductPicture(this);
    outer->addWidget(picture);

    Label1[1] = new QLabel(QStringLiteral("Tarrowline K70"), picture);
    Label1[1]->setObjectName(QStringLiteral("Label1_1"));
    QFont modelFont = font();
    modelFont.setPointSize(24);
    modelFont.setBold(true);
    Label1[1]->setFont(modelFont);
    SetTextColour(Label1[1], QColor(0x1d, 0x35, 0x57));
    Label1[1]->setGeometry(24, 118, 290, 42);

    // The newest data version the program makes files in, and the date of this release: its
    // text is set last (below), by when the read ahead has it.
    Label1[0] = new QLabel(picture);
    Label1[0]->setObjectName(QStringLiteral("Label1_0"));
    QFont versionFont = font();
    versionFont.setPointSize(14);
    Label1[0]->setFont(versionFont);
    SetTextColour(Label1[0], QColor(0x34, 0x49, 0x5e));
    Label1[0]->setGeometry(26, 158, 290, 28);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("fraBar"));
    bar->setAutoFillBackground(true);
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, QColor(212, 208, 200));
    bar->setPalette(barPal);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 10, 12, 10);

    auto* modeLabel = new QLabel(QStringLiteral("User Mode"), bar);
    modeLabel->setObjectName(QStringLiteral("lblUserMode"));
    row->addWidget(modeLabel);

    cboUser = new QComboBox(bar);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->addItems({QStringLiteral("SUPER"), QStringLiteral("ADMIN")});
    cboUser->setMinimumWidth(110);
    row->addWidget(cboUser);
    row->addStretch(1);

    cmdButtons[0] = new QPushButton(QStringLiteral("OK"), bar);
    cmdButtons[0]->setObjectName(QStringLiteral("cmdButtons_0"));
    cmdButtons[0]->setDefault(true);
    cmdButtons[1] = new QPushButton(QStringLiteral("Cancel"), bar);
    cmdButtons[1]->setObjectName(QStringLiteral("cmdButtons_1"));
    row->addWidget(cmdButtons[0]);
    row->addWidget(cmdButtons[1]);
    outer->addWidget(bar);

    connect(cmdButtons[0], &QPushButton::clicked, this, [this] { cmdButtons_Click(0); });
    connect(cmdButtons[1], &QPushButton::clicked, this, [this] { cmdButtons_Click(1); });

    tmrWait = new QTimer(this);
    tmrWait->setObjectName(QStringLiteral("tmrWait"));
    tmrWait->setInterval(1000);
    connect(tmrWait, &QTimer::timeout, this, &frmStart::tmrWait_Timer);

    setFixedSize(kPictureWidth, kPictureHeight + bar->sizeHint().height());

    // Load.
    CenterOnScreen();
    const ModeSwitch mode =
        ParseModeSwitch(commandLine.isNull() ? ProgramCommandLine() : commandLine);
    if (mode.present) {
        gUserMode = mode.mode;
        tmrWait->start();
    } else {
        const QString stored =
            GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("USER_MODE"));
        if (stored.isEmpty()) {
            gUserMode = SUPER;
        } else {
            const double number = ReadLeadingNumber(stored);
            gUserMode = static_cast<std::uint8_t>(std::clamp(std::round(number), 0.0, 255.0));
        }
    }
    // A stored mode without a list entry leaves the list without a selection.
    cboUser->setCurrentIndex(gUserMode < cboUser->count() ? gUserMode : -1);

    const QString country =
        GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue);
    if (country == QStringLiteral("USA"))
        Label1[1]->setText(QStringLiteral("ZorvK70 R2"));

    Label1[0]->setText(ProgramVersionText());
}

frmStart::~frmStart() = default;

void frmStart::KeepMainWindowBuiltAhead(std::unique_ptr<mdiOmbri> window)
{
    m_mainAhead = std::move(window);
}

void frmStart::CenterOnScreen()
{
    CentreOnScreen(this);
}

void frmStart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activate: the focus on the user mode list, so the arrows pick a mode, and Enter
    // confirms through OK, the default button. On OK itself the arrows would walk on to
    // Cancel, where Enter ends the program.
    cboUser->setFocus(Qt::OtherFocusReason);
}

void frmStart::cmdButtons_Click(int index)
{
    if (index == 0)
        accept();
    else
        reject();
}

void frmStart::tmrWait_Timer()
{
    tmrWait->stop();
    accept();
}

void frmStart::accept()
{
    tmrWait->stop();
    ConfirmStart();
}

void frmStart::reject()
{
    tmrWait->stop();
    CancelStart();
}

bool frmStart::ConfirmStart()
{
    // 1. The language in use.
    const QString useLang =
        GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("USE_LANG"));
    if (useLang.isEmpty()) {
        gUseLang = 0;
    } else {
        const double number = std::round(ReadLeadingNumber(useLang));
        gUseLang = static_cast<int>(std::clamp(number, -1.0, 1000.0));
    }
    // Texts sent to the system, printed and logged use the code page of the language.
    SetLegacyCodePageForLanguage(gUseLang);

    // 2-3. Dialog registry and the fixed code tables.
    BuildDialogRegistry();
    FillCodeTables();

    // 4-6. The databases kept open for the run and the language recordset.
    QString error;
    if (!OpenRunTimeDatabases(&error)) {
        hide();
        ShowMessageBox(QMessageBox::Critical, error, kProgramTitle,
                       QMessageBox::Ok);
        QDialog::done(QDialog::Rejected);
        EndProgram(1);
        return false;
    }

    // 7. Item and default tables of the language.
    const ItemTables tables = ItemTablesForLanguage(gUseLang);
    gItemTable = tables.item;
    gDefaultTable = tables.defaults;

    // 8-9. Settings written back. A value that already stands as it would be written is
    // left: writing a settings file makes it durable, which costs the start milliseconds.
    // Both in one write of the file (a first start writes both).
    QList<RegValue> writes;
    WriteBackSetting(writes, QStringLiteral("USE_LANG"), useLang, QString::number(gUseLang));
    const int selected = cboUser->currentIndex();
    gUserMode = static_cast<std::uint8_t>(selected < 0 ? 0 : selected);
    WriteBackSetting(writes, QStringLiteral("USER_MODE"),
                     GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef),
                                  QStringLiteral("USER_MODE")),
                     QString::number(gUserMode));
    SaveRegStrings(RegRoot::LocalMachine, writes);

    // 10. Hand over to the main window (shown first, so that the program never runs
    // without a window).
    mdiOmbri* main = m_mainAhead.release();
    if (main)
        main->Open();
    else
        main = new mdiOmbri();
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    QDialog::done(QDialog::Accepted);
    return true;
}

void frmStart::CancelStart()
{
    // Nothing is open yet and nothing has been written.
    QDialog::done(QDialog::Rejected);
    EndProgram(0);
}

bool Main(const QString& lockPath)
{
    // The session bus connects while the instance lock is taken and the settings read: the
    // first widget of the start dialog would wait for it otherwise. Qt's font database,
    // which the first text to measure waits for, starts filling before the lock too: taking
    // the lock writes a file.
    ConnectSessionBusAhead();
    FillFontDatabaseAhead();
    const QString path = lockPath.isEmpty() ? InstanceLockPath() : lockPath;
    if (!AcquireInstanceLock(path)) {
        const QString text = QStringLiteral("Duplication OMBRI...");
        ShowMessageBox(QMessageBox::Information, text, text, QMessageBox::Ok);
        return false;
    }
    // The installed databases open and the language texts are read while the start dialog
    // is made and shown; confirming it takes them. The main window's pictures are decoded
    // meanwhile too.
    ReadRunTimeDatabasesAhead();
    ReadPicturesAhead();
    LoadStartSettings();
    // The main window's widgets are made while the font database fills, which the start
    // dialog waits for; confirming the dialog opens them.
    std::unique_ptr<mdiOmbri> mainAhead = mdiOmbri::BuildAhead();
    auto* dialog = new frmStart();
    // The platform windows of the two are made while the application has no icon, which is
    // then given to both at once. A window made while the application has its icon takes
    // it twice (as its platform window is made, and again as the window's own icon), each
    // time the pictures of every size converted and sent to the display: some ten
    // milliseconds a window.
    {
        const QIcon icon = QApplication::windowIcon();
        QApplication::setWindowIcon(QIcon());
        (void)mainAhead->winId();
        (void)dialog->winId();
        QApplication::setWindowIcon(icon);
    }
    dialog->KeepMainWindowBuiltAhead(std::move(mainAhead));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return true;
}

}  // namespace tlm
