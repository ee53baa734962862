// Finding a symbol's uses and renaming it on a small project: calls, code
// blocks, "@name()", DO, method sends and class members, a LOCAL that shadows
// a function, STATIC functions and variables; names in strings and comments
// never touched; the refusals of a rename.
#include "codemodel/analysis.h"
#include "textutils/modeluses.h"
#include "textutils/symbolrefs.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

const QString kMain = QStringLiteral(
    "// Main calls Total() and Twice(); \"Total\" in a string is not a use\n" // 0
    "#include \"inkey.ch\"\n"                                                 // 1
    "STATIC s_nCount := 0\n"                                                  // 2
    "\n"                                                                      // 3
    "FUNCTION Main()\n"                                                       // 4
    "   LOCAL Total := 0, bCalc := {|| Total( 1, 2 ) }\n"                     // 5
    "   LOCAL oAcc := TAccount():New()\n"                                     // 6
    "   Total := Total( 3, 4 ) + Eval( bCalc )   /* Total( in a comment ) */\n" // 7
    "   ? \"Total(\", Total, Twice( Total ), 'ação'\n"                        // 8
    "   oAcc:Deposit( Total )\n"                                              // 9
    "   s_nCount++\n"                                                         // 10
    "   SetKey( 28, @Twice() )\n"                                             // 11
    "   DO Report\n"                                                          // 12
    "   RETURN NIL\n"                                                         // 13
    "\n"                                                                      // 14
    "STATIC FUNCTION Twice( n )\n"                                            // 15
    "   s_nCount++\n"                                                         // 16
    "   RETURN n * 2\n"                                                       // 17
    "\n"                                                                      // 18
    "PROCEDURE Report\n"                                                      // 19
    "   ? Total( 5, 6 ), ; // Total\n"                                        // 20
    "     Total( 7, 8 )\n"                                                    // 21
    "   RETURN\n");                                                           // 22

// Declares the Total that main.prg calls, a second STATIC Twice with the same name as main.prg's,
// and TAccount, whose members are used through "::" here and through a send in main.prg.
const QString kCalc = QStringLiteral(
    "FUNCTION Total( a, b )\n"            // 0
    "   LOCAL nSum := a + b\n"            // 1
    "   nSum += Twice( nSum )\n"          // 2
    "   RETURN nSum\n"                    // 3
    "\n"                                  // 4
    "STATIC FUNCTION Twice( x )\n"        // 5
    "   RETURN x + x\n"                   // 6
    "\n"                                  // 7
    "CLASS TAccount\n"                    // 8
    "   DATA nBalance INIT 0\n"           // 9
    "   METHOD New()\n"                   // 10
    "   METHOD Deposit( n )\n"            // 11
    "ENDCLASS\n"                          // 12
    "\n"                                  // 13
    "METHOD New() CLASS TAccount\n"       // 14
    "   ::nBalance := 0\n"                // 15
    "   RETURN Self\n"                    // 16
    "\n"                                  // 17
    "METHOD Deposit( n ) CLASS TAccount\n" // 18
    "   ::nBalance += n\n"                // 19
    "   RETURN ::nBalance\n");            // 20

// gone.prg reads as empty and lib.c is C source calling Total, yet no expected place names either,
// so neither is expected to yield uses.
const QStringList kFiles{QStringLiteral("/p/main.prg"), QStringLiteral("/p/calc.prg"), QStringLiteral("/p/gone.prg"),
                         QStringLiteral("/p/lib.c")};

// Maps a path to its text by how it ends; passed as the text source to every search and rename
// below.
QString textOf(const QString &path)
{
    if (path.endsWith(QLatin1String("main.prg")))
        return kMain;
    if (path.endsWith(QLatin1String("calc.prg")))
        return kCalc;
    if (path.endsWith(QLatin1String("lib.c")))
        return QStringLiteral("HB_FUNC( TOTAL ) { Total(); }\n");
    // Any other path, here gone.prg, gets an empty text.
    return QString(); // cannot be read
}

// The column of the `nth` (from 0) whole word `word` of a line.
int columnOf(const QString &text, int line, const QString &word, int nth)
{
    // value() gives an empty line for a line past the end, so the search then returns -1.
    const QString l = text.split(u'\n').value(line);
    int from = 0;
    for (;;) {
        const int at = int(l.indexOf(word, from));
        if (at < 0)
            return -1;
        // A match counts only when a non-letter-or-digit character or the line's end bounds it on
        // both sides. E.g. "n" on "   ::nBalance += n" passes over the two n's inside nBalance (at
        // 5 and 10) and is found at 17.
        const bool whole = (at == 0 || !l[at - 1].isLetterOrNumber()) &&
                           (at + word.size() >= l.size() || !l[at + word.size()].isLetterOrNumber());
        // Thanks to &&, nth is decremented only at whole matches, so nth counts whole words alone.
        if (whole && nth-- == 0)
            return at;
        // Resuming one past the match start lets a later occurrence be found even when it starts
        // inside the previous one.
        from = at + 1;
    }
}

