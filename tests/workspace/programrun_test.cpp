// Running the user's program: in a terminal window with its parameters as
// an argument list, or on the output page with its output and exit code.
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "core/preferences.h"
#include "workspace/terminalrun.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/outputpage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace vorn;

namespace {


// PATH and TERMINAL for one test, put back afterwards; the window's folders.
struct Environment
{
    QByteArray path = qgetenv("PATH");
    QByteArray terminal = qgetenv("TERMINAL");
    test::ProgramHome home;
    Environment(const QString &folder)
    {
        // Only the test's own folder: the terminals of this machine stay out.
        qputenv("PATH", folder.toUtf8());
        qunsetenv("TERMINAL");
    }
    ~Environment()
    {
        qputenv("PATH", path);
        terminal.isNull() ? qunsetenv("TERMINAL") : qputenv("TERMINAL", terminal);
        Preferences().RunInTerminal = true;
        Preferences().TerminalCommand.clear();
    }
};

} // namespace

TEST(ProgramRun, ConsoleProgramsRunInATerminalWithTheirParametersAsGiven)
{
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // The stand-in terminal records its arguments and runs what follows -e,
    // with no one to press Enter.
    const QString record = dir.filePath(QStringLiteral("terminal-args"));
    test::WriteExecutable(bin + QStringLiteral("/x-terminal-emulator"),
                "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() +
                    "'\n[ \"$1\" = -e ] && shift\nexec \"$@\" </dev/null\n");
    const QString ran = dir.filePath(QStringLiteral("program-ran"));
    const QString program = test::WriteExecutable(dir.filePath(QStringLiteral("my program")),
                                        "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                                            ran.toUtf8() + "'\n");
    const QString runFolder = dir.filePath(QStringLiteral("run folder"));
    QDir().mkpath(runFolder);
    Environment env(bin);
    TDesktop desktop(env.home.folders);
    Preferences().RunInTerminal = true;
    const QStringList parameters{QStringLiteral("a b"), QStringLiteral("$(touch hacked)"), QStringLiteral("'\";")};
    ASSERT_TRUE(desktop.Tool<TBuildTool>()->RunUserProgram(program, parameters, runFolder));
    ASSERT_TRUE(test::WaitFor([&] { return QFileInfo::exists(ran); }));
    test::WaitFor([] { return false; }, 200);
    EXPECT_EQ(test::ReadFile(ran), runFolder.toUtf8() + "\n[a b]\n[$(touch hacked)]\n['\";]\n");
    EXPECT_FALSE(QFileInfo::exists(runFolder + QStringLiteral("/hacked")));
    const QList<QByteArray> args = test::ReadFile(record).split('\n');
    ASSERT_GE(args.size(), 4);
    EXPECT_EQ(args[0], "-e");
    EXPECT_EQ(args[1], "/bin/sh");
    EXPECT_TRUE(test::ReadFile(record).contains("Pressione Enter para fechar"));
    EXPECT_TRUE(test::ReadFile(record).contains(program.toUtf8()));
    EXPECT_FALSE(desktop.Tool<TBuildTool>()->OutputPage()->IsRunning());
}

TEST(ProgramRun, TheTerminalCanBeChosen)
{
    QTemporaryDir dir;
    const QString fake = test::WriteExecutable(dir.filePath(QStringLiteral("myterm")), "#!/bin/sh\n");
    const QString xterm = test::WriteExecutable(dir.filePath(QStringLiteral("xterm")), "#!/bin/sh\n");
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), dir.path());
    EXPECT_EQ(FindTerminal(QString(), env), xterm);
    EXPECT_EQ(FindTerminal(fake + QStringLiteral(" --class Vorn"), env), fake + QStringLiteral(" --class Vorn"));
    env.insert(QStringLiteral("TERMINAL"), QStringLiteral("myterm"));
    EXPECT_EQ(FindTerminal(QString(), env), QStringLiteral("myterm"));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    EXPECT_EQ(FindTerminal(QString(), env), QString());

    struct Case { const char *terminal; QStringList head; };
    const Case cases[] = {
        {"/usr/bin/gnome-terminal", {QStringLiteral("--")}},
        {"xfce4-terminal", {QStringLiteral("-x")}},
        {"kitty", {}},
        {"myterm --class Vorn", {QStringLiteral("--class"), QStringLiteral("Vorn"), QStringLiteral("-e")}},
    };
    for (const Case &c : cases) {
        const TerminalLaunch launch = TerminalLaunchFor(QString::fromLatin1(c.terminal), QStringLiteral("/p/app"),
                                                        {QStringLiteral("x")}, QStringLiteral("/p"));
        EXPECT_EQ(launch.arguments.mid(0, c.head.size()), c.head) << c.terminal;
        EXPECT_EQ(launch.arguments.mid(c.head.size(), 2), (QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c")}));
        EXPECT_EQ(launch.arguments.mid(launch.arguments.size() - 2), (QStringList{QStringLiteral("/p/app"), QStringLiteral("x")}));
    }
}

TEST(ProgramRun, WithoutATerminalTheOutputPageShowsOutputAndExitCode)
{
    QTemporaryDir dir;
    Environment env(dir.path()); // no terminal on this PATH
    TDesktop desktop(env.home.folders);
    test::ScriptedPrompt prompt;
    Preferences().RunInTerminal = true;
    TOutputPage *page = desktop.Tool<TBuildTool>()->OutputPage();
    ASSERT_TRUE(desktop.Tool<TBuildTool>()->RunUserProgram(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("echo hello; echo trouble >&2; pwd; exit 3")},
                                       dir.path()));
    ASSERT_TRUE(test::WaitFor([&] { return !page->IsRunning(); }));
    const QString text = page->Text();
    EXPECT_TRUE(text.contains(QStringLiteral("hello\ntrouble\n") + dir.path())) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("O programa terminou com o código 3."))) << text.toStdString();

    // A Harbour program's terminal driver writes a screen even into a pipe:
    // the page shows what a terminal would (its real bytes, played back).
    ASSERT_TRUE(desktop.Tool<TBuildTool>()->RunUserProgram(QStringLiteral("/bin/cat"),
                                       {QStringLiteral(VORN_FIXTURES_DIR "/process/gttrm-40-lines.out")}, dir.path()));
    ASSERT_TRUE(test::WaitFor([&] { return !page->IsRunning(); }));
    const QString screen = page->Text();
    EXPECT_FALSE(screen.contains(QChar(0x1B))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QStringLiteral("Line          1\nLine          2\n"))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(QStringLiteral("Line         40\nO programa terminou com o código 0."))) << screen.toStdString();

    // Turned off on purpose: the page again. A second run while the first
    // goes on asks; No leaves the first running.
    Preferences().RunInTerminal = false;
    ASSERT_TRUE(desktop.Tool<TBuildTool>()->RunUserProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")},
                                       dir.path()));
    EXPECT_TRUE(page->IsRunning());
    prompt.answers = {PromptResult::No};
    EXPECT_FALSE(desktop.Tool<TBuildTool>()->RunUserProgram(QStringLiteral("/bin/true"), {}, dir.path()));
    EXPECT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(page->IsRunning());
    // Stop ends it.
    page->StopButton()->click();
    EXPECT_FALSE(page->IsRunning());
    EXPECT_TRUE(page->Text().endsWith(QStringLiteral("O programa foi interrompido.")) ||
                test::WaitFor([&] { return page->Text().endsWith(QStringLiteral("O programa foi interrompido.")); }));
}

