#include "support/files.h"
#include "builder/installfolders.h"
#include "builder/versiondetect.h"

#include <QDir>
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
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("(arquivo não encontrado!)"));
    test::WriteFile(exe, QByteArray("\x7f" "ELF...", 7));
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("(Arquivos de versão não encontrados)"));
    test::WriteFile(dir.filePath(QStringLiteral("include/hbver.h")),
          "#define HB_VER_MAJOR    3  /* major */\n#define HB_VER_MINOR 0\n#define HB_VER_REVISION 0\n"
          "#define HB_VER_VORNX 9\n#define HB_VER_LEX \"\"\n");
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("HB build 3.0.0 (Simplex)"));
    // Harbour 3.2's header, as its installation has it.
    test::WriteFile(dir.filePath(QStringLiteral("include/hbver.h")),
          "#define HB_VER_MAJOR    3        /* Major version number */\n"
          "#define HB_VER_MINOR    2        /* Minor version number */\n"
          "#define HB_VER_RELEASE  1        /* Release number */\n"
          "#define HB_VER_STATUS   \"dev\"    /* Build status (all lowercase) */\n");
    EXPECT_EQ(HarbourVersion(exe), QStringLiteral("HB build 3.2.1 (Simplex)"));
    test::WriteFile(exe, "binary _XHARBOUR_ marker");
    EXPECT_TRUE(HarbourVersion(exe).startsWith(QStringLiteral("xHB build ")));

    const QString clipper = dir.filePath(QStringLiteral("clipper/CLIPPER.EXE"));
    test::WriteFile(clipper, QByteArray("junk Clipper (R) 5.2e Intl.\0more", 33));
    EXPECT_EQ(HarbourVersion(clipper), QStringLiteral("Clipper (R) 5.2e Intl."));
    test::WriteFile(clipper, "nothing here");
    EXPECT_EQ(HarbourVersion(clipper), QStringLiteral("Wrong version!"));
}

TEST(VersionDetection, Linkers)
{
    QTemporaryDir dir;
    test::WriteFile(dir.filePath(QStringLiteral("BLINKER.EXE")), "xx Blinker 7.00 yy");
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("BLINKER.EXE"))), QStringLiteral("Blinker 7.0"));
    test::WriteFile(dir.filePath(QStringLiteral("cpp32.exe")), "``````TC5.5.1 more");
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("cpp32.exe"))), QStringLiteral("BCC 5.5.1"));
    test::WriteFile(dir.filePath(QStringLiteral("other")), "x");
    EXPECT_EQ(LinkerVersion(dir.filePath(QStringLiteral("other"))), QString());
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("gcc"));
    if (!gcc.isEmpty())
        EXPECT_TRUE(LinkerVersion(gcc).startsWith(QStringLiteral("GCC ")));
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
    EXPECT_EQ(LibBesideCompiler(hb + "/bin/harbour"), hb + "/lib/linux/gcc");
    // An installation: include/harbour and lib/harbour.
    const QString sys = dir.filePath(QStringLiteral("sys"));
    test::WriteFile(sys + "/bin/harbour", "");
    test::WriteFile(sys + "/include/harbour/hbapi.h", "");
    test::WriteFile(sys + "/lib/harbour/libhbvm.so", "");
    EXPECT_EQ(IncludeBesideCompiler(sys + "/bin/harbour"), sys + "/include/harbour");
    EXPECT_EQ(LibBesideCompiler(sys + "/bin/harbour"), sys + "/lib/harbour");
    // A C compiler's prefix is no xBase installation: its lib/ tree is not searched.
    const QString c = dir.filePath(QStringLiteral("c"));
    test::WriteFile(c + "/bin/gcc", "");
    test::WriteFile(c + "/lib/x86_64/other/libhbvm.a", "");
    EXPECT_EQ(LibBesideCompiler(c + "/bin/gcc"), QString());
}
