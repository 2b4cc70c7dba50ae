/*
 * Builds the about box and the version text it shows. The constructor creates the labels, tags
 * those whose texts come from the language data, localizes the form and registers the dialog in
 * its slot. Escape and a close event both end in Unload, which gives the slot up and then closes
 * the dialog. The destructor gives the slot up once more, so a dialog destroyed in another way
 * leaves no entry either.
 */
#include "app/frmAbout.h"
#include "core/DialogSupport.h"

#include "core/DbInfo.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"

#include <QCloseEvent>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace tlm {

QString ProgramVersionText()
{
    return FormatVersion(LatestDataVersion()) + QStringLiteral("  2004.10.30");
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAbout"));

    const QString country =
        GetRegString(RegRoot::LocalMachine, kLauncherKey, kLauncherCountryValue);
    // Only the exact text "USA" selects caption 134; an empty or different country value gives
    // 130.
    setWindowTitle(GetLangText(country == QStringLiteral("USA") ? 134 : 130));

    lblVersionTitle = new QLabel(this);
    lblVersionTitle->setObjectName(QStringLiteral("lblVersionTitle"));
    SetLangTag(lblVersionTitle, 132);

    // Carries no language tag, since its text is computed rather than looked up by number.
    lblVersion = new QLabel(ProgramVersionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);

    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    SetLangTag(lblText, 131);
    lblText->setWordWrap(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(14);
    layout->addWidget(lblVersionTitle, 0, 0);
    layout->addWidget(lblVersion, 0, 1);
    layout->addWidget(lblText, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(380);

    LocalizeForm(this);

    RegisterDialog(DialogSlot::frmAbout, this);
}

frmAbout::~frmAbout()
{
    UnregisterDialog(DialogSlot::frmAbout, this);
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the first show only, so a later show keeps the box where the user moved it.
    if (m_centred)
        return;
    m_centred = true;
    CentreOnScreen(this);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // The box sees every key; Escape is the only way out, other keys do nothing.
    if (event->key() == Qt::Key_Escape) {
        Unload(QDialog::Rejected);
        return;
    }
    event->accept();
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    event->accept();
    Unload(QDialog::Rejected);
}

void frmAbout::Unload(int result)
{
    UnregisterDialog(DialogSlot::frmAbout, this);
    QDialog::done(result);
}

void ShowAboutDialog(QWidget* parent)
{
    // exec blocks until the box is closed; the destructor then runs on return.
    frmAbout dialog(parent);
    dialog.exec();
}

}  // namespace tlm
