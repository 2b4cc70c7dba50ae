// The link set-up dialog and its site book: the site book's reads and writes (names with
// an apostrophe included), the list and new-site edits, add, delete, find, update, and what
// OK and Close store.

#include "app/mdiOmbri.h"
#include "core/DialogSupport.h"
#include "core/mduDefine.h"
#include "core/mduRegistry.h"
#include "core/mduStartUp.h"
#include "link/SiteBook.h"
#include "link/frmLink.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <vector>

namespace tlm::test {
namespace {

// Tests drive frmLink through its public widgets and click handlers, then compare three stores:
// the comm_info table behind gLinkInfoDb, the link globals and the communication set-up section of
// the registry. SetUp empties the table and gives the globals known values; TearDown puts back the
// saved ones. Sites and globals have to be in place before a frmLink is constructed, because the
// constructor fills the list and the choice from them. Answers to message boxes are queued before
// the handler that shows the boxes is called. LinkSetupShownTest adds a main window, so that its
// tests meet the dialog as a modal one opened from the menu.
class LinkSetupTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // These values are filled in by position, so their order has to match the members of
        // Saved. The two baud rates have the same type, and swapping them would compile without a
        // word. Saving comes before the assertion below: when that fails, the test body is skipped
        // but TearDown still runs and needs m_saved.
        m_saved = {gComPort, gBaudRate, gSetupBaudRate, gRemoteTelNo, gSelectModem, gIpAddr};
        // Site counts and row numbers in the tests are exact, so each test has to begin with an
        // empty site book.
        ASSERT_TRUE(gLinkInfoDb.Execute(QStringLiteral("DELETE FROM comm_info")));
        gLinkKind = 0;
        gComPort = 1;
        gBaudRate = 19200;
        gSetupBaudRate = 19200;
        gRemoteTelNo.clear();
        // The first model is the known start value that the Close test compares with after a
        // discarded change.
        gSelectModem = frmLink::ModemModels()[0];
        gIpAddr.clear();
    }

    void TearDown() override
    {
        // A hook can hold references to locals of the test that set it, and those are gone by now.
        gInputBoxHook = nullptr;
        gComPort = m_saved.comPort;
        gBaudRate = m_saved.baudRate;
        gSetupBaudRate = m_saved.setupBaudRate;
        gRemoteTelNo = m_saved.remoteTelNo;
        gSelectModem = m_saved.selectModem;
        gIpAddr = m_saved.ipAddr;
        AppFixture::TearDown();
    }

    static void Add(std::uint8_t kind, const QString& name, const QString& port)
    {
        // A failed assertion here leaves Add alone, not the calling test, which carries on with
        // the failure recorded.
        ASSERT_TRUE(AddSite(gLinkInfoDb, kind, name, port));
    }

    static QVector<SiteEntry> Sites(std::uint8_t kind)
    {
        QVector<SiteEntry> sites;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't
        // be used in a function that returns one.
        EXPECT_TRUE(ReadSites(gLinkInfoDb, kind, &sites));
        return sites;
    }

    // Reads the registry directly, so a test sees what was stored and not what the dialog or the
    // globals hold. The tests count on a value that was never written reading as empty.
    static QString Setting(const QString& name)
    {
        return GetRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name);
    }

    // Types the text into a cell of a grid as a user would, replacing its text (an IP
    // address mask stays in place), and ends the edit.
    static void TypeInto(FlexGrid* grid, int row, int col, const QString& text)
    {
        grid->Select(row, col);
        grid->EditCell();
        ASSERT_TRUE(grid->IsEditing());
        // An untouched address cell opens with this blank mask. Clearing it would take away the
        // dots and places that the keys are meant to fill.
        if (grid->EditText() != QStringLiteral("   .   .   .   "))
            grid->SetEditText(QString());
        // Going key by key lets the grid's key handling drop or move characters, which setting the
        // whole text at once would not exercise.
        for (const QChar c : text)
            grid->SendEditKey(c.unicode());
        // Committing is what brings on the checks of the finished text, so a message box may
        // already have been shown when TypeInto returns.
        if (grid->IsEditing())
            grid->CommitEdit();
    }

    // The list row showing a site name; -1 when none does.
    static int ListRow(const frmLink& dialog, const QString& name)
    {
        // Row 0 is the header. In the rows below, column 0 holds the running number, column 1 the
        // name and column 2 the number or IP address.
        for (int r = 1; r < dialog.grdModem->Rows(); ++r) {
            if (dialog.grdModem->TextMatrix(r, 1) == name)
                return r;
        }
        return -1;
    }

    QStringList ListNames(const frmLink& dialog) const
    {
        QStringList names;
        for (int r = 1; r < dialog.grdModem->Rows(); ++r)
            names << dialog.grdModem->TextMatrix(r, 1);
        return names;
    }

private:
    // The members stand in the order in which SetUp lists the globals.
    struct Saved {
        std::int16_t comPort;
        std::int32_t baudRate;
        std::int32_t setupBaudRate;
        QString remoteTelNo;
        QString selectModem;
        QString ipAddr;
    } m_saved;
};

