// Help catalogs: packed from a folder of pages, read back in memory, listed,
// searched; a page name leading out of the catalog is refused.
#include "core/datafolders.h"
#include "help/manuallist.h"
#include "support/clirun.h"
#include "support/files.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Folder of fixture pages with the index.php contents. The path is joined at compile time from
// VORN_FIXTURES_DIR.
const QString kPages = QStringLiteral(VORN_FIXTURES_DIR "/help/pages");

// Lists every file below folder, hidden ones and those in subfolders included, sorted. An empty
// result means nothing at all was written there.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

} // namespace

TEST(HelpContents, LevelsPagesAndKeywords)
{
    const QString text = QString::fromUtf8(test::ReadFile(kPages + QStringLiteral("/index.php")));
    const QStringList pages{"dbskip.htm", "intro.htm", "outro.htm", "rd.htm"};
    // The lookup maps a page key to its entry index. indexOf gives -1 for a key not in pages,
    // which is the EntryIndex expected for topics without a page.
    const THelpContents c = ReadHelpContents(text, [&](const QString &key) { return int(pages.indexOf(key)); });
    struct Want
    {
        const char *title, *key, *level;
        int entry, depth;
    };
    // A top-level topic has Level "." and Depth 0. A child has ".." followed by its parent's title
    // and Depth 1.
    const Want want[] = {
        {"Intro", "intro.htm", ".", 1, 0},        {"DbSkip()", "dbskip.htm", "..Intro", 0, 1},
        {"Só um nó", "", "..Intro", -1, 1},       {"R&D", "rd.htm", "..Intro", 3, 1},
        {"Fora", "", "..Intro", -1, 1},           {"DbSkip()", "outro.htm", ".", 2, 0},
    };
    ASSERT_EQ(c.topics.size(), std::size(want));
    for (size_t i = 0; i < c.topics.size(); ++i) {
        EXPECT_EQ(c.topics[i].Title, QString::fromUtf8(want[i].title)) << i;
        EXPECT_EQ(c.topics[i].Key, QString::fromUtf8(want[i].key)) << i << " a page outside the catalog has no key";
        EXPECT_EQ(c.topics[i].Level, QString::fromUtf8(want[i].level)) << i;
        EXPECT_EQ(c.topics[i].EntryIndex, want[i].entry) << i;
        EXPECT_EQ(c.topics[i].Depth, want[i].depth) << i;
    }
    // Both DbSkip() pages lead to the first topic of that title.
    const std::vector<std::pair<QString, int>> keywords{{"dbskip.htm", 1}, {"intro.htm", 0}, {"outro.htm", 1}, {"rd.htm", 3}};
    EXPECT_EQ(c.keywords, keywords);
    // Parent climbs, absolute Unix and drive paths, and backslash climbs are all refused. A plain
    // relative path is accepted.
    for (const char *bad : {"../x", "/etc/passwd", "a/../../b", "C:\\x", "..\\x"})
        EXPECT_FALSE(IsSafeHelpLocal(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(IsSafeHelpLocal(QStringLiteral("img/logo.png")));
}

// Nesting past the limit is an error, not memory that grows with the square
// of the depth; at the limit the levels are still named, and their names
// stay small however long the titles are.
TEST(HelpContents, NestingHasALimit)
{
    // Each level adds a titled topic and opens a <ul> that is never closed, so the single leaf
    // ends up nested levels deep.
    auto nested = [](int levels, const QString &title) -> QString {
        QString text;
        for (int i = 0; i < levels; ++i)
            text += QStringLiteral("<object type=\"text/sitemap\">\n<param name=\"Name\" value=\"%1\">\n</object>\n<ul>\n")
                        .arg(title);
        return text + QStringLiteral("<object type=\"text/sitemap\">\n<param name=\"Name\" value=\"leaf\">\n"
                                     "<param name=\"Local\" value=\"leaf.htm\">\n</object>\n");
    };
    // 30000 levels, far past the limit, must come back as an error.
    const THelpContents deep = ReadHelpContents(nested(30000, QStringLiteral("t")), {});
    EXPECT_FALSE(deep.error.isEmpty());
    // Titles of 10000 characters at every level. If a level name joined whole titles, the leaf's
    // Level would reach 10000 times the limit; the check below keeps it under 200 per level.
    const QString longTitle(10000, u'x');
    const THelpContents limit = ReadHelpContents(nested(kMaxHelpContentsLevels, longTitle), {});
    EXPECT_TRUE(limit.error.isEmpty()) << limit.error.toStdString();
    ASSERT_EQ(limit.topics.size(), size_t(kMaxHelpContentsLevels) + 1);
    EXPECT_EQ(limit.topics.back().Depth, kMaxHelpContentsLevels - 1);
    EXPECT_LT(limit.topics.back().Level.size(), 200 * kMaxHelpContentsLevels);
    // The leaf's page is the only keyword. It points to index kMaxHelpContentsLevels, the topic
    // after all the titled levels.
    EXPECT_EQ(limit.keywords, (std::vector<std::pair<QString, int>>{{"leaf.htm", kMaxHelpContentsLevels}}));
}

// Packed with the password and without; the wrong password opens nothing;
// entries (pictures too) are read in memory and nothing is written anywhere.
TEST(HelpCatalog, PackOpenReadAndSearch)
{
    QTemporaryDir dir;
    // A name with "»" and a space checks that Title comes from the file name without its
    // extension.
    const QString secret = dir.filePath(QStringLiteral("Manual » Teste.xCHM"));
    const QString plain = dir.filePath(QStringLiteral("Plano.xCHM"));
    QString error;
    // One catalog uses the default password; the other gets an empty QByteArray and so has none.
    ASSERT_TRUE(PackHelpCatalog(kPages, secret, TCHMZipFile::DefaultPassword(), &error)) << error.toStdString();
    ASSERT_TRUE(PackHelpCatalog(kPages, plain, QByteArray(), &error)) << error.toStdString();
    // Reading happens in memory: a temporary folder of its own stays empty.
    QTemporaryDir temporary;
    // TMPDIR points to an empty folder until it is restored after the search, so any temporary
    // file written while reading would show in filesBelow.
    const QByteArray savedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", temporary.path().toUtf8());

    TCHMZipFile file(secret);
    ASSERT_TRUE(file.Open(&error)) << error.toStdString();
    EXPECT_EQ(file.Title(), QStringLiteral("Manual » Teste"));
    EXPECT_EQ(file.Topics().size(), 6u);
    // TopicByTitle ignores case. TopicText of that topic must hold the page text.
    EXPECT_TRUE(file.TopicText(file.TopicByTitle(QStringLiteral("dbskip()")))->contains(QStringLiteral("Move o ponteiro")));
    EXPECT_TRUE(file.ReadEntry(QStringLiteral("img/logo.png"))->startsWith("\x89PNG"));
    // A name climbing out of the catalog yields no value.
    EXPECT_FALSE(file.ReadEntry(QStringLiteral("../../.bashrc")).has_value());
    EXPECT_EQ(file.TopicByTitle(QStringLiteral("Fora")), -1) << "no page, no key: not shown";

    TCHMZipFile wrong(secret, QByteArrayLiteral("outra senha"));
    EXPECT_FALSE(wrong.Open(&error));
    // A catalog packed without a password opens whatever password is given.
    TCHMZipFile open(plain, QByteArrayLiteral("qualquer"));
    EXPECT_TRUE(open.Open(&error)) << error.toStdString();

    TManualList list;
    list.Register(dir.path());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(list.Key(0), list.Key(1));
    EXPECT_GE(list.IndexOfFileName(QStringLiteral("plano.XCHM")), 0);
    // Both catalogs hold the same pages. With the index of one catalog passed, only its two
    // "DbSkip()" topics come back, the child's place shown with its parent's title.
    const std::vector<THelpHit> hits = SearchHelp(list, QStringLiteral("DBSKIP"), list.IndexOfFileName(QStringLiteral("Manual » Teste.xCHM")));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].where, QStringLiteral("Manual » Teste » Intro"));
    EXPECT_EQ(hits[1].where, QStringLiteral("Manual » Teste"));
    // A query of blanks only finds nothing.
    EXPECT_TRUE(SearchHelp(list, QStringLiteral("  ")).empty());
    EXPECT_TRUE(filesBelow(temporary.path()).isEmpty()) << "nothing extracted";
    qputenv("TMPDIR", savedTemp);

    // A damaged catalog: an error, no crash.
    const QString bad = test::WriteFile(dir.filePath(QStringLiteral("ruim.xCHM")), "PK\x03\x04 nada");
    TCHMZipFile broken(bad);
    EXPECT_FALSE(broken.Open(&error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HelpCli, ListSearchTocAndPack)
{
    QTemporaryDir data;
    QDir().mkpath(data.filePath(QStringLiteral("help")));
    // The CLI looks for catalogs in the help subfolder of this data folder.
    SetDataFolder(data.path());
    const QString catalog = data.filePath(QStringLiteral("help/Guia.xCHM"));
    ASSERT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("pack"), kPages, catalog}).code, 0);
    test::WriteFile(data.filePath(QStringLiteral("help/Quebrado.xCHM")), "nada");

    const test::CliResult listed = test::RunCli({QStringLiteral("help"), QStringLiteral("list")});
    EXPECT_EQ(listed.code, 0);
    // Each line gives the file, title and topic count, separated by tabs. The unreadable catalog
    // shows "-", gets a message on standard error, and listing still exits 0.
    EXPECT_EQ(listed.out, QStringLiteral("Guia.xCHM\tGuia\t6\nQuebrado.xCHM\tQuebrado\t-\n"));
    EXPECT_FALSE(listed.err.isEmpty());
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("search"), QStringLiteral("r&d")}).out,
              QStringLiteral("R&D\tGuia » Intro\n"));
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("search"), QStringLiteral("zzz")}).out, QString());
    // toc indents children by two spaces. Topics without a key print an empty field after the tab.
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("toc"), QStringLiteral("Guia")}).out,
              QStringLiteral("Intro\tintro.htm\n  DbSkip()\tdbskip.htm\n  Só um nó\t\n  R&D\trd.htm\n  Fora\t\nDbSkip()\touto.htm\n")
                  .replace(QStringLiteral("outo"), QStringLiteral("outro")));
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("toc"), QStringLiteral("Nenhum")}).code, 1);
    // A folder without index.php cannot be packed, exit code 1.
    EXPECT_EQ(test::RunCli({QStringLiteral("help"), QStringLiteral("pack"), data.path(), catalog}).code, 1) << "no index.php";
    EXPECT_EQ(test::RunCli({QStringLiteral("help")}).code, 2);
    // Resetting the data folder keeps later tests from using the deleted temporary folder.
    SetDataFolder(QString());
}
