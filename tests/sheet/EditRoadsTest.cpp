// Every road into a cell applies what typing applies: a text pasted with Ctrl+V or repeated
// with Ctrl+R over the shown grid goes through the cell's list and rules, and on the card
// sheet through the card rule, exactly as a typed or picked one. A refused text leaves the
// cell, the card and port maps and the file as they were, and is said once.

#include "sheet/SecondaryGrid.h"
#include "sheet/ShownSheetFixture.h"

#include <QClipboard>
#include <QGuiApplication>

#include <map>
#include <string>

namespace tlm::test {
namespace {

constexpr int kTextNoEntryOfList = 2546;
constexpr int kCardCol = 1;

// The cards of the file the tests start from, slot 1 first.
const QStringList kCards{QStringLiteral("DLI16"), QStringLiteral("PRI"),  QStringLiteral("DTI24"),
                         QStringLiteral("TRK8"),  QStringLiteral("SLI8"), QStringLiteral("BRI4"),
                         QStringLiteral("WLI8"),  QStringLiteral("UBJ"),  QStringLiteral("DLIP16")};

class EditRoadsTest : public ShownSheetFixture {
protected:
    // Ctrl+R over the first four data rows of the column with `start` as its start value: the
    // texts the four cells hold afterwards.
    QStringList RepeatDown(frmChild& sheet, int col, const QString& start)
    {
        FlexGrid& grid = *sheet.grdForm;
        const int first = grid.FixedRows();
        EXPECT_GE(grid.Rows(), first + 4);
        gInputBoxHook = [start](const QString&, const QString&) { return start; };
        SelectBlock(*sheet.grdFormView, first, col, first + 3, col);
        Ctrl(*sheet.grdFormView, Qt::Key_R);
        QStringList after;
        for (int r = first; r < first + 4 && r < grid.Rows(); ++r)
            after << grid.TextMatrix(r, col).trimmed();
        return after;
    }

    // A new file of the kind with kCards placed through the card sheet and saved: on kind 30
    // each in its own slot from slot 1 on, elsewhere each in the first free slot that offers
    // it. The file is made once a run and copied for each test; `numbered` gives the ports
    // station numbers (tenant 1 from 1000, tenant 2 from 5000).
    void TakeCardFile(int kind, bool numbered = false)
    {
        static QTemporaryDir folder;
        const HarnessFile file{kind == 34 ? "cards34" : "cards30", kind, 305, false, true};
        const QString kept = QDir(folder.path()).filePath(HarnessFileKey(file) + QStringLiteral(".tlm"));
        if (!QFileInfo::exists(kept)) {
            ASSERT_NO_FATAL_FAILURE(FileNew(QStringLiteral("USA"), QStringLiteral("cards.tlm"), kind == 34 ? 1 : 0));
            ASSERT_EQ(gSystemKind, kind);
            ASSERT_NO_FATAL_FAILURE(PlaceFileCards(kind));
            const QString made = gCustomerDb.Path();
            gCustomerDb.Close();
            ASSERT_TRUE(QFile::copy(made, kept));
        }
        ASSERT_NO_FATAL_FAILURE(OpenKeptFile(file, kept));
        if (numbered) {
            ASSERT_NO_FATAL_FAILURE(NumberPorts());
            Baseline();
        }
    }

    void PlaceFileCards(int kind)
    {
        frmChild* sheet = OpenMmc(999);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        if (kind == 30) {
            for (int slot = 1; slot <= kCards.size(); ++slot) {
                const int row = RowLabelled(grid, QString::number(slot));
                ASSERT_GE(row, grid.FixedRows()) << slot;
                OpenSlotList(grid, row);
                ASSERT_TRUE(grid.IsEditing()) << slot;
                ASSERT_TRUE(Offered(grid).contains(kCards.at(slot - 1))) << slot;
                grid.SetEditText(kCards.at(slot - 1));
                grid.CommitEdit();
                ASSERT_EQ(grid.TextMatrix(row, kCardCol), kCards.at(slot - 1));
            }
        } else {
            QStringList left = kCards;
            PlaceInFirstSlots(grid, left);
            for (const char* card : {"DTI24", "TRK8", "SLI8"})
                ASSERT_FALSE(left.contains(QLatin1String(card))) << card << " was not placed";
        }
        sheet->ExcutetbrChildFunction(1);
        ASSERT_FALSE(gSheetModified);
        CloseSheets();
    }

