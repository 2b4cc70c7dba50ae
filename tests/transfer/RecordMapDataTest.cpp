// The installed record maps (db_info of SheetInfo.mdb) against the customer tables of the
// templates and the tree: sizes that add up, fields that match the columns, message ids that
// agree with TREE_TEXT, and every table of a template carried there and back unchanged.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "platform/Database.h"
#include "transfer/RecordCodec.h"
#include "transfer/TableCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace tlm {
namespace {

// Loads each row of db_info once per test into a MapRow: the record map itself, the version range
// it holds for, and its system and country strings. Three tests then walk those rows: one checks
// layouts against template columns, one checks ids against TREE_TEXT, and one writes rows, encodes
// them, decodes them into a second database and compares. The lookup and codec calls receive no
// kind, country or version as arguments, so the tests set gSystemKind, gCountryId and gDbVersion
// before each of them.
struct MapRow {
    int msgId = 0;
    DictionaryRow row;
    int lowest = 0;
    int highest = 0;
    QString system;
    QString country;
};

class RecordMapDataTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Starting values only: the tree and round-trip tests overwrite both globals for each item
        // or map they try.
        gCountryId = 1;
        gSystemKind = 30;
        // The columns behind the field sizes are found by name. The position of System also marks
        // where the size columns end, so the loop below depends on it.
        const QStringList names = gSheetInfoDb.ColumnNames(QStringLiteral("db_info"));
        const int version = int(names.indexOf(QStringLiteral("Version")));
        const int system = int(names.indexOf(QStringLiteral("System")));
        const int country = int(names.indexOf(QStringLiteral("country")));
        // Columns 0 to 3 are read by position: message id, MMC number, field count, record length.
        // Field sizes start at column 4.
        gSheetInfoDb.ReadRows(QStringLiteral("SELECT * FROM db_info ORDER BY rowid"), {}, [&](const QueryRow& r) {
            MapRow m;
            m.msgId = int(r.Integer(0));
            m.row.msgId = m.msgId;
            m.row.mmcNo = int(r.Integer(1));
            m.row.fieldsCount = int(r.Integer(2));
            m.row.recordLength = int(r.Integer(3));
            // Stops at the System column even when the field count claims more, so fieldSizes can
            // come out shorter than fieldsCount. Code that indexes it has to check its size first.
            // A NULL size counts as one byte.
            for (int i = 0; i < m.row.fieldsCount && 4 + i < system; ++i)
                m.row.fieldSizes << (r.IsNull(4 + i) ? 1 : int(r.Integer(4 + i)));
            // Version holds two five-digit numbers back to back: "0020000305" gives lowest 200 and
            // highest 305, both inclusive in the checks below.
            m.lowest = r.Text(version).left(5).toInt();
            m.highest = r.Text(version).mid(5, 5).toInt();
            m.system = r.Text(system);
            m.country = r.Text(country);
            m_rows << m;
        });
        // Bit 4 of the flag marks an item that may be uploaded. The round trip uses this set to
        // tell an acceptable encoding refusal from a failure.
        gSheetInfoDb.ReadRows(QStringLiteral("SELECT msg_id, flag FROM TREE_TEXT"), {}, [this](const QueryRow& r) {
            if (r.Integer(1) & 4)
                m_uploadable.insert(int(r.Integer(0)));
        });
    }

    // Column types of a table of a customer database, in column order.
    static QStringList ColumnTypes(Database& db, int mmc)
    {
        QStringList types;
        db.ReadRows(QStringLiteral("SELECT type FROM pragma_table_info(?)"), {QString::number(mmc)},
                    [&types](const QueryRow& r) { types << r.Text(0).toUpper(); });
        return types;
    }

    // In rowid order. GoogleTest builds a new fixture for each test, so the list starts empty and
    // SetUp fills it once.
    QVector<MapRow> m_rows;
    QSet<int> m_uploadable;  // message ids of tree items an upload may send
};

// Pairs the argument for TemplatePath with the database version that template stands for; maps and
// tree items are filtered by that version.
struct Template {
    bool current;
    int version;
};
constexpr Template kTemplates[] = {{false, 200}, {true, 305}};

