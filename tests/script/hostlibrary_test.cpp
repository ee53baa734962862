// The host library through compiled scripts: each table row is an
// expression a script prints and the text it must print.
#include "support/files.h"
#include "support/httpserver.h"
#include "script/hostscript.h"

#include "core/userprompt.h"
#include "builder/buildinterfaces.h"
#include "builder/commandexecution.h"
#include "process/environment.h"
#include "project/project.h"
#include "support/scriptedprompt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QNetworkInterface>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::CopyTree;
using vorn::test::ReadFile;
using vorn::test::WriteFile;
using namespace vorn::test;

namespace {

// One row of a table: the script source of an expression and the UTF-8 text its "?" line must
// print.
struct Case
{
    QByteArray expression;
    const char *expected;
};

// Builds one Main that prints every expression in order, with `prologue` placed before the first
// "?", and runs it on `host`. A null host means the machine's own.
void ExpectPrinted(const std::vector<Case> &cases, const QByteArray &prologue = {}, TScriptHost *host = nullptr)
{
    QList<QByteArray> expressions;
    for (const Case &c : cases)
        expressions << c.expression;
    const TScriptRun run = RunHostScript(PrintingScript(expressions, prologue), QStringLiteral("Main"), host);
    ASSERT_TRUE(run.compiled) << run.error.toStdString();
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    const QStringList printed = run.Printed();
    // Every expression must print exactly one line. If the counts differ the test stops here,
    // before rows are compared by position.
    ASSERT_EQ(printed.size(), qsizetype(cases.size()));
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(printed.at(qsizetype(i)), QString::fromUtf8(cases[i].expected)) << cases[i].expression.toStdString();
}

} // namespace

TEST(HostLibraryStrings, TableOfCalls)
{
    // StrTran with no replacement returns "", and trim removes only trailing blanks. len adds
    // 3+2+0+0=5, since len of a number or of nothing is 0. ListAsText puts the separator after
    // every item; with no separator two one-letter items have length 6, so the default separator
    // is two characters.
    ExpectPrinted({
        // Replacement matches letter case: only the extension changes.
        {R"(StrTran("LIBPRG.prg", "prg", "c"))", "LIBPRG.c"},
        {R"(StrTran("a.b.a", "a", "xy"))", "xy.b.xy"},
        {R"(StrTran("abc", "b"))", ""},
        {R"("[" + trim("  x  ") + "]")", "[  x]"},
        {R"("[" + alltrim("  x  ") + "]")", "[x]"},
        {R"("[" + alltrim(5) + "]")", "[]"},
        {R"(upper("ação") + lower("ÁBC"))", "AçãOÁbc"},
        {R"(at("b", "abcb"))", "2"},
        {R"(at("", "abc"))", "0"},
        {R"(at("b"))", "0"},
        {R"(substr("hello", 2, 3))", "ell"},
        {R"(substr("hello", -4))", "hello"},
        {R"(substr("hello", 9))", ""},
        {R"(right("abc", 3) + "|" + right("abc", 5) + "|" + left("abc", 5) + "|" + left("abc", 0))", "abc|abc|abc|"},
        {R"(len("abc") + len({1, 2}) + len(5) + len())", "5"},
        {R"(sametext("AbC", "aBc"))", ".T."},
        {R"(sametext("1", 1))", ".F."},
        {R"(ListAsText({"a", "b"}, ";"))", "a;b;"},
        {R"(len(ListAsText({"a", "b"})))", "6"},
        {R"(ListAsText("x"))", ""},
        // The fixture holds aXbxc, CR LF, d, LF: cut at the separator in any case and at line breaks.
        {"ListAsText(ListAsArray(memoread(\"" VORN_FIXTURES_DIR "/hostfunctions/lines.txt\"), \"x\"), \"|\")", "a|b|c|d|"},
        {R"(len(ListAsArray(1, ";")))", "0"},
    });
}

