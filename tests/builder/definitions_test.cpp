/*
 * Tests how compiler definitions are read, queried and collected into a list, mostly against one
 * fixture definition file. Each test builds its own TCompiler or TCompilerList, so nothing carries
 * from one test to the next. The checks follow the data: keys read from a definition feed output
 * names, per-file properties and parameter lines; preset lines feed the binding of a project to a
 * definition and the search for its programs. Tests that write files do so in a QTemporaryDir,
 * which removes them when it goes out of scope.
 */
#include "support/files.h"
#include "builder/compilerlist.h"
#include "project/project.h"
#include "support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The fixture folder comes from a compile-time macro and is joined to the file name by literal
// concatenation, so the path is fixed at build time.
const QString kFixture = QStringLiteral(VORN_FIXTURES_DIR "/builder/sample.xCompiler");

} // namespace

TEST(CompilerDefinition, KeysFromTheFile)
{
    SilentPrompt quiet;
    TCompiler d;
    // Every later check reads keys from this definition, so a failed read stops the test here
    // rather than producing a list of misleading failures.
    ASSERT_TRUE(d.ReadDefinition(kFixture, quiet));
    // Each pair is a key as the definition stores it and the text expected back; the keys cover
    // the top-level, dotted and extension.<ext>.<field> forms.
    struct Case { const char *key; const char *value; };
    const Case cases[] = {
        {"name", "Sample"},
        {"depends", "prg,c"},
        {".warnings", "Avisos"},
        {".warnings.select", "Sim, Não"},
        {".level.default", "2"},
        {"extension.prg.file", ".prg"},
        {"extension.prg.output", ".c"},
        {"extension.prg.gen", "Gerar"},
        {"extension.prg.gen.values", "S,N"},
        {"extension.prg.trace", "Rastrear"},
        {"extension.c.onbuild", "CompileC"},
    };
    // The streamed key names the failing case, since one loop covers all of them.
    for (const Case &c : cases)
        EXPECT_EQ(d.GetKey(QString::fromUtf8(c.key)), QString::fromUtf8(c.value)) << c.key;
    // The lookup ignores case and the leading dot: ".PRG" and "OUTPUT" find extension.prg.output,
    // giving ".c".
    EXPECT_EQ(d.GetExtensionKey(QStringLiteral(".PRG"), QStringLiteral("OUTPUT")), QStringLiteral(".c"));
    // Without an output folder, only the extension is swapped, following extension.prg.output:
    // /p/main.prg becomes /p/main.c.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/main.prg")), QStringLiteral("/p/main.c"));
    // Outputs keep the source's folder below the root: same names never collide.
    const QString obj = QStringLiteral("/p/obj"), root = QStringLiteral("/p");
    // The path below the root, src/a, is kept under obj, so this util.o and the one from src/b on
    // the next line stay apart.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/src/a/util.c"), obj, root), QStringLiteral("/p/obj/src/a/util.o"));
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/src/b/util.c"), obj, root), QStringLiteral("/p/obj/src/b/util.o"));
    // A source at the root itself has no folder to keep, so main's .c output lands straight in
    // /p/obj.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/util.prg"), obj, root), QStringLiteral("/p/obj/util.c"));
    // An output of an earlier step stays in its place; sources elsewhere get a folder of their own.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/obj/src/a/util.c"), obj, root), QStringLiteral("/p/obj/src/a/util.o"));
    // A source outside /p gets _outside followed by its whole absolute path under obj.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/opt/lib/util.c"), obj, root), QStringLiteral("/p/obj/_outside/opt/lib/util.o"));
    // The fixture defines no txt extension, so there is no output name and the result is empty.
    EXPECT_EQ(d.OutputNameOf(QStringLiteral("/p/readme.txt"), obj, root), QString());
}

