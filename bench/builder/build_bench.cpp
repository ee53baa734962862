// A no-op build of a generated C project of 2,000 files with the GCC
// toolchain, against a no-op `make -q` of a Makefile for the same files and
// objects, in one run. The project is built once first (with the real gcc);
// then both are timed over several rounds and the medians are printed with
// their ratio (ours / make); the ratio is the figure.
//   build/bench/bench_build [files] [rounds]
//   build/bench/bench_build --generate FOLDER [files]
//   build/bench/bench_build --generate-tree FOLDER [skip-list]
// The second form only writes the project, its Makefile and a build.ninja
// for the same files, for bench/build-processes (whole processes against
// make -j and ninja); the third does the same for the C sources under
// FOLDER/src (the Harbour core's), as a static library.
// VORN_DATA_DIR selects the data folder (default: the source tree's).
#include "builder/buildsetup.h"
#include "builder/compilerlist.h"
#include "builder/projectbuild.h"
#include "core/messagesink.h"
#include "core/userprompt.h"
#include "builder/commandexecution.h"
#include "project/projectlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace vorn;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString unitName(int i) { return QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0')); }

// The project (GCC preset 1, objects in obj/, program "bench") and a
// Makefile and a build.ninja that build the same objects and program with
// the same options. `units` are relative to `root`; `cflags` is what the
// project adds to the preset's options; `target` "a" makes a static library.
bool writeBuildFiles(const QString &root, const QStringList &units, const QByteArray &cflags, const QByteArray &target)
{
    QByteArray unitTags, objects;
    for (int i = 0; i < units.size(); ++i) {
        const QByteArray name = units[i].toUtf8();
        unitTags += "   <unit filename=\"" + name + "\"" + (i == 0 && target.isEmpty() ? " main=\"true\"" : "") +
                    " compile=\"Sim\">\r\n";
        objects += " obj/" + name.left(name.lastIndexOf('.')) + ".o"; // objects keep their source's folder
    }
    const QByteArray project = "<project>\r\n"
                               "   <option compiler=\"1\">\r\n"
                               "   <option outputname=\"bench\">\r\n"
                               "   <option targettype=\"" + target + "\">\r\n"
                               "   <option outputpath=\"($)\">\r\n"
                               "   <option root=\"($)\">\r\n"
                               "   <option pathch=\"src\">\r\n"
                               "   <option pathtooutput=\"obj\">\r\n"
                               "   <compilerparam name=\"GCC.xCompiler\">\r\n"
                               "      <option presetsname=\"1\">\r\n" +
                               (cflags.isEmpty() ? QByteArray() : "      <option cflags=\"" + cflags + "\">\r\n") +
                               "   </compilerparam>\r\n" +
                               unitTags + "</project>\r\n";
    const QByteArray allFlags = "-Wall -Wextra -O2 -g -Isrc" + (cflags.isEmpty() ? QByteArray() : " " + cflags);
    const QByteArray link = target == "a" ? QByteArray("ar rcs $@ $(OBJS)") : QByteArray("gcc -o $@ $(OBJS) -g");
    const QByteArray output = target == "a" ? QByteArray("libbench.a") : QByteArray("bench"); // as the build names it
    const QByteArray makefile = "CFLAGS = " + allFlags + "\n"
                                "OBJS =" + objects + "\n" +
                                output + ": $(OBJS)\n"
                                "\t" + link + "\n"
                                "obj/%.o: %.c\n"
                                "\t@mkdir -p $(@D)\n"
                                "\tgcc -c $(CFLAGS) $< -o $@\n";
    QByteArray ninja = "cflags = " + allFlags + "\n"
                       "rule cc\n  command = gcc -c $cflags $in -o $out\n" +
                       (target == "a" ? QByteArray("rule link\n  command = ar rcs $out $in\n")
                                      : QByteArray("rule link\n  command = gcc -o $out $in -g\n")) +
                       "build " + output + ": link" + objects + "\n";
    for (const QString &unit : units) {
        const QByteArray name = unit.toUtf8();
        ninja += "build obj/" + name.left(name.lastIndexOf('.')) + ".o: cc " + name + "\n";
    }
    return writeFile(root + QStringLiteral("/bench.Vorn"), project) && writeFile(root + QStringLiteral("/Makefile"), makefile) &&
           writeFile(root + QStringLiteral("/build.ninja"), ninja);
}

