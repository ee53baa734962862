// The code editor's document apart from its views: views on one document
// share its text, history, modified and read-only states and its saves, and
// keep their own carets and marks; the document tells what happened to its
// file on disk.
#include "editorpages.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "core/preferences.h"
#include "workspace/ui/codedocument.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/noticebar.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Another program writes the file.
void rewrite(const QString &path, const QByteArray &bytes)
{
    test::WriteFile(path, bytes);
    test::TouchLater(path);
}

} // namespace

TEST(CodeDocument, TwoViewsShowOneDocument)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("two.prg")), "a\r\nb\r\n");
    test::EditorPages p;
    test::ScriptedPrompt prompt;
    TVornTabSheet *tab = p.pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    TFormEditor *first = tab->Editor();
    TFormEditor second(tab->Document());
    EXPECT_EQ(second.Text(), QStringLiteral("a\r\nb\r\n"));

    // An edit in one view shows in the other, and the document is modified once for both.
    second.Texto()->insertAt(QStringLiteral("x"), 1, 0);
    EXPECT_EQ(first->Texto()->text(1), QStringLiteral("xb\r\n"));
    EXPECT_TRUE(first->Modified());
    EXPECT_TRUE(tab->Changed());
    EXPECT_EQ(first->StatusText(3), QStringLiteral("Alterado"));
    // One history: undone in the other view, both are back where the file was.
    first->Texto()->undo();
    EXPECT_EQ(second.Text(), QStringLiteral("a\r\nb\r\n"));
    EXPECT_FALSE(second.Modified());
    EXPECT_FALSE(tab->Changed());
    first->Texto()->redo();
    // A line broken in the second view ends as the file's lines do, whatever
    // the view wrote before it showed the document.
    second.Texto()->setCursorPosition(1, 2);
    second.Texto()->SendScintilla(QsciScintilla::SCI_NEWLINE);
    EXPECT_EQ(tab->Document()->Text(), QStringLiteral("a\r\nxb\r\n\r\n"));
    // The carets are the views' own.
    first->GotoPosition(1, 1);
    EXPECT_EQ(second.CaretLine(), 3);

    // The tab's save writes the file once, and every view shows it saved.
    QSignalSpy saved(tab, &TVornTabSheet::saved);
    ASSERT_TRUE(tab->Save());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(test::ReadFile(file), QByteArray("a\r\nxb\r\n\r\n"));
    EXPECT_FALSE(second.Modified());
    EXPECT_TRUE(second.StatusText(3).isEmpty());

    // A save from the other view is the document's own too: the tab follows
    // it, and it is no change from outside (no reload, the history stays).
    second.Texto()->insertAt(QStringLiteral("y"), 3, 0);
    EXPECT_TRUE(tab->Changed());
    ASSERT_TRUE(second.SaveText());
    EXPECT_FALSE(tab->Changed());
    tab->CheckDiskChange();
    EXPECT_TRUE(tab->DiskNotice()->Text().isEmpty());
    EXPECT_TRUE(first->Texto()->isUndoAvailable());
    EXPECT_EQ(test::ReadFile(file), QByteArray("a\r\nxb\r\n\r\ny"));
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(u'\n').toStdString();

    // Read-only is the document's.
    tab->SetReadOnly(true);
    EXPECT_TRUE(second.ReadOnly());
    EXPECT_EQ(second.StatusText(3), QStringLiteral("Apenas Leitura"));
}

// A debugger's mark, a bookmark or a block mark stands in one view: the
// text and its modified state stay as they were. Lines added in any view
// move every line, so the marks go.
TEST(CodeDocument, MarksAreTheViewsAndLeaveTheTextAlone)
{
    TCodeDocument document;
    const QString text = QStringLiteral("one\ntwo\nthree\n");
    document.SetText(text);
    document.SetModified(false);
    TFormEditor first(&document);
    TFormEditor second(&document);
    const quint64 edits = document.EditCount();

    first.Debugger().AddMark(2);
    first.GotoPosition(1, 3);
    first.ToggleBookmark(4);
    first.RunBlockCommand(QStringLiteral("KB"));
    EXPECT_EQ(document.Text(), text);
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.EditCount(), edits);
    EXPECT_TRUE(second.StatusText(3).isEmpty());
    EXPECT_TRUE(second.Debugger().Marks().empty());
    EXPECT_EQ(second.BlockBeginLine(), -1);

    second.Texto()->insertAt(QStringLiteral("\n"), 0, 0);
    EXPECT_TRUE(first.Debugger().Marks().empty());
    EXPECT_GT(document.EditCount(), edits);
}

