// What each card kind gives its slot and its own ports goes with it, on a file of each
// system kind made as File New makes it, the cards chosen in the card sheet and saved as a
// technician does: a card placed, its rows set away from their defaults, the card taken away
// leaves none of them (nor a word of the slot in the print file), and the next kind of the
// same family placed in the slot has its own defaults. The fixed ports' use of a DLI8 goes
// from the numbering plan with the DLI8.

#include "mmc/NewFileFixture.h"
#include "mmc/PrintTestFixture.h"
#include "support/EveryOutput.h"

#include <map>

namespace tlm::test {
namespace {

constexpr int kSet = 7;  // the value rows are set to, away from every default

// Rows of a table kept for the card's slot or for its own ports, and the column set to kSet.
struct CardRows {
    const char* table;
    bool perPort;
    const char* column;
};

struct KindCase {
    const char* card;
    const char* next;  // another kind of the same family, placed where the card was
    std::vector<CardRows> given;
    // What the next card has: "rows|distinct values of the column" at its slot or ports.
    std::vector<std::pair<CardRows, const char*>> nextHas;
};

class CardRowsKindsTest : public NewFileFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        SheetHarness::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(FileNew(QStringLiteral("USA"), QStringLiteral("kinds.tlm"), GetParam() == 34 ? 1 : 0));
        ASSERT_EQ(gSystemKind, GetParam());
    }

    // Places the card through the slot's list of the open card sheet, in the first slot of
    // the shown cabinet from `from` on that offers it (or in `from` only), and saves; the
    // sheet row it went into, -1 when none took it.
    static int PlaceIn(frmChild& sheet, const QString& card, int from, bool orLater)
    {
        FlexGrid& grid = *sheet.grdForm;
        int placed = -1;
        for (int r = from; r < grid.Rows() && placed < 0; ++r) {
            OpenSlotList(grid, r);
            if (!grid.IsEditing())
                continue;
            if (FlexGrid::ComboEntries(grid.ComboList()).contains(card)) {
                grid.SetEditText(card);
                grid.CommitEdit();
                placed = r;
            } else {
                grid.CancelEdit();
            }
            if (!orLater)
                break;
        }
        sheet.ExcutetbrChildFunction(1);
        EXPECT_FALSE(gSheetModified) << "the card sheet was not saved";
        return placed;
    }

    // The same with the card sheet opened for it and closed afterwards; `row` -1: the first
    // slot that offers the card.
    int Place(const QString& card, int row = -1, bool orLater = false)
    {
        frmChild* sheet = OpenMmc(999);
        EXPECT_TRUE(sheet) << "the card sheet did not open";
        if (!sheet)
            return -1;
        const int placed = PlaceIn(*sheet, card, row < 0 ? sheet->grdForm->FixedRows() : row, row < 0 || orLater);
        CloseSheets();
        return placed;
    }

    static int CardId(const char* name)
    {
        return gSheetInfoDb.Scalar(QStringLiteral("SELECT card_id FROM card_define WHERE syskind = 1 AND card_name = ?"),
                                   {QString::fromLatin1(name)})
            .toInt();
    }

    // The rows of the table at the place (cabinet, slot) or at its ports: their count and the
    // distinct values of the column.
    static QString At(const CardRows& rows, std::pair<int, int> place, const QString& ports)
    {
        const QString where = rows.perPort ? QStringLiteral("port_no IN (%1)").arg(ports)
                                           : QStringLiteral("cabinet_no = %1 AND slot_no = %2").arg(place.first).arg(place.second);
        return Rows(QStringLiteral("SELECT count(*), coalesce(group_concat(DISTINCT %1), '') FROM \"%2\" WHERE %3")
                        .arg(QLatin1String(rows.column), QLatin1String(rows.table), where))
            .value(0);
    }
};