// ---- Site book -------------------------------------------------------------------------------

TEST_F(LinkSetupTest, SiteBookRoundTripKeepsApostrophesAndKinds)
{
    // The two apostrophes would end a quoted SQL text early if the name were pasted into a
    // statement.
    const QString name = QStringLiteral("O'Neill's depot");
    Add(SITE_KIND_MODEM, name, QStringLiteral("0,1234"));
    // The same name under the other kind shows whether reads, lookups and deletes keep the kinds
    // apart.
    Add(SITE_KIND_LAN, name, QStringLiteral("10.0.0.1"));
    Add(SITE_KIND_MODEM, QStringLiteral("Harbour"), QStringLiteral("5550"));

    const QVector<SiteEntry> modems = Sites(SITE_KIND_MODEM);
    ASSERT_EQ(modems.size(), 2);
    // Sites come back in the order they were added: by name, Harbour would stand before O'Neill's
    // depot.
    EXPECT_EQ(modems[0].address, name);
    EXPECT_EQ(modems[0].port, QStringLiteral("0,1234"));
    EXPECT_EQ(modems[1].address, QStringLiteral("Harbour"));

    // Lookups by name ignore case and stay within the kind.
    const auto byName = FindSiteByName(gLinkInfoDb, SITE_KIND_LAN, QStringLiteral("o'neill's DEPOT"));
    ASSERT_TRUE(byName.has_value());
    EXPECT_EQ(byName->port, QStringLiteral("10.0.0.1"));
    // 5550 exists, but as a modem number, so the LAN lookup has to come back empty.
    EXPECT_FALSE(FindSiteByPort(gLinkInfoDb, SITE_KIND_LAN, QStringLiteral("5550")).has_value());
    EXPECT_EQ(FindSiteByPort(gLinkInfoDb, SITE_KIND_MODEM, QStringLiteral("5550"))->address,
              QStringLiteral("Harbour"));
    // Text that looks like SQL is only a value.
    EXPECT_FALSE(FindSiteByName(gLinkInfoDb, SITE_KIND_MODEM, QStringLiteral("x' OR '1'='1")).has_value());

    // Delete takes every site of that name and kind, and no other.
    Add(SITE_KIND_MODEM, name, QStringLiteral("777"));
    // The modem kind now holds the name twice, with 0,1234 and with 777, besides Harbour. One
    // delete takes both and leaves Harbour.
    ASSERT_TRUE(DeleteSitesByName(gLinkInfoDb, SITE_KIND_MODEM, name));
    ASSERT_EQ(Sites(SITE_KIND_MODEM).size(), 1);
    EXPECT_EQ(Sites(SITE_KIND_LAN).size(), 1);

    // Replace stores the list in its order; a blank cell is stored without a value.
    ASSERT_TRUE(ReplaceSites(gLinkInfoDb, SITE_KIND_MODEM,
                             {{QStringLiteral("B'site"), QStringLiteral(" 22 ")}, {QStringLiteral("A"), QString()}}));
    // B'site stays ahead of A, so the given order is kept and not sorted. The blanks around 22 are
    // gone after the round trip.
    const QVector<SiteEntry> replaced = Sites(SITE_KIND_MODEM);
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[0].address, QStringLiteral("B'site"));
    EXPECT_EQ(replaced[0].port, QStringLiteral("22"));
    // isNull tells a missing value from an empty text, which Sites alone would not show.
    EXPECT_TRUE(gLinkInfoDb.Scalar(QStringLiteral("SELECT port FROM comm_info WHERE address = 'A'")).isNull());
    EXPECT_EQ(Sites(SITE_KIND_LAN).size(), 1);
}

TEST_F(LinkSetupTest, FailedReplaceLeavesTheSiteBookAsItWas)
{
    Add(SITE_KIND_MODEM, QStringLiteral("Kept"), QStringLiteral("1"));
    // The open transaction makes the one that ReplaceSites needs fail to begin, which forces its
    // error path before the old list is touched.
    ASSERT_TRUE(gLinkInfoDb.BeginTransaction());  // a second transaction can't begin
    EXPECT_FALSE(ReplaceSites(gLinkInfoDb, SITE_KIND_MODEM, {{QStringLiteral("New"), QStringLiteral("2")}}));
    // The test's own transaction has to end before the book is read back.
    ASSERT_TRUE(gLinkInfoDb.Rollback());
    const QVector<SiteEntry> sites = Sites(SITE_KIND_MODEM);
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].address, QStringLiteral("Kept"));
}

// ---- Opening and the list ---------------------------------------------------------------

