// The caption rows of the shipped sheets: a text id of an MMC names one caption for any one
// data (country, system kind, version). Two rows of the same id that apply to the same data
// leave the second unseen, as the layout takes the first (a selector captioned with a row's
// caption, say).

#include "ReferenceRowsFixture.h"

#include <QStringList>

#include <vector>

namespace tlm {
namespace {

class CaptionRowsTest : public ReferenceRowsFixture {};

struct CaptionRow {
    qint64 mmc;
    qint64 id;
    QString caption;
    QString country;
    QString system;
    QString version;
};

// The first position holding '1' in both masks; -1 when there is none.
int CommonPosition(const QString& a, const QString& b)
{
    for (int i = 0; i < a.size() && i < b.size(); ++i)
        if (a.at(i) == QLatin1Char('1') && b.at(i) == QLatin1Char('1'))
            return i;
    return -1;
}

TEST_F(CaptionRowsTest, NoTextIdHasTwoCaptionsForTheSameData)
{
    std::vector<CaptionRow> rows;
    ASSERT_TRUE(m_db.ReadRows(
        QStringLiteral("SELECT mmc_no, text_id, caption_text, country, \"System\", \"Version\" FROM mmc_text "
                       "WHERE (mmc_no, text_id) IN (SELECT mmc_no, text_id FROM mmc_text GROUP BY mmc_no, text_id "
                       "HAVING COUNT(*) > 1) ORDER BY mmc_no, text_id, rowid"),
        {}, [&rows](const QueryRow& r) {
            rows.push_back({r.Integer(0), r.Integer(1), r.Text(2), r.Text(3).trimmed(), r.Text(4).trimmed(),
                            r.Text(5).trimmed()});
        }));
    QStringList twice;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size() && rows[j].mmc == rows[i].mmc && rows[j].id == rows[i].id; ++j) {
            const CaptionRow& a = rows[i];
            const CaptionRow& b = rows[j];
            const int country = CommonPosition(a.country, b.country);
            const int kind = CommonPosition(a.system, b.system) + 1;
            if (country < 0 || kind < 1)
                continue;
            // Each row's lowest version: where the ranges meet, one of them lies in both.
            for (const CaptionRow* at : {&a, &b}) {
                UseData(country, kind, at->version.left(5).toInt());
                if (IsRowApplicable(a.country, a.system, a.version) && IsRowApplicable(b.country, b.system, b.version)) {
                    twice << QStringLiteral("%1 text %2: \"%3\" and \"%4\" (version %5)")
                                 .arg(a.mmc).arg(a.id).arg(a.caption, b.caption).arg(gDbVersion);
                    break;
                }
            }
        }
    }
    EXPECT_TRUE(twice.isEmpty()) << qPrintable(twice.join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace tlm
