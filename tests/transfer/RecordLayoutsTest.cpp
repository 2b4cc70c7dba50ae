// Record layouts of the tables: the special byte maps per data version, round-tripped and
// checked at the positions that matter, the generic rule with its exceptions, record
// counting and the table replacement.

#include "support/AppFixture.h"

#include "platform/Database.h"
#include "transfer/FieldCodec.h"
#include "transfer/RecordCodec.h"

#include <QMap>

namespace tlm {
namespace {

// QByteArray::fromHex skips characters that are not hex digits, so a typing slip in a literal
// gives a shorter or different array instead of an error.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

// Gives each test three new databases: m_db mostly holds the rows to encode, m_copy receives
// decoded rows, and m_ref is the reference database DecodeRecords takes beside its target. Static
// helpers build tables, dictionary rows and sample values, so a test states only what matters to
// it.
class RecordLayoutsTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        // The base class goes first here and last in TearDown, so the database files are opened
        // and closed while its set-up is in force. A failed ASSERT in SetUp makes GoogleTest skip
        // the test body.
        AppFixture::SetUp();
        ASSERT_TRUE(m_db.Create(UserDir() + QStringLiteral("/codec.tlm")));
        ASSERT_TRUE(m_copy.Create(UserDir() + QStringLiteral("/copy.tlm")));
        ASSERT_TRUE(m_ref.Create(UserDir() + QStringLiteral("/ref.mdb")));
        // SQLite then doesn't wait for the disk after each write, which only matters for data that
        // must survive a crash.
        for (Database* db : {&m_db, &m_copy, &m_ref})
            ASSERT_TRUE(db->Execute(QStringLiteral("PRAGMA synchronous = OFF")));
        // The codec calls get the version as an argument, but the system kind and the dictionary
        // lookup's conditions are globals. Setting them here keeps a test that changes gSystemKind
        // from affecting the next one.
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
    }
    void TearDown() override
    {
        m_db.Close();
        m_copy.Close();
        m_ref.Close();
        AppFixture::TearDown();
    }

    // Table mmc with `columns` untyped columns named c0, c1, ... except the names given.
    static void MakeTable(Database& db, int mmc, int columns, const QMap<int, QString>& names = {})
    {
        QStringList defs;
        for (int c = 0; c < columns; ++c)
            defs << Database::QuoteIdentifier(names.value(c, QStringLiteral("c%1").arg(c)));
        const QString table = Database::QuoteIdentifier(QString::number(mmc));
        // Dropping first lets one test use the same table number again with other columns. A
        // failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table)));
        // Columns without a declared type make SQLite keep each value as it was bound, so a number
        // stays a number and a text of digits stays a text.
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, defs.join(QLatin1Char(',')))));
    }

    // The statement names no columns, so values must have exactly one entry per table column, in
    // table order. An unset QVariant stores Null.
    static void Insert(Database& db, int mmc, const SqlParams& values)
    {
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"%1\" VALUES (%2)").arg(mmc).arg(marks.join(QLatin1Char(','))),
                               values))
            << qPrintable(db.LastError());
    }

    // The order is put into the SQL as text, so it may be a whole list such as "item_no
    // DESC,wbs_no DESC". The default, rowid, gives the rows in the order they were inserted.
    static QVector<SqlParams> Rows(Database& db, int mmc, const QString& order = QStringLiteral("rowid"))
    {
        QVector<SqlParams> rows;
        db.ReadRows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(mmc).arg(order), {},
                    [&rows](const QueryRow& r) {
                        SqlParams row;
                        for (int i = 0; i < r.FieldCount(); ++i)
                            row << r.Value(i);
                        rows << row;
                    });
        return rows;
    }

    // A dictionary row whose field sizes are those of the table's layout at the version:
    // one size per column (byte 1, word 2, text its width, a column off the wire 0), the
    // bytes no column covers given to the first column the layout leaves out.
    static DictionaryRow LayoutRow(int mmc, int version, int fields = 0)
    {
        // The layout has to be resolved before the real record length is known, because that
        // length comes from the layout. 32767 only fills the field until it is computed at the
        // end.
        DictionaryRow row;
        row.msgId = 1;
        row.mmcNo = mmc;
        row.fieldsCount = fields;
        row.recordLength = 32767;
        const RecordLayout layout = ResolveRecordLayout(row, CodecDirection::Encode, version);
        QMap<int, int> sizes;
        for (const ResolvedSegment& s : layout.segments) {
            for (int i = 0; i < s.count; ++i)
                sizes[s.firstColumn + i] = s.kind == SegmentKind::Word ? 2 : (s.width > 0 ? s.width : 1);
        }
        // QMap keeps its keys sorted, so lastKey is the highest column the layout touches. If that
        // is column 40, the row has 41 fields. A count given by the caller is kept, since some
        // layouts are sized by it.
        if (fields == 0)
            row.fieldsCount = sizes.lastKey() + 1;
        row.fieldSizes.clear();
        int total = 0;
        for (int c = 0; c < row.fieldsCount; ++c) {
            row.fieldSizes << sizes.value(c, 0);
            total += sizes.value(c, 0);
        }
        // The extent is where the layout's bytes end. With a stride of 68 the record is at least
        // 68 bytes, even if the segments stop earlier.
        row.recordLength = std::max(layout.extent, layout.stride == 68 ? 68 : 0);
        // The sizes of a dictionary row must add up to its record length or the row is refused. If
        // the columns cover 60 bytes of a 68-byte record, the first uncovered column gets the
        // other 8.
        if (total < row.recordLength) {
            for (int c = 0; c < row.fieldsCount; ++c) {
                if (!sizes.contains(c)) {
                    row.fieldSizes[c] = row.recordLength - total;
                    break;
                }
            }
        }
        return row;
    }

    // Values that exercise every kind: bytes 0-254, words of both signs and unset, texts.
    static SqlParams SampleRow(const RecordLayout& layout, int columns, int k)
    {
        // Columns without a segment stay unset and are stored as Null, unless the caller fills
        // them in.
        SqlParams row(columns);
        for (const ResolvedSegment& s : layout.segments) {
            for (int i = 0; i < s.count; ++i) {
                const int c = s.firstColumn + i;
                switch (s.kind) {
                case SegmentKind::Byte:
                    // The value depends on both column and record, so a swapped column or record
                    // shows up. Column 40 of record 2 gives 282 % 256 = 26.
                    row[c] = qlonglong((c * 7 + k) % 256);
                    break;
                case SegmentKind::Word:
                    // The column number picks the sign: for k = 1, column 3 gives -301, column 4
                    // gives 401 and column 5 gives -32768. Columns up to 326 stay within a signed
                    // 16-bit word.
                    row[c] = qlonglong(c % 3 == 0 ? -(c * 100 + k) : (c % 3 == 1 ? c * 100 + k : -32768));
                    break;
                default:
                    // The text is cut to the column's width, so it always fits: column 14 of
                    // record 2 gives "T14-2", or "T14-" at width 4. It has no blanks at its ends,
                    // which decoding would trim away.
                    row[c] = QStringLiteral("T%1-%2").arg(c).arg(k).left(s.width);
                    break;
                }
            }
        }
        return row;
    }

    Database m_db;
    Database m_copy;
    Database m_ref;
};

