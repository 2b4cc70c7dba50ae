#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace tlm {

namespace {

QString& ConfigRootOverride()
{
    static QString folder;
    return folder;
}

// The entry of `names` that equals `wanted`, preferring the exact spelling over one that
// differs only in case; "" when there is none.
QString FindName(const QStringList& names, const QString& wanted)
{
    if (names.contains(wanted))
        return wanted;
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// A value name that QSettings would take as a path (or the empty name) is not a value name.
bool IsUsableName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

QStringList GroupParts(const QString& group)
{
    return group.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

}  // namespace

SettingsFile::SettingsFile(QString organisation, QString application)
    : m_organisation(std::move(organisation)), m_application(std::move(application))
{
}

QString SettingsFile::FilePath() const
{
    return QDir(ConfigRoot()).filePath(m_organisation + QLatin1Char('/') + m_application +
                                       QStringLiteral(".conf"));
}

QString SettingsFile::Read(const QString& group, const QString& name) const
{
    if (!IsUsableName(name))
        return {};
    const QString path = FilePath();
    if (!QFileInfo(path).isFile())
        return {};

    QSettings settings(path, QSettings::IniFormat);
    const QStringList parts = GroupParts(group);
    // Where the file holds the names as spelt here, they are what the search by names below
    // would find (it prefers the exact spelling at every level), without listing the groups
    // and keys of the file.
    QString key = parts.isEmpty() ? name : parts.join(QLatin1Char('/')) + QLatin1Char('/') + name;
    if (!settings.contains(key)) {
        for (const QString& part : parts) {
            const QString stored = FindName(settings.childGroups(), part);
            if (stored.isEmpty())
                return {};
            settings.beginGroup(stored);
        }
        key = FindName(settings.childKeys(), name);
        if (key.isEmpty())
            return {};
    }

    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    QString text = value.toString();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

bool SettingsFile::Write(const QString& group, const QString& name, const QString& text) const
{
    return WriteAll({{group, name, text}});
}

bool SettingsFile::WriteAll(const QList<Value>& values) const
{
    for (const Value& value : values) {
        if (!IsUsableName(value.name))
            return false;
    }
    const QString path = FilePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;

    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || !settings.isWritable())
        return false;
    for (const Value& value : values) {
        const QStringList parts = GroupParts(value.group);
        for (const QString& part : parts) {
            const QString stored = FindName(settings.childGroups(), part);
            settings.beginGroup(stored.isEmpty() ? part : stored);
        }
        const QString key = [&] {
            const QString stored = FindName(settings.childKeys(), value.name);
            return stored.isEmpty() ? value.name : stored;
        }();
        for (const QString& other : settings.childKeys()) {
            if (other != key && other.compare(value.name, Qt::CaseInsensitive) == 0)
                settings.remove(other);
        }
        settings.setValue(key, value.text);
        for (qsizetype i = 0; i < parts.size(); ++i)
            settings.endGroup();
    }
    // One write of the file for all of them.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

QString SettingsFile::ConfigRoot()
{
    if (!ConfigRootOverride().isEmpty())
        return ConfigRootOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

void SettingsFile::SetConfigRootOverride(const QString& folder)
{
    ConfigRootOverride() = folder;
}

}  // namespace tlm
