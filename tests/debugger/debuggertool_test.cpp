// The debugger in the window, with real programs: the sources of
// tests/fixtures/debugger built in the debug mode by the real Harbour
// compiler, opened in the window's editors and debugged as a user does
// (a click in the gutter, run, the stop, the pages, a step, stop).
#include "debugger/ui/debuggertool.h"
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/userprompt.h"
#include "support/debugprogram.h"
#include "support/files.h"
#include "support/harbour.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workbench/ui/actionregistry.h"
#include "workbench/commandids.h"
#include "core/preferences.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/mainwindow.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

bool HasMarker(QsciScintilla *editor, int line, int marker)
{
    return (editor->markersAtLine(line - 1) & (1 << marker)) != 0;
}

// Clicks the breakpoint margin beside `line` as the mouse does.
void ClickGutter(QsciScintilla *editor, int line)
{
    const long pos = editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line - 1);
    const int y = int(editor->SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, pos)) +
                  int(editor->SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line - 1)) / 2;
    const int x = editor->marginWidth(0) + editor->marginWidth(TDebuggerTool::kBreakpointMargin) / 2;
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
}

class DebuggerToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        desktop = std::make_unique<TDesktop>(home.folders);
        desktop->show();
        tool = desktop->Tool<TDebuggerTool>();
        ASSERT_NE(tool, nullptr);
    }

    // Copies a fixture into the test's folder and opens it in an editor.
    QsciScintilla *open(const char *name)
    {
        source = dir.filePath(QLatin1String(name) + QStringLiteral(".prg"));
        QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/debugger/") + QLatin1String(name) + QStringLiteral(".prg"),
                    source);
        EXPECT_TRUE(desktop->Bench().OpenFile(source, QString()));
        return desktop->Bench().ActiveCodeEditor();
    }

    QString build()
    {
        QString log;
        const QString program = test::BuildDebugProgram(source, dir.path(), &log);
        EXPECT_FALSE(program.isEmpty()) << log.toStdString();
        return program;
    }

    bool waitForStop()
    {
        return test::WaitFor([this] { return tool->Stopped() && tool->CurrentLine() > 0; }, 15000);
    }

    QStringList locals() const
    {
        QStringList found;
        QTreeWidgetItem *group = tool->VariablesPage()->topLevelItem(0);
        for (int i = 0; group && i < group->childCount(); ++i)
            found << group->child(i)->text(0) + u'=' + group->child(i)->text(1);
        return found;
    }

    bool enabled(QLatin1StringView id)
    {
        desktop->UpdateActions();
        return desktop->Actions().Action(QString(id))->isEnabled();
    }

    QTemporaryDir dir;
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    std::unique_ptr<TDesktop> desktop;
    TDebuggerTool *tool = nullptr;
    QString source;
};

} // namespace

// Breakpoints live in the editor as markers: a click in the gutter sets and
// clears them, and edits above move them with their line.
TEST_F(DebuggerToolTest, GutterBreakpointsFollowTheText)
{
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    ClickGutter(editor, 19);
    EXPECT_TRUE(HasMarker(editor, 19, TDebuggerTool::kBreakpointMarker));
    EXPECT_EQ(tool->Breakpoints(source), std::vector<int>{19});
    editor->insertAt(QStringLiteral("// one more line\n"), 2, 0);
    EXPECT_EQ(tool->Breakpoints(source), std::vector<int>{20});
    ClickGutter(editor, 20);
    EXPECT_TRUE(tool->Breakpoints(source).empty());
    // The command toggles at the caret's line.
    editor->setCursorPosition(11, 0);
    ASSERT_TRUE(enabled(cmd::DebugToggleBreakpoint));
    desktop->Actions().Action(QString(cmd::DebugToggleBreakpoint))->trigger();
    EXPECT_EQ(tool->Breakpoints(source), std::vector<int>{12});
    // The commands are in Executar > Depurar.
    const QMenu *debug = desktop->findChild<QMenu *>(QStringLiteral("DebugMenu"));
    ASSERT_NE(debug, nullptr);
    EXPECT_TRUE(debug->menuAction()->isVisible());
    EXPECT_TRUE(debug->actions().contains(desktop->Actions().Action(QString(cmd::DebugStepOver))));
    // Nothing runs: the stepping commands wait for a stopped program.
    for (QLatin1StringView id : {cmd::DebugStepOver, cmd::DebugStepIn, cmd::DebugStepOut, cmd::DebugStop})
        EXPECT_FALSE(enabled(id)) << QString(id).toStdString();
}

