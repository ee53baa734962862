// The project index: answers across files from the snapshot, and the
// answers following edits of a file and of a header its includers read.
#include "codemodel/codemodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using namespace vorn;

namespace {

// Fixture giving each test its own temporary folder, with helpers to write files into it and to
// turn locations into text that can be compared.
class CodeModelTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    // Writes the bytes to a file in the fixture's folder and returns the full path. A failed open
    // fails the test through EXPECT, and the path is still returned.
    QString Write(const QString &name, const QByteArray &text)
    {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    // Formats each location as file name:line:column and sorts the list, so results compare
    // whatever order the model gives them in. The sort is by text, which is why 3:20 comes before
    // 3:6.
    static QStringList Places(const std::vector<TLocation> &locations)
    {
        QStringList out;
        for (const TLocation &l : locations)
            out << QStringLiteral("%1:%2:%3").arg(QFileInfo(l.File).fileName()).arg(l.Line).arg(l.Column);
        out.sort();
        return out;
    }

    // Options whose only include folder is the one given, so an #include of a file in the test
    // folder is found.
    static TCodeModelOptions Options(const QString &include)
    {
        TCodeModelOptions o;
        o.Preprocessor.IncludeFolders << include;
        return o;
    }
};

} // namespace

TEST_F(CodeModelTest, ReferencesFollowTheScopesAcrossFiles)
{
    const QString a = Write(QStringLiteral("a.prg"), "FUNCTION Foo( n )\n"
                                                     "   RETURN Bar( n )\n"
                                                     "STATIC FUNCTION Bar( n )\n"
                                                     "   RETURN n + 1\n");
    const QString b = Write(QStringLiteral("b.prg"), "PROCEDURE Main()\n"
                                                     "   LOCAL n := Foo( 1 )\n"
                                                     "   QOut( Bar( n ), n:Len, Foo( 2 ) )\n"
                                                     "   RETURN\n"
                                                     "STATIC FUNCTION Bar( x )\n"
                                                     "   RETURN x\n");
    const QString c = Write(QStringLiteral("c.c"), "HB_FUNC( QOUT2 ) { }\n");
    TCodeModelOptions options = Options(Dir.path());
    // Two workers analyse the files side by side, and the answers must not depend on which of them
    // finishes first.
    options.Workers = 2;
    TCodeModel model(options);
    model.SetFiles({a, b, c});
    // WaitIdle gives false if analysis has not finished within 10 seconds, and that ends the test
    // here.
    ASSERT_TRUE(model.WaitIdle(10000));
    const auto s = model.Snapshot();
    const struct
    {
        const char *Name;
        QString File;
        int Line, Column;
        QStringList Expected;
    } cases[] = {
        {"a function across the project", b, 2, 15, {"a.prg:1:10", "b.prg:2:15", "b.prg:3:27"}},
        {"a STATIC function in its file only", a, 2, 11, {"a.prg:2:11", "a.prg:3:17"}},
        {"the other file's STATIC function", b, 3, 10, {"b.prg:3:10", "b.prg:5:17"}},
        {"a local", b, 3, 15, {"b.prg:2:10", "b.prg:3:15", "b.prg:3:20"}},
        {"a parameter of another routine, same name", a, 4, 11, {"a.prg:3:22", "a.prg:4:11"}},
        {"no name there", b, 4, 1, {}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.Name);
        EXPECT_EQ(Places(s->References(k.File, k.Line, k.Column)), k.Expected);
    }
    // Declarations of a name: the global function, the STATIC one only from its file.
    EXPECT_EQ(s->Declarations("foo").size(), 1u);
    EXPECT_EQ(s->Declarations("BAR").size(), 0u);
    ASSERT_EQ(s->Declarations("BAR", a).size(), 1u);
    EXPECT_EQ(s->Declarations("BAR", a).front().File, a);
    ASSERT_EQ(s->Declarations("qout2").size(), 1u);
    // A C function declared with HB_FUNC is indexed under its upper-case name, at the line of the
    // macro.
    EXPECT_EQ(s->Declarations("qout2").front().Decl.NameRange.Begin.Line, 1);
    // What is at a place, for a hover: the declaration with its parameters.
    const auto at = s->DeclarationsAt(b, 2, 15);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at.front().Decl.Params, QByteArray("n"));
    EXPECT_EQ(at.front().File, a);
    // RoutineAt gives the routine around a place, here Main for a spot inside its body.
    const auto routine = s->RoutineAt(b, 3, 5);
    ASSERT_TRUE(routine.has_value());
    EXPECT_EQ(routine->Decl.Spelling, QByteArray("Main"));
}

