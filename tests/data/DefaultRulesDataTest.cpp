// The installed rules of factory-default rows: the same files as data/templates/defaults,
// every table and column they name in the current or the 2.00 template (a typo fails), and
// every value fits its column.

#include "core/DefaultRules.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <vector>

namespace tlm {
namespace {

// Compares two rule folders byte for byte, then parses the source folder and checks its rules
// against the schemas of two template databases. ColumnsOf links the rules to the schemas: it
// answers a table name with that table's columns, or with no value when the table does not exist.
// The second test wraps it in one lambda per template and hands these to CheckRuleColumns with the
// parsed rules.
std::optional<std::vector<defaults::ColumnInfo>> ColumnsOf(Database& db, const std::string& table)
{
    const QString name = QString::fromStdString(table);
    if (!db.TableExists(name))
        return std::nullopt;
    std::vector<defaults::ColumnInfo> columns;
    db.ReadRows(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {name},
                [&columns](const QueryRow& row) {
                    columns.push_back({row.Text(0).toStdString(), row.Text(1).toStdString()});
                });
    return columns;
}

TEST(DefaultRulesDataTest, InstalledRulesAreTheSourceRules)
{
    const QDir source(QStringLiteral(TLM_SOURCE_DIR "/data/templates/defaults"));
    const QDir installed(QStringLiteral(TLM_DATA_DIR "/defaults"));
    const QStringList files = source.entryList({QStringLiteral("*.rules")}, QDir::Files, QDir::Name);
    // Both lists are sorted by name, so a file missing from either folder shows up here.
    EXPECT_EQ(installed.entryList({QStringLiteral("*.rules")}, QDir::Files, QDir::Name), files);
    for (const QString& name : files) {
        QFile a(source.filePath(name));
        QFile b(installed.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly)) << qPrintable(name);
        EXPECT_EQ(a.readAll(), b.readAll()) << qPrintable(name) << " is not installed as it stands";
    }
}

TEST(DefaultRulesDataTest, EveryRuleColumnIsInATemplate)
{
    std::vector<defaults::Rule> rules;
    try {
        rules = defaults::ReadRulesFolder(TLM_SOURCE_DIR "/data/templates/defaults");
    } catch (const defaults::RuleError& e) {
        FAIL() << e.what();
    }
    std::vector<std::unique_ptr<Database>> templates;
    std::vector<defaults::LayoutColumns> layouts;
    for (const char* name : {"TLMK70P.mdb", "TLMK70P_org.mdb"}) {
        templates.push_back(std::make_unique<Database>());
        ASSERT_TRUE(templates.back()->Open(QDir(QStringLiteral(TLM_DATA_DIR)).filePath(QLatin1String(name)), true))
            << name;
        // The lambda keeps this raw pointer. The Database lives on the heap, so its address holds
        // when the vector grows, and templates is declared before layouts and so outlives the
        // lambdas.
        Database* db = templates.back().get();
        layouts.push_back([db](const std::string& table) { return ColumnsOf(*db, table); });
    }
    try {
        defaults::CheckRuleColumns(rules, layouts);
    } catch (const defaults::RuleError& e) {
        ADD_FAILURE() << e.what();
    }
}

}  // namespace
}  // namespace tlm
