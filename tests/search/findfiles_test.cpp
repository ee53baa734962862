// Find in files: occurrences, lines and columns as grep counts them whatever
// the block size, the word rule, case, the editor's code pages, binary files,
// lines far longer than the limit, FIFOs, devices and files that cannot be
// read, masks, the walk, Stop; and `vorn grep` (its options, and against
// `grep -rnF` and `grep -rnwF` on the same trees).
#include "search/findfiles.h"
#include "support/files.h"
#include "support/harbour.h"
#include "workspace/desktopsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

    // Decided on the file's first MiB whatever the block: a byte of
    // Windows-1252 on a later line makes every column count bytes.
    const QByteArray late = "ação\n" + QByteArray(100, 'x') + "\n\xE7 ação\n";
    for (qsizetype block : {3, 64, 1 << 20}) {
        TFindOptions blocks;
        blocks.blockSize = block;
        const TFileResult r = SearchBytes(late, QStringLiteral("o"), blocks);
        EXPECT_EQ(r.encoding, TextEncoding::Windows1252) << block;
        ASSERT_EQ(r.lines.size(), 2u) << block;
        EXPECT_EQ(r.lines[0].column, 6) << block;
    }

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

namespace {

// Lines some of which are far longer than the limit, with the text in
// several forms (other cases, inside identifiers, beside a letter beyond
// ASCII) every few dozen bytes, so pieces and blocks of any size cut some.
QByteArray longLinesText(qsizetype longBytes)
{
    const QByteArray forms[] = {"VornNeedle", "vornneedle", "VORNNEEDLE", "xVornNeedle", "VornNeedle_1",
                                "éVornNeedle", "VornNeedleé", "ação", "AÇÃO", "(Ação)", "açãoé"};
    const QByteArray filler = "lorem ipsum dolor sit amet, consectetur ";
    quint32 seed = 7;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    auto longLine = [&](qsizetype bytes) {
        QByteArray line;
        while (line.size() < bytes) {
            line += filler.left(next() % 40) + ' ' + forms[next() % std::size(forms)];
            if (next() % 4 != 0) // else a word right after it
                line += ' ';
        }
        return line;
    };
    return "short VornNeedle line\n" + longLine(longBytes) + "\n\nVornNeedle ação in the middle\n" +
           longLine(longBytes / 2) + "\n" + longLine(longBytes); // no line feed at the end
}

// Each line searched whole, as text.
struct Expected
{
    int occurrences = 0;
    struct Line
    {
        qsizetype line, column;
        QString text;
        QByteArray bytes;
    };
    std::vector<Line> lines;
};
Expected searchAsText(const QByteArray &bytes, const QString &text, bool caseSensitive, bool wholeWord)
{
    Expected out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines[i]);
        bool first = true;
        for (qsizetype at = 0; (at = line.indexOf(text, at, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive)) >= 0;) {
            const qsizetype after = at + text.size();
            if (wholeWord && ((at > 0 && IsWordCharacter(line[at - 1].unicode())) ||
                              (after < line.size() && IsWordCharacter(line[after].unicode())))) {
                ++at;
                continue;
            }
            ++out.occurrences;
            if (first)
                out.lines.push_back({i + 1, at + 1, line, lines[i]});
            first = false;
            at = after;
        }
    }
    return out;
}

