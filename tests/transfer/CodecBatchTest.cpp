// The decoder stores a table's records a batch at a time once the table is long enough:
// every record count around the batch sizes and the lengths where batches begin (narrow and
// wide records) gives every record, in image order, with its Null, empty-text, negative and
// non-ASCII values as one record at a time would.

#include "platform/Database.h"
#include "platform/LegacyText.h"
#include "transfer/RecordCodec.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tlm {
namespace {

class CodecBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_db.Create(m_dir.filePath(QStringLiteral("site.tlm")))) << qPrintable(m_db.LastError());
    }

    // Table 500 of `bytes` one-byte columns after a word and a 4-byte text, and its row of
    // the record dictionary.
    DictionaryRow MakeTable(int bytes)
    {
        const auto column = [](const QString& name, ColumnDef::Type type, int size = 0) {
            ColumnDef def;
            def.name = name;
            def.type = type;
            def.size = size;
            return def;
        };
        QVector<ColumnDef> columns{column(QStringLiteral("word"), ColumnDef::Type::Integer),
                                   column(QStringLiteral("text"), ColumnDef::Type::Text, 4)};
        DictionaryRow row;
        row.msgId = 1;
        row.mmcNo = 500;
        row.fieldSizes = {2, 4};
        for (int i = 0; i < bytes; ++i) {
            columns.append(column(QStringLiteral("b%1").arg(i), ColumnDef::Type::Byte));
            row.fieldSizes.append(1);
        }
        row.fieldsCount = int(row.fieldSizes.size());
        row.recordLength = 6 + bytes;
        m_db.DropTable(QStringLiteral("500"));
        EXPECT_TRUE(m_db.CreateTable(QStringLiteral("500"), columns)) << qPrintable(m_db.LastError());
        return row;
    }

    // Record k: the word 7k - 100; a text that is blank, "A" with FF bytes, "Z 9" or a
    // CP1252 letter by turns; bytes k + i.
    static QByteArray Record(int k, int bytes)
    {
        QByteArray record;
        const std::uint16_t word = std::uint16_t(7 * k - 100 >= 0 ? 7 * k - 100 : 32767 - (7 * k - 100));
        record.append(char(word >> 8)).append(char(word & 0xFF));
        static const char* const kTexts[] = {"    ", "A\xFF\xFF ", " Z 9", "\xE9t\xE9 "};
        record.append(kTexts[k % 4], 4);
        for (int i = 0; i < bytes; ++i)
            record.append(char((k + i) % 256));
        return record;
    }

    // A row of `fields` one-byte fields of table mmcNo.
    static DictionaryRow ByteFieldsRow(int msgId, int mmcNo, int fields)
    {
        DictionaryRow row;
        row.msgId = msgId;
        row.mmcNo = mmcNo;
        row.fieldSizes = QVector<int>(fields, 1);
        row.fieldsCount = fields;
        row.recordLength = fields;
        return row;
    }

    // Decodes the image by row into db with a decoder that planned table 499 before, so that
    // the row's table is not its first; the rows of table 500 then, each as its values
    // (Null as "-") by commas, one after the other by blanks.
    QString DecodeAfterAnother(Database& db, const DictionaryRow& row, const QByteArray& image)
    {
        TableDecoder decoder(db, m_noSheetInfo);
        EXPECT_TRUE(decoder.Decode(ByteFieldsRow(2, 499, 1), QByteArray("\x09", 1), 305).Ok());
        const CodecOutcome outcome = decoder.Decode(row, image, 305);
        EXPECT_TRUE(outcome.Ok()) << qPrintable(outcome.detail);
        QStringList rows;
        EXPECT_TRUE(db.ReadRows(QStringLiteral("SELECT * FROM \"500\" ORDER BY rowid"), {}, [&](const QueryRow& r) {
            QStringList values;
            for (int i = 0; i < r.FieldCount(); ++i)
                values << (r.IsNull(i) ? QStringLiteral("-") : r.Value(i).toString());
            rows << values.join(QLatin1Char(','));
        }));
        return rows.join(QLatin1Char(' '));
    }

    QTemporaryDir m_dir;
    Database m_db;
    Database m_noSheetInfo;
};

