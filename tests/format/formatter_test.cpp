// The formatter: each construct before and after, the parts it must never
// touch, a range of lines, code it cannot read, line ends and code pages.
// Every case is also formatted a second time and must not change.
#include "format/formatter.h"

#include "support/harbour.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vorn;

namespace {

// Tests for the formatter, each built on one helper: Fmt makes a fresh TFormatter from the format
// options and preprocessor options and formats the given bytes under the name case.prg, with the
// default empty range used wherever the whole text is formatted. Each test compares the returned
// Text with expected bytes, and many feed that Text back through Fmt to show a second pass leaves
// it alone. Range tests compare each ranged line with the same line of a whole-text pass. Other
// tests cover what stays as written, diagnostics, line ends and code pages, and reading settings
// from strings and from a settings file found above a source file.
TFormatResult Fmt(const QByteArray &text, const TFormatOptions &o = TFormatOptions(), const TFormatRange &range = {},
                  const TPPOptions &pp = TPPOptions())
{
    TFormatter f(o, pp);
    return f.Format(QStringLiteral("case.prg"), text, range);
}

// One table row: Name labels the failure through SCOPED_TRACE, Before is fed to Fmt, and After is
// the exact expected output under default options.
struct Case
{
    const char *Name;
    const char *Before;
    const char *After;
};

// Under default options keywords become upper case, bodies are indented three blanks per level,
// and operators and brackets get single blanks; abbreviations such as ENDI or RETU keep their
// length, and a call takes the case of the function as declared while a send such as o:MYFUNC()
// does not.
const Case kConstructs[] = {
    {"function body and if",
     "function Main( a )\nlocal x:=1\nif x==a\nx++\nelseif x>2\nx:=-x\nelse\nx--\nendif\nreturn x\n",
     "FUNCTION Main( a )\n   LOCAL x := 1\n   IF x == a\n      x++\n   ELSEIF x > 2\n      x := -x\n   ELSE\n      x--\n   ENDIF\n   RETURN x\n"},
    {"do case",
     "procedure p(n)\ndo case\ncase n==1\n? 1\notherwise\n? 2\nendcase\nreturn\n",
     "PROCEDURE p( n )\n   DO CASE\n   CASE n == 1\n      ? 1\n   OTHERWISE\n      ? 2\n   ENDCASE\n   RETURN\n"},
    {"switch",
     "proc p(n)\nswitch n\ncase 1\nfoo()\nexit\notherwise\nbar()\nendswitch\nreturn\n",
     "PROC p( n )\n   SWITCH n\n   CASE 1\n      foo()\n      EXIT\n   OTHERWISE\n      bar()\n   ENDSWITCH\n   RETURN\n"},
    {"loops",
     "func f(a)\nlocal i,x\nfor i:=1 to 10 step 2\nnext\nfor each x in a\nx:=1\nnext\ndo while i>0\ni--\nenddo\nwhile .t.\nexit\nend\nretu nil\n",
     "FUNC f( a )\n   LOCAL i, x\n   FOR i := 1 TO 10 STEP 2\n   NEXT\n   FOR EACH x IN a\n      x := 1\n   NEXT\n   DO WHILE i > 0\n"
     "      i--\n   ENDDO\n   WHILE .T.\n      EXIT\n   END\n   RETU nil\n"},
    {"sequence, try, with object",
     "procedure p(o)\nbegin sequence\nfoo()\nrecover using e\nbar(e)\nend sequence\ntry\nfoo()\ncatch e\nbar()\nfinally\nbaz()\nend\nwith object o\n:x:=1\nendwith\nreturn\n",
     "PROCEDURE p( o )\n   BEGIN SEQUENCE\n      foo()\n   RECOVER USING e\n      bar( e )\n   END SEQUENCE\n   TRY\n      foo()\n   CATCH e\n"
     "      bar()\n   FINALLY\n      baz()\n   END\n   WITH OBJECT o\n      :x := 1\n   ENDWITH\n   RETURN\n"},
    {"abbreviated keywords",
     "func f(x)\nif x\nx:=1\nendi\nretu x\n",
     "FUNC f( x )\n   IF x\n      x := 1\n   ENDI\n   RETU x\n"},
    {"class",
     "create class Foo inherit Bar\nvar x init 1\nmethod New()\nendclass\nmethod New() class Foo\n::x:=2\nreturn self\n",
     "CREATE CLASS Foo inherit Bar\n   VAR x init 1\n   METHOD New()\nENDCLASS\n\nMETHOD New() class Foo\n   ::x := 2\n   RETURN self\n"},
    {"continuation keeps its offset",
     "function f()\n      x := a + ;\n          b\n   y := c + ;\nd\nreturn x\n",
     "FUNCTION f()\n   x := a + ;\n       b\n   y := c + ;\n      d\n   RETURN x\n"},
    {"spacing",
     "x:=f(a,b)[1]+{1,2}\nx:={|a,b|a+b}\nx:={||nil}\nx:=a->b+o:m(1)+::v\nx:=!a.and.-b\nf(@x,,y)\nx:=a[1,2]\nx:={=>}\nx:={\"a\"=>1}\n",
     "x := f( a, b )[ 1 ] + { 1, 2 }\nx := {| a, b | a + b }\nx := {|| nil }\nx := a->b + o:m( 1 ) + ::v\nx := !a .AND. -b\nf( @x,, y )\n"
     "x := a[ 1, 2 ]\nx := { => }\nx := { \"a\" => 1 }\n"},
    {"blank lines and trailing blanks",
     "x := 1   \n\n\n\n\ny := 2\t\nfunction f()\nreturn 1\n",
     "x := 1\n\n\ny := 2\n\nFUNCTION f()\n   RETURN 1\n"},
    {"function names as declared",
     "procedure Main()\nmyFUNC(1)\no:MYFUNC()\nreturn\nstatic function MyFunc(x)\nreturn x\n",
     "PROCEDURE Main()\n   MyFunc( 1 )\n   o:MYFUNC()\n   RETURN\n\nSTATIC FUNCTION MyFunc( x )\n   RETURN x\n"},
    {"a name like a keyword",
     "procedure p()\nlocal case:=1,next:=2\ncase:=next+1\nend:=3\nreturn\n",
     "PROCEDURE p()\n   LOCAL case := 1, next := 2\n   case := next + 1\n   end := 3\n   RETURN\n"},
    {"several statements on a line",
     "procedure p()\nif a ; b() ; endif\nreturn\n",
     "PROCEDURE p()\n   IF a ; b() ; ENDIF\n   RETURN\n"},
    {"comment lines follow the code",
     "procedure p()\n// one\nif a\n/* two */\nb() // three\nendif\nreturn\n",
     "PROCEDURE p()\n   // one\n   IF a\n      /* two */\n      b() // three\n   ENDIF\n   RETURN\n"},
    {"a keyword before a parenthesis",
     "procedure p()\nif (a)\nwhile (b)\nenddo\nelseif(c)\nendif\nreturn (a)\n",
     "PROCEDURE p()\n   IF ( a )\n      WHILE ( b )\n      ENDDO\n   ELSEIF( c )\n   ENDIF\n   RETURN ( a )\n"},
    {"a keyword before a send or a sign",
     "method m() class c\nif ::x\nendif\nwith object o\nif :y\nendif\nendwith\nreturn ++n\n",
     "METHOD m() class c\n   IF ::x\n   ENDIF\n   WITH OBJECT o\n      IF :y\n      ENDIF\n   ENDWITH\n   RETURN ++n\n"},
    {"columns lined up stay",
     "x    := 1  // one\nlong := 2  // two\nf(  a,   b  )\n",
     "x    := 1  // one\nlong := 2  // two\nf( a, b )\n"},
    {"directives stay",
     "procedure p()\n#ifdef X\nif a\n#else\nif b\n#endif\nc()\nendif\nreturn\n",
     "PROCEDURE p()\n#ifdef X\n   IF a\n#else\n   IF b\n#endif\n      c()\n   ENDIF\n   RETURN\n"},
};

} // namespace

