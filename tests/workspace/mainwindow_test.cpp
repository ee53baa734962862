/*
 * Tests the main window end to end: menus and command states that follow tabs, projects and
 * builds; the page designer with its palette, structure tree and inspector; the recent lists and
 * saving and restoring the desktop; message rows that open a file at its line; real builds with
 * gcc or a Harbour compiler found on PATH, skipped when none is there; dialog filter conversion;
 * the preprocessing commands; the table browser; user tools; and the new-project flow. Most tests
 * build their own TDesktop on a test::ProgramHome's folders, and a test::ScriptedPrompt answers
 * the dialogs and records the boxes shown and the file requests.
 */
#include "table/ui/tabletool.h"
#include "webdesign/ui/designertool.h"
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "core/messagesink.h"
#include "builder/projectbuild.h"
#include "core/paths.h"
#include "builder/commandexecution.h"
#include "process/compilestatus.h"
#include "project/projectlist.h"
#include "support/files.h"
#include "support/harbour.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "../table/dbfbuilder.h"
#include "core/preferences.h"
#include "workspace/ui/outputpage.h"
#include "workspace/desktopsettings.h"
#include "workspace/filefilters.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/dialogprompt.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/projecttool.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/projectoptionsdialog.h"
#include "workbench/commandids.h"
#include <QListWidget>
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMenuBar>
#include <QTabWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include "webdesign/ui/designsurface.h"
#include "webdesign/ui/propertiespage.h"
#include "webdesign/ui/pageviews.h"
#include "webdesign/ui/webpalette.h"
#include "workbench/ui/structurepanel.h"
#include "workspace/ui/externaltoolsdialog.h"
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>

#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Creates or overwrites name in dir with bytes and returns the full path whether or not the write
// worked.
QString makeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Looks the action up by its object name and uses the pointer without a check, so the name must
// exist in the registry.
bool enabled(TDesktop &d, const char *name) { return d.Actions().Action(QString::fromLatin1(name))->isEnabled(); }

} // namespace

TEST(MainWindow, OpensWithTitleMenusAndAnEmptyTabArea)
{
    test::ProgramHome home;
    TDesktop desktop(home.folders);
    EXPECT_EQ(desktop.windowTitle(), QStringLiteral("Vorn Studio v0.70"));
    QStringList menus;
    for (QAction *a : desktop.menuBar()->actions())
        menus << a->text();
    // Menu texts keep their '&' mnemonic markers, so they are compared with them.
    EXPECT_TRUE(menus.contains(QStringLiteral("&Arquivo")));
    EXPECT_TRUE(menus.contains(QStringLiteral("&Projeto")));
    // At start there is no tab page.
    EXPECT_EQ(desktop.Pages()->count(), 0);
}

TEST(MainWindow, ActionStatesFollowTabsAndProjects)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    TDesktop desktop(home.folders);
    // With no tab and no project, the file and build commands start disabled.
    EXPECT_FALSE(enabled(desktop, "actFileSave"));
    EXPECT_FALSE(enabled(desktop, "actFileClose"));
    EXPECT_FALSE(enabled(desktop, "actRunCompileOnly"));
    EXPECT_FALSE(enabled(desktop, "actFileCloseProject"));

    desktop.Editors()->OpenFile(makeFile(dir, QStringLiteral("a.prg"), "x"));
    // The states change on opening the file, with no UpdateActions call in between.
    EXPECT_TRUE(enabled(desktop, "actFileSave"));
    EXPECT_TRUE(enabled(desktop, "actFileReload"));
    // With one tab there is no other file to close, and with nothing modified save-all stays off.
    EXPECT_FALSE(enabled(desktop, "actFileCloseAllOtherFiles"));
    EXPECT_FALSE(enabled(desktop, "actFileSaveAll"));
    desktop.Editors()->OpenFile(QString(), kCodeTabKind);
    EXPECT_TRUE(enabled(desktop, "actFileCloseAllOtherFiles"));
    // The new untitled tab is now active and has no file on disk, so reload is off, while two tabs
    // make close-others available.
    EXPECT_FALSE(enabled(desktop, "actFileReload")); // untitled
    desktop.Editors()->GetTab(-1)->Editor()->Texto()->insert(QStringLiteral("y"));
    // A single inserted character marks the untitled tab modified, which enables save-all.
    EXPECT_TRUE(enabled(desktop, "actFileSaveAll"));

    const QString project = dir.filePath(QStringLiteral("p.Vorn"));
    ASSERT_TRUE(CreateProjectFile(project));
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    EXPECT_TRUE(enabled(desktop, "actFileCloseProject"));
    EXPECT_TRUE(enabled(desktop, "actRunCompileOnly"));
    bool started = false;
    // startBuild is replaced so that triggering the command only records the call and runs no real
    // build.
    desktop.Tool<TBuildTool>()->startBuild = [&](bool, bool) { started = true; };
    desktop.UpdateActions();
    EXPECT_TRUE(enabled(desktop, "actRunCompileOnly"));
    desktop.Actions().Action(QStringLiteral("actRunCompileOnly"))->trigger();
    EXPECT_TRUE(started);
    // While a build runs, commands that change the project are refused.
    desktop.Tool<TBuildTool>()->buildRunning = [] { return true; };
    desktop.UpdateActions();
    EXPECT_FALSE(enabled(desktop, "actFileCloseProject"));
    EXPECT_FALSE(enabled(desktop, "actRunCompileOnly"));
    // The hook is cleared and the untitled tab is marked unchanged again before the desktop is
    // destroyed.
    desktop.Tool<TBuildTool>()->buildRunning = nullptr;
    desktop.Editors()->GetTab(-1)->SetChanged(false);
}

