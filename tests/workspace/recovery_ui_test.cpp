// Unsaved text after a crash: kept while the user types, offered back at the
// next start, forgotten when saved, closed or discarded; the session written
// as it changes.
#include "core/privateprofile.h"
#include "diff/ui/difftool.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "workspace/desktopsettings.h"
#include "workspace/recoverystore.h"
#include "workspace/ui/codedocument.h"
#include "workspace/ui/formeditor.h"
#include "workspace/ui/mainwindow.h"
#include "workspace/ui/recoverykeeper.h"
#include "workspace/ui/vorntabsheet.h"

#include <Qsci/qsciscintilla.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Returns the path so a test can create a file and keep its name in one expression.
QString makeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Recovery data lives under the program's cache folder, not its config folder.
QString recoveryRoot(const test::ProgramHome &home) { return TRecoveryFolder::RootIn(home.folders.cache); }

// The instance folders under the recovery root.
QStringList instanceFolders(const test::ProgramHome &home)
{
    // Gives only the folder names, one folder for each instance that kept text, whether that
    // instance is alive or dead.
    return QDir(recoveryRoot(home)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList keptTexts(const QString &folder)
{
    // An empty folder string is checked first because QDir("") would list the current directory.
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files);
}

// Types at the start of the document, so the typed text comes before whatever the file held.
void type(TVornTabSheet *tab, const QString &text)
{
    tab->Editor()->Texto()->setCursorPosition(0, 0);
    QTest::keyClicks(tab->Editor()->Texto(), text);
}

// Only tabs with a Document count, so a diff tab or another non-code tab is not taken for a
// recovered document.
int codeTabs(TDesktop &desktop)
{
    int n = 0;
    for (int i = 0; i < desktop.Editors()->Count(); ++i)
        n += desktop.Editors()->GetTab(i)->Document() != nullptr;
    return n;
}

} // namespace

