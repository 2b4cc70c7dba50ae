#pragma once
// The MMC item lists (gTreeItems and the transfer and print lists) and the MMC tree of
// the main window's left pane.

#include "core/mduDefine.h"

#include <QString>
#include <QTreeWidget>
#include <QVector>

#include <cstdint>

class QKeyEvent;
class QMouseEvent;

namespace tlm {

// Most items one list holds (indexes 0 to kMaxTreeItems - 1, as TreeItem::index holds
// them). Nothing stored depends on it; the lists grow as the tree gains items.
constexpr int kMaxTreeItems = 65535;

// The index part of an item node's key: a function group key ("st".."da", "on") followed
// by the item's index in decimal, as the tree writes it. "" for any other key (group and
// hundreds nodes, "MMC100").
QString ItemIndexOfNodeKey(const QString& key);

// The index of gTreeItems that an item index text names, written as the tree writes it
// (decimal, no sign or leading zero); -1 when it names none.
int TreeItemIndexOf(const QString& text);

// Fills list for the mask (1 tree, 2 print file, 4 upload, 8 download) from TREE_TEXT and,
// in the ADMIN mode, table 802 of gCustomerDb. False (with the reason in *error when
// given) when a table could not be read; the list then holds what was built so far.
// A list never grows beyond kMaxTreeItems: rows past that are left out, and on the ADMIN
// road room is always kept for its five fixed items.
bool MakeTreeItemList(std::uint8_t mask, QVector<TreeItem>& list, QString* error = nullptr);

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
