#pragma once
// A compound document (the container of legacy Office files: a small file system of
// streams in fixed-size sectors) read from memory.
//
// The header names the sectors of the allocation table (the first 109 in the header, the
// rest in a chain of list sectors); the table chains the sectors of each stream; the
// directory is such a chain of 128-byte entries, a red-black tree of names per storage.
// Streams below the header's cutoff (4096 bytes) live in the mini stream, a stream of
// 64-byte sectors chained by a table of their own.
//
// Everything is checked against the data: a sector beyond the end, a chain that loops or
// ends early, a size larger than the file, make the file damaged. Nothing is read outside
// the buffer.

#include <QByteArray>
#include <QString>
#include <QVector>

namespace tlm {

class CfbFile {
public:
    // Parses the header, the allocation tables and the directory of the file's bytes (kept
    // by the object). False when the data is no compound document or is damaged.
    bool Open(const QByteArray& data);

    // The stream of that name (compared without regard to case) directly in the root
    // storage. False when there is none or its sectors are damaged.
    bool ReadRootStream(const QString& name, QByteArray* stream) const;

private:
    struct Entry {
        QString name;
        quint8 type = 0;
        quint32 left = 0;
        quint32 right = 0;
        quint32 child = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    // Appends the first bytes of a sector; false when they lie beyond the data.
    bool AppendSector(quint32 sector, qint64 bytes, QByteArray* out) const;
    bool ReadMiniStream(QByteArray* out) const;

    QByteArray m_data;
    int m_sectorShift = 9;
    quint32 m_miniCutoff = 4096;
    quint32 m_sectorsInFile = 0;
    QVector<quint32> m_fat;
    QVector<quint32> m_miniFat;
    QVector<Entry> m_entries;
};

}  // namespace tlm
