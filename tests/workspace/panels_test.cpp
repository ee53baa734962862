// The main window's panels and the file, project and window commands around
// them, as a user drives them (offscreen), and the engines beneath.
#include "table/ui/tabletool.h"
#include "webdesign/ui/designertool.h"
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "project/project.h"
#include "project/unit.h"
#include "support/fakenetwork.h"
#include "table/dbfbuilder.h"
#include "table/ui/dbfeditor.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workspace/filefilters.h"
#include "core/preferences.h"
#include "workspace/filerename.h"
#include "workbench/ui/actionregistry.h"
#include "workspace/ui/explorerpage.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/toolsmenu.h"
#include "workspace/ui/projecttool.h"
#include "workspace/ui/buildtool.h"
#include "workspace/ui/printing.h"
#include "workspace/ui/projectpage.h"
#include "workspace/ui/recompiledialog.h"
#include "workspace/ui/runparameters.h"
#include "workspace/ui/vorntabsheet.h"
#include "diff/ui/diffeditor.h"
#include <QAction>

#include <Qsci/qsciscintilla.h>
#include <QApplication>
#include <QDockWidget>
#include <QClipboard>
#include <QDir>
#include <QFileSystemModel>
#include <QListView>
#include <QTreeView>
#include <QLineEdit>
#include <QFont>
#include <QMenu>
#include <QMouseEvent>
#include <QTabBar>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A project of .prg files in `dir` (no compiler needed).
QString writeProject(const QTemporaryDir &dir, const QStringList &files)
{
    // Every file gets the same two-line body, so each unit is a real source and no compiler is
    // needed; the unit elements are gathered here and spliced between the option line and the
    // closing tag below.
    QByteArray units;
    for (const QString &file : files) {
        test::WriteFile(dir.filePath(file), "FUNCTION F()\nRETURN NIL\n");
        // The name goes into the filename attribute exactly as passed, relative to dir, so callers
        // control both the file on disk and how the project names it.
        units += "   <unit filename=\"" + file.toUtf8() + "\" compile=\"Sim\">\n";
    }
    // The result of WriteFile is returned, and the tests hand it straight to OpenProjectFile and
    // ReadFile as the project's path.
    return test::WriteFile(dir.filePath(QStringLiteral("p.Vorn")),
                           "<project>\n   <option root=\"($)\">\n" + units + "</project>\n");
}

// Only bare file names, in unit order, so a test can check both membership and position; after
// a.prg is renamed to c.prg the list reads {"c.prg", "b.prg"}, showing the renamed unit keeps its
// slot.
QStringList unitNames(const TProject &project)
{
    QStringList names;
    for (int i = 0; i < project.UnitCount(); ++i)
        names << QFileInfo(project.UnitAt(i)->Filename()).fileName();
    return names;
}

// Shorthand for looking up a registered action by its object name.
QAction *action(TDesktop &d, const char *name) { return d.Actions().Action(QString::fromLatin1(name)); }

} // namespace

// The explorer's filter list is checked both by fixed captions and masks and by running names
// through MatchesExplorerMask with a chosen filter's mask.
TEST(FileFilters, TheExplorersMasksComeFromThePatterns)
{
    const auto &filters = ExplorerFilters();
    // Thirteen entries: index 3 is the headers entry and index 12 is the catch-all.
    ASSERT_EQ(filters.size(), 13);
    EXPECT_EQ(filters[3].caption, QStringLiteral("Cabeçalhos (*.ch, *.h)"));
    // The caption names two patterns but the mask holds three, so what is listed follows the mask
    // and not the caption's text.
    EXPECT_EQ(filters[3].mask, QStringLiteral("*.ch;*.h;*.hpp"));
    EXPECT_EQ(filters[12].mask, QStringLiteral("*.*"));
    struct Case
    {
        int filter;
        const char *name;
        bool shown;
    };
    // Each case indexes into filters. PAGE.HTM under 6 and MAIN.PRG under 1 show the match ignores
    // case. Makefile and .hidden under 12 show "*.*" also takes names without an extension. x.ch
    // under 2 and main.c under 1 show a near miss stays hidden.
    const Case cases[] = {
        {6, "page.html", true},   {6, "page.Sarp", true},   {6, "PAGE.HTM", true},   {0, "run.bat", true},
        {0, "make.mmk", true},    {0, "x.obj", true},       {0, "x.lib", true},      {0, "x.res", true},
        {0, "notes.md", false},   {3, "x.hpp", true},       {1, "MAIN.PRG", true},   {1, "main.c", false},
        {12, "Makefile", true},   {12, ".hidden", true},    {2, "x.cc", true},       {2, "x.ch", false},
    };
    // The failure message carries the name and the filter's caption, so a broken case names
    // itself.
    for (const Case &c : cases)
        EXPECT_EQ(MatchesExplorerMask(QString::fromLatin1(c.name), filters[c.filter].mask), c.shown)
            << c.name << " under " << filters[c.filter].caption.toStdString();
}

// RenameFileInFolder only renames within the file's own folder and never replaces another file;
// every refusal leaves both files untouched.
TEST(FileRename, InTheSameFolderAndNeverOverwriting)
{
    QTemporaryDir dir;
    const QString a = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "a");
    test::WriteFile(dir.filePath(QStringLiteral("b.prg")), "b");
    struct Case
    {
        const char *name;
        RenameResult result;
    };
    // "A.PRG" and " a.prg " count as the same name, so the comparison ignores case and surrounding
    // spaces. "b.prg" already exists and gives Failed rather than an overwrite. A separator of
    // either kind, "..", or an empty name gives Refused.
    const Case refusals[] = {
        {"A.PRG", RenameResult::SameName}, {" a.prg ", RenameResult::SameName}, {"b.prg", RenameResult::Failed},
        {"sub/c.prg", RenameResult::Refused}, {"..\\c.prg", RenameResult::Refused}, {"", RenameResult::Refused},
        {"..", RenameResult::Refused},
    };
    // After every refused attempt both files must still hold their one-letter contents, so no
    // attempt may have moved or truncated anything.
    for (const Case &c : refusals) {
        EXPECT_EQ(RenameFileInFolder(a, QString::fromLatin1(c.name)).result, c.result) << c.name;
        EXPECT_EQ(test::ReadFile(a), "a") << c.name;
        EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("b.prg"))), "b") << c.name;
    }
    // A plain new name succeeds. newPath is built in the same folder, the old path is gone, and
    // the content moves with it.
    const RenameOutcome done = RenameFileInFolder(a, QStringLiteral("c.prg"));
    EXPECT_EQ(done.result, RenameResult::Renamed);
    EXPECT_EQ(done.newPath, dir.filePath(QStringLiteral("c.prg")));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(test::ReadFile(done.newPath), "a");
}

