// Key labels: the page layout of the label strips, and the label window on a key sheet:
// labels read, edited, stored per station or keyset, and printed.

#include "sheet/SheetWindowFixture.h"

#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "mmc/RangeList.h"
#include "print/KeyLabelLayout.h"
#include "print/frmKeyPrint.h"
#include "sheet/MmcRanges.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>

namespace tlm::test {
namespace {

// ---- Layout ---------------------------------------------------------------------------------

KeyLabelInput Input(int rows, int top = 0, int left = 0)
{
    KeyLabelInput input;
    input.rows = rows;
    input.top = top;
    input.left = left;
    for (int j = 1; j < rows; ++j)
        input.labels << QStringLiteral("L%1").arg(j);
    input.telNo = {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3"), QStringLiteral("T4")};
    return input;
}

// Where a text went, or (-1, -1) with size 0 when it is not on the page.
PlacedText Find(const QVector<PlacedText>& page, const QString& text, int occurrence = 0)
{
    for (const PlacedText& placed : page) {
        if (placed.text == text && occurrence-- == 0)
            return placed;
    }
    return {-1, -1, 0.0, text};
}

int Count(const QVector<PlacedText>& page, const QString& text)
{
    return int(std::count_if(page.begin(), page.end(), [&](const PlacedText& p) { return p.text == text; }));
}

TEST(KeyLabelLayout, EightKeysNoMargins)
{
    const QVector<PlacedText> page = KeyLabelLayout(Input(9));
    ASSERT_EQ(page.size(), 4 + 2 * 8);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Find(page, QStringLiteral("T%1").arg(i + 1)), (PlacedText{12, 2 + 14 * i, 10.0, QStringLiteral("T%1").arg(i + 1)}));
    const int xs[4] = {67, 89, 111, 133};
    for (int j = 1; j <= 8; ++j) {
        SCOPED_TRACE(j);
        const QString label = QStringLiteral("L%1").arg(j);
        const int y = j <= 4 ? 23 : 35;
        EXPECT_EQ(Find(page, label, 0), (PlacedText{xs[(j - 1) % 4], y, 9.3, label}));
        EXPECT_EQ(Find(page, label, 1), (PlacedText{xs[(j - 1) % 4], y + 72, 9.3, label}));
    }
}

// Origins that come from a half millimetre go to the even neighbour; a 15-row page keeps
// its telephone number lines in the corner whatever the margins.
TEST(KeyLabelLayout, TelNoOriginByRowsAndMargins)
{
    struct Case {
        int rows, top, left, x, y;
    };
    const Case cases[] = {
        {9, 0, 0, 12, 2},  {9, 1, 0, 12, 2},  {9, 2, 0, 12, 4},  {9, 3, 5, 17, 4},
        {19, 2, 0, 10, 10}, {19, 3, 0, 10, 12}, {29, 0, 7, 17, 8}, {29, 1, 0, 10, 10},
        {15, 9, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, top " << c.top << ", left " << c.left);
        const QVector<PlacedText> page = KeyLabelLayout(Input(c.rows, c.top, c.left));
        for (int i = 0; i < 4; ++i) {
            const PlacedText line = Find(page, QStringLiteral("T%1").arg(i + 1));
            EXPECT_EQ(line.x, c.x);
            EXPECT_EQ(line.y, c.y + 14 * i);
            EXPECT_EQ(line.size, 10.0);
        }
    }
}

TEST(KeyLabelLayout, StripsOfEighteenAndTwentyEightKeys)
{
    struct Case {
        int rows;
        const char* label;
        int occurrence, x, y;
    };
    const Case cases[] = {
        // 18 keys: labels 1-10 in two rows of five, twice; 11-18 in two columns of four.
        {19, "L1", 0, 60, 27},  {19, "L5", 0, 152, 27}, {19, "L6", 0, 60, 51},  {19, "L10", 0, 152, 51},
        {19, "L1", 1, 62, 115}, {19, "L10", 1, 154, 139},
        {19, "L11", 0, 4, 94},  {19, "L14", 0, 4, 139}, {19, "L15", 0, 21, 94}, {19, "L18", 0, 21, 139},
        // 28 keys: labels 1-20 in four rows of five 12 mm apart, twice; 21-28 below.
        {29, "L1", 0, 60, 15},  {29, "L16", 0, 60, 51}, {29, "L20", 0, 152, 51},
        {29, "L1", 1, 62, 103}, {29, "L20", 1, 154, 139},
        {29, "L21", 0, 4, 95},  {29, "L24", 0, 4, 140}, {29, "L25", 0, 21, 95}, {29, "L28", 0, 21, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.label << " copy " << c.occurrence);
        const QVector<PlacedText> page = KeyLabelLayout(Input(c.rows));
        const PlacedText placed = Find(page, QString::fromLatin1(c.label), c.occurrence);
        EXPECT_EQ(placed.x, c.x);
        EXPECT_EQ(placed.y, c.y);
        EXPECT_EQ(placed.size, 8.0);
    }
    const QVector<PlacedText> page = KeyLabelLayout(Input(29, 5, 3));
    EXPECT_EQ(Count(page, QStringLiteral("L20")), 2);
    EXPECT_EQ(Count(page, QStringLiteral("L21")), 1);
    EXPECT_EQ(Find(page, QStringLiteral("L21")).x, 7);
    EXPECT_EQ(Find(page, QStringLiteral("L21")).y, 100);
    EXPECT_EQ(Find(page, QStringLiteral("L1"), 1).y, 108);
}

TEST(KeyLabelLayout, AddOnStripAndCountsWithoutLayout)
{
    const QVector<PlacedText> strip = KeyLabelLayout(Input(15, 6, 6));
    EXPECT_EQ(strip.size(), 4);
    for (int rows : {0, 1, 8, 10, 20, 45}) {
        SCOPED_TRACE(rows);
        EXPECT_FALSE(HasKeyLabelLayout(rows));
        EXPECT_TRUE(KeyLabelLayout(Input(rows)).isEmpty());
    }
}

TEST(KeyLabelLayout, EmptyOrMissingLabelsKeepTheirPlaces)
{
    KeyLabelInput input = Input(9);
    input.labels[1].clear();
    input.labels.removeLast();  // label 8 not given
    const QVector<PlacedText> page = KeyLabelLayout(input);
    ASSERT_EQ(page.size(), 20);
    EXPECT_EQ(Find(page, QStringLiteral("L3")).x, 111);
    EXPECT_EQ(page.at(4 + 1), (PlacedText{89, 23, 9.3, QString()}));
    EXPECT_EQ(page.at(4 + 7), (PlacedText{133, 35, 9.3, QString()}));
}

TEST(KeyLabelLayout, MarginTexts)
{
    const struct {
        const char* text;
        int mm;
    } cases[] = {{"", 0}, {"  ", 0}, {" 5 ", 5}, {"12", 12}, {"2.5", 2}, {"3.5", 4}, {"x", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MarginMm(QString::fromLatin1(c.text)), c.mm);
    }
}

// A text is drawn with its top-left corner at its place in millimetres of the device.
TEST(KeyLabelLayout, DrawsAtMillimetrePositions)
{
    QImage page(840, 1188, QImage::Format_RGB32);  // A4 at 4 dots per millimetre
    page.setDotsPerMeterX(4000);
    page.setDotsPerMeterY(4000);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        DrawKeyLabelPage(painter, {{100, 150, 10.0, QStringLiteral("XX")}, {10, 10, 9.3, QString()}});
    }
    int minX = page.width(), minY = page.height(), maxX = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                minX = qMin(minX, x);
                minY = qMin(minY, y);
                maxX = qMax(maxX, x);
            }
        }
    }
    ASSERT_GE(maxX, 0) << "nothing drawn";
    EXPECT_NEAR(minX, 400, 8);
    EXPECT_NEAR(minY, 600, 16);
    EXPECT_LT(maxX, 400 + 60);  // two letters of 10 points, not a page-wide text
}

