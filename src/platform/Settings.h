#pragma once
// SettingsFile: one settings file in INI form (QSettings::IniFormat, user scope), the
// store that stands where the program's settings tree used to be.
//
// The file of organisation O and application A is <config root>/O/A.conf. The config root
// is the user's generic config folder (QStandardPaths::GenericConfigLocation: on Linux
// $XDG_CONFIG_HOME, else ~/.config; in QStandardPaths test mode ~/.qttest/config), unless
// SetConfigRootOverride names another folder.
//
// Behaviour of the store:
//  - Every value is a string. A value that reads back as another type (a list, a byte
//    array, a variant such as a point or a size) reads as missing, i.e. "".
//  - A text holding a NUL character reads as the part before it.
//  - Value names and group names are matched without regard to case: a read finds the
//    value whatever its case; a write replaces the value that is there, keeping its
//    spelling, and drops any other spelling of the same name.
//  - A group is a path of INI groups separated by '/'; "" is the file's top level.
//  - Nothing throws. Write reports whether the file was stored; a read of a missing file,
//    group or value gives "".

#include <QList>
#include <QString>

namespace tlm {

class SettingsFile {
public:
    SettingsFile(QString organisation, QString application);

    QString Organisation() const { return m_organisation; }
    QString Application() const { return m_application; }
    // Full path of the INI file (it need not exist).
    QString FilePath() const;

    // The text of the value, or "" when the file, the group or the value is missing or
    // the value isn't a string.
    QString Read(const QString& group, const QString& name) const;
    // Sets the value to the text, creating the file and the group when missing. False
    // when the file couldn't be written; the file is then left as it was.
    bool Write(const QString& group, const QString& name, const QString& text) const;
    // Values set as Write sets them, one after the other, in one write of the file: all are
    // stored or none (false: the file is left as it was, as when a name isn't usable).
    struct Value {
        QString group;
        QString name;
        QString text;
    };
    bool WriteAll(const QList<Value>& values) const;

    // Folder that holds the organisations' folders.
    static QString ConfigRoot();
    // Points every SettingsFile at another folder (tests); "" returns to the default.
    static void SetConfigRootOverride(const QString& folder);

private:
    QString m_organisation;
    QString m_application;
};

}  // namespace tlm
