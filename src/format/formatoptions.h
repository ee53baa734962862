#pragma once
// What the formatter does to a source: its settings, read from a
// `.vornformat` file (INI; found upward from the source, then in the user's
// settings folder) and from the keys of an `hbformat.ini` that mean the
// same thing, so a team keeps one file for both tools.

#include <QString>
#include <QStringList>

namespace vorn {

struct TFormatOptions
{
    enum Case { AsWritten, Upper, Lower, Title };

    bool Indent = true;
    int IndentWidth = 3;        // each nested block
    int RoutineIndent = 3;      // the body of a function, procedure or class
    int ContinuationIndent = 3; // a continued line written at the statement's own column
    bool UseTabs = false;
    int TabWidth = 4;           // how wide a tab already in the source is read
    bool IndentRoutineHeaders = false;
    bool IndentDirectives = false;  // # lines take the indentation of the code
    bool IndentConditionalBlocks = false; // code inside #if ... #endif one level deeper

    bool Spacing = true;
    bool SpaceInParentheses = true;  // f( a ) rather than f(a)
    bool SpaceInBrackets = true;     // a[ 1 ], { 1, 2 }
    bool KeepAlignment = true;       // more blanks than one, away from brackets and commas, stay

    Case KeywordCase = Upper;
    Case LogicalCase = Upper;        // .AND. .OR. .NOT. .T. .F.
    bool FunctionCaseAsDeclared = true;

    int MaxBlankLines = 2;            // in a row; -1: as written
    int BlankLinesBeforeRoutine = 1;  // at least; -1: as written

    // Same meaning, other tokens: off unless asked for.
    bool NotToBang = false;           // .NOT. -> !
    bool NotEqualToAngle = false;     // != and # -> <>
    bool CommentsToSlashes = false;   // * and && comments -> //

    // Every option that changes the text turned on (the formatter's
    // own checks run with these too).
    static TFormatOptions AllOn();
};

// Reads the settings of an INI text over `options`: a [format] section of
// a .vornformat file, or the keys of hbformat.ini anywhere in the file.
// Unknown keys are left alone; `errors` gets the values that make no sense.
void ReadFormatSettings(const QString &iniText, TFormatOptions &options, QStringList *errors = nullptr);

// The settings file for a source: .vornformat (then hbformat.ini) in its
// folder or the nearest one above, else the user's settings folder's
// .vornformat; empty when there is none.
QString FindFormatSettings(const QString &sourceFile);

// The options for a source: the defaults, then the file found (or the one
// given) read over them.
TFormatOptions FormatOptionsFor(const QString &sourceFile, const QString &settingsFile = QString(), QStringList *errors = nullptr);

} // namespace vorn
