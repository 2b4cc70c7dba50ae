// The off-line road through the real main window: File New makes a customer file through
// the new-database dialog and opens it with its tree; File Close closes it; File Open
// opens it again behind its passcode.

#include "core/MainFrame.h"
#include "app/DatabaseFileDialog.h"
#include "app/MmcTree.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/frmUpgrade.h"
#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/mduDefine.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

namespace tlm::test {
namespace {

class OffLineRoadTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        m_path = QDir(UserDir()).filePath(QStringLiteral("customer.tlm"));
        gFileDialogHook = [this] { return m_path; };
    }

    void TearDown() override
    {
        gFileDialogHook = nullptr;
        AppFixture::TearDown();
    }

    // Runs fn on the modal dialog of type T as soon as it is shown; records whether it was.
    template <typename T>
    void OnModal(std::function<void(T*)> fn)
    {
        m_modalSeen = false;
        QTimer::singleShot(0, [this, fn] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            m_modalSeen = true;
            fn(dialog);
        });
    }

    static int TreeLeafCount(const QTreeWidget* tree)
    {
        int count = 0;
        std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* node) {
            if (node->childCount() == 0)
                ++count;
            for (int i = 0; i < node->childCount(); ++i)
                walk(node->child(i));
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i));
        return count;
    }

    QString m_path;
    bool m_modalSeen = false;
};

TEST_F(OffLineRoadTest, NewCloseAndOpenAgainBehindThePasscode)
{
    struct Case {
        QString country;
        int model;
        int kind;
        int mohPort;
        int firstReserved;
    };
    const Case cases[] = {{"USA", 0, 30, 200, 742}, {"Sweden", 1, 34, 600, 1622}};
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.country));
        auto* main = new mdiOmbri;
        main->show();
        EXPECT_EQ(gMainState, 1);

        // File New: the dialog filled in and confirmed; the latest version (Yes).
        OnModal<frmNewPW>([&](frmNewPW* dialog) {
            dialog->cboCountry->setCurrentIndex(dialog->cboCountry->findText(c.country));
            dialog->cboSystem->setCurrentIndex(c.model);
            dialog->txtPassword->setText(QStringLiteral("4321"));
            dialog->txtConfirm->setText(QStringLiteral("4321"));
            dialog->cmdOk_Click();
        });
        main->FileMenuClick(0);
        ASSERT_TRUE(m_modalSeen);
        EXPECT_TRUE(MainWindowEnabled());
        EXPECT_EQ(gMainState, 2);
        EXPECT_EQ(gSystemKind, c.kind);
        EXPECT_EQ(gDbVersion, 306);   // the latest version_info lists
        EXPECT_FALSE(gTreeItems.isEmpty());
        ASSERT_NE(main->TreeView(), nullptr);
        EXPECT_GT(TreeLeafCount(main->TreeView()), 0);
        ASSERT_TRUE(gCustomerDb.IsOpen());
        const std::uint8_t countryId = gCountryId;

        // What the file holds.
        {
            Database file;
            ASSERT_TRUE(file.Open(m_path, true));
            Recordset header = file.OpenTable(QStringLiteral("db_info"));
            ASSERT_FALSE(header.IsEmpty());
            header.MoveFirst();
            EXPECT_EQ(header.Int(QStringLiteral("system_id")), c.kind);
            EXPECT_EQ(header.Int(QStringLiteral("country_id")), countryId);
            EXPECT_EQ(header.Text(QStringLiteral("country")), c.country);
            EXPECT_NE(header.Text(QStringLiteral("passcode")), QStringLiteral("4321"));
            EXPECT_TRUE(VerifyPasscode(header.Text(QStringLiteral("passcode")),
                                       QStringLiteral("4321")));
            std::map<int, int> plan;
            Recordset rows = file.OpenQuery(QStringLiteral("SELECT * FROM \"724\""));
            for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext())
                plan[int(rows.Int(0))] = int(rows.Int(1));
            EXPECT_EQ(plan[c.mohPort], 107);
            EXPECT_EQ(plan[c.mohPort + 1], 108);
            EXPECT_EQ(plan[c.firstReserved], 104);
            EXPECT_EQ(plan[0], 255);
        }

        // File Close.
        main->FileMenuClick(2);
        EXPECT_EQ(gMainState, 3);
        EXPECT_FALSE(gCustomerDb.IsOpen());

        // File Open: a wrong passcode is refused and cleared, the right one opens.
        gSystemKind = 0;
        gCountryId = 0;
        bool refusedAndCleared = false;
        OnModal<frmPW>([&](frmPW* dialog) {
            dialog->txtPassword->setText(QStringLiteral("1234"));
            dialog->cmdOk_Click();
            refusedAndCleared = dialog->isVisible() && dialog->txtPassword->text().isEmpty();
            dialog->txtPassword->setText(QStringLiteral("4321"));
            dialog->cmdOk_Click();
        });
        main->FileMenuClick(1);
        ASSERT_TRUE(m_modalSeen);
        EXPECT_TRUE(refusedAndCleared);
        EXPECT_TRUE(BoxShown(2226));
        EXPECT_EQ(gMainState, 2);
        EXPECT_EQ(gSystemKind, c.kind);
        EXPECT_EQ(gCountryId, countryId);
        EXPECT_EQ(gDbVersion, 306);
        EXPECT_FALSE(gTreeItems.isEmpty());
        EXPECT_GT(TreeLeafCount(main->TreeView()), 0);
        ASSERT_TRUE(gCustomerDb.IsOpen());

        main->FileMenuClick(2);
        delete main;
    }
}

