#include "core/text.h"
#include "core/truth.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace vorn;

TEST(TextFiles, ReadRuleTakesUtf8WhenValidElseWindows1252)
{
    const DecodedText utf8 = DecodeTextBytes(QByteArray("a\xC3\xA7\xC3\xA3o"));
    EXPECT_EQ(utf8.encoding, TextEncoding::Utf8);
    EXPECT_EQ(utf8.text, QStringLiteral("ação"));

    // 0x80 is the euro sign in Windows-1252; 0xE7 a c with cedilla.
    const DecodedText ansi = DecodeTextBytes(QByteArray("\x80 a\xE7\xE3o"));
    EXPECT_EQ(ansi.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(ansi.text, QStringLiteral("€ ação"));

    const DecodedText bom = DecodeTextBytes(QByteArray("\xEF\xBB\xBFx"));
    EXPECT_TRUE(bom.utf8Bom);
    EXPECT_EQ(bom.text, QStringLiteral("x"));
}

// Telling DOS text from Windows-1252 text, for a warning before bytes of
// one code page are written into a file of the other.
TEST(TextFiles, LikelyDosTextIsTold)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool dos;
    } cases[] = {
        {"IBM850 Portuguese", QByteArray("Op\x87\xC6o de impress\xC6o, n\xA3mero, \x82 f\xA0" "cil"), true},
        {"IBM850 box only", QByteArray("\xDA\xC4\xC4\xC4\xC4\xBF\r\n\xC0\xC4\xC4\xC4\xC4\xD9"), true},
        {"Windows-1252 Portuguese", QByteArray("Op\xE7\xE3o de impress\xE3o, n\xFAmero, \xE9 f\xE1" "cil"), false},
        {"Windows-1252 quotes and dashes", QByteArray("\x93quoted\x94 \x96 dash \x85 \x80 5"), false},
        {"Windows-1252 capitals", QByteArray("INFORMA\xC7\xC3O N\xC3O \xC9 V\xC1LIDA"), false},
        {"UTF-8", QByteArray("Op\xC3\xA7\xC3\xA3o"), false},
        {"ASCII", QByteArray("plain text"), false},
        {"one odd byte", QByteArray("x \x87 y"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LooksLikeOemText(c.bytes), c.dos) << c.name;
}

// Strict UTF-8 wherever the sequence sits: ASCII is skipped in runs, so a
// sequence is tried at every place around a run's edge.
TEST(TextFiles, Utf8ValidityAtEveryPlace)
{
    const struct
    {
        QByteArray bytes;
        bool valid;
    } sequences[] = {
        {"\xC3\xA7", true},          {"\xF0\x9F\x98\x80", true}, {"\xC3", false},         {"\xA7", false},
        {"\xC0\x80", false},         {"\xED\xA0\x80", false},     {"\xF4\x90\x80\x80", false}, {"\xFF", false},
        {"\xE2\x82", false},         {"\xE2\x82\xAC", true},
    };
    for (const auto &s : sequences)
        for (int before = 0; before <= 40; ++before)
            for (int after : {0, 1, 31, 33}) {
                const QByteArray bytes = QByteArray(before, 'a') + s.bytes + QByteArray(after, 'b');
                EXPECT_EQ(IsValidUtf8(bytes), s.valid) << bytes.toHex().constData();
            }
}

// The same around the 64-byte rounds some processors take ASCII in, with a
// second sequence (valid or not) a byte after the first or a round later.
TEST(TextFiles, Utf8ValidityAroundTheWideRounds)
{
    const struct
    {
        QByteArray bytes;
        bool valid;
    } sequences[] = {{"\xC3\xA7", true}, {"\xE2\x82\xAC", true}, {"\xC3", false}, {"\xA7", false}, {"\xF4\x90\x80\x80", false}};
    for (const auto &first : sequences)
        for (const auto &second : sequences)
            for (int before : {31, 32, 62, 63, 64, 65, 96, 127, 128, 129})
                for (int between : {1, 7, 64}) {
                    const QByteArray bytes =
                        QByteArray(before, 'a') + first.bytes + QByteArray(between, 'b') + second.bytes + QByteArray(3, 'c');
                    EXPECT_EQ(IsValidUtf8(bytes), first.valid && second.valid) << bytes.toHex().constData();
                }
}

TEST(TextFiles, OemCodePageRoundTrips)
{
    // In IBM850 0x87 is ç and 0xC6 is ã.
    EXPECT_EQ(OemToText(QByteArray("\x87\xC6")), QStringLiteral("çã"));
    EXPECT_EQ(TextToOem(QStringLiteral("çã")), QByteArray("\x87\xC6"));
}

TEST(TextFiles, WritingRefusesCharactersTheEncodingCannotHold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    ASSERT_TRUE(WriteTextFile(file, QStringLiteral("old"), TextEncoding::Utf8));
    QString error;
    EXPECT_FALSE(WriteTextFile(file, QStringLiteral("日本"), TextEncoding::Windows1252, &error));
    EXPECT_FALSE(error.isEmpty());
    DecodedText back;
    ASSERT_TRUE(ReadTextFile(file, back));
    EXPECT_EQ(back.text, QStringLiteral("old")); // nothing was written

    EXPECT_EQ(EncodingForWriting(QStringLiteral("ação"), TextEncoding::Windows1252), TextEncoding::Windows1252);
    EXPECT_EQ(EncodingForWriting(QStringLiteral("日本"), TextEncoding::Windows1252), TextEncoding::Utf8);
}

TEST(TextFiles, LineEndsAreDetectedAndNormalised)
{
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\r\nb")), LineEnd::CrLf);
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\nb")), LineEnd::Lf);
    EXPECT_EQ(DetectLineEnd(QStringLiteral("a\rb")), LineEnd::Cr);
    EXPECT_EQ(NormalizeLineEnds(QStringLiteral("a\r\nb\rc\nd"), LineEnd::Lf), QStringLiteral("a\nb\nc\nd"));
    // The bytes a UTF-8 document is built from answer the same.
    EXPECT_EQ(DetectLineEnd(QByteArrayView("a\r\nb")), LineEnd::CrLf);
    EXPECT_EQ(DetectLineEnd(QByteArrayView("a\rb")), LineEnd::Cr);
    EXPECT_EQ(DetectLineEnd(QByteArrayView("ab"), LineEnd::Lf), LineEnd::Lf);
}

TEST(TextFiles, LongLinesAreCutAtCharactersAndTheRestStays)
{
    struct Case { const char *text; qsizetype limit; const char *cut; qsizetype longest; };
    const Case cases[] = {
        {"abcdefg\nxy\r\n", 3, "abc|def|g\nxy\r\n", 7},
        {"abcdef", 3, "abc|def", 6},                       // exactly two pieces: no empty line after
        {"ab\rcd", 3, "ab\rcd", 2},                        // nothing too long: unchanged
        // "\u00e3" is two bytes, "\u65e5" three: never split inside one.
        {"\xc3\xa3\xc3\xa3\xc3\xa3\xe6\x97\xa5\n", 2, "\xc3\xa3\xc3\xa3|\xc3\xa3\xe6\x97\xa5\n", 4},
        {"\n\nabcd", 2, "\n\nab|cd", 4},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LongestLine(c.text), c.longest) << c.text;
        EXPECT_EQ(BreakLongLines(c.text, c.limit, "|"), QByteArray(c.cut)) << c.text;
    }
}