TEST_F(CodecBatchTest, EveryRecordCountAroundTheBatchesStoresEveryRecordInOrder)
{
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    const QVariant texts[] = {QVariant(), QStringLiteral("A"), QStringLiteral("Z 9"),
                              QString::fromUtf8("\xC3\xA9t\xC3\xA9")};
    for (const int bytes : {2, 60, 120, 249}) {
        const DictionaryRow row = MakeTable(bytes);
        for (const int count : {0, 1, 9, 15, 16, 17, 33, 63, 64, 65, 127, 128, 129, 161, 243, 244, 245, 248, 249,
                                250, 251, 301}) {
            SCOPED_TRACE(QStringLiteral("%1 bytes, %2 records").arg(bytes).arg(count).toStdString());
            QByteArray image;
            for (int k = 0; k < count; ++k)
                image += Record(k, bytes);
            image += QByteArray(row.recordLength - 1, 'x');  // not a whole record

            const CodecOutcome outcome = DecodeRecords(m_db, m_noSheetInfo, row, image, 305);
            ASSERT_TRUE(outcome.Ok()) << qPrintable(outcome.detail);
            EXPECT_EQ(outcome.records, count);

            int k = 0;
            ASSERT_TRUE(m_db.ReadRows(QStringLiteral("SELECT * FROM \"500\" ORDER BY rowid"), {},
                                      [&](const QueryRow& r) {
                                          EXPECT_EQ(r.Value(0), QVariant(qlonglong(7 * k - 100))) << k;
                                          EXPECT_EQ(r.Value(1), texts[k % 4]) << k;
                                          EXPECT_EQ(r.Value(2), QVariant(qlonglong(k % 256))) << k;
                                          EXPECT_EQ(r.Value(1 + bytes), QVariant(qlonglong((k + bytes - 1) % 256))) << k;
                                          ++k;
                                      }));
            EXPECT_EQ(k, count);
        }
    }
}

// A decoding begun before its image came whole (as the link's reply comes in blocks) takes
// the image as it grows, stores records meanwhile, and ends with the same rows, rowids and
// values as the whole image decoded at once: every way of cutting the image (7 bytes at a
// time, a link block of 70 bytes, a record and a half, none) and record counts around the
// batches. Dropped before it completes, it leaves the table's rows as they were.
TEST_F(CodecBatchTest, AnImageDecodedAsItGrowsEndsAsTheWholeImageDecodedAtOnce)
{
    SetLegacyCodePage(LegacyCodePage::Cp1252);
    const auto rows = [this] {
        QStringList all;
        EXPECT_TRUE(m_db.ReadRows(QStringLiteral("SELECT rowid, * FROM \"500\" ORDER BY rowid"), {},
                                  [&](const QueryRow& r) {
                                      QStringList values;
                                      for (int i = 0; i < r.FieldCount(); ++i)
                                          values << (r.IsNull(i) ? QStringLiteral("-") : r.Value(i).toString());
                                      all << values.join(QLatin1Char(','));
                                  }));
        return all.join(QLatin1Char(' '));
    };
    for (const int bytes : {2, 60}) {
        const DictionaryRow row = MakeTable(bytes);
        for (const int count : {0, 1, 15, 16, 17, 64, 65, 129, 301}) {
            QByteArray image;
            for (int k = 0; k < count; ++k)
                image += Record(k, bytes);
            image += QByteArray(row.recordLength - 1, 'x');  // not a whole record
            ASSERT_TRUE(DecodeRecords(m_db, m_noSheetInfo, row, image, 305).Ok());
            const QString whole = rows();

            for (const int cut : {7, 70, row.recordLength * 3 / 2, int(image.size())}) {
                SCOPED_TRACE(QStringLiteral("%1 bytes, %2 records, cut every %3 bytes").arg(bytes).arg(count).arg(cut)
                                 .toStdString());
                ASSERT_TRUE(m_db.Execute(QStringLiteral("INSERT INTO \"500\" (word) VALUES (-1)")));
                const QString before = rows();
                TableDecoder decoder(m_db, m_noSheetInfo);
                {
                    const std::unique_ptr<TableDecoding> dropped = decoder.BeginGrowing(row, 305);
                    ASSERT_TRUE(dropped->Growing());
                    dropped->Grow(image.left(image.size() / 2), int(image.size()));
                }
                EXPECT_EQ(rows(), before);

                const std::unique_ptr<TableDecoding> decoding = decoder.BeginGrowing(row, 305);
                for (int size = 0; size < image.size(); size += cut)
                    decoding->Grow(image.left(size), cut);
                decoding->Complete(image);
                decoding->Step(-1);
                ASSERT_TRUE(decoding->Done());
                EXPECT_TRUE(decoding->Outcome().Ok()) << qPrintable(decoding->Outcome().detail);
                EXPECT_EQ(decoding->Outcome().records, count);
                EXPECT_EQ(rows(), whole);
            }
        }
    }
}