// The result against the whole-line search: every match once, lines and
// columns right, a line longer than `limit` clipped to a piece that shows
// its first match and sits where it says.
void expectSameAsWholeLines(const TFileResult &r, const Expected &expected, const QString &text, qsizetype limit,
                            const std::string &what)
{
    EXPECT_EQ(r.occurrences, expected.occurrences) << what;
    ASSERT_EQ(r.lines.size(), expected.lines.size()) << what;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const TFoundLine &found = r.lines[i];
        const Expected::Line &line = expected.lines[i];
        const std::string where = what + ", line " + std::to_string(line.line);
        EXPECT_EQ(found.line, line.line) << where;
        EXPECT_EQ(found.column, line.column) << where;
        EXPECT_EQ(found.Clipped(), line.bytes.size() > limit) << where;
        if (!found.Clipped()) {
            EXPECT_EQ(found.text, line.bytes) << where;
            EXPECT_EQ(found.textColumn, found.column) << where;
            continue;
        }
        const QString piece = FoundLineText(r, found);
        EXPECT_LE(found.text.size(), 2 * 200 + 3 * text.size()) << where;
        EXPECT_EQ(piece.mid(found.textColumn - 1, text.size()).compare(text, Qt::CaseInsensitive), 0) << where;
        const qsizetype offset = found.column - found.textColumn; // characters of the line before the piece
        EXPECT_EQ(line.text.mid(offset, piece.size()), piece) << where;
        EXPECT_EQ(found.cutBefore, offset > 0) << where;
        EXPECT_EQ(found.cutAfter, offset + piece.size() < line.text.size()) << where;
    }
}

} // namespace

// A line longer than the limit is searched in pieces that overlap: a match
// cut by a block or piece edge is found once, with case and the word rule
// (which looks at the characters around) as on a whole line, and the line is
// listed with a piece around its first match.
TEST(FindInFiles, LongLinesInPieces)
{
    const struct
    {
        const char *text;
        bool caseSensitive;
        bool wholeWord;
    } searches[] = {
        {"VornNeedle", true, false}, {"VornNeedle", false, false}, {"VornNeedle", true, true},
        {"vornneedle", false, true}, {"ação", true, true},           {"ação", false, true}, // letters beyond ASCII, without case: as text
    };
    const QByteArray small = longLinesText(6000);
    const std::pair<qsizetype, qsizetype> sizes[] = {{7, 600}, {64, 700}, {1000, 600}, {5000, 2000}, {1 << 20, 1 << 20}};
    for (const auto &s : searches) {
        const QString text = QString::fromUtf8(s.text);
        const Expected expected = searchAsText(small, text, s.caseSensitive, s.wholeWord);
        ASSERT_GT(expected.occurrences, 20) << s.text;
        for (const auto &[block, limit] : sizes) {
            TFindOptions options;
            options.caseSensitive = s.caseSensitive;
            options.wholeWord = s.wholeWord;
            options.blockSize = block;
            options.lineLimit = limit;
            expectSameAsWholeLines(SearchBytes(small, text, options), expected, text, limit,
                                   std::string(s.text) + (s.caseSensitive ? "" : " -i") + (s.wholeWord ? " -w" : "") +
                                       ", block " + std::to_string(block) + ", limit " + std::to_string(limit));
        }
    }

    // A file with lines of a few MiB, read as always (1 MiB blocks and limit).
    QTemporaryDir dir;
    const QByteArray large = longLinesText(3 << 20);
    const QString file = test::WriteFile(dir.filePath(QStringLiteral("long.prg")), large);
    for (const auto &s : searches) {
        const QString text = QString::fromUtf8(s.text);
        TFindOptions options;
        options.caseSensitive = s.caseSensitive;
        options.wholeWord = s.wholeWord;
        expectSameAsWholeLines(SearchFile(file, text, options), searchAsText(large, text, s.caseSensitive, s.wholeWord), text,
                               options.lineLimit, std::string(s.text) + (s.caseSensitive ? "" : " -i") + (s.wholeWord ? " -w" : ""));
    }
}

