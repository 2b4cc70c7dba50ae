// The table comparison window: rows paired by key or by position, cells marked same,
// modified or added on both sides, the arrow search over the marks, and how the window is
// opened from the result list and closed again.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "transfer/frmData.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>

namespace tlm::test {
namespace {

// One side's table: column names and rows (an invalid QVariant writes Null).
struct TableData {
    QStringList columns;
    QVector<QVariantList> rows;
};

// Marks of a grid as text: one digit per data cell (0 added, 1 same, 2 modified), rows
// joined by "/"; "" when the grid has no marks.
QString Marks(const frmData& window, int side)
{
    const QVector<std::uint8_t>& states = window.CellStates(side);
    const int cols = window.Grid(side)->Cols() - 1;
    QStringList rows;
    for (int i = 0; cols > 0 && i < states.size(); i += cols) {
        QString row;
        for (int c = 0; c < cols; ++c)
            row += QString::number(states[i + c]);
        rows << row;
    }
    return rows.join(QLatin1Char('/'));
}

class TableCompareTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Record maps of MMC 722 apply to these: the order is by its first four columns.
        gCountryId = 0;
        gSystemKind = 30;
        gDbVersion = 305;
        gDbPath = QDir(UserDir()).filePath(QStringLiteral("site.tlm"));
    }
    void TearDown() override
    {
        gDataMmc = 0;
        AppFixture::TearDown();
    }

    // Writes the file side (0) or the work database side (1); no table when data is null.
    static void Write(int side, const TableData* data, int mmc = 722)
    {
        const QString path = side == 0 ? gDbPath : WorkDatabasePath();
        Database db;
        ASSERT_TRUE(db.Create(path)) << qPrintable(db.LastError());
        if (!data)
            return;
        const QString table = Database::QuoteIdentifier(QString::number(mmc));
        QStringList quoted;
        QStringList marks;
        for (const QString& column : data->columns) {
            quoted << Database::QuoteIdentifier(column);
            marks << QStringLiteral("?");
        }
        ASSERT_TRUE(db.Execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, quoted.join(QLatin1Char(',')))));
        for (const QVariantList& row : data->rows) {
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))),
                                   SqlParams(row.begin(), row.end())))
                << qPrintable(db.LastError());
        }
    }

    std::unique_ptr<frmData> Open(const TableData* file, const TableData* work, int mmc = 722)
    {
        Write(0, file, mmc);
        Write(1, work, mmc);
        gDataMmc = static_cast<std::int16_t>(mmc);
        auto window = std::make_unique<frmData>();
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        return window;
    }
};

const QStringList kKeyColumns{QStringLiteral("port_no"), QStringLiteral("key_no"), QStringLiteral("feature"),
                              QStringLiteral("arg")};
const QVariant kNull;