TEST(TruthTexts, SettingRuleAndMakeIncRule)
{
    struct Case { const char *text; bool setting; bool makeInc; };
    const Case cases[] = {
        {"Sim", true, true},     {" YES ", true, false}, {".T.", false, true}, {".t", true, false},
        {"verdadeiro", true, false}, {"1", true, true}, {"s", true, true},    {"TRUE", true, true},
        {"não", false, false},   {"0", false, false},    {"false", false, false}, {".S.", false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TextToBool(QString::fromUtf8(c.text), false), c.setting) << c.text;
        EXPECT_EQ(IsMakeIncTrue(QString::fromUtf8(c.text)), c.makeInc) << c.text;
    }
    EXPECT_TRUE(TextToBool(QStringLiteral("  "), true));
    EXPECT_FALSE(TextToBool(QString(), false));
}

TEST(FileIdentity, HashIgnoresCaseAndCollides)
{
    // 'A' * 1 + 'B' * 3
    EXPECT_EQ(FileIdOf(QStringLiteral("AB")), 65 + 66 * 3);
    // Only a to z change: the letters around them stay ('`' 0x60, '{' 0x7B).
    EXPECT_EQ(FileIdOf(QStringLiteral("az{`~@")), 'A' * 1 + 'Z' * 3 + '{' * 5 + '`' * 7 + '~' * 9 + '@' * 11);
    // A name that is ASCII but for its last letter is upper-cased whole.
    EXPECT_EQ(FileIdOf(QStringLiteral("ab\u00e7")), 'A' * 1 + 'B' * 3 + 0xC7 * 5);
    EXPECT_EQ(FileIdOf(QStringLiteral("c:\\src\\Main.prg")), FileIdOf(QStringLiteral("C:\\SRC\\MAIN.PRG")));
    EXPECT_EQ(FileIdOf(QString()), 0);
    // Different names, same identity: why every lookup confirms the path.
    EXPECT_EQ(FileIdOf(QStringLiteral("REL1001.PRG")), FileIdOf(QStringLiteral("REL0110.PRG")));
    // Non-ASCII letters count with their Windows-1252 codes (ç upper-cases to Ç, 0xC7).
    EXPECT_EQ(FileIdOf(QStringLiteral("ç")), 0xC7);
    // Long names wrap around instead of overflowing.
    (void)FileIdOf(QString(100000, u'Z'));
}

