// The find-in-files window on a fixture tree: its rows, Stop, opening a row,
// skipped files and clipped lines.
#include "search/ui/findfileswindow.h"
#include "vcs/gitrunner.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorn;

namespace {

// Shows the window with `text`, searches `folder` and waits for the end.
bool searchAndWait(TFindFilesWindow &window, const QString &text, const QString &folder)
{
    // ShowWith comes first, so the folder typed next is the one StartSearch reads.
    window.ShowWith(text);
    window.Folder()->setCurrentText(folder);
    bool done = false;
    // The handler is connected before StartSearch, so a search that ends before WaitFor starts
    // polling still sets done.
    const QMetaObject::Connection connection =
        QObject::connect(&window, &TFindFilesWindow::searchFinished, [&] { done = true; });
    window.StartSearch();
    // A false result means WaitFor gave up; callers turn it into a failed ASSERT instead of
    // waiting forever.
    const bool finished = test::WaitFor([&] { return done; });
    // The lambda holds a reference to the local done; without this disconnect, a later search on
    // the same window would write through that reference after this function has returned.
    QObject::disconnect(connection);
    return finished;
}

} // namespace

TEST(FindFilesWindow, RowsStopAndOpen)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    const QString root = dir.path();
    test::WriteFile(root + "/a.prg", "x := 1\n  ? Alias()\nAlias := ALIAS\n");
    test::WriteFile(root + "/sub/b.ch", "#define ALIAS 1\n");
    test::WriteFile(root + "/c.txt", "Alias\n");
    // Settings go to a file in an empty temporary home, so the window starts without saved choices
    // and the test leaves nothing behind.
    TFindFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    QString opened;
    int line = 0, column = 0;
    // openAt is the hook OpenRow calls; capturing it lets the test see which file, line and column
    // a row leads to.
    window.openAt = [&](const QString &file, int l, int c) {
        opened = file;
        line = l;
        column = c;
    };
    ASSERT_TRUE(searchAndWait(window, QStringLiteral("alias"), root));
    const auto rows = window.RowsOfPage(0);
    QStringList kinds;
    for (const auto &r : rows)
        kinds << (r.line > 0 ? (r.display.startsWith(QLatin1String("\\color{clpurple}")) ? QStringLiteral("file")
                                                                                         : QStringLiteral("line"))
                             : r.display.startsWith(QLatin1String("Procurando")) ? QStringLiteral("header")
                             : r.display == QLatin1String("-------")              ? QStringLiteral("rule")
                             : r.display.trimmed().isEmpty()                      ? QStringLiteral("blank")
                                                                                  : QStringLiteral("summary"));
    // a.prg (two lines), then sub/b.ch; c.txt is not among *.prg;*.ch.
    EXPECT_EQ(kinds, (QStringList{"header", "blank", "file", "line", "line", "blank", "file", "line", "blank", "rule",
                                  "summary"}));
    // The a.prg file row ends with its match count, 3.
    EXPECT_TRUE(rows[2].display.endsWith(QStringLiteral("(3)"))) << rows[2].display.toStdString();
    EXPECT_TRUE(window.Status()->text().startsWith(QStringLiteral("4 string(s) encontradas em 3 linha(s), 2 arquivo(s)")))
        << window.Status()->text().toStdString();

    // A line row opens its file at its line and column, and the window closes.
    window.OpenRow(3);
    EXPECT_EQ(opened, root + "/a.prg");
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 5);
    EXPECT_FALSE(window.isVisible());

    // Stop on a large tree ends within a second.
    for (int f = 0; f < 400; ++f)
        test::WriteFile(root + QStringLiteral("/big/d%1/f%2.prg").arg(f % 20).arg(f), QByteArray(200000, 'x') + "\nalias\n");
    // Only *.prg is searched, so the big files are included while the *.ch filter from the first
    // search is dropped.
    window.Types()->setCurrentText(QStringLiteral("*.prg"));
    bool done = false;
    QObject::connect(&window, &TFindFilesWindow::searchFinished, [&] { done = true; });
    // Stop follows StartSearch straight away and the clock starts after it, so the measured time
    // runs from Stop to searchFinished. The 5000 ms given to WaitFor only bounds a hang.
    window.StartSearch();
    window.Stop();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::WaitFor([&] { return done; }, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
    // A stopped search shows "Canceled:" in the status instead of the counts line.
    EXPECT_TRUE(window.Status()->text().startsWith(QStringLiteral("Canceled:")));
}

// A DOS source the editor reads in IBM850 is searched and shown in it.
TEST(FindFilesWindow, DosSourcesInTheEditorsCodePage)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    const QString root = dir.path();
    const QString dos = test::WriteFile(root + "/dos.prg", "? 'A\x80\xC7O' // \xDA\xC4\n");
    test::WriteFile(root + "/win.prg", "? 'A\x80\xC7O'\n");
    TFindFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    // oemFiles hands the window a predicate. Only dos.prg answers true, so it alone is read in the
    // editor's code page.
    window.oemFiles = [dos] { return std::function<bool(const QString &)>([dos](const QString &f) { return f == dos; }); };
    ASSERT_TRUE(searchAndWait(window, QStringLiteral("ação"), root));
    QStringList shown;
    for (const auto &r : window.RowsOfPage(0))
        if (r.line > 0)
            shown << r.file + u' ' + r.display;
    // The two rows with a line number are dos.prg's file row and its one match row, so win.prg,
    // read without the code page, gives no match.
    ASSERT_EQ(shown.size(), 2) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].startsWith(dos + u' '));
    // The match shows in red, and the text around it in blue, after decoding in that code page.
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("\\color{clBlue}? '\\color{clRed}AÇÃO\\color{clBlue}' // ┌─")))
        << shown[1].toStdString();
}