TEST_F(CodeModelTest, SymbolsAndCompletions)
{
    const QString a = Write(QStringLiteral("a.prg"), "#define LIMIT 10\n"
                                                     "STATIC s_nTotal\n"
                                                     "FUNCTION Total( nAdd )\n"
                                                     "   LOCAL nOld := s_nTotal\n"
                                                     "   s_nTotal += nAdd\n"
                                                     "   RETURN nOld\n"
                                                     "STATIC PROCEDURE Reset()\n"
                                                     "   LOCAL nOther\n"
                                                     "   RETURN\n");
    const QString b = Write(QStringLiteral("b.prg"), "FUNCTION TotalOf( a )\n   RETURN a:nSize\n");
    TCodeModel model(Options(Dir.path()));
    model.SetFiles({a, b});
    ASSERT_TRUE(model.WaitIdle(10000));
    const auto s = model.Snapshot();
    QStringList symbols;
    // Symbols lists the file's #define and routines in file order. The file-wide STATIC variable
    // and the locals are not listed.
    for (const TSymbolInfo &i : s->Symbols(a))
        symbols << QString::fromLatin1(DeclKindName(i.Decl.Kind)) + u' ' + QString::fromUtf8(i.Decl.Spelling);
    EXPECT_EQ(symbols, QStringList({"define LIMIT", "function Total", "procedure Reset"}));
    auto names = [&](const std::vector<TCompletionCandidate> &list) {
        QStringList out;
        for (const TCompletionCandidate &c : list)
            out << QString::fromUtf8(c.Name);
        out.sort();
        return out;
    };
    // In Total: its local and parameter, the file's static, then functions.
    EXPECT_EQ(names(s->Completions(a, 5, 4, "", false)),
              QStringList({"LIMIT", "Reset", "Total", "TotalOf", "nAdd", "nOld", "s_nTotal"}));
    // The prefix matches the start of a name without regard to case. s_nTotal holds 'Total' inside
    // it but is left out.
    EXPECT_EQ(names(s->Completions(a, 5, 4, "tot", false)), QStringList({"Total", "TotalOf"}));
    // From b.prg, a.prg's STATIC Reset, its locals and its define are out of reach. Only the
    // global functions and b's own parameter remain.
    EXPECT_EQ(names(s->Completions(b, 2, 12, "", false)), QStringList({"Total", "TotalOf", "a"}));
    // Bounded: the names of the routine and the file come before the project's.
    EXPECT_EQ(names(s->Completions(a, 5, 4, "", false, 4)), QStringList({"LIMIT", "nAdd", "nOld", "s_nTotal"}));

    // The names an outline of the project lists, found by a part of the
    // name in upper case: each once, however often the part comes in it.
    const TFileModel *ma = s->Model(a);
    // Model gives the index of one file, or null for a file the snapshot does not hold.
    ASSERT_TRUE(ma);
    const struct
    {
        const char *Part;
        QStringList Found;
    } parts[] = {
        {"", {"LIMIT", "Total", "Reset"}},
        {"T", {"LIMIT", "Total", "Reset"}},
        {"TOT", {"Total"}},
        {"ET", {"Reset"}},
        {"TOTALOF", {}},
        {"T\nR", {}}, // no part spans two names
    };
    for (const auto &p : parts) {
        QStringList found;
        // The callback gets the index of each listed declaration whose upper-case name holds the
        // part. Every callback here returns true, and each match it is given is collected.
        ma->ForEachListedHolding(QByteArrayView(p.Part), [&](int d) {
            found << QString::fromUtf8(ma->Decls[size_t(d)].Spelling);
            return true;
        });
        EXPECT_EQ(found, p.Found) << p.Part;
    }
}

