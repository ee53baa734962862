// Whole builds through StartBuild with the shipped toolchains: the real gcc
// for C projects, and for the Harbour chains a stand-in `harbour` (a shell
// script of the fixtures) that writes a C module for a .prg, or reports
// errors in the real compiler's format, so .prg -> .c -> .o -> program and
// the message rows are exercised end to end.
#include "support/files.h"
#include "support/harbour.h"
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/projectbuild.h"
#include "core/messagesink.h"
#include "builder/commandexecution.h"
#include "process/compilestatus.h"
#include "process/messagelistmodel.h"
#include "project/projectlist.h"
#include "support/scriptedprompt.h"
#include "builder/unsaveddocuments.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <map>
#include <thread>

using namespace vorn;
using vorn::test::CopyTree;
using vorn::test::ReadFile;
using vorn::test::WriteFile;
using namespace vorn::test;

namespace {

// Sets a file's modification time `seconds` before now, so tests decide
// what is newer without waiting for the clock.
void SetAge(const QString &path, int seconds, const QDateTime &now = QDateTime::currentDateTime())
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite)) << path.toStdString();
    ASSERT_TRUE(f.setFileTime(now.addSecs(-seconds), QFileDevice::FileModificationTime));
}

// Ages every file of the project: sources and the project file older than
// the outputs, outputs older than now.
void SettleTimes(const QString &root)
{
    // One clock reading for all: outputs of one age are equally new (a
    // generated .c must not come out a millisecond newer than its object).
    const QDateTime now = QDateTime::currentDateTime();
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString ext = QFileInfo(path).suffix();
        const bool output = ext == QLatin1String("o") || path.contains(QLatin1String("/obj/")) ||
                            QFileInfo(path).fileName() == QLatin1String("hello");
        SetAge(path, output ? 100 : 200, now);
    }
}

class Unsaved : public IUnsavedDocuments
{
public:
    std::vector<UnsavedDocument> ModifiedDocuments() const override { return docs; }
    std::vector<UnsavedDocument> docs;
};

// Maps rows that name a temporary copy back to the edited file, as the IDE does.
class CopyMapper : public IMessagePostProcessor
{
public:
    explicit CopyMapper(TProjectBuild &build) : m_build(build) {}
    QString EditorFileOfTemporaryCopy(const QString &file) override { return m_build.EditorFileOfCopy(file); }

private:
    TProjectBuild &m_build;
};

struct BuildResult
{
    bool ok = false;
    QStringList commands; // the command lines the scripts ran
    std::vector<MessageRow> rows;
    bool ran = false;
    QString programOutput;

    std::vector<MessageRow> RowsOf(int kind) const
    {
        std::vector<MessageRow> out;
        for (const MessageRow &r : rows)
            if (r.kind == kind)
                out.push_back(r);
        return out;
    }
    // The commands whose line contains `text`.
    int Ran(const QString &text) const
    {
        int n = 0;
        for (const QString &c : commands)
            n += c.contains(text) ? 1 : 0;
        return n;
    }
};

class BuildRun : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = new QTemporaryDir;
        ASSERT_TRUE(s_home->isValid());
        if (qEnvironmentVariableIsEmpty("VORN_DATA_DIR"))
            qputenv("VORN_DATA_DIR", QByteArray(VORN_SOURCE_DIR "/data"));

        // The stand-in Harbour compiler, first on the PATH of the Harbour presets.
        const QString bin = s_home->path() + "/bin";
        QDir().mkpath(bin);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/builder/harbour-standin.sh"), bin + "/harbour"));
        // Laid out as an installation: a preset without INCLUDE finds the
        // headers beside the compiler.
        QDir().mkpath(s_home->path() + "/include");
        WriteFile(s_home->path() + "/include/hbapi.h", "/* stand-in */\n");
        QFile::setPermissions(bin + "/harbour", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup);
        // The shipped presets, with the stand-in's folder as PATH of both Harbour kinds.
        QByteArray presets = ReadFile(qEnvironmentVariable("VORN_DATA_DIR") + "/scripts/Presets.xIni");
        const QByteArray before = presets;
        for (const char *kind : {"=Harbour 3 (sistema)|PATH=", "=xHarbour 1.2 (sistema)|PATH="})
            presets.replace(QByteArray(kind), QByteArray(QByteArray(kind) + bin.toUtf8()));
        ASSERT_EQ(presets.count(bin.toUtf8()), 2) << "the shipped Harbour presets changed: " << before.toStdString();
        QDir().mkpath(s_home->path() + "/config/vornstudio");
        WriteFile(s_home->path() + "/config/vornstudio/Presets.xIni", presets);
    }
    static void TearDownTestSuite()
    {
        delete s_home;
        s_home = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QFileInfo(dir.path()).canonicalFilePath();
        LoadBuildEnvironment(compilers, prompt, Folders());
    }
    void TearDown() override {}

    // The builds' own folders: the user's presets and caches stay out of the tests.
    static TProgramFolders Folders()
    {
        return TProgramFolders::Under(s_home->path() + "/config", s_home->path() + "/cache");
    }

    // Copies an example into the temporary folder; returns its project file.
    QString CopyExample(const QString &name)
    {
        CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/") + name, root);
        return root + "/hello.Vorn";
    }

    // For the Harbour chains: the project bound to `definition` and `preset`,
    // linked without Harbour's libraries (the stand-in's modules need none).
    QString HarbourProject(const QString &definition, const QString &preset)
    {
        const QString file = CopyExample(QStringLiteral("hello-prg"));
        QByteArray text = ReadFile(file);
        text.replace("<option compiler=\"2\">", QByteArray("<option compiler=\"" + preset.toUtf8() + "\">"));
        text.replace("<compilerparam name=\"Harbour.xCompiler\">\r\n      <option presetsname=\"2\">",
                     QByteArray("<compilerparam name=\"" + definition.toUtf8() + "\">\r\n      <option presetsname=\"" +
                                preset.toUtf8() + "\">\r\n      <option libs=\"-lm\">"));
        EXPECT_TRUE(text.contains("<option libs=\"-lm\">")) << text.toStdString();
        WriteFile(file, text);
        return file;
    }

    BuildResult Build(const QString &projectFile, int mode, bool run, const IUnsavedDocuments *unsaved = nullptr)
    {
        BuildResult result;
        TProjectList projects({&prompt, &messages, &compilers});
        EXPECT_TRUE(OpenProject(projects, projectFile));
        if (!projects.Current())
            return result;
        TProjectBuild build(projects, compilers, Folders());
        build.SetPrompt(&prompt);
        build.SetJobs(jobs);
        build.Processes().SetSink(&messages);
        build.SetUnsavedDocuments(unsaved);
        CopyMapper mapper(build);
        messages.SetPostProcessor(&mapper);
        messages.SetRootFolder(projects.Current()->Root());
        build.startProgram = [&](const QString &program, const QStringList &arguments, const QString &folder) {
            QProcess p;
            p.setWorkingDirectory(folder);
            p.start(program, arguments);
            EXPECT_TRUE(p.waitForFinished(60000));
            result.ran = true;
            result.programOutput = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
            return true;
        };
        result.ok = StartBuild(build, mode, run, true);
        messages.SetPostProcessor(nullptr);
        for (const QString &line : messages.LogLines())
            if (line.startsWith(QLatin1String("Executando: ")))
                result.commands << line.mid(12);
        result.rows = messages.AllRows();
        return result;
    }

    static std::string Describe(const BuildResult &r)
    {
        QString text = QStringLiteral("commands:\n") + r.commands.join(u'\n') + QStringLiteral("\nrows:\n");
        for (const MessageRow &row : r.rows)
            text += QStringLiteral("%1 %2(%3) %4\n").arg(row.kind).arg(row.file).arg(row.line).arg(row.text);
        return text.toStdString();
    }

    QString Resolved(const QString &file) const { return QDir::cleanPath(QDir(root).absoluteFilePath(file)); }

    static QTemporaryDir *s_home;
    QTemporaryDir dir;
    QString root;
    TMessageListModel messages;
    ScriptedPrompt prompt;
    // The compiler definitions of this test's builds.
    TCompilerList compilers;
    // Files compiled at once (0: one per processor).
    int jobs = 0;
};

