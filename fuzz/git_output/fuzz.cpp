// Any bytes as git's output (status, blame, history) and as a text with
// conflict markers against an edited one: the readers take what they can;
// nothing may crash or read past the buffer, every record found points
// inside the text, and the change marks cover exactly the edited text.
#include "vcs/changemarks.h"
#include "vcs/gitrepository.h"

#include <cstdint>
#include <cstdlib>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const TGitStatus status = ParseGitStatus(input);
    for (const TGitFileStatus &f : status.files)
        if (f.path.isEmpty())
            std::abort();
    ParseGitBlame(input);
    ParseGitLog(input);

    // The first half as the committed text, the rest as the edited one.
    const QString text = QString::fromUtf8(input);
    const QString base = text.left(text.size() / 2), edited = text.mid(text.size() / 2);
    const int lines = int(SplitKeepingEnds(edited).size());
    for (const TConflict &c : FindConflicts(edited)) {
        if (c.start >= c.middle || c.middle >= c.end || c.end >= lines)
            std::abort();
        ResolveConflict(edited, c, TConflictChoice::Both);
    }
    TChangeMarks marks;
    marks.SetBase(base);
    const std::vector<TGitHunk> &hunks = marks.Update(edited);
    for (const TLineMarkAt &m : marks.Marks())
        if (m.line < 0 || (m.line >= lines && lines > 0))
            std::abort();
    // Putting back the last hunk until none is left gives the committed
    // text: each one shortens the shortest edit script, so the loop ends
    // within as many rounds as there are lines.
    QString back = edited;
    const int rounds = int(SplitKeepingEnds(base).size()) + lines + 1;
    for (int round = 0;; ++round) {
        TChangeMarks one;
        one.SetBase(base);
        if (one.Update(back).empty())
            break;
        if (round >= rounds)
            std::abort();
        back = one.Reverted(one.Hunks().back());
    }
    if (back != base)
        std::abort();
    if (!hunks.empty())
        marks.HunkPatch(hunks.front(), QStringLiteral("a b"));
    return 0;
}
