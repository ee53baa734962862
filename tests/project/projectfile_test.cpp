/*
 * Checks the project file format and how projects are opened, saved and closed. Each test writes
 * into its own QTemporaryDir and compares bytes, fields or prompt texts. A TProject saves through
 * SaveAs and loads through LoadFromFile, directly or via OpenProject on a TProjectList. Questions
 * go to a test::ScriptedPrompt that records what it was shown and answers from a script. Errors go
 * either to that prompt or, when one is given, to a MessageList.
 */
#include "core/messagesink.h"
#include "project/projectfile.h"
#include "project/projectlist.h"
#include "support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A file that cannot be opened reads as an empty array, so a missing fixture fails the isEmpty
// check at the golden test instead of crashing.
QByteArray readBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Parent folders are made first so tests can write into folders that do not exist yet. ASSERT_TRUE
// in a void helper only leaves the helper; the calling test goes on running.
void writeBytes(const QString &file, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// VORN_FIXTURES_DIR must be a string literal, because it is joined to the following literal at
// compile time.
QString fixture(const char *name) { return QStringLiteral(VORN_FIXTURES_DIR "/project/") + QString::fromUtf8(name); }

// The project the golden file holds, built through the model.
void fillGoldenProject(TProject &p, const QString &folder)
{
    p.SetValue(QStringLiteral("compiler"), QStringLiteral("GCC"));
    p.SetValue(QStringLiteral("outputname"), QStringLiteral("hello"));
    p.SetValue(QStringLiteral("targettype"), QStringLiteral("EXE"));
    p.SetValue(QStringLiteral("root"), folder);
    // The output path is set with a trailing slash; it reads back without one.
    p.SetValue(QStringLiteral("outputpath"), folder + u'/');
    p.SetValue(QStringLiteral("runparams"), QStringLiteral("-v \"quoted\""));
    p.SetValue(QStringLiteral("pathch"), QStringLiteral("include;/usr/include/harbour"));
    p.SetValue(QStringLiteral("pathtooutput"), QStringLiteral("obj"));
    p.SetValue(QStringLiteral("defines"), QStringLiteral("GREETING=\"hi\";DEBUG"));
    p.SetValue(QStringLiteral("makeincfile"), QStringLiteral("Sim"));
    // Add returns the new index, and Items turns that index into a pointer.
    TCompilerParam &param = *p.CompilerParamsList().Items(p.CompilerParamsList().Add());
    param.SetValue(QStringLiteral("name"), QStringLiteral("GCC.xCompiler"));
    param.SetValue(QStringLiteral("presetsname"), QStringLiteral("1,2"));
    param.SetValue(QStringLiteral("warnings"), QStringLiteral("1"));
    param.SetValue(QStringLiteral("optimize"), QStringLiteral("2"));
    p.AddFile(folder + QStringLiteral("/src/main.prg"));
    p.UnitAt(0)->SetMain(QStringLiteral("True"));
    p.AddFile(QStringLiteral("src/util.c"));
    p.UnitAt(1)->SetValue(QStringLiteral("compile"), QStringLiteral("Não"));
    p.UnitAt(1)->SetValue(QStringLiteral("group"), QStringLiteral("Lib"));
    p.AddFile(QStringLiteral("/opt/shared/extra.prg"));
    // A fixed stamp keeps the saved bytes independent of when the test runs.
    p.SetCreatedStamp(QStringLiteral("Created @ 01/02/2026 10:00:00"));
}

} // namespace