TEST_F(LinkSetupTest, ModemKindWithoutModemSitesClearsTheNumberAndCloseAsksNothing)
{
    // A site of the other kind shows that the modem list is judged by its own kind and not by
    // whether the table is empty.
    Add(SITE_KIND_LAN, QStringLiteral("Office"), QStringLiteral("10.0.0.9"));
    gLinkKind = 1;
    gRemoteTelNo = QStringLiteral("5551234");
    frmLink dialog;
    // The constructor has already dropped 5551234, since there is no modem site it could belong
    // to.
    EXPECT_TRUE(gRemoteTelNo.isEmpty());
    // One row means the header alone.
    EXPECT_EQ(dialog.grdModem->Rows(), 1);
    EXPECT_FALSE(dialog.cmdFind->isEnabled());
    // The number cleared on opening doesn't count as a change by the user, so Close has nothing to
    // ask about.
    dialog.cmdClose_Click();
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(LinkSetupTest, ListIsSortedByNameAndShowsTheChosenSite)
{
    Add(SITE_KIND_MODEM, QStringLiteral("zulu"), QStringLiteral("3"));
    Add(SITE_KIND_MODEM, QStringLiteral("Alpha"), QStringLiteral("1"));
    Add(SITE_KIND_MODEM, QStringLiteral("mike's"), QStringLiteral("2"));
    gLinkKind = 1;
    // The chosen site is known by its number: 2 belongs to mike's, whose name and number then fill
    // the labels.
    gRemoteTelNo = QStringLiteral("2");
    frmLink dialog;
    // The sites were added as zulu, Alpha, mike's, so this order can't come from the table.
    EXPECT_EQ(ListNames(dialog), QStringList({"Alpha", "mike's", "zulu"}));
    EXPECT_EQ(dialog.grdModem->TextMatrix(3, 0), QStringLiteral("3"));
    EXPECT_EQ(dialog.lblAddr->text(), QStringLiteral("mike's"));
    EXPECT_EQ(dialog.lblTel->text(), QStringLiteral("2"));
    EXPECT_FALSE(dialog.cmdSelect->isEnabled());  // the cursor rests on the header

    // Update stores the list in the order shown.
    dialog.grdModem->Select(1, 1);
    dialog.cmdUpdate_Click();
    // Sites reads in stored order, so Alpha first means that the table itself was rewritten from
    // the list.
    const QVector<SiteEntry> stored = Sites(SITE_KIND_MODEM);
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].address, QStringLiteral("Alpha"));
    EXPECT_EQ(stored[1].address, QStringLiteral("mike's"));
    EXPECT_EQ(stored[2].address, QStringLiteral("zulu"));
    EXPECT_EQ(dialog.lblTel->text(), QStringLiteral("2"));
}

TEST_F(LinkSetupTest, LanListAddressEditsAreRewrittenOrRefused)
{
    Add(SITE_KIND_LAN, QStringLiteral("One"), QStringLiteral("1.1.1.1"));
    Add(SITE_KIND_LAN, QStringLiteral("Two"), QStringLiteral("2.2.2.2"));
    gLinkKind = 2;
    frmLink dialog;
    // The row is looked up because the list is sorted and need not follow the order of adding.
    const int row = ListRow(dialog, QStringLiteral("One"));
    ASSERT_GT(row, 0);

    // The cases build on each other: they edit the same cell in turn, so what one case leaves
    // there is the text that the next falls back to. Moving or removing a case can change the
    // expected text of those after it.
    struct Case {
        const char* typed;
        const char* shown;
        int box;  // language text of the box shown, 0 for none
    };
    // In the first case leading zeros go and the parts are read as decimal: 010 gives 10, not the
    // octal 8. In the second, 10.1 is a short form whose last part is the end of the address, with
    // zeros put between: 10.0.0.1. That value then stays through all the refusals below.
    const Case cases[] = {
        {"192.168.001.010", "192.168.1.10", 0},
        {"10.1", "10.0.0.1", 0},
        {"300.1.1.1", "10.0.0.1", 2006},      // refused: the text before stays
        {"1.2.3.4.5", "10.0.0.1", 2006},      // five parts are no address
        {"2.2.2.2", "10.0.0.1", 2038},        // the other row's address
        {"", "10.0.0.1", 0},                  // emptied: the text before comes back
        {"10.0.0.1a", "10.0.0.1", 0},         // letters are not taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Boxes() keeps the boxes of earlier cases, so a case is judged by how far the count
        // grows.
        const int boxesBefore = Boxes().size();
        TypeInto(dialog.grdModem, row, 2, QString::fromLatin1(c.typed));
        EXPECT_EQ(dialog.grdModem->TextMatrix(row, 2), QString::fromLatin1(c.shown));
        if (c.box == 0) {
            EXPECT_EQ(Boxes().size(), boxesBefore);
        } else {
            // Fatal, because the next line reads the last box and would otherwise look at an
            // earlier case's box or at none.
            ASSERT_EQ(Boxes().size(), boxesBefore + 1);
            // The prefix is compared because the box can add details after the language text, as
            // the duplicate message does.
            EXPECT_TRUE(Boxes().back().text.startsWith(Lang(c.box)));
        }
        if (c.box == 2038)  // the box names the row that holds the value
            EXPECT_TRUE(Boxes().back().text.endsWith(Lang(8344) + QStringLiteral("2 : 2.2.2.2")));
    }
}