// Breakpoints are kept as they change: a window that goes without its clean
// close (a crash) leaves them for the next one, conditions and all; a file of
// them that cannot be read is put aside, and the window starts without them.
TEST_F(DebuggerToolTest, BreakpointsAreKeptForTheNextStartWithoutACleanExit)
{
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    tool->SaveTimer()->setInterval(10);
    ClickGutter(editor, 19);
    tool->SetBreakpointCondition(source, 12, QStringLiteral("i > 2"), QStringLiteral(">3"));
    const QString file = tool->BreakpointsFile();
    ASSERT_TRUE(test::WaitFor([&] { return QFile::exists(file) && !tool->SaveTimer()->isActive(); }));
    // An edit above moves them: the file follows.
    editor->insertAt(QStringLiteral("// one more line\n"), 2, 0);
    auto written = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(test::WaitFor([&] { return written().contains("\"line\": 20"); })) << written().constData();
    desktop.reset();

    auto next = std::make_unique<TDesktop>(home.folders);
    TDebuggerTool *again = next->Tool<TDebuggerTool>();
    EXPECT_EQ(again->Breakpoints(source), (std::vector<int>{13, 20}));
    EXPECT_EQ(again->BreakpointCondition(source, 13), std::make_pair(QStringLiteral("i > 2"), QStringLiteral(">3")));
    next->show();
    ASSERT_TRUE(next->Bench().OpenFile(source, QString()));
    QsciScintilla *reopened = next->Bench().ActiveCodeEditor();
    ASSERT_TRUE(test::WaitFor([&] { return HasMarker(reopened, 20, TDebuggerTool::kBreakpointMarker); }));
    EXPECT_TRUE(HasMarker(reopened, 13, TDebuggerTool::kConditionMarker));
    next.reset();

    for (const QByteArray &damaged : {QByteArray("{\"version\":1,\"files\":[{\"file\":"), QByteArray("\xff\x00garbage", 9),
                                      QByteArray("{\"version\":1,\"files\":[{\"file\":\"/a.prg\",\"breakpoints\":[{\"line\":-5},\"x\",null]}]}")}) {
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        TDesktop third(home.folders);
        EXPECT_TRUE(third.Tool<TDebuggerTool>()->Breakpoints(source).empty());
        EXPECT_TRUE(third.Tool<TDebuggerTool>()->Breakpoints(QStringLiteral("/a.prg")).empty());
    }
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".damaged")));
}

