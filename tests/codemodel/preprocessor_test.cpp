// The preprocessor against the real compiler: each case's expected text is
// what `harbour -p -u` (no standard rules) wrote for it, kept here so the
// table checks without the compiler; where VORN_HARBOUR_PREFIX (or PATH)
// gives one, the compiler is asked again and must still agree.
#include "codemodel/preprocessor.h"

#include "support/harbour.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace vorn;

namespace {

struct PPCase
{
    const char *Name;
    const char *Source;
    const char *Expected;
};

// Two include files beside the cases: outer.ch includes inner.ch.
const PPCase kCases[] = {
    // A rule that writes a rule: the quoted marker keeps the blanks before
    // its backslash (each list element written apart keeps its own).
    {"quoted",
     "#xcommand MK <n> => #xcommand USE2 <n>(\\[ \\<x,...>] ) => DOIT <n>(\\[ \\<x>] )\nMK F\nUSE2 F( a - b, c )\n",
     "\n\nDOIT F( a - b, c )\n"},
    {"regular",
     "#xcommand SHOW <x> => ShowIt( <x> )\nSHOW a + 1\n",
     "\nShowIt( a + 1 )\n"},
    {"list",
     "#xcommand SHOW <x,...> => ShowIt( <x> )\nSHOW a, b + 1, c\n",
     "\nShowIt( a, b + 1, c )\n"},
    {"restricted",
     "#xcommand MODE <m: FAST, SLOW> => SetMode( <\"m\"> )\nMODE fast\nMODE other\n",
     "\nSetMode( \"fast\" )\nMODE other\n"},
    {"wild",
     "#xcommand NOTE2 <*x*> => Note( <\"x\"> )\nNOTE2 anything ( at , all\n",
     "\nNote( \"anything ( at , all\" )\n"},
    {"extended",
     "#xcommand USE2 <(f)> => Use( <(f)> )\nUSE2 data.dbf\nUSE2 (cName)\n",
     "\nUse( \"data.dbf\" )\nUse( (cName) )\n"},
    {"optional",
     "#xcommand OPEN <f> [ALIAS <a>] [<ex: EXCLUSIVE>] => DoOpen( <(f)>, <(a)>, <.ex.> )\nOPEN t ALIAS x EXCLUSIVE\nOPEN t\n",
     "\nDoOpen( \"t\", \"x\", .T. )\nDoOpen( \"t\",, .F. )\n"},
    {"nested",
     "#xcommand BOX <t> [FROM <a> [TO <b>]] => DrawBox( <t>, <a>, <b> )\nBOX 1 FROM 2 TO 3\nBOX 1 FROM 2\n",
     "\nDrawBox( 1, 2, 3 )\nDrawBox( 1, 2, )\n"},
    {"repeated",
     "#xcommand SETALL <v1> [, <vN>] => Set( <v1> ) [; Set( <vN> )]\nSETALL a, b, c\n",
     "\nSet( a ) ; Set( b ) ; Set( c )\n"},
    {"stringify",
     "#xtranslate S(<x>) => { #<x>, <\"x\">, <(x)>, <{x}>, <.x.> }\nv := S(a + b)\nw := S(\"q\")\n",
     "\nv := { \"a + b\", \"a + b\", \"a + b\", {||a + b}, .T. }\nw := { '\"q\"', '\"q\"', \"q\", {||\"q\"}, .T. }\n"},
    {"blockify",
     "#xcommand EVAL2 <x,...> => DoEval( <{x}> )\nEVAL2 a + 1, {|| b }\n",
     "\nDoEval( {|| a + 1}, {|| b } )\n"},
    {"define",
     "#define A 10\n#define SUM(x, y) ((x) + (y))\nq := SUM(A, 2) * A\n#undef A\nr := A\n",
     "\n\nq := ((10) + (2)) * 10\n\nr := A\n"},
    {"ifexpr",
     "#define V 3\n#if V > 2 .AND. defined(V)\na := 1\n#elif V == 1\na := 2\n#else\na := 3\n#endif\n#if 1 + 2 * 3 == 7\nb := 1\n#endif\n#ifndef W\nc := 1\n#endif\n",
     "\n\na := 1\n\n\n\n\n\n\nb := 1\n\n\nc := 1\n"},
    {"include",
     "#include \"outer.ch\"\nx := OUTER\n",
     "#line 2 \"include.prg\"\nx := 7 + 1\n"},
    {"translate",
     "#translate DOUBLE(<x>) => (<x> * 2)\n#xtranslate Ytr => yes\nx := double(3) + DOUB(1) + Ytr + ytr\n",
     "\n\nx := (3 * 2) + (1 * 2) + yes + yes\n"},
    {"ycommand",
     "#ycommand Hello => Greet()\nHello\nhello\n",
     "\nGreet()\nhello\n"},
    {"dump",
     "x := 1\n#pragma BEGINDUMP\nint c_code;\n#pragma ENDDUMP\ny := 2\n",
     "x := 1\n#pragma BEGINDUMP\nint c_code;\n#pragma ENDDUMP\ny := 2\n"},
    {"continuation",
     "#xcommand SHOW <x> => ShowIt( <x> )\nSHOW a + ;\n   b ; SHOW c\n",
     "\n\nShowIt( a +  b ) ; ShowIt( c )\n"},};

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder with the case's source and the include files; the file's path.
QString Prepare(const QTemporaryDir &dir, const PPCase &c)
{
    QDir(dir.path()).mkpath(QStringLiteral("inc"));
    WriteFile(dir.filePath(QStringLiteral("inc/inner.ch")), "#define INNER 7\n");
    WriteFile(dir.filePath(QStringLiteral("inc/outer.ch")), "#include \"inner.ch\"\n#define OUTER INNER + 1\n");
    const QString file = dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".prg"));
    WriteFile(file, c.Source);
    return file;
}