TEST_F(CodeModelTest, EditsAndHeadersAreAnalysedAgain)
{
    // The header defines a command GREET that the preprocessor turns into a call of Hello().
    const QString h = Write(QStringLiteral("defs.ch"), "#xcommand GREET => Hello()\n");
    const QString a = Write(QStringLiteral("a.prg"), "#include \"defs.ch\"\nPROCEDURE Main()\n   GREET\n   RETURN\n");
    const QString b = Write(QStringLiteral("b.prg"), "FUNCTION Hello()\n   RETURN 1\nFUNCTION Bye()\n   RETURN 2\n");
    TCodeModel model(Options(Dir.path()));
    // Counts analysed-file callbacks. It is atomic so the test can read it while the model writes
    // it.
    std::atomic<int> landed{0};
    model.SetAnalysedCallback([&](const QString &) { ++landed; });
    model.SetFiles({a, b, h});
    ASSERT_TRUE(model.WaitIdle(10000));
    // Two callbacks for three files: the header is read through a.prg and does not count as an
    // analysed file of its own.
    EXPECT_EQ(landed.load(), 2);
    // Hello is called from the line that used the command.
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "b.prg:1:10"}));

    // An editor's text wins over the disk.
    model.SetText(a, QStringLiteral("#include \"defs.ch\"\nPROCEDURE Main()\n   Hello()\n   Hello()\n   RETURN\n"));
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "a.prg:4:4", "b.prg:1:10"}));
    // ClearText drops the editor's text, so the file is read from disk again and the GREET line is
    // back.
    model.ClearText(a);
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "b.prg:1:10"}));

    // A header's change reaches the files that include it.
    const int before = landed.load();
    // Changing only the header's text makes a.prg, which includes it, be analysed again, and GREET
    // now turns into Bye().
    model.SetText(h, QStringLiteral("#xcommand GREET => Bye()\n"));
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    ASSERT_TRUE(model.WaitIdle(10000));
    EXPECT_EQ(landed.load(), before + 1); // a.prg alone
    // Hello is no longer called, and Bye's references now include the GREET line at a.prg 3:4.
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"b.prg:1:10"}));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 3, 10)), QStringList({"a.prg:3:4", "b.prg:3:10"}));

    // A file that leaves the project leaves the index.
    model.SetFiles({b});
    ASSERT_TRUE(model.WaitIdle(10000));
    EXPECT_EQ(model.Snapshot()->Model(a), nullptr);
    EXPECT_EQ(Places(model.Snapshot()->References(b, 3, 10)), QStringList({"b.prg:3:10"}));
}

// A place in code an #if leaves out has no use the model read: the name's
// uses across the index answer for it (any case), the left-out code's own
// words apart.
TEST_F(CodeModelTest, ANamesUsesFromTheIndexForAPlaceLeftOut)
{
    const QString a = Write(QStringLiteral("a.prg"), "PROCEDURE Main()\n#if 0\n   Hello()\n#endif\n   HELLO()\n   RETURN\n");
    const QString b = Write(QStringLiteral("b.prg"), "FUNCTION hello()\n   RETURN 1\n");
    TCodeModel model(Options(Dir.path()));
    model.SetFiles({a, b});
    ASSERT_TRUE(model.WaitIdle(10000));
    const auto snapshot = model.Snapshot();
    EXPECT_TRUE(snapshot->References(a, 3, 5).empty());
    // ReferencesOfName matches without case, so Hello, HELLO and hello are one name. The Hello
    // inside #if 0 is not among the results.
    EXPECT_EQ(Places(snapshot->ReferencesOfName("Hello")), QStringList({"a.prg:5:4", "b.prg:1:10"}));
    EXPECT_TRUE(snapshot->ReferencesOfName("NoSuchName").empty());
}