TEST(CompilerDefinition, PerFilePropertiesAndParameters)
{
    SilentPrompt quiet;
    TCompiler d;
    ASSERT_TRUE(d.ReadDefinition(kFixture, quiet));
    TUnit unit;
    unit.SetFilename(QStringLiteral("/p/a.prg"));
    // Properties are attached according to the unit's file extension, so the file name must be set
    // before this call.
    d.AddUnitProperties(unit);
    const TUnitProperty *gen = unit.FindProperty(QStringLiteral("gen"));
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->Caption, QStringLiteral("Gerar"));
    EXPECT_EQ(gen->Values, QStringLiteral("S,N"));
    // With no value given, the property starts on the first entry of its Values, "S" out of "S,N".
    EXPECT_EQ(gen->Value, QStringLiteral("S"));
    EXPECT_NE(unit.FindProperty(QStringLiteral("Group")), nullptr);
    EXPECT_EQ(unit.FindProperty(QStringLiteral("output")), nullptr); // reserved names are no properties
    TUnit other;
    other.SetFilename(QStringLiteral("/p/readme.txt"));
    d.AddUnitProperties(other);
    // A file whose extension has no keys gets no properties at all, not even Group.
    EXPECT_EQ(other.FindProperty(QStringLiteral("Group")), nullptr);

    TCompilerParam set;
    // The dotted key ".warnings" turns into a property named "warnings", captioned with the key's
    // text.
    d.FillParameterSet(set);
    ASSERT_NE(set.FindProperty(QStringLiteral("warnings")), nullptr);
    EXPECT_EQ(set.FindProperty(QStringLiteral("warnings"))->Caption, QStringLiteral("Avisos"));
    // "Não" is the second caption of ".warnings.select".
    set.SetValue(QStringLiteral("warnings"), QStringLiteral("Não"));
    const QStringList lines = d.ParameterLines(&set);
    // The defaults first, then the project's values (a later line wins).
    EXPECT_EQ(lines.first(), QStringLiteral("level=2"));
    EXPECT_TRUE(lines.contains(QStringLiteral("warnings=1")));
    // The project's choice shows up as warnings=0, placed after the default warnings=1, so a
    // reader that takes the last line for a name ends up with 0.
    EXPECT_GT(lines.lastIndexOf(QStringLiteral("warnings=0")), lines.indexOf(QStringLiteral("warnings=1")));
}

TEST(CompilerDefinition, FilePropertiesFollowTheKeysAsTheyChange)
{
    // What a file of an extension gets is read once; a changed or new key,
    // another definition assigned or read, is seen by the next file.
    SilentPrompt quiet;
    TCompiler d;
    ASSERT_TRUE(d.ReadDefinition(kFixture, quiet));
    auto propertyOf = [&d](const char *file, const char *property) {
        TUnit unit;
        unit.SetFilename(QString::fromUtf8(file));
        d.AddUnitProperties(unit);
        const TUnitProperty *p = unit.FindProperty(QString::fromUtf8(property));
        return p ? p->Caption + u'|' + p->Values : QStringLiteral("<none>");
    };
    EXPECT_EQ(propertyOf("/p/a.prg", "gen"), QStringLiteral("Gerar|S,N"));
    EXPECT_EQ(propertyOf("/p/B.PRG", "gen"), QStringLiteral("Gerar|S,N")); // extensions without regard to case
    d.SetKey(QStringLiteral("extension.prg.gen"), QStringLiteral("Gerar C"));
    // SetKey matches keys without regard to case, so the uppercase key replaces the same values
    // the fixture set.
    d.SetKey(QStringLiteral("EXTENSION.PRG.GEN.VALUES"), QStringLiteral("1,0"));
    EXPECT_EQ(propertyOf("/p/a.Prg", "gen"), QStringLiteral("Gerar C|1,0"));
    EXPECT_EQ(propertyOf("/p/a.txt", "gen"), QStringLiteral("<none>"));
    d.SetKey(QStringLiteral("extension.txt.file"), QStringLiteral(".txt"));
    d.SetKey(QStringLiteral("extension.txt.gen"), QStringLiteral("Texto"));
    // Once the txt extension has its file key, its gen key becomes a property; with no values key,
    // the part after the bar is empty.
    EXPECT_EQ(propertyOf("/p/a.txt", "gen"), QStringLiteral("Texto|"));
    // Keys of an extension are read from its "file" key on, while they last.
    d.SetKey(QStringLiteral("extension.prg.extra"), QStringLiteral("Mais"));
    EXPECT_EQ(propertyOf("/p/a.prg", "extra"), QStringLiteral("<none>"));
    TCompiler fresh;
    ASSERT_TRUE(fresh.ReadDefinition(kFixture, quiet));
    // Assign takes over fresh's keys, so gen returns to the fixture's text and the txt extension
    // added above is gone.
    d.Assign(fresh);
    EXPECT_EQ(propertyOf("/p/a.prg", "gen"), QStringLiteral("Gerar|S,N"));
    EXPECT_EQ(propertyOf("/p/a.txt", "gen"), QStringLiteral("<none>"));
}