// Renaming through the project tool must carry the new name into the open tab, its caption, the
// project's unit list, the saved project file and the project tree.
TEST(Panels, RenameFollowedByTabAndProject)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString project = writeProject(dir, {QStringLiteral("a.prg"), QStringLiteral("b.prg")});
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    ASSERT_NE(desktop.Editors()->OpenFile(dir.filePath(QStringLiteral("a.prg"))), nullptr);

    // The same name in other letters: nothing at all; an existing name and a path: refused.
    prompt.texts = {QStringLiteral("A.prg"), QStringLiteral("b.prg"), QStringLiteral("sub/c.prg")};
    // Each RenameFile call takes the next scripted name. "A.prg" differs only in case and shows
    // nothing. "b.prg" exists and shows "Operação falhou!". "sub/c.prg" is a path and shows a
    // message containing '/'. That makes two messages in all.
    for (int i = 0; i < 3; ++i)
        desktop.Tool<TProjectTool>()->RenameFile(true);
    ASSERT_EQ(prompt.shown.size(), 2u) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Operação falhou!"));
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Vorn Editor"));
    EXPECT_TRUE(prompt.shown[1].text.contains(u'/'));
    // The failed attempt on an existing name must not have touched that file's content.
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("b.prg"))), "FUNCTION F()\nRETURN NIL\n");

    prompt.shown.clear();
    prompt.texts = {QStringLiteral("c.prg")};
    // With a fresh name the rename succeeds and a single success message is shown.
    desktop.Tool<TProjectTool>()->RenameFile(true);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Efetuado!"));
    // The active tab, the page caption, the unit list (in its old position), the project file on
    // disk and the missing old file together prove every holder of the name was updated.
    EXPECT_EQ(desktop.Editors()->GetTab(-1)->FileName(), dir.filePath(QStringLiteral("c.prg")));
    EXPECT_EQ(desktop.Pages()->tabText(0), QStringLiteral("c.prg"));
    EXPECT_EQ(unitNames(*desktop.Projects().Current()), (QStringList{"c.prg", "b.prg"}));
    EXPECT_TRUE(test::ReadFile(project).contains("filename=\"c.prg\"")) << "the project is saved at once";
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.prg"))));
    // The project page shows the new name, and its quick search finds it there.
    EXPECT_EQ(desktop.ProjectTree()->Dump().count(QStringLiteral("c.prg")), 1) << desktop.ProjectTree()->Dump().toStdString();
    // The old name must be gone from the tree and not merely joined by the new one, since the dump
    // holds "c.prg" exactly once.
    EXPECT_FALSE(desktop.ProjectTree()->Dump().contains(QStringLiteral("a.prg")));
    // Quick search on the project page finds the renamed node by its new name and finds nothing
    // under the old one.
    desktop.ProjectPage()->QuickSearch()->setText(QStringLiteral("c."));
    ASSERT_TRUE(desktop.ProjectPage()->Highlighted().isValid());
    EXPECT_EQ(desktop.ProjectPage()->Highlighted().data().toString(), QStringLiteral("c.prg"));
    desktop.ProjectPage()->QuickSearch()->setText(QStringLiteral("a."));
    EXPECT_FALSE(desktop.ProjectPage()->Highlighted().isValid());
    // Cleared so the highlight does not carry into later checks.
    desktop.ProjectPage()->QuickSearch()->clear();

    // An untitled tab cannot be renamed.
    prompt.shown.clear();
    // An untitled code tab becomes the active tab, so RenameFile now acts on it and asks for a
    // save first instead of renaming.
    desktop.Editors()->OpenFile(QString(), kCodeTabKind, true);
    desktop.Tool<TProjectTool>()->RenameFile(true);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Você precisa salvar")));
}

// Tab cycling wraps at both ends, the window list selects and activates tabs, and removing a file
// from the project asks first and only edits the project.
TEST(Panels, WindowListNextPreviousAndRemoveFromProject)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString project = writeProject(dir, {QStringLiteral("a.prg"), QStringLiteral("b.prg"), QStringLiteral("c.prg")});
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    // Two file tabs plus one untitled tab make three pages, and the last one opened is active,
    // which is index 2.
    for (const char *name : {"a.prg", "b.prg"})
        desktop.Editors()->OpenFile(dir.filePath(QString::fromLatin1(name)));
    desktop.Editors()->OpenFile(QString(), kCodeTabKind, true);
    desktop.UpdateActions();
    // Next on the last page wraps to the first, previous on the first to the last.
    ASSERT_EQ(desktop.Pages()->currentIndex(), 2);
    // From index 2, next wraps to 0, and previous from 0 wraps back to 2.
    action(desktop, "actWindowNext")->trigger();
    EXPECT_EQ(desktop.Pages()->currentIndex(), 0);
    action(desktop, "actWindowPrevious")->trigger();
    EXPECT_EQ(desktop.Pages()->currentIndex(), 2);

    QStringList listed;
    // onListShown receives the list dialog before it returns. This hook records the entries,
    // checks the preselected row, picks row 1 and accepts.
    desktop.onListShown = [&](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>();
        for (int i = 0; i < list->count(); ++i)
            listed << list->item(i)->text();
        EXPECT_EQ(list->currentRow(), 2) << "the active tab is selected";
        list->setCurrentRow(1);
        dialog.accept();
    };
    action(desktop, "actWindowList")->trigger();
    // File tabs are listed with a trailing space, and the untitled tab by its numbered
    // placeholder.
    EXPECT_EQ(listed, (QStringList{"a.prg ", "b.prg ", "(Sem título 1)"}));
    // Accepting with row 1 chosen activates b.prg's tab.
    EXPECT_EQ(desktop.Pages()->currentIndex(), 1);

    // Remove: the active tab's file is offered; Yes removes it and saves the project.
    listed.clear();
    // The remove command shows the same kind of list. Its preselected row must be 1, the active
    // b.prg, and accepting offers that file.
    desktop.onListShown = [&](QDialog &dialog) {
        auto *list = dialog.findChild<QListWidget *>();
        EXPECT_EQ(list->currentRow(), 1);
        dialog.accept();
    };
    // Scripted answers are used in order: the first removal is answered No, the second Yes.
    prompt.answers = {PromptResult::No, PromptResult::Yes};
    action(desktop, "actProjectRemoveFile")->trigger();
    // After No, all three units remain.
    EXPECT_EQ(desktop.Projects().Current()->UnitCount(), 3) << "No keeps it";
    action(desktop, "actProjectRemoveFile")->trigger();
    // Each trigger asked once, and the second question's caption and text name b.prg.
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].caption, QStringLiteral("Confirmar Remoção"));
    EXPECT_TRUE(prompt.shown[1].text.endsWith(QStringLiteral("b.prg do projeto?")));
    // Yes removes b.prg, keeps the other two in order, and saves the project at once, while the
    // file itself stays on disk.
    EXPECT_EQ(unitNames(*desktop.Projects().Current()), (QStringList{"a.prg", "c.prg"}));
    EXPECT_FALSE(test::ReadFile(project).contains("b.prg"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("b.prg")))) << "only the project forgets it";
}

