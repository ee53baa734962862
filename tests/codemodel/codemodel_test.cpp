// The project index: answers across files from the snapshot, and the
// answers following edits of a file and of a header its includers read.
#include "codemodel/codemodel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>

using namespace vorn;

namespace {

class CodeModelTest : public ::testing::Test
{
protected:
    QTemporaryDir Dir;

    QString Write(const QString &name, const QByteArray &text)
    {
        const QString path = Dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    static QStringList Places(const std::vector<TLocation> &locations)
    {
        QStringList out;
        for (const TLocation &l : locations)
            out << QStringLiteral("%1:%2:%3").arg(QFileInfo(l.File).fileName()).arg(l.Line).arg(l.Column);
        out.sort();
        return out;
    }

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
    options.Workers = 2;
    TCodeModel model(options);
    model.SetFiles({a, b, c});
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
    EXPECT_EQ(s->Declarations("qout2").front().Decl.NameRange.Begin.Line, 1);
    // What is at a place, for a hover: the declaration with its parameters.
    const auto at = s->DeclarationsAt(b, 2, 15);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_EQ(at.front().Decl.Params, QByteArray("n"));
    EXPECT_EQ(at.front().File, a);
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
    EXPECT_EQ(names(s->Completions(a, 5, 4, "tot", false)), QStringList({"Total", "TotalOf"}));
    EXPECT_EQ(names(s->Completions(b, 2, 12, "", false)), QStringList({"Total", "TotalOf", "a"}));
    // Bounded: the names of the routine and the file come before the project's.
    EXPECT_EQ(names(s->Completions(a, 5, 4, "", false, 4)), QStringList({"LIMIT", "nAdd", "nOld", "s_nTotal"}));
}

TEST_F(CodeModelTest, EditsAndHeadersAreAnalysedAgain)
{
    const QString h = Write(QStringLiteral("defs.ch"), "#xcommand GREET => Hello()\n");
    const QString a = Write(QStringLiteral("a.prg"), "#include \"defs.ch\"\nPROCEDURE Main()\n   GREET\n   RETURN\n");
    const QString b = Write(QStringLiteral("b.prg"), "FUNCTION Hello()\n   RETURN 1\nFUNCTION Bye()\n   RETURN 2\n");
    TCodeModel model(Options(Dir.path()));
    std::atomic<int> landed{0};
    model.SetAnalysedCallback([&](const QString &) { ++landed; });
    model.SetFiles({a, b, h});
    ASSERT_TRUE(model.WaitIdle(10000));
    EXPECT_EQ(landed.load(), 2);
    // Hello is called from the line that used the command.
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "b.prg:1:10"}));

    // An editor's text wins over the disk.
    model.SetText(a, QStringLiteral("#include \"defs.ch\"\nPROCEDURE Main()\n   Hello()\n   Hello()\n   RETURN\n"));
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "a.prg:4:4", "b.prg:1:10"}));
    model.ClearText(a);
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"a.prg:3:4", "b.prg:1:10"}));

    // A header's change reaches the files that include it.
    const int before = landed.load();
    model.SetText(h, QStringLiteral("#xcommand GREET => Bye()\n"));
    ASSERT_TRUE(model.WaitForFile(a, 10000));
    ASSERT_TRUE(model.WaitIdle(10000));
    EXPECT_EQ(landed.load(), before + 1); // a.prg alone
    EXPECT_EQ(Places(model.Snapshot()->References(b, 1, 10)), QStringList({"b.prg:1:10"}));
    EXPECT_EQ(Places(model.Snapshot()->References(b, 3, 10)), QStringList({"a.prg:3:4", "b.prg:3:10"}));

    // A file that leaves the project leaves the index.
    model.SetFiles({b});
    ASSERT_TRUE(model.WaitIdle(10000));
    EXPECT_EQ(model.Snapshot()->Model(a), nullptr);
    EXPECT_EQ(Places(model.Snapshot()->References(b, 3, 10)), QStringList({"b.prg:3:10"}));
}

TEST_F(CodeModelTest, ClassMembersFromHbclass)
{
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
    options.Preprocessor.CompilerInclude = bin + QStringLiteral("/include");
    TCodeModel model(options);
    model.SetFiles({a, b});
    ASSERT_TRUE(model.WaitIdle(20000));
    const auto s = model.Snapshot();
    EXPECT_EQ(Places(s->References(b, 3, 7)), QStringList({"a.prg:4:11", "a.prg:6:8", "b.prg:3:20", "b.prg:3:6"}));
    EXPECT_EQ(Places(s->References(b, 4, 13)), QStringList({"a.prg:3:8", "a.prg:7:6", "b.prg:4:12"}));
    // The class's function: the class and its calls.
    EXPECT_EQ(Places(s->References(b, 2, 15)), QStringList({"a.prg:2:14", "b.prg:2:15"}));
    QStringList members;
    for (const TCompletionCandidate &c : s->Completions(b, 3, 6, "", true))
        members << QString::fromUtf8(c.Name);
    members.sort();
    EXPECT_EQ(members, QStringList({"Deposit", "nBalance"}));
}

TEST(SourceText, ReadingRule)
{
    const QByteArray cp1252 = "a\xE7\xE3o"; // "ação" in Windows-1252
    EXPECT_EQ(SourceTextFromBytes(cp1252, false).Utf8, QByteArray("a\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(SourceTextFromBytes(cp1252, false).Encoding, TextEncoding::Windows1252);
    EXPECT_EQ(SourceTextFromBytes("\xEF\xBB\xBFok", false).Utf8, QByteArray("ok"));
    EXPECT_EQ(SourceTextFromBytes("\x87", true).Encoding, TextEncoding::Ibm850);
    const TSourceText big = SourceTextFromBytes(QByteArray(kMaxSourceBytes + 1, 'x'), false);
    EXPECT_FALSE(big.Ok());
    EXPECT_TRUE(big.Utf8.isEmpty());
    // Columns: bytes of UTF-8 against UTF-16 units.
    EXPECT_EQ(Utf16Column("a\xC3\xA7x", 4), 3);
    EXPECT_EQ(ByteColumn("a\xC3\xA7x", 3), 4);
}
