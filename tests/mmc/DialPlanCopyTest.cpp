// The port copy of the numbering plan is built again only when what it was built from
// changed. Every opening of the sheet must still show the file as it is now, whatever
// changed it in between, and never an edit that was not saved.

#include "mmc/DialPlanFixture.h"

#include "platform/PreviewDocument.h"
#include "platform/RowWrites.h"
#include "print/ReportFrame.h"
#include "transfer/TableCodec.h"

#include <QDate>

#include <functional>

namespace tlm::test {
namespace {

class DialPlanCopyTest : public DialPlanFixture {
protected:
    // Closes every sheet and opens the numbering plan again: what it shows as the tenant 1
    // number of a port of CABINET-1.
    QString ShownNumber(int port = 0)
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        QCoreApplication::processEvents();
        frmChild* sheet = Open(724);
        if (!sheet)
            return QStringLiteral("<no sheet>");
        const int group = sheet->cboGroup->findText(QStringLiteral("CABINET-1"));
        if (group < 0)
            return QStringLiteral("<no group>");
        sheet->cboGroup->setCurrentIndex(group);
        sheet->cboGroup_Click();
        const FlexGrid& grid = *sheet->grdForm;
        const int row = RowOfPort(grid, port);
        if (row < 0)
            return QStringLiteral("<not listed>");
        EXPECT_EQ(gDialPlanPorts.value(port).tenant1_no, grid.TextMatrix(row, 5));
        return grid.TextMatrix(row, 5);
    }

    // The tenant 1 number the extension list report (104) gives port 0, built after the
    // sheet was opened: "<not listed>" when it lists no number for it.
    static QString ReportedNumber()
    {
        if (gCustomerDb.Scalar(QStringLiteral("SELECT count(*) FROM \"104\" WHERE port_no = 0")).toInt() == 0)
            Run(QStringLiteral("INSERT INTO \"104\" (port_no, stn_text) VALUES (0, 'Desk')"));
        PreviewDocument doc;
        QString error;
        if (!BuildReport(doc, 104, 0, 0, QDate(2004, 3, 5), &error))
            return QStringLiteral("<failed: %1>").arg(error);
        const QStringList lines = doc.Lines();
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1Char('(')) && line.contains(QStringLiteral("Desk")))
                return TrimBlanks(line.mid(1, line.indexOf(QLatin1Char(')')) - 1));
        }
        return QStringLiteral("<not listed>");
    }

    static void Run(const QString& sql, const SqlParams& params = {})
    {
        ASSERT_TRUE(gCustomerDb.Execute(sql, params)) << qPrintable(gCustomerDb.LastError());
    }

    static void SetNumber(const QString& number)
    {
        Run(QStringLiteral("UPDATE \"724\" SET tenant1_no = ? WHERE port_no = 0"), {number});
    }
};

