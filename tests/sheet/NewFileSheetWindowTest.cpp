// The sheet window on a file as File New makes it, opened from the tree as a technician opens
// it: a sheet that lists nothing yet because another sheet gives its rows says which one to
// set first in its hint line, and the selectors carry their own captions.

#include "harness/SheetHarness.h"

#include <QLabel>

namespace tlm::test {
namespace {

class NewFileSheetWindowTest : public SheetHarness {
protected:
    // File New for kind 30 at data version 3.05 (USA), no card placed yet.
    void MakeNewFile()
    {
        ASSERT_NO_FATAL_FAILURE(FileNew(QStringLiteral("USA"), QStringLiteral("new.tlm")));
        ASSERT_EQ(gDbVersion, 305);
        ASSERT_EQ(gSystemKind, 30);
    }

    // The card typed into the first slot of the card sheet that offers it, and saved.
    void PlaceCard(const QString& card)
    {
        frmChild* sheet = OpenMmc(999);
        ASSERT_TRUE(sheet) << "the card sheet did not open";
        QStringList left{card};
        PlaceInFirstSlots(*sheet->grdForm, left);
        ASSERT_TRUE(left.isEmpty()) << "no slot offers " << qPrintable(card);
        sheet->ExcutetbrChildFunction(1);
        ASSERT_FALSE(gSheetModified) << "the card sheet was not saved";
        CloseSheets();
    }

    // The sheet opened from the tree: whether it said "No corresponding data.", and its hint
    // line as the shown window holds it ("" when the line is not on screen).
    struct Opened {
        bool saidNoData = false;
        QString hint;
    };
    Opened OpenAndLook(int mmc)
    {
        const int before = int(Boxes().size());
        frmChild* sheet = OpenMmc(mmc);
        Opened seen;
        EXPECT_TRUE(sheet && sheet->Mmc() == mmc) << mmc << " did not open";
        if (!sheet)
            return seen;
        EXPECT_TRUE(sheet->isVisible()) << mmc;
        for (int b = before; b < Boxes().size(); ++b)
            seen.saidNoData = seen.saidNoData || Boxes().at(b).text.startsWith(Lang(2247));
        if (sheet->lblInfo->isVisible())
            seen.hint = sheet->lblInfo->text().simplified();
        CloseSheets();
        return seen;
    }

    struct Case {
        int mmc;
        const char* names;  // a part of the hint: the card or sheet to set first
    };
    void ExpectHints(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.mmc);
            const Opened seen = OpenAndLook(c.mmc);
            EXPECT_TRUE(seen.saidNoData);
            EXPECT_TRUE(seen.hint.contains(QLatin1String(c.names))) << "hint shown: \"" << qPrintable(seen.hint) << "\"";
        }
    }
};

TEST_F(NewFileSheetWindowTest, EmptySheetsShowWhatToSetFirst)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewFile());
    // No card yet: the port lists name the card sheet, the card sheets the card.
    ExpectHints({{102, "place the cards in MMC 999"},
                 {724, "place the cards in MMC 999"},
                 {429, "DTI30 or GRUMT card"},
                 {831, "LAN card"}});
    // The station and trunk sheets, and those of the trunk cards, list nothing either.
    ExpectHints({{104, "place the cards in MMC 999"},
                 {735, "place the cards in MMC 999"},
                 {401, "trunk card"}, {404, "trunk card"}, {405, "trunk card"}, {409, "trunk card"},
                 {411, "trunk card"}, {433, "trunk card"}, {434, "trunk card"}, {435, "trunk card"},
                 {436, "trunk card"}, {437, "trunk card"},
                 {736, "TRK8 card"},
                 {737, "TRK8 card"}});

    // Only a DTI30: the sheets of the other digital trunk cards, and those of the DTI30's
    // ports before they are numbered, name what is missing.
    ASSERT_NO_FATAL_FAILURE(PlaceCard(QStringLiteral("DTI30")));
    ExpectHints({{425, "DTI24 card"},
                 {4251, "DTI24B card"},
                 {426, "DTI24 or DTI24B"},
                 {427, "DTI24 or DTI24B"},
                 {4261, "DTI24 card"},
                 {430, "number its ports in MMC 724"},
                 {102, "number them in MMC 724"}});

}

// 8455's group selector picks a page of the sheet (WLAN, SIP, a base station): its caption
// says so on a plain 3.05 file.
TEST_F(NewFileSheetWindowTest, BaseStationParameterPagesAreCaptioned)
{
    ASSERT_NO_FATAL_FAILURE(MakeNewFile());
    gOption33 = true;
    frmChild* sheet = OpenMmc(8455);
    ASSERT_TRUE(sheet && sheet->Mmc() == 8455);
    ASSERT_TRUE(sheet->lblGroup->isVisible());
    EXPECT_EQ(sheet->lblGroup->text().trimmed(), QStringLiteral("Page"));
    EXPECT_EQ(sheet->cboGroup->itemText(0), QStringLiteral("WLAN"));
}

}  // namespace
}  // namespace tlm::test
