// Replace in files: hits planned in the editor's code page with their lines
// before and after, only the kept hits applied, every other byte written
// back as it was read, and nothing written from a plan whose file changed.
#include "search/replacefiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace vorn;

namespace {

// One planned replacement, checked twice: the places of the hits that PlanReplace finds, and the
// bytes that ApplyReplace returns with the kept hits.
struct ReplaceCase
{
    const char *name;
    QByteArray bytes;
    QString text, replacement;
    // `oem` is PlanReplace's last argument. The DOS case sets it, so that both the file and the
    // replacement are handled in IBM850.
    bool caseSensitive, wholeWord, oem;
    std::vector<bool> keep; // empty: every hit
    QByteArray expected;    // the file after the replacement
    std::vector<std::pair<int, int>> places; // (line, column) of each hit
};

// Only case and whole-word matching are set; every other option keeps its default, so binaryFiles
// stays off.
TFindOptions optionsOf(const ReplaceCase &c)
{
    TFindOptions options;
    options.caseSensitive = c.caseSensitive;
    options.wholeWord = c.wholeWord;
    return options;
}

} // namespace

TEST(ReplaceInFiles, KeptHitsReplacedEveryOtherByteKept)
{
    // Columns count characters, not bytes or UTF-16 units. In the first case the two two-byte
    // characters before x count one each, so x sits at column 9. In the second case the four-byte
    // character counts once, so the hits are at 3 and 5. In the whole-word case the hits fall at
    // 1, 12 and 19: ab, _a and a1 are single identifiers, the a of a.b stands alone, and éa is one
    // word.
    const ReplaceCase cases[] = {
        {"utf8 characters before the hit, CRLF kept", QByteArray("a\xC3\xA7\xC3\xA3o := x\r\nx\r\n"), QStringLiteral("x"),
         QStringLiteral("yy"), true, false, false, {}, QByteArray("a\xC3\xA7\xC3\xA3o := yy\r\nyy\r\n"), {{1, 9}, {2, 1}}},
        {"a character outside the BMP before the hit", QByteArray("\xF0\x9F\x98\x80 x x"), QStringLiteral("x"),
         QStringLiteral("\u00E9"), true, false, false, {}, QByteArray("\xF0\x9F\x98\x80 \xC3\xA9 \xC3\xA9"), {{1, 3}, {1, 5}}},
        {"only the kept hits", QByteArray("x x x\n"), QStringLiteral("x"), QStringLiteral("z"), true, false, false,
         {false, true, false}, QByteArray("x z x\n"), {{1, 1}, {1, 3}, {1, 5}}},
        {"letter case ignored", QByteArray("FUNCTION Main\nfunction Sub\n"), QStringLiteral("Function"),
         QStringLiteral("PROCEDURE"), false, false, false, {}, QByteArray("PROCEDURE Main\nPROCEDURE Sub\n"), {{1, 1}, {2, 1}}},
        {"letter case kept", QByteArray("FUNCTION Main\nfunction Sub\n"), QStringLiteral("function"),
         QStringLiteral("procedure"), true, false, false, {}, QByteArray("FUNCTION Main\nprocedure Sub\n"), {{2, 1}}},
        {"whole words: identifiers of xBase and C", QByteArray("a ab _a a1 a.b \xC3\xA9" "a a"), QStringLiteral("a"),
         QStringLiteral("b"), true, true, false, {}, QByteArray("b ab _a a1 b.b \xC3\xA9" "a b"), {{1, 1}, {1, 12}, {1, 19}}},
        {"Windows-1252 text stays Windows-1252", QByteArray("// ver\xE3o\r\nx\r\n"), QStringLiteral("x"),
         QStringLiteral("\u00E7\u00E3o"), true, false, false, {}, QByteArray("// ver\xE3o\r\n\xE7\xE3o\r\n"), {{2, 1}}},
        {"Windows-1252 bytes with no character are kept", QByteArray("\x81\x8D\x8F\x90\x9D x\n"), QStringLiteral("x"),
         QStringLiteral("y"), true, false, false, {}, QByteArray("\x81\x8D\x8F\x90\x9D y\n"), {{1, 7}}},
        {"DOS (OEM) file: the hit and its replacement in IBM850", QByteArray("\x87\xC6o x"), QStringLiteral("\u00E7\u00E3o"),
         QStringLiteral("\u00E9"), true, false, true, {}, QByteArray("\x82 x"), {{1, 1}}},
        {"a match never spans a line break", QByteArray("ab\nab"), QStringLiteral("b\na"), QStringLiteral("-"), true, false,
         false, {}, QByteArray("ab\nab"), {}},
        {"no last line break, no line end added", QByteArray("x"), QStringLiteral("x"), QStringLiteral("y"), true, false,
         false, {}, QByteArray("y"), {{1, 1}}},
    };
    for (const ReplaceCase &c : cases) {
        // All cases run in one loop, so the trace names the case behind each failure.
        SCOPED_TRACE(c.name);
        const TReplacePlan plan = PlanReplace(c.bytes, c.text, c.replacement, optionsOf(c), c.oem);
        ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
        // The counts are checked before the loop below indexes plan.hits, so a short plan is never
        // read past its end.
        ASSERT_EQ(plan.hits.size(), c.places.size());
        for (size_t i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(plan.hits[i].line, c.places[i].first) << i;
            EXPECT_EQ(plan.hits[i].column, c.places[i].second) << i;
        }
        // An empty `keep` means every hit is kept, sized to the plan.
        const std::vector<bool> keep = c.keep.empty() ? std::vector<bool>(plan.hits.size(), true) : c.keep;
        QString error;
        // ApplyReplace reports through `error`, which must stay empty for a valid plan.
        EXPECT_EQ(ApplyReplace(c.bytes, plan, keep, &error), c.expected);
        EXPECT_TRUE(error.isEmpty());
    }
}