// The versions the program names and makes agree: the latest of version_info (3.06) in
// the File New question and as its Yes; a row clicked in the version table is the
// version a new file gets and an old file is converted to; the status bar shows the
// version of the open file, however long its path.
class VersionRoadTest : public OffLineRoadTest {
protected:
    void SetUp() override
    {
        OffLineRoadTest::SetUp();
        // A path far wider than the status bar.
        const QString folder = QStringLiteral("customers of the northern region/site surveys of this year");
        ASSERT_TRUE(QDir(UserDir()).mkpath(folder));
        m_path = QDir(UserDir()).filePath(folder + QStringLiteral("/main office switchboard.tlm"));
    }

    // File New, the dialog filled in; version: the row of that code clicked in the version
    // table (No to the question), or 0 for Yes.
    void NewFile(mdiOmbri& main, int version)
    {
        OnModal<frmNewPW>([this, version](frmNewPW* dialog) {
            dialog->txtPassword->setText(QStringLiteral("4321"));
            dialog->txtConfirm->setText(QStringLiteral("4321"));
            if (version != 0)
                PickInVersionTable(version);
            AnswerBoxes({version == 0 ? QMessageBox::Yes : QMessageBox::No});
            dialog->cmdOk_Click();
        });
        main.FileMenuClick(0);
    }

    // The next version choice: the row of the version clicked, then OK.
    void PickInVersionTable(int version)
    {
        QTimer::singleShot(0, [this, version] {
            auto* dialog = qobject_cast<frmUpgrade*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            m_upgradeSeen = true;
            QTableWidget* table = dialog->grdVersion;
            for (int r = 0; r < table->rowCount(); ++r) {
                if (table->item(r, 1)->text() == QString::number(version)) {
                    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                                      table->visualItemRect(table->item(r, 2)).center());
                    break;
                }
            }
            QTest::mouseClick(dialog->cmdButtons[0], Qt::LeftButton);
        });
    }

    int FileVersion() const
    {
        Database file;
        if (!file.Open(m_path, true))
            return -1;
        return 100 * file.Scalar(QStringLiteral("SELECT major FROM db_info")).toInt() +
               file.Scalar(QStringLiteral("SELECT minor FROM db_info")).toInt();
    }

    bool m_upgradeSeen = false;
};

TEST_F(VersionRoadTest, FileNewNamesTheLatestVersionAndMakesIt)
{
    mdiOmbri main;
    main.show();
    NewFile(main, 0);
    ASSERT_TRUE(m_modalSeen);
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes().first().text.contains(QStringLiteral("(V3.06)"))) << qPrintable(Boxes().first().text);
    EXPECT_EQ(FileVersion(), 306);
    EXPECT_EQ(gDbVersion, 306);
    EXPECT_TRUE(main.StatusPanelShown(2).endsWith(QStringLiteral(" (V3.06)"))) << qPrintable(main.StatusPanelShown(2));
    main.FileMenuClick(2);
}

TEST_F(VersionRoadTest, ARowClickedInTheVersionTableIsTheVersionMadeOrConvertedTo)
{
    mdiOmbri main;
    main.show();
    NewFile(main, 301);
    ASSERT_TRUE(m_upgradeSeen);
    EXPECT_EQ(FileVersion(), 301);
    EXPECT_TRUE(main.StatusPanelShown(2).endsWith(QStringLiteral(" (V3.01)"))) << qPrintable(main.StatusPanelShown(2));
    main.FileMenuClick(2);

    // Opened again, the old file is converted to the version clicked.
    m_upgradeSeen = false;
    OnModal<frmPW>([this](frmPW* dialog) {
        dialog->txtPassword->setText(QStringLiteral("4321"));
        AnswerBoxes({QMessageBox::Yes});   // convert
        PickInVersionTable(303);
        dialog->cmdOk_Click();
    });
    main.FileMenuClick(1);
    ASSERT_TRUE(m_upgradeSeen);
    EXPECT_EQ(FileVersion(), 303);
    EXPECT_EQ(gDbVersion, 303);
    EXPECT_TRUE(main.StatusPanelShown(2).endsWith(QStringLiteral(" (V3.03)"))) << qPrintable(main.StatusPanelShown(2));
    main.FileMenuClick(2);
}

}  // namespace
}  // namespace tlm::test
