#pragma once
// The MMC tree of the main window's left pane, built from gTreeItems (core/TreeItems.h).

#include "core/TreeItems.h"
#include "core/mduDefine.h"

#include <QString>
#include <QTreeWidget>
#include <QVector>

#include <cstdint>

class QKeyEvent;
class QMouseEvent;

namespace tlm {

// The index part of an item node's key: a function group key ("st".."da", "on") followed
// by the item's index in decimal, as the tree writes it. "" for any other key (group and
// hundreds nodes, "MMC100").
QString ItemIndexOfNodeKey(const QString& key);

// The index of gTreeItems that an item index text names, written as the tree writes it
// (decimal, no sign or leading zero); -1 when it names none.
int TreeItemIndexOf(const QString& text);

// Fills the tree view of the main window from gTreeItems, grouped by function
// (gMenuDisplay true) or by MMC hundreds. Does nothing when no main window exists.
// Each node carries its key as Qt::UserRole data: "st".."da" and "on" for the function
// groups, "MMC100".."MMC900" for the hundreds, group key + index for an item.
void BuildMmcTree();

// Mode label caption, BuildMmcTree, MENUDISPLAY stored, tree pane shown. Does nothing
// when no main window exists.
void RefreshMmcTree();

// The key of a tree node ("" for none).
QString TreeNodeKey(const QTreeWidgetItem* node);

// tvTreeView: a click on an item node makes it the current item (gCurItemIndex); a
// double-click or Enter opens it.
class MmcTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit MmcTreeView(QWidget* parent = nullptr);

public slots:
    // An item node (group key and index) becomes the current item; any other node leaves
    // gCurItemIndex as it was.
    void NodeClick(QTreeWidgetItem* node);
    // Opens the current item: the dump window for MMC 9901 from data version 214, else
    // its sheet. An empty, over-long, non-numeric or out-of-range current item is ignored.
    void DblClick();
    // Enter does what a double-click does; other keys do nothing here.
    void KeyDown(int keyCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace tlm