// Encodes three sample rows from m_db, decodes the image into m_copy and compares the columns the
// layout carries. A round trip can't notice an error made the same way in both directions, which
// is why LayoutsAtTheirPositions checks fixed bytes as well.
TEST_F(RecordLayoutsTest, EverySpecialLayoutRoundTripsPerVersion)
{
    struct Case {
        int mmc;
        int version;
        int fields;        // F of the dictionary row where the layout counts from it
        int recordLength;  // the record the layout makes
    };
    // Where a layout changes with the version, the cases stand on both sides of the step: 8351
    // grows from 33 to 48 bytes between 202 and 203, and 841 changes at 206, 300 and 304. Layouts
    // counted from F show it in their length: 304 with 26 fields is one word and 25 bytes, 27 in
    // all.
    const Case cases[] = {
        {304, 305, 26, 27},  {314, 305, 10, 11},   {433, 305, 5, 6},     {3041, 305, 12, 13},
        {324, 305, 0, 68},   {862, 305, 0, 68},    {601, 305, 0, 118},   {603, 305, 0, 202},
        {604, 305, 0, 200},  {758, 305, 0, 208},   {805, 305, 20, 20},   {8455, 305, 66, 66},
        {834, 206, 0, 72},   {840, 205, 0, 48},    {840, 206, 0, 64},    {841, 205, 0, 48},
        {841, 206, 0, 72},   {841, 299, 0, 72},    {841, 300, 0, 96},    {841, 303, 0, 96},
        {841, 304, 0, 168},  {899, 305, 0, 50},    {8301, 303, 0, 22},   {8301, 304, 0, 68},
        {8351, 202, 0, 33},  {8351, 203, 0, 48},   {8361, 305, 0, 128},  {8362, 305, 0, 128},
        {997, 305, 0, 142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 at %2").arg(c.mmc).arg(c.version).toStdString());
        const DictionaryRow row = LayoutRow(c.mmc, c.version, c.fields);
        // Without this check a table that fell back to the generic rule could still round-trip and
        // pass.
        ASSERT_TRUE(HasSpecialLayout(c.mmc, CodecDirection::Encode, c.version));
        ASSERT_EQ(row.recordLength, c.recordLength);
        ASSERT_EQ(RecordLayoutProblem(row, CodecDirection::Encode, c.version), QString());
        const RecordLayout layout = ResolveRecordLayout(row, CodecDirection::Encode, c.version);
        const int columns = row.fieldsCount + 2;  // two columns the image doesn't carry
        // The encoder selects and sorts some tables by column name, so those columns need their
        // real names. For 997 the item and clear columns are the two extra ones at the end,
        // outside the image.
        QMap<int, QString> names;
        if (c.mmc == 8455)
            names = {{0, QStringLiteral("item_no")}, {1, QStringLiteral("wbs_no")}};
        if (c.mmc == 997)
            names = {{columns - 2, QStringLiteral("item")}, {columns - 1, QStringLiteral("clear")},
                     {2, QStringLiteral("index")}};
        MakeTable(m_db, c.mmc, columns, names);
        MakeTable(m_copy, c.mmc, columns, names);
        for (int k = 0; k < 3; ++k) {
            SqlParams values = SampleRow(layout, columns, k);
            if (c.mmc == 997) {
                values[columns - 2] = 1;  // item 1, to be cleared: sent
                values[columns - 1] = 1;
            }
            Insert(m_db, c.mmc, values);
        }

        QByteArray image;
        // The fourth argument is the item whose rows are sent for 997. It matches the 1 stored in
        // the item column, so all three rows go out.
        const CodecOutcome encoded = EncodeRecords(m_db, row, c.version, 1, &image);
        ASSERT_TRUE(encoded.Ok()) << qPrintable(encoded.detail);
        EXPECT_EQ(encoded.records, 3);
        // Records follow each other without header or gap, so the size is an exact multiple.
        ASSERT_EQ(image.size(), 3 * c.recordLength);

        const CodecOutcome decoded = DecodeRecords(m_copy, m_ref, row, image, c.version);
        ASSERT_TRUE(decoded.Ok()) << qPrintable(decoded.detail);
        EXPECT_EQ(decoded.records, 3);
        // The received rows lie in the order they had in the image. 8455 is sent in descending key
        // order, so its source rows must be read in that order for record k to match on both
        // sides.
        QString order = QStringLiteral("rowid");
        if (c.mmc == 8455)
            order = QStringLiteral("item_no DESC,wbs_no DESC");
        const QVector<SqlParams> sent = Rows(m_db, c.mmc, order);
        const QVector<SqlParams> received = Rows(m_copy, c.mmc);
        ASSERT_EQ(received.size(), 3);
        for (int k = 0; k < 3; ++k) {
            // Comparing as text ignores whether a value came back in another numeric type.
            for (int column : LayoutColumns(layout))
                EXPECT_EQ(received[k][column].toString(), sent[k][column].toString())
                    << "record " << k << " column " << column;
            // For 997 the source row holds 1 in this column, so a Null here shows that the value
            // wasn't carried over.
            EXPECT_FALSE(received[k][columns - 1].isValid());  // off the wire: Null
        }
    }
}

// Pins single layouts to exact byte positions, with expected bytes written out by hand rather than
// taken from the layout code.
TEST_F(RecordLayoutsTest, LayoutsAtTheirPositions)
{
    // 304 with 26 fields: the port word and 25 bit-map bytes.
    {
        const DictionaryRow row = LayoutRow(304, 305, 26);
        MakeTable(m_db, 304, 26);
        SqlParams values(26, qlonglong(0));
        values[0] = 300;
        values[25] = 0x81;
        Insert(m_db, 304, values);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
        // Words go high byte first: 300 is 01 2C. Columns 1-24 follow as zeros, and column 25 is
        // the 27th and last byte.
        EXPECT_EQ(image, Hex("012c") + QByteArray(24, '\0') + Hex("81"));
    }
    // 324 with every value column Null: words FF FF, bytes 255.
    {
        const DictionaryRow row = LayoutRow(324, 305);
        MakeTable(m_db, 324, 52);
        SqlParams values(52);
        values[0] = 0;
        values[1] = 4;
        Insert(m_db, 324, values);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
        EXPECT_EQ(image, Hex("0004ffff") + QByteArray(64, char(0xFF)));
    }
    // 601: a name of five letters and a name with a leading blank at 104-114; eleven FF
    // bytes there give an empty name (not Null).
    {
        const DictionaryRow row = LayoutRow(601, 305);
        MakeTable(m_db, 601, 59);
        SqlParams values(59, qlonglong(1));
        values[55] = QStringLiteral("GROUP");
        Insert(m_db, 601, values);
        values[55] = QStringLiteral(" SALES ");
        Insert(m_db, 601, values);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
        EXPECT_EQ(image.mid(104, 11), QByteArray("GROUP      "));
        // The second record starts at 118. Its leading blank is sent as stored, while the free
        // places at the end are filled with blanks.
        EXPECT_EQ(image.mid(118 + 104, 11), QByteArray(" SALES     "));
        // Only the first record's name is overwritten, so one decode shows both the empty name and
        // the trimming of " SALES     " to "SALES".
        image.replace(104, 11, QByteArray(11, char(0xFF)));
        MakeTable(m_copy, 601, 59);
        ASSERT_TRUE(DecodeRecords(m_copy, m_ref, row, image, 305).Ok());
        const QVector<SqlParams> rows = Rows(m_copy, 601);
        ASSERT_EQ(rows.size(), 2);
        // A Null would also turn into an empty string in toString, so validity has to be checked
        // separately.
        EXPECT_TRUE(rows[0][55].isValid());
        EXPECT_EQ(rows[0][55].toString(), QString());
        EXPECT_EQ(rows[1][55].toString(), QStringLiteral("SALES"));
    }
    // 758 under its installed map: 98 words at 0-195, then 12 bytes at 196-207.
    {
        // The lookup takes only the database and message number 231, so the conditions it is to be
        // tested under are spelled out again here.
        gSystemKind = 30;
        gCountryId = 1;
        gDbVersion = 305;
        DictionaryRow row;
        ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, 231, &row));
        ASSERT_EQ(row.mmcNo, 758);
        ASSERT_EQ(row.recordLength, 208);
        MakeTable(m_db, 758, 110);
        SqlParams values(110, qlonglong(0));
        values[0] = 300;
        values[97] = -1;
        values[98] = 5;
        values[109] = 255;
        Insert(m_db, 758, values);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
        ASSERT_EQ(image.size(), 208);
        EXPECT_EQ(image.left(2), Hex("012c"));
        // Column 97 is the last word, at 2 * 97 = 194. A stored -1 travels as 80 00, not as FF FF,
        // which is what a Null word becomes in 324.
        EXPECT_EQ(image.mid(194, 2), Hex("8000"));
        EXPECT_EQ(image.mid(196, 1), Hex("05"));
        EXPECT_EQ(image.mid(207, 1), Hex("ff"));
    }
    // 8361: an 18-character text in column 14 fills 80-97; the word of column 15 at 98.
    {
        const DictionaryRow row = LayoutRow(8361, 305);
        MakeTable(m_db, 8361, 44);
        SqlParams values(44, qlonglong(0));
        values[8] = QStringLiteral("a");
        values[13] = QStringLiteral("b");
        values[14] = QStringLiteral("ABCDEFGHIJKLMNOPQR");
        values[15] = -1;
        Insert(m_db, 8361, values);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
        // The text has exactly the column's width, so there is no padding or end mark between it
        // and the word at 98.
        EXPECT_EQ(image.mid(80, 18), QByteArray("ABCDEFGHIJKLMNOPQR"));
        EXPECT_EQ(image.mid(98, 2), Hex("8000"));
    }
}