// A page tab's designer in the main window: the palette inserts, the
// structure tree lists the components with the selected one marked, a node
// selects its component, the inspector follows, and the edit commands act
// on the surface.
TEST(MainWindow, PageDesignerWithPaletteTreeAndInspector)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    TDesktop desktop(home.folders);
    // The page text is the designer's own new-page text, so the design view can load it.
    const QString page = makeFile(dir, QStringLiteral("cadastro.Sarp"), TWebPage::NewPageText().toUtf8());
    TVornTabSheet *tab = desktop.Editors()->OpenFile(page);
    ASSERT_TRUE(tab && tab->ContentWidget<TPageViews>());
    // View 1 is the design view; the window's active design surface and the inspector both follow
    // it.
    ASSERT_TRUE(tab->ContentWidget<TPageViews>()->SwitchView(1));
    TDesignSurface *surface = ActiveDesignSurface(desktop.Bench());
    ASSERT_TRUE(surface);
    EXPECT_EQ(desktop.findChild<TPageInspector *>()->Surface(), surface);

    // Choosing "Button" in the palette sets the class the surface inserts next, TWebButton.
    ASSERT_TRUE(desktop.findChild<TWebPalette *>()->Choose(QStringLiteral("Button")));
    EXPECT_EQ(surface->InsertClass(), QStringLiteral("TWebButton"));
    ASSERT_TRUE(surface->InsertComponent(surface->InsertClass(), {16, 16}));
    // Two components, the button at (16,16) and a label at (16,64), so the tree below has two
    // children.
    ASSERT_TRUE(surface->InsertComponent(QStringLiteral("TWebLabel"), {16, 64}));
    QTreeWidget *tree = desktop.Bench().Structure().Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tree->topLevelItem(0);
    // One root named after the file in parentheses, with the components under it in insertion
    // order; the last one inserted, the label, is the selected one.
    EXPECT_EQ(root->text(0), QStringLiteral("(cadastro.Sarp)"));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("WebButton1"));
    EXPECT_TRUE(root->child(1)->isSelected());

    // Activating a node by its ID selects that component alone on the surface, and the tree marks
    // it in turn.
    Q_EMIT desktop.Bench().Structure().componentActivated(QStringLiteral("WebButton1"));
    ASSERT_EQ(surface->Selection().size(), 1);
    EXPECT_EQ(surface->Selection().first()->ID(), QStringLiteral("WebButton1"));
    EXPECT_TRUE(root->child(0)->isSelected());

    // Delete and undo through the window's commands.
    desktop.UpdateActions();
    // Delete and undo go through the window's actions, whose enabled states are refreshed before
    // each trigger: the delete takes the count from 2 to 1 and the undo brings it back to 2.
    ASSERT_TRUE(enabled(desktop, "actEditDelete"));
    desktop.Actions().Action(QStringLiteral("actEditDelete"))->trigger();
    EXPECT_EQ(surface->Page().Components().size(), 1u);
    desktop.UpdateActions();
    ASSERT_TRUE(enabled(desktop, "actEditUndo"));
    desktop.Actions().Action(QStringLiteral("actEditUndo"))->trigger();
    EXPECT_EQ(surface->Page().Components().size(), 2u);
    // The undone delete still leaves the tab changed.
    EXPECT_TRUE(tab->Changed());

    // Back to the code: the text holds both, and saving writes it.
    ASSERT_TRUE(tab->ContentWidget<TPageViews>()->SwitchView(0));
    // Back in view 0 there is no active design surface, and saving writes a text that holds both
    // components' ids.
    EXPECT_EQ(ActiveDesignSurface(desktop.Bench()), nullptr);
    ASSERT_TRUE(tab->Save());
    const QByteArray saved = test::ReadFile(page);
    EXPECT_TRUE(saved.contains("id=\"WebButton1\"") && saved.contains("id=\"WebLabel1\"")) << saved.constData();

    // A hand edit that cuts the label's tag off: the designer refuses the
    // text, the box names the line, the line is marked with the caret on it.
    test::ScriptedPrompt prompt;
    QString text = tab->Editor()->Text();
    const qsizetype label = text.indexOf(QStringLiteral("<WEB:Label"));
    const qsizetype close = text.indexOf(u'>', label);
    ASSERT_GT(close, label);
    text.remove(close, 1);
    tab->Editor()->ReplaceAllText(text);
    const int line = int(text.left(label).count(u'\n')) + 1;
    // The switch fails and leaves the code view and the edited text as they were.
    EXPECT_FALSE(tab->ContentWidget<TPageViews>()->SwitchView(1));
    EXPECT_EQ(tab->ContentWidget<TPageViews>()->View(), 0);
    EXPECT_EQ(tab->Editor()->Text(), text);
    ASSERT_EQ(prompt.shown.size(), 1u);
    // Exactly one box, whose text starts with "[Lin: N] " for the broken line N; the caret and the
    // single debugger mark are on that same line.
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("[Lin: %1] ").arg(line))) << prompt.shown[0].text.toStdString();
    EXPECT_EQ(tab->Editor()->CaretLine(), line);
    EXPECT_EQ(tab->Editor()->Debugger().Marks(), std::vector<int>{line});
}

TEST(MainWindow, RecentMenusKeepThePathInTheirData)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    TDesktop desktop(home.folders);
    // The '&' in the file name shows whether menu text and stored path are kept apart.
    const QString file = makeFile(dir, QStringLiteral("a&b.prg"), "x");
    desktop.Editors()->OpenFile(file);
    QAction *first = desktop.Actions().Action(QStringLiteral("actRecentFile1"));
    EXPECT_TRUE(first->isVisible());
    // The data holds the path exactly, while the text gets a "&1 " prefix and every '&' doubled,
    // which Qt shows as one '&' instead of a mnemonic: "a&b.prg" appears in the text as
    // "a&&b.prg".
    EXPECT_EQ(first->data().toString(), file);
    EXPECT_EQ(first->text(), QStringLiteral("&1 ") + QString(file).replace(u'&', QStringLiteral("&&")));
    // The entry is disabled while its file is open.
    EXPECT_FALSE(first->isEnabled()); // the file is open
    // Only one file has been opened, so the second entry stays hidden.
    EXPECT_FALSE(desktop.Actions().Action(QStringLiteral("actRecentFile2"))->isVisible());
    desktop.Editors()->CloseActive();
    EXPECT_TRUE(first->isEnabled());
    // Closing the tab enables the entry, and triggering it reopens the file from its data.
    first->trigger();
    EXPECT_EQ(desktop.Editors()->Count(), 1);
}

