// The table decoder and encoder of the link on the customer file: the record dictionary,
// the link-on reply, replies into tables, uploads and their failures.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/frmDispMsg.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/TableCodec.h"

#include <QFile>

namespace tlm {
namespace {

class TableTransferTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gServiceCallHook = nullptr;
        // Message 250 stands for a message without a record map.
        MakeSheetInfoWritable();
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM db_info WHERE msg_id = 250")));
        m_file = UserDir() + QStringLiteral("/site.tlm");
        ASSERT_TRUE(QFile::copy(TemplatePath(true), m_file));
        QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(gCustomerDb.Open(m_file)) << qPrintable(gCustomerDb.LastError());
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gTransferMode = 0;
        gLinkState = LINK_STATE_OK;
        gRxBuffer.clear();
        gUploadImage.clear();
        gUploadLength = 0;
    }
    void TearDown() override
    {
        gTransferMode = 0;
        gLinkState = LINK_STATE_OK;
        gRxBuffer.clear();
        gUploadImage.clear();
        gUploadLength = 0;
        AppFixture::TearDown();
    }

    static void Execute(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }
    static int Count(const QString& table)
    {
        return gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::QuoteIdentifier(table))).toInt();
    }

    QString m_file;
};

TEST_F(TableTransferTest, TheFirstApplicableDictionaryRowInStoredOrderIsUsed)
{
    MakeSheetInfoWritable();
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM db_info WHERE msg_id = 200")));
    const QString insert = QStringLiteral(
        "INSERT INTO db_info (msg_id, mmc_no, fields_cnt, rec_len, field_size_0, field_size_1, field_size_2, "
        "country, \"System\", \"Version\") VALUES (200, ?, 3, 4, ?, 0, 3, ?, ?, ?)");
    const QString countries = QString(47, QLatin1Char('1'));
    const QString kinds = QString(40, QLatin1Char('1'));
    QString notCountry1 = countries;
    notCountry1[1] = QLatin1Char('0');
    ASSERT_TRUE(gSheetInfoDb.Execute(insert, {501, 1, notCountry1, kinds, QStringLiteral("0020000399")}));
    ASSERT_TRUE(gSheetInfoDb.Execute(insert, {502, QVariant(), countries, kinds, QStringLiteral("0030000399")}));
    ASSERT_TRUE(gSheetInfoDb.Execute(insert, {503, 1, countries, kinds, QStringLiteral("0020000399")}));

    DictionaryRow row;
    ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, 200, &row));
    EXPECT_EQ(row.mmcNo, 502);
    EXPECT_EQ(row.fieldSizes, (QVector<int>{1, 0, 3}));  // a Null size counts one byte
    gDbVersion = 250;
    ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, 200, &row));
    EXPECT_EQ(row.mmcNo, 503);
    gDbVersion = 400;
    EXPECT_FALSE(LookupRecordDictionary(gSheetInfoDb, 200, &row));
}

TEST_F(TableTransferTest, LinkOnReplyFillsTheSystemInformationWithoutThePasscode)
{
    gDbVersion = 200;
    gRxBuffer = QByteArray::fromHex("2003050134373131140135ff");
    DecodeReceivedTable(254, 12);
    EXPECT_EQ(gDbVersion, 305);
    Recordset info = gCustomerDb.OpenQuery(QStringLiteral("SELECT * FROM \"20000\""));
    ASSERT_EQ(info.RecordCount(), 1);
    info.MoveFirst();
    ASSERT_EQ(info.FieldCount(), 9);
    EXPECT_EQ(info.Int(0), 0x20);
    EXPECT_EQ(info.Int(1), 3);
    EXPECT_EQ(info.Int(3), 1);
    EXPECT_TRUE(info.IsNull(4));
    EXPECT_EQ(info.Int(5), 20);
    EXPECT_EQ(info.Int(6), 1);
    EXPECT_EQ(info.Int(7), 53);
    EXPECT_EQ(info.Int(8), 255);
    EXPECT_TRUE(Boxes().isEmpty());

    // A reply too short for any field still leaves one row, every column unset.
    gRxBuffer = QByteArray::fromHex("21");
    DecodeReceivedTable(254, 1);
    EXPECT_EQ(Count(QStringLiteral("20000")), 1);
    EXPECT_TRUE(Boxes().isEmpty());

    struct Case {
        int value;
        int version;
    };
    for (const Case c : {Case{0, 200}, Case{133, 200}, Case{134, 201}, Case{135, 202}, Case{136, 205},
                         Case{137, 206}, Case{141, 213}, Case{142, 214}, Case{145, 214}, Case{147, 220},
                         Case{148, 300}, Case{149, 302}, Case{151, 303}, Case{152, 304}, Case{153, 305},
                         Case{154, 306}, Case{900, 306}})
        EXPECT_EQ(DbVersionFromSystemValue(c.value), c.version) << c.value;
}

