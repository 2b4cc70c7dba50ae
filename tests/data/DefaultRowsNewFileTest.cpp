// The default rows of the ports of a file made through File New, and of the ports whose
// device a save of the card sheet changed: one row per port of the rule's devices, and
// nothing for an unchanged save or for a port whose device stayed. With the installed
// rules, the rows of the cards placed and of the file's system kind.

#include "harness/SheetHarness.h"

#include <QDir>
#include <QFile>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace tlm::test {
namespace {

class DefaultRowsNewFileTest : public SheetHarness {
protected:
    void SetUp() override
    {
        SheetHarness::SetUp();
        if (HasFatalFailure())
            return;
        // The rules of this test only, in place of the installed ones.
        const QDir rules(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/defaults")));
        ASSERT_TRUE(QDir().mkpath(rules.path()));
        for (const QString& name : rules.entryList({QStringLiteral("*.rules")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(rules.filePath(name)));
        WriteRules("100 port_no=devices:1 : setting1=7\n");
    }

    void WriteRules(const QByteArray& text)
    {
        QFile file(QDir(InstallPath()).filePath(QStringLiteral("DB_K70P/defaults/a.rules")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    static std::map<qint64, qint64> Devices()
    {
        std::map<qint64, qint64> devices;
        gCustomerDb.ReadRows(QStringLiteral("SELECT port_no, device FROM \"724\" ORDER BY rowid"), {},
                             [&devices](const QueryRow& r) { devices.emplace(r.Integer(0), r.Integer(1)); });
        return devices;
    }

    static std::multiset<qint64> PortsOf100(const char* where = "1")
    {
        std::multiset<qint64> ports;
        gCustomerDb.ReadRows(QStringLiteral("SELECT port_no FROM \"100\" WHERE %1").arg(QLatin1String(where)), {},
                             [&ports](const QueryRow& r) { ports.insert(r.Integer(0)); });
        return ports;
    }
};

TEST_F(DefaultRowsNewFileTest, PortsOfTheFileAndOfANewCardTakeTheirRows)
{
    ASSERT_NO_FATAL_FAILURE(MakeFile({"N30", 30, 305, false, true}));

    // File New and the cards placed through the card sheet: every single-line port has its
    // row, once.
    std::set<qint64> single;
    for (const auto& [port, device] : Devices())
        if (device == 1)
            single.insert(port);
    ASSERT_FALSE(single.empty());
    const std::multiset<qint64> made = PortsOf100();
    for (qint64 port : single)
        EXPECT_EQ(made.count(port), 1u) << "port " << port;

    // An unchanged save of the card sheet adds nothing.
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"100\"")));
    frmChild* sheet = OpenMmc(999);
    ASSERT_TRUE(sheet);
    sheet->ExcutetbrChildFunction(1);
    CloseSheets();
    EXPECT_TRUE(PortsOf100().empty());

    // A single-line card put in a slot of its own: the rows of its ports only.
    const std::map<qint64, qint64> before = Devices();
    sheet = OpenMmc(999);
    ASSERT_TRUE(sheet);
    FlexGrid& grid = *sheet->grdForm;
    bool placed = false;
    for (int row = grid.Rows() - 1; row >= grid.FixedRows() && !placed; --row) {
        const QString now = grid.TextMatrix(row, 1).trimmed();
        if (now == QLatin1String("SLI16"))
            continue;
        grid.UserMoveTo(row, 1);
        grid.UserClick();
        grid.UserDblClick();
        if (!grid.IsEditing())
            continue;
        if (!FlexGrid::ComboEntries(grid.ComboList()).contains(QStringLiteral("SLI16")) || !now.isEmpty()) {
            grid.CancelEdit();
            continue;
        }
        grid.SetEditText(QStringLiteral("SLI16"));
        grid.CommitEdit();
        placed = true;
    }
    ASSERT_TRUE(placed) << "no empty slot takes a single-line card";
    sheet->ExcutetbrChildFunction(1);
    ASSERT_FALSE(gSheetModified) << "the card sheet was not saved";
    CloseSheets();

    std::multiset<qint64> expected;
    for (const auto& [port, device] : Devices()) {
        const auto old = before.find(port);
        if (device == 1 && (old == before.end() || old->second != device))
            expected.insert(port);
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(PortsOf100(), expected);
    EXPECT_EQ(PortsOf100("setting1 = 7"), expected);
}

// A card put in the place of one whose ports take the same devices changes no port: the
// card's own rows come from its place.
TEST_F(DefaultRowsNewFileTest, ACardInThePlaceOfOneOfTheSameDevicesTakesItsRows)
{
    WriteRules("736 cabinet_no,slot_no=cards:5 : value_2=9\n");
    ASSERT_NO_FATAL_FAILURE(MakeFile({"N30", 30, 305, false, true}));
    ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM \"736\"")));

    // TRK8 and RNG8 both take eight trunk ports (device 17).
    const auto swap = [this](const QString& from, const QString& to) {
        frmChild* sheet = OpenMmc(999);
        ASSERT_TRUE(sheet);
        FlexGrid& grid = *sheet->grdForm;
        int row = grid.FixedRows();
        while (row < grid.Rows() && grid.TextMatrix(row, 1).trimmed() != from)
            ++row;
        ASSERT_LT(row, grid.Rows()) << "no " << from.toStdString() << " placed";
        grid.UserMoveTo(row, 1);
        grid.UserClick();
        grid.UserDblClick();
        ASSERT_TRUE(grid.IsEditing());
        ASSERT_TRUE(FlexGrid::ComboEntries(grid.ComboList()).contains(to));
        grid.SetEditText(to);
        grid.CommitEdit();
        sheet->ExcutetbrChildFunction(1);
        ASSERT_FALSE(gSheetModified) << "the card sheet was not saved";
        CloseSheets();
    };
    // Each TRK8 place with the value of its 736 row ("-" without one).
    const auto trunkCards = [] {
        std::vector<std::string> rows;
        gCustomerDb.ReadRows(QStringLiteral("SELECT c.cabinet_no, c.slot_no, t.value_2 FROM \"999\" c LEFT JOIN \"736\" t "
                                            "ON t.cabinet_no = c.cabinet_no AND t.slot_no = c.slot_no WHERE c.card_id = 5"),
                             {}, [&rows](const QueryRow& r) {
                                 rows.push_back(std::to_string(r.Integer(0)) + "|" + std::to_string(r.Integer(1)) + "|" +
                                                (r.Value(2).isNull() ? std::string("-") : std::to_string(r.Integer(2))));
                             });
        return rows;
    };
    const std::vector<std::string> placed = trunkCards();
    ASSERT_EQ(placed.size(), 1u);
    const std::map<qint64, qint64> before = Devices();
    ASSERT_NO_FATAL_FAILURE(swap(QStringLiteral("TRK8"), QStringLiteral("RNG8")));
    EXPECT_TRUE(trunkCards().empty());
    ASSERT_NO_FATAL_FAILURE(swap(QStringLiteral("RNG8"), QStringLiteral("TRK8")));
    EXPECT_EQ(Devices(), before);
    const std::string place = placed.front().substr(0, placed.front().rfind('|'));
    EXPECT_EQ(trunkCards(), std::vector<std::string>({place + "|9"}));
}

// A file of an older data version is made from the older template and converted; its rows
// are added after the conversion, on the tables and columns the converted file has.
TEST_F(DefaultRowsNewFileTest, AConvertedFileTakesTheRowsOfItsOwnLayout)
{
    // Table 824 takes stn_disp from data version 2.09 on.
    WriteRules("100 port_no=devices:1 : setting1=7\n"
               "824 entry_no=200..201 : entry_code=3 stn_disp=1\n");
    ASSERT_NO_FATAL_FAILURE(MakeFile({"N30v208", 30, 208, false, true}));
    ASSERT_FALSE(gCustomerDb.ColumnNames(QStringLiteral("824")).contains(QStringLiteral("stn_disp")));
    QStringList rows;
    gCustomerDb.ReadRows(QStringLiteral("SELECT * FROM \"824\" WHERE entry_no >= 200 ORDER BY rowid"), {},
                         [&rows](const QueryRow& r) {
                             QStringList cells;
                             for (int k = 0; k < r.FieldCount(); ++k)
                                 cells << (r.IsNull(k) ? QStringLiteral("Null") : r.Text(k));
                             rows << cells.join(QLatin1Char('|'));
                         });
    EXPECT_EQ(rows, QStringList({"200||3|255|255", "201||3|255|255"}));
    std::set<qint64> single;
    for (const auto& [port, device] : Devices())
        if (device == 1)
            single.insert(port);
    ASSERT_FALSE(single.empty());
    const std::multiset<qint64> made = PortsOf100("setting1 = 7");
    for (qint64 port : single)
        EXPECT_EQ(made.count(port), 1u) << "port " << port;
}

// With the installed rules: a new file of each kind and template, its cards placed through
// the card sheet, holds the rows of the tables keyed by the cards of a type for exactly
// those cards, the tenant times once a card is placed, and the station groups of its kind.
class DefaultRowsOfKindAndCardsTest : public SheetHarness, public ::testing::WithParamInterface<HarnessFile> {
protected:
    using Places = std::set<std::pair<qint64, qint64>>;

