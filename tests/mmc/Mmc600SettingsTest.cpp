// The settings of the station groups of type 2 (607): the groups come from 601 (6011 on
// kinds 17 and 18), the settings load by the destination's kind, a save replaces the rows
// of the groups listed, and the print file gives each numbered group a block of nine lines
// under the sheet's own captions.

#include "mmc/Range600Fixture.h"

#include "core/mduLogic.h"

#include <QMessageBox>

#include <optional>

namespace tlm::test {
namespace {

class Mmc600SettingsTest : public Range600SheetFixture {
protected:
    void SetUp() override
    {
        // Groups 2 (type 2), 3 (type 1) and 5 (type 2) of tenant 1 on kind 30 (base 672).
        SetUpRange({607}, {"601", "607"},
                   {{674, 102, "674"}, {675, 102, "675"}, {677, 102, "677"}, {3, 1, "203"}, {6, 1, {}, "306"}});
        if (HasFatalFailure())
            return;
        for (const auto& [group, type] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{5, 2}})
            Exec(QStringLiteral("INSERT INTO \"601\" (tenant_no, grp_no, type) VALUES (0, ?, ?)"), {group, type});
    }
};

// An emptied number is stored unset (255) and shows as the sheet shows an unset one: 61 and
// 62 in the two levels, an empty cell elsewhere (no longer the column's default 99 or 10,
// nor 61/62 stored as numbers that would show one higher).
TEST_F(Mmc600SettingsTest, EmptyCellsStoreUnsetAndShowAsUnsetAgain)
{
    gSystemKind = 12;
    gDbVersion = 212;
    gCountryId = 2;
    Exec(QStringLiteral("UPDATE \"724\" SET port_no = port_no - 672 + 182 WHERE device = 102"));
    FlexGrid* grid = Open(607);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), grid->FixedRows() + 2);
    EXPECT_EQ(Cells(*grid, grid->FixedRows(), 0, 1), (QStringList{"2", "674"}));
    for (int c = 2; c <= 22; ++c)
        grid->SetTextMatrix(grid->FixedRows(), c, QString());
    ASSERT_TRUE(Save(607));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"607\" WHERE grp_no = 2")),
              QStringList{"0,2,255,255,255,255,-32768,0,255,255,255,0,0,-32768,0,255,255,0,255,255,255,255,255"});
    Load(607, 0);
    const int r = grid->FixedRows();
    EXPECT_EQ(Cells(*grid, r, 2, 5), (QStringList{"61", "62", "", ""}));
    EXPECT_EQ(Cells(*grid, r, 8, 10), (QStringList{"", "", ""}));
    EXPECT_EQ(Cells(*grid, r, 15, 16), (QStringList{"", ""}));
    EXPECT_EQ(grid->TextMatrix(r, 22), QString());
}

