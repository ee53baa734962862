#pragma once
// The command line's commands, callable in-process (tests drive them so).
// Each group of commands lives in its own cli_<group>.cpp and registers
// itself with a CommandRegistration.

#include "core/messagesink.h"
#include "core/programfolders.h"
#include "core/userprompt.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace vorn::cli {

struct Context
{
    QTextStream &out;
    QTextStream &err;
    // The terminal's answers (or the fixed ones of --yes and --no), and the
    // rows of the command: errors and warnings go to standard error.
    IUserPrompt *prompt = nullptr;
    MessageList *messages = nullptr;
    // The user's folders the command reads and writes (settings, profile,
    // the user's copies, caches).
    TProgramFolders folders;
};

// A message of the command line in the user's language (the English
// translation's context "vorn::cli", which is what lupdate gives a tr() of
// this namespace).
inline QString tr(const char *text)
{
    return QCoreApplication::translate("vorn::cli", text);
}

// Exit codes: 0 done, 1 the command failed, 2 usage error.
using CommandFunction = int (*)(Context &c, const QStringList &args);

struct CommandRegistration
{
    CommandRegistration(const char *word, const char *usage, CommandFunction function);
};

// Runs the command `args` with the user's folders `folders` (the program
// gives those of its environment: TProgramFolders::FromEnvironment).
int Run(const QStringList &args, const TProgramFolders &folders, QTextStream &out, QTextStream &err);
// A message row as the command line prints it: "<kind> <tag> <file>(<line>):<message>".
QString MessageRowText(const MessageRow &row);
QString Usage();

// The Harbour compiler's include folder (std.ch): `given` (a prefix or the
// folder itself), else VORN_HARBOUR_PREFIX, else the one beside the harbour
// on PATH, else the newest one in the user's cache; empty when none.
QString CompilerIncludeFolder(const QString &given);

} // namespace vorn::cli