TEST_F(RecordMapDataTest, SizesAddUpAndFieldsMatchTheTemplateColumns)
{
    ASSERT_FALSE(m_rows.isEmpty());
    for (const MapRow& m : m_rows) {
        SCOPED_TRACE(QStringLiteral("message %1, MMC %2").arg(m.msgId).arg(m.row.mmcNo).toStdString());
        // An empty string means no problem; otherwise the failure output shows the problem text
        // itself.
        EXPECT_EQ(DictionaryRowProblem(m.row), QString());
        EXPECT_LE(m.row.recordLength, 255);
        // The round trip casts the id to std::uint8_t, and this range keeps that cast lossless.
        // Zero is excluded; the tree test skips items that carry it.
        EXPECT_GE(m.msgId, 1);
        EXPECT_LE(m.msgId, 254);
        EXPECT_LE(m.lowest, m.highest);
        // Layouts are tried at both ends of the version range and in both directions, since the
        // layout check takes version and direction as inputs.
        for (int v : {m.lowest, m.highest})
            for (CodecDirection d : {CodecDirection::Decode, CodecDirection::Encode})
                EXPECT_EQ(RecordLayoutProblem(m.row, d, v), QString()) << v;
    }
    const QRegularExpression textWidth(QStringLiteral("^(?:VAR)?CHAR\\((\\d+)\\)$"));
    // Tables whose maps differ by system kind (a bit map as wide as the kind's ports) may
    // carry fewer fields than the table has columns; a table of one map carries them all,
    // whichever kinds the map is for (the templates serve every kind).
    QSet<int> mapsByKind;
    // A row compared with itself has equal system strings and adds nothing. Two maps of one table
    // that differ only in version range don't count either, so such a table must still match its
    // column count exactly.
    for (const MapRow& a : m_rows)
        for (const MapRow& b : m_rows)
            if (a.row.mmcNo == b.row.mmcNo && a.system != b.system)
                mapsByKind.insert(a.row.mmcNo);
    for (const Template t : kTemplates) {
        Database db;
        ASSERT_TRUE(db.Open(TemplatePath(t.current), true));
        for (const MapRow& m : m_rows) {
            // A map is held only against templates inside its range: one for 300 to 305 is skipped
            // at 200 and checked at 305.
            if (t.version < m.lowest || t.version > m.highest)
                continue;
            SCOPED_TRACE(QStringLiteral("MMC %1 at %2").arg(m.row.mmcNo).arg(t.version).toStdString());
            const QStringList types = ColumnTypes(db, m.row.mmcNo);
            ASSERT_FALSE(types.isEmpty()) << "no such table in the template";
            if (mapsByKind.contains(m.row.mmcNo))
                EXPECT_LE(m.row.fieldsCount, types.size());
            else
                EXPECT_EQ(m.row.fieldsCount, types.size());
            // Bounded by both lists, because a map may have fewer fields than the table has
            // columns and fieldSizes may be cut short while loading.
            for (int i = 0; i < std::min<int>(m.row.fieldSizes.size(), types.size()); ++i) {
                const int size = m.row.fieldSizes.at(i);
                const QString& type = types.at(i);
                const QRegularExpressionMatch text = textWidth.match(type);
                const bool isText = type == QLatin1String("TEXT") || text.hasMatch();
                // VARCHAR(12) gives 12. Plain TEXT declares no width, stays at 0 and passes for a
                // field of whatever size.
                const int width = text.hasMatch() ? text.captured(1).toInt() : 0;
                // A field of size 0 puts no bytes on the wire, so its column type doesn't matter.
                if (size == 0)
                    continue;
                // Text may be narrower than its field but not wider: VARCHAR(10) fits a 12-byte
                // field, VARCHAR(14) would be cut. Numbers must match exactly, one byte for
                // TINYINT and two for SMALLINT; other sizes fail.
                if (isText)
                    EXPECT_TRUE(width == 0 || width <= size) << "field " << i << " " << qPrintable(type);
                else if (size == 1)
                    EXPECT_TRUE(type == QLatin1String("TINYINT")) << "field " << i << " " << qPrintable(type);
                else
                    EXPECT_TRUE(size == 2 && type == QLatin1String("SMALLINT")) << "field " << i << " " << qPrintable(type);
            }
        }
    }
}

