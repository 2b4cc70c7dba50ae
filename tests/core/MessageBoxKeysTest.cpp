// The program's message box (ShowMessageBox) shown for real: a question answered by Yes or No
// alone takes no Escape and no close of its window, only a button; a box with a Cancel button
// or a single button still takes Escape as that button.

#include "core/mduLogic.h"
#include "support/AppFixture.h"
#include "support/GuiHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

namespace tlm::test {
namespace {

class MessageBoxKeysTest : public AppFixture {};

TEST_F(MessageBoxKeysTest, EscapeAndCloseAnswerOnlyWhereABoxHasAWayOut)
{
    struct Case {
        const char* name;
        QMessageBox::StandardButtons buttons;
        bool staysUp;                           // after Escape and after a close of its window
        QMessageBox::StandardButton answer;     // the answer in the end
    };
    const Case cases[] = {
        {"Yes or No", QMessageBox::Yes | QMessageBox::No, true, QMessageBox::No},
        {"Yes, No or Cancel", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, false, QMessageBox::Cancel},
        {"Ok", QMessageBox::Ok, false, QMessageBox::Ok},
        {"Ok or Cancel", QMessageBox::Ok | QMessageBox::Cancel, false, QMessageBox::Cancel},
    };
    gMessageBoxHook = nullptr;
    for (const Case& c : cases) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (byEscape ? ", Escape" : ", window closed"));
            bool upAfter = false;
            ModalWatcher watcher([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box)
                    return;
                if (byEscape)
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
                else
                    box->close();
                QCoreApplication::processEvents();
                upAfter = box->isVisible();
                // Still up: the button answers.
                if (box->isVisible())
                    box->button(QMessageBox::No)->click();
            });
            const int answer = ShowMessageBox(QMessageBox::Question, QStringLiteral("Save?"), QStringLiteral("Title"),
                                              c.buttons);
            EXPECT_EQ(upAfter, c.staysUp);
            EXPECT_EQ(answer, c.answer);
        }
    }
}

}  // namespace
}  // namespace tlm::test
