// The card comparison before an upload: cards by cabinet and slot, ports by port number,
// rows missing on either side, missing data, and the two ways out.

#include "support/AppFixture.h"

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduLogic.h"
#include "core/mduStartUp.h"
#include "platform/Database.h"
#include "transfer/frmCompare.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QCoreApplication>

#include <functional>

namespace tlm {
namespace {

// Each test compares two copies of the same template: the work database, filled through System(),
// and m_file, filled through File() and open in gCustomerDb. ShowCompareDialog() then either goes
// straight on to the item selection, which the hook counts in m_selections, or leaves a frmCompare
// registered in gDialogs, which Shown() fetches. Both sides must be filled before the dialog is
// shown.
class CardCompareTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        m_file = UserDir() + QStringLiteral("/site.tlm");
        // QFile::copy does not overwrite, so a leftover file has to go first. It also carries the
        // template's permissions over, so owner write access is set explicitly for the inserts
        // that follow.
        for (const QString& path : {m_file, WorkDatabasePath()}) {
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(TemplatePath(true), path));
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        ASSERT_TRUE(gCustomerDb.Open(m_file));
        gDbPath = m_file;
        // Kind 30 belongs to card family 1, so the CARDn names entered below with syskind 1 are
        // the ones that apply.
        gSystemKind = 30;
        gTransferMode = 1;
        // The hook captures this fixture, so TearDown has to clear it before the object goes away.
        gCompareSelectItemHook = [this](QWidget*) { ++m_selections; };

        MakeSheetInfoWritable();
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM card_define")));
        // Only devices 1 and 2 keep a name. Any other device number has no name to show, which the
        // port comparison below makes use of.
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM device_define WHERE device_id NOT IN (1, 2)")));
        // Card 16 is left out of the names on purpose; the tests use it only opposite a Null card,
        // where no row is expected.
        for (int id : {10, 11, 12, 13, 14, 15}) {
            ASSERT_TRUE(gSheetInfoDb.Execute(
                QStringLiteral("INSERT INTO card_define (card_id, card_name, syskind) VALUES (?, ?, 1)"),
                {id, QStringLiteral("CARD%1").arg(id)}));
        }
        // The same id in another family names a different card.
        ASSERT_TRUE(gSheetInfoDb.Execute(
            QStringLiteral("INSERT INTO card_define (card_id, card_name, syskind) VALUES (11, 'OTHER', 2)")));
    }
    void TearDown() override
    {
        gCompareSelectItemHook = nullptr;
        // The QPointer is null if the window was never assigned or has already been destroyed, and
        // deleting null does nothing.
        delete m_window.data();
        AppFixture::TearDown();
    }

    // Opens its own Database on the path, apart from gCustomerDb, which already has m_file open.
    // An ASSERT failing in here leaves only this helper; the test itself runs on with the rows
    // written so far.
    static void Fill(const QString& path, const QVector<QVariantList>& cards, const QVector<QVariantList>& ports)
    {
        Database db;
        ASSERT_TRUE(db.Open(path));
        // A card is {cabinet, slot, card id}, with cabinet and slot counted from 0; a default
        // QVariant is stored as Null.
        for (const QVariantList& card : cards)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"999\" (cabinet_no, slot_no, card_id) VALUES (?, ?, ?)"),
                                   SqlParams(card.begin(), card.end())));
        for (const QVariantList& port : ports)
            ASSERT_TRUE(db.Execute(QStringLiteral("INSERT INTO \"9991\" (port_no, device) VALUES (?, ?)"),
                                   SqlParams(port.begin(), port.end())));
    }
    void System(const QVector<QVariantList>& cards, const QVector<QVariantList>& ports)
    {
        Fill(WorkDatabasePath(), cards, ports);
    }
    void File(const QVector<QVariantList>& cards, const QVector<QVariantList>& ports)
    {
        Fill(m_file, cards, ports);
    }

    // Turns the rows below the fixed ones into "key|system|file" strings, for example "C1 -
    // S6|CARD12|CARD13". A cell without an item reads as an empty string, so it can't be told from
    // an item with empty text.
    static QStringList Rows(const QTableWidget* grid)
    {
        QStringList rows;
        for (int r = frmCompare::kFixedRows; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c)
                cells << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Null when no comparison window is registered, which is how a test sees that the dialog was
    // skipped.
    frmCompare* Shown() const { return qobject_cast<frmCompare*>(gDialogs[DialogSlot::frmCompare].data()); }

    QString m_file;
    int m_selections = 0;
    // Becomes null by itself when the window is destroyed; the test for closing relies on this to
    // see the deletion.
    QPointer<frmCompare> m_window;
};