TEST(MainWindow, DesktopSaveAndRestoreRoundTrip)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString a = makeFile(dir, QStringLiteral("a.prg"), "1\n2\n3\n4\n5\n");
    const QString b = makeFile(dir, QStringLiteral("b.prg"), "x\n");
    const QString project = dir.filePath(QStringLiteral("p.Vorn"));
    ASSERT_TRUE(CreateProjectFile(project));
    {
        TDesktop desktop(home.folders);
        desktop.setGeometry(40, 50, 900, 640);
        desktop.OpenProjectFile(project);
        desktop.Editors()->OpenFile(a)->Editor()->GotoPosition(1, 4);
        // The untitled tab is not kept, so two tabs come back, not three.
        desktop.Editors()->OpenFile(QString(), kCodeTabKind); // untitled: not kept
        desktop.Editors()->OpenFile(b);
        // Tab 0 is made current, so the check shows the current tab is restored rather than the
        // last one opened.
        desktop.Pages()->setCurrentIndex(0);
        desktop.close();
    }
    TDesktop restored(home.folders);
    // An empty parameter list: only the kept desktop is restored.
    restored.RestoreDesktop({});
    ASSERT_EQ(restored.Editors()->Count(), 2);
    EXPECT_EQ(restored.Editors()->GetTab(0)->FileName(), a);
    EXPECT_EQ(restored.Editors()->GetTab(1)->FileName(), b);
    EXPECT_EQ(restored.Pages()->currentIndex(), 0);
    EXPECT_EQ(restored.Editors()->GetTab(0)->Editor()->CaretLine(), 4);
    ASSERT_NE(restored.Projects().Current(), nullptr);
    EXPECT_EQ(restored.Projects().Current()->FileName(), project);
    EXPECT_EQ(restored.RecentProjects().Items(), QStringList{project});
    // Most recent first: b was opened after a.
    EXPECT_EQ(restored.RecentFiles().Items(), QStringList({b, a}));
    // Only the size is compared, not the position given to setGeometry.
    EXPECT_EQ(restored.geometry().size(), QSize(900, 640));

    // A parameter wins the active tab.
    TDesktop withParameter(home.folders);
    const QString c = makeFile(dir, QStringLiteral("c.prg"), "c");
    // A file given as a parameter becomes the active tab over the restored ones.
    withParameter.RestoreDesktop({c});
    EXPECT_EQ(withParameter.Editors()->GetTab(-1)->FileName(), c);
}

TEST(MainWindow, MessageDoubleClickOpensTheFileAtTheLine)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString source = makeFile(dir, QStringLiteral("bad.c"), "a\nb\nc\nd\n");
    TDesktop desktop(home.folders);
    desktop.Messages()->AddMessageRow(MessageRow{mkError, source, 3, QStringLiteral("error: oops")});
    desktop.Messages()->AddMessageRow(MessageRow{mkPlain, QString(), 0, QStringLiteral("just text")});
    ASSERT_EQ(desktop.Messages()->rowCount(), 2);
    desktop.Messages()->ActivateRow(1); // no file: nothing
    EXPECT_EQ(desktop.Editors()->Count(), 0);
    desktop.Messages()->ActivateRow(0);
    ASSERT_EQ(desktop.Editors()->Count(), 1);
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->FileName(), source);
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->Editor()->CaretLine(), 3);
}

