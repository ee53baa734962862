// The browser tab (offscreen, with the embedded browser): the start page's
// links run the main window's commands, the same links on any other page
// do nothing.
#include "help/ui/browsertool.h"
#include "help/ui/browsertools.h"
#include "help/ui/webview.h"
#include "support/files.h"
#include "support/programhome.h"
#include "support/waitfor.h"
#include "support/webscript.h"
#include "help/startpage.h"
#include "workspace/ui/vorntabsheet.h"
#include "editorpages.h"
#include "help/ui/webclient.h"

#include "project/projectlist.h"

#include <QApplication>
#include <QTabWidget>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A real click of the mouse on the link (a script's click is no user's).
void clickLink(IWebView *view, const QString &href)
{
    // Finds the first link whose href attribute equals the text exactly, and returns a point 3 px
    // inside its left edge at half its height. It returns an empty array when no link matches.
    const QVariantList box =
        test::RunPageScript(view, QStringLiteral("(function() { for (const a of document.links) if (a.getAttribute('href') == '%1') {"
                                      " const r = a.getBoundingClientRect(); return [r.left + 3, r.top + r.height / 2]; }"
                                      " return []; })()")
                           .arg(href))
            .toList();
    // Two numbers mean the link was found. Because this ASSERT is in a void helper, a failure only
    // leaves the helper and the test goes on.
    ASSERT_EQ(box.size(), 2) << href.toStdString();
    const QPointF at(box.at(0).toDouble(), box.at(1).toDouble());
    // The mouse events go to the focus proxy of the view's widget and not to the view widget
    // itself.
    QWidget *target = view->Widget()->focusProxy();
    ASSERT_TRUE(target);
    // On the press, LeftButton is both the button and the buttons held. The release below holds
    // NoButton, since no button is still down afterwards.
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

} // namespace

// Checks that vorn: links run commands from the start page only.
TEST(WebClient, StartPageLinksRunCommandsOnlyThere)
{
    test::ProgramHome home;
    TFormWebClient web(StartPageFileName(home.folders));
    web.resize(800, 600);
    web.show();
    QStringList ran;
    // Records the command names instead of running them, so each click can be counted.
    web.runAction = [&](const QString &name) { ran << name; };
    int pagesMade = 0;
    // Counts how many times the start page is built. Two recent projects are given.
    web.startPageInputs = [&] {
        ++pagesMade;
        TStartPageInputs inputs;
        inputs.recent = {QStringLiteral("/p/Estoque.Vorn"), QStringLiteral("/p/Caixa.Vorn")};
        return inputs;
    };
    bool loaded = false;
    // Holds the ok flag of the last load. The test sets it back to false before each new load it
    // waits for.
    QObject::connect(&web, &TFormWebClient::pageLoaded, [&](bool ok) { loaded = ok; });
    web.Home();
    // Loading the embedded browser may be slow, which is why the wait is 20 s.
    ASSERT_TRUE(test::WaitFor([&] { return loaded; }, 20000));
    EXPECT_EQ(web.View()->Url().toLocalFile(), StartPageFileName(home.folders));
    EXPECT_TRUE(test::WaitFor([&] { return web.Caption() == QStringLiteral("Vorn Studio"); }, 5000))
        << web.Caption().toStdString();
    // The second recent project's link is there, a third one is hidden.
    EXPECT_EQ(test::RunPageScript(web.View(), QStringLiteral("document.links.length")).toInt(), 5);

    // Find in page: the count of matches, none, and Escape closes the bar.
    web.FindBar()->Open();
    // The bar reports matches as "1 de 1": one project name matches once on the page.
    web.FindBar()->Text()->setText(QStringLiteral("Estoque.Vorn"));
    EXPECT_TRUE(test::WaitFor([&] { return web.FindBar()->Result() == QStringLiteral("1 de 1"); }, 5000))
        << web.FindBar()->Result().toStdString();
    web.FindBar()->Text()->setText(QStringLiteral("Faturamento.Vorn"));
    EXPECT_TRUE(test::WaitFor([&] { return web.FindBar()->Result() == QStringLiteral("Não encontrado"); }, 5000));
    // Escape pressed in the find text closes the find bar.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(web.FindBar()->Text(), &escape);
    EXPECT_TRUE(web.FindBar()->isHidden());

    // The link "vorn:newproject()" is expected to run the command actFileNewProject.
    clickLink(web.View(), QStringLiteral("vorn:newproject()"));
    ASSERT_TRUE(test::WaitFor([&] { return !ran.isEmpty(); }, 5000));
    EXPECT_EQ(ran, QStringList{QStringLiteral("actFileNewProject")});

    // A recent project opens, and the page is made again.
    loaded = false;
    // Opening a recent project builds the start page again. The wait below needs both the command
    // and a new load, so pagesMade becomes 2.
    clickLink(web.View(), QStringLiteral("vorn:Execute(actRecentProject2)"));
    ASSERT_TRUE(test::WaitFor([&] { return ran.size() == 2 && loaded; }, 20000));
    EXPECT_EQ(ran.last(), QStringLiteral("actRecentProject2"));
    EXPECT_EQ(pagesMade, 2);

    // The same links on another page, and addresses given to the tab, run nothing.
    loaded = false;
    // Navigate is given HTML text here, and the tab's caption becomes "Página Web".
    web.Navigate(QStringLiteral("<html><body><a href=\"vorn:newproject()\">novo</a></body></html>"));
    ASSERT_TRUE(test::WaitFor([&] { return loaded; }, 20000));
    EXPECT_EQ(web.Caption(), QStringLiteral("Página Web"));
    clickLink(web.View(), QStringLiteral("vorn:newproject()"));
    // The condition is never true, so this only lets events run for one second, giving a late
    // command time to show up in ran.
    test::WaitFor([] { return false; }, 1000);
    EXPECT_EQ(ran.size(), 2);
    // vorn: addresses given straight to the tab, with blanks around them or not, run no command.
    web.Navigate(QStringLiteral(" vorn:fileopen() "));
    web.Navigate(QStringLiteral("vorn:Execute(actFileExit)"));
    EXPECT_EQ(ran.size(), 2);
}