    static Places PlacesOf(const QString& sql)
    {
        Places places;
        gCustomerDb.ReadRows(sql, {}, [&places](const QueryRow& r) { places.insert({r.Integer(0), r.Integer(1)}); });
        return places;
    }
    static std::vector<std::string> Texts(const QString& sql)
    {
        std::vector<std::string> rows;
        gCustomerDb.ReadRows(sql, {}, [&rows](const QueryRow& r) {
            QStringList cells;
            for (int k = 0; k < r.FieldCount(); ++k)
                cells << (r.IsNull(k) ? QStringLiteral("Null") : r.Text(k));
            rows.push_back(cells.join(QLatin1Char('|')).toStdString());
        });
        return rows;
    }
    using Lines = std::vector<std::string>;

    // The ports of the types of the cards of table 999, by the card family of the kind.
    static qint64 PortsOfCardsPlaced(int kind)
    {
        qint64 ports = 0;
        gCustomerDb.ReadRows(QStringLiteral("SELECT card_id FROM \"999\" WHERE card_id <> 255"), {},
                             [&ports, kind](const QueryRow& r) {
                                 ports += gSheetInfoDb
                                              .Scalar(QStringLiteral("SELECT port_count FROM card_define WHERE syskind = ? "
                                                                     "AND card_id = ? LIMIT 1"),
                                                      {CardFamilyOfSystemKind(kind), r.Integer(0)})
                                              .toLongLong();
                             });
        return ports;
    }
};

TEST_P(DefaultRowsOfKindAndCardsTest, TheCardsPlacedAndTheKindGiveTheRows)
{
    const HarnessFile file = GetParam();
    ASSERT_NO_FATAL_FAILURE(MakeFile(file));

    // Each table keyed by cabinet and slot: one row per card of its types, none else.
    const struct {
        const char* table;
        const char* cards;
        const char* values;  // the values of every row
    } perCard[] = {
        {"429", "18, 47, 48, 49, 50, 51", "card_setting"},
        {"431", "48, 49", "card_mode"},
        {"736", "5", "value_2"},
        {"737", "5", "value_2, value_3"},
        {"751", "20, 45", "value_2, value_3"},
    };
    const std::map<QString, QString> valueOf{
        {"429", "0"}, {"431", "0"}, {"736", "255"}, {"737", "0|0"}, {"751", "0|0"}};  // 737: USA shows gains as numbers
    for (const auto& t : perCard) {
        SCOPED_TRACE(t.table);
        const Places cards = PlacesOf(QStringLiteral("SELECT cabinet_no, slot_no FROM \"999\" WHERE card_id IN (%1)")
                                          .arg(QLatin1String(t.cards)));
        EXPECT_EQ(PlacesOf(QStringLiteral("SELECT cabinet_no, slot_no FROM \"%1\"").arg(QLatin1String(t.table))), cards);
        EXPECT_EQ(Texts(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(QLatin1String(t.table))),
                  Lines({std::to_string(cards.size())}));
        for (const std::string& values :
             Texts(QStringLiteral("SELECT %1 FROM \"%2\"").arg(QLatin1String(t.values), QLatin1String(t.table))))
            EXPECT_EQ(values, valueOf.at(QLatin1String(t.table)).toStdString());
    }
    // The harness places a TRK8 (card 5) and a DTI30 (card 18) on every kind.
    EXPECT_FALSE(PlacesOf(QStringLiteral("SELECT cabinet_no, slot_no FROM \"736\"")).empty());
    EXPECT_FALSE(PlacesOf(QStringLiteral("SELECT cabinet_no, slot_no FROM \"429\"")).empty());

    // The ports of the card-5 cards (the positions of their places that have a device), each
    // once, without a number.
    EXPECT_EQ(Texts(QStringLiteral("SELECT port_no, value_1 FROM \"7361\" ORDER BY rowid")),
              Texts(QStringLiteral("SELECT p.port_no, 255 FROM \"9991\" p JOIN \"999\" c ON c.cabinet_no = p.cabinet "
                                   "AND c.slot_no = p.slot WHERE c.card_id = 5 AND p.device <> 255 ORDER BY p.cabinet, p.slot, p.port_no")));

    // Every port of every card placed has its tenant, 1 (stored 0), as the sheet shows it.
    EXPECT_EQ(Texts(QStringLiteral("SELECT count(*), count(DISTINCT cabinet_no || '/' || slot_no || '/' || port_no), "
                                   "max(port_tenant), min(port_tenant) FROM \"803\"")),
              Lines({std::to_string(PortsOfCardsPlaced(file.kind)) + "|" + std::to_string(PortsOfCardsPlaced(file.kind))
                     + "|0|0"}));
    // The three fixed ports have their use, "Not Used", once a DLI8 (card 3) is placed.
    const bool dli8 = !PlacesOf(QStringLiteral("SELECT cabinet_no, slot_no FROM \"999\" WHERE card_id = 3")).empty();
    EXPECT_EQ(dli8, file.otherCards);
    EXPECT_EQ(Texts(QStringLiteral("SELECT * FROM \"218\" ORDER BY rowid")),
              dli8 ? Lines({"28|3", "29|3", "30|3"}) : Lines());

    // A card is placed: both tenants' times, option 0, no time.
    EXPECT_EQ(Texts(QStringLiteral("SELECT * FROM \"219\" ORDER BY rowid")),
              Lines({"0|0|Null|Null|Null|Null|Null|Null|Null|Null", "1|0|Null|Null|Null|Null|Null|Null|Null|Null"}));

    // The station groups of the kind's pilots; the last of the family takes type 4.
    const int groups = file.kind == 30 ? 40 : 80;
    const int last = file.kind == 30 ? 29 : 49;
    EXPECT_EQ(Texts(QStringLiteral("SELECT count(*) FROM \"601\"")), Lines({std::to_string(2 * groups)}));
    EXPECT_EQ(Texts(QStringLiteral("SELECT tenant_no, grp_no FROM \"601\" WHERE type <> 0 ORDER BY rowid")),
              Lines({"0|" + std::to_string(last), "1|" + std::to_string(last)}));
    EXPECT_EQ(Texts(QStringLiteral("SELECT count(DISTINCT grp_no), min(grp_no), max(grp_no) FROM \"601\"")),
              Lines({std::to_string(groups) + "|0|" + std::to_string(groups - 1)}));
}

INSTANTIATE_TEST_SUITE_P(NewFiles, DefaultRowsOfKindAndCardsTest,
                         ::testing::Values(HarnessFile{"N30", 30, 305, false, true}, HarnessFile{"N34", 34, 305, false, true},
                                           HarnessFile{"N30v208", 30, 208, false, true},
                                           HarnessFile{"N34v208", 34, 208, false, true},
                                           HarnessFile{"N30other", 30, 305, false, true, true}),
                         [](const ::testing::TestParamInfo<HarnessFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tlm::test