// Only regular files are read: a FIFO or a device in the searched files is
// listed as skipped and never opened (opening a FIFO waits for a writer);
// a file that cannot be read is listed with the system's reason.
TEST(FindInFiles, SpecialAndUnreadableFiles)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + "/tree/a.prg", "needle\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/tree/b.prg").constData(), 0600), 0);
    test::WriteFile(root + "/tree/c.prg", "x needle\n");
    // Links out of the tree: the walk does not follow them, a list of files does.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), root + "/null.prg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), root + "/mem.prg")); // a read error, even for root

    const QStringList walked = WalkFolder(root + "/tree", {}, true);
    EXPECT_EQ(walked, (QStringList{root + "/tree/a.prg", root + "/tree/b.prg", root + "/tree/c.prg"}));
    const QStringList files = walked + QStringList{root + "/null.prg", root + "/mem.prg", root + "/gone.prg"};
    QStringList handed;
    const TFindTotals totals = SearchFiles(files, QStringLiteral("needle"), TFindOptions(), [&](const TFileResult &r) {
        handed << QFileInfo(r.file).fileName() + (r.NotSearched() ? QStringLiteral(" ") + NotSearchedReason(r) : QString());
    });
    EXPECT_EQ(handed, (QStringList{"a.prg", "b.prg ignorado: não é um arquivo comum (FIFO)", "c.prg",
                                   "null.prg ignorado: não é um arquivo comum (dispositivo)",
                                   "mem.prg não foi possível ler: " + qt_error_string(EIO),
                                   "gone.prg não foi possível ler: " + qt_error_string(ENOENT)}));
    EXPECT_EQ(totals.files, 2);
    ASSERT_EQ(totals.notSearched.size(), 4u);
    EXPECT_EQ(totals.notSearched[1].file, root + "/null.prg");
    EXPECT_FALSE(totals.notSearched[1].error);
    EXPECT_EQ(totals.Errors(), 2) << "the unreadable file and the missing one";
}

TEST(FindInFiles, FileWithoutReadPermission)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, where permissions do not stop a read (SpecialAndUnreadableFiles reads "
                        "/proc/self/mem for a read error)";
    QTemporaryDir dir;
    const QString locked = test::WriteFile(dir.filePath(QStringLiteral("locked.prg")), "needle\n");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
    const TFileResult r = SearchFile(locked, QStringLiteral("needle"), TFindOptions());
    EXPECT_FALSE(r.readable);
    EXPECT_EQ(NotSearchedReason(r), "não foi possível ler: " + qt_error_string(EACCES));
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
    QByteArray err;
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
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, lines, p.readAllStandardError()};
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

    // The DOS flag the editor keeps for one file, and the preference for all
    // (the program's folder in the configuration folder the command is given).
    const QString profile =
        ProfileFileName(TProgramFolders::Under(config.path(), config.filePath(QStringLiteral("cache"))));
    const QString dos = QFileInfo(root + "/tree/dos.prg").absoluteFilePath();
    test::WriteFile(profile, "[Recent Files]\n" + dos.toUtf8() + "=1|1|1|1|1\n");
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).lines, QList<QByteArray>{"tree/dos.prg"});
    test::WriteFile(profile, "[Recent Files]\n" + dos.toUtf8() + "=1|1|1|1|0\n");
    test::WriteFile(config.filePath(QStringLiteral("vornstudio/vornstudio.ini")), "[Preferences]\nForceDOSOem=1\n");
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).code, 1) << "the file's own flag wins";
    QFile::remove(profile);
    EXPECT_EQ(runTool(vorn, {"grep", "-i", "-l", "ação", "tree"}, root, env).lines, QList<QByteArray>{"tree/dos.prg"});
}

// `vorn grep` names on standard error what it skipped (FIFOs, devices: no
// error) and what it could not read (an error: exit 2, as grep, even with
// matches), and prints a piece of a line too long to hold, "[...]" at its cuts.
TEST(FindInFiles, CommandLineSkipsAndClips)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + "/tree/a.prg", "needle\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/tree/b.prg").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), root + "/null.prg"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), root + "/mem.prg"));
    const QByteArray longLine = QByteArray(3 << 20, 'x') + " needle " + QByteArray(1 << 20, 'y');
    test::WriteFile(root + "/long.txt", "needle\n" + longLine + "\nlast\n");
    const struct
    {
        const char *what;
        QStringList args;
        int code;
        QList<QByteArray> lines;
        QByteArray err;
    } cases[] = {
        {"a FIFO in the tree", {"grep", "needle", "tree"}, 0, {"tree/a.prg:1:1:needle"},
         "vorn grep: tree/b.prg: ignorado: não é um arquivo comum (FIFO)\n"},
        {"a FIFO named", {"grep", "needle", "tree/b.prg"}, 1, {}, "vorn grep: tree/b.prg: ignorado: não é um arquivo comum (FIFO)\n"},
        {"a device named", {"grep", "needle", "null.prg", "tree/a.prg"}, 0, {"tree/a.prg:1:1:needle"},
         "vorn grep: null.prg: ignorado: não é um arquivo comum (dispositivo)\n"},
        {"a read error, whatever was found", {"grep", "needle", "tree/a.prg", "mem.prg"}, 2, {"tree/a.prg:1:1:needle"},
         "vorn grep: mem.prg: não foi possível ler: " + qt_error_string(EIO).toUtf8() + "\n"},
        {"a missing file", {"grep", "needle", "tree/a.prg", "gone.prg"}, 2, {}, {}},
        {"a line of 4 MiB", {"grep", "needle", "long.txt"}, 0,
         {"long.txt:1:1:needle", "long.txt:2:3145730:[...]" + QByteArray(199, 'x') + " needle " + QByteArray(199, 'y') + "[...]"},
         ""},
    };
    for (const auto &c : cases) {
        const GrepRun r = runTool(QStringLiteral(VORN_BIN), c.args, root);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.lines, c.lines) << c.what;
        if (!c.err.isNull()) {
            EXPECT_EQ(r.err, c.err) << c.what;
        }
    }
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

