// `vorn complete`: the rows, the hint and the declaration the editor gives
// for a caret in a file of the example project.
#include "support/clirun.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(CliComplete, RowsHintAndDeclaration)
{
    QTemporaryDir dir;
    // ProgramHome gives the CLI runs their own program folders.
    const test::ProgramHome home;
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString a = dir.path() + "/src/a.prg";
    test::WriteFile(a, "FUNCTION StrFoo( cA, nB )\n   RETURN cA\n\nFUNCTION Main()\n   x := str\n"
                       "   StrFoo( \")\", Len( y ), \n   ? Greeting( 1 )\n");
    QByteArray project = test::ReadFile(dir.path() + "/hello.Vorn");
    // Registers a.prg as a unit of the project, so its functions get indexed.
    project.replace("</project>", "   <unit filename=\"src/a.prg\" compile=\"Sim\">\r\n</project>");
    test::WriteFile(dir.path() + "/hello.Vorn", project);
    // The project's tags are made first; the completions below include StrFoo from a.prg.
    ASSERT_EQ(test::RunCli({QStringLiteral("tags"), QStringLiteral("--project"), dir.path() + "/hello.Vorn"}, home.folders).code, 0);
    const QString vorn = dir.path() + "/hello.Vorn";
    auto run = [&](const QStringList &args) {
        return test::RunCli(QStringList{QStringLiteral("complete"), QStringLiteral("--project"), vorn, a} + args,
                            home.folders);
    };

    const test::CliResult rows = run({QStringLiteral("5"), QStringLiteral("12")});
    EXPECT_EQ(rows.code, 0) << rows.err.toStdString();
    QStringList names;
    for (const QString &row : rows.out.split(u'\n', Qt::SkipEmptyParts))
        names << row.section(u'\t', 0, 0);
    EXPECT_EQ(names, (QStringList{"Str", "StrFoo", "StrTran", "StrZero"}));
    EXPECT_TRUE(rows.out.contains(QStringLiteral("StrFoo\tfunction StrFoo(<cA>, <nB>) <- a.prg(1)\n")));

    const test::CliResult hint = run({QStringLiteral("6"), QStringLiteral("29"), QStringLiteral("--hint")});
    EXPECT_EQ(hint.code, 0);
    EXPECT_EQ(hint.out, QStringLiteral("StrFoo\t2\t1\t<cA>,<nB>\n")) << "a string's \")\" and Len's call pass over";
    EXPECT_EQ(run({QStringLiteral("5"), QStringLiteral("9"), QStringLiteral("--hint")}).code, 1);

    const test::CliResult declaration = run({QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("--declaration")});
    EXPECT_EQ(declaration.code, 0);
    EXPECT_EQ(declaration.out, dir.path() + "/src/greeting.prg:5\n");
    EXPECT_EQ(run({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("--declaration")}).code, 1);
    EXPECT_EQ(run({QStringLiteral("0"), QStringLiteral("1")}).code, 2);
    // No project, no line and no column: exit code 2.
    EXPECT_EQ(test::RunCli({QStringLiteral("complete"), a}).code, 2);
}
