// Command functions and the batch recording through compiled scripts, with
// real child processes; the frame around a build with a fake build engine.
#include "support/files.h"
#include "script/hostscript.h"

#include "core/userprompt.h"
#include "builder/buildinterfaces.h"
#include "builder/commandexecution.h"
#include "project/project.h"
#include "support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using vorn::test::CopyTree;
using vorn::test::ReadFile;
using vorn::test::WriteFile;
using namespace vorn::test;

namespace {

// Stands in for the batch recorder and keeps what it is given only while `recording` is true. That
// flag starts true, so commands reach `lines` even without a StartRecording call. Both
// SaveRecording and DiscardRecording turn it off, and the tests count `saved` and `discarded` to
// tell a good build from a failed one.
class FakeRecorder : public IBatchRecorder
{
public:
    bool IsRecording() const override { return recording; }
    void StartRecording() override { recording = true; }
    // The trailing bool parameter is unnamed and plays no part here; commands and shell lines both
    // end up in `lines`.
    void RecordCommand(const QString &line, const std::optional<TRecordOrigin> &, bool) override
    {
        if (recording)
            lines << line;
    }
    void RecordShellLine(const QString &line, const std::optional<TRecordOrigin> &) override
    {
        if (recording)
            lines << line;
    }
    void RecordFileCommand(const QString &batchLine, const QString &shellLine,
                           const std::optional<TRecordOrigin> &) override
    {
        // A file command gives a batch form and an sh form. The batch form goes with every other
        // line in `lines`, while `shellLines` gets only the sh forms of file commands.
        if (recording) {
            lines << batchLine;
            shellLines << shellLine;
        }
    }
    void RecordOutputFolder(const QString &) override {}
    void AddEnvironmentLine(const QString &) override {}
    void SaveRecording(const QString &fileName) override
    {
        saved << fileName;
        recording = false;
    }
    void DiscardRecording() override
    {
        ++discarded;
        recording = false;
    }
    int discarded = 0;

    bool recording = true;
    QStringList lines;
    QStringList shellLines;
    QStringList saved;
};

// Wraps text in double quotes so it can be spliced into script source as a string literal. A path
// that itself holds a double quote is passed in single quotes instead, as `odd` is below.
QByteArray Q(const QString &s) { return '"' + s.toUtf8() + '"'; }

class HostCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Children report their folder through `pwd`, and the test compares that output with
        // `root`. Taking the canonical path first resolves any symbolic link in the temporary
        // folder's path, so the two can match.
        root = QFileInfo(dir.path()).canonicalFilePath();
    }
    // The scripts run on this host, as a build's would on its context.
    TScriptRun Run(const QByteArray &source) { return RunHostScript(source, QStringLiteral("Main"), &host); }

    // One host per test, shared by every Run in it: its processes keep the working folder, the
    // environment overrides and the recorder between calls.
    TScriptHost host;
    QTemporaryDir dir;
    QString root;
};

} // namespace

