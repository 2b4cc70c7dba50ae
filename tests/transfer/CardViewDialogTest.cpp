// The card configuration view: slot buttons from table 999 with the card names of the
// system family, processor slots by system kind, the devices of a slot's ports from table
// 9991, the processor and miscellaneous-card views, Escape and the dialog registry.

#include "support/AppFixture.h"

#include "core/Services.h"
#include "core/mduStartUp.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridView.h"
#include "transfer/frmCard.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace tlm::test {
namespace {

// The button colours expected for a slot holding a card and for a processor position. Empty slots
// are only required to differ from the first.
const QColor kSlotColour{192, 255, 255};
const QColor kProcessorColour{207, 255, 255};

// SetUp builds name tables with known entries and a customer database holding just the two card
// tables. A test sets gSystemKind and adds its rows with Card() and Port() before it constructs
// frmCard, because the view already shows slot buttons and the first slot's ports once
// constructed. The checks then read buttons and port labels directly, mostly without showing the
// window.
class CardViewDialogTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // Card names of families 1 (kinds 1-8, 30-37) and 2; device names of our own.
        MakeSheetInfoWritable();
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM card_define")));
        ASSERT_TRUE(gSheetInfoDb.Execute(QStringLiteral("DELETE FROM device_define")));
        // The same two strings go into every name row, so the rows differ only in family, id and
        // name.
        const QString all47(47, QLatin1Char('1'));
        const QString all40(40, QLatin1Char('1'));
        // Card id 1 exists in families 1 and 2. A lookup that ignored the family could return
        // "OTHER" where "SLI8" is expected.
        for (const auto& [family, id, name] : {std::tuple{1, 1, "SLI8"}, std::tuple{1, 5, "TRK4"},
                                               std::tuple{1, 9, "MISC"}, std::tuple{2, 1, "OTHER"}}) {
            ASSERT_TRUE(gSheetInfoDb.Execute(
                QStringLiteral("INSERT INTO card_define (card_id, card_name, syskind, country, \"System\", "
                               "\"Version\") VALUES (?, ?, ?, ?, ?, '0000009999')"),
                {id, QString::fromLatin1(name), family, all47, all40}));
        }
        for (const auto& [id, name] : {std::pair{1, "SLT"}, std::pair{17, "Analog Trunk"}, std::pair{27, "Keyset"}}) {
            ASSERT_TRUE(gSheetInfoDb.Execute(
                QStringLiteral("INSERT INTO device_define (device_id, device_name, country, \"System\", "
                               "\"Version\") VALUES (?, ?, ?, ?, '0000009999')"),
                {id, QString::fromLatin1(name), all47, all40}));
        }

        ASSERT_TRUE(gCustomerDb.Create(QDir(UserDir()).filePath(QStringLiteral("cards.tlm"))));
        // Card() and Port() insert without naming columns, so the column order here and the value
        // order there must stay in step.
        ASSERT_TRUE(gCustomerDb.Execute(
            QStringLiteral("CREATE TABLE \"999\" (cabinet_no TINYINT, slot_no TINYINT, card_id TINYINT, card_flag TINYINT)")));
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral(
            "CREATE TABLE \"9991\" (port_no SMALLINT, device TINYINT, cabinet TINYINT, slot TINYINT, port TINYINT)")));
    }

    // A table 999 row; an invalid card writes Null.
    static void Card(int cabinet, int slot, const QVariant& card)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"999\" VALUES (?, ?, ?, 0)"),
                                        {cabinet, slot, card}));
    }
    // The last argument is the position within the slot and picks the label, counted from 0. The
    // port number itself doesn't: port 10 at position 0 belongs in label 0.
    static void Port(int portNo, const QVariant& device, int cabinet, int slot, int port)
    {
        ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("INSERT INTO \"9991\" VALUES (?, ?, ?, ?, ?)"),
                                        {portNo, device, cabinet, slot, port}));
    }

    // Joins the labels from first to last, both included, so n labels give n - 1 bars. Three
    // labels with only the first filled read "SLT||", and eight empty ones read as seven bars.
    static QString Labels(const frmCard& card, int first, int last)
    {
        QStringList texts;
        for (int p = first; p <= last; ++p)
            texts << card.PortLabel(p)->text();
        return texts.join(QLatin1Char('|'));
    }
    // Converts with the widget's own logical DPI, so the expected sizes follow the screen the test
    // runs on. At 96 DPI a pixel is 15 twips, and 5250 twips make 350 pixels.
    static int Px(const QWidget& widget, int twips) { return FlexGridView::TwipsToPixels(twips, widget.logicalDpiX()); }
};

