#include "support/files.h"
#include "builder/buildmacros.h"
#include "builder/installfolders.h"
#include "builder/versiondetect.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {
} // namespace

TEST(VersionDetection, HarbourFromItsHeader)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("bin/harbour"));
    // With no executable present, the answer is a not-found message rather than an empty string.
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("(arquivo não encontrado!)"));
    test::WriteFile(exe, QByteArray("\x7f" "ELF...", 7));
    // An executable with no header next to it gives a second, different message.
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("(Arquivos de versão não encontrados)"));
    test::WriteFile(dir.filePath(QStringLiteral("include/hbver.h")),
          "#define HB_VER_MAJOR    3  /* major */\n#define HB_VER_MINOR 0\n#define HB_VER_REVISION 0\n"
          "#define HB_VER_VORNX 9\n#define HB_VER_LEX \"\"\n");
    // The header is looked up in include/ one level above bin/. MAJOR, MINOR and REVISION make
    // 3.0.0, the other defines are passed over, and '(Simplex)' is added.
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("HB build 3.0.0 (Simplex)"));
    // Harbour 3.2's header, as its installation has it.
    test::WriteFile(dir.filePath(QStringLiteral("include/hbver.h")),
          "#define HB_VER_MAJOR    3        /* Major version number */\n"
          "#define HB_VER_MINOR    2        /* Minor version number */\n"
          "#define HB_VER_RELEASE  1        /* Release number */\n"
          "#define HB_VER_STATUS   \"dev\"    /* Build status (all lowercase) */\n");
    // A header that has RELEASE in place of REVISION gives 3.2.1, and the "dev" status does not
    // appear in the result.
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("HB build 3.2.1 (Simplex)"));
    test::WriteFile(exe, "binary _XHARBOUR_ marker");
    // Once the binary holds the _XHARBOUR_ marker, the answer is of the xHB family even though the
    // same header is still present.
    EXPECT_TRUE(HarbourVersion(exe).startsWith(QStringLiteral("xHB build ")));

    const QString clipper = dir.filePath(QStringLiteral("clipper/CLIPPER.EXE"));
    test::WriteFile(clipper, QByteArray("junk Clipper (R) 5.2e Intl.\0more", 33));
    // The explicit length keeps the bytes after the embedded NUL. The version text ends at that
    // NUL, so 'more' is dropped.
    EXPECT_EQ(HarbourVersion(clipper), QStringLiteral("Clipper (R) 5.2e Intl."));
    test::WriteFile(clipper, "nothing here");
    // A Clipper file with no banner gives 'Wrong version!' rather than an empty string.
    EXPECT_EQ(HarbourVersion(clipper), QStringLiteral("Wrong version!"));
}

TEST(VersionDetection, Linkers)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("BLINKER.EXE")), "xx Blinker 7.00 yy");
    // The file's 'Blinker 7.00' is reported as 7.0.
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("BLINKER.EXE"))), QStringLiteral("Blinker 7.0"));
    test::WriteFile(dir.filePath(QStringLiteral("cpp32.exe")), "``````TC5.5.1 more");
    // The TC5.5.1 text found in cpp32.exe is reported as BCC 5.5.1.
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("cpp32.exe"))), QStringLiteral("BCC 5.5.1"));
    test::WriteFile(dir.filePath(QStringLiteral("other")), "x");
    // A file that holds no known banner gives an empty string.
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("other"))), QString());
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    // The real gcc is checked only where it is on PATH, and its answer must then start with GCC.
    if (!gcc.isEmpty()) {
        EXPECT_TRUE(LinkerVersion(gcc).startsWith(QStringLiteral("GCC ")));
    }
}

