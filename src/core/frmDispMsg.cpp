/*
 * Shows one wait box with an animation, two lines of text, a progress bar and a Cancel button, and
 * disables the main window meanwhile. ShowWaitMessage loads the box or takes the one already up;
 * HideWaitMessage and CloseWaitBoxForMessage put it away. TheBox points to the loaded box and
 * SpareBox to a hidden one kept for the next load. Cancel interrupts nothing itself: it only sets
 * gUserCancel.
 */
#include "core/frmDispMsg.h"
#include "core/DialogSupport.h"

#include "core/MainFrame.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace tlm {

namespace {

// Sizes are kept in twips as the form was laid out; 15 twips are one pixel at 96 dpi.
constexpr int Px(int twips) { return (twips + 7) / 15; }

// The loaded box, or null when none is up. QPointer turns null when the box is destroyed, so no
// caller meets a dangling pointer.
QPointer<frmDispMsg>& TheBox()
{
    static QPointer<frmDispMsg> box;
    return box;
}

// The box last unloaded, hidden: the next load shows it again as laid out instead of
// making the window anew.
QPointer<frmDispMsg>& SpareBox()
{
    static QPointer<frmDispMsg> box;
    return box;
}

// In these two modes ShowWaitMessage and HideWaitMessage leave the box as it is.
bool BulkTransferRunning()
{
    return gTransferMode == 1 || gTransferMode == 2;
}

}  // namespace

// ---- WaitAnimation ---------------------------------------------------------------------

WaitAnimation::WaitAnimation(QWidget* parent) : QWidget(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(90);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Twelve steps of 90 ms make one turn in about 1.1 seconds.
        m_frame = (m_frame + 1) % 12;
        update();
    });
}

void WaitAnimation::Open()
{
    m_frame = 0;
    m_timer->start();
    update();
}

void WaitAnimation::Close()
{
    m_timer->stop();
    // With the timer stopped paintEvent draws nothing, so this repaint wipes the last dots.
    update();
}

bool WaitAnimation::IsPlaying() const
{
    return m_timer->isActive();
}

void WaitAnimation::paintEvent(QPaintEvent*)
{
    if (!m_timer->isActive())
        return;
    // Twelve dots on a circle, the brightest one running round.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const qreal radius = std::min(width(), height()) / 2.0 - 3.0;
    for (int i = 0; i < 12; ++i) {
        // Dot 0 sits at the top, and the others follow clockwise in steps of 30 degrees, as y
        // grows downwards.
        const qreal angle = (i * 30.0 - 90.0) * M_PI / 180.0;
        // Steps since the dot was the brightest; adding 12 keeps the result from going negative.
        // With m_frame 1, dot 3 has age 10 and alpha 75, and the oldest dot, age 11, still has 57.
        const int age = (m_frame - i + 12) % 12;
        QColor colour(30, 80, 160);
        colour.setAlpha(255 - age * 18);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius), 1.8, 1.8);
    }
}

// ---- frmDispMsg --------------------------------------------------------------------------

frmDispMsg::frmDispMsg(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmDispMsg"));
    setFixedSize(Px(5250), Px(1935));

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraMessage"));
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setGeometry(0, 0, width(), height());

    aniMessage = new WaitAnimation(frame);
    aniMessage->setObjectName(QStringLiteral("aniMessage"));
    aniMessage->setGeometry(Px(120), Px(180), Px(405), Px(465));

    lblDispMsg[0] = new QLabel(frame);
    lblDispMsg[0]->setObjectName(QStringLiteral("lblDispMsg_0"));
    lblDispMsg[0]->setWordWrap(true);
    lblDispMsg[0]->setGeometry(Px(60), Px(1080), Px(5130), Px(315));

    prgLoad = new QProgressBar(frame);
    prgLoad->setObjectName(QStringLiteral("prgLoad"));
    prgLoad->setTextVisible(false);
    prgLoad->setRange(0, 100);
    prgLoad->setValue(0);
    prgLoad->setGeometry(Px(60), Px(1410), Px(5115), Px(180));

    lblDispMsg[1] = new QLabel(frame);
    lblDispMsg[1]->setObjectName(QStringLiteral("lblDispMsg_1"));
    lblDispMsg[1]->setWordWrap(true);
    lblDispMsg[1]->setGeometry(Px(60), Px(1650), Px(4290), Px(285));

    cmdCancel = new QPushButton(frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(4410), Px(1620), Px(795), Px(315));
    connect(cmdCancel, &QPushButton::clicked, this, &frmDispMsg::cmdCancel_Click);

    // Comes last because Load works on the button and the progress bar created above.
    Load();
}