// A condition or a hit count turns a breakpoint into a conditional one (its
// own marker) and back; breakpoints follow edits and outlive their editor.
TEST_F(DebuggerToolTest, ConditionsChangeTheMarkerAndBreakpointsOutliveTheirEditor)
{
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    tool->SetBreakpointCondition(source, 19, QStringLiteral(" b == 7 "), QString());
    EXPECT_TRUE(HasMarker(editor, 19, TDebuggerTool::kConditionMarker));
    EXPECT_FALSE(HasMarker(editor, 19, TDebuggerTool::kBreakpointMarker));
    EXPECT_EQ(tool->BreakpointCondition(source, 19), std::make_pair(QStringLiteral("b == 7"), QString()));
    editor->insertAt(QStringLiteral("\n"), 0, 0);
    EXPECT_EQ(tool->Breakpoints(source), std::vector<int>{20});
    EXPECT_EQ(tool->BreakpointCondition(source, 20).first, QStringLiteral("b == 7"));
    tool->SetBreakpointCondition(source, 20, QString(), QString());
    EXPECT_TRUE(HasMarker(editor, 20, TDebuggerTool::kBreakpointMarker));
    EXPECT_FALSE(HasMarker(editor, 20, TDebuggerTool::kConditionMarker));
    ASSERT_TRUE(enabled(cmd::DebugBreakpointCondition));

    ClickGutter(editor, 13);
    EXPECT_EQ(tool->Breakpoints(source), (std::vector<int>{13, 20}));
    // Line 13 deleted as a whole: its breakpoint goes to the line that takes
    // its place (as the editor's markers do), the one below moves up.
    editor->setSelection(12, 0, 13, 0);
    editor->removeSelectedText();
    EXPECT_EQ(tool->Breakpoints(source), (std::vector<int>{13, 19}));
    ClickGutter(editor, 13);

    // Closed, the file keeps its breakpoints; opened again, they are markers again.
    tool->SetBreakpointCondition(source, 19, QString(), QStringLiteral("%2"));
    desktop->Actions().Action(QString(cmd::FileSave))->trigger(); // no question on closing
    desktop->Actions().Action(QString(cmd::FileClose))->trigger();
    ASSERT_TRUE(test::WaitFor([this] { return desktop->Bench().ActiveFileName() != source; }, 5000));
    EXPECT_EQ(tool->Breakpoints(source), std::vector<int>{19});
    ASSERT_TRUE(desktop->Bench().OpenFile(source, QString()));
    editor = desktop->Bench().ActiveCodeEditor();
    ASSERT_NE(editor, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(HasMarker(editor, 19, TDebuggerTool::kConditionMarker));
    EXPECT_EQ(tool->BreakpointCondition(source, 19).second, QStringLiteral("%2"));
}

// The loop calls Add( nSum, i ) ten times: a condition or a hit count on
// its line stops it on the pass asked for, nothing stops when none matches.
TEST_F(DebuggerToolTest, ConditionalBreakpointsStopOnThePassAskedFor)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    struct Case
    {
        const char *condition, *hits, *local; // local: what B is at the stop; null: no stop
    };
    for (const Case &c : {Case{"b == 7", "", "B=7"}, Case{"", "4", "B=4"}, Case{"b > 2", ">=2", "B=3"},
                          Case{"b == 11", "", nullptr}}) {
        SCOPED_TRACE(std::string(c.condition) + " / " + c.hits);
        tool->SetBreakpointCondition(source, 19, QString::fromLatin1(c.condition), QString::fromLatin1(c.hits));
        QString error;
        ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
        if (c.local) {
            ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
            EXPECT_EQ(tool->CurrentLine(), 19);
            EXPECT_TRUE(locals().contains(QLatin1String(c.local))) << locals().join(u' ').toStdString();
            desktop->Actions().Action(QString(cmd::DebugStop))->trigger();
        }
        EXPECT_TRUE(test::WaitFor([this] { return !tool->Active(); }, 15000));
    }
}