// ---- The window ---------------------------------------------------------------------------

class KeyLabelWindowTest : public SheetWindowFixture {
protected:
    void SetUp() override
    {
        SheetWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        gKeyPrintPrinterChooser = [this](QPrinter& printer, QWidget*) {
            ++m_printerChosen;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdf);
            return true;
        };
        m_pdf = UserDir() + QStringLiteral("/labels.pdf");
    }

    void TearDown() override
    {
        if (m_window)
            m_window->close();
        QCoreApplication::processEvents();
        delete m_window.data();
        gKeyPrintPrinterChooser = nullptr;
        SheetWindowFixture::TearDown();
    }

    // A key sheet of keys + 1 rows whose selectors show these entries, the chosen one in
    // front; then the label window on it.
    frmKeyPrint* OpenLabels(int mmc, int keys, const QStringList& groups, int groupIndex, int tenantIndex = 0)
    {
        FixtureSheet(static_cast<std::int16_t>(mmc), keys);
        SetItems({mmc});
        frmChild* sheet = Open(mmc);
        if (!sheet)
            return nullptr;
        {
            const QSignalBlocker block(sheet->cboGroup);
            sheet->cboGroup->clear();
            sheet->cboGroup->addItems(groups);
            sheet->cboGroup->setCurrentIndex(groupIndex);
        }
        {
            const QSignalBlocker block(sheet->cboTenant);
            sheet->cboTenant->clear();
            sheet->cboTenant->addItems({QStringLiteral("Tenant 1"), QStringLiteral("Tenant 2")});
            sheet->cboTenant->setCurrentIndex(tenantIndex);
        }
        m_window = new frmKeyPrint;
        return m_window;
    }

    // The window closed without saving its labels, then the labels of the 8-key keyset A
    // opened afresh.
    frmKeyPrint* ReopenWithoutSaving(frmKeyPrint* w)
    {
        AnswerBoxes({QMessageBox::No});
        w->close();
        delete m_window.data();
        return OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    }

    static void Exec(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    // The stored rows of one owner as "key_no=text", Null as "key_no=NULL", by key_no.
    static QStringList Stored(const QString& table, qint64 owner)
    {
        const QString column = table == QLatin1String("stn_key") ? QStringLiteral("port_no") : QStringLiteral("keyset");
        QStringList rows;
        Recordset rs = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY key_no").arg(table, column), {owner});
        for (; rs.IsOpen() && !rs.Eof(); rs.MoveNext())
            rows << QStringLiteral("%1=%2").arg(rs.Int(1)).arg(rs.IsNull(2) ? QStringLiteral("NULL") : rs.Text(2));
        return rows;
    }

    static void Edit(FlexGrid& grid, int row, const QString& text)
    {
        grid.Select(row, 1);
        grid.EditCell();
        ASSERT_TRUE(grid.IsEditing());
        grid.SetEditText(text);
        grid.CommitEdit();
    }

    QPointer<frmKeyPrint> m_window;
    QString m_pdf;
    int m_printerChosen = 0;
};

