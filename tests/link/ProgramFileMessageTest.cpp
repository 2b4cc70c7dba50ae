// The program-file messages byte by byte, the list and progress readers, and the rules for
// program names, kinds and families.

#include "link/ProgramFileMessage.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace tlm {
namespace {

// Checks the builders and readers of program-file messages against bytes written out by hand, with
// no port or fixture involved. Hex() turns hex text into bytes and ignores blanks, so expected
// messages can be grouped for reading. ListRecord() plays the system's side by building list
// records for the decoder. Multi-byte numbers in these messages run from the high byte to the low
// one, and text fields have fixed widths.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// A 172-byte list record with the given entries (name, size, date) and header fields.
QByteArray ListRecord(const QList<FileListEntry>& entries, bool last, std::uint32_t total = 0x00100000,
                      std::uint32_t used = 0x1234, const QByteArray& family = "ZORVK70    ", char option = 1)
{
    // Everything not set below stays 0xFF, including the unused entry slots.
    QByteArray r(FILE_LIST_RECORD_SIZE, char(0xFF));
    r[0] = char(0xFA);
    r[1] = 18;
    r[6] = char(20 + 36 * entries.size());
    // Counts the bytes from offset 8 on: 20 of fixed fields plus 36 per entry, so 20 for an empty
    // list and 164 for four entries. Four fill the record exactly (28 + 4 * 36 = 172); a caller
    // must not pass more.
    r[7] = char(last ? 0xEF : 0xFF);
    // High byte first: a total of 0x00100000 is stored as 00 10 00 00.
    for (int i = 0; i < 4; ++i) {
        r[8 + i] = char(total >> (24 - 8 * i));
        r[12 + i] = char(used >> (24 - 8 * i));
    }
    // Padded and cut to exactly 11 bytes, so the replacement neither grows the record nor shifts
    // the fields behind it.
    r.replace(16, 11, family.leftJustified(11, ' ', true));
    r[27] = option;
    for (int e = 0; e < entries.size(); ++e) {
        // An entry holds a 12-byte name, a 4-byte size and a 20-byte date. The second one starts
        // at 28 + 36 = 64.
        const int at = 28 + 36 * e;
        r.replace(at, 12, entries[e].name.toLatin1().leftJustified(12, char(0xFF), true));
        for (int i = 0; i < 4; ++i)
            r[at + 12 + i] = char(entries[e].size >> (24 - 8 * i));
        r.replace(at + 16, 20, entries[e].date.toLatin1().leftJustified(20, ' ', true));
    }
    return r;
}

TEST(ProgramFileMessage, RequestsOfTheToolAreExact)
{
    EXPECT_EQ(BuildFileListRequest(), Hex("fa12ffff0001ffef"));
    // The first argument lands in byte 2, and the name is filled with blanks to 12 bytes.
    EXPECT_EQ(BuildFileDeleteRequest(2, "RWQ_A1.PGM"), Hex("fa1502ff0001ffef") + "RWQ_A1.PGM  ");
    // A name longer than the field is cut to its 12 bytes.
    EXPECT_EQ(BuildFileDeleteRequest(0, "ABCDEFGHIJKLMN").mid(8), QByteArray("ABCDEFGHIJKL"));

    // Block number 5 goes into bytes 4 and 5 as 00 05, and the status into byte 7. A block without
    // data, as in the next check, is just the eight-byte head.
    EXPECT_EQ(BuildFileDataBlock(1, 5, 0xEF, "xyz"), Hex("fa1301ff0005ffef") + "xyz");
    EXPECT_EQ(BuildFileDataBlock(3, 0x0102, 0xFF, {}), Hex("fa1303ff0102ffff"));
}

// The end mark 0xEF goes on a last piece that is shorter than the chunk. 1000 bytes give four
// pieces of 240 and a marked one of 40; 480 bytes divide evenly, so no piece is marked. An empty
// file gives no pieces.
TEST(ProgramFileMessage, FileIsCutIntoChunks)
{
    const struct {
        int fileSize;
        int chunk;
        QList<int> sizes;
        bool lastMarked;  // the last piece carries 0xEF
    } cases[] = {
        {1000, FILE_SERIAL_CHUNK, {240, 240, 240, 240, 40}, true},
        {480, FILE_SERIAL_CHUNK, {240, 240}, false},
        {2500, FILE_LAN_CHUNK, {1024, 1024, 452}, true},
        {1000, FILE_LAN_CHUNK, {1000}, true},
        {0, FILE_LAN_CHUNK, {}, false},
    };
    for (const auto& c : cases) {
        QByteArray file(c.fileSize, '\0');
        // The values repeat only after 256 bytes, so neighbouring 240-byte pieces differ and the
        // joined comparison notices a lost or swapped one.
        for (int i = 0; i < c.fileSize; ++i)
            file[i] = char(i * 7);
        const QList<FileChunk> chunks = CutFileIntoChunks(file, c.chunk);
        QList<int> sizes;
        QByteArray joined;
        for (int i = 0; i < chunks.size(); ++i) {
            sizes.append(int(chunks[i].bytes.size()));
            joined += chunks[i].bytes;
            const bool last = i == chunks.size() - 1;
            EXPECT_EQ(chunks[i].status, last && c.lastMarked ? 0xEF : 0xFF) << c.fileSize << " piece " << i;
        }
        EXPECT_EQ(sizes, c.sizes) << c.fileSize;
        EXPECT_EQ(joined, file);
    }
}

TEST(ProgramFileMessage, UploadRequestTakesHeaderFieldsAndName)
{
    QByteArray header(PGM_HEADER_SIZE, '\0');
    header.replace(0, 12, "Zorv K70-RWQ");
    header.replace(16, 10, "  V1.02A  ");
    header.replace(32, 10, "2026-11-30");
    // Bytes 64 and 65 of the file header must reappear in the same order at bytes 8 and 9 of the
    // request.
    header[64] = char(0xAB);
    header[65] = char(0x01);

    const QByteArray msg = BuildFileUploadRequest(header, "RWQ_A1.PGM", 0x00012345, 0, FILE_OPTION_UPLOAD_ONLY);
    ASSERT_EQ(msg.size(), FILE_UPLOAD_REQUEST_SIZE);
    EXPECT_EQ(msg.left(10), Hex("fa130002 0000ffff ab01"));
    EXPECT_EQ(msg.mid(10, 14), QByteArray("RWQ_A1.PGM    "));
    EXPECT_EQ(msg.mid(24, 4), Hex("00012345"));
    // The version is trimmed first and then padded on the right, so its leading blanks are gone.
    EXPECT_EQ(msg.mid(28, 10), QByteArray("V1.02A    "));
    EXPECT_EQ(msg.mid(38, 10), QByteArray("2026-11-30"));

    // Kind and option as given; a 16-character name is cut to 14; a short header reads as zeros.
    const QByteArray other = BuildFileUploadRequest(QByteArray("Zorv"), "ABCDEFGHIJKLMNOP", 7, 3,
                                                    FILE_OPTION_UPLOAD_RESTART);
    EXPECT_EQ(other.mid(2, 2), Hex("0301"));
    EXPECT_EQ(other.mid(8, 2), Hex("0000"));
    EXPECT_EQ(other.mid(10, 14), QByteArray("ABCDEFGHIJKLMN"));
    // A field the header is too short to hold goes out as zero bytes, not as blanks.
    EXPECT_EQ(other.mid(28, 10), QByteArray(10, '\0'));
}

TEST(ProgramFileMessage, HeaderFieldsSkipZeroBytes)
{
    QByteArray header(PGM_HEADER_SIZE, '\0');
    // The explicit length is needed because the literal contains zero bytes, where a plain C
    // string would end. The zero at offset 4 is skipped and the text after it is still read.
    header.replace(0, 14, QByteArray("Zorv\0 K70-DJX\0", 14));
    header.replace(16, 4, "V2.0");
    const ProgramFileHeader fields = ReadProgramFileHeader(header);
    EXPECT_EQ(fields.name, "Zorv K70-DJX");
    EXPECT_EQ(fields.version, "V2.0");
    EXPECT_EQ(fields.date, "");
    // A file shorter than the fields reads what it has.
    EXPECT_EQ(ReadProgramFileHeader("ORV PLUS").name, "ORV PLUS");
}

// The last of the eight bytes decides: 0xE1 and 0x01 accept, other codes refuse. A six-byte reply
// has no such byte and is refused as well.
TEST(ProgramFileMessage, ReplyAcceptedOnlyOnDoneOrOne)
{
    const struct {
        const char* hex;
        bool accepted;
    } cases[] = {
        {"fa13ffff000000e1", true},
        {"fa13ffff00000001", true},
        {"fa13ffff000000e0", false},
        {"fa15ffff000000e2", false},
        {"fa13ffff0000", false},  // too short
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsFileReplyAccepted(Hex(c.hex)), c.accepted) << c.hex;
}

TEST(ProgramFileMessage, ListDecoding)
{
    // Empty list: totals and family still read.
    FileList list;
    // The family text has blanks around it and is in lower case, so this also shows that neither
    // matters. Option byte 0 reads as not allowed.
    ASSERT_TRUE(DecodeFileList(ListRecord({}, true, 1000, 200, "  zorvk30  ", 0), &list));
    EXPECT_EQ(list.totalSize, 1000u);
    EXPECT_EQ(list.usedSize, 200u);
    EXPECT_EQ(list.family, FAMILY_K30);
    EXPECT_FALSE(list.optionAllowed);
    EXPECT_TRUE(list.entries.isEmpty());

    // Two records of 4 and 1 entries give 5 in order; 0xFF-padded names read trimmed.
    QList<FileListEntry> four;
    for (int i = 0; i < 4; ++i)
        four.append({QString("RWQ_A%1.PGM").arg(i), std::uint32_t(100 + i), QString(" 2026-12-0%1 ").arg(i)});
    // The first record is full and not marked as last; the second carries the end mark. Decoding
    // takes them as one list and replaces what the earlier call left in it.
    const QByteArray records = ListRecord(four, false) + ListRecord({{"LAN_B.PGM", 0x01020304, "x"}}, true);
    ASSERT_TRUE(DecodeFileList(records, &list));
    ASSERT_EQ(list.entries.size(), 5);
    EXPECT_EQ(list.entries[0].name, "RWQ_A0.PGM");
    EXPECT_EQ(list.entries[3].size, 103u);
    EXPECT_EQ(list.entries[3].date, "2026-12-03");
    EXPECT_EQ(list.entries[4].name, "LAN_B.PGM");
    EXPECT_EQ(list.entries[4].size, 0x01020304u);
    EXPECT_EQ(list.family, FAMILY_K70);
    EXPECT_TRUE(list.optionAllowed);

    // An unknown family text leaves the family open.
    ASSERT_TRUE(DecodeFileList(ListRecord({}, true, 1, 1, "OTHER"), &list));
    // The list still held FAMILY_K70 from the call before, so the decoder has to reset the family
    // rather than leave it alone.
    EXPECT_EQ(list.family, FAMILY_NONE);
}

TEST(ProgramFileMessage, ListRecordsThatDoNotFitAreRefused)
{
    FileList list;
    // A marker value: a refused record must leave the caller's list as it was, which the last
    // check confirms.
    list.totalSize = 77;
    QByteArray tooLong = ListRecord({}, true);
    tooLong[6] = char(20 + FILE_LIST_ENTRY_AREA + 1);  // claims more than the record holds
    EXPECT_FALSE(IsValidFileListRecord(tooLong));
    EXPECT_FALSE(DecodeFileList(tooLong, &list));

    // The largest length that still fits is valid, one more is not; together with the case above
    // this pins the limit.
    QByteArray full = ListRecord({}, true);
    full[6] = char(20 + FILE_LIST_ENTRY_AREA);
    EXPECT_TRUE(IsValidFileListRecord(full));

    QByteArray wrongId = ListRecord({}, true);
    wrongId[1] = 19;
    EXPECT_FALSE(DecodeFileList(wrongId, &list));
    EXPECT_FALSE(DecodeFileList(ListRecord({}, true).left(171), &list));
    EXPECT_FALSE(DecodeFileList({}, &list));
    EXPECT_EQ(list.totalSize, 77u);  // untouched by every refusal
}

TEST(ProgramFileMessage, WriteProgressRecords)
{
    // Records are 12 bytes long, with the state in byte 7 and the bytes written in the last four.
    // The two bytes at the end are the start of a third record and are not reported.
    const QByteArray held = Hex("fa14ffffffffff80 00000100") + Hex("fa14ffffffffff03 00000000") + Hex("fa14");
    const QList<FileWriteProgress> records = DecodeWriteProgress(held);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].state, 0x80);
    EXPECT_EQ(records[0].written, 0x100u);
    EXPECT_EQ(records[1].state, 3);
}

