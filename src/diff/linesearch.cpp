/*
 * Searches lines of text for a literal pattern, one line at a time. nextMatch is the only scanner:
 * it steps one character past each candidate and drops those that fail the whole-word test.
 * lastMatchBefore reruns it from the line's start to find the last start below a bound.
 * FindInLines walks the lines forwards or backwards using these two.
 */
#include "diff/linesearch.h"

namespace vorn {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber();
}

// The first match in `text` starting at or after `from`, whole-word filtered.
int nextMatch(const QString &text, int from, const TLineSearch &search)
{
    const Qt::CaseSensitivity cs = search.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // Restarting at at + 1 rather than after the match keeps overlapping candidates, so a match
    // rejected as a part word does not hide one that starts inside it.
    for (qsizetype at = text.indexOf(search.pattern, std::max(0, from), cs); at >= 0;
         at = text.indexOf(search.pattern, at + 1, cs)) {
        if (!search.wholeWords || IsWholeWordAt(text, int(at), int(search.pattern.size())))
            return int(at);
    }
    return -1;
}

// The last match in `text` starting before `before` (every start when negative).
int lastMatchBefore(const QString &text, int before, const TLineSearch &search)
{
    int last = -1;
    // The scan runs forwards from the line's start and keeps the last start below the bound: in
    // "abab" for "ab" with before 2, 0 is kept and 2 ends the loop, giving 0.
    for (int at = nextMatch(text, 0, search); at >= 0 && (before < 0 || at < before); at = nextMatch(text, at + 1, search))
        last = at;
    return last;
}

} // namespace

bool IsWholeWordAt(const QString &text, int start, int length)
{
    if (start < 0 || length <= 0 || start + length > text.size())
        return false;
    const bool before = start > 0 && isWordChar(text.at(start - 1));
    const bool after = start + length < text.size() && isWordChar(text.at(start + length));
    return !before && !after;
}

TLineMatch FindInLines(const QStringList &lines, int line, int column, const TLineSearch &search)
{
    if (search.pattern.isEmpty() || line < 0 || line >= lines.size())
        return {};
    if (search.forward) {
        for (int l = line; l < lines.size(); ++l) {
            const int at = nextMatch(lines.at(l), l == line ? column : 0, search);
            if (at >= 0)
                return {l, at};
        }
        return {};
    }
    for (int l = line; l >= 0; --l) {
        // On the first line a column of 0 leaves nothing before it, so the search goes straight to
        // the line above.
        const int at = lastMatchBefore(lines.at(l), l == line ? std::max(0, column) : -1, search);
        if (at >= 0)
            return {l, at};
    }
    return {};
}

QList<int> MatchesInLine(const QString &text, const TLineSearch &search)
{
    QList<int> found;
    if (search.pattern.isEmpty())
        return found;
    // Stepping by the pattern's length skips overlaps: "aaaa" with "aa" gives 0 and 2.
    for (int at = nextMatch(text, 0, search); at >= 0; at = nextMatch(text, at + int(search.pattern.size()), search))
        found << at;
    return found;
}

} // namespace vorn