// Decodes images made by hand, so the offsets of each version are checked without help from the
// encoder.
TEST_F(RecordLayoutsTest, VersionDependentLayoutsWhenReceived)
{
    // 840 at 205: columns 13-24 from 36-47, columns 25-40 left unset; at 206 13-40 from 36-63.
    QByteArray image(64, '\0');
    // Each byte holds its own position, so a decoded number tells directly which offset it was
    // read from. Positions 12-35 are then overwritten with letters, and the checks use only what
    // lies after them.
    for (int i = 0; i < 64; ++i)
        image[i] = char(i);
    image.replace(12, 24, QByteArray(24, 'x'));
    MakeTable(m_copy, 840, 41);
    ASSERT_TRUE(DecodeRecords(m_copy, m_ref, LayoutRow(840, 205), image.left(48), 205).Ok());
    QVector<SqlParams> rows = Rows(m_copy, 840);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][13].toInt(), 36);
    EXPECT_EQ(rows[0][24].toInt(), 47);
    EXPECT_FALSE(rows[0][25].isValid());
    // Decoding replaces the whole table, so there is again one row although the 205 record was
    // stored before. Column 40 is read from 36 + 27 = 63.
    ASSERT_TRUE(DecodeRecords(m_copy, m_ref, LayoutRow(840, 206), image, 206).Ok());
    rows = Rows(m_copy, 840);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][40].toInt(), 63);

    // 8351 at 202: bytes at 16-32 for columns 13-29, no words after position 15.
    QByteArray codec(33, '\0');
    // Values from 0x80 up also show that bytes are read as unsigned: position 16 must give 144,
    // not -112.
    for (int i = 0; i < 33; ++i)
        codec[i] = char(0x80 + i);
    MakeTable(m_copy, 8351, 41);
    ASSERT_TRUE(DecodeRecords(m_copy, m_ref, LayoutRow(8351, 202), codec, 202).Ok());
    rows = Rows(m_copy, 8351);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][13].toInt(), 0x80 + 16);
    EXPECT_EQ(rows[0][29].toInt(), 0x80 + 32);
    EXPECT_FALSE(rows[0][30].isValid());

    // 841 at 303: 96 bytes, ending with column 71 at 95.
    const DictionaryRow options = LayoutRow(841, 303);
    EXPECT_EQ(options.recordLength, 96);
    const RecordLayout layout = ResolveRecordLayout(options, CodecDirection::Decode, 303);
    // Adding the count to the first column and taking off one gives the last column of the final
    // segment.
    EXPECT_EQ(layout.segments.last().firstColumn + layout.segments.last().count - 1, 71);

    // 834 below 206 follows the generic rule both ways.
    EXPECT_FALSE(HasSpecialLayout(834, CodecDirection::Decode, 205));
    EXPECT_FALSE(HasSpecialLayout(834, CodecDirection::Encode, 205));
    EXPECT_TRUE(HasSpecialLayout(834, CodecDirection::Decode, 206));
}