// A run as the user makes it: stopped at the breakpoint, the mark on its
// line, the stack and the locals shown, a step moves the mark, a watch is
// evaluated, and stop ends the program and clears the mark.
TEST_F(DebuggerToolTest, RunStopsAtTheBreakpointAndSteps)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    ClickGutter(editor, 19);
    tool->AddWatch(QStringLiteral("a + b"));

    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
    EXPECT_EQ(tool->CurrentFile(), source);
    EXPECT_EQ(tool->CurrentLine(), 19);
    EXPECT_TRUE(HasMarker(editor, 19, TDebuggerTool::kCurrentLineMarker));
    ASSERT_GE(tool->StackPage()->topLevelItemCount(), 2);
    EXPECT_EQ(tool->StackPage()->topLevelItem(0)->text(0).toUpper(), QStringLiteral("ADD"));
    EXPECT_EQ(tool->StackPage()->topLevelItem(1)->text(2), QStringLiteral("12"));
    EXPECT_TRUE(locals().contains(QStringLiteral("A=0"))) << locals().join(u' ').toStdString();
    EXPECT_EQ(tool->WatchPage()->topLevelItem(0)->text(1), QStringLiteral("1"));
    EXPECT_TRUE(enabled(cmd::DebugStepOver));
    EXPECT_FALSE(enabled(cmd::DebugPause));
    // The mouse's tooltip: the word's value; none on an operator or a keyword's gap.
    const int lineStart = editor->positionFromLineIndex(18, 0);
    const QString line19 = editor->text(18);
    EXPECT_EQ(tool->HoverText(editor, lineStart + line19.indexOf(u'b')), QStringLiteral("b = 1"));
    EXPECT_EQ(tool->HoverText(editor, lineStart + line19.indexOf(u'+') + 1), QString());

    // A value typed in the tree reaches the program (an expression of its own).
    QTreeWidgetItem *a = tool->VariablesPage()->topLevelItem(0)->child(0);
    ASSERT_EQ(a->text(0).toUpper(), QStringLiteral("A"));
    a->setText(1, QStringLiteral("40 + 1"));
    EXPECT_EQ(a->text(1), QStringLiteral("41"));
    EXPECT_EQ(tool->WatchPage()->topLevelItem(0)->text(1), QStringLiteral("42"));
    // A value the program cannot take is refused and the old one shown again.
    tool->VariablesPage()->topLevelItem(0)->child(1)->setText(1, QStringLiteral("1 +"));
    EXPECT_TRUE(locals().contains(QStringLiteral("B=1"))) << locals().join(u' ').toStdString();

    // The console line: an expression evaluated in the program, its answer below it.
    tool->ConsoleLine()->setText(QStringLiteral("a * 2"));
    QTest::keyClick(tool->ConsoleLine(), Qt::Key_Return);
    EXPECT_TRUE(tool->OutputPage()->toPlainText().endsWith(QStringLiteral("> a * 2\n82")))
        << tool->OutputPage()->toPlainText().toStdString();
    EXPECT_TRUE(tool->ConsoleLine()->text().isEmpty());

    // The caller's frame: its line marked, its locals shown.
    tool->SelectFrame(1);
    EXPECT_EQ(tool->CurrentLine(), 12);
    EXPECT_TRUE(locals().contains(QStringLiteral("CNAME=\"vorn\""))) << locals().join(u' ').toStdString();
    // An array opens on demand.
    QTreeWidgetItem *list = nullptr;
    QTreeWidgetItem *group = tool->VariablesPage()->topLevelItem(0);
    for (int i = 0; i < group->childCount(); ++i)
        if (group->child(i)->text(0).compare(QStringLiteral("aList"), Qt::CaseInsensitive) == 0)
            list = group->child(i);
    ASSERT_NE(list, nullptr);
    list->setExpanded(true);
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(1)->text(1), QStringLiteral("\"two\""));

    desktop->Actions().Action(QString(cmd::DebugStepOver))->trigger();
    ASSERT_TRUE(waitForStop());
    EXPECT_EQ(tool->CurrentLine(), 20);
    EXPECT_TRUE(locals().contains(QStringLiteral("C=42"))) << locals().join(u' ').toStdString();
    EXPECT_FALSE(HasMarker(editor, 19, TDebuggerTool::kCurrentLineMarker));

    desktop->Actions().Action(QString(cmd::DebugStop))->trigger();
    EXPECT_TRUE(test::WaitFor([this] { return !tool->Active(); }, 5000));
    EXPECT_EQ(tool->CurrentLine(), 0);
    EXPECT_EQ(editor->markerFindNext(0, 1 << TDebuggerTool::kCurrentLineMarker), -1);
    EXPECT_EQ(tool->StackPage()->topLevelItemCount(), 0);
    EXPECT_TRUE(HasMarker(editor, 19, TDebuggerTool::kBreakpointMarker));
}

