#pragma once
// Windows programs built here run under Wine: in a Wine prefix of the
// program's own (below its cache folder, made by Wine on first use, never
// the user's ~/.wine), with Wine's own messages and its offers to install
// .NET and a browser engine turned off.

#include <QString>
#include <QStringList>

namespace vorn {

struct TWineCommand
{
    QString Program;       // what to start ("env")
    QStringList Arguments; // the environment's settings, Wine, the program, its arguments
    QString Error;         // why it cannot run (no Wine); then nothing to start
};

// Whether the file is a Windows program this system cannot start itself.
bool IsWindowsProgram(const QString &path);
// The Wine prefix programs run in: <cache>/wine.
QString WinePrefixFolder(const QString &cacheFolder);
// The command that runs `program` with `arguments` under Wine, found on
// PATH (wine, else wine64); `prefix` is the Wine prefix.
TWineCommand WineCommandFor(const QString &program, const QStringList &arguments, const QString &prefix);

// A Windows program whose output goes to a pipe (the IDE's output page)
// has no console: a command WineCommandFor made gets HB_GT=cgi (Harbour's
// plain output) unless the environment names a terminal driver already.
// Other commands stay as they are.
void PreferPlainOutput(QString &program, QStringList &arguments);

} // namespace vorn
