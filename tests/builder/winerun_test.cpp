// Windows programs run under Wine: the command (env's settings, Wine, the
// program, its arguments as given), the way it says Wine is missing, and the
// plain output a pipe gets; and the presets of a toolchain added after a
// user wrote their own presets file.
#include "builder/compilerlist.h"
#include "builder/winerun.h"
#include "support/files.h"
#include "support/scriptedprompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// PATH set for the scope of a test.
struct PathSet
{
    explicit PathSet(const QByteArray &path) : saved(qgetenv("PATH")) { qputenv("PATH", path); }
    ~PathSet() { qputenv("PATH", saved); }
    QByteArray saved;
};

} // namespace

TEST(WineRun, TheCommandAndItsRefusal)
{
    QTemporaryDir bin;
    const QString wine = test::WriteFile(bin.filePath(QStringLiteral("wine")), "#!/bin/sh\n");
    QFile::setPermissions(wine, QFile::ReadOwner | QFile::ExeOwner);
    const QStringList odd{QStringLiteral("-x"), QStringLiteral("a b"), QStringLiteral("\"q\""), QStringLiteral("WINEDEBUG=+all")};
    {
        PathSet path(QFile::encodeName(bin.path()));
        const TWineCommand c = WineCommandFor(QStringLiteral("/p/app.exe"), odd, bin.filePath(QStringLiteral("prefix")));
        ASSERT_TRUE(c.Error.isEmpty());
        EXPECT_EQ(c.Program, QStringLiteral("env"));
        EXPECT_EQ(c.Arguments, (QStringList{QStringLiteral("WINEPREFIX=") + bin.filePath(QStringLiteral("prefix")),
                                            QStringLiteral("WINEDEBUG=-all"), QStringLiteral("WINEDLLOVERRIDES=mscoree,mshtml="),
                                            wine, QStringLiteral("/p/app.exe")} + odd));
        EXPECT_TRUE(QFileInfo(bin.filePath(QStringLiteral("prefix"))).isDir());

        // A pipe: plain output, before the program; once only; not over the user's.
        QString program = c.Program;
        QStringList arguments = c.Arguments;
        PreferPlainOutput(program, arguments);
        EXPECT_EQ(arguments.value(1), QStringLiteral("HB_GT=cgi"));
        EXPECT_EQ(arguments.mid(arguments.indexOf(wine)), (QStringList{wine, QStringLiteral("/p/app.exe")} + odd));
        const QStringList once = arguments;
        PreferPlainOutput(program, arguments);
        EXPECT_EQ(arguments, once);
        // A program's own argument that looks like a setting is not one.
        QString other = QStringLiteral("/usr/bin/app");
        QStringList untouched = odd;
        PreferPlainOutput(other, untouched);
        EXPECT_EQ(untouched, odd);
    }
    PathSet none(QFile::encodeName(bin.filePath(QStringLiteral("nothing"))));
    const TWineCommand missing = WineCommandFor(QStringLiteral("/p/app.exe"), {}, bin.filePath(QStringLiteral("prefix")));
    EXPECT_TRUE(missing.Program.isEmpty());
    EXPECT_TRUE(missing.Error.contains(QStringLiteral("app.exe")) && missing.Error.contains(QStringLiteral("apt install wine")))
        << missing.Error.toStdString();
    EXPECT_TRUE(IsWindowsProgram(QStringLiteral("/x/APP.EXE")));
    EXPECT_FALSE(IsWindowsProgram(QStringLiteral("/x/app")));
}

// A user's presets file written before a toolchain was added lacks its
// section: that toolchain gets the shipped presets; a section the user
// emptied stays empty.
TEST(WineRun, PresetsOfAToolchainAddedLater)
{
    QTemporaryDir dir;
    const QString scripts = dir.filePath(QStringLiteral("scripts"));
    QDir().mkpath(scripts);
    test::WriteFile(scripts + QStringLiteral("/a.xCompiler"), "<compiler name=\"A\" source=\"a.prg\">");
    test::WriteFile(scripts + QStringLiteral("/w.xCompiler"), "<compiler name=\"W\" source=\"a.prg\" target=\"win\">");
    test::WriteFile(scripts + QStringLiteral("/e.xCompiler"), "<compiler name=\"E\" source=\"a.prg\">");
    const QString shipped = test::WriteFile(scripts + QStringLiteral("/Presets.xIni"),
                                            "[a.xCompiler]\r\nVersion=A shipped|ID=1\r\n[w.xCompiler]\r\nVersion=W shipped|ID=5\r\n"
                                            "[e.xCompiler]\r\nVersion=E shipped|ID=6\r\n");
    const QString user = test::WriteFile(dir.filePath(QStringLiteral("user.xIni")), "[a.xCompiler]\r\nVersion=A mine|ID=1\r\n[e.xCompiler]\r\n");
    test::ScriptedPrompt prompt;
    TCompilerList list;
    list.LoadDefinitions(prompt, scripts);
    list.LoadPresets(user, shipped);
    const auto presetsOf = [&](const char *name) { return list.Items(list.IndexOfName(QString::fromLatin1(name)))->Presets(); };
    EXPECT_EQ(presetsOf("A"), QStringList{QStringLiteral("Version=A mine|ID=1")});
    EXPECT_EQ(presetsOf("W"), QStringList{QStringLiteral("Version=W shipped|ID=5")});
    EXPECT_TRUE(presetsOf("E").isEmpty());
    EXPECT_EQ(TargetPlatformOf(*list.Items(list.IndexOfName(QStringLiteral("W")))), QStringLiteral("win"));
}
