// Documents as an editor changes them through the protocol: ranges in
// lines and UTF-16 units, replaced in order; positions beyond a line or the
// text taken as its end; a malformed change leaves the text as it was.
#include "lsp/lspdocuments.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace vorn;

namespace {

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
        TLspDocuments docs;
        docs.Open(QStringLiteral("/f.prg"), c.before, 1);
        QString error;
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
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(docs.Find(QStringLiteral("/f.prg"))->text, QStringLiteral("abc"));
    EXPECT_FALSE(docs.Change(QStringLiteral("/other.prg"), {}, 2, &error));
}

TEST(LspDocuments, PositionsAndLines)
{
    const QString text = QStringLiteral("ab\r\ncd\nlast");
    EXPECT_EQ(LspLineOf(text, 0), QStringLiteral("ab"));
    EXPECT_EQ(LspLineOf(text, 2), QStringLiteral("last"));
    EXPECT_EQ(LspLineOf(text, 3), QString());
    EXPECT_EQ(LspPositionOf(text, text.indexOf(u'd')).line, 1);
    EXPECT_EQ(LspPositionOf(text, text.indexOf(u'd')).character, 1);
    EXPECT_EQ(LspPositionOf(text, 1000).line, 2);
    EXPECT_EQ(LspPathOf(QStringLiteral("file:///tmp/a%20b.prg")), QStringLiteral("/tmp/a b.prg"));
    EXPECT_EQ(LspPathOf(QStringLiteral("untitled:Untitled-1")), QString());
    EXPECT_EQ(LspUriOf(QStringLiteral("/tmp/a b.prg")), QStringLiteral("file:///tmp/a%20b.prg"));
}

} // namespace
