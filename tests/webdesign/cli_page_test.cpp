// `vorn page html|show|new` as a process: the round-trip fixture is stable
// byte for byte, an 8-bit page stays 8-bit, a failed read prints nothing.
#include "support/files.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct PageRun
{
    int code;
    QByteArray out, err;
};

PageRun Page(const QStringList &args)
{
    QProcess vorn;
    vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("page")} + args);
    vorn.waitForFinished(30000);
    return {vorn.exitCode(), vorn.readAllStandardOutput(), vorn.readAllStandardError()};
}

const QString kFixture = QStringLiteral(VORN_FIXTURES_DIR "/webdesign/roundtrip.Sarp");

} // namespace

TEST(CliPage, FixtureIsStableByteForByte)
{
    const PageRun run = Page({QStringLiteral("html"), kFixture});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, QByteArray());
    EXPECT_EQ(run.out, test::ReadFile(kFixture));
}

TEST(CliPage, FixtureKeepsEveryValue)
{
    const PageRun run = Page({QStringLiteral("show"), kFixture});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QList<QByteArray> lines = run.out.split('\n');
    const auto has = [&lines](const char *start, const char *part = "") {
        for (const QByteArray &line : lines)
            if (line.startsWith(start) && line.contains(part))
                return true;
        return false;
    };
    EXPECT_TRUE(has("form-begin <form action=\"save.prg\" method=\"post\">"));
    EXPECT_TRUE(has("form-end"));
    EXPECT_TRUE(has("TWebLabel L1 ", " content=it&#039;s a=b&#039;s &gt; c"));
    EXPECT_TRUE(has("TWebLabel L2 ", " FontSize=12px content="));
    EXPECT_TRUE(has("TWebTextArea T1 ", " content=a&#13;&#10;&#13;&#10;b"));
    EXPECT_TRUE(has("TWebTextBox T2 ", " visible=False fontweight=bold content=x &#8364;"));
    EXPECT_TRUE(has("  TWebListBoxItem Selected=true Value=a&quot;b content=R&amp;D"));
    EXPECT_TRUE(has("TWebListBox LB1 ", " data-x=R&amp;D"));
    EXPECT_TRUE(has("TWebCheckBox C1 ", " FontFace=Courier New FontSize=14px FontStyle=BI textalign=Left_Align text=Aceito"));
    EXPECT_TRUE(has("    TWebDataGridColumnItemStyle FontFace=Verdana FontSize=10px"));
    EXPECT_TRUE(has("TWebButton B1 ", " text=it&#039;s &quot;ok&quot;"));
    // The unknown element, the markup between components: raw parts where they stood.
    EXPECT_TRUE(has("raw 35 chars"));
    const qsizetype begin = run.out.indexOf("form-begin"), table = run.out.indexOf("raw", begin),
                    label = run.out.indexOf("TWebLabel L1");
    EXPECT_LT(begin, table);
    EXPECT_LT(table, label);
}

TEST(CliPage, EightBitPageWithLfStaysSo)
{
    QTemporaryDir dir;
    const QString first = test::WriteFile(dir.filePath(QStringLiteral("a.Sarp")),
                                          "<p>caf\xe9</p>\n<form>\n<WEB:Label id=\"L\">&#8364; \xe9</WEB:Label>\n</form>\n");
    const PageRun once = Page({QStringLiteral("html"), first});
    ASSERT_EQ(once.code, 0) << once.err.toStdString();
    EXPECT_EQ(once.out, test::ReadFile(first));
    // Changed, the component is written in the file's code page and line ends too.
    const PageRun set = Page({QStringLiteral("set"), first, QStringLiteral("L"), QStringLiteral("Left"), QStringLiteral("5")});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_TRUE(set.out.startsWith("<p>caf\xe9</p>\n<form>\n<WEB:Label id=\"L\" left=\"5\" ")) << set.out.toStdString();
    EXPECT_TRUE(set.out.endsWith(">&#8364; &eacute;</WEB:Label>\n</form>\n")) << set.out.toStdString();
    EXPECT_FALSE(set.out.contains('\r'));
}