// mid(3) drops the "/p/" prefix, so each entry reads like "main.prg:7:12" and compares directly
// with the strings places() builds.
QStringList placesOf(const TSymbolUses &uses)
{
    QStringList out;
    for (const TSymbolUse &u : uses.uses)
        out << QStringLiteral("%1:%2:%3").arg(u.file.mid(3)).arg(u.line).arg(u.column);
    return out;
}

// One place in a test text: file is "main" or "calc", line is 0-based, and nth picks which whole
// occurrence of word on that line.
struct At
{
    const char *file;
    int line;
    const char *word;
    int nth;
};

// Any name other than "main" gets the calc text.
QString textFor(const char *file) { return QString::fromLatin1(file) == QLatin1String("main") ? kMain : kCalc; }
QString pathFor(const char *file) { return QStringLiteral("/p/%1.prg").arg(QString::fromLatin1(file)); }

// "main:7:Total#1" style places of every use, given as (file, line, word, nth).
QStringList places(std::initializer_list<At> list)
{
    // E.g. {"main", 7, "Total", 1} becomes "main.prg:7:12", as the second Total on that line
    // starts at column 12. A word not found gives column -1, which no real use matches.
    QStringList out;
    for (const At &a : list)
        out << QStringLiteral("%1.prg:%2:%3").arg(QString::fromLatin1(a.file)).arg(a.line).arg(columnOf(textFor(a.file), a.line, QString::fromUtf8(a.word), a.nth));
    return out;
}

} // namespace

