// The base-station parameter sheet (8455) on-line against the simulated system: the WLAN
// page shows what the system holds as not set (255) empty, and a change of the base-station
// type that the technician confirms is sent and ends the link, whether the Save button or a
// change of page (answered Yes to saving) stores it.

#include "mmc/OnLineSheetFixture.h"
#include "support/Watchdog.h"

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/FlexGrid.h"
#include "sheet/SheetCells.h"
#include "sheet/frmChild.h"
#include "sheet/mduSheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace tlm::test {
namespace {

// Answers every message box that comes up with Yes (Ok where it has no Yes), as a user
// clicks it, and keeps the texts of the boxes in order. A box whose text is one of
// `answeredNo` is answered No.
class YesToEveryBox {
public:
    explicit YesToEveryBox(const QStringList& answeredNo = {})
    {
        m_saved = gMessageBoxHook;
        gMessageBoxHook = nullptr;  // the real boxes come up
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answeredNo] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_handled.contains(box))
                return;
            m_handled << box;
            m_texts << box->text();
            QAbstractButton* button = box->button(answeredNo.contains(box->text()) ? QMessageBox::No : QMessageBox::Yes);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
        });
        m_timer.start();
    }
    ~YesToEveryBox() { gMessageBoxHook = m_saved; }
    const QStringList& Texts() const { return m_texts; }

private:
    MessageBoxHook m_saved;
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_handled;
    QStringList m_texts;
};

class Mmc8455OnLineTest : public OnLineSheetFixture {
protected:
    // The system's records of the WLAN page with every option after the keys at 255.
    static QStringList NotSetWlanRecords()
    {
        QStringList statements{QStringLiteral("DELETE FROM \"8455\"")};
        for (int wbs : {0, 1}) {
            QStringList values{QStringLiteral("0"), QString::number(wbs)};
            for (int p = 2; p <= 65; ++p)
                values << QStringLiteral("255");
            statements << QStringLiteral("INSERT INTO \"8455\" VALUES (%1)").arg(values.join(QLatin1Char(',')));
        }
        return statements;
    }

    // The system's record (0, 0) holding the base-station type given (255: not set).
    static QStringList SystemType(int type)
    {
        return {QStringLiteral("DELETE FROM \"8455\""),
                QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no, option_56, option_57) VALUES (0, 0, %1, 0)")
                    .arg(type)};
    }

    void EndLink()
    {
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        if (gOnLine)
            LinkOff();
        m_sim.Stop();
        gWbsType = 0;
    }
};

// On-line the sheet shows the base-station type the system holds, whatever the type of the
// file open before the link: in the type row and in the pages of the base stations.
TEST_F(Mmc8455OnLineTest, SheetShowsTheTypeTheSystemHolds)
{
    Watchdog watchdog(std::chrono::seconds(300));
    struct Case {
        int systemType;     // option_56 of the system's record (0, 0); 255 not set
        int typeBeforeLink; // the type of the file open before
        int shownItem;      // 51 Combo, 50 Basic
        const char* page;   // the first base-station page
    };
    const Case cases[] = {
        {1, 0, 51, "COMBO WBS 1"},
        {0, 1, 50, "BASIC WBS 1"},
        {255, 1, 50, "BASIC WBS 1"},  // not set: the link's type (country 1, no mode flag)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemType);
        gWbsType = std::uint8_t(c.typeBeforeLink);
        ASSERT_FALSE(LinkToSystem(SystemType(c.systemType)).isEmpty());
        frmChild* sheet = OpenSheet(8455);
        ASSERT_NE(sheet, nullptr);
        Recordset items = OpenItemRows(8455);
        EXPECT_EQ(sheet->grdForm->TextMatrix(29, 2).toStdString(), GetTextById(items, c.shownItem).toStdString());
        ASSERT_GT(sheet->cboGroup->count(), 2);
        EXPECT_EQ(sheet->cboGroup->itemText(2).trimmed().toStdString(), c.page);
        EndLink();
    }
}

