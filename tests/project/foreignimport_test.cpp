// The readers of foreign project files, and the import into a project: run
// from another current folder, which holds decoys of the fixture's relative
// names, so a name read against the current folder shows.
#include "core/messagesink.h"
#include "project/foreignimport.h"
#include "project/project.h"
#include "project/projectlist.h"
#include "support/files.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The macro VORN_FIXTURES_DIR is a string literal that is pasted in front of "/import", so every
// fixture is named by an absolute path. The import tests never rely on the current folder to find
// one.
const QString kFixtures = QStringLiteral(VORN_FIXTURES_DIR "/import");

// Turns expected names into the absolute paths the import reports. A name containing a colon, such
// as "C:/elsewhere/x.prg", is kept as it is. Any other name is placed under kFixtures, so
// "src/main.prg" becomes kFixtures + "/src/main.prg".
QStringList fixturePaths(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << (n.contains(u':') ? n : kFixtures + u'/' + n);
    return out;
}

// Each test gets two fresh temporary folders. "elsewhere" becomes the current folder and holds the
// decoys. "work" holds the projects and any foreign files a test writes itself.
class ForeignImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(elsewhere.isValid() && work.isValid());
        // The decoys carry the same relative names the fixtures use, including names the fixtures
        // report as missing. A reader that resolved "nothere.prg" against the current folder would
        // find the decoy and report it as added.
        for (const char *decoy : {"src/main.prg", "nothere.prg", "missing/gone.prg", "src/util.prg"})
            test::WriteFile(elsewhere.filePath(QString::fromLatin1(decoy)), "decoy\n");
        previous = QDir::currentPath();
        // The current folder is changed only after the decoys are written, because WriteFile is
        // given paths under elsewhere.
        QDir::setCurrent(elsewhere.path());
    }
    // Restores the current folder so that the next test, or the next suite, starts from the folder
    // the run began in.
    void TearDown() override { QDir::setCurrent(previous); }

    // A new, saved project of its own in the work folder, reporting to `messages`.
    std::unique_ptr<TProject> NewProject()
    {
        // The counter gives each call its own file, p1.Vorn, p2.Vorn and so on. This lets a test
        // loop make several projects without any of them loading another's saved state.
        const QString file = work.filePath(QStringLiteral("p%1.Vorn").arg(++m_projects));
        EXPECT_TRUE(CreateProjectFile(file));
        // The project reports to the fixture's own MessageList, so Messages() sees only what this
        // test's imports printed.
        auto project = std::make_unique<TProject>(TProjectContext{.sink = &messages});
        EXPECT_TRUE(project->LoadFromFile(file));
        return project;
    }

    // The message texts in the order they were reported. Tests clear the list between cases when
    // they compare it.
    QStringList Messages() const
    {
        QStringList out;
        for (const MessageRow &row : messages.Rows())
            out << row.text;
        return out;
    }

    QTemporaryDir elsewhere, work;
    QString previous;
    MessageList messages;

private:
    // Incremented before use, so the first project file is p1.Vorn.
    int m_projects = 0;
};

} // namespace

TEST(ForeignReaders, LinesEndInCrLfLfOrCr)
{
    struct Case
    {
        const char *text;
        QStringList lines;
    };
    // Each of CRLF, LF and CR ends a line. "a\r\r\nb" gives a, an empty line, then b: a lone CR
    // followed by CRLF. "a\n\rb" likewise gives an empty line between LF and CR. A final
    // terminator adds no empty last line, "\n" is a single empty line, and empty text has no
    // lines.
    const Case cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SplitForeignLines(QString::fromLatin1(c.text)), c.lines) << c.text;
}