    // The row of the card grid whose slot holds the card.
    static int RowHolding(const FlexGrid& grid, const QString& card)
    {
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
            if (grid.TextMatrix(r, kCardCol).trimmed() == card)
                return r;
        return -1;
    }

    // Every table of the file as it stands.
    static QHash<QString, TableDump> DumpAll()
    {
        QHash<QString, TableDump> all;
        for (const QString& table : gCustomerDb.TableNames())
            if (!table.startsWith(QLatin1String("sqlite_")))
                all.insert(table, Dump(table));
        return all;
    }

    // The tables whose rows differ between the two dumps, each with its first differing rows.
    static QStringList Differences(const QHash<QString, TableDump>& expected, const QHash<QString, TableDump>& actual)
    {
        QStringList differ;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const TableDump& e = it.value();
            const TableDump a = actual.value(it.key());
            if (a.rows == e.rows)
                continue;
            QString text = QStringLiteral("%1: %2 rows -> %3").arg(it.key()).arg(e.rows.size()).arg(a.rows.size());
            for (int r = 0, shown = 0; r < std::max(e.rows.size(), a.rows.size()) && shown < 2; ++r) {
                const QString x = r < e.rows.size() ? HarnessRowText(e.rows[r]) : QString();
                const QString y = r < a.rows.size() ? HarnessRowText(a.rows[r]) : QString();
                if (x != y) {
                    text += QStringLiteral("\n    %1\n -> %2").arg(x, y);
                    ++shown;
                }
            }
            differ << text;
        }
        return differ;
    }

    static int CountRows(const QString& sql)
    {
        return gCustomerDb.Scalar(sql).toInt();
    }
};

class CardPasteTest : public EditRoadsTest, public ::testing::WithParamInterface<int> {};

// Slot 5's SLI8 copied onto the TRK8 of slot 4 is placed as a pick of SLI8 there places it:
// the file saved afterwards is the file the pick saves (9991 and 724 give the SLI8 its 8
// ports and free the other 8 of the slot, the other slots keep theirs, the station tables
// keep their rows); and DTI24, which slot 4 does not offer, is refused once, leaving the
// cell, the maps and the saved file as they were.
TEST_P(CardPasteTest, PastedCardIsPlacedAsAPickedOne)
{
    const int kind = GetParam();
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(kind));
    const QHash<QString, TableDump> before = DumpAll();
    const int devices = CountRows(QStringLiteral("SELECT count(*) FROM \"9991\" WHERE device <> 255"));

    // The pick, saved: what the paste must leave.
    QHash<QString, TableDump> picked;
    {
        frmChild* sheet = Show(999);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        const int to = RowHolding(grid, QStringLiteral("TRK8"));
        ASSERT_GE(to, grid.FixedRows());
        OpenSlotList(grid, to);
        ASSERT_TRUE(grid.IsEditing());
        grid.SetEditText(QStringLiteral("SLI8"));
        grid.CommitEdit();
        ASSERT_EQ(grid.TextMatrix(to, kCardCol), QStringLiteral("SLI8"));
        Ctrl(*sheet->grdFormView, Qt::Key_S);
        ASSERT_FALSE(gSheetModified);
        picked = DumpAll();
        CloseSheets();
        PutBackWritten();
    }
    ASSERT_TRUE(Differences(before, DumpAll()).isEmpty());
    EXPECT_EQ(CountRows(QStringLiteral("SELECT count(*) FROM \"9991\" WHERE device <> 255")), devices);

    frmChild* sheet = Show(999);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    FlexGridView& view = *sheet->grdFormView;
    const int from = RowHolding(grid, QStringLiteral("SLI8"));
    const int to = RowHolding(grid, QStringLiteral("TRK8"));
    const int dti = RowHolding(grid, QStringLiteral("DTI24"));
    ASSERT_GE(from, grid.FixedRows());
    ASSERT_GE(to, grid.FixedRows());
    ASSERT_GE(dti, grid.FixedRows());

