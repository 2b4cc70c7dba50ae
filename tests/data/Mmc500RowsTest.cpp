// The installed rows of MMC 500-515 that the sheets build their rows from: the templates
// hold the timers, tones and ring cadences of the item_info rows at their defaults, each
// default within its timer's range.

#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QString>

namespace tlm {
namespace {

// Expected and stored rows are both reduced to lists of comma-joined strings, so one EXPECT_EQ
// covers the values, the row count and the order at once.
class Mmc500RowsTest : public ReferenceRowsFixture {
protected:
    // Every row of the query, cells joined by ",".
    static QStringList Rows(Database& db, const QString& sql)
    {
        QStringList rows;
        Recordset rs = db.OpenQuery(sql);
        // A query that doesn't open gives an empty list, the same result as one that matches no
        // rows.
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.FieldCount(); ++i)
                cells << rs.Text(i);
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }
};

TEST_F(Mmc500RowsTest, TemplatesHoldTheItemRowsAtTheirDefaults)
{
    // The number beside each file is the highest item version its timer table holds. Only the
    // first element names std::pair, because the loop takes its element type from there and
    // converts the second braced pair to it.
    for (const auto& [file, version] : {std::pair{"TLMK70P.mdb", 305}, {"TLMK70P_org.mdb", 200}}) {
        Database tmpl;
        ASSERT_TRUE(tmpl.OpenImmutable(QStringLiteral(TLM_DATA_DIR "/") + QLatin1String(file)));
        QStringList timers;
        for (const QString& row : Rows(m_db, QStringLiteral("SELECT id, country_default, Version FROM item_info "
                                                            "WHERE mmc_no = 501 ORDER BY rowid"))) {
            const QStringList cells = row.split(QLatin1Char(','));
            // The first five characters of Version are compared as a number: "00210" becomes 210,
            // so that timer is expected in the file paired with 305 but not in the one paired with
            // 200.
            if (cells.at(2).left(5).toInt() <= version)
                timers << cells.at(0) + QStringLiteral(",") + cells.at(1) + QStringLiteral(",255");
        }
        // Tenants 0 and 1 must each hold the same full timer list, in item_info order, with 255 as
        // timer_extra.
        for (int tenant = 0; tenant <= 1; ++tenant)
            EXPECT_EQ(Rows(tmpl, QStringLiteral("SELECT timer_no, timer_value, timer_extra FROM \"501\" WHERE "
                                                "tenant_no = %1 ORDER BY rowid").arg(tenant)),
                      timers)
                << file << " tenant " << tenant;

        QStringList tones;
        for (const QString& row : Rows(m_db, QStringLiteral("SELECT id, country_default FROM item_info WHERE mmc_no = 506 "
                                                            "ORDER BY rowid"))) {
            // The default packs one digit and then four groups of three: "1100050200000" would
            // give 1,100,50,200,0. Going through toInt drops leading zeros, and a group past the
            // end of a short default counts as 0.
            const QString d = row.section(QLatin1Char(','), 1);
            tones << row.section(QLatin1Char(','), 0, 0) + QStringLiteral(",%1,%2,%3,%4,%5")
                                                               .arg(d.left(1).toInt())
                                                               .arg(d.mid(1, 3).toInt())
                                                               .arg(d.mid(4, 3).toInt())
                                                               .arg(d.mid(7, 3).toInt())
                                                               .arg(d.mid(10, 3).toInt());
        }
        // SELECT * ties the check to the table's column count and order: the id, then the five
        // unpacked values. Unlike the timers, these rows aren't filtered by version, so both files
        // must hold them all.
        EXPECT_EQ(Rows(tmpl, QStringLiteral("SELECT * FROM \"506\" ORDER BY rowid")), tones) << file;

        QStringList cadences;
        for (const QString& row : Rows(m_db, QStringLiteral("SELECT id, country_default FROM item_info WHERE mmc_no = 510 "
                                                            "ORDER BY rowid"))) {
            // Here the default is four groups of two digits: "10200500" would give 10,20,5,0.
            const QString d = row.section(QLatin1Char(','), 1);
            cadences << row.section(QLatin1Char(','), 0, 0) + QStringLiteral(",%1,%2,%3,%4")
                                                                  .arg(d.mid(0, 2).toInt())
                                                                  .arg(d.mid(2, 2).toInt())
                                                                  .arg(d.mid(4, 2).toInt())
                                                                  .arg(d.mid(6, 2).toInt());
        }
        EXPECT_EQ(Rows(tmpl, QStringLiteral("SELECT * FROM \"510\" ORDER BY rowid")), cadences) << file;
    }
}

// The timers the version steps add default to the values the steps store.
TEST_F(Mmc500RowsTest, LaterTimersDefaultToWhatTheVersionStepsStore)
{
    // Version stays text here, so its leading zeros are part of the expected strings.
    EXPECT_EQ(Rows(m_db, QStringLiteral("SELECT id, country_default, substr(Version, 1, 5) FROM item_info "
                                        "WHERE mmc_no = 501 AND id IN (73, 74, 76, 78) ORDER BY id")),
              (QStringList{"73,60,00210", "74,30,00210", "76,5,00206", "78,60,00304"}));
}

}  // namespace
}  // namespace tlm
