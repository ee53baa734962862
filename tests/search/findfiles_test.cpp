// Find in files: occurrences, lines and columns as grep counts them whatever
// the block size, the word rule, case, the editor's code pages, binary files,
// masks, the walk, Stop; and `vorn grep` (its options, and against
// `grep -rnF` and `grep -rnwF` on the same trees).
#include "search/findfiles.h"
#include "support/files.h"
#include "support/harbour.h"
#include "workspace/desktopsettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// What a plain search of whole bytes gives: (line, column) of each line's
// first match and the number of non-overlapping occurrences.
struct Plain
{
    std::vector<std::pair<qsizetype, qsizetype>> lines;
    int occurrences = 0;
};
Plain plainSearch(const QByteArray &bytes, const QByteArray &needle)
{
    Plain out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        qsizetype at = lines[i].indexOf(needle);
        if (at < 0)
            continue;
        out.lines.emplace_back(i + 1, QString::fromUtf8(lines[i].left(at)).size() + 1);
        while (at >= 0) {
            ++out.occurrences;
            at = lines[i].indexOf(needle, at + needle.size());
        }
    }
    return out;
}

} // namespace

TEST(FindInFiles, EveryByteCountsOnceWhateverTheBlockSize)
{
    const QByteArray texts[] = {
        "aaa\r\nxaaax aa\r\n\r\nlast aa",   // CR LF, no final line end, overlaps
        "ação e AÇÃO ação\nação",           // UTF-8
        QByteArray(70, 'x') + "needle" + QByteArray(3, '\n') + "needle needle\n",
    };
    const QString needles[] = {QStringLiteral("aa"), QStringLiteral("ação"), QStringLiteral("needle")};
    for (int t = 0; t < 3; ++t) {
        const Plain expected = plainSearch(texts[t], needles[t].toUtf8());
        for (qsizetype block : {1, 2, 3, 5, 7, 64, 1 << 20}) {
            TFindOptions options;
            options.blockSize = block;
            const TFileResult r = SearchBytes(texts[t], needles[t], options);
            EXPECT_EQ(r.occurrences, expected.occurrences) << t << " block " << block;
            ASSERT_EQ(r.lines.size(), expected.lines.size()) << t << " block " << block;
            for (size_t i = 0; i < r.lines.size(); ++i) {
                EXPECT_EQ(r.lines[i].line, expected.lines[i].first) << t << " block " << block;
                EXPECT_EQ(r.lines[i].column, expected.lines[i].second) << t << " block " << block;
            }
        }
    }
}

TEST(FindInFiles, CaseWordsAndEncodings)
{
    struct Case
    {
        const char *what;
        QByteArray bytes;
        const char *text;
        bool caseSensitive;
        bool wholeWord;
        int occurrences;
        int lines;
    };
    const Case cases[] = {
        {"Alias / ALIAS", "Alias x\nALIAS y\nalias", "alias", false, false, 3, 3},
        {"case-sensitive", "Alias x\nALIAS y\nalias", "alias", true, false, 1, 1},
        // "_" and digits belong to identifiers of xBase and C.
        {"whole word", "cod codigo xcod (cod) my_cod cod_x cod1 1cod", "cod", true, true, 2, 1},
        {"identifiers", "hb_retc( s ); hb_retc_null(); MY_hb_retc(); hb_retcAll();\n", "hb_retc", true, true, 1, 1},
        {"identifiers without case", "HB_RETC(x)\nhb_retc_null()\n", "hb_retc", false, true, 1, 1},
        {"in words", "cod codigo xcod (cod) my_cod", "cod", true, false, 5, 1},
        {"two on a line", "x cod y cod\n", "cod", true, false, 2, 1},
        {"UTF-8 folded", "ação AÇÃO\n", "AÇÃO", false, false, 2, 1},
        {"Windows-1252 folded", QByteArray("a\xE7\xE3o A\xC7\xC3O\n"), "ação", false, false, 2, 1},
        {"Windows-1252 exact", QByteArray("a\xE7\xE3o\n"), "ação", true, false, 1, 1},
        // Beyond ASCII, letters are word characters and signs are not,
        // read in the file's code page.
        {"UTF-8 letter", "écod cod\n", "cod", true, true, 1, 1},
        {"UTF-8 signs", "«cod» °cod\n", "cod", true, true, 2, 1},
        {"UTF-8 text between letters", "ação xação ação_ (ação) açãoé\n", "ação", true, true, 2, 1},
        {"UTF-8 text between letters, folded", "AÇÃO xação ação_ (Ação) açãoé\n", "ação", false, true, 2, 1},
        {"Windows-1252 letter and sign", QByteArray("\xE9" "cod cod\xB0\n"), "cod", true, true, 1, 1},
    };
    for (const Case &c : cases) {
        TFindOptions options;
        options.caseSensitive = c.caseSensitive;
        options.wholeWord = c.wholeWord;
        const TFileResult r = SearchBytes(c.bytes, QString::fromUtf8(c.text), options);
        EXPECT_EQ(r.occurrences, c.occurrences) << c.what;
        EXPECT_EQ(int(r.lines.size()), c.lines) << c.what;
    }
}