// What the reading can cut: a match at every place around the first read
// (64 KiB), the code-page probe (1 MiB) and the blocks after it, in a file
// on disk as in memory, and lines at the very start and end of a file with
// and without a final line feed (the lines after the last match are never
// counted, so the last line's end must still be found).
TEST(FindInFiles, MatchesWhereTheReadingCuts)
{
    QTemporaryDir dir;
    struct Case
    {
        std::string what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"alone", "needle"},
        {"alone, line feed", "needle\n"},
        {"first and last lines", "needle\nx\nneedle"},
        {"first and last lines, line feed", "needle\nx\nneedle\n"},
        {"after an empty first line", "\nneedle"},
        {"CR LF, last", "x\r\nneedle\r\n"},
        {"nothing", "no match here\n"},
    };
    for (qsizetype edge : {qsizetype(64 * 1024), qsizetype(1 << 20), qsizetype((1 << 20) + (1 << 20))}) {
        for (qsizetype shift : {-7, -6, -3, -1, 0, 1}) { // the match ends at, across or starts at the edge
            QByteArray bytes(edge + shift, 'x');
            for (qsizetype i = 100; i < bytes.size(); i += 100)
                bytes[i] = '\n';
            bytes += "needle";
            cases.push_back({"at " + std::to_string(edge) + std::to_string(shift), bytes + "\nlast line"});
            cases.push_back({"last, at " + std::to_string(edge) + std::to_string(shift), bytes});
        }
    }
    for (const Case &c : cases) {
        const Plain expected = plainSearch(c.bytes, "needle");
        const QString file = test::WriteFile(dir.filePath(QStringLiteral("f.prg")), c.bytes);
        for (const TFileResult &r : {SearchFile(file, QStringLiteral("needle"), TFindOptions()),
                                     SearchBytes(c.bytes, QStringLiteral("needle"), TFindOptions())}) {
            EXPECT_EQ(r.occurrences, expected.occurrences) << c.what;
            ASSERT_EQ(r.lines.size(), expected.lines.size()) << c.what;
            const QList<QByteArray> lines = c.bytes.split('\n');
            for (size_t i = 0; i < r.lines.size(); ++i) {
                EXPECT_EQ(r.lines[i].line, expected.lines[i].first) << c.what;
                EXPECT_EQ(r.lines[i].column, expected.lines[i].second) << c.what;
                EXPECT_EQ(r.lines[i].text, lines[r.lines[i].line - 1]) << c.what;
            }
        }
    }
}