TEST_F(CardCompareTest, TheSameCardsAndPortsGoStraightOnToTheItemSelection)
{
    // The second card and the second port are 255, the empty value, on both sides, so equal
    // empties must not count as a difference either.
    const QVector<QVariantList> cards{{0, 0, 10}, {0, 1, 255}};
    const QVector<QVariantList> ports{{0, 1}, {1, 255}};
    System(cards, ports);
    File(cards, ports);
    ShowCompareDialog(nullptr);
    EXPECT_EQ(m_selections, 1);
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmCompare]);
}

TEST_F(CardCompareTest, CardsAndPortsAreMatchedByKeyAndRowsMissingOnEitherSideAreListed)
{
    // By slot of cabinet 0: 4 is empty against 11, 5 is 12 against 13, and 6 has no row in the
    // file; these are listed. Slot 7 is Null against 16, and slot 8 is empty against no row;
    // neither is listed.
    System({{0, 0, 10}, {0, 4, 255}, {0, 5, 12}, {0, 6, 15}, {0, 7, QVariant()}, {0, 8, 255}},
           {{3, 255}, {0, 1}, {1, 2}, {4, 2}});
    // Stored in another order; (1, 0) and port 2 are missing in the system, (0, 6) and port 4
    // in the file; a Null card is never a difference, an empty slot on one side only isn't.
    File({{1, 0, 14}, {0, 5, 13}, {0, 4, 11}, {0, 0, 10}, {0, 7, 16}, {2, 0, 255}},
         {{1, 2}, {0, 1}, {2, 5}, {3, 7}});
    ShowCompareDialog(nullptr);
    m_window = Shown();
    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(m_selections, 0);
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_TRUE(gDialogOpen[DialogSlot::frmCompare]);

    const QString none = Lang(10000);
    const QString notListed = Lang(2483);
    // The labels count from 1, so cabinet 0, slot 4 reads "C1 - S5". The rows come out by cabinet
    // and slot although the file was filled in another order. Value 255 shows as Lang(10000), a
    // missing row as Lang(2483).
    EXPECT_EQ(Rows(m_window->grdCard),
              (QStringList{QStringLiteral("C1 - S5|") + none + QStringLiteral("|CARD11"),
                           QStringLiteral("C1 - S6|CARD12|CARD13"),
                           QStringLiteral("C1 - S7|CARD15|") + notListed,
                           QStringLiteral("C2 - S1|") + notListed + QStringLiteral("|CARD14")}));
    // Port numbers appear as stored, without adding 1. Devices 5 and 7 lost their names in SetUp
    // and show as plain numbers, while device 2 still has its name, DLI.
    EXPECT_EQ(Rows(m_window->grdPort),
              (QStringList{QStringLiteral("2|") + notListed + QStringLiteral("|5"),
                           QStringLiteral("3|") + none + QStringLiteral("|7"),
                           QStringLiteral("4|DLI|") + notListed}));
    EXPECT_EQ(m_window->grdCard->item(1, 1)->text(), Lang(352));
    EXPECT_EQ(m_window->grdCard->item(1, 2)->text(), Lang(9144));
    EXPECT_TRUE(m_window->cmdButton[0]->isEnabled());

    // OK goes on to the item selection.
    m_window->cmdButton[0]->click();
    EXPECT_EQ(m_selections, 1);
    // Going on keeps the transfer mode; giving up sets it to 0, as the last dialog test checks.
    EXPECT_EQ(gTransferMode, 1);
}

