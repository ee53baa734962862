#include "support/clirun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using Result = test::CliResult;

namespace {

QString copyFixture(const QTemporaryDir &dir, const char *name, const char *as)
{
    const QString target = dir.filePath(QString::fromUtf8(as));
    QFile::copy(QStringLiteral(VORN_FIXTURES_DIR "/project/") + QString::fromUtf8(name), target);
    return target;
}

} // namespace

TEST(CliProject, ShowPrintsSettingsSetsAndFiles)
{
    QTemporaryDir dir;
    const QString file = copyFixture(dir, "handwritten.Vorn", "demo.Vorn");
    const Result r = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString d = dir.path();
    EXPECT_EQ(r.out, QStringLiteral("compiler=Harbour + GCC\noutputname=demo\ntargettype=EXE\noutputpath=\n"
                                    "root=%1\nrunpath=\nrunparams=say \"hi\"\npathch=\npathlib=\npathobj=\n"
                                    "pathtooutput=\ndefines=NAME=\"x\"\ndocumentroot=\nmakeincfile=\n"
                                    "taskprepare=\ntaskfinalize=\n"
                                    "compilerparam Harbour.xCompiler\n  presetsname=3\n  warnings=2\n"
                                    "unit %1/prg/main.prg\n  main=sim\n  compile=Sim\n  group=Core\n"
                                    "unit %1/lib/helper.c\n  compile=Não\n"
                                    "unit /abs/elsewhere.c\n  compile=Sim\n")
                         .arg(d));
}

TEST(CliProject, ResaveAndConvert)
{
    QTemporaryDir dir;
    const QString golden = copyFixture(dir, "golden.Vorn", "hello.Vorn");
    const QString resaved = dir.filePath(QStringLiteral("copy.Vorn"));
    ASSERT_EQ(test::RunCli({QStringLiteral("project"), QStringLiteral("resave"), golden, resaved}).code, 0);
    QFile a(golden), b(resaved);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    const QString old = copyFixture(dir, "old-format.prj", "demo.prj");
    const QString converted = dir.filePath(QStringLiteral("demo.Vorn"));
    ASSERT_EQ(test::RunCli({QStringLiteral("project"), QStringLiteral("convert"), old, converted}).code, 0);
    const Result shown = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), converted});
    EXPECT_EQ(shown.code, 0);
    EXPECT_TRUE(shown.out.contains(QStringLiteral("unit %1/main.prg\n  main=true\n").arg(dir.path())));
}

TEST(CliProject, ErrorsAndUsage)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.Vorn"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<project>\r\n</project>\r\n<unit compile=\"Sim\">\r\n");
    f.close();
    struct Case { QStringList args; int code; };
    const Case cases[] = {
        {{}, 2},
        {{QStringLiteral("project")}, 2},
        {{QStringLiteral("project"), QStringLiteral("show")}, 2},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("--bogus"), QStringLiteral("project")}, 2},
        {{QStringLiteral("project"), QStringLiteral("show"), dir.filePath(QStringLiteral("missing.Vorn"))}, 1},
        {{QStringLiteral("project"), QStringLiteral("show"), bad}, 1},
        {{QStringLiteral("project"), QStringLiteral("convert"), bad, dir.filePath(QStringLiteral("n.Vorn"))}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(test::RunCli(c.args).code, c.code) << c.args.join(u' ').toStdString();
}