TEST_F(CodeModelTest, ClassMembersFromHbclass)
{
    // The test needs a real hbclass.ch from an installed Harbour, named by this environment
    // variable, and is skipped otherwise.
    const QString bin = qEnvironmentVariable("VORN_HARBOUR_PREFIX");
    if (bin.isEmpty() || !QFileInfo::exists(bin + QStringLiteral("/include/hbclass.ch")))
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    const QString a = Write(QStringLiteral("a.prg"), "#include \"hbclass.ch\"\n"
                                                     "CREATE CLASS TAccount\n"
                                                     "   VAR nBalance INIT 0\n"
                                                     "   METHOD Deposit( nValue )\n"
                                                     "ENDCLASS\n"
                                                     "METHOD Deposit( nValue ) CLASS TAccount\n"
                                                     "   ::nBalance += nValue\n"
                                                     "   RETURN Self\n");
    const QString b = Write(QStringLiteral("b.prg"), "PROCEDURE Main()\n"
                                                     "   LOCAL o := TAccount():New()\n"
                                                     "   o:Deposit( 10 ):Deposit( 5 )\n"
                                                     "   QOut( o:nBalance )\n"
                                                     "   RETURN\n");
    TCodeModelOptions options = Options(Dir.path());
    // CompilerInclude points at the Harbour headers, so #include "hbclass.ch" is found.
    options.Preprocessor.CompilerInclude = bin + QStringLiteral("/include");
    TCodeModel model(options);
    model.SetFiles({a, b});
    ASSERT_TRUE(model.WaitIdle(20000));
    const auto s = model.Snapshot();
    // A method called after ':' links to the class's METHOD line, the implementation and both
    // chained calls.
    EXPECT_EQ(Places(s->References(b, 3, 7)), QStringList({"a.prg:4:11", "a.prg:6:8", "b.prg:3:20", "b.prg:3:6"}));
    EXPECT_EQ(Places(s->References(b, 4, 13)), QStringList({"a.prg:3:8", "a.prg:7:6", "b.prg:4:12"}));
    // The class's function: the class and its calls.
    EXPECT_EQ(Places(s->References(b, 2, 15)), QStringList({"a.prg:2:14", "b.prg:2:15"}));
    QStringList members;
    // Column 6 is just after 'o:'. With the last argument true, completion offers the class's
    // members, Deposit and nBalance.
    for (const TCompletionCandidate &c : s->Completions(b, 3, 6, "", true))
        members << QString::fromUtf8(c.Name);
    members.sort();
    EXPECT_EQ(members, QStringList({"Deposit", "nBalance"}));
}

