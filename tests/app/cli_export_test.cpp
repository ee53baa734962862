// `vorn export html|rtf FILE [-o OUT] [--settings FILE]`, in-process.
#include "support/clirun.h"
#include "support/files.h"
#include "textutils/keywords.h"
#include "workspace/exporter.h"
#include "core/preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

// The command's file is compared with ExportDocument called in-process on the expected text, so
// both must agree byte for byte. With "main.v2.prg", only the last extension is replaced, giving
// "main.v2.html".
TEST(CliExport, WritesBesideTheFileOrToOut)
{
    QTemporaryDir dir;
    // Not UTF-8: read as Windows-1252, as the editor reads it.
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("main.v2.prg")), "? \"a\xE7\xE3o\" // <x>\r\n");
    // This is the reference text. It keeps the CR LF, so the reference document is built from the
    // line breaks as they are in the file.
    const QString text = QStringLiteral("? \"ação\" // <x>\r\n");
    const struct
    {
        QStringList args;
        QString output;
        // Chooses which exporter builds the reference. It must match the format word in args, or
        // the comparison fails.
        TExportFormat format;
    } cases[] = {
        {{"export", "html", file}, dir.filePath(QStringLiteral("main.v2.html")), TExportFormat::Html},
        {{"export", "rtf", file}, dir.filePath(QStringLiteral("main.v2.rtf")), TExportFormat::Rtf},
        {{"export", "rtf", "-o", dir.filePath(QStringLiteral("x.doc")), file}, dir.filePath(QStringLiteral("x.doc")),
         TExportFormat::Rtf},
    };
    // The command colours with the program's keyword file.
    const test::ProgramHome home;
    TSynAnySyn words;
    // The keywords come from the same home folders that RunCli gets, so the reference colouring
    // uses the keyword list the command reads.
    LoadProgramKeywords(home.folders, words);
    for (const auto &c : cases) {
        const test::CliResult r = test::RunCli(c.args, home.folders);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The reference uses default TVornPreferences, because these runs pass no --settings.
        EXPECT_EQ(test::ReadFile(c.output),
                  ExportDocument(c.format, text, QStringLiteral("main.v2.prg"), TVornPreferences(), file, words))
            << c.output.toStdString();
    }
    // A name with no extension, or only a leading dot, gets one added.
    const QString hidden = test::WriteFile(dir.filePath(QStringLiteral(".hidden")), "x");
    // ".hidden" counts as having no extension, so the output is ".hidden.html" and the source
    // keeps its byte.
    EXPECT_EQ(test::RunCli({"export", "html", hidden}).code, 0);
    EXPECT_EQ(test::ReadFile(hidden), QByteArray("x"));
    EXPECT_FALSE(test::ReadFile(dir.filePath(QStringLiteral(".hidden.html"))).isEmpty());
}

// The INI colour names are translated: clRed becomes #FF0000 and FontStyle=B becomes
// font-weight:bold in the comment style.
TEST(CliExport, ColoursOfTheSettingsFile)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "// c\n");
    const QString settings = test::WriteFile(dir.filePath(QStringLiteral("vornstudio.ini")),
                                             "[Preferences.Comment]\r\nForeColor=clRed\r\nFontStyle=B\r\n"
                                             "[Preferences.WhiteSpace]\r\nBackColor=clNone\r\n");
    ASSERT_EQ(test::RunCli({"export", "html", file, "--settings", settings}).code, 0);
    const QByteArray html = test::ReadFile(dir.filePath(QStringLiteral("a.html")));
    EXPECT_TRUE(html.contains("{color:#FF0000;font-weight:bold}")) << html.toStdString();
    // A WhiteSpace BackColor of clNone gives the page body a #FFFFFF background. The leading "\n"
    // pins the rule to the start of a line.
    EXPECT_TRUE(html.contains("\nbody{background-color:#FFFFFF;")) << html.toStdString();
}

// Argument errors exit with 2 and print the usage. Read and write failures exit with 1 and a
// message naming the problem.
TEST(CliExport, UsageAndFailures)
{
    QTemporaryDir dir;
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "x");
    const QString page = test::WriteFile(dir.filePath(QStringLiteral("page.html")), "<p>mine</p>");
    // Nothing can be created below a regular file, so writing here has to fail.
    const QString blocked = dir.filePath(QStringLiteral("a.prg/out.html")); // below a file
    const struct
    {
        const char *name;
        QStringList args;
        int code;
        // The fragment is matched inside standard error after decoding from UTF-8, because it has
        // non-ASCII letters.
        const char *message; // in standard error
    } cases[] = {
        {"no format", {"export"}, 2, "usage:"},
        {"unknown format", {"export", "pdf", file}, 2, "usage:"},
        {"no file", {"export", "html"}, 2, "usage:"},
        {"two files", {"export", "html", file, file}, 2, "usage:"},
        {"-o without a name", {"export", "html", file, "-o"}, 2, "usage:"},
        {"unknown option", {"export", "html", file, "--bogus"}, 2, "usage:"},
        {"missing file", {"export", "html", dir.filePath(QStringLiteral("none.prg"))}, 1, "Não foi possível ler"},
        {"a folder", {"export", "rtf", dir.path()}, 1, "Não foi possível ler"},
        {"out cannot be written", {"export", "html", file, "-o", blocked}, 1, "Não foi possível gravar"},
        {"out is the file itself", {"export", "html", page}, 1, "próprio arquivo"},
        {"missing settings", {"export", "html", file, "--settings", dir.filePath(QStringLiteral("no.ini"))}, 1,
         "configurações"},
    };
    for (const auto &c : cases) {
        const test::CliResult r = test::RunCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << r.err.toStdString();
    }
    // Exporting page.html as html would target the file itself, so the command refuses and the
    // page stays unchanged.
    EXPECT_EQ(test::ReadFile(page), QByteArray("<p>mine</p>"));
    // None of the failing cases on a.prg may leave a partial a.html behind.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("a.html"))));
}
