#include "app/MmcTree.h"

#include "app/mdiOmbri.h"
#include "core/Services.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"

#include <QApplication>
#include <QDockWidget>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>


namespace tlm {

namespace {

constexpr int kOnLineGroup = 6;

const char* const kGroupKeys[] = {"st", "tr", "co", "sy", "gr", "on", "ht", "da"};

// Node key of a function group 1-8, "" for any other value.
QString GroupKey(int group)
{
    if (group < 1 || group > 8)
        return {};
    return QString::fromLatin1(kGroupKeys[group - 1]);
}

// Digits of the largest index a list holds.
constexpr int kMaxIndexDigits = 5;
static_assert(kMaxTreeItems - 1 <= 99999 && kMaxTreeItems - 1 >= 10000);

// The number the first three characters of an item's text begin with (leading digits
// only, as a plain number reader would take them), 0 when they hold none.
int LeadingHundredsNumber(const QString& text)
{
    int value = 0;
    for (const QChar c : text.left(3)) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

QTreeWidgetItem* NewNode(const QString& key, const QString& caption)
{
    auto* node = new QTreeWidgetItem(QStringList{caption});
    node->setData(0, Qt::UserRole, key);
    return node;
}

}  // namespace

QString ItemIndexOfNodeKey(const QString& key)
{
    const QString index = key.mid(2);
    if (index.isEmpty() || index.size() > kMaxIndexDigits)
        return {};
    for (const QChar c : index) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return {};
    }
    for (const char* group : kGroupKeys) {
        if (key.startsWith(QLatin1String(group)))
            return index;
    }
    return {};
}

int TreeItemIndexOf(const QString& text)
{
    if (text.isEmpty() || text.size() > kMaxIndexDigits)
        return -1;
    bool numeric = false;
    const int index = text.toInt(&numeric);
    // Only the form the tree writes: "+1", " 1" or "01" name no item.
    if (!numeric || QString::number(index) != text)
        return -1;
    if (index < 0 || index >= kMaxTreeItems || index >= gTreeItems.size())
        return -1;
    return index;
}

QString TreeNodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, Qt::UserRole).toString() : QString();
}

void BuildMmcTree()
{
    mdiOmbri* window = mdiOmbri::Instance();
    if (!window || !window->TreeView())
        return;
    MmcTreeView* tree = window->TreeView();
    const QSignalBlocker blocker(tree);
    tree->clear();
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(true);

    QHash<QString, QTreeWidgetItem*> parents;
    auto parentNode = [&](const QString& key, const QString& caption) {
        QTreeWidgetItem*& node = parents[key];
        if (!node) {
            node = NewNode(key, caption);
            tree->addTopLevelItem(node);
        }
        return node;
    };
    auto addItem = [](QTreeWidgetItem* parent, const TreeItem& item, const QString& groupKey) {
        parent->addChild(NewNode(groupKey + QString::number(item.index), item.text));
    };

    QString hundredsKey;  // the hundreds group of the item before, in the number mode
    for (const TreeItem& item : gTreeItems) {
        if (item.mmc_group == kOnLineGroup)
            continue;
        const QString groupKey = GroupKey(item.mmc_group);
        if (groupKey.isEmpty())
            continue;  // no group to key the item with: left out of the tree
        if (gMenuDisplay) {
            addItem(parentNode(groupKey, GetLangText(6001 + item.mmc_group)), item, groupKey);
            continue;
        }
        const int number = LeadingHundredsNumber(item.text);
        if (number >= 100 && number <= 999)
            hundredsKey = QStringLiteral("MMC%1").arg(number / 100 * 100);
        if (hundredsKey.isEmpty())
            continue;  // the first items give no hundreds group to keep
        addItem(parentNode(hundredsKey, hundredsKey.mid(3) + QStringLiteral("...")), item, groupKey);
    }
    if (gOnLine) {
        const QString onKey = GroupKey(kOnLineGroup);
        for (const TreeItem& item : gTreeItems) {
            if (item.mmc_group == kOnLineGroup)
                addItem(parentNode(onKey, GetLangText(6001 + kOnLineGroup)), item, onKey);
        }
    }
}