TEST(InstallFolders, HeadersAndLibrariesBesideTheCompiler)
{
    QTemporaryDir dir;
    const QString hb = dir.filePath(QStringLiteral("hb"));
    test::WriteFile(hb + "/bin/harbour", "#!/bin/sh\n");
    // Nothing there yet: no folders.
    EXPECT_EQ(IncludeBesideCompiler(hb + "/bin/harbour"), QString());
    EXPECT_EQ(LibBesideCompiler(hb + "/bin/harbour"), QString());
    // A Harbour build left in its tree: include/ and lib/<platform>/<compiler>.
    test::WriteFile(hb + "/include/hbapi.h", "");
    test::WriteFile(hb + "/lib/linux/gcc/libhbvm.a", "");
    EXPECT_EQ(IncludeBesideCompiler(hb + "/bin/harbour"), hb + "/include");
    // A build tree's libraries are found at lib/<platform>/<compiler>, here linux/gcc, where the
    // library file lies.
    EXPECT_EQ(LibBesideCompiler(hb + "/bin/harbour"), hb + "/lib/linux/gcc");
    // An installation: include/harbour and lib/harbour.
    const QString sys = dir.filePath(QStringLiteral("sys"));
    test::WriteFile(sys + "/bin/harbour", "");
    test::WriteFile(sys + "/include/harbour/hbapi.h", "");
    test::WriteFile(sys + "/lib/harbour/libhbvm.so", "");
    // An installed layout puts both the headers and the libraries under a harbour subfolder.
    EXPECT_EQ(IncludeBesideCompiler(sys + "/bin/harbour"), sys + "/include/harbour");
    EXPECT_EQ(LibBesideCompiler(sys + "/bin/harbour"), sys + "/lib/harbour");
    // A C compiler's prefix is no xBase installation: its lib/ tree is not searched.
    const QString c = dir.filePath(QStringLiteral("c"));
    test::WriteFile(c + "/bin/gcc", "");
    test::WriteFile(c + "/lib/x86_64/other/libhbvm.a", "");
    EXPECT_EQ(LibBesideCompiler(c + "/bin/gcc"), QString());
}

TEST(VersionDetection, TheVersionACompilerSaysItIs)
{
    const struct
    {
        const char *output;
        const char *version;
    } cases[] = {
        {"Harbour 3.2.1dev (r2501011200)\nCopyright (c) 1999-2025, https://harbour.github.io/\n", "HB build 3.2.1"},
        {"Harbour 3.0.0 (Rev. 16951)\n", "HB build 3.0.0"},
        {"Harbour 2.0\n", "HB build 2.0.0"},
        {"xHarbour 1.2.3 Intl. (SimpLex) (Build 20221118)\n", "xHB build 1.2.3"},
        {"xHarbour build 1.2.1 Intl. (SimpLex) (Rev. 6406)\n", "xHB build 1.2.1"},
        // The banner after a first line of something else.
        {"warning: x\r\nHarbour 3.2.1dev (r1)\r\n", "HB build 3.2.1"},
        {"Harbour Make (hbmk2) 3.2.1dev (r1)\n", ""},
        {"Cannot open input file: \n", ""},
        {"", ""},
    };
    // The banner may follow other lines and end in CRLF. A missing patch number becomes 0 (2.0
    // gives 2.0.0), and suffixes such as dev are dropped. hbmk2's banner, an error text and empty
    // output all give nothing.
    for (const auto &c : cases)
        EXPECT_EQ(HarbourBannerVersion(QString::fromUtf8(c.output)), QString::fromUtf8(c.version)) << c.output;
}

// The build goes by the found compiler's version only where the preset's
// text names another one of the Harbour family.
TEST(VersionDetection, TheBuildsCompilerText)
{
    const struct
    {
        const char *preset;
        const char *found;
        const char *used;
    } cases[] = {
        {"HB build 3.0.0", "HB build 3.2.1", "HB build 3.2.1"},
        {"HB build 3.2.1 (Simplex)", "HB build 3.2.1", "HB build 3.2.1 (Simplex)"},
        {"HB build 3.0.0", "", "HB build 3.0.0"},
        {"xHB build 1.2.3", "HB build 3.2.1", "HB build 3.2.1"},
        {"GCC build 12", "HB build 3.2.1", "GCC build 12"},
        {"Clipper (R) 5.2e", "HB build 3.2.1", "Clipper (R) 5.2e"},
    };
    // The found text is used only when the preset names a Harbour or xHarbour version other than
    // the one found. The same version with extra words, an empty found text, or another compiler
    // family keeps the preset.
    for (const auto &c : cases)
        EXPECT_EQ(BuildCompilerText(QString::fromUtf8(c.preset), QString::fromUtf8(c.found)), QString::fromUtf8(c.used))
            << c.preset << " / " << c.found;
}