// A K30 program is refused by K70 and the other way round, "xxx" names suit both, and K70P also
// takes K70 programs. With no family known, even an unfamiliar name passes.
TEST(ProgramFileMessage, FamilyCheckOfProgramNames)
{
    const struct {
        const char* name;
        int family;
        bool accepted;
    } cases[] = {
        {"Zorv K30-DJX", FAMILY_K70, false},
        {"Zorv K30-RWQ", FAMILY_K70, false},
        {"Zorv K30-RWQ", FAMILY_K30, true},
        {"Zorv K70-RWQ", FAMILY_K30, false},
        {"Zorv xxx-DJX", FAMILY_K70, true},
        {"Zorv xxx-DJX", FAMILY_K30, true},
        {"Zorv K70-RWQ", FAMILY_K70P, true},
        {"Other", FAMILY_NONE, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FamilyAcceptsProgram(c.name, c.family), c.accepted) << c.name << " " << c.family;
}

TEST(ProgramFileMessage, KindsAndProgramNames)
{
    EXPECT_EQ(ProgramName(0, FAMILY_K70P), "Zorv K70-YQR");
    EXPECT_EQ(ProgramName(2, FAMILY_NONE), "Zorv xxx-DJX");
    EXPECT_EQ(KindFromProgramName(" Zorv K70-DJX ", FAMILY_K70, 0), 2);
    // The same name depends on the family: K70P knows FXW as kind 2, while K70 has no such entry
    // and returns the kind passed in.
    EXPECT_EQ(KindFromProgramName("Zorv K70-FXW", FAMILY_K70P, 0), 2);
    EXPECT_EQ(KindFromProgramName("Zorv K70-FXW", FAMILY_K70, 3), 3);  // no match keeps the kind
    EXPECT_EQ(FamilyFromText("ZORVK70P"), FAMILY_K70P);

    // Older files: the own file's prefix picks the entry of the current family.
    EXPECT_EQ(OlderFileProgramName("lan_old.pgm", FAMILY_K30), "Zorv K30-LAN");
    // The prefix YQR selects the kind, and the name then comes from the K70 entry for that kind,
    // which is RWQ.
    EXPECT_EQ(OlderFileProgramName("YQR1.PGM", FAMILY_K70), "Zorv K70-RWQ");
    EXPECT_EQ(OlderFileProgramName("PRI2.PGM", FAMILY_K70P), "Zorv K70-PRI");
    EXPECT_EQ(OlderFileProgramName("XYZ.PGM", FAMILY_K70), "");
    // The two lookups chained: the old file name gives "Zorv K30-LAN", which is kind 1, so the
    // fallback 0 is not used.
    EXPECT_EQ(KindFromProgramName(OlderFileProgramName("lan_old.pgm", FAMILY_K30), FAMILY_K30, 0), 1);
}

}  // namespace
}  // namespace tlm