TEST_F(CardViewDialogTest, SlotButtonsOfThreeCabinets)
{
    // Kind 5 uses the family 1 names and shows all three cabinets. A button's index is cabinet *
    // 10 + slot, so the row for cabinet 2, slot 2 belongs to button 22.
    gSystemKind = 5;
    Card(0, 0, 1);
    Card(0, 1, 255);
    Card(0, 2, QVariant());
    Card(0, 3, 77);  // no name for this card
    Card(2, 2, 5);
    Card(2, 4, 1);   // no row for cabinet 3, slot 4
    frmCard card;

    EXPECT_EQ(card.windowTitle(), Lang(150));
    for (int c = 0; c < 3; ++c)
        EXPECT_FALSE(card.CabinetColumn(c)->isHidden());
    EXPECT_EQ(card.SlotButton(0)->text(), QStringLiteral("SLI8"));
    EXPECT_TRUE(card.SlotButton(0)->isEnabled());
    EXPECT_EQ(card.SlotButton(0)->palette().color(QPalette::Button), kSlotColour);
    // Three ways of being empty that must look alike: button 1 has card 255, button 2 a Null card,
    // and button 23 no row at all.
    for (int empty : {1, 2, 23}) {
        SCOPED_TRACE(empty);
        EXPECT_EQ(card.SlotButton(empty)->text(), QString());
        EXPECT_FALSE(card.SlotButton(empty)->isEnabled());
        EXPECT_NE(card.SlotButton(empty)->palette().color(QPalette::Button), kSlotColour);
    }
    // Card 77 has no name, so the caption stays blank, but a card is there and the button must
    // remain usable.
    EXPECT_EQ(card.SlotButton(3)->text(), QString());
    EXPECT_TRUE(card.SlotButton(3)->isEnabled());
    EXPECT_EQ(card.SlotButton(22)->text(), QStringLiteral("TRK4"));
    EXPECT_EQ(card.SlotButton(24)->text(), QStringLiteral("SLI8"));

    // Processor slots, enabled whatever table 999 says.
    for (const auto& [index, caption] : {std::pair{8, "DJX"}, std::pair{9, "RWQ"}, std::pair{19, "HZW"},
                                         std::pair{29, "HZW"}}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(card.SlotButton(index)->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(card.SlotButton(index)->isEnabled());
        EXPECT_EQ(card.SlotButton(index)->palette().color(QPalette::Button), kProcessorColour);
    }
}

TEST_F(CardViewDialogTest, ProcessorCaptionsAndLayoutBySystemKind)
{
    // One system kind with the buttons that share a caption and state, and whether cabinets 2 and
    // 3 are visible.
    struct Case {
        int kind;
        QVector<int> buttons;
        QString caption;
        bool enabled;
        bool threeCabinets;
    };
    // No rows are added to table 999, so captions and states depend on the kind alone. Kind 21
    // labels four buttons but leaves them disabled; kind 12 has no processor caption, and its
    // button 9 is an ordinary empty slot.
    const QVector<Case> cases{
        {1, {9}, QStringLiteral("RWQ"), true, false},
        {30, {9}, QStringLiteral("RWQ2"), true, false},
        {34, {8}, QStringLiteral("DJX2"), true, true},
        {37, {9}, QStringLiteral("RWQ2"), true, true},
        {36, {19, 29}, QStringLiteral("HZW2"), true, true},
        {21, {6, 7, 8, 9}, Lang(9142), false, false},
        {12, {9}, QString(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        // A new view is built for each case, after the kind is set, because the layout is checked
        // straight after construction.
        frmCard card;
        for (int index : c.buttons) {
            EXPECT_EQ(card.SlotButton(index)->text(), c.caption);
            EXPECT_EQ(card.SlotButton(index)->isEnabled(), c.enabled);
        }
        EXPECT_EQ(card.CabinetColumn(1)->isHidden(), !c.threeCabinets);
        EXPECT_EQ(card.CabinetColumn(2)->isHidden(), !c.threeCabinets);
        // With one cabinet the port panel moves left by 3000 twips, from 5250 to 2250, and the
        // window width is measured from the panel's width instead of being a fixed 8820 twips.
        if (c.threeCabinets) {
            EXPECT_EQ(card.PortPanel()->x(), Px(card, 5250));
            EXPECT_EQ(card.width(), Px(card, 8820));
        } else {
            EXPECT_EQ(card.PortPanel()->x(), Px(card, 2250));
            EXPECT_EQ(card.width(), card.PortPanel()->width() + Px(card, 2450));
        }
    }
}

TEST_F(CardViewDialogTest, PortsOfTheSlotClicked)
{
    gSystemKind = 12;  // no processor or miscellaneous view on this kind
    Card(0, 0, 1);
    Card(0, 4, 1);
    // Positions 0 and 31 are the two ends of the label range. Ports with device 255, Null or the
    // unnamed 99 lie between them and must leave their labels blank.
    Port(10, 1, 0, 0, 0);
    Port(11, 255, 0, 0, 1);   // a port without a device shows nothing
    Port(12, QVariant(), 0, 0, 2);
    Port(13, 27, 0, 0, 31);
    Port(14, 99, 0, 0, 30);   // a device without a name
    Port(20, 17, 0, 4, 0);
    frmCard card;

    // The first slot is shown when the view opens.
    EXPECT_EQ(Labels(card, 0, 3), QStringLiteral("SLT|||"));
    EXPECT_EQ(Labels(card, 30, 31), QStringLiteral("|Keyset"));
    card.SlotButton(4)->click();
    EXPECT_EQ(Labels(card, 0, 1), QStringLiteral("Analog Trunk|"));
    // Label 31 held "Keyset" for the first slot. It must be cleared on the change, since slot 4
    // has no port at that position.
    EXPECT_EQ(Labels(card, 31, 31), QString());
    EXPECT_EQ(card.CurrentCabinet(), 0);
    // Slot 10 of kind 12 is an ordinary slot.
    card.ClickSlot(9);
    // ClickSlot() is called directly because button 9 has no card and is disabled, and
    // QPushButton::click() does nothing on a disabled button. Slot 9 has no ports, so the "Analog
    // Trunk" of the previous slot has to disappear.
    EXPECT_EQ(Labels(card, 0, 2), QStringLiteral("||"));
}

TEST_F(CardViewDialogTest, ProcessorAndMiscellaneousViews)
{
    // Cabinet 1: slot 9 the processor position (empty in table 999), slots 10-12 cards,
    // one of them miscellaneous. Cabinet 2 likewise with its own miscellaneous ports.
    Card(0, 8, 5);
    // Card 9 is named "MISC". It sits in slot index 10 of cabinet 0 and slot index 9 of cabinet 1,
    // so each cabinet has one in a different place.
    Card(0, 10, 9);
    Card(0, 11, 1);
    Card(1, 9, 9);
    Card(1, 10, 255);
    // The miscellaneous ports are stored under cabinet 9, slot 9, for both cabinets and differ
    // only in port number. The first group is "SLT" followed by seven trunks; the second is blank
    // up to "Keyset" at the end, so mixing them up shows.
    for (int k = 0; k < 8; ++k) {
        Port(192 + k, k == 0 ? 1 : 17, 9, 9, k);
        Port(392 + k, k == 7 ? 27 : 255, 9, 9, k);
    }
    // Read as an ordinary slot, this would put "SLT" in label 24. The check that labels 24 to 31
    // stay blank catches that.
    Port(5, 1, 0, 9, 24);  // an ordinary port of the processor slot's position

    struct Case {
        int kind;
        int button;
        QString first3;
        QString misc;  // labels 16-23
    };
    // Ends in a bar after the seventh name. The cases chop it off so that "SLT|" plus the rest
    // gives eight labels with seven bars.
    const QString trunks7 = QStringLiteral("Analog Trunk|").repeated(7);
    // For kind 1, slot indexes 9, 10 and 11 hold nothing, card 9 and card 1, hence "|MISC|SLI8".
    // For kind 35, button 19 starts at index 9 of cabinet 1: card 9, then 255, then no row, hence
    // "MISC||". The kind 5 case shows no MISC card and expects no miscellaneous ports.
    const QVector<Case> cases{
        // Kinds 1-4, button 9: the cards of cabinet 1, slots 10 to 12.
        {1, 9, QStringLiteral("|MISC|SLI8"), QStringLiteral("SLT|") + trunks7.chopped(1)},
        // Kinds 5-8, button 9: "IQK" and the card of cabinet 1, slot 9.
        {5, 9, QStringLiteral("IQK||TRK4"), QStringLiteral("|||||||")},
        // Kinds 5-8, button 8, and button 19 for cabinet 2 with ports 392-399.
        {6, 8, QStringLiteral("|MISC|SLI8"), QStringLiteral("SLT|") + trunks7.chopped(1)},
        {35, 19, QStringLiteral("MISC||"), QStringLiteral("|||||||Keyset")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        gSystemKind = static_cast<std::uint8_t>(c.kind);
        frmCard card;
        card.ClickSlot(c.button);
        EXPECT_EQ(Labels(card, 0, 2), c.first3);
        EXPECT_EQ(Labels(card, 16, 23), c.misc);
        EXPECT_EQ(Labels(card, 24, 31), QStringLiteral("|||||||"));
        // Labels 3 to 15 are thirteen labels, so twelve bars. Together with the checks above, all
        // 32 labels are covered.
        EXPECT_EQ(Labels(card, 3, 15), QStringLiteral("||||||||||||"));
    }
}

TEST_F(CardViewDialogTest, AFileWithoutTheCardTablesShowsEmptySlots)
{
    gSystemKind = 1;
    // Both tables exist after SetUp and are dropped before the view is built, so its first reads
    // already find them gone.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE \"999\"")));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DROP TABLE \"9991\"")));
    frmCard card;
    EXPECT_EQ(card.SlotButton(0)->text(), QString());
    EXPECT_FALSE(card.SlotButton(0)->isEnabled());
    // The processor caption comes from the system kind and not from table 999, so it survives the
    // missing table.
    EXPECT_EQ(card.SlotButton(9)->text(), QStringLiteral("RWQ"));
    card.ClickSlot(9);
    // All 32 labels blank give 31 bars. The missing tables must not add anything to Boxes()
    // either.
    EXPECT_EQ(Labels(card, 0, 31), QString(31, QLatin1Char('|')));
    EXPECT_TRUE(Boxes().isEmpty());
}

TEST_F(CardViewDialogTest, MenuShowsItModalAndEscapeClosesIt)
{
    gSystemKind = 5;
    Card(0, 0, 1);
    bool openWhileShown = false;
    bool closedByEscape = false;
    // ShowCardDialog() blocks while the modal view is open, so the checks are queued first and run
    // from the dialog's own event loop. If another window or none is modal, both flags stay false
    // and the expectations after the call fail.
    QTimer::singleShot(0, [&] {
        auto* card = qobject_cast<frmCard*>(QApplication::activeModalWidget());
        if (!card)
            return;
        openWhileShown = gDialogOpen[DialogSlot::frmCard] && gDialogs[DialogSlot::frmCard] == card;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // The key goes to a slot button and not to the dialog, so closing has to work while a
        // child has the focus. sendEvent() delivers it at once, which is why visibility can be
        // read on the next line.
        QApplication::sendEvent(card->SlotButton(0), &escape);
        closedByEscape = !card->isVisible();
    });
    ShowCardDialog(nullptr);
    EXPECT_TRUE(openWhileShown);
    EXPECT_TRUE(closedByEscape);
    // The registry flag was true while the view was open and has to be reset by the time the call
    // returns.
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmCard]);
    EXPECT_TRUE(Boxes().isEmpty());
}

}  // namespace
}  // namespace tlm::test