TEST(SourceText, ReadingRule)
{
    const QByteArray cp1252 = "a\xE7\xE3o"; // "ação" in Windows-1252
    // Bytes that are not valid UTF-8 are read as Windows-1252 and turned into UTF-8 when the
    // second argument is false.
    EXPECT_EQ(SourceTextFromBytes(cp1252, false).Utf8, QByteArray("a\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(SourceTextFromBytes(cp1252, false).Encoding, TextEncoding::Windows1252);
    // A UTF-8 byte order mark is dropped from the text.
    EXPECT_EQ(SourceTextFromBytes("\xEF\xBB\xBFok", false).Utf8, QByteArray("ok"));
    // With the second argument true, a byte that is not valid UTF-8 is read as code page 850.
    EXPECT_EQ(SourceTextFromBytes("\x87", true).Encoding, TextEncoding::Ibm850);
    // One byte over kMaxSourceBytes makes the result not Ok and its text empty, so no part of a
    // file that large is read.
    const TSourceText big = SourceTextFromBytes(QByteArray(kMaxSourceBytes + 1, 'x'), false);
    EXPECT_FALSE(big.Ok());
    EXPECT_TRUE(big.Utf8.isEmpty());
    // Columns: bytes of UTF-8 against UTF-16 units.
    EXPECT_EQ(Utf16Column("a\xC3\xA7x", 4), 3);
    EXPECT_EQ(ByteColumn("a\xC3\xA7x", 3), 4);
}

// What only the whole project tells of a file: too many arguments for the
// project's function (W0016, the compiler's words), a function nothing
// calls and a call of a function nobody declares (hints). Each case is a
// project whose a.prg is checked: "line:column level code|text".
TEST_F(CodeModelTest, ProjectDiagnosticsOfAFile)
{
    const struct
    {
        const char *Name;
        std::vector<std::pair<const char *, QByteArray>> Files;
        QStringList Expected;
    } cases[] = {
        {"too many arguments, in the file and across files; fewer are fine",
         {{"a.prg", "PROCEDURE Main()\n"
                    "   Two( 1, 2, 3 )\n"
                    "   Two( 1 )\n"
                    "   Other( 1 )\n"
                    "   Other()\n"
                    "   RETURN\n"
                    "FUNCTION Two( a, b )\n"
                    "   RETURN a + b\n"},
          {"b.prg", "FUNCTION Other()\n"
                    "   RETURN 1\n"}},
         {"2:4 W W0016|Invalid number of parameters 3, expected 0 to 2",
          "4:4 W W0016|Invalid number of parameters 1, expected 0"}},
        {"any number: ..., PARAMETERS, PCount(), hb_AParams(); a `...` argument; a C function; two declarations",
         {{"a.prg", "PROCEDURE Main( ... )\n"
                    "   Va( 1, 2 )\n"
                    "   Old( 1, 2 )\n"
                    "   Counted( 1, 2 )\n"
                    "   Listed( 1, 2 )\n"
                    "   Two( ... )\n"
                    "   CFun( 1, 2 )\n"
                    "   Twice( 1, 2 )\n"
                    "   RETURN\n"
                    "FUNCTION Va( a, ... )\n"
                    "   RETURN a\n"
                    "FUNCTION Old\n"
                    "   PARAMETERS a, b\n"
                    "   RETURN a\n"
                    "FUNCTION Counted()\n"
                    "   RETURN PCount()\n"
                    "FUNCTION Listed()\n"
                    "   RETURN hb_AParams()\n"
                    "FUNCTION Two( a, b )\n"
                    "   RETURN a + b\n"},
          {"b.prg", "FUNCTION Twice( a )\n"
                    "   RETURN Twice( a ) + Two( a ) + CFun() + Old() + Counted() + Listed() + Va()\n"
                    "FUNCTION Other()\n"
                    "   RETURN Twice( 1 )\n"},
          {"c.prg", "FUNCTION Twice( a, b )\n"
                    "   RETURN a + b + Other()\n"},
          {"c.c", "HB_FUNC( CFUN ) { }\n"}},
         {}},
        {"a STATIC function of the file wins over the project's",
         {{"a.prg", "PROCEDURE Main()\n"
                    "   One( 1, 2 )\n"
                    "   RETURN\n"
                    "STATIC FUNCTION One( a )\n"
                    "   RETURN a\n"},
          {"b.prg", "FUNCTION One( a, b )\n"
                    "   RETURN a + b + One( 1, 2 )\n"}},
         {"2:4 W W0016|Invalid number of parameters 2, expected 0 or 1"}},
        {"functions nothing calls: not the first, MAIN, INIT/EXIT, STATIC, named in a string or in C",
         {{"a.prg", "PROCEDURE Start()\n"
                    "   ? &( \"Macro()\" )\n"
                    "   RETURN\n"
                    "FUNCTION Lonely()\n"
                    "   RETURN 1\n"
                    "PROCEDURE Main()\n"
                    "   RETURN\n"
                    "INIT PROCEDURE Boot()\n"
                    "   RETURN\n"
                    "EXIT PROCEDURE Bye()\n"
                    "   RETURN\n"
                    "FUNCTION Macro()\n"
                    "   RETURN 1\n"
                    "FUNCTION FromC()\n"
                    "   RETURN 1\n"
                    "FUNCTION Called()\n"
                    "   RETURN {|| Lonelier() }\n"
                    "FUNCTION Lonelier()\n"
                    "   RETURN 1\n"},
          {"b.c", "HB_FUNC( X ) { hb_vmPushDynSym( hb_dynsymFind( \"FROMC\" ) ); }\n"}},
         {"4:10 H |Nada no projeto chama 'Lonely'", "16:10 H |Nada no projeto chama 'Called'"}},
        {"unknown functions: once a name; library, C and DYNAMIC names are known",
         {{"a.prg", "DYNAMIC Later\n"
                    "PROCEDURE Main()\n"
                    "   QOut( Nowhere(), Nowhere(), Later(), CFun(), Len( {} ) )\n"
                    "   RETURN\n"},
          {"b.c", "HB_FUNC( CFUN ) { }\n"}},
         {"3:10 H |A função 'NOWHERE' não é declarada no projeto, nas bibliotecas nem na referência"}},
    };
    // The known library names, shared by every case. QOUT, LEN, PCOUNT and HB_APARAMS are the
    // library functions the cases call.
    auto known = std::make_shared<TKnownFunctions>();
    known->HasLibraries = true;
    known->Names = {"QOUT", "LEN", "PCOUNT", "HB_APARAMS"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets its own folder and model, so no case sees another case's files.
        QTemporaryDir dir;
        QStringList files;
        for (const auto &[name, text] : c.Files) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text);
            files << f.fileName();
        }
        TCodeModel model(Options(dir.path()));
        model.SetKnownFunctions(known);
        model.SetFiles(files);
        ASSERT_TRUE(model.WaitIdle(10000));
        QStringList got;
        // Only the first file, a.prg, is checked, because files keeps the order of the case's
        // list.
        for (const TCodeDiagnostic &d : model.Snapshot()->ProjectDiagnostics(files.first()))
            got << QStringLiteral("%1:%2 %3 %4|%5")
                       .arg(d.Line)
                       .arg(d.Column)
                       .arg(QLatin1Char("WEH"[d.Level]))
                       .arg(QString::fromLatin1(d.Code), d.Message);
        // In the first case, Two( a, b ) gets three arguments at 2:4, giving 'expected 0 to 2',
        // and Other() gets one, giving 'expected 0'. Two( 1 ) passes because fewer arguments are
        // allowed.
        EXPECT_EQ(got, c.Expected);
    }
}

