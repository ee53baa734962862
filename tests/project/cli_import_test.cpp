// vorn project import: the lines it prints, its exit codes, the project it
// makes; and the program `vorn` building an imported hbmk2 project with the
// build tests' stand-in Harbour compiler.
#include "support/clirun.h"
#include "support/files.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Each test gets fresh copies of the import fixtures in dir, and home as its current folder, so
// relative names resolve inside home.
class CliImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp aborts the test, so nothing runs against a temporary folder that
        // could not be made.
        ASSERT_TRUE(dir.isValid() && home.isValid());
        test::CopyTree(QStringLiteral(VORN_FIXTURES_DIR "/import"), dir.path());
        // The current folder belongs to the whole process; TearDown restores it so later tests do
        // not run inside a folder that has been deleted.
        previous = QDir::currentPath();
        QDir::setCurrent(home.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QString Path(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }
    // Run with the user's folders in `home` (its presets are the command's).
    test::CliResult Import(const QStringList &args) const
    {
        // Both program folders point at home, so the presets the command reads are the ones a test
        // writes under home.
        return test::RunCli(QStringList{QStringLiteral("project"), QStringLiteral("import")} + args,
                            TProgramFolders::Under(home.path(), home.path()));
    }

    QTemporaryDir dir, home;
    QString previous;
};

} // namespace

TEST_F(CliImport, UsageAndFilesThatCannotBeRead)
{
    // A project is first made from an empty file with --create, so the failing cases below have an
    // existing project they must leave untouched.
    const QString project = Path("p.Vorn");
    test::WriteFile(Path("empty.mpj"), "");
    ASSERT_EQ(Import({QStringLiteral("med"), Path("empty.mpj"), project, QStringLiteral("--create")}).code, 0);
    const QByteArray before = test::ReadFile(project);
    struct Case
    {
        QStringList args;
        int code;
        const char *error;
    };
    // Bad usage (no arguments, an unknown format, an unknown option, an extra argument) exits with
    // 2 and prints usage; a missing source, a folder given as a source, a missing project, or
    // --create on an existing project exits with 1.
    const Case cases[] = {
        {{}, 2, "project import"},
        {{"lnk", Path("demo.mpj"), project}, 2, "project import"},
        {{"med", Path("demo.mpj"), project, "--force"}, 2, "project import"},
        {{"med", Path("demo.mpj"), project, "extra"}, 2, "project import"},
        {{"med", Path("none.mpj"), project}, 1, "Arquivo não encontrado"},
        {{"xbuild", dir.path(), project}, 1, "Arquivo não encontrado"},
        {{"med", Path("demo.mpj"), Path("none.Vorn")}, 1, "Arquivo não encontrado"},
        {{"med", Path("demo.mpj"), project, "--create"}, 1, "já existe"},
    };
    for (const Case &c : cases) {
        const test::CliResult r = Import(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.error))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
    // Not one failing run changed the existing project, and none of them created the missing one.
    EXPECT_EQ(test::ReadFile(project), before);
    EXPECT_FALSE(QFileInfo::exists(Path("none.Vorn")));
}

TEST_F(CliImport, PrintsWhatItAddedMissedAndSkipped)
{
    const QString project = Path("p.Vorn");
    // Missing sources are reported both on stdout and on stderr, yet the exit code stays 0; a
    // source that appears a second time is "skipped".
    const test::CliResult first = Import({QStringLiteral("med"), Path("demo.mpj"), project, QStringLiteral("--create")});
    EXPECT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, QStringLiteral("added src/main.prg\nadded src/util.prg\nmissing nothere.prg\n"
                                        "missing C:/elsewhere/x.prg\nskipped src/main.prg\n"));
    EXPECT_TRUE(first.err.contains(QStringLiteral("Arquivo não encontrado nothere.prg"))) << first.err.toStdString();

    // A second import into the same project adds only the new units; those already present are
    // reported as skipped.
    const test::CliResult second = Import({QStringLiteral("xmate"), Path("demo.xhp"), project});
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(second.out, QStringLiteral("added src/lib.c\nskipped src/main.prg\nskipped src/util.prg\n"));

    const test::CliResult shown = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), project});
    // Five units result from only three "added" lines, so entries reported missing are also kept
    // as units.
    EXPECT_EQ(shown.out.count(QStringLiteral("\nunit ")), 5) << shown.out.toStdString();
}