// Covers tables whose layout depends on the direction, so sending back what was received need not
// give the same bytes.
TEST_F(RecordLayoutsTest, DumpsAndAllByteTablesReceivedAndSentApart)
{
    // 9901: text head of 8, then one character per byte; 0xFF gives a blank column.
    QByteArray dump = QByteArray("0001A000") + QByteArray("4F") + QByteArray(62, char(0xFF));
    DictionaryRow row;
    row.msgId = 237;
    row.mmcNo = 9901;
    row.fieldsCount = 65;
    row.recordLength = 72;
    row.fieldSizes = QVector<int>{8} + QVector<int>(64, 1);
    MakeTable(m_copy, 9901, 65);
    ASSERT_TRUE(DecodeRecords(m_copy, m_ref, row, dump, 305).Ok());
    QVector<SqlParams> rows = Rows(m_copy, 9901);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("0001A000"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("4"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("F"));
    EXPECT_EQ(rows[0][3].toString(), QString());
    // The one-character rule of 9901 exists only for receiving; sending uses the generic rule.
    EXPECT_FALSE(HasSpecialLayout(9901, CodecDirection::Encode, 305));

    // 850: received as F bytes whatever the sizes; sent by its sizes.
    row.msgId = 242;
    row.mmcNo = 850;
    row.fieldsCount = 3;
    row.recordLength = 4;
    // The sizes add up to 4, but receiving takes one byte for each of the 3 fields and leaves the
    // fourth byte unused. Column 1 is therefore 2; read by its size it would be 0x0203 = 515.
    row.fieldSizes = {1, 2, 1};
    MakeTable(m_copy, 850, 3);
    ASSERT_TRUE(DecodeRecords(m_copy, m_ref, row, Hex("01020304"), 305).Ok());
    rows = Rows(m_copy, 850);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][1].toInt(), 2);
    EXPECT_EQ(rows[0][2].toInt(), 3);
    QByteArray image;
    ASSERT_TRUE(EncodeRecords(m_copy, row, 305, 1, &image).Ok());
    // Sending uses the sizes, so column 1 becomes the word 00 02 and the record differs from the
    // 01020304 received.
    EXPECT_EQ(image, Hex("01000203"));
}