    // DTI24 onto the TRK8's slot: refused once, nothing changes.
    {
        const auto cards = gSlotCards;
        const auto ports = gPortDevices;
        const qsizetype boxes = Boxes().size();
        Click(view, dti, kCardCol);
        Ctrl(view, Qt::Key_C);
        Click(view, to, kCardCol);
        Ctrl(view, Qt::Key_V);
        EXPECT_EQ(grid.TextMatrix(to, kCardCol), QStringLiteral("TRK8"));
        EXPECT_TRUE(gSlotCards == cards) << "a card was placed";
        EXPECT_TRUE(gPortDevices == ports) << "the ports' devices changed";
        ASSERT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
        EXPECT_TRUE(Boxes().last().text.startsWith(Lang(kTextNoEntryOfList).section(QLatin1Char('%'), 0, 0)))
            << qPrintable(Boxes().last().text);
        Ctrl(view, Qt::Key_S);
        const QStringList changed = Differences(before, DumpAll());
        EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join(QLatin1Char('\n')));
    }

    // SLI8 onto it: as the pick.
    Click(view, from, kCardCol);
    Ctrl(view, Qt::Key_C);
    Click(view, to, kCardCol);
    Ctrl(view, Qt::Key_V);
    EXPECT_EQ(grid.TextMatrix(to, kCardCol), QStringLiteral("SLI8"));
    Ctrl(view, Qt::Key_S);
    EXPECT_FALSE(gSheetModified);
    const QStringList differ = Differences(picked, DumpAll());
    EXPECT_TRUE(differ.isEmpty()) << qPrintable(differ.join(QLatin1Char('\n')));
    EXPECT_EQ(CountRows(QStringLiteral("SELECT count(*) FROM \"9991\" WHERE device <> 255")), devices);
    // The card ports of the cabinets: 724 gives each the device 9991 gives it.
    EXPECT_EQ(CountRows(QStringLiteral("SELECT count(*) FROM \"9991\" n JOIN \"724\" p ON p.port_no = n.port_no "
                                       "WHERE n.port_no < %1 AND n.device <> p.device")
                            .arg(kind == 34 ? 600 : 200)),
              0);
}

INSTANTIATE_TEST_SUITE_P(Kind, CardPasteTest, ::testing::Values(30, 34),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

// 999's port list takes a device its list offers, pasted, as a pick takes it: the port's
// device follows; a pasted text that names no device (a card's name) is refused once, the
// cell and the port keep their device, and a save afterwards stores what the pick left.
TEST_F(EditRoadsTest, PortListTakesOnlyADeviceItOffers)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30));
    frmChild* sheet = Show(999);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& cards = *sheet->grdForm;
    FlexGrid& ports = *sheet->grdToll;
    FlexGridView& cardView = *sheet->grdFormView;
    FlexGridView& portView = *sheet->TollView();
    constexpr int kDeviceCol = 2;
    const int dli = RowHolding(cards, QStringLiteral("DLI16"));
    ASSERT_GE(dli, cards.FixedRows());

    // Port 2 of the DLI16 picks another device from its list.
    Click(cardView, dli, kCardCol);
    ASSERT_GE(ports.Rows(), 3);
    const int port1 = ports.TextMatrix(1, 0).trimmed().toInt();
    const QString held = ports.TextMatrix(1, kDeviceCol);
    ASSERT_FALSE(held.trimmed().isEmpty());
    Click(portView, 2, kDeviceCol);
    ports.UserDblClick();
    ASSERT_TRUE(ports.IsEditing());
    QString other;
    for (const QString& entry : Offered(ports))
        if (entry != held.trimmed() && entry != QLatin1String("None"))
            other = entry;
    ASSERT_FALSE(other.isEmpty());
    ports.SetEditText(other);
    ports.CommitEdit();
    ASSERT_EQ(ports.TextMatrix(2, kDeviceCol), other);
    const std::uint8_t picked = gPortDevices[std::size_t(port1 + 1)];

    // "SLI8" copied from the card grid onto port 1's device: refused once.
    const auto devices = gPortDevices;
    const qsizetype boxes = Boxes().size();
    Click(cardView, RowHolding(cards, QStringLiteral("SLI8")), kCardCol);
    Ctrl(cardView, Qt::Key_C);
    Click(cardView, dli, kCardCol);
    Click(portView, 1, kDeviceCol);
    Ctrl(portView, Qt::Key_V);
    EXPECT_EQ(ports.TextMatrix(1, kDeviceCol), held);
    EXPECT_TRUE(gPortDevices == devices) << "a port's device changed";
    ASSERT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
    EXPECT_TRUE(Boxes().last().text.contains(QStringLiteral("SLI8"))) << qPrintable(Boxes().last().text);

    // Port 2's device copied onto port 1: port 1 takes it as a pick.
    Click(portView, 2, kDeviceCol);
    Ctrl(portView, Qt::Key_C);
    Click(portView, 1, kDeviceCol);
    Ctrl(portView, Qt::Key_V);
    EXPECT_EQ(ports.TextMatrix(1, kDeviceCol), other);
    EXPECT_EQ(gPortDevices[std::size_t(port1)], picked);

    Ctrl(cardView, Qt::Key_S);
    EXPECT_FALSE(gSheetModified);
    for (const char* table : {"9991", "724"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(CountRows(QStringLiteral("SELECT device FROM \"%1\" WHERE port_no = %2").arg(QLatin1String(table)).arg(port1)),
                  int(picked));
    }
}