TEST_F(KeyLabelWindowTest, GridsFollowTheSheet)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A"), QStringLiteral("B")}, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(gDialogs[DialogSlot::frmKeyPrint].data(), w);
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmKeyPrint]);
    for (FlexGrid* grid : w->grdPrint) {
        ASSERT_EQ(grid->Rows(), 9);
        EXPECT_EQ(grid->TextMatrix(0, 0), Lang(8294));
        EXPECT_EQ(grid->TextMatrix(0, 1), Lang(323));
        EXPECT_EQ(grid->TextMatrix(8, 0), QStringLiteral("8"));
    }
    // Feature and argument joined, centred in 15: 8 characters get 3 blanks.
    EXPECT_EQ(w->grdPrint[0]->TextMatrix(1, 1), QStringLiteral("   r1c1r1c2"));
    EXPECT_EQ(w->LabelSet(), 1);
    EXPECT_FALSE(w->cmdButton[0]->isEnabled());
    EXPECT_FALSE(w->cmdButton[2]->isEnabled());
    // Nothing stored and nothing changed: no question on closing.
    EXPECT_EQ(w->grdPrint[1]->TextMatrix(1, 1), QString());
    w->close();
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmKeyPrint]);
}

// A stored label of three letters shows centred in 15; an edit centres it in 11 on top of
// the blanks it has, and the save stores it bare, with a row for every key and line.
TEST_F(KeyLabelWindowTest, LabelCentredEditedAndStoredBare)
{
    Exec(QStringLiteral("INSERT INTO sys_key VALUES (2, 0, 'ABC'), (2, 100, ' 201 '), (1, 0, 'OTHER')"));
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, 2);
    ASSERT_NE(w, nullptr);
    FlexGrid& labels = *w->grdPrint[1];
    EXPECT_EQ(labels.TextMatrix(1, 1), QStringLiteral("      ABC"));
    EXPECT_EQ(w->txtInfo[0]->text(), QStringLiteral("201"));
    EXPECT_FALSE(w->Modified());

    Edit(labels, 1, labels.TextMatrix(1, 1));
    EXPECT_EQ(labels.TextMatrix(1, 1), QStringLiteral("          ABC"));
    Edit(labels, 3, QStringLiteral("PARK"));
    EXPECT_EQ(labels.TextMatrix(3, 1), QStringLiteral("   PARK"));

    AnswerBoxes({QMessageBox::Yes});
    ASSERT_TRUE(w->close());
    EXPECT_TRUE(BoxShown(2010));
    EXPECT_EQ(Stored(QStringLiteral("sys_key"), 2),
              (QStringList{"0=ABC", "1=", "2=PARK", "3=", "4=", "5=", "6=", "7=", "100=201", "101=NULL",
                           "102=NULL", "103=NULL"}));
    EXPECT_EQ(Stored(QStringLiteral("sys_key"), 1), QStringList{"0=OTHER"});
}