// A file is read in the code page the editor reads it in: DOS sources
// (IBM850) when the OEM setting is on, for every file or for that file.
TEST(FindInFiles, TheEditorsCodePage)
{
    // "? 'AÇÃO', 'ação'" and a box corner, as a DOS editor writes them.
    const QByteArray dos("? 'A\x80\xC7O', 'a\x87\xC6o' // \xDA\xC4\n\x82" "cod cod\n");
    struct Case
    {
        const char *what;
        const char *text;
        bool oem;
        bool caseSensitive;
        bool wholeWord;
        int occurrences;
    };
    const Case cases[] = {
        {"IBM850, folded", "ação", true, false, false, 2},
        {"IBM850, exact", "AÇÃO", true, true, false, 1},
        {"IBM850, box drawing", "┌─", true, true, false, 1},
        {"read as Windows-1252, nothing", "ação", false, false, false, 0},
        // 0x82 is é in IBM850 (a letter), a low quote in Windows-1252 (a sign).
        {"IBM850 letter", "cod", true, true, true, 1},
        {"Windows-1252 sign", "cod", false, true, true, 2},
    };
    for (const Case &c : cases) {
        TFindOptions options;
        options.oem = c.oem;
        options.caseSensitive = c.caseSensitive;
        options.wholeWord = c.wholeWord;
        const TFileResult r = SearchBytes(dos, QString::fromUtf8(c.text), options);
        EXPECT_EQ(r.occurrences, c.occurrences) << c.what;
        EXPECT_EQ(r.encoding, c.oem ? TextEncoding::Ibm850 : TextEncoding::Windows1252) << c.what;
    }

    // The flag of one file, as the editor keeps it; the found line reads as text.
    QTemporaryDir dir;
    const QString dosFile = test::WriteFile(dir.filePath(QStringLiteral("dos.prg")), dos);
    const QString other = test::WriteFile(dir.filePath(QStringLiteral("win.prg")), dos);
    TFindOptions options;
    options.caseSensitive = false;
    options.oemFile = [&](const QString &file) { return file == dosFile; };
    const TFileResult found = SearchFile(dosFile, QStringLiteral("ação"), options);
    ASSERT_EQ(found.lines.size(), 1u);
    EXPECT_EQ(FoundLineText(found, found.lines[0]), QStringLiteral("? 'AÇÃO', 'ação' // ┌─"));
    EXPECT_EQ(SearchFile(other, QStringLiteral("ação"), options).occurrences, 0);

    // The same rule as the editor's reading.
    EXPECT_EQ(TextEncodingOf(dos, true), TextEncoding::Ibm850);
    EXPECT_EQ(TextEncodingOf(dos, false), TextEncoding::Windows1252);
    EXPECT_EQ(TextEncodingOf("\xEF\xBB\xBF" "ação", false), TextEncoding::Utf8);
    EXPECT_EQ(DecodeTextBytes(dos, true).text, QStringLiteral("? 'AÇÃO', 'ação' // ┌─\né" "cod cod\n"));
}

// Files with NUL bytes near their start are skipped, as grep -I does,
// unless binary files are asked for.
TEST(FindInFiles, BinaryFiles)
{
    QByteArray late(kBinaryProbeSize, 'x');
    late += "\nneedle\0\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool binaryFiles;
        bool binary;
        int occurrences;
    } cases[] = {
        {"NUL at the start", QByteArray("\x7F" "ELF\0\0needle\n", 13), false, true, 0},
        {"asked for", QByteArray("\x7F" "ELF\0\0needle\n", 13), true, false, 1},
        {"NUL after the probe", late, false, false, 1},
        {"text", "needle\n", false, false, 1},
    };
    QTemporaryDir dir;
    for (const auto &c : cases) {
        TFindOptions options;
        options.binaryFiles = c.binaryFiles;
        const TFileResult inMemory = SearchBytes(c.bytes, QStringLiteral("needle"), options);
        const TFileResult onDisk =
            SearchFile(test::WriteFile(dir.filePath(QStringLiteral("f.bin")), c.bytes), QStringLiteral("needle"), options);
        for (const TFileResult &r : {inMemory, onDisk}) {
            EXPECT_EQ(r.binary, c.binary) << c.what;
            EXPECT_EQ(r.occurrences, c.occurrences) << c.what;
        }
    }
}