// The README's form, with no project named: the one beside the .hbp, made
// by the first import; a second import adds to it.
TEST_F(CliImport, Hbmk2ProjectMadeBesideTheForeignFile)
{
    // With no project argument, the project is created as app.Vorn beside the .hbp and its name is
    // not printed.
    const test::CliResult r = Import({QStringLiteral("hbmk2"), Path("hbmk2/app/app.hbp")});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Entries behind a {win} filter, and options that have no mapping, are listed as "ignored" and
    // nothing is made of them.
    EXPECT_EQ(r.out, QStringLiteral("added a.prg\nadded util.prg\nadded sub/extra.c\nadded sub/more.prg\n"
                                    "ignored -inc\nignored {win}b.prg\nignored {win|allmsvc}winonly.c\n"
                                    "ignored {win}libs=gdi32\nignored description=Demo\nignored -gtwvt{win}\n"
                                    "ignored -gui{win}\nignored -plugin=plug.hb\nignored -env:X=1\nignored -run\n"));
    const test::CliResult shown = test::RunCli({QStringLiteral("project"), QStringLiteral("show"), Path("hbmk2/app/app.Vorn")});
    EXPECT_EQ(shown.code, 0);
    // The defines reach the Harbour compiler only, as with hbmk2.
    EXPECT_TRUE(shown.out.contains(QStringLiteral("\ndefines=\n"))) << shown.out.toStdString();
    // The include and library folders come out as absolute paths under the fixture tree.
    for (const QString &line : QStringList{QStringLiteral("compiler=2"), QStringLiteral("outputname=foo"),
                                QStringLiteral("pathch=") + Path("hbmk2/inc"), QStringLiteral("pathlib=") + Path("hbmk2/lib"),
                                QStringLiteral("compilerparam Harbour.xCompiler\n  presetsname=2\n  hbwarnings=Todos\n"
                                               "  hbexit=Sim\n  hbflags=-b -DDEMO \"-DGREETING=Olá mundo\"\n"
                                               "  cflags=-DMORE\n  ldflags=-lhbct -lm\n")})
        EXPECT_TRUE(shown.out.contains(line)) << line.toStdString() << '\n' << shown.out.toStdString();
    // Importing again writes into the project made above, so a.prg, already present, is skipped
    // first.
    const test::CliResult again = Import({QStringLiteral("hbmk2"), Path("hbmk2/app/app.hbp")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(QStringLiteral("skipped a.prg\n"))) << again.out.toStdString();
}

// The imported project builds and runs: `vorn build` with the stand-in
// Harbour compiler (first on the preset's PATH), gcc, and the library -lhbct
// names made in the folder -L names.
TEST_F(CliImport, TheImportedHbmk2ProjectBuilds)
{
    // gcc builds the library and ar archives it; without either, the test is skipped rather than
    // failed.
    for (const char *tool : {"gcc", "ar"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "no " << tool;
    const QString bin = home.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    test::WriteExecutable(bin + QStringLiteral("/harbour"),
                          test::ReadFile(QStringLiteral(VORN_FIXTURES_DIR "/builder/harbour-standin.sh")));
    QByteArray presets = test::ReadFile(QStringLiteral(VORN_SOURCE_DIR "/data/scripts/Presets.xIni"));
    // Puts bin first on the PATH of the named preset, so the fixture script called harbour is the
    // one found; if the text is not present, replace leaves the presets unchanged.
    const QByteArray path = "=Harbour 3 (sistema)|PATH=";
    presets.replace(path, QByteArray(path + bin.toUtf8()));
    test::WriteFile(home.filePath(QStringLiteral("vornstudio/Presets.xIni")), presets);

    const QString lib = Path("hbmk2/lib");
    test::WriteFile(lib + QStringLiteral("/hbct.c"), "int hbct_value(void) { return 4; }\n");
    // libhbct.a is built in the folder that -L names, so "-lhbct" resolves at link time.
    for (const QStringList &command : {QStringList{"gcc", "-c", "hbct.c", "-o", "hbct.o"},
                                       QStringList{"ar", "rcs", "libhbct.a", "hbct.o"}}) {
        QProcess p;
        p.setWorkingDirectory(lib);
        p.start(command.first(), command.mid(1));
        ASSERT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0) << p.readAllStandardError().toStdString();
    }
    // --create is needed because each test starts with fresh temporary folders that hold no
    // project yet.
    ASSERT_EQ(Import({QStringLiteral("hbmk2"), Path("hbmk2/app/app.hbp"), QStringLiteral("--create")}).code, 0);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // XDG_CONFIG_HOME makes vorn read the patched presets written at home/vornstudio/Presets.xIni.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    vorn.setWorkingDirectory(home.path());
    vorn.start(QStringLiteral(VORN_BIN), {QStringLiteral("build"), Path("hbmk2/app/app.Vorn"), QStringLiteral("--run")});
    ASSERT_TRUE(vorn.waitForFinished(120000));
    const QString out = QString::fromUtf8(vorn.readAllStandardOutput());
    const QString err = QString::fromUtf8(vorn.readAllStandardError());
    EXPECT_EQ(vorn.exitCode(), 0) << err.toStdString() << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Importado do hbmk2"))) << out.toStdString();
    // The Harbour options reached the compiler, the libraries the linker.
    EXPECT_TRUE(out.contains(QStringLiteral("-w3 -es2 -gc0 -b"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\"-L%1\" -lhbct -lm").arg(lib))) << out.toStdString();
    // The defines reach the Harbour compiler, not gcc.
    int compiles = 0;
    for (const QString &line : out.split(u'\n')) {
        // "&& ++compiles" counts only the lines that match, and because the incremented value is
        // never zero, the check inside still runs.
        if (line.contains(QStringLiteral("/harbour ")) && line.contains(QStringLiteral("a.prg\" ")) && ++compiles) {
            EXPECT_TRUE(line.contains(QStringLiteral("-DDEMO \"-DGREETING=Olá mundo\""))) << line.toStdString();
        }
        if (line.contains(QStringLiteral("gcc -c ")) && ++compiles) {
            EXPECT_FALSE(line.contains(QStringLiteral("DEMO"))) << line.toStdString();
        }
    }
    // Requires at least two checked command lines, so the loop cannot pass without having seen any
    // compile.
    EXPECT_GE(compiles, 2) << out.toStdString();
    // outputname=foo names the program, and it is made in the folder that holds the .hbp.
    EXPECT_TRUE(QFileInfo(Path("hbmk2/app/foo")).isExecutable());
}
