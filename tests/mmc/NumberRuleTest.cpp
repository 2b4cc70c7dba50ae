// The number rule of the numbering plan sheet: length, the conflict search over the whole
// plan with the duplicate-number dialog, the first digit of the "N-LCR" group and the one
// tenant of a cabinet port.

#include "mmc/DialPlanFixture.h"
#include "rules/NumberRule.h"
#include "support/GuiHelpers.h"

#include <QPushButton>

#include <memory>

namespace tlm::test {
namespace {

// Tests the comparison of two numbers by itself first, then the whole rule as an edit in an open
// sheet. Each sheet test adds its plan rows before it opens a group, and sets up its answers to
// dialogs before the edit that raises them. Type then puts the text into the cell and runs the
// after-edit check. The outcome is read back from the verdict, the cell's text and the port's
// entry in gDialPlanPorts, which have to agree after an accepted, a cut and a refused number
// alike.
TEST(NumberRuleConflictTest, OneNumberALeadingPartOfTheOther)
{
    struct Case {
        const char* n;
        const char* e;
        bool conflict;
    };
    // Two numbers conflict when either begins with the other: 21 and 215 meet in both orders, 215
    // and 216 don't. Letter case counts, so a1 and A1 differ, and an empty existing number meets
    // nothing although every text begins with it.
    const Case cases[] = {
        {"2", "21", true},    {"2", "2", true},     {"3", "21", false},
        {"21", "2", true},    {"21", "215", true},  {"22", "21", false},
        {"215", "21", true},  {"215", "2", true},   {"215", "2150", true}, {"215", "216", false},
        {"2150", "215", true}, {"2150", "2", true}, {"2150", "2150", true},
        {"2150", "21501", false},  // a longer number beginning with four digits is no conflict
        {"2150", "2151", false},  {"a1", "A1", false},  {"12", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialNumbersConflict(QString::fromLatin1(c.n), QString::fromLatin1(c.e)), c.conflict)
            << c.n << " / " << c.e;
}

class NumberRuleTest : public DialPlanFixture {
protected:
    // Types text into (row of port, col) as the grid's after-edit does; the rule's verdict.
    bool Type(FlexGrid& grid, int port, int col, const QString& text)
    {
        const int row = RowOfPort(grid, port);
        EXPECT_GE(row, 0) << port;
        // The old text has to be taken before the new one is written over it; the refused edits
        // below expect it back in the cell.
        gOldCellValue = grid.TextMatrix(row, col).trimmed();
        grid.SetTextMatrix(row, col, text);
        // Set before each check so that the verdict is this edit's own and not left over from an
        // earlier refusal.
        gCellValid = true;
        CheckAfterEdit(724, row, col);
        return gCellValid;
    }

    // The duplicate dialog's rows (port:number) when it comes up, answered with OverWrite
    // (or Cancel).
    struct DialogAnswer {
        bool overWrite = true;
        QStringList rows;
        QString header;
        int shown = 0;
    };
    // The watcher keeps a reference to answer, so answer must be declared first and outlive it.
    // The caller has to hold the returned pointer for as long as dialogs are to be answered.
    std::unique_ptr<ModalWatcher> Answer(DialogAnswer& answer)
    {
        return std::make_unique<ModalWatcher>([&answer](QWidget* modal) {
            // Other modal windows are left alone; the message boxes get their answers through
            // AnswerBoxes.
            auto* dialog = qobject_cast<frmDuplicate*>(modal);
            if (!dialog)
                return;
            ++answer.shown;
            answer.header = dialog->grdData->TextMatrix(0, 2);
            // Row 0 is the heading, so the conflicts start at row 1. All texts are read before the
            // click, which ends the dialog.
            for (int r = 1; r < dialog->grdData->Rows(); ++r)
                answer.rows << dialog->grdData->TextMatrix(r, 0) + QLatin1Char(':')
                                   + dialog->grdData->TextMatrix(r, 2);
            (answer.overWrite ? dialog->cmdSave : dialog->cmdCancel)->click();
        });
    }
};

TEST_F(NumberRuleTest, ConflictsOfTheEditedTenantOnlyAndNotWithItself)
{
    // The last two arguments are the numbers of tenant 1 and tenant 2, shown in grid columns 5 and
    // 6.
    AddPlanRow(5, 1, QStringLiteral("21"), QStringLiteral("3"));
    AddPlanRow(6, 1, QVariant(), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    DialogAnswer answer;
    answer.overWrite = false;
    auto watcher = Answer(answer);

    // Port 5's own 21 is passed over; 22 and 3 leave tenant 1 free.
    EXPECT_TRUE(Type(grid, 5, 5, QStringLiteral("215")));
    EXPECT_EQ(gDialPlanPorts.at(5).tenant1_no, QStringLiteral("215"));
    // Port 5 goes back to 21 here because the refusals further down expect the dialog to list
    // 5:21.
    EXPECT_TRUE(Type(grid, 5, 5, QStringLiteral("21")));
    EXPECT_TRUE(Type(grid, 6, 5, QStringLiteral("22")));
    EXPECT_TRUE(Type(grid, 6, 5, QStringLiteral("3")));  // 3 is a tenant 2 number only
    EXPECT_EQ(gDialPlanPorts.at(6).tenant1_no, QStringLiteral("3"));
    EXPECT_EQ(answer.shown, 0);

    // 2 and 215 meet port 5's 21: Cancel keeps the old number in the cell and the copy.
    for (const char* typed : {"2", "215"}) {
        SCOPED_TRACE(typed);
        // The watcher appends to the rows, so without this the second pass would also hold the
        // first pass's conflict.
        answer.rows.clear();
        EXPECT_FALSE(Type(grid, 6, 5, QString::fromLatin1(typed)));
        EXPECT_EQ(answer.rows, QStringList{QStringLiteral("5:21")});
        EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 6), 5), QStringLiteral("3"));
        EXPECT_EQ(gDialPlanPorts.at(6).tenant1_no, QStringLiteral("3"));
    }
    // The heading of the dialog's number column ends in the tenant's number, here 1 for grid
    // column 5.
    EXPECT_EQ(answer.header, Lang(8000) + QStringLiteral("1"));
}

TEST_F(NumberRuleTest, OverWriteClearsConflictsAcrossGroupsInPortOrder)
{
    // Typing 201 meets all three numbers: 20 and 2 are leading parts of it, and it is itself a
    // leading part of 2019.
    AddPlanRow(0, 1, QStringLiteral("20"), QStringLiteral("20"));
    AddPlanRow(1, 1, QStringLiteral("2019"), QVariant());
    AddPlanRow(14, 102, QStringLiteral("2"), QVariant());  // in a group not shown
    AddPlanRow(2, 1, QVariant(), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    DialogAnswer answer;
    auto watcher = Answer(answer);

    EXPECT_TRUE(Type(grid, 2, 5, QStringLiteral("201")));
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.rows, (QStringList{"0:20", "1:2019", "14:2"}));
    EXPECT_EQ(gDialPlanPorts.at(2).tenant1_no, QStringLiteral("201"));
    EXPECT_EQ(gDialPlanPorts.at(0).tenant1_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(1).tenant1_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(14).tenant1_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(0).tenant2_no, QStringLiteral("20"));  // the other tenant stays
    // Column joins the cells of ports 0, 1 and 2 with slashes, so two emptied cells before 201
    // read as //201.
    EXPECT_EQ(Column(grid, 5), QStringLiteral("//201"));
    EXPECT_EQ(Column(grid, 6), QStringLiteral("20//"));
    EXPECT_FALSE(frmDuplicate::IsLoaded());
}

// Four digits are the limit. On No, 45678 is dropped and the old 7 comes back; on Yes it is cut to
// 4567, which then goes through the conflict search like any other number.
TEST_F(NumberRuleTest, LongNumbersAreCutOrRefused)
{
    AddPlanRow(0, 1, QStringLiteral("7"), QVariant());
    AddPlanRow(1, 1, QStringLiteral("12"), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-1"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;

    AnswerBoxes({QMessageBox::No});
    EXPECT_FALSE(Type(grid, 0, 5, QStringLiteral("45678")));
    EXPECT_TRUE(BoxShown(2392));
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 0), 5), QStringLiteral("7"));
    EXPECT_EQ(gDialPlanPorts.at(0).tenant1_no, QStringLiteral("7"));

    AnswerBoxes({QMessageBox::Yes});
    EXPECT_TRUE(Type(grid, 0, 5, QStringLiteral("45678")));
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 0), 5), QStringLiteral("4567"));
    EXPECT_EQ(gDialPlanPorts.at(0).tenant1_no, QStringLiteral("4567"));
    const QString question = Boxes().last().text;
    EXPECT_EQ(question, Lang(2392) + QStringLiteral(" (4) ") + Lang(2393) + QStringLiteral("\r\n") + Lang(2394));

    // The four digits kept are the ones checked: 1234 meets port 1's 12.
    DialogAnswer answer;
    answer.overWrite = false;
    auto watcher = Answer(answer);
    // Two windows follow each other here: the length question is answered Yes, then the duplicate
    // dialog is cancelled. The cell falls back to 4567, the number before the edit, not to the cut
    // 1234.
    AnswerBoxes({QMessageBox::Yes});
    EXPECT_FALSE(Type(grid, 0, 5, QStringLiteral("12345")));
    EXPECT_EQ(answer.rows, QStringList{QStringLiteral("1:12")});
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 0), 5), QStringLiteral("4567"));
}

