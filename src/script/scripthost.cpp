/*
 * Forwards each recording call to the recorder only when one is set and reports an active
 * recording. Callers can therefore record unconditionally, and nothing happens when no recording
 * is running.
 */
#include "script/scripthost.h"

namespace vorn {

void TScriptHost::RecordCommand(const QString &commandLine, const std::optional<TRecordOrigin> &origin, bool showStep)
{
    if (m_recorder && m_recorder->IsRecording())
        m_recorder->RecordCommand(commandLine, origin, showStep);
}

void TScriptHost::RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &origin)
{
    if (m_recorder && m_recorder->IsRecording())
        m_recorder->RecordShellLine(line, origin);
}

void TScriptHost::RecordFileCommand(const QString &batchLine, const QString &shellLine,
                                    const std::optional<TRecordOrigin> &origin)
{
    if (m_recorder && m_recorder->IsRecording())
        m_recorder->RecordFileCommand(batchLine, shellLine, origin);
}

} // namespace vorn
