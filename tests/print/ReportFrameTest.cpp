#include "print/ReportFixture.h"
#include "support/FullConfiguration.h"

#include "core/Services.h"
#include "print/frmReport.h"
#include "support/GuiHelpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <functional>

namespace tlm::test {
namespace {

TEST(ReportLineHelpers, PadAndLabelKeepLongTextsWhole)
{
    struct Case {
        QString number;
        QString label;
    };
    const Case cases[] = {
        {QStringLiteral("201"), QStringLiteral("( 201) ")},
        {QStringLiteral("2010"), QStringLiteral("(2010) ")},
        {QStringLiteral("20101"), QStringLiteral("(20101) ")},
        // The stored number counts as it stands, blanks included.
        {QStringLiteral("20 "), QStringLiteral("( 20 ) ")},
        {QString(), QStringLiteral("(    ) ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StationLabel(c.number), c.label) << qPrintable(c.number);

    EXPECT_EQ(PadTo(QStringLiteral("abc"), 5), QStringLiteral("abc  "));
    EXPECT_EQ(PadTo(QStringLiteral("abcdef"), 5), QStringLiteral("abcdef"));
    EXPECT_EQ(TwoDigits(9), QStringLiteral("09"));
    EXPECT_EQ(TwoDigits(10), QStringLiteral("10"));
    EXPECT_EQ(TwoDigits(99), QStringLiteral("99"));
}

TEST(ReportLineHelpers, EntriesPerLineEmitAfterEveryKthAndTheRestAtTheEnd)
{
    PreviewDocument doc;
    doc.StartDoc();
    ReportBuild build(doc, 104);
    for (int i = 1; i <= 7; ++i)
        build.AppendEntry(QString::number(i), 3);
    build.EmitRest();
    build.EmitRest();  // nothing left: no empty line
    doc.EndDoc();
    EXPECT_EQ(doc.Lines(), (QStringList{QStringLiteral("123"), QStringLiteral("456"),
                                        QStringLiteral("7")}));
}

using ReportFrame = ReportFixture;

TEST_F(ReportFrame, HeaderIsGroupAndReportTextAndFooterTheDateWithThePage)
{
    PreviewDocument doc;
    ASSERT_TRUE(BuildReport(doc, 104, 0, 0, QDate(2004, 3, 5)));
    EXPECT_EQ(doc.Header(), Lang(500) + QStringLiteral(" -> ") + Lang(504));
    EXPECT_EQ(doc.Header(), QStringLiteral("Extension Reports -> Extension List"));
    EXPECT_EQ(doc.Footer(), QStringLiteral("05-Mar-04|| Page %d "));

    ASSERT_TRUE(BuildReport(doc, 512, 3, 9, QDate(2004, 12, 25)));
    EXPECT_EQ(doc.Header(), QStringLiteral("Tables -> Holiday Schedule"));
    EXPECT_EQ(doc.Footer(), QStringLiteral("25-Dec-04|| Page %d "));

    // The header follows the menu row, not the MMC it passes.
    gSystemKind = 18;
    BuildReport(doc, 7141, 1, 4, QDate(2004, 3, 5));
    EXPECT_EQ(doc.Header(), QStringLiteral("Trunk Reports -> DID Translation"));
}

TEST_F(ReportFrame, EmptyReportTableGivesTheNoDataLineAlone)
{
    // Every report whose table the frame opens; 100 and 404 answer for both their tables.
    for (const int mmc : {104, 302, 601, 604, 605, 512, 100, 404}) {
        EXPECT_EQ(Report(mmc), QStringList{Lang(2247)}) << mmc;
    }
    EXPECT_EQ(Lang(2247), QStringLiteral("No corresponding data."));
}

TEST_F(ReportFrame, MissingTableFailsAndSaysWhich)
{
    ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("302")));
    PreviewDocument doc;
    QString error;
    EXPECT_FALSE(BuildReport(doc, 302, 2, 5, QDate(2004, 3, 5), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("302"))) << qPrintable(error);
    EXPECT_TRUE(doc.Lines().isEmpty());

    // A table a body opens itself.
    ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("405")));
    EXPECT_FALSE(BuildReport(doc, 404, 1, 3, QDate(2004, 3, 5), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("405"))) << qPrintable(error);

    ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("724")));
    EXPECT_FALSE(BuildReport(doc, 104, 0, 0, QDate(2004, 3, 5), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("724"))) << qPrintable(error);
}