TEST_F(LinkSetupTest, SiteNameEditsAreCutShortButBackspaceStillWorks)
{
    Add(SITE_KIND_MODEM, QStringLiteral("Site"), QStringLiteral("1"));
    gLinkKind = 1;
    frmLink dialog;
    dialog.grdModem->Select(1, 1);
    dialog.grdModem->EditCell();
    // Starting from an empty text makes the lengths below count typed characters alone.
    dialog.grdModem->SetEditText(QString());
    for (int i = 0; i < 30; ++i)
        dialog.grdModem->SendEditKey('x');
    // Of the 30 keys sent, 22 are taken and the last 8 have no effect.
    EXPECT_EQ(dialog.grdModem->EditText().size(), 22);
    // Key 8 is Backspace. A limit that turned away all keys at full length would leave the user
    // unable to shorten the name.
    dialog.grdModem->SendEditKey(8);
    EXPECT_EQ(dialog.grdModem->EditText().size(), 21);
    dialog.grdModem->CancelEdit();
}

// ---- Add, delete, find -------------------------------------------------------------------

TEST_F(LinkSetupTest, NewLanSiteTypedThroughTheMaskIsStoredInShortForm)
{
    gLinkKind = 2;
    frmLink dialog;
    // In the new-site grid, column 1 takes the input: the name in row 0, the number or IP address
    // in row 1.
    TypeInto(dialog.grdLan, 0, 1, QStringLiteral("Bob's shop"));
    // No dots are typed: after three digits the mask moves on by itself, giving the groups 010,
    // 000, 000 and 001.
    TypeInto(dialog.grdLan, 1, 1, QStringLiteral("010000000001"));
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), QStringLiteral("010.000.000.001"));
    EXPECT_TRUE(dialog.AddReady());

    AnswerBoxes({QMessageBox::Yes});  // use the new site
    dialog.cmdAdd_Click();
    const QVector<SiteEntry> sites = Sites(SITE_KIND_LAN);
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites[0].address, QStringLiteral("Bob's shop"));
    EXPECT_EQ(sites[0].port, QStringLiteral("10.0.0.1"));
    // Yes puts the address into the global at once, without waiting for OK.
    EXPECT_EQ(gIpAddr, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(dialog.lblAddr->text(), QStringLiteral("Bob's shop"));
    // Both input cells are emptied after an add, ready for another site.
    EXPECT_TRUE(dialog.grdLan->TextMatrix(0, 1).isEmpty());
    EXPECT_TRUE(dialog.grdLan->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(ListRow(dialog, QStringLiteral("Bob's shop")), 1);
}

TEST_F(LinkSetupTest, NewLanSiteMaskRefusesBadOrShortAddresses)
{
    gLinkKind = 2;
    frmLink dialog;
    // The mask: "." passes on to the next group, Backspace empties the last place.
    dialog.grdLan->Select(1, 1);
    dialog.grdLan->EditCell();
    // 1 and 9 fill two places and the dot skips the third, leaving it blank. 222 fills the second
    // group, so 8 lands in the third without a dot being typed.
    for (const char c : {'1', '9', '.', '2', '2', '2', '8'})
        dialog.grdLan->SendEditKey(c);
    EXPECT_EQ(dialog.grdLan->EditText(), QStringLiteral("19 .222.8  .   "));
    dialog.grdLan->SendEditKey(8);
    EXPECT_EQ(dialog.grdLan->EditText(), QStringLiteral("19 .222.   .   "));
    // A letter changes neither the text nor the place where typing goes on.
    dialog.grdLan->SendEditKey('x');
    EXPECT_EQ(dialog.grdLan->EditText(), QStringLiteral("19 .222.   .   "));
    dialog.grdLan->CommitEdit();
    EXPECT_TRUE(dialog.grdLan->TextMatrix(1, 1).isEmpty());  // not all places filled

    // All twelve places are filled, so the mask is satisfied, but 300 is above the 255 an address
    // part can hold. This reaches the range check, unlike the unfinished address before.
    TypeInto(dialog.grdLan, 1, 1, QStringLiteral("300000000001"));
    EXPECT_TRUE(BoxShown(2025));
    EXPECT_EQ(Boxes().back().title, Lang(2028));
    EXPECT_TRUE(dialog.grdLan->TextMatrix(1, 1).isEmpty());
    EXPECT_FALSE(dialog.AddReady());
    // Name and address are both blank here, a state in which Add would normally show box 2005, as
    // AddNeedsNameAndNumber finds. An unchanged count therefore proves that Add stopped before its
    // own checks.
    const int boxes = Boxes().size();
    dialog.cmdAdd_Click();  // blocked until the next edit
    EXPECT_EQ(Boxes().size(), boxes);
    EXPECT_TRUE(Sites(SITE_KIND_LAN).isEmpty());
}

TEST_F(LinkSetupTest, AddNeedsNameAndNumber)
{
    gLinkKind = 1;
    frmLink dialog;
    // Both cells are blank, and the name is asked for first. The number's message, 2000, follows
    // once a name is there.
    dialog.cmdAdd_Click();
    EXPECT_TRUE(BoxShown(2005));
    TypeInto(dialog.grdLan, 0, 1, QStringLiteral("Depot"));
    dialog.cmdAdd_Click();
    EXPECT_TRUE(BoxShown(2000));
    // Modem numbers take digits, commas and dots only.
    TypeInto(dialog.grdLan, 1, 1, QStringLiteral("0,55-12a3"));
    // The hyphen and the letter are dropped while typing, and the rest closes up.
    EXPECT_EQ(dialog.grdLan->TextMatrix(1, 1), QStringLiteral("0,55123"));
    // The question is whether to use the new site. No still stores it, but leaves the current
    // number alone.
    AnswerBoxes({QMessageBox::No});
    dialog.cmdAdd_Click();
    EXPECT_EQ(Sites(SITE_KIND_MODEM).size(), 1);
    EXPECT_TRUE(gRemoteTelNo.isEmpty());  // not chosen
}

TEST_F(LinkSetupTest, DuplicateNameIsAddedOnlyAfterYesAndDeleteRemovesBoth)
{
    Add(SITE_KIND_MODEM, QStringLiteral("Depot"), QStringLiteral("111"));
    gLinkKind = 1;
    frmLink dialog;

    // The name differs from the stored one in case alone, and that is enough for the duplicate
    // question.
    TypeInto(dialog.grdLan, 0, 1, QStringLiteral("depot"));
    TypeInto(dialog.grdLan, 1, 1, QStringLiteral("222"));
    // One answer will do: No to the duplicate question ends the add before the question about
    // using the site.
    AnswerBoxes({QMessageBox::No});
    dialog.cmdAdd_Click();
    EXPECT_TRUE(BoxShown(2002));
    EXPECT_TRUE(dialog.grdLan->TextMatrix(0, 1).isEmpty());
    EXPECT_EQ(Sites(SITE_KIND_MODEM).size(), 1);

    // Only the name is typed again. The refused add left 222 in the number cell, as the number
    // chosen below confirms.
    TypeInto(dialog.grdLan, 0, 1, QStringLiteral("Depot"));
    // The first Yes accepts the duplicate name, the second chooses the new site.
    AnswerBoxes({QMessageBox::Yes, QMessageBox::Yes});
    dialog.cmdAdd_Click();
    EXPECT_EQ(Sites(SITE_KIND_MODEM).size(), 2);
    EXPECT_EQ(gRemoteTelNo, QStringLiteral("222"));

    // Delete of the chosen site: both entries go, and the number is cleared at once.
    SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), QStringLiteral("RMTTELNO"),
                  QStringLiteral("222"));
    // Searched by number in column 2, because both rows now carry the name Depot.
    const int row = dialog.grdModem->FindRow(QStringLiteral("222"), 1, 2);
    ASSERT_GT(row, 0);
    dialog.grdModem->Select(row, 1);
    EXPECT_TRUE(dialog.cmdDelete->isEnabled());
    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdDelete_Click();
    EXPECT_EQ(Boxes().back().title, Lang(2246));
    EXPECT_TRUE(Boxes().back().text.contains(QStringLiteral("Depot")));
    // Delete goes by name: the row with 222 was selected, yet the entry with 111 goes as well.
    EXPECT_TRUE(Sites(SITE_KIND_MODEM).isEmpty());
    EXPECT_TRUE(gRemoteTelNo.isEmpty());
    // The stored setting is cleared too, without OK, so a deleted site's number can't come back
    // from the registry.
    EXPECT_TRUE(Setting(QStringLiteral("RMTTELNO")).isEmpty());
    EXPECT_TRUE(dialog.ChosenAddress(1).isEmpty());
}

