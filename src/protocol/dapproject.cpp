#include "protocol/dapproject.h"

#include "builder/buildsetup.h"
#include "builder/commandexecution.h"
#include "builder/projectbuild.h"
#include "project/projectlist.h"
#include "project/unit.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <atomic>

namespace vorn {

namespace {

// Passes every message on and keeps the errors' texts: a preset that is not
// there, a missing tool go to the launch's answer as well, where the editor
// shows them (not only to the adapter's standard error).
class KeepingPrompt : public IUserPrompt
{
public:
    explicit KeepingPrompt(IUserPrompt &next) : m_next(next) {}
    PromptResult Message(const QString &text, const QString &caption, PromptIcon icon, PromptButtons buttons,
                         PromptResult defaultButton) override
    {
        if (icon == PromptIcon::Error)
            errors << text;
        return m_next.Message(text, caption, icon, buttons, defaultButton);
    }
    std::optional<QString> InputText(const QString &caption, const QString &prompt, const QString &initial) override
    {
        return m_next.InputText(caption, prompt, initial);
    }
    std::optional<QString> AskFileName(const FileNameRequest &request) override { return m_next.AskFileName(request); }
    bool WaitsForUser() const override { return m_next.WaitsForUser(); }

    QString WithReasons(QString text) const
    {
        for (const QString &why : errors)
            text += u' ' + why;
        return text;
    }

    QStringList errors;

private:
    IUserPrompt &m_next;
};

} // namespace

TDapProjectHost::TDapProjectHost(IUserPrompt &prompt, TProgramFolders folders,
                                 std::function<QString(const MessageRow &)> rowText)
    : m_prompt(prompt), m_folders(std::move(folders)), m_rowText(std::move(rowText))
{
}

std::optional<TDebugTarget> TDapProjectHost::BuildForDebug(const TDapLaunch &launch,
                                                           const std::function<void(const QString &)> &log,
                                                           TCancelToken &cancel, QString *error)
{
    // The build's log and rows become the editor's output.
    MessageList messages;
    messages.onRow = [this, &log](const MessageRow &row) { log(m_rowText ? m_rowText(row) : row.text); };
    messages.onLog = log;
    KeepingPrompt prompt(m_prompt);
    TCompilerList compilers;
    LoadBuildEnvironment(compilers, prompt, m_folders);
    TProjectList projects({&prompt, &messages, &compilers});
    const QString file = QFileInfo(launch.project).absoluteFilePath();
    if (!OpenProject(projects, file)) {
        *error = prompt.WithReasons(QCoreApplication::translate("TDapProjectHost", "Não foi possível ler o projeto \"%1\".").arg(launch.project));
        return std::nullopt;
    }
    TProject &project = *projects.Current();
    if (!launch.preset.isEmpty())
        project.SetCompiler(launch.preset);
    TProjectBuild build(projects, compilers, m_folders);
    build.SetPrompt(&prompt);
    build.SetDebugBuild(true);
    build.Processes().SetSink(&messages);
    // A cancel (the editor leaves, or cancels the launch) ends the build's
    // processes, each in its own process group. A stop flag, as Ctrl+C's of
    // `vorn build`: the build's own start of a step clears a cancel request,
    // not this.
    std::atomic<bool> stop{false};
    build.Processes().SetStopFlag(&stop);
    cancel.OnCancel([&stop] { stop.store(true); });
    const bool built = StartBuild(build, 0, false, true);
    cancel.OnCancel({});
    if (cancel.Cancelled()) {
        *error = QCoreApplication::translate("TDapProjectHost", "A compilação para depuração de \"%1\" foi cancelada.").arg(launch.project);
        return std::nullopt;
    }
    if (!built || build.Processes().Sink().ErrorCount() > 0) {
        *error = prompt.WithReasons(QCoreApplication::translate("TDapProjectHost", "A compilação para depuração de \"%1\" falhou.").arg(launch.project));
        return std::nullopt;
    }
    TDebugTarget target{build.ProgramPathOf(project), TProjectBuild::RunFolderOf(project), {}};
    for (int i = 0; i < project.UnitCount(); ++i)
        if (const TUnit *unit = project.UnitAt(i))
            target.sources.insert(QFileInfo(unit->Filename()).fileName().toLower(), unit->Filename());
    return target;
}

} // namespace vorn
