// The item selection of a bulk transfer: the fresh dialog, the groups by user mode, the
// check boxes and "All  Select" on gSelectItems, and the verify choice.

#include "support/AppFixture.h"

#include "core/Services.h"
#include "core/mduStartUp.h"
#include "transfer/TransferList.h"
#include "transfer/frmSelectItem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <vector>

namespace tlm {
namespace {

class SelectItemTest : public test::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gUserMode = SUPER;
        gCountryId = 1;
        gSystemKind = 30;
        gDbVersion = 305;
        gTransferMode = 2;
        gVerifyAfterUpload = true;  // a fresh dialog clears it
    }
    void TearDown() override
    {
        gTransferMode = 0;
        gVerifyAfterUpload = false;
        gSelectItems.clear();
        gTreeItems.clear();
        AppFixture::TearDown();
    }

    // The MMC numbers the grid shows, and whether each is checked.
    static QStringList Shown(const frmSelectItem& dialog)
    {
        QStringList shown;
        for (int r = 0; r < dialog.grdMMC->rowCount(); ++r) {
            const bool checked = dialog.grdMMC->item(r, 3)->checkState() == Qt::Checked;
            shown << dialog.grdMMC->item(r, 1)->text() + (checked ? QString() : QStringLiteral("-"));
        }
        return shown;
    }

    static TreeItem Item(int mmc, int msgId)
    {
        TreeItem item;
        item.mmc_no = static_cast<std::int16_t>(mmc);
        item.msg_id = static_cast<std::uint8_t>(msgId);
        item.mmc_group = 1;
        item.text = QStringLiteral("%1 Item").arg(mmc);
        item.selected = 255;
        return item;
    }
};

TEST_F(SelectItemTest, AFreshDialogHasEverythingChosen)
{
    for (const std::uint8_t mode : {std::uint8_t(1), std::uint8_t(2)}) {
        SCOPED_TRACE(mode);
        gTransferMode = mode;
        frmSelectItem dialog;
        EXPECT_EQ(dialog.windowTitle(), Lang(430));
        EXPECT_EQ(dialog.cmdButton0->text(), Lang(432 + mode));
        EXPECT_EQ(dialog.cmdButton1->text(), Lang(435));
        EXPECT_TRUE(dialog.chkAll->isChecked());
        EXPECT_FALSE(dialog.chkUpload->isChecked());
        EXPECT_EQ(dialog.chkUpload->isEnabled(), mode == 1);
        EXPECT_FALSE(gVerifyAfterUpload);
        EXPECT_TRUE(gDialogOpen[DialogSlot::frmSelectItem]);
        ASSERT_FALSE(gSelectItems.isEmpty());
        for (const TreeItem& item : gSelectItems)
            EXPECT_EQ(item.selected, 255);
        // The first group is shown, every row checked and of that group.
        EXPECT_EQ(dialog.cboKinds->currentText(), QStringLiteral("100"));
        ASSERT_GT(dialog.grdMMC->rowCount(), 0);
        for (const QString& mmc : Shown(dialog)) {
            EXPECT_GE(mmc.toInt(), 100);
            EXPECT_LT(mmc.toInt(), 200);
        }
    }
    EXPECT_FALSE(gDialogOpen[DialogSlot::frmSelectItem]);
}

TEST_F(SelectItemTest, GroupsByUserModeAndFourDigitMmcs)
{
    {
        frmSelectItem dialog;
        EXPECT_EQ(dialog.cboKinds->count(), 9);
        EXPECT_EQ(dialog.cboKinds->itemText(8), QStringLiteral("900"));
    }
    // ADMIN: the tree's own list, groups up to 700 only; a four-digit MMC shows in the
    // group of its first three digits.
    gUserMode = ADMIN;
    gTreeItems = {Item(100, 1), Item(7361, 122), Item(736, 80), Item(810, 90)};
    frmSelectItem dialog;
    EXPECT_EQ(dialog.cboKinds->count(), 7);
    EXPECT_EQ(dialog.cboKinds->itemText(6), QStringLiteral("700"));
    dialog.cboKinds->setCurrentIndex(6);
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("736"), QStringLiteral("736")}));
    EXPECT_EQ(dialog.grdMMC->item(0, 2)->text(), QStringLiteral("7361 Item"));
    EXPECT_EQ(dialog.grdMMC->item(0, 0)->text(), QStringLiteral("1"));
}

TEST_F(SelectItemTest, ChecksAndAllSelectReachTheItems)
{
    gUserMode = ADMIN;
    gTreeItems = {Item(100, 1), Item(101, 2), Item(810, 90)};
    frmSelectItem dialog;
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("100"), QStringLiteral("101")}));

    dialog.grdMMC->item(1, 3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(gSelectItems[1].selected, 0);
    EXPECT_EQ(gSelectItems[0].selected, 255);
    dialog.cboKinds->setCurrentIndex(1);
    dialog.cboKinds->setCurrentIndex(0);
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("100"), QStringLiteral("101-")}));

    // Unticked: every item of every group, also the 800 the ADMIN mode doesn't offer.
    dialog.chkAll->setChecked(false);
    for (const TreeItem& item : gSelectItems)
        EXPECT_EQ(item.selected, 0);
    EXPECT_EQ(Shown(dialog), (QStringList{QStringLiteral("100-"), QStringLiteral("101-")}));
    dialog.chkAll->setChecked(true);
    for (const TreeItem& item : gSelectItems)
        EXPECT_EQ(item.selected, 255);
}

TEST_F(SelectItemTest, VerifyChoiceAndButtons)
{
    gTransferMode = 1;
    frmSelectItem dialog;
    dialog.chkUpload->setChecked(true);
    EXPECT_TRUE(gVerifyAfterUpload);
    dialog.chkUpload->setChecked(false);
    EXPECT_FALSE(gVerifyAfterUpload);

    dialog.cmdButton0->click();
    EXPECT_EQ(dialog.Button(), 0);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    frmSelectItem other;
    other.reject();  // Escape is Cancel
    EXPECT_EQ(other.Button(), 1);
}

// The shown dialog completed by keys alone: the list has the focus, Tab goes on from it to
// Verify, Upload and Cancel (not from cell to cell), and Enter presses Upload unless the
// focus is on Cancel.
TEST_F(SelectItemTest, KeysAloneCompleteTheChoice)
{
    gTransferMode = 1;
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int button;
        bool verify;
    };
    const Case cases[] = {
        {"Enter in the list", {Qt::Key_Return}, 0, false},
        {"Tab, Space ticks Verify, Enter", {Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return}, 0, true},
        {"Tab to Upload, Space", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 0, false},
        {"Tab to Cancel, Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 1, false},
        {"Escape", {Qt::Key_Escape}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmSelectItem dialog;
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), dialog.grdMMC);
        EXPECT_TRUE(dialog.cmdButton0->isDefault());
        for (Qt::Key key : c.keys) {
            ASSERT_TRUE(dialog.isVisible());
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Button(), c.button);
        EXPECT_EQ(gVerifyAfterUpload, c.verify);
        for (const TreeItem& item : gSelectItems)
            EXPECT_EQ(item.selected, 255) << "no item unticked";
    }
}

}  // namespace
}  // namespace tlm
