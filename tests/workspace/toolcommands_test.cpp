// The addresses the web searches open and the version file of the update check.
#include "core/privateprofile.h"
#include "workspace/toolcommands.h"
#include "workspace/externaltools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(ToolCommands, UrlEncodeSendsUtf8)
{
    EXPECT_EQ(UrlEncode(QStringLiteral("ação")), QStringLiteral("a%C3%A7%C3%A3o"));
    EXPECT_EQ(UrlEncode(QStringLiteral("a b&c")), QStringLiteral("a+b%26c"));
    EXPECT_EQ(UrlEncode(QStringLiteral("a b"), false), QStringLiteral("a%20b"));
    EXPECT_EQ(UrlEncode(QStringLiteral("€")), QStringLiteral("%E2%82%AC"));
}

TEST(ToolCommands, WebSearchAddresses)
{
    PrivateProfile settings;
    const QString google = WebServiceHost(WebService::Google, settings);
    EXPECT_EQ(WebSearchAddress(WebService::Google, google, QString()), google + QStringLiteral("/search?hl=pt-BR"));
    EXPECT_EQ(WebSearchAddress(WebService::Google, google, QStringLiteral("DbSkip x")),
              google + QStringLiteral("/search?hl=pt-BR&q=DbSkip+x"));
    EXPECT_TRUE(WebSearchAddress(WebService::Translate, QStringLiteral("https://t"), QStringLiteral("  ")).isEmpty())
        << "translation needs a text";
    // 300 characters: only the first 250 go.
    const QString long300 = QString(300, u'x');
    EXPECT_TRUE(WebSearchAddress(WebService::Translate, QStringLiteral("https://t"), long300)
                    .endsWith(QStringLiteral("trtext=") + QString(250, u'x')));
    // A cut never splits a character.
    const QString emoji = QString(249, u'x') + QString::fromUtf8("😀") + QStringLiteral("yy");
    EXPECT_TRUE(WebSearchAddress(WebService::Translate, QStringLiteral("https://t"), emoji)
                    .endsWith(QStringLiteral("trtext=") + QString(249, u'x')));
    settings.WriteString(QStringLiteral("WebSearch"), QStringLiteral("Google"), QStringLiteral("https://busca.example/"));
    EXPECT_EQ(WebServiceHost(WebService::Google, settings), QStringLiteral("https://busca.example"));
}

TEST(ToolCommands, VersionFileAndNewerVersions)
{
    const TVersionInfo info = ParseVersionInfo(
        QStringLiteral("NEWVERSION = 0.71<br>NEWRELEASE=Maio/2027\r\nLINK=https://x/y\n[ReleaseNotes]\nCorreções."));
    EXPECT_EQ(info.version, QStringLiteral("0.71"));
    EXPECT_EQ(info.release, QStringLiteral("Maio/2027"));
    EXPECT_EQ(info.link, QStringLiteral("https://x/y"));
    EXPECT_EQ(info.notes, QStringLiteral("Correções."));
    const std::pair<const char *, std::optional<bool>> cases[] = {
        {"0.70", false}, {"0.69", false}, {"0.71", true}, {"0.700", true}, {"1.0", true},
        {"0.70.1", true}, {"garbage", std::nullopt}, {"", std::nullopt}, {"0.7a", std::nullopt}};
    for (const auto &[found, newer] : cases)
        EXPECT_EQ(IsNewerVersion(QString::fromLatin1(found)), newer) << found;
}