TEST(ReplaceInFiles, ShowsEachLineBeforeAndAfterItsHit)
{
    TFindOptions options;
    // The line has two hits. `before` is the line without its CRLF, and each `after` replaces only
    // its own hit, leaving the other x.
    const TReplacePlan plan = PlanReplace("  ? x + x\r\n", QStringLiteral("x"), QStringLiteral("nTotal"), options);
    ASSERT_EQ(plan.hits.size(), 2u);
    EXPECT_EQ(plan.hits[0].before, QStringLiteral("  ? x + x"));
    EXPECT_EQ(plan.hits[0].after, QStringLiteral("  ? nTotal + x"));
    EXPECT_EQ(plan.hits[1].after, QStringLiteral("  ? x + nTotal"));

    // A long line is shown as a piece around its hit.
    const QByteArray longLine = QByteArray(5000, 'a') + " needle " + QByteArray(5000, 'b');
    // The line is 5000 a's, " needle ", then 5000 b's. The shown `after` stays under 300
    // characters, keeps the new text with its spaces, and starts with an ellipsis where the front
    // was cut.
    const TReplacePlan cut = PlanReplace(longLine, QStringLiteral("needle"), QStringLiteral("pin"), options);
    ASSERT_EQ(cut.hits.size(), 1u);
    EXPECT_LT(cut.hits[0].after.size(), 300);
    EXPECT_TRUE(cut.hits[0].after.contains(QStringLiteral(" pin ")));
    EXPECT_TRUE(cut.hits[0].after.startsWith(QStringLiteral("…")));
}

TEST(ReplaceInFiles, RefusesWhatItCannotDoSafely)
{
    TFindOptions options;
    // The new text has no place in the file's code page: no hit is offered.
    const TReplacePlan noRoom = PlanReplace("ver\xE3o x", QStringLiteral("x"), QStringLiteral("\u2192"), options);
    // "\xE3o" is not valid UTF-8, so the bytes are taken as Windows-1252, which has no arrow. The
    // error names that code page.
    EXPECT_TRUE(noRoom.hits.empty());
    EXPECT_TRUE(noRoom.error.contains(QStringLiteral("Windows-1252"))) << noRoom.error.toStdString();
    // ...which matters only where the text is found.
    EXPECT_TRUE(PlanReplace("ver\xE3o", QStringLiteral("x"), QStringLiteral("\u2192"), options).error.isEmpty());

    // An empty search text is refused with an error.
    EXPECT_FALSE(PlanReplace("x", QString(), QStringLiteral("y"), options).error.isEmpty());

    const QByteArray binary("x\0x", 3);
    // The NUL byte flags the bytes as binary. Once binaryFiles is set, both hits are planned and
    // replaced, and the NUL between them stays.
    EXPECT_TRUE(PlanReplace(binary, QStringLiteral("x"), QStringLiteral("y"), options).binary);
    options.binaryFiles = true;
    const TReplacePlan asked = PlanReplace(binary, QStringLiteral("x"), QStringLiteral("y"), options);
    EXPECT_EQ(ApplyReplace(binary, asked, {true, true}), QByteArray("y\0y", 3));

    // A plan is never applied to other bytes than its own.
    const TReplacePlan plan = PlanReplace("x x", QStringLiteral("x"), QStringLiteral("y"), TFindOptions());
    QString error;
    // A plan made on "x x" is applied to "x x " (one trailing space): the result is empty and an
    // error is set, even with every hit kept.
    EXPECT_TRUE(ApplyReplace("x x ", plan, {true, true}, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

TEST(ReplaceInFiles, FilesAreWrittenWholeAndOnlyFromTheirOwnPlan)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("main.prg"));
    auto write = [&](const QByteArray &bytes) {
        QFile f(file);
        // An ASSERT inside the lambda returns only from the lambda, not from the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto read = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    write("? nOld\r\n? nOld\r\n");
    // The 0640 mode is checked after the rewrite, to show that the file's permissions survive it.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    const TReplacePlan plan = PlanReplace(read(), QStringLiteral("nOld"), QStringLiteral("nNew"), TFindOptions());
    QByteArray original;
    QString error;
    // Only the first of two hits is kept. `original` receives the bytes as they were before the
    // write.
    ASSERT_TRUE(ReplaceInFile(file, plan, {true, false}, &original, &error)) << error.toStdString();
    EXPECT_EQ(read(), QByteArray("? nNew\r\n? nOld\r\n"));
    EXPECT_EQ(original, QByteArray("? nOld\r\n? nOld\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // The same plan again: the file is no longer what it was made on.
    EXPECT_FALSE(ReplaceInFile(file, plan, {true, true}, nullptr, &error));
    EXPECT_EQ(read(), QByteArray("? nNew\r\n? nOld\r\n"));
    EXPECT_FALSE(error.isEmpty());

    QFile::remove(file);
    // A file that no longer exists also fails.
    EXPECT_FALSE(ReplaceInFile(file, plan, {true, true}, nullptr, &error));
}

TEST(ReplaceInFiles, EditsForAnEditorAreTheKeptHitsInOrder)
{
    const TReplacePlan plan =
        PlanReplace("\xC3\xA9 x\nx", QStringLiteral("x"), QStringLiteral("\u00E7"), TFindOptions());
    const std::vector<TReplaceEdit> edits = ReplaceEdits(plan, {true, true});
    ASSERT_EQ(edits.size(), 2u);
    EXPECT_EQ(edits[0].offset, 3);
    EXPECT_EQ(edits[1].offset, 5);
    EXPECT_EQ(edits[0].length, 1);
    EXPECT_EQ(edits[0].text, QByteArray("\xC3\xA7"));
}