TEST_F(RecordLayoutsTest, GenericRuleAndItsExceptions)
{
    struct Case {
        int mmc;
        QVector<int> sizes;
        const char* wire;
        QStringList stored;  // decoded values, "<null>" for Null
    };
    const QString null = QStringLiteral("<null>");
    // In the first case 01 2C gives 300, the size-0 column takes nothing and stays Null, 07 gives
    // 7, and 41 42 20 FF gives "AB" because the filler at the end is dropped. In the second case a
    // text made only of FF becomes Null. For 420, 219 and 727 some fields are texts although their
    // size of 1 or 2 would otherwise mean a number.
    const Case cases[] = {
        // Null size counts as one byte (given here as 1); size 0 leaves its column alone.
        {500, {2, 0, 1, 4}, "012c07414220ff", {QStringLiteral("300"), null, QStringLiteral("7"), QStringLiteral("AB")}},
        {500, {1, 3}, "ffffffff", {QStringLiteral("255"), null}},
        {420, {2, 2, 1}, "000a3132ff", {QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("255")}},
        {219, {2, 2}, "41204220", {QStringLiteral("A"), QStringLiteral("B")}},
        {727, {1, 1, 1, 1, 1, 1, 1, 1}, "0001020304050641",
         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("A")}},
        // A digit mark goes back as the character it came as, not as its number.
        {727, {1, 1, 1, 1, 1, 1, 1, 1}, "0001020304050635",
         {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
          QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("5")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        DictionaryRow row;
        row.msgId = 1;
        row.mmcNo = c.mmc;
        row.fieldsCount = int(c.sizes.size());
        row.fieldSizes = c.sizes;
        row.recordLength = row.SizesTotal();
        MakeTable(m_copy, c.mmc, row.fieldsCount);
        ASSERT_TRUE(DecodeRecords(m_copy, m_ref, row, Hex(c.wire), 305).Ok());
        const QVector<SqlParams> rows = Rows(m_copy, c.mmc);
        ASSERT_EQ(rows.size(), 1);
        QStringList stored;
        // Null is written as a marker so that it can't be mistaken for an empty text, which would
        // compare equal after toString.
        for (const QVariant& v : rows[0])
            stored << (v.isValid() ? v.toString() : null);
        EXPECT_EQ(stored, c.stored);
        // Sent back, the same bytes (a blank size-0 column and a trimmed text pad alike).
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_copy, row, 305, 1, &image).Ok());
        // The filler is not kept: FF at the end of a text, or a text of nothing but FF, goes back
        // as blanks. The other cases must return exactly the bytes they came from.
        QByteArray expected = Hex(c.wire);
        if (c.mmc == 500 && c.sizes.size() == 4)
            expected = Hex("012c0741422020");
        if (c.mmc == 500 && c.sizes.size() == 2)
            expected = Hex("ff202020");
        EXPECT_EQ(image, expected);
    }

    // 726: fields 6-16 and 18-22 one-character texts, field 17 a two-character text.
    DictionaryRow row;
    row.msgId = 169;
    row.mmcNo = 726;
    row.fieldsCount = 23;
    // The 23 fields take 2 + 5 + 11 + 2 + 5 = 25 bytes.
    row.fieldSizes = QVector<int>{2, 1, 1, 1, 1, 1} + QVector<int>(11, 1) + QVector<int>{2} + QVector<int>(5, 1);
    row.recordLength = row.SizesTotal();
    MakeTable(m_db, 726, 23);
    SqlParams values(23);
    values[0] = 1;
    for (int c = 1; c <= 5; ++c)
        values[c] = c;
    // Column 6 gets "g" and column 22 would get "w", so each letter in the image names its column.
    // Column 17 is then replaced by a two-character text and column 22 by Null, which is sent as a
    // blank.
    for (int c = 6; c <= 22; ++c)
        values[c] = QStringLiteral("%1").arg(QChar(u'a' + c));
    values[17] = QStringLiteral("#9");
    values[22] = QVariant();
    Insert(m_db, 726, values);
    QByteArray image;
    ASSERT_TRUE(EncodeRecords(m_db, row, 305, 1, &image).Ok());
    EXPECT_EQ(image, Hex("00010102030405") + QByteArray("ghijklmnopq#9stuv "));
}

