// The replace-in-files window on a fixture tree: the preview of every hit,
// kept and dropped hits and files, an open tab changed in its editor and
// not on disk, a file changed after the preview left alone, the undo, and a
// preview dropped when its criteria change.
#include "search/ui/replacefileswindow.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

QByteArray readAll(const QString &file)
{
    QFile f(file);
    // "<missing>" makes an absent file differ from any expected contents, the empty file included.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

bool previewAndWait(TReplaceFilesWindow &window)
{
    bool done = false;
    // The signal is connected before StartPreview, so an emission that comes before the wait
    // begins is not lost.
    const QMetaObject::Connection connection =
        QObject::connect(&window, &TReplaceFilesWindow::previewFinished, [&] { done = true; });
    window.StartPreview();
    const bool finished = test::WaitFor([&] { return done; });
    // The lambda holds a reference to the local `done`; without the disconnect, a later preview
    // would write to it after this function returns.
    QObject::disconnect(connection);
    return finished;
}

QTreeWidgetItem *fileItem(QTreeWidget *tree, const QString &suffix)
{
    // The first top-level item whose column 0 ends with the suffix wins, or null if none does. The
    // leading slash in the callers' suffixes keeps "/a.prg" from matching a name such as data.prg.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).endsWith(suffix))
            return tree->topLevelItem(i);
    return nullptr;
}

} // namespace

TEST(ReplaceFilesWindow, PreviewChooseReplaceAndUndo)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    const QString root = dir.path();
    test::WriteFile(root + "/a.prg", "nOld := 1\r\n? nOld + nOlder\r\n");
    test::WriteFile(root + "/sub/b.prg", "nOld := 2\n");
    test::WriteFile(root + "/c.prg", "? nOld\n");
    test::WriteFile(root + "/open.prg", "? nOld // on disk\n");
    test::WriteFile(root + "/notes.txt", "nOld\n");
    // The tab's text differs from the disk's, so hits and edits can be traced to the tab.
    QByteArray tabText("? nOld // edited in the tab, not saved\n");
    TReplaceFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    // open.prg is read from this callback, not from disk.
    window.openTexts = [&] {
        return std::vector<std::pair<QString, QByteArray>>{{root + "/open.prg", tabText}};
    };
    std::vector<TReplaceEdit> editorEdits;
    // Like an editor refusing a tab changed since the preview, the stub accepts edits only while
    // the digest matches ReplaceDigest of tabText. It records the edits it accepts.
    window.replaceInEditor = [&](const QString &file, const QByteArray &digest, const std::vector<TReplaceEdit> &edits,
                                 QString *error) {
        EXPECT_EQ(file, root + "/open.prg");
        if (digest != ReplaceDigest(tabText)) {
            *error = QStringLiteral("changed");
            return false;
        }
        editorEdits = edits;
        return true;
    };
    window.ShowWith(QStringLiteral("nOld"));
    window.ReplaceText()->setCurrentText(QStringLiteral("nNew"));
    window.Folder()->setCurrentText(root);
    window.Types()->setCurrentText(QStringLiteral("*.prg"));
    // With whole words on, nOlder gives no hit.
    window.WholeWord()->setChecked(true);
    ASSERT_TRUE(previewAndWait(window));

    QTreeWidget *tree = window.Hits();
    ASSERT_EQ(tree->topLevelItemCount(), 4); // a, c, open (the tab's text), sub/b; not the .txt
    QTreeWidgetItem *a = fileItem(tree, QStringLiteral("/a.prg"));
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->childCount(), 2); // nOlder is no whole word
    EXPECT_EQ(a->child(1)->text(1), QStringLiteral("? nOld + nOlder"));
    EXPECT_EQ(a->child(1)->text(2), QStringLiteral("? nNew + nOlder"));
    QTreeWidgetItem *open = fileItem(tree, QStringLiteral("/open.prg"));
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->child(0)->text(1).contains(QStringLiteral("edited in the tab")));

    a->child(0)->setCheckState(0, Qt::Unchecked);                            // one hit dropped
    fileItem(tree, QStringLiteral("/c.prg"))->setCheckState(0, Qt::Unchecked); // one file dropped
    // A file changed after the preview is not written from it.
    test::WriteFile(root + "/sub/b.prg", "nOld := 3\n");

    // Only a's second hit is written. c and the changed b stay as they are, and open.prg on disk
    // is untouched. Its change reaches the editor as one edit at byte offset 2, after "? ".
    window.ReplaceChecked();
    EXPECT_EQ(readAll(root + "/a.prg"), QByteArray("nOld := 1\r\n? nNew + nOlder\r\n"));
    EXPECT_EQ(readAll(root + "/c.prg"), QByteArray("? nOld\n"));
    EXPECT_EQ(readAll(root + "/sub/b.prg"), QByteArray("nOld := 3\n"));
    EXPECT_EQ(readAll(root + "/open.prg"), QByteArray("? nOld // on disk\n"));
    ASSERT_EQ(editorEdits.size(), 1u);
    EXPECT_EQ(editorEdits[0].offset, 2);
    EXPECT_EQ(editorEdits[0].text, QByteArray("nNew"));
    ASSERT_EQ(tree->topLevelItemCount(), 1); // what was left alone, and why
    EXPECT_TRUE(tree->topLevelItem(0)->text(0).endsWith(QStringLiteral("b.prg")));
    // The status counts the files changed in an editor rather than on disk.
    EXPECT_TRUE(window.Status()->text().contains(QStringLiteral("1 aberto(s) no editor")))
        << window.Status()->text().toStdString();

    // Undo restores what the replacement wrote, unless it changed since.
    ASSERT_TRUE(window.CanUndo());
    // One undo restores a; CanUndo then turns false, so only the last replacement can be undone.
    window.UndoLast();
    EXPECT_EQ(readAll(root + "/a.prg"), QByteArray("nOld := 1\r\n? nOld + nOlder\r\n"));
    EXPECT_FALSE(window.CanUndo());

    // The second preview runs on the files as they are now, with open.prg dropped.
    ASSERT_TRUE(previewAndWait(window));
    fileItem(tree, QStringLiteral("/open.prg"))->setCheckState(0, Qt::Unchecked);
    window.ReplaceChecked();
    EXPECT_EQ(readAll(root + "/c.prg"), QByteArray("? nNew\n"));
    // c is edited after the replacement. Undo restores the other files but leaves c, listing it
    // with a reason that contains "mudou".
    test::WriteFile(root + "/c.prg", "? nNew // and a later edit\n");
    window.UndoLast();
    EXPECT_EQ(readAll(root + "/c.prg"), QByteArray("? nNew // and a later edit\n"));
    EXPECT_EQ(readAll(root + "/a.prg"), QByteArray("nOld := 1\r\n? nOld + nOlder\r\n"));
    EXPECT_EQ(readAll(root + "/sub/b.prg"), QByteArray("nOld := 3\n"));
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_TRUE(tree->topLevelItem(0)->text(1).contains(QStringLiteral("mudou")));
}