// Without case, an ASCII text is looked for by either case of its letters
// and nothing else: bytes beyond ASCII that differ from a letter only in
// the case bit are no match, in any code page; a text beyond ASCII is
// compared as text in the file's code page.
TEST(FindInFiles, WithoutCaseAmongBytesBeyondAscii)
{
    const struct
    {
        const char *what;
        QByteArray bytes;
        const char *text;
        bool oem;
        int occurrences;
        std::vector<qsizetype> columns;
    } cases[] = {
        // 0xC1 and 0xE1 are Á and á in Windows-1252, ┴ and ß in IBM850: 0xC1 | 0x20 = 0xE1, neither is "a".
        {"one letter, Windows-1252", "\xC1\xE1 A a\n\xC1\n", "a", false, 2, {4}},
        {"one letter, IBM850", "\xC1\xE1 A a\n\xC1\n", "a", true, 2, {4}},
        {"one letter, UTF-8", "Á á A a\nÁ\n", "a", false, 2, {5}},
        {"a word, Windows-1252", "\xC1gua AGUA agua\n", "agua", false, 2, {6}},
        {"a word, UTF-8", "Água AGUA agua\n", "AGUA", false, 2, {6}},
        {"one byte, no letter", "a_b _ c\n", "_", false, 2, {2}},
        {"beyond ASCII, Windows-1252", "\xC1GUA \xE1gua\n", "água", false, 2, {1}},
        {"beyond ASCII, IBM850", "\xB5GUA \xA0gua\n", "ÁGUA", true, 2, {1}},
        {"beyond ASCII, UTF-8", "x ÁGUA água\n", "água", false, 2, {3}},
    };
    for (const auto &c : cases) {
        TFindOptions options;
        options.caseSensitive = false;
        options.oem = c.oem;
        for (qsizetype block : {1, 3, 1 << 20}) {
            options.blockSize = block;
            const TFileResult r = SearchBytes(c.bytes, QString::fromUtf8(c.text), options);
            EXPECT_EQ(r.occurrences, c.occurrences) << c.what << ", block " << block;
            ASSERT_EQ(r.lines.size(), c.columns.size()) << c.what << ", block " << block;
            for (size_t i = 0; i < r.lines.size(); ++i)
                EXPECT_EQ(r.lines[i].column, c.columns[i]) << c.what << ", block " << block;
        }
    }
}

// Many files on several threads: `found` gets them in the files' order
// (those not searched among them, in their place), on the calling thread,
// whatever the threads and however slowly it reads; the totals add up.
TEST(FindInFiles, ManyFilesInOrderWhateverTheThreads)
{
    QTemporaryDir dir;
    TFileList files;
    QStringList expected;
    int occurrences = 0;
    for (int i = 0; i < 300; ++i) {
        const QString name = dir.filePath(QStringLiteral("f%1.prg").arg(i, 3, 10, QLatin1Char('0')));
        if (i % 50 == 7) { // now and then a FIFO, skipped in its place
            ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
            files.Append(name);
            expected << name + " skipped";
            continue;
        }
        // Files of very different sizes, so that they end out of order.
        QByteArray bytes = QByteArray((i % 7) * 40000, 'x') + '\n';
        for (int k = 0; k < i % 5; ++k)
            bytes += "needle " + QByteArray::number(k) + '\n';
        test::WriteFile(name, bytes);
        files.Append(name, i % 2 == 0); // both ways of opening
        if (i % 5 > 0) {
            expected << name + " " + QString::number(i % 5);
            occurrences += i % 5;
        }
    }
    const std::thread::id caller = std::this_thread::get_id();
    for (int threads : {1, 2, 3, 8}) {
        QStringList handed;
        bool onCaller = true;
        int count = 0;
        const TFindTotals totals = SearchFiles(files, QStringLiteral("needle"), TFindOptions(), [&](const TFileResult &r) {
            onCaller = onCaller && std::this_thread::get_id() == caller;
            handed << r.file + " " + (r.NotSearched() ? QStringLiteral("skipped") : QString::number(r.occurrences));
            if (++count % 10 == 0) // a slow reader now and then: the search waits for it
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }, nullptr, threads);
        EXPECT_EQ(handed, expected) << threads << " threads";
        EXPECT_TRUE(onCaller) << threads << " threads";
        EXPECT_EQ(totals.occurrences, occurrences) << threads << " threads";
        EXPECT_EQ(totals.notSearched.size(), 6u) << threads << " threads";
        EXPECT_FALSE(totals.stopped);
    }

    // Stopped from the reader: nothing more is handed over, and it says so.
    std::atomic<bool> stop{false};
    int handed = 0;
    const TFindTotals stopped = SearchFiles(files, QStringLiteral("needle"), TFindOptions(), [&](const TFileResult &) {
        if (++handed == 20)
            stop = true;
    }, &stop, 2);
    EXPECT_TRUE(stopped.stopped);
    EXPECT_EQ(handed, 20);
}