// Ctrl+R over a list column with an entry as its start value puts the entry in every shown
// row; a number as start value runs on in a column of numbers.
TEST_F(EditRoadsTest, RepeatFillsEverySelectedRow)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    struct Case {
        int mmc;
        int col;
        const char* start;
        QStringList filled;
    };
    const Case cases[] = {
        // 100's Station Type, an entry of its list.
        {100, 2, "Secretary", {"Secretary", "Secretary", "Secretary", "Secretary"}},
        // 724's Tenant 2, a number that runs on (no number of the file begins with 3).
        {724, 6, "3001", {"3001", "3002", "3003", "3004"}},
        // 202's values take 8 characters: a longer text goes in as typing leaves it.
        {202, 1, "ABCDEFGHIJ", {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " " + c.start);
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        const qsizetype boxes = Boxes().size();
        EXPECT_EQ(RepeatDown(*sheet, c.col, QString::fromLatin1(c.start)), c.filled);
        EXPECT_EQ(Boxes().size(), boxes);
        EXPECT_TRUE(gSheetModified);
        CloseSheets();
    }
}

// A number counting on that outgrows the cell's four digits is judged whole by the checks
// after the edit, which say so, rather than cut without a word as typing cuts a text.
TEST_F(EditRoadsTest, RepeatCountingPastTheCellsLengthIsTold)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    frmChild* sheet = Show(724);
    ASSERT_NE(sheet, nullptr);
    const qsizetype boxes = Boxes().size();
    EXPECT_EQ(RepeatDown(*sheet, 6, QStringLiteral("9998")).mid(0, 2), (QStringList{"9998", "9999"}));
    ASSERT_GT(Boxes().size(), boxes) << "10000 is said to be too long";
    EXPECT_TRUE(Boxes().at(boxes).text.contains(QStringLiteral("(4)"))) << Boxes().at(boxes).text.toStdString();
    CloseSheets();
}

// A block pasted into a list column is judged cell by cell as typing judges it: the first
// text the list does not offer is refused, once, and the paste ends there; the cells before
// keep what they took, the cells after are not touched.
TEST_F(EditRoadsTest, BlockPasteStopsAtTheFirstRefusedCell)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    frmChild* sheet = Show(100);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    FlexGridView& view = *sheet->grdFormView;
    constexpr int kStationType = 2;
    constexpr int kDndStatus = 3;
    const int first = grid.FixedRows();
    ASSERT_GE(grid.Rows(), first + 4);
    QStringList held;
    for (int r = first; r < first + 4; ++r)
        held << grid.TextMatrix(r, kStationType).trimmed();
    ASSERT_FALSE(held.contains(QStringLiteral("Secretary")));
    const auto column = [&] {
        QStringList texts;
        for (int r = first; r < first + 4; ++r)
            texts << grid.TextMatrix(r, kStationType).trimmed();
        return texts;
    };

    // Four DND states into the Station Type column: one refusal, nothing taken.
    const qsizetype boxes = Boxes().size();
    SelectBlock(view, first, kDndStatus, first + 3, kDndStatus);
    Ctrl(view, Qt::Key_C);
    SelectBlock(view, first, kStationType, first + 3, kStationType);
    Ctrl(view, Qt::Key_V);
    EXPECT_EQ(column(), held);
    EXPECT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
    EXPECT_FALSE(gSheetModified);

    // An entry, then a number: the entry is taken, the number refused, the rest untouched.
    QGuiApplication::clipboard()->setText(QStringLiteral("Secretary\r7\rSecretary\rSecretary"));
    SelectBlock(view, first, kStationType, first + 3, kStationType);
    Ctrl(view, Qt::Key_V);
    EXPECT_EQ(column(), (QStringList{QStringLiteral("Secretary"), held.at(1), held.at(2), held.at(3)}));
    EXPECT_EQ(Boxes().size(), boxes + 2);
    EXPECT_TRUE(gSheetModified);
}