TEST(ForeignReaders, NamesByFormat)
{
    struct Case
    {
        const char *what;
        QStringList (*read)(const QString &);
        const char *text;
        QStringList names;
    };
    // MED reading, traced: files7 and files010 are kept because their numbers are 7 and 10. files0
    // and files00 both read as zero and are dropped. Files1 fails on case, filesx on the digits,
    // and files2 on the missing "=". Only the first "=" splits, so g=h.prg survives. MyMake drops
    // two characters after "#[", so "#[x" and "#[d.prg] " give "" and "d.prg". xBuild drops one,
    // so "[d e.prg] " keeps its "]". A leading space hides a line from either reader.
    const Case cases[] = {
        {"MED: a number other than 0 between files and =", ReadMedNames,
         "files0=a.prg\nfiles7=b.prg\nfiles=c.prg\nfiles00=d.prg\nFiles1=e.prg\nfilesx=f.prg\nfiles2\nfiles010=g=h.prg",
         {"b.prg", "g=h.prg"}},
        {"MED: empty names are read (the import skips them)", ReadMedNames, "files1=\r\nfiles2=a.prg", {"", "a.prg"}},
        {"MED: lines as read, not trimmed", ReadMedNames, " files1=a.prg\nfiles1= b.prg ", {" b.prg "}},
        {"MyMake: after #[ without the last two", ReadMyMakeNames, "#[a.prg]#\r#[]#\r#[\r#[x\r #[b.prg]#\r[c.prg]\r#[d.prg] ",
         {"a.prg", "", "", "", "d.prg"}},
        {"xBuild: after [ without the last one", ReadXBuildNames, "[a.prg]\n[]\n[\n#[b]\n [c.prg]\n[d e.prg] ",
         {"a.prg", "", "", "d e.prg]"}},
        {"xMate: the section ends at the next one", ReadXMateNames,
         "[Files]\r\na.prg\r\n[Other]\r\nb.prg\r\n[FILES]\r\nc.prg=1\r\n", {"a.prg", "c.prg"}},
        {"xMate: a drive path loses everything up to its first backslash", ReadXMateNames,
         "[files]\nC:\\dev\\src\\a.prg=x\nsrc\\b.prg\nc.prg=C:\\y\n\n", {"dev\\src\\a.prg", "b.prg", "c.prg"}},
        {"xMate: only a line equal to [Files] opens the section", ReadXMateNames, "a.prg\n[Files] \nb.prg\n", {}},
    };
    // The case description is streamed into each failure message, so a failure shows which rule
    // broke.
    for (const Case &c : cases)
        EXPECT_EQ(c.read(QString::fromLatin1(c.text)), c.names) << c.what;
}

TEST(ForeignReaders, FormatNames)
{
    EXPECT_EQ(ForeignFormatFromName(QStringLiteral("MED")), ForeignFormat::Med);
    EXPECT_EQ(ForeignFormatFromName(QStringLiteral("xmate")), ForeignFormat::XMate);
    EXPECT_EQ(ForeignFormatFromName(QStringLiteral("hbmk2")), ForeignFormat::Hbmk2);
    // The lookup is case-insensitive, as "xmate" shows. An unknown name gives an empty optional
    // rather than a default format.
    EXPECT_FALSE(ForeignFormatFromName(QStringLiteral("lnk")).has_value());
}

