/*
 * Drives the `vorn project` subcommands show, resave, convert, rename and options, plus `vorn
 * filters`, through test::RunCli, and checks exit codes, standard output and standard error.
 * Fixtures are copied into a temporary folder, so unit paths resolve against it and the expected
 * show text can put that folder in for %1. Throughout, 0 is success, 1 a failure on a file and 2 a
 * usage error. Round trips chain the commands: resave or convert writes a file that a later show
 * reads back.
 */
#include "support/clirun.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;
using Result = test::CliResult;

namespace {

// Copies the project fixture `name` into dir under the name `as` and returns the full target path.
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
    // Show prints every top-level setting as key=value in a fixed order, empty ones included.
    // After them come each compilerparam and each unit, with their attributes indented by two
    // spaces. Unit paths are made absolute against the project's folder, while /abs/elsewhere.c
    // stays as written.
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

// The compiler of a project is reported as not loaded only when a build
// would not find it: the command loads the definitions a build loads.
TEST(CliProject, ShowWarnsOnlyOfACompilerABuildWouldNotFind)
{
    QTemporaryDir dir;
    // The shipped hello-prg project is the base. The ASSERT on compiler="2" makes sure the replace
    // calls below really change it; otherwise the gcc and unknown cases would only repeat the
    // harbour one.
    QFile example(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg/hello.Vorn"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    const QByteArray harbourProject = example.readAll();
    ASSERT_TRUE(harbourProject.contains("compiler=\"2\""));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool warned;
    };
    // warned says whether standard error must hold the "não foi carregado" notice, for both show
    // and resave.
    const Case cases[] = {
        {"harbour", harbourProject, false},
        {"gcc", QByteArray(harbourProject).replace("compiler=\"2\"", "compiler=\"GCC\""), false},
        {"unknown", QByteArray(harbourProject).replace("compiler=\"2\"", "compiler=\"Nenhum\""), true},
    };
    for (const Case &c : cases) {
        const QString file = test::WriteFile(dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".Vorn")), c.bytes);
        for (const QString &command : {QStringLiteral("show"), QStringLiteral("resave")}) {
            // resave takes a source and a target. Its copy goes to file + ".copy", so the project
            // file itself is not rewritten.
            const QStringList args = command == QLatin1String("show")
                                         ? QStringList{QStringLiteral("project"), command, file}
                                         : QStringList{QStringLiteral("project"), command, file, file + ".copy"};
            const Result r = test::RunCli(args);
            EXPECT_EQ(r.code, 0) << c.name << " " << r.err.toStdString();
            EXPECT_EQ(r.err.contains(QStringLiteral("não foi carregado")), c.warned)
                << c.name << " " << command.toStdString() << ": " << r.err.toStdString();
        }
    }
}

TEST(CliProject, ResaveAndConvert)
{
    QTemporaryDir dir;
    const QString golden = copyFixture(dir, "golden.Vorn", "hello.Vorn");
    const QString resaved = dir.filePath(QStringLiteral("copy.Vorn"));
    // The resaved golden fixture must match byte for byte, so the writer's order, indentation and
    // line ends must equal the golden file's.
    ASSERT_EQ(test::RunCli({QStringLiteral("project"), QStringLiteral("resave"), golden, resaved}).code, 0);
    QFile a(golden), b(resaved);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // convert reads the older .prj format. Its result is checked only through show, which must
    // list main.prg with main=true.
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
    // The file closes </project> and then opens a unit after it. The cases below expect show and
    // convert to refuse it with code 1.
    f.write("<project>\r\n</project>\r\n<unit compile=\"Sim\">\r\n");
    f.close();
    struct Case { QStringList args; int code; };
    // Code 2 covers a missing or unknown command, an unknown option and a missing file argument.
    // Code 1 applies once the arguments parse but the file is missing or cannot be read as a
    // project.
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

// A file that is no readable project is one error on standard error that
// names the file and the line; never an empty project, never silence.
TEST(CliProject, UnreadableProjectFilesSayWhatAndWhere)
{
    QTemporaryDir dir;
    QFile golden(QStringLiteral(VORN_FIXTURES_DIR "/project/golden.Vorn"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray good = golden.readAll();
    // Builds UTF-16LE text by putting the byte order mark FF FE first and following each ASCII
    // byte with a zero byte.
    QByteArray utf16("\xff\xfe");
    for (const char ch : QByteArray("<project>\r\n<option compiler=\"GCC\">\r\n</project>\r\n")) {
        utf16 += ch;
        utf16 += '\0';
    }
    QByteArray random;
    // A fixed 300-byte sequence, the same on every run. Only "[Lin:" is required of its error,
    // with no particular line.
    for (int i = 0; i < 300; ++i)
        random += char((i * 7919 + 13) % 256);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *where;
    };
    // `where` is the text that must follow "file: " at the start of the single error line. The cut
    // cases end golden.Vorn at a known spot, so the reported line is where the text stops. The
    // explicit length in nul-in-value keeps the bytes after the NUL, which the C-string
    // constructor would drop.
    const Case cases[] = {
        {"empty", QByteArray(), "[Lin:1]"},
        {"bom-only", QByteArray("\xef\xbb\xbf"), "[Lin:1]"},
        {"utf16", utf16, "[Lin:1]"},
        {"all-lt", QByteArray(200, '<'), "[Lin:1]"},
        {"random", random, "[Lin:"},
        {"cut-in-value", good.left(good.indexOf("hello") + 2), "[Lin:10]"},
        {"cut-at-line", good.left(good.indexOf("   <unit")), "[Lin:31]"},
        {"nul-in-value", QByteArray("<project>\r\n<option compiler=\"G\0CC\">\r\n</project>\r\n", 47), "[Lin:2]"},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".Vorn"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        // `project show` and `build` must treat the bad file the same way: exit 1, nothing on
        // standard output and exactly one non-empty line on standard error.
        for (const QString &command : {QStringLiteral("project"), QStringLiteral("build")}) {
            const QStringList args = command == QLatin1String("project")
                                         ? QStringList{command, QStringLiteral("show"), file}
                                         : QStringList{command, file};
            const Result r = test::RunCli(args);
            EXPECT_EQ(r.code, 1) << c.name;
            EXPECT_TRUE(r.out.isEmpty()) << c.name << ": " << r.out.toStdString();
            // SkipEmptyParts drops the piece after a trailing newline, so a message ending in '\n'
            // still counts as one line.
            const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
            ASSERT_EQ(lines.size(), 1) << c.name << ": " << r.err.toStdString();
            EXPECT_TRUE(lines[0].startsWith(file + QStringLiteral(": ") + QString::fromLatin1(c.where)))
                << c.name << ": " << r.err.toStdString();
        }
    }
}

// Whatever the reader accepted, the saved file reads back the same.
TEST(CliProject, ResaveWritesWhatReadsBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stray.Vorn"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds bare key lines outside any <option> tag, a compilerparam with an empty name,
    // and a unit followed by a bare group line. This shows that whatever show accepted also
    // survives resave.
    f.write("<project>\r\n   <option compiler=\"GCC\">\r\n   <compilerparam name=\"GCC.xCompiler\">\r\n"
            "      <option warnings=\"1\">\r\n   </compilerparam>\r\n   main=\"true\"\r\n"
            "   <compilerparam name=\"\">\r\n   <unit filename=\"a.c\">\r\n   group=\"x\"\r\n</project>\r\n");
    f.close();
    const Result shown = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), file});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QString resaved = dir.filePath(QStringLiteral("again.Vorn"));
    ASSERT_EQ(test::RunCli({QStringLiteral("project"), QStringLiteral("resave"), file, resaved}).code, 0);
    const Result again = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), resaved});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    // Both shows must print the same text, so every value the reader accepted is written back.
    EXPECT_EQ(again.out, shown.out);
    QFile written(resaved);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The bare main="true" is written back as an <option main="true"> line right after the
    // GCC.xCompiler compilerparam tag, with \n line ends.
    EXPECT_TRUE(written.readAll().contains("<compilerparam name=\"GCC.xCompiler\">\n      <option main=\"true\">"));
}