// A string of 100 MB among the locals: the page shows its start and its
// length, "Copiar valor" takes as much as the program sends; a long array
// shows a page of its elements and a row that shows the next page; the
// program steps on afterwards.
TEST_F(DebuggerToolTest, BigValuesShowTheirStartAndCopyWhole)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QsciScintilla *editor = open("bigvalue");
    ASSERT_NE(editor, nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    ClickGutter(editor, 20);
    tool->AddWatch(QStringLiteral("cBig"));
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
    EXPECT_EQ(tool->CurrentLine(), 20);

    const QString note = QStringLiteral("\"... (104857600 caracteres)");
    QTreeWidgetItem *group = tool->VariablesPage()->topLevelItem(0);
    QTreeWidgetItem *big = nullptr, *along = nullptr;
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i)->text(0).compare(QStringLiteral("cBig"), Qt::CaseInsensitive) == 0)
            big = group->child(i);
        if (group->child(i)->text(0).compare(QStringLiteral("aLong"), Qt::CaseInsensitive) == 0)
            along = group->child(i);
    }
    ASSERT_TRUE(big && along);
    EXPECT_EQ(big->text(1).size(), 1 + 65536 + note.size());
    EXPECT_TRUE(big->text(1).endsWith(note));
    // Copied from the variables and from the watches: the value as far as
    // the program sends one.
    QAction *copy = nullptr;
    for (QAction *action : tool->VariablesPage()->actions())
        if (action->text() == QStringLiteral("Copiar valor"))
            copy = action;
    ASSERT_NE(copy, nullptr);
    tool->VariablesPage()->setCurrentItem(big);
    copy->trigger();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied.size(), 1 + TDebugSession::kWholeValue + note.size());
    EXPECT_TRUE(copied.endsWith(note));
    EXPECT_EQ(tool->WatchPage()->topLevelItem(0)->text(1), big->text(1));
    EXPECT_EQ(tool->WholeValue(tool->WatchPage()->topLevelItem(0)), copied);

    // A thousand elements at a time, the next thousand on demand.
    along->setExpanded(true);
    ASSERT_EQ(along->childCount(), 1001);
    EXPECT_EQ(along->child(999)->text(0), QStringLiteral("[1000]"));
    QTreeWidgetItem *more = along->child(1000);
    EXPECT_TRUE(more->text(0).contains(QStringLiteral("249000"))) << more->text(0).toStdString();
    EXPECT_EQ(tool->WholeValue(more), QString());
    tool->ShowMore(more);
    ASSERT_EQ(along->childCount(), 2001);
    EXPECT_EQ(along->child(1000)->text(0), QStringLiteral("[1001]"));
    EXPECT_TRUE(along->child(2000)->text(0).contains(QStringLiteral("248000")));

    desktop->Actions().Action(QString(cmd::DebugStepOver))->trigger();
    ASSERT_TRUE(waitForStop());
    EXPECT_EQ(tool->CurrentLine(), 21);
    tool->Stop();
    EXPECT_FALSE(tool->Active());
}

// A breakpoint's condition that never ends (a function of the program that
// loops) is broken off: the program stops there and the page says why.
TEST_F(DebuggerToolTest, AConditionThatNeverEndsStopsWithTheReason)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    ASSERT_NE(open("hangs"), nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    tool->SetBreakpointCondition(source, 11, QStringLiteral("Forever() > 0"), QString());
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
    EXPECT_EQ(tool->CurrentLine(), 11);
    EXPECT_TRUE(tool->StatusLabel()->text().contains(QStringLiteral("não terminou em 2 s")))
        << tool->StatusLabel()->text().toStdString();
    tool->Stop();
    EXPECT_FALSE(tool->Active());
}

