#pragma once
// The editor's change marks: the committed text against the text being
// edited, compared with the program's own diff engine, gathered into hunks
// as git shows them. A hunk can be reverted in the editor's text, or made
// into a patch that stages just it.
//
// Lines here keep their line end ("\n", "\r\n"): a last line without one
// differs from the same line with one, as git sees it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/text.h"

#include <vector>

namespace vorn {

struct TGitHunk
{
    // 0-based first lines and line counts in the old (committed) and new
    // (edited) texts. A hunk that only adds has oldCount 0 (oldStart: the
    // old line it stands before); one that only deletes has newCount 0.
    int oldStart = 0;
    int oldCount = 0;
    int newStart = 0;
    int newCount = 0;
    bool operator==(const TGitHunk &) const = default;
};

enum class TLineMark { Added, Modified, DeletedBelow, DeletedAbove };

struct TLineMarkAt
{
    int line = 0; // 0-based line of the edited text
    TLineMark mark = TLineMark::Added;
    bool operator==(const TLineMarkAt &) const = default;
};

// The lines of a text, each with its line end.
std::vector<QStringView> SplitKeepingEnds(QStringView text);

class TChangeMarks
{
public:
    TChangeMarks() = default;
    // The line lists point into the texts the object holds.
    TChangeMarks(const TChangeMarks &) = delete;
    TChangeMarks &operator=(const TChangeMarks &) = delete;

    // The committed text, read once per file and commit; `oldText` is kept.
    void SetBase(QString oldText);
    const QString &Base() const { return m_old; }
    // Compares the edited text with the base: the hunks, in order.
    const std::vector<TGitHunk> &Update(const QString &newText);
    const std::vector<TGitHunk> &Hunks() const { return m_hunks; }
    // The marks of the last Update, one per marked line.
    std::vector<TLineMarkAt> Marks() const;
    // The hunk that covers (or, for a deletion, touches) an edited line: -1 none.
    int HunkAt(int line) const;
    // The old lines of a hunk, as one text.
    QString OldText(const TGitHunk &hunk) const;
    // The edited text with one hunk put back as it was committed.
    QString Reverted(const TGitHunk &hunk) const;
    // A patch of one hunk for `git apply --cached` (context from the base,
    // `path` relative to the top), its lines in the file's encoding.
    QByteArray HunkPatch(const TGitHunk &hunk, const QString &path, TextEncoding encoding = TextEncoding::Utf8,
                         int context = 3) const;

private:
    QString m_old;
    QString m_new;
    std::vector<QStringView> m_oldLines;
    std::vector<QStringView> m_newLines;
    std::vector<TGitHunk> m_hunks;
};

// A path as git's patches write it: C-quoted ("a\nb" becomes "\"a\\nb\"").
QByteArray QuotePatchPath(const QByteArray &path);

// Conflict markers left by a merge: <<<<<<<, optionally |||||||, =======, >>>>>>>.
struct TConflict
{
    int start = 0; // the "<<<<<<<" line
    int base = -1; // the "|||||||" line, -1 without one
    int middle = 0; // the "======="
    int end = 0;   // the ">>>>>>>"
};
enum class TConflictChoice { Ours, Theirs, Both };
std::vector<TConflict> FindConflicts(QStringView text);
// The text with one conflict replaced by the chosen side(s).
QString ResolveConflict(QStringView text, const TConflict &conflict, TConflictChoice choice);

} // namespace vorn
