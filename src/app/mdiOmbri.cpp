#include "app/mdiOmbri.h"

#include "app/ReferenceDatabases.h"
#include "app/mduDefine.h"
#include "app/mduStartUp.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPointer>
#include <QStatusBar>

namespace tlm {

namespace {

QPointer<mdiOmbri>& TheMainWindow()
{
    static QPointer<mdiOmbri> window;
    return window;
}

}  // namespace

mdiOmbri::mdiOmbri(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mdiOmbri"));
    setWindowTitle(QStringLiteral("Tarrowline Manager ( Tarrowline K70 )"));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdiArea);
    statusBar()->setObjectName(QStringLiteral("sbStatusBar"));
    resize(1024, 720);
    TheMainWindow() = this;
}

mdiOmbri::~mdiOmbri()
{
    if (TheMainWindow() == this)
        TheMainWindow() = nullptr;
}

mdiOmbri* mdiOmbri::Instance()
{
    return TheMainWindow().data();
}

void mdiOmbri::closeEvent(QCloseEvent* event)
{
    m_mdiArea->closeAllSubWindows();
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    event->accept();
    EndProgram(0);
}

}  // namespace tlm