QTemporaryDir *BuildRun::s_home = nullptr;

} // namespace

TEST_F(BuildRun, CBuildRunsThenRebuildsOnlyWhatChanged)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));

    const BuildResult first = Build(project, 0, true);
    ASSERT_TRUE(first.ok) << Describe(first);
    EXPECT_EQ(first.Ran(QStringLiteral("/src/hello.c\"")), 1) << Describe(first);
    EXPECT_EQ(first.Ran(QStringLiteral("/src/greeting.c\"")), 1) << Describe(first);
    EXPECT_EQ(first.commands.size(), 3) << Describe(first);
    EXPECT_TRUE(first.ran);
    EXPECT_EQ(first.programOutput, QStringLiteral("Hello from Vorn Studio"));
    EXPECT_TRUE(QFileInfo::exists(root + "/obj/src/hello.o"));
    EXPECT_TRUE(QFileInfo::exists(root + "/obj/src/greeting.o"));

    SettleTimes(root);
    const BuildResult again = Build(project, 0, true);
    ASSERT_TRUE(again.ok) << Describe(again);
    EXPECT_TRUE(again.commands.isEmpty()) << Describe(again);
    EXPECT_TRUE(again.ran) << "an up-to-date program still runs";

    // One source newer than its object: it alone is compiled, then the program is linked.
    SetAge(root + "/src/greeting.c", 10);
    const BuildResult touched = Build(project, 0, false);
    ASSERT_TRUE(touched.ok) << Describe(touched);
    ASSERT_EQ(touched.commands.size(), 2) << Describe(touched);
    EXPECT_TRUE(touched.commands[0].contains(QStringLiteral("/src/greeting.c\""))) << Describe(touched);
    // Linked under a temporary name that replaces the program afterwards.
    EXPECT_TRUE(touched.commands[1].contains(QStringLiteral(" -o \"") + root + "/hello.vorn-link\"")) << Describe(touched);
    EXPECT_FALSE(QFileInfo::exists(root + "/hello.vorn-link"));
    EXPECT_FALSE(touched.ran);

    // Saving the project file makes every file compile again.
    SettleTimes(root);
    SetAge(project, 10);
    const BuildResult saved = Build(project, 0, false);
    ASSERT_TRUE(saved.ok) << Describe(saved);
    EXPECT_EQ(saved.commands.size(), 3) << Describe(saved);
}

TEST_F(BuildRun, CSyntaxErrorIsOneRowAndNoProgram)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    ASSERT_TRUE(Build(project, 0, false).ok);
    SettleTimes(root);

    // Line 7 of greeting.c.
    QByteArray text = ReadFile(root + "/src/greeting.c");
    text.replace("    static char text[256];", "    static char text[256] = ;");
    WriteFile(root + "/src/greeting.c", text);
    const BuildResult r = Build(project, 0, true);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.ran);
    const auto errors = r.RowsOf(mkError);
    ASSERT_EQ(errors.size(), 1u) << Describe(r);
    EXPECT_EQ(Resolved(errors[0].file), root + "/src/greeting.c") << Describe(r);
    EXPECT_EQ(errors[0].line, 7) << Describe(r);
    // The failed compile stops the build before the link.
    EXPECT_EQ(r.commands.size(), 1) << Describe(r);
}

TEST_F(BuildRun, UnsavedTextIsBuiltFromATemporaryCopy)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    ASSERT_TRUE(Build(project, 0, false).ok);
    SettleTimes(root);
    const QString greeting = root + "/src/greeting.c";
    const QByteArray onDisk = ReadFile(greeting);

    Unsaved editor;
    // An error in the edited text: the row names the edited file, not its copy.
    QString broken = QString::fromUtf8(onDisk);
    broken.replace(QStringLiteral("    static char text[256];"), QStringLiteral("    static char text[256] = ;"));
    editor.docs = {{greeting, broken}};
    const BuildResult failed = Build(project, 0, true, &editor);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.ran);
    ASSERT_EQ(failed.RowsOf(mkError).size(), 1u) << Describe(failed);
    EXPECT_EQ(Resolved(failed.RowsOf(mkError)[0].file), greeting) << Describe(failed);
    EXPECT_EQ(failed.RowsOf(mkError)[0].line, 7);
    EXPECT_EQ(failed.Ran(QStringLiteral("/src/greeting.000\"")), 1) << Describe(failed);

    // Good edited text: the program has it, the file on disk keeps its own.
    QString edited = QString::fromUtf8(onDisk);
    edited.replace(QStringLiteral("Hello from %s"), QStringLiteral("Edited hello to %s"));
    editor.docs = {{greeting, edited}};
    const BuildResult r = Build(project, 0, true, &editor);
    ASSERT_TRUE(r.ok) << Describe(r);
    EXPECT_EQ(r.programOutput, QStringLiteral("Edited hello to Vorn Studio"));
    EXPECT_EQ(ReadFile(greeting), onDisk);
    EXPECT_EQ(QDir(root + "/src").entryList({QStringLiteral("*.0*")}, QDir::Files), QStringList()) << "copies left";
}

TEST_F(BuildRun, FullBuildRecordsTheBatchAndAFailedOneKeepsIt)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    const BuildResult r = Build(project, 1, false);
    ASSERT_TRUE(r.ok) << Describe(r);
    const QString batchFile = root + "/Build_hello.bat";
    const QByteArray batch = ReadFile(batchFile);
    const QStringList lines = QString::fromUtf8(batch).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 8) << batch.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("@ECHO OFF"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("REM Gerado pela Vorn Studio v0.70 as "))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QStringLiteral("REM Compilador .: GCC (sistema)"));
    EXPECT_EQ(lines[3], QStringLiteral("REM Destino ....: ") + root + "/hello");
    EXPECT_EQ(lines[4], QStringLiteral("REM Perfil .....: Batch file (Relative Paths)"));
    // Each command, with the project's root made relative, after its numbered step.
    const auto commandAfterStep = [&](const QString &step, const QString &part, const QString &end) {
        const qsizetype at = lines.indexOf(step);
        ASSERT_GT(at, 0) << step.toStdString() << "\n" << batch.toStdString();
        ASSERT_LT(at + 1, lines.size());
        EXPECT_TRUE(lines[at + 1].startsWith(u' ') && lines[at + 1].contains(part) && lines[at + 1].endsWith(end))
            << lines[at + 1].toStdString();
        EXPECT_FALSE(lines[at + 1].contains(root)) << lines[at + 1].toStdString();
    };
    commandAfterStep(QStringLiteral("ECHO * (1/3) Compilando hello.c"), QStringLiteral("gcc -c "),
                     QStringLiteral(" ./src/hello.c -o ./obj/src/hello.o"));
    commandAfterStep(QStringLiteral("ECHO * (2/3) Compilando greeting.c"), QStringLiteral("gcc -c "),
                     QStringLiteral(" ./src/greeting.c -o ./obj/src/greeting.o"));
    commandAfterStep(QStringLiteral("ECHO * (3/3) Linkando hello"), QStringLiteral("gcc -o ./hello "),
                     QStringLiteral(" ./obj/src/hello.o ./obj/src/greeting.o -g"));
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral(":FIM"), QStringLiteral(" ECHO Fim do script de compilacao!"), QString()}));
    EXPECT_TRUE(QFileInfo::exists(root + "/Build_hello.sh"));

    // The batch of a failed full build would not build the program: the good one stays.
    QByteArray text = ReadFile(root + "/src/hello.c");
    text.replace("return 0;", "return 0");
    WriteFile(root + "/src/hello.c", text);
    const BuildResult failed = Build(project, 1, false);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(ReadFile(batchFile), batch);
}

