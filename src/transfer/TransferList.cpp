/*
 * Builds the ordered list of message ids, each with its progress line, that a bulk upload or
 * download works through. Both builders start with fixed leading ids, walk the items in their
 * given order, drop those TakesPart refuses, and add companion ids that some MMCs need. Repeats of
 * a companion are held back by a set local to the call, so two runs don't influence each other.
 * Texts and some entries depend on gCountryId and gDbVersion at the moment of building.
 * UploadPositionCodes comes later, once it is known which entries are really sent.
 */
#include "transfer/TransferList.h"

#include "core/Services.h"
#include "core/mduLogic.h"

#include <QSet>

namespace tlm {

namespace {

constexpr std::uint8_t kGroupOption5 = 7;
const QString kDectInfoLine = QStringLiteral("899 : DECT Information");

QString Lang(int number)
{
    return GetLangText(number);
}

// The line of the leading and companion id 18.
QString Line18()
{
    if (gCountryId == 1)
        return Lang(4027);
    // Countries 0, 2 and 21 upwards match neither test and take the last text.
    if (gCountryId >= 3 && gCountryId <= 20)
        return Lang(4500);
    return Lang(4300);
}

QString LeadingLine(std::uint8_t id)
{
    switch (id) {
    case 144: return Lang(4200);
    case 145: return Lang(4205);
    case 118: return Lang(4128);
    case 130: return Lang(4164);
    case 141: return Lang(4196);
    case 18: return Line18();
    // A leading id without a case here still gets its entry, but with an empty line in the
    // progress list.
    default: return {};
    }
}

QString Line122()
{
    // Country 21 is the one gap in the range: 20 and 22 give 4140, while 21, 0 and 25 give 4340.
    return Lang(gCountryId >= 1 && gCountryId <= 24 && gCountryId != 21 ? 4140 : 4340);
}

QString Line189()
{
    return Lang(gCountryId == 1 ? 4149 : 4349);
}

QString Line57()
{
    if (gCountryId == 0)
        return Lang(4364);
    return Lang(gCountryId == 1 ? 4061 : 4512);
}

template <std::size_t N>
QVector<TransferEntry> Leading(const std::array<std::uint8_t, N>& ids)
{
    QVector<TransferEntry> list;
    for (const std::uint8_t id : ids)
        list.push_back({id, LeadingLine(id)});
    return list;
}

}  // namespace

bool TakesPart(const TreeItem& item)
{
    // An item without a message id (an overview made from other tables) has nothing to
    // request or send: it would only read as refused, or as "Not Same" after an upload.
    return item.selected == 255 && item.msg_id != 0 && (item.mmc_group != kGroupOption5 || gOption5);
}

QVector<TransferEntry> BuildUploadList(const QVector<TreeItem>& items)
{
    QVector<TransferEntry> list = Leading(TRANSFER_PREFIX_UPLOAD);
    // Companions added by the rules below in this run (the leading ids don't count).
    QSet<std::uint8_t> added;
    const auto companion = [&](std::uint8_t id, const QString& line) {
        if (added.contains(id))
            return;
        added.insert(id);
        list.push_back({id, line});
    };
    for (const TreeItem& item : items) {
        if (!TakesPart(item))
            continue;
        // Cleared when the item is represented by its companion alone. Items 606 and then 105 give
        // 111 once, followed by the own id of 105.
        bool own = true;
        switch (item.mmc_no) {
        case 105:
        case 705:
            companion(111, Lang(4105));
            break;
        case 606:
            companion(111, Lang(4105));
            own = false;
            break;
        case 308:
        case 309:
        case 408:
            companion(122, Line122());
            companion(189, Line189());
            break;
        case 7361:
            companion(122, Line122());
            own = false;
            break;
        case 748:
            companion(189, Line189());
            own = false;
            break;
        case 425:
            companion(71, Lang(4075));
            break;
        case 427:
            companion(71, Lang(4075));
            own = false;
            break;
        case 722:
            companion(117, Lang(4127));
            break;
        case 723:
            companion(117, Lang(4127));
            own = false;
            break;
        case 750:
            // This entry stands before the item's own, because own stays true and the item is
            // appended after the switch.
            if (gDbVersion >= 202)
                list.push_back({MSG_ID_DECT_INFO, kDectInfoLine});
            break;
        default:
            break;
        }
        // Companions are already in the list here, so in an upload they precede the item that
        // needs them.
        if (own)
            list.push_back({item.msg_id, item.text});
    }
    return list;
}

QVector<TransferEntry> BuildDownloadList(const QVector<TreeItem>& items)
{
    QVector<TransferEntry> list = Leading(TRANSFER_PREFIX_DOWNLOAD);
    // Ids marked as present by this run (the leading 18 doesn't count).
    QSet<std::uint8_t> marked;
    const auto companion = [&](std::uint8_t id, const QString& line) {
        if (!marked.contains(id))
            list.push_back({id, line});
        marked.insert(id);
    };
    for (const TreeItem& item : items) {
        if (!TakesPart(item))
            continue;
        if (item.mmc_no == 750 && gDbVersion >= 202)
            list.push_back({MSG_ID_DECT_INFO, kDectInfoLine});
        // In a download the item comes first and its companion after it, the reverse of the
        // upload.
        list.push_back({item.msg_id, item.text});
        switch (item.mmc_no) {
        // Marking without adding keeps a later 301 or 310 from appending 18. The order of the
        // items matters: with 301 ahead of 217, the companion 18 is already in the list.
        case 217: marked.insert(18); break;
        case 301:
        case 310: companion(18, Lang(4027)); break;
        case 411: marked.insert(57); break;
        case 416: companion(57, Line57()); break;
        case 601: marked.insert(163); break;
        case 607:
        case 741: companion(163, Lang(4101)); break;
        default: break;
        }
    }
    return list;
}

QVector<TransferEntry> BuildTransferList(std::uint8_t transferMode, const QVector<TreeItem>& items)
{
    if (transferMode == 1)
        return BuildUploadList(items);
    if (transferMode == 2)
        return BuildDownloadList(items);
    return {};
}

QVector<std::uint8_t> TransferIds(const QVector<TransferEntry>& entries)
{
    QVector<std::uint8_t> ids;
    ids.reserve(entries.size());
    for (const TransferEntry& entry : entries)
        ids.push_back(entry.msgId);
    return ids;
}

QVector<std::uint8_t> UploadPositionCodes(const QVector<bool>& sent)
{
    QVector<std::uint8_t> codes(sent.size(), 0);
    int first = -1;
    int last = -1;
    for (int i = 0; i < sent.size(); ++i) {
        if (!sent[i])
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    for (int i = 0; i < sent.size(); ++i) {
        if (!sent[i])
            continue;
        // The last position is tested before the first, so a lone sent entry, which is both, gets
        // UPLOAD_LAST. Sent flags 0,1,0,1,1 give 0, UPLOAD_FIRST, 0, UPLOAD_MIDDLE, UPLOAD_LAST.
        codes[i] = i == last ? UPLOAD_LAST : i == first ? UPLOAD_FIRST : UPLOAD_MIDDLE;
    }
    return codes;
}

}  // namespace tlm
