// Editing a preset: the toolchain found along SET PATH and the version text
// that names the preset, the GUI library read from SET INCLUDE, the
// subfolders taken in, unique names and the checks before accepting.
#include "support/files.h"
#include "builder/compilerdefinition.h"
#include "builder/presetedit.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace vorn;

namespace {

// Stand-in toolchains below one folder: a Harbour (an executable with the
// version header beside its folder), a gcc that tells its version, and a
// Harbour without any version header.
struct Toolchains
{
    // Every toolchain sits under this temporary folder, which is removed along with the object, so
    // each test starts from fresh files.
    QTemporaryDir dir;
    // The three bin folders that the tests place on SET PATH.
    QString hbBin, cBin, bareBin;

    Toolchains()
    {
        hbBin = dir.filePath(QStringLiteral("hb/bin"));
        // The script ignores its arguments, so this toolchain's version can only come from the
        // hbver.h in the include folder that sits beside bin.
        test::WriteExecutable(hbBin + "/harbour", "#!/bin/sh\nexit 0\n");
        test::WriteFile(dir.filePath(QStringLiteral("hb/include/hbver.h")),
                        "#define HB_VER_MAJOR 3\n#define HB_VER_MINOR 0\n#define HB_VER_REVISION 0\n");
        cBin = dir.filePath(QStringLiteral("c/bin"));
        // The script prints 12.2.0 only when asked with -dumpfullversion and fails for anything
        // else, so detection has to ask in exactly that way.
        test::WriteExecutable(cBin + "/gcc", "#!/bin/sh\n[ \"$1\" = -dumpfullversion ] && echo 12.2.0 && exit 0\nexit 1\n");
        // A C compiler's prefix may hold a Harbour header too: gcc still
        // says its own version.
        test::WriteFile(dir.filePath(QStringLiteral("c/include/hbver.h")), "#define HB_VER_MAJOR 9\n");
        // This toolchain has no include folder, so no version header is ever found for it.
        bareBin = dir.filePath(QStringLiteral("bare/bin"));
        test::WriteExecutable(bareBin + "/harbour", "#!/bin/sh\nexit 0\n");
        // Used as SET INCLUDE by the first test to add the GUI library part to the version.
        test::WriteFile(dir.filePath(QStringLiteral("gui/guilib.ch")), "#define HWG_VERSION \"2.17\"\n");
    }
    QString path(const char *rel) const { return dir.filePath(QString::fromLatin1(rel)); }
};

// A null argument leaves the "compiler" key unset; a blank string sets it to spaces, and the
// NotFoundAndNotNeeded test treats both as a preset that needs no compiler.
std::unique_ptr<TCompiler> definitionOf(const QString &compiler)
{
    auto d = std::make_unique<TCompiler>();
    d->SetKey(QStringLiteral("name"), QStringLiteral("Stand-in"));
    if (!compiler.isNull())
        d->SetKey(QStringLiteral("compiler"), compiler);
    return d;
}

// Sets PATH for the lifetime of the object.
struct PathOverride
{
    // The member initializer runs before the constructor body, so the old PATH is saved before it
    // is replaced; the destructor puts it back even when an ASSERT ends the test early.
    QByteArray saved = qgetenv("PATH");
    explicit PathOverride(const QString &path) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", saved); }
};

} // namespace

