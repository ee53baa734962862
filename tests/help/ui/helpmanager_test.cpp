// The help window (offscreen, with the embedded browser of the web module): a topic's page
// shows its catalog's picture, a link inside it selects the linked topic,
// the index filters, help on a word.
#include "help/ui/helpmanager.h"
#include "help/ui/helpscheme.h"
#include "help/ui/webview.h"
#include "support/files.h"
#include "support/scriptedprompt.h"
#include "support/waitfor.h"
#include "support/webscript.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A catalog of the fixture pages with a real picture.
QString makeCatalog(const QTemporaryDir &dir)
{
    const QString pages = dir.filePath(QStringLiteral("pages"));
    for (const QString &file : QDir(QStringLiteral(VORN_FIXTURES_DIR "/help/pages")).entryList(QDir::Files))
        test::WriteFile(pages + u'/' + file, test::ReadFile(QStringLiteral(VORN_FIXTURES_DIR "/help/pages/") + file));
    QDir().mkpath(pages + QStringLiteral("/img"));
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.save(pages + QStringLiteral("/img/logo.png"));
    const QString catalog = dir.filePath(QStringLiteral("help/Guia.xCHM"));
    QDir().mkpath(dir.filePath(QStringLiteral("help")));
    QString error;
    EXPECT_TRUE(PackHelpCatalog(pages, catalog, TCHMZipFile::DefaultPassword(), &error)) << error.toStdString();
    return dir.filePath(QStringLiteral("help"));
}

} // namespace

TEST(HelpManager, PagesPicturesLinksAndIndex)
{
    QTemporaryDir dir;
    TManualList list;
    list.Register(makeCatalog(dir));
    ASSERT_EQ(list.Count(), 1);
    test::ScriptedPrompt prompt;
    THelpManager help(list, prompt);
    help.SelectCatalog(0);
    EXPECT_EQ(help.Contents()->topLevelItemCount(), 2);
    bool loaded = false;
    QObject::connect(&help, &THelpManager::pageLoaded, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(help.ShowTopic(QStringLiteral("Intro")));
    ASSERT_TRUE(test::WaitFor([&] { return loaded; }, 20000)) << help.PageAddress().toStdString();
    EXPECT_TRUE(help.windowTitle().startsWith(QStringLiteral("Gerenciador de Ajuda » Guia")));
    // The picture came from the catalog.
    EXPECT_TRUE(test::WaitFor([&] { return test::RunPageScript(help.Browser(), QStringLiteral("document.images[0].naturalWidth")).toInt() == 8; }, 10000));

    // A link inside the page selects its topic.
    loaded = false;
    test::RunPageScript(help.Browser(), QStringLiteral("document.links[0].click()"));
    ASSERT_TRUE(test::WaitFor([&] { return loaded; }, 20000));
    ASSERT_NE(help.Contents()->currentItem(), nullptr);
    EXPECT_EQ(help.Contents()->currentItem()->text(0), QStringLiteral("DbSkip()"));

    // The index: "No início" keeps the titles that begin with the text.
    help.IndexFilter()->setText(QStringLiteral("db"));
    help.FilterOption(1)->setChecked(true);
    QStringList shown;
    for (int r = 0; r < help.Index()->count(); ++r)
        shown << help.Index()->item(r)->text();
    EXPECT_EQ(shown, QStringList{QStringLiteral("DbSkip()")});
    help.FilterOption(2)->setChecked(true);
    help.IndexFilter()->setText(QStringLiteral("&"));
    ASSERT_EQ(help.Index()->count(), 1);
    EXPECT_EQ(help.Index()->item(0)->text(), QStringLiteral("R&D"));
}

// One hit opens directly; several go through the search dialog; none at all
// (no catalog) says so.
TEST(HelpManager, HelpOnAWord)
{
    QTemporaryDir dir;
    TManualList list;
    list.Register(makeCatalog(dir));
    test::ScriptedPrompt prompt;
    THelpManager help(list, prompt);
    int dialogs = 0;
    help.onSearchShown = [&](THelpSearchDialog &dialog) {
        ++dialogs;
        EXPECT_EQ(dialog.Results()->rowCount(), 2);
        dialog.Results()->selectRow(1);
        dialog.ShowSelected();
    };
    EXPECT_TRUE(help.HelpOnWord(QStringLiteral("r&d"), -1));
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(help.Contents()->currentItem()->text(0), QStringLiteral("R&D"));
    EXPECT_TRUE(help.HelpOnWord(QStringLiteral("dbskip"), -1));
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(test::WaitFor([&] { return help.PageAddress().endsWith(QStringLiteral("/outro.htm")); }, 20000))
        << help.PageAddress().toStdString();

    TManualList none;
    THelpManager empty(none, prompt);
    EXPECT_FALSE(empty.HelpOnWord(QString(), -1));
    ASSERT_FALSE(prompt.shown.empty());
    EXPECT_EQ(prompt.shown.back().text, QStringLiteral("Nenhum arquivo de ajuda selecionado!"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
