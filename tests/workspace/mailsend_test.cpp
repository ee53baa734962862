/*
 * Tests the functions that hand a file to xdg-email in three forms, as an attachment, as the
 * message text or as an HTML export, and report any failure as text. Each test puts a shell script
 * named xdg-email first on PATH that writes every argument, ended by a NUL, into a record file;
 * the test then reads them back and checks the subject, body and attachment options. An empty
 * returned string means success and any other string is the error. The script object must stay
 * alive while the mail call runs, and it restores PATH when destroyed.
 */
#include "support/files.h"
#include "textutils/synanysyn.h"
#include "workspace/exporter.h"
#include "workspace/mailsend.h"
#include "core/preferences.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A stand-in xdg-email first on PATH: it records its arguments (each ended
// by a NUL, so line ends in a body stay) and ends as told.
struct StandIn
{
    // Holds the script and the record file; path and record are set up after it in declaration
    // order, and path takes PATH before the constructor changes it.
    QTemporaryDir dir;
    QByteArray path = qgetenv("PATH");
    QString record = dir.filePath(QStringLiteral("arguments"));

    explicit StandIn(const QByteArray &ending = "exit 0")
    {
        // The script prints each argument followed by a NUL into the record file, overwriting it
        // on each run, then runs `ending`, which sets its exit status and any extra output. The
        // record path sits inside single quotes in the script.
        test::WriteExecutable(dir.filePath(QStringLiteral("bin/xdg-email")),
                              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + record.toUtf8() +
                                  "'\n" + ending + '\n');
        // The script's folder goes in front of the saved PATH, so the mail functions find it
        // before any installed xdg-email; the destructor writes the saved value back.
        qputenv("PATH", dir.filePath(QStringLiteral("bin")).toUtf8() + ':' + path);
    }
    ~StandIn() { qputenv("PATH", path); }

    // Reads the record file and splits it on NUL: the arguments "a" and "b" are stored as
    // "a\0b\0", which splits into "a", "b" and an empty tail that removeLast drops.
    QStringList Arguments() const
    {
        QStringList arguments;
        for (const QByteArray &a : test::ReadFile(record).split('\0'))
            arguments << QString::fromUtf8(a);
        arguments.removeLast(); // after the last NUL
        return arguments;
    }
};

// The value after `option`, empty when it is not there.
QString valueOf(const QStringList &arguments, const char *option)
{
    const qsizetype i = arguments.indexOf(QLatin1String(option));
    return i >= 0 && i + 1 < arguments.size() ? arguments[i + 1] : QString();
}

} // namespace

TEST(MailSend, AttachmentForm)
{
    StandIn xdg;
    // A name no shell may read as code: it arrives as one argument.
    const QString file = test::WriteFile(xdg.dir.filePath(QStringLiteral("a b;$(touch hacked)'.prg")), "x");
    ASSERT_EQ(MailFileAsAttachment(file), QString());
    const QString body =
        QStringLiteral("A mensagem está pronta para ser enviada com estes anexos de arquivo:\n") + file +
        QStringLiteral("\n\nObservação: para se proteger de vírus de computador, os programas de email podem impedir "
                       "o envio ou recebimento de alguns tipos de anexo de arquivo. Verifique as configurações de "
                       "email para determinar como os anexos são manipulados.\nVorn Studio v0.70");
    // The exact argument list, in this order: the subject, the body naming the file, then the file
    // itself as the attachment.
    EXPECT_EQ(xdg.Arguments(), (QStringList{"--subject", QStringLiteral("Enviando arquivo: ") + file, "--body", body,
                                            "--attach", file}));
    // No file named "hacked" appeared, so the name was passed as data and not run by a shell.
    EXPECT_FALSE(QFileInfo::exists(xdg.dir.filePath(QStringLiteral("hacked"))));
    // A missing file is refused with a message containing "não existe".
    EXPECT_TRUE(MailFileAsAttachment(xdg.dir.filePath(QStringLiteral("missing.prg"))).contains(QStringLiteral("não existe")));
}