// The numbering plan is kept in memory between reports: a report built after an edit of
// 724, through the program's connection or another one, shows the plan as it is then.
TEST_F(ReportFrame, StationNumbersFollowEditsOf724MadeBetweenReports)
{
    Port(10, QStringLiteral("201"));
    Row(QStringLiteral("104"), {10, QStringLiteral("Desk")});
    EXPECT_EQ(Report(104), QStringList{QStringLiteral("( 201) Desk           ")});

    Database other;
    ASSERT_TRUE(other.Open(gCustomerDb.Path()));
    struct Edit {
        const char* what;
        Database* db;
        QString sql;
        QStringList lines;
    };
    const Edit edits[] = {
        {"number changed", &gCustomerDb, QStringLiteral("UPDATE \"724\" SET tenant1_no = '305' WHERE port_no = 10"),
         {QStringLiteral("( 305) Desk           ")}},
        {"changed by another connection", &other,
         QStringLiteral("UPDATE \"724\" SET tenant1_no = '4077' WHERE port_no = 10"),
         {QStringLiteral("(4077) Desk           ")}},
        // The first row of a port in table order is the one that counts.
        {"a row of the port before it", &gCustomerDb,
         QStringLiteral("INSERT INTO \"724\" (rowid, port_no, device, tenant1_no) VALUES (-5, 10, 1, '20 ')"),
         {QStringLiteral("( 20 ) Desk           ")}},
        {"the port's rows deleted", &gCustomerDb, QStringLiteral("DELETE FROM \"724\" WHERE port_no = 10"), {}},
    };
    for (const Edit& edit : edits) {
        ASSERT_TRUE(edit.db->Execute(edit.sql)) << edit.what << ": " << qPrintable(edit.db->LastError());
        EXPECT_EQ(Report(104), edit.lines) << edit.what;
    }
}

// A body's rows of one tenant come from the report table the frame read, in the rows and the
// order SQLite's "WHERE tenant_no = ? ORDER BY entry_no" gives: numbers compared by value,
// texts and Null never equal to a number, ties in table order.
TEST_F(ReportFrame, TableRowsOfATenantAreThoseOfTheQuery)
{
    // tenant_no, entry_no, month (the row's mark).
    const QVariantList rows[] = {
        {1, 3, 1},   {0, 1, 2},     {1, QVariant(), 3}, {QStringLiteral("1"), 2, 4},
        {1.0, 1, 5}, {1.5, 0, 6},   {QStringLiteral("x"), 0, 7}, {1, QStringLiteral("a"), 8},
        {1, 2.5, 9}, {1, 1, 10},    {QVariant(), 1, 11},         {1, -1, 12},
    };
    for (const QVariantList& row : rows)
        Row(QStringLiteral("512"), row);

    PreviewDocument doc;
    ReportBuild build(doc, 512);
    build.table = gCustomerDb.OpenTable(QStringLiteral("512"));
    ASSERT_TRUE(build.table.IsOpen());
    for (const int tenant : {0, 1, 2}) {
        QVariantList expected;
        Recordset query = gCustomerDb.OpenQuery(
            QStringLiteral("SELECT month FROM \"512\" WHERE tenant_no = ? ORDER BY entry_no"), {tenant});
        for (; !query.Eof(); query.MoveNext())
            expected.append(query.Value(0));
        QVariantList found;
        for (const int row : build.TableRows(QStringLiteral("entry_no"), QStringLiteral("tenant_no"), tenant)) {
            build.table.SetAbsolutePosition(row);
            found.append(build.table.Value(QStringLiteral("month")));
        }
        EXPECT_EQ(found, expected) << "tenant " << tenant;
    }
    EXPECT_FALSE(build.Failed());

    EXPECT_TRUE(build.TableRows(QStringLiteral("entry_no"), QStringLiteral("tenant")).isEmpty());
    EXPECT_TRUE(build.Failed());
    EXPECT_TRUE(build.Error().contains(QStringLiteral("tenant"))) << qPrintable(build.Error());
}

TEST_F(ReportFrame, MmcWithoutBodyFails)
{
    PreviewDocument doc;
    EXPECT_FALSE(BuildReport(doc, 999, 0, 0, QDate(2004, 3, 5)));
}

class ReportWindow : public ReportFixture {
protected:
    void TearDown() override
    {
        if (frmReport* window = frmReport::Existing())
            delete window;
        ReportFixture::TearDown();
    }
};

TEST_F(ReportWindow, OneWindowTheSecondReportReplacesTheFirst)
{
    Port(10, QStringLiteral("201"));
    Row(QStringLiteral("104"), {10, QStringLiteral("Desk")});

    ReportForEachMMC(302, 2, 5);
    QPointer<frmReport> window = frmReport::Existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->vpPrint.Lines(), QStringList{Lang(2247)});
    EXPECT_EQ(window->vpPrint.Header(), QStringLiteral("Group Reports -> Pickup Groups"));

    ReportForEachMMC(104, 0, 0);
    EXPECT_EQ(frmReport::Existing(), window.data());
    EXPECT_EQ(window->vpPrint.Lines(),
              QStringList{QStringLiteral("( 201) Desk           ")});
    EXPECT_EQ(window->vpPrint.Header(), QStringLiteral("Extension Reports -> Extension List"));
    EXPECT_TRUE(Boxes().isEmpty());

    // Cancel closes (unloads) the window; the next report makes a new one.
    window->mnuPrint1_Click(2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(frmReport::Existing(), nullptr);
}

