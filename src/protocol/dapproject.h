#pragma once
// The debug adapter's host for projects: `launch` opens the project file,
// takes the preset it names (or the project's own), and builds the debug
// variant with the user's compilers, as `vorn build --debug` does. The build
// runs on the adapter's worker; a cancel ends its processes.

#include "core/messagesink.h"
#include "core/programfolders.h"
#include "core/userprompt.h"
#include "protocol/dapserver.h"

namespace vorn {

class TDapProjectHost : public IDapHost
{
public:
    // `rowText`: a message row as a line of the log the editor shows.
    TDapProjectHost(IUserPrompt &prompt, TProgramFolders folders, std::function<QString(const MessageRow &)> rowText);

    std::optional<TDebugTarget> BuildForDebug(const TDapLaunch &launch, const std::function<void(const QString &)> &log,
                                              TCancelToken &cancel, QString *error) override;

private:
    IUserPrompt &m_prompt;
    TProgramFolders m_folders;
    std::function<QString(const MessageRow &)> m_rowText;
};

} // namespace vorn