// The Harbour chains with the stand-in compiler: per kind, the shipped
// definition and script with its shipped preset (only the PATH points to
// the stand-in).
struct HarbourCase
{
    const char *definition;
    const char *preset;
    const char *include; // none: the preset is blank, the folder beside the compiler
    const char *versionDefine;
};

class HarbourChain : public BuildRun, public ::testing::WithParamInterface<HarbourCase>
{
};

TEST_P(HarbourChain, PrgToCToObjectToProgram)
{
    const HarbourCase c = GetParam();
    const QString project = HarbourProject(QString::fromLatin1(c.definition), QString::fromLatin1(c.preset));
    const QString main = root + "/src/hello.prg";
    WriteFile(main, "PROCEDURE Main()\n   ? \"Hello from the stand-in\"\n   RETURN\n");

    const BuildResult r = Build(project, 1, true);
    ASSERT_TRUE(r.ok) << Describe(r);
    EXPECT_TRUE(r.ran);
    EXPECT_EQ(r.programOutput, QStringLiteral("Hello from the stand-in"));
    // Every .prg became a .c in the intermediate folder and that .c an object.
    for (const char *name : {"hello", "greeting"}) {
        EXPECT_TRUE(QFileInfo::exists(root + "/obj/src/" + name + ".c")) << name;
        EXPECT_TRUE(QFileInfo::exists(root + "/obj/src/" + name + ".o")) << name;
    }
    // The Harbour command as the stand-in saw it: options, include folders,
    // the version defines of the preset's compiler and the output folder.
    const QString generated = QString::fromUtf8(ReadFile(root + "/obj/src/hello.c"));
    const QString include = c.include ? QString::fromLatin1(c.include) : s_home->path() + "/include";
    for (const QString &option : QStringList{QStringLiteral(" -n -q0 -w2 -es2 -gc0 "), QStringLiteral(" -I") + include + u' ',
          QStringLiteral(" -I") + root + "/src ", QStringLiteral(" -D") + c.versionDefine + u' ',
          QStringLiteral(" -o") + root + "/obj/src/ "})
        EXPECT_TRUE(generated.contains(option)) << option.toStdString() << " not in: " << generated.toStdString();
    // Harbour libraries of the project's parameter, not the default list.
    ASSERT_EQ(r.Ran(QStringLiteral(" -o \"") + root + "/hello.vorn-link\""), 1) << Describe(r);
    EXPECT_TRUE(r.commands.last().endsWith(QStringLiteral(" -lm"))) << r.commands.last().toStdString();

    // The recorded batch stops when the Harbour compiler, named by its full path, fails.
    const QStringList lines = QString::fromUtf8(ReadFile(root + "/Build_hello.bat")).split(QStringLiteral("\r\n"));
    int checked = 0;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].startsWith(u' ' + s_home->path() + "/bin/harbour ./src/")) {
            EXPECT_EQ(lines[i + 1], QStringLiteral(" IF ERRORLEVEL 1 GOTO FIM"));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2) << lines.join(u'\n').toStdString();

    // Up to date: nothing runs.
    SettleTimes(root);
    const BuildResult again = Build(project, 0, false);
    EXPECT_TRUE(again.commands.isEmpty()) << Describe(again);
}

TEST_P(HarbourChain, CompilerMessagesBecomeRows)
{
    const HarbourCase c = GetParam();
    const QString project = HarbourProject(QString::fromLatin1(c.definition), QString::fromLatin1(c.preset));
    const QString main = root + "/src/hello.prg";
    const QString greeting = root + "/src/greeting.prg";
    WriteFile(main, "PROCEDURE Main()\n   ? \"Hi\"\n   X := ?? 1\n   RETURN\n");

    // A warning keeps the build going; the row names the file and line.
    const BuildResult warned = Build(project, 0, false);
    ASSERT_TRUE(warned.ok) << Describe(warned);
    const auto warnings = warned.RowsOf(mkWarning);
    ASSERT_EQ(warnings.size(), 1u) << Describe(warned);
    EXPECT_EQ(Resolved(warnings[0].file), main);
    EXPECT_EQ(warnings[0].line, 3);
    EXPECT_TRUE(warnings[0].text.contains(QStringLiteral("W0001"))) << warnings[0].text.toStdString();

    // Errors, in a saved file and in the unsaved text of an editor: one row
    // each, naming the file the user edits; the build fails before the link.
    // One file at a time, the first failing file stops the pass.
    jobs = 1;
    SettleTimes(root);
    WriteFile(greeting, "FUNCTION Greeting( cName )\n   RETURN !! cName\n");
    Unsaved editor;
    editor.docs = {{main, QStringLiteral("PROCEDURE Main()\n   ? \"Hi\"\n\n   !!\n   RETURN\n")}};
    const BuildResult failed = Build(project, 0, true, &editor);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.ran);
    const auto errors = failed.RowsOf(mkError);
    ASSERT_EQ(errors.size(), 1u) << "the first failing file stops the pass\n" << Describe(failed);
    EXPECT_EQ(Resolved(errors[0].file), main) << Describe(failed);
    EXPECT_EQ(errors[0].line, 4);
    EXPECT_EQ(errors[0].text.trimmed(), QStringLiteral("E0030 Syntax error \"syntax error at '!'\""));
    EXPECT_EQ(QDir(root + "/src").entryList({QStringLiteral("*.0*")}, QDir::Files), QStringList()) << "copies left";
    EXPECT_EQ(failed.Ran(QStringLiteral(" -o \"") + root + "/hello.vorn-link\""), 0) << Describe(failed);

    // Without the editor's text the saved file with its own error is next.
    const BuildResult saved = Build(project, 0, false);
    EXPECT_FALSE(saved.ok);
    ASSERT_EQ(saved.RowsOf(mkError).size(), 1u) << Describe(saved);
    EXPECT_EQ(Resolved(saved.RowsOf(mkError)[0].file), greeting) << Describe(saved);
    EXPECT_EQ(saved.RowsOf(mkError)[0].line, 2);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HarbourChain,
                         ::testing::Values(HarbourCase{"Harbour.xCompiler", "2", nullptr, "HB_300"},
                                           HarbourCase{"xHarbour.xCompiler", "3", "/usr/include/xharbour", "xHB_123"}),
                         [](const auto &info) { return std::string(info.index == 0 ? "Harbour" : "xHarbour"); });

namespace {

// What a project with odd values must do: build, or fail with a message and
// leave every file as it was.
struct OddProjectCase
{
    const char *what;
    // Replacements in the example's project file ("from", "to").
    std::vector<std::pair<const char *, const char *>> edits;
    // Files written beside the example's (relative name, content).
    std::vector<std::pair<const char *, const char *>> files;
    bool builds;
    const char *message; // part of the error row when it does not build
};

class OddProjects : public BuildRun, public ::testing::WithParamInterface<OddProjectCase>
{
};

const char kUtilA[] = "int util_a(void) { return 1; }\n";
const char kUtilB[] = "int util_b(void) { return 2; }\n";

} // namespace