TEST(ProjectFile, WritesTheGoldenLayoutAndRoundTripsByteForByte)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hello.Vorn"));
    TProject project;
    fillGoldenProject(project, dir.path());
    QString error;
    // The error text is only filled when the save fails; it is printed to explain an assertion
    // failure.
    ASSERT_TRUE(project.SaveAs(file, &error)) << error.toStdString();
    const QByteArray golden = readBytes(fixture("golden.Vorn"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readBytes(file), golden);

    // Read back and written again: the same bytes.
    TProject back;
    ASSERT_TRUE(back.LoadFromFile(file));
    const QString again = dir.filePath(QStringLiteral("again.Vorn"));
    ASSERT_TRUE(back.SaveAs(again));
    EXPECT_EQ(readBytes(again), golden);
    EXPECT_EQ(back.Root(), dir.path());
    // OutPutPath comes back as the folder without the slash it was set with.
    EXPECT_EQ(back.OutPutPath(), dir.path());
    EXPECT_EQ(back.Defines(), QStringLiteral("GREETING=\"hi\";DEBUG"));
    // The unit added with an absolute path inside the root comes back absolute. The one outside
    // the root keeps its absolute path as it was.
    EXPECT_EQ(back.UnitAt(0)->Filename(), dir.path() + QStringLiteral("/src/main.prg"));
    EXPECT_EQ(back.UnitAt(2)->Filename(), QStringLiteral("/opt/shared/extra.prg"));
    // The compiler parameter reads back with Tick() true, although fillGoldenProject never set it.
    EXPECT_TRUE(back.CompilerParamsList().Items(0)->Tick());
}

// A project of thousands of files is read on two threads: every file in its
// place with its own settings, as written (the bytes come back the same,
// and each unit is the one built through the model).
TEST(ProjectFile, AProjectOfThousandsOfFilesReadsBackInOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("large.Vorn"));
    TProject project;
    fillGoldenProject(project, dir.path());
    constexpr int kFiles = 4999; // odd: the halves differ by one
    for (int i = 0; i < kFiles; ++i) {
        // Files are spread over folders of 100. Every third one, counting from 0, is a .c file.
        // For example, i = 3 gives src/m0/f3.c and i = 250 gives src/m2/f250.prg.
        const int unit = project.AddFile(QStringLiteral("src/m%1/f%2.%3").arg(i / 100).arg(i).arg(i % 3 ? "prg" : "c"));
        // The moduli 7, 11 and 13 mix units with zero to three settings; i = 0 gets all three. The
        // flags value carries quotes that the writer must escape and the reader must restore.
        if (i % 7 == 0)
            project.UnitAt(unit)->SetValue(QStringLiteral("compile"), QStringLiteral("Não"));
        if (i % 11 == 0)
            project.UnitAt(unit)->SetValue(QStringLiteral("group"), QStringLiteral("G%1").arg(i % 5));
        if (i % 13 == 0)
            project.UnitAt(unit)->SetValue(QStringLiteral("flags"), QStringLiteral("-DX=\"%1\"").arg(i));
    }
    ASSERT_TRUE(project.SaveAs(file));
    TProject back;
    ASSERT_TRUE(back.LoadFromFile(file));
    ASSERT_EQ(back.UnitCount(), project.UnitCount());
    for (int i = 0; i < project.UnitCount(); ++i) {
        // Comparing unit by unit catches a reader that puts a unit out of place even when the
        // count is right.
        const TUnit &a = *project.UnitAt(i), &b = *back.UnitAt(i);
        ASSERT_EQ(b.Filename(), a.Filename()) << i;
        EXPECT_EQ(b.UniqueID(), a.UniqueID()) << i;
        // Each loaded unit must point to the project that loaded it, not to the one that wrote the
        // file.
        EXPECT_EQ(b.Project(), &back) << i;
        for (const char *name : {"compile", "group", "flags", "main"})
            EXPECT_EQ(b.GetValue(QString::fromLatin1(name)), a.GetValue(QString::fromLatin1(name))) << i << ' ' << name;
    }
    const QString again = dir.filePath(QStringLiteral("again.Vorn"));
    ASSERT_TRUE(back.SaveAs(again));
    // A second save of the loaded project matches the first file, so settings survive a load.
    EXPECT_EQ(readBytes(again), readBytes(file));
}

TEST(ProjectFile, OutputFolderEqualToTheProjectFolderStaysPut)
{
    // The root lies elsewhere: an empty output path would read back as the root.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.Vorn"));
    TProject project;
    project.SetRoot(QStringLiteral("/somewhere/else"));
    // The output path equals the folder the file is saved in, while the root points elsewhere.
    project.SetOutPutPath(dir.path());
    ASSERT_TRUE(project.SaveAs(file));
    TProject back;
    ASSERT_TRUE(back.LoadFromFile(file));
    // OutputFolder gives the folder with a trailing slash, unlike OutPutPath in the golden test.
    EXPECT_EQ(back.OutputFolder(), dir.path() + u'/');
    EXPECT_EQ(back.Root(), QStringLiteral("/somewhere/else"));
}