// The "Inspeção" page during a session, driven as the user does: the
// context menu's "Adicionar inspeção" opens an editor on a new row, the text
// typed is evaluated in the stopped program; an edit re-evaluates it, an
// empty text or Delete removes the row, and an editor left with Escape
// leaves no empty row behind.
TEST_F(DebuggerToolTest, WatchesAreAddedEditedAndRemovedDuringASession)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QsciScintilla *editor = open("loop");
    ASSERT_NE(editor, nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    ClickGutter(editor, 19);
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();

    QTreeWidget *page = tool->WatchPage();
    auto action = [page](const QString &text) {
        for (QAction *a : page->actions())
            if (a->text() == text)
                return a;
        return static_cast<QAction *>(nullptr);
    };
    QAction *add = action(QStringLiteral("Adicionar inspeção"));
    QAction *remove = action(QStringLiteral("Remover inspeção"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    // The open row editor (closed ones linger hidden until deleted).
    auto rowEditor = [page] {
        QLineEdit *shown = nullptr;
        test::WaitFor(
            [&] {
                for (QLineEdit *line : page->viewport()->findChildren<QLineEdit *>())
                    if (!line->isHidden())
                        shown = line;
                return shown != nullptr;
            },
            2000);
        return shown;
    };
    auto type = [&](QLineEdit *line, const QString &text, Qt::Key key) {
        line->setText(text);
        QTest::keyClick(line, key);
        QTest::qWait(50); // the page's own queued work runs here
    };
    auto rows = [page] {
        QStringList found;
        for (int i = 0; i < page->topLevelItemCount(); ++i)
            found << page->topLevelItem(i)->text(0) + u'=' + page->topLevelItem(i)->text(1);
        return found;
    };

    add->trigger();
    QLineEdit *line = rowEditor();
    ASSERT_NE(line, nullptr);
    type(line, QStringLiteral("a + b"), Qt::Key_Return);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("a + b=1")});

    add->trigger();
    line = rowEditor();
    ASSERT_NE(line, nullptr);
    type(line, QStringLiteral("b * 10"), Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("a + b=1"), QStringLiteral("b * 10=10")}));

    // Escape on a new row: nothing added.
    add->trigger();
    line = rowEditor();
    ASSERT_NE(line, nullptr);
    type(line, QString(), Qt::Key_Escape);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("a + b=1"), QStringLiteral("b * 10=10")}));

    // An edit: the new expression's value.
    page->editItem(page->topLevelItem(0), 0);
    line = rowEditor();
    ASSERT_NE(line, nullptr);
    type(line, QStringLiteral("b - 1"), Qt::Key_Return);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("b - 1=0"), QStringLiteral("b * 10=10")}));

    // An edit to nothing removes the row; Delete the other.
    page->editItem(page->topLevelItem(0), 0);
    line = rowEditor();
    ASSERT_NE(line, nullptr);
    type(line, QString(), Qt::Key_Return);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("b * 10=10")});
    page->setCurrentItem(page->topLevelItem(0));
    remove->trigger();
    QTest::qWait(50);
    EXPECT_TRUE(rows().isEmpty()) << rows().join(u' ').toStdString();

    // The program still answers: the watches added after a step show its values.
    tool->AddWatch(QStringLiteral("c"));
    desktop->Actions().Action(QString(cmd::DebugStepOver))->trigger();
    ASSERT_TRUE(waitForStop());
    EXPECT_EQ(rows(), QStringList{QStringLiteral("c=1")});
    tool->Stop();
    EXPECT_FALSE(tool->Active());
}

// A run-time error stops the program where it happened, with its text.
TEST_F(DebuggerToolTest, RunTimeErrorShowsItsTextAndLine)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    ASSERT_NE(open("boom"), nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
    EXPECT_EQ(tool->CurrentLine(), 10);
    EXPECT_TRUE(tool->StatusLabel()->text().contains(QStringLiteral("1081"))) << tool->StatusLabel()->text().toStdString();
    tool->Stop();
    EXPECT_FALSE(tool->Active());
}