TEST_P(OddProjects, BuildOrRefuseWithoutTouchingFiles)
{
    const OddProjectCase c = GetParam();
    const QString project = CopyExample(QStringLiteral("hello-c"));
    QByteArray text = ReadFile(project);
    for (const auto &[from, to] : c.edits) {
        ASSERT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
    }
    WriteFile(project, text);
    for (const auto &[name, content] : c.files) {
        QDir().mkpath(QFileInfo(root + u'/' + QString::fromUtf8(name)).absolutePath());
        WriteFile(root + u'/' + QString::fromUtf8(name), content);
    }
    // Everything there before the build, with its bytes.
    std::map<QString, QByteArray> before;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        before[path] = ReadFile(path);
    }

    const BuildResult r = Build(project, 1, false);
    EXPECT_EQ(r.ok, c.builds) << c.what << "\n" << Describe(r);
    for (const auto &[path, bytes] : before)
        EXPECT_EQ(ReadFile(path), bytes) << c.what << ": " << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + "/injected")) << c.what << "\n" << Describe(r);
    EXPECT_FALSE(QFileInfo::exists(root + "/hello.vorn-link")) << c.what;
    if (c.builds) {
        EXPECT_TRUE(QFileInfo::exists(root + "/hello")) << c.what;
        // The recorded script builds the same program, names and all.
        QFile::remove(root + "/hello");
        QProcess sh;
        sh.setWorkingDirectory(root);
        sh.start(QStringLiteral("/bin/sh"), {root + "/Build_hello.sh"});
        ASSERT_TRUE(sh.waitForFinished(60000));
        EXPECT_EQ(sh.exitCode(), 0) << c.what << "\n" << sh.readAll().toStdString();
        EXPECT_TRUE(QFileInfo::exists(root + "/hello")) << c.what;
        EXPECT_FALSE(QFileInfo::exists(root + "/injected")) << c.what;
    } else {
        const auto errors = r.RowsOf(mkError);
        ASSERT_FALSE(errors.empty()) << c.what;
        EXPECT_TRUE(errors.front().text.contains(QString::fromUtf8(c.message))) << c.what << "\n" << Describe(r);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddProjects,
    ::testing::Values(
        OddProjectCase{"output named as the project file",
                       {{"<option outputname=\"hello\">", "<option outputname=\"hello.Vorn\">"}}, {}, false,
                       "é o próprio arquivo do projeto"},
        OddProjectCase{"output named as a source",
                       {{"<option outputname=\"hello\">", "<option outputname=\"src/hello.c\">"}}, {}, false,
                       "é um dos arquivos do projeto"},
        OddProjectCase{"a name with a line break",
                       {{"<unit filename=\"src/greeting.h\"", "<unit filename=\"src/a\nb.c\""}},
                       {{"src/a\nb.c", kUtilA}}, false, "quebra de linha"},
        OddProjectCase{"sources of one name in two folders",
                       {{"<unit filename=\"src/greeting.h\"", "<unit filename=\"src/a/util.c\">\n<unit filename=\"src/b/util.c\""}},
                       {{"src/a/util.c", kUtilA}, {"src/b/util.c", kUtilB}}, true, ""},
        OddProjectCase{"names and defines with quotes, blanks and shell words",
                       {{"<unit filename=\"src/greeting.h\"",
                         "<unit filename=\"src/it's \"\"a\"\" $(touch injected) `touch injected`;x.c\""},
                        {"<option defines=\"\">", "<option defines=\"NOTE=\"\"a b\"\";X=$(touch injected)\">"}},
                       {{"src/it's \"a\" $(touch injected) `touch injected`;x.c", kUtilA}}, true, ""}));

TEST_F(BuildRun, AFailedLinkKeepsTheOldProgram)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    ASSERT_TRUE(Build(project, 0, false).ok);
    const QByteArray program = ReadFile(root + "/hello");
    ASSERT_FALSE(program.isEmpty());

    QByteArray text = ReadFile(project);
    text.replace("<option presetsname=\"1\">", "<option presetsname=\"1\">\r\n      <option libs=\"-lno-such-library\">");
    WriteFile(project, text);
    const BuildResult r = Build(project, 1, false);
    EXPECT_FALSE(r.ok) << Describe(r);
    EXPECT_EQ(ReadFile(root + "/hello"), program);
    EXPECT_FALSE(QFileInfo::exists(root + "/hello.vorn-link"));
}

TEST_F(BuildRun, ASecondBuildOfTheProjectIsRefused)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    QDir().mkpath(root + "/obj");
    // Another build holds the project (a lock of a process that still runs).
    QLockFile other(root + "/obj/hello.vorn-lock");
    ASSERT_TRUE(other.tryLock(0));
    const BuildResult refused = Build(project, 0, false);
    EXPECT_FALSE(refused.ok);
    ASSERT_FALSE(refused.RowsOf(mkError).empty()) << Describe(refused);
    EXPECT_TRUE(refused.RowsOf(mkError).front().text.contains(QStringLiteral("já está sendo compilado")));
    EXPECT_TRUE(refused.commands.isEmpty()) << Describe(refused);
    other.unlock();

    // A lock left by a process that is gone is taken over.
    WriteFile(root + "/obj/hello.vorn-lock",
              "999999999\n" + QCoreApplication::applicationName().toUtf8() + "\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_TRUE(Build(project, 0, false).ok);
}

// ---------------------------------------------------------------------------
// With a real Harbour: the one VORN_HARBOUR_PREFIX names (tools/setup-harbour
// builds one), else the one on PATH.

namespace {


class RealHarbour : public BuildRun
{
protected:
    void SetUp() override
    {
        bin = vorn::test::RealHarbourBin();
        if (bin.isEmpty())
            GTEST_SKIP() << "skipped: no Harbour compiler";
        // The shipped presets as they are: blank INCLUDE and LIB, the
        // compiler found on PATH.
        presets = s_home->path() + "/config/vornstudio/Presets.xIni";
        standIn = ReadFile(presets);
        QFile::remove(presets);
        path = qgetenv("PATH");
        qputenv("PATH", (bin + u':').toUtf8() + path);
        BuildRun::SetUp();
    }
    void TearDown() override
    {
        if (bin.isEmpty())
            return;
        WriteFile(presets, standIn);
        qputenv("PATH", path);
        BuildRun::TearDown();
    }
    QString Source(const QString &name) const { return root + "/src/" + name; }

    QString bin, presets;
    QByteArray standIn, path;
};

} // namespace

TEST_F(RealHarbour, TheExampleBuildsAndRuns)
{
    const BuildResult result = Build(CopyExample(QStringLiteral("hello-prg")), 1, true);
    ASSERT_TRUE(result.ok) << Describe(result);
    EXPECT_TRUE(result.RowsOf(mkError).empty()) << Describe(result);
    EXPECT_TRUE(result.ran);
    EXPECT_TRUE(result.programOutput.contains(QStringLiteral("Hello from Vorn Studio"))) << result.programOutput.toStdString();
    // The libraries linked are those of the installation found.
    EXPECT_EQ(result.Ran(QStringLiteral("-lhbvm")), 1) << Describe(result);
}

TEST_F(RealHarbour, ASyntaxErrorIsARowWithItsFileAndLine)
{
    const QString project = CopyExample(QStringLiteral("hello-prg"));
    QByteArray text = ReadFile(Source(QStringLiteral("greeting.prg")));
    const int line = int(text.count('\n')) + 1;
    WriteFile(Source(QStringLiteral("greeting.prg")), text + "FUNCTION Broken()\n   LOCAL x := \nRETURN NIL\n");
    const BuildResult result = Build(project, 1, false);
    EXPECT_FALSE(result.ok);
    const auto errors = result.RowsOf(mkError);
    ASSERT_FALSE(errors.empty()) << Describe(result);
    EXPECT_EQ(Resolved(errors[0].file), Source(QStringLiteral("greeting.prg"))) << Describe(result);
    EXPECT_EQ(errors[0].line, line + 1) << Describe(result);
    EXPECT_TRUE(errors[0].text.contains(QStringLiteral("E0020"))) << Describe(result);
}

TEST_F(RealHarbour, AMissingFunctionIsTheLinkersRowNamingIt)
{
    const QString project = CopyExample(QStringLiteral("hello-prg"));
    const QByteArray text = ReadFile(Source(QStringLiteral("greeting.prg")));
    WriteFile(Source(QStringLiteral("greeting.prg")), text + "FUNCTION CallsNothing()\n   RETURN NoSuchFunction( 1 )\n");
    const BuildResult result = Build(project, 1, false);
    EXPECT_FALSE(result.ok);
    bool named = false;
    for (const MessageRow &row : result.RowsOf(mkError))
        named = named || row.text.contains(QStringLiteral("NOSUCHFUNCTION"));
    EXPECT_TRUE(named) << Describe(result);
}