// Checks that a decode replaces the table as a whole: leftover bytes make no record, an image
// without a full record empties the table, and a failure changes nothing.
TEST_F(RecordLayoutsTest, RecordCountingAndWholeTableReplacement)
{
    DictionaryRow row;
    row.msgId = 1;
    row.mmcNo = 500;
    row.fieldsCount = 2;
    row.fieldSizes = {2, 8};
    row.recordLength = 10;
    MakeTable(m_copy, 500, 2);
    Insert(m_copy, 500, {qlonglong(9), QStringLiteral("old")});

    struct Case {
        int bytes;
        int records;
    };
    // The count is the image size divided by 10, rounded down: 25 bytes give 2 records and 95 give
    // 9. The cases share one table, so the 9-byte image must also remove the nine rows stored just
    // before it.
    for (const Case c : {Case{25, 2}, Case{95, 9}, Case{9, 0}, Case{0, 0}, Case{10, 1}}) {
        SCOPED_TRACE(c.bytes);
        QByteArray image(c.bytes, 'A');
        const CodecOutcome outcome = DecodeRecords(m_copy, m_ref, row, image, 305);
        ASSERT_TRUE(outcome.Ok());
        EXPECT_EQ(outcome.records, c.records);
        EXPECT_EQ(Rows(m_copy, 500).size(), c.records);
    }

    // A record that can't be stored leaves the table as it was.
    ASSERT_TRUE(m_copy.Execute(QStringLiteral("DROP TABLE \"500\"")));
    // The constraint accepts the first record, with 1, and rejects the second, with 9. The failure
    // thus comes after the old row could have been deleted and a new one inserted, and both must
    // be undone.
    ASSERT_TRUE(m_copy.Execute(QStringLiteral("CREATE TABLE \"500\" (c0 CHECK (c0 < 5), c1)")));
    Insert(m_copy, 500, {qlonglong(1), QStringLiteral("kept")});
    const CodecOutcome failed = DecodeRecords(m_copy, m_ref, row, Hex("0001") + "AAAAAAAA" + Hex("0009") + "BBBBBBBB", 305);
    EXPECT_EQ(failed.error, CodecOutcome::Error::DatabaseError);
    const QVector<SqlParams> rows = Rows(m_copy, 500);
    ASSERT_EQ(rows.size(), 1);
    // The first new record also has 1 in column 0, so only the text tells the old row from a new
    // one.
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("kept"));
}