TEST(ProjectFile, MovedProjectFolderFollowsTheFile)
{
    QTemporaryDir dir;
    TProject project;
    const QString first = dir.filePath(QStringLiteral("one/p.Vorn"));
    QDir().mkpath(dir.filePath(QStringLiteral("one")));
    // The root equals the folder of the saved file, so the file must record the root relative to
    // its own place.
    project.SetRoot(dir.filePath(QStringLiteral("one")));
    project.AddFile(QStringLiteral("a.prg"));
    ASSERT_TRUE(project.SaveAs(first));
    const QString moved = dir.filePath(QStringLiteral("two/p.Vorn"));
    // The bytes are copied rather than saved again, so the file still holds what was written for
    // folder one.
    writeBytes(moved, readBytes(first));
    TProject back;
    ASSERT_TRUE(back.LoadFromFile(moved));
    // Both the root and the relative unit must follow the file to folder two.
    EXPECT_EQ(back.Root(), dir.filePath(QStringLiteral("two")));
    EXPECT_EQ(back.UnitAt(0)->Filename(), dir.filePath(QStringLiteral("two/a.prg")));
}

TEST(ProjectFile, ReadsAHandWrittenFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.Vorn"));
    writeBytes(file, readBytes(fixture("handwritten.Vorn")));
    // The prompt records every question; it stays empty when the file needs no conversion and
    // raises no warning.
    test::ScriptedPrompt prompt;
    TProject project({&prompt});
    ASSERT_TRUE(project.LoadFromFile(file));
    EXPECT_TRUE(prompt.shown.empty());
    EXPECT_EQ(project.FileName(), file);
    EXPECT_EQ(project.Compiler(), QStringLiteral("Harbour + GCC"));
    EXPECT_EQ(project.OutPutName(), QStringLiteral("demo"));
    EXPECT_EQ(project.Root(), dir.path());
    EXPECT_EQ(project.Defines(), QStringLiteral("NAME=\"x\""));
    EXPECT_EQ(project.RunParams(), QStringLiteral("say \"hi\""));

    ASSERT_EQ(project.CompilerParamsList().Count(), 1);
    const TCompilerParam &param = *project.CompilerParamsList().Items(0);
    EXPECT_EQ(param.Name(), QStringLiteral("Harbour.xCompiler"));
    EXPECT_EQ(param.PresetsName(), QStringLiteral("3"));
    EXPECT_EQ(param.GetValue(QStringLiteral("warnings")), QStringLiteral("2"));

    ASSERT_EQ(project.UnitCount(), 3);
    const TUnit &main = *project.UnitAt(0);
    EXPECT_EQ(main.Filename(), dir.path() + QStringLiteral("/prg/main.prg"));
    EXPECT_TRUE(main.GetBool(QStringLiteral("main"), false));
    EXPECT_EQ(main.Group(), QStringLiteral("Core"));
    const TUnit &helper = *project.UnitAt(1);
    EXPECT_EQ(helper.Filename(), dir.path() + QStringLiteral("/lib/helper.c"));
    EXPECT_FALSE(helper.GetBool(QStringLiteral("compile"), true));
    EXPECT_FALSE(helper.GetBool(QStringLiteral("main"), false));
    EXPECT_EQ(project.UnitAt(2)->Filename(), QStringLiteral("/abs/elsewhere.c"));
    // The third unit's expected values come from the fixture.
    EXPECT_TRUE(project.UnitAt(2)->GetBool(QStringLiteral("compile"), false)); // the standard properties
}