TEST_F(ForeignImport, EachFormatFromItsFixture)
{
    struct Case
    {
        ForeignFormat format;
        const char *file;
        QStringList added, missing, skipped;
        // The message repeats the name exactly as the foreign file wrote it, backslashes included.
        // The result lists carry the resolved paths with forward slashes.
        QStringList notFound; // the missing names as written
    };
    const Case cases[] = {
        {ForeignFormat::Med, "demo.mpj", {"src/main.prg", "src/util.prg"}, {"nothere.prg", "C:/elsewhere/x.prg"},
         {"src/main.prg"}, {"nothere.prg", "C:\\elsewhere\\x.prg"}},
        {ForeignFormat::MyMake, "demo.mmk", {"src/main.prg", "src/lib.c"}, {}, {}, {}},
        {ForeignFormat::XBuild, "demo.xbp", {"src/util.prg", "src/lib.c"}, {"missing/gone.prg"}, {}, {"missing\\gone.prg"}},
        {ForeignFormat::XMate, "demo.xhp", {"src/main.prg", "src/util.prg", "src/lib.c"}, {}, {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // The MessageList is shared by every case, so it is cleared here. Otherwise each case's
        // comparison would also see the messages of the cases before it.
        messages.ClearMessages();
        std::unique_ptr<TProject> project = NewProject();
        const ForeignImportResult r =
            ImportForeignProject(*project, c.format, kFixtures + u'/' + QString::fromLatin1(c.file));
        ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
        EXPECT_EQ(r.added, fixturePaths(c.added));
        EXPECT_EQ(r.missing, fixturePaths(c.missing));
        // For MED, src/main.prg is both added and skipped: a name met again in the same import is
        // skipped, not added a second time.
        EXPECT_EQ(r.skipped, fixturePaths(c.skipped));
        // Missing files are added all the same, each once; the project is saved.
        TProject saved;
        ASSERT_TRUE(saved.LoadFromFile(project->FileName()));
        // Reloading from disk checks that the import saved the project. The unit list is the added
        // names followed by the missing ones.
        EXPECT_EQ(saved.ListFiles(false), fixturePaths(c.added + c.missing));
        QStringList notFound;
        for (const QString &name : c.notFound)
            notFound << QStringLiteral("Arquivo não encontrado ") + name;
        EXPECT_EQ(Messages(), notFound);
    }
}

TEST_F(ForeignImport, ImportingTheSameFileTwiceAddsNothingTheSecondTime)
{
    std::unique_ptr<TProject> project = NewProject();
    const QString xhp = kFixtures + QStringLiteral("/demo.xhp");
    ASSERT_TRUE(ImportForeignProject(*project, ForeignFormat::XMate, xhp).Succeeded());
    // The second run finds every name already in the project, so all three move from added to
    // skipped.
    const ForeignImportResult again = ImportForeignProject(*project, ForeignFormat::XMate, xhp);
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.skipped, fixturePaths({"src/main.prg", "src/util.prg", "src/lib.c"}));
    // The xBuild project names one of them too.
    const ForeignImportResult other = ImportForeignProject(*project, ForeignFormat::XBuild, kFixtures + "/demo.xbp");
    EXPECT_EQ(other.skipped, fixturePaths({"src/util.prg", "src/lib.c"}));
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(project->FileName()));
    EXPECT_EQ(saved.ListFiles(false), fixturePaths({"src/main.prg", "src/util.prg", "src/lib.c", "missing/gone.prg"}));
}

