#include "sheet/frmChild.h"

#include "app/mdiOmbri.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace tlm {

frmChild::frmChild(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmChild"));
    auto* layout = new QVBoxLayout(this);
    tbrChild = new QToolBar(this);
    for (int i = 1; i <= 20; ++i)
        tbrChild->addAction(QString::number(i));
    layout->addWidget(tbrChild);
    Picture1 = new QWidget(this);
    lblTenant = new QLabel(Picture1);
    cboTenant = new QComboBox(Picture1);
    lblGroup = new QLabel(Picture1);
    cboGroup = new QComboBox(Picture1);
    lblIndex1 = new QLabel(QStringLiteral("0"), Picture1);
    lblIndex1->hide();
    lblIndex2 = new QLabel(QStringLiteral("0"), Picture1);
    lblIndex2->hide();
    txtMmc = new QLineEdit(Picture1);
    txtMmc->hide();
    txtTemp = new QLineEdit(Picture1);
    txtTemp->hide();
    cboSort = new QComboBox(Picture1);
    cboSort->hide();
    lblTitle = new QLabel(Picture1);
    layout->addWidget(Picture1);
    picBottom = new QWidget(this);
    grdFormView = new FlexGridView(picBottom);
    grdForm = grdFormView->grid();
    grdTollView = new FlexGridView(picBottom);
    grdToll = grdTollView->grid();
    grdTollView->hide();
    lblInfo = new QLabel(picBottom);
    lblInfo->hide();
    layout->addWidget(picBottom, 1);
}

frmChild::~frmChild() = default;

QAction* frmChild::ToolButton(int index) const
{
    const auto actions = tbrChild->actions();
    if (index < 1 || index > actions.size())
        return nullptr;
    return actions.at(index - 1);
}

std::int16_t frmChild::Mmc() const
{
    return static_cast<std::int16_t>(txtMmc->text().trimmed().toInt());
}

std::int16_t frmChild::TenantIndex() const
{
    return static_cast<std::int16_t>(lblIndex1->text().trimmed().toInt());
}

std::int16_t frmChild::GroupIndex() const
{
    return static_cast<std::int16_t>(lblIndex2->text().trimmed().toInt());
}

bool frmChild::IsModified() const
{
    return false;
}

frmChild* ActiveSheet()
{
    mdiOmbri* main = mdiOmbri::Instance();
    if (!main)
        return nullptr;
    QMdiSubWindow* sub = main->MdiArea()->activeSubWindow();
    if (!sub)
        sub = main->MdiArea()->currentSubWindow();
    return sub ? qobject_cast<frmChild*>(sub->widget()) : nullptr;
}

}  // namespace tlm