// Backspace alone marks nothing as typed, but a label it erases is still saved.
TEST_F(KeyLabelWindowTest, LabelErasedWithBackspaceIsSaved)
{
    Exec(QStringLiteral("INSERT INTO sys_key VALUES (0, 1, 'ABC')"));
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    FlexGrid& labels = *w->grdPrint[1];
    labels.Select(2, 1);
    labels.EditCell();
    ASSERT_TRUE(labels.IsEditing());
    for (int i = 0; i < 3; ++i)
        labels.SendEditKey(8);
    labels.CommitEdit();
    EXPECT_TRUE(w->Modified());
    AnswerBoxes({QMessageBox::Yes});
    w->close();
    EXPECT_EQ(Stored(QStringLiteral("sys_key"), 0).at(1), QStringLiteral("1="));
}

// The add-on strip command switches the grids to its 14 keys and its own label set (10)
// and back, reading the labels each time; it changes nothing to be saved.
TEST_F(KeyLabelWindowTest, AddOnStripHasItsOwnLabelSet)
{
    Exec(QStringLiteral("INSERT INTO sys_key VALUES (1, 0, 'KEYSET'), (10, 13, 'STRIP'), (10, 100, '9')"));
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A"), QStringLiteral("B")}, 1);
    ASSERT_NE(w, nullptr);
    w->cmdButton_Click(0);
    EXPECT_EQ(w->LabelSet(), 10);
    EXPECT_EQ(w->cmdButton[0]->text(), Lang(322));
    ASSERT_EQ(w->grdPrint[1]->Rows(), 15);
    EXPECT_EQ(w->grdPrint[0]->Rows(), 15);
    EXPECT_EQ(w->grdPrint[1]->TextMatrix(14, 0), QStringLiteral("14"));
    EXPECT_EQ(TrimBlanks(w->grdPrint[1]->TextMatrix(14, 1)), QStringLiteral("STRIP"));
    EXPECT_EQ(w->grdPrint[1]->TextMatrix(1, 1), QString());
    EXPECT_EQ(w->grdPrint[0]->TextMatrix(9, 1), QString());  // beyond the sheet's rows
    EXPECT_EQ(w->txtInfo[0]->text(), QStringLiteral("9"));
    w->cmdButton_Click(0);
    EXPECT_EQ(w->LabelSet(), 1);
    ASSERT_EQ(w->grdPrint[1]->Rows(), 9);
    EXPECT_EQ(TrimBlanks(w->grdPrint[1]->TextMatrix(1, 1)), QStringLiteral("KEYSET"));
    EXPECT_FALSE(w->Modified());
}

