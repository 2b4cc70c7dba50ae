#include "app/mdiOmbri.h"

#include "app/MmcTree.h"
#include "app/ReferenceDatabases.h"
#include "app/mduDefine.h"
#include "app/mduStartUp.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLabel>
#include <QVBoxLayout>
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
    m_treePane = new QWidget(this);
    m_treePane->setObjectName(QStringLiteral("picForm"));
    auto* paneLayout = new QVBoxLayout(m_treePane);
    m_modeLabel = new QLabel(m_treePane);
    m_modeLabel->setObjectName(QStringLiteral("lblMode"));
    m_treeView = new MmcTreeView(m_treePane);
    paneLayout->addWidget(m_modeLabel);
    paneLayout->addWidget(m_treeView);
    auto* dock = new QDockWidget(this);
    dock->setWidget(m_treePane);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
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
