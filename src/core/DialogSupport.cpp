#include "core/DialogSupport.h"

#include "core/mduDefine.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QWidget>

namespace tlm {

void CentreOnScreen(QWidget* window)
{
    if (!window)
        return;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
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
    return ok ? text : QString();
}

}  // namespace tlm