TEST(MainWindow, BuildsTheExampleAndJumpsToAnError)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    test::ProgramHome home;
    QTemporaryDir dir;
    // The example C project, copied.
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c");
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    for (const char *name : {"hello.Vorn", "src/hello.c", "src/greeting.c", "src/greeting.h"})
        ASSERT_TRUE(QFile::copy(example + u'/' + QString::fromLatin1(name), dir.filePath(QString::fromLatin1(name))));
    // The compiler presets for this home are loaded before the desktop is made.
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    desktop.show();
    ASSERT_TRUE(desktop.OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
    EXPECT_EQ(desktop.Tool<TBuildTool>()->PresetMenu()->actions().size(), 2); // the heading and the example's preset
    QAction *compile = desktop.Actions().Action(QStringLiteral("actRunCompileOnly"));
    ASSERT_TRUE(compile->isEnabled());
    // The build runs on another thread; WaitFor polls until buildRunning() turns false.
    compile->trigger();
    // The build runs on its own thread; the window goes on meanwhile.
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }));
    // A clean build leaves the "hello" executable, no error rows and no box shown.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());
    EXPECT_EQ(desktop.Messages()->ErrorCount(), 0);
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();

    // A broken source: one error row; the first error opens the file at its line.
    QFile broken(dir.filePath(QStringLiteral("src/greeting.c")));
    ASSERT_TRUE(broken.open(QIODevice::Append));
    // An unbalanced declaration appended to greeting.c makes the compiler report one error.
    broken.write("\nint broken( {\n");
    broken.close();
    // Focus is moved away first, so the focus check below shows the build's error pulled the
    // keyboard to its line.
    desktop.findChild<QTreeView *>()->setFocus(); // the user was elsewhere
    compile->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }));
    EXPECT_EQ(desktop.Messages()->ErrorCount(), 1);
    int errorRow = -1;
    // Keeps the index of the last error row; with one error there is only one.
    for (int i = 0; i < desktop.Messages()->rowCount(); ++i)
        if (desktop.Messages()->RowAt(i)->kind == mkError)
            errorRow = i;
    ASSERT_GE(errorRow, 0);
    const int line = desktop.Messages()->RowAt(errorRow)->line;
    EXPECT_GT(line, 1);

    // The line the build stopped at is marked: error colours and a picture in the gutter.
    const QString greeting = dir.filePath(QStringLiteral("src/greeting.c"));
    // The build opened greeting.c in a tab by itself; it is found by file name.
    TVornTabSheet *opened = desktop.Editors()->GetTab(desktop.Editors()->FindTabByFileName(greeting));
    ASSERT_NE(opened, nullptr);
    TFormEditor *editor = opened->Editor();
    QsciScintilla *sci = editor->Texto();
    // The keyboard is at the error: what is typed goes to its line.
    EXPECT_EQ(desktop.focusWidget(), sci);
    // Checks a 1-based line, hence l - 1 for Scintilla's 0-based lines: both the error line marker
    // and the glyph marker bits must be set in the line's marker mask, and the error text
    // indicator must be on the line's second character (start + 1).
    auto marked = [&](int l) {
        const unsigned markers = unsigned(sci->markersAtLine(l - 1));
        const long start = sci->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, l - 1);
        const bool textColoured =
            sci->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, TFormEditor::kErrorTextIndicator, start + 1) != 0;
        return (markers & (1u << TFormEditor::kErrorLineMarker)) && (markers & (1u << TFormEditor::kErrorGlyphMarker)) &&
               textColoured;
    };
    // The mark list holds just the error line, and the line before it carries none of the marks.
    EXPECT_EQ(editor->Debugger().Marks(), std::vector<int>{line});
    EXPECT_TRUE(marked(line));
    EXPECT_FALSE(marked(line - 1));
    // A new line moves every line: the marks go.
    sci->insertAt(QStringLiteral("\n"), 0, 0);
    EXPECT_TRUE(editor->Debugger().Marks().empty());
    EXPECT_FALSE(marked(line));
    EXPECT_FALSE(marked(line + 1));
    // Undo restores the text and its unmodified state, while the marks stay gone.
    sci->undo();
    EXPECT_FALSE(editor->Modified());
    // A new build starts without marks.
    editor->Debugger().AddMark(line);
    EXPECT_TRUE(marked(line));
    compile->trigger();
    EXPECT_TRUE(editor->Debugger().Marks().empty());
    EXPECT_FALSE(marked(line));
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }));
    EXPECT_EQ(editor->Debugger().Marks(), std::vector<int>{line}) << "the same error marks its line again";
    desktop.Editors()->CloseAll();
    // After all tabs are closed, activating the error row reopens the file at the error line.
    desktop.Messages()->ActivateRow(errorRow);
    ASSERT_NE(desktop.Editors()->GetTab(-1), nullptr);
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->FileName(), dir.filePath(QStringLiteral("src/greeting.c")));
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->Editor()->CaretLine(), line);
    // The build object itself reports no build in progress at the end.
    EXPECT_FALSE(desktop.Tool<TBuildTool>()->Build()->Building());
}

TEST(DialogPrompt, FiltersBecomeQtFilters)
{
    // "All files" shows every file, names without a point too.
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("Vorn Studio project files (*.Vorn)|*.Vorn|All files (*.*)| *.*")),
              QStringLiteral("Vorn Studio project files (*.Vorn);;All files (*)"));
    // Commas and semicolons between patterns become spaces, and the doubled space in the
    // description becomes one.
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("PRG Sources  (*.prg, *.ch)|*.prg; *.ch")),
              QStringLiteral("PRG Sources (*.prg *.ch)"));
    // A description without parentheses gets its patterns added inside them.
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("Programas|*.exe;*.bat")), QStringLiteral("Programas (*.exe *.bat)"));
    // "*.*" becomes "*" here too, so "*.txt; *.*" lists as "*.txt *".
    EXPECT_EQ(DialogPrompt::ToQtFilter(QStringLiteral("Textos|*.txt; *.*")), QStringLiteral("Textos (*.txt *)"));
    // The full filter of the open and save dialogs ends with every file.
    EXPECT_TRUE(DialogPrompt::ToQtFilter(FullFileFilter()).endsWith(QStringLiteral(";;Todos os arquivos (*)")));
}

TEST(DialogPrompt, ASaveTakesTheChosenFiltersExtension)
{
    struct Case { const char *filter; const char *suffix; };
    // The suffix is the extension of the filter's first pattern: "*.c" out of five patterns gives
    // "c", and "*.txt *" gives "txt"; "*", "*.*" and text with no pattern list give none.
    const Case cases[] = {
        {"PRG Sources (*.prg *.ch)", "prg"},
        {"C/C++ (*.c *.cc *.cpp *.h *.hpp)", "c"},
        {"All files (*)", ""},
        {"Textos (*.txt *)", "txt"},
        {"Anything (*.*)", ""},
        {"no patterns", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DialogPrompt::SuffixOfFilter(QString::fromUtf8(c.filter)), QString::fromUtf8(c.suffix)) << c.filter;
}

TEST(MainWindow, SaveAsOfANewFileStartsInTheProjectFolder)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("p.Vorn"));
    ASSERT_TRUE(CreateProjectFile(project));
    TDesktop desktop(home.folders);
    test::ScriptedPrompt prompt;
    // With a project open, the save request for a new file must start in the project's folder.
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(QString(), kCodeTabKind);
    ASSERT_NE(tab, nullptr);
    // The file request is answered with no name, as if cancelled, so SaveAs returns false after
    // the request is recorded.
    prompt.fileNames = {std::nullopt};
    EXPECT_FALSE(tab->SaveAs());
    ASSERT_EQ(prompt.fileRequests.size(), 1u);
    EXPECT_TRUE(SamePath(prompt.fileRequests[0].folder, QFileInfo(project).absolutePath()))
        << prompt.fileRequests[0].folder.toStdString();
    EXPECT_TRUE(prompt.fileRequests[0].defaultExt.isEmpty()); // the chosen filter's

    // A new web page is saved as a page (it was offered as a .prg).
    TVornTabSheet *page = desktop.Editors()->OpenFile(QString(), kPageTabKind);
    ASSERT_NE(page, nullptr);
    prompt.fileNames = {std::nullopt};
    EXPECT_FALSE(page->SaveAs());
    ASSERT_EQ(prompt.fileRequests.size(), 2u);
    EXPECT_EQ(prompt.fileRequests[1].defaultExt, QStringLiteral("Sarp"));
    EXPECT_TRUE(prompt.fileRequests[1].filter.startsWith(QStringLiteral("Páginas da Web (*.Sarp)|*.Sarp|")));
}

