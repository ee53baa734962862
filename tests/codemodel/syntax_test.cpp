// The parser and the file summary on marked-up sources: `^` marks the place
// asked about, [[ ]] the places expected (the uses of the same symbol in
// the file, declarations included). Markers are removed before the source
// is read; places are 1-based lines and byte columns.
#include "codemodel/filemodel.h"
#include "codemodel/syntax.h"

#include "support/harbour.h"

#include <QDir>
#include <QFileInfo>

#include <set>

using namespace vorn;

namespace {

// Result of Unmark: the source with every marker taken out, the caret's place, and the places of
// the brackets. Line and Column stay 0 when the source has no `^`.
struct TMarked
{
    // The source with the markers removed. This is the text that Analyse reads, so all recorded
    // places refer to it.
    QByteArray Text;
    int Line = 0, Column = 0;                // the ^
    std::set<std::pair<int, int>> Expected;  // starts of the [[ ]]
};

TMarked Unmark(const char *source)
{
    TMarked m;
    int line = 1, column = 1;
    for (const char *p = source; *p; ++p) {
        // A single '[' or ']' is kept as text; only doubled brackets are markers. Reading p[1] is
        // in bounds because p[0] is not the terminator.
        if (p[0] == '[' && p[1] == '[') {
            m.Expected.insert({line, column});
            // Skips the second bracket here; the loop's own ++p then moves past it.
            ++p;
        } else if (p[0] == ']' && p[1] == ']') {
            // "]]" only closes a marked place. Its start was already recorded at "[[", so nothing
            // is stored.
            ++p;
        } else if (*p == '^') {
            m.Line = line;
            m.Column = column;
        } else {
            m.Text.append(*p);
            // A newline is kept in the text and starts the next line at column 1.
            if (*p == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
    }
    return m;
}

// Returns the compiler's include folder, the sibling "include" of its bin folder, but only when
// hbclass.ch is in it. Otherwise it returns an empty string, which the class test takes as the
// sign to skip.
QString HarbourInclude()
{
    const QString bin = test::RealHarbourBin();
    // Without a compiler binary there is no include folder to look for.
    if (bin.isEmpty())
        return {};
    const QString include = QDir(bin + QStringLiteral("/../include")).absolutePath();
    return QFileInfo::exists(include + QStringLiteral("/hbclass.ch")) ? include : QString();
}

// Keeps the tree and the model built from it together, so a test can check both.
struct TAnalysed
{
    TSyntaxTree Tree;
    TFileModel Model;
};

// `files`: other files the source may include, by name in the folder /inc.
TAnalysed Analyse(const QByteArray &text, TNameTable &names, const QString &compilerInclude = {},
                  const QHash<QString, QByteArray> &files = {})
{
    // Builds the preprocessor options for one run. Includes are searched in /inc, and the
    // compiler's include folder is used when one is given.
    TPPOptions o;
    o.KeepTokens = true;
    o.CompilerInclude = compilerInclude;
    o.IncludeFolders << QStringLiteral("/inc");
    // Files in the in-memory map take precedence over the disk. A file that is in neither place
    // makes ReadFile return false. The lambda captures `files` by reference, which holds because
    // the preprocessor is used only inside this call.
    o.ReadFile = [&](const QString &path, QByteArray &bytes) {
        if (files.contains(path)) {
            bytes = files.value(path);
            return true;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        bytes = f.readAll();
        return true;
    };
    TPreprocessor pp(o);
    // The main source always gets the path /src/main.prg, so it is file 0 in the model. The
    // include test relies on this when it expects it first in Files.
    TPPResult r = pp.ProcessText(QStringLiteral("/src/main.prg"), text);
    // The diagnostics are copied out before `r` is moved into ParseSyntax, since `r` must not be
    // read after that move.
    const auto diagnostics = r.Diagnostics;
    TAnalysed a;
    // The tree comes first, because the file model is built from it together with the same path,
    // the diagnostics and the original text.
    a.Tree = ParseSyntax(std::move(r));
    a.Model = BuildFileModel(QStringLiteral("/src/main.prg"), a.Tree, diagnostics, names, text);
    return a;
}

// Finds the use at the given place in file 0 and resolves its symbol. It then collects the places
// of all file-0 uses that match that symbol. Generated uses are left out unless generatedToo is
// set. A place with no use gives an empty set, which fails against any non-empty expectation.
std::set<std::pair<int, int>> SameSymbol(const TFileModel &m, int line, int column, bool generatedToo = false)
{
    std::set<std::pair<int, int>> out;
    const int use = UseAt(m, 0, line, column);
    if (use < 0)
        return out;
    const TSymbol symbol = SymbolOfUse(m, use);
    // Uses in included files are skipped, because the markers, and so the expected places, exist
    // only in the main text.
    for (const TUse &u : m.Uses)
        if ((generatedToo || !u.Generated) && u.Place.File == 0 && UseMatches(m, u, symbol, &m))
            out.insert({u.Place.Line, u.Place.Column});
    return out;
}

// Turns places into "line:column" words joined by spaces. The set is ordered, so {(3,4),(2,11)}
// gives "2:11 3:4". Comparing these strings gives a readable diff on failure.
QString Show(const std::set<std::pair<int, int>> &places)
{
    QStringList out;
    for (const auto &[l, c] : places)
        out << QStringLiteral("%1:%2").arg(l).arg(c);
    return out.join(u' ');
}

// One marked source for the scope test, with a name shown by SCOPED_TRACE.
struct TRefCase
{
    const char *Name;
    const char *Source;
};

// Scopes: what one name stands for depends on where it is.
const TRefCase kScopeCases[] = {
    {"local in its routine only",
     "FUNCTION a()\n   LOCAL [[^x]] := 1\n   QOut( [[x]] + 1 )\n   RETURN [[x]]\n"
     "FUNCTION b()\n   LOCAL x := 2\n   RETURN x\n"},
    {"file static, shadowed by a local",
     "STATIC [[s]] := 0\nFUNCTION a()\n   [[^s]] := [[s]] + 1\n   RETURN NIL\n"
     "FUNCTION b()\n   LOCAL s := 5\n   RETURN s\n"},
    {"parameter, shadowed by a block's parameter",
     "FUNCTION f( [[^n]] )\n   LOCAL b := {| n | n * 2 }\n   RETURN Eval( b, [[n]] )\n"},
    {"block parameter",
     "FUNCTION f( n )\n   RETURN Eval( {| [[^n]], m | [[n]] * m }, n )\n"},
    {"static function called before its declaration",
     "FUNCTION main()\n   RETURN [[^helper]]( 1 )\nSTATIC FUNCTION [[helper]]( x )\n   RETURN x\n"},
    {"calls, DO, a block's call and @f() reference",
     "PROCEDURE main( a )\n   [[^Work]]()\n   DO [[Work]] WITH 1\n   Eval( {|| [[Work]]() } )\n   AEval( a, @[[Work]]() )\n   RETURN\n"
     "PROCEDURE [[Work]]( p )\n   RETURN\n"},
    {"a name is no call",
     "FUNCTION f()\n   LOCAL [[^Work]] := 1\n   Work()\n   RETURN [[Work]]\n"},
    {"macro of a local",
     "FUNCTION f()\n   LOCAL [[^c]] := \"x\"\n   RETURN &[[c]]\n"},
    {"alias: a field, not the local",
     "FUNCTION f()\n   LOCAL [[^x]] := 1\n   RETURN FIELD->x + [[x]] + M->x\n"},
    {"FOR and FOR EACH variables",
     "FUNCTION f( a )\n   LOCAL [[^i]], e\n   FOR [[i]] := 1 TO 10 STEP 2\n      FOR EACH e IN a\n         QOut( e, [[i]] )\n      NEXT\n   NEXT\n   RETURN [[i]]\n"},
    {"sends by name",
     "FUNCTION f( o, p )\n   o:[[^Show]]()\n   p:[[Show]] := 1\n   RETURN o:Other( p:[[Show]] )\n"},
    {"case does not matter",
     "FUNCTION f()\n   LOCAL [[^nTotal]]\n   [[NTOTAL]] := 1\n   RETURN [[ntotal]]\n"},
    {"a user command declaring a function",
     "#xcommand DEFFUNC <n> => FUNCTION <n>()\nDEFFUNC [[^Hello]]\n   RETURN 1\nFUNCTION main()\n   RETURN [[Hello]]()\n"},
    {"a #define used as a function: a use of the rule, no call",
     "#define [[^Twice]](a) ((a) * 2)\nFUNCTION main()\n   RETURN [[Twice]]( 3 ) + Twice2()\n"},
    {"a #define and a #xcommand of the file where they are used",
     "#define [[^LIMIT]] 10\n#xcommand SHOW <x> => QOut( <x> )\nFUNCTION main()\n   SHOW [[LIMIT]] + 1\n   RETURN [[LIMIT]]\n"},
    {"memvar declared for the file",
     "MEMVAR [[^gCount]]\nFUNCTION f()\n   [[gCount]]++\n   RETURN [[gCount]]\n"},
    {"extended code block with its own locals",
     "FUNCTION f()\n   LOCAL [[^y]] := 2\n   LOCAL b := {| x |\n      LOCAL z := x + [[y]]\n      RETURN z\n   }\n   RETURN Eval( b, [[y]] )\n"},
};

} // namespace

// Each case gets a fresh name table, so symbols from one case cannot match uses in another.
TEST(SyntaxModel, NamesResolveByScope)
{
    for (const TRefCase &c : kScopeCases) {
        SCOPED_TRACE(c.Name);
        const TMarked m = Unmark(c.Source);
        TNameTable names;
        const TAnalysed a = Analyse(m.Text, names);
        // The streamed message is evaluated only when the expectation fails, that is when
        // Diagnostics is not empty, so front() is never called on an empty list.
        EXPECT_TRUE(a.Model.Diagnostics.empty()) << qPrintable(a.Model.Diagnostics.front().Message);
        // Both sides go through Show, so the expected brackets and the found uses are compared as
        // the same sorted text.
        EXPECT_EQ(Show(SameSymbol(a.Model, m.Line, m.Column)), Show(m.Expected));
    }
}

namespace {

// Writes one line per declaration of the given file, in the order of Decls. Each line has the kind
// and the name, then the container, the flags, the parameters, the return type and the name's
// place. Routines and classes also get their last line. Example: "function Main (cArg, @nRef, ...)
// @10:10 to 17".
QByteArray Declarations(const TFileModel &m, int file = 0)
{
    QByteArray out;
    for (const TDeclaration &d : m.Decls) {
        if (d.NameRange.Begin.File != file)
            continue;
        out.append(DeclKindName(d.Kind)).append(' ').append(d.Spelling);
        // Container is an index into Decls; a negative value means the declaration is top-level.
        if (d.Container >= 0)
            out.append(" in ").append(m.Decls[size_t(d.Container)].Spelling);
        if (d.IsStatic)
            out.append(" static");
        if (d.IsInit)
            out.append(" init");
        if (d.IsExit)
            out.append(" exit");
        if (d.Inline)
            out.append(" inline");
        // " ()" marks a declaration that takes arguments but names none. For example, "#xtranslate
        // Lock() => Lk()" gives "translate Lock ()", while Pi without parentheses shows nothing.
        if (d.Params.isEmpty() && d.TakesArguments)
            out.append(" ()");
        if (!d.Params.isEmpty()) {
            // Those with a default value in brackets.
            QList<QByteArray> params = d.Params.split(',');
            for (qsizetype i = 0; i < params.size(); ++i) {
                params[i] = params[i].trimmed();
                // OptionalParams has bit i set for parameter i. Only the first 64 are checked, so
                // the shift stays inside the mask. For "Fmt( cText, nLen := 10, @x )" bit 1 is
                // set, which prints "(cText, [nLen], @x)".
                if (i < 64 && (d.OptionalParams >> i) & 1)
                    params[i] = '[' + params[i] + ']';
            }
            out.append(" (").append(params.join(", ")).append(')');
        }
        if (!d.ReturnType.isEmpty())
            out.append(" -> ").append(d.ReturnType);
        out.append(" @").append(QByteArray::number(d.NameRange.Begin.Line)).append(':').append(QByteArray::number(d.NameRange.Begin.Column));
        // HeadLastLine is non-zero only when the header continues onto later lines. For example,
        // "EXIT FUNCTION Stop( a, ;" followed by "b )" gives "head to 6".
        if (d.HeadLastLine)
            out.append(" head to ").append(QByteArray::number(d.HeadLastLine));
        // Only routines and classes print their end line; variables and rules print just their
        // place.
        if (IsRoutineKind(d.Kind) || d.Kind == TDeclKind::Class)
            out.append(" to ").append(QByteArray::number(d.Range.End.Line));
        out.append('\n');
    }
    return out;
}

} // namespace

// Checks every kind of declaration in one source, and where the routine around a place is found.
TEST(SyntaxModel, DeclarationsOfAFile)
{
    TNameTable names;
    const QByteArray source = "#define LIMIT 10\n"
                              "#define Twice(a, b) ((a) * 2)\n"
                              "STATIC s_nCount := 0\n"
                              "MEMVAR gName\n"
                              "FIELD Code, Descr IN items\n"
                              "INIT PROCEDURE Start()\n"
                              "   PUBLIC gName := \"x\"\n"
                              "   RETURN\n"
                              "\n"
                              "FUNCTION Main( cArg, @nRef, ... )\n"
                              "   LOCAL a, b := 1, c[ 10 ]\n"
                              "   STATIC t\n"
                              "   PRIVATE p\n"
                              "   IF a\n"
                              "      b := 2\n"
                              "   ENDIF\n"
                              "   RETURN b\n"
                              "\n"
                              "STATIC PROCEDURE Helper\n"
                              "   PARAMETERS x, y\n"
                              "   RETURN\n"
                              "EXIT PROCEDURE Done()\n"
                              "   RETURN\n";
    // A fresh name table and no include folder, so only declarations written in this source
    // appear.
    const TAnalysed a = Analyse(source, names);
    EXPECT_TRUE(a.Model.Diagnostics.empty());
    // Variables follow the routine that holds them, and each one names it with "in". FIELD and
    // LOCAL lists give one declaration per name, each at that name's own column.
    EXPECT_EQ(Declarations(a.Model).toStdString(), std::string("define LIMIT @1:9\n"
                                                "define Twice (a, b) @2:9\n"
                                                "static s_nCount static @3:8\n"
                                                "memvar gName @4:8\n"
                                                "field Code @5:7\n"
                                                "field Descr @5:13\n"
                                                "procedure Start init @6:16 to 8\n"
                                                "public gName in Start @7:11\n"
                                                "function Main (cArg, @nRef, ...) @10:10 to 17\n"
                                                "parameter cArg in Main @10:16\n"
                                                "parameter nRef in Main @10:23\n"
                                                "local a in Main @11:10\n"
                                                "local b in Main @11:13\n"
                                                "local c in Main @11:21\n"
                                                "static t in Main static @12:11\n"
                                                "private p in Main @13:12\n"
                                                "procedure Helper static @19:18 to 21\n"
                                                "parameter x in Helper @20:15\n"
                                                "parameter y in Helper @20:18\n"
                                                "procedure Done exit @22:16 to 23\n"));
    // What is at a line: the routine around it.
    const int at = a.Model.RoutineAt(0, 15, 7);
    // An assert rather than an expect, because the next line indexes Decls with the result.
    ASSERT_GE(at, 0);
    EXPECT_EQ(a.Model.Decls[size_t(at)].Spelling, QByteArray("Main"));
    EXPECT_EQ(a.Model.RoutineAt(0, 9, 1), -1);
}

// Dumps the whole tree of one routine that uses each kind of statement. Each node is shown as
// kind, text and begin-end place, where the end is one column past the last byte. For example,
// "Name a 3:7-3:8" is the one-byte name a.
TEST(SyntaxModel, StatementsAsTheTree)
{
    TNameTable names;
    const QByteArray source = "FUNCTION f( a )\n"
                              "   LOCAL i, x\n"
                              "   IF a > 1\n"
                              "      x := 1\n"
                              "   ELSEIF a < 0\n"
                              "      x := -1\n"
                              "   ELSE\n"
                              "      x := 0\n"
                              "   ENDIF\n"
                              "   DO CASE\n"
                              "   CASE x == 1\n"
                              "      a:Send( x )\n"
                              "   OTHERWISE\n"
                              "      ::Data := { 1, 2 }\n"
                              "   ENDCASE\n"
                              "   SWITCH x\n"
                              "   CASE 1\n"
                              "      EXIT\n"
                              "   OTHERWISE\n"
                              "      x := { \"a\" => 1 }\n"
                              "   END\n"
                              "   FOR i := 1 TO 3\n"
                              "      LOOP\n"
                              "   NEXT\n"
                              "   DO WHILE x < 3\n"
                              "      x++\n"
                              "   ENDDO\n"
                              "   BEGIN SEQUENCE\n"
                              "      Break( x )\n"
                              "   RECOVER USING x\n"
                              "      x := &( \"a\" )\n"
                              "   END SEQUENCE\n"
                              "   RETURN items->code\n";
    const TAnalysed a = Analyse(source, names);
    EXPECT_TRUE(a.Model.Diagnostics.empty()) << qPrintable(a.Model.Diagnostics.front().Message);
    // Compared as std::string so that a failure shows the two dumps side by side.
    EXPECT_EQ(a.Tree.Dump().toStdString(), std::string(R"(File 1:1-33:1
  Routine f 1:1-33:22
    Param a 1:13-1:14
    VarDecl 2:4-2:14
      Variable i 2:10-2:11
      Variable x 2:13-2:14
    If 3:4-9:9
      Binary > 3:7-3:12
        Name a 3:7-3:8
        Literal 1 3:11-3:12
      Assign 4:7-4:13
        Binary := 4:7-4:13
          Name x 4:7-4:8
          Literal 1 4:12-4:13
      ElseIf 5:4-6:14
        Binary < 5:11-5:16
          Name a 5:11-5:12
          Literal 0 5:15-5:16
        Assign 6:7-6:14
          Binary := 6:7-6:14
            Name x 6:7-6:8
            Unary - 6:12-6:14
              Literal 1 6:13-6:14
      Else 7:4-9:9
        Assign 8:7-8:13
          Binary := 8:7-8:13
            Name x 8:7-8:8
            Literal 0 8:12-8:13
    DoCase 10:4-15:11
      Case 11:4-12:18
        Binary == 11:9-11:15
          Name x 11:9-11:10
          Literal 1 11:14-11:15
        Expression 12:7-12:18
          Send Send 12:7-12:18
            Name a 12:7-12:8
            Name x 12:15-12:16
      Otherwise 13:4-15:11
        Assign 14:7-14:25
          Binary := 14:7-14:25
            Send Data 14:7-14:13
              SelfRef 14:7-14:8
            Array 14:17-14:25
              Literal 1 14:19-14:20
              Literal 2 14:22-14:23
    Switch 16:4-21:7
      Name x 16:11-16:12
      Case 17:4-18:11
        Literal 1 17:9-17:10
        Exit 18:7-18:11
      Otherwise 19:4-21:7
        Assign 20:7-20:24
          Binary := 20:7-20:24
            Name x 20:7-20:8
            Hash 20:12-20:24
              Literal a 20:14-20:17
              Literal 1 20:21-20:22
    For 22:4-24:8
      Binary := 22:8-22:14
        Name i 22:8-22:9
        Literal 1 22:13-22:14
      Literal 3 22:18-22:19
      Loop 23:7-23:11
    While 25:4-27:9
      Binary < 25:13-25:18
        Name x 25:13-25:14
        Literal 3 25:17-25:18
      Expression 26:7-26:10
        Unary ++ 26:7-26:10
          Name x 26:7-26:8
    Sequence 28:4-32:16
      Expression 29:7-29:17
        Call Break 29:7-29:17
          Name x 29:14-29:15
      Recover 30:4-32:16
        Name x 30:18-30:19
        Assign 31:7-31:20
          Binary := 31:7-31:20
            Name x 31:7-31:8
            Macro 31:12-31:20
              Parens 31:13-31:20
                Literal a 31:15-31:18
    Return 33:4-33:22
      Alias items 33:11-33:22
        Name code 33:18-33:22
)"));
}

// Each case holds one error in function a and expects diagnostics at exactly the given places.
// Function b after it must still be declared, so reading resumes after the error.
TEST(SyntaxModel, SyntaxErrorsAreReportedAndReadingGoesOn)
{
    const struct
    {
        const char *Name;
        const char *Source;
        const char *Diagnostics; // "line:column" of each, in order
    } cases[] = {
        {"unclosed call", "FUNCTION a()\n   x := Foo( 1,\n   RETURN 1\nFUNCTION b()\n   RETURN 2\n", "2:15"},
        {"stray operator", "FUNCTION a()\n   x := * 2\n   y := 3\n   RETURN y\nFUNCTION b()\n   RETURN 2\n", "2:9"},
        {"closer without opener", "FUNCTION a()\n   ENDIF\n   RETURN 1\nFUNCTION b()\n   RETURN 2\n", "2:4"},
        {"unclosed IF at the next function", "FUNCTION a()\n   IF x\n      y := 1\nFUNCTION b()\n   RETURN 2\n", "4:1"},
        {"unclosed block", "FUNCTION a()\n   b := {| x | x + \n   RETURN b\nFUNCTION b()\n   RETURN 2\n", "2:18"},
        {"garbage after a statement", "FUNCTION a()\n   RETURN 1 2\nFUNCTION b()\n   RETURN 2\n", "2:13"},
        {"ELSE outside IF", "FUNCTION a()\n   ELSE\n   RETURN 1\nFUNCTION b()\n   RETURN 2\n", "2:4"},
    };
    // Each case runs on a fresh name table.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        TNameTable names;
        const TAnalysed a = Analyse(c.Source, names);
        QStringList got;
        for (const TCodeDiagnostic &d : a.Model.Diagnostics)
            got << QStringLiteral("%1:%2").arg(d.Line).arg(d.Column);
        // Places are joined in the model's order, so both the count of diagnostics and their order
        // are checked.
        EXPECT_EQ(got.join(u' '), QString::fromLatin1(c.Diagnostics));
        // The function after the error is read all the same.
        bool found = false;
        for (const TDeclaration &d : a.Model.Decls)
            found = found || (d.Kind == TDeclKind::Function && d.Spelling == "b");
        EXPECT_TRUE(found);
    }
}

// Builds 5000 nested parentheses and then 500 IFs that are never closed. The test only asserts
// that diagnostics are reported and that g, which comes after all of this, is still declared.
TEST(SyntaxModel, DeepNestingIsBoundedNotACrash)
{
    TNameTable names;
    QByteArray deep = "FUNCTION f()\n   x := " + QByteArray(5000, '(') + "1" + QByteArray(5000, ')') + "\n";
    for (int i = 0; i < 500; ++i)
        deep += "IF x\n";
    // A routine after the deep part, itself holding three nested blocks, which must still be read.
    deep += "FUNCTION g()\n   RETURN {|| {|| {|| 1 } } }\n";
    const TAnalysed a = Analyse(deep, names);
    // An assert: deep input that produces no diagnostic at all stops the test here.
    ASSERT_FALSE(a.Model.Diagnostics.empty());
    bool found = false;
    for (const TDeclaration &d : a.Model.Decls)
        found = found || d.Spelling == "g";
    EXPECT_TRUE(found);
}

// A __text block and a BEGINDUMP block become Opaque children of the root, and the tree does not
// read their contents as statements. Flags tell them apart: 1 for text, 0 for the dump. The C code
// of the dump still yields declarations.
TEST(SyntaxModel, OpaquePartsAndCFunctions)
{
    TNameTable names;
    const QByteArray source = "FUNCTION main()\n"
                              "   RETURN CAdd( 1, 2 )\n"
                              "#pragma __text|QOut(%s)|QQOut()\n"
                              "IF this is not code ( at all\n"
                              "#pragma __endtext\n"
                              "#pragma BEGINDUMP\n"
                              "#include \"hbapi.h\"\n"
                              "static int twice( int n ) { return n * 2; }\n"
                              "HB_FUNC( CADD )\n"
                              "{\n"
                              "   hb_retni( hb_parni( 1 ) + twice( hb_parni( 2 ) ) );\n"
                              "}\n"
                              "#pragma ENDDUMP\n";
    const TAnalysed a = Analyse(source, names);
    // The text block holds an unclosed "IF ... (", so an empty diagnostic list shows that the
    // opaque parts are not parsed.
    EXPECT_TRUE(a.Model.Diagnostics.empty()) << qPrintable(a.Model.Diagnostics.front().Message);
    QByteArray opaque;
    // ForEachChild on node 0 visits only the direct children of the root.
    a.Tree.ForEachChild(0, [&](int c) {
        if (a.Tree.Nodes[size_t(c)].Kind == TSyntaxKind::Opaque) {
            const TSrcRange r = a.Tree.RangeOf(c);
            opaque += QByteArray::number(a.Tree.Nodes[size_t(c)].Flags) + " " + QByteArray::number(r.Begin.Line) + "-"
                      + QByteArray::number(r.End.Line) + "\n";
        }
    });
    // "1 3-5" is the __text block and "0 6-13" is the dump, each with its first and last lines.
    EXPECT_EQ(opaque.toStdString(), std::string("1 3-5\n0 6-13\n"));
    EXPECT_EQ(Declarations(a.Model).toStdString(), std::string("function main @1:10 to 2\n"
                                                "cfunction twice static (n) -> static int @8:12\n"
                                                "function CADD @9:10 to 9\n"));
    // The call finds the HB_FUNC of the dump.
    EXPECT_EQ(Show(SameSymbol(a.Model, 2, 11)), QStringLiteral("2:11 9:10"));
}

// Reads a C file directly, with no preprocessor run. An HB_FUNC inside a comment or a string is
// not declared, and neither is the prototype that ends in ";". A main header split over two lines
// still yields its parameters.
TEST(SyntaxModel, CFileDeclarations)
{
    TNameTable names;
    const QByteArray source = "/* HB_FUNC( COMMENTED ) */\n"
                              "#define X( a ) \\\n   a\n"
                              "static const char * name( int n );\n"
                              "HB_FUNC_STATIC( HIDDEN ) { }\n"
                              "HB_FUNC( SHOWN )\n{\n   if( x ) { call( \"HB_FUNC( NO )\" ); }\n}\n"
                              "int main( int argc,\n          char ** argv )\n{\n   return 0;\n}\n";
    const TFileModel m = BuildCFileModel(QStringLiteral("/src/x.c"), source, names);
    EXPECT_EQ(Declarations(m).toStdString(), std::string("define X (a) @2:9 head to 3\n"
                                          "function HIDDEN static @5:17 to 5\n"
                                          "function SHOWN @6:10 to 6\n"
                                          "cfunction main (argc, argv) -> int @10:5\n"));
}

// The include comes from the in-memory map and is found through /inc, so it becomes file 1 of the
// model. Its rules then work in the main file.
TEST(SyntaxModel, IncludesThroughIncludeFolders)
{
    TNameTable names;
    const QHash<QString, QByteArray> files = {
        {QStringLiteral("/inc/defs.ch"), "#define MAXLEN 80\n#xcommand SHOWIT <x> => Display( <x> )\n"}};
    const TMarked m = Unmark("#include \"defs.ch\"\nFUNCTION main()\n   SHOWIT MAXLEN\n   RETURN [[^Display]]( 1 )\n"
                             "FUNCTION [[Display]]( n )\n   RETURN n\n");
    const TAnalysed a = Analyse(m.Text, names, {}, files);
    EXPECT_TRUE(a.Model.Diagnostics.empty());
    ASSERT_EQ(a.Model.Files, QStringList({QStringLiteral("/src/main.prg"), QStringLiteral("/inc/defs.ch")}));
    // Only the declarations whose names are in file 1, the included defs.ch.
    EXPECT_EQ(Declarations(a.Model, 1).toStdString(), std::string("define MAXLEN @1:9\ncommand SHOWIT @2:11\n"));
    // The command's call is at the line that used it, made by the rule.
    std::set<std::pair<int, int>> expected = m.Expected;
    // At 3:4, SHOWIT MAXLEN expands to a call of Display. That use is generated, so it is expected
    // only because generatedToo is passed below.
    expected.insert({3, 4});
    EXPECT_EQ(Show(SameSymbol(a.Model, m.Line, m.Column, true)), Show(expected));
    bool made = false;
    // The expanded call must be a generated call placed on the line where the command was written.
    for (const TUse &u : a.Model.Uses)
        made = made || (u.Place.Line == 3 && u.Kind == TUseKind::Call && u.Generated);
    EXPECT_TRUE(made);
}

// Reads classes as the real hbclass.ch rules turn them into code. It needs the compiler's include
// folder, since the rules come from there.
TEST(SyntaxModel, ClassesAsHbclassWritesThem)
{
    const QString include = HarbourInclude();
    if (include.isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    const TMarked m = Unmark("#include \"hbclass.ch\"\n"
                             "CREATE CLASS TFoo INHERIT TBase\n"
                             "   VAR nA INIT 1\n"
                             "   DATA cB, cC\n"
                             "   METHOD New( a, b ) CONSTRUCTOR\n"
                             "   METHOD [[Show]]( x )\n"
                             "   METHOD Inl( x ) INLINE ::nA + x\n"
                             "   ACCESS Foo\n"
                             "   ASSIGN Foo( v )\n"
                             "ENDCLASS\n"
                             "\n"
                             "METHOD New( a, b ) CLASS TFoo\n"
                             "   ::nA := a\n"
                             "   RETURN Self\n"
                             "\n"
                             "METHOD PROCEDURE [[Show]]( x ) CLASS TFoo\n"
                             "   ::[[^Show]]( ::nA + x )\n"
                             "   RETURN\n"
                             "\n"
                             "CLASS TOld\n"
                             "   METHOD Run\n"
                             "ENDCLASS\n"
                             "\n"
                             "METHOD Run\n"
                             "   RETURN TFoo():New( 1, 2 ):[[Show]]( 3 )\n"
                             "TEXT\n"
                             "  any text IF ( here\n"
                             "ENDTEXT\n");
    TNameTable names;
    // Passes the include folder as compilerInclude so that the #include of hbclass.ch can be read.
    const TAnalysed a = Analyse(m.Text, names, include);
    EXPECT_TRUE(a.Model.Diagnostics.empty()) << qPrintable(a.Model.Diagnostics.front().Message);
    QByteArray decls;
    for (const TDeclaration &d : a.Model.Decls) {
        // Keeps only declarations named in the main file that are not generated and are not
        // variables, so the rules' own output stays out of the list.
        if (d.NameRange.Begin.File != 0 || d.Generated || IsVariableKind(d.Kind))
            continue;
        decls.append(DeclKindName(d.Kind)).append(' ').append(d.Spelling);
        if (d.Container >= 0)
            decls.append(" in ").append(a.Model.Decls[size_t(d.Container)].Spelling);
        if (d.Inline)
            decls.append(" inline");
        if (!d.Params.isEmpty())
            decls.append(" (").append(d.Params).append(')');
        decls.append(" @").append(QByteArray::number(d.NameRange.Begin.Line)).append(':').append(QByteArray::number(d.NameRange.Begin.Column));
        if (d.Kind == TDeclKind::Class || d.Kind == TDeclKind::Method)
            decls.append(" to ").append(QByteArray::number(d.Range.End.Line));
        decls.append('\n');
    }
    // ASSIGN Foo appears as method _Foo. Each class also gets a function of its own name with
    // "(...)" at the class name. Methods declared in the class and methods defined after it are
    // listed separately.
    EXPECT_EQ(decls.toStdString(), std::string("class TFoo @2:14 to 10\n"
                                "data nA in TFoo @3:8\n"
                                "data cB in TFoo @4:9\n"
                                "data cC in TFoo @4:13\n"
                                "method New in TFoo (a, b) @5:11 to 5\n"
                                "method Show in TFoo (x) @6:11 to 6\n"
                                "method Inl in TFoo inline (x) @7:11 to 7\n"
                                "method Foo in TFoo @8:11 to 8\n"
                                "method _Foo in TFoo (v) @9:11 to 9\n"
                                "function TFoo in TFoo (...) @2:14\n"
                                "method New in TFoo (a, b) @12:8 to 14\n"
                                "method Show in TFoo (x) @16:18 to 18\n"
                                "class TOld @20:7 to 22\n"
                                "method Run in TOld @21:11 to 21\n"
                                "function TOld in TOld (...) @20:7\n"
                                "method Run in TOld @24:8 to 25\n"));
    // A send through :: and a send on a returned object both match the method Show declared in
    // TFoo.
    EXPECT_EQ(Show(SameSymbol(a.Model, m.Line, m.Column)), Show(m.Expected));
    bool text = false;
    // TEXT ... ENDTEXT must give an Opaque root child with Flags 1, like the __text block.
    a.Tree.ForEachChild(0, [&](int c) { text = text || (a.Tree.Nodes[size_t(c)].Kind == TSyntaxKind::Opaque && a.Tree.Nodes[size_t(c)].Flags == 1); });
    EXPECT_TRUE(text);
}

// What the symbol lists show of a declaration besides its name: parameters
// a caller may leave out, INIT and EXIT routines, where a header continued
// with ";" ends, a #translate's parameters, and classes written without
// hbclass.ch (which the compiler does not read as classes).
TEST(SyntaxModel, WhatTheListsShow)
{
    // One source and the full Declarations output expected from it.
    struct Case
    {
        const char *what;
        QByteArray text;
        const char *decls;
    };
    const Case cases[] = {
        {"defaults, INIT, EXIT, a continued header",
         "FUNCTION Fmt( cText, nLen := 10, @x )\nRETURN cText\nINIT PROCEDURE Start()\nRETURN\n"
         "EXIT FUNCTION Stop( a, ;\n   b )\nRETURN nil\n",
         "function Fmt (cText, [nLen], @x) @1:10 to 2\nparameter cText in Fmt @1:15\nparameter nLen in Fmt @1:22\n"
         "parameter x in Fmt @1:35\nprocedure Start init @3:16 to 4\nfunction Stop exit (a, b) @5:15 head to 6 to 7\n"
         "parameter a in Stop @5:21\nparameter b in Stop @6:4\n"},
        {"translations", "#xtranslate Ceil( <x> ) => Int( <x> )\n#translate Say( <x>, \"a\" ) => QOut( <x> )\n#xtranslate Pi => 3.14\n"
                         "#xcommand HANDLER <n> => FUNCTION <n>( oSender )\nHANDLER OnClick\nRETURN nil\n"
                         "#xtranslate Two( <a> ) => ;\n   QOut( <a> )\n#define LONG ;\n   1\n#xtranslate Lock() => Lk()\n",
         "translate Ceil (x) @1:13\ntranslate Say (x, \"a\") @2:12\ntranslate Pi @3:13\ncommand HANDLER @4:11\n"
         "translate Two (a) @7:13 head to 8\ndefine LONG @9:9 head to 10\ntranslate Lock () @11:13\n"
         "function OnClick (oSender) @5:9 to 6\nparameter oSender in OnClick @5:1\n"},
        {"classes without the class rules",
         "METHOD Orphan()\nCREATE CLASS TWindow\n   class var nCount\n   METHOD New( a, b := 1 ) INLINE Self\n   METHOD Paint( hDC )\n"
         "END CLASS\nMETHOD Free() INLINE nil\nMETHOD Paint( hDC ) CLASS TWindow\nMETHOD Area()\n"
         "CLASS TPriv FROM TData STATIC FUNCTION MakePriv\nENDCLASS\n",
         "class TWindow @2:14 to 2\nmethod New in TWindow inline (a, [b]) @4:11 to 4\nmethod Paint in TWindow (hDC) @5:11 to 5\n"
         "method Free inline @7:8 to 7\nmethod Paint in TWindow (hDC) @8:8 to 8\nmethod Area in TWindow @9:8 to 9\n"
         "class TPriv static @10:7 to 10\nfunction MakePriv in TPriv static @10:40 to 10\n"},
    };
    // A fresh name table for each case; the text in `what` names the failing case.
    for (const Case &c : cases) {
        TNameTable names;
        const TAnalysed a = Analyse(c.text, names);
        EXPECT_EQ(Declarations(a.Model).toStdString(), std::string(c.decls)) << c.what;
    }
    // The compiler refuses a default value: the model says so where it stands.
    TNameTable names;
    // The first case again, now for its diagnostics, which the loop above does not check.
    const TAnalysed a = Analyse(cases[0].text, names);
    ASSERT_EQ(a.Model.Diagnostics.size(), 1u);
    EXPECT_EQ(a.Model.Diagnostics[0].Line * 100 + a.Model.Diagnostics[0].Column, 127);
}

// C as the Harbour sources write it: #defines (a constant, a pseudo-function
// continued with "\\"), parameters and types of functions, the first branch
// of an #if between a header and its body, a return type made by a macro,
// HB_FUNC_TRANSLATE.
TEST(SyntaxModel, CDeclarationsTheListsShow)
{
    // Reads C headers the way they appear in the Harbour sources. Between #if and #else only the
    // first branch counts, so push has one parameter. A macro such as LOCAL(void) is kept as the
    // return type. HB_FUNC_TRANSLATE declares its first name.
    TNameTable names;
    const QByteArray source = "#define TWICE( v ) \\\n   ( ( v ) * 2 )\n   #define INNER\n"
                              "static void sort( void * base, int ( * cmp )( const void *, const void * ), ... )\n{\n}\n"
                              "#if defined( M )\nstatic void push( int a )\n#else\nstatic HB_BOOL push( int a, int b )\n#endif\n{\n}\n"
                              "LOCAL(void)\nwrite_header (j_decompress_ptr cinfo, int n[ 4 ])\n/* Create */\n{\n}\n"
                              "HB_FUNC_TRANSLATE( DBFFPT, _DBF )\nchar * name( void ) { return 0; }\n";
    const TFileModel m = BuildCFileModel(QStringLiteral("/src/x.c"), source, names);
    // The indented #define INNER is still found, at column 12. The parameter cmp is named even
    // though it is a function pointer.
    EXPECT_EQ(Declarations(m).toStdString(),
              std::string("define TWICE (v) @1:9 head to 2\ndefine INNER @3:12\n"
                          "cfunction sort static (base, cmp, ...) -> static void @4:13\n"
                          "cfunction push static (a) -> static void @8:13\n"
                          "cfunction write_header (cinfo, n) -> LOCAL ( void ) @15:1\n"
                          "function DBFFPT @19:20 to 19\ncfunction name -> char * @20:8\n"));
}
