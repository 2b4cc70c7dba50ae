// The rule rows of the reference data (KeyPressEdit, BeforeEdit, AfterEdit): every sheet that
// can be edited has a KeyPressEdit row wherever it is in the tree (without one its cells
// take no key), and the rows read as the rules read them.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "core/mduRegistry.h"
#include "platform/Database.h"
#include "ReferenceRowsFixture.h"
#include "sheet/MmcRanges.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <set>

namespace tlm {
namespace {

// Sheets on which no cell is ever edited.
const std::set<int> kReadOnlySheets = {108, 409, 432, 727, 754, 755, 850, 851, 856, 859, 990, 1081};

// Both ends are checked. Kind 30 is read from character 29 of a System text, counted from 0.
constexpr int kFirstCheckedKind = 30;
constexpr int kLastCheckedKind = 37;
// Country ids run from 0 to 46 and index a country text directly.
constexpr int kCountries = 47;

// Checks tree rows against the rule tables for combinations of country, kind and version. Applies
// changes the global data on each call and leaves it changed; the fixture puts the original values
// back in TearDown.
class RuleRowsTest : public ReferenceRowsFixture {
protected:
    static bool Applies(const Recordset& rs, int country, int kind, int version)
    {
        UseData(country, kind, version);
        return CurrentRowApplies(rs);
    }