// A program debugged without a terminal runs on the "Depuração" page: its
// screen is shown as a terminal shows it (no escape sequences on the page)
// and what the user types in the input line reaches it (a Harbour program
// gets Enter as a terminal sends it).
TEST_F(DebuggerToolTest, TheDebugPageShowsTheScreenAndTakesTheInput)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    ASSERT_NE(open("asks"), nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(test::WaitFor([&] { return tool->OutputPage()->toPlainText().contains(QStringLiteral("Name:")); }, 15000))
        << tool->OutputPage()->toPlainText().toStdString();
    ASSERT_TRUE(tool->InputLine()->isEnabled());
    tool->InputLine()->setText(QStringLiteral("Ann"));
    QTest::keyClick(tool->InputLine(), Qt::Key_Return);
    // The program's end is seen by the tool at its next look at the session:
    // the input line closes then.
    ASSERT_TRUE(test::WaitFor([&] { return !tool->Active() && !tool->InputLine()->isEnabled(); }, 15000))
        << tool->OutputPage()->toPlainText().toStdString();
    const QString page = tool->OutputPage()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("Hello Ann!"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QChar(0x1B))) << page.toStdString();
}

// "Executar" on the example project: the debug variant is built on the
// build's thread, started under the debugger and stopped at the breakpoint
// set in the gutter (a terminal that cannot start leaves the program to the
// output page); the program goes on to its end afterwards.
TEST_F(DebuggerToolTest, ExecutarBuildsTheDebugVariantAndStopsAtTheBreakpoint)
{
    const QString bin = test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg/");
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    for (const char *name : {"hello.Vorn", "src/hello.prg", "src/greeting.prg"})
        ASSERT_TRUE(QFile::copy(example + QLatin1String(name), dir.filePath(QLatin1String(name))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + u':').toUtf8() + path);
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    ASSERT_TRUE(desktop->OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
    source = dir.filePath(QStringLiteral("src/greeting.prg"));
    ASSERT_TRUE(desktop->Bench().OpenFile(source, QString()));
    QsciScintilla *editor = desktop->Bench().ActiveCodeEditor();
    ClickGutter(editor, 6);

    // A terminal that cannot run: the program runs on the output page.
    Preferences().RunInTerminal = true;
    Preferences().TerminalCommand = QStringLiteral("/bin/false");
    desktop->UpdateActions();
    desktop->Actions().Action(QString(cmd::ProjectRun))->trigger();
    EXPECT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString() << prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(tool->CurrentFile(), QFileInfo(source).absoluteFilePath());
    EXPECT_EQ(tool->CurrentLine(), 6);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("hello-debug"))));
    EXPECT_TRUE(locals().contains(QStringLiteral("CNAME=\"Vorn Studio\""))) << locals().join(u' ').toStdString();
    desktop->Actions().Action(QString(cmd::DebugContinue))->trigger();
    EXPECT_TRUE(test::WaitFor([this] { return !tool->Active(); }, 15000));
    EXPECT_TRUE(tool->OutputPage()->toPlainText().contains(QStringLiteral("Hello from Vorn Studio")));
    qputenv("PATH", path);
}