TEST(ProjectFile, ReaderErrorsStopTheLoadWithTheirLine)
{
    struct Case { const char *text; const char *message; };
    // The first two cases put a unit or compilerparam line after the project has closed, with
    // nothing to attach its properties to. The third has an attribute value without quotes. The
    // expected texts are compared exactly as written.
    const Case cases[] = {
        {"<project>\r\n<option root=\"($)\">\r\n</project>\r\n<unit compile=\"Sim\" filename=\"a.prg\">\r\n",
         "[Lin: 4] Nenhum objeto previamente definido para a propriedade \"compile\""},
        {"<project>\r\n</project>\r\n<compilerparam warnings=\"1\">\r\n",
         "[Lin: 3] Nenhum objeto previamente definido para a propriedade \"warnings\""},
        {"<project>\r\n<option root=1 x=\"2\">\r\n", "[Lin:2] Sintaxe incorreta especificada no arquivo XML"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("bad.Vorn"));
        writeBytes(file, QByteArray(c.text));
        test::ScriptedPrompt prompt;
        TProjectList list({&prompt});
        // The load fails as a whole: no project is left in the list, and exactly one text names
        // the file, then ": ", then the reader's message.
        EXPECT_FALSE(OpenProject(list, file)) << c.text;
        EXPECT_EQ(list.Count(), 0);
        EXPECT_EQ(prompt.Texts(), QStringList{file + QStringLiteral(": ") + QString::fromUtf8(c.message)}) << c.text;
    }
}

TEST(ProjectFile, InvalidSettingsAreReportedAndSkipped)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.Vorn"));
    // The file has one valid option, one unknown name and filename, which the file may not set.
    // Each bad setting goes to the MessageList as an error with its line, and the load still
    // succeeds.
    writeBytes(file, "<project>\r\n  <option outputname=\"x\">\r\n  <option colour=\"red\">\r\n"
                     "  <option filename=\"y\">\r\n</project>\r\n");
    MessageList messages;
    test::ScriptedPrompt prompt;
    TProject project({&prompt, &messages});
    EXPECT_TRUE(project.LoadFromFile(file));
    EXPECT_EQ(project.OutPutName(), QStringLiteral("x"));
    ASSERT_EQ(messages.Rows().size(), 2u);
    EXPECT_EQ(messages.Rows()[0].kind, mkError);
    EXPECT_EQ(messages.Rows()[0].text, QStringLiteral("[Lin: 3] Propriedade inválida para o projeto: \"colour\""));
    EXPECT_EQ(messages.Rows()[1].text, QStringLiteral("[Lin: 4] Propriedade inválida para o projeto: \"filename\""));
    // FileName stays the path the project was loaded from, not the "y" in the file.
    EXPECT_EQ(project.FileName(), file); // read-only settings are not taken from the file
}

TEST(ProjectFile, EntriesWithoutFileNameAddNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.Vorn"));
    // The middle unit has only blanks as its filename, so it adds no unit. Its compile setting
    // must not land on the unit before it.
    writeBytes(file, "<project>\r\n<option root=\"($)\">\r\n</project>\r\n<unit filename=\"a.prg\">\r\n"
                     "<unit filename=\"  \" compile=\"Não\">\r\n<unit filename=\"b.prg\" group=\"G\">\r\n");
    test::ScriptedPrompt prompt;
    TProject project({&prompt});
    ASSERT_TRUE(project.LoadFromFile(file));
    ASSERT_EQ(project.UnitCount(), 2);
    EXPECT_TRUE(project.UnitAt(0)->GetBool(QStringLiteral("compile"), false)); // not taken by the empty entry
    EXPECT_EQ(project.UnitAt(1)->Group(), QStringLiteral("G"));
}

// A project section without option lines does not load. A path that does not exist fails as well.
TEST(ProjectFile, FilesWithoutValuesDoNotLoad)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("p.Vorn"));
    writeBytes(file, "<project>\r\n</project>\r\n");
    test::ScriptedPrompt prompt;
    TProjectList list({&prompt});
    EXPECT_FALSE(OpenProject(list, file));
    EXPECT_FALSE(OpenProject(list, dir.filePath(QStringLiteral("missing.Vorn"))));
}

