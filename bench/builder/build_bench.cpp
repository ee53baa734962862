// A no-op build of a generated C project of 2,000 files with the GCC
// toolchain, against a no-op `make -q` of a Makefile for the same files and
// objects, in one run. The project is built once first (with the real gcc);
// then both are timed over several rounds and the medians are printed with
// their ratio (ours / make); the ratio is the figure.
//   build/bench/bench_build [files] [rounds]
//   build/bench/bench_build --generate FOLDER [files]
// The second form only writes the project, its Makefile and a build.ninja
// for the same files, for bench/build-processes (whole processes against
// make -j and ninja).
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
// Makefile that builds the same objects and program with the same options.
bool generate(const QString &root, int files)
{
    QDir().mkpath(root + QStringLiteral("/src"));
    QByteArray units, objects;
    for (int i = 0; i < files; ++i) {
        const QString name = unitName(i);
        QByteArray code = "int " + name.toUtf8() + "(int x)\n{\n    return x * " + QByteArray::number(i + 1) + ";\n}\n";
        if (i == 0)
            code += "\nint main(void)\n{\n    return f0000(0);\n}\n";
        if (!writeFile(root + QStringLiteral("/src/") + name + QStringLiteral(".c"), code))
            return false;
        units += "   <unit filename=\"src/" + name.toUtf8() + ".c\"" + (i == 0 ? " main=\"true\"" : "") +
                 " compile=\"Sim\">\r\n";
        objects += " obj/src/" + name.toUtf8() + ".o"; // objects keep their source's folder
    }
    const QByteArray project = "<project>\r\n"
                               "   <option compiler=\"1\">\r\n"
                               "   <option outputname=\"bench\">\r\n"
                               "   <option targettype=\"\">\r\n"
                               "   <option outputpath=\"($)\">\r\n"
                               "   <option root=\"($)\">\r\n"
                               "   <option pathch=\"src\">\r\n"
                               "   <option pathtooutput=\"obj\">\r\n"
                               "   <compilerparam name=\"GCC.xCompiler\">\r\n"
                               "      <option presetsname=\"1\">\r\n"
                               "   </compilerparam>\r\n" +
                               units + "</project>\r\n";
    const QByteArray makefile = "CFLAGS = -Wall -Wextra -O2 -g -Isrc\n"
                                "OBJS =" + objects + "\n"
                                "bench: $(OBJS)\n"
                                "\tgcc -o $@ $(OBJS) -g\n"
                                "obj/src/%.o: src/%.c\n"
                                "\t@mkdir -p obj/src\n"
                                "\tgcc -c $(CFLAGS) $< -o $@\n";
    QByteArray ninja = "cflags = -Wall -Wextra -O2 -g -Isrc\n"
                       "rule cc\n  command = gcc -c $cflags $in -o $out\n"
                       "rule link\n  command = gcc -o $out $in -g\n"
                       "build bench: link" + objects + "\n";
    for (int i = 0; i < files; ++i) {
        const QByteArray name = unitName(i).toUtf8();
        ninja += "build obj/src/" + name + ".o: cc src/" + name + ".c\n";
    }
    return writeFile(root + QStringLiteral("/bench.Vorn"), project) && writeFile(root + QStringLiteral("/Makefile"), makefile) &&
           writeFile(root + QStringLiteral("/build.ninja"), ninja);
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