TEST(Recovery, TextTypedBeforeAKill9IsOfferedAtTheNextStartAndRecoveredAsAnUnsavedEdit)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    // CRLF endings, so the test can check that recovery keeps the file's line-end style.
    const QByteArray onDisk = "? 'disk'\r\nreturn\r\n";
    const QString file = makeFile(home.filePath(QStringLiteral("main.prg")), onDisk);

    // The real start, typing into the file's tab, then killed with SIGKILL.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the child show its window with no display. Its config and cache are this
    // test's home, so the desktops made below see the child's recovery folder.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("RECOVERY_CONFIG"), home.path());
    env.insert(QStringLiteral("RECOVERY_CACHE"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("RECOVERY_TYPE"), QStringLiteral("typed "));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(RECOVERY_CHILD), {QStringLiteral("/DUP"), file});
    QByteArray out;
    // Collects stdout until the child reports "kept " or exits. The timeout is generous for a cold
    // IDE start, and stdout and stderr are printed on failure.
    ASSERT_TRUE(test::WaitFor([&] {
        out += child.readAllStandardOutput();
        return out.contains("kept ") || child.state() == QProcess::NotRunning;
    }, 60000)) << out.constData() << child.readAllStandardError().constData();
    ASSERT_TRUE(out.contains("kept ")) << out.constData() << child.readAllStandardError().constData();

    // While the first instance runs, a second one does not take its text.
    {
        TDesktop second(home.folders);
        // The child is still alive, so its kept text is not offered to another instance.
        EXPECT_EQ(second.OfferRecovery(), nullptr);
    }
    ASSERT_EQ(instanceFolders(home).size(), 1);

    // kill() gives no chance of a clean close, which is why a crash exit is expected.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // The typed text reached only the recovery folder, never the file.
    EXPECT_EQ(fileBytes(file), onDisk);

    TDesktop desktop(home.folders);
    QPointer<TRecoveryDialog> dialog = desktop.OfferRecovery();
    ASSERT_TRUE(dialog);
    ASSERT_EQ(dialog->List()->topLevelItemCount(), 1);
    EXPECT_EQ(dialog->List()->topLevelItem(0)->text(0), QDir::toNativeSeparators(file));
    EXPECT_TRUE(dialog->ErrorLabel()->isHidden());

    // The comparison shows the file on disk beside the recovered text.
    ASSERT_TRUE(dialog->RowButton(0, 2)->isEnabled());
    dialog->RowButton(0, 2)->click();
    TVornTabSheet *diff = desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->Kind(), kFileDiffTabKind);
    EXPECT_TRUE(prompt.shown.empty()) << prompt.Texts().join(QLatin1Char('\n')).toStdString();

    dialog->RowButton(0, 0)->click();
    const int index = desktop.Editors()->FindTabByFileName(file);
    ASSERT_GE(index, 0);
    TVornTabSheet *tab = desktop.Editors()->GetTab(index);
    // The recovered text is the typed prefix over the disk text. The document is marked modified
    // and keeps CRLF.
    EXPECT_EQ(tab->Document()->Text(), QStringLiteral("typed ? 'disk'\r\nreturn\r\n"));
    EXPECT_TRUE(tab->Document()->Modified());
    EXPECT_EQ(tab->Document()->LineEndStyle(), LineEnd::CrLf);
    EXPECT_EQ(fileBytes(file), onDisk); // untouched until the user saves
    // Undo gives the file's own text back.
    tab->Editor()->Texto()->undo();
    EXPECT_EQ(tab->Document()->Text(), QString::fromLatin1(onDisk));
    tab->Editor()->Texto()->redo();

    // Every row decided: the dialog goes, and so does the dead instance's folder;
    // the text is kept again as this instance's.
    ASSERT_TRUE(test::WaitFor([&] { return dialog.isNull(); }));
    ASSERT_EQ(instanceFolders(home).size(), 1);
    // The dead instance's folder has gone, and the only one left is this desktop's own.
    EXPECT_EQ(QDir(recoveryRoot(home)).filePath(instanceFolders(home).front()), desktop.Recovery()->Folder());
    EXPECT_EQ(keptTexts(desktop.Recovery()->Folder()).size(), 1);

    // Saved: nothing left to recover.
    ASSERT_TRUE(tab->Save());
    EXPECT_EQ(fileBytes(file), QByteArray("typed ? 'disk'\r\nreturn\r\n"));
    EXPECT_TRUE(keptTexts(desktop.Recovery()->Folder()).isEmpty());
}