// A save replaces the file: the new one keeps the old one's mode and, where
// the user may give it away (root), its owner.
TEST(TextFiles, AnAtomicSaveKeepsModeAndOwner)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.prg"));
    const QByteArray native = QFile::encodeName(file);
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    ASSERT_EQ(::chmod(native.constData(), 0444), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(native.constData(), 4321, 4321), 0);
    }
    QString error;
    if (!root) {
        // Not ours to replace: refused, naming the file.
        EXPECT_FALSE(WriteFileAtomically(file, "new", &error));
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        return;
    }
    ASSERT_TRUE(WriteFileAtomically(file, "new", &error)) << error.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
}

// Every write error names the file and says why.
TEST(TextFiles, WriteErrorsNameTheFileAndTheCause)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no/such/folder/a.txt"));
    QString error;
    EXPECT_FALSE(WriteFileAtomically(missing, "x", &error));
    EXPECT_TRUE(error.contains(missing)) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("a pasta não existe"))) << error.toStdString();
    const struct
    {
        int error;
        const char *cause;
    } causes[] = {
        {ENOSPC, "não há espaço no disco"},
        {EACCES, "sem permissão"},
        {EROFS, "somente leitura"},
        {0, "erro desconhecido"},
    };
    for (const auto &c : causes) {
        const QString text = WriteErrorText(QStringLiteral("/x/y.prg"), c.error, QStringLiteral("Unknown error"));
        EXPECT_TRUE(text.contains(QStringLiteral("/x/y.prg"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.cause))) << text.toStdString();
    }
}