// Every construct is checked for exact output, no diagnostics and a stable second pass.
TEST(Formatter, ConstructsBeforeAndAfter)
{
    for (const Case &c : kConstructs) {
        // Labels every failure inside this iteration with the case's name.
        SCOPED_TRACE(c.Name);
        const TFormatResult r = Fmt(c.Before);
        EXPECT_EQ(r.Text, QByteArray(c.After));
        // The streamed message is built only when the expectation fails, that is when Diagnostics
        // is not empty, so front() always has an element to read.
        EXPECT_TRUE(r.Diagnostics.empty()) << r.Diagnostics.front().Message.toStdString();
        // Formatting the output again must give the same bytes and report no change, so repeated
        // runs on a saved file never churn it.
        const TFormatResult again = Fmt(r.Text);
        EXPECT_EQ(again.Text, r.Text);
        EXPECT_FALSE(again.Changed());
    }
}

// Defaults keep .NOT., !=, #, the star comment and the && comment as written and only change case,
// spacing and indentation.
TEST(Formatter, OptionsThatChangeTokensAreOffUnlessAsked)
{
    const QByteArray source = "procedure p()\n* star\nif .not. a != b .and. c # d && amp\nx := 1\nendif\nreturn\n";
    const TFormatResult plain = Fmt(source);
    EXPECT_EQ(plain.Text, "PROCEDURE p()\n   * star\n   IF .NOT. a != b .AND. c # d && amp\n      x := 1\n   ENDIF\n   RETURN\n");
    TFormatOptions o;
    // With these on, .NOT. becomes !, both != and # become <>, and both * and && comments become
    // //, as the expected line shows.
    o.NotToBang = o.NotEqualToAngle = o.CommentsToSlashes = true;
    o.KeywordCase = o.LogicalCase = TFormatOptions::Lower;
    EXPECT_EQ(Fmt(source, o).Text, "procedure p()\n   // star\n   if ! a <> b .and. c <> d // amp\n      x := 1\n   endif\n   return\n");
    // Resetting before the next check keeps the options above from leaking into it.
    o = TFormatOptions();
    o.KeywordCase = TFormatOptions::AsWritten;
    // With case as written and spacing and indentation off, nothing is left to change, so the
    // input comes back byte for byte.
    o.Spacing = false;
    o.Indent = false;
    EXPECT_EQ(Fmt("proc p()\n  if a==b\nendif\nreturn\n", o).Text, "proc p()\n  if a==b\nendif\nreturn\n");
}

