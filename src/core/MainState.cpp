/*
 * Moves the program between its four main states by closing what is open and then setting menus,
 * toolbar, tree pane and status panels to suit. States 1 and 3 share the branch that closes the
 * customer database; states 2 and 4 share the one that works with a file, and state 4 is the
 * online one. Sheets close first, because one that refuses ends the switch while gMainState still
 * holds the old state. Without an installed main window the globals still change and the widget
 * steps are skipped. The link's timers are switched separately, by link kind.
 */
#include "core/MainState.h"

#include "core/MainFrame.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QTreeWidget>

namespace tlm {

namespace {

using Menu = MainFrame::MenuArray;

// Menu and toolbar setters that pass over an item the window doesn't have.
void SetEnabled(MainFrame* w, Menu array, int index, bool enabled)
{
    if (QAction* action = w->MenuItem(array, index))
        action->setEnabled(enabled);
}

void SetVisible(MainFrame* w, Menu array, int index, bool visible)
{
    if (QAction* action = w->MenuItem(array, index))
        action->setVisible(visible);
}

void SetButton(MainFrame* w, int index, bool enabled)
{
    if (QAction* action = w->ToolButton(index))
        action->setEnabled(enabled);
}

// Kinds 30 to 33 give one model and every other kind the second. Country 1 picks the variant
// ending in R2, so kind 31 under country 1 takes the first return and its first text.
QString ModelName()
{
    const bool zorv = gCountryId == 1;
    if (gSystemKind >= 30 && gSystemKind <= 33)
        return zorv ? QStringLiteral("ZorvK70M R2") : QStringLiteral("Tarrowline K70M");
    return zorv ? QStringLiteral("ZorvK70L R2") : QStringLiteral("Tarrowline K70L");
}

// Panel 2 of state 4: the link kind, its settings and the version; for the modem and the
// LAN the site's name from the site book when it lists the number or address. false when
// the site book could not be read.
bool LinkPanelText(const QString& version, QString* text)
{
    switch (gLinkKind) {
    case 0:
        *text = GetLangText(6044) + QStringLiteral(" : ") + QStringLiteral("COM ") +
                QString::number(gComPort) + QStringLiteral(" - ") + QString::number(gBaudRate) +
                QStringLiteral(".8.None.1") + QStringLiteral(" (") + version + QStringLiteral(")");
        return true;
    case 1:
    case 2: {
        // The site book numbers its kinds the other way round: link kind 1, the modem, is kind 2
        // in comm_info, and link kind 2, the LAN, is kind 1.
        const bool modem = gLinkKind == 1;
        const QString port = modem ? gRemoteTelNo : gIpAddr;
        gSql = modem ? QStringLiteral("SELECT * FROM comm_info WHERE kind = 2 and port = ?")
                     : QStringLiteral("SELECT * FROM comm_info WHERE kind = 1 and port = ?");
        Recordset site = gLinkInfoDb.OpenQuery(gSql, {port});
        if (!site.IsOpen())
            return false;
        // Built in a local, so a failed query above leaves the caller's text untouched.
        QString result = GetLangText(modem ? 6045 : 6046) + QStringLiteral(" : ") + port +
                         QStringLiteral(" (") + version + QStringLiteral(")");
        // When several sites list the same number or address, the first row names it.
        if (!site.Eof())
            result += QStringLiteral(" : ") + site.Text(0);
        site.Close();
        *text = result;
        return true;
    }
    default:
        return true;  // panel 2 left as it was
    }
}

}  // namespace

void SetMainState(std::uint8_t state)
{
    // One error trap: the first step that fails ends the switch, and what was set before
    // it stays.
    if (gSheetCount != 0 && !CloseAllSheets())
        return;
    CloseFileViews();

    // Read before states 1 and 3 clear gOnLine. States 2 and 4 never set the flag here, so the
    // version shown follows what the caller left in it.
    const std::int16_t shownVersion = gOnLine ? gSystemVersion : gDbVersion;

    // The item rows of MMC 812 in the language in use: country names by country id. Only
    // the states with a file name the country; the others need the query to run, not its
    // rows, so they are read when first used.
    gSql = QStringLiteral("SELECT * FROM ") + Database::QuoteIdentifier(gItemTable) +
           QStringLiteral(" WHERE mmc_no = 812 ");
    Recordset countries = gSheetInfoDb.OpenQueryOnUse(gSql);
    if (!countries.IsOpen())
        return;

    MainFrame* w = TheMainFrame();
    // True for every user mode other than SUPER; what is enabled with !admin below is therefore
    // for SUPER alone.
    const bool admin = gUserMode != SUPER;

    if (w) {
        if (QAction* separator = w->ToolButton(22))
            separator->setVisible(admin);
        if (QAction* customer = w->ToolButton(23))
            customer->setVisible(admin);
        SetVisible(w, Menu::mnuMain, 6, admin);
    }

    // A state out of range gets this far: sheets and views are closed and the items that depend on
    // the user mode are set, but gMainState and the rest stay as they were.
    if (state < 1 || state > 4) {
        countries.Close();
        return;
    }
    gMainState = state;

    // These two countries alone get toolbar button 23 enabled, in states 2 and 4 and outside SUPER
    // mode.
    const bool customerCountry = gCountryId == 23 || gCountryId == 24;
    if (state == 1 || state == 3) {
        if (w) {
            SetEnabled(w, Menu::File_Menu, 0, !admin);
            SetEnabled(w, Menu::File_Menu, 1, true);
            SetEnabled(w, Menu::File_Menu, 2, false);
            SetEnabled(w, Menu::File_Menu, 5, false);
            // Link items 0 and 1 share one place in the menu: in each state exactly one shows,
            // item 1 in state 4 and item 0 otherwise.
            SetVisible(w, Menu::Link_Menu, 0, true);
            SetVisible(w, Menu::Link_Menu, 1, false);
            SetEnabled(w, Menu::Link_Menu, 2, false);
            SetEnabled(w, Menu::Link_Menu, 3, false);
            SetEnabled(w, Menu::Link_Menu, 5, true);
            SetEnabled(w, Menu::Opt_Menu, 0, false);
            SetEnabled(w, Menu::Opt_Menu, 1, !admin);
            SetEnabled(w, Menu::Opt_Menu, 3, true);
            SetEnabled(w, Menu::Help_Menu, 3, false);
            SetEnabled(w, Menu::mnuMain, 3, false);
            // Takes back the showing done above for both states; top-level menu 6 ends up visible
            // in state 2 only, and not for SUPER.
            if (admin)
                SetVisible(w, Menu::mnuMain, 6, false);

            SetButton(w, 1, !admin);
            SetButton(w, 2, true);
            SetButton(w, 3, false);
            SetButton(w, 5, false);
            SetButton(w, 7, true);
            SetButton(w, 8, false);
            SetButton(w, 10, false);
            SetButton(w, 11, false);
            SetButton(w, 13, false);
            SetButton(w, 15, !admin);
            SetButton(w, 16, true);
            if (admin)
                SetButton(w, 23, false);

            if (w->TreeView())
                w->TreeView()->clear();
            if (w->TreePane())
                w->TreePane()->setEnabled(false);
        }
        // Done with or without a window, and after the sheets have closed, so that a sheet saving
        // as it closes still finds the database open.
        gOnLine = false;
        gTransferMode = 0;
        gCurItemIndex.clear();
        if (gCustomerDb.IsOpen())
            gCustomerDb.Close();
        if (w) {
            w->SetStatusPanel(1, GetLangText(6040));
            w->SetStatusPanel(2, GetLangText(6041));
            w->SetStatusPanel(3, GetLangText(6040));
            w->SetStatusPanel(4, GetLangText(6040));
        }
    } else {
        const bool online = state == 4;
        if (w) {
            SetEnabled(w, Menu::File_Menu, 0, false);
            SetEnabled(w, Menu::File_Menu, 1, false);
            SetEnabled(w, Menu::File_Menu, 2, !online);
            SetEnabled(w, Menu::File_Menu, 5, !online);
            SetVisible(w, Menu::Link_Menu, 0, !online);
            SetVisible(w, Menu::Link_Menu, 1, online);
            SetEnabled(w, Menu::Link_Menu, 2, online);
            SetEnabled(w, Menu::Link_Menu, 3, online);
            SetEnabled(w, Menu::Link_Menu, 5, !online);
            SetEnabled(w, Menu::Opt_Menu, 0, !online);
            SetEnabled(w, Menu::Opt_Menu, 1, !admin);
            SetEnabled(w, Menu::Opt_Menu, 3, false);
            // Enabled in state 2 for SUPER; state 4 turns it off whatever the user mode.
            SetEnabled(w, Menu::Help_Menu, 3, online ? false : !admin);
            SetEnabled(w, Menu::mnuMain, 3, !admin);
            if (admin)
                SetVisible(w, Menu::mnuMain, 6, !online);

            SetButton(w, 1, false);
            SetButton(w, 2, false);
            SetButton(w, 3, !online);
            SetButton(w, 5, true);
            SetButton(w, 7, !online);
            SetButton(w, 8, online);
            SetButton(w, 10, online);
            SetButton(w, 11, online);
            SetButton(w, 13, !admin);
            SetButton(w, 15, !admin);
            SetButton(w, 16, !online);
            if (admin)
                SetButton(w, 23, customerCountry);

            if (w->TreePane())
                w->TreePane()->setEnabled(true);

            const QString version = FormatVersion(shownVersion);
            // The country rows are first needed here, so this is where the deferred query is read.
            const QString country = GetTextById(countries, gCountryId);
            if (online) {
                w->SetStatusPanel(1, GetLangText(6043));
                QString link;
                // An unreadable site book ends the switch late: gMainState, the menus and panel 1
                // are already new, while panels 2 to 4 keep their old texts.
                if (!LinkPanelText(version, &link))
                    return;
                // For a kind above 2 link is still empty, and writing it would blank the panel.
                if (gLinkKind <= 2)
                    w->SetStatusPanel(2, link);
            } else {
                w->SetStatusPanel(1, GetLangText(6042));
                w->SetStatusPanel(2, gDbPath + QStringLiteral(" (") + version + QStringLiteral(")"));
            }
            w->SetStatusPanel(3, country);
            w->SetStatusPanel(4, ModelName());
        }
    }
    countries.Close();
}

// True once the loop ends without a refusal, and gSheetCount is then 0; on a refusal the sheets
// already closed stay closed.
bool CloseAllSheets()
{
    // Taken once, so the number of rounds stays fixed even if closing a sheet changes gSheetCount.
    const int count = gSheetCount;
    if (MainFrame* w = TheMainFrame()) {
        QMdiArea* area = w->MdiArea();
        for (int i = 0; i < count; ++i) {
            // The window in front; when the frame isn't the active window (no focus), the
            // most recently activated sheet still showing.
            QMdiSubWindow* sub = area->currentSubWindow();
            if (!sub || sub->isHidden()) {
                sub = nullptr;
                const QList<QMdiSubWindow*> windows =
                    area->subWindowList(QMdiArea::ActivationHistoryOrder);
                // The history lists the latest activated window last, so it is walked backwards:
                // with A, B and C activated in that order and C hidden, B is taken.
                for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
                    if (!(*it)->isHidden()) {
                        sub = *it;
                        break;
                    }
                }
            }
            // Nothing visible is left; hidden windows are not closed, and this still counts as
            // success.
            if (!sub)
                break;
            // A sheet whose save the user asked for and that failed stays open: the
            // switch stops there rather than drop its changes.
            if (!sub->close())
                return false;
        }
    }
    gSheetCount = 0;
    return true;
}

void SetLockOutTimer(bool enabled)
{
    // For a LAN link the call ends before anything is touched, the tick count included.
    if (gLinkKind == 2)
        return;
    // Zeroed on stopping as well as starting, so a new run never inherits old ticks.
    gLockOutTicks = 0;
    MainFrame* w = TheMainFrame();
    auto arm = [enabled](QTimer* timer) {
        if (!timer)
            return;
        // Starting a timer that already runs restarts its interval, so repeated calls push the
        // next tick back.
        if (enabled)
            timer->start();
        else
            timer->stop();
    };
    if (w)
        arm(w->LockOutTimer());
    // The second timer is for the modem alone; link kind 0 switches just the lockout timer.
    if (gLinkKind == 1 && w)
        arm(w->AliveTimer());
}

}  // namespace tlm