// The runtime's functions from a library's symbol table; a broken or
// truncated archive gives what it can and never reads past its end.
TEST(KnownFunctions, ArchiveSymbolTable)
{
    // Writes a 32-bit number most significant byte first, as an ar symbol table stores its count
    // and offsets.
    const auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // Three NUL-ended names, 15 + 9 + 13 = 37 bytes. Only names starting with HB_FUN_ are taken,
    // and they come out in upper case, so hb_At gives HB_AT.
    const QByteArray names("HB_FUN_ALLTRIM\0hb_other\0HB_FUN_hb_At\0", 37);
    // A count of 3, three offsets of 0, then the names, make up the table's body.
    QByteArray table = be32(3) + be32(0) + be32(0) + be32(0) + names;
    // The archive magic comes first, then a member header. '/' padded to 48 bytes fills the name,
    // date, owner and mode fields, followed by the size in 10 bytes and the header's end mark.
    QByteArray archive = "!<arch>\n" + QByteArray("/").leftJustified(48, ' ')
                         + QByteArray::number(table.size()).leftJustified(10, ' ') + "`\n" + table;
    QSet<QByteArray> got;
    AddArchiveFunctions(archive, got);
    EXPECT_EQ(got, (QSet<QByteArray>{"ALLTRIM", "HB_AT"}));
    // Every shortened copy of the archive is read. Each must give at most the two names.
    for (qsizetype cut = 0; cut < archive.size(); ++cut) {
        QSet<QByteArray> some;
        AddArchiveFunctions(archive.left(cut), some);
        EXPECT_LE(some.size(), 2);
    }
    QByteArray lying = archive;
    // Offset 68 is the 8 bytes of magic plus the 60-byte member header, which is where the table's
    // count starts. A count of 0x7fffffff claims more offsets than the table holds, and then no
    // name is taken.
    lying.replace(68, 4, be32(0x7fffffff)); // more names than the table holds
    QSet<QByteArray> none;
    AddArchiveFunctions(lying, none);
    EXPECT_TRUE(none.isEmpty());
}