TEST(MainWindow, TheElapsedTimeOfABuildCountsFromItsOwnStart)
{
    test::ProgramHome home;
    TDesktop desktop(home.folders);
    // The status object that the build window shows.
    TCompileStatus &status = *desktop.Tool<TBuildTool>()->Build()->Status();
    status.Prepare(QStringLiteral("p"), QStringLiteral("gcc"), QStringLiteral("p"), 1);
    // Over a second passes between Prepare and MarkEnded, so a count that kept this start would
    // read at least 1000 ms.
    QThread::msleep(1100); // the earlier build, or the time since it
    status.MarkEnded();
    // Opening the build window starts the count anew: the text reads zero seconds and under 1000
    // ms have passed.
    desktop.Tool<TBuildTool>()->Build()->OpenBuildWindow();
    EXPECT_EQ(status.ElapsedText(), QStringLiteral("Decorrido: 0:00:00"));
    EXPECT_LT(status.ElapsedMs(), 1000);
    // The build's own set-up does not start the count again.
    QThread::msleep(30);
    // A Prepare 30 ms later keeps the window's start, so at least 30 ms show.
    status.Prepare(QStringLiteral("p"), QStringLiteral("gcc"), QStringLiteral("p"), 1);
    EXPECT_GE(status.ElapsedMs(), 30);
    desktop.Tool<TBuildTool>()->Build()->CloseBuildWindow();
}

TEST(MainWindow, BadProjectFilesOpenNothingAndLeaveTheRecentList)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.Vorn"));
    ASSERT_TRUE(CreateProjectFile(good));
    // The first half of a valid project file.
    QByteArray truncated = [&] {
        QFile f(good);
        f.open(QIODevice::ReadOnly);
        const QByteArray all = f.readAll();
        return all.left(all.size() / 2);
    }();
    // 4096 bytes from a fixed arithmetic formula, the same on every run.
    QByteArray random(4096, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case { const char *name; QByteArray bytes; };
    const Case cases[] = {
        {"random.Vorn", random},
        {"truncated.Vorn", truncated},
        {"empty.Vorn", QByteArray()},
    };
    TDesktop desktop(home.folders);
    test::ScriptedPrompt prompt;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = makeFile(dir, QString::fromLatin1(c.name), c.bytes);
        // Cleared for each case, so the box count refers to this file only.
        prompt.shown.clear();
        // Each bad file is refused: no current project, the recent list stays empty, and one box
        // names the file.
        EXPECT_FALSE(desktop.OpenProjectFile(file));
        EXPECT_EQ(desktop.Projects().Current(), nullptr);
        EXPECT_TRUE(desktop.RecentProjects().Items().isEmpty());
        ASSERT_EQ(prompt.shown.size(), 1u);
        EXPECT_TRUE(prompt.shown[0].text.contains(QString::fromLatin1(c.name))) << prompt.shown[0].text.toStdString();
    }
}

TEST(MainWindow, ShortcutsAvoidTheDesktopsKeysAndRunCommandsHaveTheirOwnPictures)
{
    test::ProgramHome home;
    TDesktop desktop(home.folders);
    // One key, one command: a key two shown commands share runs neither.
    QHash<QString, QString> owners;
    for (QAction *action : desktop.findChildren<QAction *>()) {
        if (!action->objectName().startsWith(QLatin1String("act")) || !action->isVisible())
            continue;
        for (const QKeySequence &keys : action->shortcuts()) {
            const QString key = keys.toString();
            EXPECT_FALSE(owners.contains(key)) << key.toStdString() << ": " << owners.value(key).toStdString() << " and "
                                               << action->objectName().toStdString();
            owners.insert(key, action->objectName());
        }
    }
    // Ctrl+Alt+F1..F12 switch consoles on Linux: such a shortcut never arrives.
    for (QAction *action : desktop.findChildren<QAction *>()) {
        for (const QKeySequence &keys : action->shortcuts()) {
            for (int i = 0; i < keys.count(); ++i) {
                const QKeyCombination combination = keys[i];
                // Masking with Ctrl|Alt and comparing with both means both are held; Ctrl alone or
                // Alt alone passes.
                const bool ctrlAlt = (combination.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier)) ==
                                     (Qt::ControlModifier | Qt::AltModifier);
                const bool functionKey = combination.key() >= Qt::Key_F1 && combination.key() <= Qt::Key_F12;
                EXPECT_FALSE(ctrlAlt && functionKey) << action->objectName().toStdString();
            }
        }
    }
    // The five run commands each need an icon, and their 22x22 renderings must all differ.
    QList<QImage> pictures;
    for (const char *name : {"actRunCompileOnly", "actRunCompileAndRun", "actRunCompileAll", "actProjectRun",
                             "actProjectRunWithoutDebug"}) {
        const QIcon icon = desktop.Actions().Action(QString::fromLatin1(name))->icon();
        ASSERT_FALSE(icon.isNull()) << name;
        const QImage image = icon.pixmap(22, 22).toImage();
        EXPECT_FALSE(pictures.contains(image)) << name;
        pictures << image;
    }
}