TPPResult Preprocess(const QString &file, const QString &folder)
{
    TPPOptions options;
    options.IncludeFolders << folder + QStringLiteral("/inc");
    TPreprocessor pp(options);
    return pp.ProcessFile(file);
}

} // namespace

TEST(Preprocessor, CasesGiveWhatTheCompilerWrites)
{
    for (const PPCase &c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = Prepare(dir, c);
        const TPPResult result = Preprocess(file, dir.path());
        EXPECT_EQ(result.Text, QByteArray(c.Expected));
        EXPECT_EQ(result.ErrorCount(), 0);
    }
}

TEST(Preprocessor, TableAgreesWithTheRealCompiler)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    for (const PPCase &c : kCases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString file = Prepare(dir, c);
        QProcess harbour;
        harbour.setWorkingDirectory(dir.path());
        harbour.start(bin + QStringLiteral("/harbour"),
                      {QStringLiteral("-q0"), QStringLiteral("-u"), QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("-n"),
                       QStringLiteral("-Iinc"), QFileInfo(file).fileName()});
        ASSERT_TRUE(harbour.waitForFinished(60000));
        QFile ppo(dir.filePath(QString::fromLatin1(c.Name) + QStringLiteral(".ppo")));
        ASSERT_TRUE(ppo.open(QIODevice::ReadOnly));
        EXPECT_EQ(ppo.readAll(), QByteArray(c.Expected));
    }
}

// The standard rules come from the compiler's include folder, as the
// compiler reads them.
TEST(Preprocessor, StandardRulesFromTheCompilersFolder)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    TPPOptions options;
    options.CompilerInclude = QFileInfo(bin + QStringLiteral("/../include")).canonicalFilePath();
    TPreprocessor pp(options);
    const TPPResult result = pp.ProcessText(QStringLiteral("s.prg"),
                                            "? 1, \"a\"\n@ 1, 2 SAY \"x\"\nSET DELETED ON\nUSE data ALIAS d NEW\n");
    EXPECT_EQ(result.Text, QByteArray("QOut( 1, \"a\" )\nDevPos( 1, 2 ) ; DevOut( \"x\" )\nSet( 11, \"ON\" )\n"
                                      "dbUseArea( .T.,, \"data\", \"d\", iif( .F. .OR. .F., ! .F., NIL ), .F. )\n"));
    EXPECT_EQ(result.ErrorCount(), 0);
}

