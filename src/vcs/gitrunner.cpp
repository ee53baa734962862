/*
 * Runs the git found on the search path as a child process and collects what it writes into a
 * TGitResult. Run sets a fixed environment, the working folder and standard input, then polls the
 * child every 50 ms, reading both pipes, until it ends, is cancelled through cancelRequested, or
 * passes timeoutMs. ran is set only after a normal exit; any other outcome leaves a translated
 * reason in why, which Message prefers over git's text.
 */
#include "vcs/gitrunner.h"

#include "core/searchpath.h"
#include "core/text.h"
#include "process/platformchildprocess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

namespace vorn {

QString TGitResult::Message() const
{
    // The order is the runner's own reason, then standard error, then standard output, then the
    // exit code alone.
    if (!why.isEmpty())
        return why;
    QString text = DecodeOutsideText(err).trimmed();
    if (text.isEmpty())
        text = DecodeOutsideText(out).trimmed();
    if (text.isEmpty() && exitCode != 0)
        text = QCoreApplication::translate("TGitRunner", "o git terminou com o código %1").arg(exitCode);
    return text;
}

QString TGitRunner::Program()
{
    return FindExecutable(QStringLiteral("git"), TFolderList::FromEnvironment()); // untranslated: a program's name
}

TGitResult TGitRunner::Run(const QStringList &arguments, const QByteArray &input) const
{
    TGitResult result;
    const QString program = Program();
    if (program.isEmpty()) {
        result.why = QCoreApplication::translate("TGitRunner", "O git não está instalado (não foi encontrado no PATH).");
        return result;
    }
    QProcess git;
    EndWithThisProcess(git);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Paths are matched literally rather than as patterns, git never prompts on a terminal no one
    // sees, and commands skip optional locks.
    env.insert(QStringLiteral("GIT_LITERAL_PATHSPECS"), QStringLiteral("1"));
    env.insert(QStringLiteral("GIT_TERMINAL_PROMPT"), QStringLiteral("0"));
    env.insert(QStringLiteral("GIT_OPTIONAL_LOCKS"), QStringLiteral("0"));
    // Entries are "NAME=value" and override the values above; one with no "=", or starting with
    // it, is skipped.
    for (const QString &entry : environment) {
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    git.setProcessEnvironment(env);
    if (!m_folder.isEmpty())
        git.setWorkingDirectory(m_folder);
    // With no input, standard input is the null device, so a command that reads it gets end of
    // input instead of waiting.
    if (input.isEmpty())
        git.setStandardInputFile(QProcess::nullDevice());
    git.start(program, arguments);
    if (!git.waitForStarted(10000)) {
        result.why = QCoreApplication::translate("TGitRunner", "O git não pôde ser iniciado: %1").arg(git.errorString());
        return result;
    }
    if (!input.isEmpty()) {
        git.write(input);
        git.closeWriteChannel();
    }
    QElapsedTimer clock;
    clock.start();
    // Both pipes are read while waiting: a child whose output fills a pipe
    // would otherwise never end.
    while (git.state() != QProcess::NotRunning) {
        git.waitForFinished(50);
        result.out += git.readAllStandardOutput();
        result.err += git.readAllStandardError();
        const bool cancelled = cancelRequested && cancelRequested();
        // A timeoutMs of 0 or less waits forever; the message shows whole seconds, so 30000 gives
        // 30.
        if (cancelled || (timeoutMs > 0 && clock.elapsed() > timeoutMs)) {
            git.kill();
            git.waitForFinished(2000);
            result.why = cancelled ? QCoreApplication::translate("TGitRunner", "O comando git foi interrompido.")
                                   : QCoreApplication::translate("TGitRunner", "O git não terminou em %1 s e foi interrompido.")
                                         .arg(timeoutMs / 1000);
            return result;
        }
    }
    // A last read picks up what arrived after the final poll.
    result.out += git.readAllStandardOutput();
    result.err += git.readAllStandardError();
    if (git.exitStatus() != QProcess::NormalExit) {
        result.why = QCoreApplication::translate("TGitRunner", "O git terminou de forma anormal.");
        return result;
    }
    // A non-zero exit code still counts as ran.
    result.ran = true;
    result.exitCode = git.exitCode();
    return result;
}

} // namespace vorn
