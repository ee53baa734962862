#include "builder/buildmacros.h"
#include "core/truth.h"
#include "project/project.h"

#include <gtest/gtest.h>

using namespace vorn;

// Checks how compiler version text becomes a short version name, how TBuildMacros fills and
// expands "$" macros from that text and a project, which -D options are produced from a list of
// version names, and the generated header text with its include guard. SetBuildMacros has to run
// before Value or ExpandMacros can return the compiler macros.
TEST(BuildMacros, FromTheCompilerTextAndTheProject)
{
    struct Case { const char *text; const char *name; };
    // Each name is the leading word, then "_" and the version digits with the dots dropped, so
    // "0.99.2" gives "0992"; text in parentheses is ignored, extra spaces change nothing, and the
    // third case joins with a space and keeps its trailing letter.
    const Case names[] = {{"HB build 0.99.2 (Simplex)", "HB_0992"}, {"xHB build 1.00", "xHB_100"},
                          {"Clipper (R) 5.2e", "Clipper 52e"}, {"  HB  build  3.0.0  ", "HB_300"}};
    for (const Case &c : names)
        EXPECT_EQ(CompilerVersionName(QString::fromUtf8(c.text)), QString::fromUtf8(c.name)) << c.text;

    // With root "/p", output path "out", name "app" and type "exe", the "$*" macro below becomes
    // "/p/out/app.exe".
    TProject project;
    project.SetRoot(QStringLiteral("/p"));
    project.SetOutPutPath(QStringLiteral("out"));
    project.SetOutPutName(QStringLiteral("app"));
    project.SetTargetType(QStringLiteral("exe"));
    TBuildMacros macros;
    // All the compiler macros checked below come from the single text "xHB build 1.00"; the
    // project only feeds "$*".
    macros.SetBuildMacros(QStringLiteral("xHB build 1.00"), &project);
    EXPECT_EQ(macros.Value(QStringLiteral("$j")), QStringLiteral("xHB"));
    EXPECT_EQ(macros.Value(QStringLiteral("$hV")), QStringLiteral("xHB_100"));
    EXPECT_EQ(macros.Value(QStringLiteral("$v")), QStringLiteral("100"));
    EXPECT_EQ(macros.Value(QStringLiteral("$h")), QStringLiteral("HARBOUR"));
    EXPECT_EQ(macros.Value(QStringLiteral("$*")), QStringLiteral("/p/out/app.exe"));
    // "($*3)" gives the bare file name without extension, "($*1)" the full path without extension,
    // "($)" the project root and "(!)" the output folder with a trailing slash.
    EXPECT_EQ(macros.ExpandMacros(QStringLiteral("($*3).prg"), &project), QStringLiteral("app.prg"));
    EXPECT_EQ(macros.ExpandMacros(QStringLiteral("($*1).map in ($) to (!)"), &project),
              QStringLiteral("/p/out/app.map in /p to /p/out/"));
    // Without a project, macros already set still expand, and the macro name is matched ignoring
    // case ("$HV" finds "$hV").
    EXPECT_EQ(macros.ExpandMacros(QStringLiteral("($HV)"), nullptr), QStringLiteral("xHB_100")); // any case
    // A null value overwrites the macro instead of leaving the old one.
    macros.SetMacro(QStringLiteral("$j"), QString());
    EXPECT_EQ(macros.Value(QStringLiteral("$j")), QString());
}

TEST(BuildMacros, DefineOptionsUpToTheCurrentVersion)
{
    // The "# " line only groups the list and is never emitted; the remaining names are matched by
    // their prefix against the current version.
    const QStringList list = {QStringLiteral("# Harbour"), QStringLiteral("HB_0990"), QStringLiteral("HB_0991"),
                              QStringLiteral("HB_0992"), QStringLiteral("HB_0993"), QStringLiteral("xHB_099"),
                              QStringLiteral("xHB_100")};
    // The family define comes first with two spaces after it, then each listed name of the same
    // prefix up to the current one; HB_0993 is past 0992 and is left out.
    EXPECT_EQ(CompilerDefineOptions(QStringLiteral("HB build 0.99.2 (Simplex)"), list),
              QStringLiteral(" -DHB  -DHB_0990 -DHB_0991 -DHB_0992"));
    EXPECT_EQ(CompilerDefineOptions(QStringLiteral("xHB build 1.00"), list), QStringLiteral(" -DxHB  -DxHB_099 -DxHB_100"));
    // A version name missing from the list yields only the family define, and a null compiler text
    // yields nothing.
    EXPECT_EQ(CompilerDefineOptions(QStringLiteral("HB build 9.9"), list), QStringLiteral(" -DHB "));
    EXPECT_EQ(CompilerDefineOptions(QString(), list), QString());
}

TEST(BuildMacros, HeaderText)
{
    // The third argument is copied into the comment block and also hashed by FileIdOf into the
    // guard, so the same text always gives the same guard; each -D option turns into a "#define"
    // line, and every line ends in CRLF.
    const QString text = CompilerHeaderText(QStringLiteral("HB build 0.99.2 (Simplex)"),
                                            QStringLiteral(" -DHB  -DHB_0990"), QStringLiteral("01/02/2026 - 10:00:00"));
    // The guard is the version name, "_", then the FileIdOf number of the time text.
    const QString guard = QStringLiteral("HB_0992_") + QString::number(FileIdOf(QStringLiteral("01/02/2026 - 10:00:00")));
    EXPECT_EQ(text, QStringLiteral("/*\r\n"
                                   " * Este arquivo foi gerado automaticamente pela VornStudio e contem diversas\r\n"
                                   " * diretrivas de processamento indicando detalhes do compilador/linker usado\r\n"
                                   " * para gerar o arquivo final deste projeto.\r\n"
                                   " *\r\n"
                                   " * 01/02/2026 - 10:00:00\r\n"
                                   " */\r\n"
                                   "\r\n"
                                   "#ifndef _XINC_%1\r\n"
                                   "   #define _XINC_%1\r\n"
                                   "\r\n"
                                   "   #define VORN_TITLE   \"Vorn Studio\"\r\n"
                                   "   #define VORN_VER     \"0.70\"\r\n"
                                   "   #define VORN_RELEASE \"Abril/2008\"\r\n"
                                   "   #define VORN_PRESET  \"HB build 0.99.2 (Simplex)\"\r\n"
                                   "\r\n"
                                   "   #define HB\r\n"
                                   "   #define HB_0990\r\n"
                                   "#endif\r\n")
                         .arg(guard));
    // A guard holds only letters, digits and "_".
    const QString odd = CompilerHeaderText(QStringLiteral("HB build 3.0-dev (r1)"), QString(), QStringLiteral("x"));
    // "3.0-dev" becomes "30_DEV": the dot is dropped, "-" turns into "_" and the letters are
    // upper-cased.
    EXPECT_TRUE(odd.contains(QStringLiteral("#ifndef _XINC_HB_30_DEV_")));
}