// What is wrong is told with its place, and the work goes on.
TEST(Preprocessor, ErrorsAreDiagnosticsWithTheirPlace)
{
    struct Bad
    {
        const char *Source;
        int Line;
        QByteArray Output;
    };
    const Bad cases[] = {
        {"x := 0\n#include \"nosuchfile.ch\"\nx := 1\n", 2, "x := 0\n\nx := 1\n"},
        {"#xcommand BAD <x => y\nBAD 1\n", 1, "\nBAD 1\n"},
        {"#xcommand BAD <x> => <y>\nBAD 1\n", 1, "\nBAD 1\n"},
        {"#if 1 +\nx := 1\n#endif\n", 1, ""},
        {"#endif\nx := 1\n", 1, "\nx := 1\n"},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE(b.Source);
        TPreprocessor pp(TPPOptions{});
        const TPPResult result = pp.ProcessText(QStringLiteral("bad.prg"), b.Source);
        ASSERT_FALSE(result.Diagnostics.empty());
        EXPECT_EQ(result.Diagnostics.front().File, QStringLiteral("bad.prg"));
        EXPECT_EQ(result.Diagnostics.front().Line, b.Line);
        EXPECT_FALSE(result.Diagnostics.front().Message.isEmpty());
        EXPECT_EQ(result.Text, b.Output);
    }
}

// Rules that would expand forever stop at the compiler's bound (what it
// writes), and a line that grows without end stops at the length bound.
TEST(Preprocessor, RecursionStopsWithADiagnostic)
{
    TPreprocessor pp(TPPOptions{});
    TPPResult result = pp.ProcessText(QStringLiteral("r.prg"), "#xtranslate LOOP => LOOP + 1\nx := LOOP\n");
    QByteArray expected = "\nx := LOOP";
    for (int i = 0; i < 130; ++i)
        expected += " + 1";
    EXPECT_EQ(result.Text, expected + '\n');
    ASSERT_EQ(result.Diagnostics.size(), 1u);
    EXPECT_EQ(result.Diagnostics.front().Line, 2);

    TPPOptions small;
    small.MaxLineTokens = 10000;
    TPreprocessor grows(small);
    result = grows.ProcessText(QStringLiteral("g.prg"), "#xtranslate A => A A A A\n#xtranslate B => A\nx := B\n");
    EXPECT_GE(result.ErrorCount(), 1);
    EXPECT_LT(result.Text.size(), 10000 * 8);

    // Rules that add commands to a line without end (the compiler never
    // ends on them): one diagnostic, what the line has so far, and the next
    // lines read as ever. Many commands the source wrote on one line, or
    // rules that double each of them, are no such thing.
    QByteArray manyCommands, manyDoubled = "#xcommand SHOW <x> => QOut( <x> ) ; QOut( 0 )\n";
    for (int i = 0; i < 600; ++i)
        manyCommands += "a := " + QByteArray::number(i) + (i < 599 ? " ; " : "\n");
    for (int i = 0; i < 200; ++i)
        manyDoubled += "SHOW " + QByteArray::number(i) + (i < 199 ? " ; " : "\n");
    const struct
    {
        const char *Name;
        QByteArray Text;
        int Errors;
        int MaxSize;
    } growing[] = {
        {"each command made two", "#xtranslate A => A ; A\nA\nx := 1\n", 1, 20000},
        {"a command ending with itself", "#xcommand SET <x:ON,OFF> => Set( <\"x\"> ) ; SET OFF\nSET OFF\nx := 1\n", 1, 200000},
        {"the source's commands", manyCommands + "x := 1\n", 0, 200000},
        {"the source's commands doubled", manyDoubled + "x := 1\n", 0, 200000},
    };
    for (const auto &c : growing) {
        SCOPED_TRACE(c.Name);
        TPPOptions bounded;
        bounded.MaxRuleCommands = 256;
        TPreprocessor more{bounded};
        result = more.ProcessText(QStringLiteral("m.prg"), c.Text);
        EXPECT_EQ(result.ErrorCount(), c.Errors);
        EXPECT_LT(result.Text.size(), c.MaxSize);
        EXPECT_TRUE(result.Text.endsWith("x := 1\n")) << result.Text.right(200).constData();
    }
}

