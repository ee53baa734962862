#pragma once
// Running the user's program in a terminal window: xBase console programs
// draw on a full screen, and a desktop start has no terminal of its own.
// The program and its parameters travel as an argument list; the terminal
// runs a fixed shell text that receives them as positional parameters, so
// no name or parameter is ever read as shell code.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace vorn {

struct TerminalLaunch
{
    QString program;
    QStringList arguments;
};

// The terminal emulator to use: the user's command (a program with its own
// options) when given, else $TERMINAL, else x-terminal-emulator, else the
// first of the common ones found on PATH. Empty when there is none.
QString FindTerminal(const QString &preferred, const QProcessEnvironment &environment);

// What to start to run `program` with `parameters` in `folder` inside
// `terminal` (as FindTerminal gives it), waiting for Enter once the program
// ends ("Pressione Enter para fechar"), so its last output can be read.
TerminalLaunch TerminalLaunchFor(const QString &terminal, const QString &program, const QStringList &parameters,
                                 const QString &folder);

} // namespace vorn
