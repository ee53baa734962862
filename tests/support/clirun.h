#pragma once
// Runs a command of the command line in-process and keeps what it printed.

#include "app/clicommands.h"
#include "support/programhome.h"

#include <QStringList>

namespace vorn::test {

struct CliResult
{
    int code;
    QString out;
    QString err;
};

// With the user's folders `folders`.
inline CliResult RunCli(const QStringList &args, const TProgramFolders &folders)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int code = cli::Run(args, folders, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

// With folders of its own, empty, gone after the command.
inline CliResult RunCli(const QStringList &args)
{
    const ProgramHome home;
    return RunCli(args, home.folders);
}

} // namespace vorn::test
