#pragma once
// Finding a text in a list of lines, as the comparison views search: one
// line at a time (matches never span lines), forwards from the caret or
// backwards from the selection's start, optionally whole words only.

#include <QString>
#include <QStringList>

namespace vorn {

struct TLineSearch
{
    QString pattern;
    bool caseSensitive = false;
    bool wholeWords = false;
    bool forward = true;
};

struct TLineMatch
{
    int line = -1;   // -1: nothing found
    int column = 0;  // where the match starts
    bool Found() const { return line >= 0; }
};

// Whether the `length` characters at `start` of `text` stand as a word:
// the characters around them (if any) are no letters or digits (any
// script's); the underscore is a boundary.
bool IsWholeWordAt(const QString &text, int start, int length);

// Forwards: the first match starting at or after (line, column), then in the
// following lines from their start. Backwards: the last match starting before
// (line, column) in that line, then each preceding line's last match. No
// wrap-around. Overlapping matches count (searching "aa" from column 1 of
// "aaa" finds column 1).
TLineMatch FindInLines(const QStringList &lines, int line, int column, const TLineSearch &search);

// Every non-overlapping match of a line, from its start (as a replace-all
// walks them).
QList<int> MatchesInLine(const QString &text, const TLineSearch &search);

} // namespace vorn