// Escape pressed in the shown window cancels it, as in the sheet's print preview, whether
// the page or the window itself has the keyboard.
TEST_F(ReportWindow, EscapeClosesTheShownWindow)
{
    const std::function<QWidget*(frmReport&)> targets[] = {
        [](frmReport& w) -> QWidget* { return w.preview; },
        [](frmReport& w) -> QWidget* { return &w; },
    };
    for (const auto& target : targets) {
        ReportForEachMMC(104, 0, 0);
        QPointer<frmReport> window = frmReport::Existing();
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->isVisible());
        QApplication::setActiveWindow(window);
        QWidget* keys = target(*window);
        ASSERT_NE(keys, nullptr);
        keys->setFocus();
        QTest::keyClick(keys, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(window);
        EXPECT_EQ(frmReport::Existing(), nullptr);
    }
}

TEST_F(ReportWindow, OpensWideEnoughForItsPageUnderAMenuNamedForItsCommands)
{
    ReportForEachMMC(104, 0, 0);
    QPointer<frmReport> window = frmReport::Existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(PageFitsAcross(*window));
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(bar->actions().isEmpty());
    EXPECT_EQ(bar->actions().first()->text(), QStringLiteral("&Print"));
}

TEST_F(ReportWindow, IndexOutsideTheTableDoesNothing)
{
    ReportForEachMMC(104, 4, 0);
    ReportForEachMMC(104, 0, 14);
    EXPECT_EQ(frmReport::Existing(), nullptr);
}

TEST_F(ReportWindow, DatabaseFailureIsToldAndTheWindowStays)
{
    ASSERT_TRUE(gCustomerDb.DropTable(QStringLiteral("604")));
    ReportForEachMMC(604, 2, 7);
    EXPECT_TRUE(BoxShown(2640));
    ASSERT_NE(frmReport::Existing(), nullptr);
    EXPECT_FALSE(Lang(2640).isEmpty());
}

// Every row of the Report menu on a filled configuration: each report is built from the
// template's own tables without a failure, shows more than the no-data line, and every
// line fits the report page.
TEST_F(ReportFrame, EveryReportOfTheMenuBuildsOnAFilledConfiguration)
{
    gSystemKind = 30;
    gCountryId = 1;
    gDbVersion = 305;
    const QString file = UserDir() + QStringLiteral("/full.tlm");
    QString error;
    gCustomerDb.Close();
    ASSERT_TRUE(FillConfiguration(file, ConfigurationTables([](Database& layout, int mmc) {
                                      return SizeByFirstColumn(layout, mmc, 64, 8, 32);
                                  }),
                                  &error))
        << qPrintable(error);
    ASSERT_TRUE(gCustomerDb.Open(file));
    // The numbering plan of a system holds the pilots of its station groups (group 3 of
    // tenant 1 and group 4 of tenant 2 in the filled 601, pilot base 672).
    Port(675, QStringLiteral("5003"), QStringLiteral("6003"));
    Port(676, QStringLiteral("5004"), QStringLiteral("6004"));

    struct MenuRow {
        int mmc;
        int group;
        int number;
    };
    const MenuRow rows[] = {{104, 0, 0}, {100, 0, 1}, {722, 0, 2}, {404, 1, 3}, {714, 1, 4},
                            {302, 2, 5}, {601, 2, 6}, {604, 2, 7}, {605, 2, 8}, {512, 3, 9},
                            {606, 3, 10}, {707, 3, 11}, {708, 3, 12}, {728, 3, 13}};
    for (const MenuRow& row : rows) {
        SCOPED_TRACE(row.mmc);
        PreviewDocument doc;
        EXPECT_TRUE(BuildReport(doc, row.mmc, row.group, row.number, QDate(2004, 3, 5), &error))
            << qPrintable(error);
        EXPECT_EQ(doc.Header(), Lang(500 + row.group) + QStringLiteral(" -> ") + Lang(504 + row.number));
        EXPECT_FALSE(doc.Lines().isEmpty());
        EXPECT_NE(doc.Lines(), QStringList{Lang(2247)});
        const ReportPageFit fit = WidestOnReportPage(doc.Lines());
        EXPECT_TRUE(fit.Fits()) << fit.widest << " > " << fit.page << ": " << qPrintable(fit.line);
        if (row.mmc == 601) {
            const QString members = QString(7, QLatin1Char(' ')) + PadTo(Lang(8004), 11) + QStringLiteral(": ");
            EXPECT_EQ(doc.Lines().filter(members).size(), 2) << qPrintable(doc.Lines().join(QLatin1Char('\n')));
        }
    }
}

}  // namespace
}  // namespace tlm::test
