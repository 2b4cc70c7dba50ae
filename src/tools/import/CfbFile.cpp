#include "tools/import/CfbFile.h"

#include <QtEndian>

#include <algorithm>
#include <vector>

namespace tlm {

namespace {

const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

constexpr int kHeaderBytes = 512;
constexpr int kHeaderFatEntries = 109;
constexpr int kEntryBytes = 128;
constexpr int kMiniSectorShift = 6;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kNoEntry = 0xFFFFFFFF;
constexpr quint8 kStreamEntry = 2;
constexpr quint8 kRootEntry = 5;

quint16 U16(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 U32(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

// Follows a chain of sectors through an allocation table from its first sector, appending
// each sector's bytes (by fetch(sector, bytes, out)) until size bytes are read, or, for
// size -1, whole sectors up to the end-of-chain mark. False for a sector outside the table,
// a sector seen before (a loop), a chain that ends early, or a fetch that fails.
template <typename Fetch>
bool FollowChain(const QVector<quint32>& table, quint32 start, qint64 size, qint64 sectorBytes,
                 Fetch fetch, QByteArray* out)
{
    out->clear();
    std::vector<bool> seen(static_cast<size_t>(table.size()), false);
    quint32 sector = start;
    qint64 left = size;
    while (size < 0 ? sector != kEndOfChain : left > 0) {
        if (sector >= static_cast<quint32>(table.size()) || seen[sector])
            return false;
        seen[sector] = true;
        const qint64 bytes = size < 0 ? sectorBytes : std::min(left, sectorBytes);
        if (!fetch(sector, bytes, out))
            return false;
        left -= bytes;
        sector = table[sector];
    }
    return true;
}

}  // namespace

bool CfbFile::Open(const QByteArray& data)
{
    *this = CfbFile();
    m_data = data;
    if (m_data.size() < kHeaderBytes || !m_data.startsWith(kSignature) || U16(m_data, 0x1C) != 0xFFFE)
        return false;
    const quint16 major = U16(m_data, 0x1A);
    m_sectorShift = U16(m_data, 0x1E);
    if (!((major == 3 && m_sectorShift == 9) || (major == 4 && m_sectorShift == 12))
        || U16(m_data, 0x20) != kMiniSectorShift)
        return false;
    const qint64 sectorBytes = qint64(1) << m_sectorShift;
    // Sector n begins at (n + 1) sectors: the header fills the first (padded in version 4).
    if (m_data.size() < sectorBytes)
        return false;
    m_sectorsInFile = static_cast<quint32>((m_data.size() - 1) / sectorBytes);

    const quint32 fatSectorCount = U32(m_data, 0x2C);
    const quint32 firstDirSector = U32(m_data, 0x30);
    m_miniCutoff = U32(m_data, 0x38);
    const quint32 firstMiniFatSector = U32(m_data, 0x3C);
    quint32 difatSector = U32(m_data, 0x44);
    if (fatSectorCount == 0 || fatSectorCount > m_sectorsInFile)
        return false;

    // Where the allocation table's sectors are: the header's list, then the chain of list
    // sectors, each ending with the number of the next.
    QVector<quint32> fatSectors;
    fatSectors.reserve(fatSectorCount);
    for (int i = 0; i < kHeaderFatEntries && quint32(fatSectors.size()) < fatSectorCount; ++i)
        fatSectors << U32(m_data, 0x4C + 4 * i);
    std::vector<bool> seenDifat(m_sectorsInFile, false);
    const int perDifatSector = int(sectorBytes / 4) - 1;
    while (quint32(fatSectors.size()) < fatSectorCount) {
        QByteArray list;
        if (difatSector >= m_sectorsInFile || seenDifat[difatSector]
            || !AppendSector(difatSector, sectorBytes, &list))
            return false;
        seenDifat[difatSector] = true;
        for (int i = 0; i < perDifatSector && quint32(fatSectors.size()) < fatSectorCount; ++i)
            fatSectors << U32(list, 4 * i);
        difatSector = U32(list, 4 * perDifatSector);
    }

    m_fat.reserve(qsizetype(fatSectorCount) * (sectorBytes / 4));
    for (quint32 sector : fatSectors) {
        QByteArray part;
        if (!AppendSector(sector, sectorBytes, &part))
            return false;
        for (qsizetype at = 0; at < part.size(); at += 4)
            m_fat << U32(part, at);
    }

    QByteArray directory;
    const auto fetch = [this](quint32 sector, qint64 bytes, QByteArray* out) {
        return AppendSector(sector, bytes, out);
    };
    if (!FollowChain(m_fat, firstDirSector, -1, sectorBytes, fetch, &directory))
        return false;
    for (qsizetype at = 0; at + kEntryBytes <= directory.size(); at += kEntryBytes) {
        Entry entry;
        const int nameBytes = std::clamp<int>(U16(directory, at + 0x40), 2, 64);
        QVector<char16_t> name;
        for (int i = 0; i < nameBytes / 2 - 1; ++i)
            name << U16(directory, at + 2 * i);
        entry.name = QString::fromUtf16(name.constData(), name.size());
        entry.type = quint8(directory[at + 0x42]);
        entry.left = U32(directory, at + 0x44);
        entry.right = U32(directory, at + 0x48);
        entry.child = U32(directory, at + 0x4C);
        entry.start = U32(directory, at + 0x74);
        // Version 3 files may leave anything in the high half of the size.
        entry.size = major == 3 ? U32(directory, at + 0x78)
                                : qFromLittleEndian<quint64>(directory.constData() + at + 0x78);
        m_entries << entry;
    }
    if (m_entries.isEmpty() || m_entries[0].type != kRootEntry)
        return false;

    if (firstMiniFatSector != kEndOfChain && firstMiniFatSector != kFreeSector) {
        QByteArray miniFat;
        if (!FollowChain(m_fat, firstMiniFatSector, -1, sectorBytes, fetch, &miniFat))
            return false;
        for (qsizetype at = 0; at + 4 <= miniFat.size(); at += 4)
            m_miniFat << U32(miniFat, at);
    }
    return true;
}

bool CfbFile::AppendSector(quint32 sector, qint64 bytes, QByteArray* out) const
{
    // The last sector of a file may be cut short after the data it holds.
    const qint64 at = (qint64(sector) + 1) << m_sectorShift;
    if (sector >= m_sectorsInFile || bytes < 0 || at + bytes > m_data.size())
        return false;
    out->append(m_data.constData() + at, bytes);
    return true;
}

bool CfbFile::ReadMiniStream(QByteArray* out) const
{
    const Entry& root = m_entries[0];
    if (root.size > quint64(m_data.size()))
        return false;
    return FollowChain(
        m_fat, root.start, qint64(root.size), qint64(1) << m_sectorShift,
        [this](quint32 sector, qint64 bytes, QByteArray* into) {
            return AppendSector(sector, bytes, into);
        },
        out);
}

bool CfbFile::ReadRootStream(const QString& name, QByteArray* stream) const
{
    stream->clear();
    if (m_entries.isEmpty())
        return false;
    // The root's children are a tree through the left and right links; a link out of the
    // directory or back to an entry seen is passed over.
    std::vector<bool> seen(static_cast<size_t>(m_entries.size()), false);
    QVector<quint32> pending{m_entries[0].child};
    const Entry* found = nullptr;
    while (!pending.isEmpty() && !found) {
        const quint32 index = pending.takeLast();
        if (index == kNoEntry || index >= quint32(m_entries.size()) || seen[index])
            continue;
        seen[index] = true;
        const Entry& entry = m_entries[index];
        if (entry.type == kStreamEntry && entry.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &entry;
        pending << entry.left << entry.right;
    }
    if (!found)
        return false;

    if (found->size >= m_miniCutoff) {
        if (found->size > quint64(m_data.size()))
            return false;
        return FollowChain(
            m_fat, found->start, qint64(found->size), qint64(1) << m_sectorShift,
            [this](quint32 sector, qint64 bytes, QByteArray* into) {
                return AppendSector(sector, bytes, into);
            },
            stream);
    }
    QByteArray mini;
    if (!ReadMiniStream(&mini) || found->size > quint64(mini.size()))
        return false;
    return FollowChain(
        m_miniFat, found->start, qint64(found->size), qint64(1) << kMiniSectorShift,
        [&mini](quint32 sector, qint64 bytes, QByteArray* into) {
            const qint64 at = qint64(sector) << kMiniSectorShift;
            if (at + bytes > mini.size())
                return false;
            into->append(mini.constData() + at, bytes);
            return true;
        },
        stream);
}

}  // namespace tlm