// Ctrl+V pastes what was copied, judged as typing it would be: a sheet just opened has
// nothing on the clipboard, and a paste then leaves the cells as they are; an empty text
// copied elsewhere empties a cell only where typing it empty does.
TEST_F(EditRoadsTest, PasteOfNothingCopiedLeavesTheCells)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    struct Case {
        int mmc;
        int col;
    };
    // 100's Station Type and DND Status; 724's Tenant 1.
    const Case cases[] = {{100, 2}, {100, 3}, {724, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " column " + std::to_string(c.col));
        // Typed empty: what an empty text pasted must leave.
        QString typed;
        {
            frmChild* sheet = Show(c.mmc);
            ASSERT_NE(sheet, nullptr);
            FlexGrid& grid = *sheet->grdForm;
            ASSERT_NO_FATAL_FAILURE(TypeInto(grid, grid.FixedRows(), c.col, QString()));
            typed = grid.TextMatrix(grid.FixedRows(), c.col);
            CloseSheets();
            PutBackWritten();
        }
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        FlexGridView& view = *sheet->grdFormView;
        const int row = grid.FixedRows();
        const QString held = grid.TextMatrix(row, c.col);
        ASSERT_FALSE(held.trimmed().isEmpty());
        // Nothing copied since the sheet opened.
        Click(view, row, c.col);
        Ctrl(view, Qt::Key_V);
        EXPECT_EQ(grid.TextMatrix(row, c.col), held);
        EXPECT_FALSE(gSheetModified);
        // An empty text copied elsewhere, where the sheet takes a paste.
        if (sheet->ToolButton(7)->isEnabled()) {
            QGuiApplication::clipboard()->setText(QString());
            Ctrl(view, Qt::Key_V);
            EXPECT_EQ(grid.TextMatrix(row, c.col), typed);
        }
        CloseSheets();
    }
}

// A cell takes a pasted text as it takes the text typed: the paste enters the cell as a click
// enters it (841's version rows are open to edits only so), and its rules judge the text.
TEST_F(EditRoadsTest, PastedTextIsTakenAsTypedText)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    struct Case {
        int mmc;
        int row;
        int col;
        const char* text;
    };
    const Case cases[] = {
        {841, 1, 2, "9999"},  // a version: V99.99
        {202, 1, 1, "ABCDEFGHIJKL"},  // typing stops at 8 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " " + c.text);
        const QString text = QString::fromLatin1(c.text);
        QString typed;
        {
            frmChild* sheet = Show(c.mmc);
            ASSERT_NE(sheet, nullptr);
            ASSERT_NO_FATAL_FAILURE(TypeInto(*sheet->grdForm, c.row, c.col, text));
            typed = sheet->grdForm->TextMatrix(c.row, c.col);
            CloseSheets();
            PutBackWritten();
        }
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        FlexGridView& view = *sheet->grdFormView;
        QGuiApplication::clipboard()->setText(text);
        Click(view, c.row, c.col);
        Ctrl(view, Qt::Key_V);
        EXPECT_EQ(grid.TextMatrix(c.row, c.col), typed);
        CloseSheets();
    }
}