TEST_F(KeyLabelWindowTest, TypingStopsAtElevenCharacters)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    FlexGrid& labels = *w->grdPrint[1];
    labels.Select(2, 1);
    labels.EditCell();
    ASSERT_TRUE(labels.IsEditing());
    labels.SetEditText(QStringLiteral("ABCDEFGHIJ"));
    EXPECT_EQ(labels.SendEditKey('K'), 'K');
    EXPECT_EQ(labels.SendEditKey('L'), 0);
    EXPECT_EQ(labels.EditText(), QStringLiteral("ABCDEFGHIJK"));
    EXPECT_EQ(labels.SendEditKey(8), 8);
    EXPECT_EQ(labels.EditText(), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_TRUE(w->Modified());
}

TEST_F(KeyLabelWindowTest, AddCopiesTheSelectedRowsAndDeleteAllAsksFirst)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    FlexGrid& left = *w->grdPrint[0];
    FlexGrid& labels = *w->grdPrint[1];
    // From row 5 up to row 2.
    left.Select(5, 1, 2, 1);
    EXPECT_TRUE(w->cmdButton[2]->isEnabled());
    EXPECT_EQ(labels.Row(), 5);
    w->cmdButton_Click(2);
    EXPECT_EQ(labels.TextMatrix(1, 1), QString());
    for (int r = 2; r <= 5; ++r)
        EXPECT_EQ(labels.TextMatrix(r, 1), left.TextMatrix(r, 1)) << r;
    EXPECT_EQ(labels.TextMatrix(6, 1), QString());
    EXPECT_TRUE(w->Modified());

    AnswerBoxes({QMessageBox::No});
    w->cmdButton_Click(3);
    EXPECT_TRUE(BoxShown(2190));
    EXPECT_EQ(labels.TextMatrix(2, 1), left.TextMatrix(2, 1));
    AnswerBoxes({QMessageBox::Yes});
    w->cmdButton_Click(3);
    for (int r = 1; r < labels.Rows(); ++r)
        EXPECT_EQ(labels.TextMatrix(r, 1), QString()) << r;
}

// The station of a key sheet is found in 724 by its number in the sheet's tenant; only
// that station's rows are read and written.
TEST_F(KeyLabelWindowTest, StationLabelsByPortOfTheTenantsNumber)
{
    Exec(QStringLiteral("DELETE FROM \"724\""));
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (40, 28, '3055', '2055'), (55, 28, '2055', '3055')"));
    Exec(QStringLiteral("INSERT INTO stn_key VALUES (40, 0, 'MINE'), (55, 0, 'OTHER'), (55, 103, 'x9')"));
    frmKeyPrint* w = OpenLabels(722, 8, {QStringLiteral("2054"), QStringLiteral(" 2055 ")}, 1, 1);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->StationFound());
    EXPECT_EQ(w->StationPort(), 40);
    EXPECT_EQ(TrimBlanks(w->grdPrint[1]->TextMatrix(1, 1)), QStringLiteral("MINE"));
    EXPECT_EQ(w->txtInfo[3]->text(), QString());
    w->cmdButton_Click(1);  // Add All
    AnswerBoxes({QMessageBox::Yes});
    w->close();
    EXPECT_EQ(Stored(QStringLiteral("stn_key"), 40).size(), 12);
    EXPECT_EQ(Stored(QStringLiteral("stn_key"), 40).first(), QStringLiteral("0=r1c1r1c2"));
    EXPECT_EQ(Stored(QStringLiteral("stn_key"), 55), (QStringList{"0=OTHER", "103=x9"}));
}

