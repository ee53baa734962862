#pragma once
// Runs a command of the command line in-process and keeps what it printed.

#include "app/clicommands.h"

#include <QStringList>

namespace vorn::test {

struct CliResult
{
    int code;
    QString out;
    QString err;
};

inline CliResult RunCli(const QStringList &args)
{
    QString out;
    QString err;
    QTextStream o(&out);
    QTextStream e(&err);
    const int code = cli::Run(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

} // namespace vorn::test
