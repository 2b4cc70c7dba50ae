/*
 * Restricts how message boxes can be answered, centres windows, keeps the dialog registry's
 * pointer and open flag in step, and asks for text or a save decision. SetAnswerKeys is the entry
 * for box keys: it either gives Escape an answer or hands the box to AnswerOnlyByButtons, whose
 * event filter swallows the ways out. Both read the box's standard buttons, so those must be set
 * before the call.
 */
#include "core/DialogSupport.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace tlm {

namespace {

// Keeps a Yes/No box up on Escape and on a close of its window. A key typed into one of its
// buttons reaches the box on its way up, so the box's own filter sees it there too.
class ButtonsOnlyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
                event->accept();
                return true;
            }
            break;
        case QEvent::Close:
            // A button's answer closes the box without this event reaching here.
            event->ignore();
            return true;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void AnswerOnlyByButtons(QMessageBox& box)
{
    const auto buttons = box.standardButtons();
    if (buttons != (QMessageBox::Yes | QMessageBox::No))
        return;
    // The box owns the filter as its child, so the filter goes when the box does.
    box.installEventFilter(new ButtonsOnlyFilter(&box));
}

void SetAnswerKeys(QMessageBox& box, QMessageBox::StandardButton defaultButton)
{
    if (defaultButton != QMessageBox::NoButton && box.button(defaultButton))
        box.setDefaultButton(defaultButton);
    // This case must return before the filter is installed, since the filter would swallow Escape
    // before the box could turn it into No.
    if (defaultButton == QMessageBox::No && box.standardButtons() == (QMessageBox::Yes | QMessageBox::No)) {
        box.setEscapeButton(QMessageBox::No);
        return;
    }
    AnswerOnlyByButtons(box);
}

bool AskToSaveChanges(UnsavedKind kind, QWidget* parent)
{
    constexpr int kTextChanged = 2010;
    constexpr int kTextNotSent = 2041;
    constexpr int kTextTitle = 2011;
    return LangMessageBox(QMessageBox::Question, kind == UnsavedKind::NotSent ? kTextNotSent : kTextChanged,
                          kTextTitle, QMessageBox::Yes | QMessageBox::No, parent)
        == QMessageBox::Yes;
}

void CentreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The area's own origin is added because it need not be 0: with left 1920, width 1920 and a
    // window 800 wide, x is 1920 + 560 = 2480. The window's current size is used, so a later
    // resize leaves it off centre.
    window->move(area.left() + (area.width() - window->width()) / 2,
                 area.top() + (area.height() - window->height()) / 2);
}

void RegisterDialog(int slot, QWidget* dialog)
{
    if (slot < 0 || slot >= kDialogSlots)
        return;
    gDialogs[slot] = dialog;
    gDialogOpen[slot] = true;
}

void UnregisterDialog(int slot, const QWidget* dialog)
{
    if (slot < 0 || slot >= kDialogSlots)
        return;
    // A slot since taken by another dialog is left alone, so closing the older one late can't
    // unregister the newer. A pointer already null still gets its open flag cleared.
    if (gDialogs[slot] == dialog || gDialogs[slot].isNull()) {
        gDialogs[slot] = nullptr;
        gDialogOpen[slot] = false;
    }
}

QString InputBox(const QString& prompt, const QString& title, QWidget* parent)
{
    if (gInputBoxHook)
        return gInputBoxHook(prompt, title);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, QString(), &ok);
    // An empty text confirmed with OK looks the same to the caller as Cancel.
    return ok ? text : QString();
}

}  // namespace tlm