// Leaving an edited line takes the blanks at its end away: in the view the
// user typed in, not in another view whose caret stood elsewhere.
TEST(CodeDocument, ALineIsTrimmedOnlyWhereItWasEdited)
{
    TVornPreferences preferences = Preferences();
    preferences.TrimLines = true;
    TCodeDocument document;
    document.SetText(QStringLiteral("a  \nb\nc\n"));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new TFormEditor(&document);
    auto *second = new TFormEditor(&document);
    layout->addWidget(first);
    layout->addWidget(second);
    first->ApplyPreferences(preferences);
    second->ApplyPreferences(preferences);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->GotoPosition(1, 1);
    second->GotoPosition(2, 2);
    second->Texto()->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(second->Texto(), QStringLiteral("x "));
    QCoreApplication::processEvents();
    first->GotoPosition(1, 3);
    second->GotoPosition(1, 3);
    QCoreApplication::processEvents();
    EXPECT_EQ(document.Text(), QStringLiteral("a  \nbx\nc\n"));
}

TEST(CodeDocument, ALoadThatFailsLosesNothing)
{
    QTemporaryDir dir;
    TCodeDocument document;
    document.SetText(QStringLiteral("keep\n"));
    document.SetFileName(dir.filePath(QStringLiteral("kept.prg")));
    QString error;
    EXPECT_FALSE(document.Load(dir.filePath(QStringLiteral("missing.prg")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(document.Text(), QStringLiteral("keep\n"));
    EXPECT_EQ(document.FileName(), dir.filePath(QStringLiteral("kept.prg")));
}

// What two looks at the disk find after something happened to the file.
TEST(CodeDocument, WhatTheDocumentFindsOnDisk)
{
    using Check = TCodeDocument::DiskCheck;
    using Step = std::function<void(const QString &)>;
    const Step nothing = [](const QString &) {};
    const Step remove = [](const QString &file) { QFile::remove(file); };
    struct Case { const char *name; Step before1; Check first; Step before2; Check second; };
    const Case cases[] = {
        {"untouched", nothing, {}, nothing, {}},
        {"touched with the same bytes", test::TouchLater, {}, nothing, {}},
        // A change stays one until the document matches the file again.
        {"written by another program", [](const QString &f) { rewrite(f, "? 2\n"); }, {.changed = true}, nothing,
         {.changed = true}},
        {"removed (told once)", remove, {.removed = true}, nothing, {}},
        {"removed, then back as it was", remove, {.removed = true}, [](const QString &f) { test::WriteFile(f, "? 1\n"); },
         {.returned = true}},
        {"removed, then back with other bytes", remove, {.removed = true}, [](const QString &f) { rewrite(f, "? 3\n"); },
         {.returned = true, .changed = true}},
    };
    const auto same = [](const Check &a, const Check &b) {
        return a.removed == b.removed && a.returned == b.returned && a.changed == b.changed;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
        TCodeDocument document;
        ASSERT_TRUE(document.Load(file));
        c.before1(file);
        EXPECT_TRUE(same(document.CheckDisk(), c.first));
        c.before2(file);
        EXPECT_TRUE(same(document.CheckDisk(), c.second));
        EXPECT_EQ(document.FileRemoved(), !QFileInfo::exists(file));
        EXPECT_EQ(document.Text(), QStringLiteral("? 1\n")); // the document only tells
    }
}

// The document watches its file by itself; its own save is no change.
TEST(CodeDocument, TheWatchTellsOfWritesFromOutside)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "? 1\n");
    TCodeDocument document;
    ASSERT_TRUE(document.Load(file));
    bool touched = false;
    QObject::connect(&document, &TCodeDocument::diskTouched, [&] { touched = true; });
    rewrite(file, "? 'outside'\n");
    EXPECT_TRUE(test::WaitFor([&] { return touched; }));
    EXPECT_TRUE(document.CheckDisk().changed);

    document.SetText(QStringLiteral("? 'mine'\n"));
    ASSERT_TRUE(document.Save());
    EXPECT_FALSE(document.CheckDisk().changed);
    EXPECT_FALSE(document.ChangedOnDisk());
}