TEST_F(KeyLabelWindowTest, StationMissingFromNumberingPlanReadsAndWritesNothing)
{
    Exec(QStringLiteral("INSERT INTO stn_key VALUES (0, 0, 'KEEP')"));
    const int before = gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM stn_key")).toInt();
    frmKeyPrint* w = OpenLabels(722, 8, {QStringLiteral("no such")}, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->StationFound());
    EXPECT_TRUE(BoxShown(2196));
    EXPECT_EQ(w->grdPrint[1]->TextMatrix(1, 1), QString());
    w->cmdButton_Click(1);
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Ok});
    w->close();
    EXPECT_EQ(Boxes().size(), 3);
    EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2196)));
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT COUNT(*) FROM stn_key")).toInt(), before);
}

// A file made before the label tables existed reads no labels and gets them on its first
// save.
TEST_F(KeyLabelWindowTest, FileWithoutLabelTables)
{
    Exec(QStringLiteral("DROP TABLE sys_key"));
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(Boxes().isEmpty());
    Edit(*w->grdPrint[1], 8, QStringLiteral("LAST"));
    AnswerBoxes({QMessageBox::Yes});
    w->close();
    EXPECT_EQ(Boxes().size(), 1);
    ASSERT_TRUE(gCustomerDb.TableExists(QStringLiteral("sys_key")));
    EXPECT_EQ(Stored(QStringLiteral("sys_key"), 0).at(7), QStringLiteral("7=LAST"));
}

TEST_F(KeyLabelWindowTest, PrintRefusesMarginsThatAreNotNumbersAndGridsWithoutLayout)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* top;
        const char* left;
    };
    for (const Case& c : {Case{"5", "1x"}, Case{"", "0"}, Case{"a", "3"}}) {
        SCOPED_TRACE(testing::Message() << c.top << "/" << c.left);
        w->txtInfo[4]->setText(QString::fromLatin1(c.top));
        w->txtInfo[5]->setText(QString::fromLatin1(c.left));
        const int boxes = int(Boxes().size());
        w->cmdButton_Click(4);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2192)));
        EXPECT_EQ(Boxes().last().title, Lang(2024));
    }
    EXPECT_EQ(m_printerChosen, 0);
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kRegKeyBase + kSectionOption, QStringLiteral("TOPMARGIN")), QString());

    // A 44-key grid opens the window but has no page to print.
    w->close();
    delete m_window.data();
    frmKeyPrint* wide = OpenLabels(722, 44, {QStringLiteral("x")}, 0);
    ASSERT_NE(wide, nullptr);
    wide->txtInfo[4]->setText(QStringLiteral("1"));
    wide->txtInfo[5]->setText(QStringLiteral("1"));
    wide->cmdButton_Click(4);
    EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2197)));
    EXPECT_EQ(m_printerChosen, 0);
    EXPECT_FALSE(QFile::exists(m_pdf));
}

