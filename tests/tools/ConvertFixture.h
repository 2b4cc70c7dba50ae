#pragma once
// What the conversion tests share: customer files made from the installed templates in the
// test's own folder, the file opened as gCustomerDb, the log read back, and a run of one
// version's steps on a file of the test's own.

#include "core/CustomerFiles.h"
#include "core/Services.h"
#include "core/mduDefine.h"
#include "platform/Database.h"
#include "platform/LegacyText.h"
#include "print/frmLogPrint.h"
#include "support/AppFixture.h"
#include "tools/convert/ConversionLog.h"
#include "tools/convert/VersionSteps.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tlm::test {

class ConvertFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        gOnLine = false;
        gSystemKind = 30;
    }

    // A customer file made from the template of data version 2.00 (current false) or 3.05.
    QString MakeFile(bool current = false, const QString& name = QStringLiteral("site.tlm"))
    {
        const QString path = QDir(UserDir()).filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(CopyTemplateFile(TemplatePath(current), path));
        return path;
    }

    // Opens path as gCustomerDb and converts it.
    bool Convert(const QString& path, int from, int to)
    {
        gCustomerDb.Close();
        EXPECT_TRUE(gCustomerDb.Open(path));
        return ConvertDatabaseVersion(std::int16_t(from), std::int16_t(to));
    }

    static QString LogText()
    {
        QFile file(frmLogPrint::LogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return FromLegacyBytes(file.readAll());
    }
    // The log's lines after the six of its header.
    static QStringList LogBody()
    {
        QStringList lines = LogText().split(QStringLiteral("\r\n"));
        return lines.mid(6);
    }

    static QByteArray Digest(const QString& path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    // Files in the user folder other than the customer files named.
    QStringList OtherFiles(const QStringList& known) const
    {
        QStringList others;
        for (const QString& name : QDir(UserDir()).entryList(QDir::Files | QDir::Hidden)) {
            if (!known.contains(name))
                others << name;
        }
        return others;
    }

    // Runs one version's steps on the file at path, as the conversion does on the file,
    // for the system kind given; the log goes into a file of the test's own.
    bool RunSteps(const QString& path, int version, int systemKind = 30)
    {
        Database file;
        Database templateDb;
        EXPECT_TRUE(file.Open(path));
        file.Execute(QStringLiteral("PRAGMA synchronous = OFF"));
        EXPECT_TRUE(templateDb.Open(TemplatePath(true), true));
        ConversionLog log;
        EXPECT_TRUE(log.WriteConversionLogHeader(QDir(UserDir()).filePath(QStringLiteral("steps.log")), systemKind,
                                                 QVariant()));
        ConversionRun run{file, templateDb, log, systemKind, {}};
        const auto v = std::int16_t(version);
        if (version <= 209)
            return ApplyVersionSteps201(run, v);
        if (version <= 299)
            return ApplyVersionSteps210(run, v);
        return ApplyVersionSteps300(run, v);
    }
};

}  // namespace tlm::test
