#include "core/TreeItems.h"

#include "core/mduLogic.h"

#include <array>

namespace tlm {

namespace {

// The five items the ADMIN road always offers after the MMCs of table 802.
struct FixedAdminItem {
    std::uint8_t msgId;
    std::int16_t mmcNo;
    std::uint8_t group;
    std::int16_t stringId;
};

constexpr std::array<FixedAdminItem, 5> kFixedAdminItems{{
    {203, 8301, 3, 4182},
    {192, 8311, 3, 4570},
    {155, 8455, 3, 4219},  // MMC 845 below data version 300
    {158, 8480, 3, 4222},
    {159, 849, 6, 4223},
}};

bool RowApplies(const Recordset& rs)
{
    return IsRowApplicable(rs.Text(QStringLiteral("country")).trimmed(),
                           rs.Text(QStringLiteral("System")).trimmed(),
                           rs.Text(QStringLiteral("Version")).trimmed());
}

bool RowHasMask(const Recordset& rs, std::uint8_t mask)
{
    return (rs.Int(QStringLiteral("flag")) & mask) == mask;
}

// Appends the item of the current TREE_TEXT row.
void AppendRowItem(QVector<TreeItem>& list, const Recordset& rs)
{
    TreeItem item;
    item.index = static_cast<std::uint16_t>(list.size());
    item.msg_id = static_cast<std::uint8_t>(rs.Int(QStringLiteral("msg_id")));
    item.mmc_no = static_cast<std::int16_t>(rs.Int(QStringLiteral("mmc_no")));
    item.mmc_group = static_cast<std::uint8_t>(rs.Int(QStringLiteral("mmc_group")));
    item.string_id = static_cast<std::int16_t>(rs.Int(QStringLiteral("string_id")));
    item.text = GetLangText(item.string_id);
    item.marked = (rs.Int(QStringLiteral("flag")) & 16) ? 1 : 0;
    item.selected = 255;
    list.append(item);
}

void SetError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Road 1: every applicable TREE_TEXT row with the mask, in the text order of mmc_name.
bool MakeSuperList(std::uint8_t mask, QVector<TreeItem>& list, QString* error)
{
    Recordset rs = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM TREE_TEXT ORDER BY mmc_name"));
    if (!rs.IsOpen()) {
        SetError(error, rs.LastError());
        return false;
    }
    for (; !rs.Eof() && list.size() < kMaxTreeItems; rs.MoveNext()) {
        if (RowApplies(rs) && RowHasMask(rs, mask))
            AppendRowItem(list, rs);
    }
    return true;
}

// Road 2: the MMCs table 802 opens to tenant 1, each taking in every tree row whose
// mmc_name begins with its number, then the five fixed items.
bool MakeAdminList(QVector<TreeItem>& list, QString* error)
{
    Recordset access = gCustomerDb.OpenQuery(
        QStringLiteral("SELECT * FROM %1 WHERE tenant1 = 1 ORDER BY mmc_no")
            .arg(Database::QuoteIdentifier(QStringLiteral("802"))));
    if (!access.IsOpen()) {
        SetError(error, access.LastError());
        return false;
    }
    // TREE_TEXT is read once; the prefix is compared in memory, so a number from the
    // customer file is never part of a query and matches literally, whatever it holds.
    Recordset tree = gSheetInfoDb.OpenQuery(QStringLiteral("SELECT * FROM TREE_TEXT"));
    if (!tree.IsOpen()) {
        SetError(error, tree.LastError());
        return false;
    }
    const int roomForRows = kMaxTreeItems - static_cast<int>(kFixedAdminItems.size());
    for (; !access.Eof(); access.MoveNext()) {
        const QString prefix = access.Text(0).trimmed();
        // A blank number would take in every item: it opens nothing.
        if (prefix.isEmpty())
            continue;
        for (tree.MoveFirst(); !tree.Eof() && list.size() < roomForRows; tree.MoveNext()) {
            if (!tree.Text(QStringLiteral("mmc_name")).startsWith(prefix, Qt::CaseInsensitive))
                continue;
            if (RowApplies(tree) && RowHasMask(tree, 1))
                AppendRowItem(list, tree);
        }
    }
    for (const FixedAdminItem& fixed : kFixedAdminItems) {
        TreeItem item;
        item.index = static_cast<std::uint16_t>(list.size());
        item.msg_id = fixed.msgId;
        item.mmc_no = fixed.mmcNo == 8455 && gDbVersion < 300 ? std::int16_t{845} : fixed.mmcNo;
        item.mmc_group = fixed.group;
        item.string_id = fixed.stringId;
        item.text = GetLangText(fixed.stringId);
        item.marked = 1;
        item.selected = 255;
        list.append(item);
    }
    return true;
}

}  // namespace

bool MakeTreeItemList(std::uint8_t mask, QVector<TreeItem>& list, QString* error)
{
    list.clear();
    if (gUserMode == ADMIN) {
        if (mask == 1)
            return MakeAdminList(list, error);
        // The ADMIN print and transfer lists are the tree's own list.
        list = gTreeItems;
        return true;
    }
    return MakeSuperList(mask, list, error);
}

}  // namespace tlm
