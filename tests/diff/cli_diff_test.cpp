// `vorn diff A B [--ignore-case] [--ignore-blanks] [--report]` on files, as
// a process.
#include "support/files.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorn;

namespace {

struct DiffRun
{
    int code;
    QByteArray out, err;
};

// Runs the vorn binary with "diff" put before the given arguments, under the given environment
// (the caller's own by default), and waits up to 30 seconds for it to end before reading both
// streams as raw bytes, so line ends and encodings are compared exactly.
DiffRun Diff(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess vorn;
    vorn.setProcessEnvironment(env);
    vorn.start(QStringLiteral(VORN_BIN), QStringList{QStringLiteral("diff")} + args);
    vorn.waitForFinished(30000);
    return {vorn.exitCode(), vorn.readAllStandardOutput(), vorn.readAllStandardError()};
}

} // namespace

TEST(CliDiff, RecordsOfTwoFiles)
{
    QTemporaryDir dir;
    const struct
    {
        QByteArray a, b;
        QStringList options;
        QByteArray out;
    } cases[] = {
        {"a\nb\nc\n", "a\nx\nc\n", {}, "M 1 1 1\n"},
        // The line ends do not count, nor does a missing final one.
        {"a\r\nb\r\nc\r\n", "a\nb\rc", {}, ""},
        {"", "", {}, ""},
        {"", "a\nb\n", {}, "A 0 0 2\n"},
        {"1\n2\n3\n4\n5\n6\n", "1\n2\n3\n4\n5\nn\nm\n6\n", {}, "A 5 5 2\n"},
        // A deletion gives the line of B where the deleted lines would stand.
        {"a\nb\nc\nd\n", "a\nx\nd\n", {}, "M 1 1 1\nD 2 2 1\n"},
        {"x\na\nb\n", "a\nb\n", {}, "D 0 0 1\n"},
        {"1\n2\n3\n4\n5\n6\n7\n", "1\n2\n3\n4\n5\nn\nm\n6\n", {}, "A 5 5 2\nD 6 8 1\n"},
        {"a\nx\ny\nb\nz\nc\n", "a\nb\nc\n", {}, "D 1 1 2\nD 4 2 1\n"},
        {"AÇÃO\n", "ação\n", {}, "M 0 0 1\n"},
        {"AÇÃO\n", "ação\n", {"--ignore-case"}, ""},
        {"a b\n", "ab\n", {}, "M 0 0 1\n"},
        {"a\t b\n", "ab\n", {"--ignore-blanks"}, ""},
        {"A b\n", "ab\n", {"--ignore-blanks", "--ignore-case"}, ""},
        // Not UTF-8: read as Windows-1252. A UTF-8 byte-order mark is no text.
        {"a\xE7\xE3o\n", "ação\n", {}, ""},
        {"\xEF\xBB\xBF" "a\nb\n", "a\nc\n", {}, "M 1 1 1\n"},
        {"\xEF\xBB\xBF" "A\n", "a\n", {"--ignore-case"}, ""},
    };
    // Both files are rewritten in the same folder for every case, so each run sees only that
    // case's bytes.
    for (const auto &c : cases) {
        const QString a = test::WriteFile(dir.filePath(QStringLiteral("a.txt")), c.a);
        const QString b = test::WriteFile(dir.filePath(QStringLiteral("b.txt")), c.b);
        const DiffRun r = Diff(QStringList{a, b} + c.options);
        // The exit code is 0 whether or not the files differ; the difference shows only in the
        // printed records.
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.a.toStdString() << " / " << c.b.toStdString();
    }
}

TEST(CliDiff, Report)
{
    QTemporaryDir dir;
    const QString a = test::WriteFile(dir.filePath(QStringLiteral("a.prg")), "1\n2\n3\n4\n5\n6\n7\n");
    const QString b = test::WriteFile(dir.filePath(QStringLiteral("b.prg")), "1\n2\n3\n4\n5\nn\nm\n6\n");
    // Both files get one fixed UTC modification time so the "Modificado em" lines are known;
    // TZ=UTC below makes them print as 07:08.
    const QDateTime time(QDate(2024, 5, 6), QTime(7, 8), QTimeZone::utc());
    for (const QString &f : {a, b}) {
        QFile file(f);
        // The file is opened read-write because setFileTime works on an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1700000000")); // 2023-11-14 22:13:20 UTC
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // dates read the same under any locale
    const DiffRun r = Diff({a, b, QStringLiteral("--report")}, env);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The report is fixed text ending every line in CRLF: a header with the run time taken from
    // SOURCE_DATE_EPOCH, each file's quoted path and time, then one block per record framed by 80
    // '=' signs. Block titles number lines in file 1 from one: A 5 5 2 becomes "linha 6" and D 6 8
    // 1 "linha 7".
    const QByteArray rule(80, '=');
    const QByteArray expected = "Relatório de diferenças - 14/11/2023, 22:13\r\n" + rule + "\r\n\r\n" +
                                "Arquivo 1: \"" + a.toUtf8() + "\"\r\n" +
                                "        Modificado em 06/05/2024, 07:08\r\n" +
                                "Arquivo 2: \"" + b.toUtf8() + "\"\r\n" +
                                "        Modificado em 06/05/2024, 07:08\r\n\r\n" +
                                rule + "\r\nLinhas adicionadas na linha 6\r\n" + rule + "\r\n+ n\r\n+ m\r\n" +
                                rule + "\r\nLinhas excluídas na linha 7\r\n" + rule + "\r\n- 7\r\n";
    EXPECT_EQ(r.out, expected);
}

TEST(CliDiff, ErrorsAndUsage)
{
    QTemporaryDir dir;
    const QString a = test::WriteFile(dir.filePath(QStringLiteral("a.txt")), "a\n");
    const QString missing = dir.filePath(QStringLiteral("missing.txt"));
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    // A FIFO with no writer: opening it for reading would block, so vorn must refuse it by its
    // type before any open.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct
    {
        QStringList args;
        int code;
        const char *err;
    } cases[] = {
        {{a, missing}, 1, "missing.txt"},
        {{missing, a}, 1, "missing.txt"},
        {{a, dir.path()}, 1, "Não foi possível ler"},
        {{a}, 2, "usage"},
        {{}, 2, "usage"},
        {{a, a, a}, 2, "usage"},
        {{a, a, QStringLiteral("--ignore")}, 2, "usage"},
        // Devices and FIFOs are not read: /dev/zero never ends, a FIFO
        // without a writer would wait for ever.
        {{QStringLiteral("/dev/zero"), a}, 1, "não é um arquivo comum"},
        {{a, fifo}, 1, "não é um arquivo comum"},
    };
    for (const auto &c : cases) {
        const DiffRun r = Diff(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
}
