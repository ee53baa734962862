// Reading hbmk2 projects, over files kept in memory: tokens, quotes, macros,
// filters, options, nested and package files.
#include "project/foreignimport.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Files in memory under /p; every read is counted.
struct MemoryFiles
{
    // Keys are absolute paths, as the reader builds them, so a test can place nested files under
    // /p, /sys, /mine or /usr.
    QMap<QString, QString> files;
    // A name not in the map yields an empty QString, which is how an unset variable reaches the
    // reader.
    QMap<QString, QString> environment;
    // Every readFile call counts, failed ones too, so tests can prove that no file is read twice
    // and that endless nesting stops.
    QMap<QString, int> reads;
    // When set, every path reads as this text (for nesting without end).
    std::optional<QString> everywhere;

    // The callbacks capture this, so the returned Hbmk2Access must not outlive the MemoryFiles
    // that made it.
    Hbmk2Access Access()
    {
        Hbmk2Access access;
        access.readFile = [this](const QString &path) -> std::optional<QString> {
            // The count comes before the lookup, so a missing path is recorded as read as well.
            ++reads[path];
            if (everywhere)
                return everywhere;
            // A missing file gives nullopt, not empty text. That is how an unreadable file differs
            // from an empty one, which reads without error.
            if (!files.contains(path))
                return std::nullopt;
            return files.value(path);
        };
        // Lists only the files directly in the folder, by bare name. For folder /p with keys
        // /p/a.hbc and /p/sub/b.hbc, only a.hbc is listed, since "sub/b.hbc" still holds a slash.
        // The everywhere text is not used here.
        access.listFolder = [this](const QString &folder) {
            QStringList names;
            for (const QString &path : files.keys())
                if (path.startsWith(folder + u'/') && !path.mid(folder.size() + 1).contains(u'/'))
                    names << path.mid(folder.size() + 1);
            return names;
        };
        access.environment = [this](const QString &name) { return environment.value(name); };
        return access;
    }

    // The project always lives at /p/main.hbp, so relative names resolve against /p and hb_name
    // gives main. Later calls overwrite the same entry.
    Hbmk2Project Read(const QString &text)
    {
        files[QStringLiteral("/p/main.hbp")] = text;
        return ReadHbmk2Project(QStringLiteral("/p/main.hbp"), Access());
    }
};

// Prefixes each name with the folder Read uses, e.g. {"a.prg"} becomes {"/p/a.prg"}.
QStringList inP(const QStringList &names)
{
    QStringList out;
    for (const QString &n : names)
        out << QStringLiteral("/p/") + n;
    return out;
}

} // namespace

TEST(Hbmk2Reader, TokensQuotesCommentsAndMacros)
{
    struct Case
    {
        const char *text;
        QStringList sources;
    };
    // Blanks, tabs and CR LF separate tokens. Either kind of quote groups blanks and is dropped,
    // even inside a token, so x"y z".prg becomes xy z.prg. An unclosed quote runs to the end. #
    // comments out to the end of the line, and a lone CR ends it too. A bare name gets .prg. An
    // unset macro adds nothing. Backslashes count as separators, .. climbs out of /p, and absolute
    // paths are kept.
    const Case cases[] = {
        {"a.prg  b.c\tc.cpp\r\nd.ch e.h f.rc",
         {"/p/a.prg", "/p/b.c", "/p/c.cpp", "/p/d.ch", "/p/e.h", "/p/f.rc"}},
        {"\"a b.prg\" 'c d.prg' x\"y z\".prg", {"/p/a b.prg", "/p/c d.prg", "/p/xy z.prg"}},
        {"\"open quote.prg", {"/p/open quote.prg"}},
        {"# x.prg\n   # y.prg\rz.prg", {"/p/z.prg"}},
        {"main", {"/p/main.prg"}},
        {"${hb_dir}x.prg ${hb_name}.prg ${VORN_T}.prg ${unset}y.prg", {"/p/x.prg", "/p/main.prg", "/p/t.prg", "/p/y.prg"}},
        // What a macro gives is not read again.
        {"${LOOP}.prg", {"/p/${LOOP}.prg"}},
        {"sub\\win.prg ../up.prg /abs/c.c", {"/p/sub/win.prg", "/up.prg", "/abs/c.c"}},
    };
    for (const Case &c : cases) {
        MemoryFiles fs;
        // LOOP expands to its own text. Since a result is not expanded again, it stays as literal
        // text instead of recursing.
        fs.environment = {{"VORN_T", "t"}, {"LOOP", "${LOOP}"}};
        EXPECT_EQ(fs.Read(QString::fromUtf8(c.text)).sources, c.sources) << c.text;
    }
}

