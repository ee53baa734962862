#pragma once
// Running git: the program and its arguments apart (never a shell), in the
// work tree's folder, with a time bound and a cancel flag. Runs on the
// calling thread; the IDE calls it from a worker thread.
//
// Every run sets GIT_LITERAL_PATHSPECS (a file named "*" or ":x" is that
// file, not a pattern), GIT_TERMINAL_PROMPT=0 (nothing is asked: the
// credentials come from the user's own git setup) and GIT_OPTIONAL_LOCKS=0
// (reading the status does not fight the user's own git for the index lock).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace vorn {

struct TGitResult
{
    // The child ran to its end (whatever its exit code).
    bool ran = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    // Why the child did not run to its end: git missing, not started, too
    // slow, cancelled. Empty when it ran.
    QString why;

    bool Ok() const { return ran && exitCode == 0; }
    // What to show the user when the run failed: `why`, else git's own
    // words (standard error, then standard output), trimmed.
    QString Message() const;
};

class TGitRunner
{
public:
    // `folder`: where git runs (the work tree's top, or a folder to look
    // from). The program is looked for on PATH at each run.
    explicit TGitRunner(QString folder = {}) : m_folder(std::move(folder)) {}

    void SetFolder(const QString &folder) { m_folder = folder; }
    const QString &Folder() const { return m_folder; }
    // Milliseconds a run may take; past them the child is ended.
    int timeoutMs = 30000;
    // Polled while a child runs; true ends it.
    std::function<bool()> cancelRequested;
    // NAME=value entries added to the child's environment.
    QStringList environment;

    TGitResult Run(const QStringList &arguments, const QByteArray &input = {}) const;

    // The git program on PATH (empty: not installed).
    static QString Program();

private:
    QString m_folder;
};

} // namespace vorn
