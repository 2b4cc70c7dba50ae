#include "app/CustomerFiles.h"

#include "app/AppPaths.h"
#include "app/frmNewPW.h"
#include "app/frmPW.h"
#include "app/mdiOmbri.h"
#include "app/mduDefine.h"
#include "app/mduLogic.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace tlm {

namespace {

constexpr int kTextNewTitle = 2139;     // 2140 for Open
constexpr int kTextAllFiles = 2141;
constexpr int kTextDatabaseFiles = 2143;
constexpr int kTextMissing1 = 2130;
constexpr int kTextMissing2 = 2131;
constexpr int kTextMissingTitle = 2132;
constexpr int kTextReplace = 2110;
constexpr int kTextReplaceTitle = 2111;
constexpr int kTextTemplateFailed = 2410;
constexpr int kTextFileTitle = 2411;

QString AskFileName(std::int16_t menuIndex)
{
    if (gFileDialogHook)
        return gFileDialogHook();

    QWidget* parent = mdiOmbri::Instance();
    QFileDialog dialog(parent);
    dialog.setWindowTitle(GetLangText(kTextNewTitle + menuIndex));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The open dialog serves New as well: a name that does not exist yet may be typed.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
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
    if (gMessageBoxHook)
        return ShowMessageBox(QMessageBox::Question, text, title,
                              QMessageBox::Yes | QMessageBox::No, parent) == QMessageBox::Yes;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void EnableMainWindow()
{
    if (mdiOmbri* main = mdiOmbri::Instance())
        main->setEnabled(true);
}

}  // namespace

QString TemplatePath(bool current)
{
    return QDir(InstalledDataDir())
        .filePath(current ? QStringLiteral("TLMK70P.mdb") : QStringLiteral("TLMK70P_org.mdb"));
}

QString WorkDatabasePath()
{
    return QDir(WritableDataDir()).filePath(QStringLiteral("workdb.mdb"));
}

QStringList DatabaseFileFilters()
{
    // Extensions are matched without regard to case, so "*.tlm" finds "A.TLM" on Linux too.
    return {
        GetLangText(kTextAllFiles) + QStringLiteral(" (*)"),
        GetLangText(kTextDatabaseFiles) + QStringLiteral(" (*.WRX *.wrx *.TLM *.tlm)"),
    };
}

QString WithDefaultExtension(const QString& fileName)
{
    // Only the file's own name counts: the folders above it (~/.local/share/...) may hold
    // dots of their own.
    qsizetype start = fileName.lastIndexOf(QLatin1Char('/')) + 1;
#ifdef Q_OS_WIN
    start = std::max(start, fileName.lastIndexOf(QLatin1Char('\\')) + 1);
#endif
    QString name = fileName.mid(start);
    // Trailing dots give no extension; they are dropped ("site1." becomes "site1.tlm").
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty())
        return fileName;
    // A dot after the first character begins an extension; a leading dot only marks a
    // hidden file.
    const QString kept = fileName.left(start) + name;
    if (name.lastIndexOf(QLatin1Char('.')) > 0)
        return kept;
    return kept + QStringLiteral(".tlm");
}

void SelectDatabaseFile(std::int16_t menuIndex)
{
    const QString fileName = AskFileName(menuIndex);
    EnableMainWindow();
    if (fileName.isEmpty()) {
        gTransferMode = 0;
        return;
    }

    gDbPath = WithDefaultExtension(fileName);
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

bool CopyTemplateFile(const QString& source, const QString& target)
{
    constexpr qint64 kChunk = 1'048'576;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The copy goes to a temporary file beside the target, which replaces the target only
    // when the whole copy succeeded: a failed copy leaves an existing file as it was.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk;
    for (;;) {
        chunk = in.read(kChunk);
        if (chunk.isEmpty()) {
            if (in.error() != QFileDevice::NoError || !in.atEnd()) {
                out.cancelWriting();
                return false;
            }
            break;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    return out.commit();
}

bool CopyTemplateDatabase(const QString& path, bool current)
{
    const auto fail = [] {
        LangMessageBox(QMessageBox::Critical, kTextTemplateFailed, kTextFileTitle);
        return false;
    };
    const QString source = TemplatePath(current);
    if (!QFileInfo(source).isFile())
        return fail();
    if (gCustomerDb.IsOpen() &&
        QFileInfo(gCustomerDb.Path()).absoluteFilePath() == QFileInfo(path).absoluteFilePath())
        gCustomerDb.Close();
    if (!CopyTemplateFile(source, path))
        return fail();
    Database opened;
    if (!opened.Open(path))
        return fail();
    gCustomerDb = std::move(opened);
    return true;
}

}  // namespace tlm