bool generate(const QString &root, int files)
{
    QDir().mkpath(root + QStringLiteral("/src"));
    QStringList units;
    for (int i = 0; i < files; ++i) {
        const QString name = unitName(i);
        QByteArray code = "int " + name.toUtf8() + "(int x)\n{\n    return x * " + QByteArray::number(i + 1) + ";\n}\n";
        if (i == 0)
            code += "\nint main(void)\n{\n    return f0000(0);\n}\n";
        if (!writeFile(root + QStringLiteral("/src/") + name + QStringLiteral(".c"), code))
            return false;
        units << QStringLiteral("src/") + name + QStringLiteral(".c");
    }
    return writeBuildFiles(root, units, {}, {});
}

// A C source tree as it is (src/ and include/ of `root`, as in the Harbour
// core's sources): every .c below src/ but those named in `skipList` (one
// relative name a line: sources that do not build alone on this platform),
// built into a static library with -Iinclude.
bool generateFromTree(const QString &root, const QString &skipList)
{
    QStringList skip;
    if (!skipList.isEmpty()) {
        QFile f(skipList);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    skip << QString::fromUtf8(line.trimmed());
    }
    QStringList units;
    QDirIterator it(root + QStringLiteral("/src"), {QStringLiteral("*.c")}, QDir::Files, QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString name = base.relativeFilePath(it.next());
        if (!skip.contains(name))
            units << name;
    }
    units.sort();
    return !units.isEmpty() && writeBuildFiles(root, units, "-Iinclude", "a");
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && QByteArray(argv[1]) == "--generate") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const int count = argc > 3 ? std::max(1, std::atoi(argv[3])) : 400;
        return generate(folder, count) ? 0 : 1;
    }
    if (argc > 2 && QByteArray(argv[1]) == "--generate-tree")
        return generateFromTree(QString::fromLocal8Bit(argv[2]), argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString()) ? 0 : 1;
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    QTemporaryDir home;
    QTemporaryDir dir;
    if (!home.isValid() || !dir.isValid())
        return 1;
    if (qEnvironmentVariableIsEmpty("VORN_DATA_DIR"))
        qputenv("VORN_DATA_DIR", QByteArray(VORN_SOURCE_DIR "/data"));
    // The user's own presets and caches stay out of the measure.
    const TProgramFolders folders =
        TProgramFolders::Under(home.path() + QStringLiteral("/config"), home.path() + QStringLiteral("/cache"));
    const QString root = dir.path();
    if (!generate(root, files)) {
        std::fprintf(stderr, "cannot write the project in %s\n", qPrintable(root));
        return 1;
    }

    MessageList messages;
    StderrPrompt prompt;
    TCompilerList compilers;
    LoadBuildEnvironment(compilers, prompt, folders);
    TProjectList projects({&prompt, &messages, &compilers});
    if (!OpenProject(projects, root + QStringLiteral("/bench.Vorn")))
        return 1;
    TProjectBuild build(projects, compilers, folders);
    build.Processes().SetSink(&messages);

    std::printf("building %d files once in %s ...\n", files, qPrintable(root));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    if (!StartBuild(build, 0, false, true)) {
        for (const MessageRow &row : messages.Rows())
            std::fprintf(stderr, "%s\n", qPrintable(row.text));
        std::fprintf(stderr, "the first build failed\n");
        return 1;
    }
    std::printf("first build: %.1f s\n", timer.nsecsElapsed() / 1e9);

    // make -q must agree that everything is up to date, or it is no no-op.
    const auto makeQuestion = [&] {
        QProcess make;
        make.setWorkingDirectory(root);
        make.start(QStringLiteral("make"), {QStringLiteral("-q")});
        make.waitForFinished(-1);
        return make.exitStatus() == QProcess::NormalExit ? make.exitCode() : -1;
    };
    if (const int code = makeQuestion(); code != 0) {
        std::fprintf(stderr, "make -q says the generated Makefile is not up to date (exit %d)\n", code);
        return 1;
    }

    std::vector<double> ours, make;
    for (int round = 0; round < rounds; ++round) {
        messages.ClearMessages();
        timer.restart();
        const bool ok = StartBuild(build, 0, false, true);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        int commands = 0;
        for (const QString &line : messages.LogLines())
            commands += line.startsWith(QLatin1String("Executando: ")) ? 1 : 0;
        if (!ok || commands != 0) {
            std::fprintf(stderr, "the no-op build ran %d commands (ok: %d)\n", commands, ok ? 1 : 0);
            return 1;
        }
        timer.restart();
        makeQuestion();
        make.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double a = median(ours), b = median(make);
    std::printf("no-op build, %d files, median of %d rounds:\n", files, rounds);
    std::printf("  vorn build: %8.2f ms\n", a);
    std::printf("  make -q:    %8.2f ms\n", b);
    std::printf("  ratio (vorn / make): %.2f\n", a / b);
    return 0;
}
