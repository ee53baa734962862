/*
 * Holds what the child runs of one build share: where rows go, the child factory, environment
 * overrides, output decoding, working folder, cancel flags and the last exit code and message.
 * Rows go to the context's own list until a sink is set. InheritFrom copies a parent's settings
 * for a helper thread and asks the parent's cancel each time. Visible processes left running are
 * owned here and killed when the context is destroyed.
 */
#include "process/processcontext.h"

#include "core/error.h"
#include "core/messagesink.h"
#include "core/paths.h"
#include "process/environment.h"
#include "process/platformchildprocess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vorn {

// By default each captured run gets a TPlatformChildProcess; SetChildProcessFactory may replace
// it, and a null factory makes CreateChildProcess return null.
TProcessContext::TProcessContext()
    : m_ownSink(std::make_unique<MessageList>()),
      m_factory([](bool redirectInput) -> std::unique_ptr<TChildProcess> {
          return std::make_unique<TPlatformChildProcess>(redirectInput);
      })
{
}

TProcessContext::~TProcessContext()
{
    // Each process still running is killed and waited on for up to a second, so destruction may
    // block about a second per process.
    for (auto &p : m_running)
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(1000);
        }
}

void TProcessContext::KeepRunning(std::unique_ptr<QProcess> process)
{
    // Ended processes are dropped only here, when another is kept.
    std::erase_if(m_running, [](const std::unique_ptr<QProcess> &p) { return p->state() == QProcess::NotRunning; });
    m_running.push_back(std::move(process));
}

void TProcessContext::InheritFrom(const TProcessContext &parent)
{
    m_parserContext = parent.m_parserContext;
    m_factory = parent.m_factory;
    m_overrides = parent.m_overrides;
    m_encoding = parent.m_encoding;
    m_workingFolder = parent.m_workingFolder;
    m_shellOpener = parent.m_shellOpener;
    // Linked, not copied: CancelRequested asks the parent each time, while this context's own flag
    // starts clear.
    m_cancelParent = &parent;
    m_cancel.store(false);
    m_lastExitCode.store(parent.LastExitCode());
    m_lastErrorMessage = parent.m_lastErrorMessage;
    m_pendingBatchText.clear();
}

IMessageSink &TProcessContext::Sink() const { return m_sink ? *m_sink : *m_ownSink; }

void TProcessContext::HandleOutputLine(const QString &line, const QString &workingFolder)
{
    TMessageParserContext context = m_parserContext;
    context.workingFolder = workingFolder;
    m_parser.SetContext(context);
    m_parser.HandleOutputLine(line, Sink(), m_progress);
}

std::unique_ptr<TChildProcess> TProcessContext::CreateChildProcess(bool redirectInput) const
{
    return m_factory ? m_factory(redirectInput) : nullptr;
}

void TProcessContext::SetChildProcessFactory(ChildProcessFactory factory) { m_factory = std::move(factory); }

void TProcessContext::PutEnvironmentOverride(const QString &entry) { vorn::PutEnvironmentOverride(m_overrides, entry); }

QString TProcessContext::ResolvePath(const QString &name) const
{
    if (name.isEmpty())
        return name;
    const QString stored = FromStoredName(name);
    if (IsAbsoluteName(stored) || m_workingFolder.isEmpty())
        return stored;
    return QDir(m_workingFolder).filePath(stored);
}

void TProcessContext::ChangeFolder(const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return;
    // A relative folder goes below the working folder; with none set, absoluteFilePath resolves it
    // against the process's current folder.
    const QString target = QDir::cleanPath(QFileInfo(ResolvePath(folder)).absoluteFilePath());
    if (!QFileInfo(target).isDir())
        throw VornError(QCoreApplication::translate("vorn", "Erro de E/S: a pasta \"%1\" não existe.").arg(folder));
    m_workingFolder = target;
}

bool TProcessContext::OpenDocument(const QString &document, const QString &folder) const
{
    if (m_shellOpener)
        return m_shellOpener(document, folder);
    return QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{document}, folder);
}

void TProcessContext::SetShellOpener(TShellOpener opener) { m_shellOpener = std::move(opener); }

} // namespace vorn
