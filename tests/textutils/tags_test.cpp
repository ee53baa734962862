// Declarations found in sources, the symbol file, API lists, the search over
// lists and the rebuild of a project's symbols.
#include "core/error.h"
#include "core/truth.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "codemodel/analysis.h"
#include "textutils/apilists.h"
#include "textutils/projecttags.h"
#include "textutils/sourceparser.h"
#include "textutils/tagrebuild.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::ReadFile;
using vorn::test::WriteFile;

namespace {

QStringList rowsOf(const TTagList &list)
{
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i)
        rows << list.Items(i)->ListingRow();
    return rows;
}

// The rows of a text parsed from its lines; from its bytes (ParseBytes)
// they must be the same.
QStringList parse(const QString &fileName, const QByteArray &text)
{
    TTagList list, fromBytes;
    list.ParseFile(SplitSourceLines(text), fileName, FileIdOf(fileName));
    fromBytes.ParseBytes(text, fileName, FileIdOf(fileName));
    EXPECT_EQ(rowsOf(fromBytes), rowsOf(list)) << "from the bytes";
    return rowsOf(list);
}

} // namespace

// Source lines and the rows `vorn tags` prints for them (later declarations first).
TEST(SourceParser, DeclarationsOfEachForm)
{
    struct Case
    {
        const char *file;
        const char *text;
        QStringList rows;
    };
    const Case cases[] = {
        // Abbreviations, STATIC, a header continued with ";", the very last line.
        {"/p/a.prg", "FUNC Foo\nSTATIC PROC Bar( x )\nFUN NotThis()\nPROCEDURE Cont( a, ;\n   b )\nFUNCTION Last()",
         {"Last\tptFunction\tPUBLIC\t\t6", "Cont\tptProcedure\tPUBLIC\t<a>, <b>\t5",
          "Bar\tptProcedure\tSTATIC\t<x>\t2", "Foo\tptFunction\tPUBLIC\t\t1"}},
        // "Func( a )" and "PROC := 1" are a call and an assignment: no name follows the keyword.
        {"/p/a.prg", "Func( a, \"x\" )\nPROC := 1\nFUNCTION Real()\n", {"Real\tptFunction\tPUBLIC\t\t3"}},
        // A default value marks a parameter as optional.
        {"/p/a.prg", "FUNCTION Fmt( cText, nLen := 10 )\n", {"Fmt\tptFunction\tPUBLIC\t<cText>, [<nLen>]\t1"}},
        // "..." takes any further parameters: shown as written, after a default too.
        {"/p/a.prg", "FUNCTION Log( cFmt, ... )\nPROCEDURE Any( ... )\nFUNCTION Opt( n := 1, ... )\n",
         {"Opt\tptFunction\tPUBLIC\t[<n>], ...\t3", "Any\tptProcedure\tPUBLIC\t...\t2",
          "Log\tptFunction\tPUBLIC\t<cFmt>, ...\t1"}},
        // A block comment over three lines hides what stands on its middle line.
        {"/p/a.prg", "/* old\nFUNCTION NotMe()\n*/\nFUNCTION Me()\n", {"Me\tptFunction\tPUBLIC\t\t4"}},
        {"/p/a.prg", "/* one line */ FUNCTION After()\n", {"After\tptFunction\tPUBLIC\t\t1"}},
        // Constants and pseudo-functions: static in a source, public in a header.
        {"/p/a.prg", "#define K_ESC 27\n#define MAX(a,b) iif(a>b,a,b)\n#define A FA( x )\n#define B (x)\n",
         {"B\tptConstant\tSTATIC\t\t4", "A\tptConstant\tSTATIC\t\t3", "MAX\tptPseudoFUNC\tSTATIC\t<a>, <b>\t2",
          "K_ESC\tptConstant\tSTATIC\t\t1"}},
        // A name without a value is a constant too; "#  define" is "#define".
        {"/p/a.ch", "#define HB_NO_FOO\n#  define INNER 1\n#define\n", {"INNER\tptConstant\tPUBLIC\t\t2",
                                                                       "HB_NO_FOO\tptConstant\tPUBLIC\t\t1"}},
        {"/p/a.ch", "#define K_ESC 27\n", {"K_ESC\tptConstant\tPUBLIC\t\t1"}},
        // Translation rules; cut ones are passed over.
        {"/p/a.ch",
         "#xtranslate Ceil( <x> ) => Int( <x> )\n#XTRANS Pi => 3.14\n#translate Say( <x>, \"a\" ) => QOut( <x> )\n"
         "#xtranslate X =\n#xtranslate Y\n#xtranslate Z( <a> ) =\n",
         {"Say\tptPseudoFUNC\tPUBLIC\t<x>, <\"a\">\t3", "Pi\tptConstant\tPUBLIC\t\t2", "Ceil\tptPseudoFUNC\tPUBLIC\t<x>\t1"}},
        // Classes are symbols; CLASS and CREATE CLASS name the class of the methods
        // in their body (declared or inline); CLASS VAR (in any case) does not; ENDCLASS
        // alone ends it.
        {"/p/a.prg",
         "CREATE CLASS TWindow\n   class var nCount\n   METHOD New( a ) INLINE Self\n   METHOD Paint( hDC )\nENDCLASS\n"
         "METHOD Free() INLINE nil\nMETHOD Paint( hDC ) CLASS TWindow\nMETHOD INLINE\nMETHOD x INLINE\n",
         {"x\tptMethodInline\tPUBLIC\t\t9", "TWindow:Paint\tptMethod\tPUBLIC\t<hDC>\t7", "Free\tptMethodInline\tPUBLIC\t\t6",
          "TWindow:Paint\tptMethod\tPUBLIC\t<hDC>\t4", "TWindow:New\tptMethodInline\tPUBLIC\t<a>\t3",
          "TWindow\tptClass\tPUBLIC\t\t1"}},
        {"/p/a.prg", "CLASS TBox FROM TWindow\nMETHOD Draw() INLINE nil\nEND CLASS\nMETHOD Gone() INLINE nil\n",
         {"Gone\tptMethodInline\tPUBLIC\t\t4", "TBox:Draw\tptMethodInline\tPUBLIC\t\t2", "TBox\tptClass\tPUBLIC\t\t1"}},
        // A class with data only; CLASS ... STATIC; the member forms of CLASS. After a
        // class's body METHOD without CLASS implements one of the class declared last;
        // METHOD PROCEDURE names its method third. Before any class it is nothing.
        {"/p/a.prg",
         "METHOD Orphan()\nCLASS TData\n   VAR x\n   CLASS VAR y\n   CLASS METHOD m\nENDCLASS\n"
         "CREATE CLASS TBox INHERIT TData STATIC\n   METHOD Area() SETGET\nENDCLASS\nMETHOD Area() CLASS TBox\n"
         "METHOD GoTo( nRow, nCol )\nMETHOD PROCEDURE Clear() CLASS TData\n",
         {"TData:Clear\tptMethod\tPUBLIC\t\t12", "TBox:GoTo\tptMethod\tPUBLIC\t<nRow>, <nCol>\t11",
          "TBox:Area\tptMethod\tPUBLIC\t\t10", "TBox:Area\tptMethod\tPUBLIC\t\t8", "TBox\tptClass\tSTATIC\t\t7",
          "TData\tptClass\tPUBLIC\t\t2"}},
        // CLASS ... FUNCTION other: the class, and the function that makes it (Harbour's
        // checkbox.prg), static with the class; FUNCTION written out, as hbclass.ch reads it.
        {"/p/a.prg",
         "CREATE CLASS CheckBox FUNCTION HBCheckBox\nENDCLASS\nCLASS TPriv FROM TData STATIC FUNCTION MakePriv\n"
         "ENDCLASS\nCLASS TCut FUNCTION\nENDCLASS\nCLASS TAbbr FUNC NotAName\n",
         {"TAbbr\tptClass\tPUBLIC\t\t7", "TCut\tptClass\tPUBLIC\t\t5", "MakePriv\tptFunction\tSTATIC\t\t3",
          "TPriv\tptClass\tSTATIC\t\t3", "HBCheckBox\tptFunction\tPUBLIC\t\t1", "CheckBox\tptClass\tPUBLIC\t\t1"}},
        // INIT and EXIT procedures and functions, which no other file calls by their name.
        {"/p/a.prg", "INIT PROCEDURE Start()\nEXIT PROCEDURE Stop\ninit func Prepare( a )\nEXIT\nINIT\n",
         {"Prepare\tptFunction\tSTATIC\t<a>\t3", "Stop\tptProcedure\tSTATIC\t\t2", "Start\tptProcedure\tSTATIC\t\t1"}},
        // C between BEGINDUMP and ENDDUMP; control statements and assignments are no
        // functions. C functions (and HB_FUNC) stand at their name's line.
        {"/p/a.prg",
         "#pragma BEGINDUMP\nHB_FUNC( MYFUNC )\n{\n}\nstatic int add( int a, int b )\n{\n   if ( x ) {\n   }\n"
         "   x = f( a ) {\n}\n#pragma ENDDUMP\nFUNCTION Back()\n",
         {"Back\tptFunction\tPUBLIC\t\t12", "add\tptCFunction\tSTATIC\t<a>, <b>\t5", "MYFUNC\tptFunction\tPUBLIC\t\t2"}},
        // A C file: a definition over two lines; a macro continued with "\".
        {"/p/x.c",
         "#define TWICE( v ) \\\n   ( ( v ) * 2 )\nchar *name( void )\n{\n   return 0;\n}\nHB_FUNC_STATIC( HIDDEN )\n{\n}\n",
         {"HIDDEN\tptFunction\tSTATIC\t\t7", "name\tptCFunction\tPUBLIC\t\t3", "TWICE\tptPseudoFUNC\tSTATIC\t<v>\t2"}},
        // What the compiler sees and the text does not say: a function a
        // user's command declares, a procedure a #translate writes; a
        // #define used like a call is no function.
        {"/p/a.prg",
         "#xcommand HANDLER <n> => FUNCTION <n>( oSender )\n#xtranslate TASK <n> => PROCEDURE <n>()\n"
         "#define Twice( x ) ( ( x ) * 2 )\nHANDLER OnClick\n   RETURN Twice( 1 )\nTASK Nightly\n",
         {"Nightly\tptProcedure\tPUBLIC\t\t6", "OnClick\tptFunction\tPUBLIC\t<oSender>\t4",
          "Twice\tptPseudoFUNC\tSTATIC\t<x>\t3", "TASK\tptPseudoFUNC\tPUBLIC\t<n>\t2"}},
        // Preprocessed output is read by the line reader.
        {"/p/a.ppo", "STATIC FUNCTION Main( a, ;\n   b )\n", {"Main\tptFunction\tSTATIC\t<a>, <b>\t2"}},
        // Files of other kinds give nothing.
        {"/p/notes.txt", "FUNCTION Main()\n", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(QString::fromLatin1(c.file), c.text), c.rows) << c.file << "\n" << c.text;
}

// C as the Harbour sources write it, each found at the line where a C tagger
// finds it: the name's line.
TEST(SourceParser, CFunctionsAndDefinesOfRealSources)
{
    struct Case
    {
        const char *what;
        const char *text;
        QStringList rows;
    };
    const Case cases[] = {
        {"one-line bodies (hvm.c)", "int one( void ) { return 1; }\nHB_BOOL two( void * p ) { HB_SYMBOL_UNUSED( p ); return 0; }\n",
         {"two\tptCFunction\tPUBLIC\t<p>\t2", "one\tptCFunction\tPUBLIC\t\t1"}},
        {"after an #if continued with \\ and && (hbcdpreg.h)",
         "#if defined( A ) && \\\n    defined( B )\n   #define BOTH\n#endif\nstatic int f( void )\n{\n}\n",
         {"f\tptCFunction\tSTATIC\t\t5", "BOTH\tptConstant\tSTATIC\t\t3"}},
        {"indented #define in nested conditions (hbsetup.h)",
         "#ifndef HB_OS_MINIX\n   #if defined( __minix )\n      #define HB_OS_MINIX\n   #endif\n#endif\nint after( void )\n{\n}\n",
         {"after\tptCFunction\tPUBLIC\t\t6", "HB_OS_MINIX\tptConstant\tSTATIC\t\t3"}},
        {"variadic parameters (hbapi.h)", "void hb_errPrint( const char * szFmt, ... )\n{\n}\n",
         {"hb_errPrint\tptCFunction\tPUBLIC\t<szFmt>, ...\t1"}},
        {"function-pointer parameter",
         "static void sort( void * base, int ( * cmp )( const void *, const void * ) )\n{\n}\n",
         {"sort\tptCFunction\tSTATIC\t<base>, <cmp>\t1"}},
        {"the first branch of an #if in the header (hbexprb.c)",
         "#if defined( M )\nstatic void push( int a )\n#else\nstatic HB_BOOL push( int a, int b )\n#endif\n{\n}\n",
         {"push\tptCFunction\tSTATIC\t<a>\t2"}},
        {"a return type made by a macro (jpeg)", "LOCAL(void)\nwrite_header (j_decompress_ptr cinfo)\n/* Create */\n{\n}\n",
         {"write_header\tptCFunction\tPUBLIC\t<cinfo>\t2"}},
        {"a declaration without \";\" ends before a directive (png.h)",
         "PNG_EXPORT(1, void, f, (int a))\n#ifdef X\n#  define G 1\n#endif\n", {"G\tptConstant\tSTATIC\t\t3"}},
        {"labels and statements are no functions (pcre)", "   LABEL:\n   switch (*cc)\n      {\n   if (DATA(cc))\n      {\n", {}},
        {"a body's braces in both branches of an #if (estack.c); a pseudo-function without parameters",
         "void * get( void )\n{\n#if defined( M )\n   if( a ) {\n#else\n   if( b ) {\n#endif\n   }\n}\nint after( void )\n{\n}\n"
         "#define LOCK() x\n",
         {"LOCK\tptPseudoFUNC\tSTATIC\t\t13", "after\tptCFunction\tPUBLIC\t\t10", "get\tptCFunction\tPUBLIC\t\t1"}},
        {"HB_FUNC_TRANSLATE without \";\" (dbffpt1.c)", "HB_FUNC_TRANSLATE( DBFFPT, _DBF )\nHB_FUNC( DBFDBT ) { ; }\n",
         {"DBFDBT\tptFunction\tPUBLIC\t\t2", "DBFFPT\tptFunction\tPUBLIC\t\t1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(QStringLiteral("/p/x.c"), c.text), c.rows) << c.what;
}

// With the compiler's rules: a header that std.ch reads itself still
// declares what it holds; a SETGET method's body is named as written (its
// two messages, x and _x, are the class's).
TEST(SourceParser, WithTheStandardRules)
{
    if (HarbourIncludeFolder().isEmpty())
        GTEST_SKIP() << "no Harbour compiler (VORN_HARBOUR_PREFIX)";
    EXPECT_EQ(parse(QStringLiteral("/p/set.ch"), "#ifndef _SET_CH\n#define _SET_CH\n#define HB_SET_BASE 100\n#endif\n"),
              (QStringList{"HB_SET_BASE\tptConstant\tPUBLIC\t\t3", "_SET_CH\tptConstant\tPUBLIC\t\t2"}));
    EXPECT_EQ(parse(QStringLiteral("/p/get.prg"), "#include \"hbclass.ch\"\nCREATE CLASS Get\n   METHOD postBlock( x ) SETGET\n"
                                                  "ENDCLASS\nMETHOD PostBlock( x ) CLASS Get\n   RETURN x\n"),
              (QStringList{"Get:PostBlock\tptMethod\tPUBLIC\t<x>\t5", "Get:_postBlock\tptMethod\tPUBLIC\t<x>\t3",
                           "Get:postBlock\tptMethod\tPUBLIC\t<x>\t3",
                           "Get\tptClass\tPUBLIC\t\t2"}));
}

TEST(SourceParser, Abbreviations)
{
    struct Case
    {
        const char *word;
        const char *keyword;
        bool matches;
    };
    const Case cases[] = {{"FUNC", "FUNCTION", true},   {"function", "FUNCTION", true}, {"FUN", "FUNCTION", false},
                          {"FUNCTIONS", "FUNCTION", false}, {"#xtr", "#XTRANSLATE", true}, {"stat", "STATIC", true}};
    for (const Case &c : cases)
        EXPECT_EQ(MatchesAbbrev(QString::fromLatin1(c.word), QString::fromLatin1(c.keyword)), c.matches) << c.word;
}

// What a statement declares is known by its first words: one that declares
// nothing is passed over whatever follows, a line of a million words or
// lines continued with ";"; line ends of every kind count alike.
TEST(SourceParser, StatementsThatDeclareNothing)
{
    QByteArray numbers = "aData := {";
    for (int i = 0; i < 200000; ++i)
        numbers += " " + QByteArray::number(i) + ",";
    numbers += " 0 }";
    struct Case
    {
        const char *what;
        QByteArray text;
        QStringList rows;
    };
    const Case cases[] = {
        {"a generated line", numbers + "\nFUNCTION After()\n", {"After\tptFunction\tPUBLIC\t\t2"}},
        {"a STATIC variable continued", "STATIC aList := { 1, ;\n   FUNCTION, 2 }\r\nSTATIC FUNCTION Real( a )\r",
         {"Real\tptFunction\tSTATIC\t<a>\t3"}},
        {"words of a declaration after the second", "x := FUNCTION Not()\rINIT PROCEDURE Start\r\nEXIT x FUNCTION No()\n",
         {"Start\tptProcedure\tSTATIC\t\t2"}},
        {"CREATE CLASS, END CLASS", "CREATE CLASS TA\nEND CLASS\n\n\rMETHOD Go() CLASS TA",
         {"TA:Go\tptMethod\tPUBLIC\t\t5", "TA\tptClass\tPUBLIC\t\t1"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parse(QStringLiteral("/p/a.prg"), c.text), c.rows) << c.what;
}

// Every byte sequence parses without a fault.
TEST(SourceParser, AnyBytes)
{
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 7919) % 256);
    junk += "\nSTATIC\nMETHOD\n#define\n#xtranslate\nHB_FUNC\n{\n/*";
    for (const char *file : {"/p/a.prg", "/p/a.c", "/p/a.ch"})
        parse(QString::fromLatin1(file), junk);
}

TEST(TagItem, Texts)
{
    TTagItem f;
    f.FileName = QStringLiteral("/p/main.prg");
    f.SymbolName = QStringLiteral("Total");
    f.Kind = ptFunction;
    f.Params = QStringLiteral("<nA>, <nB>");
    f.Line = 0;
    // The file part names the editor's line, also for a declaration on the first line.
    EXPECT_EQ(f.GetText(), QStringLiteral("function Total(<nA>, <nB>) <- main.prg(1)"));
    EXPECT_EQ(f.GetFormatedText(),
              QStringLiteral(" \\color{clBlue}function \\color{clWindowText}\\column{}\\style{+B}Total\\style{-B}"
                             "(<nA>, <nB>) \\color{clPurple}<- main.prg(1)"));
    TTagItem api;
    api.SymbolName = QStringLiteral("hb_FCopy");
    api.Kind = ptFunction;
    api.Params = QStringLiteral("cFile, aStruct, [ cDriver ]");
    EXPECT_EQ(api.FormatParamList(2), QStringLiteral("cFile,aStruct,\\color{clRed}\\style{~B}[ cDriver ]\\style{~B}\\color{clBlack}"));
    api.Params = QStringLiteral("a, f( b, c ), d");
    EXPECT_EQ(api.FormatParamList(1), QStringLiteral("a,\\color{clRed}\\style{~B}f (  b, c  )\\style{~B}\\color{clBlack},d"));
    EXPECT_EQ(api.GetText(), QStringLiteral("function hb_FCopy(a, f( b, c ), d)"));
    TTagItem c = f;
    c.Kind = ptClass;
    c.SymbolName = QStringLiteral("TStack");
    c.Params.clear();
    c.Line = 3;
    EXPECT_EQ(c.GetText(), QStringLiteral("class TStack <- main.prg(4)"));
    EXPECT_TRUE(c.GetFormatedText().startsWith(QStringLiteral(" \\color{clMaroon}class "))) << c.GetFormatedText().toStdString();
}

TEST(TagList, NewItemsStandBeforeTheirKeysItemsAndKeyZeroIsRefused)
{
    TTagList list;
    list.NewItem(5).SymbolName = QStringLiteral("a");
    list.NewItem(12).SymbolName = QStringLiteral("b");
    list.NewItem(5).SymbolName = QStringLiteral("c");
    list.NewItem(-1).SymbolName = QStringLiteral("d");
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->SymbolName;
    // Keys in text order: "-1", "12", "5".
    EXPECT_EQ(names, (QStringList{"d", "b", "c", "a"}));
    EXPECT_EQ(list.IndexOfUnit(5), 2);
    EXPECT_EQ(list.Items(4), nullptr);
    try {
        list.NewItem(0);
        FAIL() << "key 0 accepted";
    } catch (const VornError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tag sem identificador de arquivo não é suportado!"));
    }
}

// file121.prg and file202.prg have the same identity: parsing one keeps the other's symbols.
TEST(TagList, FilesOfTheSameIdentityKeepTheirOwnSymbols)
{
    const QString a = QStringLiteral("/p/file121.prg"), b = QStringLiteral("/p/file202.prg");
    ASSERT_EQ(FileIdOf(a), FileIdOf(b));
    TTagList list;
    list.ParseFile(QStringList{"FUNCTION InA()"}, a, FileIdOf(a));
    list.ParseFile(QStringList{"FUNCTION InB()"}, b, FileIdOf(b));
    list.ParseFile(QStringList{"FUNCTION InA2()"}, a, FileIdOf(a));
    EXPECT_EQ(rowsOf(list), (QStringList{"InA2\tptFunction\tPUBLIC\t\t1", "InB\tptFunction\tPUBLIC\t\t1"}));
    ASSERT_EQ(list.ItemsOf(FileIdOf(b), b).size(), 1u);
    list.RenameFile(FileIdOf(a), a, FileIdOf(QStringLiteral("/p/other.prg")), QStringLiteral("/p/other.prg"));
    ASSERT_EQ(list.ItemsOf(FileIdOf(b), b).size(), 1u);
    EXPECT_EQ(list.ItemsOf(FileIdOf(QStringLiteral("/p/other.prg")), QStringLiteral("/p/other.prg")).size(), 1u);
}

TEST(TagFile, RoundTripKeepsWhatTheFileHolds)
{
    QTemporaryDir dir;
    const QString src = dir.path() + "/main.prg";
    const QString header = dir.path() + "/defs.ch";
    test::ScriptedPrompt prompt;
    TTagList list(&prompt);
    list.ParseFile(QStringList{"STATIC FUNCTION Hidden( a )", "METHOD Go( x ) INLINE x", "FUNCTION Open( cName )",
                               "CLASS TStack STATIC"},
                   src, FileIdOf(src));
    list.ParseFile(QStringList{"#xtranslate Say( <x>, \"a\" ) => QOut( <x> )", "#define N 1"}, header, FileIdOf(header));
    const QString file = dir.path() + "/p.xTag";
    ASSERT_TRUE(list.SaveToFile(file));
    const QByteArray text = ReadFile(file);
    EXPECT_TRUE(text.startsWith("<!--\r\n################################################\r\n"));
    EXPECT_TRUE(text.contains("\r\n### Standard Vorn TagList - Layout v1.5 ########\r\n-->\r\n<taglist>\r\n"));
    EXPECT_TRUE(text.contains("name=\"Hidden\" args=\"<a> \" scope=\"STATIC\" type=\"ptFunction\" line=\"0\">\r\n"));
    EXPECT_TRUE(text.contains("args=\"<x>, <\"\"a\"\"> \""));
    // A class has a kind of its own, which older files never hold.
    EXPECT_TRUE(text.contains("name=\"TStack\" args=\" \" scope=\"STATIC\" type=\"ptClass\" line=\"3\">\r\n"));
    EXPECT_TRUE(text.endsWith("</taglist>\r\n"));

    TTagList back;
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.Count(), list.Count());
    for (int i = 0; i < list.Count(); ++i) {
        const TTagItem &a = *list.Items(i), &b = *back.Items(i);
        EXPECT_EQ(b.FileName, a.FileName);
        EXPECT_EQ(b.SymbolName, a.SymbolName);
        EXPECT_EQ(b.Params, a.Params);
        EXPECT_EQ(b.Scope, a.Scope);
        EXPECT_EQ(b.IsStatic, a.IsStatic) << "static read back from the scope";
        EXPECT_EQ(b.Kind, a.Kind);
        EXPECT_EQ(b.Line, a.Line);
        EXPECT_EQ(b.UnitID, a.UnitID);
        EXPECT_TRUE(b.ClassName.isEmpty());
    }
    // A write that fails says so and writes nothing.
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_FALSE(list.SaveToFile(dir.path() + "/no/such/folder/p.xTag"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(
        QStringLiteral("Erro ao gravar o arquivo com as tags do projeto atual. Mensagem retornada:\r\n")));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("VornStudio"));
    EXPECT_EQ(ReadFile(file), text) << "the file written before stays";

    // Another file's static symbol is not offered; a public one is.
    std::vector<const TTagItem *> found;
    FindSymbols(back, QStringLiteral("hid"), found, true, nullptr, true, dir.path() + "/other.prg");
    EXPECT_TRUE(found.empty());
    FindSymbols(back, QStringLiteral("hid"), found, true, nullptr, true, src.toUpper());
    EXPECT_EQ(found.size(), 1u);
}

TEST(TagFile, ReadingRules)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/p.xTag";
    // A blank file name drops that tag; tags of files outside the project are dropped too.
    WriteFile(file, "<taglist>\r\n   <tag filename=\"\" name=\"Lost\" type=\"ptFunction\">\r\n"
                    "   <tag filename=\"/p/a.prg\" name=\"Kept\" args=\"x \" scope=\"PUBLIC\" type=\"ptC Function\" line=\"x\">\r\n"
                    "   <tag filename=\"/q/b.prg\" name=\"Other\" type=\"ptFunction\">\r\n"
                    "   <tag filename=\"/p/a.prg\" name=\"Inl\" type=\"ptMethodInline\" scope=\"STATIC\" line=\"7\">\r\n"
                    "</taglist>\r\n");
    TTagList list;
    list.SetFileFilter([](const QString &f) { return f.startsWith(QLatin1String("/p/")); });
    ASSERT_TRUE(list.LoadFromFile(file));
    EXPECT_EQ(rowsOf(list), (QStringList{"Kept\tptCFunction\tPUBLIC\tx\t1", "Inl\tptMethodInline\tSTATIC\t\t8"}));

    // An attribute before any tag stops the load with its line.
    test::ScriptedPrompt prompt;
    WriteFile(file, "<taglist>\r\n<tag name=\"NoFile\">\r\n");
    EXPECT_FALSE(list.LoadFromFile(file));
    EXPECT_TRUE(list.LastError().contains(
        QStringLiteral("[Lin: 2] Nenhum objeto previamente definido para a propriedade \"name\"")))
        << list.LastError().toStdString();
    EXPECT_FALSE(list.LoadFromFile(dir.path() + "/missing.xTag"));
}

TEST(ApiList, Entries)
{
    QTemporaryDir dir;
    WriteFile(dir.path() + "/HB_prg.txt", "# comment\nAllTrim( cString ) -> cTrimmed\nQOut( xValue )\n  ( nothing )\n"
                                          "/ skipped()\nno parentheses\nStrZero( n, nLen ) -> c\n");
    LoadApiLists(dir.path());
    const TTagList *api = FindApiList(QStringLiteral("hb_prg.txt"));
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(rowsOf(*api), (QStringList{"StrZero\tptFunction\tPUBLIC\t n, nLen \t1", "QOut\tptProcedure\tPUBLIC\t xValue \t1",
                                         "AllTrim\tptFunction\tPUBLIC\t cString \t1"}));
    EXPECT_EQ(api->Items(2)->ReturnType, QStringLiteral("cTrimmed"));
    // A prefix search over a project's list and the API list.
    TTagList project;
    project.ParseFile(QStringList{"FUNCTION StrTran2()"}, QStringLiteral("/p/a.prg"), FileIdOf(QStringLiteral("/p/a.prg")));
    std::vector<const TTagItem *> found;
    FindSymbols(project, QStringLiteral("Str"), found, true, api, true, QString());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->SymbolName, QStringLiteral("StrTran2"));
    EXPECT_EQ(found[1]->SymbolName, QStringLiteral("StrZero"));
    // The list's name by compiler and extension.
    EXPECT_EQ(ApiListName(QStringLiteral("/p/a.prg"), QStringLiteral("/d/xHarbour.xCompiler")), QStringLiteral("HB_prg.txt"));
    EXPECT_EQ(ApiListName(QStringLiteral("/p/a.ch"), QStringLiteral("/d/Harbour.xCompiler")), QStringLiteral("HB_prg.txt"));
    EXPECT_EQ(ApiListName(QStringLiteral("/p/a.c"), QStringLiteral("/d/Harbour.xCompiler")), QStringLiteral("c.txt"));
    EXPECT_EQ(ApiListName(QStringLiteral("/p/a.prg"), QString()), QStringLiteral("prg.txt"));
    EXPECT_EQ(ApiListName(QString(), QString()), QString());
    FreeApiLists();
}

TEST(TagList, Statistics)
{
    // Numbers as the interface writes them, whatever the system's locale.
    const QString text = RebuildStatisticsText(3, 1500, 42, 1000);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Estatísticas do sistema atualizadas!\r\n\r\nArquivos: 3 módulo(s)\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total: 1.500 linha(s)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Símbolos: 42 encontrado(s)")));
    EXPECT_FALSE(text.contains(QStringLiteral(",00")));
}

// A rebuild on helper threads gives the list of a parse of the files in
// their order; unchanged files come from the cache; a cancel changes nothing.
TEST(TagRebuild, SameAsOneAfterAnotherAndCached)
{
    QTemporaryDir dir;
    std::vector<TRebuildFile> files;
    for (int i = 0; i < 30; ++i) {
        const QString name = dir.path() + QStringLiteral("/m%1.prg").arg(i);
        WriteFile(name, QStringLiteral("FUNCTION F%1( a )\nSTATIC PROC P%1\n#define C%1 1\n").arg(i).toUtf8());
        files.push_back({name, FileIdOf(name)});
    }
    files.push_back({dir.path() + "/missing.prg", 7});
    files.push_back({QString(), 8});
    TTagList sequential;
    for (const TRebuildFile &f : files)
        if (QFile::exists(f.fileName))
            sequential.ParseFile(SplitSourceLines(ReadFile(f.fileName)), f.fileName, f.unitID);

    const QString cache = dir.path() + "/cache/p.cache";
    TTagList list;
    TTagRebuild rebuild(cache);
    rebuild.SetThreads(4);
    TRebuildResult r = rebuild.Run(files, list, false);
    EXPECT_EQ(r.modules, 30);
    EXPECT_EQ(r.parsed, 30);
    EXPECT_EQ(r.lines, 90);
    EXPECT_EQ(rowsOf(list), rowsOf(sequential));
    EXPECT_EQ(list.FileText().mid(400), sequential.FileText().mid(400));

    // One file changed: only it is parsed; the same list.
    WriteFile(files[3].fileName, "FUNCTION Changed()\n");
    sequential.ParseFile(SplitSourceLines(ReadFile(files[3].fileName)), files[3].fileName, files[3].unitID);
    TTagList again;
    r = rebuild.Run(files, again, false);
    EXPECT_EQ(r.parsed, 1);
    EXPECT_EQ(rowsOf(again), rowsOf(sequential));

    // A bad cache is no cache.
    for (const QByteArray &bad : {QByteArray("vorn-tagcache 1\nF\tx\n"), QByteArray("junk"),
                                  QByteArray("vorn-tagcache 1\nF\t/p\t1\t1\t1\t999999\n")}) {
        WriteFile(cache, bad);
        TTagList fresh;
        r = rebuild.Run(files, fresh, false);
        EXPECT_EQ(r.parsed, 30);
        EXPECT_EQ(rowsOf(fresh), rowsOf(sequential));
    }

    // Cancelled from the progress report: the list stays as it was.
    TTagList kept;
    kept.NewItem(1).SymbolName = QStringLiteral("old");
    TTagRebuild canceled;
    r = canceled.Run(files, kept, true, [&](int, int) { canceled.Cancel(); });
    EXPECT_TRUE(r.canceled);
    EXPECT_EQ(rowsOf(kept), QStringList{"old\titNone\tPUBLIC\t\t1"});
}

// Only a list given the project symbol lists gives its projects one, and a
// symbol file that cannot be written is said through the project's prompt.
TEST(ProjectTags, EachListGivesItsOwnProjectsTheirSymbols)
{
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString file = dir.path() + "/hello.Vorn";
    QDir().mkpath(dir.path() + "/hello.xTag"); // a folder where the symbol file goes
    test::ScriptedPrompt prompt;
    TProjectList with({&prompt}), without;
    UseProjectTagLists(with);
    ASSERT_TRUE(OpenProject(with, file));
    ASSERT_TRUE(OpenProject(without, file));
    ASSERT_NE(ProjectTagList(*with.Current()), nullptr);
    EXPECT_EQ(ProjectTagList(*without.Current()), nullptr);
    const size_t opening = prompt.shown.size(); // the compiler no definition knows
    EXPECT_FALSE(with.Current()->SaveSymbols());
    ASSERT_EQ(prompt.shown.size(), opening + 1);
    EXPECT_TRUE(prompt.shown.back().text.startsWith(QStringLiteral("Erro ao gravar o arquivo com as tags")));
}

// After the project's file list was edited, the symbols follow it.
TEST(ProjectTags, FollowTheProjectsFiles)
{
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    WriteFile(dir.path() + "/src/extra.prg", "FUNCTION Extra()\n");
    TProjectList projects;
    ASSERT_TRUE(OpenProject(projects, dir.path() + "/hello.Vorn"));
    TProject &project = *projects.Current();
    project.SetTagList(NewProjectTagList(project));
    FollowProjectFiles(project);
    TTagList &list = *ProjectTagList(project);
    EXPECT_EQ(list.Count(), 2) << rowsOf(list).join(u'\n').toStdString();

    const QString greeting = dir.path() + "/src/greeting.prg";
    project.DeleteUnit(project.IndexOfFile(greeting));
    project.AddUnit();
    project.UnitAt(project.UnitCount() - 1)->SetValue(QStringLiteral("Filename"), dir.path() + "/src/extra.prg");
    FollowProjectFiles(project);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Items(i)->SymbolName;
    names.sort();
    EXPECT_EQ(names, (QStringList{"Extra", "Main"}));
}
