#pragma once
// The command line's commands, callable in-process (tests drive them so).

#include <QStringList>
#include <QTextStream>

namespace vorn::cli {

// Exit codes: 0 done, 1 the command failed, 2 usage error.
int Run(const QStringList &args, QTextStream &out, QTextStream &err);
QString Usage();

} // namespace vorn::cli