TEST(ProjectFile, OlderFormatIsConvertedOnRequest)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("demo.prj"));
    const QByteArray oldBytes = readBytes(fixture("old-format.prj"));
    writeBytes(old, oldBytes);
    const QString converted = dir.filePath(QStringLiteral("demo.Vorn"));

    {
        test::ScriptedPrompt prompt;
        // A No answer stops the load after exactly one question, and no new file is requested or
        // written.
        prompt.answers = {PromptResult::No};
        TProject project({&prompt});
        EXPECT_FALSE(project.LoadFromFile(old));
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Importar projeto?"));
        EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Este projeto aparentemente")));
    }
    {
        test::ScriptedPrompt prompt;
        // A Yes answer leads to a save request, answered with the converted path. The loaded
        // project then takes that path as its FileName.
        prompt.answers = {PromptResult::Yes};
        prompt.fileNames = {converted};
        TProject project({&prompt});
        ASSERT_TRUE(project.LoadFromFile(old));
        ASSERT_EQ(prompt.fileRequests.size(), 1u);
        EXPECT_EQ(prompt.fileRequests[0].title, QStringLiteral("Salvar novo projeto como..."));
        EXPECT_EQ(project.FileName(), converted);
        EXPECT_EQ(project.OutPutName(), QStringLiteral("demo"));
        EXPECT_EQ(project.TargetType(), QStringLiteral("EXE"));
        ASSERT_EQ(project.UnitCount(), 3);
        EXPECT_EQ(project.UnitAt(0)->Filename(), dir.filePath(QStringLiteral("main.prg")));
        EXPECT_TRUE(project.UnitAt(0)->GetBool(QStringLiteral("main"), false));
        EXPECT_TRUE(project.UnitAt(1)->GetBool(QStringLiteral("compile"), false));
        EXPECT_FALSE(project.UnitAt(1)->GetBool(QStringLiteral("main"), false));
        EXPECT_FALSE(project.UnitAt(2)->GetBool(QStringLiteral("compile"), true)); // BEGIN FILES GROUP
    }
    // The conversion writes only the new file; the old one keeps its bytes.
    EXPECT_EQ(readBytes(old), oldBytes); // the old file is left as it was
    test::ScriptedPrompt quiet;
    TProject reread({&quiet});
    // The converted file is in the current format, so reading it asks nothing.
    ASSERT_TRUE(reread.LoadFromFile(converted));
    EXPECT_EQ(reread.UnitCount(), 3);
    EXPECT_TRUE(quiet.shown.empty());
}

// A project asks the prompt its opener gave it, never the program's: the
// given one refuses the conversion the program's would have made.
TEST(ProjectFile, QuestionsGoToTheGivenPrompt)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("demo.prj"));
    writeBytes(old, readBytes(fixture("old-format.prj")));
    const QString converted = dir.filePath(QStringLiteral("demo.Vorn"));
    test::ScriptedPrompt given;
    given.answers = {PromptResult::No};
    // It answers Yes and names a target, so the test can see that the No from the given prompt was
    // the one used.
    test::ScriptedPrompt program; // the last one made is the program's prompt
    program.answers = {PromptResult::Yes};
    program.fileNames = {converted};

    // OpenProject must hand the list's prompt to the project, so the No refuses the conversion and
    // nothing is written.
    TProjectList list({&given});
    EXPECT_FALSE(OpenProject(list, old));
    EXPECT_EQ(given.shown.size(), 1u);
    EXPECT_TRUE(program.shown.empty());
    EXPECT_FALSE(QFileInfo::exists(converted));
}

TEST(ProjectFile, OlderFormatWithoutFileListConvertsToAnEmptyProject)
{
    QTemporaryDir dir;
    const QString old = dir.filePath(QStringLiteral("x.prj"));
    // A minimal old file with only a general flags section and no file list.
    writeBytes(old, "### General Flags\r\nOutPutName lib.LIB\r\n");
    QString error;
    // The extension of the old output name becomes the target type, LIB here.
    ASSERT_TRUE(ConvertOldProjectFile(old, dir.filePath(QStringLiteral("x.Vorn")), &error));
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(dir.filePath(QStringLiteral("x.Vorn"))));
    EXPECT_EQ(project.UnitCount(), 0);
    EXPECT_EQ(project.TargetType(), QStringLiteral("LIB"));
    // A file already in the current format is not taken as an old one, so the conversion fails.
    EXPECT_FALSE(ConvertOldProjectFile(dir.filePath(QStringLiteral("x.Vorn")), dir.filePath("y.Vorn"), &error));
}

