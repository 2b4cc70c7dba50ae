// The off-line road through the real main window: File New makes a customer file through
// the new-database dialog and opens it with its tree; File Close closes it; File Open
// opens it again behind its passcode.

#include "app/DatabaseFileDialog.h"
#include "app/MmcTree.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/CustomerFiles.h"
#include "core/DbInfo.h"
#include "core/mduDefine.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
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
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(gMainState, 2);
        EXPECT_EQ(gSystemKind, c.kind);
        EXPECT_EQ(gDbVersion, 305);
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
        EXPECT_EQ(gDbVersion, 305);
        EXPECT_FALSE(gTreeItems.isEmpty());
        EXPECT_GT(TreeLeafCount(main->TreeView()), 0);
        ASSERT_TRUE(gCustomerDb.IsOpen());

        main->FileMenuClick(2);
        delete main;
    }
}

}  // namespace
}  // namespace tlm::test