TEST(CliPage, FailedReadPrintsNothing)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("bad.Sarp")),
                                         "<form>\r\n<WEB:Label id=\"L\"></WEB:Label>\r\n<WEB:Label id=\"l\">");
    for (const char *command : {"html", "show"}) {
        const PageRun run = Page({QString::fromLatin1(command), file});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("[Lin: 3] Já existe um componente chamado \"l\"\n"));
    }
    const PageRun missing = Page({QStringLiteral("html"), dir.filePath(QStringLiteral("none.Sarp"))});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_EQ(Page({}).code, 2);
}

TEST(CliPage, NewPage)
{
    const PageRun run = Page({QStringLiteral("new")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n"
                                  "   <head>\r\n      <title></title>\r\n   </head>\r\n   <body>\r\n      <form>\r\n"
                                  "      </form>\r\n   </body>\r\n</html>\r\n"));
}

// A page written by hand reads and is written back with its own layout: the
// tabs, the comments, a link whose address runs over two lines, the blanks
// at a line's end. An edit changes the lines of that component only (golden
// files beside the page); a component whose own line breaks the generator
// cannot keep is named on standard error before the page is written.
TEST(CliPage, AHandWrittenPageKeepsItsLayout)
{
    const QString page = QStringLiteral(VORN_FIXTURES_DIR "/webdesign/handmade.html");
    const PageRun same = Page({QStringLiteral("html"), page});
    EXPECT_EQ(same.code, 0);
    EXPECT_EQ(same.err, QByteArray());
    EXPECT_EQ(same.out, test::ReadFile(page));

    struct Case
    {
        QStringList edit; // ID NAME VALUE
        const char *golden;
        const char *notice;
    };
    const Case cases[] = {
        // A label given its text by an attribute keeps it.
        {{"Titulo", "Left", "16"}, "handmade.titulo-left.html", ""},
        // What the model does not know stays with a component written anew.
        {{"Nome", "Top", "44"}, "handmade.nome-top.html", ""},
        // A list box over several lines: its items' lines stay as they were.
        {{"Itens", "Left", "20"}, "handmade.itens-left.html", ""},
        // A tag broken over two lines is written on one.
        {{"Rodape", "Top", "200"}, "handmade.rodape-top.html", "Leiaute refeito pelo gerador: Rodape\n"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out.html"));
        const PageRun run = Page(QStringList{QStringLiteral("set"), page} + c.edit + QStringList{QStringLiteral("-o"), out});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QByteArray(c.notice)) << c.golden;
        EXPECT_EQ(test::ReadFile(out), test::ReadFile(QStringLiteral(VORN_FIXTURES_DIR "/webdesign/") + QLatin1String(c.golden)))
            << c.golden;
    }
}

// A new page written to a file and generated from it: the same bytes.
TEST(CliPage, ANewPageGeneratesItself)
{
    QTemporaryDir dir;
    const PageRun created = Page({QStringLiteral("new")});
    ASSERT_EQ(created.code, 0);
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("new.Sarp")), created.out);
    const PageRun again = Page({QStringLiteral("html"), file});
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out, created.out);
}

// A page with one quote left open does not read: every command says where,
// and `page set` writes nothing (before, the output held only the first
// component).
TEST(CliPage, AnUnclosedQuoteIsAnErrorNeverAShorterPage)
{
    QTemporaryDir dir;
    const QString page = test::WriteFile(dir.filePath(QStringLiteral("bad.Sarp")),
                                         "<html>\n<body>\n<form>\n"
                                         "<WEB:Label id=\"L1\" text=\"oops>hello</WEB:Label>\n"
                                         "<p>A paragraph the user wrote.</p>\n"
                                         "<WEB:Label id=\"L2\" text=\"fine\">second</WEB:Label>\n"
                                         "</form>\n</body>\n</html>\n");
    const QString out = dir.filePath(QStringLiteral("out.Sarp"));
    for (const QStringList &args : {QStringList{QStringLiteral("show"), page}, QStringList{QStringLiteral("html"), page},
                                    QStringList{QStringLiteral("set"), page, QStringLiteral("L1"), QStringLiteral("Caption"),
                                                QStringLiteral("x"), QStringLiteral("-o"), out}}) {
        const PageRun r = Page(args);
        EXPECT_NE(r.code, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains("[Lin: 4]")) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}
