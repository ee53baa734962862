// vorn project options: the project options saved in their order.
#include "support/clirun.h"
#include "support/files.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

QString line(const QString &shown, const QString &key)
{
    for (const QString &l : shown.split(u'\n'))
        if (l.startsWith(key + u'='))
            return l.mid(key.size() + 1);
    return QStringLiteral("<none>");
}

} // namespace

TEST(CliProjectOptions, OrderedSaveAndTheTargetsFolder)
{
    QTemporaryDir dir, outside;
    // qputenv sets VORN_DATA_DIR for the whole test process, not for a single run, so the
    // definitions come from the source tree's data folder.
    qputenv("VORN_DATA_DIR", VORN_SOURCE_DIR "/data");
    // The example is copied into the temporary folder, because `options` saves the project it is
    // given.
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-c"), dir.path());
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    // Each call runs `project options` on the copy. The output checked is the show-style listing
    // the command prints after applying the arguments.
    auto options = [&](QStringList args) {
        return test::RunCli(QStringList{QStringLiteral("project"), QStringLiteral("options"), project} + args);
    };
    // The target below the root: its folder kept relative to the root, also when chosen again.
    for (int round = 0; round < 2; ++round) {
        // An absolute target under the root splits into outputpath "bin" relative to the root,
        // outputname "app" without its extension, and targettype EXE taken from ".exe".
        const test::CliResult r = options({QStringLiteral("--set"), QStringLiteral("target=") + dir.filePath(QStringLiteral("bin/app.exe"))});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(line(r.out, QStringLiteral("outputpath")), QStringLiteral("bin")) << round;
        EXPECT_EQ(line(r.out, QStringLiteral("outputname")), QStringLiteral("app"));
        EXPECT_EQ(line(r.out, QStringLiteral("targettype")), QStringLiteral("EXE"));
    }
    // A relative target is taken against the root. Without an extension, targettype becomes empty.
    const test::CliResult relative = options({QStringLiteral("--set"), QStringLiteral("target=bin/tool")});
    EXPECT_EQ(line(relative.out, QStringLiteral("outputpath")), QStringLiteral("bin"));
    EXPECT_EQ(line(relative.out, QStringLiteral("targettype")), QString()) << "a program without extension";
    // Outside the root the folder stays absolute, and ".so" gives targettype SO.
    const test::CliResult away = options({QStringLiteral("--set"), QStringLiteral("target=") + outside.filePath(QStringLiteral("x.so"))});
    EXPECT_EQ(line(away.out, QStringLiteral("outputpath")), outside.path());
    EXPECT_EQ(line(away.out, QStringLiteral("targettype")), QStringLiteral("SO"));

    // A file already there is not added twice; the last preset unticked takes its set away.
    const test::CliResult files = options({QStringLiteral("--add"), QStringLiteral("src/hello.c"), QStringLiteral("--untick"),
                                           QStringLiteral("1")});
    // hello.c is already a unit, so the output opens with "skipped src/hello.c" and lists that
    // unit once. Unticking preset 1 leaves no compilerparam and empties compiler.
    ASSERT_EQ(files.code, 0) << files.err.toStdString();
    EXPECT_TRUE(files.out.startsWith(QStringLiteral("skipped src/hello.c\n")));
    EXPECT_EQ(files.out.count(QStringLiteral("unit ") + dir.filePath(QStringLiteral("src/hello.c"))), 1);
    EXPECT_FALSE(files.out.contains(QStringLiteral("compilerparam"))) << files.out.toStdString();
    EXPECT_EQ(line(files.out, QStringLiteral("compiler")), QString()) << "no development preset left";
    // --dev 1 makes preset 1 the development preset again, which brings back the GCC.xCompiler set
    // with presetsname=1. The key "Defines" is accepted and printed as "defines".
    const test::CliResult dev = options({QStringLiteral("--dev"), QStringLiteral("1"), QStringLiteral("--set"),
                                         QStringLiteral("Defines=A;B")});
    EXPECT_EQ(line(dev.out, QStringLiteral("compiler")), QStringLiteral("1"));
    EXPECT_TRUE(dev.out.contains(QStringLiteral("compilerparam GCC.xCompiler\n  presetsname=1\n")));
    EXPECT_EQ(line(dev.out, QStringLiteral("defines")), QStringLiteral("A;B"));
    // A --tick value that no definition's presets hold fails with code 1.
    EXPECT_EQ(options({QStringLiteral("--tick"), QStringLiteral("999")}).code, 1) << "no definition has it";
}

// --set also reaches the compiler parameters of the project's sets: by name,
// or by the definition's file and name; a choice only from its choices.
TEST(CliProjectOptions, CompilerParameters)
{
    QTemporaryDir dir;
    qputenv("VORN_DATA_DIR", VORN_SOURCE_DIR "/data");
    test::CopyTree(QStringLiteral(VORN_SOURCE_DIR "/examples/hello-prg"), dir.path());
    const QString project = dir.filePath(QStringLiteral("hello.Vorn"));
    // When shown is null, the command must refuse the setting with "Opção não aceita" and leave
    // the file byte for byte as it was.
    struct Case
    {
        const char *set;
        int code;
        const char *shown; // the set's line after it
    };
    // A choice is matched whatever its case and saved in the choice's own spelling, so
    // "multitarefa" becomes "Multitarefa". The qualified form Harbour.xCompiler.key reaches the
    // same set as the bare key.
    const Case cases[] = {
        {"hbflags=-kmo -l", 0, "  hbflags=-kmo -l\n"},
        {"Harbour.xCompiler.hbmain=Start", 0, "  hbmain=Start\n"},
        {"hbvm=multitarefa", 0, "  hbvm=Multitarefa\n"},
        {"hbvm=Nenhuma", 1, nullptr},                 // no choice of it
        {"nosuchparameter=1", 1, nullptr},            // no definition has it
        {"GCC.xCompiler.cflags=-O1", 1, nullptr},     // the project has no set of that definition
    };
    for (const Case &c : cases) {
        // The file is read before each run, so a refusal can be shown to have written nothing.
        const QByteArray before = test::ReadFile(project);
        const test::CliResult r = test::RunCli(
            {QStringLiteral("project"), QStringLiteral("options"), project, QStringLiteral("--set"), QString::fromUtf8(c.set)});
        EXPECT_EQ(r.code, c.code) << c.set << r.err.toStdString();
        if (c.shown) {
            EXPECT_TRUE(r.out.contains(QStringLiteral("compilerparam Harbour.xCompiler\n"))) << r.out.toStdString();
            EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.shown))) << c.set << '\n' << r.out.toStdString();
        } else {
            EXPECT_TRUE(r.err.contains(QStringLiteral("Opção não aceita"))) << r.err.toStdString();
            EXPECT_EQ(test::ReadFile(project), before) << c.set;
        }
    }
}