frmDispMsg::~frmDispMsg()
{
    if (TheBox() == this)
        TheBox() = nullptr;
    if (SpareBox() == this)
        SpareBox() = nullptr;
}

frmDispMsg* frmDispMsg::LoadBox()
{
    if (frmDispMsg* box = TheBox())
        return box;
    if (frmDispMsg* spare = SpareBox()) {
        // Emptied before Load, so that the box is never the spare and the loaded one at once while
        // Load handles events.
        SpareBox() = nullptr;
        spare->Load();
        return spare;
    }
    // The constructor runs Load itself, so a new box is entered in TheBox just as a reused one is.
    return new frmDispMsg();
}

void frmDispMsg::Load()
{
    // Each load starts as the box was laid out: Cancel hidden and enabled, the progress
    // bar at 0 of 100, centred, the caption of Cancel from the language table.
    cmdCancel->setVisible(false);
    cmdCancel->setEnabled(true);
    prgLoad->setRange(0, 100);
    prgLoad->setValue(0);
    CentreOnScreen(this);
    cmdCancel->setText(GetLangText(144));
    // Set before events are handled: a handler that asks for the box then gets this one instead of
    // making a second.
    TheBox() = this;
    QCoreApplication::processEvents();
}

frmDispMsg* frmDispMsg::Current()
{
    return TheBox().data();
}

// Gives the main window back when the box is closed as a window. CloseBox only hides the box, so
// its callers enable the main window themselves.
void frmDispMsg::closeEvent(QCloseEvent* event)
{
    // Unload.
    SetMainWindowEnabled(true);
    QWidget::closeEvent(event);
}

void frmDispMsg::cmdCancel_Click()
{
    gUserCancel = true;
    // One click is enough; the button stays disabled until the next Load, or the next on-line
    // ShowWaitMessage.
    cmdCancel->setEnabled(false);
}

// ---- Show and hide -----------------------------------------------------------------------

void ShowWaitMessage(const QString& firstLine, const QString& secondLine)
{
    if (BulkTransferRunning())
        return;
    frmDispMsg* box = frmDispMsg::LoadBox();
    // A box already up doesn't go through Load again, so a Cancel clicked earlier would otherwise
    // stay disabled for the new message.
    if (gOnLine)
        box->cmdCancel->setEnabled(true);
    SetMainWindowEnabled(false);
    box->prgLoad->setValue(0);
    box->lblDispMsg[0]->setText(QStringLiteral("  ") + firstLine);
    box->lblDispMsg[1]->setText(QStringLiteral("  ") + secondLine);
    box->aniMessage->Open();
    box->show();
    // Lets the box paint before the caller goes on with work that may not return to the event loop
    // for a while.
    QCoreApplication::processEvents();
}

namespace {

void CloseBox(frmDispMsg* box)
{
    box->aniMessage->Close();
    box->prgLoad->setValue(0);
    // Unloaded: the next show loads the box again.
    TheBox() = nullptr;
    box->hide();
    // At most one spare is kept. deleteLater puts off the destruction, so a box with a handler
    // still running isn't destroyed under it.
    if (SpareBox() && SpareBox() != box)
        SpareBox()->deleteLater();
    SpareBox() = box;
}

}  // namespace

void HideWaitMessage()
{
    // Done before the transfer check, so the main window is enabled even when the box stays up.
    SetMainWindowEnabled(true);
    if (BulkTransferRunning())
        return;
    if (frmDispMsg* box = frmDispMsg::Current())
        CloseBox(box);
}

// Unlike HideWaitMessage, closes the box during a bulk transfer too, and leaves the main window's
// state alone when no box is up.
void CloseWaitBoxForMessage()
{
    frmDispMsg* box = frmDispMsg::Current();
    if (!box)
        return;
    SetMainWindowEnabled(true);
    CloseBox(box);
}

}  // namespace tlm