TEST(ProjectFile, SaveAsKeepsTheNameWhenWritingFails)
{
    QTemporaryDir dir;
    TProject project;
    ASSERT_TRUE(project.SaveAs(dir.filePath(QStringLiteral("ok.Vorn"))));
    QString error;
    // The target folder does not exist, so writing fails. The project keeps the name of its last
    // successful save and reports why.
    EXPECT_FALSE(project.SaveAs(dir.filePath(QStringLiteral("no/such/folder/p.Vorn")), &error));
    EXPECT_EQ(project.FileName(), dir.filePath(QStringLiteral("ok.Vorn")));
    EXPECT_FALSE(error.isEmpty());
}

TEST(ProjectLifecycle, OpenCreateAndClose)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fresh.Vorn"));
    // A new project takes its output name from the file name ("fresh"), as the opened handler
    // checks.
    ASSERT_TRUE(CreateProjectFile(file));
    test::ScriptedPrompt prompt;
    TProjectList list({&prompt});
    int opened = 0;
    int closed = 0;
    ProjectEvents events;
    // The opened handler runs once for each successful open and closed once for each close, so the
    // counters check both opens and the first close.
    events.opened = [&](TProject &p) {
        ++opened;
        EXPECT_EQ(p.OutPutName(), QStringLiteral("fresh"));
    };
    events.closed = [&] { ++closed; };
    ASSERT_TRUE(OpenProject(list, file, events));
    // A program here has no extension; what the build makes on the way goes to obj/.
    EXPECT_EQ(list.Current()->TargetType(), QString());
    EXPECT_EQ(list.Current()->OutputFileName(), QStringLiteral("fresh"));
    EXPECT_EQ(list.Current()->PathToOutput(), QStringLiteral("obj"));
    EXPECT_EQ(list.Current()->Root(), dir.path());
    EXPECT_EQ(list.IndexOfProjectFile(file), 0);
    EXPECT_TRUE(prompt.shown.empty()); // no compiler named: nothing to warn about

    // A compiler that no definition knows: said once, and the project opens anyway.
    list.Current()->SetCompiler(QStringLiteral("Nowhere"));
    // The changed compiler must be saved so that reopening reads it from the file.
    ASSERT_TRUE(list.Current()->Save());
    // After closing with false the list is empty and has no current item.
    CloseProject(list, false, events);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ItemIndex(), -1);
    ASSERT_TRUE(OpenProject(list, file, events));
    // The unknown compiler is reported once, in a prompt text that names it, and the open still
    // succeeds.
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("vinculado ao compilador \"Nowhere\"")));
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 1);
    // With true, the list still holds one project after the call, unlike the false call above.
    CloseProject(list, true, events);
    EXPECT_EQ(list.Count(), 1);
}

// The file a project makes: a program has no extension, a library is named
// as the linker looks for it (lib<name>.a, lib<name>.so), never twice.
TEST(ProjectOutput, LibrariesAreNamedAsTheLinkerLooksForThem)
{
    // Each row gives the name, the type and the expected output file. The lib prefix is added only
    // for a and so in either case, before the last path part with slashes or backslashes, and not
    // when the name already starts with lib. Other types are only appended, and an empty type adds
    // nothing.
    const struct
    {
        const char *name, *type, *file;
    } cases[] = {
        {"app", "", "app"},
        {"app", "EXE", "app.EXE"},
        {"rddmisc", "a", "librddmisc.a"},
        {"rddmisc", "A", "librddmisc.A"},
        {"libxhb", "a", "libxhb.a"},
        {"mydyn", "so", "libmydyn.so"},
        {"sub/mydyn", "SO", "sub/libmydyn.SO"},
        {"win\\mylib", "a", "win\\libmylib.a"},
        {"mylib", "lib", "mylib.lib"},
        {"mydll", "dll", "mydll.dll"},
    };
    for (const auto &c : cases) {
        TProject p;
        // A fresh project per case, so no earlier name or type carries over.
        p.SetOutPutName(QString::fromLatin1(c.name));
        p.SetTargetType(QString::fromLatin1(c.type));
        EXPECT_EQ(p.OutputFileName(), QString::fromLatin1(c.file)) << c.name << " " << c.type;
    }
}