// A margin typed into the shown window that would put a label off the paper (below 0, or
// past the room the page leaves its widest layout) is refused at Print with a message naming
// the margins the page takes: nothing is printed and both stored settings stay as they were.
TEST_F(KeyLabelWindowTest, PrintRefusesAMarginThatPutsALabelOffThePage)
{
    struct Case {
        int keys;
        const char* top;
        const char* left;
        int refused;  // 318 the top margin, 319 the left, 0 none
        int most;     // the largest margin the message names
    };
    const Case cases[] = {
        {8, "-5", "0", 318, 99},  {8, "0", "-1", 319, 55}, {8, "4", "56", 319, 55},
        {28, "2", "35", 319, 34}, {18, "-9", "3", 318, 99}, {8, "99", "55", 0, 0},
        {28, "0", "34", 0, 0},
    };
    const QString key = kRegKeyBase + kSectionOption;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys << " keys, " << c.top << "/" << c.left);
        SaveRegString(RegRoot::LocalMachine, key, QStringLiteral("TOPMARGIN"), QStringLiteral("3"));
        SaveRegString(RegRoot::LocalMachine, key, QStringLiteral("LEFTMARGIN"), QStringLiteral("3"));
        frmKeyPrint* w = OpenLabels(723, c.keys, {QStringLiteral("8 Button Keyset")}, 0);
        ASSERT_NE(w, nullptr);
        w->show();
        QApplication::setActiveWindow(w);
        for (int box : {4, 5}) {
            w->txtInfo[box]->setFocus();
            w->txtInfo[box]->selectAll();
            QTest::keyClicks(w->txtInfo[box], QString::fromLatin1(box == 4 ? c.top : c.left));
            QTest::keyClick(w->txtInfo[box], Qt::Key_Return);
        }
        const int boxes = int(Boxes().size());
        const int printed = m_printerChosen;
        QTest::mouseClick(w->cmdButton[4], Qt::LeftButton);
        if (c.refused == 0) {
            EXPECT_EQ(Boxes().size(), boxes);
            EXPECT_EQ(m_printerChosen, printed + 1);
            EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("TOPMARGIN")), QLatin1String(c.top));
            EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("LEFTMARGIN")), QLatin1String(c.left));
        } else {
            ASSERT_EQ(Boxes().size(), boxes + 1);
            EXPECT_EQ(Boxes().last().text, Lang(c.refused).simplified() + ": " + Lang(2025) + " 0 " + Lang(2026) + " "
                                               + QString::number(c.most) + Lang(2027));
            EXPECT_EQ(Boxes().last().title, Lang(2028));
            EXPECT_EQ(m_printerChosen, printed);
        }
        AnswerBoxes({QMessageBox::No});
        w->close();
        if (c.refused != 0) {
            // Neither margin is stored: not the refused one, nor the other one typed beside it,
            // neither at Print nor when the window closes.
            EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("TOPMARGIN")), QStringLiteral("3"));
            EXPECT_EQ(GetRegString(RegRoot::LocalMachine, key, QStringLiteral("LEFTMARGIN")), QStringLiteral("3"));
        }
        delete m_window.data();
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// Print draws the page into the chosen output, stores the margins and leaves the labels
// unsaved; the next window reads the margins back.
TEST_F(KeyLabelWindowTest, PrintWritesThePageAndKeepsTheMargins)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    Edit(*w->grdPrint[1], 1, QStringLiteral("HOLD"));
    w->txtInfo[4]->setText(QStringLiteral(" 5"));
    w->txtInfo[5]->setText(QStringLiteral("3 "));
    w->cmdButton_Click(4);
    EXPECT_EQ(m_printerChosen, 1);
    QFile pdf(m_pdf);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kRegKeyBase + kSectionOption, QStringLiteral("TOPMARGIN")), QStringLiteral("5"));
    EXPECT_EQ(GetRegString(RegRoot::LocalMachine, kRegKeyBase + kSectionOption, QStringLiteral("LEFTMARGIN")), QStringLiteral("3"));
    EXPECT_TRUE(w->Modified());
    EXPECT_EQ(Stored(QStringLiteral("sys_key"), 0), QStringList());

    frmKeyPrint* again = ReopenWithoutSaving(w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txtInfo[4]->text(), QStringLiteral("5"));
    EXPECT_EQ(again->txtInfo[5]->text(), QStringLiteral("3"));
    EXPECT_EQ(again->grdPrint[1]->TextMatrix(1, 1), QString());
}

