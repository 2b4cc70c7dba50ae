// The default rows of the ports of a file made through File New, and of the ports whose
// device a save of the card sheet changed: one row per port of the rule's devices, and
// nothing for an unchanged save or for a port whose device stayed.

#include "harness/SheetHarness.h"

#include <QDir>
#include <QFile>

#include <map>
#include <set>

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

}  // namespace
}  // namespace tlm::test