TEST_F(LinkSetupTest, DeleteAnsweredNoKeepsTheSite)
{
    Add(SITE_KIND_LAN, QStringLiteral("Kept"), QStringLiteral("1.2.3.4"));
    gLinkKind = 2;
    frmLink dialog;
    dialog.grdModem->Select(1, 1);
    // The answer has to be queued first, since the question is asked inside the click handler.
    AnswerBoxes({QMessageBox::No});
    dialog.cmdDelete_Click();
    EXPECT_EQ(Sites(SITE_KIND_LAN).size(), 1);
}

TEST_F(LinkSetupTest, FindIsOfferedBeyondTenSitesAndWalksTheMatches)
{
    for (int i = 0; i < 10; ++i)
        Add(SITE_KIND_MODEM, QStringLiteral("Site %1").arg(i), QString::number(100 + i));
    gLinkKind = 1;
    {
        // Ten sites is the last count without Find. This dialog is closed off in its own block,
        // and a new one is opened after the eleventh site is added.
        frmLink ten;
        EXPECT_FALSE(ten.cmdFind->isEnabled());
    }
    Add(SITE_KIND_MODEM, QStringLiteral("Harbour's end"), QStringLiteral("200"));
    frmLink dialog;
    EXPECT_TRUE(dialog.cmdFind->isEnabled());

    QStringList prompts;
    // The hook answers in place of the input box and notes the prompt and title of each call. It
    // refers to the local list, so it must not be called once the test has returned.
    gInputBoxHook = [&prompts](const QString& prompt, const QString& title) {
        prompts << prompt << title;
        return QStringLiteral("site 1");
    };
    // "site 1" begins "Site 1" only; Yes asks for the next one, which isn't there.
    AnswerBoxes({QMessageBox::Yes});
    dialog.cmdFind_Click();
    // Exactly one prompt and one title: going on to the next match uses the text already entered
    // and doesn't ask for it again.
    EXPECT_EQ(prompts, QStringList({Lang(2364), Lang(175)}));
    EXPECT_TRUE(BoxShown(2247));

    // Part of the name in capitals still matches, as the search takes the beginning of a name and
    // ignores case.
    gInputBoxHook = [](const QString&, const QString&) { return QStringLiteral("HARB"); };
    // No ends the search at this match, so the cursor stays on the row found.
    AnswerBoxes({QMessageBox::No});
    dialog.cmdFind_Click();
    const int row = ListRow(dialog, QStringLiteral("Harbour's end"));
    EXPECT_EQ(dialog.grdModem->Row(), row);
    EXPECT_EQ(dialog.grdModem->Col(), 1);
    EXPECT_EQ(dialog.lblTemp[0]->text(), QStringLiteral("Harbour's end"));
}

