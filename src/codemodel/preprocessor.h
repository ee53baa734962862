#pragma once
// The Harbour preprocessor, read as the compiler reads it: #define (with
// and without parameters), #undef, #ifdef/#ifndef/#if/#elif/#else/#endif,
// #include, #command/#xcommand/#ycommand and #translate/#xtranslate/
// #ytranslate (and their #un... forms) with every match and result marker,
// #pragma (BEGINDUMP/ENDDUMP blocks passed through, the TEXT streams),
// #stdout, #error, #warning, #line; the compiler's standard rules read from
// its include folder and its predefined names.
//
// Nothing stops it: what is wrong becomes a diagnostic with its place and
// the work goes on. Rules that would expand forever stop at a bound on the
// substitutions of a line and on the length of a line.

#include "codemodel/pptoken.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vorn {

struct TPPDiagnostic
{
    enum Severity { Warning, Error, Fatal };
    Severity Level = Error;
    QString File;
    int Line = 0;
    int Column = 0;
    QString Message;
};

// One output token and the place of the source it came from.
struct TPPMapEntry
{
    int OutLine = 0;    // 1-based line of the output text
    int OutColumn = 0;  // 1-based column of the output text
    int File = -1;      // index into TPPResult::Files
    int Line = 0;
    int Column = 0;
};

// One token of the output for a reader of the code (the parser): its
// kind, its text as the compiler gets it and the place of the source it
// came from (a token a rule made has the place of the line that used the
// rule). Line ends and ';' between commands are tokens too (Eol, Eoc).
struct TPPOutToken
{
    TPPKind Kind = TPPKind::Nul;
    int File = -1; // index into TPPResult::Files
    int Line = 0;
    int Column = 0;
    QByteArray Value;
};

// A part of a file the compiler does not read as Harbour statements: the C
// code of a #pragma BEGINDUMP block, or the lines of a TEXT ... ENDTEXT (or
// #pragma __stream) block, from its first line to its last.
struct TPPRegion
{
    enum Kind { Dump, Text };
    Kind Type = Dump;
    int File = -1;
    int FirstLine = 0;
    int LastLine = 0;
    QByteArray Content; // the C code of a dump
};

// A #define, #command or #translate (any of their forms) read from the
// files of the run (the compiler's standard rules are not listed): its name
// (the first word of a rule's pattern) and where that name is written.
struct TPPRuleDeclaration
{
    enum Kind { Define, Command, Translate };
    Kind Type = Define;
    QByteArray Name;
    // "a, b" of a #define with parameters; a #translate's words after its
    // first: `Say( <x>, "a" )` gives x, "a".
    QByteArray Params;
    int File = -1;
    int Line = 0;
    int Column = 0;
    int LastLine = 0; // of a directive continued on further lines; 0: Line
    bool TakesArguments = false; // NAME( ... ): written with parentheses after its name, if empty
};

// Where a rule of the run's files (the compiler's standard rules aside)
// was applied: the word it matched first (a #define's name, a command's or
// translation's first word) and the place of the source that word is from.
struct TPPRuleUse
{
    QByteArray Name; // as written
    int File = -1;
    int Line = 0;
    int Column = 0;
};

struct TPPResult
{
    QByteArray Text;              // as `harbour -p` writes its .ppo
    QStringList Files;            // every file read, the main one first
    std::vector<TPPMapEntry> Map; // one entry per output token, in order
    std::vector<TPPDiagnostic> Diagnostics;
    QByteArray StdOut;            // what #stdout printed
    // Filled only when TPPOptions::KeepTokens is set.
    std::vector<TPPOutToken> Tokens;
    std::vector<TPPRegion> Regions;
    std::vector<TPPRuleDeclaration> Rules;
    std::vector<TPPRuleUse> RuleUses;
    int ErrorCount() const;
};