TEST(HostLibraryConversions, TableOfCalls)
{
    // Mismatched types give neutral results: max of two strings prints 0, and between on logicals
    // prints .F. In ascan the third argument is where to start and the fourth is how many to
    // check, so starting at 2, one item misses "c" at 3, while two items find it. aadd returns the
    // added value, and aList, from the PRIVATE prologue, grows to 4.
    ExpectPrinted(
        {
            {R"(val())", "0"},
            {R"(valtype(val()))", "N"},
            {R"(val("3.25"))", "3.25"},
            {R"(val("abc"))", "0"},
            {R"(valtype(2.5) + valtype() + valtype("x") + valtype({}) + valtype(.T.))", "NUCAL"},
            {R"(str(12))", "12"},
            {R"(valtype(str()))", "U"},
            {R"(empty(.F.) .AND. empty(0) .AND. empty("  ") .AND. empty({}) .AND. empty())", ".T."},
            {R"(empty(.T.) .OR. empty("x") .OR. empty(1) .OR. empty({1}))", ".F."},
            {R"(between("b", "a", "c"))", ".T."},
            {R"(between(5, 1, 4))", ".F."},
            {R"(between(.T., .F., .T.))", ".F."},
            {R"(max(1, 2.5))", "2.5"},
            {R"(min(3, 2))", "2"},
            {R"(max("a", "b"))", "0"},
            {R"(ascan(aList, "b"))", "2"},
            {R"(ascan(aList, "b", 3))", "0"},
            {R"(ascan({"1"}, 1))", "0"},
            {R"(ascan(aList, "c", 2, 1))", "0"},
            {R"(ascan(aList, "c", 2, 2))", "3"},
            {R"(ascan(aList, "c", 9))", "0"},
            {R"(atail(aList))", "c"},
            {R"(valtype(atail({})))", "U"},
            {R"(aadd(aList, "d") + str(len(aList)))", "d4"},
            {R"(version())", "Virtual Machine v1.2"},
            {R"(IsWinXP() .OR. IsWinNT() .OR. IsWin95())", ".F."},
        },
        "   PRIVATE aList := {\"a\", \"b\", \"c\"}\n");
}