// A station list of a value domain whose cell has no check after the edit takes only what it
// offers: a pasted text it does not offer is refused once, naming the entries, and the cell
// and the saved file keep the destination picked before. Where a check after the edit judges
// the domain (714's ring destinations), a value the list leaves out (B, busy) is still taken.
TEST_F(EditRoadsTest, StationListWithoutADomainCheckTakesOnlyItsEntries)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    struct Case {
        int mmc;
        int col;
        const char* text;
        bool taken;
    };
    const Case cases[] = {
        {224, 2, "Zq9", false}, {308, 2, "Zq9", false}, {309, 2, "Zq9", false}, {408, 2, "Zq9", false},
        {408, 3, "Zq9", false}, {514, 1, "Zq9", false}, {714, 16, "Zq9", false}, {714, 5, "B", true},
    };
    // 714's destinations open once the row has its digits.
    constexpr int kDigitsCol = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " column " + std::to_string(c.col) + " " + c.text);
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        FlexGridView& view = *sheet->grdFormView;
        const int row = grid.FixedRows();
        if (c.mmc == 714) {
            QGuiApplication::clipboard()->setText(QStringLiteral("123"));
            Click(view, row, kDigitsCol);
            Ctrl(view, Qt::Key_V);
            ASSERT_EQ(grid.TextMatrix(row, kDigitsCol).trimmed(), QStringLiteral("123"));
        }

        // The last entry of the list picked and saved: the destination the file holds.
        Click(view, row, c.col);
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing());
        const QStringList offered = Offered(grid);
        ASSERT_FALSE(offered.isEmpty());
        ASSERT_FALSE(offered.contains(QString::fromLatin1(c.text), Qt::CaseInsensitive));
        grid.SetEditText(offered.last());
        grid.CommitEdit();
        const QString held = grid.TextMatrix(row, c.col);
        ASSERT_EQ(held.trimmed(), offered.last());
        Ctrl(view, Qt::Key_S);
        ASSERT_FALSE(gSheetModified);
        const QHash<QString, TableDump> saved = DumpAll();

        const qsizetype boxes = Boxes().size();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
        Click(view, row, c.col);
        Ctrl(view, Qt::Key_V);
        if (c.taken) {
            EXPECT_EQ(grid.TextMatrix(row, c.col).trimmed(), QString::fromLatin1(c.text));
        } else {
            EXPECT_EQ(grid.TextMatrix(row, c.col), held);
            ASSERT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
            EXPECT_EQ(Boxes().last().text, Lang(kTextNoEntryOfList).arg(QString::fromLatin1(c.text),
                                                                         offered.join(QStringLiteral(", "))));
            EXPECT_FALSE(gSheetModified);
            Ctrl(view, Qt::Key_S);
            const QStringList changed = Differences(saved, DumpAll());
            EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join(QLatin1Char('\n')));
        }
        CloseSheets();
    }
}

// A pasted or repeated text with a character the cell's keys refuse is refused once, naming the
// character, and the cell keeps its value: typing could not have entered it. A text of keys
// the cell takes still goes in, as does an entry of the cell's list.
TEST_F(EditRoadsTest, TextTheKeysRefuseIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(TakeCardFile(30, true));
    constexpr int kTextKeyNotTaken = 2548;
    struct Case {
        int mmc;
        int col;
        const char* text;
        const char* refusedKey;  // nullptr: taken
    };
    const Case cases[] = {
        {111, 2, "12a", "a"},  // digits only
        {111, 2, "12", nullptr},
        {101, 2, "1x", "x"},  // digits, # and *
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mmc) + " " + c.text);
        frmChild* sheet = Show(c.mmc);
        ASSERT_NE(sheet, nullptr);
        FlexGrid& grid = *sheet->grdForm;
        FlexGridView& view = *sheet->grdFormView;
        const int row = grid.FixedRows();
        const QString held = grid.TextMatrix(row, c.col);
        const QString text = QString::fromLatin1(c.text);
        const qsizetype boxes = Boxes().size();
        QGuiApplication::clipboard()->setText(text);
        Click(view, row, c.col);
        Ctrl(view, Qt::Key_V);
        if (!c.refusedKey) {
            EXPECT_EQ(grid.TextMatrix(row, c.col).trimmed(), text);
            EXPECT_EQ(Boxes().size(), boxes);
        } else {
            EXPECT_EQ(grid.TextMatrix(row, c.col), held);
            ASSERT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
            EXPECT_EQ(Boxes().last().text, Lang(kTextKeyNotTaken).arg(text, QLatin1String(c.refusedKey)));
            EXPECT_FALSE(gSheetModified);
        }
        CloseSheets();
    }

    // Repeat of a list entry of 725's first row runs into the number of its second: the entry
    // is taken, the number cell refuses it and keeps its number.
    frmChild* sheet = Show(725);
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    FlexGridView& view = *sheet->grdFormView;
    constexpr int kValueCol = 1;
    const int first = grid.FixedRows();
    const QString number = grid.TextMatrix(first + 1, kValueCol);
    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("OFF"); };
    const qsizetype boxes = Boxes().size();
    SelectBlock(view, first, kValueCol, first + 1, kValueCol);
    Ctrl(view, Qt::Key_R);
    EXPECT_EQ(grid.TextMatrix(first, kValueCol).trimmed(), QStringLiteral("OFF"));
    EXPECT_EQ(grid.TextMatrix(first + 1, kValueCol), number);
    ASSERT_EQ(Boxes().size(), boxes + 1) << "the refusal is said once";
    EXPECT_EQ(Boxes().last().text, Lang(kTextKeyNotTaken).arg(QStringLiteral("OFF"), QStringLiteral("O")));
}

}  // namespace
}  // namespace tlm::test