// Harbour under -es2 (the default "warnings stop the build") with a warning
// prints "No code generated." and exits 1: the build fails with an error row,
// counts it, links nothing, runs nothing, and the next build compiles again.
TEST_F(RealHarbour, AWarningThatStopsTheCompilerFailsTheBuild)
{
    const QString project = CopyExample(QStringLiteral("hello-prg"));
    ASSERT_TRUE(Build(project, 1, false).ok);
    SettleTimes(root);
    QByteArray main = ReadFile(Source(QStringLiteral("hello.prg")));
    main.replace("   IF Empty( cName )", "   LOCAL nUnused\n   IF Empty( cName )");
    WriteFile(Source(QStringLiteral("hello.prg")), main);
    const QByteArray program = ReadFile(root + "/hello");
    for (int pass = 0; pass < 2; ++pass) {
        messages.ClearMessages();
        const BuildResult result = Build(project, 0, true);
        EXPECT_FALSE(result.ok) << Describe(result);
        EXPECT_FALSE(result.ran);
        const auto errors = result.RowsOf(mkError);
        ASSERT_EQ(errors.size(), 1u) << Describe(result);
        EXPECT_TRUE(errors[0].text.contains(QStringLiteral("No code generated"))) << Describe(result);
        EXPECT_EQ(messages.ErrorCount(), 1);
        EXPECT_EQ(result.RowsOf(mkWarning).size(), 1u) << Describe(result);
        EXPECT_EQ(ReadFile(root + "/hello"), program) << "nothing linked";
    }
}

TEST_F(RealHarbour, TheCompilersDefinesReachTheProgram)
{
    // The preset's version defines (-DHB, -DHB_300, ...) and the generated
    // xCOMPILES.CH are seen by the real compiler.
    const QString project = CopyExample(QStringLiteral("hello-prg"));
    QByteArray vorn = ReadFile(project);
    vorn.replace("<option makeincfile=\"\">", "<option makeincfile=\"S\">");
    WriteFile(project, vorn);
    QByteArray main = ReadFile(Source(QStringLiteral("hello.prg")));
    main.replace("PROCEDURE Main( cName )", "#include \"xCOMPILES.CH\"\n\nPROCEDURE Main( cName )\n"
                                     "#ifdef HB_300\n   OutStd( \"defines:\" + VORN_PRESET + hb_eol() )\n#endif");
    ASSERT_TRUE(main.contains("defines:")) << main.toStdString();
    WriteFile(Source(QStringLiteral("hello.prg")), main);
    const BuildResult result = Build(project, 1, true);
    ASSERT_TRUE(result.ok) << Describe(result);
    EXPECT_TRUE(result.programOutput.contains(QStringLiteral("defines:HB build 3.0.0"))) << result.programOutput.toStdString();
}

TEST_F(RealHarbour, TheHbmk2ToolchainBuildsTheExampleToo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("hbmk2")).isEmpty())
        GTEST_SKIP() << "skipped: no hbmk2";
    const QString project = CopyExample(QStringLiteral("hello-prg"));
    QByteArray text = ReadFile(project);
    text.replace("<option compiler=\"2\">", "<option compiler=\"4\">");
    text.replace("<compilerparam name=\"Harbour.xCompiler\">\r\n      <option presetsname=\"2\">",
                 "<compilerparam name=\"HarbourHbmk2.xCompiler\">\r\n      <option presetsname=\"4\">");
    ASSERT_TRUE(text.contains("HarbourHbmk2")) << text.toStdString();
    WriteFile(project, text);
    const BuildResult result = Build(project, 1, true);
    ASSERT_TRUE(result.ok) << Describe(result);
    EXPECT_EQ(result.Ran(QStringLiteral(" -hbcmp ")), 2) << Describe(result);
    EXPECT_TRUE(result.programOutput.contains(QStringLiteral("Hello from Vorn Studio"))) << result.programOutput.toStdString();

    // hbmk2's own messages and the compiler's through it become rows.
    const QByteArray greeting = ReadFile(Source(QStringLiteral("greeting.prg")));
    WriteFile(Source(QStringLiteral("greeting.prg")), greeting + "FUNCTION CallsNothing()\n   RETURN NoSuchFunction( 1 )\n");
    const BuildResult broken = Build(project, 1, false);
    EXPECT_FALSE(broken.ok);
    QStringList errors;
    for (const MessageRow &row : broken.RowsOf(mkError))
        errors << row.text;
    EXPECT_TRUE(errors.join(u'\n').contains(QStringLiteral("NOSUCHFUNCTION"))) << Describe(broken);
}

// Two build contexts of two projects build at once on two threads: each has
// its own machine, children, messages, counts and recording.
TEST_F(BuildRun, TwoContextsBuildAtOnceOnTwoThreads)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    struct Side
    {
        QString root;
        TProjectList projects;
        MessageList messages;
        std::unique_ptr<TProjectBuild> build;
        bool ok = false;
    };
    Side sides[2];
    for (int i = 0; i < 2; ++i) {
        sides[i].root = root + QStringLiteral("/p%1").arg(i);
        CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), sides[i].root);
        sides[i].projects.SetContext({&prompt, &sides[i].messages, &compilers});
        ASSERT_TRUE(OpenProject(sides[i].projects, sides[i].root + "/hello.Vorn"));
        sides[i].build = std::make_unique<TProjectBuild>(sides[i].projects, compilers, Folders());
        sides[i].build->Processes().SetSink(&sides[i].messages);
    }
    // The second one is broken: its error is its own.
    QByteArray broken = ReadFile(sides[1].root + "/src/greeting.c");
    WriteFile(sides[1].root + "/src/greeting.c", broken + "\nint broken( {\n");

    std::thread first([&] { sides[0].ok = StartBuild(*sides[0].build, 1, false, true); });
    std::thread second([&] { sides[1].ok = StartBuild(*sides[1].build, 1, false, true); });
    first.join();
    second.join();

    EXPECT_TRUE(sides[0].ok);
    EXPECT_FALSE(sides[1].ok);
    EXPECT_EQ(sides[0].messages.ErrorCount(), 0);
    EXPECT_GE(sides[1].messages.ErrorCount(), 1);
    EXPECT_TRUE(QFileInfo(sides[0].root + "/hello").isExecutable());
    EXPECT_FALSE(QFileInfo::exists(sides[1].root + "/hello"));
    // Each one's log names only its own files; each full build records its own batch.
    for (int i = 0; i < 2; ++i) {
        const QString other = sides[1 - i].root + u'/';
        for (const QString &line : sides[i].messages.LogLines())
            EXPECT_FALSE(line.contains(other)) << i << ": " << line.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(sides[0].root + "/Build_hello.sh"));
    EXPECT_FALSE(QFileInfo::exists(sides[1].root + "/Build_hello.sh"));
    for (const MessageRow &row : sides[1].messages.Rows()) {
        if (row.kind == mkError) {
            EXPECT_FALSE(row.file.contains(QStringLiteral("/p0/"))) << row.file.toStdString();
        }
    }
}

namespace {

// Everything of the project is made older, so a file written now is newer
// than what the last build wrote whatever the clock's resolution.
void AgeOutputs(const QString &root)
{
    // One time for all: no file may come out newer than another.
    const QDateTime past = QDateTime::currentDateTime().addSecs(-30);
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(past, QFileDevice::FileModificationTime);
    }
}

void TouchLater(const QString &root, const QString &file, const QByteArray &bytes)
{
    AgeOutputs(root);
    WriteFile(file, bytes);
}

} // namespace