TEST(CompilerDefinition, ChoiceValueRule)
{
    // For each case: the chosen caption, the default, the captions in select, the codes in values,
    // the emptyChoice flag and the result.
    struct Case { const char *value, *def, *select, *values; bool emptyChoice; const char *expected; };
    const Case cases[] = {
        {"Não", "", "Sim, Não", "1,0", false, "0"},
        {"sim", "", "Sim , Não", "1,0", false, "1"},
        {"talvez", "", "Sim,Não", "1,0", false, ""},
        {"talvez", "x", "Sim,Não", "1,0", false, "x"},
        {"Não", "", "Sim,Não", "1", false, "Não"},
        {"Não", "", "Sim,Não", "1", true, ""},
        {"Não", "", "Sim,Não", "", true, "Não"},
        {"free", "", "#filename", "", false, "free"},
    };
    // Traces: "Não" is the second of "Sim, Não", so it gives code "0". "sim" matches "Sim "
    // regardless of case and spaces, giving "1". "talvez" matches no caption and falls back to the
    // default, "" or "x". With values "1", "Não" has no code of its own, so the caption itself is
    // returned, or "" when emptyChoice is set. With empty values, the caption is returned even
    // when emptyChoice is set. A "#filename" select passes free text through unchanged.
    for (const Case &c : cases)
        EXPECT_EQ(TCompiler::ChoiceValue(QString::fromUtf8(c.value), QString::fromUtf8(c.def),
                                         QString::fromUtf8(c.select), QString::fromUtf8(c.values), c.emptyChoice),
                  QString::fromUtf8(c.expected))
            << c.value << " / " << c.select;
}

TEST(CompilerDefinition, PresetLinesByPosition)
{
    // Fields are split on "|" and assigned by position; the padded ID " 7 " comes back trimmed to
    // "7".
    const TCompilerPreset p = TCompilerPreset::Parse(
        QStringLiteral("Version=GCC 12|PATH=/usr/bin|INCLUDE=/usr/include|LIB=/usr/lib|OBJ=|DEFINES=X|ID= 7 |COMPILER=GCC build 12.2"));
    EXPECT_EQ(p.Version, QStringLiteral("GCC 12"));
    EXPECT_EQ(p.LIB, QStringLiteral("/usr/lib"));
    EXPECT_EQ(p.ID, QStringLiteral("7"));
    EXPECT_EQ(p.COMPILER, QStringLiteral("GCC build 12.2"));
    // Writing the preset out and parsing it again gives the same line, so ToLine and Parse agree
    // field for field.
    EXPECT_EQ(TCompilerPreset::Parse(p.ToLine()).ToLine(), p.ToLine());
    // Without LIB= every later field moves up one: OBJ is read as LIB.
    const TCompilerPreset shifted =
        TCompilerPreset::Parse(QStringLiteral("Version=A|PATH=p|INCLUDE=i|OBJ=o|DEFINES=d|ID=1|COMPILER=c"));
    EXPECT_EQ(shifted.LIB, QStringLiteral("o"));
    EXPECT_EQ(shifted.OBJ, QStringLiteral("d"));
}

TEST(CompilerList, LoadingBindingAndPresets)
{
    QTemporaryDir dir;
    const QString scripts = dir.filePath(QStringLiteral("scripts"));
    QDir().mkpath(scripts);
    QFile::copy(kFixture, scripts + QStringLiteral("/a.xCompiler"));
    // This file repeats the fixture's name in different case, which makes the two a duplicate.
    test::WriteFile(scripts + QStringLiteral("/b.xCompiler"), "<compiler name=\"sample\" source=\"other.prg\">");
    // The unquoted attribute value makes this definition unreadable.
    test::WriteFile(scripts + QStringLiteral("/broken.xCompiler"), "<compiler name=\"Broken\" x=1 y=\"2\">");
    // CRLF lines, a stray line before the first section, and one section for each definition file,
    // including one for a file that does not exist.
    test::WriteFile(scripts + QStringLiteral("/Presets.xIni"),
          "stray=line\r\n[a.xCompiler]\r\nVersion=Two|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=2|COMPILER=HB build 3.0\r\n"
          "Version=One|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=1|COMPILER=HB build 2.0\r\n\r\n"
          "[b.xCompiler]\r\nVersion=Bee|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=5|COMPILER=\r\n\r\n"
          "[gone.xCompiler]\r\nVersion=Gone|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=9|COMPILER=\r\n");
    test::ScriptedPrompt prompt;
    TCompilerList list;
    list.LoadDefinitions(prompt, scripts);
    list.LoadPresets(scripts + QStringLiteral("/Presets.xIni"));
    // Same name twice: one entry with the later file's content; the broken one left out.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Items(0)->GetKey(QStringLiteral("source")), QStringLiteral("other.prg"));
    // Across the three files, exactly one message reached the prompt.
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(list.IsCompilerKnown(QStringLiteral("SAMPLE")));
    // The merged entry carries only b.xCompiler's single preset, not the two listed under
    // a.xCompiler.
    EXPECT_EQ(list.Items(0)->Presets().size(), 1);
    // The result is the index of the definition that holds preset ID 5, not the position of the
    // preset within it.
    EXPECT_EQ(list.IndexOfPresetID(QStringLiteral("5")), 0);

    // Saving keeps the sections of definitions that are not loaded.
    const QString saved = dir.filePath(QStringLiteral("user/Presets.xIni"));
    QFile::copy(scripts + QStringLiteral("/Presets.xIni"), saved);
    QDir().mkpath(dir.filePath(QStringLiteral("user")));
    QFile::copy(scripts + QStringLiteral("/Presets.xIni"), saved);
    // The saved file keeps the section of gone.xCompiler, which has no loaded definition, and
    // leaves out the stray line that belonged to no section.
    ASSERT_TRUE(list.SavePresets(saved));
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[gone.xCompiler]\r\nVersion=Gone")));
    EXPECT_TRUE(text.contains(QStringLiteral("[b.xCompiler]\r\nVersion=Bee")));
    EXPECT_FALSE(text.contains(QStringLiteral("stray")));
}