// Panel visibility and the explorer's folder and filter survive a session save and restore. The
// "all panels" caption reflects whether any panel is showing.
TEST(Panels, TogglesTheirCaptionAndTheSession)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    {
        // This desktop is destroyed at the end of the block, before `again` is built, so the
        // second one only sees what SaveDesktop wrote.
        TDesktop desktop(home.folders);
        desktop.RestoreDesktop({});
        QAction *all = action(desktop, "actViewPainelToogle");
        // F4 toggles both panels, and Shift+F4 and Shift+F5 toggle left and right.
        EXPECT_EQ(all->shortcut(), QKeySequence(Qt::Key_F4));
        EXPECT_EQ(action(desktop, "actViewPainelToogleLeft")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
        EXPECT_EQ(action(desktop, "actViewPainelToogleRight")->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
        // The caption offers hiding while any panel shows and showing when none does.
        EXPECT_EQ(all->text(), QStringLiteral("Ocultar todos os Painéis"));
        all->trigger();
        EXPECT_TRUE(desktop.LeftPanel()->isHidden());
        EXPECT_TRUE(desktop.RightPanel()->isHidden());
        EXPECT_EQ(all->text(), QStringLiteral("Exibir todos os Painéis"));
        // Showing only the right panel flips the caption back to hiding, because one panel is now
        // visible.
        action(desktop, "actViewPainelToogleRight")->trigger();
        EXPECT_EQ(all->text(), QStringLiteral("Ocultar todos os Painéis"));
        all->trigger(); // one is showing: both go
        EXPECT_TRUE(desktop.RightPanel()->isHidden());
        all->trigger(); // none: both come
        EXPECT_FALSE(desktop.LeftPanel()->isHidden());
        EXPECT_FALSE(desktop.RightPanel()->isHidden());
        action(desktop, "actViewPainelToogleLeft")->trigger();
        EXPECT_TRUE(desktop.LeftPanel()->isHidden());
        // Filter 3 is the headers filter, so after restore the mask reads back as that filter's
        // mask.
        desktop.Explorer()->SetFilterIndex(3);
        desktop.Explorer()->SetFolder(QDir::tempPath());
        desktop.SaveDesktop();
    }
    TDesktop again(home.folders);
    again.RestoreDesktop({});
    EXPECT_TRUE(again.LeftPanel()->isHidden());
    EXPECT_FALSE(again.RightPanel()->isHidden());
    EXPECT_EQ(again.Explorer()->FilterIndex(), 3);
    EXPECT_EQ(again.Explorer()->Mask(), QStringLiteral("*.ch;*.h;*.hpp"));
    // The restored folder compares equal to the canonical form of the temp path, so the expected
    // value is canonicalised too, because the plain temp path may differ from it through links.
    EXPECT_EQ(again.Explorer()->Folder(), QDir(QDir::tempPath()).canonicalPath());
    EXPECT_TRUE(prompt.shown.empty());
}

// Opening a selection of ten files asks first, nine open without asking, and the selection is
// cleared after opening.
TEST(Panels, TheExplorerOpensFilesAskingWhenThereAreMany)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    QStringList names;
    // Ten files, one more than the number that opens without a question.
    for (int i = 0; i < 10; ++i) {
        names << QStringLiteral("f%1.prg").arg(i);
        test::WriteFile(dir.filePath(names.last()), "? 1\n");
    }
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    TExplorerPage *explorer = desktop.Explorer();
    ASSERT_TRUE(explorer->SetFolder(dir.path()));
    // SelectFiles is retried until it succeeds, because the listing may arrive after SetFolder
    // returns.
    ASSERT_TRUE(test::WaitFor([&] { return explorer->SelectFiles(names); }));
    // The single No answers the question about ten files, so no tab opens; its caption carries the
    // count.
    prompt.answers = {PromptResult::No};
    desktop.OpenSelectedFiles();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Abrir 10 arquivos"));
    EXPECT_EQ(desktop.Editors()->Count(), 0);
    explorer->ClearSelection();
    // With nine files the count stays below the question, so all nine open and the prompt count
    // does not grow.
    ASSERT_TRUE(explorer->SelectFiles(names.mid(0, 9)));
    desktop.OpenSelectedFiles();
    EXPECT_EQ(prompt.shown.size(), 1u) << "nine open without a question";
    EXPECT_EQ(desktop.Editors()->Count(), 9);
    EXPECT_TRUE(explorer->SelectedFiles().isEmpty());

    // The list follows the disk.
    test::WriteFile(dir.filePath(QStringLiteral("later.prg")), "? 2\n");
    // A file written after the folder was shown becomes selectable without any explicit refresh.
    EXPECT_TRUE(test::WaitFor([&] { return explorer->SelectFiles({QStringLiteral("later.prg")}); }));
    explorer->ClearSelection();

    // A folder that does not exist: said, and the explorer stays.
    explorer->PathField()->setText(dir.filePath(QStringLiteral("nowhere")));
    // Return in the path field tries to navigate. A missing folder is reported with its path, the
    // current folder stays, and the field's whole text is selected for retyping.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(explorer->PathField(), &enter);
    ASSERT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown[1].text, QStringLiteral("O diretório informado \"%1\" não é válido, pois não existe no computador!")
                                        .arg(dir.filePath(QStringLiteral("nowhere"))));
    EXPECT_EQ(explorer->Folder(), dir.path());
    EXPECT_EQ(explorer->PathField()->selectedText(), explorer->PathField()->text());
}