// Strings, comments, stream bodies and C code keep every byte; a statement
// whose tokens a rule writes as a string keeps its blanks and case.
TEST(Formatter, NeverTouched)
{
    // Each case pairs a source with the exact expected text; only blanks and case outside the
    // protected parts may differ.
    const struct
    {
        const char *Name;
        const char *Source;
        const char *Expected;
    } cases[] = {
        {"strings and comments",
         "x:=\"a  ,b\"+'c(d)'+[e  f]  // keep   THIS ,x\n/* block\n   if  x==1   \n*/\n",
         "x := \"a  ,b\" + 'c(d)' + [e  f]  // keep   THIS ,x\n/* block\n   if  x==1   \n*/\n"},
        {"text body",
         "procedure p()\ntext\n  if  a==b   \n   x:=1\nendtext\nreturn\n",
         "PROCEDURE p()\n   text\n  if  a==b   \n   x:=1\n   endtext\n   RETURN\n"},
        {"dump",
         "procedure p()\nreturn\n#pragma BEGINDUMP\nint  f( int a ){ return a+1; }   \n#pragma ENDDUMP\n",
         "PROCEDURE p()\n   RETURN\n#pragma BEGINDUMP\nint  f( int a ){ return a+1; }   \n#pragma ENDDUMP\n"},
        {"a rule of the file makes a string",
         "#xcommand HBTEST <x> IS <r> => Check( <\"x\">, <r> )\nprocedure p()\nHBTEST  a+b   IS  3\nx:=a+b\nreturn\n",
         "#xcommand HBTEST <x> IS <r> => Check( <\"x\">, <r> )\nPROCEDURE p()\n   HBTEST  a+b   IS  3\n   x := a + b\n   RETURN\n"},
        {"stringified on a continued line",
         "#xtranslate S(<x>) => #<x>\nprocedure p()\nx:=S(a+;\n  b)+f(1)\nreturn\n",
         "#xtranslate S(<x>) => #<x>\nPROCEDURE p()\n   x:=S(a+;\n  b)+f(1)\n   RETURN\n"},
        {"a macro stays as written",
         "x:=&cVar.+&(y)+a&b.c\n",
         "x := &cVar. + &( y ) + a&b.c\n"},
    };
    // Each protected case must also survive a second pass unchanged.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        const TFormatResult r = Fmt(c.Source);
        EXPECT_EQ(r.Text, QByteArray(c.Expected));
        EXPECT_EQ(Fmt(r.Text).Text, r.Text);
    }
}