// A FIFO among the files ends nothing: it gets a row of its own (no place to
// open) and the status counts it; a line too long to hold shows a piece
// around its match, "…" where it is cut, and opens at its real column.
TEST(FindFilesWindow, SkippedFilesAndLongLines)
{
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    const QString root = dir.path();
    // a.prg becomes a named pipe. A plain read of it blocks until a writer opens it, so the search
    // has to skip it by its type to finish.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/a.prg").constData(), 0600), 0);
    test::WriteFile(root + "/b.prg", "x\n" + QByteArray(2 << 20, ' ') + "? Alias()" + QByteArray(1000, ' ') + "\n");
    TFindFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    int line = 0, column = 0;
    window.openAt = [&](const QString &, int l, int c) {
        line = l;
        column = c;
    };
    ASSERT_TRUE(searchAndWait(window, QStringLiteral("alias"), root));
    const auto rows = window.RowsOfPage(0);
    ASSERT_GE(rows.size(), 5u);
    // rows[0] and rows[1] are the header and a blank, so rows[2] is the FIFO's own row. Its line
    // is 0, so there is nowhere to open.
    EXPECT_EQ(rows[2].file, root + "/a.prg");
    EXPECT_EQ(rows[2].line, 0);
    EXPECT_EQ(rows[2].display, QStringLiteral("\\color{clMaroon}%1/a.prg\\color{clBlack} - ignorado: não é um arquivo comum (FIFO)").arg(root));
    EXPECT_EQ(rows[4].line, 2);
    EXPECT_EQ(rows[4].column, (2 << 20) + 3);
    // Only 148 of the leading spaces and 198 of the 1000 trailing ones are kept. A gray "…" marks
    // each cut.
    EXPECT_EQ(rows[4].display, QStringLiteral("\\color{clgreen}     2:\\color{clGreen} \\color{clBlue}\\color{clGray}…\\color{clBlue}") +
                                   QString(148, u' ') + QStringLiteral("? \\color{clRed}Alias\\color{clBlue}()") + QString(198, u' ') +
                                   QStringLiteral("\\color{clGray}…"))
        << rows[4].display.toStdString();
    EXPECT_TRUE(window.Status()->text().startsWith(QStringLiteral("1 string(s) encontradas em 1 linha(s), 1 arquivo(s)")));
    // The FIFO is counted on its own, apart from the 1 file that was searched.
    EXPECT_TRUE(window.Status()->text().endsWith(QStringLiteral(" - 1 arquivo(s) não pesquisado(s)"))) << window.Status()->text().toStdString();
    // Opening the clipped row still reports the column in the real line, not the column within the
    // piece shown.
    window.OpenRow(4);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, (2 << 20) + 3);
}

// Inside a git work tree what .gitignore leaves out is not searched (the
// option is on by default); turned off, every file is.
TEST(FindFilesWindow, SkipsWhatGitIgnores)
{
    if (TGitRunner::Program().isEmpty())
        GTEST_SKIP() << "git is not installed";
    test::ScriptedPrompt prompt;
    QTemporaryDir dir, home;
    const QString root = dir.path();
    TGitRunner git(root);
    // With system and global git config turned off, a user's own ignore settings cannot change
    // which files are left out.
    git.environment << QStringLiteral("GIT_CONFIG_NOSYSTEM=1") << QStringLiteral("GIT_CONFIG_GLOBAL=/dev/null");
    ASSERT_TRUE(git.Run({QStringLiteral("init"), QStringLiteral("-q")}).Ok());
    // "build/" hides build/b.prg and "*.log" hides sub/x.log.
    test::WriteFile(root + "/.gitignore", "build/\n*.log\n");
    test::WriteFile(root + "/a.prg", "alias\n");
    test::WriteFile(root + "/build/b.prg", "alias\n");
    test::WriteFile(root + "/sub/x.log", "alias\n");
    test::WriteFile(root + "/sub/c.prg", "alias\n");
    TFindFilesWindow window(home.filePath(QStringLiteral("vornstudio.ini")), prompt);
    // *.log is among the types, so sub/x.log is left out only by the ignore rule and not by the
    // file filter.
    window.Types()->setCurrentText(QStringLiteral("*.prg;*.log"));
    // Collects the paths of the file rows relative to root, sorted so the check does not depend on
    // the order the tree is walked.
    const auto filesFound = [&] {
        QStringList files;
        for (const auto &r : window.RowsOfPage(0))
            if (r.line > 0 && r.display.startsWith(QLatin1String("\\color{clpurple}")))
                files << QDir(root).relativeFilePath(r.file);
        files.sort();
        return files;
    };
    // The ignore option starts checked, and the first search relies on that.
    EXPECT_TRUE(window.GitIgnored()->isChecked());
    ASSERT_TRUE(searchAndWait(window, QStringLiteral("alias"), root));
    EXPECT_EQ(filesFound(), (QStringList{QStringLiteral("a.prg"), QStringLiteral("sub/c.prg")}));
    window.GitIgnored()->setChecked(false);
    ASSERT_TRUE(searchAndWait(window, QStringLiteral("alias"), root));
    EXPECT_EQ(filesFound(),
              (QStringList{QStringLiteral("a.prg"), QStringLiteral("build/b.prg"), QStringLiteral("sub/c.prg"), QStringLiteral("sub/x.log")}));
}