TEST(PresetDetection, VersionIsComposedFromCompilerLinkerAndGuiLibrary)
{
    const Toolchains t;
    const auto harbour = definitionOf(QStringLiteral("harbour"));
    const struct
    {
        const char *what;
        QString path, include;
        QString version;
        bool linkerFound;
    } cases[] = {
        {"compiler alone", t.hbBin, QString(), QStringLiteral("HB build 3.0.0 (Simplex)"), false},
        {"gcc as linker, the GUI library last", t.cBin + " ; " + t.hbBin, t.path("gui"),
         QStringLiteral("HB build 3.0.0 (Simplex) & GCC 12.2.0 & HwGui 2.17"), true},
        {"no version header: the status is left out", t.bareBin + ";" + t.cBin, QString(), QStringLiteral("GCC 12.2.0"),
         true},
        // Nothing is left: the compiler's file name names the preset.
        {"no version at all", t.bareBin, QString(), QStringLiteral("harbour"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PresetFields fields;
        fields.path = c.path;
        fields.include = c.include;
        // SET PATH items are split on ";" with the spaces around them ignored, and the version
        // parts are joined by " & " in the order compiler, linker, GUI library.
        const PresetDetection d = DetectPreset(*harbour, fields);
        EXPECT_TRUE(d.needed);
        EXPECT_FALSE(d.compiler.isEmpty());
        EXPECT_EQ(d.version, c.version);
        // A linker is found only when the gcc folder is on the path.
        EXPECT_EQ(!d.linker.isEmpty(), c.linkerFound) << d.linker.toStdString();
        // The version names a preset that can be accepted.
        EXPECT_EQ(UniquePresetName(d.version, {}), c.version);
        // The braces fill PresetFields in the order name, path, include, lib, obj, defines.
        EXPECT_EQ(CheckPreset({c.version, c.path, {}, {}, {}, {}}, {}, d, QStringLiteral("harbour")), std::nullopt);
    }
}

TEST(PresetDetection, CCompilerTellsItsOwnVersionOnce)
{
    const Toolchains t;
    PresetFields fields;
    fields.path = t.cBin;
    const PresetDetection d = DetectPreset(*definitionOf(QStringLiteral("gcc")), fields);
    // The compiler is reported as the full path of the executable that was found.
    EXPECT_EQ(d.compiler, t.cBin + "/gcc");
    // Not the Harbour header beside it, and not again as the linker.
    EXPECT_EQ(d.version, QStringLiteral("GCC 12.2.0"));
}

TEST(PresetDetection, NotFoundAndNotNeeded)
{
    const Toolchains t;
    // The environment's PATH holds a harbour: an empty SET PATH (the system's
    // toolchain) finds it, a SET PATH of other folders does not.
    const PathOverride env(t.hbBin + ":" + QString::fromLocal8Bit(qgetenv("PATH")));
    const auto harbour = definitionOf(QStringLiteral("harbour"));
    // An empty or blank SET PATH falls back to the environment PATH.
    for (const QString &path : {QString(), QStringLiteral("  ")}) {
        PresetFields fields;
        fields.path = path;
        EXPECT_EQ(DetectPreset(*harbour, fields).compiler, t.hbBin + "/harbour");
    }
    // A folder without the executable, or a folder that does not exist, still leaves the compiler
    // needed, and CheckPreset then blames the path field with a message naming the key.
    for (const QString &path : {t.path("gui"), t.path("missing")}) {
        SCOPED_TRACE(path.toStdString());
        PresetFields fields;
        fields.path = path;
        const PresetDetection d = DetectPreset(*harbour, fields);
        EXPECT_TRUE(d.needed);
        EXPECT_TRUE(d.compiler.isEmpty());
        EXPECT_TRUE(d.version.isEmpty());
        const auto problem = CheckPreset({QStringLiteral("Harbour"), path, {}, {}, {}, {}}, {}, d, QStringLiteral("harbour"));
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->field, QStringLiteral("path"));
        EXPECT_EQ(problem->message,
                  QStringLiteral("O aplicativo necessário \"harbour\" não foi encontrado nas pastas informadas na "
                                 "configuração de SET PATH. É necessário especificar uma pasta válida para prosseguir."));
    }
    // Without a compiler key nothing is needed or searched for, even though hbBin holds an
    // executable.
    for (const QString &key : {QString(), QStringLiteral("   ")}) {
        PresetFields fields;
        fields.path = t.hbBin;
        const PresetDetection d = DetectPreset(*definitionOf(key), fields);
        EXPECT_FALSE(d.needed);
        EXPECT_TRUE(d.compiler.isEmpty());
    }
}

// The Return keyword may be in any case, with or without a space before "(", and the string may
// use either kind of quote; "Extended Edition" is shortened to "Ext Edition" and keeps its build
// number, while the plain form drops the part in parentheses.
TEST(PresetDetection, MiniGuiVersionFromErrorSource)
{
    const struct
    {
        const char *text;
        const char *expected;
    } cases[] = {
        {"   Return (\"Harbour MiniGUI Extended Edition 2.1.1 (Build 100)\")", "MiniGUI Ext Edition 2.1.1 Build 100"},
        {"Return(\"Harbour MiniGUI Extended Edition 2.1.1 (Build 100)\")", "MiniGUI Ext Edition 2.1.1 Build 100"},
        {"\tRETURN (\"Harbour MiniGUI 2.0.5 (Build 46)\")", "MiniGUI 2.0.5"},
        {"Function Version()\r\n  Return ('Harbour MiniGUI 1.7 (Build 3)')\r\n", "MiniGUI 1.7"},
        // The double-quoted line wins over an earlier single-quoted one.
        {"Return ('Harbour MiniGUI 1.0 (a)')\nReturn (\"Harbour MiniGUI 2.0 (b)\")\n", "MiniGUI 2.0"},
        // Malformed and short lines give nothing.
        {"Return(\"HarbourMiniGUI", ""},
        {"Return (\"Harbour MiniGUI\")", ""},
        {"Return (\"Harbour MiniGUI (Build 1)\")", ""},
        {"Return('Harbour", ""},
        {"Return (\"Harbour\" + \" MiniGUI 1.0\")", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // A text with no version number, or a string split by "+", gives an empty result.
        EXPECT_EQ(MiniGuiVersion(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// SET INCLUDE folders are tried in their listed order, and each folder's known headers are matched
// ignoring case; a header without its version define gives way to the next one.
TEST(PresetDetection, GuiLibraryFromIncludeFolders)
{
    const QByteArray miniGuiSource = "Return (\"Harbour MiniGUI Extended Edition 2.1.1 (Build 100)\")\n";
    const struct
    {
        const char *what;
        // Keys are paths relative to "@", which is replaced by the temporary folder before the
        // lookup.
        std::map<std::string, QByteArray> files; // below the folder "@"
        const char *include;
        const char *expected;
    } cases[] = {
        {"fivewin", {{"fw/fivewin.ch", "#define FWVERSION \"FWHX 17.01\"\n"}}, "@/fw", "FW 17.01"},
        {"header name in any case", {{"fw/FiveWin.CH", "#define FWVERSION \"FWH 23.07\"\n"}}, "@/fw", "FWH 23.07"},
        {"hwgui, define with a comment", {{"hw/guilib.ch", "  #define HWG_VERSION  \"2.17\"  // stable\n"}}, "@/hw",
         "HwGui 2.17"},
        {"hwgui without its define", {{"hw/guilib.ch", "#define HWG_BUILD 5\n"}}, "@/hw", ""},
        {"minigui", {{"mg/include/minigui.ch", ""}, {"mg/Source/h_error.prg", miniGuiSource}}, "@/mg/include",
         "MiniGUI Ext Edition 2.1.1 Build 100"},
        {"minigui, source folder in lower case",
         {{"mg/include/MINIGUI.CH", ""}, {"mg/source/H_Error.prg", "return (\"Harbour MiniGUI 3.0 (x)\")\n"}},
         "@/mg/include", "MiniGUI 3.0"},
        {"minigui without its source", {{"mg/include/minigui.ch", ""}}, "@/mg/include", ""},
        {"source beside the header is not read", {{"mg/minigui.ch", ""}, {"mg/Source/h_error.prg", miniGuiSource}},
         "@/mg", ""},
        {"folders before headers", {{"a/guilib.ch", "#define HWG_VERSION 2.17\n"}, {"b/fivewin.ch", "#define FWVERSION FW 1\n"}},
         "@/a;@/b", "HwGui 2.17"},
        {"an empty header gives way", {{"a/fivewin.ch", "#define OTHER 1\n"}, {"a/guilib.ch", "#define HWG_VERSION 2.17\n"}},
         "@/a", "HwGui 2.17"},
        {"blank items, missing folders", {{"b/fivewin.ch", "#define FWVERSION FW 1\n"}}, " ; @/missing;; @/b ;", "FW 1"},
        {"a folder named like a header", {{"d/fivewin.ch/x", ""}}, "@/d", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (const auto &[name, bytes] : c.files)
            test::WriteFile(dir.filePath(QString::fromStdString(name)), bytes);
        // Every "@" becomes the temporary folder, so the multi-folder cases such as "@/a;@/b" also
        // resolve.
        const QString include = QString::fromUtf8(c.include).replace(u'@', dir.path());
        // For the menu-library header the version comes from Source/h_error.prg (or source/) in
        // the parent of the include folder, never from beside the header.
        EXPECT_EQ(GuiLibraryVersion(include), QString::fromUtf8(c.expected));
    }
}

// The compiler's own folder and its parent are both searched for known subfolders; only folders
// that exist are added, and blank items already in the fields are dropped.
TEST(PresetSubfolders, AddedOnceFromTheCompilerFolderAndItsParent)
{
    QTemporaryDir dir;
    const QString tc = dir.filePath(QStringLiteral("tc"));
    const QString compiler = test::WriteExecutable(tc + "/bin/harbour", "#!/bin/sh\n");
    for (const char *sub : {"include", "lib/psdk", "obj", "bin/lib"})
        QDir().mkpath(tc + u'/' + QLatin1String(sub));
    // bin/obj is a plain file, so it is not taken as an obj folder.
    test::WriteFile(tc + "/bin/obj", "a file, not a folder");

    PresetFields fields;
    fields.include = QStringLiteral(";;/other ; ");
    // tc/lib is already listed with a trailing slash, so it is not added a second time.
    fields.lib = tc + QStringLiteral("/lib/"); // already there, written differently
    fields.obj = QStringLiteral(";");
    AddToolchainSubfolders(compiler, fields);
    EXPECT_EQ(fields.include, QStringLiteral("/other;") + tc + "/include");
    // The existing entry comes first, then bin/lib, then lib/psdk.
    EXPECT_EQ(fields.lib, tc + "/lib/;" + tc + "/bin/lib;" + tc + "/lib/psdk");
    EXPECT_EQ(fields.obj, tc + "/obj");

    // Again: nothing more.
    const PresetFields once = fields;
    // A second call adds nothing, because every subfolder it finds is already present.
    AddToolchainSubfolders(compiler, fields);
    EXPECT_EQ(fields.include, once.include);
    EXPECT_EQ(fields.lib, once.lib);
    EXPECT_EQ(fields.obj, once.obj);
}

TEST(PresetNames, UniqueName)
{
    // Taken names are compared after trimming and ignoring case, so the first name matches "HB
    // build 3.0.0" and "(1)" is also taken, which leaves "(2)".
    const QStringList taken{QStringLiteral(" HB build 3.0.0 "), QStringLiteral("hb BUILD 3.0.0(1)"), QStringLiteral("GCC(1)")};
    const struct
    {
        const char *base;
        const char *expected;
    } cases[] = {
        {"HB build 3.0.0", "HB build 3.0.0(2)"},
        {"  GCC 12  ", "GCC 12"},
        {"GCC", "GCC"},
        {"(Arquivos de versão não encontrados)", ""},
        {"  (arquivo não encontrado!)", ""},
        {"   ", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.base);
        EXPECT_EQ(UniquePresetName(QString::fromUtf8(c.base), taken), QString::fromUtf8(c.expected));
    }
}

// Checks run in this order: empty name, name in use, compiler not found, a "|" in the name, then
// path, include, lib, obj and defines; only the first failure is reported.
TEST(PresetChecks, FirstFailureInOrder)
{
    const QString invalidFolders = QStringLiteral(
        "Os diretórios informados para uso informados com %1 contém caracteres inválidos e por isto não será aceito. "
        "Remova os seguintes caracteres (se houver): |<>/\\\\");
    const QString invalidDefines = QStringLiteral(
        "As constantes informadas para uso na opção \"DEFINE\" contém caracteres inválidos e por isto não será aceita. "
        "Remova os seguintes caracteres (se houver): |<>/\\\\");
    PresetDetection found;
    found.version = QStringLiteral("HB build 3.0.0 (Simplex)");
    PresetDetection notFound;
    // notFound is left empty; wrong holds a version text that CheckPreset still treats as not
    // found.
    PresetDetection wrong;
    wrong.version = QStringLiteral("Wrong version!");
    const QString key = QStringLiteral("harbour");
    // "harbour 3" collides with " Harbour 3 " after trimming and ignoring case, while "Harbour 3
    // (2)" is free.
    const QStringList others{QStringLiteral("Outro"), QStringLiteral(" Harbour 3 ")};
    const struct
    {
        const char *what;
        PresetFields fields;
        const PresetDetection *detection;
        QString compilerKey;
        const char *field; // "" when accepted
        QString message;
    } cases[] = {
        {"empty name first", {QStringLiteral("  "), QStringLiteral("|"), {}, {}, {}, QStringLiteral("|")}, &notFound, key,
         "name", QStringLiteral("Você deve especificar um nome para esta configuração para continuar.")},
        {"name in use", {QStringLiteral("harbour 3"), {}, {}, {}, {}, {}}, &notFound, key, "name",
         QStringLiteral("Este nome \"harbour 3\" já está em uso, informe outro para continuar.")},
        {"compiler not found", {QStringLiteral("A|B"), {}, {}, {}, {}, {}}, &notFound, key, "path",
         CompilerNotFoundMessage(key)},
        {"wrong version", {QStringLiteral("A"), {}, {}, {}, {}, {}}, &wrong, key, "path", CompilerNotFoundMessage(key)},
        {"no compiler needed", {QStringLiteral("A|B"), {}, {}, {}, {}, {}}, &notFound, QString(), "name",
         invalidFolders.arg(QStringLiteral("Versão do Compilador"))},
        {"bar in path", {QStringLiteral("A"), QStringLiteral("/a|b"), QStringLiteral("|"), {}, {}, QStringLiteral("|")},
         &found, key, "path", invalidFolders.arg(QStringLiteral("SET PATH"))},
        {"bar in include", {QStringLiteral("A"), {}, QStringLiteral("|"), QStringLiteral("|"), {}, {}}, &found, key,
         "include", invalidFolders.arg(QStringLiteral("SET INCLUDE"))},
        {"bar in lib", {QStringLiteral("A"), {}, {}, QStringLiteral("|"), QStringLiteral("|"), {}}, &found, key, "lib",
         invalidFolders.arg(QStringLiteral("SET LIB"))},
        {"bar in obj", {QStringLiteral("A"), {}, {}, {}, QStringLiteral("|"), QStringLiteral("|")}, &found, key, "obj",
         invalidFolders.arg(QStringLiteral("SET OBJ"))},
        {"bar in defines", {QStringLiteral("A"), {}, {}, {}, {}, QStringLiteral("X|Y")}, &found, key, "defines",
         invalidDefines},
        {"accepted", {QStringLiteral("Harbour 3 (2)"), QStringLiteral("/a"), {}, {}, {}, QStringLiteral("X=1")}, &found,
         key, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = CheckPreset(c.fields, others, *c.detection, c.compilerKey);
        // An empty field string marks a case that has to be accepted.
        if (!*c.field) {
            EXPECT_FALSE(problem.has_value());
            continue;
        }
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->field, QString::fromLatin1(c.field));
        EXPECT_EQ(problem->message, c.message);
    }
}