TEST_F(RecordMapDataTest, MessageIdsAgreeWithTheTreeAndTheFixedIds)
{
    // One id can serve several tables, so a multimap is needed and the checks ask for the id and
    // table as a pair, not for the id alone.
    QMultiMap<int, int> tree;  // msg_id -> mmc_no
    QVector<MapRow> items;     // the tree's rows, as far as their id and applicability go
    gSheetInfoDb.ReadRows(QStringLiteral("SELECT msg_id, mmc_no, country, \"System\", \"Version\" FROM TREE_TEXT"), {},
                          [&](const QueryRow& r) {
                              tree.insert(int(r.Integer(0)), int(r.Integer(1)));
                              MapRow item;
                              item.msgId = int(r.Integer(0));
                              item.row.mmcNo = int(r.Integer(1));
                              item.country = r.Text(2);
                              item.system = r.Text(3);
                              item.lowest = r.Text(4).left(5).toInt();
                              item.highest = r.Text(4).mid(5, 5).toInt();
                              items << item;
                          });
    QMultiMap<int, int> maps;
    for (const MapRow& m : m_rows) {
        maps.insert(m.msgId, m.row.mmcNo);
        // Id 254 is exempt from the tree comparison; the fixed list below pins it to table 20000
        // instead.
        if (m.msgId != 254) {
            EXPECT_TRUE(tree.contains(m.msgId, m.row.mmcNo)) << m.msgId << " " << m.row.mmcNo;
        }
    }
    struct Fixed {
        int msgId;
        int mmc;
    };
    for (const Fixed f : {Fixed{254, 20000}, Fixed{144, 999}, Fixed{145, 9991}, Fixed{118, 724}, Fixed{141, 860},
                          Fixed{130, 802}, Fixed{117, 723}, Fixed{155, 8455}})
        EXPECT_TRUE(maps.contains(f.msgId, f.mmc)) << f.msgId;
    // Every tree item whose table a template holds travels under its id, on the system
    // kinds, in the countries and at the versions of its row: an id that serves other
    // tables elsewhere finds the item's own map there.
    for (const Template t : kTemplates) {
        Database db;
        ASSERT_TRUE(db.Open(TemplatePath(t.current), true));
        // Has to be set before the lookups below, which are given only the database, the id and
        // the output row.
        gDbVersion = std::int16_t(t.version);
        for (const MapRow& item : items) {
            if (item.msgId == 0 || t.version < item.lowest || t.version > item.highest
                || !db.TableExists(QString::number(item.row.mmcNo)))
                continue;
            // Kinds count from 1 but the string from 0, so kind 18 reads character 17. Past the
            // end of a short string mid() returns an empty string, and the kind is skipped.
            for (int kind = 1; kind <= 37; ++kind) {
                if (item.system.mid(kind - 1, 1) != QLatin1String("1"))
                    continue;
                gSystemKind = std::uint8_t(kind);
                // Countries, unlike kinds, are numbered by string position from 0: "0100" gives
                // country 1. A string without a "1" gives -1 from indexOf, which is raised to 0.
                gCountryId = std::uint8_t(std::max<qsizetype>(item.country.indexOf(QLatin1Char('1')), 0));
                DictionaryRow row;
                EXPECT_TRUE(LookupRecordDictionary(gSheetInfoDb, item.msgId, &row) && row.mmcNo == item.row.mmcNo)
                    << "message " << item.msgId << " for MMC " << item.row.mmcNo << " on kind " << kind << " at "
                    << t.version << " finds MMC " << row.mmcNo;
            }
        }
    }
}