// Every output token maps back to where it was written, through includes
// and through the rules (what a rule writes itself maps to the matched text).
TEST(Preprocessor, OutputTokensMapToTheirSource)
{
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("def.ch")), "#define TEN 10\n");
    WriteFile(dir.filePath(QStringLiteral("m.prg")), "#include \"def.ch\"\n#xcommand SHOW <x> => ShowIt( <x> )\n  SHOW abc + TEN\n");
    TPreprocessor pp(TPPOptions{});
    const TPPResult result = pp.ProcessFile(dir.filePath(QStringLiteral("m.prg")));
    EXPECT_EQ(result.Text, QByteArray("#line 3 \"m.prg\"\n  ShowIt( abc + 10 )\n"));
    ASSERT_EQ(result.Map.size(), 6u); // ShowIt ( abc + 10 )
    const TPPMapEntry &show = result.Map[0];
    EXPECT_EQ(result.Files.at(show.File), dir.filePath(QStringLiteral("m.prg")));
    EXPECT_EQ(show.Line, 3);
    EXPECT_EQ(show.Column, 3);
    const TPPMapEntry &abc = result.Map[2];
    EXPECT_EQ(abc.OutLine, 2);
    EXPECT_EQ(abc.OutColumn, 11);
    EXPECT_EQ(abc.Line, 3);
    EXPECT_EQ(abc.Column, 8);
    const TPPMapEntry &ten = result.Map[4];
    EXPECT_EQ(ten.Line, 3);
    EXPECT_EQ(ten.Column, 14);
}

