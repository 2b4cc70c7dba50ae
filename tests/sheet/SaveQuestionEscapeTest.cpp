// "The data has been changed. Do you want to save the changes?" as a technician meets it:
// the real box comes up when a changed sheet window or key-label window is closed. Escape
// typed into it leaves it up and the edits in place; Yes and No stay the answers.

#include "print/frmKeyPrint.h"
#include "sheet/SheetWindowFixture.h"
#include "support/GuiHelpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <functional>
#include <memory>

namespace tlm::test {
namespace {

class SaveQuestionEscapeTest : public SheetWindowFixture {
protected:
    void TearDown() override
    {
        m_watcher.reset();
        SheetWindowFixture::TearDown();
    }

    // What the box showed and whether it was still up after Escape and after a close of its
    // window.
    struct Seen {
        bool up = false;
        QString text;
        bool upAfterEscape = false;
        bool upAfterClose = false;
    };

    // From here on message boxes come up for real. At the first one: Escape is typed where
    // the key lands (the button with the focus), then the close of its window is asked for,
    // then `whileUp` looks at the window behind it, then `answer` is clicked.
    void AnswerNextBox(QMessageBox::StandardButton answer, const std::function<void()>& whileUp)
    {
        gMessageBoxHook = nullptr;
        m_watcher = std::make_unique<ModalWatcher>([this, answer, whileUp](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || m_seen.up)
                return;
            m_seen.up = true;
            m_seen.text = box->text();
            QWidget* target = box->focusWidget() ? box->focusWidget() : box;
            QTest::keyClick(target, Qt::Key_Escape);
            QCoreApplication::processEvents();
            m_seen.upAfterEscape = box->isVisible();
            if (box->isVisible()) {
                box->close();
                QCoreApplication::processEvents();
                m_seen.upAfterClose = box->isVisible();
            }
            if (whileUp)
                whileUp();
            if (box->isVisible())
                box->button(answer)->click();
        });
    }

    // The save question came up, and neither Escape nor a close of its window took it down.
    void ExpectQuestionStayedUp() const
    {
        ASSERT_TRUE(m_seen.up);
        EXPECT_EQ(m_seen.text, Lang(2010));
        EXPECT_TRUE(m_seen.upAfterEscape);
        EXPECT_TRUE(m_seen.upAfterClose);
    }

    std::unique_ptr<ModalWatcher> m_watcher;
    Seen m_seen;
};

TEST_F(SaveQuestionEscapeTest, SheetWindowClosedWithChanges)
{
    FixtureSheet(9801);
    AddKeyRule(9801, QStringLiteral("0111"));
    SetItems({9801});
    QPointer<frmChild> sheet = Open(9801);
    ASSERT_TRUE(sheet);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*sheet->grdForm, 2, 1, QStringLiteral("EDIT")));
    ASSERT_TRUE(gSheetModified);

    bool openBehind = false;
    QString cellBehind;
    AnswerNextBox(QMessageBox::Yes, [&] {
        openBehind = sheet && !sheet->IsUnloaded() && Sheets().contains(sheet.data());
        cellBehind = sheet ? sheet->grdForm->TextMatrix(2, 1) : QString();
    });
    qobject_cast<QMdiSubWindow*>(sheet->parentWidget())->close();
    QCoreApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(ExpectQuestionStayedUp());
    EXPECT_TRUE(openBehind);
    EXPECT_EQ(cellBehind, QStringLiteral("EDIT"));
    // Yes still answers: the changes are saved and the window goes.
    EXPECT_EQ(m_saves, QVector<int>{9801});
    EXPECT_TRUE(Sheets().isEmpty());
}

TEST_F(SaveQuestionEscapeTest, KeyLabelWindowClosedWithChanges)
{
    FixtureSheet(723, 8);
    SetItems({723});
    frmChild* sheet = Open(723);
    ASSERT_TRUE(sheet);
    {
        const QSignalBlocker block(sheet->cboGroup);
        sheet->cboGroup->clear();
        sheet->cboGroup->addItem(QStringLiteral("A"));
        sheet->cboGroup->setCurrentIndex(0);
    }
    QPointer<frmKeyPrint> labels = new frmKeyPrint;
    labels->show();
    FlexGrid& grid = *labels->grdPrint[1];
    grid.Select(3, 1);
    grid.EditCell();
    ASSERT_TRUE(grid.IsEditing());
    grid.SetEditText(QStringLiteral("PARK"));
    grid.CommitEdit();
    ASSERT_TRUE(labels->Modified());

    bool openBehind = false;
    AnswerNextBox(QMessageBox::Yes, [&] { openBehind = labels && labels->isVisible() && labels->Modified(); });
    labels->close();
    QCoreApplication::processEvents();

    ASSERT_NO_FATAL_FAILURE(ExpectQuestionStayedUp());
    EXPECT_TRUE(openBehind);
    // Yes still answers: the label typed is stored.
    EXPECT_EQ(gCustomerDb.Scalar(QStringLiteral("SELECT label_text FROM sys_key WHERE keyset = 0 AND key_no = 2")).toString(),
              QStringLiteral("PARK"));
    delete labels.data();
}

// A question whose safe answer is No (make or replace a file, keep what a cut download
// brought) has No as its default: Escape, the close of its window and Enter all give No.
TEST_F(SaveQuestionEscapeTest, QuestionWithASafeNoTakesEscapeAndEnterAsNo)
{
    gMessageBoxHook = nullptr;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Enter");
        const ModalWatcher watcher([key](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
        });
        EXPECT_EQ(ShowMessageBox(QMessageBox::Question, QStringLiteral("Replace the file?"), QString(),
                                 QMessageBox::Yes | QMessageBox::No, nullptr, QMessageBox::No),
                  QMessageBox::No);
    }
    const ModalWatcher closer([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(ShowMessageBox(QMessageBox::Question, QStringLiteral("Replace the file?"), QString(),
                             QMessageBox::Yes | QMessageBox::No, nullptr, QMessageBox::No),
              QMessageBox::No);
}

}  // namespace
}  // namespace tlm::test