TEST(SymbolUses, TableOfSymbols)
{
    struct Case
    {
        const char *what;
        At at;
        TSymbolScope scope;
        QStringList uses;
    };
    // Each case names a word in the text, the scope expected for its symbol, and every use in the
    // expected order: files as kFiles lists them, then by line, then by column.
    const Case cases[] = {
        {"a function from a call: other files, code blocks; not the local, the string or the comments",
         {"main", 7, "Total", 1}, TSymbolScope::Function,
         places({{"main", 5, "Total", 1}, {"main", 7, "Total", 1}, {"main", 20, "Total", 0}, {"main", 21, "Total", 0},
                 {"calc", 0, "Total", 0}})},
        {"the same from its declaration", {"calc", 0, "Total", 0}, TSymbolScope::Function,
         places({{"main", 5, "Total", 1}, {"main", 7, "Total", 1}, {"main", 20, "Total", 0}, {"main", 21, "Total", 0},
                 {"calc", 0, "Total", 0}})},
        {"a LOCAL that shadows the function: inside its function only, never the calls", {"main", 8, "Total", 1},
         TSymbolScope::Local,
         places({{"main", 5, "Total", 0}, {"main", 7, "Total", 0}, {"main", 8, "Total", 1}, {"main", 8, "Total", 2},
                 {"main", 9, "Total", 0}})},
        {"a STATIC function: its file only, with @name()", {"main", 8, "Twice", 0}, TSymbolScope::StaticFunction,
         places({{"main", 8, "Twice", 0}, {"main", 11, "Twice", 0}, {"main", 15, "Twice", 0}})},
        {"another file's STATIC function of the same name", {"calc", 2, "Twice", 0}, TSymbolScope::StaticFunction,
         places({{"calc", 2, "Twice", 0}, {"calc", 5, "Twice", 0}})},
        {"a method: sends and declarations", {"main", 9, "Deposit", 0}, TSymbolScope::Member,
         places({{"main", 9, "Deposit", 0}, {"calc", 11, "Deposit", 0}, {"calc", 18, "Deposit", 0}})},
        {"a member through ::", {"calc", 19, "nBalance", 0}, TSymbolScope::Member,
         places({{"calc", 9, "nBalance", 0}, {"calc", 15, "nBalance", 0}, {"calc", 19, "nBalance", 0},
                 {"calc", 20, "nBalance", 0}})},
        {"a file-wide STATIC", {"main", 16, "s_nCount", 0}, TSymbolScope::FileStatic,
         places({{"main", 2, "s_nCount", 0}, {"main", 10, "s_nCount", 0}, {"main", 16, "s_nCount", 0}})},
        {"a method's parameter", {"calc", 19, "n", 0}, TSymbolScope::Local,
         places({{"calc", 18, "n", 0}, {"calc", 19, "n", 0}})},
        {"a function's parameter", {"calc", 1, "a", 0}, TSymbolScope::Local, places({{"calc", 0, "a", 0}, {"calc", 1, "a", 0}})},
        {"a procedure called by DO", {"main", 12, "Report", 0}, TSymbolScope::Function,
         places({{"main", 12, "Report", 0}, {"main", 19, "Report", 0}})},
        {"a name no routine declares: its own routine's uses", {"main", 13, "NIL", 0}, TSymbolScope::Undeclared,
         places({{"main", 13, "NIL", 0}})},
    };
    for (const Case &c : cases) {
        const QString text = textFor(c.at.file);
        // A negative column means the case itself names a word its line lacks.
        const int column = columnOf(text, c.at.line, QString::fromUtf8(c.at.word), c.at.nth);
        ASSERT_GE(column, 0) << c.what;
        // At the word's first letter and just after its last: the same symbol.
        for (const int at : {column, column + int(std::strlen(c.at.word))}) {
            const TSymbolUses found = FindSymbolUses(kFiles, textOf, pathFor(c.at.file), c.at.line, at);
            EXPECT_TRUE(found.error.isEmpty()) << c.what << ": " << found.error.toStdString();
            EXPECT_EQ(found.scope, c.scope) << c.what;
            EXPECT_EQ(placesOf(found), c.uses) << c.what << "\n got: " << placesOf(found).join(u' ').toStdString();
            // Each use's lineText, cut at its column and length, must spell the word apart from
            // case, so positions point at the name itself and not at the start of its line.
            for (const TSymbolUse &u : found.uses)
                EXPECT_EQ(u.lineText.mid(u.column, u.length).toUpper(), QString::fromUtf8(c.at.word).toUpper()) << c.what;
        }
    }
    // Nothing in strings, comments or blanks.
    for (const auto &[line, word] : {std::pair{8, "Total("}, std::pair{7, "comment"}, std::pair{0, "Total"}}) {
        const int column = int(kMain.split(u'\n')[line].indexOf(QString::fromLatin1(word))) + 1;
        const TSymbolUses none = FindSymbolUses(kFiles, textOf, QStringLiteral("/p/main.prg"), line, column);
        EXPECT_TRUE(none.uses.isEmpty()) << word;
        EXPECT_FALSE(none.error.isEmpty()) << word;
    }
}

using TPlanner = std::function<TRenamePlan(const QString &file, int line, int column, const QString &newName)>;