// The example project's files in `dir`.
bool copyHelloExample(const QString &example, const QTemporaryDir &dir)
{
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    for (const char *name : {"hello.Vorn", "src/hello.prg", "src/greeting.prg"})
        if (!QFile::copy(example + u'/' + QString::fromLatin1(name), dir.filePath(QString::fromLatin1(name))))
            return false;
    return true;
}

TEST(MainWindow, BuildsAndRunsTheHarbourExampleWithTheRealCompiler)
{
    // Empty when no real Harbour compiler is found, and the test is then skipped.
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg");
    ASSERT_TRUE(copyHelloExample(example, dir));
    const QByteArray path = qgetenv("PATH");
    // The compiler's folder goes in front of PATH before the build presets are loaded; the old
    // PATH is written back at the end.
    qputenv("PATH", (bin + u':').toUtf8() + path);
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    test::ScriptedPrompt prompt;
    // The program runs without a terminal; the checks below read its output from the output page.
    Preferences().RunInTerminal = false;
    {
        TDesktop desktop(home.folders);
        desktop.show();
        ASSERT_TRUE(desktop.OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
        desktop.Actions().Action(QStringLiteral("actRunCompileAndRun"))->trigger();
        // Up to 60000 ms for compiling and linking.
        ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }, 60000));
        EXPECT_EQ(desktop.Messages()->ErrorCount(), 0) << prompt.Texts().join(u'\n').toStdString();
        // The run goes on after the build; its end shows when the output page says the program
        // ended with code 0.
        EXPECT_TRUE(test::WaitFor([&] {
            return desktop.Tool<TBuildTool>()->OutputPage()->Text().contains(QStringLiteral("O programa terminou com o código 0."));
        }));
        EXPECT_TRUE(desktop.Tool<TBuildTool>()->OutputPage()->Text().contains(QStringLiteral("Hello from Vorn Studio")))
            << desktop.Tool<TBuildTool>()->OutputPage()->Text().toStdString();
        EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
    }
    // RunInTerminal is set to true and PATH is put back.
    Preferences().RunInTerminal = true;
    qputenv("PATH", path);
}

// "Pré-processar linha ou seleção": the program's own preprocessor reads the
// tab's unsaved text with the project's include folders and the open texts
// of the headers, and shows only what the selected lines became, with the
// errors placed on them.
TEST(MainWindow, PreprocessedLinesShowWhatTheSelectionBecomes)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg");
    ASSERT_TRUE(copyHelloExample(example, dir));
    // On disk ANSWER is 41; the open header's text below says 42, and the output must show 42.
    test::WriteFile(dir.filePath(QStringLiteral("src/answer.ch")), "#define ANSWER 41\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
    // The header is open and changed: its text counts, not the disk's.
    TVornTabSheet *header = desktop.Editors()->OpenFile(dir.filePath(QStringLiteral("src/answer.ch")));
    ASSERT_NE(header, nullptr);
    header->Editor()->Texto()->setText(QStringLiteral("#define ANSWER 42\n"));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(dir.filePath(QStringLiteral("src/hello.prg")));
    ASSERT_NE(tab, nullptr);
    QsciScintilla *text = tab->Editor()->Texto();
    // Eight lines, indexes 0 to 7: 3 is the LOCAL line, 4 and 5 the statement continued with ';',
    // 6 the #error and 7 the RETURN.
    text->setText(QStringLiteral("#include \"answer.ch\"\n#define TWICE( x ) ( ( x ) * 2 )\n"
                                 "FUNCTION Probe()\n   LOCAL n := TWICE( ANSWER )\n   n += ;\n      TWICE( 1 )\n"
                                 "   #error stop here\n   RETURN n\n"));
    QAction *action = desktop.Actions().Action(QString(cmd::ProjectPreprocessLines));
    ASSERT_NE(action, nullptr);
    desktop.UpdateActions();
    ASSERT_TRUE(action->isEnabled());

    // Opens the dialog, reads its text box by object name and closes it; a missing dialog records
    // a failure and gives an empty string.
    const auto shown = [&] {
        QDialog *dialog = desktop.Tool<TBuildTool>()->ShowPreprocessedLines();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return QString();
        const QString out = dialog->findChild<QPlainTextEdit *>(QStringLiteral("PreprocessedText"))->toPlainText();
        dialog->close();
        return out;
    };
    text->setCursorPosition(3, 5);
    QString out = shown();
    EXPECT_TRUE(out.contains(QStringLiteral("LOCAL n := ( ( 42 ) * 2 )"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("RETURN"))) << out.toStdString();
    // A statement continued on the next line, selected from its first line
    // to the start of the line after: one output line, no more.
    text->setSelection(4, 0, 6, 0);
    out = shown();
    EXPECT_TRUE(out.simplified().contains(QStringLiteral("n += ( ( 1 ) * 2 )"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("stop here"))) << out.toStdString();
    text->setCursorPosition(6, 0);
    out = shown();
    EXPECT_TRUE(out.contains(QStringLiteral("stop here"))) << out.toStdString();
    // Nothing was saved: the tab is still modified and the header on disk still says 41.
    EXPECT_TRUE(tab->Editor()->Modified()); // nothing saved for it
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("src/answer.ch"))), QByteArray("#define ANSWER 41\n"));
}