// A dictionary row whose sizes, record length and layout disagree is refused in both directions
// before any row is touched.
TEST_F(RecordLayoutsTest, ADictionaryRowThatDoesNotFitIsRefused)
{
    MakeTable(m_copy, 500, 3);
    Insert(m_copy, 500, {qlonglong(1), qlonglong(2), qlonglong(3)});
    struct Case {
        int mmc;
        int fields;
        QVector<int> sizes;
        int recordLength;
    };
    const Case cases[] = {
        {500, 3, {1, 1, 1}, 4},       // sizes short of the record length
        {500, 3, {2, 2, 2}, 4},       // sizes past it
        {500, 0, {}, 4},              // no fields
        {500, 3, {1, 1, 1}, 0},       // no record length
        {601, 59, QVector<int>(59, 1), 59},  // a layout of 118 bytes in 59
        {324, 52, QVector<int>(52, 1), 52},  // 68 bytes a record in 52
    };
    for (const Case& c : cases) {
        DictionaryRow row;
        row.msgId = 1;
        row.mmcNo = c.mmc;
        row.fieldsCount = c.fields;
        row.fieldSizes = c.sizes;
        row.recordLength = c.recordLength;
        SCOPED_TRACE(c.mmc);
        EXPECT_FALSE(RecordLayoutProblem(row, CodecDirection::Decode, 305).isEmpty());
        // 400 bytes are enough for at least one record at each nonzero length used here, so the
        // refusal comes from the dictionary row and not from a short image. A length of zero has
        // to be caught before records can be counted by it.
        const CodecOutcome outcome = DecodeRecords(m_copy, m_ref, row, QByteArray(400, '\x01'), 305);
        EXPECT_EQ(outcome.error, CodecOutcome::Error::BadDictionaryRow);
        QByteArray image;
        // This test makes only table 500, yet 601 and 324 report the same error, so the row is
        // checked before the table is read.
        EXPECT_EQ(EncodeRecords(m_copy, row, 305, 1, &image).error, CodecOutcome::Error::BadDictionaryRow);
    }
    EXPECT_EQ(Rows(m_copy, 500).size(), 1);
}

// A value that doesn't fit its field stops the whole image, and no partial result is handed out.
TEST_F(RecordLayoutsTest, OutOfRangeValuesStopTheImage)
{
    DictionaryRow row;
    row.msgId = 1;
    row.mmcNo = 500;
    row.fieldsCount = 3;
    row.fieldSizes = {1, 2, 4};
    row.recordLength = 7;
    MakeTable(m_db, 500, 3);
    Insert(m_db, 500, {qlonglong(1), qlonglong(2), QStringLiteral("ok")});
    // 40000 is above 32767, the largest value of a signed 16-bit word. The row before it is valid,
    // so the failure happens with one record already encoded.
    Insert(m_db, 500, {qlonglong(1), qlonglong(40000), QStringLiteral("x")});
    // Starting with content shows that a failed encode clears the caller's array, leaving neither
    // the old bytes nor the first record.
    QByteArray image("stale");
    const CodecOutcome outcome = EncodeRecords(m_db, row, 305, 1, &image);
    EXPECT_EQ(outcome.error, CodecOutcome::Error::ValueOutOfRange);
    // Records and columns are counted from zero: this is the second row and its second field.
    EXPECT_EQ(outcome.record, 1);
    EXPECT_EQ(outcome.column, 1);
    EXPECT_TRUE(image.isEmpty());
}