// The renames and refusals of the two texts, planned by `planner`: the
// files searched, or the code model's index of them.
void CheckRenamesAndRefusals(const TPlanner &planner)
{
    // Turns a (file, line, word, nth) place into the planner's column, so the same cases drive
    // both planners.
    auto plan = [&](const char *file, int line, const char *word, int nth, const QString &newName) {
        return planner(pathFor(file), line, columnOf(textFor(file), line, QString::fromLatin1(word), nth), newName);
    };
    // The function: every call renamed, the local, strings and comments kept.
    const TRenamePlan sum = plan("main", 7, "Total", 1, QStringLiteral("Sum"));
    ASSERT_TRUE(sum.Ok()) << sum.refusal.toStdString();
    EXPECT_EQ(sum.EditCount(), 5);
    ASSERT_EQ(sum.files.size(), 2);
    const QString main = ApplyTextEdits(kMain, sum.files[0].edits);
    const QStringList lines = main.split(u'\n');
    EXPECT_EQ(lines[5], QStringLiteral("   LOCAL Total := 0, bCalc := {|| Sum( 1, 2 ) }"));
    EXPECT_EQ(lines[7], QStringLiteral("   Total := Sum( 3, 4 ) + Eval( bCalc )   /* Total( in a comment ) */"));
    EXPECT_EQ(lines[8], kMain.split(u'\n')[8]);
    EXPECT_EQ(lines[20], QStringLiteral("   ? Sum( 5, 6 ), ; // Total"));
    EXPECT_EQ(lines[0], kMain.split(u'\n')[0]);
    EXPECT_TRUE(ApplyTextEdits(kCalc, sum.files[1].edits).startsWith(QLatin1String("FUNCTION Sum( a, b )\n")));
    // CR LF line ends stay.
    QString crlf = kMain;
    crlf.replace(u'\n', QStringLiteral("\r\n"));
    EXPECT_EQ(ApplyTextEdits(crlf, sum.files[0].edits), QString(main).replace(u'\n', QStringLiteral("\r\n")));

    // The local after non-ASCII text on its line: columns count characters.
    const TRenamePlan local = plan("main", 8, "Total", 1, QStringLiteral("nAmount"));
    ASSERT_TRUE(local.Ok()) << local.refusal.toStdString();
    EXPECT_EQ(ApplyTextEdits(kMain, local.files[0].edits).split(u'\n')[8],
              QStringLiteral("   ? \"Total(\", nAmount, Twice( nAmount ), 'ação'"));

    // because is one word the refusal text must contain; it is read with fromUtf8 like the words
    // of the use search.
    struct Refused
    {
        const char *what;
        const char *file;
        int line;
        const char *word;
        int nth;
        const char *newName;
        const char *because; // a word of the refusal
    };
    // Numbers quoted in refusals are one more than the 0-based lines: Main is declared on 4,
    // main.prg's Twice on 15 and bCalc on 5. "twice" is refused although it differs from Twice
    // only in case.
    const Refused refused[] = {
        {"not an identifier", "main", 7, "Total", 1, "1abc", "identificador"},
        {"blank inside", "main", 7, "Total", 1, "a b", "identificador"},
        {"a reserved word", "main", 7, "Total", 1, "local", "reservada"},
        {"an abbreviated statement", "main", 7, "Total", 1, "FUNC", "reservada"},
        {"the same name", "main", 7, "Total", 1, "Total", "igual"},
        {"a function that exists", "main", 7, "Total", 1, "Main", "main.prg, linha 5"},
        {"a STATIC function of that name", "main", 7, "Total", 1, "twice", "main.prg, linha 16"},
        {"a variable of the same function", "main", 8, "Total", 1, "bCalc", "linha 6"},
        {"a member that exists", "main", 9, "Deposit", 0, "New", "membro"},
        {"a file STATIC against a local", "main", 16, "s_nCount", 0, "n", "vari"},
        {"a name not declared in its routine", "main", 13, "NIL", 0, "Nada", "declarada"},
    };
    // A refused plan must carry no files at all, not just a refusal.
    for (const Refused &r : refused) {
        const TRenamePlan p = plan(r.file, r.line, r.word, r.nth, QString::fromLatin1(r.newName));
        EXPECT_FALSE(p.Ok()) << r.what;
        EXPECT_TRUE(p.files.isEmpty()) << r.what;
        EXPECT_TRUE(p.refusal.contains(QString::fromUtf8(r.because))) << r.what << ": " << p.refusal.toStdString();
    }
    // Only the case changes: allowed although the name "exists".
    EXPECT_TRUE(plan("main", 7, "Total", 1, QStringLiteral("TOTAL")).Ok());
    // A method renamed in its sends and declarations.
    const TRenamePlan put = plan("main", 9, "Deposit", 0, QStringLiteral("Put"));
    ASSERT_TRUE(put.Ok()) << put.refusal.toStdString();
    EXPECT_EQ(put.EditCount(), 3);
}

TEST(SymbolUses, RenameAndRefusals)
{
    // Plans come from searching the files' texts, with no library lookup.
    CheckRenamesAndRefusals([](const QString &file, int line, int column, const QString &newName) {
        return PlanRename(kFiles, textOf, file, line, column, newName);
    });
}

// The same renames asked of the code model (the compiler's standard rules
// needed: the texts use its commands), and what only the model knows: the
// uses of a #define.
TEST(SymbolUses, RenameFromTheCodeModel)
{
    const QString include = HarbourIncludeFolder();
    if (include.isEmpty())
        GTEST_SKIP() << "no Harbour include folder (std.ch)";
    TCodeModelOptions options;
    options.Preprocessor.CompilerInclude = include;
    TCodeModel model(options);
    // Every text is set before the file list, and the snapshot is taken only once WaitIdle has
    // returned true.
    for (const QString &file : kFiles)
        model.SetText(file, textOf(file));
    model.SetFiles(kFiles);
    ASSERT_TRUE(model.WaitIdle(20000));
    const auto snapshot = model.Snapshot();
    CheckRenamesAndRefusals([&](const QString &file, int line, int column, const QString &newName) {
        return PlanRenameIn(snapshot.get(), kFiles, textOf, file, line, column, newName, {});
    });

    const QString defines = QStringLiteral("#define LIMIT 10\nFUNCTION f()\n   RETURN LIMIT + Max( LIMIT, 2 )\n");
    const QString path = QStringLiteral("/p/defines.prg");
    TCodeModel alone(options);
    alone.SetText(path, defines);
    alone.SetFiles({path});
    ASSERT_TRUE(alone.WaitIdle(20000));
    // Returns the one text whatever path is asked.
    const TFileTextSource source = [&](const QString &) { return defines; };
    const TRenamePlan limit = PlanRenameIn(alone.Snapshot().get(), {path}, source, path, 2, 10, QStringLiteral("nLimit"), {});
    ASSERT_TRUE(limit.Ok()) << limit.refusal.toStdString();
    // value(0) gives an empty file entry when the plan has no files, so a missing file shows as a
    // mismatch rather than an out-of-range access.
    EXPECT_EQ(ApplyTextEdits(defines, limit.files.value(0).edits),
              QStringLiteral("#define nLimit 10\nFUNCTION f()\n   RETURN nLimit + Max( nLimit, 2 )\n"));
}