// The explorer reads the disk when first shown: a folder and a type chosen
// before (a restored session) are what it shows then.
TEST(Panels, TheExplorerShowsWhatWasChosenBeforeItWasShown)
{
    // An a.prg, a b.txt and a subfolder let the check show that filter and folder, set before the
    // page is shown, decide what it lists.
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
    test::WriteFile(dir.filePath(QStringLiteral("b.txt")), "x\n");
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    test::ScriptedPrompt prompt;
    // The page is built on its own, never shown, so nothing has been read from disk yet.
    TExplorerPage explorer(prompt);
    EXPECT_EQ(explorer.Files()->model(), nullptr); // nothing read yet
    ASSERT_TRUE(explorer.SetFolder(dir.path()));
    // A missing folder is rejected with false and does not replace the one already set.
    EXPECT_FALSE(explorer.SetFolder(dir.filePath(QStringLiteral("nowhere"))));
    // Filter 1 matches MAIN.PRG but not main.c in the FileFilters cases, so here only a.prg should
    // be listed; b.txt and the subfolder must not appear among the files.
    explorer.SetFilterIndex(1);
    EXPECT_EQ(explorer.Folder(), dir.path());
    EXPECT_TRUE(explorer.SelectedFiles().isEmpty());

    // Showing the page is what starts the read, so the rows are polled until the model has any.
    explorer.show();
    QStringList listed;
    ASSERT_TRUE(test::WaitFor([&] {
        listed.clear();
        const QAbstractItemModel *files = explorer.Files()->model();
        // files is null until the page has read the folder, so the loop guards on it before
        // counting rows.
        for (int r = 0; files && r < files->rowCount(explorer.Files()->rootIndex()); ++r)
            listed << files->index(r, 0, explorer.Files()->rootIndex()).data().toString();
        return !listed.isEmpty();
    }));
    EXPECT_EQ(listed, QStringList{QStringLiteral("a.prg")}) << listed.join(u' ').toStdString();
    // The path field shows the folder with native separators, while Folder() keeps the plain form.
    EXPECT_EQ(explorer.PathField()->text(), QDir::toNativeSeparators(dir.path()));
    // The folder tree's current index must also point at the chosen folder, checked through the
    // file-system model's path.
    const QModelIndex folder = explorer.Folders()->currentIndex();
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(static_cast<const QFileSystemModel *>(folder.model())->filePath(folder), dir.path());
    ASSERT_TRUE(explorer.SelectFiles({QStringLiteral("a.prg")}));
    EXPECT_EQ(explorer.SelectedFiles(), QStringList{dir.filePath(QStringLiteral("a.prg"))});
}

// Quick search highlights one node in bold and makes it current, no match clears every highlight,
// and the info text escapes names.
TEST(Panels, QuickSearchAndTheFileInfo)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString project = writeProject(
        dir, {QStringLiteral("util.prg"), QStringLiteral("Main.prg"), QStringLiteral("manager.prg"), QStringLiteral("a<b>c.prg")});
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    TProjectPage *page = desktop.ProjectPage();
    // Opening a project switches the left panel to page 1.
    EXPECT_EQ(desktop.LeftPages()->currentIndex(), 1);
    auto bold = [&](const QModelIndex &index) { return index.data(Qt::FontRole).value<QFont>().bold(); };
    // Both Main.prg and manager.prg begin with these letters in another case. The highlight lands
    // on Main.prg, which comes first in the unit order and alphabetically.
    page->QuickSearch()->setText(QStringLiteral("MA"));
    const QModelIndex found = page->Highlighted();
    ASSERT_TRUE(found.isValid());
    EXPECT_EQ(found.data().toString(), QStringLiteral("Main.prg"));
    EXPECT_TRUE(bold(found));
    // The highlighted node also becomes the tree's current index.
    EXPECT_EQ(page->Tree()->currentIndex(), found);
    // A search with no match leaves no valid highlight, and the bold on the earlier node is
    // removed too.
    page->QuickSearch()->setText(QStringLiteral("MX"));
    EXPECT_FALSE(page->Highlighted().isValid());
    EXPECT_FALSE(bold(found)) << "no match removes every highlight";

    // Names go into the label as text, not as markup.
    page->QuickSearch()->setText(QStringLiteral("a<"));
    // "a<" matches the unit whose name holds angle brackets, so its info text exercises the
    // escaping.
    ASSERT_TRUE(page->Highlighted().isValid());
    const QString info = page->InfoText(page->Highlighted());
    // '<' and '>' in the name come out as &lt; and &gt;, and each labelled line is separated by
    // "\r\n<br>".
    EXPECT_TRUE(info.startsWith(QStringLiteral("<b>Módulo: </b>a&lt;b&gt;c.prg\r\n<br><b>Pasta: </b>"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("<b>Data: </b>")));
    // Row 0 at the top of the tree is the project node, whose info begins with the project's file
    // name.
    EXPECT_TRUE(page->InfoText(page->Tree()->model()->index(0, 0)).startsWith(QStringLiteral("<b>Projeto: </b>p.Vorn")));
}

// The designer's extra pages appear only while a page tab is active. Some commands are disabled
// without a designer, and several are hidden entirely.
TEST(Panels, DesignerPagesLeaveWhenASourceTabBecomesActive)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString source = test::WriteFile(dir.filePath(QStringLiteral("x.prg")), "? 1\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    desktop.Editors()->OpenFile(source);
    // With a source tab active, left page 2 and right page 1 are hidden.
    EXPECT_FALSE(desktop.LeftPages()->isTabVisible(2));
    EXPECT_FALSE(desktop.RightPages()->isTabVisible(1));
    // A new page tab makes both designer pages visible and enables the object inspector command.
    action(desktop, "actFileNewSarp")->trigger();
    ASSERT_EQ(desktop.Editors()->GetTab(-1)->Kind(), kPageTabKind);
    EXPECT_TRUE(desktop.LeftPages()->isTabVisible(2));
    EXPECT_TRUE(desktop.RightPages()->isTabVisible(1));
    desktop.UpdateActions();
    EXPECT_TRUE(action(desktop, "actViewObjectInspector")->isEnabled());
    // Showing designer page 2 and then activating the source tab at index 0 hides both pages
    // again. The left panel falls back to page 0, the explorer, since no project is open.
    desktop.ShowLeftPage(2);
    desktop.Pages()->setCurrentIndex(0);
    EXPECT_FALSE(desktop.LeftPages()->isTabVisible(2));
    EXPECT_FALSE(desktop.RightPages()->isTabVisible(1));
    EXPECT_EQ(desktop.LeftPages()->currentIndex(), 0) << "no project: the explorer";
    EXPECT_EQ(desktop.RightPages()->currentIndex(), 0);
    desktop.UpdateActions();
    EXPECT_FALSE(action(desktop, "actViewObjectInspector")->isEnabled());
    for (const char *name : {"actFileNewForm", "actProjectCompileToPPO", "actViewForm"})
        EXPECT_FALSE(action(desktop, name)->isEnabled()) << name;
    // What this platform cannot do yet is left out of the menus, not shown dead.
    for (const char *name : {"actFileNewForm", "actEditPasteSpecial", "actFileImportLnk",
                             "actFileImportHbMake", "actFileImportBrMake"})
        EXPECT_FALSE(action(desktop, name)->isVisible()) << name;
}

