// Real output of gcc, clang, GNU ld, gold, lld, make, the Harbour compiler
// and hbmk2 (run on small broken inputs), and lines of the MSVC-style tools
// and of Open Watcom as they document them: each becomes the row it should, with its file and
// line, and context never becomes a row.
#include "process/messageparser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vorn;

TEST(RealCompilerLines, EveryLineBecomesTheRowItShould)
{
    QFile corpus(QStringLiteral(VORN_FIXTURES_DIR "/process/real-lines.txt"));
    ASSERT_TRUE(corpus.open(QIODevice::ReadOnly));
    TMessageParser parser;
    int checked = 0;
    for (const QByteArray &raw : corpus.readAll().split('\n')) {
        if (raw.isEmpty() || raw.startsWith('#'))
            continue;
        const QStringList fields = QString::fromUtf8(raw).split(u'\t');
        ASSERT_EQ(fields.size(), 4) << raw.constData();
        const QString &kind = fields[0], &file = fields[1], &lineNo = fields[2], &line = fields[3];
        SCOPED_TRACE(line.toStdString());
        const TLineClassification c = parser.Classify(line);
        ++checked;
        if (kind == QLatin1String("-")) {
            EXPECT_NE(c.outcome, TLineClassification::Row) << c.row.tag.toStdString() << c.row.text.toStdString();
            continue;
        }
        ASSERT_EQ(c.outcome, TLineClassification::Row);
        EXPECT_EQ(c.row.kind, kind == QLatin1String("W") ? mkWarning : mkError);
        EXPECT_EQ(c.row.file, file == QLatin1String("-") ? QString() : file);
        if (lineNo != QLatin1String("-")) {
            EXPECT_EQ(c.row.line, lineNo.toInt());
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(RealCompilerLines, MessagesKeepTheirQuotesAsPrinted)
{
    TMessageParser parser;
    struct Case { const char *line; const char *text; };
    const Case cases[] = {
        {"strs.prg(3) Error E0030  Syntax error \"syntax error at ')'\"", " E0030 Syntax error \"syntax error at ')'\""},
        {"inc.prg(1) Error F0029  Can't open #include file 'nosuch.ch'", " F0029 Can't open #include file 'nosuch.ch'"},
        {"my app/x.prg:2: error E0020  Incomplete statement", " E0020 Incomplete statement"},
        {"err.c(1,26): error: expected expression", " expected expression"},
        {"cl : Command line warning D9002 : ignoring unknown option '-Wall'",
         " D9002: ignoring unknown option '-Wall'"},
        {"/usr/bin/ld: x.o:(.data.rel+0x50): undefined reference to `HB_FUN_NOSUCHFUNCTION'",
         " undefined reference to NOSUCHFUNCTION"},
        {"(.text+0x17): undefined reference to `main'", " undefined reference to main"},
        // The object a linker line names is no place to jump to: the message keeps it.
        {"ld: x.o: warning: relocation against `p' in read-only section `.text'",
         " relocation against `p' in read-only section `.text' (x.o)"},
        {"ld: final link failed: bad value", " final link failed: bad value"},
        {"Error F0035  Bad command-line parameter '-x'", " F0035 Bad command-line parameter '-x'"},
        {"file.c(557): Error! E1058: Cannot use typedef 'x' as a variable",
         " E1058: Cannot use typedef 'x' as a variable"},
    };
    for (const Case &c : cases) {
        const TLineClassification r = parser.Classify(QString::fromUtf8(c.line));
        ASSERT_EQ(r.outcome, TLineClassification::Row) << c.line;
        EXPECT_EQ(r.row.text, QString::fromUtf8(c.text)) << c.line;
    }
}

TEST(RealCompilerLines, NamesRelativeToTheToolsFolderAreFoundThere)
{
    // hbmk2 and a script's chosen folder run tools away from the project
    // root: a name they print relative to their folder is made whole.
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("src/sub"));
    QDir(root.path()).mkpath(QStringLiteral("obj"));
    QFile(root.filePath(QStringLiteral("src/sub/x.c"))).open(QIODevice::WriteOnly);
    TMessageParser parser;
    TMessageParserContext context;
    context.root = root.path();
    context.workingFolder = root.filePath(QStringLiteral("obj"));
    parser.SetContext(context);
    TLineClassification c = parser.Classify(QStringLiteral("../src/sub/x.c:3:1: error: expected ';'"));
    ASSERT_EQ(c.outcome, TLineClassification::Row);
    EXPECT_EQ(c.row.file, QStringLiteral("src/sub/x.c"));
    EXPECT_EQ(c.row.line, 3);
    // A name found nowhere there stays as printed.
    c = parser.Classify(QStringLiteral("other.c:3:1: error: expected ';'"));
    EXPECT_EQ(c.row.file, QStringLiteral("other.c"));
}