// A rule from a header and one from the compiler's std.ch (INDEX ON ...
// makes its key a string).
TEST(Formatter, RulesFromHeadersAndStdCh)
{
    // The header is written in its own scope so the QFile closes and flushes before the formatter
    // reads it through IncludeFolders.
    QTemporaryDir dir;
    {
        QFile h(dir.filePath(QStringLiteral("t.ch")));
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write("#xcommand SHOWTEXT <x> => QOut( <\"x\"> )\n");
    }
    TPPOptions pp;
    pp.IncludeFolders << dir.path();
    const QByteArray source = "#include \"t.ch\"\nprocedure p()\nSHOWTEXT a+b\nreturn\n";
    // The header's rule turns its argument into a string with <"x">, so SHOWTEXT a+b keeps its
    // blanks even though the rule lives in another file.
    EXPECT_EQ(Fmt(source, TFormatOptions(), {}, pp).Text, "#include \"t.ch\"\nPROCEDURE p()\n   SHOWTEXT a+b\n   RETURN\n");

    // The second half needs the real compiler's include folder, so without a compiler it is
    // skipped instead of failed.
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    // The include folder is taken as a sibling of the compiler's bin folder.
    pp.CompilerInclude = QDir(bin + QStringLiteral("/../include")).absolutePath();
    const QByteArray index = "procedure p()\nuse t\nindex on name+city to x\nset filter to a>1\nx:=a+1\nreturn\n";
    // The use, index on and set filter statements stay as written while the plain assignment after
    // them is spaced, so only statements that rules read are protected.
    EXPECT_EQ(Fmt(index, TFormatOptions(), {}, pp).Text,
              "PROCEDURE p()\n   use t\n   index on name+city to x\n   set filter to a>1\n   x := a + 1\n   RETURN\n");
}

TEST(Formatter, RangeInsideABlockTakesTheBlocksIndentation)
{
    const QByteArray source = "proc p()\nif a\nx:=1\ny:=2\nz:=3\nendif\nreturn\n";
    // The range counts from zero and is inclusive: {3, 3} is the single line y:=2 inside IF a.
    const TFormatResult r = Fmt(source, TFormatOptions(), {3, 3});
    // Only that line changes, and it gets six blanks, three for the routine and three for the IF,
    // though the lines around it stay unindented and proc stays lower case.
    EXPECT_EQ(r.Text, "proc p()\nif a\nx:=1\n      y := 2\nz:=3\nendif\nreturn\n");
    // One edit describes the change: its first line, how many lines it replaces, and the new text
    // with its line end.
    ASSERT_EQ(r.Edits.size(), 1u);
    EXPECT_EQ(r.Edits[0].FirstLine, 3);
    EXPECT_EQ(r.Edits[0].LineCount, 1);
    EXPECT_EQ(r.Edits[0].Text, "      y := 2\n");
}

// A range formats its lines as the whole text would: each line of each range
// below is the whole text's, though the work stops at the routine after it
// (a later routine that cannot be read changes nothing before it; one whose
// block runs on to the next routine keeps the range's routine readable).
TEST(Formatter, ARangeFormatsItsLinesAsTheWholeTextWould)
{
    const QByteArray source = "proc a()\nif x\ny:=1\nendif\nreturn\n\nproc b()\nif x\nreturn\n\nproc c()\n"
                              "do while .t.\nz:=2\nenddo\nreturn\n\nproc d()\nendif\nreturn\n";
    // The whole-text pass is the reference each ranged pass is checked against.
    const QList<QByteArray> whole = Fmt(source).Text.split('\n');
    // The source ends in a line end, so this counts its lines; every range up to four lines long,
    // from every start, is tried.
    const int lines = int(source.count('\n'));
    for (int first = 0; first < lines; ++first)
        for (int last = first; last < std::min(lines, first + 4); ++last) {
            const QList<QByteArray> ranged = Fmt(source, TFormatOptions(), {first, last}).Text.split('\n');
            // A differing line count would make the line-by-line comparison meaningless, so it
            // stops the test.
            ASSERT_EQ(ranged.size(), whole.size());
            for (int line = first; line <= last; ++line)
                EXPECT_EQ(ranged[line], whole[line]) << "range " << first << "-" << last << ", line " << line;
        }
}