// A header changed through a second header rebuilds the file that includes
// it, and only that one; a build after it compiles nothing.
TEST_F(BuildRun, AChangedHeaderRebuildsWhatIncludesIt)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    WriteFile(root + "/src/value.h", "#define VALUE 1\n");
    WriteFile(root + "/src/chain.h", "#include \"value.h\"\n#include <stdio.h>\n");
    WriteFile(root + "/src/hello.c", "#include \"chain.h\"\nint main(void) { printf(\"%d\\n\", VALUE); return 0; }\n");
    const BuildResult first = Build(project, 1, true);
    ASSERT_TRUE(first.ok) << Describe(first);
    EXPECT_EQ(first.programOutput, QStringLiteral("1"));

    TouchLater(root, root + "/src/value.h", "#define VALUE 2\n");
    const BuildResult second = Build(project, 0, true);
    ASSERT_TRUE(second.ok) << Describe(second);
    EXPECT_EQ(second.Ran(QStringLiteral("/src/hello.c")), 1) << Describe(second);
    EXPECT_EQ(second.Ran(QStringLiteral("/src/greeting.c")), 0) << Describe(second);
    EXPECT_EQ(second.programOutput, QStringLiteral("2"));

    const BuildResult third = Build(project, 0, false);
    ASSERT_TRUE(third.ok) << Describe(third);
    EXPECT_TRUE(third.commands.isEmpty()) << Describe(third);
}

// The same for an xBase header: a .ch a .prg includes.
TEST_P(HarbourChain, AChangedChRebuildsThePrgThatIncludesIt)
{
    const HarbourCase c = GetParam();
    const QString project = HarbourProject(QString::fromLatin1(c.definition), QString::fromLatin1(c.preset));
    WriteFile(root + "/src/defs.ch", "#define GREETING \"one\"\n");
    WriteFile(root + "/src/hello.prg", "#include \"defs.ch\"\nPROCEDURE Main()\n   ? \"Hello\"\n   RETURN\n");
    const BuildResult first = Build(project, 1, false);
    ASSERT_TRUE(first.ok) << Describe(first);

    TouchLater(root, root + "/src/defs.ch", "#define GREETING \"two\"\n");
    const BuildResult second = Build(project, 0, false);
    ASSERT_TRUE(second.ok) << Describe(second);
    EXPECT_EQ(second.Ran(QStringLiteral("/src/hello.prg")), 1) << Describe(second);
    EXPECT_EQ(second.Ran(QStringLiteral("/src/greeting.prg")), 0) << Describe(second);

    const BuildResult third = Build(project, 0, false);
    ASSERT_TRUE(third.ok) << Describe(third);
    EXPECT_TRUE(third.commands.isEmpty()) << Describe(third);
}

namespace {

// A C project of 40 files compiled through a launcher in front of gcc (as
// `ccache gcc` would be): the launcher notes every compile it starts, how
// many run at that moment, and writes a first and a last line around the
// compiler's own, so the tests see each file built once, builds overlapping
// and the lines of one compile staying together.
class ParallelBuild : public BuildRun
{
protected:
    static constexpr int kFiles = 40;

    void SetUp() override
    {
        BuildRun::SetUp();
        notes = root + "/notes";
        QDir().mkpath(notes + "/running");
        // The launcher, first on PATH.
        const QString bin = root + "/bin";
        QDir().mkpath(bin);
        WriteFile(bin + "/vorn-launch",
                  "#!/bin/sh\n"
                  "src=\"\"\n"
                  "for a; do case \"$a\" in *.c) src=\"$a\";; esac; done\n"
                  "[ -z \"$src\" ] && exec \"$@\"\n"
                  "name=$(basename \"$src\")\n"
                  "echo \"begin $name\"\n"
                  "echo \"$name\" >> \"$VORN_TEST_NOTES/compiled.txt\"\n"
                  "echo $$ > \"$VORN_TEST_NOTES/running/$$\"\n"
                  "ls \"$VORN_TEST_NOTES/running\" | wc -l >> \"$VORN_TEST_NOTES/concurrency.txt\"\n"
                  "out=\"\"; prev=\"\"\n"
                  "for a; do [ \"$prev\" = -o ] && out=\"$a\"; prev=\"$a\"; done\n"
                  // A compiler killed while it writes: half an object, and a
                  // process of its own that would write later.
                  "if [ \"$VORN_TEST_HANG\" = partial ]; then\n"
                  "  printf half > \"$out\"\n"
                  "  (sleep 2; echo \"$name\" >> \"$VORN_TEST_NOTES/late.txt\") &\n"
                  "fi\n"
                  "[ -n \"$VORN_TEST_HANG\" ] && exec sleep 60\n"
                  "sleep 0.1\n"
                  "\"$@\" 2>&1; rc=$?\n"
                  "rm -f \"$VORN_TEST_NOTES/running/$$\"\n"
                  "echo \"end $name\"\n"
                  "exit $rc\n");
        QFile::setPermissions(bin + "/vorn-launch", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        savedPath = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ':' + savedPath);
        qputenv("VORN_TEST_NOTES", notes.toUtf8());
        // The shipped scripts, with the launcher in front of the GCC toolchain's compiler.
        savedData = qgetenv("VORN_DATA_DIR");
        QDir().mkpath(root + "/data/scripts");
        CopyTree(QString::fromUtf8(savedData) + "/scripts", root + "/data/scripts");
        QByteArray definition = ReadFile(root + "/data/scripts/GCC.xCompiler");
        ASSERT_TRUE(definition.contains("compiler=\"gcc\""));
        definition.replace("compiler=\"gcc\"", "compiler=\"vorn-launch gcc\"");
        WriteFile(root + "/data/scripts/GCC.xCompiler", definition);
        qputenv("VORN_DATA_DIR", (root + "/data").toUtf8());
        LoadBuildEnvironment(compilers, prompt, Folders());

        // main.c and f01.c ... f39.c; the program prints the sum of what they return.
        const QString project = CopyExample(QStringLiteral("hello-c"));
        MakeManyFilesProject(root, project, kFiles);
        projectFile = project;
    }

    void TearDown() override
    {
        qputenv("PATH", savedPath);
        qputenv("VORN_DATA_DIR", savedData);
        qunsetenv("VORN_TEST_HANG");
        BuildRun::TearDown();
    }

    // The files the launcher compiled, in the order they started.
    QStringList Compiled() const
    {
        return QString::fromUtf8(ReadFile(notes + "/compiled.txt")).split(u'\n', Qt::SkipEmptyParts);
    }
    int MostAtOnce() const
    {
        int most = 0;
        for (const QString &n : QString::fromUtf8(ReadFile(notes + "/concurrency.txt")).split(u'\n', Qt::SkipEmptyParts))
            most = std::max(most, n.trimmed().toInt());
        return most;
    }
    // Where the log mixes the lines of two compiles: empty when each
    // "begin x" is followed by its own "end x" before any other begin or end.
    QString Interleaving() const
    {
        QString open;
        for (const QString &line : messages.LogLines()) {
            if (line.startsWith(QLatin1String("begin "))) {
                if (!open.isEmpty())
                    return line + QStringLiteral(" while ") + open + QStringLiteral(" runs");
                open = line.mid(6);
            } else if (line.startsWith(QLatin1String("end "))) {
                if (line.mid(4) != open)
                    return line + QStringLiteral(" while ") + open + QStringLiteral(" runs");
                open.clear();
            }
        }
        return QString();
    }

    // A build of every file with four jobs whose compiles hang; once four
    // run, the user cancels. The processes that ran, the build's result in `ok`.
    QStringList CancelFourHangingCompiles(bool &ok)
    {
        TProjectList projects({.prompt = &prompt, .catalog = &compilers});
        EXPECT_TRUE(OpenProject(projects, projectFile));
        TProjectBuild build(projects, compilers, Folders());
        build.SetPrompt(&prompt);
        build.SetJobs(4);
        MessageList rows;
        build.Processes().SetSink(&rows);
        std::unique_ptr<QThread> thread(QThread::create([&] { ok = StartBuild(build, 1, false, true); }));
        thread->start();
        QStringList pids = WaitForRunning(4);
        build.Status()->Cancel();
        EXPECT_TRUE(thread->wait(30000)) << "the build ends after a cancel";
        return pids;
    }
    // The compiles running, once `count` of them run (or after 15 s).
    QStringList WaitForRunning(int count) const
    {
        QStringList pids;
        for (int i = 0; i < 300 && pids.size() < count; ++i) {
            QThread::msleep(50);
            pids = QDir(notes + "/running").entryList(QDir::Files);
        }
        return pids;
    }

