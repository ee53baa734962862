// Real hbmk2 projects of the Harbour sources (hbtest, hbi18n, hbmk2 itself),
// taken from the source archive beside the checkout, imported with
// `vorn project import hbmk2`, built with `vorn build` and the real Harbour
// compiler, and run. hbtest's summary is compared with the one of the same
// sources built by hbmk2. Skipped without a Harbour or without the archive.
#include "support/files.h"
#include "support/harbour.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

struct ProgramRun
{
    int code = -1;
    QString out, err;
};

class Hbmk2Projects : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_bin = test::RealHarbourBin();
        const QStringList archives = QDir(QStringLiteral(VORN_SOURCE_DIR "/../shared"))
                                         .entryList({QStringLiteral("harbour-core-*.tar.xz")}, QDir::Files, QDir::Name);
        if (s_bin.isEmpty() || archives.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("tar")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("gcc")).isEmpty())
            return;
        s_dir = new QTemporaryDir;
        // Only the three projects' folders: the whole tree is not needed.
        QProcess tar;
        tar.setWorkingDirectory(s_dir->path());
        tar.start(QStringLiteral("tar"), {QStringLiteral("-xJf"),
                                          QStringLiteral(VORN_SOURCE_DIR "/../shared/") + archives.last(),
                                          QStringLiteral("--wildcards"), QStringLiteral("*/utils/hbtest/*"),
                                          QStringLiteral("*/utils/hbi18n/*"), QStringLiteral("*/utils/hbmk2/*")});
        if (!tar.waitForFinished(300000) || tar.exitCode() != 0) {
            s_error = QString::fromUtf8(tar.readAllStandardError());
            return;
        }
        const QStringList tops = QDir(s_dir->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        if (tops.size() == 1)
            s_utils = s_dir->filePath(tops.first() + QStringLiteral("/utils"));
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }

    void SetUp() override
    {
        if (s_bin.isEmpty())
            GTEST_SKIP() << "skipped: no Harbour compiler";
        if (!s_dir)
            GTEST_SKIP() << "skipped: no Harbour source archive (or no tar, no gcc)";
        ASSERT_TRUE(s_error.isEmpty() && !s_utils.isEmpty()) << s_error.toStdString();
        ASSERT_TRUE(home.isValid());
    }

    // A program with the Harbour found first on PATH and the user's own
    // settings kept out.
    ProgramRun Start(const QString &program, const QStringList &args, const QString &folder, int seconds = 600)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), s_bin + u':' + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home.path());
        env.insert(QStringLiteral("VORN_DATA_DIR"), QStringLiteral(VORN_SOURCE_DIR "/data"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        p.start(program, args);
        ProgramRun run;
        if (!p.waitForStarted()) {
            run.err = QStringLiteral("cannot start ") + program + QStringLiteral(": ") + p.errorString();
            return run;
        }
        if (!p.waitForFinished(seconds * 1000)) {
            p.kill();
            p.waitForFinished();
            run.err = QStringLiteral("timed out: ") + program;
            return run;
        }
        run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = QString::fromUtf8(p.readAllStandardOutput());
        run.err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }
    ProgramRun Vorn(const QStringList &args, const QString &folder) { return Start(QStringLiteral(VORN_BIN), args, folder); }

    // Imports <utils>/<name>/<name>.hbp into a new project beside it and
    // builds it; the lines the import printed.
    QString ImportAndBuild(const QString &name)
    {
        const QString folder = s_utils + u'/' + name;
        const ProgramRun import = Vorn({QStringLiteral("project"), QStringLiteral("import"), QStringLiteral("hbmk2"),
                                 folder + u'/' + name + QStringLiteral(".hbp"), QStringLiteral("--create")},
                                folder);
        EXPECT_EQ(import.code, 0) << import.err.toStdString() << import.out.toStdString();
        // Built without optimisation: the test is about what is linked, and
        // CI has two processors.
        const QString project = folder + u'/' + name + QStringLiteral(".Vorn");
        const ProgramRun options = Vorn({QStringLiteral("project"), QStringLiteral("options"), project,
                                  QStringLiteral("--set"), QStringLiteral("optimize=Nenhuma")},
                                 folder);
        EXPECT_EQ(options.code, 0) << options.err.toStdString();
        const ProgramRun build = Vorn({QStringLiteral("build"), project, QStringLiteral("-j"), QStringLiteral("2")}, folder);
        EXPECT_EQ(build.code, 0) << build.out.toStdString() << build.err.toStdString();
        EXPECT_TRUE(build.err.contains(QStringLiteral(" up to date, 0 errors, ")))
            << build.out.toStdString() << build.err.toStdString();
        return import.out;
    }

    // hbtest's summary: the counts of checks passed, failed and run.
    static QStringList Summary(const QString &output)
    {
        QStringList lines;
        static const QRegularExpression count(QStringLiteral("^\\s*(Test calls passed|Test calls failed|Total):\\s*(\\d+)"));
        for (const QString &line : output.split(u'\n')) {
            const QRegularExpressionMatch m = count.match(line);
            if (m.hasMatch())
                lines << m.captured(1) + u' ' + m.captured(2);
        }
        return lines;
    }

    QTemporaryDir home;
    static inline QString s_bin, s_utils, s_error;
    static inline QTemporaryDir *s_dir = nullptr;
};

} // namespace

