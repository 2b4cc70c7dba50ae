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
// clicks it, and keeps the texts of the boxes in order.
class YesToEveryBox {
public:
    YesToEveryBox()
    {
        m_saved = gMessageBoxHook;
        gMessageBoxHook = nullptr;  // the real boxes come up
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || m_handled.contains(box))
                return;
            m_handled << box;
            m_texts << box->text();
            QAbstractButton* button = box->button(QMessageBox::Yes);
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
};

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
        {
            SheetCloseWithoutAsking quiet;
            CloseAllSheets();
        }
        if (gOnLine)
            LinkOff();
        m_sim.Stop();
        gWbsType = 0;
    }
}

}  // namespace
}  // namespace tlm::test