// HTML files and addresses open in a browser tab captioned by the page.
TEST(WebClient, HtmlFilesOpenInABrowserTab)
{
    QTemporaryDir dir;
    // The extension is in upper case, and the file still opens in a browser tab whose caption is
    // the page title.
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("pagina.HTML")),
                                         "<html><head><title>Cadastro</title></head><body>x</body></html>");
    QTabWidget widget;
    TProjectList projects;
    test::StandInBench bench;
    TEditorPages pages(&widget, &projects, bench);
    // With nullptr, the browser tab factory is registered for these pages.
    pages.AddTabFactory(MakeBrowserTabs(nullptr));
    TVornTabSheet *tab = pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->Kind(), kBrowserTabKind);
    ASSERT_NE(tab->ContentWidget<TFormWebClient>(), nullptr);
    EXPECT_TRUE(test::WaitFor([&] { return tab->DisplayName() == QStringLiteral("Cadastro"); }, 20000))
        << tab->DisplayName().toStdString();
    // A browser tab has nothing to write, and Save still reports success.
    EXPECT_TRUE(tab->Save()); // nothing to write
}

// A page opened from disk reads no other local file: its script's request
// for a file beside it fails (the title says which way it went).
TEST(WebClient, PagesFromDiskReadNoLocalFiles)
{
    QTemporaryDir dir;
    const QString secret = test::WriteFile(dir.filePath(QStringLiteral("segredo.txt")), "segredo");
    // The script below requests this file: address of a file in the same folder as the page.
    const QString url = QUrl::fromLocalFile(secret).toString();
    const QString file = test::WriteFile(
        dir.filePath(QStringLiteral("ler.html")),
        QStringLiteral("<html><head><title>carregando</title><script>"
                       "var x = new XMLHttpRequest();"
                       "x.onload = function() { document.title = 'lido:' + x.responseText; };"
                       "x.onerror = function() { document.title = 'negado'; };"
                       "try { x.open('GET', '%1'); x.send(); } catch (e) { document.title = 'negado'; }"
                       "</script></head><body>x</body></html>")
            .arg(url)
            .toUtf8());
    QTabWidget widget;
    TProjectList projects;
    test::StandInBench bench;
    TEditorPages pages(&widget, &projects, bench);
    pages.AddTabFactory(MakeBrowserTabs(nullptr));
    TVornTabSheet *tab = pages.OpenFile(file);
    ASSERT_NE(tab, nullptr);
    // Waits for either outcome, so a failure prints which way the request went. The next line then
    // demands the denial.
    EXPECT_TRUE(test::WaitFor([&] { return tab->DisplayName() == QStringLiteral("negado") ||
                                           tab->DisplayName().startsWith(QStringLiteral("lido:")); }, 20000))
        << tab->DisplayName().toStdString();
    EXPECT_EQ(tab->DisplayName(), QStringLiteral("negado"));
}

TEST(WebClient, ZoomSteps)
{
    struct Case
    {
        qreal from;
        int direction;
        qreal to;
    };
    // Each case is {from, direction, to}. Up from 1.05 gives 1.1 and down gives 1.0. The factor
    // stays within 0.25 to 5.0, so 7.0 going down gives 5.0 and 0.1 going up gives 0.25.
    const Case cases[] = {{1.0, 1, 1.1}, {1.0, -1, 0.9}, {1.05, 1, 1.1}, {1.05, -1, 1.0},
                          {5.0, 1, 5.0}, {0.25, -1, 0.25}, {7.0, -1, 5.0}, {0.1, 1, 0.25}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(NextZoomFactor(c.from, c.direction), c.to) << c.from << " " << c.direction;
}

// The tests create widgets and a browser view, so a QApplication must exist before any test runs.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