TEST(CompilerList, ProjectsBindThroughTheirOwnEnabledPreset)
{
    TCompilerList list;
    TCompiler a, b;
    a.SetKey(QStringLiteral("name"), QStringLiteral("A"));
    a.Presets() << QStringLiteral("Version=A1|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=3|COMPILER=");
    b.SetKey(QStringLiteral("name"), QStringLiteral("B"));
    // Both definitions offer preset ID 3, so the ID on its own cannot tell them apart.
    b.Presets() << QStringLiteral("Version=B1|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=3|COMPILER=");
    list.AddDefinition(a);
    list.AddDefinition(b);
    TProject project;
    project.SetCompiler(QStringLiteral("3"));
    // Without an enabled set: the last definition with that preset.
    EXPECT_EQ(list.IndexForProject(project), 1);
    // Add returns the new set's index, and Items gives access to that set inside the project's
    // list.
    TCompilerParam &set = *project.CompilerParamsList().Items(project.CompilerParamsList().Add());
    set.SetValue(QStringLiteral("name"), QString()); // A has no file: its set is named ""
    set.SetValue(QStringLiteral("presetsname"), QStringLiteral("3"));
    // The set names the definition with no file, A, and enables preset 3, so A at index 0 wins
    // over B.
    EXPECT_EQ(list.IndexForProject(project), 0);
    project.SetCompiler(QStringLiteral("b"));
    // The value "b" finds definition B, index 1, even though the enabled set still names preset 3.
    EXPECT_EQ(list.IndexForProject(project), 1);
    project.SetCompiler(QStringLiteral("77"));
    // No definition has a preset 77, or goes by that name, so nothing is found.
    EXPECT_EQ(list.IndexForProject(project), -1);
}

