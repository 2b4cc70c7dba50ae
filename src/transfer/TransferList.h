#pragma once
// The transfer list of a bulk run: the ordered message ids to request (download) or send
// (upload), made of fixed leading ids, the chosen items' own ids and the companion ids some
// MMCs need, each with the line the progress list shows for it. One builder serves the
// plain and the verified upload.

#include "core/mduDefine.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>

namespace tlm {

// The message ids of the last run, in transfer order.
inline QVector<std::uint8_t> gTransferList;
// True while "Verify After Uploading" is ticked; always false for a download.
inline bool gVerifyAfterUpload = false;

inline constexpr std::array<std::uint8_t, 6> TRANSFER_PREFIX_DOWNLOAD{144, 145, 118, 130, 141, 18};
inline constexpr std::array<std::uint8_t, 5> TRANSFER_PREFIX_UPLOAD{144, 145, 118, 141, 18};
constexpr std::uint8_t MSG_ID_DECT_INFO = 241;

struct TransferEntry {
    std::uint8_t msgId = 0;
    QString line;   // the progress list's line
    bool operator==(const TransferEntry&) const = default;
};

// An item takes part when it is chosen (selected 255) and is not of group 7 unless
// gOption5 is set.
bool TakesPart(const TreeItem& item);

// The lists of an upload and of a download for the items (in their order), by gCountryId
// and gDbVersion.
QVector<TransferEntry> BuildUploadList(const QVector<TreeItem>& items);
QVector<TransferEntry> BuildDownloadList(const QVector<TreeItem>& items);
// transferMode 1 upload, 2 download; empty for any other mode.
QVector<TransferEntry> BuildTransferList(std::uint8_t transferMode, const QVector<TreeItem>& items);

// The message ids of a list.
QVector<std::uint8_t> TransferIds(const QVector<TransferEntry>& entries);

// Upload position codes by the entries actually sent: the first sent entry UPLOAD_FIRST,
// the last sent UPLOAD_LAST, the others UPLOAD_MIDDLE; 0 for an entry not sent. A lone
// sent entry gets UPLOAD_LAST, which closes the upload for the system.
QVector<std::uint8_t> UploadPositionCodes(const QVector<bool>& sent);

}  // namespace tlm
