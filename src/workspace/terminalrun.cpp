#include "workspace/terminalrun.h"

#include "core/searchpath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace vorn {

namespace {

// The usual terminals of Linux desktops, in the order they are tried.
const char *const kCommonTerminals[] = {
    "gnome-terminal", "konsole", "xfce4-terminal", "mate-terminal", "terminator", "kitty",
    "alacritty",      "foot",    "xterm",          "uxterm",        "urxvt",
};

QString findProgram(const QString &name, const QProcessEnvironment &environment)
{
    return FindExecutable(name, TFolderList::FromText(environment.value(QStringLiteral("PATH"))));
}

// The option after which a terminal takes the command as an argument list.
QStringList execOption(const QString &terminal)
{
    const QString name = QFileInfo(terminal).fileName();
    if (name == QLatin1String("gnome-terminal"))
        return {QStringLiteral("--")};
    if (name == QLatin1String("xfce4-terminal") || name == QLatin1String("mate-terminal") ||
        name == QLatin1String("terminator"))
        return {QStringLiteral("-x")};
    if (name == QLatin1String("kitty") || name == QLatin1String("foot"))
        return {};
    return {QStringLiteral("-e")}; // x-terminal-emulator, xterm, konsole, alacritty, urxvt, ...
}

} // namespace

QString FindTerminal(const QString &preferred, const QProcessEnvironment &environment)
{
    // A command the user gave is taken whole (its own options stay); it only
    // has to exist.
    for (const QString &command : {preferred, environment.value(QStringLiteral("TERMINAL"))}) {
        const QStringList words = QProcess::splitCommand(command.trimmed());
        if (words.isEmpty())
            continue;
        if (const QString program = findProgram(words.first(), environment); !program.isEmpty())
            return command.trimmed();
    }
    if (const QString debian = findProgram(QStringLiteral("x-terminal-emulator"), environment); !debian.isEmpty())
        return debian;
    for (const char *name : kCommonTerminals)
        if (const QString program = findProgram(QString::fromLatin1(name), environment); !program.isEmpty())
            return program;
    return QString();
}

TerminalLaunch TerminalLaunchFor(const QString &terminal, const QString &program, const QStringList &parameters,
                                 const QString &folder)
{
    QStringList words = QProcess::splitCommand(terminal.trimmed());
    TerminalLaunch launch;
    if (words.isEmpty())
        return launch;
    launch.program = words.takeFirst();
    launch.arguments = words;
    launch.arguments << execOption(launch.program);
    // $1 folder, $2 the exit line, $3 the prompt, then the program and its
    // parameters. The text is fixed: nothing of the user's is inside it.
    const QString script = QStringLiteral(
        "cd -- \"$1\" || exit 1; done=$2; prompt=$3; shift 3; \"$@\"; code=$?; "
        "printf '\\n%s %s\\n%s' \"$done\" \"$code\" \"$prompt\"; read -r _; exit \"$code\"");
    launch.arguments << QStringLiteral("/bin/sh") << QStringLiteral("-c") << script << QStringLiteral("vorn-run")
                     << folder << QCoreApplication::translate("vorn", "O programa terminou com o código")
                     << QCoreApplication::translate("vorn", "Pressione Enter para fechar") << program << parameters;
    return launch;
}

} // namespace vorn