// Printing to PDF checks the footer and header texts and that the page count predicted by
// CountPages matches both PrintEditor's result and the pages in the file.
TEST(Printing, PagesHeaderAndFooter)
{
    EXPECT_EQ(TVornPrinter::FooterText(2, 5), QStringLiteral("Página 2 de 5"));
    EXPECT_EQ(TVornPrinter::HeaderText(QStringLiteral("main.prg")), QStringLiteral("main.prg"));
    QTemporaryDir dir;
    QsciScintilla editor;
    // Page objects are counted by the "/Type /Page" key followed by a newline, space, slash or
    // '>'. This excludes "/Type /Pages", whose next character is 's'.
    auto pdfPages = [](const QString &file) {
        const QByteArray pdf = test::ReadFile(file);
        return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                   pdf.count("/Type /Page>"));
    };
    struct Case
    {
        int lines;
        bool numbers;
    };
    int pagesOf200 = 0;
    // The cases run in order. The 200-line run without numbers sets pagesOf200, and the numbered
    // run that follows must match it.
    for (const Case c : {Case{20, false}, Case{200, false}, Case{200, true}}) {
        QString text;
        for (int i = 1; i <= c.lines; ++i)
            text += QStringLiteral("? \"line %1\"\n").arg(i);
        editor.setText(text);
        TVornPrinter printer;
        printer.PrintLineNumbers = c.numbers;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        const QString out = dir.filePath(QStringLiteral("p%1.pdf").arg(c.lines));
        printer.setOutputFileName(out);
        // CountPages is asked before printing and must agree with what PrintEditor reports.
        const int counted = printer.CountPages(&editor);
        const int printed = printer.PrintEditor(&editor, QStringLiteral("main.prg"));
        EXPECT_EQ(printed, counted) << c.lines;
        EXPECT_EQ(pdfPages(out), printed) << c.lines;
        // Twenty lines fit on one page. Line numbers must not add pages, because they take width
        // and not lines.
        if (c.lines == 20)
            EXPECT_EQ(printed, 1);
        else if (!c.numbers)
            pagesOf200 = printed;
        else
            EXPECT_EQ(printed, pagesOf200) << "line numbers take width, not lines";
    }
    // A4 at the printer's default font: some 60 to 80 lines a page.
    EXPECT_GE(pagesOf200, 3);
    // Two hundred lines at 60 to 80 a page give 3 or 4 pages, and the upper bound of 5 leaves room
    // for font differences.
    EXPECT_LE(pagesOf200, 5);
}

TEST(Panels, RunParametersReachTheBuiltProgram)
{
    // Skipped when no C compiler named gcc is on PATH, since the example project must really build
    // and run.
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    test::ProgramHome home;
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    // The build environment is loaded before the desktop exists, so opening the project finds its
    // compiler settings.
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    {
        test::ScriptedPrompt prompt;
        TDesktop desktop(home.folders);
        ASSERT_TRUE(desktop.OpenProjectFile(project));
        desktop.onListShown = [&](QDialog &dialog) {
            auto *runDialog = qobject_cast<TRunParameters *>(&dialog);
            ASSERT_NE(runDialog, nullptr);
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parâmetros para execução"));
            runDialog->Edit1()->setText(QStringLiteral("\"Run Params\"  "));
            runDialog->Edit2()->setText(dir.path());
            dialog.accept();
        };
        action(desktop, "actProjectParameters")->trigger();
        EXPECT_EQ(desktop.Projects().Current()->RunParams(), QStringLiteral("\"Run Params\"  ")) << "as typed";
        EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'|').toStdString();
    }
    QProcess vorn;
    vorn.setWorkingDirectory(dir.path());
    // The command-line build runs with --run in the project folder. The output must contain both
    // quoted words after "Hello from", without the quotes.
    vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), QStringLiteral("hello.Vorn"), QStringLiteral("--run")});
    ASSERT_TRUE(vorn.waitForFinished(120000));
    const QString out = QString::fromUtf8(vorn.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Hello from Run Params"))) << out.toStdString()
                                                                      << vorn.readAllStandardError().toStdString();
}

// The tab context menu activates the clicked tab and offers path commands, and a middle click on a
// tab closes it.
TEST(Panels, TheTabMenuAndAMiddleClick)
{
    test::ProgramHome home;
    QTemporaryDir dir;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    // Shown and sized so the tab bar has real geometry for tabRect and the mouse events below.
    desktop.resize(900, 600);
    desktop.show();
    for (const char *name : {"a.prg", "b.prg", "c.prg"})
        desktop.Editors()->OpenFile(test::WriteFile(dir.filePath(QString::fromLatin1(name)), "? 1\n"));
    // The menu's first item is the full path of the tab it was built for, and building the menu
    // activates that tab.
    QMenu *menu = desktop.CreateTabMenu(1);
    EXPECT_EQ(desktop.Pages()->currentIndex(), 1) << "the tab under the mouse is activated first";
    const QList<QAction *> items = menu->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items[0]->text(), dir.filePath(QStringLiteral("b.prg")));
    QAction *copy = nullptr;
    QStringList texts;
    // The copy command is found by its caption, and triggering it puts the tab's full path on the
    // clipboard.
    for (QAction *item : items) {
        texts << item->text();
        if (item->text() == QStringLiteral("Copiar caminho"))
            copy = item;
    }
    for (const char *wanted : {"Explorar esta pasta...", "Renomear Arquivo...", "Fechar tudo exceto atual"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted))) << wanted;
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), dir.filePath(QStringLiteral("b.prg")));
    // The menu is deleted here once its items have been checked.
    delete menu;

    QTabBar *bar = desktop.Pages()->tabBar();
    // The centre of the third tab's rectangle is where both mouse events land.
    const QPoint middle = bar->tabRect(2).center();
    // A full middle-button press and release is sent, and together they close c.prg. The two tabs
    // left keep their order, so index 1 is still b.prg.
    QMouseEvent press(QEvent::MouseButtonPress, middle, bar->mapToGlobal(middle), Qt::MiddleButton, Qt::MiddleButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, bar->mapToGlobal(middle), Qt::MiddleButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &release);
    ASSERT_EQ(desktop.Editors()->Count(), 2);
    EXPECT_EQ(desktop.Editors()->GetTab(1)->FileName(), dir.filePath(QStringLiteral("b.prg")));
    EXPECT_TRUE(prompt.shown.empty());
}

