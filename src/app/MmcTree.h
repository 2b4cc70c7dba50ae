#pragma once
// The MMC item lists (gTreeItems and the transfer and print lists) and the MMC tree of
// the main window's left pane.

#include "app/mduDefine.h"

#include <QString>
#include <QTreeWidget>
#include <QVector>

#include <cstdint>

namespace tlm {

// Fills list for the mask (1 tree, 2 print file, 4 upload, 8 download) from TREE_TEXT and,
// in the ADMIN mode, table 802 of gCustomerDb. False (with the reason in *error when
// given) when a table could not be read; the list then holds what was built so far.
bool MakeTreeItemList(std::uint8_t mask, QVector<TreeItem>& list, QString* error = nullptr);

// Fills the tree view of the main window from gTreeItems, grouped by function
// (gMenuDisplay true) or by MMC hundreds.
void BuildMmcTree();

// Mode label caption, BuildMmcTree, MENUDISPLAY stored, tree pane shown.
void RefreshMmcTree();

// tvTreeView: a click on an item node makes it the current item (gCurItemIndex); a
// double-click or Enter opens it.
class MmcTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit MmcTreeView(QWidget* parent = nullptr);
};

}  // namespace tlm