TEST_F(TableCompareTest, KeyedRowsPairByKeyAndMarkEachSide)
{
    // Port 1 key 1: Null against "" is the same, "Ab" against "AB" is modified. Port 2 key
    // 0 is in the file only, port 3 key 0 in the work database only.
    const TableData file{kKeyColumns,
                         {{1, 0, 5, 10}, {1, 1, kNull, QStringLiteral("Ab")}, {2, 0, 7, 7}}};
    const TableData work{kKeyColumns,
                         {{1, 0, 5, 11}, {1, 1, QStringLiteral(""), QStringLiteral("AB")}, {3, 0, 7, 7}}};
    auto window = Open(&file, &work);

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Table : 722"));
    FlexGrid* left = window->Grid(0);
    FlexGrid* right = window->Grid(1);
    ASSERT_EQ(left->Rows(), 4);
    ASSERT_EQ(left->Cols(), 5);
    EXPECT_EQ(left->TextMatrix(0, 1), QStringLiteral("port_no"));
    EXPECT_EQ(left->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(left->TextMatrix(2, 3), QString());  // Null leaves the cell empty
    EXPECT_EQ(left->TextMatrix(2, 4), QStringLiteral("Ab"));

    EXPECT_EQ(Marks(*window, 0), QStringLiteral("1112/1112/0000"));
    EXPECT_EQ(Marks(*window, 1), QStringLiteral("1112/1112/0000"));

    // Colours: the grid's back colour shows the added cells, own colours the others.
    EXPECT_EQ(right->BackColor(), QColor(255, 170, 170));
    EXPECT_EQ(right->CellBackColorAt(1, 1), QColor(255, 255, 255));
    EXPECT_EQ(right->CellBackColorAt(1, 4), QColor(187, 187, 255));
    EXPECT_FALSE(right->CellBackColorAt(3, 1).isValid());
    EXPECT_EQ(left->Row(), 1);
    EXPECT_EQ(left->Col(), 1);
}

TEST_F(TableCompareTest, PairingCases)
{
    struct Case {
        const char* name;
        TableData file;
        TableData work;
        const char* leftMarks;
        const char* rightMarks;
    };
    const QStringList plain{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    const QVector<Case> cases{
        // Without key columns the rows pair by position; the surplus row is red.
        {"no keys", {plain, {{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}}}, {plain, {{1, 1, 1, 1}, {2, 2, 9, 2}}},
         "1111/1121/0000", "1111/1121"},
        // Two file rows with one key, one such row in the work database: the work row
        // carries the later file row's marks; the second file row stays red.
        {"duplicate key", {kKeyColumns, {{1, 0, 5, 5}, {1, 0, 6, 5}}}, {kKeyColumns, {{1, 0, 5, 5}}},
         "1111/0000", "1121"},
        // A column of one side only is red there; the others are compared. Names match
        // whatever their case, and "Port_No" is a key column.
        {"column on one side",
         {{QStringLiteral("Port_No"), QStringLiteral("KEY_NO"), QStringLiteral("feature"), QStringLiteral("arg"),
           QStringLiteral("extra")},
          {{1, 0, 5, 5, 9}, {2, 0, 5, 5, 9}}},
         {kKeyColumns, {{2, 0, 5, 6}, {1, 0, 5, 5}}},
         "11110/11120", "1111/1112"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = Open(&c.file, &c.work);
        EXPECT_EQ(Marks(*window, 0), QString::fromLatin1(c.leftMarks));
        EXPECT_EQ(Marks(*window, 1), QString::fromLatin1(c.rightMarks));
    }
}

// Passcodes, the system password and authorisation codes show the mark on both sides; a
// changed one is still marked modified.
TEST_F(TableCompareTest, SecretsShowTheMarkAndAreStillCompared)
{
    struct Case {
        int mmc;
        TableData file;
        TableData work;
        const char* leftMarks;
        const char* rightMarks;
    };
    const QVector<Case> cases{
        {101, {{QStringLiteral("port_no"), QStringLiteral("passcode")}, {{1, QStringLiteral("7391")}, {2, QStringLiteral("1111")}, {3, kNull}}},
         {{QStringLiteral("port_no"), QStringLiteral("passcode")}, {{1, QStringLiteral("7391")}, {2, QStringLiteral("2468")}, {3, QStringLiteral(" ")}}},
         "11/12/12", "11/12/12"},
        {201, {{QStringLiteral("tenant_no"), QStringLiteral("tenant_passcode")}, {{0, QStringLiteral("4455")}, {1, QStringLiteral("6583")}}},
         {{QStringLiteral("tenant_no"), QStringLiteral("tenant_passcode")}, {{0, QStringLiteral("4455")}, {1, QStringLiteral("6584")}}},
         "11/12", "11/12"},
        {801, {{QStringLiteral("system_password")}, {{QStringLiteral("5820")}}},
         {{QStringLiteral("system_password")}, {{QStringLiteral("5821")}}}, "2", "2"},
        {707, {{QStringLiteral("entry_no"), QStringLiteral("tenant_no"), QStringLiteral("auth_code"), QStringLiteral("value_3")},
               {{0, 0, QStringLiteral("9137462"), 1}}},
         {{QStringLiteral("entry_no"), QStringLiteral("tenant_no"), QStringLiteral("auth_code"), QStringLiteral("value_3")},
          {{0, 0, QStringLiteral("9137462"), 1}}},
         "1111", "1111"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mmc);
        auto window = Open(&c.file, &c.work, c.mmc);
        EXPECT_EQ(Marks(*window, 0), QString::fromLatin1(c.leftMarks));
        EXPECT_EQ(Marks(*window, 1), QString::fromLatin1(c.rightMarks));
        for (int side : {0, 1}) {
            const FlexGrid* grid = window->Grid(side);
            const TableData& data = side == 0 ? c.file : c.work;
            const int secret = int(data.columns.size()) == 1 ? 0 : data.columns.size() == 2 ? 1 : 2;
            for (int r = 0; r < data.rows.size(); ++r) {
                const QVariant stored = data.rows[r][secret];
                const bool blank = !stored.isValid() || stored.toString().trimmed().isEmpty();
                EXPECT_EQ(grid->TextMatrix(r + 1, secret + 1), blank ? QString() : QStringLiteral("****"))
                    << side << "," << r;
            }
        }
    }
}

// The SIP password of the VoIP settings lies in byte_82-byte_99 of the settings record of
// 8362 (item 0): those cells show the mark on both sides and are still compared; the same
// columns of a number list's record (item 1) show their character codes.
TEST_F(TableCompareTest, SipPasswordBytesShowTheMarkInTheSettingsRecordOnly)
{
    QStringList columns{QStringLiteral("item")};
    for (int c = 1; c <= 129; ++c)
        columns << QStringLiteral("byte_%1").arg(c);
    const auto record = [](int item, const QString& text) {
        QVariantList row(130);
        row[0] = item;
        for (int k = 0; k < 18; ++k)
            row[82 + k] = k < text.size() ? int(text.at(k).unicode()) : 32;
        return row;
    };
    const TableData file{columns, {record(0, QStringLiteral("s3cret")), record(1, QStringLiteral("5551234"))}};
    const TableData work{columns, {record(0, QStringLiteral("s3creT")), record(1, QStringLiteral("5551234"))}};
    auto window = Open(&file, &work, 8362);
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        const FlexGrid* grid = window->Grid(side);
        ASSERT_EQ(grid->Rows(), 3);
        ASSERT_EQ(grid->Cols(), 131);
        for (int c = 82; c <= 99; ++c) {
            EXPECT_EQ(grid->TextMatrix(1, c + 1), QStringLiteral("****")) << c;
            EXPECT_EQ(grid->TextMatrix(2, c + 1), QString::number(c - 82 < 7 ? QStringLiteral("5551234").at(c - 82).unicode() : 32))
                << c;
        }
        EXPECT_EQ(grid->TextMatrix(1, 1), QStringLiteral("0"));
        const QVector<std::uint8_t>& states = window->CellStates(side);
        ASSERT_EQ(states.size(), 2 * 130);
        EXPECT_EQ(states[82], frmData::kSame);
        EXPECT_EQ(states[87], frmData::kModified);  // 't' against 'T', out of sight
        EXPECT_EQ(states[130 + 82], frmData::kSame);
    }
}

TEST_F(TableCompareTest, MissingOrEmptyTableIsNotCompared)
{
    const TableData file{kKeyColumns, {{1, 0, 5, 5}}};
    const TableData empty{kKeyColumns, {}};

    // Only in the file: the right grid is emptied, nothing is coloured, arrows do nothing.
    auto window = Open(&file, nullptr);
    EXPECT_EQ(window->Grid(1)->Rows(), 0);
    EXPECT_EQ(window->Grid(1)->Cols(), 0);
    EXPECT_EQ(window->Grid(0)->Rows(), 2);
    EXPECT_FALSE(window->Grid(0)->BackColor().isValid());
    EXPECT_TRUE(window->CellStates(0).isEmpty());
    for (int side : {0, 1}) {
        window->SearchDown(side);
        window->SearchRight(side);
    }
    EXPECT_TRUE(Boxes().isEmpty());

    // An empty table keeps its header row.
    window = Open(&file, &empty);
    EXPECT_EQ(window->Grid(1)->Rows(), 1);
    EXPECT_EQ(window->Grid(1)->TextMatrix(0, 2), QStringLiteral("key_no"));
    EXPECT_TRUE(window->CellStates(0).isEmpty());

    // A file that can't be opened leaves its grid as it was created.
    window.reset();
    Write(1, &file);
    gDbPath = QDir(UserDir()).filePath(QStringLiteral("gone.tlm"));
    window = std::make_unique<frmData>();
    EXPECT_EQ(window->Grid(0)->Rows(), 1);
    EXPECT_EQ(window->Grid(0)->Cols(), 2);
    EXPECT_EQ(window->Grid(1)->Rows(), 2);
    EXPECT_TRUE(window->CellStates(1).isEmpty());
    EXPECT_FALSE(QFile::exists(gDbPath));
}

TEST_F(TableCompareTest, ArrowSearch)
{
    // Right grid marks (3 rows of 4 cells): row 1 "1121", row 2 "1111", row 3 "0000".
    const TableData file{kKeyColumns, {{1, 0, 5, 5}, {1, 1, 5, 5}}};
    const TableData work{kKeyColumns, {{1, 0, 6, 5}, {1, 1, 5, 5}, {2, 0, 5, 5}}};
    auto window = Open(&file, &work);
    ASSERT_EQ(Marks(*window, 1), QStringLiteral("1121/1111/0000"));
    FlexGrid* grid = window->Grid(1);

    enum Arrow { Down, Up, Right, Left };
    struct Case {
        const char* name;
        int row, col;  // current cell before the search
        Arrow arrow;
        bool added, modified;
        int foundRow, foundCol;  // 0: "Can't Find the Result", the cell stays
    };
    const QVector<Case> cases{
        {"down finds a cell left of the current column", 1, 4, Down, true, true, 3, 1},
        {"down on the last row", 3, 2, Down, true, true, 0, 0},
        {"up on the first row", 1, 4, Up, true, true, 0, 0},
        {"up finds the last marked cell of the rows above", 3, 1, Up, true, true, 1, 3},
        {"right from the last cell of a row goes on with the next", 2, 4, Right, true, true, 3, 1},
        {"right on the last cell", 3, 4, Right, true, true, 0, 0},
        {"left on the first cell", 1, 1, Left, true, true, 0, 0},
        {"left finds the previous marked cell", 3, 1, Left, true, true, 1, 3},
        {"added unticked skips red cells", 1, 3, Right, false, true, 0, 0},
        {"modified unticked skips blue cells", 1, 1, Right, true, false, 3, 1},
        {"added unticked still finds blue cells", 3, 4, Up, false, true, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->AddedOption(1)->setChecked(c.added);
        window->ModifiedOption(1)->setChecked(c.modified);
        grid->Select(c.row, c.col);
        const int boxes = Boxes().size();
        switch (c.arrow) {
        case Down: window->SearchDown(1); break;
        case Up: window->SearchUp(1); break;
        case Right: window->SearchRight(1); break;
        case Left: window->SearchLeft(1); break;
        }
        if (c.foundRow == 0) {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().back().text, QStringLiteral("Can't Find the Result"));
            EXPECT_EQ(Boxes().back().buttons, QMessageBox::Ok);
            EXPECT_EQ(grid->Row(), c.row);
            EXPECT_EQ(grid->Col(), c.col);
        } else {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(grid->Row(), c.foundRow);
            EXPECT_EQ(grid->Col(), c.foundCol);
        }
    }

    // Each side has its own options: with none ticked on the right, the left still searches.
    window->AddedOption(1)->setChecked(false);
    window->ModifiedOption(1)->setChecked(false);
    window->SearchDown(1);
    EXPECT_EQ(Boxes().back().text, QStringLiteral("Select Search Option"));
    window->Grid(0)->Select(1, 1);
    const int boxes = Boxes().size();
    window->SearchRight(0);
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_EQ(window->Grid(0)->Row(), 1);
    EXPECT_EQ(window->Grid(0)->Col(), 3);
}

TEST_F(TableCompareTest, OpenedFromTheResultListWhichStaysDisabledMeanwhile)
{
    const TableData table{kKeyColumns, {{1, 0, 5, 5}}};
    Write(0, &table);
    Write(1, &table);
    QWidget opener;
    QPointer<frmData> first = ShowTableCompare(722, &opener);
    ASSERT_TRUE(first);
    EXPECT_EQ(gDataMmc, 722);
    EXPECT_FALSE(opener.isEnabled());
    EXPECT_TRUE(first->isVisible());
    QStringList names;
    for (const QLineEdit* box : first->findChildren<QLineEdit*>())
        names << box->text();
    EXPECT_TRUE(names.contains(gDbPath));
    EXPECT_TRUE(names.contains(WorkDatabasePath()));

    // A second opening replaces the first window; the opener stays disabled.
    QPointer<frmData> second = ShowTableCompare(722, &opener);
    EXPECT_TRUE(first.isNull());
    EXPECT_FALSE(opener.isEnabled());

    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_TRUE(opener.isEnabled());
}

TEST_F(TableCompareTest, ResizeKeepsTheMinimumAndSpreadsTheGrids)
{
    const TableData table{kKeyColumns, {{1, 0, 5, 5}}};
    auto window = Open(&table, &table);
    window->show();
    const QSize minimum = window->size();
    window->resize(minimum.width() - 100, minimum.height() - 100);
    EXPECT_EQ(window->size(), minimum);

    const int leftWidth = window->GridView(0)->width();
    const int rightLeft = window->GridView(1)->x();
    const int gridHeight = window->GridView(0)->height();
    window->resize(minimum.width() + 100, minimum.height() + 40);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->GridView(0)->width(), leftWidth + 50);
    EXPECT_EQ(window->GridView(1)->width(), leftWidth + 50);
    EXPECT_EQ(window->GridView(1)->x(), rightLeft + 50);
    EXPECT_EQ(window->GridView(0)->height(), gridHeight + 40);
}

}  // namespace
}  // namespace tlm::test