// Export works on the active editor and escapes HTML. Mailing reports a failing mail program's
// exit code and its error output.
TEST(Panels, ExportAndMailFromTheActiveEditor)
{
    test::ProgramHome home;
    QTemporaryDir dir, bin;
    const QString source = test::WriteFile(dir.filePath(QStringLiteral("main.prg")), "? \"<a & b>\"\n");
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    // Nothing open: said, nothing asked.
    desktop.Tool<TToolsMenu>()->ExportActiveDocument(TExportFormat::Html);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("Não há documento aberto para ser enviado!"));
    EXPECT_TRUE(prompt.fileRequests.empty());

    prompt.shown.clear();
    desktop.Editors()->OpenFile(source);
    const QString target = dir.filePath(QStringLiteral("out.html"));
    // fileNames answers the save dialog with target, and the single scripted No answers the one
    // question shown after exporting.
    prompt.fileNames = {target};
    prompt.answers = {PromptResult::No};
    desktop.Actions().Action(QStringLiteral("actExportAsHTML"))->trigger();
    ASSERT_EQ(prompt.fileRequests.size(), 1u);
    EXPECT_EQ(prompt.fileRequests[0].title, QStringLiteral("Exportar para..."));
    // The suggested name takes the source's base name with the export's extension: main.prg gives
    // main.html.
    EXPECT_EQ(prompt.fileRequests[0].fileName, QStringLiteral("main.html"));
    // The source's '<', '&' and '>' appear escaped in the exported HTML.
    EXPECT_TRUE(test::ReadFile(target).contains("&lt;a &amp; b&gt;"));
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Exportação concluída!"));

    // A mail program that fails is said, not swallowed.
    prompt.shown.clear();
    test::WriteExecutable(bin.filePath(QStringLiteral("xdg-email")),
                          "#!/bin/sh\necho 'no mail client configured' >&2\nexit 3\n");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    desktop.Tool<TToolsMenu>()->SendByMail(TToolsMenu::MailForm::Text);
    qputenv("PATH", path);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].icon, PromptIcon::Error);
    // The error message must carry both the exit status and the program's error text.
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("3"))) << prompt.shown[0].text.toStdString();
    EXPECT_TRUE(prompt.shown[0].text.contains(QStringLiteral("no mail client configured")));
}

// The recompile dialog marks every preset, runs them in the IDE with a finalize command, and saves
// that command into the project.
TEST(Panels, RecompileRunsThePresetsInTheIde)
{
    if (QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
        GTEST_SKIP() << "no gcc";
    test::ProgramHome home;
    QTemporaryDir dir;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    ASSERT_TRUE(desktop.OpenProjectFile(dir.filePath(QStringLiteral("hello.Vorn"))));
    desktop.UpdateActions();
    ASSERT_TRUE(action(desktop, "actProjectScriptRecompile")->isEnabled());
    // The hook drives the dialog directly: mark all, set the finalize command, and execute before
    // returning.
    desktop.onListShown = [&](QDialog &dialog) {
        auto *recompile = qobject_cast<TProjectScriptRecompile *>(&dialog);
        ASSERT_NE(recompile, nullptr);
        recompile->MarkAll();
        recompile->Finalize()->setText(QStringLiteral("echo done > finished.txt"));
        recompile->Execute();
    };
    // Yes and then No are used in order by the questions the run raises.
    prompt.answers = {PromptResult::Yes, PromptResult::No};
    action(desktop, "actProjectScriptRecompile")->trigger();
    // The executable built from the example and the file written by the finalize command show that
    // both steps ran.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("hello"))).isExecutable());
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("finished.txt"))).trimmed(), "done");
    // Either spelling of '>' is accepted, since an XML writer may or may not escape it inside an
    // attribute.
    EXPECT_TRUE(test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn"))).contains("taskfinalize=\"echo done &gt; finished.txt\"") ||
                test::ReadFile(dir.filePath(QStringLiteral("hello.Vorn"))).contains("taskfinalize=\"echo done > finished.txt\""));
    // When the triggered command returns, no build is left running, and the last message shown has
    // the caption "Info".
    EXPECT_FALSE(desktop.Tool<TBuildTool>()->buildRunning());
    ASSERT_GE(prompt.shown.size(), 2u);
    EXPECT_EQ(prompt.shown.back().caption, QStringLiteral("Info")) << prompt.Texts().join(u'|').toStdString();
}