// ---- OK and Close ----------------------------------------------------------------------------

TEST_F(LinkSetupTest, OkStoresTheSettingsOfTheChosenKind)
{
    Add(SITE_KIND_MODEM, QStringLiteral("Depot"), QStringLiteral("0,555"));
    Add(SITE_KIND_LAN, QStringLiteral("Office"), QStringLiteral("10.1.2.3"));
    const QStringList names = {"LINKKIND", "BAUDRATE", "COMPORT", "RMTTELNO", "SELECTMODEM", "IP_ADDR"};
    // A setting missing from the list is checked as well: it has to keep its marker.
    struct Case {
        int kind;
        QStringList written;  // values changed from the marker
    };
    const Case cases[] = {
        {0, {"LINKKIND", "BAUDRATE", "COMPORT"}},
        {1, {"LINKKIND", "BAUDRATE", "COMPORT", "RMTTELNO", "SELECTMODEM"}},
        {2, {"LINKKIND", "IP_ADDR"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // All markers are set anew in each round. Otherwise a value written for an earlier kind
        // would pass as written by this one.
        for (const QString& name : names)
            SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), name, QStringLiteral("marker"));
        // OK in the round before left its own kind in the global, so the dialog would otherwise
        // open with that.
        gLinkKind = 0;
        frmLink dialog;
        dialog.optLink_Click(c.kind);
        // Port, rate and modem are changed for all three kinds, so that a setting not written was
        // left out because of the kind and not because it was unchanged.
        dialog.cboPort->setCurrentIndex(2);
        dialog.cboRate->setEditText(QStringLiteral("9600"));
        dialog.cboSelectModem->setEditText(frmLink::ModemModels()[1]);
        // The direct link has no site to choose. The other kinds have one site each, which is why
        // row 1 is enough.
        if (c.kind != 0) {
            dialog.grdModem->Select(1, 1);
            dialog.cmdSelect_Click();
        }
        dialog.cmdOk_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // Compares both ways: a value that should be written but isn't fails, and so does one
        // written without being expected.
        for (const QString& name : names)
            EXPECT_EQ(Setting(name) != QStringLiteral("marker"), c.written.contains(name)) << qPrintable(name);
        EXPECT_EQ(gLinkKind, c.kind);
        EXPECT_EQ(Setting(QStringLiteral("LINKKIND")), QString::number(c.kind));
    }
    EXPECT_EQ(gIpAddr, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Setting(QStringLiteral("IP_ADDR")), QStringLiteral("10.1.2.3"));
    // Set in the modem round and still there after the LAN round, so choosing a LAN site leaves
    // the modem number alone.
    EXPECT_EQ(gRemoteTelNo, QStringLiteral("0,555"));
    // List index 2 stands for port 3, as the ports count from 1.
    EXPECT_EQ(gComPort, 3);
    EXPECT_EQ(gBaudRate, 9600);
    EXPECT_EQ(gSetupBaudRate, 9600);
    EXPECT_EQ(gSelectModem, frmLink::ModemModels()[1]);
}