    QString notes;
    QString projectFile;
    QByteArray savedPath;
    QByteArray savedData;
};

TEST_F(ParallelBuild, FourJobsBuildEveryFileOnceWithTheirLinesTogether)
{
    jobs = 4;
    const BuildResult built = Build(projectFile, 1, true);
    ASSERT_TRUE(built.ok) << Describe(built);
    EXPECT_EQ(built.programOutput, QStringLiteral("780"));
    QStringList compiled = Compiled();
    compiled.sort();
    QStringList expected{QStringLiteral("main.c")};
    for (int i = 1; i < kFiles; ++i)
        expected << QStringLiteral("f%1.c").arg(i, 2, 10, QLatin1Char('0'));
    expected.sort();
    EXPECT_EQ(compiled, expected) << "every file compiled once";
    EXPECT_GT(MostAtOnce(), 1) << "files compiled at the same time";
    EXPECT_LE(MostAtOnce(), 4);
    EXPECT_EQ(Interleaving(), QString());
    for (const QString &name : expected)
        EXPECT_TRUE(QFileInfo::exists(root + "/obj/src/" + QFileInfo(name).completeBaseName() + ".o")) << name.toStdString();
    // The recorded build lists the compiles in the project's order, as one job would.
    QStringList recorded;
    for (const QString &line : QString::fromUtf8(ReadFile(root + "/Build_hello.sh")).split(u'\n')) {
        static const QRegularExpression source(QStringLiteral("src/(\\w+\\.c)"));
        if (const QRegularExpressionMatch m = source.match(line); m.hasMatch() && !line.startsWith(u'#') &&
                                                                   !line.startsWith(QLatin1String("echo")))
            recorded << m.captured(1);
    }
    QStringList inOrder{QStringLiteral("main.c")};
    for (int i = 1; i < kFiles; ++i)
        inOrder << QStringLiteral("f%1.c").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(recorded, inOrder) << ReadFile(root + "/Build_hello.sh").toStdString();

    // Nothing changed: nothing compiled, nothing linked.
    SettleTimes(root);
    QFile::remove(notes + "/compiled.txt");
    const BuildResult again = Build(projectFile, 0, false);
    ASSERT_TRUE(again.ok) << Describe(again);
    EXPECT_TRUE(again.commands.isEmpty()) << Describe(again);
    EXPECT_EQ(Compiled(), QStringList());
}

TEST_F(ParallelBuild, ABrokenFileStopsTheBuildWithItsRow)
{
    jobs = 4;
    ASSERT_TRUE(Build(projectFile, 0, false).ok);
    SettleTimes(root);
    const QByteArray program = ReadFile(root + "/hello");
    WriteFile(root + "/src/f05.c", "int f05(void)\n{\n    return 5 +;\n}\n");
    QFile::remove(notes + "/compiled.txt");

    // Every file again: the failure stops the files not started yet.
    const BuildResult failed = Build(projectFile, 1, true);
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.ran);
    const auto errors = failed.RowsOf(mkError);
    ASSERT_EQ(errors.size(), 1u) << Describe(failed);
    EXPECT_EQ(Resolved(errors[0].file), root + "/src/f05.c") << Describe(failed);
    EXPECT_EQ(errors[0].line, 3);
    const QStringList compiled = Compiled();
    EXPECT_TRUE(compiled.contains(QStringLiteral("f05.c")));
    EXPECT_FALSE(compiled.contains(QStringLiteral("f39.c"))) << compiled.join(u' ').toStdString();
    EXPECT_EQ(failed.Ran(QStringLiteral(" -o \"") + root + "/hello.vorn-link\""), 0) << Describe(failed);
    EXPECT_EQ(ReadFile(root + "/hello"), program) << "the old program stays";
    EXPECT_EQ(Interleaving(), QString());
}

TEST_F(ParallelBuild, CancelEndsEveryRunningCompile)
{
    qputenv("VORN_TEST_HANG", "1");
    bool ok = true;
    const QStringList pids = CancelFourHangingCompiles(ok);
    ASSERT_EQ(pids.size(), 4) << "four compiles at once";
    EXPECT_FALSE(ok);
    for (const QString &pid : pids)
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + pid)) << "compile " << pid.toStdString() << " still runs";
    EXPECT_EQ(Compiled().size(), 4) << "nothing started after the cancel";
}

// A cancel ends the compilers with what they started, and leaves no half
// object that a later build would take as up to date.
TEST_F(ParallelBuild, ACancelledCompileLeavesNoObjectAndNoProcessBehind)
{
    qputenv("VORN_TEST_HANG", "partial");
    bool ok = true;
    ASSERT_EQ(CancelFourHangingCompiles(ok).size(), 4);
    EXPECT_FALSE(ok);
    QThread::msleep(2500); // longer than the compilers' own children wait
    EXPECT_FALSE(QFileInfo::exists(notes + "/late.txt")) << "a compiler's child outlived the cancel";
    for (const QString &name : Compiled())
        EXPECT_FALSE(QFileInfo::exists(root + "/obj/src/" + QFileInfo(name).completeBaseName() + ".o"))
            << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(root + "/obj/hello.vorn-inflight"));

    // The next build compiles what the cancel cut.
    qunsetenv("VORN_TEST_HANG");
    QFile::remove(notes + "/compiled.txt");
    const BuildResult again = Build(projectFile, 0, true);
    ASSERT_TRUE(again.ok) << Describe(again);
    EXPECT_EQ(again.programOutput, QStringLiteral("780"));
    EXPECT_EQ(Compiled().size(), kFiles);
}

// A build killed while it compiled leaves its journal: the next build
// removes the objects it names before it looks at their times.
TEST_F(ParallelBuild, ObjectsAKilledBuildWasWritingAreBuiltAgain)
{
    ASSERT_TRUE(Build(projectFile, 0, false).ok);
    SettleTimes(root);
    const QString object = root + "/obj/src/f05.o";
    WriteFile(object, "half");
    WriteFile(root + "/obj/hello.vorn-inflight", (object + "\n/etc/passwd-not-ours\n").toUtf8());
    QFile::remove(notes + "/compiled.txt");
    const BuildResult again = Build(projectFile, 0, true);
    ASSERT_TRUE(again.ok) << Describe(again);
    EXPECT_EQ(Compiled(), QStringList{QStringLiteral("f05.c")});
    EXPECT_EQ(again.programOutput, QStringLiteral("780"));
    EXPECT_FALSE(QFileInfo::exists(root + "/obj/hello.vorn-inflight"));
}

// Ctrl+C or SIGTERM to `vorn build`: the build is cancelled as the window's
// Cancel does, nothing is linked, and the exit code says which signal.
TEST_F(ParallelBuild, SignalsCancelTheCommandLineBuild)
{
    for (const int signal : {SIGINT, SIGTERM}) {
        QDir(notes + "/running").removeRecursively();
        QDir().mkpath(notes + "/running");
        QFile::remove(notes + "/compiled.txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORN_TEST_HANG"), QStringLiteral("partial"));
        QProcess vorn;
        vorn.setProcessEnvironment(env);
        vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), projectFile, QStringLiteral("--all"),
                                              QStringLiteral("-j"), QStringLiteral("2")});
        ASSERT_TRUE(vorn.waitForStarted());
        const QStringList pids = WaitForRunning(2);
        ASSERT_EQ(pids.size(), 2) << vorn.readAll().toStdString();
        ::kill(pid_t(vorn.processId()), signal);
        ASSERT_TRUE(vorn.waitForFinished(10000)) << "the build went on after signal " << signal;
        EXPECT_EQ(vorn.exitCode(), 128 + signal);
        EXPECT_TRUE(vorn.readAllStandardError().contains("cancelada"));
        EXPECT_FALSE(QFileInfo::exists(root + "/hello")) << "nothing is linked";
        for (const QString &pid : pids)
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + pid)) << "compile " << pid.toStdString();
    }
}

