// File New and File Open: the file dialog, then the passcode dialog for a file that exists
// or the new-database dialog.

#include "app/DatabaseFileDialog.h"

#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "core/AppPaths.h"
#include "core/CustomerFiles.h"
#include "core/MainFrame.h"
#include "core/mduDefine.h"
#include "core/mduLogic.h"

#include <QFileDialog>
#include <QFileInfo>

namespace tlm {

namespace {

constexpr int kTextNewTitle = 2139;     // 2140 for Open
constexpr int kTextCreate = 2142;
constexpr int kTextMissing1 = 2130;
constexpr int kTextMissing2 = 2131;
constexpr int kTextMissingTitle = 2132;
constexpr int kTextReplace = 2110;
constexpr int kTextReplaceTitle = 2111;

QString AskFileName(std::int16_t menuIndex)
{
    if (gFileDialogHook)
        return gFileDialogHook();

    QFileDialog dialog(mdiOmbri::Instance());
    dialog.setWindowTitle(GetLangText(kTextNewTitle + menuIndex));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The open dialog serves New as well: a name that does not exist yet may be typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // New goes on to make the file under the name chosen: its button says so.
    if (menuIndex == 0)
        dialog.setLabelText(QFileDialog::Accept, GetLangText(kTextCreate));
    dialog.setDirectory(DefaultUserFilesDir());
    const QStringList filters = DatabaseFileFilters();
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.at(kDatabaseFilterIndex));
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

// A Yes/No question whose default button is No: a stray Enter must not make or replace a
// file. True for Yes.
bool AskYesDefaultNo(const QString& text, const QString& title, QWidget* parent)
{
    return ShowMessageBox(QMessageBox::Question, text, title, QMessageBox::Yes | QMessageBox::No, parent,
                          QMessageBox::No)
        == QMessageBox::Yes;
}

}  // namespace

void SelectDatabaseFile(std::int16_t menuIndex)
{
    // The folder the file dialog opens in, and below the folder of the chosen file.
    RemoveOwnLeftovers(DefaultUserFilesDir());
    const QString fileName = AskFileName(menuIndex);
    SetMainWindowEnabled(true);
    if (fileName.isEmpty()) {
        gTransferMode = 0;
        return;
    }

    gDbPath = WithDefaultExtension(fileName);
    RemoveOwnLeftovers(QFileInfo(gDbPath).absolutePath());
    const bool exists = QFileInfo(gDbPath).isFile();
    QWidget* parent = mdiOmbri::Instance();

    if (menuIndex == 1) {
        if (exists) {
            ShowPasscodeDialog(parent);
            return;
        }
        const QString question =
            GetLangText(kTextMissing1) + QLatin1Char('\n') + GetLangText(kTextMissing2);
        if (!AskYesDefaultNo(question, GetLangText(kTextMissingTitle), parent))
            return;
    } else if (exists) {
        if (!AskYesDefaultNo(GetLangText(kTextReplace), GetLangText(kTextReplaceTitle), parent))
            return;
    }

    ShowNewDatabaseDialog(parent);
}

}  // namespace tlm