// The shown dialog completed by keys alone: the site list has the focus with a site current
// (the chosen one, else the first), the arrows walk it, Enter or Apply (next in the tab
// order) takes the site, and Tab goes on to OK, whose Enter stores it. The direct link has
// no sites: its choice has the focus.
TEST_F(LinkSetupTest, KeysAloneChooseASiteAndConfirm)
{
    // Added out of order on purpose. The list shows Alpha, Beta, Gamma, with addresses ending in
    // 1, 2 and 3, and the arrow keys follow that order.
    Add(SITE_KIND_LAN, QStringLiteral("Beta"), QStringLiteral("10.0.0.2"));
    Add(SITE_KIND_LAN, QStringLiteral("Alpha"), QStringLiteral("10.0.0.1"));
    Add(SITE_KIND_LAN, QStringLiteral("Gamma"), QStringLiteral("10.0.0.3"));
    struct Case {
        const char* name;
        const char* chosen;  // the IP address chosen before
        std::vector<Qt::Key> keys;
        const char* stored;
    };
    const Case cases[] = {
        {"Enter on the first site", "", {Qt::Key_Return}, "10.0.0.1"},
        {"Down, Enter", "", {Qt::Key_Down, Qt::Key_Return}, "10.0.0.2"},
        {"Tab to Apply, Space", "", {Qt::Key_Tab, Qt::Key_Space}, "10.0.0.1"},
        {"the chosen site is current", "10.0.0.3", {Qt::Key_Up, Qt::Key_Return}, "10.0.0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLinkKind = 2;
        gIpAddr = QString::fromLatin1(c.chosen);
        frmLink dialog;
        dialog.show();
        // Without an active window focusWidget() is null, and the keys would have nowhere to go.
        // The events are then processed so that activation and focus have taken effect before the
        // check.
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), dialog.grdModemView);
        // The focus is asked for anew with each key, because Tab moves it: in the third case Space
        // has to go to Apply and not to the list.
        for (Qt::Key key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), key);
        // Enter in the list takes the site and must not also press OK, the default button, which
        // would close the dialog.
        ASSERT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.lblTel->text(), QString::fromLatin1(c.stored));
        // The limit of 20 keeps a broken tab order from looping for ever. The assertion after the
        // loop then reports it.
        for (int tabs = 0; QApplication::focusWidget() != dialog.cmdOk && tabs < 20; ++tabs)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog.cmdOk);
        QTest::keyClick(dialog.cmdOk, Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(gIpAddr, QString::fromLatin1(c.stored));
    }

    gLinkKind = 0;
    frmLink direct;
    direct.show();
    QApplication::setActiveWindow(&direct);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), direct.optLink[0]);
}

TEST_F(LinkSetupTest, OkRefusesAPortOrRateThatIsNoneAndKeepsTheSettings)
{
    frmLink dialog;
    // The text is no number, so OK has to stop before it changes a global, writes a setting or
    // accepts the dialog.
    dialog.cboRate->setEditText(QStringLiteral("fast"));
    dialog.cmdOk_Click();
    EXPECT_TRUE(BoxShown(2451));
    EXPECT_EQ(gBaudRate, 19200);
    // Empty because no value was stored in this test, neither before the click nor by it.
    EXPECT_TRUE(Setting(QStringLiteral("BAUDRATE")).isEmpty());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(LinkSetupTest, CloseAsksOnlyWhenSomethingButTheModemChanged)
{
    Add(SITE_KIND_MODEM, QStringLiteral("Depot"), QStringLiteral("555"));
    gLinkKind = 1;
    gRemoteTelNo = QStringLiteral("555");
    {
        frmLink dialog;
        // A change of modem alone is dropped without a question. This block comes first because
        // its check needs a box list that is still empty.
        dialog.cboSelectModem->setEditText(frmLink::ModemModels()[3]);
        dialog.cmdClose_Click();
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(gSelectModem, frmLink::ModemModels()[0]);
    }
    {
        frmLink dialog;
        dialog.cboRate->setEditText(QStringLiteral("2400"));
        // No closes and discards: the typed 2400 doesn't reach the global.
        AnswerBoxes({QMessageBox::No});
        dialog.cmdClose_Click();
        EXPECT_TRUE(BoxShown(2010));
        EXPECT_EQ(gBaudRate, 19200);
    }
    {
        frmLink dialog;
        dialog.optLink_Click(0);
        // Yes stores as OK does, writing both the global and the registry. It stands last because
        // it changes the link kind that the blocks before open with.
        AnswerBoxes({QMessageBox::Yes});
        dialog.cmdClose_Click();
        EXPECT_EQ(gLinkKind, 0);
        EXPECT_EQ(Setting(QStringLiteral("LINKKIND")), QStringLiteral("0"));
    }
}

// ---- The dialog as the Link menu shows it --------------------------------------------------

class LinkSetupShownTest : public LinkSetupTest {
protected:
    void SetUp() override
    {
        // The base goes first, so that the main window is created with the globals already at
        // their test values.
        LinkSetupTest::SetUp();
        m_window = new mdiOmbri();
        m_window->show();
    }
    void TearDown() override
    {
        // The window goes while the state set up by the base classes is still in place.
        delete m_window;
        LinkSetupTest::TearDown();
    }

    // Link Setup from the main window's Link menu: the steps run in the dialog while it is
    // up and in front; what they leave open is closed after. False when no dialog came up.
    bool InShownDialog(const std::function<void(frmLink&)>& steps)
    {
        bool seen = false;
        // The watcher has to exist before the menu click below, because that call doesn't return
        // until the modal dialog has closed. The steps run from within it.
        ModalWatcher watcher([&](QWidget* modal) {
            // Another modal widget, such as a message box, gives null here and is passed over.
            auto* dialog = qobject_cast<frmLink*>(modal);
            if (!dialog)
                return;
            seen = true;
            QApplication::setActiveWindow(dialog);
            steps(*dialog);
            // A dialog left open would keep the menu click from returning. A failed ASSERT inside
            // the steps leaves only their lambda, so this line still runs and the test can't hang.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        m_window->LinkMenuClick(5);
        return seen;
    }

    mdiOmbri* m_window = nullptr;
};

TEST_F(LinkSetupShownTest, TitleAndCaptionsAreTheLanguageTextsWithSingleBlanks)
{
    QString title;
    // The offending texts are collected rather than counted, so a failure shows which captions are
    // wrong.
    QStringList doubled;
    ASSERT_TRUE(InShownDialog([&](frmLink& dialog) {
        title = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            // Hidden labels are skipped, and trimming leaves blanks at either end out of account:
            // what matters are double blanks between words.
            if (label->isVisible() && label->text().trimmed().contains(QStringLiteral("  ")))
                doubled << label->text();
        }
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text().contains(QStringLiteral("  ")))
                doubled << button->text();
        }
    }));
    EXPECT_EQ(title, QStringLiteral("Communication Link Setup"));
    EXPECT_EQ(doubled, QStringList());
}

