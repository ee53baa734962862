/*
 * Tests for the editor page set: opening files into tabs, the title and recent-file signals, tab
 * state icons, saving and backups, untitled numbering, the questions asked before changes are
 * lost, read-only tabs and temporary object listings. Each test builds a Pages fixture that
 * records the pages object's signals into plain fields. It then drives tabs through OpenFile and
 * the tab's own methods. Questions and file dialogs go to a ScriptedPrompt, whose queued answers
 * the tests set and whose shown messages they read back. Every file lives in a QTemporaryDir, so
 * nothing outlives the test.
 */
#include "editorpages.h"
#include "table/ui/tabletool.h"
#include "support/files.h"
#include "project/projectlist.h"
#include "support/scriptedprompt.h"
#include "core/preferences.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Fixture whose constructor registers the table tab factory before any OpenFile call, and connects
// three signals of pages to the fields below.
struct Pages : test::EditorPages
{
    // Last title emitted; stays empty until titleChanged fires.
    QString title;
    // Every path passed to recentFileUsed, in order, with duplicates kept.
    QStringList recent;
    // Paths that OpenFile handed to the project list instead of opening a tab.
    QStringList projectRequests;
    Pages()
    {
        pages.AddTabFactory(MakeTableTabs());
        QObject::connect(&pages, &TEditorPages::titleChanged, [this](const QString &t) { title = t; });
        QObject::connect(&pages, &TEditorPages::recentFileUsed, [this](const QString &f) { recent << f; });
        QObject::connect(&pages, &TEditorPages::projectFileRequested, [this](const QString &f) { projectRequests << f; });
    }
};

// Writes bytes to name inside dir and returns the full path; f is closed when it leaves scope,
// just after the return value is built, so the caller always sees the written content.
QString makeFile(const QTemporaryDir &dir, const char *name, const QByteArray &bytes)
{
    const QString path = dir.filePath(QString::fromUtf8(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Inserts at the caret through the Scintilla widget, the same way an edit would, so the tab's
// changed state and the title follow.
void type(TVornTabSheet *tab, const QString &text) { tab->Editor()->Texto()->insert(text); }

} // namespace

// Unchanged files show icon 1, edited ones icon 3 and "(Alterado)" in the title; saving writes the
// text and clears both.
TEST(EditorTabs, OpenSaveAndTitle)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "main.prg", "x\n");
    Pages p;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    // The title has two spaces between "-" and "[".
    EXPECT_EQ(p.title, QStringLiteral("Vorn Studio v0.70 -  [%1]").arg(file));
    EXPECT_EQ(p.recent, QStringList{file});
    EXPECT_EQ(tab->StateIcon(), 1);
    type(tab, QStringLiteral("y"));
    EXPECT_TRUE(tab->Changed());
    EXPECT_EQ(tab->StateIcon(), 3);
    EXPECT_EQ(p.title, QStringLiteral("Vorn Studio v0.70 -  [%1 (Alterado)]").arg(file));
    ASSERT_EQ(p.pages.ModifiedDocuments().size(), 1u);
    // The caret starts at the file's start, so "y" lands before "x\n", giving "yx\n".
    EXPECT_EQ(p.pages.ModifiedDocuments()[0].text, QStringLiteral("yx\n"));
    ASSERT_TRUE(tab->Save());
    EXPECT_EQ(test::ReadFile(file), QByteArray("yx\n"));
    EXPECT_FALSE(tab->Changed());
    EXPECT_TRUE(p.pages.ModifiedDocuments().empty());

    // Opening it again adds no tab; a project file goes to the project list.
    EXPECT_EQ(p.pages.OpenFile(file), tab);
    // The same path returns the tab already open rather than a second one.
    EXPECT_EQ(p.pages.Count(), 1);
    // app.Vorn is never created; a project file gives no tab, only a projectFileRequested signal.
    EXPECT_EQ(p.pages.OpenFile(dir.filePath(QStringLiteral("app.Vorn"))), nullptr);
    EXPECT_EQ(p.projectRequests.size(), 1);
}

TEST(EditorTabs, PendingPositionMovesTheCaret)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "a.prg", "one\n   two\nthree\n");
    Pages p;
    p.pages.SetPendingPosition(0, 2); // column below 1: the line's first non-blank
    TVornTabSheet *tab = p.pages.OpenFile(file);
    EXPECT_EQ(tab->Editor()->CaretLine(), 2);
    EXPECT_EQ(tab->Editor()->CaretColumn(), 4);
    // The pending position also applies when OpenFile only brings an already open tab forward.
    p.pages.SetPendingPosition(2, 3);
    p.pages.OpenFile(file);
    EXPECT_EQ(tab->Editor()->CaretLine(), 3);
    // (2, 3) puts the caret on "three" at column 2.
    EXPECT_EQ(tab->Editor()->CaretColumn(), 2);
}