TEST(Hbmk2Reader, FiltersKeepOrSkipTheirToken)
{
    struct Case
    {
        const char *filter;
        bool keeps;
    };
    // The expected values treat linux, unix, gcc and allgcc as true and win and msvc as false,
    // without regard to case. Malformed filters count as false, and an empty one keeps its token.
    // For variables, yes counts as true and no, 0 or unset as false. The quoted comparison ignores
    // case (HB_MT is "no", so ='NO' holds), and > compares as text.
    const Case cases[] = {
        {"linux", true},        {"unix", true},         {"gcc", true},           {"allgcc", true},
        {"LINUX", true},        {"win", false},         {"msvc", false},         {"!win", true},
        {"!linux", false},      {"unix|win", true},     {"win|unix", true},      {"unix&win", false},
        {"linux&&gcc", true},   {"win||gcc", true},     {"(win|linux)&!msvc", true}, {"!(linux|win)", false},
        {"hb_ispath='x'", false}, {"", true},            {"linux&", false},
        {"(linux", false},      {"linux)", false},      {"&", false},            {"!!linux", true},
        // Other words are variables of the environment, as hbmk2 reads them.
        {"HB_HAS_GPM", true},   {"OFF", false},         {"ZERO", false},         {"UNSET", false},
        {"!HB_MT='no'", false}, {"HB_MT='NO'", true},   {"HB_MT>'a'", true},     {"x86_64&win", false},
    };
    for (const Case &c : cases) {
        MemoryFiles fs;
        fs.environment = {{"HB_HAS_GPM", "yes"}, {"OFF", "no"}, {"ZERO", "0"}, {"HB_MT", "no"}};
        // One filter guards both a source and a -cflag value. A kept filter yields a.prg and -DX;
        // a dropped one yields neither, and the source token lands in ignored as written.
        const QString token = u'{' + QString::fromLatin1(c.filter) + QStringLiteral("}a.prg");
        const Hbmk2Project p = fs.Read(token + QStringLiteral(" -cflag={") + QString::fromLatin1(c.filter) +
                                       QStringLiteral("}-DX"));
        EXPECT_EQ(p.sources, c.keeps ? inP({"a.prg"}) : QStringList()) << c.filter;
        EXPECT_EQ(p.cFlags, c.keeps ? QStringList{"-DX"} : QStringList()) << c.filter;
        EXPECT_EQ(p.ignored.contains(token), !c.keeps) << c.filter;
    }
    // A brace without its closing one is no filter; a macro's braces are none.
    MemoryFiles fs;
    // "{linux" has no closing brace, so it is a file name and gets .prg. In the last token the
    // braces of ${hb_name} are not a filter but {win} is. It is false, so the token is dropped and
    // recorded unexpanded.
    const Hbmk2Project p = fs.Read(QStringLiteral("{linux a.prg ${hb_name}{win}.prg"));
    EXPECT_EQ(p.sources, inP({"{linux.prg", "a.prg"}));
    EXPECT_EQ(p.ignored, QStringList{"${hb_name}{win}.prg"});
}

