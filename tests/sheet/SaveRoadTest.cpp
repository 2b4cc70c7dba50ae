// Every road that saves the sheet goes the same way: a reset its save asked for (the
// technician confirmed a change the system restarts for) is carried out as the Save button
// carries it out, whether the Save button, a change of page or a change of tenant saved.

#include "sheet/SheetWindowFixture.h"
#include "sheet/mduSheet.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>

#include <functional>

namespace tlm::test {
namespace {

class SaveRoadTest : public SheetWindowFixture {
protected:
    static void Pick(QComboBox* box, const QStringList& entries, int from, int to)
    {
        {
            const QSignalBlocker block(box);
            box->clear();
            box->addItems(entries);
            box->setCurrentIndex(from);
        }
        const QSignalBlocker block(box);
        box->setCurrentIndex(to);
    }
};

TEST_F(SaveRoadTest, ResetAskedForIsCarriedOutOnEveryRoad)
{
    struct Road {
        const char* name;
        std::function<void(frmChild&)> save;
    };
    const Road roads[] = {
        {"the Save button", [](frmChild& sheet) { sheet.ExcutetbrChildFunction(1); }},
        {"a change of page",
         [](frmChild& sheet) {
             Pick(sheet.cboGroup, {QStringLiteral("WLAN"), QStringLiteral("SIP")}, 0, 1);
             sheet.cboGroup_Click();
         }},
        {"a change of tenant",
         [](frmChild& sheet) {
             Pick(sheet.cboTenant, {QStringLiteral("1"), QStringLiteral("2")}, 0, 1);
             sheet.cboTenant_Click();
         }},
    };
    FixtureSheet(8455);
    SetItems({8455});
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        QPointer<frmChild> sheet = Open(8455);
        ASSERT_TRUE(sheet);
        m_saves.clear();
        gSheetModified = true;
        gResetRequired = true;  // as the saver sets it once the technician confirmed
        AnswerBoxes({QMessageBox::Yes});
        road.save(*sheet);
        QCoreApplication::processEvents();
        EXPECT_EQ(m_saves, QVector<int>{8455});
        EXPECT_FALSE(gResetRequired);
        // Off-line the reset opens the sheet afresh, in a window of its own.
        ASSERT_EQ(Sheets().size(), 1);
        EXPECT_NE(Sheets().front(), sheet.data());
        SheetCloseWithoutAsking quiet;
        CloseAllSheets();
        QCoreApplication::processEvents();
    }
}

}  // namespace
}  // namespace tlm::test