// The first time the window opens (no margin stored yet) its margin boxes are empty and
// Print asks for numbers; a margin typed is kept for the next window, printed or not.
TEST_F(KeyLabelWindowTest, MarginsTypedAreKeptWithoutAPrint)
{
    frmKeyPrint* w = OpenLabels(723, 8, {QStringLiteral("A")}, 0);
    ASSERT_NE(w, nullptr);
    w->show();
    EXPECT_EQ(w->txtInfo[4]->text(), QString());
    EXPECT_EQ(w->txtInfo[5]->text(), QString());
    w->cmdButton_Click(4);
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes().last().text.startsWith(Lang(2192)));
    EXPECT_EQ(m_printerChosen, 0);

    // Typed, then the window closed without a print; a box left holding a letter keeps
    // nothing, and the other margin is not kept beside it.
    struct Typed {
        QLineEdit* box;
        const char* text;
    };
    for (const Typed& t : {Typed{w->txtInfo[4], "7"}, Typed{w->txtInfo[5], "12"}}) {
        t.box->setFocus();
        t.box->selectAll();
        QTest::keyClicks(t.box, QString::fromLatin1(t.text));
        QTest::keyClick(t.box, Qt::Key_Return);
    }
    frmKeyPrint* again = ReopenWithoutSaving(w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txtInfo[4]->text(), QStringLiteral("7"));
    EXPECT_EQ(again->txtInfo[5]->text(), QStringLiteral("12"));
    for (const Typed& t : {Typed{again->txtInfo[4], "9"}, Typed{again->txtInfo[5], "x"}}) {
        t.box->setFocus();
        t.box->selectAll();
        QTest::keyClicks(t.box, QString::fromLatin1(t.text));
        QTest::keyClick(t.box, Qt::Key_Return);
    }
    frmKeyPrint* third = ReopenWithoutSaving(again);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->txtInfo[4]->text(), QStringLiteral("7"));
    EXPECT_EQ(third->txtInfo[5]->text(), QStringLiteral("12"));
    EXPECT_EQ(m_printerChosen, 0);
}

// The 8-key keyset type of the reference data gives the key sheets of 8 keys that open the
// label window: the type itself on the key layout sheet, a station of its device on the
// station key sheet.
TEST_F(KeyLabelWindowTest, EightKeyKeysetSheetsOpenTheLabelWindow)
{
    RegisterMmcRanges();
    Exec(QStringLiteral("INSERT INTO \"724\" VALUES (70, 28, '2470', NULL)"));
    struct Case {
        int mmc;
        const char* entry;
    };
    for (const Case& c : {Case{723, "8 Button Keyset"}, Case{722, "2470"}}) {
        SCOPED_TRACE(c.mmc);
        SetItems({c.mmc});
        frmChild* sheet = Open(c.mmc);
        ASSERT_NE(sheet, nullptr);
        const int index = sheet->cboGroup->findText(QString::fromLatin1(c.entry));
        ASSERT_GE(index, 0);
        {
            const QSignalBlocker block(sheet->cboGroup);
            sheet->cboGroup->setCurrentIndex(index);
        }
        sheet->cboGroup_Click();
        ASSERT_EQ(sheet->grdForm->Rows(), 9);
        sheet->ExcutetbrChildFunction(3);
        m_window = qobject_cast<frmKeyPrint*>(gDialogs[DialogSlot::frmKeyPrint].data());
        ASSERT_NE(m_window, nullptr);
        EXPECT_EQ(m_window->grdPrint[1]->Rows(), 9);
        if (c.mmc == 722)
            EXPECT_EQ(m_window->StationPort(), 70);
        else
            EXPECT_EQ(m_window->LabelSet(), index);
        m_window->close();
        delete m_window.data();
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
    EXPECT_TRUE(Boxes().isEmpty());
}

// The key-label window opens from the Print command of a key sheet with 8 keys, once.
TEST_F(KeyLabelWindowTest, ShownOnceFromTheSheet)
{
    FixtureSheet(723, 8);
    SetItems({723});
    frmChild* sheet = Open(723);
    ASSERT_NE(sheet, nullptr);
    sheet->ExcutetbrChildFunction(3);
    auto* first = qobject_cast<frmKeyPrint*>(gDialogs[DialogSlot::frmKeyPrint].data());
    ASSERT_NE(first, nullptr);
    m_window = first;
    ShowKeyPrintDialog(sheet);
    EXPECT_EQ(gDialogs[DialogSlot::frmKeyPrint].data(), first);
    EXPECT_TRUE(first->isVisible());
}

}  // namespace
}  // namespace tlm::test
