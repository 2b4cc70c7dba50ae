#pragma once
// The MMC tree of the main window's left pane, built from gTreeItems (core/TreeItems.h).

#include "core/TreeItems.h"
#include "core/mduDefine.h"

#include <QElapsedTimer>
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
// double-click or Enter on it opens it. On a group node a double-click or Enter opens or
// closes the group and opens no sheet. Typing finds a node by the beginning of its text,
// the items of closed groups included.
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
    // Enter on the current node: an item node is opened as a double-click opens it; a
    // group node is opened or closed, and gCurItemIndex stays as it was. Other keys do
    // nothing here.
    void KeyDown(int keyCode);

    // Typed text finds the next node whose text begins with it (letter case aside): the
    // keys typed within the keyboard input interval make one text. The items of closed
    // groups are searched too; a node found in one is shown by opening its group.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_searchText;
    QElapsedTimer m_searchTyped;
};

}  // namespace tlm