TEST_F(ForeignImport, AForeignFileThatCannotBeReadChangesNothing)
{
    std::unique_ptr<TProject> project = NewProject();
    const QByteArray before = test::ReadFile(project->FileName());
    // Three kinds of unreadable input: a file that does not exist, a folder, and a path ending in
    // a slash under a folder that does not exist. Each is tried with a line-based reader and with
    // the hbmk2 reader.
    const QString names[] = {kFixtures + QStringLiteral("/none.mpj"), kFixtures, work.filePath(QStringLiteral("x/"))};
    for (const QString &name : names) {
        for (ForeignFormat format : {ForeignFormat::Med, ForeignFormat::Hbmk2}) {
            const ForeignImportResult r = ImportForeignProject(*project, format, name);
            EXPECT_FALSE(r.Succeeded()) << name.toStdString();
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
    EXPECT_EQ(project->UnitCount(), 0);
    // The byte-for-byte comparison shows that a failed import never saves the project, not even
    // unchanged.
    EXPECT_EQ(test::ReadFile(project->FileName()), before);
}

TEST_F(ForeignImport, AFileWithoutNamesStillSavesTheProject)
{
    std::unique_ptr<TProject> project = NewProject();
    const QString empty = test::WriteFile(work.filePath(QStringLiteral("empty.mpj")), "[MED Project]\r\nname=x\r\n");
    // The new output name is set only in memory. It can only reach the file if the import saves
    // the project.
    project->SetOutPutName(QStringLiteral("renamed"));
    const ForeignImportResult r = ImportForeignProject(*project, ForeignFormat::Med, empty);
    EXPECT_TRUE(r.Succeeded());
    EXPECT_TRUE(r.added.isEmpty() && r.missing.isEmpty() && r.skipped.isEmpty());
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(project->FileName()));
    // A successful import saves even when the file names nothing, carrying along earlier unsaved
    // changes.
    EXPECT_EQ(saved.OutPutName(), QStringLiteral("renamed"));
}

TEST_F(ForeignImport, Hbmk2FixtureGivesAProject)
{
    // The Harbour + GCC definition's choices, as the loaded definitions give them.
    const QMap<QString, QString> keys = {
        {".hbwarnings.select", "Nenhum, Básicos, Normais, Todos"}, {".hbwarnings.values", "-w0,-w1,-w2,-w3"},
        {".hbexit.select", "Nunca, Avisos, Sim"},                  {".hbexit.values", "-es0,-es1,-es2"},
    };
    ImportDefinition definition;
    definition.presetId = QStringLiteral("2");
    // The lookup stands in for the compiler definitions the program loads. A key that is not in
    // the map gives an empty string.
    definition.key = [&](const QString &key) { return keys.value(key); };

    std::unique_ptr<TProject> project = NewProject();
    const QString app = kFixtures + QStringLiteral("/hbmk2/app");
    // The root is the fixture's app folder, so the added sources are reported under app.
    project->SetRoot(app);
    const ForeignImportResult r = ImportForeignProject(*project, ForeignFormat::Hbmk2, app + "/app.hbp", definition);
    ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
    EXPECT_EQ(r.added, QStringList({app + "/a.prg", app + "/util.prg", app + "/sub/extra.c", app + "/sub/more.prg"}));
    EXPECT_TRUE(r.missing.isEmpty());
    // Every entry here is kept on the ignored list rather than dropped, whether it is a
    // platform-filtered name, a directive or a switch. The list follows the order the reader meets
    // them in.
    EXPECT_EQ(r.ignored, QStringList({"-inc", "{win}b.prg", "{win|allmsvc}winonly.c", "{win}libs=gdi32",
                                      "description=Demo", "-gtwvt{win}", "-gui{win}", "-plugin=plug.hb", "-env:X=1",
                                      "-run"}));

    // The same checks run on the project in memory and on the reloaded file, so nothing passes
    // only because it was never saved.
    auto check = [&](const TProject &p) {
        EXPECT_EQ(p.PathCH(), kFixtures + "/hbmk2/inc");
        EXPECT_EQ(p.PathLib(), kFixtures + "/hbmk2/lib");
        // hbmk2 gives the defines to the Harbour compiler only: not to gcc.
        EXPECT_EQ(p.Defines(), QString());
        EXPECT_EQ(p.OutPutName(), QStringLiteral("foo"));
        const TCompilerParam *set = p.CompilerParamsList().Items(p.CompilerParamsList().IndexOfName("Harbour.xCompiler"));
        ASSERT_NE(set, nullptr);
        // The parameter set is tied to the presetId given in the definition.
        EXPECT_EQ(set->PresetsName(), QStringLiteral("2"));
        const std::pair<const char *, const char *> values[] = {
            {"hbwarnings", "Todos"}, {"hbexit", "Sim"}, {"hbflags", "-b -DDEMO \"-DGREETING=Olá mundo\""},
            {"cflags", "-DMORE"}, {"ldflags", "-lhbct -lm"}};
        for (const auto &[name, value] : values)
            EXPECT_EQ(set->GetValue(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    };
    check(*project);
    TProject saved;
    ASSERT_TRUE(saved.LoadFromFile(project->FileName()));
    check(saved);

    // Again: nothing twice, not in the lists of folders, defines and options either.
    const ForeignImportResult again = ImportForeignProject(*project, ForeignFormat::Hbmk2, app + "/app.hbp", definition);
    EXPECT_TRUE(again.added.isEmpty());
    // The four sources are all skipped, and the checks below show that paths, defines and flags
    // were not appended again.
    EXPECT_EQ(again.skipped.size(), 4);
    check(*project);
    // A second import reuses the existing Harbour parameter set rather than making another.
    EXPECT_EQ(project->CompilerParamsList().Count(), 1);
}

// The compiler switches, the start procedure, the virtual machine and the
// libraries left out go to the Harbour + GCC parameters; without those
// parameters they are said to be ignored, never dropped.
TEST_F(ForeignImport, Hbmk2SwitchesReachTheParameterSet)
{
    const QMap<QString, QString> keys = {
        {".hbflags", "Opções do Harbour"}, {".hbmain", "Procedimento inicial"}, {".hbnolibs", "Omitidas"},
        {".hbvm", "Máquina virtual"},      {".hbvm.select", "Simples, Multitarefa"}, {".hbvm.values", "hbvm,hbvmmt"},
        {".hbrdd", "Bancos de dados"},     {".hbrdd.select", "Todos, Nenhum"},       {".hbrdd.values", "rdd,nulrdd"},
    };
    // "-dX=1" comes out as "-DX=1", placed after the other switches in hbflags. With the parameter
    // keys, "-l-foo" moves foo to hbnolibs, and the test expects ldflags to be empty although
    // "-lfoo" comes before it.
    const QString hbp = test::WriteFile(work.filePath(QStringLiteral("s.hbp")),
                                        "-kmo -l -u -main=Start -mt -nulrdd -l-hbdebug -lfoo -l-foo -dX=1 -i-\n");
    struct Case
    {
        bool withParameters;
        QStringList ignored;
        std::vector<std::pair<const char *, const char *>> values;
    };
    const Case cases[] = {
        {true,
         {},
         {{"hbflags", "-kmo -l -u -i- -DX=1"}, {"hbmain", "Start"}, {"hbvm", "Multitarefa"}, {"hbrdd", "Nenhum"},
          {"hbnolibs", "hbdebug foo"}, {"ldflags", ""}}},
        {false, {"-mt", "-nulrdd", "-main=Start", "-l-hbdebug", "-l-foo"}, {{"hbflags", "-kmo -l -u -i- -DX=1"}}},
    };
    for (const Case &c : cases) {
        ImportDefinition definition;
        definition.presetId = QStringLiteral("2");
        // Capturing c by reference makes the lookup follow the case in progress. An empty answer
        // means the definition has no such parameter.
        definition.key = [&](const QString &key) { return c.withParameters ? keys.value(key) : QString(); };
        std::unique_ptr<TProject> project = NewProject();
        const ForeignImportResult r = ImportForeignProject(*project, ForeignFormat::Hbmk2, hbp, definition);
        ASSERT_TRUE(r.Succeeded()) << r.error.toStdString();
        EXPECT_EQ(r.ignored, c.ignored) << c.withParameters;
        EXPECT_EQ(project->Defines(), QString());
        const TCompilerParam *set =
            project->CompilerParamsList().Items(project->CompilerParamsList().IndexOfName("Harbour.xCompiler"));
        ASSERT_NE(set, nullptr);
        for (const auto &[name, value] : c.values)
            EXPECT_EQ(set->GetValue(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    }
}

TEST_F(ForeignImport, Hbmk2LevelsWithoutTheDefinitionAreIgnored)
{
    std::unique_ptr<TProject> project = NewProject();
    // There is no definition here, so the level switches have no values to map to.
    const QString hbp = test::WriteFile(work.filePath(QStringLiteral("w.hbp")), "-w3 -es2 -gc9\n");
    const ForeignImportResult r = ImportForeignProject(*project, ForeignFormat::Hbmk2, hbp);
    // -gc9 is no switch the Harbour compiler takes: the reader leaves it first.
    EXPECT_EQ(r.ignored, QStringList({"-gc9", "-w3", "-es2"}));
    // Nothing was kept in a parameter set, so none was made.
    EXPECT_EQ(project->CompilerParamsList().Count(), 0);
}

TEST_F(ForeignImport, ANewProjectForImportedFiles)
{
    const QString file = work.filePath(QStringLiteral("new/app.Vorn"));
    QDir().mkpath(work.filePath(QStringLiteral("new")));
    // Makes a project file for imports, with compiler preset "2", at a path that does not exist
    // yet.
    ASSERT_TRUE(CreateImportProjectFile(file, QStringLiteral("2")));
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(file));
    EXPECT_EQ(project.Compiler(), QStringLiteral("2"));
    // The output name is the base name of the project file, and the root is the file's folder.
    EXPECT_EQ(project.OutPutName(), QStringLiteral("app"));
    EXPECT_EQ(project.TargetType(), QString());
    EXPECT_EQ(project.Root(), work.filePath(QStringLiteral("new")));
    ASSERT_EQ(project.CompilerParamsList().Count(), 1);
    EXPECT_EQ(project.CompilerParamsList().IndexOfPreset(QStringLiteral("2")), 0);

    // An existing file is never replaced.
    const QByteArray before = test::ReadFile(file);
    QString error;
    // The call refuses an existing file, fills the error text, and leaves the bytes on disk as
    // they were.
    EXPECT_FALSE(CreateImportProjectFile(file, QStringLiteral("3"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("já existe")));
    EXPECT_EQ(test::ReadFile(file), before);
}
