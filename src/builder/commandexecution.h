#pragma once
// Running the commands of build scripts (host functions execute/system/__run
// and RunBat) and the frame around a build (StartBuild).
//
// Scripts never change the process's current folder: `chdir` and hidden
// commands set the working folder of the host's process context, which later
// commands and file names of the same build use. A build starts and ends with
// it empty, which means the process's current folder.

#include "builder/buildinterfaces.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorn {

// --- Commands ------------------------------------------------------------------------
// Whether the program part of a command line is a program to start (a listed
// program extension, or an executable file found as named or on the PATH), as
// against a document to open with its associated program.
// A relative program is looked for below the working folder of `processes`.
bool IsProgramCommand(const TProcessContext &processes, const QString &commandLine);

// execute(command, show, folder). `command` blank: the command interpreter
// (COMSPEC, else SHELL, else /bin/sh). `showMode` missing: 0 (hidden and
// captured) for a given command, 1 for the interpreter. `folder` missing: ".".
// Hidden: captured run in the folder, which becomes the working folder; true
// for exit code 0. Visible: own window, waited for; true when it started.
bool RunCommand(TScriptHost &host, const QString &command, std::optional<int> showMode,
                std::optional<QString> folder, const std::optional<TRecordOrigin> &origin = std::nullopt);

// RunBat(lines, show, folder): the lines become a temporary sh script that
// stops at the first failing line; the recording keeps the lines themselves.
bool RunBatch(TScriptHost &host, const QString &lines, std::optional<int> showMode, std::optional<QString> folder,
              const std::optional<TRecordOrigin> &origin = std::nullopt);

// --- The frame around a build ------------------------------------------------------------
// Checks for a project, runs the build of that context, cleans up, writes
// the batch recording beside the project file and beeps unless `quiet`. A
// context runs one build at a time (a second call while one runs is
// refused). The result: the build's own success, no counted error and no
// cancel.
bool StartBuild(IBuildContext &build, int mode, bool runAfterBuild, bool quiet);
// The text to show when a command is refused because a build runs.
QString BuildRunningMessage();

} // namespace vorn
