// Text that reaches the cell editor without a key of its own (a paste, an input method's
// composed text) keeps the cell's key class and byte limit.

#include "platform/FlexGridView.h"
#include "SheetEditFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace tlm::test {
namespace {

constexpr int kTestMmc = 9993;

class EditorTextRulesTest : public SheetEditFixture {
protected:
    // The line editor of cell (1, 1) of a sheet whose column 1 takes digits (class 2) up to
    // limit bytes.
    QLineEdit* OpenLineEditor(const QString& limit)
    {
        AddRuleRow(QStringLiteral("KeyPressEdit"), kTestMmc, 0, QStringLiteral("02"),
                   {QStringLiteral("0"), limit});
        frmChild* sheet = OpenSheet(kTestMmc, 3, 3);
        m_grid = sheet->grdForm;
        m_grid->Select(1, 1);
        m_grid->SetEditable(FlexGrid::EditKeyboardMouse);
        m_grid->EditCell();
        QApplication::processEvents();
        return sheet->grdFormView->findChild<QLineEdit*>();
    }
    FlexGrid* m_grid = nullptr;
};

TEST_F(EditorTextRulesTest, PasteKeepsTheKeyClassAndTheLimit)
{
    QLineEdit* line = OpenLineEditor(QStringLiteral("4"));
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("1"));
    line->end(false);
    QApplication::clipboard()->setText(QStringLiteral("2a3456"));
    line->paste();
    EXPECT_EQ(line->text(), QStringLiteral("1234"));
    EXPECT_EQ(m_grid->EditText(), QStringLiteral("1234"));
}

TEST_F(EditorTextRulesTest, ComposedTextKeepsTheKeyClassAndTheLimit)
{
    QLineEdit* line = OpenLineEditor(QStringLiteral("3"));
    ASSERT_NE(line, nullptr);
    line->setText(QString());
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("9x8765"));
    QApplication::sendEvent(line, &composed);
    EXPECT_EQ(line->text(), QStringLiteral("987"));
}

}  // namespace
}  // namespace tlm::test