TEST(EditorTabs, ReadOnlyFilesAndMissingFiles)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "ro.prg", "x");
    // Owner read only, so an ordinary user cannot write the file.
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    Pages p;
    test::ScriptedPrompt prompt;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    // The skip comes after OpenFile, so the open itself is still checked when permissions are
    // ignored.
    if (QFileInfo(file).isWritable())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    EXPECT_TRUE(tab->ReadOnly());
    // Icon 4 marks a read-only tab; the title gets " (Leitura)" before the closing bracket.
    EXPECT_EQ(tab->StateIcon(), 4);
    EXPECT_TRUE(p.title.endsWith(QStringLiteral(" (Leitura)]")));
}

TEST(EditorTabs, ReadOnlyTabsShowItInTitleAndIcon)
{
    // Independent of the file's permissions (tests may run as root).
    QTemporaryDir dir;
    const QString file = makeFile(dir, "view.prg", "x");
    Pages p;
    // Makes the following OpenFile read-only whatever the file's permissions are.
    p.pages.SetNextReadOnly(true);
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    EXPECT_TRUE(tab->ReadOnly());
    EXPECT_EQ(tab->StateIcon(), 4);
    EXPECT_EQ(p.title, QStringLiteral("Vorn Studio v0.70 -  [%1 (Leitura)]").arg(file));
    // Clearing the flag updates the title at once, dropping the suffix.
    tab->SetReadOnly(false);
    EXPECT_EQ(p.title, QStringLiteral("Vorn Studio v0.70 -  [%1]").arg(file));
}

TEST(EditorTabs, MissingFilesOpenNothing)
{
    QTemporaryDir dir;
    Pages p;
    test::ScriptedPrompt prompt;
    EXPECT_EQ(p.pages.OpenFile(dir.filePath(QStringLiteral("none.prg"))), nullptr);
    // The message names the full path that was asked for.
    EXPECT_EQ(prompt.Texts().last(),
              QStringLiteral("O arquivo solicitado %1 não foi encontrado no sistema!").arg(dir.filePath("none.prg")));
    EXPECT_EQ(p.pages.Count(), 0);
}

// A table that does not read and a kind without its window say why and
// open no tab.
TEST(EditorTabs, WhatCannotOpenSaysSo)
{
    QTemporaryDir dir;
    // A .DBF holding just "x" does not read as a table, so the table factory gives no tab.
    const QString dbf = makeFile(dir, "T.DBF", "x");
    Pages p;
    test::ScriptedPrompt prompt;
    EXPECT_EQ(p.pages.OpenFile(dbf), nullptr);
    // The second argument picks the tab kind explicitly.
    EXPECT_EQ(p.pages.OpenFile(makeFile(dir, "tela.frm", "x"), QStringLiteral("form")), nullptr);
    // One message for each refusal.
    EXPECT_EQ(prompt.shown.size(), 2u);
    EXPECT_EQ(p.pages.Count(), 0);
}

TEST(EditorTabs, UntitledNumbersAndNeighboursOnClose)
{
    Pages p;
    // An empty path with kCodeTabKind makes a new untitled code tab.
    TVornTabSheet *one = p.pages.OpenFile(QString(), kCodeTabKind);
    TVornTabSheet *two = p.pages.OpenFile(QString(), kCodeTabKind);
    TVornTabSheet *three = p.pages.OpenFile(QString(), kCodeTabKind);
    // Untitled numbers start at 1.
    EXPECT_EQ(one->DisplayName(), QStringLiteral("Sem título 1"));
    EXPECT_EQ(three->Untitled(), 3);
    EXPECT_NE(one->UniqueID(), two->UniqueID());
    const int lastId = three->UniqueID();
    // Makes the middle tab, number 2, the one CloseActive closes.
    p.widget.setCurrentWidget(two);
    ASSERT_TRUE(p.pages.CloseActive());
    // With 1 and 3 still open, the freed number 2 is handed out next.
    EXPECT_EQ(p.pages.NextUntitledNumber(), 2);
    EXPECT_EQ(p.pages.GetTab(-1), three); // the right neighbour
    ASSERT_TRUE(p.pages.CloseActive());  // the last one: its left neighbour
    EXPECT_EQ(p.pages.GetTab(-1), one);
    const int id = p.pages.OpenFile(QString(), kCodeTabKind)->UniqueID();
    // Unique IDs are not reused, even after tabs close.
    EXPECT_GT(id, lastId); // never handed out again
}