// "Importar projeto do xMate...": the question names the file; Cancel adds
// nothing, Yes adds what the file lists to the open project (resolved
// against its own folder, however the IDE was started), a missing file said
// in the message list; No makes a new project beside the file. Every import
// runs without an open project too (it makes one beside the file): none is
// shown disabled, the ones never read are not shown.
TEST(Panels, ImportForeignProjects)
{
    // The environment is loaded so that imports creating a project have compiler settings to use.
    test::ProgramHome home;
    LoadBuildEnvironment(CompilerList(), UserPrompt(), home.folders);
    QTemporaryDir dir;
    const QString project = writeProject(dir, {QStringLiteral("a.prg")});
    test::CopyTree(QStringLiteral(VORN_FIXTURES_DIR "/import"), dir.filePath(QStringLiteral("imp")));
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    // With no project open, all five import commands are enabled, because each can create a
    // project beside the imported file.
    desktop.UpdateActions();
    for (const char *name : {"actFileImportMED", "actFileImportMyMake", "actFileImportxBuild", "actFileImportXMate",
                             "actFileImportHbmk2"})
        EXPECT_TRUE(action(desktop, name)->isEnabled()) << name;
    EXPECT_FALSE(action(desktop, "actFileImportLnk")->isVisible());
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    desktop.UpdateActions();
    ASSERT_TRUE(action(desktop, "actFileImportXMate")->isEnabled());
    const QString xhp = dir.filePath(QStringLiteral("imp/demo.xhp"));

    prompt.fileNames = {xhp};
    // Cancel adds nothing and keeps the same project. The question names both the file being
    // imported and the .Vorn path that No would create.
    prompt.answers = {PromptResult::Cancel};
    action(desktop, "actFileImportXMate")->trigger();
    ASSERT_EQ(prompt.fileRequests.size(), 1u);
    EXPECT_EQ(prompt.fileRequests.back().title, QStringLiteral("Importar projeto do xMate..."));
    EXPECT_EQ(prompt.fileRequests.back().filter, QStringLiteral("Projetos do xMate (*.xhp)| *.xhp"));
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().caption, QStringLiteral("Importar projeto do xMate"));
    EXPECT_EQ(prompt.shown.back().buttons, PromptButtons::YesNoCancel);
    EXPECT_TRUE(prompt.shown.back().text.contains(xhp));
    EXPECT_TRUE(prompt.shown.back().text.contains(dir.filePath(QStringLiteral("imp/demo.Vorn"))));
    EXPECT_EQ(desktop.Projects().Current()->UnitCount(), 1);
    EXPECT_EQ(desktop.Projects().Current()->FileName(), project);

    prompt.fileNames = {xhp};
    // Yes adds the listed sources to the open project. zero.prg must not be among the units, and
    // the project file is saved with the additions.
    prompt.answers = {PromptResult::Yes};
    action(desktop, "actFileImportXMate")->trigger();
    TProject &p = *desktop.Projects().Current();
    EXPECT_GE(p.IndexOfFile(dir.filePath(QStringLiteral("imp/src/main.prg"))), 0);
    EXPECT_GE(p.IndexOfFile(dir.filePath(QStringLiteral("imp/src/lib.c"))), 0);
    EXPECT_LT(p.IndexOfFile(dir.filePath(QStringLiteral("imp/src/zero.prg"))), 0);
    EXPECT_TRUE(test::ReadFile(project).contains("main.prg"));

    // MED: a missing file is said and added all the same; one the project has is not added again.
    prompt.fileNames = {dir.filePath(QStringLiteral("imp/demo.mpj"))};
    // The .mpj import is answered Yes into the same project that already holds main.prg.
    prompt.answers = {PromptResult::Yes};
    action(desktop, "actFileImportMED")->trigger();
    // A listed file missing on disk is still added as a unit.
    EXPECT_GE(p.IndexOfFile(dir.filePath(QStringLiteral("imp/nothere.prg"))), 0);
    // main.prg is listed again by this import, yet it must appear only once among the units.
    int mains = 0;
    for (int i = 0; i < p.UnitCount(); ++i)
        mains += p.UnitAt(i)->Filename().endsWith(QLatin1String("/main.prg"));
    EXPECT_EQ(mains, 1);
    // The message list must name the missing file and also carry a line mentioning main.prg.
    QStringList rows;
    for (int row = 0; row < desktop.Messages()->rowCount(); ++row)
        rows << desktop.Messages()->index(row, TMessageListModel::colMessage).data().toString();
    EXPECT_TRUE(rows.join(u'\n').contains(QStringLiteral("Arquivo não encontrado nothere.prg")))
        << rows.join(u'\n').toStdString();
    EXPECT_TRUE(rows.join(u'\n').contains(QStringLiteral("main.prg"))) << rows.join(u'\n').toStdString();

    // No: a new project beside the file; the open one is left as it was.
    const QByteArray openBefore = test::ReadFile(project);
    // No creates demo.Vorn beside the imported file and makes it current, holding main.prg. The
    // earlier project's file must stay byte for byte as before.
    prompt.fileNames = {xhp};
    prompt.answers = {PromptResult::No};
    action(desktop, "actFileImportXMate")->trigger();
    ASSERT_NE(desktop.Projects().Current(), nullptr);
    EXPECT_EQ(desktop.Projects().Current()->FileName(), dir.filePath(QStringLiteral("imp/demo.Vorn")));
    EXPECT_GE(desktop.Projects().Current()->IndexOfFile(dir.filePath(QStringLiteral("imp/src/main.prg"))), 0);
    EXPECT_EQ(test::ReadFile(project), openBefore);

    // Every open project is closed, which may take more than one call after the No import opened
    // another, so the next import runs with none open.
    while (desktop.Projects().Current())
        desktop.CloseCurrentProject();
    desktop.UpdateActions();
    const QString hbp = dir.filePath(QStringLiteral("imp/hbmk2/app/app.hbp"));
    prompt.fileNames = {hbp};
    prompt.answers = {PromptResult::Yes};
    // Without an open project, the hbmk2 import creates app.Vorn in the .hbp's own folder and
    // fills it with units.
    action(desktop, "actFileImportHbmk2")->trigger();
    ASSERT_NE(desktop.Projects().Current(), nullptr);
    EXPECT_EQ(desktop.Projects().Current()->FileName(), dir.filePath(QStringLiteral("imp/hbmk2/app/app.Vorn")));
    EXPECT_GT(desktop.Projects().Current()->UnitCount(), 0);
}

// "Comparar arquivos" opens an empty comparison tab; its files come from
// its own commands, never from the program's arguments.
TEST(Panels, CompareFilesOpensAComparisonTab)
{
    // The comparison tab opens empty: no path, the compare command disabled, and nothing to
    // confirm on save.
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    action(desktop, "actFileCompare")->trigger();
    TVornTabSheet *tab = desktop.Editors()->GetTab(-1);
    ASSERT_NE(tab, nullptr) << prompt.Texts().join(u'|').toStdString();
    ASSERT_NE(tab->ContentWidget<TDiffEditor>(), nullptr);
    EXPECT_EQ(tab->DisplayName(), QStringLiteral("Comparar arquivos"));
    EXPECT_TRUE(tab->ContentWidget<TDiffEditor>()->Path(1).isEmpty());
    EXPECT_FALSE(tab->ContentWidget<TDiffEditor>()->Action(QStringLiteral("mnuCompare"))->isEnabled());
    EXPECT_TRUE(tab->ConfirmSave());
}