// A library's functions: no file declares them, so renaming their calls breaks
// the link; a function named after one takes the calls of the library's,
// its own among them.
TEST(SymbolUses, RenameRefusesLibraryFunctions)
{
    // Answers, ignoring case, with the name of a text that lists the function, for four known
    // names only; every other name gets an empty string.
    const TLibraryFunctionLookup library = [](const QString &name) {
        for (const char *known : {"EVAL", "SETKEY", "ALLTRIM", "EMPTY"})
            if (name.toUpper() == QLatin1String(known))
                return QStringLiteral("HB_prg.txt");
        return QString();
    };
    struct Case
    {
        const char *what;
        int line;
        const char *word;
        int nth;
        const char *newName;
        const char *because; // a word of the refusal; none: renamed
    };
    // A null because means the rename must succeed. Library names are matched ignoring case, so
    // "EMPTY" is refused like "Empty", while variables and members may take them.
    const Case cases[] = {
        {"a library function called", 7, "Eval", 0, "Evaluate", "HB_prg.txt"},
        {"a library function passed by @", 11, "SetKey", 0, "SetHotKey", "ligação"},
        {"a function given a library function's name", 7, "Total", 1, "AllTrim", "AllTrim"},
        {"the same in another case", 7, "Total", 1, "EMPTY", "Total"},
        {"a STATIC function given one", 11, "Twice", 0, "alltrim", "biblioteca"},
        {"a function given a name the libraries lack", 7, "Total", 1, "Summed", nullptr},
        {"a variable may carry a library function's name", 8, "Total", 1, "Empty", nullptr},
        {"a member too", 9, "Deposit", 0, "Empty", nullptr},
    };
    for (const Case &c : cases) {
        // Every case lies in main.prg, so kMain alone supplies the columns.
        const int column = columnOf(kMain, c.line, QString::fromLatin1(c.word), c.nth);
        ASSERT_GE(column, 0) << c.what;
        const TRenamePlan p =
            PlanRename(kFiles, textOf, QStringLiteral("/p/main.prg"), c.line, column, QString::fromLatin1(c.newName), library);
        if (!c.because) {
            EXPECT_TRUE(p.Ok()) << c.what << ": " << p.refusal.toStdString();
            continue;
        }
        EXPECT_FALSE(p.Ok()) << c.what;
        EXPECT_TRUE(p.files.isEmpty()) << c.what;
        EXPECT_TRUE(p.refusal.contains(QString::fromUtf8(c.because))) << c.what << ": " << p.refusal.toStdString();
    }
    // Without a lookup nothing is known of the libraries.
    EXPECT_TRUE(PlanRename(kFiles, textOf, QStringLiteral("/p/main.prg"), 7, columnOf(kMain, 7, QStringLiteral("Total"), 1),
                           QStringLiteral("AllTrim"))
                    .Ok());
}

// Edits outside the text are passed over, not written past its end.
TEST(SymbolUses, EditsOutsideTheTextIgnored)
{
    const QList<TTextEdit> edits{{0, 0, 1, QStringLiteral("X")}, {5, 0, 1, QStringLiteral("Y")}, {1, 2, 99, QStringLiteral("Z")},
                                 {-1, 0, 0, QStringLiteral("W")}};
    // Only the first edit lands; the other three leave the text as it was, so "de" survives
    // untouched.
    EXPECT_EQ(ApplyTextEdits(QStringLiteral("abc\nde"), edits), QStringLiteral("Xbc\nde"));
}
