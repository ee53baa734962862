// `vorn tags`: source files, a symbol file, an API list and a project's rebuild.
#include "support/clirun.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

// Each run's exit code means 0 for success, 1 for an unreadable file or symbol file, and 2 for a
// usage error. Each symbol prints as one line of name, type, scope, arguments and line, separated
// by tabs.
TEST(CliTags, FilesSymbolFilesApiListsAndUsage)
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("a.prg"));
    test::WriteFile(src, "FUNCTION Open( cName )\nSTATIC PROC Close\n");
    const test::CliResult files = test::RunCli({QStringLiteral("tags"), src, dir.filePath(QStringLiteral("notes.txt"))});
    EXPECT_EQ(files.code, 1) << "a file that cannot be read";
    EXPECT_EQ(files.out, QStringLiteral("Close\tptProcedure\tSTATIC\t\t2\nOpen\tptFunction\tPUBLIC\t<cName>\t1\n"));

    const QString tags = dir.filePath(QStringLiteral("p.xTag"));
    // The file uses CRLF line ends and args="x " with a trailing space. The output trims the
    // arguments to x and reports line="4" as 5.
    test::WriteFile(tags, "<taglist>\r\n   <tag filename=\"/p/a.prg\" name=\"Go\" args=\"x \" scope=\"PUBLIC\" "
                          "type=\"ptProcedure\" line=\"4\">\r\n</taglist>\r\n");
    const test::CliResult read = test::RunCli({QStringLiteral("tags"), QStringLiteral("--read"), tags});
    EXPECT_EQ(read.code, 0) << read.err.toStdString();
    EXPECT_EQ(read.out, QStringLiteral("Go\tptProcedure\tPUBLIC\tx\t5\n"));

    // An API list line gives a PUBLIC function with its arguments in no angle brackets, at its
    // line in the list. The part after -> does not show.
    const QString api = dir.filePath(QStringLiteral("HB_prg.txt"));
    test::WriteFile(api, "AllTrim(cString) -> cTrimmed\n");
    EXPECT_EQ(test::RunCli({QStringLiteral("tags"), QStringLiteral("--api"), api}).out,
              QStringLiteral("AllTrim\tptFunction\tPUBLIC\tcString\t1\n"));

    // These are usage errors: no arguments, an unknown option, --read without a file, and an extra
    // unknown option after --project's file.
    for (const QStringList &args : {QStringList{QStringLiteral("tags")}, QStringList{QStringLiteral("tags"), QStringLiteral("--x")},
                                    QStringList{QStringLiteral("tags"), QStringLiteral("--read")},
                                    QStringList{QStringLiteral("tags"), QStringLiteral("--project"), tags, QStringLiteral("--y")}})
        EXPECT_EQ(test::RunCli(args).code, 2) << args.join(u' ').toStdString();
    // A symbol file that does not exist is a failed read with code 1, not a usage error with code
    // 2.
    EXPECT_EQ(test::RunCli({QStringLiteral("tags"), QStringLiteral("--read"), dir.filePath(QStringLiteral("none.xTag"))}).code, 1);

    // A symbol file cut short, or no symbol file at all: an error, never
    // "no symbols" and success.
    const QByteArray whole = test::ReadFile(tags);
    // Each case overwrites p.xTag. The first keeps the whole tag but drops </taglist>. The second
    // stops at byte 60, inside the tag's attributes, since "<taglist>\r\n" takes 11 of them. The
    // binary case gives its length, 14, so the embedded zero bytes stay.
    const struct
    {
        const char *title;
        QByteArray bytes;
        const char *said;
    } broken[] = {
        {"cut before the end", whole.left(whole.indexOf("</taglist>")), "incompleto"},
        {"cut inside a tag", whole.left(60), "Não foi possível ler"},
        {"binary", QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe", 14), "Não foi possível ler"},
    };
    for (const auto &b : broken) {
        test::WriteFile(tags, b.bytes);
        const test::CliResult r = test::RunCli({QStringLiteral("tags"), QStringLiteral("--read"), tags});
        EXPECT_EQ(r.code, 1) << b.title;
        // The messages are in Portuguese with accented letters, so the expected text is decoded as
        // UTF-8 before the search.
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(b.said))) << b.title << ": " << r.err.toStdString();
    }
}

TEST(CliTags, ProjectRebuildWritesTheSymbolFileAndUsesItsCache)
{
    QTemporaryDir dir;
    // The ProgramHome's folders go to every run, so the cache the first rebuild leaves is the one
    // the later runs find.
    const test::ProgramHome home;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    const test::CliResult first = test::RunCli({QStringLiteral("tags"), QStringLiteral("--project"), project}, home.folders);
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    // The example has two modules, and the report of a rebuild starts with these two lines.
    EXPECT_TRUE(first.out.startsWith(QStringLiteral("Estatísticas do sistema atualizadas!\nArquivos: 2 módulo(s)\n")))
        << first.out.toStdString();
    const QByteArray written = test::ReadFile(dir.filePath(QStringLiteral("hello.xTag")));
    // In the written file, Main's arguments keep their angle brackets and end in a space.
    EXPECT_TRUE(written.contains("name=\"Main\" args=\"<cName> \" scope=\"PUBLIC\" type=\"ptProcedure\""));
    EXPECT_TRUE(written.contains("name=\"Greeting\""));
    // Again from the cache, and again parsing everything: the same symbols.
    for (const QStringList &args : {QStringList{QStringLiteral("tags"), QStringLiteral("--project"), project},
                                    QStringList{QStringLiteral("tags"), QStringLiteral("--project"), project,
                                                QStringLiteral("--full")}}) {
        // ASSERT ends the test if a run fails, so the comparison below never reads a file that run
        // did not write. The first pass reads from the cache; the second, with --full, parses
        // every source again.
        ASSERT_EQ(test::RunCli(args, home.folders).code, 0);
        // Only the bytes from offset 400 on are compared. The symbols there must match the first
        // rebuild's byte for byte.
        EXPECT_EQ(test::ReadFile(dir.filePath(QStringLiteral("hello.xTag"))).mid(400), written.mid(400));
    }
    const QString missing = dir.filePath(QStringLiteral("no.Vorn"));
    // A project that does not exist fails with code 1.
    EXPECT_EQ(test::RunCli({QStringLiteral("tags"), QStringLiteral("--project"), missing}, home.folders).code, 1);
}
