// The selector labels of the shipped sheets: wherever a sheet of the tree shows its tenant or
// group selector, its caption rows give the selector a label (text 300 for the tenant, 301
// for the group), so the choice beside it is never a bare number.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "ReferenceRowsFixture.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>
#include <vector>

namespace tlm {
namespace {

constexpr int kFirstCheckedKind = 30;
constexpr int kLastCheckedKind = 37;
constexpr int kCountries = 47;
constexpr int kTenantLabel = 300;
constexpr int kGroupLabel = 301;
constexpr std::int16_t kOwnText = 32767;

class SelectorLabelRowsTest : public ReferenceRowsFixture {
protected:
    // The label of a text id as the layout shows it: a language text number or the row's own
    // non-blank text; false when neither applies.
    static bool HasLabel(Recordset& texts, int id)
    {
        return GetValueById(texts, id) != kOwnText || !GetTextById(texts, id).isEmpty();
    }
};

TEST_F(SelectorLabelRowsTest, EveryShownSelectorOfATreeSheetHasItsLabel)
{
    Recordset tree = m_db.OpenTable(QStringLiteral("TREE_TEXT"));
    ASSERT_TRUE(tree.IsOpen());
    std::set<int> seen;
    QStringList missing;
    int checked = 0;
    for (tree.MoveFirst(); !tree.Eof(); tree.MoveNext()) {
        const int treeMmc = int(tree.Int(QStringLiteral("mmc_no")));
        if (!seen.insert(treeMmc).second)
            continue;
        // 845 is laid out as its sub-tables.
        const std::vector<int> sheets = treeMmc == 845 ? std::vector<int>{8450, 8451} : std::vector<int>{treeMmc};
        const QString countries = tree.Text(QStringLiteral("country")).trimmed();
        const QString systems = tree.Text(QStringLiteral("System")).trimmed();
        const QString versions = tree.Text(QStringLiteral("Version")).trimmed();
        const int versionEnds[] = {int(ReadLeadingNumber(versions.mid(0, 5))),
                                   int(ReadLeadingNumber(versions.mid(5, 5)))};
        for (const int mmc : sheets) {
            Recordset draw = RowsOf(QStringLiteral("sheet_draw"), mmc);
            Recordset texts = RowsOf(QStringLiteral("mmc_text"), mmc);
            for (int kind = kFirstCheckedKind; kind <= kLastCheckedKind; ++kind) {
                if (systems.size() < kind || systems.at(kind - 1) != QLatin1Char('1'))
                    continue;
                for (int country = 0; country < kCountries && country < countries.size(); ++country) {
                    if (countries.at(country) != QLatin1Char('1'))
                        continue;
                    for (const int version : versionEnds) {
                        UseData(country, kind, version);
                        if (!FirstApplicable(draw))
                            continue;
                        ++checked;
                        const QString flags = draw.Text(QStringLiteral("combo_flags"));
                        const QString where = QStringLiteral("%1 kind %2 country %3 version %4")
                                                  .arg(mmc).arg(kind).arg(country).arg(version);
                        if (Flag(flags, 0) != 0 && !HasLabel(texts, kTenantLabel))
                            missing << where + QStringLiteral(": tenant");
                        if (Flag(flags, 1) != 0 && !HasLabel(texts, kGroupLabel))
                            missing << where + QStringLiteral(": group");
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " without a label, first:\n"
                                   << qPrintable(missing.mid(0, 20).join(QLatin1Char('\n')));
}

}  // namespace
}  // namespace tlm
