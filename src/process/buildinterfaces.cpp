/*
 * Keeps the program-wide build environment, batch recorder and build runner as plain pointers that
 * the setters overwrite and the getters return, and routes recording calls to the registered
 * recorder. Nothing here deletes the registered objects.
 */
#include "process/buildinterfaces.h"

namespace vorn {

namespace {
// Null until the matching setter runs, so each getter returns null until then.
IBuildEnvironment *g_environment = nullptr;
IBatchRecorder *g_recorder = nullptr;
IBuildRunner *g_runner = nullptr;
} // namespace

IBuildEnvironment *BuildEnvironment() { return g_environment; }
void SetBuildEnvironment(IBuildEnvironment *environment) { g_environment = environment; }

IBatchRecorder *BatchRecorder() { return g_recorder; }
void SetBatchRecorder(IBatchRecorder *recorder) { g_recorder = recorder; }

void RecordBatchCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin, bool showStep)
{
    // Does nothing when no recorder is registered or it is not recording, so callers need no check
    // of their own.
    if (g_recorder && g_recorder->IsRecording())
        g_recorder->RecordCommand(commandLine, origin, showStep);
}

void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin)
{
    if (g_recorder && g_recorder->IsRecording())
        g_recorder->RecordShellLine(line, origin);
}

void RecordFileCommand(const QString &batchLine, const QString &shellLine, const std::optional<TRecordOrigin> &origin)
{
    if (g_recorder && g_recorder->IsRecording())
        g_recorder->RecordFileCommand(batchLine, shellLine, origin);
}

IBuildRunner *BuildRunner() { return g_runner; }
void SetBuildRunner(IBuildRunner *runner) { g_runner = runner; }

} // namespace vorn