// The destination's kind offers the kinds of the item list. Columns 20 and 22 open for
// editing, and show their default for a group without a record, only where the save
// stores them: 20 from 1.07 on kinds 1-8 and 30-37 and from 2.12 on kinds 9-16; 22 from
// 2.12 on kinds 9-16 outside country 1.
TEST_F(Mmc600SettingsTest, TheKindOffersItsItemsAndTheGatedColumnsOpenOnlyWhereStored)
{
    struct Case {
        int kind;
        int version;
        int country;
        bool opens20;
        bool opens22;
    };
    const Case cases[] = {{30, 208, 2, true, false}, {30, 106, 2, false, false}, {12, 212, 2, true, true},
                          {12, 212, 1, true, false}, {12, 211, 2, false, false}};
    const auto opens = [](FlexGrid& grid, int row, int col) {
        grid.UserMoveTo(row, col);
        grid.UserClick();
        grid.UserDblClick();
        const bool editing = grid.IsEditing();
        if (editing)
            grid.CancelEdit();
        return editing;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.version << " " << c.country);
        gSystemKind = c.kind;
        gDbVersion = c.version;
        gCountryId = c.country;
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        ASSERT_GT(grid->Rows(), r);
        grid->UserMoveTo(r, 6);
        grid->UserClick();
        grid->UserDblClick();
        ASSERT_TRUE(grid->IsEditing());
        QStringList offered = FlexGrid::ComboEntries(grid->ComboList());
        offered.removeAll(QString());
        EXPECT_EQ(offered, (QStringList{"Station", "Station Group", "P Number", "Digits"}));
        grid->CancelEdit();
        EXPECT_EQ(opens(*grid, r, 20), c.opens20);
        EXPECT_EQ(opens(*grid, r, 22), c.opens22);
        EXPECT_EQ(grid->TextMatrix(r, 20), c.opens20 ? QStringLiteral("Off") : QString());
        EXPECT_EQ(grid->TextMatrix(r, 22), c.opens22 ? QStringLiteral("0") : QString());
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

TEST_F(Mmc600SettingsTest, StoredSettingsShowByKindAndAnUnchangedSaveKeepsThem)
{
    struct Case {
        int kind;
        int value;
        QString shown;
    };
    // A P number left unset (-32768) shows an empty cell, as the other kinds' unset values do.
    const Case cases[] = {{6, 8, "P09"}, {6, 9, "P10"}, {6, -32768, ""}, {2, 5, "677"}, {1, 3, "203"}, {1, 6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.value);
        Exec(QStringLiteral("DELETE FROM \"607\""));
        Exec(QStringLiteral("INSERT INTO \"607\" VALUES (0, 2, 255, 255, 4, 10, ?, ?, 1, 2, 3, 255, 2, 6, 0, 8, 30, "
                            "1, 9, 0, 1, 255, 255)"),
             {c.value, c.kind});
        Exec(QStringLiteral("INSERT INTO \"607\" VALUES (1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "
                            "1, 1)"));
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        EXPECT_EQ(Cells(*grid, r, 2, 7).mid(0, 4), (QStringList{"61", "62", "4", "*"}));
        EXPECT_EQ(grid->TextMatrix(r, 7), c.shown);
        EXPECT_EQ(grid->TextMatrix(r, 11), "On");           // unset: item 21
        EXPECT_EQ(grid->TextMatrix(r, 13), GetLangText(10000));  // port 6 has no number in tenant 1
        EXPECT_EQ(grid->TextMatrix(r, 21), "Off");          // unset: item 20
        ASSERT_TRUE(Save(607));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM \"607\" WHERE tenant_no = 0 AND grp_no = 2")).value(0),
                  QStringLiteral("0,2,255,255,4,10,%1,%2,1,2,3,255,2,6,0,8,30,1,9,0,1,255,255").arg(c.value).arg(c.kind));
        EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM \"607\" WHERE tenant_no = 1")), 1);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// Column 7 takes what the installed rules accept, and column 6 follows it: a station's
