// The message parser: tokens, the rule tables of every tool family with real
// output lines, script markers and the root folder.
#include "process/buildprogress.h"
#include "process/messageparser.h"
#include "process/messagetokens.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Each callback is stored as one string with an "action:", "status:" or "progress:" prefix, so a
// test can check the kind, the value and the order of every call with a single list comparison.
struct RecordingProgress : IBuildProgress
{
    // Filled in call order and never cleared, so one instance serves for exactly one run of lines.
    QStringList calls;
    void SetActionText(const QString &t) override { calls << QStringLiteral("action:") + t; }
    void SetStatusText(const QString &t) override { calls << QStringLiteral("status:") + t; }
    void SetProgressPosition(int p) override { calls << QStringLiteral("progress:%1").arg(p); }
};

// In the tables below, Error lines carry kind 3, Warning lines kind 4, and "Abnormal end of
// process" kind 2; file "" and lineNo 0 mean the row names no file or line.
struct RowCase
{
    const char *line;
    const char *tag; // nullptr: no row
    int kind;
    const char *file;
    int lineNo;
    const char *text; // compared without trailing blanks
};

// Classifies one line and compares the result field by field; for a case without a tag only the
// Logged outcome is checked.
void expectRow(const TMessageParser &parser, const RowCase &c)
{
    // All cases run inside one loop, so this puts the input line into every failure message this
    // helper reports.
    SCOPED_TRACE(c.line);
    const TLineClassification r = parser.Classify(QString::fromUtf8(c.line));
    if (!c.tag) {
        EXPECT_EQ(r.outcome, TLineClassification::Logged);
        return;
    }
    // ASSERT rather than EXPECT returns from the helper, so the row fields of a line that did not
    // become a row are never compared.
    ASSERT_EQ(r.outcome, TLineClassification::Row);
    EXPECT_EQ(r.row.tag, QLatin1String(c.tag));
    EXPECT_EQ(r.row.kind, c.kind);
    EXPECT_EQ(r.row.file, QString::fromUtf8(c.file));
    EXPECT_EQ(r.row.line, c.lineNo);
    // Row texts can end in blanks (Join below pads with them), so the blanks are chopped one at a
    // time and the tables need not spell them out.
    QString text = r.row.text;
    while (text.endsWith(u' '))
        text.chop(1);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
}

} // namespace

