// Every language text number written in the code has a row in lang_table.
//
// The scan knows the project's call forms with number literals:
//   GetLangText(N)
//   LangMessageBox(<argument without a comma>, N, M ...      (prompt and title)
//   SetLangTag(<argument without a comma>, N)

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Runs three regular expressions over the raw text of the .cpp and .h files under src and looks up
// each captured number in a set of ids read once from the language database. FindLangTextUses does
// the scan and returns line and number pairs, which a table of short snippets tests by itself. The
// coverage test gathers the numbers without an id into one report. Since the scan does not parse
// C++, a matching call inside a comment or a string counts as a use too.
struct LangTextUse {
    int line;
    int number;
    // EXPECT_EQ on two vectors of uses compares their elements with this operator.
    bool operator==(const LangTextUse& other) const
    {
        return line == other.line && number == other.number;
    }
};

std::ostream& operator<<(std::ostream& out, const LangTextUse& use)
{
    return out << "line " << use.line << ": " << use.number;
}

// The text numbers used in one source text, with their lines, in text order.
std::vector<LangTextUse> FindLangTextUses(const QString& text)
{
    // The leading \b rejects MyGetLangText, and the bracket required after the name rejects
    // GetLangTextFor. A closing bracket or comma must follow the digits, so "2025 + i" gives no
    // match. The class [^,;{}] keeps the first argument within one statement but lets it run over
    // line ends.
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral(R"(\bGetLangText\s*\(\s*(\d+)\s*\))")),
        QRegularExpression(
            QStringLiteral(R"(\bLangMessageBox\s*\([^,;{}]*,\s*(\d+)\s*,\s*(\d+)\b)")),
        QRegularExpression(QStringLiteral(R"(\bSetLangTag\s*\([^,;{}]*,\s*(\d+)\s*\))")),
    };
    // The patterns run one after another, so the map, keyed by position in the text, puts their
    // hits back into text order.
    std::map<qsizetype, LangTextUse> byOffset;
    for (const QRegularExpression& pattern : patterns) {
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            // Group 0 is the whole match, so counting starts at 1; a message box call yields two
            // numbers, the other forms one.
            for (int group = 1; group <= match.lastCapturedIndex(); ++group) {
                const qsizetype offset = match.capturedStart(group);
                const int line = static_cast<int>(text.left(offset).count(QLatin1Char('\n'))) + 1;
                byOffset[offset] = {line, match.captured(group).toInt()};
            }
        }
    }
    std::vector<LangTextUse> uses;
    for (const auto& [offset, use] : byOffset)
        uses.push_back(use);
    return uses;
}

TEST(LangTextScan, FindsTheCallFormsAndTheirLines)
{
    struct Case {
        const char* name;
        const char* text;
        std::vector<LangTextUse> expected;
    };
    const Case cases[] = {
        {"plain call", "x = GetLangText(144);", {{1, 144}}},
        {"blanks inside", "GetLangText( 520 )", {{1, 520}}},
        {"line counted", "a\nb\n  GetLangText(7);", {{3, 7}}},
        {"message box pair", "LangMessageBox(QMessageBox::Information, 2340, 2341);",
         {{1, 2340}, {1, 2341}}},
        {"message box over lines", "LangMessageBox(icon,\n    2010,\n    2011, buttons);",
         {{2, 2010}, {3, 2011}}},
        {"tag", "SetLangTag(ui->cmdOk, 518);", {{1, 518}}},
        {"two calls on one line", "GetLangText(1) + GetLangText(2)", {{1, 1}, {1, 2}}},
        {"not a literal", "GetLangText(number); GetLangText(2025 + i); SetLangTag(b, id);", {}},
        {"declarations", "QString GetLangText(int textNumber);\n"
                         "int LangMessageBox(QMessageBox::Icon icon, int promptId, int titleId);",
         {}},
        {"other names", "MyGetLangText(5); GetLangTextFor(6);", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindLangTextUses(QString::fromUtf8(c.text)), c.expected);
    }
}

std::set<int> LangIds(const QString& path)
{
    std::set<int> ids;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // A row whose english text is null is left out, so a number that has only such a row is
        // reported as missing.
        if (sqlite3_prepare_v2(db, "SELECT lang_id FROM lang_table WHERE english IS NOT NULL",
                               -1, &stmt, nullptr)
            == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                ids.insert(sqlite3_column_int(stmt, 0));
        }
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands back a handle even when opening fails, so the close stands outside the
    // success branch. It comes after the finalize because an open statement would keep the
    // connection from closing.
    sqlite3_close(db);
    return ids;
}

TEST(LangTextCoverage, EveryNumberUsedInSourceHasALangTableRow)
{
    const std::set<int> ids = LangIds(QStringLiteral(TLM_DATA_DIR "/LangTable.mdb"));
    // A failed open or query also leaves the set empty; stopping here avoids a report that lists
    // every number in the source.
    ASSERT_FALSE(ids.empty()) << "LangTable.mdb has no lang_table rows";

    const QString srcDir = QStringLiteral(TLM_SOURCE_DIR "/src");
    QDirIterator files(srcDir, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    int filesScanned = 0;
    std::string missing;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++filesScanned;
        for (const LangTextUse& use : FindLangTextUses(QString::fromUtf8(file.readAll()))) {
            if (!ids.count(use.number))
                missing += "  " + QDir(TLM_SOURCE_DIR).relativeFilePath(path).toStdString() + ":"
                           + std::to_string(use.line) + ": text " + std::to_string(use.number)
                           + "\n";
        }
    }
    // With no files found, the list of missing numbers would be empty and the test would pass
    // without having checked anything.
    EXPECT_GT(filesScanned, 0);
    EXPECT_TRUE(missing.empty())
        << "language text numbers without a row in data/reference/LangTable/lang_table.csv:\n"
        << missing;
}

}  // namespace