// A file read again with its last run's lines kept gives what a fresh read
// gives: each edit below changes what a kept line means (a #define before
// it, a header's rule, a continuation, an opened comment, __LINE__, a code
// block over several lines, a TEXT block) or moves the lines after it.
TEST(Preprocessor, LinesKeptFromTheLastRunReadAsAFreshRun)
{
    QTemporaryDir dir;
    const QString header = dir.filePath(QStringLiteral("rules.ch"));
    const QByteArray rules = "#xcommand SHOW <x> => ShowIt( <x> )\n#xcommand NAMED <x> => NameOf( <\"x\"> )\n";
    const QByteArray base = "#include \"rules.ch\"\n"
                            "#define LIMIT 10\n"
                            "PROCEDURE Main()\n"
                            "   LOCAL a := LIMIT, b := { |x| x + ;\n"
                            "      1 }\n"
                            "   SHOW a ; SHOW b\n"
                            "   ? __LINE__, Eval( { |n|\n"
                            "      RETURN n * 2\n"
                            "      }, a )\n"
                            "   TEXT\n"
                            "   some text\n"
                            "   ENDTEXT\n"
                            "   SHOW LIMIT\n"
                            "   NAMED total\n"
                            "   RETURN\n";
    struct Edit
    {
        const char *Name;
        QByteArray Text;
        QByteArray Header; // empty: unchanged
    };
    auto replaced = [&](const char *from, const char *to) { return QByteArray(base).replace(from, to); };
    const Edit edits[] = {
        {"a character typed", replaced("SHOW a ;", "SHOW ax ;"), {}},
        {"a line added above", replaced("PROCEDURE Main()\n", "PROCEDURE Main()\n\n"), {}},
        {"a line removed", replaced("   SHOW a ; SHOW b\n", ""), {}},
        {"a define changed", replaced("LIMIT 10", "LIMIT 20"), {}},
        {"a define added in the middle", replaced("   SHOW a ;", "#define a 7\n   SHOW a ;"), {}},
        {"the header's rule changed", base, "#xcommand SHOW <x> => OtherShow( <x> )\n#xcommand NAMED <x> => NameOf( 1, <\"x\"> )\n"},
        {"a line that writes a name as text moved", replaced("   NAMED total\n", "\n   NAMED total\n"), {}},
        {"a comment opened", replaced("   SHOW a ;", "/*\n   SHOW a ;"), {}},
        {"a continuation added", replaced("LOCAL a := LIMIT,", "LOCAL a := LIMIT ;\n,"), {}},
        {"the code block's lines", replaced("RETURN n * 2\n", "RETURN n * 2\n\n"), {}},
        {"a TEXT line changed", replaced("some text", "other text"), {}},
        {"unchanged", base, {}},
    };
    auto same = [](const TPPResult &a, const TPPResult &b) {
        if (a.Tokens.size() != b.Tokens.size() || a.Diagnostics.size() != b.Diagnostics.size() || a.Regions.size() != b.Regions.size()
            || a.Rules.size() != b.Rules.size())
            return false;
        for (size_t i = 0; i < a.Tokens.size(); ++i) {
            const TPPOutToken &x = a.Tokens[i], &y = b.Tokens[i];
            if (x.Kind != y.Kind || x.File != y.File || x.Line != y.Line || x.Column != y.Column || x.Value != y.Value)
                return false;
        }
        if (a.RuleUses.size() != b.RuleUses.size())
            return false;
        for (size_t i = 0; i < a.RuleUses.size(); ++i) {
            const TPPRuleUse &x = a.RuleUses[i], &y = b.RuleUses[i];
            if (x.Name != y.Name || x.File != y.File || x.Line != y.Line || x.Column != y.Column)
                return false;
        }
        return !a.RuleUses.empty();
    };
    const QString file = dir.filePath(QStringLiteral("m.prg"));
    // What each run says it wrote as text (the formatter leaves those alone).
    std::vector<std::tuple<int, int, int>> toldFresh, toldKept;
    TPPOptions fresh;
    fresh.KeepTokens = fresh.TokensOnly = true;
    TPPOptions kept = fresh;
    fresh.OnSourceAsText = [&](int f, int line, int column) { toldFresh.emplace_back(f, line, column); };
    kept.OnSourceAsText = [&](int f, int line, int column) { toldKept.emplace_back(f, line, column); };
    kept.LineMemo = MakePPLineMemo();
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.Name);
        WriteFile(header, rules);
        TPreprocessor memo(kept);
        // The first run of a file keeps nothing, the second keeps its lines.
        memo.ProcessText(file, base);
        memo.ProcessText(file, base);
        if (!e.Header.isEmpty())
            WriteFile(header, e.Header);
        toldKept.clear();
        toldFresh.clear();
        const TPPResult again = memo.ProcessText(file, e.Text);
        const TPPResult expected = TPreprocessor(fresh).ProcessText(file, e.Text);
        EXPECT_TRUE(same(again, expected));
        EXPECT_EQ(toldKept, toldFresh);
        // And once more, from the edited run's lines.
        toldKept.clear();
        toldFresh.clear();
        EXPECT_TRUE(same(memo.ProcessText(file, base), TPreprocessor(fresh).ProcessText(file, base)));
        EXPECT_EQ(toldKept, toldFresh);
        EXPECT_FALSE(toldFresh.empty());
    }
    // A last line read without its line end is not the same line with one
    // after it (typed key by key: "SHOW 1\r", then "SHOW 1\r\n...").
    WriteFile(header, "#xcommand SHOW <x> => ShowIt( <x> )\n");
    TPreprocessor memo(kept);
    const QByteArray typing = "#include \"rules.ch\"\r\nPROCEDURE Main()\r\n   SHOW 1\r";
    memo.ProcessText(file, typing);
    memo.ProcessText(file, typing);
    const QByteArray typed = "#include \"rules.ch\"\r\nPROCEDURE Main()\r\n   SHOW 1\r\n   SHOW 2\r\n";
    EXPECT_TRUE(same(memo.ProcessText(file, typed), TPreprocessor(fresh).ProcessText(file, typed))) << "a line typed after the last";
    // A continued line that ended with the file is not the same line where
    // the text goes on: the last run kept "SHOW 1 ;\n" read at the end
    // under the key the first line's "SHOW 1 ;\n\n" has too.
    const QByteArray continued = "#include \"rules.ch\"\n   SHOW 1 ;\n\n   SHOW 1 ;\n";
    TPreprocessor memo2(kept);
    memo2.ProcessText(file, continued);
    memo2.ProcessText(file, continued);
    const QByteArray lineAdded = "#include \"rules.ch\"\n   SHOW 1 ;\n\n\n   SHOW 1 ;\n";
    EXPECT_TRUE(same(memo2.ProcessText(file, lineAdded), TPreprocessor(fresh).ProcessText(file, lineAdded))) << "a continued line at the end";
}