// Every check in this test runs real `sh` children, so the working folder and environment they see
// are the ones the host passes on.
TEST_F(HostCommands, ExitCodesEnvironmentAndFolders)
{
    const QString cwd = QDir::currentPath();
    const TScriptRun run = Run(PrintingScript({
        R"(execute('sh -c "exit 0"'))",
        R"(execute('sh -c "exit 3"'), errorlevel())",
        // Overrides reach the child; a replaced and appended entry reads x;y.
        "PutEnv(\"VORN_HOST_T\", \"x\"), PutEnv(\"VORN_HOST_T\", \"y\", .T.), execute('sh -c \"printenv VORN_HOST_T > " + root.toUtf8() + "/env.txt\"')",
        // chdir sets the folder later commands run in, not the process's.
        "chdir(" + Q(root) + ")",
        R"(execute('sh -c "pwd > where.txt"'))",
        // A hidden command's folder becomes the folder of the next ones.
        "ForceDirectories(" + Q(root + "/sub") + "), execute('sh -c \"true\"', 0, " + Q(root + "/sub") + ")",
        R"(execute('sh -c "pwd > here.txt"'))",
        R"(file("here.txt"))",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // A "?" with several values joins them with one blank each. The two PutEnv calls print
    // nothing, which gives the two leading blanks of "  .T.", and chdir prints an empty line.
    // file("here.txt") finds the file that `pwd` wrote into root/sub, because relative names
    // follow the folder left by the hidden command.
    EXPECT_EQ(run.Printed(), (QStringList{".T.", ".F. 3", "  .T.", "", ".T.", ".T. .T.", ".T.", ".T."}));
    // The test process's own folder has not moved: chdir and the folder argument of execute change
    // only where children start.
    EXPECT_EQ(QDir::currentPath(), cwd);
    // The first PutEnv sets x. The second, with .T., appends y after a semicolon instead of
    // replacing it.
    EXPECT_EQ(ReadFile(root + "/env.txt"), "x;y\n");
    EXPECT_EQ(ReadFile(root + "/where.txt").trimmed(), root.toUtf8());
    EXPECT_EQ(ReadFile(root + "/sub/here.txt").trimmed(), (root + "/sub").toUtf8());
}

// Both a chdir and an execute into a folder that does not exist raise a run error, so the line
// after them never prints.
TEST_F(HostCommands, MissingFolderEndsTheScript)
{
    for (const QByteArray &call : QList<QByteArray>{QByteArray("chdir(") + Q(root + "/none") + ")",
                                   "execute('true', 0, " + Q(root + "/none") + ")"}) {
        const TScriptRun run = Run(PrintingScript({call, "\"not reached\""}));
        EXPECT_FALSE(run.error.isEmpty()) << call.toStdString();
        EXPECT_FALSE(run.Printed().contains("not reached"));
    }
}

TEST_F(HostCommands, ProgramPartDecidesRunOrOpen)
{
    QStringList opened;
    // The opener takes the place of handing a document to its associated application. It logs the
    // document and reports success, so no real viewer is started.
    host.Processes().SetShellOpener([&](const QString &document, const QString &) {
        opened << document;
        return true;
    });
    QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/hostfunctions/settings.ini"), root + "/notes.txt");
    struct Row
    {
        QString command;
        bool program;
    };
    // Only the first word decides: "notes.txt arg.exe" is no program even though its argument ends
    // in .exe, and an unknown name without an extension is no program either.
    const std::vector<Row> rows = {
        {"sh -c true", true},
        {"tool.exe /x", true},         // a listed extension
        {root + "/notes.txt", false},  // a document
        {"notes.txt arg.exe", false},  // the argument does not make it a program
        {"no-such-program-here", false},
    };
    // Relative names such as "notes.txt" are looked up below this folder, both in the loop and in
    // the script run after it.
    host.Processes().SetWorkingFolder(root);
    for (const Row &r : rows)
        EXPECT_EQ(IsProgramCommand(host.Processes(), r.command), r.program) << r.command.toStdString();

    // The document opened: the whole name when it is there, even with blanks.
    QFile::copy(root + "/notes.txt", root + "/my notes.txt");
    // All four calls open a document. A path with a blank is taken whole when that whole name
    // exists, the quoted form loses its quotes, and "notes.txt other" is cut at the blank because
    // only notes.txt exists in the working folder.
    const TScriptRun run = Run(PrintingScript({
        "execute(" + Q(root + "/notes.txt") + ", 1)",
        "execute(" + Q(root + "/my notes.txt") + ", 1)",
        "execute('\"" + root.toUtf8() + "/my notes.txt\"', 1)",
        "execute(\"notes.txt other\", 1)",
    }));
    EXPECT_EQ(run.Printed(), (QStringList{".T.", ".T.", ".T.", ".T."}));
    EXPECT_EQ(opened, (QStringList{root + "/notes.txt", root + "/my notes.txt", root + "/my notes.txt",
                                   root + "/notes.txt"}));
}

TEST_F(HostCommands, BatchStopsAtFirstFailingLineAndRecordsItsLines)
{
    FakeRecorder recorder;
    host.SetRecorder(&recorder);
    // The text mixes CRLF and LF line ends. The first line creates one.txt, then `false` fails, so
    // two.txt is never made and this RunBat prints .F.; RunBat(5) gets no text and prints .F. as
    // well.
    WriteFile(root + "/batch.txt", "touch one.txt\r\nfalse\ntouch two.txt");
    const TScriptRun run = Run(PrintingScript({
        "RunBat(memoread(" + Q(root + "/batch.txt") + "), 0, " + Q(root) + ")",
        "RunBat(\"touch three.txt\", 0, " + Q(root) + ")",
        "RunBat(5)",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    EXPECT_EQ(run.Printed(), (QStringList{".F.", ".T.", ".F."}));
    EXPECT_TRUE(QFileInfo::exists(root + "/one.txt"));
    EXPECT_FALSE(QFileInfo::exists(root + "/two.txt"));
    EXPECT_TRUE(QFileInfo::exists(root + "/three.txt"));
    // The lines themselves, never the temporary script.
    EXPECT_EQ(recorder.lines, (QStringList{" touch one.txt", " false", " touch two.txt", " touch three.txt"}));
    // The pending batch text is emptied after each RunBat, so nothing from one batch carries into
    // the next command.
    EXPECT_TRUE(host.Processes().PendingBatchText().isEmpty());
}

TEST_F(HostCommands, RecordedLinesQuoteWhatTheyInsert)
{
    FakeRecorder recorder;
    host.SetRecorder(&recorder);
    WriteFile(root + "/lines.txt", "a & b\nc > d\n");
    // The name holds a double quote, an ampersand and %PATH%, all special to batch files. It is
    // passed to fcopy in single quotes so the embedded double quote does not end the literal.
    const QString odd = root + "/a\" & del %PATH%.txt";
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const TScriptRun run = Run(PrintingScript({
        "fcopy('" + odd.toUtf8() + "', \"" + root.toUtf8() + "/copy.txt\")",
        "ferase(\"" + root.toUtf8() + "/missing.txt\")",
        "frename(\"" + root.toUtf8() + "/copy.txt\", \"" + root.toUtf8() + "/b.txt\")",
        "memowrit(\"" + root.toUtf8() + "/m.txt\", memoread(\"" + root.toUtf8() + "/lines.txt\"))",
        "execute('sh -c true')",
    }));
    ASSERT_TRUE(run.error.isEmpty()) << run.error.toStdString();
    // mid(1) skips fcopy's progress line, which comes before its .T. After that, ferase of a
    // missing file prints 2, and frename prints 0.
    EXPECT_EQ(run.Printed().mid(1), (QStringList{".T.", "2", "0", ".T.", ".T."}));
    ASSERT_EQ(recorder.lines.size(), 5);
    // In the batch form the embedded double quote is doubled and each % becomes %%, so the name
    // stays one argument and PATH is never expanded.
    EXPECT_EQ(recorder.lines[0], " copy /y \"" + root + "/a\"\" & del %%PATH%%.txt\" \"" + root + "/copy.txt\"");
    EXPECT_EQ(recorder.lines[1], " erase \"" + root + "/missing.txt\"");
    EXPECT_EQ(recorder.lines[2], " ren \"" + root + "/copy.txt\" \"" + root + "/b.txt\"");
    // memowrit becomes one echo per line, with & and > escaped by ^. The first echo creates the
    // file with > and the next appends with >>, and both are joined by CRLF into a single recorded
    // entry.
    EXPECT_EQ(recorder.lines[3], " echo a ^& b > \"" + root + "/m.txt\"\r\n echo c ^> d >> \"" + root + "/m.txt\"");
    // execute is recorded as written. It has no sh counterpart, which is why `shellLines` holds
    // only the four file commands.
    EXPECT_EQ(recorder.lines[4], " sh -c true");
    // The same steps for sh: single quotes, nothing expanded.
    EXPECT_EQ(recorder.shellLines,
              (QStringList{" cp -f -- '" + root + "/a\" & del %PATH%.txt' " + root + "/copy.txt",
                           " rm -f -- " + root + "/missing.txt",
                           " mv -f -- " + root + "/copy.txt " + root + "/b.txt",
                           " printf '%s\\n' 'a & b' 'c > d' > " + root + "/m.txt"}));
}

namespace {

// Plays the build context. RunBuild logs "mode/runAfterBuild" and tries to start a second build
// from inside the first. It can then ask for a cancel and returns `buildFlag` as the script's
// result.
class FakeBuild : public IBuildContext
{
public:
    TProject *CurrentProject() override { return project; }
    std::optional<TPresetInfo> CurrentPreset() override { return std::nullopt; }
    QString ExpandMacros(const QString &text) override { return text; }
    QString OutputNameOf(const QString &) override { return QString(); }

    bool RunBuild(int mode, bool runAfterBuild) override
    {
        runs << QStringLiteral("%1/%2").arg(mode).arg(runAfterBuild);
        // `nestedRefused` becomes true only when the inner StartBuild fails while Building() still
        // reports the outer build. That shows StartBuild marks itself as building before it calls
        // RunBuild.
        nestedRefused = !StartBuild(*this, mode, runAfterBuild, true) && Building();
        if (cancel)
            Processes().RequestCancel();
        return buildFlag;
    }
    int CountedErrors() override { return errors; }
    void DeleteTemporaryFiles() override { ++deletes; }
    void SoundBeep(Beep kind) override { beeps << (kind == Beep::Error ? "error" : "info"); }

    TProject *project = nullptr;
    bool buildFlag = true;
    bool cancel = false;
    int errors = 0;
    QStringList runs;
    QStringList beeps;
    int deletes = 0;
    bool nestedRefused = false;
};

} // namespace

TEST(StartBuild, SuccessNeedsTheBuildFlagNoErrorAndNoCancel)
{
    QTemporaryDir dir;
    TProject project;
    ASSERT_TRUE(project.SaveAs(dir.path() + "/demo.Vorn"));
    project.SetTargetType("lib");
    FakeBuild build;
    FakeRecorder recorder;
    build.SetRecorder(&recorder);
    build.project = &project;
    struct Row
    {
        bool flag;
        int errors;
        bool cancel;
        bool expected;
    };
    // A build succeeds only with the flag set, zero errors and no cancel; each row breaks exactly
    // one of those three.
    const std::vector<Row> rows = {{true, 0, false, true},
                                   {false, 0, false, false}, // a script returning .F. with no row is a failure
                                   {true, 1, false, false},
                                   {true, 0, true, false}};
    for (const Row &r : rows) {
        build.buildFlag = r.flag;
        build.errors = r.errors;
        build.cancel = r.cancel;
        build.beeps.clear();
        // Save and Discard both turn recording off, so each row turns it back on before its build.
        recorder.recording = true;
        const qsizetype savedBefore = recorder.saved.size();
        const int discardedBefore = recorder.discarded;
        EXPECT_EQ(StartBuild(build, 1, true, false), r.expected);
        // Only a good build writes its batch; a failed one keeps the last good batch.
        EXPECT_EQ(recorder.saved.size() - savedBefore, r.expected ? 1 : 0);
        EXPECT_EQ(recorder.discarded - discardedBefore, r.expected ? 0 : 1);
        EXPECT_TRUE(build.nestedRefused);
        EXPECT_FALSE(build.Building());
        EXPECT_EQ(build.beeps, QStringList{r.expected ? "info" : "error"});
    }
    // The cancel from the last row stays set on the shared processes, so it is cleared before the
    // EXE build below.
    build.Processes().ResetCancel();
    // Running afterwards only for an EXE target.
    EXPECT_EQ(build.runs.first(), "1/0");
    project.SetTargetType("exe");
    build.buildFlag = true;
    build.errors = 0;
    build.cancel = false;
    build.beeps.clear();
    EXPECT_TRUE(StartBuild(build, 2, true, false));
    EXPECT_EQ(build.runs.last(), "2/1");
    EXPECT_TRUE(build.beeps.isEmpty()); // the program runs: no information beep
    // One delete for each of the five outer StartBuild calls, successful or not; the refused inner
    // calls delete nothing.
    EXPECT_EQ(build.deletes, 5);
    // The batch is saved next to the project file as "Build_" plus the project's base name plus
    // ".bat".
    EXPECT_EQ(recorder.saved.last(), QFileInfo(dir.path() + "/Build_demo.bat").absoluteFilePath());
}

// With no current project, StartBuild never reaches RunBuild and shows exactly one error box
// instead.
TEST(StartBuild, RefusedWithoutProject)
{
    ScriptedPrompt prompt;
    FakeBuild build;
    build.SetPrompt(&prompt);
    EXPECT_FALSE(StartBuild(build, 0, false, false));
    EXPECT_TRUE(build.runs.isEmpty());
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Erro: Não há nenhum projeto selecionado atualmente!"));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Vorn Studio"));
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
}