TEST(Hbmk2Reader, OptionsGoWhereTheProjectKeepsThem)
{
    MemoryFiles fs;
    const Hbmk2Project p = fs.Read(QStringLiteral(
        "-inc -incpath=i1 -ii2 -i -Llib -lfoo -l -obin/out -dA -dB=2 -w3 -ES2 -gc1 -w -prgflag=-b -ldflag=-s "
        "-ldflag+=-z -hblib -hbdyn -optim -debug -lang=pt -instpath=x -icon=a.ico -gtcgi -mt -plugin=p.hb "
        "-env:A=1 -run x.txt other.hbp"));
    // -incpath= and -i<path> both add folders resolved against /p, while -inc is ignored.
    EXPECT_EQ(p.includePaths, inP({"i1", "i2"}));
    EXPECT_EQ(p.libraryPaths, inP({"lib"}));
    EXPECT_EQ(p.libraries, QStringList{"foo"});
    // -obin/out splits at the last slash into the folder /p/bin and the name out.
    EXPECT_EQ(p.outputName, QStringLiteral("out"));
    EXPECT_EQ(p.outputFolder, QStringLiteral("/p/bin"));
    // -d takes a bare name or name=value.
    EXPECT_EQ(p.defines, QStringList({"A", "B=2"}));
    // -w alone is the compiler's -w1; -i and -l alone are its switches too.
    EXPECT_EQ(p.harbourLevels, QStringList({"-w3", "-es2", "-gc1", "-w1"}));
    EXPECT_EQ(p.harbourFlags, QStringList({"-i", "-l"}));
    EXPECT_EQ(p.prgFlags, QStringList{"-b"});
    EXPECT_EQ(p.ldFlags, QStringList({"-s", "-z"}));
    EXPECT_EQ(p.targetType, QStringLiteral("hblib")); // the first one counts
    EXPECT_EQ(p.virtualMachine, QStringLiteral("hbvmmt"));
    // ignored keeps each token's original text in reading order, including a plain data file and a
    // nested .hbp.
    EXPECT_EQ(p.ignored, QStringList({"-inc", "-optim", "-debug", "-lang=pt", "-instpath=x", "-icon=a.ico", "-gtcgi",
                                      "-plugin=p.hb", "-env:A=1", "-run", "x.txt", "other.hbp"}));
    EXPECT_TRUE(p.sources.isEmpty());

    struct Output
    {
        const char *option;
        const char *name;
        const char *folder;
    };
    // With no slash, only the name is set. A trailing slash sets only the folder. In "-o../b\\x"
    // the backslash separates and .. leaves /p, giving folder /b and name x.
    const Output outputs[] = {{"-oname", "name", ""}, {"-obin/", "", "/p/bin"}, {"-o../b\\x", "x", "/b"}};
    for (const Output &o : outputs) {
        MemoryFiles other;
        const Hbmk2Project q = other.Read(QString::fromLatin1(o.option));
        EXPECT_EQ(q.outputName, QString::fromLatin1(o.name)) << o.option;
        EXPECT_EQ(q.outputFolder, QString::fromLatin1(o.folder)) << o.option;
    }
}

// What hbmk2 hands the Harbour compiler, the start procedure, the virtual
// machine and the libraries left out, as the Harbour projects write them.
TEST(Hbmk2Reader, CompilerSwitchesStartAndLibraries)
{
    MemoryFiles fs;
    const Hbmk2Project p = fs.Read(QString::fromUtf8(
        "-q0 -w3 -es2 -kmo -l -u\n-b -a -v -gc3 -i- -undef:X -q0-w2 -DHBMK_USE_CUSTMAIN \"-dGREETING=Olá mundo\"\n"
        "-main=__hbmk_public_entry -mt -st -mt -nulrdd -lhbct -l-hbdebug -l- -xyz -kz -u+\n"
        "{HB_HAS_GPM}-prgflag=-DHB_HAS_GPM {!HB_MT='no'}-main=@Start"));
    // Combined switches such as -q0-w2 are kept whole among the flags, not split into levels.
    EXPECT_EQ(p.harbourLevels, QStringList({"-w3", "-es2", "-gc3"}));
    EXPECT_EQ(p.harbourFlags, QStringList({"-q0", "-kmo", "-l", "-u", "-b", "-a", "-v", "-i-", "-undef:X", "-q0-w2", "-l-"}));
    // Upper-case -D is a define too. The quoted one keeps its blank and its non-ASCII letter.
    EXPECT_EQ(p.defines, QStringList({"HBMK_USE_CUSTMAIN", QString::fromUtf8("GREETING=Olá mundo")}));
    // The environment is empty here, so {!HB_MT='no'} holds and its -main= is the last one read.
    // {HB_HAS_GPM} fails, and its token lands in ignored.
    EXPECT_EQ(p.mainFunction, QStringLiteral("Start")); // the last one; "@" is hbmk2's own mark
    EXPECT_EQ(p.virtualMachine, QStringLiteral("hbvmmt"));
    EXPECT_EQ(p.nulRdd, std::optional<bool>(true));
    // -lhbct names a library, -l-hbdebug excludes one, and -l- alone is a compiler switch.
    EXPECT_EQ(p.libraries, QStringList{"hbct"});
    EXPECT_EQ(p.excludedLibraries, QStringList{"hbdebug"});
    // These three are not compiler switches (see the next test), so they are ignored rather than
    // passed on.
    EXPECT_EQ(p.ignored, QStringList({"-xyz", "-kz", "-u+", "{HB_HAS_GPM}-prgflag=-DHB_HAS_GPM"}));
    EXPECT_TRUE(p.includePaths.isEmpty()) << "-i- is no folder";
}