// The tools: web searches from the selected text (else the word at the
// caret; a translation asks for a selection), the terminal in the explorer's
// folder while that page shows (else the project's root), the table utility
// opening a table in the program's own browser.
TEST(Panels, ToolCommands)
{
    // Web commands, the terminal and the table utility are checked with recorders in place of the
    // browser and process launchers.
    test::ProgramHome home;
    QTemporaryDir dir;
    const QString project = writeProject(dir, {QStringLiteral("a.prg")});
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    QStringList opened;
    struct Started
    {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<Started> started;
    // openAddress and startTool are replaced, so nothing is launched; startTool reports success by
    // returning true.
    desktop.Tool<TToolsMenu>()->openAddress = [&](const QString &address) { opened << address; };
    desktop.Tool<TToolsMenu>()->startTool = [&](const QString &program, const QStringList &arguments, const QString &folder) {
        started.push_back({program, arguments, folder});
        return true;
    };
    ASSERT_TRUE(desktop.OpenProjectFile(project));
    TVornTabSheet *tab = desktop.Editors()->OpenFile(dir.filePath(QStringLiteral("a.prg")));
    ASSERT_NE(tab, nullptr);

    // With nothing selected, translate opens no address and asks for a selection instead.
    action(desktop, "actToolsTranslate")->trigger();
    EXPECT_TRUE(opened.isEmpty()) << "nothing to translate";
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Selecione no editor o texto a traduzir."));
    // With no selection, the search uses the word at the caret, which at the start of a.prg is
    // "FUNCTION".
    action(desktop, "actHelpGoogle")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.back().endsWith(QStringLiteral("/search?hl=pt-BR&q=FUNCTION"))) << opened.back().toStdString();
    // The selected "ação x" goes into the address UTF-8 percent-encoded with the space as '+': ç
    // becomes %C3%A7 and ã becomes %C3%A3.
    tab->Editor()->Texto()->setText(QStringLiteral("ação x"));
    tab->Editor()->Texto()->selectAll();
    action(desktop, "actToolsTranslate")->trigger();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened.back().endsWith(QStringLiteral("trtext=a%C3%A7%C3%A3o+x"))) << opened.back().toStdString();

    // A do-nothing executable stands in for the terminal. The command line is split so the program
    // is the path and "--hold" is its only argument.
    const QString terminal = dir.filePath(QStringLiteral("bin/meuterm"));
    test::WriteExecutable(terminal, "#!/bin/sh\n");
    Preferences().TerminalCommand = terminal + QStringLiteral(" --hold");
    // While the project page shows, the terminal starts in the project's root, compared as
    // absolute paths.
    desktop.ShowProjectPage();
    desktop.LeftPages()->setCurrentIndex(1);
    action(desktop, "actToolsPrompt")->trigger();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].program, terminal);
    EXPECT_EQ(started[0].arguments, QStringList{QStringLiteral("--hold")});
    EXPECT_EQ(QDir(started[0].folder).absolutePath(), QDir(dir.path()).absolutePath());
    // While the explorer page shows, the terminal starts in the explorer's folder instead.
    desktop.ShowLeftPage(0);
    desktop.Explorer()->SetFolder(QDir::tempPath());
    action(desktop, "actToolsPrompt")->trigger();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(QDir(started[1].folder).absolutePath(), QDir(QDir::tempPath()).absolutePath());
    // The terminal command is cleared so this setting does not outlive this test.
    Preferences().TerminalCommand.clear();

    // The table utility asks for a table (none chosen: nothing opens).
    const int tabs = desktop.Editors()->Count();
    // std::nullopt answers the file dialog as cancelled, so no tab opens and no tool is started.
    // The dialog's filter offers .dbf files.
    prompt.fileNames = {std::nullopt};
    action(desktop, "actToolsDBU")->trigger();
    EXPECT_EQ(started.size(), 2u);
    ASSERT_FALSE(prompt.fileRequests.empty());
    EXPECT_TRUE(prompt.fileRequests.back().filter.contains(QStringLiteral("*.dbf")));
    EXPECT_EQ(desktop.Editors()->Count(), tabs);
    // The last checked action is not shown in the menus.
    EXPECT_FALSE(action(desktop, "actToolsPellesC")->isVisible());
}

// "Checar novas atualizações...": a newer version opens the dialog whose
// notes are plain text and whose link (https only) opens in the browser; the
// same version says so; no address set and no file: the failure box.
TEST(Panels, UpdateCheck)
{
    // A new version opens a dialog whose notes are plain text. The same version shows a message
    // naming it. No address configured gives the error box.
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    QStringList opened;
    desktop.Tool<TToolsMenu>()->openAddress = [&](const QString &address) { opened << address; };
    // No update address is configured yet, so the check fails with the generic error message.
    action(desktop, "actHelpCheckNewRelease")->trigger();
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_TRUE(prompt.shown[0].text.startsWith(QStringLiteral("Ocorreu um erro durante o processo")));

    // The address is written into the program home's settings file and read on the next check.
    test::WriteFile(home.dir.filePath(QStringLiteral("vornstudio/vornstudio.ini")),
                    "[Update]\r\nAddress=https://site/versao\r\n");
    test::FakeNetwork network;
    // FakeNetwork answers with body. Its fields are separated by "<br>" or newlines, and the notes
    // follow the [ReleaseNotes] line.
    desktop.Tool<TToolsMenu>()->network = &network;
    network.body = "NEWVERSION=0.80<br>NEWRELEASE=Jan/2027<br>LINK=https://site/baixar\n[ReleaseNotes]\n<b>Novo</b>";
    QString notes;
    // The hook copies the notes text and clicks the button whose caption starts with "Clique
    // aqui".
    desktop.onListShown = [&](QDialog &dialog) {
        if (auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("ReleaseNotes")))
            notes = text->toPlainText();
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            if (button->text().startsWith(QStringLiteral("Clique aqui")))
                button->click();
    };
    action(desktop, "actHelpCheckNewRelease")->trigger();
    // Polled, because the reply arrives after the trigger returns. The only address opened must be
    // the LINK value.
    ASSERT_TRUE(test::WaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://site/baixar")});
    // The notes' markup is shown literally, so the tags reach the text box as plain characters.
    EXPECT_EQ(notes, QStringLiteral("<b>Novo</b>"));

    // The same version shows a message whose caption is built from the version and release fields.
    network.body = "NEWVERSION=0.70\nNEWRELEASE=Abril/2008\n";
    action(desktop, "actHelpCheckNewRelease")->trigger();
    ASSERT_TRUE(test::WaitFor([&] { return prompt.shown.size() == 2; }, 5000));
    EXPECT_EQ(prompt.shown[1].caption, QStringLiteral("Vorn Studio v0.70 Release Abril/2008"));
    // Reset because network is a local of this test and must not stay referenced by the tool.
    desktop.Tool<TToolsMenu>()->network = nullptr;
}

// A .dbf opens as a table tab (read only: Save writes nothing).
TEST(Panels, TableOpensInItsTab)
{
    // A .dbf opens in a table tab, and Save leaves the file's bytes unchanged. A file that is not
    // a table gives a message and no tab.
    test::ProgramHome home;
    QTemporaryDir dir;
    // Two fields are built: NOME as character width 10 and IDADE as numeric width 3, followed by
    // two records.
    test::DbfBuilder table(0x03, {{"NOME", 'C', 10}, {"IDADE", 'N', 3}});
    table.Record({"Ana", " 30"}).Record({"Rui", " 41"});
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("clientes.dbf")), table.Bytes());
    test::ScriptedPrompt prompt;
    TDesktop desktop(home.folders);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_NE(tab, nullptr) << prompt.Texts().join(u'|').toStdString();
    ASSERT_NE(tab->ContentWidget<TDbfEditor>(), nullptr);
    EXPECT_EQ(tab->Kind(), kTableTabKind);
    // The tab's generated text includes the field name NOME.
    EXPECT_TRUE(tab->ContentWidget<TDbfEditor>()->GeneratedText().contains(QStringLiteral("NOME")));
    // Save reports success, yet the file's bytes stay exactly as built.
    EXPECT_TRUE(tab->Save());
    EXPECT_EQ(test::ReadFile(file), table.Bytes());
    // A damaged table: said, no tab.
    const QString bad = test::WriteFile(dir.filePath(QStringLiteral("ruim.dbf")), "not a table");
    // A file that is not a table makes OpenFile return null with the tab count unchanged, and a
    // message is shown.
    const int before = desktop.Editors()->Count();
    EXPECT_EQ(desktop.Editors()->OpenFile(bad), nullptr);
    EXPECT_EQ(desktop.Editors()->Count(), before);
    EXPECT_FALSE(prompt.shown.empty());
}
