#pragma once
// A test's own copy of the program's world: an installation folder holding copies of the
// built databases (reference, language, templates), a settings folder, the run-time
// databases open, message boxes answered by a script instead of shown, the end of the
// program caught, and the shared state put back afterwards.

#include "core/mduDefine.h"
#include "core/mduLogic.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <deque>

namespace tlm::test {

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next message boxes are answered with these buttons, in order; when none is
    // left, a box is answered with its default (Yes for Yes/No, else Ok).
    void AnswerBoxes(std::initializer_list<QMessageBox::StandardButton> answers);
    // Every message box shown so far.
    const QVector<MessageBoxRequest>& Boxes() const { return m_boxes; }
    // The language text of a number (the English column).
    static QString Lang(int number) { return GetLangText(number); }
    // True when a box whose text begins with the language text of number was shown.
    bool BoxShown(int number) const;

    // Folder for the test's own files (customer files and the like).
    QString UserDir() const { return m_user.path(); }
    QString InstallPath() const { return m_install.path(); }

    int EndCode() const { return m_endCode; }

    // Reopens the test's copy of SheetInfo.mdb writable, for reference rows of its own.
    void MakeSheetInfoWritable();

    // The customer tables emptied (a new file's own rows out of the way).
    static void EmptyTables(const QStringList& tables)
    {
        for (const QString& table : tables)
            ASSERT_TRUE(gCustomerDb.Execute(QStringLiteral("DELETE FROM ") + Database::QuoteIdentifier(table)))
                << qPrintable(gCustomerDb.LastError());
    }

private:
    QTemporaryDir m_install;
    QTemporaryDir m_config;
    QTemporaryDir m_user;
    QVector<MessageBoxRequest> m_boxes;
    std::deque<QMessageBox::StandardButton> m_answers;
    int m_endCode = -1;
    struct Saved;
    Saved* m_saved = nullptr;
};

}  // namespace tlm::test
