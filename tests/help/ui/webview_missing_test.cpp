// Without the web module (this program is built where no module folder is
// beside it): the browser tab and the help window say why where the page
// would be, and every command of theirs does nothing instead of failing.
#include "help/manuallist.h"
#include "help/ui/browsertools.h"
#include "help/ui/helpmanager.h"
#include "help/ui/webclient.h"
#include "help/ui/webview.h"
#include "support/programhome.h"
#include "support/scriptedprompt.h"
#include "help/startpage.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace vorn;

TEST(WebViewMissing, TheReasonWhereThePageWouldBe)
{
    QString error;
    EXPECT_EQ(CreateWebView(nullptr, &error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("vorn-web.so"))) << error.toStdString();

    test::ProgramHome home;
    test::ScriptedPrompt prompt;
    TFormWebClient web(StartPageFileName(home.folders));
    TManualList none;
    THelpManager help(none, prompt);
    for (IWebView *view : {web.View(), help.Browser()}) {
        const auto *notice = qobject_cast<QLabel *>(view->Widget());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->text(), QStringLiteral("O navegador embutido não pôde ser carregado: ") + error);
        EXPECT_TRUE(notice->isVisibleTo(view->Widget()->parentWidget()));
    }

    // The commands go on quietly.
    web.Navigate(QStringLiteral("https://example.org/"));
    web.Navigate(QStringLiteral("<html><body>x</body></html>"));
    web.Home();
    web.FindBar()->Open();
    web.FindBar()->Text()->setText(QStringLiteral("x"));
    EXPECT_EQ(web.FindBar()->Result(), QStringLiteral("Não encontrado"));
    EXPECT_TRUE(web.View()->Url().isEmpty());
    EXPECT_TRUE(help.PageAddress().isEmpty());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