// A range's lines are read with the rules of the whole text, though the
// preprocessor reads only the range's statements and the directives, comments
// and streams around them: a rule defined after code, one inside a TEXT
// stream or a comment (no rule at all), a header's.
TEST(Formatter, ARangeReadsTheRulesTheWholeTextDefines)
{
    QTemporaryDir dir;
    {
        QFile h(dir.filePath(QStringLiteral("t.ch")));
        ASSERT_TRUE(h.open(QIODevice::WriteOnly));
        h.write("#xcommand FROMHEADER <x> => QOut( <\"x\"> )\n");
    }
    TPPOptions pp;
    pp.IncludeFolders << dir.path();
    const QString bin = vorn::test::RealHarbourBin();
    if (!bin.isEmpty())
        pp.CompilerInclude = QDir(bin + QStringLiteral("/../include")).absolutePath();
    const QByteArray source = "PROCEDURE a()\nx:=1\nreturn\n"
                              "#xcommand SHOWTEXT <x> => QOut( <\"x\"> )\n\n"
                              "PROCEDURE b()\nTEXT\n#xcommand INTEXT <x> => QOut( <\"x\"> )\nENDTEXT\n"
                              "/*\n#xcommand INCOMMENT <x> => QOut( <\"x\"> )\n*/\n"
                              "#include \"t.ch\"\nreturn\n\n"
                              "PROCEDURE c()\nSHOWTEXT a+b\nINTEXT a+b\nINCOMMENT a+b\nFROMHEADER a+b\ny:=a+b\nreturn\n\n"
                              "#xcommand CONTINUED <x> => ;\n   QOut( <x> )\n"
                              "PROCEDURE d()\nCONTINUED a+b\nreturn\n";
    const QList<QByteArray> whole = Fmt(source, TFormatOptions(), {}, pp).Text.split('\n');
    // The split gives one more part than there are line ends, so this asserts the whole pass adds
    // or removes no line.
    ASSERT_EQ(whole.size(), source.count('\n') + 1);
    // SHOWTEXT is defined after procedure a() yet still keeps its blanks, so rules apply wherever
    // they appear before use.
    EXPECT_EQ(whole.value(16), "   SHOWTEXT a+b");
    // These checks run only when the compiler's include folder was set from a found compiler.
    if (!bin.isEmpty()) // a command no rule reads: its blanks are the formatter's
        EXPECT_EQ(whole.value(17), "   INTEXT a + b");
    // The header's rule, reached through the #include inside b(), protects the line in c().
    EXPECT_EQ(whole.value(19), "   FROMHEADER a+b");
    EXPECT_EQ(whole.value(20), "   y := a + b");
    if (!bin.isEmpty()) // read by a rule continued on a second line: code
        EXPECT_EQ(whole.value(26), "   CONTINUED a + b");
    const int lines = int(source.count('\n'));
    for (int first = 0; first < lines; ++first)
        for (int last = first; last < std::min(lines, first + 3); ++last) {
            // Ranges here are up to three lines long and each must match the whole pass on every
            // line it covers.
            const QList<QByteArray> ranged = Fmt(source, TFormatOptions(), {first, last}, pp).Text.split('\n');
            ASSERT_EQ(ranged.size(), whole.size());
            for (int line = first; line <= last; ++line)
                EXPECT_EQ(ranged[line], whole[line]) << "range " << first << "-" << last << ", line " << line;
        }
}

// A routine whose blocks do not pair stays as written, with a diagnostic;
// the routines around it are formatted. So is a line with an open string.
TEST(Formatter, CodeItCannotReadStaysAsWritten)
{
    // Four routines: a() has an IF with no end, b() is well formed, c() has a stray ENDIF and d()
    // has a string that never closes.
    const QByteArray source = "proc a()\nif x\ny:=1\nreturn\n\nproc b()\nif x\ny:=1\nendif\nreturn\n\nproc c()\nendif\nreturn\n\nproc d()\nx:=\"open\ny:=2\nreturn\n";
    const TFormatResult r = Fmt(source);
    EXPECT_EQ(r.Text, "proc a()\nif x\ny:=1\nreturn\n\nPROC b()\n   IF x\n      y := 1\n   ENDIF\n   RETURN\n\n"
                      "proc c()\nendif\nreturn\n\nPROC d()\n   x:=\"open\n   y := 2\n   RETURN\n");
    // One diagnostic per fault, in source order; their Line values count from zero, so the IF of
    // a() is 1.
    ASSERT_EQ(r.Diagnostics.size(), 3u);
    EXPECT_EQ(r.Diagnostics[0].Line, 1);  // the IF of a() has no end
    EXPECT_EQ(r.Diagnostics[1].Line, 12); // the ENDIF of c()
    EXPECT_EQ(r.Diagnostics[2].Line, 16); // the string of d()
}

