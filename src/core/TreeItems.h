#pragma once
// The MMC item lists: gTreeItems, the list of the tree, and the lists of the print file,
// the upload and the download.

#include "core/mduDefine.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace tlm {

// Most items one list holds (indexes 0 to kMaxTreeItems - 1, as TreeItem::index holds
// them). Nothing stored depends on it; the lists grow as the tree gains items.
constexpr int kMaxTreeItems = 65535;

// Fills list for the mask (1 tree, 2 print file, 4 upload, 8 download) from TREE_TEXT and,
// in the ADMIN mode, table 802 of gCustomerDb. False (with the reason in *error when
// given) when a table could not be read; the list then holds what was built so far.
// A list never grows beyond kMaxTreeItems: rows past that are left out, and on the ADMIN
// road room is always kept for its five fixed items.
bool MakeTreeItemList(std::uint8_t mask, QVector<TreeItem>& list, QString* error = nullptr);

}  // namespace tlm