TEST(HostLibraryDates, TableOfCalls)
{
    // Indexed with month()-1 and dayOfWeek()-1, where Qt counts Monday as 1, so Monday maps to
    // "Segunda".
    static const char *const months[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                                         "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};
    static const char *const days[] = {"Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado", "Domingo"};
    const QDate today = QDate::currentDate();
    const TScriptRun run = RunHostScript(PrintingScript({
        "year(date())", "month(date())", "day(date())", "cmonth(date())", "cday(date())",
        "day(5)", "valtype(day())", "cmonth(\"x\")", "cday()", "len(time())",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // If midnight passed during the run, the script's date and `today` could differ, so the test
    // is skipped rather than failed.
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "the day changed while the script ran";
    EXPECT_EQ(run.Printed(), (QStringList{QString::number(today.year()), QString::number(today.month()),
                                          QString::number(today.day()), QString::fromUtf8(months[today.month() - 1]),
                                          QString::fromUtf8(days[today.dayOfWeek() - 1]), "0", "U", "0", "0", "8"}));
}

// Both backslash and slash count as separators. extractfilenameex removes only the last extension,
// and a number is returned as its text.
TEST(HostLibraryPaths, TableOfCalls)
{
    ExpectPrinted({
        {R"(changeext("C:\src\app.prg", ".c"))", "C:\\src\\app.c"},
        {R"(changefileext("src.d/app", ".o"))", "src.d/app.o"},
        {R"(changeext("x.prg"))", ""},
        {R"(extractfilepath("C:\src\app.prg"))", "C:\\src\\"},
        {R"(extractfilepath("src/sub/app.prg"))", "src/sub/"},
        {R"(extractfilename("C:\src\app.prg"))", "app.prg"},
        {R"(extractfilenameex("src/app.tar.gz"))", "app.tar"},
        {R"(extractfilenameex(7))", "7"},
    });
}

class HostLibraryFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
    }
    // Absolute path of `name` under the temporary folder, as UTF-8 for splicing into script
    // source.
    QByteArray P(const QString &name) const { return (root + u'/' + name).toUtf8(); }

    QTemporaryDir dir;
    QString root;
};

TEST_F(HostLibraryFiles, CopyEraseRenameAndFolders)
{
    WriteFile(root + "/a.txt", "first");
    WriteFile(root + "/b.txt", "old");
    WriteFile(root + "/plain", "x");
    const TScriptRun run = RunHostScript(PrintingScript({
        "fcopy(\"" + P("a.txt") + "\", \"" + P("b.txt") + "\")", // overwrites
        "fcopy(\"" + P("missing") + "\", \"" + P("c.txt") + "\")",
        "fcopy(\"" + P("a.txt") + "\")",
        "ferase(\"" + P("missing") + "\")",
        "frename(\"" + P("a.txt") + "\", \"" + P("moved.txt") + "\")",
        "file(\"" + P("a.txt") + "\") .OR. file(\"" + P("moved.txt") + "\")",
        "ferase(\"" + P("moved.txt") + "\")",
        "ForceDirectories(\"" + P("x/y/z") + "\")",
        "directoryexists(\"" + P("x/y/z") + "\")",
        // A folder below a plain file cannot be made.
        "ForceDirectories(\"" + P("plain/sub") + "\")",
        "ForceDirectories(5)",
        "FileExists(\"b.txt\", \"/nonexistent;" + P("x") + ";" + root.toUtf8() + "\")",
        "FindFile(\"b.txt\", \"" + P("x") + ";" + root.toUtf8() + "/\")",
        "FindFile(\"none.txt\", \"" + root.toUtf8() + "\")",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // fcopy prints its progress message and then .T.; a missing source, or no target, gives .F.
    // ferase of a missing file gives 2 and frename 0. A folder below a plain file, or a non-text
    // name, gives .F. FindFile returns one slash between the folder and the name, even when the
    // listed folder ends in "/".
    EXPECT_EQ(run.Printed(), (QStringList{
                                 QStringLiteral("Copiando arquivo \"%1/a.txt\" para \"%1/b.txt\"...").arg(root),
                                 ".T.", ".F.", ".F.", "2", "0", ".T.", "0", ".T.", ".T.", ".F.", ".F.", ".T.",
                                 root + "/b.txt", ""}));
    // The first fcopy overwrote b.txt, which held "old".
    EXPECT_EQ(ReadFile(root + "/b.txt"), "first");
    EXPECT_FALSE(QFile::exists(root + "/moved.txt"));
}

TEST_F(HostLibraryFiles, MemoWriteReadAndIni)
{
    QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/hostfunctions/settings.ini"), root + "/settings.ini");
    // Makes the copy writable by its owner, since QFile::copy keeps the fixture's permissions and
    // iniwrite must write the file.
    QFile::setPermissions(root + "/settings.ini", QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray ini = P("settings.ini");
    const TScriptRun run = RunHostScript(PrintingScript({
        "memowrit(\"" + P("m.txt") + "\", {\"one\", \"two\"})",
        "len(memoread(\"" + P("m.txt") + "\"))",
        "memowrit(\"" + P("n.txt") + "\", \"text\")",
        "memoread(\"" + P("n.txt") + "\")",
        "memoread(\"" + P("none.txt") + "\")",
        "memowrit(\"" + P("nofolder/n.txt") + "\", \"x\")",
        "memoread(\"ftp://example.invalid/x\")",
        "iniread(\"" + ini + "\", \"Build\", \"Output\")",
        "iniread(\"" + ini + "\", \"build\", \" \")",
        "iniread(\"" + ini + "\", \"Build\")",
        "iniwrite(\"" + ini + "\", \"Build\", \"Output\", \"new.exe\")",
        "iniread(\"" + ini + "\", \"BUILD\", \"output\")",
        "iniwrite(\"" + P("missing.ini") + "\", \"A\", \"B\", \"C\")",
        "iniwrite(\"" + ini + "\", \"A\", \"B\")",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    const QStringList printed = run.Printed();
    // The array is written as "one\r\ntwo\r\n", 3+2+3+2 = 10 characters. Section and key names
    // ignore case, and a blank or missing key reads "". iniwrite fails on a file that does not
    // exist, leaving it uncreated, and also fails without a value.
    EXPECT_EQ(printed, (QStringList{".T.", "10", ".T.", "text", "", ".F.", "", "app.exe", "", "", ".T.", "new.exe",
                                    ".F.", ".F."}));
    EXPECT_EQ(ReadFile(root + "/m.txt"), "one\r\ntwo\r\n");
    EXPECT_FALSE(QFile::exists(root + "/missing.ini"));
    // ftp is refused with a row that says so.
    bool refused = false;
    // The ftp address prints "", but it must also leave an error row that names ftp.
    for (const MessageRow &row : run.rows.Rows())
        refused |= row.kind == mkError && row.text.contains(QLatin1String("ftp"));
    EXPECT_TRUE(refused);
    // The rest of the INI file is kept as it was.
    EXPECT_TRUE(ReadFile(root + "/settings.ini").contains("; kept comment"));
}

TEST_F(HostLibraryFiles, RandomNamesAreCreatedUnique)
{
    const TScriptRun run = RunHostScript(PrintingScript({
        "frandom(\"" + root.toUtf8() + "\", \".tmp.\")",
        "frandom(\"" + root.toUtf8() + "/\", \"tmp\")",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    const QStringList names = run.Printed();
    ASSERT_EQ(names.size(), 2);
    for (const QString &name : names) {
        EXPECT_TRUE(QFileInfo(name).isFile()) << name.toStdString(); // taken by creating it
        // Both prefixes yield an eight-character upper-case letter or digit name with the
        // extension "tmp", whether or not the prefix carries dots.
        EXPECT_TRUE(QFileInfo(name).fileName().contains(QRegularExpression("^[A-Z0-9]{8}\\.tmp$"))) << name.toStdString();
        // The folder is the same whether or not it was given with a trailing slash.
        EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(root).absoluteFilePath());
    }
    EXPECT_NE(names.at(0), names.at(1));
}

TEST(HostLibraryDialogs, BoxesAndInputGoThroughThePrompt)
{
    ScriptedPrompt prompt;
    // A single No answer for the question box, then "typed" for the first input and nullopt for
    // the next.
    prompt.answers = {PromptResult::No};
    prompt.texts = {QStringLiteral("typed"), std::nullopt};
    TScriptHost host;
    host.SetPrompt(&prompt);
    const TScriptRun run = RunHostScript(PrintingScript({
        "alert(\"one;two\")",
        "alert()",
        "msginfo(\"info\")",
        "msgerror(\"bad\", \"Cap\")",
        "MessageBox(\"Sure?\", \"Q\", 4 + 32 + 256)",
        "MessageBox(\"no box\")",
        "inputquery(\"C\", \"P\", \"d\")",
        "valtype(inputquery())",
    }), QStringLiteral("Main"), &host);
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // alert returns 1. Calls without text, alert() and MessageBox("no box"), return 0 and show no
    // box, so only four boxes reach the prompt. The question box returns 7 for the scripted No.
    EXPECT_EQ(run.Printed(), (QStringList{"1", "0", "0", "0", "7", "0", "typed", "U"}));
    ASSERT_EQ(prompt.shown.size(), 4u);
    // Semicolons in an alert's text become line breaks.
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("one\ntwo"));
    EXPECT_EQ(prompt.shown[1].caption, QStringLiteral("Info"));
    EXPECT_EQ(prompt.shown[1].icon, PromptIcon::Information);
    EXPECT_EQ(prompt.shown[2].caption, QStringLiteral("Cap"));
    EXPECT_EQ(prompt.shown[2].icon, PromptIcon::Error);
    EXPECT_EQ(prompt.shown[3].buttons, PromptButtons::YesNo);
    EXPECT_EQ(prompt.shown[3].icon, PromptIcon::Question);
}

namespace {

// A build as the build's host functions see it.
class FakeEnvironment : public TScriptHost, public IBuildEnvironment
{
public:
    TProject *CurrentProject() override { return project; }
    QString OutputNameOf(const QString &) override { return QString(); }
    std::optional<TPresetInfo> CurrentPreset() override { return preset; }
    // Only the literal "($*)" is expanded, to "app", which is enough for ApplyMacros to be seen
    // passing text through.
    QString ExpandMacros(const QString &text) override { return QString(text).replace("($*)", "app"); }

    TProject *project = nullptr;
    std::optional<TPresetInfo> preset;
};

} // namespace

TEST(HostLibraryProject, ProjectPresetAndToolTests)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("lib");
    WriteFile(dir.path() + "/lib/rtl.lib", "");
    FakeEnvironment env;

    // Without a project and preset every answer is empty.
    ExpectPrinted({{"Project(\"Root\")", ""}, {"Compiler(\"path\")", ""}, {"IsClipper()", ".F."}, {"GetLibFolder()", ""}},
                  {}, &env);

    TProject project;
    project.SetOutPutName("app");
    project.AddFile("main.prg");
    project.AddFile("util.prg");
    project.AddFile("util.c");
    env.project = &project;
    // The fields are positional. Compiler("path") reads the second field, "lib" the fourth and
    // "paths" the last, while the version text is the sixth.
    env.preset = TPresetInfo{"P", "/bin;/usr/bin", "inc", "/nonexistent;" + dir.path() + "/lib", "obj",
                             "Clipper 5.2,HB 3.0", "SET PATH=..."};
    // Project patterns compare extensions without regard to case, so "*.C" finds util.c. Compiler
    // trims and ignores case in its key. GetLibFolder takes the first listed folder that exists
    // and adds a trailing slash.
    ExpectPrinted({
        {"ListAsText(Project(\"*.prg\"), \",\")", "main.prg,util.prg,"},
        {"ListAsText(Project(\"*.C\"), \",\")", "util.c,"},
        {"Project(\"OutPutName\")", "app"},
        {"Project(\"NoSuchSetting\")", ""},
        {"Compiler(\" PATH \") + \"|\" + Compiler(\"lib\") == \"/bin;/usr/bin|/nonexistent;\" + \"" +
             dir.path().toUtf8() + "/lib\"",
         ".T."},
        {"Compiler(\"paths\")", "SET PATH=..."},
        {"Compiler(\"other\") + Compiler(1)", ""},
        // "5.2" without "Clipper (R)" is no Clipper.
        {"IsClipper() .OR. IsClip52()", ".F."},
        {"IsHarbour()", ".T."},
        {"IsxHarbour() .OR. isBCC() .OR. isGCC()", ".F."},
        {"GetLibFolder() == \"" + dir.path().toUtf8() + "/lib/\"", ".T."},
        {"ApplyMacros(\"($*).prg\")", "app.prg"},
        {"valtype(ApplyMacros(1))", "U"},
        {"ProcessCanceled()", ".F."},
    }, {}, &env);
    // With "Clipper (R)" in the version, the 5.2 and Blinker checks turn true as well.
    env.preset->Version = "Clipper (R) 5.2e Blinker";
    ExpectPrinted({{"IsClipper() .AND. IsClip52() .AND. !IsClip53() .AND. isBlinker()", ".T."}}, {}, &env);
}

TEST(HostLibraryEnvironment, PutEnvReplacesAndAppends)
{
    TScriptHost host;
    // PutEnv prints nothing. Names ignore case, so "vorn_t" appends to VORN_T under its first
    // spelling; without .T. a second value replaces the first, and a name without a value adds
    // nothing.
    ExpectPrinted({
        {"PutEnv(\"VORN_T\", \"x\")", ""},
        {"PutEnv(\"vorn_t\", \"y\", .T.)", ""},
        {"PutEnv(\"OTHER_T\", \"1\")", ""},
        {"PutEnv(\"OTHER_T\", \"2\")", ""},
        {"PutEnv(\"BAD\")", ""},
        {"valtype(errorlevel(7))", "N"},
        {"errorlevel()", "7"},
        {"errormessage(\"msg\") + errormessage()", "msg"},
        {"getenv(\"VORN_HOST_TEST_UNSET\") + getenv(1)", ""},
    }, {}, &host);
    // Only two overrides remain: one per name, with the appended and replaced values already
    // applied.
    EXPECT_EQ(host.Processes().EnvironmentOverrides(), (QStringList{"VORN_T=x;y", "OTHER_T=2"}));
}

TEST(HostLibraryNetwork, MemoReadOfAnAddressDownloads)
{
    // A server on this machine; the script's wait runs the event loop that serves it.
    test::HttpServer server("payload");
    // The second address names a port nothing listens on, and its download prints "" without
    // ending the script; the upper-case scheme is accepted.
    ASSERT_TRUE(server.Listening());
    ExpectPrinted({
        {"memoread(\"" + server.Base() + "/file.txt\")", "payload"},
        {"memoread(\"HTTP://127.0.0.1:1/closed\")", ""},
    });
}

TEST(HostLibraryNetwork, IsInternetSeesTheInterfacesQtNetworkSees)
{
    // Read without Qt Network, the answer must still be Qt Network's: an
    // interface up and running, not the loopback, with an address.
    int expected = 0;
    // Expected is 1 as soon as any interface passes every condition, and stays 0 otherwise.
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if ((flags & QNetworkInterface::IsUp) && (flags & QNetworkInterface::IsRunning) &&
            !(flags & QNetworkInterface::IsLoopBack) && !i.addressEntries().isEmpty())
            expected = 1;
    }
    ExpectPrinted({{"IsInternet()", QByteArray::number(expected)}});
}