TEST_F(RecordMapDataTest, EveryTemplateTableTravelsThereAndBack)
{
    for (const Template t : kTemplates) {
        gDbVersion = std::int16_t(t.version);
        const QString from = UserDir() + QStringLiteral("/from%1.tlm").arg(t.version);
        const QString to = UserDir() + QStringLiteral("/to%1.tlm").arg(t.version);
        for (const QString& file : {from, to}) {
            ASSERT_TRUE(QFile::copy(TemplatePath(t.current), file));
            // QFile::copy carries the permissions over, so a copy of a read-only template couldn't
            // be written without this.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
        Database source;
        Database target;
        ASSERT_TRUE(source.Open(from));
        ASSERT_TRUE(target.Open(to));
        for (const MapRow& m : m_rows) {
            if (t.version < m.lowest || t.version > m.highest || m.msgId == 254)
                continue;
            SCOPED_TRACE(QStringLiteral("MMC %1 at %2").arg(m.row.mmcNo).arg(t.version).toStdString());
            // The first system kind the map is for.
            gSystemKind = std::int16_t(std::max<qsizetype>(m.system.indexOf(QLatin1Char('1')), 0) + 1);
            // Country 1, or the first country of a map that doesn't hold there.
            gCountryId = std::uint8_t(m.country.mid(1, 1) == QLatin1String("1")
                                          ? 1
                                          : std::max<qsizetype>(m.country.indexOf(QLatin1Char('1')), 0));
            const QString table = Database::QuoteIdentifier(QString::number(m.row.mmcNo));
            // Leaves just the three rows inserted below, which the size check counts on. The
            // target isn't emptied here, so rows that decoding left behind would show up as a
            // mismatch.
            ASSERT_TRUE(source.Execute(QStringLiteral("DELETE FROM %1").arg(table)));
            const QStringList types = ColumnTypes(source, m.row.mmcNo);
            const QStringList names = source.ColumnNames(QString::number(m.row.mmcNo));
            for (int k = 0; k < 3; ++k) {
                SqlParams values;
                QStringList marks;
                for (int c = 0; c < types.size(); ++c) {
                    // Columns beyond the map get size 0. They still need a value, because the
                    // INSERT names no columns and must fill them all.
                    const int size = c < m.row.fieldSizes.size() ? m.row.fieldSizes.at(c) : 0;
                    const bool text = !types.at(c).contains(QLatin1String("INT"));
                    // The log table sends the entries of one log marked for clearing.
                    if (m.row.mmcNo == 997 && (names.at(c) == QLatin1String("item") || names.at(c) == QLatin1String("clear")))
                        values << 1;
                    else if (text)
                        values << QStringLiteral("%1%2").arg(QChar(u'A' + c % 26)).arg(k).left(std::max(size, 1));
                    else if (size == 2)
                        values << qlonglong(c % 2 ? -(300 + k) : 300 + k);
                    else
                        values << qlonglong((c + k) % 250);
                    marks << QStringLiteral("?");
                }
                ASSERT_TRUE(source.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')), values))
                    << qPrintable(source.LastError());
            }
            QByteArray image;
            int length = 0;
            // Uses the kind, country and version set above, so encoding has to come after them.
            const bool encoded = EncodeTableImage(source, std::uint8_t(m.msgId), &image, &length);
            if (!encoded && !m_uploadable.contains(m.msgId))
                continue;  // received only (a dump): never sent
            ASSERT_TRUE(encoded);
            EXPECT_EQ(length, m.row.recordLength);
            // The image is the records end to end with nothing around them: three records of 20
            // bytes make 60.
            EXPECT_EQ(image.size(), 3 * length);
            ASSERT_TRUE(DecodeTableImage(target, std::uint8_t(m.msgId), image));

            QVector<QStringList> sent;
            QVector<QStringList> received;
            // Returns a row reader that appends to the given list, so both databases are read by
            // the same rule. It refers to the current map and is used only within this pass of the
            // loop.
            const auto collect = [&m](QVector<QStringList>* rows) {
                return [&m, rows](const QueryRow& r) {
                    QStringList row;
                    for (int c = 0; c < r.FieldCount(); ++c) {
                        // Columns that don't travel are blanked on both sides, since the target
                        // can't be expected to hold the source's values there.
                        const bool onWire = c < m.row.fieldSizes.size() && m.row.fieldSizes.at(c) > 0;
                        row << (onWire ? r.Value(c).toString() : QString());
                    }
                    *rows << row;
                };
            };
            // The ordering query of table 997 takes a parameter; 1 matches the item value written
            // to its rows above.
            const SqlParams params = m.row.mmcNo == 997 ? SqlParams{1} : SqlParams{};
            // The source is read in sending order and the target by rowid, so the comparison
            // covers the order of the records as well as their contents.
            source.ReadRows(RecordOrderSql(m.row.mmcNo), params, collect(&sent));
            target.ReadRows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table), {}, collect(&received));
            EXPECT_EQ(received, sent);
        }
    }
}

}  // namespace
}  // namespace tlm