// Bytes outside the changes come back as they were: CR LF ends, a last line
// with no end, Windows-1252 letters in strings, comments and names.
TEST(Formatter, LineEndsAndCodePageKept)
{
    // CR LF ends, a last line with no end and bytes above 127 in a name, a string and a comment
    // must all come back, with only blanks and case changed.
    const QByteArray source = "proc p()\r\nlocal cN\xe3o:=\"a\xe7\xe3o\"  // \xe9\r\nif cN\xe3o==1\r\nendif\r\nreturn";
    const TFormatResult r = Fmt(source);
    EXPECT_EQ(r.Text, "PROC p()\r\n   LOCAL cN\xe3o := \"a\xe7\xe3o\"  // \xe9\r\n   IF cN\xe3o == 1\r\n   ENDIF\r\n   RETURN");
    // Each line keeps its own ending, so a file mixing CR LF and LF is not made uniform.
    const QByteArray mixed = "x:=1\r\ny:=2\nz:=3\r\n";
    EXPECT_EQ(Fmt(mixed).Text, "x := 1\r\ny := 2\nz := 3\r\n");
    // The leading bytes stay in front of the first statement, which is still formatted.
    const QByteArray bom = "\xEF\xBB\xBFx:=1\n";
    EXPECT_EQ(Fmt(bom).Text, "\xEF\xBB\xBFx := 1\n");
}

// A file that turns the compiler's line numbers on: no line moves.
TEST(Formatter, LineNumbersOnKeepTheLines)
{
    const QByteArray source = "#pragma linenumber=on\nprocedure a()\nreturn\nprocedure b()\n\n\n\nreturn\n";
    // With line numbers on, the three blank lines in b() are all kept and no blank line is put
    // before PROCEDURE b(), though the blank-lines case above shows both happen otherwise.
    EXPECT_EQ(Fmt(source).Text, "#pragma linenumber=on\nPROCEDURE a()\n   RETURN\nPROCEDURE b()\n\n\n\n   RETURN\n");
}

// Settings come in two spellings, this program's [format] keys and hbformat keys, and the file
// search finds the settings for a source path.
TEST(FormatSettings, VornFormatAndHbformatKeys)
{
    TFormatOptions o;
    QStringList errors;
    // MaxBlankLines = x cannot be read as a number, so it leaves the default and adds the one
    // error collected while the other keys still apply.
    ReadFormatSettings(QStringLiteral("[format]\nIndentWidth = 4\nKeywordCase = lower\nNotToBang = yes\nMaxBlankLines = x\n"), o, &errors);
    EXPECT_EQ(o.IndentWidth, 4);
    EXPECT_EQ(o.KeywordCase, TFormatOptions::Lower);
    EXPECT_TRUE(o.NotToBang);
    EXPECT_EQ(o.MaxBlankLines, TFormatOptions().MaxBlankLines);
    EXPECT_EQ(errors.size(), 1);

    TFormatOptions h;
    // hbformat keys map to the same options: nIndLeft to the routine indent, nIndNext to the block
    // indent, nCaseCmd 3 to title case, nCaseBoo -1 to case as written, lCnvAst to slash comments
    // and lSpaces to spacing.
    ReadFormatSettings(QStringLiteral("# hbformat\nnIndLeft = 2\nnIndNext = 4\nnCaseCmd = 3\nnCaseBoo = -1\nlCnvAst = yes\nlSpaces = no\n"), h);
    EXPECT_EQ(h.RoutineIndent, 2);
    EXPECT_EQ(h.IndentWidth, 4);
    EXPECT_EQ(h.KeywordCase, TFormatOptions::Title);
    EXPECT_EQ(h.LogicalCase, TFormatOptions::AsWritten);
    EXPECT_TRUE(h.CommentsToSlashes);
    EXPECT_FALSE(h.Spacing);
    // The options read above give two-blank indents, title-case keywords and a==b left unspaced.
    EXPECT_EQ(Fmt("procedure p()\nif a==b\nendif\nreturn\n", h).Text, "Procedure p()\n  If a==b\n  Endif\n  Return\n");

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    QFile f(dir.filePath(QStringLiteral(".vornformat")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[format]\nIndentWidth=8\n");
    f.close();
    // The source file itself need not exist; the settings file sits two folders above it.
    const QString source = dir.filePath(QStringLiteral("a/b/x.prg"));
    // The search from a/b/x.prg returns the .vornformat in the temporary folder, and
    // FormatOptionsFor reads its IndentWidth of 8.
    EXPECT_EQ(FindFormatSettings(source), dir.filePath(QStringLiteral(".vornformat")));
    EXPECT_EQ(FormatOptionsFor(source).IndentWidth, 8);
}