TEST_F(DialPlanCopyTest, EveryOpeningShowsTheFileAsItIsNow)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QVariant());
    AddPlanRow(1, 1, QStringLiteral("202"), QVariant());
    ASSERT_EQ(ShownNumber(), QStringLiteral("201"));

    // Each step changes the file (or only the copy) and tells what the next opening shows.
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* shown;
    };
    const Step steps[] = {
        {"nothing changed", [] {}, "201"},
        {"an edit of the copy that was not saved",
         [] { gDialPlanPorts[0].tenant1_no = QStringLiteral("299"); }, "201"},
        {"a row written through the file's connection", [] { SetNumber(QStringLiteral("210")); }, "210"},
        {"the same number written again", [] { SetNumber(QStringLiteral("210")); }, "210"},
        {"a row written, shown, and rolled back",
         [this] {
             ASSERT_TRUE(gCustomerDb.BeginTransaction());
             SetNumber(QStringLiteral("298"));
             EXPECT_EQ(ShownNumber(), QStringLiteral("298"));
             ASSERT_TRUE(gCustomerDb.Rollback());
         },
         "210"},
        {"a row written, shown, and rolled back to a savepoint",
         [this] {
             ASSERT_TRUE(gCustomerDb.BeginTransaction());
             Run(QStringLiteral("SAVEPOINT plan"));
             SetNumber(QStringLiteral("297"));
             EXPECT_EQ(ShownNumber(), QStringLiteral("297"));
             Run(QStringLiteral("ROLLBACK TO SAVEPOINT plan"));
             Run(QStringLiteral("RELEASE SAVEPOINT plan"));
             ASSERT_TRUE(gCustomerDb.Commit());
         },
         "210"},
        {"a commit of another connection to the file",
         [] {
             Database other;
             ASSERT_TRUE(other.Open(gCustomerDb.Path()));
             ASSERT_TRUE(other.Execute(QStringLiteral("UPDATE \"724\" SET tenant1_no = '220' WHERE port_no = 0")));
         },
         "220"},
        {"the sheet's own save",
         [] {
             frmChild* sheet = ActiveSheet();
             ASSERT_NE(sheet, nullptr);
             gDialPlanPorts[0].tenant1_no = QStringLiteral("230");
             sheet->ExcutetbrChildFunction(1);
         },
         "230"},
        {"table 724 replaced by the records of a download",
         [] {
             const QByteArray image = QByteArray::fromHex("0000") + "240 " + "    " + QByteArray::fromHex("0001")
                                      + "241 " + "    ";
             ASSERT_TRUE(DecodeTableImage(gCustomerDb, 118, image));
         },
         "240"},
        {"table 724 dropped and made again, empty",
         [] {
             const QString schema = gCustomerDb
                                         .Scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '724'"))
                                         .toString();
             ASSERT_FALSE(schema.isEmpty());
             ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("724")));
             Run(schema);
         },
         "<not listed>"},
        {"another file opened",
         [this] {
             ASSERT_TRUE(CopyTemplateDatabase(QDir(UserDir()).filePath(QStringLiteral("other.tlm")), true));
             AddPlanRow(0, 1, QStringLiteral("250"), QVariant());
         },
         "250"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(ShownNumber(), QString::fromLatin1(step.shown));
        // The next report reads the plan as the sheet shows it (an unsaved edit of the copy
        // is no part of the file).
        EXPECT_EQ(ReportedNumber(), QString::fromLatin1(step.shown));
    }
}

