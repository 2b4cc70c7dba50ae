#include "app/MmcTree.h"

namespace tlm {

bool MakeTreeItemList(std::uint8_t mask, QVector<TreeItem>& list, QString* error)
{
    (void)mask;
    (void)error;
    list.clear();
    return true;
}

void BuildMmcTree() {}

void RefreshMmcTree() {}

MmcTreeView::MmcTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvTreeView"));
}

}  // namespace tlm
