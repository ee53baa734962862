#pragma once
// The value types of folder lists, command lines and the one search of a
// program along a list of folders, so every part of the program splits and
// searches the same way.

#include <QString>
#include <QStringList>

namespace vorn {

// A list of folders, split once: both ";" (the program's own separator) and
// the platform's separator separate, blanks around items go, and empty items
// are dropped (an empty item of PATH would mean the current folder).
class TFolderList
{
public:
    TFolderList() = default;
    static TFolderList FromText(const QString &text);
    // The folders of an environment variable of this process (PATH by default).
    static TFolderList FromEnvironment(const char *variable = "PATH");
    const QStringList &Folders() const { return m_folders; }
    bool IsEmpty() const { return m_folders.isEmpty(); }
    TFolderList operator+(const TFolderList &other) const;
    QString Join(QChar separator) const { return m_folders.join(separator); }

private:
    QStringList m_folders;
};

// The one search of a program: an absolute name is taken as it is; any
// other is looked for below each folder in turn. Only an executable file
// counts, and "x.exe" also finds "x" (scripts written for Windows name their
// tools so). Empty when there is none.
QString FindExecutable(const QString &name, const TFolderList &folders);

// A command line split once into the program and its arguments, the way the
// build starts its children (quotes group, no shell).
struct TCommandLine
{
    QString program;
    QStringList arguments;

    static TCommandLine Parse(const QString &text);
    bool IsEmpty() const { return program.isEmpty(); }
};

} // namespace vorn