TEST_F(NumberRuleTest, NoLeadingZeroOnTheNLcrGroupOnly)
{
    AddPlanRow(0, 1, QVariant(), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("N-LCR"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;
    for (const char* typed : {"0", "012"}) {
        SCOPED_TRACE(typed);
        // Counted anew for each text, so that every refusal is shown to bring up exactly one box.
        const int before = int(Boxes().size());
        EXPECT_FALSE(Type(grid, 16, 6, QString::fromLatin1(typed)));
        ASSERT_EQ(int(Boxes().size()), before + 1);
        EXPECT_EQ(Boxes().last().text, QStringLiteral("Can't you use [0] as first digit"));
        EXPECT_EQ(Boxes().last().icon, QMessageBox::Critical);
        EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 16), 6), QString());
        EXPECT_EQ(gDialPlanPorts.at(16).tenant2_no, QString());
    }
    EXPECT_TRUE(Type(grid, 16, 6, QStringLiteral("81")));

    ShowGroup(*sheet, QStringLiteral("CABINET-1"));
    // The same leading zero passes on a cabinet group, and the number is kept as text: 012 doesn't
    // become 12.
    EXPECT_TRUE(Type(grid, 0, 6, QStringLiteral("012")));
    EXPECT_EQ(gDialPlanPorts.at(0).tenant2_no, QStringLiteral("012"));
}