TEST(MessageTokens, SplitsWordsQuotesAndSeparators)
{
    struct Case
    {
        const char *line;
        QStringList tokens;
    } cases[] = {
        {"foo.prg(12) Error E0030  Syntax error", {"foo.prg", "12", "Error", "E0030", "Syntax", "error"}},
        {"\tError E2451 bar.c 15: Undefined symbol 'y' in function main",
         {"Error", "E2451", "bar.c", "15:", "Undefined", "symbol", "y", "in", "function", "main"}},
        // "/" and characters from 128 up stay inside their token
        {"src/ação.prg(3) Error E0001 x", {"src/ação.prg", "3", "Error", "E0001", "x"}},
        {"a,b + c", {"a", ",b", "+", "c"}},
        {"open [unterminated bracket", {"open", "unterminated bracket"}},
        {"say \"two words\" 'x'", {"say", "two words", "x"}},
        {"()", {}},
        {"   ", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        QStringList tokens;
        // The return value is the count of real tokens; quotes and brackets delimit tokens and are
        // dropped, while "," starts a new token and stays with it, as in "a,b" giving "a" and
        // ",b".
        const int n = SplitMessageLine(QString::fromUtf8(c.line), tokens);
        EXPECT_EQ(n, c.tokens.size());
        EXPECT_EQ(tokens.mid(0, n), c.tokens);
        // Exactly five empty tokens always follow the real ones, so callers can read a few places
        // past the last token; "()" gives n = 0 and a list of five empty strings.
        EXPECT_EQ(tokens.size(), n + 5);
        for (int i = n; i < tokens.size(); ++i)
            EXPECT_TRUE(tokens.at(i).isEmpty());
    }
    // Join(1) puts one space before each token from index 1 on, the padding tokens included: " b"
    // plus five spaces for the five empty ones gives " b     ".
    const TMessageTokens t(QStringLiteral("a b"));
    EXPECT_EQ(t.Join(1), QStringLiteral(" b     "));
    // An index far past the padding yields a null string rather than failing.
    EXPECT_EQ(t[99], QString());
}

TEST(MessageTokens, TableTerms)
{
    // A number may be wrapped in colons, as in "15:" or ":1:2:"; the empty string, an eleven-digit
    // value beyond the range of a 32-bit int, and a mix of digits and letters are all rejected.
    EXPECT_TRUE(IsMessageNumber(QStringLiteral("15:")));
    EXPECT_TRUE(IsMessageNumber(QStringLiteral(":1:2:")));
    EXPECT_FALSE(IsMessageNumber(QStringLiteral("")));
    EXPECT_FALSE(IsMessageNumber(QStringLiteral("99999999999")));
    EXPECT_FALSE(IsMessageNumber(QStringLiteral("1a")));
    // Five characters are needed but not enough: "ERROR" fails while "E0030" passes.
    EXPECT_TRUE(IsLen5(QStringLiteral("E0030")));
    EXPECT_FALSE(IsLen5(QStringLiteral("ERROR")));
    EXPECT_FALSE(IsLen5(QStringLiteral("E003")));
    EXPECT_EQ(MessageLineNumber(QStringLiteral("-4")), 0);
}

// The behaviour of the two classic tables, line by line.
TEST(MessageParser, ClassicTables)
{
    // The second context value becomes the file of the unresolved-external row (B.BCC) below,
    // since that linker line names no source file.
    TMessageParser parser;
    parser.SetContext({QString(), QStringLiteral("out/app.exe")});
    // The tag names the matching rule and its tool family; a line that no rule takes must only be
    // logged.
    const RowCase cases[] = {
        {"foo.prg(12) Error E0030  Syntax error", "A.Harbour", 3, "foo.prg", 12, " E0030 Syntax error"},
        {"foo.prg(7) Warning W0001  Ambiguous reference X", "B.Harbour", 4, "foo.prg", 7,
         " W0001 Ambiguous reference X"},
        {"* (1) Error E0030 x", nullptr, 0, "", 0, ""},
        {"Error E2451 bar.c 15: Undefined symbol 'y' in function main", "A.BCC", 3, "bar.c", 15,
         "E2451 Undefined symbol y in function main"},
        {"Warning W8004 bar.c 12: 'x' is assigned a value that is never used", "C.Harbour", 4, "bar.c", 12,
         " W8004 bar.c 12: x is assigned a value that is never used"},
        {"Error: Unresolved external '_HB_FUN_FOO' referenced from x.obj", "B.BCC", 3, "out/app.exe", 0,
         " Unresolved external _HB_FUN_FOO referenced from x.obj"},
        {"Warning: Public symbol '_x' defined in both module a and b", "G.BCC", 4, "", 0,
         " Public symbol _x defined in both module a and b"},
        {"Abnormal end of process", "0.Internal", 2, "", 0,
         " Abnormal end of process      (see compiler log for details)"},
        {"Cannot open input file: x.prg", "D.Harbour", 3, "x.prg", 0, " Cannot open input file: x.prg"},
        {"Cannot open TEST.PRG, assumed external", "D.Harbour", 3, "TEST.PRG", 0,
         " Cannot open TEST.PRG , assumed external"},
        {"TEST.PRG(3) Fatal C3048 Cannot open", "A.Clipper", 3, "TEST.PRG", 3, " Fatal C3048 Cannot open"},
        {"Fatal: Unable to open file 'x.obj'", "B.Clipper", 3, "", 0, " Fatal: Unable to open file x.obj"},
        {"Error E2075: Incorrect command line option", "A2.BCC", 3, "", 0,
         "E2075  Incorrect command line option"},
        {"Error E2209 x.c: Unable to open include file", "A.BCC", 3, "x.c:", 0,
         "E2209 to open include file"},
        {"Duplicate resource: type 14", "B2.BCC", 3, "", 0, " Duplicate resource: type 14"},
        {"Error: a.c 10 20: bad", "C.BCC", 3, "a.c", 10, " bad"},
        // the first table takes every line that begins with Fatal
        {"Fatal Error something bad", "B.Clipper", 3, "", 0, " Fatal Error something bad"},
        {"Warning: W8004 bar.c 12: x", "F.BCC", 4, "bar.c", 12, " W8004 bar.c 12: x"},
        {"PORC: res.rc 8 : syntax", "H.PORC", 3, "res.rc", 8, " syntax"},
        {"BLINKER : 1115 : symbol X", "I.BLINKER", 3, "", 0, " symbol X"},
        {"BLINKER 1115 x : a.obj b c undefined", "J.BLINKER", 3, "a.obj", 0, " undefined"},
        {"Warning: library is empty", "L.TLIB", 4, "", 0, " library is empty"},
        {"Error: cannot write", "M.BCC", 3, "", 0, " cannot write"},
        {"nothing to see here", nullptr, 0, "", 0, ""},
    };
    for (const RowCase &c : cases)
        expectRow(parser, c);
}

// Real output of the compilers people run today.
TEST(MessageParser, CurrentToolLines)
{
    // No context is set, so the root is empty and file names stay exactly as printed.
    TMessageParser parser;
    // Notes, "In file included from" lines and linker context lines must not become rows; for
    // undefined references, the HB_FUN_ or _HB_FUN_ prefix is cut from the symbol.
    const RowCase cases[] = {
        // GCC and Clang
        {"hello.c:5:3: error: 'x' undeclared (first use in this function)", "A.GCC", 3, "hello.c", 5,
         " 'x' undeclared (first use in this function)"},
        {"src/util.c:12:10: warning: unused variable 'n' [-Wunused-variable]", "A.GCC", 4, "src/util.c", 12,
         " unused variable 'n' [-Wunused-variable]"},
        {"main.c:1:10: fatal error: missing.h: No such file or directory", "A.GCC", 3, "main.c", 1,
         " missing.h: No such file or directory"},
        {"main.c:3:10: fatal error: 'missing.h' file not found", "A.GCC", 3, "main.c", 3,
         " 'missing.h' file not found"},
        {"C:\\work\\a.c:7:1: error: expected ';' before '}' token", "A.GCC", 3, "C:\\work\\a.c", 7,
         " expected ';' before '}' token"},
        {"lib.h:20: error: conflicting types for 'f'", "B.GCC", 3, "lib.h", 20, " conflicting types for 'f'"},
        {"hello.c:5:3: note: each undeclared identifier is reported only once", nullptr, 0, "", 0, ""},
        {"collect2: error: ld returned 1 exit status", "C.GCC", 3, "", 0, " ld returned 1 exit status"},
        {"gcc: fatal error: no input files", "C.GCC", 3, "", 0, " no input files"},
        {"In file included from main.c:2:", nullptr, 0, "", 0, ""},
        // GNU ld and lld
        {"/usr/bin/ld: /tmp/ccX1.o: in function `main':", nullptr, 0, "", 0, ""},
        {"hello.c:(.text+0xe): undefined reference to `foo'", "A.LD", 3, "hello.c", 0,
         " undefined reference to foo"},
        {"/usr/bin/ld: main.c:14: undefined reference to `HB_FUN_MYFUNC'", "A.LD", 3, "main.c", 14,
         " undefined reference to MYFUNC"},
        {"main.o:main.c:(.text+0x5): undefined reference to `_HB_FUN_OTHER'", "A.LD", 3, "main.c", 0,
         " undefined reference to OTHER"},
        {"b.c:(.text+0x0): multiple definition of `foo'; /tmp/a.o:a.c:(.text+0x0): first defined here", "A.LD",
         3, "b.c", 0, " multiple definition of foo; /tmp/a.o:a.c:(.text+0x0): first defined here"},
        {"/usr/bin/ld: cannot find -lhbvm: No such file or directory", "B.LD", 3, "", 0,
         " cannot find -lhbvm: No such file or directory"},
        {"ld.lld: error: undefined symbol: HB_FUN_MAIN", "B.LD", 3, "", 0, " undefined symbol: MAIN"},
        // MSVC
        {"foo.c(12): error C2065: 'x': undeclared identifier", "A.MSVC", 3, "foo.c", 12,
         " C2065: 'x': undeclared identifier"},
        {"C:\\src\\foo.c(8,5): warning C4101: 'y': unreferenced local variable", "A.MSVC", 4, "C:\\src\\foo.c", 8,
         " C4101: 'y': unreferenced local variable"},
        {"foo.c(3) : fatal error C1083: Cannot open include file: 'x.h': No such file or directory", "A.MSVC", 3,
         "foo.c", 3, " C1083: Cannot open include file: 'x.h': No such file or directory"},
        {"main.obj : error LNK2019: unresolved external symbol _foo referenced in function _main", "B.MSVC", 3, "",
         0, " LNK2019: unresolved external symbol _foo referenced in function _main (main.obj)"},
        {"LINK : fatal error LNK1104: cannot open file 'hbvm.lib'", "B.MSVC", 3, "", 0,
         " LNK1104: cannot open file 'hbvm.lib'"},
        {"foo.c(3): note: see declaration of 'x'", nullptr, 0, "", 0, ""},
        // Harbour -ge1 and hbmk2
        {"hello.prg:12: error E0030  Syntax error \"syntax error at 'X'\"", "E.Harbour", 3, "hello.prg", 12,
         " E0030 Syntax error \"syntax error at 'X'\""},
        {"src/app.prg:3: warning W0001  Ambiguous reference 'CVAR'", "E.Harbour", 4, "src/app.prg", 3,
         " W0001 Ambiguous reference 'CVAR'"},
        {"hbmk2: Error: Referenced, missing, but unknown function(s): FOO()", "A.hbmk2", 3, "", 0,
         " Referenced, missing, but unknown function(s): FOO()"},
        {"hbmk2: Processing environment options: -comp=gcc", nullptr, 0, "", 0, ""},
        // Harbour's classic form still goes through the first table, its quotes kept
        {"hello.prg(12) Error E0030  Syntax error \"syntax error at 'X'\"", "A.Harbour", 3, "hello.prg", 12,
         " E0030 Syntax error \"syntax error at 'X'\""},
    };
    for (const RowCase &c : cases)
        expectRow(parser, c);
}

TEST(MessageParser, MarkersLabelsAndLog)
{
    // The parser, sink and progress are shared across all lines, so every entry in calls comes
    // from this one sequence of lines.
    TMessageParser parser;
    MessageList sink;
    RecordingProgress progress;
    // Markers appear with and without an ECHO prefix, followed by an empty line, a blank line, two
    // tool command lines and plain text.
    const char *lines[] = {
        "ECHO Vorn STEP: 40",  "Vorn TITLE Linking", "ECHO Vorn TITLE Compiling", "ECHO Vorn UNIT main.prg",
        "Vorn FILE b.prg",     "Vorn STEP: 40",      "ECHO Vorn STEP: 0",         "",
        "   ",                 "harbour main.prg /n /w", "blinker @link.lnk",     "just text",
    };
    for (const char *l : lines)
        parser.HandleOutputLine(QString::fromUtf8(l), sink, &progress);
    // Traced: "Vorn TITLE" and "Vorn FILE" act without ECHO, but "Vorn STEP: 40" without it makes
    // no call, and "ECHO Vorn STEP: 0" makes none either; the harbour command line gives an action
    // and its source file, and the blinker line gives an action and "link.lnk" with the "@"
    // dropped.
    EXPECT_EQ(progress.calls, (QStringList{"progress:40", "action:Linking", "action:Compiling", "status:main.prg",
                                           "status:b.prg", "action:Compilando", "status:main.prg",
                                           "action:Linkando", "status:link.lnk"}));
    // Markers and empty lines are not logged; everything else is, rows or not.
    EXPECT_EQ(sink.LogLines(),
              (QStringList{"Vorn STEP: 40", "harbour main.prg /n /w", "blinker @link.lnk", "just text"}));
    // None of these lines matches a message rule, so the sink holds log lines only.
    EXPECT_TRUE(sink.Rows().empty());
}

TEST(MessageParser, CountsRowsOfAPlainList)
{
    TMessageParser parser;
    MessageList sink;
    parser.HandleOutputLine(QStringLiteral("a.prg(1) Error E0030 x"), sink, nullptr);
    parser.HandleOutputLine(QStringLiteral("a.prg(2) Warning W0001 y"), sink, nullptr);
    parser.HandleOutputLine(QStringLiteral("Abnormal end of process"), sink, nullptr);
    // The "Abnormal end" row counts as an error, so there are 2 errors (it and E0030) and 1
    // warning.
    EXPECT_EQ(sink.ErrorCount(), 2);
    EXPECT_EQ(sink.WarningCount(), 1);
    ASSERT_EQ(sink.Rows().size(), 3u);
    // Every line that becomes a row is also logged.
    EXPECT_EQ(sink.LogLines().size(), 3);
}

TEST(MessageParser, RootFolderIsRemovedWithItsSeparator)
{
    struct Case
    {
        const char *root, *line, *expected;
    } cases[] = {
        {"/home/u/proj", "/home/u/proj/src/foo.prg(3) Error E0030 x", "src/foo.prg(3) Error E0030 x"},
        {"/home/u/proj/", "gcc -c /home/u/proj/a.c -o /home/u/proj/a.o", "gcc -c a.c -o a.o"},
        {"/home/u/proj", "/home/u/proj2/a.c:1:1: error: x", "/home/u/proj2/a.c:1:1: error: x"},
        {"/home/u/proj", "cd /home/u/proj", "cd "},
        {"/", "/usr/bin/ld: x", "/usr/bin/ld: x"},
        {"", "/a/b", "/a/b"},
    };
    // Traced: root "/home/u/proj" is cut together with the "/" after it, so "/home/u/proj/src"
    // becomes "src"; a root with a trailing slash is cut in every place it appears mid-line;
    // "/home/u/proj2" is kept because no separator follows the root; the root at the very end of
    // "cd /home/u/proj" is cut; the root "/" and an empty root leave lines unchanged.
    for (const Case &c : cases)
        EXPECT_EQ(TMessageParser::RemoveRootFolder(QString::fromUtf8(c.line), QString::fromUtf8(c.root)),
                  QString::fromUtf8(c.expected))
            << c.line;

    TMessageParser parser;
    parser.SetContext({QStringLiteral("/home/u/proj"), {}});
    // Classify removes the root from both the row's file and the logged line.
    const TLineClassification r = parser.Classify(QStringLiteral("/home/u/proj/src/foo.c:4:2: error: bad"));
    ASSERT_EQ(r.outcome, TLineClassification::Row);
    EXPECT_EQ(r.row.file, QStringLiteral("src/foo.c"));
    EXPECT_EQ(r.logLine, QStringLiteral("src/foo.c:4:2: error: bad"));
}