// "Compilar para PPO": the real compiler's preprocessor output of the tab's
// text as it stands (unsaved), with the project's include folder, in a
// read-only tab; a second run shows the new output.
TEST(MainWindow, CompileToPpoShowsTheRealPreprocessorOutput)
{
    const QString bin = vorn::test::RealHarbourBin();
    if (bin.isEmpty())
        GTEST_SKIP() << "skipped: no Harbour compiler";
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString example = QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg");
    ASSERT_TRUE(copyHelloExample(example, dir));
    test::WriteFile(dir.filePath(QStringLiteral("src/answer.ch")), "#define ANSWER 42\n");
    const QByteArray path = qgetenv("PATH");
    // The compiler's folder goes first on PATH; the old value is put back after the desktop's
    // scope.
    qputenv("PATH", (bin + u':').toUtf8() + path);
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    test::ScriptedPrompt prompt;
    {
        TDesktop desktop(home.folders);
        ASSERT_TRUE(desktop.OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
        TVornTabSheet *tab = desktop.Editors()->OpenFile(dir.filePath(QStringLiteral("src/hello.prg")));
        ASSERT_NE(tab, nullptr);
        // An include and a macro go in at the top, and a function using both is appended, all
        // unsaved.
        tab->Editor()->Texto()->insertAt(QStringLiteral("#include \"answer.ch\"\n#define TWICE( x ) ( ( x ) * 2 )\n"), 0, 0);
        tab->Editor()->Texto()->append(QStringLiteral("\nFUNCTION Probe()\n   RETURN TWICE( ANSWER )\n"));
        QAction *ppo = desktop.Actions().Action(QStringLiteral("actProjectCompileToPPO"));
        desktop.UpdateActions();
        // With the project open the command must be both visible and enabled.
        ASSERT_TRUE(ppo->isVisible());
        ASSERT_TRUE(ppo->isEnabled());
        ppo->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }, 60000));
        EXPECT_EQ(desktop.Messages()->ErrorCount(), 0);
        // The output opens in a new read-only tab for obj/hello.ppo, with the macro expanded using
        // 42 from the header on disk.
        TVornTabSheet *shown = desktop.Editors()->GetTab(-1);
        ASSERT_NE(shown, tab);
        EXPECT_TRUE(shown->FileName().endsWith(QStringLiteral("/obj/hello.ppo"))) << shown->FileName().toStdString();
        EXPECT_TRUE(shown->ReadOnly());
        EXPECT_TRUE(shown->Editor()->Text().contains(QStringLiteral("RETURN ( ( 42 ) * 2 )")))
            << shown->Editor()->Text().toStdString();
        EXPECT_TRUE(tab->Editor()->Modified()); // the source is not saved for it
        // The source file on disk still equals the example's, so the command did not save the tab.
        EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("src/hello.prg"))),
                  test::ReadFile(example + QStringLiteral("/src/hello.prg")));

        // Again after a change: one tab, the new output.
        desktop.Editors()->PageControl()->setCurrentIndex(desktop.Editors()->PageControl()->indexOf(tab));
        tab->Editor()->Texto()->append(QStringLiteral("\nFUNCTION Probe2()\n   RETURN TWICE( 7 )\n"));
        const int tabs = desktop.Editors()->Count();
        ppo->trigger();
        ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }, 60000));
        // The same number of tabs: the earlier output tab is reused, and the active tab shows the
        // new function's expansion.
        EXPECT_EQ(desktop.Editors()->Count(), tabs);
        EXPECT_TRUE(desktop.Editors()->GetTab(-1)->Editor()->Text().contains(QStringLiteral("( ( 7 ) * 2 )")));
        EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
    }
    qputenv("PATH", path);
}

// The QApplication must exist before any widget is made, so it is created before the tests run;
// tests defined below main still run, because each TEST registers itself during static
// initialisation.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// The table utility of this platform is the program's own table browser.
TEST(MainWindow, TheTableUtilityOpensATableInTheBrowser)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    // A one-field table with one record.
    const QString table = makeFile(dir, QStringLiteral("people.dbf"),
                                   test::DbfBuilder(0x03, {{"NAME", 'C', 10}}).Record({"Ana"}).Bytes());
    TDesktop desktop(home.folders);
    test::ScriptedPrompt prompt;
    // The table utility's file request is answered with this path.
    prompt.fileNames = {table};
    desktop.Actions().Action(QStringLiteral("actToolsDBU"))->trigger();
    ASSERT_EQ(desktop.Editors()->Count(), 1);
    // One tab of table kind opens, and no box is shown.
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->Kind(), kTableTabKind);
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
}

// "Configurar Ferramentas...": a tool made in the dialog comes in the
// Ferramentas menu and runs with the active file as one argument, whatever
// its name holds; Cancel keeps the list as it was.
TEST(MainWindow, TheUsersOwnToolsRunFromTheToolsMenu)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    // The name holds spaces, ';', "$(x)" and quotes, to show that the tool receives it as one
    // argument.
    const QString file = makeFile(dir, QStringLiteral("a b;$(x) 'c'.prg"), "? 1\n");
    TDesktop desktop(home.folders);
    test::ScriptedPrompt prompt;
    ASSERT_NE(desktop.Editors()->OpenFile(file), nullptr);
    QAction *configure = desktop.Actions().Action(QStringLiteral("actToolsConfigureTools"));
    ASSERT_TRUE(configure->isVisible());
    // The texts of the menu's user tool actions, found by the object name "externalTool".
    auto toolEntries = [&] {
        QStringList names;
        for (QAction *action : desktop.findChildren<QAction *>(QStringLiteral("externalTool")))
            names << action->text();
        return names;
    };
    // The hook fills in the tools dialog: a new entry named "&Argumentos" runs printf, whose
    // format is repeated for each argument: the file name, the line, and the selection in quotes.
    desktop.onListShown = [](QDialog &dialog) {
        auto *tools = qobject_cast<TExternalToolsDialog *>(&dialog);
        ASSERT_NE(tools, nullptr);
        tools->AddButton()->click();
        tools->Name()->setText(QStringLiteral("&Argumentos"));
        tools->Program()->setText(QStringLiteral("printf"));
        tools->Arguments()->setText(QStringLiteral("\"[%s]\\n\" $(FILENAME) $(LINE) \"$(SELECTION)\""));
        tools->Output()->setCurrentIndex(0);
        dialog.accept();
    };
    // Accepting keeps the new tool, and the menu shows one entry.
    configure->trigger();
    EXPECT_EQ(toolEntries(), QStringList{QStringLiteral("&Argumentos")});
    // Removing and then cancelling must leave the list with the tool still in it.
    desktop.onListShown = [](QDialog &dialog) {
        static_cast<TExternalToolsDialog &>(dialog).RemoveButton()->click();
        dialog.reject();
    };
    configure->trigger();
    ASSERT_EQ(toolEntries(), QStringList{QStringLiteral("&Argumentos")}) << "Cancel keeps the list";

    desktop.findChildren<QAction *>(QStringLiteral("externalTool")).first()->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return desktop.Tool<TBuildTool>()->OutputPage()->Text().contains(QStringLiteral("terminou")); }));
    EXPECT_TRUE(desktop.Tool<TBuildTool>()->OutputPage()->Text().contains(QStringLiteral("[a b;$(x) 'c'.prg]\n[1]\n[]")))
        << desktop.Tool<TBuildTool>()->OutputPage()->Text().toStdString();
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();
}