TEST(ReplaceFilesWindow, ChangedCriteriaDropThePreview)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    test::WriteFile(dir.path() + "/a.prg", "x\n");
    TReplaceFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    window.ShowWith(QStringLiteral("x"));
    window.ReplaceText()->setCurrentText(QStringLiteral("y"));
    window.Folder()->setCurrentText(dir.path());
    ASSERT_TRUE(previewAndWait(window));
    ASSERT_EQ(window.Hits()->topLevelItemCount(), 1);
    window.ReplaceText()->setCurrentText(QStringLiteral("z"));
    EXPECT_EQ(window.Hits()->topLevelItemCount(), 0);
    window.ReplaceChecked();
    EXPECT_EQ(readAll(dir.path() + "/a.prg"), QByteArray("x\n"));
}

// What the preview does not change is said: links met in the folder (not
// followed, whether to a file inside or outside it, or to a folder), and a
// file that reads as DOS text but is not marked so, whose hits would be
// written in Windows-1252 (listed unmarked, with the reason).
TEST(ReplaceFilesWindow, LinksAndLikelyDosFilesAreListedNotSilentlyTouched)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, outside, home;
    const QString root = dir.path();
    test::WriteFile(root + "/a.prg", "? 'nome'\n");
    test::WriteFile(outside.path() + "/far.prg", "? 'nome'\n");
    test::WriteFile(root + "/sub/b.prg", "? 'nome'\n");
    // Three links: one to a file outside the folder, one to a file inside it, and one to a folder
    // outside.
    ASSERT_TRUE(QFile::link(outside.path() + "/far.prg", root + "/far.prg"));
    ASSERT_TRUE(QFile::link(root + "/a.prg", root + "/same.prg"));
    ASSERT_TRUE(QFile::link(outside.path(), root + "/elsewhere"));
    // IBM850: "Opção ─── Descrição" (ç 0x87, ã 0xC6, ─ 0xC4).
    const QByteArray dos("? 'nome' // Op\x87\xC6o \xC4\xC4\xC4 Descri\x87\xC6o\r\n");
    test::WriteFile(root + "/dos.prg", dos);

    TReplaceFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    window.ShowWith(QStringLiteral("nome"));
    window.ReplaceText()->setCurrentText(QStringLiteral("descrição"));
    window.Folder()->setCurrentText(root);
    window.Types()->setCurrentText(QStringLiteral("*.prg"));
    ASSERT_TRUE(previewAndWait(window));

    QTreeWidget *tree = window.Hits();
    // Each link is listed with its reason and has no hits under it.
    for (const char *link : {"/far.prg", "/same.prg", "/elsewhere"}) {
        QTreeWidgetItem *item = fileItem(tree, QString::fromLatin1(link));
        ASSERT_NE(item, nullptr) << link;
        EXPECT_TRUE(item->text(1).contains(QStringLiteral("ligação simbólica"))) << item->text(1).toStdString();
        EXPECT_EQ(item->childCount(), 0);
    }
    QTreeWidgetItem *dosItem = fileItem(tree, QStringLiteral("/dos.prg"));
    ASSERT_NE(dosItem, nullptr);
    // dos.prg is listed unchecked with the code page named, while the plain file stays checked.
    EXPECT_TRUE(dosItem->text(1).contains(QStringLiteral("DOS (850)"))) << dosItem->text(1).toStdString();
    EXPECT_EQ(dosItem->checkState(0), Qt::Unchecked);
    EXPECT_EQ(fileItem(tree, QStringLiteral("/a.prg"))->checkState(0), Qt::Checked);
    EXPECT_TRUE(window.Status()->text().contains(QStringLiteral("com aviso"))) << window.Status()->text().toStdString();

    // Only the checked files are written, with the replacement in UTF-8. far.prg is reached only
    // through a link, so it is unchanged, and same.prg is still a link.
    window.ReplaceChecked();
    EXPECT_EQ(readAll(root + "/a.prg"), QByteArray("? 'descri\xC3\xA7\xC3\xA3o'\n"));
    EXPECT_EQ(readAll(root + "/dos.prg"), dos);
    EXPECT_EQ(readAll(outside.path() + "/far.prg"), QByteArray("? 'nome'\n"));
    EXPECT_EQ(readAll(root + "/sub/b.prg"), QByteArray("? 'descri\xC3\xA7\xC3\xA3o'\n"));
    EXPECT_TRUE(QFileInfo(root + "/same.prg").isSymLink());
}