// number, a group pilot's number (its group stored), a page code; a number the tenant has
// no station for opens the pop-up of the tenant's numbers, the wait codes and the page codes.
TEST_F(Mmc600SettingsTest, DestinationsTypedThroughTheInstalledRulesSetTheirKind)
{
    struct Case {
        QString typed;
        QString shown;
        QString kind;
        QString stored;  // dest_value,dest_type; empty: no record written
    };
    const Case cases[] = {
        {"203", "203", "Station", "3,1"},
        {"677", "677", "Station Group", "5,2"},
        {"p5", "P05", "P Number", "4,6"},
        {"306", "", "", ""},  // tenant 2's number: the pop-up, left without a pick
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Exec(QStringLiteral("DELETE FROM \"607\""));
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        ASSERT_EQ(grid->TextMatrix(r, 0), "2");
        const QStringList offered = TypeLeavingPopup(*grid, r, 7, c.typed);
        EXPECT_EQ(grid->TextMatrix(r, 7), c.shown);
        EXPECT_EQ(grid->TextMatrix(r, 6), c.kind);
        if (c.stored.isEmpty()) {
            EXPECT_TRUE(offered.contains("203") && offered.contains("674") && offered.contains("P12"))
                << qPrintable(offered.join('|'));
            EXPECT_FALSE(offered.contains("306"));
        } else {
            EXPECT_EQ(offered, QStringList{});
        }
        ASSERT_TRUE(Save(607));
        const QStringList rows = QueryRows(QStringLiteral("SELECT dest_value, dest_type FROM \"607\" WHERE grp_no = 2"));
        EXPECT_EQ(rows, c.stored.isEmpty() ? QStringList{} : QStringList{c.stored});
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// Column 13 lists text 10000, text 10001 and the tenant's numbers; the pick is stored as
// none, as port 2000 or as the station's port, and loads back as picked.
TEST_F(Mmc600SettingsTest, TheSecondStationIsPickedFromItsList)
{
    const QString none = GetLangText(10000);
    const QString special = GetLangText(10001);
    struct Case {
        QString picked;
        int stored;
    };
    const Case cases[] = {{special, 2000}, {"203", 3}, {none, -32768}};
    Exec(QStringLiteral("INSERT INTO \"607\" VALUES (0, 2, 1, 1, 4, 10, -32768, 0, 1, 2, 3, 0, 0, 6, 0, 8, 30, "
                        "1, 9, 0, 1, 1, 0)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked.toStdString());
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        grid->UserMoveTo(r, 13);
        grid->UserClick();
        grid->UserDblClick();
        ASSERT_TRUE(grid->IsEditing());
        const QStringList list = grid->ComboList().split('|');
        EXPECT_EQ(list.mid(0, 2), (QStringList{none, special}));
        EXPECT_TRUE(list.contains("203") && !list.contains("306")) << qPrintable(grid->ComboList());
        grid->SetEditText(c.picked);
        grid->CommitEdit();
        ASSERT_TRUE(Save(607));
        EXPECT_EQ(Count(QStringLiteral("SELECT second_port FROM \"607\" WHERE grp_no = 2")), c.stored);
        Load(607, 0);
        EXPECT_EQ(grid->TextMatrix(r, 13), c.picked);
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// A destination of kind 14 is one to four digits; a P number emptied stays unset and every
// later save goes through.
TEST_F(Mmc600SettingsTest, DestinationsAreStoredOnlyAsTheirKindCanHoldThem)
{
    struct Case {
        QString kind;
        QString destination;
        std::optional<QString> stored;  // dest_value,dest_type; nothing: the save is refused
    };
    const Case cases[] = {
        {"Digits", "0712", QStringLiteral("%1,14").arg(TextToPackedDigits("0712"))},
        {"Digits", "7", QStringLiteral("%1,14").arg(TextToPackedDigits("7"))},
        {"Digits", "12345", std::nullopt},
        {"Digits", "12a", std::nullopt},
        {"P Number", "", "-32768,6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        Exec(QStringLiteral("DELETE FROM \"607\""));
        FlexGrid* grid = Open(607);
        ASSERT_TRUE(grid);
        const int r = grid->FixedRows();
        grid->SetTextMatrix(r, 6, c.kind);
        grid->SetTextMatrix(r, 7, c.destination);
        int told = 0;
        gMessageBoxHook = [&told](const MessageBoxRequest&) { ++told; return int(QMessageBox::Ok); };
        const bool saved = Save(607);
        gMessageBoxHook = nullptr;
        EXPECT_EQ(saved, c.stored.has_value());
        const QStringList rows = QueryRows(QStringLiteral("SELECT dest_value, dest_type FROM \"607\" WHERE grp_no = 2"));
        if (!c.stored) {
            EXPECT_GE(told, 1);
            EXPECT_EQ(rows, QStringList{});
        } else {
            EXPECT_EQ(rows, QStringList{*c.stored});
            // Loaded again, the row saves with another cell edited, its destination kept.
            Load(607, 0);
            EXPECT_EQ(grid->TextMatrix(r, 7), c.destination);
            TypeInto(*grid, r, 4, QStringLiteral("5"));
            ASSERT_TRUE(Save(607));
            EXPECT_EQ(QueryRows(QStringLiteral("SELECT value_4, dest_value, dest_type FROM \"607\" WHERE grp_no = 2")),
                      QStringList{"5," + *c.stored});
        }
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
    }
}

// The print file, under the installed captions and item texts: the caption pairs read as
// the sheet's header rows do.
class Mmc600SettingsPrintTest : public Range600PrintFixture {
protected:
    void SetUp() override
    {
        // On kind 30 (group base 672) the pilots of groups 2 and 5 numbered in tenant 1,
        // group 3's in tenant 2 only; kind 17's group 5 (base 32); port 6 numbered in
        // tenant 2 only.
        SetUpRange({"607"}, {{674, 102, "674", "874"}, {677, 102, "677"}, {675, 102, {}, "875"}, {37, 102, "37"},
                             {3, 1, "203"}, {6, 1, " ", "306"}});
    }

    // A 607 row of the tenant and group: every setting unset, then the fields given.
    static void Settings(int tenant, int group, const QList<std::pair<int, QVariant>>& fields = {})
    {
        QVariantList row{tenant, group};
        for (int p = 2; p <= 22; ++p)
            row << (p == 6 || p == 13 ? QVariant(-32768) : QVariant(255));
        for (const auto& [p, value] : fields)
            row[p] = value;
        Insert(gCustomerDb, "607", row);
    }

    static QString Heading(int tenant) { return TenantHeading(tenant) + " "; }
    // Two cells of a line: the first filled to 30, five blanks, the second as it stands.
    static QString Pair(const QString& first, const QString& second) { return "  " + FillTo(first, 30) + Blanks(5) + second; }
    static QString Cell(const QString& captions, const QString& value) { return FillTo(captions, 15) + ": " + value; }
};

TEST_F(Mmc600SettingsPrintTest, EachNumberedGroupPrintsItsBlockOfNineLines)
{
    Settings(0, 2, {{2, 0}, {3, 61}, {5, 10}, {6, 5}, {7, 2}, {8, 250}, {9, QVariant()}, {10, 3}, {11, 1}, {13, 2000},
                    {14, 2}, {15, 8}, {16, 5}, {18, 255}, {19, 7}, {20, 0}, {21, 1}});
    Settings(0, 3);  // its pilot has no number in tenant 1: nothing
    Settings(1, 3);
    const QString off = QStringLiteral("Off");
    const QString on = QStringLiteral("On");
    const QStringList block{
        Heading(1) + "674",
        Pair(Cell("First Level", "1"), FillTo(Cell("Second Level", "62"), 30)),
        Pair(Cell("Count", ""), FillTo(Cell("Dial Key", "10"), 30)),
        Pair(Cell("Destination No.", "677"), Cell("First Value", "250")),
        Pair(Cell("Second Value", ""), FillTo(Cell("Third", "3"), 30)),
        Pair(Cell("Option 1", on), FillTo(Cell("Option 2", off), 30)),
        "  " + Cell("Station", GetLangText(10001)),
        Pair(FillTo(Cell("First Time", "Mode 2"), 23) + "(08:05)", FillTo(FillTo(Cell("Second Time", off), 23) + "(  :07)", 30)),
        Pair(Cell("Option 3", off), FillTo(Cell("Option 4", on), 30)),
    };
    QStringList tenant2{Heading(2) + "875", Pair(Cell("First Level", ""), FillTo(Cell("Second Level", ""), 30))};
    const QStringList body = SectionBody(607);
    EXPECT_TEXT(body.mid(0, 9), block);
    ASSERT_EQ(body.size(), 18);
    EXPECT_TEXT(body.mid(9, 2), tenant2);
    EXPECT_EQ(body.at(1).size(), 67);
    EXPECT_EQ(body.at(15), "  " + Cell("Station", GetLangText(10000)));
}

TEST_F(Mmc600SettingsPrintTest, DestinationsAndTheSecondStationPrintByTheirKind)
{
    struct Case {
        int kind;  // system kind
        QVariant destKind;
        QVariant destValue;
        QVariant secondPort;
        QString destination;
        QString second;
    };
    const QString none = GetLangText(10000);
    const Case cases[] = {
        {30, 6, 0, -32768, "P01", none},
        {30, 6, 8, QVariant(), "P09", none},
        {30, 6, 9, 3, "P10", "203"},
        {30, 6, -32768, 6, none, none},  // a P number left unset; port 6 blank in tenant 1
        {30, 14, TextToPackedDigits("1234"), 2000, "1234", GetLangText(10001)},
        {30, 14, TextToPackedDigits("07"), 9, "07", none},  // port 9 has no row
        {30, 2, 5, 3, "677", "203"},
        {30, 2, 4, 3, none, "203"},  // group 4's pilot has no row
        {17, 2, 5, 3, "37", "203"},  // kind 17's base 32
        {30, 1, 3, 3, "203", "203"},
        {30, 9, 6, 3, none, "203"},  // any other kind is a port
        {30, 0, 3, 3, none, "203"},
        {30, 255, 3, 3, none, "203"},
        {30, QVariant(), 3, 3, none, "203"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.destKind.toString().toStdString() << " "
                                        << c.destValue.toString().toStdString());
        EmptyTables({QStringLiteral("607")});
        gSystemKind = std::uint8_t(c.kind);
        Settings(0, c.kind == 17 ? 5 : 2, {{6, c.destValue}, {7, c.destKind}, {13, c.secondPort}});
        const QStringList body = SectionBody(607);
        ASSERT_EQ(body.size(), 10);
        EXPECT_TEXT(body.at(3), Pair(Cell("Destination No.", c.destination), Cell("First Value", "")));
        EXPECT_TEXT(body.at(6), "  " + Cell("Station", c.second));
    }
}

TEST_F(Mmc600SettingsPrintTest, TenantsWithoutPrintedGroups)
{
    // No rows: the heading and text 2247; rows whose pilots have no number: nothing.
    Settings(0, 3);
    Settings(0, 9);
    EXPECT_TEXT(SectionBody(607), (QStringList{Heading(2) + GetLangText(2247)}));
    // A kind without a group base prints no group.
    gSystemKind = 25;
    Settings(1, 2);
    EXPECT_TEXT(SectionBody(607), QStringList{});
}

}  // namespace
}  // namespace tlm::test