// The switches the Harbour compiler takes, as it reads its command line
// (each checked against the real compiler: "harbour x.prg -s OPTION").
TEST(Hbmk2Reader, WhatTheHarbourCompilerTakes)
{
    struct Case
    {
        const char *option;
        bool taken;
    };
    // Levels are bounded: -w4, -es3 and -gc4 are refused, while -w3, -es2 and -gc3 pass. -u+ needs
    // a file name after it. The slash form /w2, a bare word and a lone "-" are refused.
    const Case cases[] = {
        {"-kmo", true},   {"-l", true},     {"-l-", true},     {"-u", true},      {"-u+my.ch", true}, {"-b", true},
        {"-a", true},     {"-v", true},     {"-w3", true},     {"-es2", true},    {"-gc3", true},     {"-q0", true},
        {"-n2", true},    {"-i-", true},    {"-kx-h", true},   {"-kj+", true},    {"-z", true},       {"-p", true},
        {"-undef:X", true}, {"-q0-w3", true}, {"-ge1", true},  {"-fn:l", true},   {"-r:100", true},   {"-DNAME", true},
        {"-sm", true},    {"-gd.dep", true}, {"-build", true}, {"-credits", true}, {"-o/tmp/", true},
        {"-mt", false},   {"-st", false},   {"-gtcgi", false}, {"-gui", false},   {"-kz", false},     {"-w4", false},
        {"-es3", false},  {"-gc4", false},  {"-h", false},     {"-x", false},     {"-y", false},      {"-u+", false},
        {"-c", false},    {"-e", false},    {"/w2", false},    {"--version", false}, {"kmo", false},  {"-", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsHarbourCompilerSwitch(QString::fromLatin1(c.option)), c.taken) << c.option;
}

// A package file given to the import is read as one, never as a project.
TEST(Hbmk2Reader, APackageFileGivenItself)
{
    MemoryFiles fs;
    // Paths are relative to the package's own folder: libpaths=. gives /p/lib and incpaths=inc
    // gives /p/lib/inc. hbcs=../other finds /p/other.hbc with the extension added. mt=yes selects
    // hbvmmt, and nulrdd=no stores false rather than leaving the optional empty. An unknown key is
    // ignored.
    fs.files[QStringLiteral("/p/lib/hbct.hbc")] = QStringLiteral(
        "description=Clipper Tools\nlibs=hbct\nlibpaths=.\nincpaths=inc\ncflags=-DCT\nldflags=-s\nprgflags=-DPRG\n"
        "hbcs=../other\nmt=yes\nnulrdd=no\n");
    fs.files[QStringLiteral("/p/other.hbc")] = QStringLiteral("libs=other\n");
    const Hbmk2Project p = ReadHbmk2Project(QStringLiteral("/p/lib/hbct.hbc"), fs.Access());
    EXPECT_TRUE(p.error.isEmpty());
    EXPECT_TRUE(p.sources.isEmpty());
    EXPECT_EQ(p.libraries, QStringList({"hbct", "other"}));
    EXPECT_EQ(p.libraryPaths, QStringList{"/p/lib"});
    EXPECT_EQ(p.includePaths, QStringList{"/p/lib/inc"});
    EXPECT_EQ(p.cFlags, QStringList{"-DCT"});
    EXPECT_EQ(p.ldFlags, QStringList{"-s"});
    EXPECT_EQ(p.prgFlags, QStringList{"-DPRG"});
    EXPECT_EQ(p.virtualMachine, QStringLiteral("hbvmmt"));
    EXPECT_EQ(p.nulRdd, std::optional<bool>(false));
    EXPECT_EQ(p.ignored, QStringList{"description=Clipper Tools"});
    // A package path that cannot be read sets error rather than giving an empty result.
    EXPECT_FALSE(ReadHbmk2Project(QStringLiteral("/p/none.hbc"), fs.Access()).error.isEmpty());
}

TEST(Hbmk2Reader, NestedFilesAreReadOnceFromTheirOwnFolder)
{
    MemoryFiles fs;
    // inc1 includes sub/two, with .hbm added. two.hbm names inc1 and main.hbp back, and both are
    // skipped as already read. -i. resolves to two's own folder, /p/sub. @gone cannot be read.
    fs.files[QStringLiteral("/p/inc1.hbm")] = QStringLiteral("one.prg @sub/two ${hb_name}.c");
    fs.files[QStringLiteral("/p/sub/two.hbm")] = QStringLiteral("two.prg @../inc1.hbm ../main.hbp -i.\n@gone");
    const Hbmk2Project p = fs.Read(QStringLiteral("@inc1 sub/two.hbm x.prg"));
    EXPECT_EQ(p.sources, inP({"one.prg", "sub/two.prg", "inc1.c", "x.prg"}));
    EXPECT_EQ(p.includePaths, inP({"sub"}));
    // Every path, the project itself included, was read exactly once, although several are named
    // more than once.
    for (auto it = fs.reads.cbegin(); it != fs.reads.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // An unreadable nested file is reported by its resolved path, with .hbm added, plus a note.
    EXPECT_TRUE(p.ignored.contains(QStringLiteral("/p/sub/gone.hbm (não foi possível ler)"))) << p.ignored.join(u'|').toStdString();

    // Files that name a deeper file of the same text: the nesting stops.
    MemoryFiles deep;
    // Each @sub/x resolves one folder deeper (/p/sub/x.hbm, /p/sub/sub/x.hbm, ...). Every path is
    // new, so reading each file once cannot stop this; the nesting limit must. The test allows up
    // to 20 reads and expects one ignored entry.
    deep.everywhere = QStringLiteral("@sub/x s.prg");
    const Hbmk2Project q = ReadHbmk2Project(QStringLiteral("/p/main.hbp"), deep.Access());
    EXPECT_LE(deep.reads.size(), 20);
    EXPECT_EQ(q.ignored.size(), 1);
    EXPECT_GT(q.sources.size(), 1);
}

TEST(Hbmk2Reader, PackageFiles)
{
    MemoryFiles fs;
    // Covers a # comment line, CR LF, ${hb_dir}inc resolving to /p/inc, a false {win} line dropped
    // whole, a kept {linux} line, an unknown sources= key and a blank line.
    fs.files[QStringLiteral("/p/pk.hbc")] =
        QStringLiteral("# package\nlibs=a b\r\nlibpaths=l\nincpaths=${hb_dir}inc\nhbcs=sub/pk2\n{win}libs=w\n"
                       "{linux}libs=c\nsources=s.prg\n\n");
    // ../l2 and the quoted name are relative to /p/sub. hbcs=../pk points back at the first
    // package, which is not read again.
    fs.files[QStringLiteral("/p/sub/pk2.hbc")] = QStringLiteral("libs=d\nlibpaths=../l2 \"with blank\"\nhbcs=../pk");
    // -hbc=pk and pk.hbc name the same file, which is read once. d comes before c because a nested
    // package is read where its hbcs= line stands. gone.hbc is reported with a note.
    const Hbmk2Project p = fs.Read(QStringLiteral("-hbc=pk pk.hbc gone.hbc"));
    EXPECT_EQ(p.libraries, QStringList({"a", "b", "d", "c"}));
    EXPECT_EQ(p.libraryPaths, inP({"l", "l2", "sub/with blank"}));
    EXPECT_EQ(p.includePaths, inP({"inc"}));
    EXPECT_EQ(p.ignored, QStringList({"{win}libs=w", "sources=s.prg", "/p/gone.hbc (não foi possível ler)"}));
    EXPECT_EQ(fs.reads.value(QStringLiteral("/p/pk.hbc")), 1);
}

TEST(Hbmk2Reader, AProjectThatCannotBeReadIsAnError)
{
    MemoryFiles fs;
    const Hbmk2Project p = ReadHbmk2Project(QStringLiteral("/p/none.hbp"), fs.Access());
    EXPECT_FALSE(p.error.isEmpty());
    // Empty text is still a readable project, so error stays empty.
    EXPECT_TRUE(fs.Read(QString()).error.isEmpty());
}

// Dependencies as hbmk2 finds them by their headers: the system's folders
// first, then a copy the project carries (3rd/...); HB_WITH_<NAME> (or
// -depcontrol) chooses; the C compiler gets -DHBMK_HAS_<NAME> and the
// folder, filters after -depfinish see HBMK_HAS_<NAME>(_LOCAL).
TEST(Hbmk2Reader, DependenciesFoundByTheirHeaders)
{
    const QString project = QStringLiteral("-hblib\n"
                                           "-depkeyhead=lzf:lzf.h\n"
                                           "-depcontrol=lzf:${HB_WITH_LZF}\n"
                                           "-depincpath=lzf:/sys/include\n"
                                           "-depincpathlocal=lzf:3rd/liblzf\n"
                                           "-depfinish=lzf\n"
                                           "core.c\n"
                                           "local.c{HBMK_HAS_LZF_LOCAL}\n"
                                           "system.c{HBMK_HAS_LZF&!HBMK_HAS_LZF_LOCAL}\n");
    // With both headers and no HB_WITH_LZF, the system folder wins, so HBMK_HAS_LZF holds without
    // _LOCAL and system.c is added. "local" forces the copy, "no" disables, and "nolocal" with no
    // system header finds nothing. A folder name is used as found on the system, so it adds
    // system.c.
    const struct
    {
        const char *what;
        bool systemHeader, localHeader;
        const char *withLzf;
        const char *folder; // empty: not found
        const char *extra;  // the source the filters add
    } cases[] = {
        {"only the project's copy", false, true, "", "/p/3rd/liblzf", "local.c"},
        {"the system's first", true, true, "", "/sys/include", "system.c"},
        {"HB_WITH_LZF=local", true, true, "local", "/p/3rd/liblzf", "local.c"},
        {"HB_WITH_LZF=no", true, true, "no", "", ""},
        {"HB_WITH_LZF=nolocal, none on the system", false, true, "nolocal", "", ""},
        {"HB_WITH_LZF names a folder", false, false, "/mine", "/mine", "system.c"},
        {"nowhere", false, false, "", "", ""},
    };
    for (const auto &c : cases) {
        MemoryFiles m;
        if (c.systemHeader)
            m.files[QStringLiteral("/sys/include/lzf.h")] = QString();
        if (c.localHeader)
            m.files[QStringLiteral("/p/3rd/liblzf/lzf.h")] = QString();
        // /mine/lzf.h always exists, but it is only found when HB_WITH_LZF names /mine.
        m.files[QStringLiteral("/mine/lzf.h")] = QString();
        if (*c.withLzf)
            m.environment[QStringLiteral("HB_WITH_LZF")] = QString::fromLatin1(c.withLzf);
        const Hbmk2Project p = m.Read(project);
        // An empty folder means not found, and then the empty string must not be among the include
        // paths.
        const bool found = *c.folder != 0;
        EXPECT_EQ(p.includePaths.contains(QString::fromLatin1(c.folder)), found) << c.what << ": "
                                                                                 << p.includePaths.join(u' ').toStdString();
        EXPECT_EQ(p.cFlags.contains(QStringLiteral("-DHBMK_HAS_LZF")), found) << c.what;
        QStringList expected = inP({QStringLiteral("core.c")});
        if (*c.extra)
            expected << QStringLiteral("/p/") + QString::fromLatin1(c.extra);
        EXPECT_EQ(p.sources, expected) << c.what;
        // Every -dep option is consumed, never passed to ignored.
        for (const QString &ignored : p.ignored)
            EXPECT_FALSE(ignored.startsWith(QLatin1String("-dep"))) << c.what << ": " << ignored.toStdString();
    }
}

// A dependency no -depfinish= names is looked for once everything is read.
TEST(Hbmk2Reader, DependenciesWithoutAFinishAreLookedForAtTheEnd)
{
    MemoryFiles m;
    m.files[QStringLiteral("/usr/include/postgresql/libpq-fe.h")] = QString();
    // The first -depcontrol is dropped because HB_BUILD_3RDEXT is unset, and the second expands to
    // nothing. The header exists only under the second -depincpath, so that folder is chosen.
    const Hbmk2Project p = m.Read(QStringLiteral("-depkeyhead=pgsql:libpq-fe.h\n"
                                                 "-depcontrol=pgsql:no{HB_BUILD_3RDEXT='no'}\n"
                                                 "-depcontrol=pgsql:${HB_WITH_PGSQL}\n"
                                                 "-depincpath=pgsql:/usr/include\n"
                                                 "-depincpath=pgsql:/usr/include/postgresql\n"
                                                 "pg.c\n"));
    EXPECT_TRUE(p.includePaths.contains(QStringLiteral("/usr/include/postgresql"))) << p.includePaths.join(u' ').toStdString();
    EXPECT_TRUE(p.cFlags.contains(QStringLiteral("-DHBMK_HAS_PGSQL")));
}
