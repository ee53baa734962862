// vorn template: the library as the command line lists, expands and rewrites it.
#include "support/clirun.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// A line holding just "!" starts a template, "!text=" names it, and each "!\%Name=EditText,..."
// declares a parameter whose last field is its default. Swallowed has no "!" line before its name,
// so it is no template and its lines stay with Sum. Empty has no code at all.
const char kLibrary[] =
    "!\r\n!text=Sum\r\n!\\%A=EditText,A,,,,,1\r\n!\\%AB=EditText,AB,,,,,2\r\nx := \\%A + \\%AB\r\n"
    "!text=Swallowed\r\nnever\r\n"
    "!\r\n!text=Time\r\n!\\%T=EditText,T,,,,,tee\r\n\\%T at \\%t\r\n"
    "!\r\n!text=Caret\r\nSay( \"x\" )\\<\r\n"
    "!\r\n!text=Empty\r\n"
    "!\r\n!text=Typed\r\n!\\%V=EditText,V,,,,,d\r\n[\\%V] \\%F \\%J\r\n";

} // namespace

// The caret is reported as row:column. In every case the column is the length of the expanded text
// plus one, as in "x := 1 + 2", which has 10 characters and gives 0:11.
TEST(CliTemplate, ExpandAndList)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("lib.txt")), kLibrary);
    struct Case
    {
        QStringList args;
        int code;
        QString out;
        QString err;
    };
    const QString lib = dir.path();
    // Sum's result, 1 + 2, shows that \%AB is read as AB, not as A followed by B. Names match in
    // any case: "sum" finds Sum, and "ab=" sets AB. In Time, \%t also becomes tee. In Typed, the
    // given value \<\%D is inserted as it stands, neither expanded nor moving the caret: 18
    // characters, so 0:19. \%F gives the --file name and \%J the project name without folder or
    // .Vorn.
    const Case cases[] = {
        {{QStringLiteral("Sum")}, 0, QStringLiteral("x := 1 + 2\n"), QStringLiteral("caret 0:11\n")},
        {{QStringLiteral("sum"), QStringLiteral("--param"), QStringLiteral("ab=\\%A")}, 0, QStringLiteral("x := 1 + \\%A\n"),
         QStringLiteral("caret 0:13\n")},
        {{QStringLiteral("Time"), QStringLiteral("--at"), QStringLiteral("2026-12-13T10:11:12")}, 0,
         QStringLiteral("tee at tee\n"), QStringLiteral("caret 0:11\n")},
        {{QStringLiteral("Caret")}, 0, QStringLiteral("Say( \"x\" )\n"), QStringLiteral("caret 0:11\n")},
        {{QStringLiteral("Typed"), QStringLiteral("--param"), QStringLiteral("V=\\<\\%D"), QStringLiteral("--file"),
          QStringLiteral("/w/a.prg"), QStringLiteral("--project"), QStringLiteral("/w/Loja.Vorn")},
         0, QStringLiteral("[\\<\\%D] a.prg Loja\n"), QStringLiteral("caret 0:19\n")},
        {{QStringLiteral("Swallowed")}, 1, QString(), QStringLiteral("Template não encontrado: Swallowed\n")},
        {{QStringLiteral("Empty")}, 1, QString(), QStringLiteral("O template Empty não tem código.\n")},
        {{QStringLiteral("Sum"), QStringLiteral("--param"), QStringLiteral("Z=1")}, 2, QString(),
         QStringLiteral("O template Sum não tem o parâmetro Z\n")},
    };
    for (const Case &c : cases) {
        const test::CliResult r =
            test::RunCli(QStringList{QStringLiteral("template"), QStringLiteral("expand")} + c.args +
                         QStringList{QStringLiteral("--library"), lib});
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.out, c.out) << c.args.join(u' ').toStdString();
        EXPECT_EQ(r.err, c.err) << c.args.join(u' ').toStdString();
    }
    const test::CliResult list =
        test::RunCli({QStringLiteral("template"), QStringLiteral("list"), QStringLiteral("--library"), lib});
    ASSERT_EQ(list.code, 0);
    const QStringList lines = list.out.split(u'\n', Qt::SkipEmptyParts);
    // Five templates are listed: Sum, Time, Caret, Empty and Typed. A line ends with the name, the
    // library file and the parameter names joined by commas, which is empty for Empty.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tSum\tlib.txt\tA,AB"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("\tEmpty\tlib.txt\t")));
}

TEST(CliTemplate, ResaveWritesWhatReadsBack)
{
    QTemporaryDir dir;
    const QString in = test::WriteFile(dir.filePath(QStringLiteral("in.txt")), kLibrary);
    const QString once = dir.filePath(QStringLiteral("once.txt")), twice = dir.filePath(QStringLiteral("twice.txt"));
    EXPECT_EQ(test::RunCli({QStringLiteral("template"), QStringLiteral("resave"), in, once}).code, 0);
    EXPECT_EQ(test::RunCli({QStringLiteral("template"), QStringLiteral("resave"), once, twice}).code, 0);
    // A second resave of the first's output gives the same bytes, so what resave writes reads back
    // to the same library.
    EXPECT_EQ(test::ReadFile(once), test::ReadFile(twice));
    // Parameter lines and code lines are written back with two trailing spaces.
    EXPECT_TRUE(test::ReadFile(once).startsWith("!\r\n!text=Sum\r\n!\\%A=EditText,A,,,,,1  \r\n"));
    // The line a template swallowed is no template of its own, but it is
    // written back after the one that took it, with what followed it.
    EXPECT_TRUE(test::ReadFile(once).contains("x := \\%A + \\%AB  \r\n!text=Swallowed\r\nnever\r\n!\r\n!text=Time"))
        << test::ReadFile(once).toStdString();
    const test::CliResult list = test::RunCli(
        {QStringLiteral("template"), QStringLiteral("list"), QStringLiteral("--library"), dir.path()});
    // The folder now holds in.txt, once.txt and twice.txt, and none of them lists Swallowed.
    EXPECT_FALSE(list.out.contains(QStringLiteral("\tSwallowed\t"))) << list.out.toStdString();
    EXPECT_EQ(test::RunCli({QStringLiteral("template"), QStringLiteral("resave"), dir.filePath(QStringLiteral("none")), once})
                  .code,
              1);
    // Resave without an output file is a usage error, code 2, while a missing input gives code 1.
    EXPECT_EQ(test::RunCli({QStringLiteral("template"), QStringLiteral("resave"), in}).code, 2);
}
