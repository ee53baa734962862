#pragma once
// Running the commands of build scripts (host functions execute/system/__run
// and RunBat) and the frame around a build (StartBuild).
//
// Scripts never change the process's current folder: `chdir` and hidden
// commands set the working folder that later commands and file names of the
// same build use (ScriptWorkingFolder). A build starts and ends with it empty,
// which means the process's current folder.

#include "process/buildinterfaces.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {

// --- Working folder of script commands -------------------------------------------
QString ScriptWorkingFolder();
void SetScriptWorkingFolder(const QString &folder);
// A file name a script gave: both separators read as folder separators, a
// relative name taken below the working folder. Empty stays empty.
QString ResolveScriptPath(const QString &name);
// chdir: a blank folder changes nothing; a folder that does not exist raises
// VornError (the script run ends).
void ChangeScriptFolder(const QString &folder);

// --- Batch-line quoting -----------------------------------------------------------
// A name inserted into a recorded batch line: in double quotes, with "%"
// doubled and every quote doubled (the quoting state stays closed around it)
// and line breaks made blanks, so no name can end the quoting or the line.
QString QuoteBatchName(const QString &name);
// Text after "echo": the characters cmd would act on (& | < > ^ %) escaped.
QString EscapeBatchEcho(const QString &text);
// One argument of a recorded batch line: as it stands when cmd would read it
// as one plain word, otherwise quoted as QuoteBatchName quotes.
QString BatchArgument(const QString &argument);
// One argument for sh: as it stands when it holds only characters sh takes
// literally, otherwise in single quotes (a quote inside written '\'').
QString QuoteShellArg(const QString &argument);
// One argument for the command splitter the build's commands go through:
// in double quotes, a quote inside written as three quotes.
QString QuoteCommandArg(const QString &argument);

// --- Commands ------------------------------------------------------------------------
// The text of the batch RunBatch is running; empty otherwise.
QString PendingBatchText();

// Whether the program part of a command line is a program to start (a listed
// program extension, or an executable file found as named or on the PATH), as
// against a document to open with its associated program.
bool IsProgramCommand(const QString &commandLine);

// Opens a document with the desktop's associated program; the default uses
// xdg-open. Returns whether it was started.
using TShellOpener = std::function<bool(const QString &document, const QString &folder)>;
void SetShellOpener(TShellOpener opener);

// execute(command, show, folder). `command` blank: the command interpreter
// (COMSPEC, else SHELL, else /bin/sh). `showMode` missing: 0 (hidden and
// captured) for a given command, 1 for the interpreter. `folder` missing: ".".
// Hidden: captured run in the folder, which becomes the working folder; true
// for exit code 0. Visible: own window, waited for; true when it started.
bool RunCommand(const QString &command, std::optional<int> showMode, std::optional<QString> folder,
                const std::optional<TRecordOrigin> &origin = std::nullopt);

// RunBat(lines, show, folder): the lines become a temporary sh script that
// stops at the first failing line; the recording keeps the lines themselves.
bool RunBatch(const QString &lines, std::optional<int> showMode, std::optional<QString> folder,
              const std::optional<TRecordOrigin> &origin = std::nullopt);

// --- The frame around a build ------------------------------------------------------------
// Refuses a second build, checks for a current project, runs the build
// through BuildRunner(), cleans up, writes the batch recording beside the
// project file and beeps unless `quiet`. The result: the build's own success,
// no counted error and no cancel.
bool StartBuild(int mode, bool runAfterBuild, bool quiet);
// A build is running: commands that would change the project (a second
// build, closing the project or the program) must be refused.
bool IsBuildRunning();
// The text to show when such a command is refused.
QString BuildRunningMessage();

} // namespace vorn
