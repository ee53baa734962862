// The start page: the template's markers and macros, the browser tab's
// caption, the "vorn:" addresses, and vorn home.
#include "core/privateprofile.h"
#include "support/clirun.h"
#include "support/files.h"
#include "workspace/desktopsettings.h"
#include "help/startpage.h"
#include "workspace/updatecheck.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

const char *const kTemplate = "<p>%Version% %RELEASE% novo: %NEW_VERSION% %new_release%</p>\n"
                              "  <!-- FILE0 -->  \n"
                              "<b>%FILENAME0%</b>\n"
                              "<!-- -->\n"
                              "<!-- FILE2 -->\n"
                              "<a href=\"vorn:Execute(actProjectOpenRecent)\">%FILENAME2% %FILENAME2%</a>\n"
                              "<!-- -->\n";

QStringList lines(const QString &page) { return page.split(QStringLiteral("\r\n")); }

} // namespace

// A marker stays whole only when its project exists; cut to 11 characters
// it leaves a comment open that hides the entry. Names are text, never markup.
TEST(StartPage, MarkersMacrosAndEscaping)
{
    TStartPageInputs none;
    const QStringList bare = lines(GenerateStartPage(QString::fromLatin1(kTemplate), none));
    EXPECT_EQ(bare.value(0), QStringLiteral("<p>0.70 Abril/2008 novo:  </p>")); // nothing known: nothing shown
    EXPECT_EQ(bare.value(1), QStringLiteral("<!-- FILE0 ")); // 11 characters
    EXPECT_EQ(bare.value(4), QStringLiteral("<!-- FILE2 "));

    TStartPageInputs full;
    full.project = QStringLiteral("/home/ana/vendas/Vendas.Vorn");
    full.recent = {QStringLiteral("/p/a.Vorn"), QStringLiteral("/p/<img src=x onerror=alert(1)>.Vorn")};
    full.newVersion = QStringLiteral("0.71");
    full.newRelease = QStringLiteral("Maio/2008");
    const QStringList page = lines(GenerateStartPage(QString::fromLatin1(kTemplate), full));
    EXPECT_EQ(page.value(0), QStringLiteral("<p>0.70 Abril/2008 novo: 0.71 Maio/2008</p>"));
    // The shipped page's note on a newer version: only when one is known.
    const QString note = QStringLiteral("v%NEW_VERSION_NOTE%.");
    EXPECT_EQ(lines(GenerateStartPage(note, none)).value(0), QStringLiteral("v."));
    EXPECT_EQ(lines(GenerateStartPage(note, full)).value(0),
              QStringLiteral("v &mdash; versão mais recente no site: 0.71 Maio/2008."));
    EXPECT_EQ(page.value(1), QStringLiteral("<!-- FILE0 -->"));
    EXPECT_EQ(page.value(2), QStringLiteral("<b>Vendas.Vorn</b>"));
    EXPECT_EQ(page.value(4), QStringLiteral("<!-- FILE2 -->"));
    // Only the first macro of a line; the recent-project command gets its number.
    EXPECT_EQ(page.value(5), QStringLiteral("<a href=\"vorn:Execute(actRecentProject2)\">"
                                            "&lt;img src=x onerror=alert(1)&gt;.Vorn %FILENAME2%</a>"));
}

TEST(StartPage, CaptionOfABrowserTab)
{
    struct Case
    {
        const char *title, *address, *caption;
    };
    const Case cases[] = {
        {"Notícias", "https://site/a/b.html", "Notícias"},
        {"", "file:///home/ana/docs/manual.html?secao=2&x=1", "manual.html"},
        {"", "C:\\docs\\guia.htm", "guia.htm"},
        {"", "https://site/pasta/", "pasta/"},
        {"", "about:blank", "Página em branco"},
        {"https://site/", "https://site/", "site/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WebCaption(QString::fromUtf8(c.title), QString::fromUtf8(c.address)), QString::fromUtf8(c.caption))
            << c.address;
}

TEST(StartPage, ProgramAddresses)
{
    struct Case
    {
        const char *address, *command;
    };
    const Case cases[] = {
        {"vorn:newproject()", "actFileNewProject"},
        {"VORN: NewProject() ", "actFileNewProject"},
        {"vorn://newproject()", ""}, // the rest begins with the slashes
        {"vorn:projectopen()", "actProjectOpen"},
        {"vorn:fileopen()", "actFileOpen"},
        {"vorn://default.htm", "home"},
        {"vorn:Execute(actRecentProject3)", "actRecentProject3"},
        {"vorn:Execute(actFileExit)", ""}, // no other command runs from a page
        {"vorn:Execute(actRecentProject0)", ""},
        {"https://site/newproject()", ""},
        {"newproject()", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(VornAddressCommand(QString::fromUtf8(c.address)), QString::fromUtf8(c.command)) << c.address;
}

// vorn home: the recent projects of the desktop profile and the newest
// version of the last update check reach the page in the cache folder.
TEST(StartPage, CommandLine)
{
    QTemporaryDir home;
    const TProgramFolders folders =
        TProgramFolders::Under(home.filePath(QStringLiteral("config")), home.filePath(QStringLiteral("cache")));
    PrivateProfile profile(ProfileFileName(folders));
    TSessionState session;
    session.recentProjects = {QStringLiteral("/p/Estoque.Vorn"), QStringLiteral("/p/Caixa & Banco.Vorn")};
    WriteSession(profile, session);
    ASSERT_TRUE(profile.Save());
    test::WriteFile(VersionFileName(folders), "NEWVERSION=0.80\nNEWRELEASE=Junho/2009\n");

    const QString copy = home.filePath(QStringLiteral("inicio.html"));
    const test::CliResult r = test::RunCli({QStringLiteral("home"), QStringLiteral("-o"), copy}, folders);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString page = QString::fromUtf8(test::ReadFile(copy));
    EXPECT_EQ(page, QString::fromUtf8(test::ReadFile(StartPageFileName(folders))));
    EXPECT_TRUE(page.contains(QStringLiteral("vorn:Execute(actRecentProject2)\">Caixa &amp; Banco.Vorn")));
    EXPECT_TRUE(page.contains(QStringLiteral("0.80")));
    EXPECT_TRUE(page.contains(QStringLiteral("<!-- FILE3 \r\n"))) << "a third recent project is hidden";

    EXPECT_EQ(test::RunCli({QStringLiteral("home"), QStringLiteral("extra")}, folders).code, 2);
}