// The copy taken after rows of table 724 were written through the file's connection is laid
// from the rows written over the copy before; it must be the copy a build from scratch makes,
// whatever the rows written did (several rows of a port: the last in table order holds).
TEST_F(DialPlanCopyTest, CopyAfterRowsWrittenIsTheCopyBuiltAnew)
{
    const auto add = [](qint64 rowid, const QVariant& port, const QString& t1) {
        Run(QStringLiteral("INSERT INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (?, ?, 1, ?)"),
            {rowid, port, t1});
    };
    add(10, 0, QStringLiteral("200"));
    add(20, 1, QStringLiteral("201"));
    add(30, 2, QStringLiteral("202"));
    add(40, 2, QStringLiteral("212"));  // the later row of port 2 holds
    add(50, 3, QStringLiteral("203"));
    add(60, 14, QStringLiteral("214"));
    add(70, QVariant(), QStringLiteral("299"));
    (void)TakeDialPlanCopy();

    struct Write {
        const char* what;
        QString sql;
    };
    const Write writes[] = {
        {"a number changed", QStringLiteral("UPDATE \"724\" SET tenant1_no = ' 300 ' WHERE rowid = 10")},
        {"a row written as it was", QStringLiteral("UPDATE \"724\" SET port_no = port_no WHERE rowid = 20")},
        {"the device changed", QStringLiteral("UPDATE \"724\" SET device = 300 WHERE rowid = 20")},
        {"the number of a row that does not hold", QStringLiteral("UPDATE \"724\" SET tenant1_no = '999' WHERE rowid = 30")},
        {"the row that holds moved to another port", QStringLiteral("UPDATE \"724\" SET port_no = 4 WHERE rowid = 40")},
        {"a row added after the one that holds", QStringLiteral("INSERT INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (80, 4, 2, '304')")},
        {"a row added before the one that holds", QStringLiteral("INSERT INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (5, 4, 2, '305')")},
        {"the row that holds deleted", QStringLiteral("DELETE FROM \"724\" WHERE rowid = 80")},
        {"a port's only row deleted", QStringLiteral("DELETE FROM \"724\" WHERE rowid = 60")},
        {"a port's only row given no port", QStringLiteral("UPDATE \"724\" SET port_no = NULL WHERE rowid = 50")},
        {"a row given a port beyond the highest", QStringLiteral("UPDATE \"724\" SET port_no = 5000 WHERE rowid = 20")},
        {"a row with no port given one", QStringLiteral("UPDATE \"724\" SET port_no = 15 WHERE rowid = 70")},
        {"a negative rowid", QStringLiteral("INSERT INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (-7, 16, 1, '316')")},
        {"rows of several ports at once", QStringLiteral("UPDATE \"724\" SET tenant2_no = tenant1_no || '9'")},
        {"a row given another rowid", QStringLiteral("UPDATE \"724\" SET rowid = 90 WHERE rowid = 10")},
        {"a row replaced by its rowid", QStringLiteral("INSERT OR REPLACE INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (90, 0, 1, '400')")},
        {"a device stored as a text", QStringLiteral("UPDATE \"724\" SET device = 'x' WHERE rowid = 90")},
        {"the text made a number again", QStringLiteral("UPDATE \"724\" SET device = 1 WHERE rowid = 90")},
        {"a number stored as a number", QStringLiteral("UPDATE \"724\" SET tenant1_no = CAST(410 AS INTEGER), device = 2.0 WHERE rowid = 90")},
        {"more rows than are followed", QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99) "
                                                       "INSERT INTO \"724\" (port_no, device, tenant1_no) SELECT 742 + i % 4, 104, i FROM n")},
        {"a number after many rows", QStringLiteral("UPDATE \"724\" SET tenant1_no = '500' WHERE rowid = 90")},
    };
    const auto expectSame = [](const char* what) {
        (void)TakeDialPlanCopy();
        const QVector<DialPlanPort> anew = BuildDialPlan().ports;
        ASSERT_EQ(gDialPlanPorts.size(), anew.size()) << what;
        for (int p = 0; p < anew.size(); ++p) {
            const DialPlanPort& copy = gDialPlanPorts.at(p);
            const DialPlanPort& built = anew.at(p);
            EXPECT_TRUE(copy.device == built.device && copy.tenant1_no == built.tenant1_no
                        && copy.tenant2_no == built.tenant2_no && copy.in_group == built.in_group)
                << what << ": port " << p << " copy " << int(copy.device) << " " << qPrintable(copy.tenant1_no) << "/"
                << qPrintable(copy.tenant2_no) << " " << copy.in_group << ", built " << int(built.device) << " "
                << qPrintable(built.tenant1_no) << "/" << qPrintable(built.tenant2_no) << " " << built.in_group;
        }
    };
    for (const Write& write : writes) {
        Run(write.sql);
        expectSame(write.what);
    }
    // Two writes between copies, and the table emptied at once (the update hook is not told).
    Run(QStringLiteral("UPDATE \"724\" SET tenant1_no = '600' WHERE rowid = 90"));
    Run(QStringLiteral("DELETE FROM \"724\" WHERE rowid = 30"));
    expectSame("two writes");
    ASSERT_TRUE(gCustomerDb.DeleteAllRowsAtOnce(QStringLiteral("724")));
    expectSame("the table emptied at once");
    add(1, 0, QStringLiteral("700"));
    expectSame("a row after the table was emptied");
}