TEST_F(TableTransferTest, RepliesReplaceTheirTable)
{
    Execute(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (900, 1, 'old')"));
    // 95 bytes of 10-byte records: nine ports; a byte count beyond the buffer reads no further.
    gRxBuffer.clear();
    for (int port = 0; port < 9; ++port)
        gRxBuffer += QByteArray(1, '\0') + char(port) + QByteArray("2") + char(0x30 + port) + "  " + "    ";
    gRxBuffer += QByteArray(5, 'x');
    DecodeReceivedTable(118, 5000);
    EXPECT_EQ(Count(QStringLiteral("724")), 9);
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT tenant1_no FROM \"724\" WHERE port_no = 3")).toString(),
              QStringLiteral("23"));

    // Ids 0 and 255 change nothing; an id without a record map is reported and changes nothing.
    DecodeReceivedTable(0, 95);
    DecodeReceivedTable(255, 95);
    EXPECT_TRUE(Boxes().isEmpty());
    DecodeReceivedTable(250, 95);
    EXPECT_TRUE(BoxShown(2460));
    EXPECT_EQ(Count(QStringLiteral("724")), 9);
}

// A LAN reply is decoded ahead while it comes (from the request on, after each acknowledged
// arrival), and its end completes that decoding: the table ends as the whole reply decoded
// at its end leaves it. A reply that ends otherwise leaves the table as it was; a decoding
// begun from other data or for another message is not what the reply is decoded from.
TEST_F(TableTransferTest, AReplyDecodedWhileItComesEndsAsTheWholeReply)
{
    // 200 ports of 10-byte records, as the link gathers them in blocks of 70 bytes.
    QByteArray data;
    for (int port = 0; port < 200; ++port)
        data += QByteArray(1, char(port >> 8)) + char(port & 0xFF) + "2" + char(0x30 + port % 10) + "  " + "3   ";
    const auto rows = [] {
        QStringList all;
        EXPECT_TRUE(gCustomerDb.ReadRows(QStringLiteral("SELECT rowid, * FROM \"724\" ORDER BY rowid"), {},
                                         [&](const QueryRow& r) {
                                             QStringList values;
                                             for (int i = 0; i < r.FieldCount(); ++i)
                                                 values << (r.IsNull(i) ? QStringLiteral("-") : r.Value(i).toString());
                                             all << values.join(QLatin1Char(','));
                                         }));
        return all;
    };
    const auto keepOldRow = [] {
        Execute(QStringLiteral("DELETE FROM \"724\""));
        Execute(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no) VALUES (900, 1, 'old')"));
    };
    // The reply as it comes: none at the request, then after every 24th block.
    const auto comes = [](std::uint8_t msgId, const QByteArray& reply, int upTo) {
        TakeReplyDataSoFar(msgId, 0);
        for (int bytes = 24 * 70; bytes < upTo; bytes += 24 * 70) {
            gRxBuffer = reply.left(bytes);
            TakeReplyDataSoFar(msgId, std::int32_t(bytes));
        }
    };
    const auto ends = [](std::uint8_t msgId, const QByteArray& reply) {
        gRxBuffer = reply;
        DecodeReceivedTable(msgId, std::int32_t(reply.size()));
    };

    keepOldRow();
    ends(118, data);
    const QStringList whole = rows();
    ASSERT_EQ(whole.size(), 200);

    keepOldRow();
    comes(118, data, int(data.size()));
    ends(118, data);
    EXPECT_EQ(rows(), whole);

    // Cut short: the link drops what was begun; the table keeps its row.
    keepOldRow();
    const QStringList old = rows();
    comes(118, data, int(data.size()));
    DropReplyDataSoFar();
    EXPECT_EQ(rows(), old);
    EXPECT_EQ(gCustomerDb.InTransaction(), false);

    // Begun from the data of another reply: the whole reply is what the table gets.
    QByteArray other = data;
    other[3] = '9';
    comes(118, other, int(other.size()));
    ends(118, data);
    EXPECT_EQ(rows(), whole);

    // Begun for 724, ended by a reply to 9991: 724 keeps its rows, 9991 gets the reply's.
    keepOldRow();
    comes(118, data, int(data.size()));
    DictionaryRow devices;
    ASSERT_TRUE(LookupRecordDictionary(gSheetInfoDb, 145, &devices));
    ends(145, QByteArray(3 * devices.recordLength, '\x01'));
    EXPECT_EQ(rows(), old);
    EXPECT_EQ(Count(QStringLiteral("9991")), 3);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(gCustomerDb.InTransaction(), false);
}