// A file of the same name in another folder (another project's
// greeting.prg) with a breakpoint of its own does not take the program's:
// the program knows its modules by file name only.
TEST_F(DebuggerToolTest, AFileOfTheSameNameElsewhereKeepsItsBreakpointsToItself)
{
    const QString bin = test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg/");
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    for (const char *name : {"hello.Vorn", "src/hello.prg", "src/greeting.prg"})
        ASSERT_TRUE(QFile::copy(example + QLatin1String(name), dir.filePath(QLatin1String(name))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + u':').toUtf8() + path);
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    ASSERT_TRUE(desktop->OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
    // Several, so that one is sent after the project's whatever the order.
    QTemporaryDir elsewhere;
    for (int k = 0; k < 5; ++k) {
        const QString other = elsewhere.filePath(QStringLiteral("%1/greeting.prg").arg(k));
        QDir().mkpath(QFileInfo(other).path());
        // A longer file of its own: its breakpoint's line is none the
        // program's greeting.prg can stop at (sent for it, it would leave
        // that module without one).
        test::WriteFile(other, "/*\n * another project's\n */\n\nFUNCTION Greeting( cName )\n\n   cName := \"x\"\n\n   RETURN cName\n");
        ASSERT_TRUE(desktop->Bench().OpenFile(other, QString()));
        ClickGutter(desktop->Bench().ActiveCodeEditor(), 9);
    }
    source = dir.filePath(QStringLiteral("src/greeting.prg"));
    ASSERT_TRUE(desktop->Bench().OpenFile(source, QString()));
    ClickGutter(desktop->Bench().ActiveCodeEditor(), 6);

    Preferences().RunInTerminal = true;
    Preferences().TerminalCommand = QStringLiteral("/bin/false");
    desktop->UpdateActions();
    desktop->Actions().Action(QString(cmd::ProjectRun))->trigger();
    EXPECT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString() << prompt.Texts().join(u'\n').toStdString();
    EXPECT_EQ(tool->CurrentFile(), QFileInfo(source).absoluteFilePath());
    EXPECT_EQ(tool->CurrentLine(), 6);
    desktop->Actions().Action(QString(cmd::DebugContinue))->trigger();
    EXPECT_TRUE(test::WaitFor([this] { return !tool->Active(); }, 15000));
    qputenv("PATH", path);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The "Áreas de trabalho" page at a stop: one row per open table, what the
// program's debugging front end says of it beneath, the fields open.
TEST_F(DebuggerToolTest, WorkAreasPageShowsTheOpenTablesAtEachStop)
{
    if (test::RealHarbourBin().isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    QsciScintilla *editor = open("tables");
    ASSERT_NE(editor, nullptr);
    const QString program = build();
    ASSERT_FALSE(program.isEmpty());
    ClickGutter(editor, 21);
    QString error;
    ASSERT_TRUE(tool->Start({program, {}, dir.path(), {}, 15000}, &error)) << error.toStdString();
    ASSERT_TRUE(waitForStop()) << tool->StatusLabel()->text().toStdString();
    QTreeWidget *page = tool->WorkAreasPage();
    // A page of the right panel the session shows (hidden until one starts).
    const int tab = desktop->RightPages()->indexOf(page);
    ASSERT_GE(tab, 0);
    EXPECT_TRUE(desktop->RightPages()->isTabVisible(tab));
    ASSERT_EQ(page->topLevelItemCount(), 2);
    QTreeWidgetItem *clientes = page->topLevelItem(0);
    EXPECT_EQ(clientes->text(0), QStringLiteral("CLIENTES"));
    EXPECT_TRUE(clientes->text(1).contains(QStringLiteral("DBFCDX"))) << clientes->text(1).toStdString();
    QMap<QString, QTreeWidgetItem *> rows;
    for (int i = 0; i < clientes->childCount(); ++i)
        rows.insert(clientes->child(i)->text(0), clientes->child(i));
    ASSERT_TRUE(rows.contains(QStringLiteral("Registro")));
    // The table's file, though the program itself never asks for it.
    EXPECT_TRUE(rows[QStringLiteral("Arquivo")]->text(1).contains(QStringLiteral("clientes.dbf"), Qt::CaseInsensitive))
        << rows[QStringLiteral("Arquivo")]->text(1).toStdString();
    EXPECT_EQ(rows[QStringLiteral("Registro")]->text(1), QStringLiteral("2"));
    EXPECT_EQ(rows[QStringLiteral("Registros")]->text(1), QStringLiteral("2"));
    EXPECT_TRUE(rows[QStringLiteral("Ordem")]->text(1).contains(QStringLiteral("NOME")));
    EXPECT_TRUE(rows[QStringLiteral("Found")]->text(1).contains(QStringLiteral(".T.")));
    QTreeWidgetItem *fields = rows.value(QStringLiteral("Campos"));
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->childCount(), 2);
    EXPECT_TRUE(fields->child(0)->text(1).contains(QStringLiteral("BIA"))) << fields->child(0)->text(1).toStdString();
    EXPECT_EQ(fields->child(0)->text(0), QStringLiteral("NOME"));
    EXPECT_EQ(fields->child(1)->text(1), QStringLiteral("41"));
    EXPECT_EQ(page->topLevelItem(1)->text(0), QStringLiteral("VAZIA"));
    tool->Stop();
}