TEST_F(RecordLayoutsTest, RowsAreSentInTheirRecordOrder)
{
    // Two-column tables whose column 1 tells the row apart; the first byte of each record.
    struct Case {
        int mmc;
        QMap<int, QString> names;
        QVector<SqlParams> rows;  // in stored order
        int logItem;
        QByteArray firstBytes;    // column 1 of the records sent, in order
    };
    const QString port = QStringLiteral("port_no");
    // 606 is sorted by port, so ports 1, 2, 3 give markers 2, 3, 1. 714 sorts by tenant and then
    // entry: (0,1), (0,5), (1,0) give 3, 2, 1. For 500 the stored order stays. For 997 with item
    // 1, the row with marker 3 is left out because its clear is 0, and index 3 comes before 9,
    // giving 4, 1.
    const QVector<Case> cases = {
        {606, {{0, port}}, {{3, 1}, {1, 2}, {2, 3}}, 1, QByteArray("\x02\x03\x01")},
        {714, {{0, QStringLiteral("tenant_no")}, {2, QStringLiteral("entry_no")}},
         {{1, 1, 0}, {0, 2, 5}, {0, 3, 1}}, 1, QByteArray("\x03\x02\x01")},
        {500, {}, {{3, 1}, {1, 2}, {2, 3}}, 1, QByteArray("\x01\x02\x03")},
        // 997: only the rows of the item shown that are to be cleared, by index.
        {997, {{0, QStringLiteral("item")}, {2, QStringLiteral("clear")}, {3, QStringLiteral("index")}},
         {{1, 1, 1, 9}, {0, 2, 1, 1}, {1, 3, 0, 2}, {1, 4, 1, 3}, {0, 5, 1, 0}}, 1, QByteArray("\x04\x01")},
        {997, {{0, QStringLiteral("item")}, {2, QStringLiteral("clear")}, {3, QStringLiteral("index")}},
         {{1, 1, 1, 9}, {0, 2, 1, 1}, {1, 3, 0, 2}, {1, 4, 1, 3}, {0, 5, 1, 0}}, 0, QByteArray("\x05\x02")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        const int columns = int(c.rows.first().size());
        MakeTable(m_db, c.mmc, columns, c.names);
        for (const SqlParams& r : c.rows)
            Insert(m_db, c.mmc, r);
        DictionaryRow row;
        row.msgId = 1;
        row.mmcNo = c.mmc;
        // Only the first two columns are sent; the entry number of 714 affects the order without
        // being in the record.
        row.fieldsCount = 2;
        row.fieldSizes = {1, 1};
        row.recordLength = 2;
        // 997 has a special layout with a longer record, so the two-byte row above would be
        // refused.
        if (c.mmc == 997)
            row = LayoutRow(997, 305);
        QByteArray image;
        ASSERT_TRUE(EncodeRecords(m_db, row, 305, c.logItem, &image).Ok());
        QByteArray firstBytes;
        // Column 1 lies at offset 1 of every record used here, both in the two-byte rows and in
        // the layout of 997.
        for (int k = 0; k < image.size() / row.recordLength; ++k)
            firstBytes += image.at(k * row.recordLength + 1);
        EXPECT_EQ(firstBytes.toHex(), c.firstBytes.toHex());
    }
}

// Table 724 receives no device on the wire, so decoding fills the column from table 9991 in the
// target database, then from port_info in the reference database, and with 255 when neither has
// the port.
TEST_F(RecordLayoutsTest, NumberingPlanTakesItsDevicesFromThePortMapThenThePortRanges)
{
    // END is an SQL keyword, so the column of that name must be quoted.
    ASSERT_TRUE(m_ref.Execute(QStringLiteral(
        "CREATE TABLE port_info (syskind, cabinet, slot, type, start, \"end\")")));
    for (const SqlParams& r : {SqlParams{7, 0, 1, 21, 10, 19}, SqlParams{8, 0, 1, 31, 10, 19},
                               SqlParams{7, 200, 1, 99, 20, 29}})
        ASSERT_TRUE(m_ref.Execute(QStringLiteral("INSERT INTO port_info VALUES (?,?,?,?,?,?)"), r));
    MakeTable(m_copy, 9991, 2, {{0, QStringLiteral("port_no")}, {1, QStringLiteral("device")}});
    Insert(m_copy, 9991, {qlonglong(5), qlonglong(3)});
    Insert(m_copy, 9991, {qlonglong(12), qlonglong(4)});
    MakeTable(m_copy, 724, 4, {{0, QStringLiteral("port_no")}, {1, QStringLiteral("device")}});

    DictionaryRow row;
    row.msgId = 118;
    row.mmcNo = 724;
    row.fieldsCount = 4;
    // Size 0 keeps the device column off the wire: 2 + 0 + 4 + 4 = 10 bytes.
    row.fieldSizes = {2, 0, 4, 4};
    row.recordLength = 10;
    // Ports 5 (in 9991), 12 (9991 wins over the range), 15 (range), 25 (only a port group) and
    // 40 (nowhere); the texts stored trimmed, a blank number as "".
    QByteArray image;
    // Each record is a zero byte and the port as one word, "201 " as the first text and four FF as
    // the blank second one.
    for (int port : {5, 12, 15, 25, 40})
        image += QByteArray(1, char(0)) + char(port) + QByteArray("201 ") + QByteArray(4, char(0xFF));
    struct Case {
        std::uint8_t kind;
        int port15;  // device of port 15
    };
    // The system kind chooses which port_info rows count: at 30 port 15 gets 21 from the rows with
    // syskind 7, at 34 it gets 31 from those with syskind 8. Port 12 lies in the same ranges but
    // keeps 4 from table 9991.
    for (const Case c : {Case{30, 21}, Case{34, 31}}) {
        gSystemKind = c.kind;
        ASSERT_TRUE(DecodeRecords(m_copy, m_ref, row, image, 305).Ok());
        const QVector<SqlParams> rows = Rows(m_copy, 724, QStringLiteral("port_no"));
        ASSERT_EQ(rows.size(), 5);
        QVector<int> devices;
        for (const SqlParams& r : rows)
            devices << r[1].toInt();
        EXPECT_EQ(devices, (QVector<int>{3, 4, c.port15, 255, 255}));
        EXPECT_EQ(rows[0][2].toString(), QStringLiteral("201"));
        // Unlike the generic text of table 500, a field of only FF is stored here as an empty
        // text, not as Null.
        EXPECT_TRUE(rows[0][3].isValid());
        EXPECT_EQ(rows[0][3].toString(), QString());
    }
    // Sent, 724 follows its dictionary sizes in port order, the device not on the wire.
    QByteArray sent;
    ASSERT_TRUE(EncodeRecords(m_copy, row, 305, 1, &sent).Ok());
    // After the port come "201 " and four blanks for the empty number. The device 3 stored for
    // port 5 appears nowhere.
    EXPECT_EQ(sent.left(10), Hex("0005") + QByteArray("201     "));
}

}  // namespace
}  // namespace tlm