    // The versions a Version text spans: its two ends.
    static QVector<int> VersionEnds(const QString& version)
    {
        // Each end takes five characters: "0010000250" splits into "00100" and "00250".
        return {int(ReadLeadingNumber(version.mid(0, 5))), int(ReadLeadingNumber(version.mid(5, 5)))};
    }
};

TEST_F(RuleRowsTest, EveryEditableSheetHasAKeyPressEditRowWhereverItIsInTheTree)
{
    Recordset tree = m_db.OpenTable(QStringLiteral("TREE_TEXT"));
    ASSERT_TRUE(tree.IsOpen());
    QStringList missing;
    int checked = 0;
    for (tree.MoveFirst(); !tree.Eof(); tree.MoveNext()) {
        const int mmc = int(tree.Int(QStringLiteral("mmc_no")));
        // Sheets for which FindSheetSaver finds nothing are left out, like the read-only ones.
        if (kReadOnlySheets.count(mmc) || !FindSheetSaver(std::int16_t(mmc)))
            continue;
        const QString countries = tree.Text(QStringLiteral("country")).trimmed();
        const QString systems = tree.Text(QStringLiteral("System")).trimmed();
        const QVector<int> versions = VersionEnds(tree.Text(QStringLiteral("Version")).trimmed());
        // Opened once per tree row and rewound for each combination below.
        Recordset rules = m_db.OpenTable(QStringLiteral("KeyPressEdit"), QStringLiteral("mmc_no = ?"),
                                         {qlonglong(mmc)});
        for (int kind = kFirstCheckedKind; kind <= kLastCheckedKind; ++kind) {
            // Kinds count from 1 in this text while countries count from 0. A text too short for a
            // kind means that the kind is not set.
            if (systems.size() < kind || systems.at(kind - 1) != QLatin1Char('1'))
                continue;
            for (int country = 0; country < kCountries && country < countries.size(); ++country) {
                if (countries.at(country) != QLatin1Char('1'))
                    continue;
                for (const int version : versions) {
                    ++checked;
                    bool found = false;
                    // One applicable row is enough. The step after a hit does no harm, as the next
                    // search starts again at the first row.
                    for (rules.MoveFirst(); !rules.Eof() && !found; rules.MoveNext())
                        found = Applies(rules, country, kind, version);
                    if (!found)
                        missing << QStringLiteral("%1 kind %2 country %3 version %4")
                                       .arg(mmc).arg(kind).arg(country).arg(version);
                }
            }
        }
    }
    // Without this a tree with no matching rows would pass unchecked.
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.mid(0, 20).join(QLatin1Char('\n')));
}

// Characters 1-3 and 4-6 of a list range, both numbers, the first not above the last.
bool IsListRange(const QString& parameter)
{
    bool firstOk = false;
    bool lastOk = false;
    const int first = parameter.mid(0, 3).trimmed().toInt(&firstOk);
    const int last = parameter.mid(3, 3).trimmed().toInt(&lastOk);
    // toInt returns 0 for text that is no number, so the flags are needed beside the values.
    // "001020" is the range 1 to 20, while "020001" fails on its order.
    return parameter.size() == 6 && firstOk && lastOk && first <= last && last <= 255;
}

// Characters 1-4 the lower and 5-8 the upper bound of a range check.
bool IsCheckRange(const QString& parameter)
{
    bool lowerOk = false;
    bool upperOk = false;
    const int lower = parameter.mid(0, 4).trimmed().toInt(&lowerOk);
    const int upper = parameter.mid(4, 4).trimmed().toInt(&upperOk);
    // "00100200" reads as 10 to 200; there is no upper limit here as there is for list ranges.
    return parameter.size() == 8 && lowerOk && upperOk && lower <= upper;
}

TEST_F(RuleRowsTest, RuleRowsReadAsTheRulesReadThem)
{
    struct Table {
        const char* name;
        // The grid index is appended, so the character at index 5 of edit_flags goes with
        // max_len_5.
        const char* prefix;
    };
    const Table tables[] = {{"KeyPressEdit", "max_len_"}, {"BeforeEdit", "list_param_"},
                            {"AfterEdit", "check_param_"}};
    for (const Table& table : tables) {
        Recordset rows = m_db.OpenTable(QString::fromLatin1(table.name));
        ASSERT_TRUE(rows.IsOpen()) << table.name;
        for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
            const QString flags = rows.Text(QStringLiteral("edit_flags")).trimmed();
            const QString where = QStringLiteral("%1 row of %2 \"%3\"")
                                      .arg(QString::fromLatin1(table.name))
                                      .arg(rows.Int(QStringLiteral("mmc_no")))
                                      .arg(flags);
            for (int i = 0; i < flags.size(); ++i) {
                const QChar c = flags.at(i);
                // isDigit also accepts digits of other scripts, for which subtracting '0' would
                // give a wrong number.
                ASSERT_TRUE(c.isDigit() && c.unicode() < 128) << qPrintable(where);
                const QString column = QString::fromLatin1(table.prefix) + QString::number(i);
                const QString parameter = rows.Text(column);
                const int character = c.unicode() - '0';
                // The parameter of a 0 is not looked at, whatever it holds.
                if (character == 0)
                    continue;
                const QString what = where + QStringLiteral(" grid index %1 \"%2\"").arg(i).arg(parameter);
                // Compared as std::string, since two char pointers would compare addresses.
                if (table.name == std::string("KeyPressEdit")) {
                    // A Null length is accepted; one that is given must lie within 1 to 255.
                    if (!rows.IsNull(column))
                        EXPECT_TRUE(rows.Int(column) >= 1 && rows.Int(column) <= 255) << qPrintable(what);
                } else if (table.name == std::string("BeforeEdit")) {
                    // Only 2 and 3 need a list range; parameters of other characters are not
                    // checked.
                    if (character == 2 || character == 3)
                        EXPECT_TRUE(IsListRange(parameter)) << qPrintable(what);
                } else if (character == 2) {
                    EXPECT_TRUE(IsCheckRange(parameter)) << qPrintable(what);
                } else if (character == 3 || character == 5 || character == 6) {
                    bool ok = false;
                    // toInt runs before ok is read, as && evaluates its left side first.
                    EXPECT_TRUE(parameter.trimmed().toInt(&ok) > 0 && ok) << qPrintable(what);
                }
            }
        }
    }
}

}  // namespace
}  // namespace tlm