TEST(CliProject, RenameMovesTheFileAndItsUnit)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("src")));
    for (const char *name : {"src/a.prg", "src/b.prg"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("? 1\n");
    }
    const QString project = dir.filePath(QStringLiteral("p.Vorn"));
    {
        QFile f(project);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // root is "($)" and the unit names are relative. The show output later lists the units
        // under dir, so ($) resolves to the project's folder here.
        f.write("<project>\n   <option root=\"($)\">\n   <unit filename=\"src/a.prg\">\n   <unit filename=\"src/b.prg\">\n"
                "</project>\n");
    }
    const QString a = dir.filePath(QStringLiteral("src/a.prg"));
    struct Case
    {
        QString file;
        QString name;
        int code;
        const char *err;
    };
    // Each refusal must leave src/a.prg in place. Renaming onto the existing b.prg fails, a new
    // name with a folder part is refused, and a file that is no unit is refused even though its
    // new name is free.
    const Case refusals[] = {
        {a, QStringLiteral("b.prg"), 1, "Operação falhou!"},
        {a, QStringLiteral("../c.prg"), 1, "O novo nome deve ser um nome de arquivo"},
        {dir.filePath(QStringLiteral("src/z.prg")), QStringLiteral("y.prg"), 1, "O arquivo não faz parte do projeto"},
    };
    for (const Case &c : refusals) {
        const Result r = test::RunCli({QStringLiteral("project"), QStringLiteral("rename"), project, c.file, c.name});
        EXPECT_EQ(r.code, c.code) << c.name.toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(QFile::exists(a));
    }
    // On success the file moves within its own folder and the output gives both full paths. Show
    // afterwards must list src/c.prg and mention a.prg nowhere.
    const Result r = test::RunCli({QStringLiteral("project"), QStringLiteral("rename"), project, a, QStringLiteral("c.prg")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("renamed %1 -> %2\n").arg(a, dir.filePath(QStringLiteral("src/c.prg"))));
    const Result shown = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), project});
    EXPECT_TRUE(shown.out.contains(QStringLiteral("unit %1\n").arg(dir.filePath(QStringLiteral("src/c.prg")))));
    EXPECT_FALSE(shown.out.contains(QStringLiteral("a.prg")));
    // Leaving out the file and the new name is a usage error, code 2.
    EXPECT_EQ(test::RunCli({QStringLiteral("project"), QStringLiteral("rename"), project}).code, 2);
}

TEST(CliProject, FiltersListTheExplorersTypes)
{
    const Result r = test::RunCli({QStringLiteral("filters")});
    EXPECT_EQ(r.code, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Each line is a label, a tab, then the ';'-separated patterns. The entries at indices 1, 6
    // and 12 are checked, 12 being the last.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[1], QStringLiteral("Fontes PRG (*.prg, *.ch)\t*.prg;*.ch"));
    EXPECT_EQ(lines[6], QStringLiteral("Páginas HTML (*.htm; *.Sarp)\t*.htm;*.html;*.Sarp"));
    EXPECT_EQ(lines[12], QStringLiteral("Todos os arquivos (*.*)\t*.*"));
    // filters takes no argument, so any extra one is a usage error.
    EXPECT_EQ(test::RunCli({QStringLiteral("filters"), QStringLiteral("x")}).code, 2);
}