// The text as the message up to 100 KiB of UTF-8 bytes; over that, as a
// .txt attached and no message text.
TEST(MailSend, TextFormAndTheLongText)
{
    // Limit cases around kMailBodyLimit, counted in UTF-8 bytes: QChar(0xE7) takes two bytes, so
    // kMailBodyLimit/2 of them sits exactly at the limit, and one more goes two bytes over while
    // the character count is still under it.
    const struct
    {
        const char *name;
        QString text;
        bool attached;
    } cases[] = {
        {"short, line ends kept", QStringLiteral("FUNCTION Main()\r\n  ? \"ação\"\n"), false},
        {"100 KiB exactly", QString(kMailBodyLimit, u'x'), false},
        {"one byte more", QString(kMailBodyLimit + 1, u'x'), true},
        {"100 KiB of two-byte characters", QString(kMailBodyLimit / 2, QChar(0xE7)), false},
        {"bytes over, characters under", QString(kMailBodyLimit / 2 + 1, QChar(0xE7)), true},
    };
    for (const auto &c : cases) {
        // A fresh script for each case, so each case reads only its own arguments.
        StandIn xdg;
        const QString file = QStringLiteral("/src/main.prg");
        ASSERT_EQ(MailFileAsText(file, c.text), QString()) << c.name;
        const QStringList arguments = xdg.Arguments();
        EXPECT_EQ(valueOf(arguments, "--subject"), QStringLiteral("Enviando conteúdo do arquivo: /src/main.prg")) << c.name;
        if (!c.attached) {
            // In text form the four arguments are --subject, its value, --body and the text.
            EXPECT_EQ(arguments.size(), 4) << c.name;
            EXPECT_EQ(valueOf(arguments, "--body"), c.text) << c.name;
            continue;
        }
        // Over the limit there are still four arguments, --subject and --attach with their values,
        // and no --body.
        EXPECT_EQ(arguments.size(), 4) << c.name;
        EXPECT_FALSE(arguments.contains(QStringLiteral("--body"))) << c.name;
        const QString attached = valueOf(arguments, "--attach");
        EXPECT_TRUE(attached.endsWith(QStringLiteral(".txt"))) << attached.toStdString();
        // The attached .txt holds the text's UTF-8 bytes unchanged.
        EXPECT_EQ(test::ReadFile(attached), c.text.toUtf8()) << c.name;
    }
}

TEST(MailSend, HtmlFormAttachesTheExportInARunFolder)
{
    StandIn xdg;
    TVornPreferences prefs;
    // A changed comment colour and a keyword list make the export depend on these inputs, and the
    // attachment must equal ExportAsHtml of the same ones.
    prefs.Colors[ciComment].ForeColor = TVornColor::Rgb(0x123456);
    const QString file = QStringLiteral("/src/main.prg");
    const QString text = QStringLiteral("// <nota>\nRETURN");
    TSynAnySyn words;
    words.SetKeyWords({"RETURN"});
    ASSERT_EQ(MailFileAsHtml(file, text, prefs, words), QString());
    const QStringList arguments = xdg.Arguments();
    ASSERT_EQ(arguments.size(), 4);
    EXPECT_EQ(valueOf(arguments, "--subject"), QStringLiteral("Enviando conteúdo do arquivo: /src/main.prg"));
    const QString attached = valueOf(arguments, "--attach");
    EXPECT_TRUE(attached.endsWith(QStringLiteral(".html"))) << attached.toStdString();
    EXPECT_EQ(test::ReadFile(attached), ExportAsHtml(text, QStringLiteral("main.prg"), prefs, file, words));

    // A second one: another name in the same folder of this run.
    ASSERT_EQ(MailFileAsHtml(file, text, prefs, words), QString());
    const QString second = valueOf(xdg.Arguments(), "--attach");
    EXPECT_NE(second, attached);
    EXPECT_EQ(QFileInfo(second).path(), QFileInfo(attached).path());
    EXPECT_TRUE(QFileInfo::exists(attached));
}

TEST(MailSend, FailuresAreReported)
{
    {
        // The script writes to standard error and exits with 3; the returned error must carry both
        // the code and that text.
        StandIn xdg("echo 'xdg-email: no method available for opening mailto:' >&2\nexit 3");
        const QString error = MailFileAsText(QStringLiteral("a.prg"), QStringLiteral("x"));
        EXPECT_TRUE(error.contains(QStringLiteral("código 3"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("no method available for opening mailto:"))) << error.toStdString();
    }
    {
        // No xdg-email on PATH: said so, for each form.
        QTemporaryDir empty;
        const QByteArray path = qgetenv("PATH");
        // PATH names only the empty folder, which later holds a.prg but no xdg-email, so none can
        // be found in any of the three forms.
        qputenv("PATH", empty.path().toUtf8());
        const QString file = test::WriteFile(empty.filePath(QStringLiteral("a.prg")), "x");
        for (const QString &error : {MailFileAsAttachment(file), MailFileAsText(file, QStringLiteral("x")),
                                     MailFileAsHtml(file, QStringLiteral("x"), TVornPreferences(), TSynAnySyn())})
            EXPECT_TRUE(error.contains(QStringLiteral("xdg-email não foi encontrado"))) << error.toStdString();
        // Puts PATH back by hand, since this block has no script object to do it.
        qputenv("PATH", path);
    }
}

// A mail program that keeps xdg-email waiting: the message is open, no error.
TEST(MailSend, AProgramStillRunningAfterTheWaitIsNoFailure)
{
    // The script sleeps 5 seconds before exiting with 4; RunMailCommand, given 300 as its wait,
    // must return no error while the program is still running.
    StandIn xdg("sleep 5\nexit 4");
    TMailCommand command = MailCommand(TextMessage(QStringLiteral("a.prg"), QStringLiteral("x")));
    EXPECT_EQ(RunMailCommand(command, 300), QString());
}