TEST(TextCompare, SameTextIsQtsCaseInsensitiveEquality)
{
    // ASCII letters are compared directly; anything else as Qt folds it,
    // also where it folds to ASCII (the Kelvin sign, the long s).
    const char16_t *texts[] = {u"", u"a", u"A", u"b", u"name", u"NAME", u"NaMe", u"names", u"nam",
                               u"n\u00e3o", u"N\u00c3O", u"N\u00e3o", u"k", u"\u212a", u"K", u"s", u"\u017f",
                               u"\u00df", u"SS", u"\u03a3", u"\u03c3", u"\u03c2", u"x\u212ay", u"XKY",
                               u"\U00010400", u"\U00010428", u"a\U00010400", u"@", u"`", u"[", u"{"};
    for (const char16_t *x : texts)
        for (const char16_t *y : texts) {
            const QString a = QString::fromUtf16(x), b = QString::fromUtf16(y);
            const bool qt = a.compare(b, Qt::CaseInsensitive) == 0;
            EXPECT_EQ(SameText(a, b), qt) << a.toStdString() << " / " << b.toStdString();
            const QByteArray latin1 = b.toLatin1();
            if (QString::fromLatin1(latin1) == b) {
                EXPECT_EQ(SameText(a, QLatin1StringView(latin1)), qt) << a.toStdString() << " / " << b.toStdString();
            }
            const QString longer = a + QStringLiteral("tail");
            EXPECT_EQ(StartsWithText(longer, b), longer.startsWith(b, Qt::CaseInsensitive))
                << a.toStdString() << " / " << b.toStdString();
        }
}

TEST(TextFiles, ReadFileBytesReadsToTheEndWhateverTheHint)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray big(100000, 'x');
    auto write = [&dir](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString empty = write("empty", QByteArray()), small = write("small", "#include <a.h>\n"),
                  large = write("large", big);
    struct Case
    {
        QString file;
        qint64 max, hint;
        bool ok;
        QByteArray bytes;
    };
    const Case cases[] = {
        {empty, 100, 0, true, QByteArray()},
        {small, 100, 15, true, "#include <a.h>\n"},   // the size it has
        {small, 100, 3, true, "#include <a.h>\n"},    // it grew since it was looked at
        {small, 100, 90, true, "#include <a.h>\n"},   // it shrank
        {small, 15, 15, true, "#include <a.h>\n"},    // just the limit
        {small, 14, 15, false, QByteArray()},         // past it
        {large, 200000, 10, true, big},                // grown many times over
        {large, 99999, 0, false, QByteArray()},
        {dir.filePath(QStringLiteral("missing")), 100, 0, false, QByteArray()},
        {dir.path(), 100, 0, false, QByteArray()},     // a folder is no file to read
    };
    for (const Case &c : cases) {
        QByteArray bytes = "left over";
        EXPECT_EQ(ReadFileBytes(c.file, bytes, c.max, c.hint), c.ok) << c.file.toStdString() << " " << c.max;
        EXPECT_EQ(bytes, c.bytes) << c.file.toStdString() << " " << c.max << " " << c.hint;
    }
}

// A FIFO (or any name that is no regular file) among the sources: the
// readers refuse it at once. Opening a FIFO for reading would wait for a
// writer; should a reader wait, the test opens the writing end itself so
// that it fails instead of hanging.
TEST(TextFiles, ReadersRefuseAFifoWithoutWaiting)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("unit.prg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::function<bool()> readers[] = {
        [&] { DecodedText text; return ReadTextFile(fifo, text); },
        [&] { QByteArray bytes; return ReadFileBytes(fifo, bytes, 1000, 0); },
        [&] { QFile f(fifo); return OpenRegularFile(f); },
        [&] { const int fd = OpenRegularFileForReading(fifo); if (fd >= 0) ::close(fd); return fd >= 0; },
    };
    for (size_t i = 0; i < std::size(readers); ++i) {
        auto result = std::async(std::launch::async, readers[i]);
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "reader " << i << " waits on the FIFO";
            const int w = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (w >= 0)
                ::close(w);
        }
        EXPECT_FALSE(result.get()) << "reader " << i;
    }
    QString error;
    QFile f(fifo);
    EXPECT_FALSE(OpenRegularFile(f, &error));
    EXPECT_TRUE(error.contains(fifo)) << error.toStdString();

    // A regular file opens and reads whole.
    const QString plain = dir.filePath(QStringLiteral("plain.prg"));
    {
        QFile w(plain);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("? 1\n");
    }
    QFile r(plain);
    ASSERT_TRUE(OpenRegularFile(r, &error)) << error.toStdString();
    EXPECT_EQ(r.size(), 4);
    EXPECT_EQ(r.readAll(), QByteArray("? 1\n"));
}
