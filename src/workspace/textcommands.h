#pragma once
// The text work of the editing commands, as functions over text: the editor
// applies each result as one undo step, `vorn edit` prints it. Every line
// break a command inserts is the document's own (`eol`).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorn {

// What a command gives back: the new text, or why it refused.
struct TTextResult
{
    QString text;
    QString refusal; // empty when done
    bool Done() const { return refusal.isEmpty(); }
};

// S + eol + S (a blank selection stays).
QString DuplicateSelection(const QString &selection, const QString &eol);

// "//" line by line: removed where a line's first visible characters are
// "//", else put at the very start of the line.
QString CommentLines(const QString &selection);
// "/* */" ("{" "}" alike) once over the selection: a leading opener goes
// with its own closer; otherwise the opener goes before the first visible
// line and the closer before the last line break. A selection that holds
// the closer is refused (commenting it would end the comment early).
TTextResult CommentBlock(const QString &selection, const QString &opener, const QString &closer);

enum class TSurround { CStyle, If, While, For, Try, Begin, Func, Proc };
// The selection (without one final line break) inside the construct.
QString Surround(const QString &selection, TSurround kind, const QString &eol);

QString ProperName(const QString &text);
// ABC -> abc -> Abc -> ABC; anything else -> lower case.
QString CycleCase(const QString &text);
// Upper or lower case; with `oem` only A-Z and a-z change.
QString ToUpper(const QString &text, bool oem);
QString ToLower(const QString &text, bool oem);

// Each tab becomes 3 blanks.
QString TabsToSpaces(const QString &text);
// Runs of 3 blanks in the leading whitespace of each line become tabs.
QString SpacesToTabs(const QString &text);

// Re-indents `text` (whole lines) by the rules of `fileName`'s extension;
// `xbaseTab`: the tab shows a source or a page (routine bodies indented).
QString Reindent(const QString &text, const QString &fileName, bool xbaseTab, const QString &eol);

struct TSortOptions
{
    bool descending = false;
    bool ignoreCase = false;
    bool numeric = false;
};
// The lines sorted (stable); a missing final line break stays missing.
QString SortLines(const QString &text, const TSortOptions &options, const QString &eol);
// The number a line begins with (sign, digits, decimals; several dots are
// thousands); 0 when it begins with none.
double LineNumberKey(const QString &line);

struct TFillOptions
{
    QString start;
    QString end;
    QString body;
    bool exact = false;
    bool trimEnd = false;
    bool trimStart = false;
};
// The rows of a column block filled; blank rows stay as they were.
QStringList FillRows(const QStringList &rows, const TFillOptions &options);

// A selection in a text: 0-based lines and character columns, the end not
// included; a caret when both ends are the same. `column`: a column block.
struct TTextSpan
{
    int line1 = 0, col1 = 0, line2 = 0, col2 = 0;
    bool column = false;
    bool Empty() const { return line1 == line2 && col1 == col2; }
};

// One editing command by name (duplicate, comment-prg, comment-c,
// comment-braces, surround-c|if|while|for|try|begin|func|proc, reindent,
// sort, fill, upper, lower, proper, cycle, tabs-to-spaces, spaces-to-tabs).
struct TTextCommand
{
    QString name;
    QString fileName; // decides the re-indent rules
    bool xbaseTab = true;
    bool oem = false;
    TSortOptions sort;
    TFillOptions fill;
};
struct TTextOutcome
{
    QString text;    // the whole new text
    QString refusal; // why nothing was done; empty otherwise
    bool known = true;
    int caretLine = 0, caretCol = 0;
};
// Runs `command` on `text` with `selection`; line breaks it inserts are the text's own.
TTextOutcome RunTextCommand(const QString &text, const TTextSpan &selection, const TTextCommand &command);
// The text's line break ("\r\n" when it has none).
QString LineBreakOf(const QString &text);

// Ten characters: digits and letters, from three GUIDs.
QString RandomRoutineName();

// The date and time in the program's format specifiers (d, dd, ddd, dddd,
// ddddd, dddddd, m, mm, mmm, mmmm, yy, yyyy, h, hh, n, nn, s, ss, z, zzz,
// am/pm, a/p, ampm, /, :, "quoted" and 'quoted' text; "m" right after "h"
// is minutes).
QString FormatDateTime(const QString &format, const QDateTime &when);

} // namespace vorn