TEST(EditorTabs, QuestionsBeforeLosingChanges)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "m.prg", "old\n");
    Pages p;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    // Inserted at the file's start: the text becomes "new old\n".
    type(tab, QStringLiteral("new "));
    test::ScriptedPrompt prompt;

    // Cancel at the save question keeps the tab open.
    prompt.answers = {PromptResult::Cancel};
    EXPECT_FALSE(p.pages.CloseActive());
    EXPECT_EQ(p.pages.Count(), 1);
    ASSERT_EQ(prompt.shown.size(), 1u);
    EXPECT_EQ(prompt.shown[0].caption, QStringLiteral("Salvar?"));
    EXPECT_EQ(prompt.shown[0].text, QStringLiteral("O arquivo \"m.prg\" foi alterado. Deseja salvar as alterações "
                                                   "efetuadas neste arquivo?"));

    prompt.answers = {PromptResult::Cancel}; // reload keeps the edits on cancel
    EXPECT_FALSE(tab->Reload());
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("new old\n"));

    prompt.answers = {PromptResult::Cancel}; // the close query refuses and keeps the flag
    EXPECT_FALSE(p.pages.CloseQuery());
    EXPECT_TRUE(tab->Changed());

    // No drops the edits and reads the file again.
    prompt.answers = {PromptResult::No};
    EXPECT_TRUE(tab->Reload());
    EXPECT_EQ(tab->Editor()->Text(), QStringLiteral("old\n"));

    // After the reload the caret is at the start, so the text becomes "xold\n".
    type(tab, QStringLiteral("x"));
    // Yes saves before the tab closes, and CloseAll succeeds.
    prompt.answers = {PromptResult::Yes};
    EXPECT_TRUE(p.pages.CloseAll());
    EXPECT_EQ(test::ReadFile(file), QByteArray("xold\n"));
    EXPECT_EQ(p.pages.Count(), 0);
}

TEST(EditorTabs, SaveAsAndBackups)
{
    QTemporaryDir dir;
    const QString file = makeFile(dir, "b.prg", "1");
    // Backups are switched on before the file opens and off after the saves.
    Preferences().CreateBackup = true;
    Preferences().CreateMaxBackup = 3;
    Pages p;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    // Four saves with a limit of 3 leave three files in __history.
    for (int i = 0; i < 4; ++i) {
        type(tab, QStringLiteral("x"));
        ASSERT_TRUE(tab->Save());
    }
    Preferences().CreateBackup = false;
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("__history"))).entryList(QDir::Files).size(), 3);

    test::ScriptedPrompt prompt;
    // The folder does not exist, so writing there fails.
    prompt.fileNames = {dir.filePath(QStringLiteral("no/such/dir/c.prg"))};
    type(tab, QStringLiteral("y"));
    EXPECT_FALSE(tab->SaveAs());
    EXPECT_EQ(tab->FileName(), file); // a failed save keeps the old name
    prompt.fileNames = {dir.filePath(QStringLiteral("c.prg"))};
    EXPECT_TRUE(tab->SaveAs());
    EXPECT_EQ(tab->FileName(), dir.filePath(QStringLiteral("c.prg")));
    // "1" plus four "x" inserted at the start gives "xxxx1"; the later "y" gives "yxxxx1".
    EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("c.prg"))), QByteArray("yxxxx1"));
}

TEST(EditorTabs, NamesDifferingOnlyInCaseAreTwoTabs)
{
    QTemporaryDir dir;
    const QString lower = makeFile(dir, "case.prg", "a");
    const QString upper = makeFile(dir, "CASE.prg", "b");
    Pages p;
    // Paths are compared with case kept, so each spelling gets its own tab.
    EXPECT_NE(p.pages.OpenFile(lower), p.pages.OpenFile(upper));
    EXPECT_EQ(p.pages.Count(), 2);
}

TEST(EditorTabs, ObjectListingsAreTemporaryAndNeverSavedOverTheObject)
{
    // The test needs a C compiler and objdump on PATH.
    if (QStandardPaths::findExecutable(QStringLiteral("objdump")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("cc")).isEmpty())
        GTEST_SKIP() << "no objdump or cc";
    QTemporaryDir dir;
    const QString source = makeFile(dir, "t.c", "int answer(void) { return 42; }\n");
    const QString object = dir.filePath(QStringLiteral("t.obj"));
    // The object gets the .obj extension, which OpenFile takes as an object file.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cc"), {QStringLiteral("-c"), source, QStringLiteral("-o"), object}), 0);
    const QByteArray objectBytes = test::ReadFile(object);
    Pages p;
    test::ScriptedPrompt prompt;
    // The tab shows a text listing of the object, in which the function name appears.
    TVornTabSheet *tab = p.pages.OpenFile(object);
    ASSERT_NE(tab, nullptr);
    // A listing is temporary and read-only, shown with icon 7, and keeps the object's path as its
    // name.
    EXPECT_TRUE(tab->Temporary());
    EXPECT_TRUE(tab->ReadOnly());
    EXPECT_EQ(tab->FileName(), object);
    EXPECT_EQ(tab->StateIcon(), 7);
    EXPECT_TRUE(tab->Editor()->Text().contains(QStringLiteral("answer")));
    // The listing leaves no .txt file beside the object.
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.txt")}).isEmpty());

    EXPECT_FALSE(tab->Reload()); // the listing is no copy of the object's bytes
    EXPECT_TRUE(tab->Editor()->Text().contains(QStringLiteral("answer")));
    prompt.fileNames = {object};
    EXPECT_FALSE(tab->Save()); // asks for a new name and refuses the object's own
    // The object's bytes are unchanged after the refused save.
    EXPECT_EQ(test::ReadFile(object), objectBytes);
    EXPECT_TRUE(p.pages.CloseActive()); // never asks
    // The only message in the whole test comes from the refused save.
    EXPECT_EQ(prompt.shown.size(), 1u);
}