// The recorded sh script makes the folders it writes into: it runs after
// the intermediate folder was removed.
TEST_F(BuildRun, TheRecordedShScriptRunsAfterAClean)
{
    const QString project = CopyExample(QStringLiteral("hello-c"));
    ASSERT_TRUE(Build(project, 1, false).ok);
    ASSERT_TRUE(QDir(root + "/obj").removeRecursively());
    QFile::remove(root + "/hello");
    QProcess sh;
    sh.setWorkingDirectory(root);
    sh.setProcessChannelMode(QProcess::MergedChannels);
    sh.start(QStringLiteral("sh"), {root + "/Build_hello.sh"});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAll().toStdString();
    EXPECT_TRUE(QFileInfo::exists(root + "/hello"));
    EXPECT_FALSE(ReadFile(root + "/Build_hello.bat").contains("mkdir -p")) << "the .bat stays as it was";
}

} // namespace

namespace {

// Where the generated files of a Harbour project would land, and what the
// build must do about a file already there.
struct OverwriteCase
{
    const char *what;
    const char *pathToOutput;
    // A file the user wrote (relative name, content), and whether it is a
    // file of the project.
    const char *file;
    const char *content;
    bool inProject;
    bool builds;
    const char *message; // part of the error row when it does not build
};

class OverwriteGuard : public BuildRun, public ::testing::WithParamInterface<OverwriteCase>
{
};

} // namespace

TEST_P(OverwriteGuard, GeneratedFilesNeverReplaceWhatTheBuildDidNotMake)
{
    const OverwriteCase c = GetParam();
    const QString project = HarbourProject(QStringLiteral("Harbour.xCompiler"), QStringLiteral("2"));
    QByteArray text = ReadFile(project);
    ASSERT_TRUE(text.contains("<option pathtooutput=\"obj\">"));
    text.replace("<option pathtooutput=\"obj\">",
                 QByteArray(QByteArray("<option pathtooutput=\"") + c.pathToOutput + "\">"));
    if (c.inProject)
        text.replace("<unit filename=\"src/greeting.prg\"",
                     QByteArray(QByteArray("<unit filename=\"") + c.file + "\">\r\n   <unit filename=\"src/greeting.prg\""));
    WriteFile(project, text);
    const QString file = root + u'/' + QString::fromLatin1(c.file);
    WriteFile(file, c.content);

    const BuildResult r = Build(project, 1, false);
    EXPECT_EQ(r.ok, c.builds) << c.what << "\n" << Describe(r);
    if (c.builds) {
        EXPECT_TRUE(QFileInfo::exists(root + "/hello")) << c.what;
        return;
    }
    EXPECT_EQ(ReadFile(file), QByteArray(c.content)) << c.what << ": the user's file was written over";
    EXPECT_FALSE(QFileInfo::exists(root + "/hello")) << c.what;
    const auto errors = r.RowsOf(mkError);
    ASSERT_FALSE(errors.empty()) << c.what << "\n" << Describe(r);
    EXPECT_TRUE(errors.front().text.contains(QString::fromUtf8(c.message))) << c.what << "\n" << Describe(r);
    EXPECT_TRUE(errors.front().text.contains(QStringLiteral("hello.c"))) << c.what << "\n" << Describe(r);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverwriteGuard,
    ::testing::Values(
        OverwriteCase{"a hand-written C file beside the source", "", "src/hello.c", "int hand_written;\n", false,
                      false, "não foi feito por uma compilação"},
        OverwriteCase{"a C source of the project beside the source", "", "src/hello.c", "int hand_written;\n", true,
                      false, "é um arquivo do projeto"},
        OverwriteCase{"a C source and a Harbour source that make one object", "obj", "src/hello.c",
                      "int hand_written;\n", true, false, "gerariam o mesmo arquivo"},
        OverwriteCase{"a C file the Harbour compiler generated, left by an older build", "", "src/hello.c",
                      "/*\n * Harbour 3.2.0dev (r2024)\n * Generated C source from \"src/hello.prg\"\n */\n", false,
                      true, ""},
        OverwriteCase{"a hand-written file where the object folder keeps nothing of it", "obj", "src/hello.c",
                      "int hand_written;\n", false, true, ""}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

// What a build made it may make again: a second full build replaces its own
// C files beside the sources; folders the outputs go into are made.
TEST_F(BuildRun, ABuildReplacesWhatItMadeAndMakesItsFolders)
{
    const QString project = HarbourProject(QStringLiteral("Harbour.xCompiler"), QStringLiteral("2"));
    QByteArray text = ReadFile(project);
    text.replace("<option pathtooutput=\"obj\">", "<option pathtooutput=\"\">");
    text.replace("<option outputpath=\"($)\">", "<option outputpath=\"out/bin\">");
    WriteFile(project, text);
    for (int round = 0; round < 2; ++round) {
        const BuildResult r = Build(project, 1, false);
        ASSERT_TRUE(r.ok) << "round " << round << "\n" << Describe(r);
        EXPECT_TRUE(QFileInfo::exists(root + "/src/hello.c"));
        EXPECT_TRUE(QFileInfo(root + "/out/bin/hello").isExecutable()) << Describe(r);
        int dirErrors = 0;
        for (const MessageRow &row : r.RowsOf(mkError))
            dirErrors += row.text.contains(QStringLiteral("não existe")) ? 1 : 0;
        EXPECT_EQ(dirErrors, 0) << Describe(r);
    }
}

// A C project made a library: lib<name>.a (ar's archive of the objects) or
// lib<name>.so (position-independent objects linked -shared) in its output
// folder, made when missing; a program that names it links and runs.
TEST_F(BuildRun, ACLibraryProjectBuildsALibraryAProgramLinks)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ar")).isEmpty())
        GTEST_SKIP() << "no gcc or ar";
    const struct
    {
        const char *type, *file, *magic;
    } cases[] = {{"a", "out/libgreet.a", "!<arch>\n"}, {"so", "out/libgreet.so", "\x7f" "ELF"}};
    for (const auto &c : cases) {
        QTemporaryDir lib;
        CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), lib.path());
        QByteArray text = ReadFile(lib.path() + "/hello.Vorn");
        text.replace("<option outputname=\"hello\">", "<option outputname=\"greet\">");
        text.replace("<option targettype=\"\">", QByteArray(QByteArray("<option targettype=\"") + c.type + "\">"));
        text.replace("<option outputpath=\"($)\">", "<option outputpath=\"out\">");
        text.replace("<unit filename=\"src/hello.c\" main=\"true\" compile=\"Sim\">\r\n", "");
        WriteFile(lib.path() + "/hello.Vorn", text);
        const BuildResult built = Build(lib.path() + "/hello.Vorn", 1, false);
        ASSERT_TRUE(built.ok) << c.type << "\n" << Describe(built);
        const QString made = lib.path() + u'/' + QString::fromLatin1(c.file);
        EXPECT_TRUE(ReadFile(made).startsWith(c.magic)) << c.type << ": " << made.toStdString();
        EXPECT_EQ(built.Ran(QStringLiteral(" -fPIC")) > 0, QLatin1String(c.type) == QLatin1String("so")) << Describe(built);

        // The program: hello.c alone, with the library's folder and name.
        const QString program = CopyExample(QStringLiteral("hello-c"));
        QByteArray p = ReadFile(program);
        p.replace("<option pathlib=\"\">", QByteArray(QByteArray("<option pathlib=\"") + QFile::encodeName(lib.path()) + "/out\">"));
        p.replace("<option presetsname=\"1\">",
                  "<option presetsname=\"1\">\r\n      <option libs=\"-lgreet\">");
        p.replace("<unit filename=\"src/greeting.c\" compile=\"Sim\">\r\n", "");
        WriteFile(program, p);
        const BuildResult linked = Build(program, 1, true);
        ASSERT_TRUE(linked.ok) << c.type << "\n" << Describe(linked);
        EXPECT_TRUE(linked.ran);
        EXPECT_FALSE(linked.programOutput.isEmpty()) << c.type;
        QDir(root).removeRecursively();
        QDir().mkpath(root);
    }
}