// The columns a decoder of many tables writes are those of each table as it stands in the
// file decoded into, when the decoder plans it: a table of the same name with its columns
// in another order (another file), or with a column added since the last decoder, gets
// each value in its own column.
TEST_F(CodecBatchTest, EachDecoderWritesTheColumnsOfTheTablesAsTheyStandThen)
{
    DictionaryRow row = ByteFieldsRow(1, 500, 3);
    const auto decode = [&](Database& db, const QByteArray& image) { return DecodeAfterAnother(db, row, image); };
    const QByteArray image("\x01\x02\x03\x04\x05\x06", 6);

    ASSERT_TRUE(m_db.Execute(QStringLiteral("CREATE TABLE \"499\" (n INTEGER)")));
    ASSERT_TRUE(m_db.Execute(QStringLiteral("CREATE TABLE \"500\" (a INTEGER, b INTEGER, c INTEGER)")));
    EXPECT_EQ(decode(m_db, image), QStringLiteral("1,2,3 4,5,6"));

    Database other;
    ASSERT_TRUE(other.Create(m_dir.filePath(QStringLiteral("other.tlm"))));
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE \"499\" (n INTEGER)")));
    ASSERT_TRUE(other.Execute(QStringLiteral("CREATE TABLE \"500\" (c INTEGER, a INTEGER, b INTEGER)")));
    EXPECT_EQ(decode(other, image), QStringLiteral("1,2,3 4,5,6"));
    EXPECT_EQ(decode(m_db, image), QStringLiteral("1,2,3 4,5,6"));

    // A fourth field, and the column it goes to added to the first file's table.
    row.fieldSizes.append(1);
    row.fieldsCount = 4;
    row.recordLength = 4;
    ASSERT_TRUE(m_db.Execute(QStringLiteral("ALTER TABLE \"500\" ADD COLUMN d INTEGER")));
    EXPECT_EQ(decode(m_db, QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8)), QStringLiteral("1,2,3,4 5,6,7,8"));
}

// A record of fewer fields than the table has columns leaves the other columns to their
// defaults; a record of every column fills them all. The same table, decoded by rows of
// both kinds one after the other (each decoder planning it after another table), gets each
// row's own columns.
TEST_F(CodecBatchTest, FieldsForSomeOrEveryColumnFillTheirColumnsAndLeaveTheRestToTheirDefaults)
{
    ASSERT_TRUE(m_db.Execute(QStringLiteral("CREATE TABLE \"499\" (n INTEGER)")));
    ASSERT_TRUE(m_db.Execute(QStringLiteral("CREATE TABLE \"500\" (a INTEGER, b INTEGER, c INTEGER DEFAULT 7)")));
    const QByteArray image("\x01\x02\x03\x04\x05\x06", 6);
    const struct {
        int fields;
        const char* rows;
    } cases[] = {
        {2, "1,2,7 3,4,7 5,6,7"},
        {3, "1,2,3 4,5,6"},
        {2, "1,2,7 3,4,7 5,6,7"},
        {1, "1,-,7 2,-,7 3,-,7 4,-,7 5,-,7 6,-,7"},
        {3, "1,2,3 4,5,6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        EXPECT_EQ(DecodeAfterAnother(m_db, ByteFieldsRow(1, 500, c.fields), image), QString::fromLatin1(c.rows));
    }
}

}  // namespace
}  // namespace tlm