// Enter as the technician presses it: on a button reached with Tab it presses that button,
// elsewhere in the dialog it presses OK, the dialog's default button.
TEST_F(LinkSetupShownTest, EnterPressesTheFocusedButtonAndOkElsewhere)
{
    struct Case {
        const char* name;
        std::function<QWidget*(frmLink&)> focus;
        bool stored;  // OK ran (Close on unchanged settings stores nothing)
    };
    const Case cases[] = {
        {"OK", [](frmLink& d) -> QWidget* { return d.cmdOk; }, true},
        {"Close", [](frmLink& d) -> QWidget* { return d.cmdClose; }, false},
        {"the log switch", [](frmLink& d) -> QWidget* { return d.chkCommLog; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // OK writes LINKKIND for all three kinds, so whether the marker survives tells if OK ran.
        SaveRegString(RegRoot::LocalMachine, SettingsKey(kSectionCommSetup), QStringLiteral("LINKKIND"),
                      QStringLiteral("marker"));
        bool closed = false;
        ASSERT_TRUE(InShownDialog([&](frmLink& dialog) {
            EXPECT_TRUE(dialog.cmdOk->isDefault());
            QWidget* target = c.focus(dialog);
            // The focus may sit on a child inside the wanted widget, which counts as having
            // reached it.
            const auto focused = [target] {
                QWidget* now = QApplication::focusWidget();
                return now && (now == target || target->isAncestorOf(now));
            };
            // Tab is pressed as a user would, so a control missing from the tab order is noticed.
            // The limit ends the search if it is never reached.
            for (int i = 0; i < 40 && !focused() && QApplication::focusWidget(); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_TRUE(focused()) << "Tab does not reach it";
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Has to be read here: InShownDialog closes a dialog that is still open, and
            // afterwards it would look closed in any case.
            closed = !dialog.isVisible();
        }));
        EXPECT_TRUE(closed);
        EXPECT_EQ(Setting(QStringLiteral("LINKKIND")) != QStringLiteral("marker"), c.stored);
    }
}

// The site list's number column, the new site's label and the chosen site's label name what
// the link kind clicked dials: the LAN an IP address, the modem and the direct line a number.
TEST_F(LinkSetupShownTest, NumberCaptionsFollowTheLinkKindClicked)
{
    Add(SITE_KIND_LAN, QStringLiteral("Office"), QStringLiteral("10.0.0.9"));
    Add(SITE_KIND_MODEM, QStringLiteral("Depot"), QStringLiteral("555"));
    gLinkKind = 2;
    struct Step {
        int option;
        int text;
    };
    // From kind 2 at the start, the steps switch between the number and the IP address text in
    // both directions. The last goes from direct to modem, where the text has to stay the same.
    const Step steps[] = {{0, 210}, {2, 216}, {1, 210}, {2, 216}, {0, 210}, {1, 210}};
    ASSERT_TRUE(InShownDialog([&](frmLink& dialog) {
        EXPECT_EQ(dialog.Label4->text(), Lang(216));
        for (const Step& step : steps) {
            SCOPED_TRACE(dialog.optLink[step.option]->text().toStdString());
            // On the button's circle.
            QRadioButton* option = dialog.optLink[step.option];
            // A radio button takes clicks on its circle and text, not on the empty space beside
            // them. The default click in the middle of a wide button could miss, while half the
            // height from the left edge hits the circle.
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
            EXPECT_TRUE(dialog.optLink[step.option]->isChecked());
            const QString shown = Lang(step.text);
            // Read through the view's model, so the check covers what is displayed and not just
            // the text held by the grid. Row 0 is the list's header; in the new-site grid, row 1
            // of column 0 is the label beside the number.
            EXPECT_EQ(dialog.grdModemView->model()->index(0, 2).data().toString(), shown);
            EXPECT_EQ(dialog.grdLanView->model()->index(1, 0).data().toString(), shown);
            EXPECT_EQ(dialog.Label4->text(), shown);
        }
    }));
}

}  // namespace
}  // namespace tlm::test