TEST_F(TableTransferTest, ARecordMapThatDisagreesWithItsLengthIsReportedAndNotFollowed)
{
    MakeSheetInfoWritable();
    ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("UPDATE db_info SET rec_len = 40 WHERE msg_id = 171")));
    EmptyTables({QStringLiteral("729")});
    Execute(QStringLiteral("INSERT INTO \"729\" (tenant_no, rate) VALUES (0, 1)"));
    gRxBuffer = QByteArray(80, '\x01');
    DecodeReceivedTable(171, 80);
    EXPECT_TRUE(BoxShown(2461));
    EXPECT_EQ(Count(QStringLiteral("729")), 1);

    UploadMmcTable(171, UPLOAD_ONLINE);
    EXPECT_EQ(gLinkState, LINK_STATE_FAILED);
    EXPECT_EQ(gUploadLength, 0);
}

TEST_F(TableTransferTest, UploadSendsTheRowsInTheirRecordOrder)
{
    for (int port : {7, 2, 5})
        Execute(QStringLiteral("INSERT INTO \"724\" (port_no, device, tenant1_no, tenant2_no) VALUES (?, 9, ?, NULL)"),
                {port, QStringLiteral("2%1").arg(port)});
    QByteArray image;
    int recordLength = 0;
    ASSERT_TRUE(EncodeTableImage(gCustomerDb, 118, &image, &recordLength));
    EXPECT_EQ(recordLength, 10);
    EXPECT_EQ(image, QByteArray::fromHex("0002") + "22      " + QByteArray::fromHex("0005") + "25      "
                         + QByteArray::fromHex("0007") + "27      ");

    // Base stations: by item_no, then wbs_no, both descending.
    Execute(QStringLiteral("DELETE FROM \"8455\""));
    for (const SqlParams& key : {SqlParams{0, 0}, SqlParams{1, 0}, SqlParams{0, 1}})
        Execute(QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no) VALUES (?, ?)"), key);
    ASSERT_TRUE(EncodeTableImage(gCustomerDb, 155, &image, &recordLength));
    ASSERT_EQ(recordLength, 66);
    ASSERT_EQ(image.size(), 3 * 66);
    EXPECT_EQ(image.mid(0, 2), QByteArray::fromHex("0100"));
    EXPECT_EQ(image.mid(66, 2), QByteArray::fromHex("0001"));
    EXPECT_EQ(image.mid(132, 2), QByteArray::fromHex("0000"));

    // UploadMmcTable leaves the same image for the sender (here a LAN link that isn't up,
    // so the sender gives up at once).
    gLinkKind = 2;
    UploadMmcTable(118, UPLOAD_FIRST);
    EXPECT_EQ(gUploadImage.left(30), QByteArray::fromHex("0002") + "22      " + QByteArray::fromHex("0005")
                                         + "25      " + QByteArray::fromHex("0007") + "27      ");
    EXPECT_EQ(gUploadLength, 30);
}

TEST_F(TableTransferTest, UploadsThatSendNothing)
{
    struct Case {
        std::uint8_t msgId;
        std::uint8_t transferMode;
        int box;  // language text of the message shown, 0 for none
        std::uint8_t linkState;
    };
    Execute(QStringLiteral("DELETE FROM \"728\""));
    Execute(QStringLiteral("INSERT INTO \"729\" (tenant_no, rate, value_1) VALUES (0, 0, 40000)"));
    const Case cases[] = {
        {0, 0, 0, LINK_STATE_BUSY},             // nothing at all
        {255, 0, 0, LINK_STATE_BUSY},
        {170, 0, 0, LINK_STATE_BUSY},           // empty table: the state stays as it was
        {170, 1, 0, LINK_STATE_BUSY},
        {171, 0, 2463, LINK_STATE_FAILED},      // a number out of range is reported, not sent
        {250, 0, 2460, LINK_STATE_FAILED},      // no record map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgId);
        const int boxes = int(Boxes().size());
        gTransferMode = c.transferMode;
        gLinkState = LINK_STATE_BUSY;
        gUploadImage = QByteArray("before");
        gUploadLength = 6;
        UploadMmcTable(c.msgId, UPLOAD_ONLINE);
        EXPECT_EQ(gLinkState, c.linkState);
        EXPECT_EQ(gUploadImage, QByteArray("before"));
        EXPECT_EQ(frmDispMsg::Current(), nullptr);
        if (c.box == 0)
            EXPECT_EQ(Boxes().size(), boxes);
        else
            EXPECT_TRUE(BoxShown(c.box));
    }
}

}  // namespace
}  // namespace tlm