TEST(CompilerList, FindOnPathNeedsAnExecutable)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("tool")), "#!/bin/sh\n");
    test::WriteFile(dir.filePath(QStringLiteral("plain")), "x");
    // Only tool receives the owner's execute bit; plain stays a plain data file.
    QFile::setPermissions(dir.filePath(QStringLiteral("tool")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Folders are separated by ";", and the folder that does not exist is passed over.
    const QString folders = QStringLiteral("/nonexistent;") + dir.path();
    EXPECT_EQ(FindOnPath(QStringLiteral("tool"), folders), dir.filePath(QStringLiteral("tool")));
    // A trailing ".exe" is dropped from the name, so "tool.exe" still finds tool.
    EXPECT_EQ(FindOnPath(QStringLiteral("tool.exe"), folders), dir.filePath(QStringLiteral("tool")));
    // plain is present in the folder but cannot be executed, so it is not reported.
    EXPECT_EQ(FindOnPath(QStringLiteral("plain"), folders), QString());
    EXPECT_FALSE(FindOnPath(QStringLiteral("sh")).isEmpty()); // the environment's PATH
}

TEST(CompilerDefinition, ScriptIsCompiledAgainWhenItsFileChanges)
{
    QTemporaryDir dir;
    const QString definition = dir.filePath(QStringLiteral("d.xCompiler"));
    test::WriteFile(definition, "<compiler name=\"D\" source=\"d.prg\">");
    test::WriteFile(dir.filePath(QStringLiteral("d.prg")), "FUNCTION Main()\nRETURN .T.\n");
    test::ScriptedPrompt prompt;
    MessageList rows;
    TCompiler d;
    ASSERT_TRUE(d.ReadDefinition(definition, prompt));
    // Compiled once, then shared: the same script while the file stays.
    const TCompiledScriptPtr first = d.Script(prompt, rows, {});
    ASSERT_NE(first, nullptr);
    // The same pointer comes back while the file is unchanged, so the script was not compiled a
    // second time.
    EXPECT_EQ(d.Script(prompt, rows, {}), first);
    QFile f(dir.filePath(QStringLiteral("d.prg")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime); // older counts too
    f.close();
    const TCompiledScriptPtr again = d.Script(prompt, rows, {});
    ASSERT_NE(again, nullptr);
    // After the time change, a new script object is returned.
    EXPECT_NE(again, first);

    // A script that does not compile is reported and not marked loaded.
    test::WriteFile(dir.filePath(QStringLiteral("d.prg")), "FUNCTION Main(\n");
    // A new definition has no script compiled yet, so the broken source is compiled anew.
    TCompiler fresh;
    ASSERT_TRUE(fresh.ReadDefinition(definition, prompt));
    EXPECT_EQ(fresh.Script(prompt, rows, {}), nullptr);
    EXPECT_FALSE(fresh.ScriptLoaded());
    // The report ends with a prompt text that points to the message panel.
    EXPECT_TRUE(prompt.Texts().last().contains(QStringLiteral("PAINEL de mensagens")));
}

TEST(CompilerDefinition, PresetsAreParsedOnceForEachChangeOfTheirLines)
{
    TCompiler d;
    d.Presets() << QStringLiteral("Version=A|PATH=/a|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=7|COMPILER=HB build 3.0.0");
    // The parsed list is derived from the raw lines that Presets() exposes.
    ASSERT_EQ(d.ParsedPresets().size(), 1u);
    EXPECT_EQ(d.ParsedPresets()[0].ID, QStringLiteral("7"));
    EXPECT_EQ(d.IndexOfPresetID(QStringLiteral("7")), 0);
    // Any change of the lines is seen: an edit in place, a line more, none at all.
    d.Presets()[0] = QStringLiteral("Version=B|PATH=/b|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=8|COMPILER=HB build 3.2.1");
    EXPECT_EQ(d.ParsedPresets()[0].PATH, QStringLiteral("/b"));
    // The edit replaced ID 7 with 8, so the old ID is no longer found.
    EXPECT_EQ(d.IndexOfPresetID(QStringLiteral("7")), -1);
    d.Presets() << QStringLiteral("Version=C|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=9|COMPILER=x");
    // The added line is second, so its ID 9 is found at index 1.
    EXPECT_EQ(d.IndexOfPresetID(QStringLiteral("9")), 1);
    d.Presets().clear();
    EXPECT_TRUE(d.ParsedPresets().empty());
}

// The program a project's preset finds: in the preset's PATH first, then
// the environment's; nothing without a preset.
TEST(CompilerList, PresetProgramLooksInThePresetsPathFirst)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("bin")));
    const QString harbour = dir.filePath(QStringLiteral("bin/harbour"));
    {
        QFile f(harbour);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    // The owner's execute bit makes the script a program that a search on PATH can find.
    QFile::setPermissions(harbour, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TCompilerList list;
    TCompiler a;
    a.SetKey(QStringLiteral("name"), QStringLiteral("A"));
    // Preset 3 points PATH at the folder with harbour; preset 4 leaves PATH empty.
    a.Presets() << QStringLiteral("Version=A1|PATH=%1|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=3|COMPILER=").arg(dir.filePath(QStringLiteral("bin")))
                << QStringLiteral("Version=A2|PATH=|INCLUDE=|LIB=|OBJ=|DEFINES=|ID=4|COMPILER=");
    list.AddDefinition(a);
    TProject project;
    project.SetCompiler(QStringLiteral("3"));
    EXPECT_EQ(PresetProgram(list, project, QStringLiteral("harbour")), harbour);
    // A name found neither in the preset's PATH nor in the environment's gives an empty result.
    EXPECT_TRUE(PresetProgram(list, project, QStringLiteral("no-such-compiler-here")).isEmpty());
    project.SetCompiler(QStringLiteral("4")); // the environment's PATH only
    // With an empty PATH in the preset, only the environment is searched, so the temporary harbour
    // is not the one found.
    EXPECT_NE(PresetProgram(list, project, QStringLiteral("harbour")), harbour);
    project.SetCompiler(QStringLiteral("77"));
    // No preset has ID 77, so even sh, which the environment provides, is not looked up.
    EXPECT_TRUE(PresetProgram(list, project, QStringLiteral("sh")).isEmpty());
}