// The rows written in a table are told by rowid in the order written, from a count of
// writes on; what the update hook does not tell makes them unknown until kept again.
TEST_F(DialPlanCopyTest, RowWritesAreToldFromACountOn)
{
    const QString table = QStringLiteral("724");
    QVector<RowWrite> writes;
    EXPECT_FALSE(RowWritesSince(gCustomerDb, table, gCustomerDb.TableWrites(table), &writes));  // not kept
    KeepRowWrites(gCustomerDb, table);
    const quint64 start = gCustomerDb.TableWrites(table);
    ASSERT_TRUE(RowWritesSince(gCustomerDb, table, start, &writes));
    EXPECT_TRUE(writes.isEmpty());
    Run(QStringLiteral("INSERT INTO \"724\" (rowid, port_no) VALUES (3, 0), (4, 1)"));
    Run(QStringLiteral("UPDATE \"724\" SET device = 2 WHERE rowid = 4"));
    Run(QStringLiteral("DELETE FROM \"724\" WHERE rowid = 3"));
    Run(QStringLiteral("UPDATE \"104\" SET port_no = port_no"));  // another table
    ASSERT_TRUE(RowWritesSince(gCustomerDb, table, start, &writes));
    const auto told = [&writes] {
        QStringList list;
        for (const RowWrite& write : writes)
            list << QStringLiteral("%1%2").arg(QLatin1Char("IUD"[int(write.kind)])).arg(write.rowid);
        return list.join(QLatin1Char(' '));
    };
    EXPECT_EQ(told(), QStringLiteral("I3 I4 U4 D3"));
    ASSERT_TRUE(RowWritesSince(gCustomerDb, table, start + 2, &writes));
    EXPECT_EQ(told(), QStringLiteral("U4 D3"));
    EXPECT_FALSE(RowWritesSince(gCustomerDb, table, start + 5, &writes));  // beyond the count
    EXPECT_FALSE(RowWritesSince(gCustomerDb, QStringLiteral("104"), 0, &writes));  // not kept

    // Emptied at once: counted, not told.
    ASSERT_TRUE(gCustomerDb.DeleteAllRowsAtOnce(table));
    EXPECT_FALSE(RowWritesSince(gCustomerDb, table, start, &writes));
    const quint64 after = gCustomerDb.TableWrites(table);
    Run(QStringLiteral("INSERT INTO \"724\" (rowid, port_no) VALUES (8, 0)"));
    ASSERT_TRUE(RowWritesSince(gCustomerDb, table, after, &writes));
    EXPECT_EQ(told(), QStringLiteral("I8"));
    EXPECT_FALSE(RowWritesSince(gCustomerDb, table, start, &writes));

    // The last writes are kept, not every one.
    for (int i = 0; i < 600; ++i)
        Run(QStringLiteral("UPDATE \"724\" SET device = ? WHERE rowid = 8"), {i});
    EXPECT_FALSE(RowWritesSince(gCustomerDb, table, after, &writes));
    ASSERT_TRUE(RowWritesSince(gCustomerDb, table, gCustomerDb.TableWrites(table) - 1, &writes));
    EXPECT_EQ(told(), QStringLiteral("U8"));
}

TEST_F(DialPlanCopyTest, OpeningFollowsTheReferenceRowsAndTheOpenData)
{
    AddPlanRow(0, 1, QStringLiteral("201"), QVariant());
    ASSERT_EQ(ShownNumber(), QStringLiteral("201"));

    // A group renamed in the reference database.
    Exec(QStringLiteral("UPDATE port_info SET system = 'CABINET-ONE' WHERE syskind = 7 AND cabinet = 200"));
    EXPECT_EQ(ShownNumber(), QStringLiteral("<no group>"));
    frmChild* sheet = ActiveSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cboGroup->itemText(0), QStringLiteral("CABINET-ONE"));
    Exec(QStringLiteral("UPDATE port_info SET system = 'CABINET-1' WHERE syskind = 7 AND cabinet = 200"));
    EXPECT_EQ(ShownNumber(), QStringLiteral("201"));

    // A version the group does not apply to: the group is not offered.
    Exec(QStringLiteral("UPDATE port_info SET \"Version\" = '0000000304' WHERE syskind = 7 AND cabinet = 200"));
    gDbVersion = 304;
    EXPECT_EQ(ShownNumber(), QStringLiteral("201"));
    gDbVersion = 305;
    EXPECT_EQ(ShownNumber(), QStringLiteral("<no group>"));
}

}  // namespace
}  // namespace tlm::test