// With a list file the answers outlive the program: the next one asks no
// compiler whose file stayed the same, asks one that changed, and a list
// that is no list (or unreadable) only means asking again.
TEST(VersionDetection, TheKeptListSparesTheNextProgramTheQuestion)
{
    QTemporaryDir dir;
    const QString runs = dir.filePath(QStringLiteral("runs"));
    const QString list = dir.filePath(QStringLiteral("cache/harbour-versions"));
    // The fake compiler appends 'run' to the runs file each time it starts, so that file counts
    // real starts across every THarbourVersions object.
    const QString harbour = test::WriteExecutable(
        dir.filePath(QStringLiteral("bin/harbour")),
        "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\necho 'Harbour 3.2.1dev (r1)'\n");
    {
        // The braces end this object before the next one is made, so the next one can learn the
        // answer only from the list file.
        THarbourVersions first;
        first.SetListFile(list);
        EXPECT_EQ(first.Of(harbour), QStringLiteral("HB build 3.2.1"));
        EXPECT_EQ(first.Runs(), 1);
    }
    THarbourVersions next;
    next.SetListFile(list);
    EXPECT_EQ(next.Of(harbour), QStringLiteral("HB build 3.2.1"));
    // Runs() counts only this object's own starts, so zero means the list gave the answer.
    EXPECT_EQ(next.Runs(), 0);

    // Another compiler in its place: asked again, and the list says so.
    QFile::remove(harbour);
    test::WriteExecutable(harbour, "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\necho 'Harbour 3.0.0 (Rev. 16951)'\n");
    QFile f(harbour);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The modification time is moved a minute ahead so the new file differs from the listed one
    // even when both were written within the same second.
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    THarbourVersions later;
    later.SetListFile(list);
    EXPECT_EQ(later.Of(harbour), QStringLiteral("HB build 3.0.0"));
    EXPECT_EQ(later.Runs(), 1);
    THarbourVersions after;
    after.SetListFile(list);
    EXPECT_EQ(after.Of(harbour), QStringLiteral("HB build 3.0.0"));
    EXPECT_EQ(after.Runs(), 0);

    // Each of these cannot be read as a list: empty fields, fields that do not fit, NUL bytes, or
    // an empty file. In each case the compiler is asked again, exactly once.
    for (const QByteArray &bad : {QByteArray("\t\t\t\n"), QByteArray("x\ty\tz\tw\n"), QByteArray(3, '\0'), QByteArray()}) {
        test::WriteFile(list, bad);
        THarbourVersions fresh;
        fresh.SetListFile(list);
        EXPECT_EQ(fresh.Of(harbour), QStringLiteral("HB build 3.0.0")) << bad.toHex().constData();
        EXPECT_EQ(fresh.Runs(), 1);
    }
    // Six starts in all: the first, one after the replacement, and one for each of the four bad
    // lists.
    EXPECT_EQ(test::ReadFile(runs), "run\nrun\nrun\nrun\nrun\nrun\n");
}

// Each compiler runs once while its file stays the same; one that does not
// end in time gives nothing, and the build does not wait longer for it.
TEST(VersionDetection, ACompilerIsAskedOnceWhileItsFileStaysTheSame)
{
    QTemporaryDir dir;
    const QString runs = dir.filePath(QStringLiteral("runs"));
    const QString harbour = test::WriteExecutable(
        dir.filePath(QStringLiteral("bin/harbour")),
        "#!/bin/sh\necho run >> '" + runs.toUtf8() + "'\n[ \"$1\" = -build ] && echo 'Harbour 3.2.1dev (r1)'\nexit 0\n");
    THarbourVersions versions;
    EXPECT_EQ(versions.Of(harbour), QStringLiteral("HB build 3.2.1"));
    EXPECT_EQ(versions.Of(harbour), QStringLiteral("HB build 3.2.1"));
    // The second Of is answered from memory without starting the compiler.
    EXPECT_EQ(versions.Runs(), 1);
    EXPECT_EQ(test::ReadFile(runs), "run\n");
    // Another compiler in its place: asked again.
    QFile::remove(harbour);
    test::WriteExecutable(harbour, "#!/bin/sh\necho 'Harbour 3.0.0 (Rev. 16951)'\n");
    QFile f(harbour);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(versions.Of(harbour), QStringLiteral("HB build 3.0.0"));
    EXPECT_EQ(versions.Runs(), 2);
    // A path with no file behind it gives an empty string.
    EXPECT_EQ(versions.Of(dir.filePath(QStringLiteral("bin/missing"))), QString());

    const QString hangs = test::WriteExecutable(dir.filePath(QStringLiteral("hangs/harbour")), "#!/bin/sh\nexec sleep 30\n");
    // A time limit far below the script's 30-second sleep. The second call neither starts the
    // script again (Runs stays 1) nor waits for it.
    THarbourVersions quick(300);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(quick.Of(hangs), QString());
    EXPECT_EQ(quick.Of(hangs), QString());
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(quick.Runs(), 1);
}