TEST_F(CardCompareTest, MissingCardDataIsToldAndTheUserAsked)
{
    // The system side gets no ports at all. That counts as missing data, not as port 0 missing in
    // one place, so both grids keep only their fixed rows and the labels carry the message.
    System({{0, 0, 10}}, {});
    File({{0, 0, 10}}, {{0, 1}});
    ShowCompareDialog(nullptr);
    m_window = Shown();
    ASSERT_NE(m_window, nullptr);
    EXPECT_EQ(m_selections, 0);
    EXPECT_TRUE(m_window->DataMissing());
    EXPECT_EQ(m_window->Label1[1]->text(), Lang(9146));
    EXPECT_EQ(m_window->Label1[2]->text(), Lang(9147));
    EXPECT_EQ(m_window->grdCard->rowCount(), frmCompare::kFixedRows);
    EXPECT_EQ(m_window->grdPort->rowCount(), frmCompare::kFixedRows);
    EXPECT_TRUE(m_window->cmdButton[0]->isEnabled());
    m_window->cmdButton[0]->click();
    EXPECT_EQ(m_selections, 1);
}

TEST_F(CardCompareTest, CloseOrEscapeGivesTheUploadUpAndMakesTheWorkDatabaseCurrent)
{
    System({{0, 0, 10}}, {{0, 1}});
    File({{0, 0, 11}}, {{0, 1}});
    // The file's bytes before any dialog is shown, compared at the end to prove that giving up
    // leaves the customer file unchanged.
    const QByteArray file = [this] {
        QFile f(m_file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const std::function<void(frmCompare*)> ways[] = {
        [](frmCompare* w) { w->cmdButton[1]->click(); },
        [](frmCompare* w) { QTest::keyClick(w, Qt::Key_Escape); },
    };
    for (const auto& answer : ways) {
        // The first pass leaves the mode at 0 and gCustomerDb on the work database, so the
        // starting state has to be restored before the second way out is tried.
        gTransferMode = 1;
        gCustomerDb.Close();
        ASSERT_TRUE(gCustomerDb.Open(m_file));
        ShowCompareDialog(nullptr);
        m_window = Shown();
        ASSERT_NE(m_window, nullptr);
        answer(m_window);
        // A deletion requested with deleteLater waits for an event loop, and none runs here.
        // Delivering the deferred deletes by hand lets the QPointer check below see the result.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(m_window, nullptr);
        EXPECT_FALSE(gDialogOpen[DialogSlot::frmCompare]);
        EXPECT_EQ(m_selections, 0);
        EXPECT_EQ(gTransferMode, 0);
        // Canonical paths are compared so that two spellings of the same file count as equal.
        EXPECT_EQ(QFileInfo(gCustomerDb.Path()).canonicalFilePath(), QFileInfo(WorkDatabasePath()).canonicalFilePath());
    }
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), file);
}

TEST(CardFamilyTest, SystemKindsMapToTheirCardFamily)
{
    // The pairs sit at the edges of the ranges: 8 is still family 1 and 9 already family 2, while
    // 30 and 37 are family 1 again. Kinds 22 and 38 belong to no family and give 0.
    const std::pair<int, int> cases[] = {{1, 1}, {8, 1}, {30, 1}, {37, 1}, {9, 2}, {16, 2}, {17, 3},
                                         {18, 3}, {19, 4}, {20, 4}, {21, 5}, {22, 0}, {38, 0}};
    for (const auto& [kind, family] : cases)
        EXPECT_EQ(CardFamilyOfSystemKind(kind), family) << kind;
}

}  // namespace
}  // namespace tlm