// No to the reset question leaves the system's type as it holds it, on the Save button's
// road and on a change of page's (whose save is sent by the next Save).
TEST_F(Mmc8455OnLineTest, DeclinedTypeChangeLeavesTheSystemsType)
{
    Watchdog watchdog(std::chrono::seconds(300));
    for (const bool pageChange : {false, true}) {
        SCOPED_TRACE(pageChange ? "a change of page" : "the Save button");
        gWbsType = 1;  // a Combo file was open before the link
        const QString file = LinkToSystem(SystemType(255));
        ASSERT_FALSE(file.isEmpty());
        frmChild* sheet = OpenSheet(8455);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->cboGroup->currentIndex(), 0);
        Recordset items = OpenItemRows(8455);
        const QString combo = GetTextById(items, 51);
        const QString shown = sheet->grdForm->TextMatrix(29, 2);
        sheet->grdForm->SetTextMatrix(29, 2, shown == combo ? GetTextById(items, 50) : combo);
        gSheetModified = true;
        const std::uint8_t typeBefore = gWbsType;
        {
            YesToEveryBox answers({GetLangText(28450)});
            if (pageChange) {
                sheet->cboGroup->setFocus();
                QTest::keyClick(sheet->cboGroup, Qt::Key_Down);  // WLAN -> SIP
                ASSERT_TRUE(gOnLine);
                ASSERT_EQ(ActiveSheet(), sheet);
            }
            sheet->ExcutetbrChildFunction(1);
            EXPECT_TRUE(answers.Texts().contains(GetLangText(28450)));
        }
        EXPECT_TRUE(gOnLine);
        EXPECT_FALSE(gResetRequired);
        EXPECT_EQ(gWbsType, typeBefore);
        Database system;
        ASSERT_TRUE(system.Open(file, true));
        EXPECT_EQ(system.Scalar(QStringLiteral("SELECT option_56 FROM \"8455\" WHERE item_no = 0 AND wbs_no = 0")).toInt(), 255)
            << qPrintable(m_sim.Log().right(2000));
        system.Close();
        EndLink();
    }
}

TEST_F(Mmc8455OnLineTest, WlanPageShowsWhatTheSystemHoldsAsNotSetEmpty)
{
    Watchdog watchdog(std::chrono::seconds(300));
    const QString file = LinkToSystem(NotSetWlanRecords());
    ASSERT_FALSE(file.isEmpty());
    frmChild* sheet = OpenSheet(8455);
    ASSERT_NE(sheet, nullptr);
    const FlexGrid& grid = *sheet->grdForm;
    // System and manager names, the three addresses and the two of the second record.
    for (int r : {1, 2, 4, 5, 6, 28, 41, 42})
        EXPECT_EQ(grid.TextMatrix(r, 2).toStdString(), "") << "row " << r << " " << grid.TextMatrix(r, 0).toStdString();
}

TEST_F(Mmc8455OnLineTest, ConfirmedTypeChangeIsSentAndEndsTheLinkOnEitherRoad)
{
    Watchdog watchdog(std::chrono::seconds(300));
    struct Road {
        const char* name;
        bool pageChange;
        QList<int> asked;  // the language texts of the questions, in order
    };
    const Road roads[] = {
        {"the Save button", false, {28450}},
        {"a change of page", true, {2010, 28450}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString file = LinkToSystem({QStringLiteral("DELETE FROM \"8455\""),
                                           QStringLiteral("INSERT INTO \"8455\" (item_no, wbs_no, option_56, option_57) "
                                                          "VALUES (0, 0, 0, 0)")});
        ASSERT_FALSE(file.isEmpty());
        gWbsType = 0;
        frmChild* sheet = OpenSheet(8455);
        ASSERT_NE(sheet, nullptr);
        ASSERT_EQ(sheet->cboGroup->currentIndex(), 0);
        Recordset items = OpenItemRows(8455);
        sheet->grdForm->SetTextMatrix(29, 2, GetTextById(items, 51));
        gSheetModified = true;
        {
            YesToEveryBox answers;
            if (road.pageChange) {
                sheet->cboGroup->setFocus();
                QTest::keyClick(sheet->cboGroup, Qt::Key_Down);  // WLAN -> SIP
            } else {
                sheet->ExcutetbrChildFunction(1);
            }
            QStringList asked;
            for (int text : road.asked)
                asked << GetLangText(text);
            EXPECT_EQ(answers.Texts().join('|').toStdString(), asked.join('|').toStdString());
        }
        EXPECT_FALSE(gOnLine);
        EXPECT_FALSE(gResetRequired);
        Database system;
        ASSERT_TRUE(system.Open(file, true));
        EXPECT_EQ(system.Scalar(QStringLiteral("SELECT option_56 FROM \"8455\" WHERE item_no = 0 AND wbs_no = 0")).toInt(), 1)
            << qPrintable(m_sim.Log().right(2000));
        system.Close();
        EndLink();
    }
}

}  // namespace
}  // namespace tlm::test