// "Novo projeto" as a user goes through it: the toolchain asked first (the
// installed ones at the top), the files, and the project builds at once
// (no other step), its program named without an extension. Then, with no
// object folder, a hand-written C file beside a Harbour source of its name
// stops the build: the file and its open tab keep the user's text.
TEST(MainWindow, ANewProjectBuildsAtOnceAndNeverLosesAHandWrittenFile)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    test::ProgramHome home;
    QTemporaryDir dir;
    // The build tests' stand-in Harbour compiler, first on PATH.
    const QString bin = home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/builder/harbour-standin.sh"), bin + "/harbour"));
    QFile::setPermissions(bin + "/harbour", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", (bin + u':').toUtf8() + path);
    // Writes PATH back when the test returns, also when an ASSERT ends it early.
    struct RestorePath
    {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};

    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    test::WriteFile(dir.filePath(QStringLiteral("src/hello.prg")), "PROCEDURE Main()\n   ? \"Hi\"\n   RETURN\n");
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    test::ScriptedPrompt prompt;
    // The project file name that the save request receives.
    prompt.fileNames.push_back(dir.filePath(QStringLiteral("novo.Vorn")));
    TDesktop desktop(home.folders);
    desktop.show();
    QStringList offered;
    // Records every toolchain row offered and selects the row that starts with "Harbour + GCC",
    // the last one if several match.
    desktop.onListShown = [&](QDialog &d) {
        auto *list = d.findChild<QListWidget *>(QStringLiteral("List"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QStringLiteral("Harbour + GCC")))
                list->setCurrentRow(i);
        d.accept();
    };
    TProjectTool &tool = *desktop.Tool<TProjectTool>();
    // The file request is answered with the one source, and the options dialog is accepted as it
    // comes.
    tool.askFiles = [&] { return QStringList{dir.filePath(QStringLiteral("src/hello.prg"))}; };
    tool.onProjectOptionsShown = [](TProjectOptionsDialog &d) { d.accept(); };
    desktop.Actions().Action(cmd::FileNewProject)->trigger();

    // The first row is installed, and no installed row follows a row marked not installed.
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.first().endsWith(QStringLiteral("(não instalado)"))) << offered.join(u'\n').toStdString();
    bool notInstalledSeen = false;
    for (const QString &row : offered) {
        const bool missing = row.endsWith(QStringLiteral("(não instalado)"));
        EXPECT_FALSE(notInstalledSeen && !missing) << "installed toolchains first:\n" << offered.join(u'\n').toStdString();
        notInstalledSeen = notInstalledSeen || missing;
    }
    TProject *project = desktop.Projects().Current();
    ASSERT_NE(project, nullptr);
    // The chosen toolchain is stored as "2", and the project holds one unit.
    EXPECT_EQ(project->Compiler(), QStringLiteral("2"));
    EXPECT_EQ(project->UnitCount(), 1);
    // The project page names the preset, not its number.
    const QString info = desktop.ProjectPage()->InfoText(desktop.ProjectPage()->Tree()->model()->index(0, 0));
    // The info text of the tree's first item names the preset in bold.
    EXPECT_TRUE(info.contains(QStringLiteral("<b>Harbour 3 (sistema)</b>"))) << info.toStdString();

    QAction *compile = desktop.Actions().Action(QStringLiteral("actRunCompileOnly"));
    compile->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }));
    EXPECT_EQ(desktop.Messages()->ErrorCount(), 0) << prompt.Texts().join(u'\n').toStdString();
    // The program is named "novo" with no extension, and the generated C file lies in obj/src.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("novo"))).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("obj/src/hello.c"))));
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();

    // No object folder and the user's own hello.c, open in a tab.
    const QString handWritten = dir.filePath(QStringLiteral("src/hello.c"));
    const QByteArray mine = "int mine(void) { return 42; }\n";
    test::WriteFile(handWritten, mine);
    // With PathToOutput cleared and saved, the next build has no object folder.
    project->SetValue(QStringLiteral("PathToOutput"), QString());
    ASSERT_TRUE(project->Save());
    ASSERT_NE(desktop.Editors()->OpenFile(handWritten), nullptr);
    compile->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return !desktop.Tool<TBuildTool>()->buildRunning(); }));
    // The build reports at least one error, and hello.c keeps the user's bytes both on disk and in
    // its open tab.
    EXPECT_GE(desktop.Messages()->ErrorCount(), 1);
    EXPECT_EQ(test::ReadFile(handWritten), mine);
    TVornTabSheet *tab = desktop.Editors()->GetTab(desktop.Editors()->FindTabByFileName(handWritten));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Editor()->Texto()->text(), QString::fromUtf8(mine));
}