TEST(FindInFiles, MasksWalkAndStop)
{
    EXPECT_EQ(SplitFileMasks(QStringLiteral("*.txt, *.bat, *.mmk")), (QStringList{"*.txt", "*.bat", "*.mmk"}));
    EXPECT_EQ(SplitFileMasks(QStringLiteral("*.htm; *.html; *.Sarp;")), (QStringList{"*.htm", "*.html", "*.Sarp"}));
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("A.PRG"), {QStringLiteral("*.prg")}));
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("noext"), {QStringLiteral("*.*")}));
    EXPECT_TRUE(MatchesFileMask(QStringLiteral("ab.c"), {QStringLiteral("a?.c")}));
    EXPECT_FALSE(MatchesFileMask(QStringLiteral("abc.c"), {QStringLiteral("a?.c")}));

    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + "/b.prg", "x");
    test::WriteFile(root + "/a.prg", "x");
    test::WriteFile(root + "/c.txt", "x");
    test::WriteFile(root + "/sub/d.prg", "x");
    ASSERT_TRUE(QFile::link(root, root + "/sub/loop")); // a link to a parent folder
    const QStringList files = WalkFolder(root, {QStringLiteral("*.prg")}, true);
    EXPECT_EQ(files, (QStringList{root + "/a.prg", root + "/b.prg", root + "/sub/d.prg"}));
    EXPECT_EQ(WalkFolder(root, {}, false).size(), 3);

    const std::atomic<bool> stop{true};
    const TFindTotals stopped = SearchFiles(files, QStringLiteral("x"), TFindOptions(), {}, &stop);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(stopped.files, 0);
}

// `vorn grep TEXT DIR | cut -d: -f1,2,4- | sort` equals `grep -rnF TEXT DIR | sort`.
TEST(FindInFiles, TheCommandLineAgreesWithGrep)
{
    if (QStandardPaths::findExecutable(QStringLiteral("grep")).isEmpty())
        GTEST_SKIP() << "no grep";
    QTemporaryDir dir;
    const QString root = dir.path();
    // A match ending at byte 65,534, CR LF, no final line end, two on a line.
    QByteArray border = QByteArray(65528, 'x');
    border += "needle\nafter needle\n";
    test::WriteFile(root + "/tree/border.txt", border);
    test::WriteFile(root + "/tree/crlf.prg", "a needle\r\nno\r\nneedle, needle\r\n");
    test::WriteFile(root + "/tree/sub/last.c", "x\nneedle at the end");
    test::WriteFile(root + "/tree/sub/none.h", "nothing\n");
    auto run = [&](const QString &program, const QStringList &args) {
        QProcess p;
        p.setWorkingDirectory(root);
        p.start(program, args);
        p.waitForFinished(60000);
        QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    };
    QList<QByteArray> ours = run(QStringLiteral(VORN_BIN), {QStringLiteral("grep"), QStringLiteral("needle"), QStringLiteral("tree")});
    for (QByteArray &line : ours) { // the column goes, as grep has none
        const QList<QByteArray> parts = line.split(':');
        line = parts[0] + ':' + parts[1] + ':' + line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);
    }
    QList<QByteArray> theirs = run(QStringLiteral("grep"), {QStringLiteral("-rnF"), QStringLiteral("needle"), QStringLiteral("tree")});
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    EXPECT_EQ(ours, theirs);
    EXPECT_EQ(ours.size(), 5);
}