// What the preprocessors of one index keep of a file's last run, to read
// it again after a small change without matching every line against the
// rules once more. Shared by the preprocessors given it; thread-safe.
class TPPLineMemo;
// A memo that keeps the lines of the `files` files read most recently.
std::shared_ptr<TPPLineMemo> MakePPLineMemo(int files = 8);

struct TPPOptions
{
    QStringList IncludeFolders;   // -I, searched in order
    // -D: NAME or NAME=VALUE (the value is Harbour text).
    QStringList Defines;
    // The compiler's include folder (std.ch and the headers beside it);
    // empty: no standard rules.
    QString CompilerInclude;
    // The INCLUDE variable's folders, searched last.
    QStringList EnvironmentInclude;
    // The compiler switches #if reads through __pragma( name ), by the
    // switch's letter ("w" warning level, "n" no start procedure, "l" line
    // numbers, "p" preprocessing...), as a plain `harbour -p` has them.
    QHash<QString, int> Switches = {{QStringLiteral("a"), 0}, {QStringLiteral("b"), 0}, {QStringLiteral("v"), 0},
                                    {QStringLiteral("es"), 0}, {QStringLiteral("l"), 1}, {QStringLiteral("n"), 0},
                                    {QStringLiteral("p"), 1}, {QStringLiteral("z"), 0}, {QStringLiteral("p+"), 0},
                                    {QStringLiteral("w"), 0}};
    // Bounds that keep a run finite on any input.
    int MaxCycles = 4096;          // substitutions of one line
    int MaxLineTokens = 1 << 20;   // tokens one line may grow to
    int MaxRuleCommands = 4096;    // commands rules may add to one line
    int MaxIncludeDepth = 64;
    // Keep the output as tokens, the opaque regions and the rules' places
    // (for the parser); the text is written all the same unless TokensOnly.
    bool KeepTokens = false;
    // With KeepTokens: the tokens are all that is wanted (no .ppo text, no
    // map of its tokens), as the code model reads a file.
    bool TokensOnly = false;
    // With TokensOnly: a line of the main file read as in the memo's last
    // run of that file (the same bytes after the same directives) takes that
    // run's tokens, moved to where the line is now. A file's lines are kept
    // from its second run on (the first runs of an index are not slowed);
    // what such a line told OnSourceAsText is told again.
    std::shared_ptr<TPPLineMemo> LineMemo;
    // Read a file (tests and the editor give their buffers); empty: the disk.
    std::function<bool(const QString &path, QByteArray &bytes)> ReadFile;
    // When set, the date and time the compiler would give __DATE__,
    // __TIME__ and __TIMESTAMP__ (else the clock's).
    QByteArray FixedDate, FixedTime;
    // Told of every place of the source whose text the output keeps as
    // text: each token a rule's result marker writes into a string (<"x">,
    // #<x>, <(x)>, a macro made a string...) and each line of a TEXT stream
    // or of a BEGINDUMP block (column 0). File is the index into
    // TPPResult::Files; a token made by a rule carries the place of the
    // source it replaced. It changes nothing in the output.
    std::function<void(int file, int line, int column)> OnSourceAsText;
};

class TPreprocessorPrivate;

class TPreprocessor
{
public:
    explicit TPreprocessor(const TPPOptions &options);
    ~TPreprocessor();
    TPreprocessor(const TPreprocessor &) = delete;
    TPreprocessor &operator=(const TPreprocessor &) = delete;

    // Preprocesses the file (read through the options' reader) or the text
    // given for it. Each call starts from the standard rules and defines.
    TPPResult ProcessFile(const QString &fileName);
    TPPResult ProcessText(const QString &fileName, const QByteArray &text);

private:
    std::unique_ptr<TPreprocessorPrivate> d;
};

// The folders of an INCLUDE-style variable (separated by the platform's
// list separator, ';' accepted too).
QStringList PPSplitIncludeVariable(const QByteArray &value);

} // namespace vorn