// The output page's input line: what the user types reaches the program's
// standard input as a terminal would send it: a line ("\n") to a program
// that reads lines, echoed on the page; Enter ("\r") to one that drives the
// screen (a Harbour program's terminal driver), which shows it itself;
// Ctrl+D on an empty line ends the input.
TEST(ProgramRun, TheOutputPageTakesTheProgramsInput)
{
    TOutputPage page;
    auto type = [&](const QString &text) {
        page.InputLine()->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(page.InputLine(), &enter);
    };
    const struct
    {
        const char *what, *script;
        QStringList typed;
        bool endInput;
        const char *expected;
    } cases[] = {
        {"a program that reads lines", "read a; echo \"got [$a]\"; read b; echo \"got [$b]\"",
         {QStringLiteral("one"), QStringLiteral("two words")}, false, "one\ntwo words\ngot [one]\ngot [two words]\n"},
        {"the end of the input", "cat; echo done", {QStringLiteral("x")}, true, "x\nx\ndone\n"},
        {"a program that drives the screen", "printf '\\033[2J\\033[1;1HName: '; IFS= read -r -d \"$(printf '\\r')\" a; "
                                             "printf '\\033[2;1Hgot [%s]\\n' \"$a\"",
         {QStringLiteral("Ann")}, false, "Name:\ngot [Ann]"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(page.Start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QString::fromLatin1(c.script)},
                               QDir::tempPath()))
            << c.what;
        EXPECT_TRUE(page.InputLine()->isEnabled()) << c.what;
        // What the program writes first (a screen's prompt) arrives before the input.
        if (const QString prompt = QString::fromLatin1(c.expected).section(u'\n', 0, 0); prompt.endsWith(u':')) {
            ASSERT_TRUE(test::WaitFor([&] { return page.Text().contains(u'\n' + prompt); }, 10000)) << c.what;
        }
        for (const QString &line : c.typed)
            type(line);
        if (c.endInput) {
            QKeyEvent end(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
            QCoreApplication::sendEvent(page.InputLine(), &end);
        }
        ASSERT_TRUE(test::WaitFor([&] { return !page.IsRunning(); }, 10000)) << c.what << page.Text().toStdString();
        EXPECT_TRUE(page.Text().contains(QString::fromLatin1(c.expected))) << c.what << "\n" << page.Text().toStdString();
        EXPECT_TRUE(page.Text().endsWith(QStringLiteral("O programa terminou com o código 0."))) << c.what;
        EXPECT_FALSE(page.InputLine()->isEnabled()) << c.what;
    }
}