TEST_F(NumberRuleTest, CabinetPortKeepsOneTenantAndClearedCellsEmptyTheCopy)
{
    AddPlanRow(20, 1, QStringLiteral("201"), QVariant());
    AddPlanRow(16, 105, QStringLiteral("202"), QVariant());
    frmChild* sheet = OpenGroup(QStringLiteral("CABINET-2"));
    ASSERT_NE(sheet, nullptr);
    FlexGrid& grid = *sheet->grdForm;

    // Port 20 starts with 201 in tenant 1. Giving it 301 in tenant 2 empties tenant 1 in both the
    // cell and the copy, without a refusal.
    EXPECT_TRUE(Type(grid, 20, 6, QStringLiteral("301")));
    EXPECT_EQ(grid.TextMatrix(RowOfPort(grid, 20), 5), QString());
    EXPECT_EQ(gDialPlanPorts.at(20).tenant1_no, QString());
    EXPECT_EQ(gDialPlanPorts.at(20).tenant2_no, QStringLiteral("301"));

    // On another group both tenants keep their numbers.
    ShowGroup(*sheet, QStringLiteral("N-LCR"));
    // Port 16 has 202 in tenant 1 and takes 302 in tenant 2 beside it, as the rule of one tenant
    // is for cabinet ports.
    EXPECT_TRUE(Type(grid, 16, 6, QStringLiteral("302")));
    EXPECT_EQ(gDialPlanPorts.at(16).tenant1_no, QStringLiteral("202"));

    // A cleared cell (or the text of no choice) empties the port's number in that tenant.
    EXPECT_TRUE(Type(grid, 16, 5, QString()));
    EXPECT_EQ(gDialPlanPorts.at(16).tenant1_no, QString());
    EXPECT_TRUE(Type(grid, 16, 6, Lang(10000)));
    EXPECT_EQ(gDialPlanPorts.at(16).tenant2_no, QString());
}

}  // namespace
}  // namespace tlm::test
