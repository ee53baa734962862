// Find in files: occurrences, lines and columns as grep counts them whatever
// the block size, the word rule, case, encodings, masks, the walk, Stop; and
// `vorn grep` against `grep -rnF` on the same tree.
#include "search/findfiles.h"
#include "support/files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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
        {"whole word", "cod codigo xcod (cod) my_cod", "cod", true, true, 3, 1},
        {"in words", "cod codigo xcod (cod) my_cod", "cod", true, false, 5, 1},
        {"two on a line", "x cod y cod\n", "cod", true, false, 2, 1},
        {"UTF-8 folded", "ação AÇÃO\n", "AÇÃO", false, false, 2, 1},
        {"Windows-1252 folded", QByteArray("a\xE7\xE3o A\xC7\xC3O\n"), "ação", false, false, 2, 1},
        {"Windows-1252 exact", QByteArray("a\xE7\xE3o\n"), "ação", true, false, 1, 1},
        {"byte 128 is a word byte", "écod cod\n", "cod", true, true, 1, 1},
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