TEST_P(CardRowsKindsTest, WhatACardGivesGoesWithItAndTheNextCardHasItsOwnDefaults)
{
    const KindCase cases[] = {
        {"TRK8", "TRK4", {{"736", false, "value_2"}, {"737", false, "value_2"}, {"7361", true, "value_1"}},
         {{{"736", false, "value_2"}, "0|"}, {{"737", false, "value_2"}, "0|"}, {{"7361", true, "value_1"}, "0|"}}},
        {"DTI30", "DTI24", {{"429", false, "card_setting"}, {"821", false, "card_option"}, {"430", true, "code_1"}},
         {{{"429", false, "card_setting"}, "0|"}, {{"821", false, "card_option"}, "0|"}, {{"430", true, "code_1"}, "0|"},
          {{"425", true, "code_1"}, "24|0"}}},
        {"DTI24", "DTI24B", {{"425", true, "code_1"}, {"4261", true, "code_a"}, {"427", true, "pair_type"}},
         {{{"425", true, "code_1"}, "0|"}, {{"4261", true, "code_a"}, "0|"}, {{"4251", true, "code_1"}, "24|0"},
          {{"427", true, "pair_type"}, "24|0"}}},
        {"GRUMT2", "GRUMT3",
         {{"429", false, "card_setting"}, {"431", false, "card_mode"}, {"808", false, "card_setting1"},
          {"821", false, "card_option"}},
         {{{"429", false, "card_setting"}, "1|0"}, {{"431", false, "card_mode"}, "1|0"}, {{"808", false, "card_setting1"}, "0|"},
          {{"821", false, "card_option"}, "1|0"}}},
        {"WLI8", "WLI16", {{"751", false, "value_2"}}, {{{"751", false, "value_2"}, "1|0"}}},
        {"LAN", "LAN3", {{"831", false, "card_value_a"}, {"836", false, "card_opt_2"}},
         {{{"831", false, "card_value_a"}, "1|0"}, {{"836", false, "card_opt_2"}, "1|0"}}},
        {"VOIP8E", "VOIP16E", {{"8311", false, "option1"}}, {{{"8311", false, "option1"}, "1|0"}}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.card);
        std::map<QString, QStringList> printedBefore;
        for (const CardRows& rows : c.given)
            printedBefore[QLatin1String(rows.table)] = Section(QString::fromLatin1(rows.table).toInt());

        const int row = Place(QString::fromLatin1(c.card));
        ASSERT_GT(row, 0) << "no slot offers " << c.card;
        const QStringList placeRow = Rows(
            QStringLiteral("SELECT cabinet_no, slot_no FROM \"999\" WHERE card_id = %1").arg(CardId(c.card)));
        ASSERT_EQ(placeRow.size(), 1);
        const std::pair<int, int> place{placeRow[0].section(QLatin1Char('|'), 0, 0).toInt(),
                                        placeRow[0].section(QLatin1Char('|'), 1, 1).toInt()};
        const QStringList ports = Rows(QStringLiteral("SELECT port_no FROM \"9991\" WHERE cabinet = %1 AND slot = %2 "
                                                      "AND device <> 255 ORDER BY port_no")
                                           .arg(place.first)
                                           .arg(place.second));
        const QString portList = ports.join(QLatin1Char(','));

        // The card's rows, set away from their defaults; its ports numbered, so that the
        // print file would list them.
        ASSERT_TRUE(gCustomerDb.BeginTransaction());
        for (int i = 0; i < ports.size(); ++i)
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = ? WHERE port_no = ?"),
                                            {QString::number(7000 + i), ports[i].toInt()}));
        for (const CardRows& rows : c.given) {
            SCOPED_TRACE(rows.table);
            EXPECT_NE(At(rows, place, portList).section(QLatin1Char('|'), 0, 0), QStringLiteral("0")) << "the card gave no row";
            const QString where = rows.perPort ? QStringLiteral("port_no IN (%1)").arg(portList)
                                               : QStringLiteral("cabinet_no = %1 AND slot_no = %2").arg(place.first).arg(place.second);
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE %3")
                                                .arg(QLatin1String(rows.table), QLatin1String(rows.column), where),
                                            {kSet}));
        }
        ASSERT_TRUE(gCustomerDb.Commit());

        ASSERT_EQ(Place(QStringLiteral("None"), row), row);
        for (const CardRows& rows : c.given) {
            SCOPED_TRACE(rows.table);
            EXPECT_TEXT(At(rows, place, portList), QStringLiteral("0|"));
            EXPECT_TEXT(Section(QString::fromLatin1(rows.table).toInt()), printedBefore[QLatin1String(rows.table)]);
        }

        ASSERT_EQ(Place(QString::fromLatin1(c.next), row), row) << c.next << " is not offered where " << c.card << " was";
        const QStringList nextPorts = Rows(QStringLiteral("SELECT port_no FROM \"9991\" WHERE cabinet = %1 AND slot = %2 "
                                                          "AND device <> 255 ORDER BY port_no")
                                               .arg(place.first)
                                               .arg(place.second));
        for (const auto& [rows, has] : c.nextHas) {
            SCOPED_TRACE(rows.table);
            EXPECT_TEXT(At(rows, place, nextPorts.join(QLatin1Char(','))), QString::fromLatin1(has));
        }
        ASSERT_EQ(Place(QStringLiteral("None"), row), row);
    }
}