// Not only the first change: every pause in typing writes what is there now,
// with no explicit flush.
TEST(Recovery, EachPauseInTypingKeepsTheTextAsItIsThen)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    const QString file = makeFile(home.filePath(QStringLiteral("a.prg")), "return\n");
    TDesktop desktop(home.folders);
    // A 30 ms pause before writing keeps each wait short.
    desktop.Recovery()->SetPause(30);
    TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
    ASSERT_TRUE(tab && tab->Editor());
    auto kept = [&] {
        // Each document is kept as <UniqueID>.txt in the instance folder. A missing file gives
        // empty bytes, so WaitFor keeps polling.
        QFile f(QDir(desktop.Recovery()->Folder()).filePath(QString::number(tab->UniqueID()) + QStringLiteral(".txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    tab->Editor()->Texto()->setCursorPosition(0, 0);
    // Each word must appear before the next is typed, which proves each pause rewrites the file.
    // The caret advances, so the words pile up before "return".
    for (const char *word : {"one ", "two ", "three "}) {
        QTest::keyClicks(tab->Editor()->Texto(), QString::fromLatin1(word));
        ASSERT_TRUE(test::WaitFor([&] { return kept().contains(word); }, 5000)) << word << " / " << kept().constData();
    }
    EXPECT_EQ(kept(), QByteArray("one two three return\n"));
    // Typing in another view of the same document counts too.
    tab->Document()->ReplaceAll(QStringLiteral("replaced\n"));
    ASSERT_TRUE(test::WaitFor([&] { return kept() == "replaced\n"; }, 5000)) << kept().constData();
}

TEST(Recovery, ADocumentLeftForLaterIsOfferedAgainAndDiscardedForGood)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    {
        TDesktop first(home.folders);
        // An empty name opens an untitled document, which has no file to fall back on.
        TVornTabSheet *tab = first.Editors()->OpenFile(QString());
        ASSERT_TRUE(tab && tab->Editor());
        type(tab, QStringLiteral("never saved"));
        // Flush writes at once instead of waiting for a pause.
        first.Recovery()->Flush();
        ASSERT_EQ(keptTexts(first.Recovery()->Folder()).size(), 1);
        // The window goes without its clean close: what a crash leaves.
    }
    for (const bool later : {true, false}) {
        SCOPED_TRACE(later ? "decide later" : "discard");
        TDesktop desktop(home.folders);
        QPointer<TRecoveryDialog> dialog = desktop.OfferRecovery();
        ASSERT_TRUE(dialog);
        ASSERT_EQ(dialog->List()->topLevelItemCount(), 1);
        // The untitled document is shown by its tab caption, not by a path.
        EXPECT_EQ(dialog->List()->topLevelItem(0)->text(0), QStringLiteral("Sem título 1"));
        EXPECT_FALSE(dialog->RowButton(0, 2)->isEnabled()); // no file to compare with
        // Rejecting means deciding later, which keeps the folder for the next start; discarding
        // removes the folder, so the third start offers nothing.
        if (later)
            dialog->reject();
        else
            dialog->RowButton(0, 1)->click();
        ASSERT_TRUE(test::WaitFor([&] { return dialog.isNull(); }));
        // Neither choice opens a code tab.
        EXPECT_EQ(codeTabs(desktop), 0);
        EXPECT_EQ(instanceFolders(home).size(), later ? 1 : 0);
    }
    TDesktop after(home.folders);
    EXPECT_EQ(after.OfferRecovery(), nullptr);
}

TEST(Recovery, TheKeptTextGoesWhenTheDocumentIsSavedClosedUnsavedOrBackToTheFile)
{
    enum class Way { Save, CloseAnsweringNo, UndoToTheFile, CleanExit };
    for (const Way way : {Way::Save, Way::CloseAnsweringNo, Way::UndoToTheFile, Way::CleanExit}) {
        SCOPED_TRACE(static_cast<int>(way));
        // A fresh home each round keeps the four ways from seeing each other's folders.
        test::ProgramHome home;
        test::ScriptedPrompt prompt;
        const QString file = makeFile(home.filePath(QStringLiteral("a.prg")), "return\n");
        QString folder;
        {
            TDesktop desktop(home.folders);
            TVornTabSheet *tab = desktop.Editors()->OpenFile(file);
            ASSERT_TRUE(tab && tab->Editor());
            type(tab, QStringLiteral("x"));
            desktop.Recovery()->Flush();
            folder = desktop.Recovery()->Folder();
            ASSERT_EQ(keptTexts(folder).size(), 1);
            switch (way) {
            case Way::Save: ASSERT_TRUE(tab->Save()); break;
            case Way::CloseAnsweringNo:
                // Answers No to the save question, so the tab closes without writing the file.
                prompt.answers.push_back(PromptResult::No);
                ASSERT_TRUE(desktop.Editors()->CloseTab(desktop.Editors()->FindTabByFileName(file)));
                break;
            case Way::UndoToTheFile:
                tab->Editor()->Texto()->undo();
                ASSERT_FALSE(tab->Document()->Modified());
                // Undo back to the file's text makes the document unmodified, and the flush then
                // drops its kept copy.
                desktop.Recovery()->Flush();
                break;
            case Way::CleanExit:
                prompt.answers.push_back(PromptResult::No);
                // A clean close removes the whole instance folder, not just its texts.
                ASSERT_TRUE(desktop.close());
                EXPECT_FALSE(QDir(folder).exists());
                break;
            }
            // For a folder that no longer exists, entryList is empty too.
            EXPECT_TRUE(keptTexts(folder).isEmpty());
        }
        TDesktop next(home.folders);
        EXPECT_EQ(next.OfferRecovery(), nullptr);
        // Only the Save way wrote the typed "x" to disk.
        EXPECT_EQ(fileBytes(file), way == Way::Save ? QByteArray("xreturn\n") : QByteArray("return\n"));
    }
}

TEST(Recovery, ADamagedIndexIsSaidAndItsTextsAreStillRecovered)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    const QString folder = QDir(recoveryRoot(home)).filePath(QStringLiteral("4242-dead"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A cut-off index.json can't be parsed, yet the lone text beside it must still be offered.
    makeFile(QDir(folder).filePath(QStringLiteral("index.json")), "{\"version\":1,\"documents\":[{\"id\":");
    makeFile(QDir(folder).filePath(QStringLiteral("9.txt")), "FUNCTION Kept()\nRETURN NIL\n");
    TDesktop desktop(home.folders);
    QPointer<TRecoveryDialog> dialog = desktop.OfferRecovery();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->ErrorLabel()->isHidden());
    EXPECT_TRUE(dialog->ErrorLabel()->text().contains(QStringLiteral("index.json")));
    ASSERT_EQ(dialog->List()->topLevelItemCount(), 1);
    dialog->RowButton(0, 0)->click();
    TVornTabSheet *tab = desktop.Editors()->GetTab(-1);
    ASSERT_TRUE(tab && tab->Document());
    // With no readable index there is no file name, so the text comes back as an untitled,
    // modified document.
    EXPECT_TRUE(tab->FileName().isEmpty());
    EXPECT_EQ(tab->Document()->Text(), QStringLiteral("FUNCTION Kept()\nRETURN NIL\n"));
    EXPECT_TRUE(tab->Document()->Modified());
    ASSERT_TRUE(test::WaitFor([&] { return dialog.isNull(); }));
    // Once its only row is recovered, the damaged folder is removed.
    EXPECT_FALSE(QDir(folder).exists());
}

TEST(Recovery, TheSessionIsWrittenWhenItChangesNotOnlyAtACleanExit)
{
    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    const QString a = makeFile(home.filePath(QStringLiteral("a.prg")), "return\n");
    const QString b = makeFile(home.filePath(QStringLiteral("b.prg")), "return\n");
    TDesktop desktop(home.folders);
    // A 10 ms interval makes the session writes quick enough to poll.
    desktop.SessionSaveTimer()->setInterval(10);
    ASSERT_TRUE(desktop.Editors()->OpenFile(a));
    ASSERT_TRUE(desktop.Editors()->OpenFile(b));
    auto session = [&] { return ReadSession(PrivateProfile(ProfileFileName(home.folders))); };
    ASSERT_TRUE(test::WaitFor([&] { return session().openFiles == QStringList{a, b}; }));
    // b was opened last, so it is the active tab (index 1). The recent list puts the newest first,
    // so b comes before a.
    EXPECT_EQ(session().activeIndex, 1);
    EXPECT_EQ(session().recentFiles.mid(0, 2), (QStringList{b, a}));
    desktop.Pages()->setCurrentIndex(0);
    ASSERT_TRUE(test::WaitFor([&] { return session().activeIndex == 0; }));
    desktop.TogglePanels(1);
    ASSERT_TRUE(test::WaitFor([&] { return session().panelsVisible == 1; }));
    // After tab 0 (a) is closed, only b is left in the session.
    ASSERT_TRUE(desktop.Editors()->CloseTab(0));
    ASSERT_TRUE(test::WaitFor([&] { return session().openFiles == QStringList{b}; }));
}

int main(int argc, char **argv)
{
    // The QApplication must exist before any test builds a widget.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