// The walk lists no link, not even one that leads nowhere (which no regular
// file is), and tells which of its files it saw as regular files.
TEST(FindInFiles, TheWalkSkipsEveryLink)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    test::WriteFile(root + "/b.prg", "needle\n");
    test::WriteFile(root + "/.hidden", "needle\n");
    test::WriteFile(root + "/A.prg", "needle\n");
    test::WriteFile(root + "/sub/c.prg", "needle\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/fifo").constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root + "/nowhere", root + "/dangling.prg"));
    ASSERT_TRUE(QFile::link(root + "/b.prg", root + "/link.prg"));
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/linked"));
    TFileList files;
    WalkFolder(root + "/", {}, true, files);
    EXPECT_EQ(files.Files(), (QStringList{root + "/.hidden", root + "/A.prg", root + "/b.prg", root + "/fifo",
                                          root + "/sub/c.prg"}));
    std::vector<bool> regular;
    for (qsizetype i = 0; i < files.Size(); ++i)
        regular.push_back(files.Regular(i));
    EXPECT_EQ(regular, (std::vector<bool>{true, true, true, false, true}));
    EXPECT_EQ(WalkFolder(root, {QStringLiteral("*.PRG")}, false), (QStringList{root + "/A.prg", root + "/b.prg"}));
    const TFindTotals totals = SearchFiles(files, QStringLiteral("needle"), TFindOptions(), {});
    EXPECT_EQ(totals.files, 4);
    EXPECT_EQ(totals.Errors(), 0);
}

// The code page is decided on the file's first MiB however late a found
// line needs it: an ASCII found line first, then one beyond ASCII, in one
// block or in small ones, near the start or after the first MiB (when the
// bytes it is decided on have long left the buffer). The second found line
// is UTF-8 itself; a byte of Windows-1252 on a line between makes the whole
// file Windows-1252, where its columns count bytes.
TEST(FindInFiles, TheCodePageForALateLineBeyondAscii)
{
    QByteArray lines;
    while (lines.size() < (1 << 20))
        lines += QByteArray(99, 'y') + '\n';
    const QByteArray first = "x = 1 // total\n", windows = "\xE7\n", last = "x := 'ação' + total\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
        qsizetype column; // of the second line
        QString text;
    } cases[] = {
        {"Windows-1252", first + windows + "y\n" + last, TextEncoding::Windows1252, 17, QStringLiteral("x := 'aÃ§Ã£o' + total")},
        {"UTF-8", first + "y\n" + last, TextEncoding::Utf8, 15, QStringLiteral("x := 'ação' + total")},
        {"Windows-1252, after a MiB", first + windows + lines + last, TextEncoding::Windows1252, 17,
         QStringLiteral("x := 'aÃ§Ã£o' + total")},
        {"UTF-8, after a MiB", first + lines + last, TextEncoding::Utf8, 15, QStringLiteral("x := 'ação' + total")},
    };
    for (const auto &c : cases) {
        for (qsizetype block : {7, 1000, 1 << 20}) {
            TFindOptions options;
            options.blockSize = block;
            const TFileResult r = SearchBytes(c.bytes, QStringLiteral("total"), options);
            ASSERT_EQ(r.lines.size(), 2u) << c.what << ", block " << block;
            EXPECT_EQ(r.encoding, c.encoding) << c.what << ", block " << block;
            EXPECT_EQ(r.lines[0].column, 10) << c.what << ", block " << block;
            EXPECT_EQ(r.lines[1].column, c.column) << c.what << ", block " << block;
            EXPECT_EQ(FoundLineText(r, r.lines[1]), c.text) << c.what << ", block " << block;
        }
    }
}
