// Documents as an editor changes them through the protocol: ranges in
// lines and UTF-16 units, replaced in order; positions beyond a line or the
// text taken as its end; a malformed change leaves the text as it was.
#include "lsp/lspdocuments.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Builds one incremental change event: a range from line l1, character l1's column c1 to line l2,
// character c2 (UTF-16 units, as LspRangeJson writes them) and the text that replaces it; an event
// without "range" replaces the whole text instead.
QJsonObject change(int l1, int c1, int l2, int c2, const QString &text)
{
    return {{QStringLiteral("range"), LspRangeJson(l1, c1, l2, c2)}, {QStringLiteral("text"), text}};
}

TEST(LspDocuments, IncrementalChanges)
{
    struct
    {
        const char *name;
        QString before;
        QJsonArray changes;
        QString after;
    } cases[] = {
        {"insert in a line", QStringLiteral("ab\ncd\n"), {change(1, 1, 1, 1, QStringLiteral("X"))}, QStringLiteral("ab\ncXd\n")},
        {"across lines", QStringLiteral("ab\ncd\nef"), {change(0, 1, 2, 1, QStringLiteral("-"))}, QStringLiteral("a-f")},
        {"CR LF ends stay", QStringLiteral("ab\r\ncd\r\n"), {change(0, 9, 0, 9, QStringLiteral("!"))}, QStringLiteral("ab!\r\ncd\r\n")},
        {"past the text", QStringLiteral("ab"), {change(5, 0, 7, 3, QStringLiteral("c"))}, QStringLiteral("abc")},
        {"reversed range", QStringLiteral("abcd"), {change(0, 3, 0, 1, QString())}, QStringLiteral("ad")},
        {"UTF-16 units", QStringLiteral("a\U0001F600b"), {change(0, 3, 0, 3, QStringLiteral("|"))}, QStringLiteral("a\U0001F600|b")},
        {"in order", QStringLiteral("one"),
         {change(0, 3, 0, 3, QStringLiteral("\ntwo")), change(1, 0, 1, 3, QStringLiteral("2"))}, QStringLiteral("one\n2")},
        {"whole text", QStringLiteral("old"), {QJsonObject{{QStringLiteral("text"), QStringLiteral("new")}}}, QStringLiteral("new")},
    };
    for (const auto &c : cases) {
        // A fresh set of documents per case, so no case sees the text or the version another case
        // left.
        TLspDocuments docs;
        docs.Open(QStringLiteral("/f.prg"), c.before, 1);
        QString error;
        // The whole array of events is applied as one didChange; the version given here, 2, is the
        // one the document must then report.
        ASSERT_TRUE(docs.Change(QStringLiteral("/f.prg"), c.changes, 2, &error)) << c.name << error.toStdString();
        EXPECT_EQ(docs.Find(QStringLiteral("/f.prg"))->text, c.after) << c.name;
        EXPECT_EQ(docs.Find(QStringLiteral("/f.prg"))->version, 2);
    }
}

TEST(LspDocuments, MalformedChangesLeaveTheText)
{
    TLspDocuments docs;
    docs.Open(QStringLiteral("/f.prg"), QStringLiteral("abc"), 1);
    QString error;
    // The first change is good, the second has no text: nothing is applied.
    EXPECT_FALSE(docs.Change(QStringLiteral("/f.prg"),
                             {change(0, 0, 0, 0, QStringLiteral("X")), QJsonObject{{QStringLiteral("range"), 5}}}, 2, &error));
    // A refused change must still say why in `error`.
    EXPECT_FALSE(error.isEmpty());
    // The first event alone was valid but is not applied either, because the second one is
    // malformed: a change is applied whole or not at all.
    EXPECT_EQ(docs.Find(QStringLiteral("/f.prg"))->text, QStringLiteral("abc"));
    // A path that was never opened is refused, even with no events to apply.
    EXPECT_FALSE(docs.Change(QStringLiteral("/other.prg"), {}, 2, &error));
}

