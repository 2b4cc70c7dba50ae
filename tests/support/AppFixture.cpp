/*
 * Gives a test its own installation in temporary folders and takes it down again. SetUp points the
 * settings and install paths there, copies the built databases in, hooks message boxes and the
 * program's end, and opens the run-time databases last; TearDown closes them and puts the shared
 * state back. The hooks record into the fixture's members, which BoxShown later searches.
 */
#include "support/AppFixture.h"

#include "app/mdiOmbri.h"
#include "core/AppPaths.h"
#include "core/ReferenceDatabases.h"
#include "core/mduStartUp.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFile>

namespace tlm::test {

// The initialisers copy the globals on construction, so `new Saved` is the whole snapshot and must
// run before SetUp changes the language and table names. A field added here also needs its line in
// TearDown.
struct AppFixture::Saved {
    std::uint8_t userMode = gUserMode;
    int useLang = gUseLang;
    QString itemTable = gItemTable;
    QString defaultTable = gDefaultTable;
    std::uint8_t countryId = gCountryId;
    std::uint8_t systemKind = gSystemKind;
    std::int16_t dbVersion = gDbVersion;
    bool menuDisplay = gMenuDisplay;
    std::uint8_t linkKind = gLinkKind;
};

void AppFixture::SetUp()
{
    ASSERT_TRUE(m_install.isValid() && m_config.isValid() && m_user.isValid());
    m_saved = new Saved;
    SettingsFile::SetConfigRootOverride(m_config.path());
    SetInstallDirOverride(m_install.path());
    const QDir built(QStringLiteral(TLM_DATA_DIR));
    ASSERT_TRUE(QDir().mkpath(m_install.filePath(QStringLiteral("DB_K70P"))));
    for (const QString& name : built.entryList({QStringLiteral("*.mdb")}, QDir::Files)) {
        // These two are left out whatever the case of their names, so a test starts without them
        // even when the build folder holds them.
        if (name.compare(QStringLiteral("LinkInfo.mdb"), Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("workdb.mdb"), Qt::CaseInsensitive) == 0)
            continue;
        ASSERT_TRUE(QFile::copy(built.filePath(name),
                                m_install.filePath(QStringLiteral("DB_K70P/") + name)))
            << qPrintable(name);
    }
    // The rules of the default rows a new file takes, installed beside the templates.
    const QDir rules(built.filePath(QStringLiteral("defaults")));
    ASSERT_TRUE(QDir().mkpath(m_install.filePath(QStringLiteral("DB_K70P/defaults"))));
    for (const QString& name : rules.entryList({QStringLiteral("*.rules")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(rules.filePath(name), m_install.filePath(QStringLiteral("DB_K70P/defaults/") + name)))
            << qPrintable(name);
    // Both hooks capture this fixture, so TearDown must clear them before it is destroyed.
    gEndProgramHook = [this](int code) { m_endCode = code; };
    gMessageBoxHook = [this](const MessageBoxRequest& request) {
        m_boxes.push_back(request);
        // After AnswerBoxes({No, Ok}) the first box gets No, the second Ok, and a third falls
        // through to the default below.
        if (!m_answers.empty()) {
            const auto answer = m_answers.front();
            m_answers.pop_front();
            return int(answer);
        }
        if (request.buttons & QMessageBox::Yes)
            return int(QMessageBox::Yes);
        return int(QMessageBox::Ok);
    };
    gUseLang = 0;
    const ItemTables english = ItemTablesForLanguage(0);
    gItemTable = english.item;
    gDefaultTable = english.defaults;
    QString error;
    ASSERT_TRUE(OpenRunTimeDatabases(&error)) << qPrintable(error);
}

void AppFixture::TearDown()
{
    // The window goes first, while the databases and hooks it may use are still in place.
    delete mdiOmbri::Instance();
    gCustomerDb.Close();
    CloseRunTimeDatabases();
    SettingsFile::SetConfigRootOverride(QString());
    SetInstallDirOverride(QString());
    gEndProgramHook = nullptr;
    gMessageBoxHook = nullptr;
    // Null when SetUp failed at its first assertion, since TearDown runs even then.
    if (m_saved) {
        gUserMode = m_saved->userMode;
        gUseLang = m_saved->useLang;
        gItemTable = m_saved->itemTable;
        gDefaultTable = m_saved->defaultTable;
        gCountryId = m_saved->countryId;
        gSystemKind = m_saved->systemKind;
        gDbVersion = m_saved->dbVersion;
        gMenuDisplay = m_saved->menuDisplay;
        gLinkKind = m_saved->linkKind;
        delete m_saved;
        m_saved = nullptr;
    }
    // These are not in the snapshot: they get fixed values, not the ones held before the test.
    gTreeItems.clear();
    gSelectItems.clear();
    gCurItemIndex.clear();
    gOnLine = false;
    gTransferMode = 0;
    gSheetCount = 0;
    gMainState = 1;
    gDbPath.clear();
}

void AppFixture::MakeSheetInfoWritable()
{
    gSheetInfoDb.Close();
    ASSERT_TRUE(gSheetInfoDb.Open(SheetInfoPath(), false)) << qPrintable(gSheetInfoDb.LastError());
}

void AppFixture::AnswerBoxes(std::initializer_list<QMessageBox::StandardButton> answers)
{
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

bool AppFixture::BoxShown(int number) const
{
    const QString text = GetLangText(number);
    for (const MessageBoxRequest& box : m_boxes) {
        // An empty text is a prefix of every string, so without this check it would match the
        // first box.
        if (!text.isEmpty() && box.text.startsWith(text))
            return true;
    }
    return false;
}

}  // namespace tlm::test
