#pragma once
// A git work tree as the IDE uses it: found from any folder inside it, its
// branch and status, the committed text of a file, staging, commits, blame,
// history, branches and the remote commands. Every call runs git (see
// TGitRunner) and is synchronous: the IDE calls it off the window's thread.
//
// Paths given to and returned by these calls are relative to the work
// tree's top, with "/" between folders, as git writes them.

#include "vcs/gitrunner.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

struct TGitFileStatus
{
    QString path;
    QString origPath; // a rename's or copy's former name
    char index = '.'; // git's X and Y letters: '.', 'M', 'A', 'D', 'R', 'C', 'T', 'U'
    char work = '.';
    bool untracked = false;
    bool ignored = false;
    bool conflicted = false;

    bool Staged() const { return !untracked && !ignored && !conflicted && index != '.'; }
    bool Changed() const { return !untracked && !ignored && !conflicted && work != '.'; }
};

struct TGitStatus
{
    QString oid;      // the commit HEAD names; empty before the first commit
    QString branch;   // empty when HEAD is detached
    QString upstream; // empty: none
    int ahead = 0;
    int behind = 0;
    std::vector<TGitFileStatus> files;

    bool Detached() const { return branch.isEmpty() && !oid.isEmpty(); }
    bool AnyChange() const;
};

// Reads `git status --porcelain=v2 -z --branch` output. Malformed records
// are skipped; nothing is read past the buffer.
TGitStatus ParseGitStatus(const QByteArray &output);

struct TBlameLine
{
    QString commit;
    QString author;
    QString authorMail;
    qint64 authorTime = 0;
    QString summary;
    QString fileName; // the file's name in that commit (renames followed)
    int originalLine = 0; // 1-based, in that commit's file
    int finalLine = 0;    // 1-based, in the text blamed
    bool uncommitted = false;
};
// Reads `git blame --porcelain` output.
std::vector<TBlameLine> ParseGitBlame(const QByteArray &output);

struct TLogEntry
{
    QString commit;
    QString author;
    qint64 authorTime = 0;
    QString subject;
    QString fileName; // the file's name in that commit (renames followed)
};
// Reads the output of GitLog's `git log` call.
std::vector<TLogEntry> ParseGitLog(const QByteArray &output);

class TGitRepository
{
public:
    // The work tree holding `folder`. Empty with `why` set: git missing, a
    // folder outside any work tree, a bare repository, or git's own refusal
    // (a repository owned by another user gets git's safe.directory text).
    static std::optional<TGitRepository> Open(const QString &folder, QString *why,
                                              const std::function<void(TGitRunner &)> &setup = {});

    const QString &Top() const { return m_top; }
    const QString &GitDir() const { return m_gitDir; }
    TGitRunner &Runner() { return m_git; }
    // The path of a file below the top as git names it (empty: outside).
    QString RelativePath(const QString &absolutePath) const;
    QString AbsolutePath(const QString &relativePath) const;

    std::optional<TGitStatus> Status(QString *why) const;
    // The file's bytes in a revision ("HEAD", a commit) or the index
    // (`revision` empty). Empty optional when the file is not there (a new
    // file) or the revision does not exist; `why` tells which.
    std::optional<QByteArray> FileAt(const QString &revision, const QString &path, QString *why = nullptr) const;

    bool Stage(const QStringList &paths, QString *why) const;
    bool Unstage(const QStringList &paths, QString *why) const;
    // The work tree's copy goes back to the index's (a file git does not
    // track is deleted). `keepCopy` is called with each file's absolute
    // path first; when it returns false nothing is discarded.
    bool Discard(const QStringList &paths, const std::function<bool(const QString &)> &keepCopy, QString *why) const;
    // Applies a patch to the index only (`git apply --cached`).
    bool ApplyToIndex(const QByteArray &patch, QString *why) const;

    struct TCommitOptions
    {
        bool amend = false;
        bool signOff = false;
    };
    // `git commit` with the user's hooks. `output` receives git's words
    // (a hook's refusal among them).
    bool Commit(const QString &message, const TCommitOptions &options, QString *output) const;
    // The last commit's message, for an amend.
    QString LastMessage() const;

    // `git fetch`, `git pull`, `git push`: true when git succeeded; its
    // output (standard error and output) either way.
    bool Remote(const QString &command, QString *output) const;

    QStringList LocalBranches(QString *why = nullptr) const;
    // `git switch`: git's own refusal (a work tree that would lose changes)
    // comes back in `why`.
    bool SwitchBranch(const QString &branch, QString *why) const;

    // Blame of `path`; `contents` (when given) is the text as the editor has
    // it, blamed in place of the file on disk. `line` > 0: that line only.
    std::optional<std::vector<TBlameLine>> Blame(const QString &path, const std::optional<QByteArray> &contents, int line,
                                                 QString *why) const;
    // The commits that touched the file, newest first, across renames.
    std::optional<std::vector<TLogEntry>> Log(const QString &path, int maxCount, QString *why) const;

private:
    QString m_top;
    QString m_gitDir;
    mutable TGitRunner m_git;
};

} // namespace vorn