// A document's line index, kept up as changes come, answers as the text
// read from its start does: every offset, every position (beyond lines and
// the text too) and every line, after each change of sequences that put
// line ends in, take them out, split CR LF and surrogate pairs and reach
// past the text's end.
TEST(LspDocuments, TheLineIndexFollowsTheChanges)
{
    // A whole-text replacement that brings a CR LF, an empty line and a last line without an end,
    // so the index must be rebuilt from nothing in the middle of a change.
    const QJsonObject whole{{QStringLiteral("text"), QStringLiteral("a\r\n\nb")}};
    const struct
    {
        const char *name;
        QString before;
        QList<QJsonArray> changes; // one didChange each
    } cases[] = {
        {"lines typed and joined", QStringLiteral("ab\ncd"),
         {{change(0, 1, 0, 1, QStringLiteral("\n"))}, {change(1, 1, 1, 1, QStringLiteral("x\ny\n"))},
          {change(0, 0, 2, 1, QString())}, {change(1, 2, 1, 2, QStringLiteral("\n\n"))}}},
        {"CR LF split and mended", QStringLiteral("ab\r\ncd\r\n"),
         {{change(0, 2, 1, 0, QStringLiteral("\r"))}, {change(0, 3, 0, 3, QStringLiteral("\n"))},
          {change(1, 0, 1, 0, QStringLiteral("\r\n\r"))}}},
        {"surrogate pairs", QStringLiteral("a\U0001F600b\n\U0001F600"),
         {{change(0, 2, 0, 2, QStringLiteral("\n"))}, {change(1, 0, 2, 1, QStringLiteral("\u00e9"))},
          {change(0, 1, 0, 2, QStringLiteral("\U0001F601\n"))}}},
        {"at and past the ends", QStringLiteral("x"),
         {{change(0, 0, 0, 0, QStringLiteral("\n"))}, {change(9, 9, 9, 9, QStringLiteral("\nz"))},
          {change(2, 7, 0, 0, QStringLiteral("q\n"))}, {change(0, -3, 1, 40, QString())}}},
        {"whole text, then a range in the same change", QStringLiteral("old\ntext"),
         {{whole, change(1, 0, 1, 0, QStringLiteral("\n"))}, {change(0, 0, 9, 0, QString())},
          {change(0, 0, 0, 0, QStringLiteral("\n\n"))}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TLspDocuments docs;
        docs.Open(QStringLiteral("/f.prg"), c.before, 1);
        // The expected text is built as the reference would build it: every position is read
        // afresh from the text's start with LspOffsetOf, with no index at all.
        QString expected = c.before;
        int step = 0;
        for (const QJsonArray &events : c.changes) {
            SCOPED_TRACE(++step);
            // The text as the offsets read from its start make it.
            for (const QJsonValue &e : events) {
                const QJsonObject o = e.toObject();
                if (!o.contains(QLatin1String("range"))) {
                    expected = o.value(QLatin1String("text")).toString();
                    continue;
                }
                const QJsonObject range = o.value(QLatin1String("range")).toObject();
                qsizetype a = LspOffsetOf(expected, LspPositionFrom(range.value(QLatin1String("start")).toObject()));
                qsizetype b = LspOffsetOf(expected, LspPositionFrom(range.value(QLatin1String("end")).toObject()));
                // Reversed ranges are swapped, as the server is expected to swap them, so 0:3 to
                // 0:1 covers the same units as 0:1 to 0:3.
                if (b < a)
                    std::swap(a, b);
                expected.replace(a, b - a, o.value(QLatin1String("text")).toString());
            }
            QString error;
            // Versions follow the steps (2, 3, ...), so each step is a newer version than the one
            // before.
            ASSERT_TRUE(docs.Change(QStringLiteral("/f.prg"), events, step + 1, &error)) << error.toStdString();
            const TLspDocuments::Document &d = *docs.Find(QStringLiteral("/f.prg"));
            ASSERT_EQ(d.text, expected);
            // Offsets run from -1 to one past the end, so the index's clamping of offsets before
            // and after the text is compared with the reference as well.
            for (qsizetype offset = -1; offset <= expected.size() + 1; ++offset) {
                const TLspPosition p = d.lines.PositionOf(expected, offset), q = LspPositionOf(expected, offset);
                EXPECT_EQ(std::pair(p.line, p.character), std::pair(q.line, q.character)) << "offset " << offset;
            }
            // Lines from -1 to one past LineCount, and characters up to the text's length plus
            // one, cover positions beyond every line and beyond the text.
            for (int line = -1; line <= d.lines.LineCount() + 1; ++line) {
                EXPECT_EQ(d.lines.Line(expected, line).toString(), LspLineOf(expected, line)) << "line " << line;
                for (int character = -1; character <= expected.size() + 1; ++character)
                    EXPECT_EQ(d.lines.OffsetOf(expected, {line, character}), LspOffsetOf(expected, {line, character}))
                        << line << ":" << character;
            }
        }
    }
}

TEST(LspDocuments, PositionsAndLines)
{
    const QString text = QStringLiteral("ab\r\ncd\nlast");
    EXPECT_EQ(LspLineOf(text, 0), QStringLiteral("ab"));
    EXPECT_EQ(LspLineOf(text, 2), QStringLiteral("last"));
    EXPECT_EQ(LspLineOf(text, 3), QString());
    EXPECT_EQ(LspPositionOf(text, text.indexOf(u'd')).line, 1);
    EXPECT_EQ(LspPositionOf(text, text.indexOf(u'd')).character, 1);
    // An offset far beyond the text is taken as the text's end, which lies on its last line, 2.
    EXPECT_EQ(LspPositionOf(text, 1000).line, 2);
    // The percent-encoded space in the file URI is decoded in the path, and LspUriOf encodes it
    // back the same way.
    EXPECT_EQ(LspPathOf(QStringLiteral("file:///tmp/a%20b.prg")), QStringLiteral("/tmp/a b.prg"));
    // A URI that is not a file URI has no path, and the answer is empty.
    EXPECT_EQ(LspPathOf(QStringLiteral("untitled:Untitled-1")), QString());
    EXPECT_EQ(LspUriOf(QStringLiteral("/tmp/a b.prg")), QStringLiteral("file:///tmp/a%20b.prg"));
}

} // namespace