TEST_F(Hbmk2Projects, HbtestPassesAsWhenHbmk2BuildsIt)
{
    const QString imported = ImportAndBuild(QStringLiteral("hbtest"));
    // The Harbour switches are no longer left behind.
    EXPECT_FALSE(imported.contains(QStringLiteral("ignored -kmo"))) << imported.toStdString();
    const QString folder = s_utils + QStringLiteral("/hbtest");
    const ProgramRun mine = Start(folder + QStringLiteral("/hbtest"), {}, folder, 120);
    const QStringList summary = Summary(mine.out);
    ASSERT_EQ(summary.size(), 3) << mine.out.toStdString() << mine.err.toStdString();
    EXPECT_EQ(summary.at(1), QStringLiteral("Test calls failed 0")) << mine.out.toStdString();

    // The same sources built by hbmk2, in a folder of their own.
    const QString other = home.filePath(QStringLiteral("byhbmk2"));
    QDir().mkpath(other);
    test::CopyTree(folder, other);
    QFile::remove(other + QStringLiteral("/hbtest"));
    const ProgramRun hbmk2 = Start(s_bin + QStringLiteral("/hbmk2"), {QStringLiteral("hbtest.hbp"), QStringLiteral("-q0")}, other);
    ASSERT_EQ(hbmk2.code, 0) << hbmk2.out.toStdString() << hbmk2.err.toStdString();
    const ProgramRun theirs = Start(other + QStringLiteral("/hbtest"), {}, other, 120);
    EXPECT_EQ(summary, Summary(theirs.out)) << theirs.out.toStdString();
}

TEST_F(Hbmk2Projects, Hbi18nAndHbmk2BuildAndRun)
{
    ImportAndBuild(QStringLiteral("hbi18n"));
    const QString i18n = s_utils + QStringLiteral("/hbi18n");
    const ProgramRun usage = Start(i18n + QStringLiteral("/hbi18n"), {}, i18n, 60);
    EXPECT_TRUE(usage.out.contains(QStringLiteral("Syntax: hbi18n"))) << usage.out.toStdString() << usage.err.toStdString();

    // -main=, -mt and the defines that only the Harbour compiler sees.
    const QString imported = ImportAndBuild(QStringLiteral("hbmk2"));
    EXPECT_FALSE(imported.contains(QStringLiteral("ignored -main="))) << imported.toStdString();
    EXPECT_FALSE(imported.contains(QStringLiteral("ignored -mt"))) << imported.toStdString();
    const QString folder = s_utils + QStringLiteral("/hbmk2");
    const ProgramRun version = Start(folder + QStringLiteral("/hbmk2"), {QStringLiteral("--version")}, folder, 60);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("Harbour Make (hbmk2) "))) << version.out.toStdString()
                                                                                 << version.err.toStdString();
    const ProgramRun real = Start(s_bin + QStringLiteral("/hbmk2"), {QStringLiteral("--version")}, folder, 60);
    EXPECT_EQ(version.out.section(u'\n', 0, 0), real.out.section(u'\n', 0, 0));
}

// Libraries as hbmk2 makes them: a -hblib project archived as lib<name>.a
// and a -hbdyn project linked as lib<name>.so, both into the folder their -o
// names (made by the build), and a program project that names them with -L
// and -l, links them and calls both. The README's form of the import
// (no project named: the one beside the .hbp, made on the way) is used.
TEST_F(Hbmk2Projects, LibraryProjectsBuildLibrariesAProgramLinks)
{
    const QString root = home.filePath(QStringLiteral("libs"));
    const struct
    {
        const char *name, *hbp, *prg;
    } projects[] = {
        {"mylib", "-hblib\n-o../lib/mylib\n-w3 -es2\nmylib.prg\n",
         "FUNCTION MyLibHello()\n   RETURN \"static hello\"\n"},
        {"mydyn", "-hbdyn\n-o../lib/mydyn\n-w3 -es2\nmydyn.prg\n",
         "FUNCTION MyDynHello()\n   RETURN \"shared hello\"\n"},
        {"app", "-o../bin/app\n-L../lib\n-lmylib\n-lmydyn\n-w3 -es2\napp.prg\n",
         "PROCEDURE Main()\n   ? MyLibHello() + \", \" + MyDynHello()\n   RETURN\n"},
    };
    for (const auto &p : projects) {
        const QString folder = root + u'/' + QString::fromLatin1(p.name);
        QDir().mkpath(folder);
        test::WriteFile(folder + u'/' + QString::fromLatin1(p.name) + QStringLiteral(".hbp"), p.hbp);
        test::WriteFile(folder + u'/' + QString::fromLatin1(p.name) + QStringLiteral(".prg"), p.prg);
        const ProgramRun import = Vorn({QStringLiteral("project"), QStringLiteral("import"), QStringLiteral("hbmk2"),
                                        folder + u'/' + QString::fromLatin1(p.name) + QStringLiteral(".hbp")},
                                       folder);
        ASSERT_EQ(import.code, 0) << p.name << import.err.toStdString() << import.out.toStdString();
        const ProgramRun build = Vorn({QStringLiteral("build"), folder + u'/' + QString::fromLatin1(p.name) +
                                                                     QStringLiteral(".Vorn")},
                                      folder);
        ASSERT_EQ(build.code, 0) << p.name << build.out.toStdString() << build.err.toStdString();
    }
    // The libraries are what their names say.
    const QByteArray archive = test::ReadFile(root + QStringLiteral("/lib/libmylib.a"));
    EXPECT_TRUE(archive.startsWith("!<arch>\n")) << "no static library";
    const QByteArray shared = test::ReadFile(root + QStringLiteral("/lib/libmydyn.so"));
    ASSERT_TRUE(shared.startsWith("\x7f" "ELF")) << "no shared library";
    EXPECT_EQ(shared.at(16), 3) << "the .so is not a shared object (ET_DYN)";
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/lib/mylib.a")));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/lib/mylib")));

    // The program finds the shared library where the project's -L says.
    const ProgramRun run = Start(root + QStringLiteral("/bin/app"), {}, root, 60);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("static hello, shared hello"))) << run.out.toStdString()
                                                                                 << run.err.toStdString();
}