namespace {

struct GrepRun
{
    int code;
    QList<QByteArray> lines;
};

GrepRun runTool(const QString &program, const QStringList &args, const QString &folder,
                const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    lines.removeAll(QByteArray());
    return {p.exitCode(), lines};
}

// file:line:col:text -> file:line:text, as grep -n prints it.
QList<QByteArray> withoutColumns(QList<QByteArray> lines)
{
    for (QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(':');
        line = parts[0] + ':' + parts[1] + ':' + line.mid(parts[0].size() + parts[1].size() + parts[2].size() + 3);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

TEST(FindInFiles, CommandLineOptions)
{
    QTemporaryDir dir, config;
    const QString root = dir.path();
    test::WriteFile(root + "/tree/alias.prg", "USE clientes\n? clientes->nome\n-x\n");
    test::WriteFile(root + "/tree/dos.prg", "? 'A\x80\xC7O'\n");
    test::WriteFile(root + "/tree/lib.a", QByteArray("!<arch>\n\0\0clientes\n", 19));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path()); // no preferences, no kept flags
    const QString vorn = QStringLiteral(VORN_BIN);
    const struct
    {
        const char *what;
        QStringList args;
        int code;
        QList<QByteArray> lines;
    } cases[] = {
        {"'--' ends the options", {"grep", "--", "->", "tree"}, 0, {"tree/alias.prg:2:11:? clientes->nome"}},
        {"a text that begins with '-'", {"grep", "--", "-x", "tree"}, 0, {"tree/alias.prg:3:1:-x"}},
        {"an unknown option", {"grep", "->", "tree"}, 2, {}},
        {"binary files are skipped", {"grep", "clientes", "tree"}, 0,
         {"tree/alias.prg:1:5:USE clientes", "tree/alias.prg:2:3:? clientes->nome"}},
        {"-a searches them", {"grep", "-a", "-l", "clientes", "tree"}, 0, {"tree/alias.prg", "tree/lib.a"}},
        {"Windows-1252 without the DOS setting", {"grep", "-i", "ação", "tree"}, 1, {}},
        {"--oem", {"grep", "--oem", "-i", "ação", "tree"}, 0, {"tree/dos.prg:1:4:? 'A\x80\xC7O'"}},
    };
    for (const auto &c : cases) {
        const GrepRun r = runTool(vorn, c.args, root, env);
        EXPECT_EQ(r.code, c.code) << c.what;
        QList<QByteArray> lines = r.lines;
        std::sort(lines.begin(), lines.end());
        EXPECT_EQ(lines, c.lines) << c.what;
    }

    // The DOS flag the editor keeps for one file, and the preference for all.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString profile = ProfileFileName();
    qputenv("XDG_CONFIG_HOME", previous);
    const QString dos = QFileInfo(root + "/tree/dos.prg").absoluteFilePath();
    test::WriteFile(profile, "[Recent Files]\n" + dos.toUtf8() + "=1|1|1|1|1\n");
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).lines, QList<QByteArray>{"tree/dos.prg"});
    test::WriteFile(profile, "[Recent Files]\n" + dos.toUtf8() + "=1|1|1|1|0\n");
    test::WriteFile(config.filePath(QStringLiteral("vornstudio/vornstudio.ini")), "[Preferences]\nForceDOSOem=1\n");
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).code, 1) << "the file's own flag wins";
    QFile::remove(profile);
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).lines, QList<QByteArray>{"tree/dos.prg"});
}

// `vorn grep -w` against `grep -rnwF` on real C and xBase headers (those of
// the Harbour the tests use), for identifiers that are prefixes of others.
TEST(FindInFiles, WholeWordsAgreeWithGrepOnHarbourHeaders)
{
    const QString bin = test::RealHarbourBin();
    if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("grep")).isEmpty())
        GTEST_SKIP() << "no Harbour (tools/setup-harbour) or no grep";
    const QString include = QDir(bin + QStringLiteral("/../include")).canonicalPath();
    if (include.isEmpty())
        GTEST_SKIP() << "no include folder beside " << bin.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // grep's words: letters, digits, "_"
    for (const char *word : {"hb_retc", "hb_parc", "HB_ITEM", "PHB_ITEM", "hb_itemNew", "CLASS", "DATA"}) {
        const QList<QByteArray> ours =
            withoutColumns(runTool(QStringLiteral(VORN_BIN), {"grep", "-w", word, "."}, include).lines);
        QList<QByteArray> theirs = runTool(QStringLiteral("grep"), {"-rnwFI", word, "."}, include, env).lines;
        std::sort(theirs.begin(), theirs.end());
        EXPECT_TRUE(ours == theirs) << word << ": " << ours.size() << " lines, grep " << theirs.size() << "\n"
                                    << ours.join('\n').left(2000).constData() << "\n--- grep:\n"
                                    << theirs.join('\n').left(2000).constData();
        EXPECT_FALSE(ours.isEmpty()) << word;
    }
}