// The user's tools: a template is split into arguments before its macros
// are replaced (a name with blanks, quotes or shell characters stays one
// argument), and the tools come back from the settings as written.
TEST(ExternalTools, ArgumentsAreSplitBeforeTheMacrosAreReplaced)
{
    TToolContext context;
    context.file = QStringLiteral("/home/ana/my src/a \"b\" $(x);rm.prg");
    context.line = 12;
    context.column = 3;
    context.word = QStringLiteral("Main");
    context.projectRoot = QStringLiteral("/home/ana/my src");
    const struct
    {
        const char *arguments;
        QStringList expected;
    } cases[] = {
        {"$(FILE) +$(LINE)", {context.file, QStringLiteral("+12")}},
        {"--at=$(line):$(Column) \"$(WORD)\"", {QStringLiteral("--at=12:3"), QStringLiteral("Main")}},
        {"$(FILENAME) $(FILEBASE) $(FILEDIR)",
         {QStringLiteral("a \"b\" $(x);rm.prg"), QStringLiteral("a \"b\" $(x);rm"), QStringLiteral("/home/ana/my src")}},
        {"$(SELECTION) \"$(SELECTION)\" x", {QString(), QStringLiteral("x")}},
        {"\"two words\" \"say \"\"hi\"\"\" $(UNKNOWN) $(", {QStringLiteral("two words"), QStringLiteral("say \"hi\""),
                                                              QStringLiteral("$(UNKNOWN)"), QStringLiteral("$(")}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(ToolArguments(QString::fromLatin1(c.arguments), context), c.expected);
    }

    PrivateProfile settings;
    const std::vector<TExternalTool> tools{
        {QStringLiteral("&Formatar"), QStringLiteral("hbformat"), QStringLiteral("$(FILE)"), QString(), TToolOutput::Page, true},
        {QStringLiteral("Shell"), QStringLiteral("/bin/bash"), QString(), QStringLiteral("$(PROJECTDIR)"),
         TToolOutput::Terminal, false},
        {QStringLiteral("Navegador"), QStringLiteral("xdg-open"), QStringLiteral("\"$(FILE)\""), QString(),
         TToolOutput::Detached, true},
    };
    WriteExternalTools(settings, tools);
    PrivateProfile reread;
    reread.LoadFromText(settings.ToText());
    EXPECT_EQ(ReadExternalTools(reread), tools);
    // A tool without a name or a program is no tool.
    reread.WriteString(QStringLiteral("ExternalTools"), QStringLiteral("Tool1.Program"), QString());
    EXPECT_EQ(ReadExternalTools(reread).size(), 2u);
}

// Hostile file names through real tools: a shell given the name in its
// commands (bare, in double quotes, in single quotes) prints it whole and
// runs nothing of it; a program given the name as an argument of its own
// does not read a leading "-" as options. Nothing but the tool's own
// command runs: the folder ends holding only what the tool made.
TEST(ExternalTools, HostileFileNamesRunNothingAndArriveWhole)
{
    const QStringList names{QStringLiteral("a;touch x.prg"),  QStringLiteral("a$(touch x).prg"),
                            QStringLiteral("a\ntouch x.prg"), QStringLiteral("a`touch x`.prg"),
                            QStringLiteral("-rf.prg"),        QStringLiteral("it's \"x\" \\n.prg"),
                            QStringLiteral("a'$(touch x)'.prg")};
    QStringList shells;
    for (const char *shell : {"sh", "bash", "dash", "zsh"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(shell)); !found.isEmpty())
            shells << found;
    ASSERT_FALSE(shells.isEmpty());
    auto run = [](const QString &program, const QStringList &arguments, const QString &folder) {
        QProcess p;
        p.setWorkingDirectory(folder);
        p.start(program, arguments);
        EXPECT_TRUE(p.waitForFinished(10000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        TToolContext context;
        context.file = dir.filePath(name);
        const QDir folder(dir.path());
        for (const QString &shell : shells) {
            SCOPED_TRACE(shell.toStdString());
            const QString printed =
                run(shell, ToolArguments(QStringLiteral("-c \"printf '[%s]' $(FILENAME) \"\"$(FILENAME)\"\" '$(FILE)'\""), context, shell),
                    dir.path());
            // A bare word that would be an option is given as ./-name.
            const QString bare = name.startsWith(u'-') ? QStringLiteral("./") + name : name;
            EXPECT_EQ(printed, u'[' + bare + QStringLiteral("][") + name + QStringLiteral("][") + context.file + u']');
            EXPECT_TRUE(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).isEmpty());
            // The name as a word of its own in the commands.
            run(shell, ToolArguments(QStringLiteral("-e -c \"touch $(FILENAME)\""), context, shell), dir.path());
            EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden), QStringList{name});
            ASSERT_TRUE(QFile::remove(context.file));
        }
        const QString touch = QStandardPaths::findExecutable(QStringLiteral("touch"));
        run(touch, ToolArguments(QStringLiteral("$(FILENAME)"), context, touch), dir.path());
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden), QStringList{name});
    }
    // Options before the commands, "--", and a shell's "-o" with its value.
    TToolContext context;
    context.file = QStringLiteral("/p/a b.prg");
    const struct
    {
        const char *program, *arguments;
        QStringList expected;
    } cases[] = {
        {"/bin/bash", "--norc -o pipefail -c \"wc $(FILE)\" $(FILE)", {"--norc", "-o", "pipefail", "-c", "wc '/p/a b.prg'", "/p/a b.prg"}},
        {"sh", "-ec -- \"wc $(FILE)\"", {"-ec", "--", "wc '/p/a b.prg'"}},
        {"sh", "script.sh $(FILE)", {"script.sh", "/p/a b.prg"}},          // no -c: no commands to quote
        {"/usr/bin/wc", "-c \"wc $(FILE)\"", {"-c", "wc /p/a b.prg"}},     // no shell
        {"sh", "-c \"echo '$(FILE)' \"\"$(FILE)\"\" \\$(FILE) $(UNKNOWN)\"", {"-c", "echo '/p/a b.prg' \"/p/a b.prg\" \\$(FILE) $(UNKNOWN)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(ToolArguments(QString::fromLatin1(c.arguments), context, QString::fromLatin1(c.program)), c.expected);
    }
}