void RefreshMmcTree()
{
    mdiOmbri* window = mdiOmbri::Instance();
    if (!window)
        return;
    if (QLabel* label = window->ModeLabel())
        label->setText(GetLangText(gMenuDisplay ? 6000 : 6001));
    BuildMmcTree();
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionFormDef), QStringLiteral("MENUDISPLAY"),
                  gMenuDisplay ? QStringLiteral("1") : QStringLiteral("0"));
    if (QWidget* pane = window->TreePane()) {
        if (pane->isHidden())
            pane->show();
        if (auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget()); dock && dock->isHidden())
            dock->show();
    }
}

MmcTreeView::MmcTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("tvTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    // A name wider than the pane is shown whole: the column is as wide as the widest name
    // and the tree scrolls sideways, rather than cutting names short to the pane's width.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { NodeClick(node); });
    // Moving through the tree with the arrow keys makes the node current as a click does,
    // so Enter opens what is highlighted.
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* node) { NodeClick(node); });
}

void MmcTreeView::NodeClick(QTreeWidgetItem* node)
{
    const QString index = ItemIndexOfNodeKey(TreeNodeKey(node));
    if (!index.isEmpty())
        gCurItemIndex = index;
}

void MmcTreeView::DblClick()
{
    const int index = TreeItemIndexOf(gCurItemIndex);
    if (index < 0)
        return;
    if (gTreeItems[index].mmc_no == 9901 && gDbVersion >= 214) {
        // The dump window reads the item from gCurItemIndex and clears it when it closes.
        ShowTraceWindow();
        return;
    }
    OpenMmcSheet();
}

void MmcTreeView::KeyDown(int keyCode)
{
    if (keyCode != Qt::Key_Return && keyCode != Qt::Key_Enter)
        return;
    QTreeWidgetItem* node = currentItem();
    if (node && ItemIndexOfNodeKey(TreeNodeKey(node)).isEmpty()) {
        // A group node: the sheet clicked before is not what the user pointed at.
        node->setExpanded(!node->isExpanded());
        return;
    }
    if (node)
        NodeClick(node);
    DblClick();
}

void MmcTreeView::keyboardSearch(const QString& search)
{
    if (search.isEmpty())
        return;
    const bool fresh = !m_searchTyped.isValid()
                       || m_searchTyped.elapsed() > QApplication::keyboardInputInterval();
    m_searchTyped.start();
    m_searchText = fresh ? search : m_searchText + search;

    // Every node in the order the tree shows them when all groups are open.
    QList<QTreeWidgetItem*> nodes;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        nodes.append(top);
        for (int c = 0; c < top->childCount(); ++c)
            nodes.append(top->child(c));
    }
    if (nodes.isEmpty())
        return;
    // A key typed afresh moves on from the current node, so that the same key again finds
    // the next node; a longer text may still be the current node's.
    const qsizetype current = nodes.indexOf(currentItem());
    const qsizetype start = current < 0 ? 0 : (fresh ? current + 1 : current);
    // An MMC number typed whole finds its item before a group whose caption begins with it
    // ("300..." before "300 Station Settings A"), so Enter opens the MMC.
    const bool number = std::all_of(m_searchText.cbegin(), m_searchText.cend(), [](QChar c) { return c.isDigit(); });
    for (const bool whole : {true, false}) {
        if (whole && !number)
            continue;
        for (qsizetype k = 0; k < nodes.size(); ++k) {
            QTreeWidgetItem* node = nodes.at((start + k) % nodes.size());
            const QString text = node->text(0);
            if (!text.startsWith(m_searchText, Qt::CaseInsensitive))
                continue;
            if (whole && (text.size() == m_searchText.size() || text.at(m_searchText.size()) != QLatin1Char(' ')))
                continue;
            if (QTreeWidgetItem* parent = node->parent())
                parent->setExpanded(true);
            setCurrentItem(node);
            scrollToItem(node);
            return;
        }
    }
}

void MmcTreeView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        KeyDown(event->key());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void MmcTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* node = itemAt(event->position().toPoint());
    // A group node opens or closes; only an item node opens a sheet.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (!node || ItemIndexOfNodeKey(TreeNodeKey(node)).isEmpty())
        return;
    NodeClick(node);
    DblClick();
}

}  // namespace tlm