// A use given to a fixed port in 218 gives the port its device in the numbering plan; the
// DLI8 that lists the fixed ports taken away takes both, so the plan and 218 agree: no use
// is printed, and a DLI8 placed again shows "Not Used" where the plan has no device.
TEST_P(CardRowsKindsTest, TheFixedPortsUseGoesFromThePlanWithTheLastDli8)
{
    const QString devices = QStringLiteral("SELECT (SELECT device FROM \"724\" WHERE port_no = 28) || '|' || "
                                           "(SELECT device FROM \"9991\" WHERE port_no = 28)");
    // Not in the first slot, whose own ports 28-30 are.
    const int row = Place(QStringLiteral("DLI8"), 2, true);
    ASSERT_GT(row, 1);
    {
        frmChild* sheet = OpenMmc(218);
        ASSERT_TRUE(sheet);
        ASSERT_NO_FATAL_FAILURE(TypeInto(*sheet->grdForm, 1, 2, QStringLiteral("Door Phone")));
        sheet->ExcutetbrChildFunction(1);
        ASSERT_FALSE(gSheetModified);
        CloseSheets();
    }
    ASSERT_EQ(Rows(devices), QStringList{"13|13"});
    ASSERT_TRUE(EveryPrintFileSection().contains(QStringLiteral("Door Phone")));

    {
        frmChild* cards = OpenMmc(999);
        ASSERT_TRUE(cards);
        ASSERT_EQ(PlaceIn(*cards, QStringLiteral("None"), row, false), row);
        EXPECT_TEXT(Rows(QStringLiteral("SELECT count(*) FROM \"218\"")), QStringList{"0"});
        EXPECT_TEXT(Rows(devices), QStringList{"255|255"});
        EXPECT_FALSE(EveryPrintFileSection().contains(QStringLiteral("Door Phone")));
        // The card sheet saved again keeps the plan as it is: its port map followed it.
        ASSERT_EQ(PlaceIn(*cards, QStringLiteral("DLI16"), row + 1, false), row + 1);
        EXPECT_TEXT(Rows(devices), QStringList{"255|255"});
        CloseSheets();
    }

    ASSERT_EQ(Place(QStringLiteral("DLI8"), row), row);
    frmChild* sheet = OpenMmc(218);
    ASSERT_TRUE(sheet);
    EXPECT_TEXT(sheet->grdForm->TextMatrix(1, 2), QStringLiteral("Not Used"));
    EXPECT_TEXT(Rows(devices), QStringList{"255|255"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, CardRowsKindsTest, ::testing::Values(30, 34),
                         [](const ::testing::TestParamInfo<int>& info) { return "Kind" + std::to_string(info.param); });

}  // namespace
}  // namespace tlm::test
